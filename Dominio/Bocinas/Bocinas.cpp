/*
 * Reduces a project's active room to the letters that sound in a measurement and the time one
 * position takes. The duration is summed over the same list that is played, so a room with nothing
 * placed is timed as A and B.
 */
#include "Dominio/Bocinas/Bocinas.h"

#include <algorithm>

namespace Bocinas {

std::optional<Angulo> angulo(Bocina::Letra letra, SistemaDeBocinas en)
{
    const bool siete = en == SistemaDeBocinas::sieteUno;
    switch (letra) {
    case Bocina::Letra::a: return Angulo{-30, -35, -25};
    case Bocina::Letra::b: return Angulo{30, 25, 35};
    case Bocina::Letra::c: return Angulo{0, -5, 5};
    case Bocina::Letra::ei: return siete ? Angulo{-100, -110, -90} : Angulo{-110, -120, -100};
    case Bocina::Letra::ed: return siete ? Angulo{100, 90, 110} : Angulo{110, 100, 120};
    case Bocina::Letra::ti: return Angulo{-142, -150, -135};
    case Bocina::Letra::td: return Angulo{142, 135, 150};
    case Bocina::Letra::sub: return std::nullopt;
    }
    return std::nullopt;
}

std::vector<Bocina::Letra> bocinasQueSuenan(const Proyecto& proyecto)
{
    const Recinto& recinto = proyecto.recinto();
    std::vector<Bocina::Letra> letras;
    // Walking the layout rather than the placed loudspeakers keeps the playing order, drops
    // letters the layout lacks, and adds a letter no second time when two loudspeakers share it.
    for (Bocina::Letra letra : papeles(recinto.sistema))
        if (std::any_of(recinto.bocinas.begin(), recinto.bocinas.end(), [&](const Bocina& b) { return b.letra == letra; }))
            letras.push_back(letra);
    if (letras.empty())
        return {Bocina::Letra::a, Bocina::Letra::b};
    return letras;
}

double segundosPorPosicion(const Proyecto& proyecto, double barrido)
{
    double segundos = 0;
    // With A, B and the subwoofer sounding and a 10 s sweep: 12.5 + 12.5 + 6.5 = 31.5 s.
    for (Bocina::Letra letra : bocinasQueSuenan(proyecto))
        segundos += (letra == Bocina::Letra::sub ? 4.0 : barrido) + 2.5;
    return segundos;
}

std::optional<Bocina> bocina(const Proyecto& proyecto, Bocina::Letra letra)
{
    for (const Bocina& b : proyecto.recinto().bocinas)
        if (b.letra == letra)
            return b;
    return std::nullopt;
}

} // namespace Bocinas
