#pragma once
// Stateless operations over sample lists: convolution, resampling, the inverse
// filter of an exponential sweep, the two ways of turning a measurement recording
// into an impulse response, and one period of pink noise. The band-pass half of
// DSP is in DSP+Tercios.h.
//
// None of them throws. Unusable input (empty, non-finite samples or rates, an
// FFT size that cannot be prepared) gives an empty list; no result ever holds a
// NaN or an infinity.

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace DSP {

// Linear convolution, na + nb − 1 samples.
std::vector<float> convolucion(const std::vector<float>& a, const std::vector<float>& b);

// The signal at rate `a`, floor(n / (de/a)) samples, by a windowed-sinc
// interpolator 32 taps wide. Hands the input back when a rate is not positive
// or the two rates lie within 0.5 Hz of each other.
std::vector<float> remuestrear(const std::vector<float>& senal, double de, double a);

// Inverse filter of the exponential sweep x(t) = sin(2π·f1·T/R·(e^(t·R/T) − 1)),
// R = ln(f2/f1): the reversed sweep under a 6 dB/octave falling envelope, scaled
// so that the sweep convolved with it peaks at 1. Same length as the sweep.
std::vector<float> inverso(const std::vector<float>& barrido, double f1, double f2, double duracion, double fs);

struct RespuestaAlImpulso {
    std::vector<float> ir;
    int retraso = 0;  // index of the response's peak, counted from lag zero
    bool operator==(const RespuestaAlImpulso&) const = default;
};

// The spectrum of an inverse filter at the transform size the deconvolution of a
// recording at `fs` uses: the same for every take of one sweep, so it is worked out
// once per sweep rather than once per take.
struct EspectroDelInverso {
    std::size_t muestras = 0;  // of the filter it was made from
    double fs = 0;
    int log2n = -1;
    std::shared_ptr<const float> bins;  // N/2 + 1 interleaved complex bins
    bool operator==(const EspectroDelInverso& otro) const;
};

// Nothing usable (no bins) when the filter is empty or not finite, or the rate unusable.
EspectroDelInverso espectroDelInverso(const std::vector<float>& inverso, double fs);

// The impulse response of a sweep recording, starting 2 ms before its largest
// sample within the first `busqueda` seconds (the whole recording when it is shorter)
// and at most `largo` seconds long. The search must cover the delay from the start of
// the recording to the direct sound. An empty response (delay 0) when the recording
// is empty, silent or unusable. A spectrum of that inverse at that rate spares a
// transform; one made from another filter length, rate or size is ignored.
RespuestaAlImpulso respuestaAlImpulso(const std::vector<float>& grabacion, const std::vector<float>& inverso,
                                      double fs, double largo, double busqueda = 1.0);
RespuestaAlImpulso respuestaAlImpulsoConEspectro(const std::vector<float>& grabacion,
                                                 const std::vector<float>& inverso, double fs, double largo,
                                                 const EspectroDelInverso& espectro, double busqueda = 1.0);

// The impulse response of a recording of `periodo` played in a loop: the first
// 200 ms and one period are skipped, the whole periods after them averaged and
// divided by the period's spectrum. At most one period long, read circularly
// from 2 ms before its peak. The period must be a power of two of at least 2.
std::vector<float> respuestaPeriodica(const std::vector<float>& grabacion, const std::vector<float>& periodo,
                                      double fs, double largo);

// One period (2^log2n samples) of pink noise between 20 Hz and 20 kHz with
// random phases from `semilla`, peak magnitude 0.5. Empty when no bin falls in
// that range.
std::vector<float> ruidoRosa(int log2n, double fs, std::uint64_t semilla);

// True when every sample is a finite number.
bool esFinita(std::span<const float> senal);

// True for a finite number above zero: a frequency, a rate or a duration that can be used.
inline bool esPositivo(double x)
{
    return std::isfinite(x) && x > 0;
}

} // namespace DSP
