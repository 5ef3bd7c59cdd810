#pragma once
// The application's theme and accent as the settings store them (by case name).
// The design system reads them from here: the settings record lives below it.

#include <QString>

#include <optional>

enum class Tema { sistema, oscuro, claro };
enum class Primario { violeta, indigo, cielo, turquesa, rosa };

QString textoDe(Tema tema);
QString textoDe(Primario primario);
std::optional<Tema> temaDeTexto(const QString& texto);
std::optional<Primario> primarioDeTexto(const QString& texto);
