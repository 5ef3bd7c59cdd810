#pragma once
// The measurement plan: grade, the positions to measure and those the last proposal placed.

#include "Dominio/Proyecto/NivelISO.h"
#include "Dominio/Proyecto/Posicion.h"

#include <QJsonObject>

#include <vector>

namespace Json {
class Escritor;
}

struct PlanDeMedicion {
    NivelISO nivel = NivelISO::ingenieria;
    std::vector<Posicion> posiciones;
    double altura = 1.2;       // microphone height for new positions
    double radioMinimo = 1.0;
    bool aceptado = false;
    std::vector<Posicion> propuestas;  // as the last proposal placed them

    bool operator==(const PlanDeMedicion&) const = default;

    static QJsonObject aJson(const PlanDeMedicion& plan);
    static void escribir(Json::Escritor& e, const PlanDeMedicion& plan);
    // Tolerant: every key may be missing.
    static PlanDeMedicion deJson(const QJsonObject& objeto);
};

size_t qHash(const PlanDeMedicion& plan, size_t semilla = 0);
