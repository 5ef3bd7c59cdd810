#pragma once
// What the catalogue screens compute from a material to show it: the NRC figure, whether a
// price date is old, the price text, and the case-insensitive name search they share.

#include "Dominio/Catalogo/Material.h"

#include <QDate>
#include <QString>

#include <optional>

namespace Cifras {

// The mean of the 250 Hz … 2 kHz coefficients rounded to the nearest 0.05 (halves away
// from zero); none when the list does not reach the 2 kHz band or the mean is not finite.
std::optional<double> nrc(const std::vector<double>& alfa);
// The NRC with two decimals, "—" when there is none.
QString textoNrc(const std::vector<double>& alfa);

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
