#pragma once
// The rooms the test sound server puts between the loudspeaker and the microphone: each
// a synthetic impulse response with a chosen reverberation time per octave band, made
// the same way every time from its seed.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Salas {

struct Sala {
    const char* nombre;                 // as the loop and the devices name it
    std::array<double, 8> tiempos;      // built reverberation time per octave band, 63 Hz first
    double duracion;                    // seconds of response
    std::uint64_t semilla;
    // Bands the room's own response leaves valid, from the top: the lowest bands of a
    // short decay hold too few cycles for a straight line.
    int validas;
};

// A dry studio (about 0.3 s in the middle bands) and a live hall (about 1.2 s). The
// seeds are realisations whose own analysis lies within 5 % of the built times over the
// valid bands (one realisation of a noise tail scatters by a few percent per band).
inline constexpr Sala estudio{"estudio", {0.70, 0.55, 0.42, 0.34, 0.30, 0.29, 0.28, 0.26}, 0.9, 2, 6};
inline constexpr Sala auditorio{"auditorio", {1.45, 1.35, 1.28, 1.20, 1.20, 1.15, 1.05, 0.95}, 2.0, 5, 7};
inline constexpr std::array<Sala, 2> todas{estudio, auditorio};

std::optional<Sala> porNombre(const QString& nombre);

// Peak of the room's output for a full-scale sweep.
inline constexpr double picoDeSalida = 0.5;

// The response at `fs`: direct sound, the first reflections of a 9 × 7 × 3.2 m box, a
// noise tail per band decaying at the band's time, and a faint noise floor; scaled so
// that a full-scale 20 Hz – 20 kHz sweep comes out at `picoDeSalida`.
std::vector<float> respuesta(const Sala& sala, double fs);

// Where the test sound server keeps the files of its rooms' responses: beside its
// socket. Empty without a test sound server.
QString carpetaDelServidor();
// Where a test leaves what a later one reads (a project measured in one part, delivered in
// the next): shared by every lane of sound of one test run, else beside the server's socket.
QString carpetaCompartida();
// The source through which the server's microphone hears the loop named `nombre` (a
// room's name, or "lejos": the studio behind a second of delay no device reports).
QString entrada(const QString& nombre);
QString entrada(const Sala& sala);
// The response file that loop plays through.
QString archivo(const QString& nombre);
QString archivo(const Sala& sala);
// How often the loop named `nombre` started again from the server's read point (its log
// says "vuelve a empezar"): a loaded machine held it up, and a take heard across such a
// restart heard the room jump. 0 without a test sound server.
int reanudaciones(const QString& nombre);
// Whether the loop `nombre` started again since it had started `antes` times. The loop
// looks at where it stands once a second, so this waits that long before it reads.
bool volvioAEmpezar(const QString& nombre, int antes);

} // namespace Salas
