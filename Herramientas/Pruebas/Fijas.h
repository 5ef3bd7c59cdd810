#pragma once
// The fixed inputs of the self-tests: the test sweep, the free-hand rooms, seeded
// Gaussian noise and the calibration file.

#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Nucleo/Analisis/Decaimiento.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Pruebas::Fijas {

inline constexpr double fs = 48000;

// The acceptance thresholds of every analysis here.
inline const Decaimiento::Exigencia exigencia{35, 45, 0.99, 0.1};

// 8 s exponential sweep from 20 Hz to 20 kHz with 50 ms raised-cosine fades.
std::vector<float> barridoDePrueba();

// `cuantas` Gaussian samples of the seeded generator, each times `escala`.
std::vector<float> ruido(size_t cuantas, std::uint64_t semilla, double escala);

// A free-hand room 2.70 m high with one wall face per edge ("muro-1" …), a floor and a
// ceiling. `traducir` gives the wall names' format.
Recinto aMano(const std::vector<Punto>& vertices, const std::function<QString(const QString&)>& traducir);

std::vector<Punto> chico();
std::vector<Punto> cincoPuntos();
std::vector<Punto> triangulo();

// Writes the calibration file into the temporary folder and returns its path; a failure
// to write is left for the reading to find.
QString escribirCalibracion();

} // namespace Pruebas::Fijas
