/*
 * Keeps a process-wide list of synthesis results, searched by request under one mutex. recordar
 * files a result and recordada hands it back while its samples are still alive elsewhere; the list
 * itself holds them weakly.
 */
#include "Nucleo/Simulador/Recordadas.h"

#include <QHashFunctions>

#include <deque>
#include <mutex>

namespace Simulador {

namespace {

// Entries whose response nobody keeps any more are swept on each addition; this many at
// most are looked through.
constexpr size_t entradasMaximas = 512;

struct Entrada {
    size_t clave = 0;
    Pedido pedido;
    // Weak, so an entry never keeps the samples alive; the bands are a copy and stay until the
    // entry is removed.
    std::weak_ptr<const std::vector<float>> respuesta;
    std::vector<Decaimiento::Banda> bandas;
};

struct Almacen {
    std::mutex cerrojo;
    std::deque<Entrada> entradas;  // oldest first
};

Almacen& almacen()
{
    static Almacen a;
    return a;
}

size_t clave(const Pedido& p)
{
    const Escena& e = p.escena;
    // Only the number of modes is hashed, so different requests can share a key; the full
    // comparison in the lookups settles it.
    size_t h = qHashMulti(0, p.fs, p.duracion, p.semilla, e.fuente.x, e.fuente.y, e.fuente.z, e.microfono.x,
                          e.microfono.y, e.microfono.z);
    h = qHashMulti(h, e.xMin, e.yMin, e.largo, e.ancho, e.alto, e.modos.size());
    h = qHashRange(e.alfa.begin(), e.alfa.end(), h);
    return qHashRange(e.tiempos.begin(), e.tiempos.end(), h);
}

} // namespace

std::optional<Recordada> recordada(const Pedido& pedido)
{
    const size_t k = clave(pedido);
    Almacen& a = almacen();
    const std::lock_guard<std::mutex> cierre(a.cerrojo);
    for (const Entrada& e : a.entradas)
        if (e.clave == k && e.pedido == pedido)
            if (auto respuesta = e.respuesta.lock())
                return Recordada{std::move(respuesta), e.bandas};
    return std::nullopt;
}

void recordar(const Pedido& pedido, const Recordada& hecha)
{
    if (!hecha.respuesta)
        return;
    const size_t k = clave(pedido);
    Almacen& a = almacen();
    const std::lock_guard<std::mutex> cierre(a.cerrojo);
    // Removing the same request too leaves at most one entry for it, now the newest.
    std::erase_if(a.entradas, [&](const Entrada& e) {
        return e.respuesta.expired() || (e.clave == k && e.pedido == pedido);
    });
    // With 512 live entries the oldest gives way, whether or not its response is still in use.
    if (a.entradas.size() >= entradasMaximas)
        a.entradas.pop_front();
    a.entradas.push_back({k, pedido, hecha.respuesta, hecha.bandas});
}

void olvidarRecordadas()
{
    Almacen& a = almacen();
    const std::lock_guard<std::mutex> cierre(a.cerrojo);
    a.entradas.clear();
}

} // namespace Simulador
