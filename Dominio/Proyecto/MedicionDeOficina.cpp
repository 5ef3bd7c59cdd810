#include "Dominio/Proyecto/MedicionDeOficina.h"

#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

#include <QRegularExpression>

namespace {

qint64 indiceDeClave(const QString& clave)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool bien = false;
    const qint64 indice = decimal.match(clave).hasMatch() ? clave.toLongLong(&bien) : 0;
    if (!bien)
        Json::fallar(QStringLiteral("«%1» no es un índice de \"medidos\"").arg(clave));
    return indice;
}

} // namespace

QJsonObject MedicionDeOficina::aJson(const MedicionDeOficina& m)
{
    QJsonObject medidos;
    for (const auto& [indice, punto] : m.medidos)
        medidos.insert(QString::number(indice), PuntoDeOficina::aJson(punto));
    QJsonObject o{
        {QStringLiteral("recorrido"), Json::aLista(m.recorrido)},
        {QStringLiteral("medidos"), medidos},
    };
    if (m.fuente)
        o.insert(QStringLiteral("fuente"), Punto::aJson(*m.fuente));
    if (m.ruidoA)
        o.insert(QStringLiteral("ruidoA"), Json::valor(*m.ruidoA));
    if (m.ruidoOctavas)
        o.insert(QStringLiteral("ruidoOctavas"), Json::valores(*m.ruidoOctavas));
    return o;
}

MedicionDeOficina MedicionDeOficina::deJson(const QJsonObject& o)
{
    MedicionDeOficina m;
    m.fuente = Json::registroOpcional<Punto>(o, QStringLiteral("fuente"));
    m.recorrido = Json::registrosDe<Punto>(o, QStringLiteral("recorrido"));
    const auto medidos = Json::objeto(o, QStringLiteral("medidos"));
    for (auto i = medidos.begin(); i != medidos.end(); ++i) {
        const auto indice = indiceDeClave(i.key());
        m.medidos[indice] = PuntoDeOficina::deJson(Json::objetoEn(i.value(), QStringLiteral("medidos")));
    }
    m.ruidoA = Json::numeroOpcional(o, QStringLiteral("ruidoA"));
    if (auto l = Json::listaOpcional(o, QStringLiteral("ruidoOctavas")))
        m.ruidoOctavas = Json::numeros(*l, QStringLiteral("ruidoOctavas"));
    return m;
}

size_t qHash(const MedicionDeOficina& m, size_t semilla)
{
    return Hash::campos(semilla, m.fuente, m.recorrido, m.medidos, m.ruidoA, m.ruidoOctavas);
}
