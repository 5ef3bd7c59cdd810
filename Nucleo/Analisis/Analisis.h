#pragma once
// Frequency- and time-domain views of a measured impulse response: magnitude
// spectrum, logarithmic grids, fractional-octave smoothed response, waterfall,
// energy-time curve and the prominent peaks of a response curve.
// Pure functions; unusable input gives empty results, never NaN or ±∞.

#include <QHashFunctions>

#include <vector>

namespace Analisis {

struct Pico {
    double f = 0;   // Hz
    double db = 0;
    bool operator==(const Pico&) const = default;
};

inline size_t qHash(const Pico& p, size_t semilla = 0)
{
    return qHashMulti(semilla, p.f, p.db);
}

struct Cascada {
    std::vector<double> frecuencias;             // Hz, 120 on a log axis
    std::vector<double> tiemposMS;               // offset of each slice from the start point
    std::vector<std::vector<double>> rebanadas;  // dB per frequency, relative to the first slice's top
    bool operator==(const Cascada&) const = default;
};

struct Espectro {
    double df = 1;           // bin spacing, Hz
    std::vector<double> db;  // N/2 levels
    bool operator==(const Espectro&) const = default;
};

// Levels of the power spectrum (forward factor 2: 4·|X[k]|²), with an optional
// normalised Hann window over the signal and zero padding to the power of two at
// or above relleno·n. (1, empty) for an empty or non-finite signal.
Espectro espectro(const std::vector<float>& senal, double fs, bool ventana, int relleno);

// `cuantas` frequencies evenly spaced on a log axis from `desde` to `hasta`.
std::vector<double> frecuencias(int cuantas, double desde, double hasta);

// The response smoothed over 1/fraccion of an octave at each point, in dB,
// normalised to a mean of 0 dB over the points between 250 Hz and 4 kHz.
std::vector<double> respuesta(const std::vector<float>& ir, double fs, double fraccion,
                              const std::vector<double>& puntos);

Cascada cascada(const std::vector<float>& ir, double fs, double desde, double hasta, double pasoMS,
                double hastaMS, double ventanaMS, double inicioMS);

// The 2 kHz octave envelope (plus a share of the broadband response) every 0.1 ms,
// in dB relative to the largest of the first 30 values.
std::vector<double> energiaTiempo(const std::vector<float>& ir, double fs, double hastaMS);

// Local maxima up to `hasta` that stand at least `minimo` dB above the median
// of the curve within half an octave.
std::vector<Pico> picos(const std::vector<double>& curva, const std::vector<double>& en, double hasta,
                        double minimo);

} // namespace Analisis
