#pragma once
// Optional per-band lists of optional values, as the insulation records keep them.

#include <QJsonObject>

#include <optional>
#include <vector>

namespace PorBandas {

using Lista = std::vector<std::optional<double>>;

// Missing or null gives no list; null entries are absent bands.
std::optional<Lista> leerOpcional(const QJsonObject& objeto, const QString& clave);

} // namespace PorBandas
