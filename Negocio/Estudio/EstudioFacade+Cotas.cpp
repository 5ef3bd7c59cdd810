// Dimension lines drawn on the plan with the dimension tool: clicks add anchors, a
// linear line ends at its second anchor, a chained one when its last point is clicked
// again or the line is finished.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Anclas.h"

#include <cmath>

namespace {

// Builds, finishes and removes the dimension lines of the active room. Clicks become anchors that
// collect in cotaEnCurso_, outside the room, until terminarCota turns them into a Cota and commits
// it through editarRecinto. Later changes work the same way: copy the room, alter the copy, commit
// it with a title that carries the measured length, then set the selection.
std::optional<Cota> copiaDeLaCota(const Recinto& r, const QUuid& id)
{
    for (const Cota& cota : r.cotas)
        if (cota.id == id)
            return cota;
    return std::nullopt;
}

// The length is resolved against the given room, so the caller must pass the one that matches the
// state of the line: with the new points when adding, before the erasure when removing.
QString conLargo(const char* prefijo, const Cota& cota, const Recinto& en)
{
    return Idioma::traducir(QString::fromUtf8(prefijo)) + Formato::m(Geometria::largo(cota, en), 2);
}

} // namespace

Cota::Ancla EstudioFacade::anclaCerca(const Punto& de, double radio) const
{
    const Recinto* recinto = recintoActivo();
    if (!recinto)
        return Cota::Ancla::libre(de);
    return Geometria::anclaCerca(*recinto, de, radio, {imanDeCotas_, imanARejilla_});
}

void EstudioFacade::clicDeCota(const Punto& en, double radio, bool mayus)
{
    if (!std::isfinite(en.x) || !std::isfinite(en.y))
        return;
    Cota::Ancla ancla = anclaCerca(en, radio);
    std::vector<Cota::Ancla> lista = cotaEnCurso_.value_or(std::vector<Cota::Ancla>{});
    const Recinto* recinto = recintoActivo();
    // Stays empty when there is no room, no earlier anchor or the last anchor cannot be resolved;
    // the click is then added without alignment or a repeat check.
    const std::optional<Punto> ultimo =
        recinto && !lista.empty() ? Geometria::punto(lista.back(), *recinto) : std::nullopt;

    if (ultimo) {
        // With mayus the smaller displacement is cancelled, and a tie goes horizontal. From (1, 1)
        // a click at (4, 2) gives 1 <= 3 and becomes a free anchor at (4, 1), no longer tied to
        // what it had snapped to.
        if (const std::optional<Punto> q = Geometria::punto(ancla, *recinto); q && mayus)
            ancla = std::abs(q->y - ultimo->y) <= std::abs(q->x - ultimo->x) ? Cota::Ancla::libre({q->x, ultimo->y})
                                                                             : Cota::Ancla::libre({ultimo->x, q->y});
        // A click on the last point finishes a chain and is otherwise ignored.
        if (const std::optional<Punto> q = Geometria::punto(ancla, *recinto);
            q && std::hypot(q->x - ultimo->x, q->y - ultimo->y) < 0.02) {
            // The distance is measured after the alignment. A linear line ignores the repeated
            // click, so it cannot end on its own starting point.
            if (tipoDeCota_ == Cota::Tipo::encadenada)
                terminarCota();
            return;
        }
    }
    lista.push_back(ancla);
    // Worked out before lista is moved away. The anchors must be stored before finishing, because
    // terminarCota reads them from cotaEnCurso_.
    const bool completa = tipoDeCota_ == Cota::Tipo::lineal && lista.size() == 2;
    ponerCotaEnCurso(std::move(lista));
    if (completa)
        terminarCota();
}

void EstudioFacade::terminarCota()
{
    if (!cotaEnCurso_)
        return;
    const std::vector<Cota::Ancla> lista = *cotaEnCurso_;
    // Cleared before the checks, so a line with fewer than two anchors is discarded instead of
    // staying half drawn.
    ponerCotaEnCurso(std::nullopt);
    const Recinto* recinto = recintoActivo();
    if (lista.size() < 2 || !recinto)
        return;
    Cota cota;
    cota.id = QUuid::createUuid();
    cota.tipo = tipoDeCota_;
    cota.puntos = lista;
    Recinto r = *recinto;
    r.cotas.push_back(cota);
    editarRecinto(r, conLargo("Puso una cota · ", cota, r), QStringLiteral("cotas"));
    ponerSeleccion(Seleccion::deCota(cota.id));
}

void EstudioFacade::quitarCota(const QUuid& id)
{
    const Recinto* recinto = recintoActivo();
    const std::optional<Cota> cota = recinto ? copiaDeLaCota(*recinto, id) : std::nullopt;
    if (!cota)
        return;
    // The title is composed while the line still exists in the room.
    const QString titulo = conLargo("Quitó una cota · ", *cota, *recinto);
    Recinto r = *recinto;
    std::erase_if(r.cotas, [&](const Cota& c) { return c.id == id; });
    editarRecinto(r, titulo, QStringLiteral("cotas"));
    ponerSeleccion(Seleccion{});
}

void EstudioFacade::quitarPuntoDeCota(const QUuid& id, qint64 indice)
{
    const Recinto* recinto = recintoActivo();
    const std::optional<Cota> cota = recinto ? copiaDeLaCota(*recinto, id) : std::nullopt;
    if (!cota || indice < 0 || indice >= qint64(cota->puntos.size()))
        return;
    // A line needs two points, so taking one from a pair removes the whole line, while three
    // points leave a valid line of two.
    if (cota->puntos.size() <= 2) {
        quitarCota(id);
        return;
    }
    Recinto r = *recinto;
    for (Cota& c : r.cotas)
        if (c.id == id) {
            c.puntos.erase(c.puntos.begin() + indice);
            editarRecinto(r, conLargo("Quitó una punta de la cota · ", c, r), QStringLiteral("cotas"));
            break;
        }
    ponerSeleccion(Seleccion::deCota(id));
}

void EstudioFacade::elegirTipoDeCota(Cota::Tipo tipo)
{
    // The pending line is finished before the type changes, because terminarCota stamps it with
    // the current tipoDeCota_.
    if (cotaEnCurso_)
        terminarCota();
    ponerTipoDeCota(tipo);
    ponerHerramienta(Herramienta::cota);
}
