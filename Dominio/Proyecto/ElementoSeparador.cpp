#include "Dominio/Proyecto/ElementoSeparador.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Proyecto/Hash.h"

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
    e.clave("ductoCompartido").booleano(s.ductoCompartido);
    e.clave("fachadaContinua").booleano(s.fachadaContinua);
    e.clave("losaContinua").booleano(s.losaContinua);
    if (s.masa)
        e.clave("masa").numero(*s.masa);
    e.clave("nombre").texto(s.nombre);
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
    return e;
}

size_t qHash(const ElementoSeparador& e, size_t semilla)
{
    return Hash::campos(semilla, e.nombre, e.descripcion, e.area, e.masa, e.alto, e.losaContinua, e.fachadaContinua,
                        e.ductoCompartido);
}
