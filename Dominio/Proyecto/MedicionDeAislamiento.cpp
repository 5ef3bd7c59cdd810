/*
 * Stores, restores and hashes the measurements of an airborne-insulation job, and counts how many
 * of its main parts exist. The level lists are always written, even when empty, while noise and
 * reverberation are written only when present. Their single bands may be empty too, so absence
 * exists at two levels: the whole list or one band in it.
 */
#include "Dominio/Proyecto/MedicionDeAislamiento.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"
#include "Dominio/Proyecto/PorBandas.h"

int MedicionDeAislamiento::cuantas() const
{
    // Each test gives 0 or 1, so the result runs from 0 to 4. Emitting levels plus noise give 2,
    // however many positions were measured. An optional list counts as soon as it is present, even
    // with no figures in it.
    return int(!emisor.empty()) + int(!receptor.empty()) + int(ruido.has_value()) + int(reverberacion.has_value());
}

QJsonObject MedicionDeAislamiento::aJson(const MedicionDeAislamiento& m)
{
    return Json::aObjeto(m);
}

void MedicionDeAislamiento::escribir(Json::Escritor& e, const MedicionDeAislamiento& m)
{
    e.abrirObjeto();
    e.clave("emisor").registros(m.emisor);
    e.clave("esquinas").registros(m.esquinas);
    e.clave("posicionesEmisor").entero(m.posicionesEmisor);
    e.clave("posicionesReceptor").entero(m.posicionesReceptor);
    e.clave("receptor").registros(m.receptor);
    if (m.reverberacion)
        e.clave("reverberacion").numerosOpcionales(*m.reverberacion);
    if (m.ruido)
        e.clave("ruido").numerosOpcionales(*m.ruido);
    e.cerrarObjeto();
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
