// The advice beside each step that is not done, and the action it offers.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Medicion/Barridos.h"

namespace {

using Que = EstudioFacade::AccionDePaso::Que;

// The phrases carry their article because they are set inside a sentence. They come back
// untranslated; ayudaDelPaso translates them before use.
QString fraseDelUso(UsoDelCuarto uso)
{
    switch (uso) {
    case UsoDelCuarto::salaDeControl: return QStringLiteral("una sala de control");
    case UsoDelCuarto::grabacion: return QStringLiteral("un cuarto de grabación");
    case UsoDelCuarto::cineEnCasa: return QStringLiteral("un cine en casa");
    case UsoDelCuarto::aula: return QStringLiteral("un aula");
    case UsoDelCuarto::restaurante: return QStringLiteral("un restaurante");
    case UsoDelCuarto::oficina: return QStringLiteral("una oficina");
    case UsoDelCuarto::culto: return QStringLiteral("un lugar de culto");
    case UsoDelCuarto::otro: return QStringLiteral("este uso");
    }
    return {};
}

// Fills in what all actions share. The position or the version, where the action needs one, is
// added by the caller.
EstudioFacade::AccionDePaso accion(const QString& titulo, Que que, bool primaria)
{
    EstudioFacade::AccionDePaso a;
    a.titulo = titulo;
    a.que = que;
    a.primaria = primaria;
    return a;
}

} // namespace

// Gives the indices of the bands where the expected sweep level stands less than the required
// margin above the noise. With 70 dB expected and a margin of 35, noise of 40 leaves 30 and the
// band is listed; noise of 35 leaves exactly 35 and it is not. Bands without a finite reading are
// skipped, so absence from the list does not prove that a band was measured.
std::vector<int> EstudioFacade::bandasSinMargen(const RuidoDeFondo& ruido) const
{
    const double esperado = nivelEsperadoDelBarrido();
    const double margen = Ajustes::compartidos().d().exigencia.margenT20;
    std::vector<int> bandas;
    for (size_t i = 0; i < ruido.dB.size() && i < size_t(Bandas::cuantas); ++i)
        if (std::isfinite(ruido.dB[i]) && esperado - ruido.dB[i] < margen)
            bandas.push_back(int(i));
    return bandas;
}

