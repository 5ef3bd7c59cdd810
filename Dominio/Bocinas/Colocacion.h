#pragma once
// Where the loudspeakers of a room ideally stand around the listening point, how far a
// placed one is off its angle, how much a subwoofer position makes the bass ripple at the
// listener, where the subwoofer had best stand, and the delays that align the arrivals.

#include "Dominio/Acustica/Modos.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/Recinto.h"

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace Colocacion {

// Unit vector from the listener towards the front of the layout; (0, -1) when there is
// no front point or it stands on the listener.
std::optional<Punto> frente(const Recinto& recinto);
// Mean plan distance from the listener to every placed loudspeaker but subwoofers; 2 m
// when there is none.
double radio(const Recinto& recinto);
// The plan angle of a point seen from the listener facing `frente`, degrees in (-180, 180].
double anguloDe(const Punto& punto, const Punto& escucha, const Punto& frente);
std::optional<Punto> ideal(Bocina::Letra letra, const Recinto& en);
// Degrees outside the letter's allowed range, measured the short way round.
std::optional<double> desviacion(const Bocina& bocina, const Recinto& en);
// The modal response sums the modes of the room's box up to this frequency (Hz).
constexpr double kModosDeGravesHasta = 200;
// Half the peak-to-peak level of the modal response at the listener, 30 … 120 Hz, dB.
std::optional<double> graves(const Punto& sub, const Recinto& en);
// The same with the modes of the room's box up to `kModosDeGravesHasta` at hand (they
// depend on the box alone, so a caller may keep them across readings).
std::optional<double> graves(const Punto& sub, const Recinto& en, const std::vector<Acustica::Modo>& modos);
// The frequencies at which the ripple is evaluated.
std::vector<double> frecuenciasDeGraves();

struct SubSugerido {
    Punto punto;
    double graves = 0;
    bool operator==(const SubSugerido&) const = default;
};
std::optional<SubSugerido> subSugerido(const Recinto& en);

// The same search with its bookkeeping; pure, so it may run off the main thread, and it
// stops with no suggestion as soon as `cancelar` is set.
struct BusquedaDeSub {
    std::optional<SubSugerido> sugerido;
    qint64 visitados = 0;  // grid points whose ripple was evaluated
    bool cancelada = false;
};
BusquedaDeSub buscarSub(const Recinto& en, const std::atomic<bool>* cancelar = nullptr);

// (letter, ms) for each loudspeaker more than 0.3 m nearer than the farthest one.
std::vector<std::pair<Bocina::Letra, double>> retrasos(const Recinto& recinto);

} // namespace Colocacion
