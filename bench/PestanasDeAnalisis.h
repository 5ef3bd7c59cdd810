/*
 * Ties each listed analysis tab of the study facade to a plain text label, in a constant table
 * fixed at compile time.
 */
#pragma once
// The analysis tabs by the names the benchmarks print.

#include "Negocio/Estudio/EstudioFacade.h"

struct PestanaConNombre {
    const char* nombre;
    EstudioFacade::PestanaDeAnalisis pestana;
};

// The length follows from the entries, so a tab added to the enum compiles without a row here and
// stays out of any loop over this table.
inline constexpr PestanaConNombre pestanasDeAnalisis[] = {
    {"decaimiento", EstudioFacade::PestanaDeAnalisis::decaimiento}, {"claridad", EstudioFacade::PestanaDeAnalisis::claridad},
    {"sti", EstudioFacade::PestanaDeAnalisis::sti},                 {"cascada", EstudioFacade::PestanaDeAnalisis::cascada},
    {"respuesta", EstudioFacade::PestanaDeAnalisis::respuesta},     {"modos", EstudioFacade::PestanaDeAnalisis::modos},
    {"reflexiones", EstudioFacade::PestanaDeAnalisis::reflexiones}, {"comparar", EstudioFacade::PestanaDeAnalisis::comparar}};
