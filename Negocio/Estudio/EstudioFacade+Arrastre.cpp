// Dragging on the plan: corners, walls, openings and their ends, loudspeakers, the
// listening point, dimension anchors and the whole room. Every move starts again from
// the room the drag began on, so nothing accumulates; the release commits one edit.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Anclas.h"
#include "Dominio/Geometria/Edicion.h"
#include "Dominio/Geometria/Rejilla.h"
#include "Negocio/Estudio/RecintoEnVivo.h"
#include "Negocio/Medicion/Aberturas.h"
#include "Negocio/Medicion/Deshacer.h"

#include <algorithm>
#include <cmath>

namespace {

using Arrastre = EstudioFacade::Arrastre;

// Returns a pointer into the list itself, not a copy, and null when nothing matches. Callers rely
// on that: movido subtracts data() from it to get the element's index. The pointer stops being
// valid once the vector grows, shrinks or goes away.
template <class T>
T* buscar(std::vector<T>& lista, const auto& coincide)
{
    auto i = std::find_if(lista.begin(), lista.end(), coincide);
    return i == lista.end() ? nullptr : &*i;
}

// Taking the const away makes the call choose the overload above; with a const list it would
// resolve to this one again and recurse without end. Nothing is written through the cast, and the
// return type puts the const back.
template <class T>
const T* buscar(const std::vector<T>& lista, const auto& coincide)
{
    return buscar(const_cast<std::vector<T>&>(lista), coincide);
}

const Abertura* aberturaDe(const Recinto& r, const QUuid& id)
{
    return buscar(r.aberturas, [&](const Abertura& a) { return a.id == id; });
}

const Bocina* bocinaDe(const Recinto& r, Bocina::Letra letra)
{
    return buscar(r.bocinas, [&](const Bocina& b) { return b.letra == letra; });
}

const Cota* cotaDe(const Recinto& r, const QUuid& id)
{
    return buscar(r.cotas, [&](const Cota& c) { return c.id == id; });
}

// Hands the wall back by value, because the list it is found in lives no longer than the loop. An
// unknown face gives an empty optional.
std::optional<Acustica::Muro> muroDeCara(const Recinto& r, const QString& cara)
{
    for (const Acustica::Muro& muro : Acustica::muros(r))
        if (muro.cara.id == cara)
            return muro;
    return std::nullopt;
}

Punto mas(const Punto& p, const Punto& d)
{
    return Punto{p.x + d.x, p.y + d.y};
}

// Everything placed by coordinates moves; what hangs on walls, corners or objects follows.
Recinto trasladado(Recinto r, const Punto& d)
{
    // The room comes in by value, so the additions touch a copy and the room the drag began on
    // stays as it was. Every vertex gets the same offset, which keeps the shape, its lengths and
    // its angles.
    for (Punto& v : r.vertices)
        v = mas(v, d);
    for (Bocina& b : r.bocinas) {
        b.x += d.x;
        b.y += d.y;
    }
    // An anchor is one of several cases and just the free one stores a point, so get_if passes
    // over the rest.
    for (Cota& cota : r.cotas)
        for (Cota::Ancla& ancla : cota.puntos)
            if (auto* libre = std::get_if<Cota::Ancla::Libre>(&ancla.caso))
                libre->punto = mas(libre->punto, d);
    if (r.escucha)
        r.escucha = mas(*r.escucha, d);
    return r;
}

// The opening with one end dragged to `t` along its wall of length `largo`: at least
// 0.3 m wide and 0.05 m off the wall's ends (the far end keeps the margin, the start
// end keeps the width when the two conflict).
void estirar(Abertura& a, bool inicio, double t, double largo)
{
    // The far end stays fixed and both fields change together, since the width is measured from
    // the start. With the opening at 1.0 and 0.9 wide, fin is 1.9; dragging the start to 1.8 gives
    // min(1.6, 1.8) = 1.6 and a width of 0.3.
    if (inicio) {
        const double fin = a.aLaEsquina + a.ancho;
        // The outer min decides the conflict: with fin at 0.32 the start lands on 0.02, inside the
        // margin, and the width stays 0.3.
        const double nuevo = std::min(fin - 0.3, std::max(t, 0.05));
        a.aLaEsquina = nuevo;
        a.ancho = fin - nuevo;
    } else {
        // Here the margin is the outer limit. On a 4 m wall with the start at 3.8 and t at 3.9,
        // the max asks for 4.1, the min brings it back to 3.95, and the width ends at 0.15.
        const double fin = std::min(largo - 0.05, std::max(t, a.aLaEsquina + 0.3));
        a.ancho = fin - a.aLaEsquina;
    }
}

// What a step needs from the facade, passed in so that movido can work without it.
struct Contexto {
    bool iman = true;
    // Called for dimension anchors alone, but it must be set for them: calling an empty
    // std::function throws.
    std::function<Cota::Ancla(const Punto&, double)> ancla;
};

// The room for the pointer at `punto`; none where the drag cannot follow it.
std::optional<Recinto> movido(const Recinto& antes, const Arrastre& a, const Punto& punto, const Contexto& c)
{
    // With the magnet off, values pass through untouched. The same function serves for positions
    // and for distances, depending on the case.
    const auto rejilla = [&](double v) { return c.iman ? Geometria::aLaRejilla(v) : v; };
    // The snapped pointer serves corners, loudspeakers and the listening point. Walls, openings,
    // dimension anchors and the whole room start from the raw pointer and snap, if at all, a value
    // derived from it.
    const Punto p{rejilla(punto.x), rejilla(punto.y)};
    // Signed, so that the index checks below compare correctly with a negative index.
    const qint64 n = qint64(antes.vertices.size());
    Recinto r = antes;

    switch (a.caso) {
    case Arrastre::Caso::vertice: {
        if (a.indice < 0 || a.indice >= n)
            return std::nullopt;
        r = Geometria::moverVertice(antes, a.indice, p);
        // The geometry hands the room back unchanged when it refuses the outline.
        if (r == antes && !(antes.vertices[std::size_t(a.indice)] == p))
            return std::nullopt;
        return r;
    }
    case Arrastre::Caso::muro: {
        if (a.indice < 0 || a.indice >= n)
            return std::nullopt;
        const Punto& A = antes.vertices[std::size_t(a.indice)];
        // The modulo closes the outline: with four corners, wall 3 runs from corner 3 back to
        // corner 0.
        const Punto& B = antes.vertices[std::size_t((a.indice + 1) % n)];
        const double largo = std::hypot(B.x - A.x, B.y - A.y);
        // Written as a negation so that a NaN length is turned away along with zero, before the
        // division.
        if (!(largo > 0))
            return std::nullopt;
        // Only the motion across the wall counts.
        const double d = rejilla(((punto.x - a.desde.x) * -(B.y - A.y) + (punto.y - a.desde.y) * (B.x - A.x)) / largo);
        // The distance is signed, along the wall's direction A to B turned a quarter. For a wall
        // from (0, 0) to (4, 0) pressed at (1, 0), a pointer at (2, 0.5) gives (1 · 0 + 0.5 · 4) /
        // 4 = 0.5 before snapping; the 1 m along the wall drops out.
        r = Geometria::moverMuro(antes, a.indice, d);
        // An unchanged room means a refusal just when a motion was asked for. A distance of zero
        // is a valid answer: it is how a wall dragged out and back returns to its place.
        if (r == antes && d != 0)
            return std::nullopt;
        return r;
    }
    case Arrastre::Caso::abertura: {
        const Abertura* vieja = aberturaDe(antes, a.id);
        if (!vieja)
            return std::nullopt;
        // The raw pointer goes in, and the grid step travels as an option that is empty with the
        // magnet off. The answer names a face as well as a distance, so an opening can change
        // walls during the drag.
        const auto iman = Geometria::imantarAbertura(punto, vieja->ancho, antes,
                                                     c.iman ? std::optional<double>(Geometria::pasoDeRejilla) : std::nullopt);
        if (!iman)
            return std::nullopt;
        // The old opening lives in antes and r is a copy of it, so the position of one in its
        // vector is the position of the other.
        Abertura& nueva = r.aberturas[std::size_t(vieja - antes.aberturas.data())];
        nueva.cara = iman->cara;
        nueva.aLaEsquina = iman->aLaEsquina;
        // The check needs the opening already in its new place, so it runs on r. When it objects,
        // the step is dropped and the room keeps the last place that was accepted.
        return Medicion::seEncima(a.id, r) ? std::nullopt : std::optional<Recinto>(r);
    }
    case Arrastre::Caso::bocina: {
        const Bocina* vieja = bocinaDe(antes, a.letra);
        // The snapped point is the one tested, since it is the one stored: snapping can carry a
        // pointer that is inside across a wall.
        if (!vieja || !Acustica::adentro(p, antes.vertices))
            return std::nullopt;
        Bocina& nueva = r.bocinas[std::size_t(vieja - antes.bocinas.data())];
        nueva.x = p.x;
        nueva.y = p.y;
        return r;
    }
    // The displacement is snapped, not the corners. A room that sits off the grid keeps its offset
    // from it, and its parts keep their distances from one another.
    case Arrastre::Caso::todo:
        return trasladado(antes, Punto{rejilla(punto.x - a.desde.x), rejilla(punto.y - a.desde.y)});
    case Arrastre::Caso::extremo: {
        const Abertura* vieja = aberturaDe(antes, a.id);
        // Both opening and wall come from the room before the drag, so the distance along the wall
        // is measured on the same wall in every step.
        const std::optional<Acustica::Muro> muro = vieja ? muroDeCara(antes, vieja->cara) : std::nullopt;
        if (!muro)
            return std::nullopt;
        const double largo = Acustica::largoDe(*muro);
        if (!(largo > 0))
            return std::nullopt;
        // Projects the pointer on the wall, measured from its start. On a wall from (0, 0) to (0,
        // 4) a pointer at (0.3, 1.5) gives 1.5, however far it strays sideways. The result can be
        // negative or beyond the wall's length; estirar brings it within limits.
        const double t = rejilla(((punto.x - muro->desde.x) * (muro->hasta.x - muro->desde.x)
                                  + (punto.y - muro->desde.y) * (muro->hasta.y - muro->desde.y)) / largo);
        estirar(r.aberturas[std::size_t(vieja - antes.aberturas.data())], a.inicio, t, largo);
        return Medicion::seEncima(a.id, r) ? std::nullopt : std::optional<Recinto>(r);
    }
    case Arrastre::Caso::puntoDeCota: {
        const Cota* vieja = cotaDe(antes, a.id);
        if (!vieja || a.indice < 0 || a.indice >= qint64(vieja->puntos.size()))
            return std::nullopt;
        // The anchor is chosen from the raw pointer and the radius recorded at the press; the grid
        // of this function plays no part.
        r.cotas[std::size_t(vieja - antes.cotas.data())].puntos[std::size_t(a.indice)] = c.ancla(punto, a.radio);
        return r;
    }
    case Arrastre::Caso::escucha:
        if (!Acustica::adentro(p, antes.vertices))
            return std::nullopt;
        r.escucha = p;
        return r;
    }
    return std::nullopt;
}

QString tamano(const Recinto& r)
{
    return Formato::medidas({r.largo(), r.ancho()}, 2);
}

// Takes the names and measures from the room as it ended. When the object can't be found there,
// the title goes without its measure instead of failing.
QString tituloDeArrastre(const Arrastre& a, const Recinto& ahora)
{
    switch (a.caso) {
    case Arrastre::Caso::vertice:
        return Idioma::traducir(QStringLiteral("Jaló una esquina · ")) + tamano(ahora);
    case Arrastre::Caso::muro: {
        const std::vector<Acustica::Muro> muros = Acustica::muros(ahora);
        // The index dates from the start of the drag, so it is checked against the walls of the
        // final room before use.
        const QString cual = a.indice >= 0 && a.indice < qint64(muros.size())
                                 ? Idioma::enMedioDeFrase(Idioma::traducir(muros[std::size_t(a.indice)].cara.nombre))
                                 : Idioma::traducir(QStringLiteral("un muro"));
        return Idioma::formato(QStringLiteral("Movió el %@ · "), {cual}) + tamano(ahora);
    }
    case Arrastre::Caso::abertura:
        return QStringLiteral("Movió una abertura");
    case Arrastre::Caso::bocina: {
        QString titulo = Idioma::formato(QStringLiteral("Movió la bocina %@"), {Idioma::traducir(Bocina::nombre(a.letra))});
        if (const Bocina* b = bocinaDe(ahora, a.letra))
            titulo += QStringLiteral(" · ") + Formato::punto(b->x, b->y);
        return titulo;
    }
    case Arrastre::Caso::todo:
        return QStringLiteral("Movió el recinto");
    case Arrastre::Caso::extremo: {
        const Abertura* abertura = aberturaDe(ahora, a.id);
        QString titulo = Idioma::traducir(QStringLiteral("Cambió el ancho de la "))
                         + (abertura ? Idioma::enMedioDeFrase(Idioma::traducir(Abertura::nombre(abertura->tipo))) : QStringLiteral("abertura"));
        if (abertura)
            titulo += QStringLiteral(" · ") + Formato::m(abertura->ancho, 2);
        return titulo;
    }
    case Arrastre::Caso::puntoDeCota: {
        QString titulo = Idioma::traducir(QStringLiteral("Movió la punta de una cota"));
        if (const Cota* cota = cotaDe(ahora, a.id))
            titulo += QStringLiteral(" · ") + Formato::m(Geometria::largo(*cota, ahora), 2);
        return titulo;
    }
    case Arrastre::Caso::escucha:
        return QStringLiteral("Movió la escucha");
    }
    return {};
}

} // namespace

