/*
 * Builds small domain objects in memory, so that a test states only the values it cares about.
 * Rooms and panels refer to materials by key, and the lookup built from a material list resolves
 * those keys; a key absent from that list yields no material. Nothing here validates its
 * arguments.
 */
#pragma once
// Rooms, materials and sweep sets shared by the analysis and treatment tests.

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Catalogo/Material.h"
#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QMetaType>
#include <QString>

#include <map>
#include <optional>
#include <vector>

using Bandas8 = std::vector<std::optional<double>>;

inline Cara caraDe(const QString& id, Cara::Tipo tipo, const QString& material)
{
    Cara c;
    c.id = id;
    c.nombre = id.left(1).toUpper() + id.mid(1);
    c.tipo = tipo;
    c.material = material;
    return c;
}

// Walls "sur" (y = 0), "este", "norte", "oeste" in vertex order, then floor and ceiling.
inline Recinto rectangulo(double largo, double ancho, double alto, const QString& material = QStringLiteral("yeso"))
{
    Recinto r;
    r.forma = FormaDelRecinto::rectangulo;
    r.vertices = {{0, 0}, {largo, 0}, {largo, ancho}, {0, ancho}};
    r.alto = alto;
    // Wall order must follow the vertices: wall k starts at vertex k, so "este" runs from (largo,
    // 0) to (largo, ancho).
    for (const char* id : {"sur", "este", "norte", "oeste"})
        r.caras.push_back(caraDe(QString::fromLatin1(id), Cara::Tipo::muro, material));
    r.caras.push_back(caraDe(QStringLiteral("piso"), Cara::Tipo::piso, material));
    r.caras.push_back(caraDe(QStringLiteral("techo"), Cara::Tipo::techo, material));
    return r;
}

inline Material materialDe(const QString& clave, std::vector<double> alfa, std::optional<double> precio = std::nullopt,
                           std::optional<Material::UnidadDePrecio> unidad = std::nullopt)
{
    Material m;
    m.id = clave;
    m.nombre = clave;
    m.alfa = std::move(alfa);
    m.precio = precio;
    m.unidad = unidad;
    return m;
}

inline Acustica::BuscarMaterial catalogoDe(std::vector<Material> materiales)
{
    // The lambda keeps its own copy of the list, so it can outlive the caller's vector. With
    // duplicate keys the first one wins.
    return [materiales](const QString& clave) -> std::optional<Material> {
        for (const Material& m : materiales)
            if (m.id == clave)
                return m;
        return std::nullopt;
    };
}

inline Pieza panel(const QString& cara, double posicion, double ancho, double alto = 0.6,
                   const QString& material = QStringLiteral("panel-100"))
{
    Pieza p;
    p.tipo = Pieza::Tipo::panel;
    p.cara = cara;
    p.posicion = posicion;
    p.ancho = ancho;
    p.alto = alto;
    p.material = material;
    return p;
}

// The times and their validity flags are stored independently: neither their lengths nor their
// agreement is checked, so a test can pair a present value with a false flag.
inline Toma toma(qint64 posicion, Bocina::Letra letra, Bandas8 t20, std::vector<bool> valida)
{
    Toma t;
    t.posicion = posicion;
    t.bocina = letra;
    t.t20 = std::move(t20);
    t.valida = std::move(valida);
    return t;
}

// Lets QtTest data columns carry these types through addColumn and QFETCH. A test that includes
// this header must not declare them again, since the repeated specialisation would not compile.
Q_DECLARE_METATYPE(Bandas8)
Q_DECLARE_METATYPE(Recinto)
Q_DECLARE_METATYPE(Punto)
Q_DECLARE_METATYPE(Pieza)
Q_DECLARE_METATYPE(std::vector<double>)
