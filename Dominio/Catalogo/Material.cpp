/*
 * Converts a catalogue material to and from JSON and names its family for display. Two tables pair
 * the enum cases with their stored texts and serve both directions, so writing and reading cannot
 * drift apart. Optional fields are left out of the object when absent and come back absent.
 */
#include "Dominio/Catalogo/Material.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/LecturaJson.h"

#include <array>

namespace {

// These texts are the stored form: a changed one stops matching the records already written with
// it.
constexpr std::array<std::pair<Material::Clase, const char*>, 3> clases{{
    {Material::Clase::acabado, "acabado"},
    {Material::Clase::abertura, "abertura"},
    {Material::Clase::tratamiento, "tratamiento"},
}};

constexpr std::array<std::pair<Material::UnidadDePrecio, const char*>, 2> unidades{{
    {Material::UnidadDePrecio::pieza, "pieza"},
    {Material::UnidadDePrecio::m2, "m2"},
}};

} // namespace

QString Material::textoDe(Clase c) { return Json::textoDe<Clase>(c, clases); }
QString Material::textoDe(UnidadDePrecio u) { return Json::textoDe<UnidadDePrecio>(u, unidades); }

// An unknown text gives an empty result, which PrecioPropio::deJson turns into a read error.
std::optional<Material::UnidadDePrecio> Material::unidadDeTexto(const QString& texto)
{
    return Json::casoDe<UnidadDePrecio>(texto, unidades);
}

QString Material::familiaVisible() const
{
    // The stored family is returned as written, without translation, and wins over the key.
    if (familia)
        return *familia;
    if (id == QLatin1String("difusor"))
        return Idioma::traducir(QStringLiteral("Difusor"));
    if (id == QLatin1String("membrana"))
        return Idioma::traducir(QStringLiteral("Membrana"));
    // Every other key ends here, so a new kind of material without a stored family is listed as
    // porous.
    return Idioma::traducir(QStringLiteral("Poroso"));
}

QJsonObject Material::aJson(const Material& m)
{
    QJsonObject o{
        {QStringLiteral("id"), m.id},
        {QStringLiteral("nombre"), m.nombre},
        {QStringLiteral("clase"), textoDe(m.clase)},
        {QStringLiteral("alfa"), Json::valores(m.alfa)},
        {QStringLiteral("montaje"), Montaje::aJson(m.montaje)},
        {QStringLiteral("propio"), m.propio},
    };
    // A price of 0 is written too. Absent and 0 differ: Cotizacion::desde passes a missing price
    // on to the item's concept.
    if (m.precio)
        o.insert(QStringLiteral("precio"), Json::valor(*m.precio));
    if (m.fechaDelPrecio)
        o.insert(QStringLiteral("fechaDelPrecio"), *m.fechaDelPrecio);
    if (m.proveedor)
        o.insert(QStringLiteral("proveedor"), *m.proveedor);
    if (m.detalle)
        o.insert(QStringLiteral("detalle"), *m.detalle);
    if (m.familia)
        o.insert(QStringLiteral("familia"), *m.familia);
    if (m.espesorMM)
        o.insert(QStringLiteral("espesorMM"), Json::valor(static_cast<double>(*m.espesorMM)));
    // Absent and pieza are both counted by pieces, but operator== tells them apart, so the absence
    // is kept.
    if (m.unidad)
        o.insert(QStringLiteral("unidad"), textoDe(*m.unidad));
    return o;
}

Material Material::deJson(const QJsonObject& o)
{
    Material m;
    m.id = Json::texto(o, QStringLiteral("id"));
    m.nombre = Json::texto(o, QStringLiteral("nombre"));
    m.clase = Json::enumeracion<Clase>(o, QStringLiteral("clase"), clases);
    m.alfa = Json::numeros(Json::lista(o, QStringLiteral("alfa")), QStringLiteral("alfa"));
    m.montaje = Montaje::deJson(Json::objeto(o, QStringLiteral("montaje")));
    m.propio = Json::booleano(o, QStringLiteral("propio"));
    m.precio = Json::numeroOpcional(o, QStringLiteral("precio"));
    m.fechaDelPrecio = Json::textoOpcional(o, QStringLiteral("fechaDelPrecio"));
    m.proveedor = Json::textoOpcional(o, QStringLiteral("proveedor"));
    m.detalle = Json::textoOpcional(o, QStringLiteral("detalle"));
    m.familia = Json::textoOpcional(o, QStringLiteral("familia"));
    m.espesorMM = Json::enteroOpcional(o, QStringLiteral("espesorMM"));
    m.unidad = Json::enumeracionOpcional<UnidadDePrecio>(o, QStringLiteral("unidad"), unidades);
    return m;
}
