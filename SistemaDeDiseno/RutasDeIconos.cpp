#include "SistemaDeDiseno/RutasDeIconos.h"

#include "SistemaDeDiseno/RutaSVG.h"

#include <array>
#include <atomic>
#include <mutex>

namespace {

std::array<std::once_flag, Icono::cuantos> leida;
std::array<std::atomic<bool>, Icono::cuantos> yaLeida{};
std::array<std::vector<PiezaDeIcono>, Icono::cuantos> todas;

std::vector<PiezaDeIcono> leidas(Icono icono)
{
    std::vector<PiezaDeIcono> piezas;
    for (TrazoDeIcono& trazo : icono.trazos()) {
        QPainterPath ruta = RutaSVG::path(trazo.d);
        ruta.setFillRule(trazo.parImpar ? Qt::OddEvenFill : Qt::WindingFill);
        piezas.push_back({std::move(ruta), std::move(trazo)});
    }
    return piezas;
}

} // namespace

const std::vector<PiezaDeIcono>& piezasDe(Icono icono)
{
    // Each icon is read on its own first use and never changed after: the first frame
    // shows a handful of the icons, and reading all of them held it up. A report drawn
    // on a worker may ask for one at the same time as the window.
    const size_t i = size_t(Icono::Caso(icono));
    std::call_once(leida[i], [&] {
        todas[i] = leidas(icono);
        yaLeida[i] = true;
    });
    return todas[i];
}

bool piezasLeidas(Icono icono)
{
    return yaLeida[size_t(Icono::Caso(icono))];
}
