#pragma once
// The grade of a room-acoustics measurement: survey, engineering or precision.

#include "Dominio/Json/Casos.h"

enum class NivelISO { control, ingenieria, precision };

template <>
struct Json::Textos<NivelISO> {
    static constexpr std::pair<NivelISO, const char*> tabla[] = {
        {NivelISO::control, "control"}, {NivelISO::ingenieria, "ingenieria"}, {NivelISO::precision, "precision"}};
};

// Spanish display name ("Control", "Ingeniería", "Precisión"), translated where shown.
QString nombre(NivelISO nivel);

// How many microphone positions a proposal places for the grade.
int posicionesPropuestas(NivelISO nivel);
