#include "Nucleo/Medicion/AudioDeToma.h"

#include "Dominio/Json/Casos.h"
#include "Nucleo/DSP/DSP.h"

#include <QDir>
#include <QFile>

#include <sndfile.h>

#include <cmath>
#include <limits>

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

bool escribirCaf(const QString& ruta, const std::vector<float>& muestras, double fs)
{
    if (muestras.empty() || !DSP::esFinita(muestras) || !std::isfinite(fs) || !(fs >= 1)
        || fs > double(std::numeric_limits<int>::max()))
        return false;
    SF_INFO info{};
    info.samplerate = int(std::lround(fs));
    info.channels = 1;
    info.format = SF_FORMAT_CAF | SF_FORMAT_FLOAT;
    if (!sf_format_check(&info))
        return false;
    const QByteArray nativa = QFile::encodeName(ruta);
    SNDFILE* archivo = sf_open(nativa.constData(), SFM_WRITE, &info);
    if (!archivo)
        return false;
    const sf_count_t n = sf_count_t(muestras.size());
    const sf_count_t escritas = sf_writef_float(archivo, muestras.data(), n);
    const int alCerrar = sf_close(archivo);
    if (escritas != n || alCerrar != 0) {
        // A short file would be read back as a different response.
        QFile::remove(ruta);
        return false;
    }
    return true;
}

std::optional<QString> guardarAudio(const std::vector<float>& respuesta, double fs, const QString& nombre,
                                    const QString& paquete, const QDateTime& ahora)
{
    if (paquete.isEmpty())
        return std::nullopt;
    const QDir dir(paquete);
    if (!dir.exists() || !dir.mkpath(QStringLiteral("audio")))
        return std::nullopt;
    const QString relativa = rutaRelativaDeAudio(nombre, ahora);
    if (!escribirCaf(dir.filePath(relativa), respuesta, fs))
        return std::nullopt;
    return relativa;
}

std::optional<AudioLeido> leerAudio(const QString& ruta)
{
    SF_INFO info{};
    const QByteArray nativa = QFile::encodeName(ruta);
    SNDFILE* archivo = sf_open(nativa.constData(), SFM_READ, &info);
    if (!archivo)
        return std::nullopt;
    if (info.channels < 1 || info.frames < 0 || info.frames > (sf_count_t(1) << 31)) {
        sf_close(archivo);
        return std::nullopt;
    }
    std::vector<float> todo(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t leidas = sf_readf_float(archivo, todo.data(), info.frames);
    sf_close(archivo);
    if (leidas != info.frames)
        return std::nullopt;
    AudioLeido leido;
    leido.fs = info.samplerate;
    leido.canales = info.channels;
    leido.muestras.resize(std::size_t(info.frames));
    for (std::size_t i = 0; i < leido.muestras.size(); ++i)
        leido.muestras[i] = todo[i * std::size_t(info.channels)];
    return leido;
}

} // namespace Medicion
