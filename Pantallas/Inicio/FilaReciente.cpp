/*
 * Draws one row of the recent projects and turns its click and menu choices into calls on the
 * facade. What it shows comes from the summary held in r_, with the status compared against
 * today's date at each paint. textos() works out the columns and the shortened lines for both the
 * painting and the tooltip, so the tooltip judges exactly what the row shows. The static helpers
 * build single texts from their arguments alone and need no row.
 */
#include "Pantallas/Inicio/FilaReciente.h"

#include "Dominio/Pasos/Nombres.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/EstadoDelProyecto.h"
#include "Dominio/Pasos/Pasos.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Inicio/Miniatura.h"
#include "Pantallas/Inicio/Piezas.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

FilaReciente::FilaReciente(InicioFacade& modelo, Recientes::Resumen r, QWidget* padre)
    : Pulsable(padre), modelo(modelo), r_(std::move(r))
{
    // pintar places its text at fixed offsets, the lowest box ending at 52 + 14 = 66, so this
    // height and those offsets have to change together.
    setFixedHeight(75);
    // Reached by Tab, not taken by a click: the click opens the project.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    // The texts are painted rather than held in labels, so a screen reader gets them from here.
    setAccessibleName(Nombres::delProyecto(r_.proyecto));
    setAccessibleDescription(detalles(r_.proyecto));
    connect(this, &Pulsable::pulsado, this, [this] { this->modelo.abrir(r_.url); });
    menu_ = new MenuDeRenglon(this, [this](QMenu& menu) { armarMenu(menu); });
    menu_->setFondo(Fichas::panel());
    // The dots button takes 30 from the text columns while visible, so the row has to be laid out
    // and painted again when it comes or goes.
    connect(menu_, &MenuDeRenglon::visibleCambiado, this, qOverload<>(&QWidget::update));
}

QString FilaReciente::detalles(const Proyecto& p)
{
    // For an acondicionamiento the use of the room is named; other jobs show the name of the job
    // itself.
    const QString clase = Idioma::traducir(p.trabajo == Trabajo::acondicionamiento ? nombre(p.uso)
                                                                                   : InicioFacade::nombreDelTrabajo(p.trabajo));
    QStringList partes;
    for (const QString& parte : {clase, Formato::m3(Acustica::volumen(p.recinto()), 1), Nombres::delCliente(p)})
        if (!parte.isEmpty())
            partes.append(parte);
    return Idioma::hecho(partes.join(QStringLiteral(" · ")));
}

QString FilaReciente::ruta(const QString& paquete)
{
    QString texto = paquete;
    // An empty home or "/" is left alone: replacing "/" would turn "/a/b" into "~a~b", and an
    // empty pattern matches between all the characters. With home "/home/u", "/home/u/x" becomes
    // "~/x".
    const QString casa = QDir::homePath();
    if (!casa.isEmpty() && casa != QLatin1String("/"))
        texto.replace(casa, QStringLiteral("~"));
    return texto;
}

QString FilaReciente::estado(const Recientes::Resumen& r, const QDate& hoy)
{
    // The date is taken in local time, so a change at 23:30 UTC counts as the next day at UTC+2. A
    // summary without a valid time falls through to the project's status.
    if (r.modificado.isValid() && r.modificado.toLocalTime().date() == hoy)
        return Idioma::traducir(QStringLiteral("hoy"));
    return Idioma::traducir(nombre(Proyectos::estado(r.proyecto)));
}

void FilaReciente::mostrarEnLaCarpeta(const QString& paquete)
{
    auto mensaje = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                  QStringLiteral("/org/freedesktop/FileManager1"),
                                                  QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems expects URIs, not paths, hence the conversion to a file URL.
    mensaje << QStringList{QUrl::fromLocalFile(paquete).toString()} << QString();
    // The call blocks the calling thread until the reply, for at most 2000 ms. With no file
    // manager on the bus it comes back as an error message.
    const QDBusMessage respuesta = QDBusConnection::sessionBus().call(mensaje, QDBus::Block, 2000);
    // The fallback opens the folder that holds the package, without selecting the package in it.
    if (respuesta.type() != QDBusMessage::ReplyMessage)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(paquete).absolutePath()));
}

namespace {

QFont letraDelNombre()
{
    return Dibujo::fuente(13, QFont::DemiBold);
}

QFont letraDeDetalles()
{
    return Dibujo::fuente(11.5);
}

QFont letraDeRuta()
{
    QFont letra = Dibujo::fuente(10);
    letra.setStyleHint(QFont::Monospace);
    return letra;
}

QFont letraDeCifras()
{
    QFont letra = Dibujo::fuente(11.5);
    letra.setStyleHint(QFont::Monospace);
    return letra;
}

QFont letraDeVersalitas()
{
    QFont letra = Dibujo::fuente(9, QFont::DemiBold);
    // Absolute spacing does not follow the font size: 9 * 0.07 gives 0.63, so the 9 here must
    // match the one above.
    letra.setLetterSpacing(QFont::AbsoluteSpacing, 9 * 0.07);
    return letra;
}

} // namespace

// Width of the right column: the wider of the measured figure and the status caption. Each is
// measured in the font, and the caption in the capitals, that pintar uses; if the two differ, the
// text no longer fits its box.
double FilaReciente::anchoDerecho() const
{
    return std::max(QFontMetricsF(letraDeCifras()).horizontalAdvance(Idioma::traducir(Pasos::medido(r_.proyecto))),
                    QFontMetricsF(letraDeVersalitas()).horizontalAdvance(estado(r_, QDate::currentDate()).toUpper()));
}

