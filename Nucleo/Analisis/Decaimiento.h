#pragma once
// Per-octave decay of a measured impulse response: EDT, T20 and T30 from least-
// squares lines on the backward-integrated (Schroeder) curve, the band's dynamic
// range, a validity verdict with its reason, and a double-slope flag.
// Nothing here throws: a band that cannot be measured carries its reason.

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Decaimiento {

struct Banda {
    double centro = 0;                // nominal centre, Hz, as passed in
    double margen = 0;                // dynamic range, dB
    std::optional<double> t20;        // s, only when the band is valid
    std::optional<double> t30;        // s, whenever its fit succeeded
    std::optional<double> edt;        // s, whenever its fit succeeded
    double r2 = 0;                    // of the T20 fit; 0 without one
    bool valida = false;              // exactly when there is no `motivo`
    std::optional<QString> motivo;    // why the band was rejected
    bool dobPendiente = false;        // T30 departs from T20 by more than allowed
    std::vector<double> curva;        // dB per 5 ms window, 0 dB at the first
    bool operator==(const Banda&) const = default;
};

size_t qHash(const Banda& b, size_t semilla = 0);

// The acceptance thresholds; the settings keep one under "exigencia".
struct Exigencia {
    double margenT20 = 35;   // dB
    double margenT30 = 45;   // dB
    double r2Minimo = 0.99;
    double dobleMaximo = 0.1;
    bool operator==(const Exigencia&) const = default;

    QJsonObject aJson() const;  // throws Json::ErrorDeEscritura for a non-finite field
    // Requires the four keys as numbers; throws Json::ErrorDeLectura otherwise.
    static Exigencia deJson(const QJsonObject& objeto);
};

size_t qHash(const Exigencia& e, size_t semilla = 0);

// Eight bands, one per centre of Bandas::centros, each filtered with DSP::octava.
std::vector<Banda> analizar(const std::vector<float>& ir, double fs, const Exigencia& exigencia);

// The same from bands already filtered (one per centre of Bandas::centros, as
// DSP::octavas gives them) over a longer signal, of which the response is the stretch
// of `largo` samples from `desde`: a band not that long is not valid.
std::vector<Banda> analizarTramo(const std::vector<std::vector<float>>& filtradas, std::size_t desde,
                                 std::size_t largo, double fs, const Exigencia& exigencia);

// One already band-filtered response; `centro` is only recorded.
Banda analizarBanda(std::span<const float> banda, double centro, double fs, const Exigencia& exigencia);

// Eight decaying sinusoids at the octave centres with random phases plus a
// direct-sound impulse: Int(duracion·fs) samples (at least one). Empty for a
// time, length or rate that is not a positive number.
std::vector<float> irSintetica(double t, double duracion, double fs, std::uint64_t semilla);

} // namespace Decaimiento
