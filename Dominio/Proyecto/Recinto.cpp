/*
 * Reads, writes and hashes a room, and derives its length and width from the outline. Reading
 * first builds the whole room and then checks its list lengths and measures against the geometry
 * limits, throwing a read error at the first one that fails. Writing does not repeat those checks,
 * and neither does building a room in memory, so they hold only for rooms that came through the
 * reader.
 */
#include "Dominio/Proyecto/Recinto.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Limites.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance between the smallest and largest coordinate along one axis, chosen by a pointer to
// member. An L-shaped outline with x values 0, 4, 4, 2, 2, 0 gives 4: the extent of the bounding
// box, not the length of a wall.
double extension(const std::vector<Punto>& puntos, double Punto::*eje)
{
    // Without points minmax_element returns the end iterator twice, which must not be
    // dereferenced.
    if (puntos.empty())
        return 0;
    const auto [menor, mayor] = std::minmax_element(puntos.begin(), puntos.end(),
                                                    [eje](const Punto& a, const Punto& b) { return a.*eje < b.*eje; });
    return (*mayor).*eje - (*menor).*eje;
}

// Never returns: it always throws, naming the value and the JSON key it belongs to.
[[noreturn]] void rehusarMedida(double valor, const char* donde)
{
    throw Json::ErrorDeLectura{
        Idioma::formato(QStringLiteral("El recinto tiene una medida que ninguna sala tiene: %@ m en «%@»."),
                        {QString::asprintf("%g", valor), QString::fromUtf8(donde)})};
}

// The limit applies to both signs and is itself allowed. The negated comparison also refuses NaN,
// which would slip through a plain "greater than".
void comprobarMedida(double valor, double maxima, const char* donde)
{
    if (!(std::abs(valor) <= maxima))
        rehusarMedida(valor, donde);
}

// A list exactly as long as the limit passes.
template <class T>
void comprobarCuantos(const std::vector<T>& lista, qsizetype maximo, const char* donde)
{
    if (qsizetype(lista.size()) <= maximo)
        return;
    throw Json::ErrorDeLectura{
        Idioma::formato(QStringLiteral("El recinto tiene %lld elementos en «%@»; una sala no pasa de %lld."),
                        {qint64(lista.size()), QString::fromUtf8(donde), qint64(maximo)})};
}

// Sizes far beyond any room only come from a damaged or hostile file; every later
// computation (modes, areas, grids, the drawing of the walls) would run away on them.
void comprobarMedidas(const Recinto& r)
{
    using namespace Geometria;
    // Counts come first, so the loops below run over lists of bounded length.
    comprobarCuantos(r.vertices, verticesMaximos, "vertices");
    comprobarCuantos(r.caras, 4 * verticesMaximos, "caras");
    comprobarCuantos(r.aberturas, 4 * verticesMaximos, "aberturas");
    comprobarCuantos(r.bocinas, verticesMaximos, "bocinas");
    comprobarCuantos(r.cotas, 4 * verticesMaximos, "cotas");
    for (const Punto& v : r.vertices) {
        comprobarMedida(v.x, coordenadaMaxima, "vertices");
        comprobarMedida(v.y, coordenadaMaxima, "vertices");
    }
    // Checked apart from the coordinates because two corners on opposite sides of the origin can
    // each be within the limit and still lie up to twice that far apart.
    for (const double lado : {r.largo(), r.ancho()})
        comprobarMedida(lado, extensionMaxima, "vertices");
    // Once it has an outline a room has a height: none, a negative one or one lower than
    // any room would give no, a negative or a vanishing volume, and every design figure
    // would read as met over no bands. The blank room a project starts with has neither yet.
    const bool enBlanco = r.alto == 0 && r.vertices.empty();
    // Zero height passes only while there are no vertices. A room with corners and height 0 is
    // refused, and so is one without corners whose height is above 0 but below the minimum. NaN
    // fails the comparison and is refused as well.
    if (!enBlanco && !(r.alto >= alturaMinima))
        rehusarMedida(r.alto, "alto");
    comprobarMedida(r.alto, alturaMaxima, "alto");
    for (const Bocina& b : r.bocinas) {
        comprobarMedida(b.x, coordenadaMaxima, "bocinas");
        comprobarMedida(b.y, coordenadaMaxima, "bocinas");
        comprobarMedida(b.z, alturaMaxima, "bocinas");
    }
    // The listening point is a plan point, so it has no height to check.
    if (r.escucha) {
        comprobarMedida(r.escucha->x, coordenadaMaxima, "escucha");
        comprobarMedida(r.escucha->y, coordenadaMaxima, "escucha");
    }
    for (const Abertura& a : r.aberturas)
        for (double medida : {a.ancho, a.alto, a.alfeizar, a.aLaEsquina})
            comprobarMedida(medida, coordenadaMaxima, "aberturas");
}

} // namespace

