#pragma once
// Real FFTs of power-of-two sizes over FFTW single precision.
// Plans are made once per size and shared by every thread: making a plan is
// serialised (FFTW's planner is not thread-safe), running one is not, because
// every run passes its own arrays. Arrays handed to a plan must come from
// `reservar`, so that they share the alignment the plan was made with.

#include <cstddef>
#include <memory>

namespace DSP::Fft {

struct Liberar {
    void operator()(float* p) const;
};
using Memoria = std::unique_ptr<float[], Liberar>;

// `cuantos` aligned floats, all zero; null when the memory cannot be had.
Memoria reservar(std::size_t cuantos);

// The base-2 logarithm of the smallest power of two at or above n (n ≥ 1);
// -1 when that power is beyond the largest size offered.
int log2Para(std::size_t n);

inline constexpr int log2Maximo = 27;

// Whether FFTW may plan with its AVX code: the processor has it, and QUILVANO_CARRILES (or
// Carriles::limitar) does not hold the program to two lanes. FFTW asks once, as its planner
// starts (the program's first plan): a later `limitar` does not change the plans' code.
bool conAvx();

// Two aligned work arrays of at least `floats` floats each, kept per thread and
// reused by the next call on the same thread: fresh pages for arrays of megabytes
// cost more than the transforms themselves. Valid until the next call on this
// thread; null when the memory cannot be had.
struct Taller {
    float* a = nullptr;
    float* b = nullptr;
};
Taller taller(std::size_t floats);

class Plan {
public:
    // The shared plans for N = 2^log2n; null when they cannot be prepared.
    static const Plan* de(int log2n);

    std::size_t n() const { return n_; }
    // Floats an array needs to hold a spectrum: N/2 + 1 interleaved complex bins.
    std::size_t floatsDeEspectro() const { return n_ + 2; }

    // Unnormalised DFT of N reals into N/2 + 1 complex bins (the input is kept).
    void directa(const float* senal, float* espectro) const;
    // Same, in place: the array holds N reals (plus two spare floats) on entry.
    void directaEnSitio(float* datos) const;
    // Unnormalised inverse of a Hermitian spectrum into N reals: y[n] = Σ Y[k]·e^(+2πi·kn/N).
    // The spectrum is overwritten.
    void inversa(float* espectro, float* senal) const;

private:
    Plan() = default;
    std::size_t n_ = 0;
    void* directa_ = nullptr;
    void* enSitio_ = nullptr;
    void* inversa_ = nullptr;
};

} // namespace DSP::Fft
