#pragma once
// An area's tests are linked into one program; its first argument names the test to run
// (`pruebas_estudio tst_estudio_teclado -functions`). The test sees its own name as the
// program's name, as when each test was a program of its own, and the name stays in the
// environment so that a test that starts its own program again runs itself.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ElegirPrueba {

struct Prueba {
    const char* nombre;
    int (*principal)(int, char**);
};

inline const Prueba* buscar(const Prueba* pruebas, std::size_t cuantas, const char* nombre)
{
    for (std::size_t i = 0; nombre && i < cuantas; ++i)
        if (std::strcmp(pruebas[i].nombre, nombre) == 0)
            return &pruebas[i];
    return nullptr;
}

template <std::size_t N>
int correr(const Prueba (&pruebas)[N], int argc, char** argv)
{
    const char* const variable = "QUILVANO_PRUEBA";
    int primero = 2;
    const Prueba* prueba = argc > 1 ? buscar(pruebas, N, argv[1]) : nullptr;
    if (!prueba) {
        primero = 1;
        prueba = buscar(pruebas, N, std::getenv(variable));
    }
    if (!prueba && N == 1)
        prueba = &pruebas[0];
    if (!prueba) {
        std::fprintf(stderr, "Uso: %s <prueba> [argumentos de Qt Test]\nPruebas:\n", argv[0]);
        for (const Prueba& p : pruebas)
            std::fprintf(stderr, "  %s\n", p.nombre);
        return 2;
    }
    setenv(variable, prueba->nombre, 1);
    static std::vector<char*> argumentos;
    argumentos.assign(1, const_cast<char*>(prueba->nombre));
    argumentos.insert(argumentos.end(), argv + primero, argv + argc);
    argumentos.push_back(nullptr);
    static int cuantos;
    cuantos = int(argumentos.size()) - 1;
    return prueba->principal(cuantos, argumentos.data());
}

// Leaves as the program does, without the libraries' statics: Qt's sound backend
// disconnects from the server without its loop's lock while they are torn down, and now
// and then the client library aborts on it, so that a test that has passed reads as a
// crash. What a test leaves to the end registers with std::at_quick_exit.
[[noreturn]] inline void salir(int estado)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::quick_exit(estado);
}

} // namespace ElegirPrueba
