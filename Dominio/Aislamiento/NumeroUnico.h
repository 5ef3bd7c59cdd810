#pragma once
// A single-number insulation rating with the fit that produced it.

#include "Dominio/Aislamiento/ListaDeTercios.h"

#include <QJsonObject>

#include <optional>

struct NumeroUnico {
    int valor = 0;
    double sumaDesfavorable = 0;
    double maxima = 0;
    std::optional<int> c;    // C (ISO 717-1) or C_I (ISO 717-2); absent for the ASTM classes
    std::optional<int> ctr;  // Ctr (ISO 717-1 only)
    Aislamiento::ListaDeTercios referenciaDesplazada;

    bool operator==(const NumeroUnico&) const = default;

    static QJsonObject aJson(const NumeroUnico& numeroUnico);
    static NumeroUnico deJson(const QJsonObject& objeto);
};

size_t qHash(const NumeroUnico& numero, size_t semilla = 0);
