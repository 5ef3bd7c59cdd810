/*
 * Builds a new quotation from a version's pieces and counts their materials. Pieces are grouped by
 * material key, each group becomes one item, and the items for frames, hardware and installation
 * follow in that order. Material, frame and hardware prices are rounded to whole units after the
 * margin. cantidades repeats the grouping and counting, so a change to how a material is counted
 * has to be made in both places.
 */
#include "Dominio/Catalogo/Cotizacion.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/TextoDeCotizacion.h"
#include "Dominio/Proyecto/Version.h"

#include <cmath>

namespace {

// A quotation must always be storable: a value that is not finite counts as nothing.
double finito(double x) { return std::isfinite(x) ? x : 0.0; }

// The version's pieces by material key, keys in ascending order, pieces in version order.
std::map<QString, std::vector<Pieza>> porMaterial(const Version& version)
{
    std::map<QString, std::vector<Pieza>> grupos;
    for (const auto& p : version.piezas)
        grupos[p.material].push_back(p);
    return grupos;
}

// Needs at least one piece, because it reads front(); porMaterial creates a group only when it has
// a piece to put in it.
Cotizacion::Partida partidaDeMaterial(const QString& clave, const std::vector<Pieza>& piezas, double margen)
{
    Cotizacion::Partida partida;
    partida.id = clave;
    const auto material = Catalogo::material(clave);
    // A key the catalogue does not hold still gets an item, counted by pieces at a unit price of
    // 0.
    if (!material) {
        partida.concepto = Catalogo::nombre(clave);
        partida.cantidad = static_cast<double>(piezas.size());
        partida.unidad = QStringLiteral("pzs");
        return partida;
    }
    // Stored as the catalogue writes it, so that it reads in the language of whoever opens it.
    partida.concepto = TextoDeCotizacion::conceptoDeMaterial(material->nombre, qint64(piezas.front().camaraMM),
                                                             !material->precio);
    partida.cantidad = material->cantidad(piezas);
    partida.unidad = material->unidad == Material::UnidadDePrecio::m2 ? QStringLiteral("m²") : QStringLiteral("pzs");
    // 450 at a margin of 0.25 gives 562.5, stored as 563. Without a price unitario stays 0.
    if (material->precio)
        partida.unitario = std::round((1 + margen) * finito(*material->precio));
    return partida;
}

} // namespace

Cotizacion Cotizacion::desde(const Version& version, const QString& folio, double margen, double manoDeObraPorDia,
                             double anticipo, qint64 vigencia, double iva, bool ivaIncluido,
                             const QStringList& excluir)
{
    // Cleaned first, since one NaN here would spread to every price with the margin in it.
    margen = finito(margen);
    const auto piezas = static_cast<double>(version.piezas.size());

    Cotizacion c;
    for (const auto& [clave, grupo] : porMaterial(version))
        c.partidas.push_back(partidaDeMaterial(clave, grupo, margen));

    qint64 conBastidor = 0;  // traps and clouds have no frame
    for (const auto& p : version.piezas)
        if (p.tipo == Pieza::Tipo::panel || p.tipo == Pieza::Tipo::difusor)
            ++conBastidor;
    if (conBastidor > 0)
        c.partidas.push_back({QStringLiteral("bastidor"), QStringLiteral("Bastidores de pino"),
                              static_cast<double>(conBastidor), QStringLiteral("pzs"),
                              std::round((1 + margen) * 300), false, std::nullopt});

    // One lot whose price grows with the pieces: 10 of them at a margin of 0.25 give 1200 × 1.25 =
    // 1500.
    c.partidas.push_back({QStringLiteral("herrajes"), QStringLiteral("Herrajes y anclaje"), 1, QStringLiteral("lote"),
                          std::round((1 + margen) * (piezas * 120)), false, std::nullopt});

    // Seven pieces fit in a day: 8 pieces take 2, and a version with none still gets 1. The margin
    // is not added to labour.
    const double dias = std::ceil(piezas / 7.0);
    c.partidas.push_back({QStringLiteral("instalacion"), QStringLiteral("Instalación"), dias <= 1 ? 1.0 : dias,
                          dias <= 1 ? QStringLiteral("día") : QStringLiteral("días"),
                          finito(manoDeObraPorDia), false, std::nullopt});

    c.folio = folio;
    c.version = version.id;
    c.margen = margen;
    c.anticipo = finito(anticipo);
    c.vigenciaDias = vigencia;
    c.iva = finito(iva);
    // Only the standard texts get an entry; anything else in excluir is ignored.
    for (const auto& texto : exclusionesEstandar())
        c.exclusiones[texto] = excluir.contains(texto);
    c.ivaIncluido = ivaIncluido;
    return c;
}

std::map<QString, double> Cotizacion::cantidades(const Version& version)
{
    std::map<QString, double> resultado;
    for (const auto& [clave, grupo] : porMaterial(version)) {
        const auto material = Catalogo::material(clave);
        resultado[clave] = material ? material->cantidad(grupo) : static_cast<double>(grupo.size());
    }
    return resultado;
}
