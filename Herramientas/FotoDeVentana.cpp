/*
 * Takes a timed picture of one program window and turns the outcome into printed lines and an exit
 * status. A window's kind travels as a dynamic property, set by `marcar` and read back by `tipo`.
 * `siSePidio` arms the timers; once the wait is over and the windows are still, `capturar` picks a
 * window with `elegir`, grabs it and has `escribir` store the PNG. The list of windows is taken
 * afresh when each timer fires, so windows opened during the wait count too.
 */
#include "Herramientas/FotoDeVentana.h"

#include "Dominio/Comun/EscrituraAtomica.h"
#include "Herramientas/Quietud.h"
#include "Herramientas/RevisionDeTextos.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace FotoDeVentana {

namespace {

QString tipoDe(const QWidget* w)
{
    return tipo(*w);
}

// A kind that was asked for and is not up gives null, never some other window in its place. When
// several options are set, the take window wins over the settings, and the settings over the card.
QWidget* elegir(const Arranque::Opciones& o, const QList<QWidget*>& ventanas)
{
    if (o.toma || o.fotoDeAjustes || o.tarjetaSuelta) {
        const QString buscado = o.toma ? toma : o.fotoDeAjustes ? ajustes : tarjeta;
        for (QWidget* w : ventanas)
            if (tipoDe(w) == buscado)
                return w;
        return nullptr;
    }
    QWidget* mas = nullptr;
    // Only a strictly wider window replaces the one held, so the first of equals stays: widths
    // 800, 1200 and 1200 give the second window. An empty list gives null.
    for (QWidget* w : ventanas)
        if (!mas || w->width() > mas->width())
            mas = w;
    return mas;
}

std::optional<QString> escribir(const QPixmap& foto, const QString& ruta)
{
    // The PNG is made in memory first, so a failed encoding leaves whatever is at the path
    // untouched.
    QByteArray png;
    QBuffer bufer(&png);
    bufer.open(QIODevice::WriteOnly);
    QImageWriter codificador(&bufer, "png");
    if (foto.isNull() || !codificador.write(foto.toImage()))
        return QStringLiteral("no se pudo hacer el PNG: ") + codificador.errorString();
    // Never in place of a device, a pipe or a folder: a run may be handed any path.
    if (const QString motivo = escribirAtomico(ruta, png); !motivo.isEmpty())
        return QStringLiteral("no se pudo escribir %1 (%2)").arg(ruta, motivo);
    return std::nullopt;
}

} // namespace

void marcar(QWidget& ventana, const QString& tipo)
{
    ventana.setProperty(propiedad, tipo);
}

QString tipo(const QWidget& ventana)
{
    return ventana.property(propiedad).toString();
}

QList<QWidget*> visibles()
{
    QList<QWidget*> lista;
    // Menus and tooltips are top-level widgets too; without these tests one could be listed or
    // picked as the window to picture.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup) && !(w->windowType() == Qt::ToolTip))
            lista << w;
    return lista;
}

Resultado capturar(const Arranque::Opciones& o, const QList<QWidget*>& ventanas)
{
    Resultado r;
    if (o.ventanas)
        for (const QWidget* w : ventanas) {
            // This rectangle includes the window's frame, while the size printed with the picture
            // is the widget's own, so the two can differ for one window.
            const QRect m = w->frameGeometry();
            r.lineas << QString::asprintf("(%.1f, %.1f, %.1f, %.1f) ", double(m.x()), double(m.y()),
                                          double(m.width()), double(m.height())) + w->windowTitle();
        }
    QWidget* ventana = elegir(o, ventanas);
    if (!ventana) {
        r.lineas << (o.toma ? QStringLiteral("sin ventana: se pidió la de toma y no apareció")
                       : o.fotoDeAjustes ? QStringLiteral("sin ventana: se pidió la de Ajustes y no apareció")
                       : o.tarjetaSuelta ? QStringLiteral("sin ventana: se pidió la tarjeta suelta y no apareció")
                                 : QStringLiteral("sin ventana"));
        r.estado = 1;
        return r;
    }
    const QString ruta = QFileInfo(QDir::current().absoluteFilePath(o.foto.value_or(QString()))).absoluteFilePath();
    if (const auto fallo = escribir(ventana->grab(), ruta)) {
        r.lineas << QStringLiteral("foto falló: ") + *fallo;
        r.estado = 1;
        return r;
    }
    r.lineas << QStringLiteral("foto %1×%2 → %3").arg(ventana->width()).arg(ventana->height()).arg(ruta);
    if (const auto revision = RevisionDeTextos::archivo()) {
        // The entry is labelled with the arguments minus the picture option and its path, so one
        // state pictured to two paths gets one label: "--toma --foto a.png" becomes "--toma". The
        // `min` covers an option that comes last, with no value after it.
        QStringList estado = QCoreApplication::arguments().mid(1);
        if (const qsizetype i = estado.indexOf(QStringLiteral("--foto")); i >= 0)
            estado.remove(i, std::min<qsizetype>(2, estado.size() - i));
        // A failure here gives status 1 even though the picture is already written.
        if (!RevisionDeTextos::anotar(*ventana, estado.join(QLatin1Char(' ')), *revision)) {
            r.lineas << QStringLiteral("revisión falló: no se pudo escribir ") + *revision;
            r.estado = 1;
        }
    }
    return r;
}

void siSePidio(const Arranque::Opciones& o, std::function<void(int)> salir)
{
    if (!o.foto)
        return;
    if (RevisionDeTextos::archivo())
        RevisionDeTextos::empezar();
    // The size is set halfway through the wait, so the window settles before the picture.
    if (o.tamano)
        QTimer::singleShot(int(std::lround(o.esperar * 500)), qApp, [o] {
            // Raised to the minimum, then cut to the maximum: 300×200 asked of a window whose
            // minimum is 400×300 gives 400×300.
            if (QWidget* ventana = elegir(o, visibles()))
                ventana->resize(o.tamano->expandedTo(ventana->minimumSize()).boundedTo(ventana->maximumSize()));
        });
    // After the wait, the windows still: a move caught halfway is a place nothing stays in.
    QTimer::singleShot(int(std::lround(o.esperar * 1000)), qApp, [o, salir = std::move(salir)]() mutable {
        Quietud::cuandoQuieto([o, salir = std::move(salir)] {
            const Resultado r = capturar(o, visibles());
            for (const QString& linea : r.lineas)
                std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
            std::fflush(stdout);
            salir(r.estado);
        });
    });
}

} // namespace FotoDeVentana
