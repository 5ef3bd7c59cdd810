// The measurement plan of the active room and the sweep sets of the run: what the plan
// canvas, the inspector and the take screens call, over the computations of Medicion.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Medicion/Barridos.h"
#include "Negocio/Medicion/Plan.h"

#include <cmath>

// Answers the screens' questions about the active project's plan and sweep sets, and carries out
// their changes, leaving the computations to Medicion and adding the session's side: view,
// selection, notices and the pilas_ stacks. Queries that need a project give an empty value, false
// or a blank state when there is none. Changes take one of two paths: a function run inside
// editar, or a copy of the active tab that is altered, marked sucio and handed back with
// ponerActivo. A drag spans several calls: moverPosicion runs for each step and keeps the list
// from before the first, and soltarPosicion uses that list up.
std::optional<Barrido> EstudioFacade::barridoEnCurso() const
{
    const Proyecto* p = proyecto();
    const Barrido* b = p ? Medicion::barridoEnCurso(*p) : nullptr;
    // A copy goes out, so the caller holds no pointer into a project that a later edit can change.
    return b ? std::optional(*b) : std::nullopt;
}

std::optional<qint64> EstudioFacade::siguientePosicion() const
{
    const Proyecto* p = proyecto();
    return p ? Medicion::siguientePosicion(*p) : std::nullopt;
}

std::optional<qint64> EstudioFacade::siguienteTras(qint64 posicion) const
{
    const Proyecto* p = proyecto();
    return p ? Medicion::siguienteTras(*p, posicion) : std::nullopt;
}

std::optional<qint64> EstudioFacade::porMedir() const
{
    const Proyecto* p = proyecto();
    return p ? Medicion::porMedir(*p) : std::nullopt;
}

bool EstudioFacade::ruidoVigente() const
{
    const Proyecto* p = proyecto();
    if (!p || !Medicion::ruidoVigente(*p))
        return false;
    // The noise take counts as this session's when planDelRuido_ carries the date of the last one
    // in the project. Only then can the positions it was taken with be compared with the present
    // ones, and any difference makes it stale. For a noise take from elsewhere, Medicion's answer
    // above stands alone. Reading back() relies on that answer being false when ruidos is empty.
    const bool deEstaSesion = planDelRuido_ && planDelRuido_->fecha == p->ruidos.back().fecha;
    return !deEstaSesion || planDelRuido_->posiciones == p->plan.posiciones;
}

void EstudioFacade::cerrarBarrido()
{
    const Proyecto* p = proyecto();
    if (!p || p->barridos.empty())
        return;
    editar([](Proyecto& x) { Medicion::cerrarBarrido(x); });
    ponerPantallaDeToma(std::nullopt);
    soltarMicrofono();
    inicioDeLaMedicion_.reset();
    // The project is asked for again because p was taken before the edit. An installed room goes
    // on to the outputs with the verification showing; otherwise the analysis opens.
    if (proyecto()->instalado) {
        ponerVista(Vista::salidas);
        acomodarPaneles();
        ponerMostrandoVerificacion(true);
    } else {
        ponerVista(Vista::analisis);
        acomodarPaneles();
    }
}

void EstudioFacade::dejarVigente(const QUuid& barrido)
{
    // An unknown id leaves no set current; a closed run stays closed either way.
    if (!proyecto())
        return;
    editar([&](Proyecto& x) { Medicion::dejarVigente(x, barrido); });
}

Acustica::ReglasDePosicion EstudioFacade::reglasDePosicion() const
{
    // The project goes on as it is, null included; the spacing comes from the shared settings, not
    // from the project.
    return Medicion::reglasDePosicion(proyecto(), Ajustes::compartidos().d().entrePosiciones);
}

void EstudioFacade::proponerPosiciones()
{
    // The rules are worked out before the edit starts, so they describe the project as it was, not
    // one half changed.
    const Acustica::ReglasDePosicion reglas = reglasDePosicion();
    editar([&](Proyecto& x) { Medicion::proponerPosiciones(x, reglas); });
}

