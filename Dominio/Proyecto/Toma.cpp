/*
 * Converts a take to and from JSON and hashes it. Absence is kept at two levels: a whole optional
 * field is left out of the object, while an absent entry inside a per-band list keeps its place so
 * that later bands do not shift.
 */
#include "Dominio/Proyecto/Toma.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Toma::aJson(const Toma& t)
{
    return Json::aObjeto(t);
}

void Toma::escribir(Json::Escritor& e, const Toma& t)
{
    e.abrirObjeto();
    // The three optional fields (audio, bocinaEn, lugar) write their key only when they hold a
    // value. The other keys are written even when their list is empty.
    if (t.audio)
        e.clave("audio").texto(*t.audio);
    e.clave("bocina").texto(Json::textoDeCaso(t.bocina));
    if (t.bocinaEn)
        e.clave("bocinaEn").registro(*t.bocinaEn);
    e.clave("edt").numerosOpcionales(t.edt);
    e.clave("id").uuid(t.id);
    if (t.lugar)
        e.clave("lugar").registro(*t.lugar);
    e.clave("margen").numeros(t.margen);
    e.clave("motivo").textosOpcionales(t.motivo);
    e.clave("posicion").entero(t.posicion);
    e.clave("t20").numerosOpcionales(t.t20);
    e.clave("t30").numerosOpcionales(t.t30);
    e.clave("valida").booleanos(t.valida);
    e.cerrarObjeto();
}

Toma Toma::deJson(const QJsonObject& o)
{
    // Fetches a list and converts it under the same key, so the key is spelled once for each of
    // the three decay lists, whose entries may be absent.
    const auto optativos = [&](const char* clave) {
        const auto c = QString::fromLatin1(clave);
        return Json::numerosOpcionales(Json::lista(o, c), c);
    };
    Toma t;
    // Replaces the random identifier that the default constructor has just created; without this
    // the take would get a new identity at each load.
    t.id = Json::uuid(o, QStringLiteral("id"));
    t.posicion = Json::entero(o, QStringLiteral("posicion"));
    t.bocina = Json::caso<Bocina::Letra>(o, QStringLiteral("bocina"));
    t.audio = Json::textoOpcional(o, QStringLiteral("audio"));
    t.margen = Json::numeros(Json::lista(o, QStringLiteral("margen")), QStringLiteral("margen"));
    t.t20 = optativos("t20");
    t.t30 = optativos("t30");
    t.edt = optativos("edt");
    t.valida = Json::booleanos(Json::lista(o, QStringLiteral("valida")), QStringLiteral("valida"));
    t.motivo = Json::textosOpcionales(Json::lista(o, QStringLiteral("motivo")), QStringLiteral("motivo"));
    t.lugar = Json::registroOpcional<Punto>(o, QStringLiteral("lugar"));
    t.bocinaEn = Json::registroOpcional<Punto>(o, QStringLiteral("bocinaEn"));
    return t;
}

size_t qHash(const Toma& t, size_t semilla)
{
    return Hash::campos(semilla, t.id, t.posicion, t.bocina, t.audio, t.margen, t.t20, t.t30, t.edt, t.valida,
                        t.motivo, t.lugar, t.bocinaEn);
}
