#pragma once
// Rooms, pieces and sweep sets for the treatment-design tests of the study model.

#include "Dominio/Proyecto/Proyecto.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace Diseno {

// A rectangular room: walls "sur" (y = 0), "este", "norte", "oeste" in vertex order,
// named "Muro sur" and so on, then "piso" and "techo"; every face of `material`.
inline Proyecto sala(double largo, double ancho, double alto, const QString& material = QStringLiteral("concreto"))
{
    Proyecto p;
    p.nombre = QStringLiteral("Sala");
    p.trabajo = Trabajo::acondicionamiento;
    Recinto& r = p.recinto();
    r.forma = FormaDelRecinto::rectangulo;
    r.vertices = {{0, 0}, {largo, 0}, {largo, ancho}, {0, ancho}};
    r.alto = alto;
    r.caras.clear();
    auto cara = [&](const char* id, const char* nombre, Cara::Tipo tipo) {
        Cara c;
        c.id = QString::fromLatin1(id);
        c.nombre = QString::fromUtf8(nombre);
        c.tipo = tipo;
        c.material = material;
        r.caras.push_back(c);
    };
    cara("sur", "Muro sur", Cara::Tipo::muro);
    cara("este", "Muro este", Cara::Tipo::muro);
    cara("norte", "Muro norte", Cara::Tipo::muro);
    cara("oeste", "Muro oeste", Cara::Tipo::muro);
    cara("piso", "Piso", Cara::Tipo::piso);
    cara("techo", "Techo", Cara::Tipo::techo);
    return p;
}

inline Pieza pieza(Pieza::Tipo tipo, const QString& cara, double posicion, double ancho, double alto,
                   const QString& material = QStringLiteral("panel-100"))
{
    Pieza p;
    p.tipo = tipo;
    p.material = material;
    p.cara = cara;
    p.posicion = posicion;
    p.ancho = ancho;
    p.alto = alto;
    p.espesorMM = 100;
    return p;
}

inline Version version(const QString& nombre, std::vector<Pieza> piezas)
{
    Version v;
    v.nombre = nombre;
    v.piezas = std::move(piezas);
    return v;
}

// A take valid in every band that has a time.
inline Toma toma(qint64 posicion, const std::vector<std::optional<double>>& t20)
{
    Toma t;
    t.posicion = posicion;
    t.t20 = t20;
    for (const auto& v : t20)
        t.valida.push_back(v.has_value());
    return t;
}

inline Barrido barrido(const QDateTime& fecha, bool vigente, std::vector<Toma> tomas)
{
    Barrido b;
    b.fecha = fecha;
    b.vigente = vigente;
    b.tomas = std::move(tomas);
    return b;
}

// Every band at the same time.
inline std::vector<std::optional<double>> parejo(double t)
{
    return std::vector<std::optional<double>>(8, t);
}

} // namespace Diseno
