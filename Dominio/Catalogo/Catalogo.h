#pragma once
// The catalogue: the factory materials with the user's prices laid over them, then the
// user's own materials; suppliers; and the vocabulary of price dates ("sep 2026").

#include "Dominio/Catalogo/Material.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace Catalogo {

// The user's price for a factory material.
struct PrecioPropio {
    double precio = 0;
    QString fecha;  // "may 2025"
    std::optional<QString> proveedor;  // absent: keep the factory row's
    std::optional<Material::UnidadDePrecio> unidad;  // absent: keep the factory row's

    bool operator==(const PrecioPropio&) const = default;

    static QJsonObject aJson(const PrecioPropio& p);
    static PrecioPropio deJson(const QJsonObject& objeto);
};

struct Proveedor {
    QUuid id;
    QString nombre;
    QString contacto;
    QString telefono;
    QString correo;
    QString notas;

    bool operator==(const Proveedor&) const = default;

    static QJsonObject aJson(const Proveedor& v);
    static Proveedor deJson(const QJsonObject& objeto);
};

size_t qHash(const PrecioPropio& precio, size_t semilla = 0);
size_t qHash(const Proveedor& proveedor, size_t semilla = 0);

// The user's data, replaced whole by the settings each time they are applied.
const std::map<QString, PrecioPropio>& preciosPropios();
const std::vector<Material>& materialesPropios();
const std::vector<Proveedor>& proveedores();
void fijarPreciosPropios(std::map<QString, PrecioPropio> precios);
void fijarMaterialesPropios(std::vector<Material> materiales);
void fijarProveedores(std::vector<Proveedor> proveedores);

// The catalogue in use: factory rows (with own prices), then own materials.
std::vector<Material> fabrica();
// The first material of `fabrica` with this key: a factory row wins over an own material.
std::optional<Material> material(const QString& clave);
QString nombre(const QString& clave);
// A material's name as shown: a factory row's in the language in use, an own material's as
// the person typed it.
QString nombreMostrado(const Material& material);
std::vector<Material> materiales(const QString& deProveedor);
bool esDeFabrica(const QString& clave);
// "propio-" and the name folded to lower-case letters, digits and single dashes, at most
// 64 units before a number that makes it unused.
QString claveNueva(const QString& paraNombre);

// Price dates.
QString fechaDeHoy(const QDate& dia);
std::optional<qint64> mesesDe(const std::optional<QString>& fecha, const QDate& hoy);
QString fechaVisible(const std::optional<QString>& fecha);
QString fechaParaCotizar();

} // namespace Catalogo
