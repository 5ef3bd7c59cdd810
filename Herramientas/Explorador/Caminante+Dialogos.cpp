// File dialogs and message boxes, left open for a while as a person leaves them: keys in
// them, waits that let the timers, the autosave and the fades run under their nested
// loop, a second start that hands over a package meanwhile; then an answer. File dialogs
// stay inside the walk's folder for dialogs (Cerco.h).

#include "Herramientas/Explorador/Caminante.h"

#include "Herramientas/Explorador/Cerco.h"
#include "Herramientas/Explorador/Controles.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>

#include <algorithm>

namespace Explorador {

namespace {

// How many steps a dialog the walk meets stays open at most before it is answered.
constexpr int pasosAbiertoComoMucho = 6;
// Answers a dialog may take without going before the walk cancels it outright.
constexpr int respuestasComoMucho = 4;

// Kept on the dialog itself, so that a message box over it and back starts nothing again.
constexpr char pasosAbierto[] = "quilvanoPasosAbierto";
constexpr char respuestasDadas[] = "quilvanoRespuestasDadas";

QString tituloDe(const QWidget* dialogo)
{
    return recortado(dialogo->windowTitle(), 40);
}

// How many times the walk has answered the dialog, this one included.
int otraRespuesta(QWidget* dialogo)
{
    const int n = dialogo->property(respuestasDadas).toInt() + 1;
    dialogo->setProperty(respuestasDadas, n);
    return n;
}

} // namespace

bool Caminante::atenderDialogos()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* caja = qobject_cast<QMessageBox*>(modal)) {
        conAviso(caja);
        return true;
    }
    // Every file dialog is fenced as soon as the walk sees it, whichever takes the input.
    QFileDialog* archivos = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
            cercar(*d, carpetaDeDialogos_);
            if (!modal || modal == d)
                archivos = d;
        }
    if (!archivos)
        return false;
    conDialogoDeArchivos(archivos);
    return true;
}

bool Caminante::dejarAbierto(QWidget* dialogo)
{
    const QVariant visto = dialogo->property(pasosAbierto);
    const int quedan = visto.isValid() ? visto.toInt() : al(pasosAbiertoComoMucho + 1);
    dialogo->setProperty(pasosAbierto, std::max(0, quedan - 1));
    return quedan > 0;
}

void Caminante::conDialogoDeArchivos(QFileDialog* dialogo)
{
    if (!dejarAbierto(dialogo))
        return responderDialogoDeArchivos(dialogo);
    const int r = al(100);
    if (r < 35)
        return teclaEnDialogo(true);
    if (r < 55) {
        auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nombre || !seVe(nombre))
            return teclaEnDialogo(true);
        const QString texto = nombresLlanos()[al(int(nombresLlanos().size()))];
        anotar(QStringLiteral("escribe el nombre \u00AB%1\u00BB en el diálogo de archivos \u00AB%2\u00BB, sin aceptarlo")
                   .arg(recortado(texto, 40), tituloDe(dialogo)));
        clicEnMedio(nombre);
        tecla(Qt::Key_A, Qt::ControlModifier);
        return teclear(texto);
    }
    if (r < 90) {
        const int ms = 200 + al(2300);
        anotar(QStringLiteral("deja abierto el diálogo de archivos \u00AB%1\u00BB %2 ms (autoguardado, relojes y animaciones)")
                   .arg(tituloDe(dialogo))
                   .arg(ms));
        return armar(ms);
    }
    segundoArranque();
}

// Cancelled, a plain name typed and confirmed, or one of its own buttons.
void Caminante::responderDialogoDeArchivos(QFileDialog* dialogo)
{
    if (otraRespuesta(dialogo) > respuestasComoMucho) {
        anotar(QStringLiteral("cancela el diálogo de archivos \u00AB%1\u00BB, que no se fue con %2 respuestas")
                   .arg(tituloDe(dialogo))
                   .arg(respuestasComoMucho));
        return dialogo->reject();
    }
    const int r = al(100);
    auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (r < 35 || !nombre || !seVe(nombre)) {
        anotar(QStringLiteral("tecla Esc en el diálogo de archivos \u00AB%1\u00BB").arg(tituloDe(dialogo)));
        return tecla(Qt::Key_Escape, {});
    }
    if (r < 70) {
        const QString texto = nombresLlanos()[al(int(nombresLlanos().size()))];
        anotar(QStringLiteral("responde \u00AB%1\u00BB y Return al diálogo de archivos \u00AB%2\u00BB")
                   .arg(recortado(texto, 40), tituloDe(dialogo)));
        clicEnMedio(nombre);
        tecla(Qt::Key_A, Qt::ControlModifier);
        teclear(texto);
        return tecla(Qt::Key_Return, {});
    }
    std::vector<QAbstractButton*> botones;
    if (auto* caja = dialogo->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* b : caja->buttons())
            if (seVe(b))
                botones.push_back(b);
    if (botones.empty()) {
        anotar(QStringLiteral("tecla Esc en el diálogo de archivos \u00AB%1\u00BB").arg(tituloDe(dialogo)));
        return tecla(Qt::Key_Escape, {});
    }
    QAbstractButton* b = botones[size_t(al(int(botones.size())))];
    anotar(QStringLiteral("responde \u00AB%1\u00BB al diálogo de archivos \u00AB%2\u00BB (nombre: \u00AB%3\u00BB)")
               .arg(QString(b->text()).remove(QLatin1Char('&')), tituloDe(dialogo), recortado(nombre->text(), 40)));
    clicEnMedio(b);
}

