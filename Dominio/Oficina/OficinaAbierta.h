#pragma once
// Open-plan office quantities along a line of workstations, from the values measured at
// each point: distraction and privacy distances, spatial decay of speech per distance
// doubling, A-weighted speech level at 4 m and background level. Plain arithmetic on
// stored values, so the project model can compute it; measuring the speech level of a
// point from a response is the signal layer's (Nucleo/Analisis/OficinaAbierta.h).

#include <QHashFunctions>
#include <QJsonObject>

#include <array>
#include <optional>
#include <vector>

namespace OficinaAbierta {

// Indexed like STI::octavas (125 Hz … 8 kHz).
inline constexpr std::array<double, 7> hablaA1m{49.9, 54.3, 58.0, 52.0, 44.8, 38.8, 33.5};
inline constexpr std::array<double, 7> ponderacionA{-16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};
inline constexpr double ponderacionA63 = -26.2;

struct Punto {
    double distancia = 0;         // m
    double sti = 0;
    double hablaA = 0;            // dB
    std::optional<double> fondoA; // dB
    bool operator==(const Punto&) const = default;

    QJsonObject aJson() const;
    static Punto deJson(const QJsonObject& objeto);  // throws Json::ErrorDeLectura
};

size_t qHash(const Punto& p, size_t semilla = 0);

struct Resultado {
    std::optional<double> rD;      // m, where the STI line falls to 0.50
    std::optional<double> rP;      // m, where it falls to 0.20
    std::optional<double> d2S;     // dB per doubling of distance
    std::optional<double> lpAS4m;  // dB at 4 m
    std::optional<double> fondoA;  // dB, energy average of the points' background
    bool operator==(const Resultado&) const = default;
};

// The A-weighted total of seven levels from 125 Hz, or eight from 63 Hz. Absent
// and non-finite levels contribute nothing; nothing when no level contributes.
std::optional<double> ponderarA(const std::vector<std::optional<double>>& niveles);
std::optional<double> ponderarA(const std::vector<double>& niveles);

Resultado resultado(const std::vector<Punto>& puntos);

} // namespace OficinaAbierta
