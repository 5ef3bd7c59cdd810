#pragma once
// Clarity (C50, C80, D50, Ts per octave band) and STI of each take: measured on its
// impulse response, or estimated from its decay times when there is none; kept once per
// take. Also the figures of a whole sweep set and the STI of each position.

#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"
#include "Negocio/Resultados/AlmacenDeRespuestas.h"
#include "Nucleo/Analisis/Claridad.h"

#include <QHash>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

struct ClaridadDeToma {
    std::vector<Claridad::PorBanda> bandas;  // 63 Hz … 8 kHz
    std::optional<double> sti;
    bool teorica = false;  // estimated from decay times, not measured
};

namespace Resultados {

// The figures of an ideal exponential decay of time t; all absent for t ≤ 0.
Claridad::PorBanda estimada(std::optional<double> t);

// Estimated figures from a take's decay times; absent when no band has one.
std::optional<ClaridadDeToma> claridadEstimada(const std::vector<std::optional<double>>& t20);

// Measured figures of a response at 48 kHz, trimmed here to the direct sound.
ClaridadDeToma claridadMedida(const std::vector<float>& ir);

// The figure that matters for a room use: the one picked, else C50 for classrooms and
// offices, C80 otherwise (also without a project).
Claridad::Parametro parametroEnClaridad(std::optional<Claridad::Parametro> elegido,
                                        std::optional<UsoDelCuarto> uso);
std::optional<std::pair<double, double>> rangoDeClaridad(Claridad::Parametro p, std::optional<UsoDelCuarto> uso);

// One figure of a band, Ts in milliseconds.
std::optional<double> valor(const Claridad::PorBanda& banda, Claridad::Parametro p);

// Per band and figure, the mean over the takes that have it; always eight bands.
std::vector<Claridad::PorBanda> claridadDelBarrido(const std::vector<ClaridadDeToma>& tomas);

// Mean of the 500 Hz and 1 kHz values of a figure (Ts in ms); absent unless both exist.
std::optional<double> claridadMedia(const std::vector<Claridad::PorBanda>& bandas, Claridad::Parametro p);

struct StiDePosicion {
    qint64 posicion = 0;
    double sti = 0;
    bool operator==(const StiDePosicion&) const = default;
};

// Positions ascending, each the mean STI of its takes that have one; positions without
// any are left out. `claridades` run parallel to the sweep set's takes (absent: none).
std::vector<StiDePosicion> stiPorPosicion(const std::vector<Toma>& tomas,
                                          const std::vector<std::optional<ClaridadDeToma>>& claridades);

// The cache by take id. Empty answers are not kept, so a take without figures is tried
// again on the next read. Thread-safe; filling it signals nothing.
class CacheDeClaridad {
public:
    std::optional<ClaridadDeToma> claridad(const Toma& toma, AlmacenDeRespuestas& almacen,
                                           const std::optional<QString>& paquete);
    bool tiene(const QUuid& toma) const;

private:
    mutable std::mutex cerrojo_;
    QHash<QUuid, ClaridadDeToma> claridades_;
};

} // namespace Resultados
