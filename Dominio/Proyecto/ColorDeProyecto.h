/*
 * Fixes the set of tab colours and the text each is stored under. The texts live in saved
 * documents, so a renamed one no longer matches what was written before.
 */
#pragma once
// The colour tag of a project's tab.

#include "Dominio/Json/Casos.h"

enum class ColorDeProyecto { violeta, azul, turquesa, verde, ambar, rojo, rosa, gris };

template <>
struct Json::Textos<ColorDeProyecto> {
    static constexpr std::pair<ColorDeProyecto, const char*> tabla[] = {
        {ColorDeProyecto::violeta, "violeta"}, {ColorDeProyecto::azul, "azul"},
        {ColorDeProyecto::turquesa, "turquesa"}, {ColorDeProyecto::verde, "verde"},
        {ColorDeProyecto::ambar, "ambar"},     {ColorDeProyecto::rojo, "rojo"},
        {ColorDeProyecto::rosa, "rosa"},       {ColorDeProyecto::gris, "gris"}};
};
