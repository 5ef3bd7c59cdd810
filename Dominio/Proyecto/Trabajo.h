#pragma once
// The kind of job a project is; it decides the steps the project walks through.

#include "Dominio/Json/Casos.h"

enum class Trabajo { acondicionamiento, aislamientoAereo, impacto, oficinaAbierta, prediccion };

template <>
struct Json::Textos<Trabajo> {
    static constexpr std::pair<Trabajo, const char*> tabla[] = {
        {Trabajo::acondicionamiento, "acondicionamiento"},
        {Trabajo::aislamientoAereo, "aislamientoAereo"},
        {Trabajo::impacto, "impacto"},
        {Trabajo::oficinaAbierta, "oficinaAbierta"},
        {Trabajo::prediccion, "prediccion"}};
};
