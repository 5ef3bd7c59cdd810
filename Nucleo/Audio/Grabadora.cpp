#include "Nucleo/Audio/Grabadora.h"

#include <algorithm>

void Grabadora::empezar()
{
    std::lock_guard<std::mutex> guarda(cerrojo);
    muestras.clear();
    entregadas = 0;
    primero = -1;
    invalidas = false;
    grabando = true;
}

void Grabadora::anadir(const float* datos, int cuadros, int canales, int canal, std::int64_t primerCuadro, bool finitas)
{
    std::lock_guard<std::mutex> guarda(cerrojo);
    if (!grabando)
        return;
    if (muestras.empty())
        primero = primerCuadro;
    invalidas = invalidas || !finitas;
    for (int j = 0; j < cuadros; ++j)
        muestras.push_back(finitas ? datos[std::size_t(j) * std::size_t(canales) + std::size_t(canal)] : 0.0f);
}

Grabadora::Grabado Grabadora::terminar()
{
    std::lock_guard<std::mutex> guarda(cerrojo);
    grabando = false;
    // Handed over, not copied: a long take's seconds of samples copied under the lock
    // held the window's thread (and the audio thread waiting on the lock) for tens of
    // milliseconds on a loaded machine.
    entregadas += muestras.size();
    Grabado grabado{std::move(muestras), primero};
    muestras = {};
    return grabado;
}

bool Grabadora::invalida() const
{
    std::lock_guard<std::mutex> guarda(cerrojo);
    return invalidas;
}

std::int64_t Grabadora::fin() const
{
    std::lock_guard<std::mutex> guarda(cerrojo);
    const std::size_t n = muestras.size() + entregadas;
    return n == 0 ? -1 : primero + std::int64_t(n);
}

std::size_t Grabadora::cuantas() const
{
    std::lock_guard<std::mutex> guarda(cerrojo);
    return muestras.size() + entregadas;
}

std::vector<float> Grabadora::ultimas(std::size_t cuantas) const
{
    std::lock_guard<std::mutex> guarda(cerrojo);
    if (!grabando)
        return {};
    const std::size_t n = std::min(cuantas, muestras.size());
    return std::vector<float>(muestras.end() - std::ptrdiff_t(n), muestras.end());
}