void EstudioFacade::ponerArrastre(std::optional<Arrastre> arrastre)
{
    asignar(arrastre_, std::move(arrastre), &EstudioFacade::arrastreCambio);
}


void EstudioFacade::empezarArrastre(const Arrastre& arrastre)
{
    // When there is no room or a number is not finite, the function leaves without touching the
    // current drag state.
    const Recinto* recinto = recintoActivo();
    // A press point that is not a number would carry into every coordinate it moves.
    const bool finito = std::isfinite(arrastre.desde.x) && std::isfinite(arrastre.desde.y)
                        && std::isfinite(arrastre.desdeLaEsquina) && std::isfinite(arrastre.radio);
    if (!recinto || !finito)
        return;
    // A full copy, because the project's own room is overwritten as the drag goes on. It is stored
    // before the drag is announced: rotuloDelArrastre needs both to give a label.
    recintoAntesDelArrastre_ = *recinto;
    ponerArrastre(arrastre);
}

void EstudioFacade::arrastrar(const Punto& a)
{
    // Two rooms take part: the stored one, from which the step is computed, and the current one,
    // which tells whether the result is any change.
    const Recinto* ahora = recintoActivo();
    if (!recintoAntesDelArrastre_ || !arrastre_ || !ahora || !std::isfinite(a.x) || !std::isfinite(a.y))
        return;
    Contexto contexto;
    contexto.iman = imanARejilla_;
    // Capturing this is sound because the context does not outlive the call.
    contexto.ancla = [this](const Punto& p, double radio) { return anclaCerca(p, radio); };
    const std::optional<Recinto> r = movido(*recintoAntesDelArrastre_, *arrastre_, a, contexto);
    // A pointer move that leaves the room as it stands writes nothing.
    if (!r || *r == *ahora)
        return;
    Abierto* tab = activoID_ ? tabDe(*activoID_) : nullptr;
    // The first step marks the project changed, which the frame shows once; the steps
    // after it move only the room, which only the plan shows until the release.
    if (!tab || !tab->sucio) {
        reemplazarRecintoEnVivo(*r);
        return;
    }
    Medicion::reemplazarRecinto(tab->proyecto, *r);
    emit RecintoEnVivo::de(*this).cambio();
}

