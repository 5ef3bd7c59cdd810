#include "SistemaDeDiseno/RutasDeIconos.h"

#include "SistemaDeDiseno/RutaSVG.h"

#include <array>

namespace {

std::array<std::vector<PiezaDeIcono>, Icono::cuantos> leidas()
{
    std::array<std::vector<PiezaDeIcono>, Icono::cuantos> todas;
    for (Icono icono : Icono::todos())
        for (TrazoDeIcono& trazo : icono.trazos()) {
            QPainterPath ruta = RutaSVG::path(trazo.d);
            ruta.setFillRule(trazo.parImpar ? Qt::OddEvenFill : Qt::WindingFill);
            todas[size_t(Icono::Caso(icono))].push_back({std::move(ruta), std::move(trazo)});
        }
    return todas;
}

} // namespace

const std::vector<PiezaDeIcono>& piezasDe(Icono icono)
{
    // Read whole on first use and never changed after.
    static const std::array<std::vector<PiezaDeIcono>, Icono::cuantos> todas = leidas();
    return todas[size_t(Icono::Caso(icono))];
}
