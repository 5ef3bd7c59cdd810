/*
 * Hashes the catalogue's records by feeding their fields to Hash::campos with the caller's seed. A
 * field that operator== ignores must not be added, since equal records have to give equal hashes.
 */
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Catalogo/Verificacion.h"
#include "Dominio/Proyecto/Hash.h"

size_t qHash(const Objetivo& o, size_t semilla)
{
    return Hash::campos(semilla, o.t, o.tolerancia, o.nc, o.referencia);
}

size_t qHash(const Material& m, size_t semilla)
{
    return Hash::campos(semilla, m.id, m.nombre, m.clase, m.alfa, m.montaje, m.precio, m.fechaDelPrecio, m.proveedor,
                        m.propio, m.detalle, m.familia, m.espesorMM, m.unidad);
}

size_t qHash(const Cotizacion::Partida& p, size_t semilla)
{
    return Hash::campos(semilla, p.id, p.concepto, p.cantidad, p.unidad, p.unitario, p.tocada, p.base);
}

size_t qHash(const Cotizacion& c, size_t semilla)
{
    // A field left out here would not break equality, only make quotations that differ in it alone
    // collide.
    return Hash::campos(semilla, c.folio, c.version, c.partidas, c.margen, c.anticipo, c.vigenciaDias, c.porEtapas,
                        c.iva, c.exclusiones, c.exclusionesEscritas, c.enviada, c.ivaIncluido, c.moneda, c.tipoDeCambio);
}

size_t qHash(const Verificacion& v, size_t semilla)
{
    // The flags are folded into one number first, starting from their count, so lists of different
    // length start apart and order matters.
    size_t dentro = v.dentro.size();
    for (bool b : v.dentro)
        dentro = QtPrivate::QHashCombine{}(dentro, qHash(b));
    return Hash::campos(semilla, v.fecha, v.barrido, v.medido, v.prometido, dentro, v.cerrado);
}

namespace Catalogo {

size_t qHash(const PrecioPropio& p, size_t semilla)
{
    return Hash::campos(semilla, p.precio, p.fecha, p.proveedor, p.unidad);
}

size_t qHash(const Proveedor& p, size_t semilla)
{
    return Hash::campos(semilla, p.id, p.nombre, p.contacto, p.telefono, p.correo, p.notas);
}

} // namespace Catalogo
