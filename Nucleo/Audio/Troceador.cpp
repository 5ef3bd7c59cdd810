/*
 * Gathers frames in one reused buffer and hands it on each time it fills; a remainder stays there
 * for the next call and is not delivered on its own.
 */
#include "Nucleo/Audio/Troceador.h"

#include <algorithm>
#include <cstring>

Troceador::Troceador(int cuadrosPorBloque, int canales, AlBloque alBloque)
    : porBloque(std::max(cuadrosPorBloque, 1)), nCanales(std::max(canales, 1)), alBloque(std::move(alBloque)),
      bloque(std::size_t(porBloque) * std::size_t(nCanales))
{
}

void Troceador::agregar(const float* intercalado, std::size_t cuadros)
{
    while (cuadros > 0) {
        const std::size_t cabe = std::min<std::size_t>(cuadros, std::size_t(porBloque - llenos));
        float* destino = bloque.data() + std::size_t(llenos) * std::size_t(nCanales);
        if (intercalado) {
            std::memcpy(destino, intercalado, cabe * std::size_t(nCanales) * sizeof(float));
            intercalado += cabe * std::size_t(nCanales);
        } else {
            std::fill_n(destino, cabe * std::size_t(nCanales), 0.0f);
        }
        llenos += int(cabe);
        // Counted piece by piece, so at delivery it points just past this block: with blocks of 4,
        // calls of 3 and 6 frames deliver blocks 0 and 4 and leave 1 waiting.
        recibidos += std::int64_t(cabe);
        cuadros -= cabe;
        if (llenos == porBloque) {
            llenos = 0;
            if (alBloque)
                alBloque(bloque.data(), porBloque, recibidos - porBloque);
        }
    }
}

void Troceador::agregarSilencio(std::size_t cuadros)
{
    agregar(nullptr, cuadros);
}