void EstudioFacade::soltarArrastre()
{
    // Ends the drag whatever happened. If any part is missing, both members are still cleared, so
    // no half state stays for the next press.
    const Recinto* actual = recintoActivo();
    if (!recintoAntesDelArrastre_ || !arrastre_ || !actual) {
        ponerArrastre(std::nullopt);
        recintoAntesDelArrastre_.reset();
        return;
    }
    // Copies of all three, taken first because the next lines clear the members and the commit
    // works on the room that actual points to.
    const Recinto ahora = *actual;
    const Recinto antes = *recintoAntesDelArrastre_;
    const Arrastre a = *arrastre_;
    // The drag is over before the selection and the commit go out, so whatever reacts to them
    // finds no drag in progress.
    ponerArrastre(std::nullopt);
    recintoAntesDelArrastre_.reset();
    // Back where it began: nothing to commit, but the frame last saw a step of the way.
    if (ahora == antes) {
        emit abiertosCambio();
        return;
    }

    // The signal goes out just when the project was in the set. A drag that ended where it began
    // has already returned and leaves the set alone.
    if (activoID_ && recienNacidos_.remove(*activoID_))
        emit recienNacidosCambio();

    switch (a.caso) {
    case Arrastre::Caso::vertice:
        ponerSeleccion(Seleccion::deVertice(int(a.indice)));
        break;
    case Arrastre::Caso::muro: {
        // The selection holds the face's id, so the dragged index is translated through the walls
        // of the final room.
        const std::vector<Acustica::Muro> muros = Acustica::muros(ahora);
        if (a.indice >= 0 && a.indice < qint64(muros.size()))
            ponerSeleccion(Seleccion::deCara(muros[std::size_t(a.indice)].cara.id));
        break;
    }
    case Arrastre::Caso::abertura:
    case Arrastre::Caso::extremo:
        ponerSeleccion(Seleccion::deAbertura(a.id));
        break;
    case Arrastre::Caso::bocina:
        ponerSeleccion(Seleccion::deBocina(a.letra));
        break;
    case Arrastre::Caso::puntoDeCota:
        ponerSeleccion(Seleccion::dePuntoDeCota(a.id, int(a.indice)));
        break;
    case Arrastre::Caso::todo:
    case Arrastre::Caso::escucha:
        break;
    }
    if (a.caso == Arrastre::Caso::vertice || a.caso == Arrastre::Caso::muro)
        ponerJustoSolto(true);

    // Positions and pieces are not part of the room: they move in the same undo step.
    std::optional<Punto> desplazamiento;
    // One corner is enough to know the displacement, since trasladado adds the same amount to all
    // of them: corner 0 going from (1, 1) to (1.5, 0.8) gives (0.5, -0.2). For other drags it
    // stays empty.
    if (a.caso == Arrastre::Caso::todo && !antes.vertices.empty() && !ahora.vertices.empty())
        desplazamiento = Punto{ahora.vertices[0].x - antes.vertices[0].x, ahora.vertices[0].y - antes.vertices[0].y};
    // The room from before the drag is what gets recorded, so undoing skips the intermediate
    // steps.
    registrar(antes, tituloDeArrastre(a, ahora), QStringLiteral("recinto"), desplazamiento);
}

