#pragma once
// Responses already synthesised in this process, with their decay analysis. The same
// scene, length and seed always give the same samples, so a sweep set made again (the
// after-installation verification re-measures the room it has just measured) reuses them
// instead of computing them anew. A response is remembered only while someone else keeps
// it (the study model's store of the takes it belongs to): the memo costs no memory of
// its own. Safe from any thread.

#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Simulador/Sintesis.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Simulador {

struct Recordada {
    std::shared_ptr<const std::vector<float>> respuesta;
    std::vector<Decaimiento::Banda> bandas;
};

// Everything the synthesis and its analysis depend on.
struct Pedido {
    Escena escena;
    double fs = 0;
    double duracion = 0;
    std::uint64_t semilla = 0;
    bool operator==(const Pedido&) const = default;
};

std::optional<Recordada> recordada(const Pedido& pedido);
void recordar(const Pedido& pedido, const Recordada& hecha);

// Forgets everything; for tests and benchmarks that time the synthesis itself.
void olvidarRecordadas();

} // namespace Simulador
