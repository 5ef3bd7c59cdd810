#pragma once
// Runs a piece of a test the way an ordinary user's program runs it, also under the
// super-user (the CI runs as root): on a thread of its own whose effective capabilities
// lack those that override file permissions, so that a folder without write permission
// refuses writes to it as it does to anyone else. Capabilities belong to a thread on
// Linux: the rest of the test program keeps its own.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace SinPrivilegios {

// False when the thread kept a capability that overrides permissions.
inline bool soltar()
{
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[2]{};
    if (::syscall(SYS_capget, &cabecera, datos) != 0)
        return false;
    for (int capacidad : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        datos[capacidad / 32].effective &= ~(1u << (capacidad % 32));
    return ::syscall(SYS_capset, &cabecera, datos) == 0;
}

// `hacer()`'s result, computed on such a thread; `soltadas` says whether the thread could
// give the capabilities up (a test that finds it false has proved nothing).
template <class F>
auto correr(F hacer, bool& soltadas)
{
    decltype(hacer()) resultado{};
    std::thread hilo([&] {
        soltadas = soltar();
        if (soltadas)
            resultado = hacer();
    });
    hilo.join();
    return resultado;
}

} // namespace SinPrivilegios
