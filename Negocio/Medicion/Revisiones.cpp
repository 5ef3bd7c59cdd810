/*
 * Turns a snapshot of devices, settings and project data into the rows of the checklist shown
 * before measuring. revisiones starts with the microphone and calibration rows, then appends
 * output, volume, loudspeakers and noise in display order, leaving out the volume and loudspeaker
 * rows when there is nothing to warn about. It reads no device itself: the volume comes through a
 * callback in the data, and everything else is passed in by value.
 */
#include "Negocio/Medicion/Revisiones.h"

#include "Dominio/Comun/Idioma.h"

#include <QFileInfo>

#include <cmath>

// Covers the same fields as the equality operator, so equal rows hash alike. A field added to
// Revision belongs here too if it should affect the hash.
size_t qHash(const Revision& r, size_t semilla)
{
    return qHashMulti(semilla, r.titulo, r.detalle, r.valor, int(r.estado));
}

namespace Medicion {

namespace {

const QString raya = QStringLiteral("—");

// None both when no id was chosen and when the chosen device is no longer in the list.
std::optional<Dispositivo> porId(const std::vector<Dispositivo>& lista, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const Dispositivo& d : lista)
        if (d.id == *id)
            return d;
    return std::nullopt;
}

Revision microfono(const DatosDeRevision& datos)
{
    // A chosen input that is gone does not fail the check: a measurement microphone is then looked
    // for among the connected inputs.
    std::optional<Dispositivo> d = porId(datos.dispositivos, datos.entradaElegida);
    if (!d)
        d = Dispositivo::microfonoDeMedicion(Dispositivo::entradasDe(datos.dispositivos), datos.entradaPorOmision);
    if (!d)
        return {QStringLiteral("Micrófono"), QStringLiteral("no hay ninguno conectado"), raya, Revision::Estado::mal};
    // Truncated to whole kHz, so 44100 shows as 44. The bounds keep NaN, infinity and huge rates
    // out of the integer conversion, which would be undefined for them.
    const double khz = std::isfinite(d->frecuencia) && std::fabs(d->frecuencia) < 1e12 ? std::trunc(d->frecuencia / 1000) : 0;
    return {QStringLiteral("Micrófono conectado"),
            Idioma::formato(QStringLiteral("%@ · %lld kHz"), {d->nombre, qint64(khz)}), d->transporte,
            d->transporte == QStringLiteral("USB") ? Revision::Estado::bien : Revision::Estado::aviso};
}

Revision calibracion(const DatosDeRevision& datos)
{
    if (!datos.calibracion)
        return {QStringLiteral("Sin calibración"), QStringLiteral("los extremos se corren varios dB"), raya,
                Revision::Estado::aviso};
    const Calibracion& c = *datos.calibracion;
    // Without a serial number the file's name, stripped of its folder, identifies the calibration.
    return {QStringLiteral("Calibración cargada"),
            Idioma::formato(QStringLiteral("archivo de fábrica, número %@"), {c.serie.value_or(QFileInfo(c.archivo).fileName())}),
            QString::asprintf("±%.1f dB", c.desviacionMaxima()), Revision::Estado::bien};
}

} // namespace

std::vector<Revision> revisiones(const DatosDeRevision& datos)
{
    std::vector<Revision> filas{microfono(datos), calibracion(datos)};

    // The default is used only when no output was chosen. A chosen output that is disconnected
    // gives the failing row below.
    const std::optional<Dispositivo> salida =
        porId(datos.dispositivos, datos.salidaElegida ? datos.salidaElegida : datos.salidaPorOmision);
    if (!salida) {
        filas.push_back({QStringLiteral("Salida"), QStringLiteral("no hay salida de audio"), raya, Revision::Estado::mal});
    } else {
        // The translated text serves as the printf format, so a translation has to keep exactly
        // one %.0f.
        filas.push_back({QStringLiteral("Bocina respondiendo"),
                         Idioma::formato(QStringLiteral("%@ · canales %lld–%lld"),
                                         {salida->nombre, datos.canalBocinaA, datos.canalBocinaB}),
                         QString::asprintf(Idioma::traducir(QStringLiteral("%.0f dBFS")).toUtf8().constData(),
                                           datos.topeDeSalida),
                         Revision::Estado::bien});
        // The callback may be unset, and calling an empty std::function throws. An unreadable
        // volume adds no row; 0.35 adds one reading "35 %".
        const std::optional<double> v = datos.volumen ? datos.volumen(*salida) : std::nullopt;
        if (v && std::isfinite(*v) && *v < 0.4)
            filas.push_back({QStringLiteral("Volumen de la computadora bajo"),
                             QStringLiteral("súbelo a 50 % o más: el barrido sale por debajo de él"),
                             QString::asprintf("%.0f %%", *v * 100), Revision::Estado::aviso});
    }

    // An empty optional is not equal to 0, so having no project adds no row here.
    if (datos.bocinasEnElPlano == 0)
        filas.push_back({QStringLiteral("No hay bocinas en el plano"),
                         QStringLiteral("pon al menos una en Recinto: el barrido sale por ellas"), raya,
                         Revision::Estado::mal});

    if (!datos.ultimoRuido) {
        filas.push_back({QStringLiteral("Ruido de fondo"), QStringLiteral("se mide al empezar"), QStringLiteral("sin medir"),
                         Revision::Estado::aviso});
    } else {
        // Only a level strictly above the target warns: NC-30 against a target of 25 does, NC-25
        // does not. Without a target there is no warning.
        const bool arriba = datos.ncObjetivo && *datos.ncObjetivo < datos.ultimoRuido->nc;
        filas.push_back({QStringLiteral("Ruido de fondo"),
                         Idioma::traducir(arriba ? QStringLiteral("arriba de lo que pide el uso")
                                                 : QStringLiteral("dentro de lo que pide el uso")),
                         QStringLiteral("NC-") + QString::number(datos.ultimoRuido->nc),
                         arriba ? Revision::Estado::aviso : Revision::Estado::bien});
    }
    return filas;
}

} // namespace Medicion
