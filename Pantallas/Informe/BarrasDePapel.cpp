/*
 * Paints a bar chart of decibel values per third-octave band, with a reference line and amber
 * spans where a value falls on the bad side of it. Both lists are scanned first to fix the
 * vertical scale, which everything after that uses. Painting order is the layering: shaded range,
 * grid, bars with their marks, then labels and the reference line on top. Without a finite value
 * in either list only the shading is left.
 */
#include "Pantallas/Informe/BarrasDePapel.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Informe/Columna.h"
#include "Pantallas/Informe/Contenidos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Papeleria;

namespace {

// A short list, an empty slot, a NaN and an infinity all come back as none, so callers can index
// every band without checking sizes and the scale stays finite.
std::optional<double> en(const std::vector<std::optional<double>>& lista, int i)
{
    if (i < 0 || size_t(i) >= lista.size() || !lista[size_t(i)] || !std::isfinite(*lista[size_t(i)]))
        return std::nullopt;
    return lista[size_t(i)];
}

} // namespace

void BarrasDePapel::dibujar(QPainter& pintor, QSizeF tamano) const
{
    const double izquierda = 30, arriba = 16, abajo = tamano.height() - 22;
    const double columna = (tamano.width() - izquierda) / Tercios::cuantos;
    const auto x = [&](int i) { return izquierda + (i + 0.5) * columna; };
    const auto dentro = [&](int i) {
        // The tolerance keeps a band whose centre equals a limit inside the range despite
        // rounding.
        return Tercios::centros[size_t(i)] >= desde - 1e-6 && Tercios::centros[size_t(i)] <= hasta + 1e-6;
    };
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);

    // Zones behind the columns: the rated range slightly shaded.
    for (int i = 0; i < Tercios::cuantos; ++i)
        if (dentro(i))
            pintor.fillRect(QRectF(izquierda + i * columna, arriba, columna, abajo - arriba), QColor(0, 0, 0, 8));

    std::optional<double> menor, mayor;
    for (const auto* lista : {&valores, &referencia})
        for (int i = 0; i < Tercios::cuantos; ++i)
            if (const auto v = en(*lista, i)) {
                menor = menor ? std::min(*menor, *v) : *v;
                mayor = mayor ? std::max(*mayor, *v) : *v;
            }
    if (!menor) {
        pintor.restore();
        return;
    }
    // A lowest value of 42.5 gives a floor of 32, and 5 gives 0, since data without negatives
    // never start the scale below zero. A lowest value of -7 goes down to -20, a whole ten.
    const double piso = *menor < 0 ? std::floor((*menor - 4) / 10) * 10 : std::max(0.0, std::floor(*menor - 10));
    // The ceiling stays at least 1 above the floor because `y` divides by their difference.
    const double techo = std::max(piso + 1, std::ceil(*mayor + 6));
    const auto y = [&](double v) { return abajo - (v - piso) / (techo - piso) * (abajo - arriba); };

    pintor.setFont(sistema(9));
    // Every 10 dB, or every 5 dB when a narrow range would leave fewer than three labels.
    const double paso = std::floor(techo / 10) - std::ceil(piso / 10) + 1 >= 3 ? 10 : 5;
    // From 32 to 78 the tens 40 to 70 make four labels, so the step is 10. From 52 to 71 only 60
    // and 70 fit, so the step is 5 and the first label is 55.
    for (double v = std::ceil(piso / paso) * paso; v <= techo; v += paso) {
        pintor.fillRect(QRectF(izquierda, y(v) - 0.5, tamano.width() - izquierda, 1), Fichas::Papel::filete());
        pintor.setPen(Fichas::Papel::tinta3());
        pintor.drawText(QRectF(0, y(v) - 6, izquierda - 4, 12), Qt::AlignRight | Qt::AlignVCenter,
                        QString::number(qlonglong(v)));
    }

    const QColor marca = Contenidos::marca();
    for (int i = 0; i < Tercios::cuantos; ++i) {
        const auto v = en(valores, i);
        if (!v)
            continue;
        const double ancho = columna * 0.64;
        // Bars stand on the 0 dB line when the scale goes below zero, else on the bottom of the
        // plot.
        const double base = y(std::max(piso, 0.0));
        // Keeps a bar at least 2 high, so a value at or under the base still shows.
        const double cima = std::min(y(*v), base - 2);
        QColor relleno = marca;
        relleno.setAlphaF(dentro(i) ? 0.75f : 0.3f);
        QPainterPath barra;
        barra.addRoundedRect(QRectF(x(i) - ancho / 2, cima, ancho, base - cima), 2, 2);
        pintor.fillPath(barra, relleno);
        // With `malasArriba`, a value of 55 against a reference of 50 paints the span from 50 to
        // 55; without it, only values below the reference are marked. Equal values get no mark.
        if (const auto r = en(referencia, i); r && (malasArriba ? *v > *r : *v < *r)) {
            QColor ambar = Fichas::ambar().en(Aspecto::claro);
            ambar.setAlphaF(0.9f);
            pintor.fillRect(QRectF(QPointF(x(i) - ancho / 2, y(std::max(*v, *r))), QPointF(x(i) + ancho / 2, y(std::min(*v, *r)))),
                            ambar);
        }
        if (size_t(i) < alLimite.size() && alLimite[size_t(i)]) {
            pintor.setFont(sistema(10, QFont::DemiBold));
            pintor.setPen(Fichas::Papel::tinta2());
            pintor.drawText(QRectF(x(i) - 10, cima - 8 - 12, 20, 12), Qt::AlignCenter,
                            malasArriba ? QStringLiteral("≤") : QStringLiteral("≥"));
        }
    }

    pintor.setFont(sistema(9));
    for (int i = 0; i < Tercios::cuantos; ++i) {
        const bool extremo = Tercios::centros[size_t(i)] == desde || Tercios::centros[size_t(i)] == hasta;
        // Narrow columns label every other band, but the bands at the two limits keep theirs.
        if (columna <= 30 && i % 2 == 1 && !extremo)
            continue;
        pintor.setPen(dentro(i) ? Fichas::Papel::tinta2() : Fichas::Papel::tinta3());
        pintor.drawText(QRectF(x(i) - columna, abajo + 4, 2 * columna, 14), Qt::AlignHCenter | Qt::AlignTop,
                        Idioma::traducir(Tercios::rotulo(i)));
    }

    QPainterPath linea;
    bool abierta = false;
    for (int i = 0; i < Tercios::cuantos; ++i) {
        const auto r = en(referencia, i);
        if (!r) {
            // A missing reference breaks the line instead of bridging the gap; a lone point
            // between two gaps draws nothing.
            abierta = false;
            continue;
        }
        if (abierta)
            linea.lineTo(x(i), y(*r));
        else
            linea.moveTo(x(i), y(*r));
        abierta = true;
    }
    pintor.strokePath(linea, QPen(Fichas::Papel::tinta(), 1.6));

    pintor.setFont(sistema(9, QFont::DemiBold));
    pintor.setPen(Fichas::Papel::tinta3());
    pintor.drawText(QRectF(0, 0, 100, 14), Qt::AlignLeft | Qt::AlignTop, Idioma::traducir(QStringLiteral("dB")));
    pintor.drawText(QRectF(tamano.width() - 200, 0, 200, 14), Qt::AlignRight | Qt::AlignTop,
                    Idioma::traducir(QStringLiteral("tercio · Hz")));
    pintor.restore();
}
