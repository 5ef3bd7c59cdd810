/*
 * Maps each loudspeaker layout to its ordered channel letters, from two for 2.0 to eight for 7.1;
 * a value outside the enumeration yields an empty list.
 */
#include "Dominio/Proyecto/SistemaDeBocinas.h"

std::vector<Bocina::Letra> papeles(SistemaDeBocinas sistema)
{
    using L = Bocina::Letra;
    switch (sistema) {
    case SistemaDeBocinas::estereo: return {L::a, L::b};
    case SistemaDeBocinas::dosUno: return {L::a, L::b, L::sub};
    case SistemaDeBocinas::cincoUno: return {L::a, L::c, L::b, L::ei, L::ed, L::sub};
    case SistemaDeBocinas::sieteUno: return {L::a, L::c, L::b, L::ei, L::ed, L::ti, L::td, L::sub};
    }
    return {};
}
