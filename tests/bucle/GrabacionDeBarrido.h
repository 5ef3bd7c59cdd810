#pragma once
// What the microphone records when a sweep plays through a room of known response, and
// that recording analysed as the program analyses a take: shared by the tests that spoil
// a capture and those that read a take's figures back.

#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Medicion/AnalisisDeToma.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/Medicion/Excitacion.h"
#include "Nucleo/Simulador/Aleatorio.h"

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

namespace GrabacionDeBarrido {

inline constexpr double kFs = 48000;
inline constexpr double kBarrido = 2.0;  // a short sweep, for speed
inline constexpr double kCola = 2.0;

// The sweep the program plays unless told otherwise.
inline double barridoDelPrograma()
{
    return Ajustes::Datos{}.duracionDelBarrido;
}

// The excitation of a sweep of `barrido` seconds (the short one or the program's) at `fs`.
inline const Medicion::Excitacion& excitacion(double barrido = kBarrido, double fs = kFs)
{
    static std::map<std::pair<double, double>, Medicion::Excitacion> hechas;
    auto donde = hechas.find({barrido, fs});
    if (donde == hechas.end())
        donde = hechas.emplace(std::pair{barrido, fs}, *Medicion::construirExcitacion(false, barrido, fs)).first;
    return donde->second;
}

// The fraction of a 20 Hz – 20 kHz exponential sweep gone by when it sounds `hz`.
inline double cuandoSuena(double hz)
{
    return std::log(hz / 20) / std::log(1000.0);
}

// What the microphone records at `fs`: the pre-roll, then the sweep through a room of
// response `respuesta` (at the same rate) arriving `retraso` seconds late, its tail, and a
// faint noise all along.
inline std::vector<float> grabacion(const std::vector<float>& respuesta, double retraso = 0, double barrido = kBarrido,
                                    double fs = kFs)
{
    const auto n = std::size_t((0.2 + retraso + barrido + kCola + 0.5) * fs);
    std::vector<float> r(n);
    Aleatorio azar(7);
    for (float& x : r)
        x = float(1e-5 * azar.gauss());
    const std::vector<float> sonido = DSP::convolucion(excitacion(barrido, fs).barrido, respuesta);
    const auto desde = std::size_t((0.2 + retraso) * fs);
    for (std::size_t i = 0; i < sonido.size() && desde + i < n; ++i)
        r[desde + i] += sonido[i];
    return r;
}

// The recording analysed as a loudspeaker's take of that sweep, with the devices' delay
// (seconds) the settings measured.
inline Medicion::Analizada analizar(const std::vector<float>& r, double barrido = kBarrido, double fs = kFs,
                                    double latencia = 0)
{
    Medicion::PedidoDeToma p;
    p.duracion = barrido;
    p.cola = kCola;
    return Medicion::analizarGrabacion(r, p, excitacion(barrido, fs), fs,
                                       Medicion::ventanaDelDirecto(std::nullopt, latencia));
}

// A small loudspeaker's low end: a Butterworth high-pass of even `orden` at `corte` Hz (a
// closed box is of order 2, a ported one of order 4, a ported one behind a steep crossover
// of order 8) put before `respuesta`. It delays the low bands by a few milliseconds and
// leaves little of them.
inline std::vector<float> conBocinaChica(const std::vector<float>& respuesta, int orden, double corte, double fs = kFs)
{
    std::vector<DSP::Biquad> secciones;
    const double w0 = 2 * std::numbers::pi * corte / fs, c = std::cos(w0);
    for (int k = 0; k < orden / 2; ++k) {
        const double q = 1 / (2 * std::sin(std::numbers::pi * (2 * k + 1) / (2.0 * orden)));
        const double alfa = std::sin(w0) / (2 * q), a0 = 1 + alfa;
        secciones.push_back({(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alfa) / a0});
    }
    return DSP::filtrar(respuesta, secciones);
}

} // namespace GrabacionDeBarrido