FilaReciente::Textos FilaReciente::textos() const
{
    Textos t;
    t.derecha = width() - 18 - (menu_->visible() ? 30 : 0);
    // Left padding 18, thumbnail 76 and gap 14 put the text at 108, matching the thumbnail's box
    // in pintar.
    t.x = 18 + 76 + 14;
    // For a row 600 wide with a right column of 90, derecha is 582 and the text gets 582 - 90 - 14
    // - 108 = 370, or 340 with the dots showing. A row too narrow still yields 1, so the width
    // stays positive.
    t.ancho = std::max(1.0, t.derecha - anchoDerecho() - 14 - t.x);
    // Each line keeps to one line; what does not fit ends in "…" and the tooltip has it whole.
    t.nombre = Nombres::delProyecto(r_.proyecto);
    t.detalles = detalles(r_.proyecto);
    t.camino = ruta(r_.url);
    t.nombreVisto = Elision::elidir(letraDelNombre(), t.nombre, Qt::ElideRight, t.ancho);
    t.detallesVistos = Elision::elidir(letraDeDetalles(), t.detalles, Qt::ElideRight, t.ancho);
    // The path loses its middle, which keeps both its start and the package name readable.
    t.caminoVisto = Elision::elidir(letraDeRuta(), t.camino, Qt::ElideMiddle, t.ancho);
    return t;
}

QString FilaReciente::ayuda() const
{
    // Worked out at each call, since the row's width and the dots button change what fits.
    const Textos t = textos();
    if (t.nombreVisto == t.nombre && t.detallesVistos == t.detalles && t.caminoVisto == t.camino)
        return {};
    return QStringList{t.nombre, t.detalles, t.camino}.join(QLatin1Char('\n'));
}

bool FilaReciente::event(QEvent* evento)
{
    // The text is decided when the tooltip is asked for, not stored beforehand. Returning true
    // ends the handling here, also when everything fits and a tip still showing is hidden.
    if (evento->type() == QEvent::ToolTip) {
        auto* pedido = static_cast<QHelpEvent*>(evento);
        if (const QString texto = ayuda(); !texto.isEmpty())
            TextoPlano::mostrarAyuda(pedido->globalPos(), texto, this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    return Pulsable::event(evento);
}

void FilaReciente::pintar(QPainter& p)
{
    // The highlight goes first, as it fills the whole row and would cover anything painted before
    // it.
    if (encima())
        p.fillRect(rect(), Fichas::resalte().actual());
    p.fillRect(QRectF(0, height() - 1, width(), 1), Fichas::filete().actual());

    const Proyecto& proyecto = r_.proyecto;
    // Centred in height: (75 - 52) / 2 = 11.5 above and below.
    Miniatura::pintar(p, QRectF(18, (height() - 52) / 2.0, 76, 52), proyecto.recinto(), Miniatura::piezas(proyecto));

    // The same test as in estado(), here only to give today's caption the accent colour.
    const bool hoy = r_.modificado.isValid() && r_.modificado.toLocalTime().date() == QDate::currentDate();
    const QString medido = Idioma::traducir(Pasos::medido(proyecto));
    const QString caption = estado(r_, QDate::currentDate()).toUpper();
    const Textos t = textos();
    const double derecho = anchoDerecho();

    p.setFont(letraDelNombre());
    p.setPen(Fichas::texto().actual());
    p.drawText(QRectF(t.x, 12, t.ancho, 18), Qt::TextSingleLine, t.nombreVisto);
    p.setFont(letraDeDetalles());
    p.setPen(Fichas::texto2().actual());
    p.drawText(QRectF(t.x, 33, t.ancho, 16), Qt::TextSingleLine, t.detallesVistos);
    p.setFont(letraDeRuta());
    p.setPen(Fichas::texto3().actual());
    p.drawText(QRectF(t.x, 52, t.ancho, 14), Qt::TextSingleLine, t.caminoVisto);

    p.setFont(letraDeCifras());
    p.setPen(Fichas::texto2().actual());
    // Both right-hand lines end at t.derecha, so they move left together when the dots button
    // appears.
    p.drawText(QRectF(t.derecha - derecho, 20, derecho, 16), Qt::AlignRight | Qt::TextSingleLine, medido);
    p.setFont(letraDeVersalitas());
    p.setPen(hoy ? Fichas::acentoTexto().actual() : Fichas::texto3().actual());
    p.drawText(QRectF(t.derecha - derecho, 40, derecho, 14), Qt::AlignRight | Qt::TextSingleLine, caption);
}

void FilaReciente::alCambiarEncima()
{
    Pulsable::alCambiarEncima();
    update();
}

void FilaReciente::armarMenu(QMenu& menu)
{
    // The actions hold their own copy of the path and a pointer to the facade, not this row,
    // because the row may be gone by the time they run.
    const QString url = r_.url;
    InicioFacade* m = &modelo;
    // The facade is the context of both the connection and the timer, so a pending action is
    // dropped if the facade is destroyed first.
    const auto agregar = [&](const char* titulo, std::function<void()> hacer) {
        // Run once the menu is gone: the action may rebuild the list, and this row with it.
        QObject::connect(menu.addAction(Idioma::traducir(QString::fromUtf8(titulo))), &QAction::triggered, m,
                         [m, hacer] { QTimer::singleShot(0, m, hacer); });
    };
    agregar("Abrir", [m, url] { m->abrir(url); });
    agregar("Mostrar en la carpeta", [url] { mostrarEnLaCarpeta(url); });
    agregar("Duplicar", [m, url] { m->duplicar(url); });
    menu.addSeparator();
    agregar("Quitar de recientes", [m, url] { m->quitarDeRecientes(url); });
}
