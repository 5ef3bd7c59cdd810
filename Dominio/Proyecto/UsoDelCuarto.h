#pragma once
// What a room is used for; it chooses the acoustic target. The text value is also the
// key of a user's own target in the settings.

#include "Dominio/Json/Casos.h"

enum class UsoDelCuarto { salaDeControl, grabacion, cineEnCasa, aula, restaurante, oficina, culto, otro };

template <>
struct Json::Textos<UsoDelCuarto> {
    static constexpr std::pair<UsoDelCuarto, const char*> tabla[] = {
        {UsoDelCuarto::salaDeControl, "salaDeControl"},
        {UsoDelCuarto::grabacion, "grabacion"},
        {UsoDelCuarto::cineEnCasa, "cineEnCasa"},
        {UsoDelCuarto::aula, "aula"},
        {UsoDelCuarto::restaurante, "restaurante"},
        {UsoDelCuarto::oficina, "oficina"},
        {UsoDelCuarto::culto, "culto"},
        {UsoDelCuarto::otro, "otro"}};
};

// Spanish display name ("Sala de control", "Grabación", …).
QString nombre(UsoDelCuarto uso);
