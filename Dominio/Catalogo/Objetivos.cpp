/*
 * Picks the acoustic target for a room use. The user's own row goes before the built-in one, and
 * an unknown use takes the row "otro". The volume then stretches the time of whichever row was
 * chosen, if asked; tolerance, NC and reference stay as they are.
 */
#include "Dominio/Catalogo/Objetivos.h"

#include <array>
#include <cmath>

namespace Objetivos {

namespace {

struct Fila {
    const char* uso;
    double t, tolerancia;
    qint64 nc;
    const char* referencia;
};

// Keep the row "otro": para dereferences it without a test.
constexpr std::array<Fila, 8> tabla{{
    {"salaDeControl", 0.4, 0.08, 25, "práctica"},
    {"grabacion", 0.4, 0.08, 20, "práctica"},
    {"cineEnCasa", 0.4, 0.1, 25, "práctica"},
    {"aula", 0.6, 0.1, 30, "DIN 18041"},
    {"restaurante", 0.8, 0.15, 40, "práctica"},
    {"oficina", 0.5, 0.1, 35, "práctica"},
    {"culto", 1.4, 0.2, 30, "práctica"},
    {"otro", 0.6, 0.1, 30, "práctica"},
}};

} // namespace

std::optional<Objetivo> incorporado(const QString& uso)
{
    for (const auto& f : tabla)
        if (uso == QLatin1String(f.uso))
            return Objetivo{f.t, f.tolerancia, f.nc, QString::fromUtf8(f.referencia)};
    return std::nullopt;
}

Objetivo ajustado(Objetivo fila, std::optional<double> volumen)
{
    if (!volumen || !std::isfinite(*volumen) || *volumen <= 0)
        return fila;
    // A time of 0.6 becomes 0.7 at 120 m³. At 7.5 m³, 0.4 would fall to 0.1 and is held at 0.2.
    fila.t = std::max(fila.t + 0.1 * std::log2(*volumen / 60.0), 0.2);
    return fila;
}

Objetivo para(const QString& uso, const std::map<QString, Objetivo>& propios, bool ajustar,
              std::optional<double> volumen)
{
    Objetivo fila;
    if (auto it = propios.find(uso); it != propios.end())
        fila = it->second;
    else
        fila = incorporado(uso).value_or(*incorporado(QStringLiteral("otro")));
    return ajustar ? ajustado(fila, volumen) : fila;
}

} // namespace Objetivos
