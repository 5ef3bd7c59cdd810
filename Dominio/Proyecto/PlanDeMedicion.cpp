/*
 * Turns a measurement plan into JSON and back, and hashes it. Writing puts out all six keys, while
 * reading accepts a document without them, so a plan saved here is always fuller than what the
 * reader needs.
 */
#include "Dominio/Proyecto/PlanDeMedicion.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject PlanDeMedicion::aJson(const PlanDeMedicion& p)
{
    return Json::aObjeto(p);
}

void PlanDeMedicion::escribir(Json::Escritor& e, const PlanDeMedicion& p)
{
    e.abrirObjeto();
    e.clave("aceptado").booleano(p.aceptado);
    e.clave("altura").numero(p.altura);
    e.clave("nivel").texto(Json::textoDeCaso(p.nivel));
    e.clave("posiciones").registros(p.posiciones);
    e.clave("propuestas").registros(p.propuestas);
    e.clave("radioMinimo").numero(p.radioMinimo);
    e.cerrarObjeto();
}

PlanDeMedicion PlanDeMedicion::deJson(const QJsonObject& o)
{
    PlanDeMedicion p;
    // These fallbacks repeat the member defaults of the struct. Change both together, or a new
    // plan and one read from a document without the key would differ.
    p.nivel = Json::casoOpcional<NivelISO>(o, QStringLiteral("nivel")).value_or(NivelISO::ingenieria);
    p.posiciones = Json::registrosOpcionalesDe<Posicion>(o, QStringLiteral("posiciones"));
    p.altura = Json::numeroOpcional(o, QStringLiteral("altura")).value_or(1.2);
    p.radioMinimo = Json::numeroOpcional(o, QStringLiteral("radioMinimo")).value_or(1.0);
    p.aceptado = Json::booleanoOpcional(o, QStringLiteral("aceptado")).value_or(false);
    p.propuestas = Json::registrosOpcionalesDe<Posicion>(o, QStringLiteral("propuestas"));
    return p;
}

size_t qHash(const PlanDeMedicion& p, size_t semilla)
{
    // Covers the same members as the defaulted equality, so equal plans hash alike.
    return Hash::campos(semilla, p.nivel, p.posiciones, p.altura, p.radioMinimo, p.aceptado, p.propuestas);
}
