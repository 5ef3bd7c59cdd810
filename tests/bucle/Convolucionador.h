#pragma once
// Convolution of an endless stream with a long impulse response, one fixed block at a
// time: the response is cut into block-long partitions, each kept as a spectrum, and
// every incoming block's spectrum is multiplied with them through a delay line in the
// frequency domain (uniformly partitioned overlap-save). The delay is the block alone,
// whatever the response's length.

#include <fftw3.h>

#include <cstddef>
#include <vector>

class Convolucionador {
public:
    // `bloque` samples per call; a power of two is fastest. An empty response gives silence.
    Convolucionador(const std::vector<float>& respuesta, std::size_t bloque);
    ~Convolucionador();
    Convolucionador(const Convolucionador&) = delete;
    Convolucionador& operator=(const Convolucionador&) = delete;

    std::size_t bloque() const { return bloque_; }
    std::size_t particiones() const { return particiones_; }

    // Reads `bloque()` samples from `entrada` and writes as many to `salida`: the linear
    // convolution of everything passed in so far, continued.
    void procesar(const float* entrada, float* salida);

private:
    std::size_t bloque_;
    std::size_t bins_;         // bloque + 1 complex bins of a 2·bloque transform
    std::size_t particiones_;
    std::size_t actual_ = 0;   // the delay line's newest spectrum
    float* ventana_;           // the last 2·bloque input samples, newest half last
    float* tiempo_;            // the inverse transform's output
    fftwf_complex* espectro_;  // the sum of products
    std::vector<fftwf_complex*> respuesta_;  // one spectrum per partition
    std::vector<fftwf_complex*> entradas_;   // ring of past input spectra
    fftwf_plan directa_ = nullptr;
    fftwf_plan inversa_ = nullptr;
};
