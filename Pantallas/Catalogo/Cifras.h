#pragma once
// What the catalogue screens compute from a material to show it: the NRC figure and text,
// whether a price date is old, the price text, the materials in use, and the
// case-insensitive name search they share.

#include "Dominio/Catalogo/Material.h"
#include "Dominio/Proyecto/Version.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

namespace Cifras {

// The mean of the 250 Hz … 2 kHz coefficients rounded to the nearest 0.05 (halves away
// from zero); none when the list does not reach the 2 kHz band or the mean is not finite.
std::optional<double> nrc(const std::vector<double>& alfa);
// The NRC with two decimals, "—" when there is none.
QString textoNrc(const std::vector<double>& alfa);

// Which diffusers a list shows "—" for in place of the NRC.
enum class GuionDeDifusor {
    familia, // every treatment of the family "Difusor": the settings catalogue, the face picker
    clave,   // only the material "difusor": the library browser
};
// The NRC column of a catalogue list.
QString textoNrc(const Material& m, GuionDeDifusor guion);
// "NRC 0.15" through the translation, "NRC —" when there is none: a caption of its own.
QString rotuloNrc(const std::vector<double>& alfa);

// The keys of the materials the proposal's pieces use; empty without a proposal. Lists
// read it once per build rather than once per row.
QSet<QString> enUso(const std::optional<Version>& version);

// A price date older than `meses` months at `hoy`; a missing or unreadable date is never old.
bool fechaVieja(const std::optional<QString>& fecha, qint64 meses, const QDate& hoy = QDate::currentDate());
// The same against the settings' limit.
bool fechaVieja(const std::optional<QString>& fecha);

// The price in the settings currency, followed by "/m²" when it is charged per m²; "—"
// without a price.
QString textoPrecio(const Material& m);

// Whether `texto` holds `busqueda`, ignoring letter case in the current locale; accents count.
bool contiene(const QString& texto, const QString& busqueda);

} // namespace Cifras
