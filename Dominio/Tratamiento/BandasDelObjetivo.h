#pragma once
// "Bands within the target": which octave bands count and how many of them lie within the
// target. One rule for the status bar, the band mixer and the design panels, so the figure
// reads the same wherever it is shown.

#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Proyecto/NivelISO.h"

#include <optional>
#include <utility>
#include <vector>

namespace Tratamiento {

// The octave centres the plan's ISO level reports on, both ends included: control
// 250 Hz – 2 kHz, engineering and precision 125 Hz – 4 kHz.
std::pair<double, double> rangoQueCuenta(NivelISO nivel);

// A band counts when its centre lies in that range and not below the Schroeder frequency.
bool cuentaLaBanda(int banda, NivelISO nivel, double schroeder);

// t ± tolerance, ends included with a hair of slack for values typed to the same decimals.
bool dentroDelObjetivo(double t, const Objetivo& objetivo);

struct CuentaDeBandas {
    qint64 cuentan = 0;          // bands that count
    qint64 dentro = 0;           // counted bands with a value within the target
    bool algunaConValor = false; // some counted band has a value
    bool operator==(const CuentaDeBandas&) const = default;
};

// Over the eight octave bands, 63 Hz first; a missing or non-finite value is never within.
CuentaDeBandas contarBandas(const std::vector<std::optional<double>>& valores, const Objetivo& objetivo, NivelISO nivel,
                            double schroeder);
CuentaDeBandas contarBandas(const std::vector<double>& valores, const Objetivo& objetivo, NivelISO nivel,
                            double schroeder);

} // namespace Tratamiento
