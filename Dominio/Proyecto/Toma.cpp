#include "Dominio/Proyecto/Toma.h"

#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

QJsonObject Toma::aJson(const Toma& t)
{
    QJsonObject o{
        {QStringLiteral("id"), Json::textoDeUuid(t.id)},
        {QStringLiteral("posicion"), t.posicion},
        {QStringLiteral("bocina"), Json::textoDeCaso(t.bocina)},
        {QStringLiteral("margen"), Json::valores(t.margen)},
        {QStringLiteral("t20"), Json::valoresOpcionales(t.t20)},
        {QStringLiteral("t30"), Json::valoresOpcionales(t.t30)},
        {QStringLiteral("edt"), Json::valoresOpcionales(t.edt)},
        {QStringLiteral("valida"), Json::valores(t.valida)},
        {QStringLiteral("motivo"), Json::valoresOpcionales(t.motivo)},
    };
    if (t.audio)
        o.insert(QStringLiteral("audio"), *t.audio);
    if (t.lugar)
        o.insert(QStringLiteral("lugar"), Punto::aJson(*t.lugar));
    if (t.bocinaEn)
        o.insert(QStringLiteral("bocinaEn"), Punto::aJson(*t.bocinaEn));
    return o;
}

Toma Toma::deJson(const QJsonObject& o)
{
    const auto optativos = [&](const char* clave) {
        const auto c = QString::fromLatin1(clave);
        return Json::numerosOpcionales(Json::lista(o, c), c);
    };
    Toma t;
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
