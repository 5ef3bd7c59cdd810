/*
 * Builds ready-made projects, sweeps, findings and other domain values for tests, each returned by
 * value so that no state is shared between callers. Room-conditioning projects start from the
 * sample house and may gain plan positions; projects for other jobs start from a factory template
 * and are then prepared for the job.
 */
#include "Fabrica.h"

#include "Dominio/Comun/Bandas.h"

namespace Fabrica {

Proyecto acondicionamiento() { return Ejemplos::casaReforma(); }

Proyecto conPosiciones(int cuantas, bool aceptado)
{
    Proyecto p = acondicionamiento();
    for (int k = 1; k <= cuantas; ++k)
        p.plan.posiciones.push_back(Posicion{k, 1.0 + k, 1.5, 1.2, Posicion::Origen::propuesta});
    p.plan.aceptado = aceptado;
    return p;
}

Proyecto de(Trabajo trabajo, const QString& plantilla)
{
    Proyecto p;
    // An id that no template has leaves the rooms as a new project has them, and the preparation
    // still runs.
    for (const Plantilla& t : Plantilla::deFabrica())
        if (t.id == plantilla)
            p.recintos = {t.recinto()};
    Plantilla::prepararTrabajo(p, trabajo);
    return p;
}

Barrido barrido(int tomas, bool vigente)
{
    Barrido b;
    for (int k = 0; k < tomas; ++k) {
        Toma t;
        // Takes pair up by position: four give 1, 1, 2, 2 with letters a, b, a, b.
        t.posicion = k / 2 + 1;
        t.bocina = k % 2 ? Bocina::Letra::b : Bocina::Letra::a;
        t.valida = std::vector<bool>(8, true);
        b.tomas.push_back(t);
    }
    b.vigente = vigente;
    b.cerrado = vigente;
    return b;
}

Hallazgo hallazgo(Hallazgo::Tipo tipo, double magnitud)
{
    Hallazgo h;
    h.tipo = tipo;
    h.magnitud = magnitud;
    return h;
}

Version version(const QString& nombre, int piezas)
{
    Version v;
    v.nombre = nombre;
    v.piezas.resize(std::size_t(piezas));
    return v;
}

NivelMedido nivel(qint64 posicion, double dB)
{
    NivelMedido n;
    n.posicion = posicion;
    n.niveles.assign(Tercios::cuantos, dB);
    return n;
}

Cotizacion cotizacion(bool enviada)
{
    Cotizacion c;
    c.folio = QStringLiteral("Q-1");
    if (enviada)
        c.enviada = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    return c;
}

Proyecto con(Proyecto p, const std::function<void(Proyecto&)>& cambio)
{
    cambio(p);
    return p;
}

} // namespace Fabrica
