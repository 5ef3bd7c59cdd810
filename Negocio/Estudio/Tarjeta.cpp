/*
 * Turns the kind of a card into a fixed text key that depends on the case alone. Cards of two
 * different openings therefore both give "abertura" and share whatever is remembered under it.
 */
#include "Negocio/Estudio/Tarjeta.h"

QString Tarjeta::Tipo::clave() const
{
    // The words are spelled out and not derived from the enum, so reordering the cases leaves the
    // keys as they are. Changing a word would lose what was remembered under the old one. A new
    // case needs its line here, or it gets the empty string below.
    switch (caso) {
    case Caso::abertura: return QStringLiteral("abertura");
    case Caso::cara: return QStringLiteral("cara");
    case Caso::bocina: return QStringLiteral("bocina");
    case Caso::vertice: return QStringLiteral("vertice");
    case Caso::cota: return QStringLiteral("cota");
    case Caso::posicion: return QStringLiteral("posicion");
    case Caso::recienAbierto: return QStringLiteral("recienAbierto");
    case Caso::trazando: return QStringLiteral("trazando");
    case Caso::alSoltar: return QStringLiteral("alSoltar");
    case Caso::aberturaNueva: return QStringLiteral("aberturaNueva");
    case Caso::resumen: return QStringLiteral("resumen");
    case Caso::analisis: return QStringLiteral("analisis");
    case Caso::diseno: return QStringLiteral("diseno");
    case Caso::salidas: return QStringLiteral("salidas");
    case Caso::geometria: return QStringLiteral("geometria");
    case Caso::superficies: return QStringLiteral("superficies");
    case Caso::posiciones: return QStringLiteral("posiciones");
    case Caso::ruido: return QStringLiteral("ruido");
    case Caso::elemento: return QStringLiteral("elemento");
    case Caso::recintosPro: return QStringLiteral("recintosPro");
    case Caso::medicionPro: return QStringLiteral("medicionPro");
    case Caso::resultadoPro: return QStringLiteral("resultadoPro");
    case Caso::capas: return QStringLiteral("capas");
    }
    return {};
}
