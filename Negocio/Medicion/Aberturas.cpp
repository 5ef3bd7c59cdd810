/*
 * Places, edits and removes openings by working on copies of the room, so a refused edit leaves
 * the caller's room as it was. A drop is snapped to a wall, given its own id, lowered under the
 * ceiling if it is a skylight, tested for overlap and then for height. An edit runs in another
 * order: the change, the height check, the fit into the wall and last the overlap test. A refusal
 * without text means there is nothing to tell the user; one with text carries a translated reason.
 */
#include "Negocio/Medicion/Aberturas.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Edicion.h"

#include <algorithm>
#include <cmath>

namespace Medicion {

namespace {

// The pointer leads into the room's own list, so it holds only as long as that list is not
// changed.
const Abertura* buscar(const Recinto& recinto, const QUuid& id)
{
    auto i = std::find_if(recinto.aberturas.begin(), recinto.aberturas.end(),
                          [&](const Abertura& a) { return a.id == id; });
    return i == recinto.aberturas.end() ? nullptr : &*i;
}

// The opening's own id is skipped, so one already in the room does not collide with itself.
bool solapaAlguna(const Recinto& recinto, const Abertura& abertura)
{
    return std::any_of(recinto.aberturas.begin(), recinto.aberturas.end(),
                       [&](const Abertura& otra) { return otra.id != abertura.id && seSolapan(otra, abertura); });
}

// Fits the opening's width and place into its wall, when its face is a wall of the outline.
void ajustarAlMuro(Abertura& abertura, const Recinto& recinto)
{
    for (const Acustica::Muro& muro : Acustica::muros(recinto)) {
        if (muro.cara.id != abertura.cara)
            continue;
        const double largo = std::hypot(muro.hasta.x - muro.desde.x, muro.hasta.y - muro.desde.y);
        // The width is settled first because the corner limit below depends on it. On a 4 m wall a
        // width of 5 becomes 3.9, and the distance to the corner then becomes 0.05, leaving 5 cm
        // at both ends.
        abertura.ancho = std::min(std::max(largo - 0.1, 0.3), std::max(abertura.ancho, 0.3));
        abertura.aLaEsquina = std::min(std::max(largo - abertura.ancho - 0.05, 0.05), std::max(abertura.aLaEsquina, 0.05));
        return;
    }
}

// Height first, then, for an opening in a wall, its top against the ceiling of a room
// that has one; a skylight opens in the ceiling itself.
std::optional<QString> faltaDeAltura(const Abertura& abertura, const Recinto& recinto)
{
    // Written as a negated comparison after the finite test, so zero, negative, infinite and NaN
    // heights all end here.
    if (!std::isfinite(abertura.alto) || !(abertura.alto > 0))
        return Idioma::traducir(QStringLiteral("La abertura necesita una altura mayor que cero."));
    if (!std::isfinite(abertura.alfeizar) || !std::isfinite(abertura.ancho) || !std::isfinite(abertura.aLaEsquina))
        return Idioma::traducir(QStringLiteral("La medida no es un número."));
    // The 1e-9 m of slack keeps rounding in the sum from refusing an opening whose top is level
    // with the ceiling. A room height of zero or less means there is no ceiling to check against.
    if (abertura.tipo != Abertura::Tipo::domo && recinto.alto > 0 && abertura.alfeizar + abertura.alto > recinto.alto + 1e-9)
        return Idioma::formato(QStringLiteral("El alféizar más la altura pasan del techo (%@)."),
                               {Formato::m(recinto.alto, 2)});
    return std::nullopt;
}

} // namespace

Abertura aberturaDeTipo(Abertura::Tipo tipo)
{
    Abertura a;
    a.tipo = tipo;
    // The face stays empty until a drop takes it from the snapped wall.
    a.cara.clear();
    a.aLaEsquina = 0;
    switch (tipo) {
    case Abertura::Tipo::ventana:
        a.ancho = 1.2, a.alto = 1.5, a.alfeizar = 0.9, a.material = QStringLiteral("vidrio");
        break;
    case Abertura::Tipo::puerta:
        a.ancho = 0.9, a.alto = 2.1, a.alfeizar = 0, a.material = QStringLiteral("puerta-madera");
        break;
    case Abertura::Tipo::vano:
        a.ancho = 1.0, a.alto = 2.1, a.alfeizar = 0, a.material = QStringLiteral("vano");
        break;
    case Abertura::Tipo::domo:
        a.ancho = 1.0, a.alto = 1.0, a.alfeizar = 2.0, a.material = QStringLiteral("vidrio");
        break;
    }
    return a;
}

std::optional<double> pasoDeImanes(bool imanAMuros, bool imanARejilla)
{
    return imanAMuros && imanARejilla ? std::optional<double>(0.1) : std::nullopt;
}

bool seSolapan(const Abertura& a, const Abertura& b)
{
    // Heights are not compared, so two openings one above the other on the same face count as
    // overlapping. The millimetre lets neighbours touch: with one from 1.0 to 2.2 m, another
    // starting at 2.2 is accepted and one starting at 2.19 overlaps.
    return a.cara == b.cara && a.aLaEsquina < b.aLaEsquina + b.ancho - 0.001
        && b.aLaEsquina < a.aLaEsquina + a.ancho - 0.001;
}

bool seEncima(const QUuid& id, const Recinto& recinto)
{
    const Abertura* a = buscar(recinto, id);
    return a && solapaAlguna(recinto, *a);
}

namespace {

// Shared by the preview and the real drop, so both apply the same snapping and overlap rules. It
// leaves the height check to its callers, which lets them tell a silent refusal from one with a
// reason.
std::optional<Abertura> colocada(const Recinto& recinto, const Abertura& nueva, const Punto& en,
                                 std::optional<double> paso, QString* nombreDelMuro = nullptr)
{
    if (!std::isfinite(en.x) || !std::isfinite(en.y))
        return std::nullopt;
    const std::optional<Geometria::Imantada> iman = Geometria::imantarAbertura(en, nueva.ancho, recinto, paso);
    if (!iman)
        return std::nullopt;
    Abertura a = nueva;
    // The fresh id makes the overlap test compare the copy with every opening in the room, even
    // when `nueva` was copied from one of them.
    a.id = QUuid::createUuid();
    a.cara = iman->cara;
    a.aLaEsquina = iman->aLaEsquina;
    // A skylight sits at the top of the room it is placed in, whatever its height.
    if (a.tipo == Abertura::Tipo::domo && recinto.alto > 0 && a.alfeizar + a.alto > recinto.alto) {
        // Height is cut before the sill is derived from it, so the sill cannot go below zero.
        // Under a 2.4 m ceiling the default skylight (sill 2.0, height 1.0) keeps its height and
        // gets a sill of 1.4.
        a.alto = std::min(a.alto, recinto.alto);
        a.alfeizar = recinto.alto - a.alto;
    }
    if (solapaAlguna(recinto, a))
        return std::nullopt;
    if (nombreDelMuro)
        *nombreDelMuro = iman->nombreDelMuro;
    return a;
}

} // namespace

bool aberturaCabe(const Recinto& recinto, const Abertura& nueva, const Punto& en, std::optional<double> paso)
{
    const std::optional<Abertura> a = colocada(recinto, nueva, en, paso);
    return a && !faltaDeAltura(*a, recinto);
}

std::variant<AberturaPuesta, Rechazo> soltarAbertura(const Recinto& recinto, const Abertura& nueva, const Punto& en,
                                                     std::optional<double> paso)
{
    QString muro;
    const std::optional<Abertura> a = colocada(recinto, nueva, en, paso, &muro);
    if (!a)
        return Rechazo{};
    if (std::optional<QString> falta = faltaDeAltura(*a, recinto))
        return Rechazo{*falta};
    AberturaPuesta puesta{recinto, *a, {}, {}};
    puesta.recinto.aberturas.push_back(*a);
    puesta.titulo = Idioma::formato(QStringLiteral("%@ en el %@"), {Idioma::traducir(Abertura::nombre(a->tipo)), Idioma::enMedioDeFrase(Idioma::traducir(muro))});
    puesta.detalle = Formato::medidas({a->ancho, a->alto}, 2);
    return puesta;
}

// Width, face and distance to the corner are kept; height, sill and material come from the new
// kind's defaults. Nothing is checked against the room here.
Abertura conTipo(Abertura abertura, Abertura::Tipo tipo)
{
    const Abertura d = aberturaDeTipo(tipo);
    abertura.tipo = tipo;
    abertura.alto = d.alto;
    abertura.alfeizar = d.alfeizar;
    abertura.material = d.material;
    return abertura;
}

Abertura conAlfeizar(Abertura abertura, double alfeizar)
{
    // NaN fails the first comparison and infinity the second, so both become 0 like a negative
    // sill.
    abertura.alfeizar = alfeizar >= 0 && std::isfinite(alfeizar) ? alfeizar : 0;
    return abertura;
}

std::variant<Recinto, Rechazo> cambiarAbertura(const Recinto& recinto, const QUuid& id,
                                               const std::function<void(Abertura&)>& cambio)
{
    Recinto r = recinto;
    auto i = std::find_if(r.aberturas.begin(), r.aberturas.end(), [&](const Abertura& a) { return a.id == id; });
    if (i == r.aberturas.end())
        return Rechazo{};
    cambio(*i);
    // This has to come before the fit into the wall: `std::min` and `std::max` do not filter out
    // NaN, so a width that is not a number must be refused first.
    if (std::optional<QString> falta = faltaDeAltura(*i, r))
        return Rechazo{*falta};
    ajustarAlMuro(*i, r);
    // Compared after the fit, so a change that the fit undoes counts as none, such as pushing an
    // opening already 0.05 m from the corner further towards it.
    if (r == recinto || seEncima(id, r))
        return Rechazo{};
    return r;
}

std::optional<Recinto> quitarAbertura(const Recinto& recinto, const QUuid& id)
{
    if (!buscar(recinto, id))
        return std::nullopt;
    Recinto r = recinto;
    std::erase_if(r.aberturas, [&](const Abertura& a) { return a.id == id; });
    return r;
}

QString tituloDeAberturaQuitada(Abertura::Tipo tipo)
{
    return Idioma::formato(QStringLiteral("Quitó la %@"), {Idioma::enMedioDeFrase(Idioma::traducir(Abertura::nombre(tipo)))});
}

} // namespace Medicion
