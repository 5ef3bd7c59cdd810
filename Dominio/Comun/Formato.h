#pragma once
// The short texts in which screens, cards and reports show numbers, amounts and dates.
// Number texts use a full stop and no grouping whatever the language; only money groups
// thousands, and only dates follow the interface language.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Formato {

// Process-wide values that follow the settings (set when the settings are applied).
bool enPies();
void ponerEnPies(bool);
QString moneda();
void ponerMoneda(const QString& codigo);
// The currency codes the application offers, in order.
const QStringList& monedas();

inline constexpr double metrosPorPie = 0.3048;
inline constexpr double metrosCuadradosPorPie = 0.09290304;
inline constexpr double metrosCubicosPorPie = 0.028316846592;
inline constexpr double piesPorMetro = 3.280839895013123;

QString m(double metros, int decimales);
QString m2(double metrosCuadrados, int decimales);
QString m3(double metrosCubicos, int decimales);
QString medidas(const std::vector<double>& metros, int decimales);
QString punto(double x, double y);
QString hz(double frecuencia);
QString numero(double valor);
// A file size in SI units with a full stop, whatever the interface language ("20.5 kB").
QString bytes(qint64 cuantos);
QString pesos(double cantidad, const std::optional<QString>& codigo = std::nullopt);
// An amount as a person typed it: whole units when it is whole, else to the cent ("$12.50"),
// so that a price shows what it holds.
QString pesosExactos(double cantidad, const std::optional<QString>& codigo = std::nullopt);
QString haceCuanto(const QDateTime& fecha, const QDateTime& ahora = QDateTime::currentDateTime());
QString hora(const QDateTime& fecha);

// Day and abbreviated month in the interface language ("14 mar"), without full stops.
QString fechaCorta(const QDateTime& fecha);
QString fechaCorta(const QDateTime& fecha, const QLocale& idioma);
// Day, abbreviated month and year in the interface language ("14 mar 2026", "Mar 14, 2026").
QString fechaConAno(const QDateTime& fecha);
QString fechaConAno(const QDateTime& fecha, const QLocale& idioma);
// Any date pattern in the interface language, without full stops ("MMM yyyy").
QString fecha(const QDateTime& fecha, const QString& plantilla);
QString fecha(const QDateTime& fecha, const QString& plantilla, const QLocale& idioma);

} // namespace Formato
