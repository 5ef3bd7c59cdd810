#pragma once
// What a proposal promises while it is designed: how much of each treatable face its
// pieces cover, what the pieces cost, and how many bands a reverberation lands in target.

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Recinto.h"

#include <vector>

namespace Tratamiento {

struct CaraCubierta {
    Cara cara;
    double fraccion = 0;  // of the face's net area, 0 … 1
    bool operator==(const CaraCubierta&) const = default;
};

struct Cobertura {
    std::vector<CaraCubierta> porCara;  // walls and ceiling, most covered first
    double absorcion = 0;               // absorbing pieces over the treatable area; not capped
    double difusion = 0;                // diffusers over the treatable area; not capped
    bool operator==(const Cobertura&) const = default;
};

double areaDe(const Pieza& pieza);

// Net area of the walls and ceiling together.
double areaTratable(const Recinto& recinto);

Cobertura cobertura(const Recinto& recinto, const std::vector<Pieza>& piezas);

// Some face is covered half or more.
bool coberturaCerca(const Cobertura& cobertura);

// Material cost in catalogue currency: per piece, or per m² rounded to 0.01 m². Unknown
// materials and materials without a price add nothing.
double costo(const std::vector<Pieza>& piezas, const Acustica::BuscarMaterial& catalogo);

// Bands (63 Hz first) inside target ± tolerance, counting only bands whose centre lies
// at or above `desdeHz` and that the list reaches.
int bandasDentro(const std::vector<double>& tiempos, const Objetivo& objetivo, double desdeHz);

} // namespace Tratamiento
