#pragma once
// Projects of the insulation jobs for the tests.

#include "Curvas.h"

#include "Dominio/Aislamiento/Prediccion.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QDateTime>

#include <type_traits>

inline NivelMedido medido(qint64 posicion, ListaDeTercios niveles)
{
    NivelMedido n;
    n.posicion = posicion;
    n.niveles = std::move(niveles);
    n.fecha = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    return n;
}

// A rectangular room of the given floor and height.
inline Recinto sala(double largo, double ancho, double alto)
{
    Recinto r;
    r.vertices = {{0, 0}, {largo, 0}, {largo, ancho}, {0, ancho}};
    r.alto = alto;
    return r;
}

// Levels 80 dB in the source room and 80 − diferencia in the receiving room; a complete
// measurement (reverberation 0.5 s, every planned position measured) unless changed.
inline Proyecto aereo(const ListaDeTercios& diferencia)
{
    ListaDeTercios receptor(21);
    for (int i = 0; i < 21; ++i)
        if (diferencia[i])
            receptor[i] = 80 - *diferencia[i];
    Proyecto p;
    p.trabajo = Trabajo::aislamientoAereo;
    p.recintos = {sala(5, 4, 3), sala(4, 4, 3)};
    MedicionDeAislamiento m;
    m.emisor = {medido(1, constante(80)), medido(2, constante(80))};
    m.receptor = {medido(1, receptor)};
    m.reverberacion = constante(0.5);
    m.posicionesEmisor = 2;
    m.posicionesReceptor = 1;
    p.aislamiento = m;
    return p;
}

inline Proyecto deImpacto(const ListaDeTercios& li)
{
    Proyecto p;
    p.trabajo = Trabajo::impacto;
    p.recintos = {sala(5, 4, 3), sala(5, 4, 3)};
    MedicionDeImpacto m;
    m.golpes = {medido(1, li)};
    m.reverberacion = constante(0.5);
    m.posicionesDeMaquina = 1;
    p.impacto = m;
    return p;
}

// The project holds its build-up either as the record or as its JSON form.
template <class P>
void ponerMuro(P& p, const Prediccion::Elemento& muro)
{
    if constexpr (std::is_same_v<decltype(p.muro), std::optional<QJsonObject>>)
        p.muro = Prediccion::Elemento::aJson(muro);
    else
        p.muro = muro;
}
