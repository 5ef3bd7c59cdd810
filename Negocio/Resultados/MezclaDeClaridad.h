#pragma once
// What the band mixer shows on the clarity and STI tabs: one channel per position with
// its STI against the use's minimum, or one per octave band with the chosen clarity
// figure against its range. The study model copies this into its mixer model.

#include "Dominio/Proyecto/NivelISO.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"
#include "Negocio/Resultados/ClaridadDeToma.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Resultados {

struct ContenidoDeMezcla {
    struct Canal {
        std::optional<double> valor;
        bool muerta = false;  // outside the evaluated bands, drawn hatched
        bool fuera = false;   // misses its target
        bool operator==(const Canal&) const = default;
    };
    std::vector<Canal> canales;
    QString titulo;
    QStringList rotulos;
    std::pair<double, double> escala{0, 1};
    std::pair<double, double> franja{0, 0};
    std::optional<double> marca;
    std::optional<QString> formato;  // absent: the mixer's own (two decimals)
    QString unidad;
    QString resumen;
    QString etiquetaResumen;
    QString explicacion;
    QString notaResumen;
    bool operator==(const ContenidoDeMezcla&) const = default;
};

double stiMinimo(UsoDelCuarto uso);

// Absent without any position STI.
std::optional<ContenidoDeMezcla> mezclaDeSti(const std::vector<StiDePosicion>& posiciones, UsoDelCuarto uso);

ContenidoDeMezcla mezclaDeClaridad(Claridad::Parametro p, const std::optional<std::pair<double, double>>& rango,
                                   const std::vector<Claridad::PorBanda>& bandas, NivelISO nivel);

// The clarity tab's explanation of a figure and its range.
QString explicacion(Claridad::Parametro p, const std::optional<std::pair<double, double>>& rango);

} // namespace Resultados
