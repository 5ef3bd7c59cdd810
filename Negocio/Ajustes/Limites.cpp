/*
 * Limits edited settings against an earlier copy: a value that differs from it is brought into
 * range, while an unchanged one stays as it was, even out of range.
 */
#include "Negocio/Ajustes/Datos.h"

#include "Dominio/Comun/Rango.h"

#include <algorithm>

namespace {

void acotar(double& x, const double& antes, double minimo, double maximo)
{
    // With limits 2 and 30, an earlier 45 left alone stays 45; changed to 50, it becomes 30.
    if (x != antes)
        x = std::clamp(x, minimo, maximo);
}

// The field's own type picks the overload, since `x` binds by reference; the integer limits
// convert either way.
void acotar(qint64& x, const qint64& antes, qint64 minimo, qint64 maximo)
{
    if (x != antes)
        x = std::clamp(x, minimo, maximo);
}

} // namespace

void Ajustes::Datos::limitarCambiosDesde(const Datos& a)
{
    acotar(duracionDelBarrido, a.duracionDelBarrido, 2, 30);
    acotar(nivelDelBarrido, a.nivelDelBarrido, 70, 110);
    acotar(segundosDeRuido, a.segundosDeRuido, 10, 120);
    acotar(aMuro, a.aMuro, Rangos::distanciaAlMuro.minimo, Rangos::distanciaAlMuro.maximo);
    acotar(entrePosiciones, a.entrePosiciones, Rangos::distanciaEntrePosiciones.minimo,
           Rangos::distanciaEntrePosiciones.maximo);
    acotar(alturaDelMicrofono, a.alturaDelMicrofono, 0.3, 2.5);
    acotar(topeDeSalida, a.topeDeSalida, -40, 0);
    acotar(margen, a.margen, 0, 2);
    acotar(iva, a.iva, 0, 0.3);
    acotar(anticipo, a.anticipo, 0, 1);
    acotar(vigenciaDias, a.vigenciaDias, 1, 365);
    acotar(siguienteFolio, a.siguienteFolio, 1, 99999);
    if (prefijoDeFolio != a.prefijoDeFolio)
        prefijoDeFolio = prefijoDeFolio.toUpper().left(6);

    acotar(exigencia.margenT20, a.exigencia.margenT20, 15, 60);
    acotar(exigencia.margenT30, a.exigencia.margenT30, 20, 70);

    for (auto& [uso, o] : objetivos) {
        const auto previo = a.objetivos.find(uso);
        const bool nuevo = previo == a.objetivos.end();
        // A use absent from `a` has both values clamped; testing `nuevo` first keeps the end
        // iterator from being dereferenced.
        if (nuevo || o.t != previo->second.t)
            o.t = std::clamp(o.t, 0.01, 5.0);
        if (nuevo || o.tolerancia != previo->second.tolerancia)
            o.tolerancia = std::clamp(o.tolerancia, 0.01, 5.0);
    }
}
