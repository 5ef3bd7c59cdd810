/*
 * Holds a QFileDialog to one folder and filters the input that may reach it. On every call cercar
 * hides the navigation parts and checks the folder shown, while the options and the signal
 * connections are set once per dialog. Those connections bring the dialog back after later moves,
 * through the event loop. The other functions keep no state of the dialog and only answer whether
 * a widget, a key or a name is acceptable.
 */
#include "Herramientas/Explorador/Cerco.h"

#include "Herramientas/Explorador/Encierro.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QUrl>

namespace Explorador {

namespace {

// The property that marks a dialog already fenced.
constexpr char cercado[] = "quilvanoCercadoPorElExplorador";

bool enLaCarpeta(const QString& ruta, const QString& carpeta)
{
    // Symbolic links and ".." are resolved before comparing, so a link inside the folder that
    // leads elsewhere counts as outside. A `ruta` that does not exist resolves to an empty string
    // and counts as outside too.
    const QString real = QFileInfo(ruta).canonicalFilePath();
    return !real.isEmpty() && Encierro::dentroDe(real, QFileInfo(carpeta).canonicalFilePath());
}

} // namespace

void cercar(QFileDialog& dialogo, const QString& carpeta)
{
    // Qt's dialog enables its back, forward and up buttons again as it moves: they go out
    // of sight, with the folder list and the side bar, every time the walk looks.
    for (const char* nombre : {"lookInCombo", "backButton", "forwardButton", "toParentButton", "newFolderButton", "sidebar"})
        if (auto* parte = dialogo.findChild<QWidget*>(QLatin1String(nombre))) {
            parte->setEnabled(false);
            parte->hide();
        }
    // Without this mark each call would connect `volver` again, and one move would run it many
    // times.
    if (!dialogo.property(cercado).toBool()) {
        dialogo.setProperty(cercado, true);
        dialogo.setOption(QFileDialog::ReadOnly, true);
        dialogo.setSidebarUrls({QUrl::fromLocalFile(carpeta)});
        dialogo.setHistory({});
        // Whatever moved it out, a person or the program, it comes back once the move is
        // over (not from within the dialog's own move).
        const auto volver = [d = &dialogo, carpeta] {
            // Acting only when outside ends the chain: the move back raises signals as well, but
            // then finds the dialog in place.
            if (!enLaCarpeta(d->directory().absolutePath(), carpeta))
                d->setDirectory(carpeta);
        };
        // With the dialog as context object, destroying it drops the connection and any queued
        // call, so `d` is not used afterwards.
        QObject::connect(&dialogo, &QFileDialog::directoryEntered, &dialogo, volver, Qt::QueuedConnection);
        // directoryEntered tells of folders the user enters; the model's root also changes when
        // code moves the dialog.
        if (auto* modelo = dialogo.findChild<QFileSystemModel*>())
            QObject::connect(modelo, &QFileSystemModel::rootPathChanged, &dialogo, volver, Qt::QueuedConnection);
    }
    // The queued slots wait for the event loop and miss a dialog that opened elsewhere before they
    // were connected, hence this direct check.
    if (!enLaCarpeta(dialogo.directory().absolutePath(), carpeta))
        dialogo.setDirectory(carpeta);
}

bool sePuedePulsar(const QFileDialog& dialogo, const QWidget& control)
{
    const auto* nombre = dialogo.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const auto* respuestas = dialogo.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // The name field must be that very widget, while a button matches as a descendant of the box;
    // the box's own background does not.
    return &control == nombre || (respuestas && respuestas->isAncestorOf(&control));
}

bool teclaSegura(int clave, Qt::KeyboardModifiers mods, const QString& texto)
{
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Alt and Meta are refused first, so Ctrl+Alt+A does not get through here.
    if (mods & Qt::ControlModifier)
        return clave == Qt::Key_A;
    switch (clave) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Backspace and Delete carry one character each, "\b" and 0x7f, but neither is printable, so
    // both end up refused.
    return texto.size() == 1 && texto.at(0).isPrint() && texto != QLatin1String("/") && texto != QLatin1String("\\");
}

bool nombreLlano(const QString& nombre)
{
    // Only the exact "." and ".." are refused: ".escondido" passes, and a name of blanks alone
    // fails.
    return !nombre.trimmed().isEmpty() && !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\'))
           && nombre != QLatin1String(".") && nombre != QLatin1String("..") && !nombre.startsWith(QLatin1Char('~'));
}

const QStringList& nombresLlanos()
{
    // Nothing here runs nombreLlano over the list, so a new entry must satisfy it by hand.
    static const QStringList lista{QStringLiteral("informe"),     QStringLiteral("Sala de juntas"), QStringLiteral("nan"),
                                   QStringLiteral("%s%n"),        QStringLiteral("<b>x"),           QStringLiteral("ñandú ¿?"),
                                   QStringLiteral("1e308"),       QStringLiteral("informe.pdf"),    QStringLiteral("-3"),
                                   QStringLiteral(".escondido"),  QString(300, QLatin1Char('w'))};
    return lista;
}

} // namespace Explorador
