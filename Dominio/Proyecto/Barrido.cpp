/*
 * Stores a sweep set with its takes and reads it back, filling in the closed flag when the data
 * lacks it.
 */
#include "Dominio/Proyecto/Barrido.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Fechas.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Barrido::aJson(const Barrido& b)
{
    return Json::aObjeto(b);
}

void Barrido::escribir(Json::Escritor& e, const Barrido& b)
{
    // Keys are written in alphabetical order, not in the order of the fields.
    e.abrirObjeto();
    e.clave("cerrado").booleano(b.cerrado);
    e.clave("fecha").texto(Json::textoDeFechaValida(b.fecha));
    e.clave("id").uuid(b.id);
    e.clave("tomas").registrosRecordados(b.tomas);
    e.clave("vigente").booleano(b.vigente);
    e.cerrarObjeto();
}

Barrido Barrido::deJson(const QJsonObject& o)
{
    Barrido b;
    b.id = Json::uuid(o, QStringLiteral("id"));
    b.fecha = Json::fecha(o, QStringLiteral("fecha"));
    b.tomas = Json::registrosDe<Toma>(o, QStringLiteral("tomas"));
    b.vigente = Json::booleano(o, QStringLiteral("vigente"));
    // Needs `vigente` read first. Without the key, a current set comes back closed and any other
    // set open; a stored value wins either way.
    b.cerrado = Json::booleanoOpcional(o, QStringLiteral("cerrado")).value_or(b.vigente);
    return b;
}

size_t qHash(const Barrido& b, size_t semilla)
{
    return Hash::campos(semilla, b.id, b.fecha, b.tomas, b.vigente, b.cerrado);
}
