#pragma once
// Takes through the test sound server's rooms, and the comparison of what they measured
// with the room: the program's own analysis of the room's response file, and the times
// the room was built with.

#include "Salas.h"

#include "Nucleo/Analisis/Decaimiento.h"

#include <QString>

#include <optional>
#include <vector>

namespace MedirEnLaSala {

// The eight bands of the room's response file as the program analyses it; none when
// the server has no such file.
std::optional<std::vector<Decaimiento::Banda>> bandasDelArchivo(const QString& archivo);

// One band's figures: what the take measured, what the file gives, what was built.
struct Fila {
    double centro = 0;
    double construida = 0;
    std::optional<double> t20, t30;                // the take
    std::optional<double> t20Archivo, t30Archivo;  // the room's file
    bool valida = false;                           // valid in the take and in the file
};

// What a comparison covers: a take's T20 and T30, or an analysis' mean T20 alone.
enum class Cifras { t20yT30, t20 };

std::vector<Fila> comparar(const std::vector<std::optional<double>>& t20, const std::vector<std::optional<double>>& t30,
                           const std::vector<bool>& validas, const std::vector<Decaimiento::Banda>& archivo,
                           const Salas::Sala& sala);

// Prints the table in the test's output.
void imprimir(const QString& titulo, const std::vector<Fila>& filas);

// Empty when every valid band's figures lie within 2 % of the file's and their means
// over the valid bands within 5 % of the built times, and at least `minimas` bands are
// valid; otherwise what failed.
QString juzgar(const std::vector<Fila>& filas, int minimas, Cifras cifras = Cifras::t20yT30);

} // namespace MedirEnLaSala
