/*
 * Does for an impact-sound job what its airborne counterpart does: JSON out and in, hashing, and a
 * count of the parts present. An empty tapping list is written as an empty list, whereas absent
 * noise or reverberation leaves no key.
 */
#include "Dominio/Proyecto/MedicionDeImpacto.h"

#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"
#include "Dominio/Proyecto/PorBandas.h"

int MedicionDeImpacto::cuantas() const
{
    // Ranges from 0 to 3: tapping levels and reverberation without noise give 2. The number of
    // machine positions has no effect on it.
    return int(!golpes.empty()) + int(ruido.has_value()) + int(reverberacion.has_value());
}

QJsonObject MedicionDeImpacto::aJson(const MedicionDeImpacto& m)
{
    return Json::aObjeto(m);
}

void MedicionDeImpacto::escribir(Json::Escritor& e, const MedicionDeImpacto& m)
{
    e.abrirObjeto();
    e.clave("golpes").registros(m.golpes);
    e.clave("posicionesDeMaquina").entero(m.posicionesDeMaquina);
    if (m.reverberacion)
        e.clave("reverberacion").numerosOpcionales(*m.reverberacion);
    if (m.ruido)
        e.clave("ruido").numerosOpcionales(*m.ruido);
    e.cerrarObjeto();
}

MedicionDeImpacto MedicionDeImpacto::deJson(const QJsonObject& o)
{
    MedicionDeImpacto m;
    m.golpes = Json::registrosDe<NivelMedido>(o, QStringLiteral("golpes"));
    m.ruido = PorBandas::leerOpcional(o, QStringLiteral("ruido"));
    m.reverberacion = PorBandas::leerOpcional(o, QStringLiteral("reverberacion"));
    m.posicionesDeMaquina = Json::entero(o, QStringLiteral("posicionesDeMaquina"));
    return m;
}

size_t qHash(const MedicionDeImpacto& m, size_t semilla)
{
    // Lists are folded in element by element, so the order of the tapping levels counts here as it
    // does in `operator==`.
    return Hash::campos(semilla, m.golpes, m.ruido, m.reverberacion, m.posicionesDeMaquina);
}
