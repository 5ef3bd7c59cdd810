/*
 * Chooses the reverberation time behind the room's Schroeder frequency and converts it with the
 * room's volume. The set in analysis comes first, then the stored sets from last to first, then
 * the time calculated for the bare room. The two predicates repeat that search to say where the
 * figure came from, so a change to its order belongs in all three.
 */
#include "Dominio/Tratamiento/Schroeder.h"
#include "Dominio/Tratamiento/OrigenDeSchroeder.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Tratamiento/Resultado.h"

#include <cmath>

namespace Tratamiento {

namespace {

std::optional<double> tiempoCentral(const std::optional<Barrido>& barrido)
{
    // The set's own headline time, a mid band read by its T30 included.
    return titular(resultado(barrido)).segundos;
}

std::optional<double> tiempoDesnudo(const Recinto& recinto)
{
    const std::vector<double> desnudo = Acustica::reverberacion(recinto);
    if (desnudo.size() < 5)
        return std::nullopt;
    return (desnudo[3] + desnudo[4]) / 2;
}

} // namespace

double schroederMedido(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis)
{
    std::optional<double> t = tiempoCentral(enAnalisis);
    // Testing !t stops the walk at the first set that gives a time, and skips it when the set in
    // analysis already did.
    for (auto b = proyecto.barridos.rbegin(); !t && b != proyecto.barridos.rend(); ++b)
        t = tiempoCentral(*b);
    if (!t)
        t = tiempoDesnudo(proyecto.recinto());
    return t ? schroeder(*t, Acustica::volumen(proyecto.recinto())) : 0;
}

bool schroederEsEstimado(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis)
{
    if (tiempoCentral(enAnalisis))
        return false;
    for (const Barrido& b : proyecto.barridos)
        if (tiempoCentral(b))
            return false;
    return true;
}

bool schroederDeOtroBarrido(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis)
{
    return enAnalisis && !tiempoCentral(enAnalisis) && !schroederEsEstimado(proyecto, enAnalisis);
}

double schroederEstimado(const Recinto& recinto)
{
    const std::optional<double> t = tiempoDesnudo(recinto);
    return t ? schroeder(*t, Acustica::volumen(recinto)) : 0;
}

qint64 schroederEnHercios(double hz)
{
    // The upper bound keeps the conversion within qint64; 199.9 comes out as 199.
    if (!(hz > 0) || !std::isfinite(hz) || hz > 1e12)
        return 0;
    return qint64(std::trunc(hz));
}

} // namespace Tratamiento
