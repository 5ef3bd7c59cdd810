#pragma once
// Rooms and materials shared by the geometry and room-acoustics tests.

#include "Dominio/Catalogo/Material.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <cmath>
#include <optional>
#include <vector>

inline Cara cara(const QString& id, Cara::Tipo tipo = Cara::Tipo::muro, const QString& material = {})
{
    Cara c;
    c.id = id;
    c.nombre = id;
    c.tipo = tipo;
    c.material = material;
    return c;
}

inline Recinto sala(std::vector<Punto> vertices, double alto, const QString& material = {})
{
    Recinto r;
    r.forma = FormaDelRecinto::aMano;
    r.vertices = std::move(vertices);
    r.alto = alto;
    for (size_t i = 0; i < r.vertices.size(); ++i)
        r.caras.push_back(cara(QStringLiteral("muro-%1").arg(i + 1), Cara::Tipo::muro, material));
    r.caras.push_back(cara(QStringLiteral("piso"), Cara::Tipo::piso, material));
    r.caras.push_back(cara(QStringLiteral("techo"), Cara::Tipo::techo, material));
    return r;
}

inline Recinto rectangulo(double largo, double ancho, double alto, const QString& material = {})
{
    Recinto r = sala({{0, 0}, {largo, 0}, {largo, ancho}, {0, ancho}}, alto, material);
    r.forma = FormaDelRecinto::rectangulo;
    return r;
}

inline Material material(const QString& clave, std::vector<double> alfa, std::optional<qint64> espesorMM = std::nullopt)
{
    Material m;
    m.id = clave;
    m.nombre = clave;
    m.alfa = std::move(alfa);
    m.espesorMM = espesorMM;
    return m;
}

inline std::vector<double> todas(double valor)
{
    return std::vector<double>(8, valor);
}

#include "Dominio/Proyecto/Pieza.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Punto)
Q_DECLARE_METATYPE(Recinto)
Q_DECLARE_METATYPE(Pieza)

// An L-shaped room of 8 × 8 m with a 5 × 5 m corner cut out, 2.5 m high.
inline Recinto ele()
{
    return sala({{0, 0}, {8, 0}, {8, 3}, {3, 3}, {3, 8}, {0, 8}}, 2.5);
}

inline Bocina bocina(Bocina::Letra letra, double x, double y)
{
    Bocina b;
    b.letra = letra;
    b.x = x;
    b.y = y;
    return b;
}

inline bool cerca(double a, double b, double tolerancia = 1e-9)
{
    return std::abs(a - b) < tolerancia;
}
