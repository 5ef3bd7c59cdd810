#pragma once
// Early-to-late energy measures per octave band (C50, C80, D50, Ts), the
// theoretical STI from reverberation times, and the recommended ranges by room use.

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Claridad {

struct PorBanda {
    std::optional<double> c50;  // dB
    std::optional<double> c80;  // dB
    std::optional<double> d50;  // 0 … 1
    std::optional<double> ts;   // s
    bool operator==(const PorBanda&) const = default;

    QJsonObject aJson() const;
    // Every key optional; a present key that is not a number throws Json::ErrorDeLectura.
    static PorBanda deJson(const QJsonObject& objeto);
};

size_t qHash(const PorBanda& p, size_t semilla = 0);

enum class Parametro { c80, c50, d50, ts };

inline constexpr Parametro parametros[] = {Parametro::c80, Parametro::c50, Parametro::d50, Parametro::ts};

QString texto(Parametro p);
std::optional<Parametro> parametroDeTexto(const QString& texto);

// Eight bands, one per centre of Bandas::centros, each filtered with DSP::octava.
// Every value absent for an empty or non-finite response or a rate that is not a
// positive number.
std::vector<PorBanda> desdeIR(const std::vector<float>& ir, double fs);

// One band-filtered response.
PorBanda banda(std::span<const float> x, double fs);

// STI estimated from reverberation times indexed like Bandas::centros (63 Hz
// first; 125 Hz … 8 kHz are used), a band without a time taking the nearest
// band's; optional signal-to-noise ratios per STI band. Nothing when no band has
// a time above 0.
std::optional<double> stiTeorico(const std::vector<std::optional<double>>& t,
                                 const std::vector<double>& snr = {});

// The recommended range of a parameter for a room use (exact, case-sensitive text).
std::optional<std::pair<double, double>> rango(Parametro p, const QString& uso);

} // namespace Claridad
