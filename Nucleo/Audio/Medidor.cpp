#include "Nucleo/Audio/Medidor.h"

#include <algorithm>
#include <cmath>

namespace Medidor {

int canalEfectivo(int canal, int canales)
{
    return std::min(std::max(canal, 0), std::max(canales - 1, 0));
}

Medida medir(const float* intercalado, std::size_t cuadros, int canales, int canal)
{
    const int c = canalEfectivo(canal, canales);
    // Summed in double: a finite but huge sample (a device gone wild) must not make
    // the level infinite.
    double suma = 0;
    float maximo = 0;
    for (std::size_t j = 0; j < cuadros; ++j) {
        const float x = intercalado[j * std::size_t(canales) + std::size_t(c)];
        suma += double(x) * double(x);
        maximo = std::max(maximo, std::abs(x));
    }
    const double media = cuadros == 0 ? 0.0 : suma / double(cuadros);
    if (cuadros == 0)
        maximo = 0;
    return {10 * std::log10(std::max(media, 1e-12)), 20 * std::log10(std::max(double(maximo), 1e-9))};
}

double picoSostenido(double picoNuevo, double picoAnterior)
{
    return std::max(picoNuevo, picoAnterior - 0.5);
}

} // namespace Medidor
