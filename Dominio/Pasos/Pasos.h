#pragma once
// The state of each step of a project, the text a step starts with in a new project and
// the one-line measurement summary of a project. Stateless: every call reads only its
// arguments and the unit and translation settings. Never throws.

#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Comun/Vocabulario.h"
#include "Dominio/Pasos/EstadoDePaso.h"
#include "Dominio/Pasos/Paso.h"

#include <QString>

#include <optional>

struct Proyecto;

namespace Pasos {

// Room conditioning is judged by the section the step opens, the other jobs by its key.
//
// `trazando`: wall segments of the stroke being drawn on the plan, absent when none is.
// `tomasHechas`: takes with at least one valid band in the sweep set being measured.
// `objetivo`: the project's target (Proyectos::objetivo); only its NC is read, by the
// measurement step of room conditioning.
EstadoDePaso estado(const Paso& paso, const Proyecto& proyecto, std::optional<qint64> trazando,
                    qint64 tomasHechas, const Objetivo& objetivo);
// The rules of room conditioning, by section.
EstadoDePaso estado(Vista vista, const Proyecto& proyecto, std::optional<qint64> trazando,
                    qint64 tomasHechas, const Objetivo& objetivo);

// The step's missing state in a new project of that job kind.
QString alNacer(const Paso& paso, Trabajo trabajo);

// What has been measured, in one line ("10 tomas", "sin medir", "se calcula", …).
QString medido(const Proyecto& proyecto);

} // namespace Pasos
