/*
 * Turns themes and accents into their stored names and back, with one table serving both
 * directions so that they cannot disagree.
 */
#include "Negocio/Ajustes/Tema.h"

#include "Dominio/Json/LecturaJson.h"

#include <array>

namespace {

// Settings already saved hold these words, so renaming one affects how they are read back.
constexpr std::array<std::pair<Tema, const char*>, 3> temas{{
    {Tema::sistema, "sistema"},
    {Tema::oscuro, "oscuro"},
    {Tema::claro, "claro"},
}};

// A sixth accent needs its row here and the count raised to 6.
constexpr std::array<std::pair<Primario, const char*>, 5> primarios{{
    {Primario::violeta, "violeta"},
    {Primario::indigo, "indigo"},
    {Primario::cielo, "cielo"},
    {Primario::turquesa, "turquesa"},
    {Primario::rosa, "rosa"},
}};

} // namespace

QString textoDe(Tema t) { return Json::textoDe<Tema>(t, temas); }
QString textoDe(Primario p) { return Json::textoDe<Primario>(p, primarios); }
std::optional<Tema> temaDeTexto(const QString& t) { return Json::casoDe<Tema>(t, temas); }
std::optional<Primario> primarioDeTexto(const QString& t) { return Json::casoDe<Primario>(t, primarios); }
