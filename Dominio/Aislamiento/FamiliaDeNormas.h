#pragma once
// The two families of insulation single numbers: ISO (DnT,w and L'nT,w) and ASTM (STC and IIC).

#include "Dominio/Json/LecturaJson.h"

#include <utility>

enum class FamiliaDeNormas { iso, astm };

inline constexpr std::pair<FamiliaDeNormas, const char*> kTextosDeFamiliaDeNormas[] = {
    {FamiliaDeNormas::iso, "iso"},
    {FamiliaDeNormas::astm, "astm"},
};

inline Json::TablaDeTextos<FamiliaDeNormas> tablaDeFamiliaDeNormas()
{
    return kTextosDeFamiliaDeNormas;
}