void EstudioFacade::cambiarNivel(NivelISO nivel)
{
    const Proyecto* p = proyecto();
    // Choosing the level already set stops here, so the positions are not worked out again for
    // nothing.
    if (!p || p->plan.nivel == nivel)
        return;
    const Acustica::ReglasDePosicion reglas = reglasDePosicion();
    Medicion::CambioDeNivel cambio;
    // The result leaves the edit through the captured cambio; if the edit does not run, it stays
    // blank and no notice is given.
    editar([&](Proyecto& x) { cambio = Medicion::cambiarNivel(x, nivel, reglas); });
    if (cambio.aviso)
        avisar({.tono = Aviso::Tono::cuidado,
                .titulo = Idioma::traducir(QString::fromUtf8(Medicion::tituloDePosicionesDeNuevo)),
                .cuerpo = *cambio.aviso},
               true);
}

void EstudioFacade::ponerAlturaDelPlan(double metros)
{
    const Proyecto* p = proyecto();
    // The isfinite test is needed on its own: NaN compares false with everything, so it would pass
    // metros <= 0. An unchanged height makes no edit.
    if (!p || !std::isfinite(metros) || metros <= 0 || p->plan.altura == metros)
        return;
    editar([metros](Proyecto& x) { x.plan.altura = metros; });
}

void EstudioFacade::ponerRadioMinimo(double metros)
{
    const Proyecto* p = proyecto();
    // Zero is accepted here, unlike the height of the plan; only negative or non-finite values are
    // refused.
    if (!p || !std::isfinite(metros) || metros < 0 || p->plan.radioMinimo == metros)
        return;
    editar([metros](Proyecto& x) { x.plan.radioMinimo = metros; });
}

void EstudioFacade::aceptarPlan()
{
    // When the edit does not go through, neither the selection nor the guide moves. The guide also
    // depends on the user's setting.
    if (!editar([](Proyecto& x) { Medicion::aceptarPlan(x); }))
        return;
    ponerSeleccion(Seleccion::de(Seleccion::Caso::posiciones));
    if (Ajustes::compartidos().d().mostrarLaGuia)
        ponerMostrandoGuia(true);
}

void EstudioFacade::moverPosicion(qint64 numero, const Punto& a)
{
    const Abierto* actual = activo();
    if (!actual)
        return;
    // The move is tried on a copy, so a refused one leaves the active tab untouched.
    Abierto tab = *actual;
    const std::vector<Posicion> antes = tab.proyecto.plan.posiciones;
    if (!Medicion::moverPosicion(tab.proyecto, numero, a))
        return;
    // Only the first step of a drag fills this. With steps A to B to C, the list kept is the one
    // with the position at A, which is what soltarPosicion must stack.
    if (!posicionesAntesDelArrastre_)
        posicionesAntesDelArrastre_ = antes;
    // Written live during the drag; the save waits for the drop.
    tab.sucio = true;
    ponerActivo(tab);
    ponerPosicionArrastrada(static_cast<int>(numero));
}

void EstudioFacade::soltarPosicion()
{
    if (!posicionArrastrada_)
        return;
    const qint64 numero = *posicionArrastrada_;
    const Proyecto* p = proyecto();
    if (!p || std::none_of(p->plan.posiciones.begin(), p->plan.posiciones.end(),
                           [&](const Posicion& x) { return x.numero == numero; }))
        return;
    // Without a remembered move the present list serves as the earlier one. It is taken out before
    // the drag state is cleared and the edit changes the plan.
    std::vector<Posicion> antes = posicionesAntesDelArrastre_.value_or(p->plan.posiciones);
    posicionesAntesDelArrastre_.reset();
    ponerPosicionArrastrada(std::nullopt);
    ponerSeleccion(Seleccion::dePosicion(static_cast<int>(numero)));
    editar([&](Proyecto& x) {
        // A drop that yields no event stacks nothing. Otherwise the earlier list is stored with
        // the event's id, which ties the two together.
        if (const auto evento = Medicion::soltarPosicion(x, numero))
            Medicion::apilarPosiciones(x, pilas_, std::move(antes), evento->id);
    });
    emit pilasCambio();
    if (Medicion::tieneTomas(*proyecto(), numero))
        avisar({.tono = Aviso::Tono::cuidado,
                .titulo = Medicion::tituloDePosicionConTomas(numero),
                .cuerpo = Idioma::traducir(QString::fromUtf8(Medicion::detalleDePosicionConTomas))},
               true);
}

