/*
 * Runs the lines, rates and term of a quotation past the shared ranges and keeps the first figure
 * that falls outside, with its key.
 */
#include "Dominio/Catalogo/RangoDeCotizacion.h"

#include "Dominio/Comun/Rango.h"

namespace Rangos {

std::optional<ValorFuera> fueraDeRango(const Cotizacion& c)
{
    std::optional<ValorFuera> fuera;
    // Once `fuera` holds a figure, later calls change nothing, so the call order decides which one
    // is reported: the lines' before the general ones.
    const auto revisar = [&fuera](const Rango& rango, double valor, const char* clave) {
        if (!fuera && !rango.admite(valor))
            fuera = ValorFuera{QString::fromUtf8(clave), valor};
    };
    for (const Cotizacion::Partida& p : c.partidas) {
        revisar(cantidad, p.cantidad, "cantidad");
        revisar(unitario, p.unitario, "unitario");
        if (p.base)
            revisar(unitario, *p.base, "base");
    }
    revisar(margen, c.margen, "margen");
    revisar(fraccion, c.anticipo, "anticipo");
    revisar(fraccion, c.iva, "iva");
    revisar(vigencia, double(c.vigenciaDias), "vigenciaDias");
    if (c.tipoDeCambio)
        revisar(tipoDeCambio, *c.tipoDeCambio, "tipoDeCambio");
    return fuera;
}

} // namespace Rangos
