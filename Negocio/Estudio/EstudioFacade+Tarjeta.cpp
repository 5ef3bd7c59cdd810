// The contextual card beside what the user works on.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Geometria/Anclas.h"
#include "Dominio/Tratamiento/EnAnalisis.h"

namespace {

using T = Tarjeta::Tipo::Caso;
using S = EstudioFacade::Seleccion::Caso;

// Decides which contextual card belongs beside the work, where it is anchored and how it goes
// away. tarjeta() asks tarjetaQueToca() for the card that the view, tool, selection and project
// call for, then withholds it if it is the type the user closed. puntoDe() goes the other way,
// from a card's type to a point on the plan. The card is worked out on each read, so closing one
// means either emptying the selection or remembering its type. The setters at the end hold the
// card's loose, folded and dragged states and announce them through one shared signal.
Tarjeta carta(Tarjeta::Tipo tipo, Tarjeta::Ancla ancla)
{
    return {std::move(tipo), std::move(ancla)};
}

Tarjeta carta(T caso, Tarjeta::Ancla ancla)
{
    return carta(Tarjeta::Tipo::de(caso), std::move(ancla));
}

// The object cards of a selection, and the row cards of the project tree.
std::optional<Tarjeta> porSeleccion(const EstudioFacade::Seleccion& s, const Recinto& recinto)
{
    Tarjeta::Tipo tipo;
    switch (s.caso) {
    case S::cara: {
        const auto cara = std::find_if(recinto.caras.begin(), recinto.caras.end(), [&](const Cara& c) { return c.id == s.cara; });
        // A face no longer in the room, or one that is not a wall, has no card of its own and gets
        // the row card of all surfaces. puntoDe() looks for faces among the walls only.
        if (cara == recinto.caras.end() || cara->tipo != Cara::Tipo::muro)
            return carta(T::superficies, Tarjeta::Ancla::deRenglon(QStringLiteral("superficies")));
        // Each object case fills just the field that identifies its kind of object, and puntoDe()
        // later searches by that same field. Change the two together.
        tipo = Tarjeta::Tipo::de(T::cara);
        tipo.cara = s.cara;
        return carta(tipo, Tarjeta::Ancla::objeto());
    }
    case S::abertura:
        tipo = Tarjeta::Tipo::de(T::abertura);
        tipo.id = s.id;
        return carta(tipo, Tarjeta::Ancla::objeto());
    case S::posicion:
        tipo = Tarjeta::Tipo::de(T::posicion);
        tipo.indice = s.indice;
        return carta(tipo, Tarjeta::Ancla::objeto());
    case S::bocina:
        tipo = Tarjeta::Tipo::de(T::bocina);
        tipo.letra = s.letra;
        return carta(tipo, Tarjeta::Ancla::objeto());
    case S::vertice:
        tipo = Tarjeta::Tipo::de(T::vertice);
        tipo.indice = s.indice;
        return carta(tipo, Tarjeta::Ancla::objeto());
    case S::cota:
    // A dimension and one of its points share a card under the dimension's id. Which point is
    // selected is not carried in the type, so puntoDe() reads it from the selection.
    case S::puntoDeCota:
        tipo = Tarjeta::Tipo::de(T::cota);
        tipo.id = s.id;
        return carta(tipo, Tarjeta::Ancla::objeto());
    case S::ninguna:
        return std::nullopt;
    case S::resumen:
        return carta(T::resumen, Tarjeta::Ancla::esquina());
    case S::geometria:
        return carta(T::geometria, Tarjeta::Ancla::deRenglon(QStringLiteral("geometria")));
    case S::superficies:
        return carta(T::superficies, Tarjeta::Ancla::deRenglon(QStringLiteral("superficies")));
    case S::posiciones:
        return carta(T::posiciones, Tarjeta::Ancla::deRenglon(QStringLiteral("posiciones")));
    case S::elemento:
        return carta(T::elemento, Tarjeta::Ancla::deRenglon(QStringLiteral("elemento")));
    }
    // Every case above returns, so only a value that none of them lists gets here.
    return std::nullopt;
}

// Always yields a point; the optional only matches what puntoDe() returns. (0,0) and (4,2) give
// (2,1).
std::optional<Punto> medio(Punto a, Punto b)
{
    return Punto{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

} // namespace

bool EstudioFacade::hayBarridoEnAnalisis() const
{
    // Asked by every placing of the card: the set is looked for, not copied with its takes.
    const Proyecto* p = proyecto();
    return p && Tratamiento::barridoEnAnalisisEn(*p, barridoAbierto_);
}

// The first match wins: the new project, then the cards of jobs other than acondicionamiento, then
// the state of the view, and last the selection. Moving a test changes which card hides another.
std::optional<Tarjeta> EstudioFacade::tarjetaQueToca(const Proyecto& p) const
{
    // A new project's welcome card gives way to whatever the person selects on the plan or
    // in the tree, and comes back once nothing is; the room's measures, which a new project
    // opens on, keep it. While a tool places things, what it just placed is selected but the
    // person goes on placing: the card stays in its corner, so no object's card comes over
    // the place of the next click.
    if (recienAbierto()
        && (seleccion_.caso == S::ninguna || seleccion_.caso == S::geometria
            || Herramienta::Caso(herramienta()) != Herramienta::elegir))
        return carta(T::recienAbierto, Tarjeta::Ancla::esquina());
    const Trabajo j = p.trabajo;
    const bool nada = seleccion_.caso == S::ninguna;

    // A case that breaks here is not finished: it falls to the second switch, which all jobs
    // share. With oficinaAbierta in the room view and nothing selected, for instance, neither test
    // returns and the shared rules decide.
    if (j != Trabajo::acondicionamiento) {
        if (seleccion_.caso == S::elemento)
            return carta(T::elemento, Tarjeta::Ancla::deRenglon(QStringLiteral("elemento")));
        switch (vista_) {
        case Vista::recinto:
            // These three states have cards of their own in the second switch. Without this guard,
            // the cards for an empty selection would cover them.
            if (!trazo_ && !justoSolto_ && herramienta() != Herramienta::abertura) {
                if (j == Trabajo::prediccion && nada)
                    return carta(T::elemento, Tarjeta::Ancla::esquina());
                if (j != Trabajo::oficinaAbierta && nada)
                    return carta(T::recintosPro, Tarjeta::Ancla::esquina());
            }
            break;
        case Vista::medicion:
            if (j == Trabajo::prediccion)
                return carta(T::capas, Tarjeta::Ancla::esquina());
            // A single selected position is let through on purpose, so that the second switch can
            // give it its object card.
            if (nada || seleccion_.caso == S::posiciones)
                return carta(T::medicionPro, Tarjeta::Ancla::esquina());
            break;
        case Vista::analisis:
            // Returns whatever is selected, except an elemento, which was answered before the
            // switch. The analysis case further down therefore serves acondicionamiento alone.
            return carta(T::resultadoPro, Tarjeta::Ancla::esquina());
        case Vista::diseno:
            if (j == Trabajo::prediccion)
                return carta(T::capas, Tarjeta::Ancla::esquina());
            break;
        case Vista::salidas:
            break;
        }
    }

    switch (vista_) {
    case Vista::recinto:
        if (trazo_)
            return carta(T::trazando, Tarjeta::Ancla::esquina());
        // The type carries no object although the card is anchored to one; puntoDe() finds it
        // through the selection.
        if (justoSolto_)
            return carta(T::alSoltar, Tarjeta::Ancla::objeto());
        if (herramienta() == Herramienta::abertura)
            return carta(T::aberturaNueva, Tarjeta::Ancla::esquina());
        break;
    case Vista::medicion:
        if (mostrandoRuido_)
            return carta(T::ruido, Tarjeta::Ancla::deRenglon(QStringLiteral("ruido")));
        if (seleccion_.caso == S::posicion)
            return porSeleccion(seleccion_, p.recinto());
        // With nothing selected, the card stays until the plan both has positions and is accepted:
        // five positions not yet accepted still show it. After that, it takes selecting the
        // positions row to bring it, through porSeleccion().
        if ((nada || seleccion_.caso == S::posiciones) && (p.plan.posiciones.empty() || !p.plan.aceptado))
            return carta(T::posiciones, Tarjeta::Ancla::deRenglon(QStringLiteral("posiciones")));
        break;
    case Vista::analisis:
        // Without a sweep set under analysis, the selection's card is used instead.
        if (hayBarridoEnAnalisis())
            return carta(T::analisis, Tarjeta::Ancla::esquina());
        break;
    case Vista::diseno:
        return carta(T::diseno, Tarjeta::Ancla::esquina());
    case Vista::salidas:
        return carta(T::salidas, Tarjeta::Ancla::esquina());
    }
    return porSeleccion(seleccion_, p.recinto());
}

std::optional<Tarjeta> EstudioFacade::tarjeta() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return std::nullopt;
    const auto t = tarjetaQueToca(*p);
    // Only the closed type is withheld. When another type is due it shows at once, with no need to
    // clear tarjetaCerrada_ first.
    if (!t || (tarjetaCerrada_ && *tarjetaCerrada_ == t->tipo))
        return std::nullopt;
    return t;
}

// Gives no point for cards that belong to no object, or when the object named by the type is no
// longer in the room or the plan.
std::optional<Punto> EstudioFacade::puntoDe(const Tarjeta::Tipo& tipo) const
{
    const Proyecto* p = proyecto();
    if (!p)
        return std::nullopt;
    const Recinto& r = p->recinto();
    const auto muroDe = [&](const QString& cara) -> std::optional<Acustica::Muro> {
        // The list of walls lives only as long as this loop, so the match is returned as a value
        // and not as a pointer into it.
        for (const Acustica::Muro& m : Acustica::muros(r))
            if (m.cara.id == cara)
                return m;
        return std::nullopt;
    };

    switch (tipo.caso) {
    case T::abertura: {
        const auto a = std::find_if(r.aberturas.begin(), r.aberturas.end(), [&](const Abertura& x) { return x.id == tipo.id; });
        if (a == r.aberturas.end())
            return std::nullopt;
        const auto muro = muroDe(a->cara);
        if (!muro)
            return std::nullopt;
        const double dx = muro->hasta.x - muro->desde.x, dy = muro->hasta.y - muro->desde.y;
        const double largo = std::hypot(dx, dy);
        // Written as a negation so that a length that is not a number is refused along with zero,
        // before the division below.
        if (!(largo > 0))
            return std::nullopt;
        // The fraction of the wall at which the middle of the opening lies. On a wall from (0,0)
        // to (8,0), an opening 2 wide that starts 1 from the corner gives (1 + 1) / 8 = 0.25,
        // which is the point (2,0).
        const double t = (a->aLaEsquina + a->ancho / 2) / largo;
        return Punto{muro->desde.x + dx * t, muro->desde.y + dy * t};
    }
    case T::cara:
        if (const auto muro = muroDe(tipo.cara))
            return medio(muro->desde, muro->hasta);
        return std::nullopt;
    case T::bocina: {
        const auto b = std::find_if(r.bocinas.begin(), r.bocinas.end(), [&](const Bocina& x) { return x.letra == tipo.letra; });
        return b == r.bocinas.end() ? std::nullopt : std::optional<Punto>(Punto{b->x, b->y});
    }
    case T::vertice:
        // The index may outlive its corner, since corners can be removed, so it is checked against
        // the current list.
        if (tipo.indice >= 0 && size_t(tipo.indice) < r.vertices.size())
            return r.vertices[size_t(tipo.indice)];
        return std::nullopt;
    case T::cota: {
        const auto c = std::find_if(r.cotas.begin(), r.cotas.end(), [&](const Cota& x) { return x.id == tipo.id; });
        if (c == r.cotas.end())
            return std::nullopt;
        // The selected point of this dimension places the card. If the index is out of range, the
        // middle of the dimension is used as for a dimension selected whole.
        if (seleccion_.caso == S::puntoDeCota && seleccion_.id == tipo.id && seleccion_.indice >= 0
            && size_t(seleccion_.indice) < c->puntos.size())
            return Geometria::punto(c->puntos[size_t(seleccion_.indice)], r);
        const std::vector<Punto> puntos = Geometria::resueltos(*c, r);
        if (puntos.empty())
            return std::nullopt;
        // Only the ends count: points at x = 0, 1 and 4 on one line give x = 2. A single resolved
        // point is both ends and gives itself.
        return medio(puntos.front(), puntos.back());
    }
    case T::posicion: {
        const auto& lista = p->plan.posiciones;
        // For positions, indice holds the position's number and not its place in the list: in a
        // list numbered 2, 3, 5, an indice of 3 finds the second entry.
        const auto pos = std::find_if(lista.begin(), lista.end(), [&](const Posicion& x) { return x.numero == tipo.indice; });
        return pos == lista.end() ? std::nullopt : std::optional<Punto>(Punto{pos->x, pos->y});
    }
    // Builds the type of the selected face or corner and asks again. The recursion is one level
    // deep, because those two cases do not call back.
    case T::alSoltar:
        if (seleccion_.caso == S::cara) {
            Tarjeta::Tipo cara = Tarjeta::Tipo::de(T::cara);
            cara.cara = seleccion_.cara;
            return puntoDe(cara);
        }
        if (seleccion_.caso == S::vertice) {
            Tarjeta::Tipo vertice = Tarjeta::Tipo::de(T::vertice);
            vertice.indice = seleccion_.indice;
            return puntoDe(vertice);
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void EstudioFacade::cerrarTarjeta()
{
    // Starts from the card actually showing, so a call with none due, or with it already closed,
    // changes nothing.
    const auto t = tarjeta();
    if (!t)
        return;
    switch (t->tipo.caso) {
    case T::abertura:
    case T::cara:
    case T::bocina:
    case T::vertice:
    case T::cota:
    case T::posicion:
    case T::resumen:
    case T::geometria:
    case T::superficies:
    case T::elemento:
        // These types are closed by emptying the selection and not by remembering them, so
        // selecting the same object again brings its card back.
        ponerSeleccion(Seleccion{});
        break;
    default:
        // The remaining cards come mainly from the view or from work in progress, which closing
        // must not alter. The type is remembered instead, and tarjeta() withholds it while it
        // stays set.
        ponerTarjetaCerrada(t->tipo);
        break;
    }
}

void EstudioFacade::mostrarTarjeta(bool mostrar)
{
    if (mostrar) {
        // Forgets the closed type and unfolds the card. It does not choose one: if
        // tarjetaQueToca() has none for this moment, nothing appears.
        ponerTarjetaCerrada(std::nullopt);
        ponerTarjetaPlegada(false);
    } else {
        cerrarTarjeta();
    }
}

bool EstudioFacade::arrastrandoAlgo() const
{
    // A stretch is not a drag of the piece: the card stays where it is.
    return arrastre_.has_value() || posicionArrastrada_.has_value() || piezaArrastrada_.has_value();
}

bool EstudioFacade::lienzoConPestanas() const
{
    if (vista_ == Vista::diseno)
        return true;
    // The probe tool and the findings each take the tabs away, even with a sweep set under
    // analysis.
    if (vista_ == Vista::analisis)
        return hayBarridoEnAnalisis() && herramienta() != Herramienta::sonda && !mostrandoHallazgos_;
    // The noise canvas heads its chart with a bar drawn as a selected tab: a card in the
    // corner keeps clear of it as it does of the other canvases' tabs.
    if (vista_ == Vista::medicion)
        return mostrandoRuido_ && contenidoDelLienzo() == ContenidoDelLienzo::grafica;
    return false;
}

int EstudioFacade::pestanaDeTarjeta(const Tarjeta::Tipo& tipo) const
{
    // Looked up with find so that reading adds no entry; a card whose tab was never chosen opens
    // on tab 0.
    const auto guardada = pestanasDeTarjeta_.find(tipo.clave());
    return guardada == pestanasDeTarjeta_.end() ? 0 : guardada->second;
}

void EstudioFacade::elegirPestanaDeTarjeta(int pestana, const Tarjeta::Tipo& tipo)
{
    // Kept by the key of the type, so a choice made on one card does not move the tab of a card
    // with another key. The signal goes out even if the same tab is chosen again.
    pestanasDeTarjeta_[tipo.clave()] = pestana;
    emit tarjetaCambio();
}

void EstudioFacade::ponerTarjetaSuelta(bool valor) { asignar(tarjetaSuelta_, valor, &EstudioFacade::tarjetaCambio); }
void EstudioFacade::ponerTarjetaPlegada(bool valor) { asignar(tarjetaPlegada_, valor, &EstudioFacade::tarjetaCambio); }
void EstudioFacade::ponerArrastrandoTarjeta(bool valor) { asignar(arrastrandoTarjeta_, valor, &EstudioFacade::tarjetaCambio); }
void EstudioFacade::ponerPosicionArrastrada(std::optional<int> numero)
{
    // A drag dropped or given up: the next one starts from the positions it finds.
    if (!numero)
        posicionesAntesDelArrastre_.reset();
    asignar(posicionArrastrada_, numero, &EstudioFacade::tarjetaCambio);
}
void EstudioFacade::ponerPiezaArrastrada(std::optional<QUuid> id)
{
    asignar(piezaArrastrada_, id, &EstudioFacade::tarjetaCambio);
}
