/*
 * Converts the band levels of one measured position to and from JSON and hashes them. A level's
 * band is known only by its place in the list, so a band without a figure must keep its slot.
 */
#include "Dominio/Proyecto/NivelMedido.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Fechas.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject NivelMedido::aJson(const NivelMedido& n)
{
    return Json::aObjeto(n);
}

void NivelMedido::escribir(Json::Escritor& e, const NivelMedido& n)
{
    e.abrirObjeto();
    e.clave("fecha").texto(Json::textoDeFechaValida(n.fecha));
    e.clave("id").uuid(n.id);
    e.clave("niveles").numerosOpcionales(n.niveles);
    e.clave("posicion").entero(n.posicion);
    e.cerrarObjeto();
}

NivelMedido NivelMedido::deJson(const QJsonObject& o)
{
    // The random id and current time of a new record are placeholders that the stored values
    // replace.
    NivelMedido n;
    n.id = Json::uuid(o, QStringLiteral("id"));
    n.posicion = Json::entero(o, QStringLiteral("posicion"));
    n.niveles = Json::numerosOpcionales(Json::lista(o, QStringLiteral("niveles")), QStringLiteral("niveles"));
    n.fecha = Json::fecha(o, QStringLiteral("fecha"));
    return n;
}

size_t qHash(const NivelMedido& n, size_t semilla)
{
    return Hash::campos(semilla, n.id, n.posicion, n.niveles, n.fecha);
}
