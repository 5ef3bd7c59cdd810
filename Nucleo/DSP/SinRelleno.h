#pragma once
// An allocator for lists that are written whole before anything reads them (a signal
// filtered into a band): growing one adds its elements without zeroing them. A large list
// gets huge pages where the system offers them, so that fresh memory costs a few faults
// rather than one for every four kilobytes.

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace DSP {

namespace Memoria {
void* reservar(std::size_t bytes);
void liberar(void* p, std::size_t bytes) noexcept;
} // namespace Memoria

template <class T>
struct SinRelleno {
    using value_type = T;

    SinRelleno() = default;
    template <class U>
    SinRelleno(const SinRelleno<U>&) noexcept
    {
    }

    T* allocate(std::size_t n) { return static_cast<T*>(Memoria::reservar(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Memoria::liberar(p, n * sizeof(T)); }

    // Default-initialised: a float added by a resize holds whatever the memory held.
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }

    template <class U>
    bool operator==(const SinRelleno<U>&) const noexcept
    {
        return true;
    }
};

// The samples of one band, as the band filters write them.
using Muestras = std::vector<float, SinRelleno<float>>;

} // namespace DSP
