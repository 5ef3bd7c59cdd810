#pragma once
// The state a step shows: done, under way with the fraction done, done with a warning, or
// missing; each with its one-line summary. Computed on demand (Pasos::estado), never stored.

#include <QString>

#include <utility>

struct EstadoDePaso {
    enum class Caso { hecho, curso, aviso, falta };

    Caso caso = Caso::falta;
    QString texto;
    double avance = 0;  // 0 to 1; only an under-way step carries one

    static EstadoDePaso hecho(QString texto) { return {Caso::hecho, std::move(texto), 0}; }
    static EstadoDePaso curso(QString texto, double avance) { return {Caso::curso, std::move(texto), avance}; }
    static EstadoDePaso aviso(QString texto) { return {Caso::aviso, std::move(texto), 0}; }
    static EstadoDePaso falta(QString texto) { return {Caso::falta, std::move(texto), 0}; }

    bool operator==(const EstadoDePaso&) const = default;
};
