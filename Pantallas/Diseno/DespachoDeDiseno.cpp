/*
 * Reduces the study model to a small plain state, then derives the inspector's section and its
 * footer buttons from it. Only EstadoDeDiseno::de reads the model; the two rule functions see
 * nothing but the state it fills. Both test the brake first and the coverage tool second, and that
 * shared order keeps the footer in step with the section above it.
 */
#include "Pantallas/Diseno/DespachoDeDiseno.h"

#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Diseno/Propuestas.h"

using Pestana = EstudioFacade::PestanaDeDiseno;
using Que = BotonDeDiseno::Que;
using Estilo = Boton::Estilo;

namespace {

bool esDePieza(Herramienta::Caso h)
{
    return h == Herramienta::pieza || h == Herramienta::trampa || h == Herramienta::difusor;
}

} // namespace

EstadoDeDiseno EstadoDeDiseno::de(const EstudioFacade& modelo)
{
    EstadoDeDiseno e;
    if (const auto freno = modelo.frenoQueSeEnsena()) {
        e.hayFreno = true;
        // Stops at the first relaxing way out: with targets 0.60 and 0.80 in that order, aflojarA
        // is 0.60. With none it stays empty and the footer offers no relaxing button.
        for (const auto& salida : freno->salidas)
            if (salida.que.caso == FrenoDeCobertura::Salida::Que::Caso::aflojar) {
                e.aflojarA = salida.que.valor;
                break;
            }
    }
    e.pestana = modelo.pestanaDeDiseno();
    e.herramienta = modelo.herramienta();
    if (const auto v = modelo.versionActiva()) {
        e.hayVersion = true;
        e.nombreCorto = Propuestas::nombreCorto(v->nombre);
        e.conPiezas = !v->piezas.empty();
    }
    return e;
}

// The order of the tests is the rule. On the plan tab a brake wins over the coverage tool; on the
// comparison tab the brake is skipped, but the coverage tool still wins over the comparison.
SeccionDeDiseno seccionDeDiseno(const EstadoDeDiseno& e)
{
    if (e.hayFreno && e.pestana == Pestana::plano)
        return SeccionDeDiseno::freno;
    if (e.herramienta == Herramienta::cobertura)
        return SeccionDeDiseno::coberturaPorCara;
    if (e.pestana == Pestana::comparar)
        return SeccionDeDiseno::lasVersiones;
    if (e.pestana == Pestana::antesYDespues)
        return SeccionDeDiseno::loQuePromete;
    if (esDePieza(e.herramienta))
        return SeccionDeDiseno::soltando;
    return SeccionDeDiseno::propuesta;
}

std::vector<BotonDeDiseno> pieDeDiseno(const EstadoDeDiseno& e)
{
    std::vector<BotonDeDiseno> botones;
    if (e.hayFreno && e.pestana == Pestana::plano) {
        // The translated text serves as a printf format, so every translation must keep exactly
        // one %.2f. A target of 0.8 reads 0.80.
        if (e.aflojarA)
            botones.push_back({QString::asprintf(Idioma::traducir(QStringLiteral("Usar objetivo de %.2f s")).toUtf8().constData(),
                                                 *e.aflojarA),
                               Estilo::acento, true, Que::aflojar, {}});
        botones.push_back({Idioma::traducir(QStringLiteral("Seguir de todos modos")), Estilo::linea, true, Que::seguir, {}});
        return botones;
    }
    if (e.herramienta == Herramienta::cobertura)
        return {{Idioma::traducir(QStringLiteral("Ver pieza por pieza")), Estilo::linea, true, Que::verPiezaPorPieza, {}}};
    if (!e.hayVersion)
        return {};
    if (e.pestana == Pestana::plano)
        botones.push_back({Idioma::traducir(QStringLiteral("Otra propuesta…")), Estilo::linea, true, Que::otraPropuesta,
                           Idioma::traducir(QStringLiteral("Otra manera de tratar el recinto, para compararla con esta"))});
    // Offered on every tab once a proposal exists, but disabled while it holds no pieces.
    botones.push_back({Idioma::traducir(QStringLiteral("Cotizar %1")).arg(e.nombreCorto), Estilo::acento, e.conPiezas,
                       Que::cotizar, {}});
    return botones;
}
