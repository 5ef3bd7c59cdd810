/*
 * Keeps the project's sets of takes and works out from them what to measure next. The last set in
 * the list is the one that matters: takes go into it while it is open, and a new one is started
 * when it is closed or older than the installation. Within a set the latest take stands last, and
 * the search for the next position starts from there. Dates decide whether a set belongs before or
 * after the installation, so the code keeps them at least a whole second apart.
 */
#include "Negocio/Medicion/Barridos.h"
#include "Negocio/Medicion/TomasHechas.h"

#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Idioma.h"

#include <algorithm>

namespace Medicion {

namespace {

// The number of bands a take needs valid to be shown as plainly valid.
constexpr qint64 bandas = 8;

const Posicion* posicionDelPlan(const Proyecto& proyecto, qint64 numero)
{
    for (const Posicion& p : proyecto.plan.posiciones)
        if (p.numero == numero)
            return &p;
    return nullptr;
}

// The start of the whole second after `fecha`: stored dates keep whole seconds only.
QDateTime segundoSiguiente(const QDateTime& fecha)
{
    // Dropping the fraction and adding one gives a time strictly later than `fecha` that survives
    // storage: 10:00:05.400 becomes 10:00:06.
    return QDateTime::fromSecsSinceEpoch(fecha.toSecsSinceEpoch() + 1, Qt::UTC);
}

bool algunaValida(const Toma& toma)
{
    return std::find(toma.valida.begin(), toma.valida.end(), true) != toma.valida.end();
}

} // namespace

// Returns the set that the next take would join, or null when `anotar` would have to start one.
// The pointer goes stale once a set is added to the project.
const Barrido* barridoEnCurso(const Proyecto& proyecto)
{
    if (proyecto.barridos.empty() || proyecto.barridos.back().cerrado)
        return nullptr;
    // A set begun before the installation belongs to the room as it was: the takes made
    // after it never join it, even when the set was left open.
    const Barrido& ultimo = proyecto.barridos.back();
    if (proyecto.instalado && proyecto.fechaDeInstalacion && ultimo.fecha < *proyecto.fechaDeInstalacion)
        return nullptr;
    return &ultimo;
}

// The last set whether open or closed, so counts and marks remain visible after closing, when
// `barridoEnCurso` already gives null.
const Barrido* barridoALaVista(const Proyecto& proyecto)
{
    return proyecto.barridos.empty() ? nullptr : &proyecto.barridos.back();
}

qint64 tomasHechas(const Proyecto& proyecto)
{
    const Barrido* b = barridoALaVista(proyecto);
    if (!b)
        return 0;
    // Takes without a single valid band are left out, so this can be lower than the number in a
    // take's title, which counts all takes in the set.
    return std::count_if(b->tomas.begin(), b->tomas.end(), [](const Toma& t) {
        return std::find(t.valida.begin(), t.valida.end(), true) != t.valida.end();
    });
}

QString tituloDeToma(qint64 tomasEnElBarrido, qint64 posicion, Bocina::Letra bocina)
{
    return Idioma::formato(QStringLiteral("Toma %lld · posición %lld · bocina %@"),
                           {tomasEnElBarrido, posicion, Idioma::traducir(Bocina::nombre(bocina))});
}

QString detalleDeToma(const std::vector<bool>& valida)
{
    const qint64 n = std::count(valida.begin(), valida.end(), true);
    if (n == bandas)
        return Idioma::traducir(QStringLiteral("válida"));
    return Idioma::formato(QStringLiteral("válida · %lld de %lld bandas"), {n, bandas});
}

// Records a take in the open set and in the history. A second take of the same position and
// loudspeaker replaces the first, so a set holds at most one for the pair recorded here.
EventoDelHistorial anotar(Proyecto& proyecto, Toma toma, const QDateTime& ahora)
{
    // The coordinates are copied into the take, so moving the position in the plan later does not
    // change where it was measured. A position not in the plan leaves the place empty.
    if (!toma.lugar) {
        if (const Posicion* p = posicionDelPlan(proyecto, toma.posicion))
            toma.lugar = Punto{p->x, p->y};
    }
    if (!toma.bocinaEn) {
        for (const Bocina& b : proyecto.recinto().bocinas)
            if (b.letra == toma.bocina) {
                toma.bocinaEn = Punto{b.x, b.y};
                break;
            }
    }
    if (!barridoEnCurso(proyecto)) {
        Barrido nuevo;
        nuevo.fecha = ahora;
        // Dated after the installation, whatever the clock says within that second.
        if (proyecto.instalado && proyecto.fechaDeInstalacion)
            nuevo.fecha = std::max(nuevo.fecha, segundoSiguiente(*proyecto.fechaDeInstalacion));
        // The newest set is the current one from its first take; the user may choose another.
        nuevo.vigente = true;
        proyecto.barridos.push_back(nuevo);
    }
    std::vector<Toma>& tomas = proyecto.barridos.back().tomas;
    // Erasing and then appending, rather than overwriting in place, moves a repeated take to the
    // end, where `porMedir` and `posicionAnterior` look for the latest one.
    std::erase_if(tomas, [&](const Toma& t) { return t.posicion == toma.posicion && t.bocina == toma.bocina; });
    tomas.push_back(toma);

    EventoDelHistorial evento;
    evento.tipo = EventoDelHistorial::Tipo::toma;
    // The number is the size of the set after the replacement: repeating one of five takes gives 5
    // again, not 6.
    evento.titulo = tituloDeToma(qint64(tomas.size()), toma.posicion, toma.bocina);
    evento.detalle = detalleDeToma(toma.valida);
    evento.fecha = ahora;
    proyecto.historial.push_back(evento);
    return evento;
}

namespace {

// Whether some sounding loudspeaker lacks a take with a valid band at the position.
bool falta(const Proyecto& proyecto, const std::vector<Bocina::Letra>& suenan, qint64 numero)
{
    // An empty list that outlives the call, so the reference below has something to bind to when
    // no set is open; every sounding loudspeaker then counts as missing.
    static const std::vector<Toma> ninguna;
    const Barrido* abierto = barridoEnCurso(proyecto);
    const std::vector<Toma>& tomas = abierto ? abierto->tomas : ninguna;
    return std::any_of(suenan.begin(), suenan.end(), [&](Bocina::Letra letra) {
        return std::none_of(tomas.begin(), tomas.end(), [&](const Toma& t) {
            return t.posicion == numero && t.bocina == letra && algunaValida(t);
        });
    });
}

} // namespace

// Follows the order of the plan's list, not the position numbers, and gives nothing once no
// position lacks a take.
std::optional<qint64> siguientePosicion(const Proyecto& proyecto)
{
    const std::vector<Bocina::Letra> suenan = Bocinas::bocinasQueSuenan(proyecto);
    for (const Posicion& p : proyecto.plan.posiciones)
        if (falta(proyecto, suenan, p.numero))
            return p.numero;
    return std::nullopt;
}

std::optional<qint64> siguienteTras(const Proyecto& proyecto, qint64 posicion)
{
    const auto& posiciones = proyecto.plan.posiciones;
    const auto donde =
        std::find_if(posiciones.begin(), posiciones.end(), [&](const Posicion& p) { return p.numero == posicion; });
    if (donde == posiciones.end())
        return siguientePosicion(proyecto);
    const std::vector<Bocina::Letra> suenan = Bocinas::bocinasQueSuenan(proyecto);
    const auto n = std::ptrdiff_t(posiciones.size());
    const std::ptrdiff_t desde = donde - posiciones.begin();
    // Goes round the list once and ends at the starting position itself. With four positions and a
    // start at index 2, the order is 3, 0, 1, 2, so a failed take there is offered again only
    // after the others.
    for (std::ptrdiff_t k = 1; k <= n; ++k) {
        const qint64 numero = posiciones[std::size_t((desde + k) % n)].numero;
        if (falta(proyecto, suenan, numero))
            return numero;
    }
    return std::nullopt;
}

std::optional<qint64> porMedir(const Proyecto& proyecto)
{
    const Barrido* abierto = barridoEnCurso(proyecto);
    if (!abierto || abierto->tomas.empty())
        return siguientePosicion(proyecto);
    // A run stopped half-way leaves loudspeakers of its position unplayed: that position first.
    const qint64 ultima = abierto->tomas.back().posicion;
    // Any take counts as played here, even one without a valid band. A loudspeaker that failed
    // therefore does not hold the run at this position; the search below comes back to it after
    // the others.
    for (Bocina::Letra letra : Bocinas::bocinasQueSuenan(proyecto))
        if (std::none_of(abierto->tomas.begin(), abierto->tomas.end(),
                         [&](const Toma& t) { return t.posicion == ultima && t.bocina == letra; })
            && falta(proyecto, {letra}, ultima))
            return ultima;
    return siguienteTras(proyecto, ultima);
}

bool cerrarBarrido(Proyecto& proyecto)
{
    if (proyecto.barridos.empty())
        return false;
    Barrido& ultimo = proyecto.barridos.back();
    ultimo.vigente = true;
    ultimo.cerrado = true;
    // Before the installation the earlier sets keep their mark; afterwards the set just closed
    // becomes the sole current one.
    if (proyecto.instalado)
        for (std::size_t i = 0; i + 1 < proyecto.barridos.size(); ++i)
            proyecto.barridos[i].vigente = false;
    return true;
}

void marcarInstalado(Proyecto& proyecto, const QDateTime& ahora)
{
    QDateTime fecha = ahora;
    if (!proyecto.barridos.empty()) {
        // The run measured before the works ends here, also when it was left incomplete.
        proyecto.barridos.back().cerrado = true;
        // The installation must be later than the last set's start, or `barridoEnCurso` could not
        // tell the two apart. If that set began at 10:00:05 and the clock still says so, the
        // installation gets 10:00:06, and a set begun after it 10:00:07 at the earliest.
        fecha = std::max(fecha, segundoSiguiente(proyecto.barridos.back().fecha));
    }
    proyecto.instalado = true;
    proyecto.fechaDeInstalacion = fecha;
}

void dejarVigente(Proyecto& proyecto, const QUuid& id)
{
    // Every set is rewritten, so an id that matches none leaves the project without a current set.
    for (Barrido& b : proyecto.barridos)
        b.vigente = b.id == id;
}

// Asks only whether each sounding loudspeaker has a take at the position, valid or not, in the
// last set even if it is closed. `falta` is stricter, so a position can be measured here and still
// be offered again.
bool medida(const Proyecto& proyecto, qint64 posicion)
{
    const Barrido* barrido = barridoALaVista(proyecto);
    if (!barrido || barrido->tomas.empty())
        return false;
    for (Bocina::Letra letra : Bocinas::bocinasQueSuenan(proyecto)) {
        const bool tiene = std::any_of(barrido->tomas.begin(), barrido->tomas.end(),
                                       [&](const Toma& t) { return t.posicion == posicion && t.bocina == letra; });
        if (!tiene)
            return false;
    }
    return true;
}

std::optional<qint64> posicionAnterior(const Proyecto& proyecto)
{
    const Barrido* barrido = barridoALaVista(proyecto);
    if (!barrido || barrido->tomas.empty())
        return std::nullopt;
    return barrido->tomas.back().posicion;
}

bool ruidoVigente(const Proyecto& proyecto, const QDateTime& ahora)
{
    if (proyecto.ruidos.empty())
        return false;
    const QDateTime medido = proyecto.ruidos.back().fecha;
    // The calendar day is compared in local time, so a measurement from just before midnight
    // expires at midnight. One dated later than `ahora` is not accepted either.
    if (!medido.isValid() || medido.toLocalTime().date() != ahora.toLocalTime().date() || medido > ahora)
        return false;
    if (!proyecto.barridos.empty()) {
        const Barrido& ultimo = proyecto.barridos.back();
        // A closed set that began at or after the noise measurement has used it up. Noise at 9:00
        // and a set begun at 9:10 stays in force while that set is open and ends when it closes.
        if (ultimo.cerrado && ultimo.fecha >= medido)
            return false;
    }
    return true;
}

// Looks through all sets, closed ones included, and counts takes without a valid band too.
bool tieneTomas(const Proyecto& proyecto, qint64 posicion)
{
    for (const Barrido& b : proyecto.barridos)
        for (const Toma& t : b.tomas)
            if (t.posicion == posicion)
                return true;
    return false;
}

} // namespace Medicion
