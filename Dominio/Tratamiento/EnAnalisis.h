#pragma once
// Which sweep set, takes and loudspeakers the analysis view shows: the opened set or the
// last current one, the set it is compared with, the loudspeaker filter's choices and
// the one loudspeaker letter an analysis uses when the filter shows them all.

#include "Dominio/Proyecto/Proyecto.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace Tratamiento {

// The loudspeaker filter: one letter, or every loudspeaker (`todas`).
struct CualBocina {
    std::optional<Bocina::Letra> una;  // absent: todas
    static CualBocina de(Bocina::Letra letra) { return {letra}; }
    static CualBocina todas() { return {std::nullopt}; }
    bool esTodas() const { return !una.has_value(); }
    bool operator==(const CualBocina&) const = default;
};

// The opened set when it exists, else the last current one.
std::optional<Barrido> barridoEnAnalisis(const Proyecto& proyecto, const std::optional<QUuid>& abierto);
// The same set where the project holds it, not copied; null when there is none.
const Barrido* barridoEnAnalisisEn(const Proyecto& proyecto, const std::optional<QUuid>& abierto);

// The set measured just before the analysed one; for the oldest, the one after it.
std::optional<Barrido> barridoAnterior(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis);

// One choice per letter with takes, in the order of the playing loudspeakers
// (`queSuenan`), then `todas` when there are two or more.
std::vector<CualBocina> opcionesDeBocina(const std::optional<Barrido>& barrido,
                                         const std::vector<Bocina::Letra>& queSuenan);

// The letter an analysis uses: the chosen one, else the first choice's, else A.
Bocina::Letra letraAnalizada(const CualBocina& filtro, const std::vector<CualBocina>& opciones);

// The set's takes at the position (all without one) and of the filter's letter.
std::vector<Toma> tomasEnAnalisis(const std::optional<Barrido>& barrido, std::optional<qint64> posicion,
                                  const CualBocina& filtro);

// As tomasEnAnalisis, always narrowed to the analysed letter.
std::vector<Toma> tomasDeUnaBocina(const std::optional<Barrido>& barrido, std::optional<qint64> posicion,
                                   const CualBocina& filtro, const std::vector<CualBocina>& opciones);

} // namespace Tratamiento
