/*
 * Stores, restores and hashes the measurements of an open-plan office job. Measured points form a
 * sparse map by index, which JSON can only hold as an object with text keys, so writing turns each
 * index into text and reading parses it back through `indiceDeClave`.
 */
#include "Dominio/Proyecto/MedicionDeOficina.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

#include <QRegularExpression>

namespace {

qint64 indiceDeClave(const QString& clave)
{
    // Admits an optional sign and ASCII digits only. `toLongLong` alone would also take
    // surrounding spaces, as in " 7 ".
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    bool bien = false;
    // `bien` stays false both when the pattern does not match and when the number overflows 64
    // bits, so the one test below catches both.
    const qint64 indice = decimal.match(clave).hasMatch() ? clave.toLongLong(&bien) : 0;
    if (!bien)
        Json::fallar(Idioma::traducir(QStringLiteral("«%1» no es un índice de \"medidos\"")).arg(clave));
    return indice;
}

} // namespace

QJsonObject MedicionDeOficina::aJson(const MedicionDeOficina& m)
{
    return Json::aObjeto(m);
}

void MedicionDeOficina::escribir(Json::Escritor& e, const MedicionDeOficina& m)
{
    e.abrirObjeto();
    if (m.fuente)
        e.clave("fuente").registro(*m.fuente);
    // Keyed by the point's index as text; the writer puts "10" before "2".
    e.clave("medidos").abrirObjeto();
    for (const auto& [indice, punto] : m.medidos) {
        e.clave(QString::number(indice));
        e.registro(punto);
    }
    e.cerrarObjeto();
    e.clave("recorrido").registros(m.recorrido);
    if (m.ruidoA)
        e.clave("ruidoA").numero(*m.ruidoA);
    if (m.ruidoOctavas)
        e.clave("ruidoOctavas").numeros(*m.ruidoOctavas);
    e.cerrarObjeto();
}

MedicionDeOficina MedicionDeOficina::deJson(const QJsonObject& o)
{
    MedicionDeOficina m;
    m.fuente = Json::registroOpcional<Punto>(o, QStringLiteral("fuente"));
    m.recorrido = Json::registrosDe<Punto>(o, QStringLiteral("recorrido"));
    const auto medidos = Json::objeto(o, QStringLiteral("medidos"));
    for (auto i = medidos.begin(); i != medidos.end(); ++i) {
        const auto indice = indiceDeClave(i.key());
        // Two spellings of one index, such as "01" and "1", land on the same entry, and the one
        // read last stays.
        m.medidos[indice] = PuntoDeOficina::deJson(Json::objetoEn(i.value(), QStringLiteral("medidos")));
    }
    m.ruidoA = Json::numeroOpcional(o, QStringLiteral("ruidoA"));
    if (auto l = Json::listaOpcional(o, QStringLiteral("ruidoOctavas")))
        m.ruidoOctavas = Json::numeros(*l, QStringLiteral("ruidoOctavas"));
    return m;
}

size_t qHash(const MedicionDeOficina& m, size_t semilla)
{
    // The map is walked in ascending index order, so the order in which points were added does not
    // affect the hash.
    return Hash::campos(semilla, m.fuente, m.recorrido, m.medidos, m.ruidoA, m.ruidoOctavas);
}
