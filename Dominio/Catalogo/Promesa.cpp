/*
 * Moves a promise between memory and JSON and hashes it. escribir sends the keys in alphabetical
 * order, while deJson finds them by name and leaves the room to its own reader. No field is
 * optional, so each key is written whatever its value.
 */
#include "Dominio/Catalogo/Promesa.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Fechas.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Promesa::aJson(const Promesa& p)
{
    return Json::aObjeto(p);
}

void Promesa::escribir(Json::Escritor& e, const Promesa& p)
{
    e.abrirObjeto();
    // Written also when 0, which stands for a promise in every band.
    e.clave("desde").numero(p.desde);
    e.clave("fecha").texto(Json::textoDeFechaValida(p.fecha));
    e.clave("piezas").registros(p.piezas);
    e.clave("prometido").numeros(p.prometido);
    e.clave("recinto").registro(p.recinto);
    e.clave("schroeder").numero(p.schroeder);
    e.clave("version").uuid(p.version);
    e.cerrarObjeto();
}

Promesa Promesa::deJson(const QJsonObject& o)
{
    Promesa p;
    p.version = Json::uuid(o, QStringLiteral("version"));
    p.fecha = Json::fecha(o, QStringLiteral("fecha"));
    p.prometido = Json::numeros(Json::lista(o, QStringLiteral("prometido")), QStringLiteral("prometido"));
    p.schroeder = Json::numero(o, QStringLiteral("schroeder"));
    p.desde = Json::numero(o, QStringLiteral("desde"));
    p.recinto = Recinto::deJson(Json::objeto(o, QStringLiteral("recinto")));
    p.piezas = Json::registrosDe<Pieza>(o, QStringLiteral("piezas"));
    return p;
}

size_t qHash(const Promesa& p, size_t semilla)
{
    // These are the fields operator== compares; keep the two in step when one is added.
    return Hash::campos(semilla, p.version, p.fecha, p.prometido, p.schroeder, p.desde, p.recinto, p.piezas);
}