void EstudioFacade::devolverPosicion(qint64 numero)
{
    const Abierto* actual = activo();
    if (!actual)
        return;
    Abierto tab = *actual;
    if (!Medicion::devolverPosicion(tab.proyecto, numero))
        return;
    // This path does not go through editar, so it marks the tab and schedules the save itself.
    tab.sucio = true;
    ponerActivo(tab);
    programarGuardado();
    ponerSeleccion(Seleccion::de(Seleccion::Caso::posiciones));
}

void EstudioFacade::cambiarAltura(qint64 numero, double z)
{
    const Abierto* actual = activo();
    if (!actual)
        return;
    Abierto tab = *actual;
    // Copied before the change, since cambiarAltura overwrites the heights in tab and
    // registrarPosiciones needs the list as it was.
    const std::vector<Posicion> antes = tab.proyecto.plan.posiciones;
    const auto kept = Medicion::cambiarAltura(tab.proyecto, numero, z);
    if (!kept)
        return;
    // The title names the height kept, not the one typed.
    Medicion::registrarPosiciones(&tab.proyecto, pilas_, antes, Medicion::tituloDeAltura(numero, *kept), QString());
    tab.sucio = true;
    ponerActivo(tab);
    emit pilasCambio();
    programarGuardado();
}

std::vector<Acustica::Falta> EstudioFacade::faltas(qint64 numero) const
{
    const Proyecto* p = proyecto();
    return p ? Medicion::faltas(*p, numero, reglasDePosicion()) : std::vector<Acustica::Falta>{};
}

QString EstudioFacade::lugar(const Posicion& posicion) const
{
    const Proyecto* p = proyecto();
    return p ? Medicion::lugar(*p, posicion) : QString();
}

bool EstudioFacade::medida(qint64 posicion) const
{
    const Proyecto* p = proyecto();
    return p && Medicion::medida(*p, posicion);
}

EstadoDePosicion EstudioFacade::estado(qint64 posicion) const
{
    const Proyecto* p = proyecto();
    // With no project the state still carries the position asked about, with nothing recorded for
    // it.
    return p ? Medicion::estadoDe(*p, posicion) : EstadoDePosicion(posicion, {}, {}, 0);
}

std::optional<qint64> EstudioFacade::posicionAnterior() const
{
    const Proyecto* p = proyecto();
    return p ? Medicion::posicionAnterior(*p) : std::nullopt;
}

void EstudioFacade::verEnAnalisis(qint64 posicion)
{
    const Proyecto* p = proyecto();
    const Barrido* barrido = p ? Medicion::barridoALaVista(*p) : nullptr;
    if (!barrido)
        return;
    // The id is copied first because barrido points into the project; the calls that follow then
    // do not depend on that pointer. The position is set before the measurement opens.
    const QUuid id = barrido->id;
    ponerPosicionEnAnalisis(static_cast<int>(posicion));
    abrirMedicion(id);
}

std::optional<double> EstudioFacade::margenSobreElRuido() const
{
    const Proyecto* p = proyecto();
    return p ? Medicion::margenSobreElRuido(*p, nivelEsperadoDelBarrido()) : std::nullopt;
}
