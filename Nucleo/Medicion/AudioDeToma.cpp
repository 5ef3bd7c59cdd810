#include "Nucleo/Medicion/AudioDeToma.h"

#include "Dominio/Comun/DestinoDeEscritura.h"
#include "Dominio/Comun/EscrituraAtomica.h"
#include "Dominio/Json/Casos.h"
#include "Nucleo/Archivos/ArchivoNombrado.h"
#include "Nucleo/DSP/DSP.h"
#include "Dominio/Comun/Idioma.h"

#include <sndfile.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Medicion {

QString nombreDeToma(qint64 posicion, Bocina::Letra letra)
{
    return QStringLiteral("p") + QString::number(posicion) + QLatin1Char('-') + Json::textoDeCaso(letra);
}

QString rutaRelativaDeAudio(const QString& nombre, const QDateTime& ahora)
{
    return QStringLiteral("audio/") + nombre + QLatin1Char('-') + QString::number(ahora.toSecsSinceEpoch())
        + QStringLiteral(".caf");
}

namespace {

// Written beside the destination and renamed over it once whole: a half-written file is
// never left, nor is a file written through a link or in place of one that is not regular.
bool escribirCafEn(EscrituraAtomica& escritura, const std::vector<float>& muestras, double fs)
{
    if (muestras.empty() || !DSP::esFinita(muestras) || !std::isfinite(fs) || !(fs >= 1)
        || fs > double(std::numeric_limits<int>::max()))
        return false;
    SF_INFO info{};
    info.samplerate = int(std::lround(fs));
    info.channels = 1;
    info.format = SF_FORMAT_CAF | SF_FORMAT_FLOAT;
    if (!sf_format_check(&info) || !escritura.abrir())
        return false;
    // The descriptor stays the writer's: it flushes it to the disk before the rename.
    SNDFILE* archivo = sf_open_fd(escritura.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (!archivo)
        return false;
    const sf_count_t n = sf_count_t(muestras.size());
    const sf_count_t escritas = sf_writef_float(archivo, muestras.data(), n);
    const int alCerrar = sf_close(archivo);
    // A short file would be read back as a different response.
    return escritas == n && alCerrar == 0 && escritura.confirmar();
}

} // namespace

bool escribirCaf(const QString& ruta, const std::vector<float>& muestras, double fs)
{
    EscrituraAtomica escritura(ruta);
    return escribirCafEn(escritura, muestras, fs);
}

std::optional<QString> guardarAudio(const std::vector<float>& respuesta, double fs, const QString& nombre,
                                    const QString& paquete, const QDateTime& ahora, QString* motivo)
{
    const auto fallar = [motivo](const QString& porque) -> std::optional<QString> {
        if (motivo)
            *motivo = porque;
        return std::nullopt;
    };
    if (paquete.isEmpty())
        return fallar({});
    // A package from elsewhere may hold links: its "audio" folder and the file are never one.
    const QString relativa = rutaRelativaDeAudio(nombre, ahora);
    const DestinoDeEscritura destino = DestinoDeEscritura::dentroDe(paquete, relativa);
    if (destino.rehusado())
        return fallar(destino.motivo());
    EscrituraAtomica escritura(destino);
    if (!escribirCafEn(escritura, respuesta, fs))
        return fallar(escritura.motivo());
    return relativa;
}

bool esFrecuenciaDeMuestreo(double fs)
{
    return std::isfinite(fs) && fs >= fsMinima && fs <= fsMaxima;
}

std::optional<AudioLeido> leerAudio(const QString& ruta, QString* motivo)
{
    const auto rehusar = [&](const QString& porque) -> std::optional<AudioLeido> {
        if (motivo)
            *motivo = porque;
        return std::nullopt;
    };
    auto abierto = ArchivoNombrado::abrir(ruta, bytesMaximosDeToma);
    if (const auto* porque = std::get_if<QString>(&abierto))
        return rehusar(*porque);
    SF_INFO info{};
    // The descriptor passes to libsndfile, which closes it.
    SNDFILE* archivo = sf_open_fd(std::get<ArchivoNombrado::Abierto>(abierto).descriptor, SFM_READ, &info, SF_TRUE);
    if (!archivo)
        return rehusar(Idioma::formato(QStringLiteral("No se pudo leer el audio «%@»."), {ruta}));
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> cierre(archivo, sf_close);

    if (!esFrecuenciaDeMuestreo(info.samplerate))
        return rehusar(Idioma::formato(
            QStringLiteral("El audio «%@» está a %lld Hz; solo se usan audios de 8000 a 384000 Hz."),
            {ruta, qint64(info.samplerate)}));
    if (info.channels < 1 || info.channels > 1024)
        return rehusar(Idioma::formato(QStringLiteral("El audio «%@» no tiene un número de canales válido."), {ruta}));

    // The header's frame count is only a claim: nothing is sized by it. A claim longer than
    // any take is refused at once; otherwise blocks are read until the file ends, and a
    // file that turns out longer than its claim is refused before it fills the memory.
    const auto maximo = static_cast<std::size_t>(segundosMaximosDeToma * info.samplerate);
    const auto demasiado = [&] {
        return rehusar(Idioma::formato(QStringLiteral("El audio «%@» dura más de %lld s, más que cualquier toma."),
                                       {ruta, qint64(segundosMaximosDeToma)}));
    };
    if (info.frames != SF_COUNT_MAX && (info.frames < 0 || std::size_t(info.frames) > maximo))
        return demasiado();
    constexpr sf_count_t bloque = 4096;
    const auto canales = std::size_t(info.channels);
    std::vector<float> intercalado(std::size_t(bloque) * canales);
    AudioLeido leido;
    leido.fs = info.samplerate;
    leido.canales = info.channels;
    for (;;) {
        const sf_count_t leidas = sf_readf_float(archivo, intercalado.data(), bloque);
        if (leidas <= 0)
            break;
        if (leido.muestras.size() + std::size_t(leidas) > maximo)
            return demasiado();
        for (sf_count_t i = 0; i < leidas; ++i)
            leido.muestras.push_back(intercalado[std::size_t(i) * canales]);
    }
    if (sf_error(archivo) != SF_ERR_NO_ERROR)
        return rehusar(Idioma::formato(QStringLiteral("No se pudo leer el audio «%@»."), {ruta}));
    return leido;
}

} // namespace Medicion
