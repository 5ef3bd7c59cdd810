#pragma once
// The two families of insulation single numbers: ISO (DnT,w and L'nT,w) and ASTM (STC and IIC).
// Stored by its text, also as the settings value that picks what the status bar shows.

#include "Dominio/Json/Casos.h"

#include <utility>

enum class FamiliaDeNormas { iso, astm };

template <>
struct Json::Textos<FamiliaDeNormas> {
    static constexpr std::pair<FamiliaDeNormas, const char*> tabla[] = {
        {FamiliaDeNormas::iso, "iso"},
        {FamiliaDeNormas::astm, "astm"}};
};
