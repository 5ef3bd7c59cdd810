/*
 * Stateless helpers that give the design screens a proposal's short name and colour, and a
 * project's target and reverberation times. The times come from the measured result or, failing
 * that, from the estimate, and both end up with Bandas::cuantas entries so that callers can index
 * them by band.
 */
#include "Pantallas/Diseno/Propuestas.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Fichas.h"

namespace Propuestas {

QString nombreCorto(const QString& nombre)
{
    const qsizetype corte = nombre.indexOf(QStringLiteral(" · "));
    return corte < 0 ? nombre : nombre.left(corte);
}

std::vector<double> estimado(const Proyecto& proyecto)
{
    std::vector<double> t = Acustica::reverberacion(proyecto.recinto());
    t.resize(Bandas::cuantas, 0.0);
    return t;
}

Hoy hoy(const EstudioFacade& modelo, const Proyecto& proyecto)
{
    Hoy h;
    if (const auto medido = modelo.medidoDeLaPromesa()) {
        h.medido = true;
        h.tiempos = medido->tiempo;
        h.conT30 = medido->conT30;
    } else {
        for (double t : estimado(proyecto))
            h.tiempos.emplace_back(t);
    }
    // Missing bands are filled with an empty time and a false flag, not with zero.
    h.tiempos.resize(Bandas::cuantas);
    h.conT30.resize(Bandas::cuantas);
    return h;
}

Objetivo objetivo(const Proyecto& proyecto)
{
    // The same reading the study model makes of a target.
    return Ajustes::compartidos().objetivo(proyecto, Acustica::volumen(proyecto.recinto()));
}

int indiceDeColor(int n)
{
    static constexpr int entradas[] = {1, 4, 7, 2, 5};
    // Adding 5 keeps a negative n in range: -1 gives position 4, entry 5.
    return entradas[((n % 5) + 5) % 5];
}

QColor color(int n)
{
    return Fichas::bandas()[size_t(indiceDeColor(n))].actual();
}

} // namespace Propuestas
