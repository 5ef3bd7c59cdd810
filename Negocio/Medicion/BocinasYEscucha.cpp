/*
 * Each action on the room works on a copy and returns it with the title and detail to record, or
 * returns nothing when the action cannot apply; the room passed in is never written. Points given
 * for a loudspeaker or the listener pass through `puntoEnElPiso`, so a refused point ends the edit
 * before anything is built. The list from `papeles` sets which roles are missing, which comes next
 * and how the loudspeakers are ordered. Changes to one existing loudspeaker go through
 * `cambiarBocina`, which holds the shared checks.
 */
#include "Negocio/Medicion/BocinasYEscucha.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Colocacion.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Rejilla.h"
#include "Dominio/Json/Casos.h"

#include <algorithm>
#include <cmath>

namespace Medicion {

namespace {

QString etiqueta(Bocina::Letra letra)
{
    return Idioma::traducir(Bocina::nombre(letra));
}

// Points into the room's own vector, so the pointer is good only until a loudspeaker is added or
// removed.
Bocina* primera(Recinto& recinto, Bocina::Letra letra)
{
    auto i = std::find_if(recinto.bocinas.begin(), recinto.bocinas.end(), [&](const Bocina& b) { return b.letra == letra; });
    return i == recinto.bocinas.end() ? nullptr : &*i;
}

// A letter outside `orden` gives `orden.size()`: with {a, b, c}, c gives 2 and sub gives 3.
// `cambiarSistema` reads that value as "not in the system", and the sort in `ponerBocina` puts
// such letters last.
std::size_t lugarEnElSistema(Bocina::Letra letra, const std::vector<Bocina::Letra>& orden)
{
    return std::size_t(std::find(orden.begin(), orden.end(), letra) - orden.begin());
}

} // namespace

// Letters not named here count as satellites, so a front or subwoofer letter added to the enum
// needs its own case.
Bocina::Rango rangoPorDefecto(Bocina::Letra letra)
{
    switch (letra) {
    case Bocina::Letra::a:
    case Bocina::Letra::b:
    case Bocina::Letra::c:
        return Bocina::Rango::amplio;
    case Bocina::Letra::sub:
        return Bocina::Rango::sub;
    default:
        return Bocina::Rango::satelite;
    }
}

QString salidaPorDefecto(Bocina::Letra letra)
{
    return Idioma::formato(QStringLiteral("Salida %lld"), {qint64(Bocina::canal(letra))});
}

QString nombreDeRango(Bocina::Rango rango)
{
    switch (rango) {
    case Bocina::Rango::amplio: return QStringLiteral("Amplio rango");
    case Bocina::Rango::satelite: return QStringLiteral("Satélite");
    case Bocina::Rango::sub: return QStringLiteral("Subwoofer");
    }
    // Reached only by a value outside the cases above. The texts are returned untranslated;
    // `cambiarRango` translates them.
    return {};
}

std::optional<EdicionDeRecinto> cambiarSistema(const Recinto& recinto, SistemaDeBocinas sistema)
{
    if (recinto.sistema == sistema)
        return std::nullopt;
    const std::vector<Bocina::Letra> roles = papeles(sistema);
    EdicionDeRecinto e{recinto, {}, QStringLiteral("bocinas")};
    e.recinto.sistema = sistema;
    std::erase_if(e.recinto.bocinas, [&](const Bocina& b) { return lugarEnElSistema(b.letra, roles) == roles.size(); });
    // Erasing can only shrink the copy, so the difference is never negative: from 5 loudspeakers
    // with 3 kept it is 2 and the title ends in " · quitó 2 bocinas"; with 0 nothing is added.
    const qint64 quitadas = qint64(recinto.bocinas.size() - e.recinto.bocinas.size());
    e.titulo = Idioma::formato(QStringLiteral("Pasó a %@"), {Idioma::traducir(Json::textoDeCaso(sistema))});
    if (quitadas == 1)
        e.titulo += Idioma::traducir(QStringLiteral(" · quitó 1 bocina"));
    else if (quitadas > 1)
        e.titulo += Idioma::formato(QStringLiteral(" · quitó %lld bocinas"), {quitadas});
    return e;
}

std::vector<Bocina::Letra> papelesQueFaltan(const Recinto& recinto)
{
    std::vector<Bocina::Letra> faltan;
    for (Bocina::Letra letra : papeles(recinto.sistema))
        if (std::none_of(recinto.bocinas.begin(), recinto.bocinas.end(), [&](const Bocina& b) { return b.letra == letra; }))
            faltan.push_back(letra);
    return faltan;
}

// A picked role that is already placed, or is not in the system, is passed over without an error.
std::optional<Bocina::Letra> papelQueSigue(const Recinto& recinto, std::optional<Bocina::Letra> papelElegido)
{
    const std::vector<Bocina::Letra> faltan = papelesQueFaltan(recinto);
    if (faltan.empty())
        return std::nullopt;
    if (papelElegido && std::find(faltan.begin(), faltan.end(), *papelElegido) != faltan.end())
        return papelElegido;
    return faltan.front();
}

std::optional<Punto> puntoEnElPiso(const Recinto& recinto, const Punto& en, bool imanARejilla)
{
    // Finiteness is tested first, so the polygon test never sees NaN or infinity.
    if (!std::isfinite(en.x) || !std::isfinite(en.y) || !Acustica::adentro(en, recinto.vertices))
        return std::nullopt;
    if (!imanARejilla)
        return en;
    return Geometria::aLaRejilla(en);
}

std::optional<BocinaPuesta> ponerBocina(const Recinto& recinto, const Punto& en, std::optional<Bocina::Letra> papelElegido,
                                        std::optional<Bocina::Rango> rangoNuevo, bool imanARejilla)
{
    const std::optional<Punto> p = puntoEnElPiso(recinto, en, imanARejilla);
    if (!p)
        return std::nullopt;
    // The detail holds the point after snapping, which is where the loudspeaker ends up. The title
    // waits for the branch taken below.
    BocinaPuesta puesta{{recinto, {}, Formato::punto(p->x, p->y)}, std::nullopt};
    Recinto& r = puesta.edicion.recinto;
    const std::optional<Bocina::Letra> letra = papelQueSigue(recinto, papelElegido);
    if (!letra) {
        // Guards the dereference below: with no loudspeakers `min_element` would return the end.
        if (r.bocinas.empty())
            return std::nullopt;
        // Distance is on the plan only, height ignored; on a tie the earlier one in the list
        // moves.
        auto cercana = std::min_element(r.bocinas.begin(), r.bocinas.end(), [&](const Bocina& a, const Bocina& b) {
            return std::hypot(a.x - p->x, a.y - p->y) < std::hypot(b.x - p->x, b.y - p->y);
        });
        cercana->x = p->x;
        cercana->y = p->y;
        puesta.edicion.titulo = Idioma::formato(QStringLiteral("Movió la bocina %@"), {Idioma::traducir(Bocina::nombre(cercana->letra))});
        return puesta;
    }
    Bocina b;
    b.letra = *letra;
    b.x = p->x;
    b.y = p->y;
    b.z = 1.2;
    b.orientacion = 0;
    b.salida = salidaPorDefecto(*letra);
    b.rango = rangoNuevo.value_or(rangoPorDefecto(*letra));
    // Without a crossover of its own, a satellite has its bands below 80 Hz masked by
    // `enmascararPorRango`.
    b.corte.reset();
    r.bocinas.push_back(b);
    const std::vector<Bocina::Letra> orden = papeles(r.sistema);
    // Keeps the list in system order whatever the order of placing: a, c and then b becomes a, b,
    // c when the system lists them so. Being stable, it leaves loudspeakers of the same letter in
    // their order, and `primera` depends on which comes first.
    std::stable_sort(r.bocinas.begin(), r.bocinas.end(), [&](const Bocina& x, const Bocina& y) {
        return lugarEnElSistema(x.letra, orden) < lugarEnElSistema(y.letra, orden);
    });
    puesta.edicion.titulo = Idioma::formato(QStringLiteral("Puso la bocina %@"), {etiqueta(*letra)});
    puesta.nueva = letra;
    return puesta;
}

std::optional<Punto> lugarIdeal(const Recinto& recinto, Bocina::Letra letra)
{
    if (letra == Bocina::Letra::sub) {
        const std::optional<Colocacion::SubSugerido> sub = Colocacion::subSugerido(recinto);
        return sub ? std::optional<Punto>(sub->punto) : std::nullopt;
    }
    return Colocacion::ideal(letra, recinto);
}

std::optional<Punto> lugarConTecla(const Recinto& recinto, Bocina::Letra letra, bool imanARejilla)
{
    const std::vector<Punto>& v = recinto.vertices;
    // Fewer than three vertices enclose no floor; this also protects the reads of `v[0]` below.
    if (v.size() < 3)
        return std::nullopt;
    // Distance to the nearest wall as a segment, not an endless line. For a wall from (0, 0) to
    // (4, 0) and the point (5, 1), t is 20/16, clamped to 1, so the distance is taken to the
    // corner: about 1.41 instead of 1. A wall of no length uses t = 0, avoiding a division by
    // zero.
    const auto alMuro = [&](const Punto& p) {
        double menor = INFINITY;
        for (size_t i = 0; i < v.size(); ++i) {
            const Punto& a = v[i];
            const Punto& b = v[(i + 1) % v.size()];
            const double dx = b.x - a.x, dy = b.y - a.y, largo2 = dx * dx + dy * dy;
            const double t = largo2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / largo2, 0.0, 1.0) : 0;
            menor = std::min(menor, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
        }
        return menor;
    };
    const auto libre = [&](const Punto& p) {
        return Acustica::adentro(p, v) && alMuro(p) >= 0.25
               && std::none_of(recinto.bocinas.begin(), recinto.bocinas.end(), [&](const Bocina& b) {
                      // The tiny tolerance keeps rounding from refusing a point exactly at the
                      // separation.
                      return std::hypot(b.x - p.x, b.y - p.y) < separacionConTecla - 1e-9;
                  });
    };
    const auto enElPiso = [&](const Punto& p) { return imanARejilla ? Geometria::aLaRejilla(p) : p; };
    if (const auto ideal = lugarIdeal(recinto, letra); ideal && libre(enElPiso(*ideal)))
        return enElPiso(*ideal);
    double x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (const Punto& p : v) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Middle of the bounding box, which in an L-shaped room may lie off the floor; `libre` rejects
    // it then. With the magnet it is snapped first, so the whole steps added below stay on the
    // grid.
    const Punto medio = enElPiso(Punto{(x0 + x1) / 2, (y0 + y1) / 2});
    // Rings of grid points around the middle, nearest first.
    const double paso = Geometria::pasoDeRejilla;
    // Enough rings to cover the box from its middle: for 4 by 3 with a step of 0.1, 40 + 1 = 41.
    const int anillos = int(std::ceil(std::max(x1 - x0, y1 - y0) / paso)) + 1;
    for (int k = 0; k <= anillos; ++k) {
        std::optional<Punto> mejor;
        double distancia = INFINITY;
        for (int i = -k; i <= k; ++i)
            for (int j = -k; j <= k; ++j) {
                // Keeps only the border of the square, since the inside was tried by smaller k: 1
                // point for k = 0, 8 for k = 1, 16 for k = 2.
                if (std::max(std::abs(i), std::abs(j)) != k)
                    continue;
                const Punto p{medio.x + i * paso, medio.y + j * paso};
                const double d = std::hypot(i, j);
                // Within a ring, side middles beat corners: for k = 2, (2, 0) is 2 steps away and
                // (2, 2) about 2.83. The cheap comparison comes first, sparing the wall and
                // loudspeaker checks.
                if (d < distancia && libre(p)) {
                    mejor = p;
                    distancia = d;
                }
            }
        if (mejor)
            return mejor;
    }
    return std::nullopt;
}

std::optional<EdicionDeRecinto> cambiarBocina(const Recinto& recinto, Bocina::Letra letra, const QString& titulo,
                                              const std::function<void(Bocina&)>& cambio)
{
    EdicionDeRecinto e{recinto, titulo, QStringLiteral("bocinas")};
    Bocina* b = primera(e.recinto, letra);
    if (!b)
        return std::nullopt;
    // `cambio` must hold a callable, as an empty `std::function` throws here. It edits the copy,
    // so a result refused below leaves no trace.
    cambio(*b);
    if (!std::isfinite(b->x) || !std::isfinite(b->y) || !std::isfinite(b->z) || !std::isfinite(b->orientacion)
        || (b->corte && !std::isfinite(*b->corte)))
        return std::nullopt;
    if (e.recinto == recinto)
        return std::nullopt;
    return e;
}

void ponerCorte(Bocina& bocina, double hz)
{
    // `std::clamp` would let NaN through, hence the test. Infinity is clamped like other numbers:
    // 20 gives 30, and plus infinity gives 250.
    if (std::isnan(hz))
        return;
    bocina.corte = std::clamp(hz, 30.0, 250.0);
}

std::optional<EdicionDeRecinto> cambiarRango(const Recinto& recinto, Bocina::Letra letra, Bocina::Rango rango)
{
    const QString titulo = Idioma::formato(QStringLiteral("La bocina %@ es %@"),
                                           {etiqueta(letra), Idioma::enMedioDeFrase(Idioma::traducir(nombreDeRango(rango)))});
    // Choosing the range it already has is still an edit if a crossover was set, because that is
    // cleared; otherwise the room compares equal and nothing is returned.
    return cambiarBocina(recinto, letra, titulo, [&](Bocina& b) {
        b.rango = rango;
        b.corte.reset();
    });
}

QString tituloDeLugarIdeal(Bocina::Letra letra)
{
    return Idioma::formato(QStringLiteral("Llevó la bocina %@ a su lugar"), {etiqueta(letra)});
}

std::optional<EdicionDeRecinto> quitarBocina(const Recinto& recinto, Bocina::Letra letra)
{
    EdicionDeRecinto e{recinto, Idioma::formato(QStringLiteral("Quitó la bocina %@"), {etiqueta(letra)}),
                       QStringLiteral("recinto")};
    // Unlike `cambiarBocina`, which touches only the first, this takes out duplicates of the
    // letter too.
    if (std::erase_if(e.recinto.bocinas, [&](const Bocina& b) { return b.letra == letra; }) == 0)
        return std::nullopt;
    return e;
}

std::optional<EdicionDeRecinto> ponerEscucha(const Recinto& recinto, const Punto& en, bool imanARejilla)
{
    const std::optional<Punto> p = puntoEnElPiso(recinto, en, imanARejilla);
    if (!p)
        return std::nullopt;
    EdicionDeRecinto e{recinto, Idioma::traducir(QStringLiteral("Movió la escucha")), Formato::punto(p->x, p->y)};
    e.recinto.escucha = *p;
    return e;
}

std::optional<EdicionDeRecinto> asignarMaterial(const Recinto& recinto, const QString& cara, const QString& clave,
                                                const std::optional<Material>& delCatalogo)
{
    EdicionDeRecinto e{recinto, {}, QStringLiteral("material")};
    auto i = std::find_if(e.recinto.caras.begin(), e.recinto.caras.end(), [&](const Cara& c) { return c.id == cara; });
    if (i == e.recinto.caras.end())
        return std::nullopt;
    i->material = clave;
    // For a key the catalogue lacks, the face keeps its earlier mounting and the title shows the
    // key in place of the name.
    if (delCatalogo)
        i->montaje = delCatalogo->montaje;
    e.titulo = Idioma::formato(QStringLiteral("%@ en el %@"), {delCatalogo ? delCatalogo->nombre : clave, Idioma::enMedioDeFrase(Idioma::traducir(i->nombre))});
    return e;
}

} // namespace Medicion
