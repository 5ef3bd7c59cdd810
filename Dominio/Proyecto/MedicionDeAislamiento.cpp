#include "Dominio/Proyecto/MedicionDeAislamiento.h"

#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"
#include "Dominio/Proyecto/PorBandas.h"

int MedicionDeAislamiento::cuantas() const
{
    return int(!emisor.empty()) + int(!receptor.empty()) + int(ruido.has_value()) + int(reverberacion.has_value());
}

QJsonObject MedicionDeAislamiento::aJson(const MedicionDeAislamiento& m)
{
    QJsonObject o{
        {QStringLiteral("emisor"), Json::aLista(m.emisor)},
        {QStringLiteral("receptor"), Json::aLista(m.receptor)},
        {QStringLiteral("esquinas"), Json::aLista(m.esquinas)},
        {QStringLiteral("posicionesEmisor"), m.posicionesEmisor},
        {QStringLiteral("posicionesReceptor"), m.posicionesReceptor},
    };
    PorBandas::escribirOpcional(o, QStringLiteral("ruido"), m.ruido);
    PorBandas::escribirOpcional(o, QStringLiteral("reverberacion"), m.reverberacion);
    return o;
}

MedicionDeAislamiento MedicionDeAislamiento::deJson(const QJsonObject& o)
{
    MedicionDeAislamiento m;
    m.emisor = Json::registrosDe<NivelMedido>(o, QStringLiteral("emisor"));
    m.receptor = Json::registrosDe<NivelMedido>(o, QStringLiteral("receptor"));
    m.esquinas = Json::registrosDe<NivelMedido>(o, QStringLiteral("esquinas"));
    m.ruido = PorBandas::leerOpcional(o, QStringLiteral("ruido"));
    m.reverberacion = PorBandas::leerOpcional(o, QStringLiteral("reverberacion"));
    m.posicionesEmisor = Json::entero(o, QStringLiteral("posicionesEmisor"));
    m.posicionesReceptor = Json::entero(o, QStringLiteral("posicionesReceptor"));
    return m;
}

size_t qHash(const MedicionDeAislamiento& m, size_t semilla)
{
    return Hash::campos(semilla, m.emisor, m.receptor, m.esquinas, m.ruido, m.reverberacion, m.posicionesEmisor,
                        m.posicionesReceptor);
}