void Caminante::conAviso(QMessageBox* caja)
{
    if (dejarAbierto(caja)) {
        const int r = al(100);
        if (r < 45)
            return teclaEnDialogo(false);
        if (r < 88) {
            const int ms = 200 + al(2300);
            anotar(QStringLiteral("deja abierto el aviso \u00AB%1\u00BB %2 ms (autoguardado, relojes y animaciones)")
                       .arg(recortado(caja->text(), 48))
                       .arg(ms));
            return armar(ms);
        }
        return segundoArranque();
    }
    const int respuestas = otraRespuesta(caja);
    std::vector<QAbstractButton*> botones;
    for (QAbstractButton* b : caja->buttons())
        if (b->isVisible() && b->isEnabled())
            botones.push_back(b);
    // A box without an escape button stays after Esc: its buttons answer it then.
    if (!botones.empty() && (moneda(50) || respuestas > 1)) {
        QAbstractButton* b = botones[size_t(al(int(botones.size())))];
        anotar(QStringLiteral("responde \u00AB%1\u00BB al aviso \u00AB%2\u00BB").arg(b->text(), recortado(caja->text(), 48)));
        return clicEnMedio(b);
    }
    anotar(QStringLiteral("responde Esc al aviso \u00AB%1\u00BB").arg(recortado(caja->text(), 48)));
    tecla(Qt::Key_Escape, {});
}

void Caminante::teclaEnDialogo(bool deArchivos)
{
    static const int deArchivo[] = {Qt::Key_Tab,  Qt::Key_Tab,     Qt::Key_Backtab, Qt::Key_Down,
                                    Qt::Key_Up,   Qt::Key_Home,    Qt::Key_End,     Qt::Key_PageDown};
    static const int deAviso[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    const int clave = deArchivos ? deArchivo[al(int(std::size(deArchivo)))] : deAviso[al(int(std::size(deAviso)))];
    const Qt::KeyboardModifiers mods = clave == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    const QWidget* foco = QApplication::focusWidget();
    anotar(QStringLiteral("tecla %1 en %2 (foco: %3)")
               .arg(nombreDeTecla(clave, mods), deArchivos ? QStringLiteral("el diálogo de archivos") : QStringLiteral("el aviso"),
                    foco ? nombreDe(foco) : QStringLiteral("ninguno")));
    tecla(clave, mods);
}

void Caminante::segundoArranque()
{
    if (segundo_)
        return esperar();
    QStringList paquetes;
    QString que = QStringLiteral("sin paquete (el que corre viene al frente)");
    const int caso = al(10);
    if (caso < 5 && masPestanas()) {
        const Proyecto& p = muestraAlAzar();
        paquetes << escribirMuestra(p);
        que = QStringLiteral("con la muestra \u00AB%1\u00BB (%2)").arg(p.nombre, QFileInfo(paquetes.front()).fileName());
    } else if (caso < 8) {
        std::vector<const EstudioFacade::Abierto*> conArchivo;
        for (const EstudioFacade::Abierto& a : estudio_.abiertos())
            if (a.archivo)
                conArchivo.push_back(&a);
        if (!conArchivo.empty()) {
            const EstudioFacade::Abierto* a = conArchivo[size_t(al(int(conArchivo.size())))];
            paquetes << *a->archivo;
            que = QStringLiteral("con el paquete abierto \u00AB%1\u00BB").arg(a->proyecto.nombre);
        }
    }
    QWidget* modal = QApplication::activeModalWidget();
    anotar(QStringLiteral("arranca el programa otra vez %1%2")
               .arg(que, modal ? QStringLiteral(", con %1 abierto").arg(nombreDeVentana(modal)) : QString()));
    auto* proceso = new QProcess(this);
    segundo_ = proceso;
    proceso->setProcessChannelMode(QProcess::MergedChannels);
    proceso->setProgram(QCoreApplication::applicationFilePath());
    // As the desktop starts it: no option, so it hands the packages to the running program.
    proceso->setArguments(paquetes);
    // No step until it has ended: what it hands over comes in at the same point of the walk.
    ++turno_;
    connect(proceso, &QProcess::finished, this, [this, proceso](int codigo, QProcess::ExitStatus estado) {
        const QString salida = QString::fromLocal8Bit(proceso->readAll()).trimmed();
        proceso->deleteLater();
        if (QApplication::activeModalWidget())
            entregaPendiente_ = true;
        // After a crash the code is the signal's number (its core, if any, in this working folder).
        if (estado != QProcess::NormalExit || codigo != 0)
            hallazgo(QStringLiteral("el segundo arranque %1%2")
                         .arg(estado != QProcess::NormalExit ? QStringLiteral("murió por la señal %1").arg(codigo)
                                                             : QStringLiteral("terminó con estado %1").arg(codigo),
                              salida.isEmpty() ? QString() : QStringLiteral(": ") + salida));
        armar(0);
    });
    connect(proceso, &QProcess::errorOccurred, this, [this, proceso](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            hallazgo(QStringLiteral("el segundo arranque no empezó: %1").arg(proceso->errorString()));
    });
    proceso->start();
}

} // namespace Explorador
