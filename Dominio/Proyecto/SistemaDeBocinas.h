#pragma once
// The loudspeaker layout of a room; it fixes which channel letters exist and the order
// in which every list of channels is given.

#include "Dominio/Json/Casos.h"
#include "Dominio/Proyecto/Bocina.h"

#include <vector>

enum class SistemaDeBocinas { estereo, dosUno, cincoUno, sieteUno };

template <>
struct Json::Textos<SistemaDeBocinas> {
    static constexpr std::pair<SistemaDeBocinas, const char*> tabla[] = {
        {SistemaDeBocinas::estereo, "2.0"},
        {SistemaDeBocinas::dosUno, "2.1"},
        {SistemaDeBocinas::cincoUno, "5.1"},
        {SistemaDeBocinas::sieteUno, "7.1"}};
};

// The layout's letters in their fixed order: fronts with the centre between them, then
// surrounds, rears and the subwoofer last.
std::vector<Bocina::Letra> papeles(SistemaDeBocinas sistema);
