#include "Nucleo/Simulador/Recordadas.h"

#include <QHashFunctions>

#include <deque>
#include <mutex>

namespace Simulador {

namespace {

// 32 MB: a few sweep sets of the longest responses (6 s at 48 kHz is 288 000 samples).
constexpr size_t muestrasMaximas = size_t(8) * 1024 * 1024;

struct Entrada {
    size_t clave = 0;
    Pedido pedido;
    Recordada hecha;
};

struct Almacen {
    std::mutex cerrojo;
    std::deque<Entrada> entradas;  // oldest first
    size_t muestras = 0;
};

Almacen& almacen()
{
    static Almacen a;
    return a;
}

size_t clave(const Pedido& p)
{
    const Escena& e = p.escena;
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
            return e.hecha;
    return std::nullopt;
}

void recordar(const Pedido& pedido, const Recordada& hecha)
{
    if (hecha.respuesta.size() > muestrasMaximas)
        return;
    const size_t k = clave(pedido);
    Almacen& a = almacen();
    const std::lock_guard<std::mutex> cierre(a.cerrojo);
    for (const Entrada& e : a.entradas)
        if (e.clave == k && e.pedido == pedido)
            return;
    while (!a.entradas.empty() && a.muestras + hecha.respuesta.size() > muestrasMaximas) {
        a.muestras -= a.entradas.front().hecha.respuesta.size();
        a.entradas.pop_front();
    }
    a.muestras += hecha.respuesta.size();
    a.entradas.push_back({k, pedido, hecha});
}

void olvidarRecordadas()
{
    Almacen& a = almacen();
    const std::lock_guard<std::mutex> cierre(a.cerrojo);
    a.entradas.clear();
    a.muestras = 0;
}

} // namespace Simulador