std::optional<QString> EstudioFacade::rotuloDelArrastre() const
{
    // A piece being stretched comes first and needs no drag of the room. If its version or the
    // piece itself is not found, the label falls through to the room's drag.
    if (piezaEstirada_)
        if (const auto version = versionActiva())
            if (const Pieza* pieza = buscar(version->piezas, [&](const Pieza& x) { return x.id == piezaEstirada_->id; }))
                return Idioma::traducir(QStringLiteral("Largo · ")) + Formato::m(pieza->ancho, 2);
    const Recinto* ahora = recintoActivo();
    if (!arrastre_ || !recintoAntesDelArrastre_ || !ahora)
        return std::nullopt;
    const Recinto& antes = *recintoAntesDelArrastre_;
    if (arrastre_->caso == Arrastre::Caso::extremo)
        if (const Abertura* abertura = aberturaDe(*ahora, arrastre_->id))
            return Idioma::traducir(QStringLiteral("Ancho · ")) + Formato::m(abertura->ancho, 2);
    if (arrastre_->caso == Arrastre::Caso::todo && !antes.vertices.empty() && !ahora->vertices.empty())
        return Idioma::traducir(QStringLiteral("Mover · ")) + Formato::m(ahora->vertices[0].x - antes.vertices[0].x, 2)
               + QStringLiteral(", ") + Formato::m(ahora->vertices[0].y - antes.vertices[0].y, 2);
    const double dL = ahora->largo() - antes.largo();
    const double dA = ahora->ancho() - antes.ancho();
    // Shows the dimension that changed more, with its sign; a tie goes to the length. With the
    // length up 0.20 and the width down 0.35, d is -0.35.
    const double d = std::abs(dA) <= std::abs(dL) ? dL : dA;
    // The sign is put in by hand, as a typographic minus or a plus, so the number is formatted
    // from its absolute value. No change reads as plus zero.
    return (d >= 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + Formato::m(std::abs(d), 2) + QStringLiteral(" · ")
           + tamano(*ahora);
}
