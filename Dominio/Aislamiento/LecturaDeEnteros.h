#pragma once
// Whole numbers of the insulation records: the stored integers are dB values, so a
// number outside the range of int is refused rather than narrowed.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Aislamiento {

int enteroDeJson(const QJsonObject& objeto, const QString& clave);
std::optional<int> enteroOpcionalDeJson(const QJsonObject& objeto, const QString& clave);

} // namespace Aislamiento
