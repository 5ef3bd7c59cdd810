#include "Nucleo/DSP/SinRelleno.h"

#include <sys/mman.h>

#include <cstdlib>

namespace DSP::Memoria {

namespace {

// Below this a list takes ordinary memory; from here on, whole huge pages.
constexpr std::size_t kPaginaGrande = std::size_t(2) << 20;

std::size_t redondeado(std::size_t bytes)
{
    return (bytes + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
}

} // namespace

void* reservar(std::size_t bytes)
{
    if (bytes < kPaginaGrande)
        return ::operator new(bytes);
    void* p = std::aligned_alloc(kPaginaGrande, redondeado(bytes));
    if (!p)
        throw std::bad_alloc();
    // Advice only: where the system keeps huge pages off, the list takes small ones.
    ::madvise(p, redondeado(bytes), MADV_HUGEPAGE);
    return p;
}

void liberar(void* p, std::size_t bytes) noexcept
{
    if (bytes < kPaginaGrande)
        ::operator delete(p);
    else
        std::free(p);
}

} // namespace DSP::Memoria
