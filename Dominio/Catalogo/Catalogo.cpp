/*
 * Merges a fixed table of factory materials with data the user supplies, and answers lookups by
 * key or supplier from the merged list. The user's prices, materials and suppliers live in
 * process-wide containers that the setters replace whole. The merged list is rebuilt from them on
 * each request, so a change shows in the next lookup without any refresh. Materials are handed out
 * as copies, and altering one does not change the catalogue.
 */
#include "Dominio/Catalogo/Catalogo.h"

#include "Dominio/Comun/Idioma.h"

namespace Catalogo {

namespace {

// Held inside a function, the container is built on first use, so code running during static
// initialisation can already reach it. The same holds for the two below.
std::map<QString, PrecioPropio>& precios()
{
    static std::map<QString, PrecioPropio> valor;
    return valor;
}

std::vector<Material>& propios()
{
    static std::vector<Material> valor;
    return valor;
}

std::vector<Proveedor>& listaDeProveedores()
{
    static std::vector<Proveedor> valor;
    return valor;
}

// A null date or detail leaves the field as Material builds it. The texts go through fromUtf8
// because they hold accents and symbols such as m³.
Material fila(const char* id, const char* nombre, Material::Clase clase, std::vector<double> alfa, Montaje montaje,
              std::optional<double> precio, const char* fecha, const char* detalle)
{
    Material m;
    m.id = QString::fromUtf8(id);
    m.nombre = QString::fromUtf8(nombre);
    m.clase = clase;
    m.alfa = std::move(alfa);
    m.montaje = montaje;
    m.precio = precio;
    if (fecha)
        m.fechaDelPrecio = QString::fromUtf8(fecha);
    if (detalle)
        m.detalle = QString::fromUtf8(detalle);
    return m;
}

const std::vector<Material>& deFabrica()
{
    using C = Material::Clase;
    const auto directo = Montaje::directo();
    const auto camara = [](qint64 mm) { return Montaje::camara(mm); };
    // Built once and then constant. The first column is the key by which materials are looked up
    // and own prices attached, so renaming one detaches any price stored under the old key.
    static const std::vector<Material> tabla{
        fila("tablaroca-13", "Tablaroca 13 mm", C::acabado, {0.30, 0.29, 0.10, 0.05, 0.04, 0.07, 0.09, 0.09},
             camara(50), std::nullopt, nullptr, "sobre bastidor"),
        fila("tablaroca-doble", "Tablaroca 13 mm doble", C::acabado, {0.20, 0.15, 0.08, 0.05, 0.04, 0.05, 0.06, 0.06},
             camara(90), std::nullopt, nullptr, "con lana dentro"),
        fila("block-aplanado", "Block con aplanado", C::acabado, {0.02, 0.02, 0.02, 0.03, 0.04, 0.05, 0.05, 0.05},
             directo, std::nullopt, nullptr, "aplanado de yeso"),
        fila("concreto", "Losa de concreto", C::acabado, {0.01, 0.01, 0.01, 0.02, 0.02, 0.02, 0.02, 0.03}, directo,
             std::nullopt, nullptr, "pintada"),
        fila("loseta", "Loseta cerámica", C::acabado, {0.01, 0.01, 0.01, 0.01, 0.02, 0.02, 0.02, 0.02}, directo,
             std::nullopt, nullptr, "sobre firme"),
        fila("duela", "Duela sobre firme", C::acabado, {0.04, 0.04, 0.04, 0.07, 0.06, 0.06, 0.07, 0.07}, directo,
             std::nullopt, nullptr, "de madera"),
        fila("alfombra", "Alfombra sobre firme", C::acabado, {0.02, 0.05, 0.12, 0.50, 0.58, 0.62, 0.65, 0.65},
             directo, std::nullopt, nullptr, "con bajo alfombra"),
        fila("vidrio", "Vidrio sencillo", C::abertura, {0.35, 0.35, 0.25, 0.18, 0.12, 0.07, 0.04, 0.04}, directo,
             std::nullopt, nullptr, nullptr),
        fila("puerta-madera", "Puerta de madera", C::abertura, {0.14, 0.14, 0.10, 0.06, 0.08, 0.10, 0.10, 0.10},
             directo, std::nullopt, nullptr, nullptr),
        fila("vano", "Hueco sin puerta", C::abertura, {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00}, directo,
             std::nullopt, nullptr, nullptr),
        fila("panel-50", "Panel 50 mm", C::tratamiento, {0.05, 0.25, 0.70, 0.95, 1.00, 1.00, 1.00, 1.00}, directo,
             740, "sep 2026", "fibra 60 kg/m³ · contra muro"),
        fila("panel-100", "Panel 100 mm", C::tratamiento, {0.20, 0.60, 0.95, 1.00, 1.00, 1.00, 1.00, 1.00},
             camara(50), 1180, "sep 2026", "fibra 60 kg/m³ · con cámara 50"),
        fila("trampa", "Trampa de esquina 300", C::tratamiento, {0.60, 0.85, 0.95, 0.95, 0.95, 0.90, 0.85, 0.80},
             directo, 2400, "sep 2026", "lana mineral · triedro"),
        fila("nube", "Nube de techo", C::tratamiento, {0.15, 0.45, 0.90, 1.00, 1.00, 1.00, 0.95, 0.95}, camara(200),
             4600, "sep 2026", "fibra 50 mm · colgada 200"),
        fila("difusor", "Difusor 1D 17", C::tratamiento, {0.10, 0.15, 0.20, 0.25, 0.30, 0.30, 0.30, 0.30}, directo,
             3600, "ago 2026", "madera · secuencia de raíz"),
        fila("membrana", "Membrana 80 Hz", C::tratamiento, {0.45, 0.60, 0.30, 0.15, 0.10, 0.08, 0.05, 0.05},
             camara(100), 2050, "may 2025", "triplay 4 mm · cámara 100"),
    };
    return tabla;
}

} // namespace

// These getters return references to the live containers. A later setter call replaces the
// contents, so a caller that needs the old values, or an element beyond that call, must copy it.
const std::map<QString, PrecioPropio>& preciosPropios() { return precios(); }
const std::vector<Material>& materialesPropios() { return propios(); }
const std::vector<Proveedor>& proveedores() { return listaDeProveedores(); }
void fijarPreciosPropios(std::map<QString, PrecioPropio> p) { precios() = std::move(p); }
void fijarMaterialesPropios(std::vector<Material> m) { propios() = std::move(m); }
void fijarProveedores(std::vector<Proveedor> p) { listaDeProveedores() = std::move(p); }

std::vector<Material> fabrica()
{
    std::vector<Material> lista;
    lista.reserve(deFabrica().size() + propios().size());
    // Each row is copied before the price is laid over it. The table keeps its own figures, so
    // dropping a user's price brings the factory one back.
    for (Material m : deFabrica()) {
        if (auto it = precios().find(m.id); it != precios().end()) {
            const auto& p = it->second;
            // Price and date are replaced together, so an old date cannot stay beside a new price.
            // For panel-50, an own price of 800 dated "oct 2026" replaces both 740 and "sep 2026".
            m.precio = p.precio;
            m.fechaDelPrecio = p.fecha;
            if (p.proveedor)
                m.proveedor = p.proveedor;
            if (p.unidad)
                m.unidad = p.unidad;
        }
        lista.push_back(std::move(m));
    }
    for (Material m : propios()) {
        // Set here whatever the stored material says, because nombreMostrado relies on it to
        // choose how the name is shown. Own prices are not applied to these rows, even if a key
        // matches.
        m.propio = true;
        lista.push_back(std::move(m));
    }
    return lista;
}

// Builds the whole merged list for one lookup, so a loop over many keys does better to call
// fabrica once and search that.
std::optional<Material> material(const QString& clave)
{
    for (auto& m : fabrica())
        if (m.id == clave)
            return m;
    return std::nullopt;
}

QString nombreMostrado(const Material& m)
{
    return m.propio ? Idioma::hecho(m.nombre) : Idioma::traducir(m.nombre);
}

QString nombre(const QString& clave)
{
    if (auto m = material(clave))
        return nombreMostrado(*m);
    // The key goes in after translation, so the text looked up is the same whichever key is
    // missing.
    return Idioma::traducir(QStringLiteral("«%@» · ya no está en el catálogo")).replace(QStringLiteral("%@"), clave);
}

// Matches the supplier's name exactly, case included. It reads the merged list, so a factory
// material counts under the supplier given with its own price.
std::vector<Material> materiales(const QString& deProveedor)
{
    std::vector<Material> lista;
    for (auto& m : fabrica())
        if (m.proveedor && *m.proveedor == deProveedor)
            lista.push_back(m);
    return lista;
}

// Looks at the factory table alone, so the answer is true for a factory key even when an own
// material shares it.
bool esDeFabrica(const QString& clave)
{
    for (const auto& m : deFabrica())
        if (m.id == clave)
            return true;
    return false;
}

} // namespace Catalogo
