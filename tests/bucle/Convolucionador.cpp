#include "Convolucionador.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

fftwf_complex* espectroEnCero(std::size_t bins)
{
    auto* e = fftwf_alloc_complex(bins);
    std::memset(e, 0, sizeof(fftwf_complex) * bins);
    return e;
}

} // namespace

Convolucionador::Convolucionador(const std::vector<float>& respuesta, std::size_t bloque)
    : bloque_(std::max<std::size_t>(bloque, 1)), bins_(bloque_ + 1),
      particiones_(std::max<std::size_t>((respuesta.size() + bloque_ - 1) / bloque_, 1))
{
    const int n = int(2 * bloque_);
    ventana_ = fftwf_alloc_real(2 * bloque_);
    tiempo_ = fftwf_alloc_real(2 * bloque_);
    std::fill(ventana_, ventana_ + 2 * bloque_, 0.0f);
    espectro_ = espectroEnCero(bins_);
    directa_ = fftwf_plan_dft_r2c_1d(n, ventana_, espectro_, FFTW_ESTIMATE);
    inversa_ = fftwf_plan_dft_c2r_1d(n, espectro_, tiempo_, FFTW_ESTIMATE);

    // Each partition sits in the first half of its transform, zeros after it; the
    // 1/N of the inverse is folded in here.
    const float escala = 1.0f / float(n);
    for (std::size_t p = 0; p < particiones_; ++p) {
        std::fill(ventana_, ventana_ + 2 * bloque_, 0.0f);
        for (std::size_t k = 0; k < bloque_ && p * bloque_ + k < respuesta.size(); ++k)
            ventana_[k] = respuesta[p * bloque_ + k] * escala;
        fftwf_complex* h = espectroEnCero(bins_);
        fftwf_execute_dft_r2c(directa_, ventana_, h);
        respuesta_.push_back(h);
        entradas_.push_back(espectroEnCero(bins_));
    }
    std::fill(ventana_, ventana_ + 2 * bloque_, 0.0f);
}

Convolucionador::~Convolucionador()
{
    fftwf_destroy_plan(directa_);
    fftwf_destroy_plan(inversa_);
    for (auto* e : respuesta_)
        fftwf_free(e);
    for (auto* e : entradas_)
        fftwf_free(e);
    fftwf_free(espectro_);
    fftwf_free(tiempo_);
    fftwf_free(ventana_);
}

void Convolucionador::procesar(const float* entrada, float* salida)
{
    // Slide the window one block on and take the spectrum of the last two blocks.
    std::memmove(ventana_, ventana_ + bloque_, sizeof(float) * bloque_);
    // Air carries no NaN: a test that floods the loudspeaker with non-finite or huge
    // samples must not poison the room's memory for the takes that follow it.
    for (std::size_t i = 0; i < bloque_; ++i) {
        const float x = entrada[i];
        ventana_[bloque_ + i] = std::isfinite(x) ? std::clamp(x, -16.0f, 16.0f) : 0.0f;
    }
    actual_ = (actual_ + particiones_ - 1) % particiones_;
    fftwf_execute_dft_r2c(directa_, ventana_, entradas_[actual_]);

    // Partition p meets the input spectrum p blocks old.
    std::memset(espectro_, 0, sizeof(fftwf_complex) * bins_);
    for (std::size_t p = 0; p < particiones_; ++p) {
        const fftwf_complex* x = entradas_[(actual_ + p) % particiones_];
        const fftwf_complex* h = respuesta_[p];
        for (std::size_t k = 0; k < bins_; ++k) {
            espectro_[k][0] += x[k][0] * h[k][0] - x[k][1] * h[k][1];
            espectro_[k][1] += x[k][0] * h[k][1] + x[k][1] * h[k][0];
        }
    }
    fftwf_execute_dft_c2r(inversa_, espectro_, tiempo_);
    // The first half wrapped around; the second is the linear result.
    std::memcpy(salida, tiempo_ + bloque_, sizeof(float) * bloque_);
}