// Gives at most one piece of advice: within a step the conditions are tried in order and the first
// that applies answers. An empty result means there is nothing to suggest. The action is merely
// described here; hacer carries it out.
EstudioFacade::Ayuda EstudioFacade::ayudaDelPaso(Vista vista, const EstadoDePaso& estado) const
{
    const Proyecto* p = proyecto();
    if (!p || p->trabajo != Trabajo::acondicionamiento || estado.caso == EstadoDePaso::Caso::hecho)
        return {};

    switch (vista) {
    // Needs no look at the room, because a finished step has already returned above.
    case Vista::recinto:
        return {QStringLiteral("Traza los muros o elige una forma; con el alto, el volumen sale solo."),
                accion(Idioma::traducir(QStringLiteral("Dibujar el recinto")), Que::dibujar, true)};
    case Vista::medicion: {
        // A warning on this step is about noise and takes precedence over the plan. Without a
        // noise reading there is nothing to explain, so the help stays empty.
        if (estado.caso == EstadoDePaso::Caso::aviso) {
            if (p->ruidos.empty())
                return {};
            // The latest reading is the one that counts.
            const RuidoDeFondo& ruido = p->ruidos.back();
            const Objetivo objetivo = objetivoDe(*p);
            QString porque = Idioma::formato(QStringLiteral("El ruido está en NC-%lld, por encima del NC-%lld que pide %@. "),
                                             {ruido.nc, objetivo.nc, Idioma::traducir(fraseDelUso(p->uso))});
            const std::vector<int> sinMargen = bandasSinMargen(ruido);
            // The same setting that bandasSinMargen compares against, so the figure in the
            // sentence agrees with the bands it lists. It is shown without decimals, 35.7 as 35; a
            // value that is not finite becomes 0, since converting it to an integer would be
            // undefined.
            const double margen = Ajustes::compartidos().d().exigencia.margenT20;
            if (sinMargen.empty())
                porque += Idioma::traducir(QStringLiteral("Las bandas graves pueden no ser fiables."));
            else
                porque += Idioma::formato(QStringLiteral("%@ pueden no ser fiables: el barrido no les saca %lld dB sobre el ruido."),
                                          {Bandas::lista(sinMargen), std::isfinite(margen) ? qint64(std::trunc(margen)) : qint64(0)});
            // Two translated sentences: the label shows them as they are.
            return {Idioma::hecho(porque), accion(Idioma::traducir(QStringLiteral("Ver qué bandas afecta")), Que::verRuido, false)};
        }
        // From here the checks follow the order of the work: a room with at least three corners,
        // then proposed positions, then an accepted plan, then the next position to measure. Each
        // one assumes that those before it passed, so moving one would offer an action too early.
        if (p->recinto().vertices.size() < 3)
            return {QStringLiteral("Primero el recinto: sin muros no hay dónde poner el micrófono."), std::nullopt};
        const auto& posiciones = p->plan.posiciones;
        if (posiciones.empty())
            return {QStringLiteral("La app propone dónde va el micrófono, con las distancias de la norma ya revisadas."),
                    accion(Idioma::traducir(QStringLiteral("Planear la medición")), Que::planear, true)};
        if (!p->plan.aceptado) {
            const QString porque = posiciones.size() == 1
                                       ? Idioma::traducir(QStringLiteral("Revisa la posición y acéptala para empezar."))
                                       : Idioma::formato(QStringLiteral("Revisa las %lld posiciones y acéptalas para empezar."),
                                                         {qint64(posiciones.size())});
            return {porque, accion(Idioma::traducir(QStringLiteral("Usar estas y medir")), Que::aceptarPlan, true)};
        }
        if (const auto siguiente = Medicion::porMedir(*p)) {
            // An action with no sentence beside it. The position goes both in the title and in the
            // action, because hacer reads it from there.
            AccionDePaso a = accion(Idioma::formato(QStringLiteral("Medir en la posición %lld"), {*siguiente}), Que::medirEn, true);
            a.posicion = *siguiente;
            return {std::nullopt, a};
        }
        return {};
    }
    case Vista::analisis:
        // Findings are offered once some sweep is in force; sweeps that are not do not count.
        if (std::any_of(p->barridos.begin(), p->barridos.end(), [](const Barrido& b) { return b.vigente; }))
            return {QStringLiteral("Con el barrido vigente, la app encuentra los modos, los rebotes y el ruido."),
                    accion(Idioma::traducir(QStringLiteral("Sacar los hallazgos")), Que::sacarHallazgos, true)};
        return {};
    case Vista::diseno:
        if (!p->hallazgos.empty())
            return {p->hallazgos.size() == 1
                        ? Idioma::traducir(QStringLiteral("Hay un hallazgo sin resolver. En Diseño sueltas las piezas del catálogo donde está, y la mezcladora dice qué cambia."))
                        : Idioma::formato(QStringLiteral("Hay %lld hallazgos sin resolver. En Diseño sueltas las piezas del catálogo donde están, y la mezcladora dice qué cambia."),
                                          {qint64(p->hallazgos.size())}),
                    accion(Idioma::traducir(QStringLiteral("Proponer tratamiento")), Que::proponerTratamiento, true)};
        return {};
    case Vista::salidas: {
        // Either a quotation or a version already quoted is enough to stop offering it.
        if (p->cotizacion || p->versionCotizada)
            return {};
        // Searched from the end, so the last version that has pieces is chosen. With three pieces
        // in the first, two in the second and none in the third, the second is offered.
        const auto conPiezas = std::find_if(p->versiones.rbegin(), p->versiones.rend(), [](const Version& v) { return !v.piezas.empty(); });
        if (conPiezas == p->versiones.rend())
            return {};
        const QString nombre = Idioma::traducir(conPiezas->nombre);
        AccionDePaso a = accion(Idioma::formato(QStringLiteral("Cotizar %@ →"), {nombre}), Que::cotizar, true);
        // Fixes which version gets quoted: the one named in the button, whichever is active when
        // it is pressed.
        a.version = conPiezas->id;
        const qint64 piezas = qint64(conPiezas->piezas.size());
        return {Idioma::formato(piezas == 1 ? QStringLiteral("Tienes %@ con %lld pieza lista. Cotizarla toma un clic.")
                                            : QStringLiteral("Tienes %@ con %lld piezas lista. Cotizarla toma un clic."),
                                {nombre, piezas}),
                a};
    }
    }
    return {};
}

// In the cases that call irAlPaso, the view changes before the work starts, so its result appears
// in the step it belongs to.
void EstudioFacade::hacer(const AccionDePaso& accion)
{
    switch (accion.que) {
    case Que::irA:
        irAlPaso(Vista(accion.vista));
        break;
    case Que::dibujar: {
        irAlPaso(Vista::recinto);
        const Proyecto* p = proyecto();
        // An empty trace and the wall tool are set just while the room has fewer than three
        // corners. A room that is already drawn is shown and left alone. The project is asked for
        // after the step changes, and may be null.
        if (p && p->recinto().vertices.size() <= 2) {
            ponerTrazo(std::vector<Punto>{});
            ponerHerramienta(Herramienta::muro);
        }
        break;
    }
    case Que::verRuido:
        irAlPaso(Vista::medicion);
        ponerMostrandoRuido(true);
        break;
    case Que::medirEn:
        irAlPaso(Vista::medicion);
        // Uses the position that ayudaDelPaso put in the action, without working out the next one
        // again.
        medirEn(accion.posicion);
        break;
    case Que::planear:
        // Planning moves to the measurement view itself.
        planearLaMedicion();
        break;
    case Que::aceptarPlan:
        irAlPaso(Vista::medicion);
        aceptarPlan();
        break;
    case Que::sacarHallazgos:
        irAlPaso(Vista::analisis);
        sacarHallazgos();
        // The findings panel opens after they have been worked out.
        ponerMostrandoHallazgos(true);
        break;
    case Que::proponerTratamiento:
        irAlPaso(Vista::diseno);
        proponerTratamiento();
        break;
    case Que::cotizar:
        cotizar(accion.version);
        break;
    }
}
