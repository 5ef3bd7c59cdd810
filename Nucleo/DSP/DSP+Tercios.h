#pragma once
// The band-pass half of DSP: sixth-order Butterworth octave and third-octave
// band-passes as cascades of second-order sections. Every per-band measure goes
// through `octava`. Band edges use the base-ten octave ratio 10^(3/10).

#include "Nucleo/DSP/SinRelleno.h"

#include <vector>

namespace DSP {

// One second-order section, H(z) = (b0 + b1·z⁻¹ + b2·z⁻²) / (1 + a1·z⁻¹ + a2·z⁻²).
struct Biquad {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

struct Complejo {
    double re = 0, im = 0;
};

inline constexpr double razonDeOctava = 1.9952623149688795;  // 10^(3/10)

// Three sections with unity gain at `centro` (fraccion 1: octave, 3: third of an
// octave). Empty when no band can be designed: a rate or centre that is not a
// positive number, or a band lying wholly above 0.49·fs.
std::vector<Biquad> seccionesDeBanda(double centro, int fraccion, double fs);

// The exact base-ten centre that `octava` and `tercio` use for a frequency.
double centroDeOctava(double centro);
double centroDeTercio(double centro);

// The signal through the sections in order (direct form I, double-precision
// state, 32-bit output between sections; values below the smallest normal number
// count as zero). No sections: a copy of the signal. Empty when the signal or the
// result holds a non-finite value.
std::vector<float> filtrar(const std::vector<float>& senal, const std::vector<Biquad>& secciones);

// The signal filtered by the octave band whose base-ten centre is nearest.
// Same length as the input; all zeros when the band lies above what the rate
// can carry; empty for an empty or non-finite signal.
std::vector<float> octava(const std::vector<float>& senal, double centro, double fs);

// `octava` for several centres at once, in their order: the same results, with
// the bands' recursions running side by side. All empty for an empty or
// non-finite signal.
std::vector<std::vector<float>> octavas(const std::vector<float>& senal, const std::vector<double>& centros,
                                        double fs);

// `octavas` into lists kept per thread and reused by the next call on the same thread:
// for a long response, fresh pages for eight bands cost more than filtering them. A list
// that grows is not zeroed first, and a long one takes huge pages. Valid until the next
// call on this thread.
const std::vector<Muestras>& octavasEnTaller(const std::vector<float>& senal,
                                                       const std::vector<double>& centros, double fs);
// Lets this thread's lists of `octavasEnTaller` go, back to the system, once a batch of
// responses is done: kept, a worker would hold eight bands of the longest response it
// filtered for as long as it lives.
void soltarOctavasDelTaller();

// The third-octave band at `centro`, snapped to the exact centre when within 3 %
// of a nominal one. Same results as `octava` on unusable input.
std::vector<float> tercio(const std::vector<float>& senal, double centro, double fs);

// The 21 third-octave levels (dB) in the order of Tercios::centros; −200 for a
// band without signal.
std::vector<double> nivelesPorTercio(const std::vector<float>& senal, double fs);

} // namespace DSP
