/*
 * Draws and reshapes the room's outline. While drawing, clicDeTrazo turns each click into a
 * snapped corner, a closing signal or nothing, and cerrarTrazo then turns the collected corners
 * into a room. aplicarForma rebuilds the room in another shape, while agregarPunto and quitarPunto
 * edit single corners. The operations take the room as const and return a new one, so a refusal
 * leaves the caller's room as it was. Rebuilt rooms take their materials from the old faces
 * through materialesLlevados.
 */
#include "Negocio/Medicion/Trazo.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Anclas.h"
#include "Dominio/Geometria/Edicion.h"
#include "Dominio/Geometria/Limites.h"
#include "Dominio/Geometria/Rejilla.h"
#include "Dominio/Pasos/Plantilla.h"

#include <cmath>
#include <numbers>

namespace Medicion {

namespace {

// The step must not be zero. clicDeTrazo passes angles in radians.
double aPaso(double valor, double paso)
{
    return std::round(valor / paso) * paso;
}

bool finito(const Punto& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Cara cara(const QString& id, const QString& nombre, Cara::Tipo tipo, const QString& material)
{
    Cara c;
    c.id = id;
    c.nombre = nombre;
    c.tipo = tipo;
    c.material = material;
    c.montaje = Montaje::directo();
    return c;
}

// Both callers add the walls first, so floor and ceiling come last and wall k of carasDeMuros sits
// at index k - 1.
void agregarPisoYTecho(std::vector<Cara>& caras, const MaterialesLlevados& m)
{
    caras.push_back(cara(QStringLiteral("piso"), QStringLiteral("Piso"), Cara::Tipo::piso, m.piso));
    caras.push_back(cara(QStringLiteral("techo"), QStringLiteral("Techo"), Cara::Tipo::techo, m.techo));
}

// A room with only what a rebuilt room carries over.
Recinto reconstruido(const Recinto& de, FormaDelRecinto forma)
{
    // Openings, cotas and loudspeakers are not copied; the callers put back the loudspeakers they
    // keep.
    Recinto r;
    r.forma = forma;
    r.alto = de.alto;
    r.escucha = de.escucha;
    r.sistema = SistemaDeBocinas::estereo;
    return r;
}

} // namespace

ClicDeTrazo clicDeTrazo(const std::vector<Punto>& trazo, const Punto& en, bool mayus, const OpcionesDeTrazo& opciones)
{
    if (!finito(en))
        return {};
    Punto p = en;
    // The first corner has no previous one to measure from, so the point itself snaps to the grid.
    // Later corners snap their distance from the last corner instead.
    if (trazo.empty()) {
        if (opciones.imanARejilla)
            p = Geometria::aLaRejilla(p);
        if (!Geometria::cabeEnUnaSala({p}))
            return {};
        return {p, false};
    }
    const Punto a = trazo.back();
    double dx = p.x - a.x, dy = p.y - a.y;
    double distancia = std::hypot(dx, dy);
    double direccion = std::atan2(dy, dx);
    // Shift wins over the 15° option and gives 90° steps. From (0, 0), a click at (3, 0.5) lies at
    // about 9.5°: it becomes 15° with the option and 0° with shift.
    if (mayus || opciones.angulosDe15)
        direccion = aPaso(direccion, mayus ? std::numbers::pi / 2 : std::numbers::pi / 12);
    if (opciones.imanARejilla)
        distancia = Geometria::aLaRejilla(distancia);
    // Without any aid the click is kept exactly, with no rounding from going through angle and
    // distance.
    if (mayus || opciones.angulosDe15 || opciones.imanARejilla)
        p = Punto{a.x + distancia * std::cos(direccion), a.y + distancia * std::sin(direccion)};
    // Tested on the snapped point, not the raw click. From three corners on, landing within 0.25
    // of the first one closes the outline and adds no corner.
    if (trazo.size() >= 3 && std::hypot(p.x - trazo.front().x, p.y - trazo.front().y) < 0.25)
        return {std::nullopt, true};
    // A corner that would make an outline no room has is not taken.
    auto conEl = trazo;
    conEl.push_back(p);
    if (!Geometria::cabeEnUnaSala(conEl))
        return {};
    return {p, false};
}

// The first face of each type decides. The flags record that a type was seen, so later faces of
// that type cannot override it; types that are absent keep the defaults set here.
MaterialesLlevados materialesLlevados(const Recinto& recinto, const QString& materialDeMuro)
{
    MaterialesLlevados m{materialDeMuro, QStringLiteral("duela"), QStringLiteral("tablaroca-13")};
    bool muro = false, piso = false, techo = false;
    for (const Cara& c : recinto.caras) {
        if (c.tipo == Cara::Tipo::muro && !muro) {
            m.muro = c.material;
            muro = true;
        } else if (c.tipo == Cara::Tipo::piso && !piso) {
            m.piso = c.material;
            piso = true;
        } else if (c.tipo == Cara::Tipo::techo && !techo) {
            m.techo = c.material;
            techo = true;
        }
    }
    return m;
}

// Ids and names count from 1: three walls give muro-1 to muro-3, then piso and techo.
std::vector<Cara> carasDeMuros(qint64 muros, const MaterialesLlevados& materiales)
{
    std::vector<Cara> caras;
    for (qint64 k = 1; k <= muros; ++k)
        caras.push_back(cara(QStringLiteral("muro-%1").arg(k), Idioma::formato(QStringLiteral("Muro %lld"), {k}),
                             Cara::Tipo::muro, materiales.muro));
    agregarPisoYTecho(caras, materiales);
    return caras;
}

std::vector<Cara> carasDeRectangulo(const MaterialesLlevados& materiales)
{
    std::vector<Cara> caras;
    for (auto [id, nombre] : {std::pair{"norte", "Muro norte"}, {"este", "Muro este"}, {"sur", "Muro sur"},
                              {"oeste", "Muro oeste"}})
        caras.push_back(cara(QString::fromUtf8(id), QString::fromUtf8(nombre), Cara::Tipo::muro, materiales.muro));
    agregarPisoYTecho(caras, materiales);
    return caras;
}

// Drops points that are not finite and repeats in a row, then trailing points equal to the first,
// since the outline closes by itself: A, A, B, C, A becomes A, B, C. Equal points that are not
// neighbours stay.
std::vector<Punto> esquinasDelTrazo(const std::vector<Punto>& trazo)
{
    std::vector<Punto> esquinas;
    for (const Punto& p : trazo)
        if (finito(p) && (esquinas.empty() || !(esquinas.back() == p)))
            esquinas.push_back(p);
    while (esquinas.size() > 1 && esquinas.back() == esquinas.front())
        esquinas.pop_back();
    return esquinas;
}

std::variant<Recinto, Rechazo> cerrarTrazo(const Recinto& recinto, const std::vector<Punto>& trazo,
                                           const QString& materialDeMuro)
{
    // Cleaned before counting, so a corner clicked twice does not help reach the minimum of three.
    const std::vector<Punto> esquinas = esquinasDelTrazo(trazo);
    if (esquinas.size() < 3)
        return Rechazo{Idioma::traducir(QStringLiteral("Un recinto necesita al menos tres puntos."))};
    // A crossing outline would make every area and volume after it wrong.
    if (Geometria::seCruza(esquinas))
        return Rechazo{Idioma::traducir(QStringLiteral("Los muros se cruzan: traza el contorno sin cruzarlo."))};

    Recinto r = reconstruido(recinto, FormaDelRecinto::aMano);
    // Corners are put in clockwise order whichever way they were drawn, before the wall faces are
    // made from their count.
    r.vertices = Geometria::enSentidoDelReloj(esquinas);
    r.caras = carasDeMuros(qint64(r.vertices.size()), materialesLlevados(recinto, materialDeMuro));
    // Every loudspeaker is kept, whereas aplicarForma drops those outside its new outline.
    r.bocinas = recinto.bocinas;
    return r;
}

QString tituloDeTrazoCerrado(qint64 muros)
{
    return Idioma::formato(QStringLiteral("Cerró el recinto · %lld muros"), {muros});
}

QString detalleDeTrazoCerrado(const Recinto& cerrado)
{
    return Formato::m2(Acustica::areaEnPlanta(cerrado.vertices), 1);
}

// None means the shape is already in force. Size and materials are read from the old room, because
// the rebuilt one starts without vertices or faces.
std::optional<Recinto> aplicarForma(const Recinto& recinto, FormaDelRecinto forma, const QString& materialDeMuro)
{
    if (recinto.forma == forma)
        return std::nullopt;
    const MaterialesLlevados materiales = materialesLlevados(recinto, materialDeMuro);
    const double largo = recinto.largo(), ancho = recinto.ancho();
    Recinto r = reconstruido(recinto, forma);
    // A freehand room starts with no corners and no walls, only floor and ceiling; cerrarTrazo
    // adds the walls once the outline is drawn.
    if (forma == FormaDelRecinto::aMano) {
        std::vector<Cara> caras;
        agregarPisoYTecho(caras, materiales);
        r.caras = caras;
    } else {
        // The same rooms a new project starts from, at least 2 m (3 m for an L) a side.
        const double minimo = forma == FormaDelRecinto::rectangulo ? 2 : 3;
        Plantilla plantilla;
        plantilla.forma = forma;
        // A side of 1.5 m becomes 2 for a rectangle and 3 for an L.
        plantilla.largo = largo <= minimo ? minimo : largo;
        plantilla.ancho = ancho <= minimo ? minimo : ancho;
        plantilla.alto = recinto.alto;
        plantilla.muros = materiales.muro;
        plantilla.piso = materiales.piso;
        plantilla.techo = materiales.techo;
        const Recinto hecho = plantilla.recinto();
        r.vertices = hecho.vertices;
        r.caras = hecho.caras;
    }
    // With no outline yet there is no inside to test, so all the loudspeakers stay.
    for (const Bocina& b : recinto.bocinas)
        if (r.vertices.empty() || Acustica::adentro(Punto{b.x, b.y}, r.vertices))
            r.bocinas.push_back(b);
    return r;
}

QString tituloDeForma(FormaDelRecinto forma)
{
    return Idioma::formato(QStringLiteral("Forma: %@"), {Idioma::traducir(nombre(forma))});
}

// Tells whether a change of shape would discard work. Fewer than three corners is no room yet. A
// freehand outline or an opening counts as work, and so does a corner count other than the shape's
// own: a rectangle with an added point has 5 instead of 4.
bool cambiarDeFormaPierde(const Recinto& recinto)
{
    const std::size_t n = recinto.vertices.size();
    if (n < 3)
        return false;
    if (recinto.forma == FormaDelRecinto::aMano || !recinto.aberturas.empty())
        return true;
    if (recinto.forma == FormaDelRecinto::rectangulo)
        return n != 4;
    return recinto.forma == FormaDelRecinto::enL && n != 6;
}

std::optional<Recinto> agregarPunto(const Recinto& recinto, qint64 enMuro, const Punto& en)
{
    if (!finito(en))
        return std::nullopt;
    std::optional<Recinto> r = Geometria::insertarVertice(recinto, enMuro, en);
    if (!r)
        return std::nullopt;
    // The new corner comes right after the wall's starting one, hence enMuro + 1; the cotas are
    // adjusted to the longer outline.
    r->cotas = Geometria::trasInsertarVertice(std::move(r->cotas), enMuro + 1);
    return r;
}

QString tituloDePuntoAgregado(qint64 muros)
{
    return Idioma::formato(QStringLiteral("Agregó un punto · %lld muros"), {muros});
}

std::variant<Recinto, Rechazo> quitarPunto(const Recinto& recinto, qint64 indice)
{
    std::optional<Recinto> r = Geometria::quitarVertice(recinto, indice);
    // The message follows the corner count: a triangle cannot lose a point, while a larger outline
    // was refused because it would collapse.
    if (!r)
        return Rechazo{Idioma::traducir(recinto.vertices.size() < 4
                                            ? QStringLiteral("Un recinto necesita al menos tres puntos.")
                                            : QStringLiteral("Sin ese punto el recinto se aplasta."))};
    // The removed corner is read from the original room, as the new outline no longer has it.
    r->cotas = Geometria::trasQuitarVertice(std::move(r->cotas), indice, recinto.vertices[std::size_t(indice)]);
    return *r;
}

QString tituloDePuntoQuitado(qint64 muros)
{
    return Idioma::formato(QStringLiteral("Quitó un punto · %lld muros"), {muros});
}

// Faces, shape and height survive, so materialesLlevados can still find the old materials when a
// new outline is closed.
Recinto borrarRecinto(const Recinto& recinto)
{
    Recinto r = recinto;
    r.vertices.clear();
    r.aberturas.clear();
    r.bocinas.clear();
    r.escucha.reset();
    r.cotas.clear();
    return r;
}

} // namespace Medicion
