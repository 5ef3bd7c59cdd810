#pragma once
// Re-chunks the sound server's fragments (whatever their size) into blocks of a
// fixed number of interleaved frames, numbering each block by its first frame.

#include <cstdint>
#include <functional>
#include <vector>

class Troceador {
public:
    // `alBloque(datos, cuadros, primerCuadro)` is called for every full block.
    using AlBloque = std::function<void(const float*, int, std::int64_t)>;

    Troceador(int cuadrosPorBloque, int canales, AlBloque alBloque);

    void agregar(const float* intercalado, std::size_t cuadros);
    void agregarSilencio(std::size_t cuadros);  // a gap the server reported: keeps the count exact

    int canales() const { return nCanales; }
    std::int64_t cuadrosRecibidos() const { return recibidos; }

private:
    int porBloque;
    int nCanales;
    AlBloque alBloque;
    std::vector<float> bloque;
    int llenos = 0;
    std::int64_t recibidos = 0;
};
