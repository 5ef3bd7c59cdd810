/*
 * Turns the separating element of an insulation job into JSON and back, and hashes it. Reading
 * fills a whole record first and then range-checks the area and, when there is one, the surface
 * mass, so a record with a rejected figure never reaches the caller. Writing makes no such check.
 * Optional fields are left out when absent, which lets a document that lacks them be read and
 * written again without gaining them.
 */
#include "Dominio/Proyecto/ElementoSeparador.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Rango.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Proyecto/Hash.h"

namespace {

// Figures no wall or slab has only come from a damaged or hostile file; the ratings,
// the prediction and the report would carry them.
void comprobar(double valor, const Rango& rango, const char* clave)
{
    // The limits come from the caller, so one function serves each checked field and `clave`
    // serves only to name the field in the message.
    if (rango.admite(valor))
        return;
    // The two `%@` take the value and the key in that order. `%g` keeps six significant digits, so
    // a refused area of 1234567 shows as 1.23457e+06 in «area».
    throw Json::ErrorDeLectura{
        Idioma::formato(QStringLiteral("El elemento separador tiene un valor que ningún muro ni losa tiene: %@ en «%@»."),
                        {QString::asprintf("%g", valor), QString::fromUtf8(clave)})};
}

} // namespace

QJsonObject ElementoSeparador::aJson(const ElementoSeparador& s)
{
    return Json::aObjeto(s);
}

void ElementoSeparador::escribir(Json::Escritor& e, const ElementoSeparador& s)
{
    e.abrirObjeto();
    if (s.alto)
        e.clave("alto").numero(*s.alto);
    e.clave("area").numero(s.area);
    e.clave("descripcion").texto(s.descripcion);
    // Tests presence, not truth: a stored false is still written, because "typed by the person"
    // and "not recorded" are different states.
    if (s.descripcionDelPrograma)
        e.clave("descripcionDelPrograma").booleano(*s.descripcionDelPrograma);
    e.clave("ductoCompartido").booleano(s.ductoCompartido);
    e.clave("fachadaContinua").booleano(s.fachadaContinua);
    e.clave("losaContinua").booleano(s.losaContinua);
    if (s.masa)
        e.clave("masa").numero(*s.masa);
    e.clave("nombre").texto(s.nombre);
    if (s.nombreDelPrograma)
        e.clave("nombreDelPrograma").booleano(*s.nombreDelPrograma);
    e.cerrarObjeto();
}

ElementoSeparador ElementoSeparador::deJson(const QJsonObject& o)
{
    ElementoSeparador e;
    e.nombre = Json::texto(o, QStringLiteral("nombre"));
    e.descripcion = Json::texto(o, QStringLiteral("descripcion"));
    e.area = Json::numero(o, QStringLiteral("area"));
    e.masa = Json::numeroOpcional(o, QStringLiteral("masa"));
    e.alto = Json::numeroOpcional(o, QStringLiteral("alto"));
    e.losaContinua = Json::booleano(o, QStringLiteral("losaContinua"));
    e.fachadaContinua = Json::booleano(o, QStringLiteral("fachadaContinua"));
    e.ductoCompartido = Json::booleano(o, QStringLiteral("ductoCompartido"));
    e.nombreDelPrograma = Json::booleanoOpcional(o, QStringLiteral("nombreDelPrograma"));
    e.descripcionDelPrograma = Json::booleanoOpcional(o, QStringLiteral("descripcionDelPrograma"));
    comprobar(e.area, Rangos::areaDeElemento, "area");
    // The mass may be missing, and dereferencing an empty optional is undefined, so the check runs
    // only when a value was read.
    if (e.masa)
        comprobar(*e.masa, Rangos::masaSuperficial, "masa");
    return e;
}

size_t qHash(const ElementoSeparador& e, size_t semilla)
{
    return Hash::campos(semilla, e.nombre, e.descripcion, e.area, e.masa, e.alto, e.losaContinua, e.fachadaContinua,
                        e.ductoCompartido, e.nombreDelPrograma, e.descripcionDelPrograma);
}
