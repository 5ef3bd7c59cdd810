#pragma once
// The signal side of a simulated measurement: a plausible impulse response from a
// loudspeaker and a microphone in a box, made of the direct sound, the six first-order
// reflections, a noise tail per octave band, the low room modes and a faint noise floor.
// It knows nothing of projects or the catalogue; Simulador fills the scene from a room.

#include <array>
#include <cstdint>
#include <vector>

namespace Simulador {

struct Punto3 {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const Punto3&) const = default;
};

// One standing wave of the box: frequency, half wavelengths along x, y, z, and the
// weight of its kind (axial 1, tangential 0.5, oblique 0.25).
struct ModoDeCaja {
    double f = 0;
    std::array<long long, 3> n{0, 0, 0};
    double peso = 1;
    bool operator==(const ModoDeCaja&) const = default;
};

// The six faces of the box, in the order their reflections are added.
enum class Plano { oeste, este, norte, sur, piso, techo };

struct Escena {
    Punto3 fuente;
    Punto3 microfono;
    // The box: x from xMin to xMin + largo, y from yMin to yMin + ancho, z from 0 to alto.
    double xMin = 0;
    double yMin = 0;
    double largo = 0;
    double ancho = 0;
    double alto = 0;
    // Absorption at 1 kHz of each face, in the order of `Plano`.
    std::array<double, 6> alfa{0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    // Reverberation time per octave band, 63 Hz first.
    std::vector<double> tiempos;
    std::vector<ModoDeCaja> modos;  // by frequency
    bool operator==(const Escena&) const = default;
};

inline constexpr double velocidadDelSonido = 343;  // m/s
inline constexpr double adelanto = 0.004;          // s of silence before the direct sound

// The image of the source mirrored in one face of the box.
Punto3 imagen(const Escena& escena, Plano plano);

// floor(fs × duracion) samples, the same for the same scene and seed. Empty when the rate
// or the duration is not a positive finite number.
std::vector<float> sintetizar(const Escena& escena, double fs, double duracion, std::uint64_t semilla);

} // namespace Simulador
