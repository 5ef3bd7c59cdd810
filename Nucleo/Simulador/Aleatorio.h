#pragma once
// The seeded random numbers of the simulated measurements and of the self-tests' noise:
// one 64-bit linear congruential generator, so that a seed always gives the same samples.

#include <cstdint>

class Aleatorio {
public:
    explicit Aleatorio(std::uint64_t semilla) : estado(semilla) {}

    // One step; in [0, 1).
    double uniforme();
    // Two steps (Box–Muller on the cosine branch).
    double gauss();

private:
    std::uint64_t estado;
};
