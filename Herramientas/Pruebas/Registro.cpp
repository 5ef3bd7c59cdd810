/*
 * Keeps the report in memory and mirrors each line to the sink as it is added. Headings, notes and
 * checks share one append, but only checks touch the counters and name lists.
 */
#include "Herramientas/Pruebas/Registro.h"

namespace Pruebas {

// Inside the initializer the name means the parameter, which is moved into the member it hides.
Registro::Registro(std::function<void(const QString&)> escribir) : escribir(std::move(escribir)) {}

void Registro::agregar(const QString& linea)
{
    todas.append(linea);
    if (escribir)
        escribir(linea);
}

void Registro::encabezado(const QString& texto)
{
    agregar(texto);
}

void Registro::comprobar(const QString& nombre, bool paso, const QString& detalle)
{
    ++cuantas;
    if (paso) {
        pasaron.append(nombre);
    } else {
        ++cuantasFallas;
        fallaron.append(nombre);
    }
    agregar((paso ? QStringLiteral("  \u2713 ") : QStringLiteral("  \u2717 ")) + nombre + QStringLiteral(" \u2014 ") +
            detalle);
}

void Registro::nota(const QString& texto)
{
    agregar(texto);
}

bool Registro::paso(const QString& nombre) const
{
    // A name may be recorded twice; one failure outweighs its passes.
    return pasaron.contains(nombre) && !fallaron.contains(nombre);
}

bool Registro::registrada(const QString& nombre) const
{
    return pasaron.contains(nombre) || fallaron.contains(nombre);
}

QString Registro::resumen() const
{
    return cuantasFallas == 0 ? QStringLiteral("todo bien") : QString::number(cuantasFallas) + QStringLiteral(" fallas");
}

} // namespace Pruebas
