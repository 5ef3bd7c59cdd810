/*
 * Synthesises a chime as samples, packs samples into a WAV, and plays the WAV held in the
 * program's resources. Playing does not run the synthesis: Campana loads the resource on the first
 * call and keeps the effect for later ones.
 */
#include "Negocio/Escritorio/Campana.h"

#include <QSoundEffect>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

// The resources of a static library are linked in only when something names them.
static void cargarSonidos()
{
    // The static initialiser runs once, however often this is called. The function sits outside
    // the namespace because Q_INIT_RESOURCE does not work inside one.
    static const bool cargados = [] {
        Q_INIT_RESOURCE(escritorio);
        return true;
    }();
    static_cast<void>(cargados);
}

namespace Escritorio {

std::vector<float> campana(int fs)
{
    if (fs <= 0)
        return {};
    struct Parcial {
        double frecuencia, amplitud, decaimiento;  // Hz, linear, 1/s
    };
    // A struck glass: a bright fundamental and quicker inharmonic overtones.
    constexpr Parcial parciales[] = {{1318.5, 1.0, 5.0}, {3639.0, 0.45, 9.0}, {7120.0, 0.2, 16.0}};
    constexpr double segundos = 0.9;
    constexpr double ataque = 0.004;
    const auto n = static_cast<std::size_t>(segundos * fs);
    std::vector<double> suma(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / fs;
        for (const Parcial& p : parciales)
            suma[i] += p.amplitud * std::exp(-p.decaimiento * t) * std::sin(2 * std::numbers::pi * p.frecuencia * t);
        // A linear rise over the first 4 ms, about 176 samples at 44100 Hz, so that the sound does
        // not start with a click.
        suma[i] *= std::min(1.0, t / ataque);
    }
    double pico = 0;
    for (double x : suma)
        pico = std::max(pico, std::abs(x));
    std::vector<float> muestras(n);
    // The peak is brought to 0.5, half of full scale; a silent sum stays at zero instead of being
    // divided by zero.
    for (std::size_t i = 0; i < n; ++i)
        muestras[i] = float(pico > 0 ? 0.5 * suma[i] / pico : 0.0);
    return muestras;
}

QByteArray wav(const std::vector<float>& muestras, int fs)
{
    const auto datos = static_cast<quint32>(muestras.size() * 2);
    QByteArray b;
    const auto u32 = [&](quint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
    };
    const auto u16 = [&](quint16 v) {
        char x[2];
        qToLittleEndian(v, x);
        b.append(x, 2);
    };
    b.append("RIFF", 4);
    // RIFF counts the bytes after this field: 36 of header and then the samples.
    u32(36 + datos);
    b.append("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(quint32(fs));
    // Bytes per second, at two bytes a sample: 88200 for 44100 Hz. Bytes per frame and bits per
    // sample follow.
    u32(quint32(fs) * 2);
    u16(2);
    u16(16);
    b.append("data", 4);
    u32(datos);
    for (float x : muestras) {
        // NaN would pass through clamp, and lround has no defined result for it, so values that
        // are not finite become silence. Full scale maps to 32767 and -32767.
        const float limitado = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
        u16(quint16(qint16(std::lround(limitado * 32767.0f))));
    }
    return b;
}

QString rutaDeLaCampana()
{
    cargarSonidos();
    return QStringLiteral(":/escritorio/campana.wav");
}

Campana::Campana(QObject* padre)
    : QObject(padre)
{
}

void Campana::sonar()
{
    if (!efecto_) {
        efecto_ = new QSoundEffect(this);
        // The path already begins with a colon, so the prefix makes "qrc:/escritorio/campana.wav",
        // the URL form of a resource path.
        efecto_->setSource(QUrl(QStringLiteral("qrc") + rutaDeLaCampana()));
    }
    efecto_->play();
}

} // namespace Escritorio