// Worked out from the vertices on each call, so it follows any change to the outline; nothing is
// cached.
double Recinto::largo() const { return extension(vertices, &Punto::x); }
double Recinto::ancho() const { return extension(vertices, &Punto::y); }
bool Recinto::cerrado() const { return vertices.size() > 2; }

QJsonObject Recinto::aJson(const Recinto& r)
{
    return Json::aObjeto(r);
}

void Recinto::escribir(Json::Escritor& e, const Recinto& r)
{
    e.abrirObjeto();
    e.clave("aberturas").registros(r.aberturas);
    e.clave("alto").numero(r.alto);
    e.clave("bocinas").registros(r.bocinas);
    e.clave("caras").registros(r.caras);
    e.clave("cotas").registros(r.cotas);
    // The listening point, the name and the origin of the name are left out when absent, while the
    // lists are written even when empty.
    if (r.escucha)
        e.clave("escucha").registro(*r.escucha);
    e.clave("forma").texto(Json::textoDeCaso(r.forma));
    if (r.nombre)
        e.clave("nombre").texto(*r.nombre);
    if (r.nombreDelPrograma)
        e.clave("nombreDelPrograma").booleano(*r.nombreDelPrograma);
    e.clave("sistema").texto(Json::textoDeCaso(r.sistema));
    e.clave("vertices").registros(r.vertices);
    e.cerrarObjeto();
}

Recinto Recinto::deJson(const QJsonObject& o)
{
    Recinto r;
    r.forma = Json::caso<FormaDelRecinto>(o, QStringLiteral("forma"));
    r.vertices = Json::registrosDe<Punto>(o, QStringLiteral("vertices"));
    r.alto = Json::numero(o, QStringLiteral("alto"));
    r.caras = Json::registrosDe<Cara>(o, QStringLiteral("caras"));
    r.aberturas = Json::registrosOpcionalesDe<Abertura>(o, QStringLiteral("aberturas"));
    r.bocinas = Json::registrosOpcionalesDe<Bocina>(o, QStringLiteral("bocinas"));
    r.escucha = Json::registroOpcional<Punto>(o, QStringLiteral("escucha"));
    r.sistema = Json::casoOpcional<SistemaDeBocinas>(o, QStringLiteral("sistema")).value_or(SistemaDeBocinas::estereo);
    r.cotas = Json::registrosOpcionalesDe<Cota>(o, QStringLiteral("cotas"));
    r.nombre = Json::textoOpcional(o, QStringLiteral("nombre"));
    r.nombreDelPrograma = Json::booleanoOpcional(o, QStringLiteral("nombreDelPrograma"));
    // Runs last because the checks need the finished room: the height rule, for one, depends on
    // whether there are vertices. Since it throws, no caller receives a room that failed.
    comprobarMedidas(r);
    return r;
}

size_t qHash(const Recinto& r, size_t semilla)
{
    // Vertices compare in order, so the same outline begun at another corner is a different room.
    return Hash::campos(semilla, r.forma, r.vertices, r.alto, r.caras, r.aberturas, r.bocinas, r.escucha, r.sistema,
                        r.cotas, r.nombre, r.nombreDelPrograma);
}
