#pragma once
// How a room's floor outline was made; it does not constrain the vertices.

#include "Dominio/Json/Casos.h"

enum class FormaDelRecinto { rectangulo, enL, aMano };

template <>
struct Json::Textos<FormaDelRecinto> {
    static constexpr std::pair<FormaDelRecinto, const char*> tabla[] = {
        {FormaDelRecinto::rectangulo, "rectangulo"}, {FormaDelRecinto::enL, "enL"}, {FormaDelRecinto::aMano, "aMano"}};
};

// Spanish display name ("Rectángulo", "En L", "A mano").
QString nombre(FormaDelRecinto forma);
