#pragma once
// What arrives in the first 40 (or 200) ms after the direct sound at the position in
// analysis: the measured energy-time curve, the zone that should stay clean, and one
// numbered stem per first-order reflection calculated from the plan.

#include "Negocio/Resultados/Curvas.h"
#include "Pantallas/Analisis/ElegirBocina.h"
#include "Pantallas/Graficas/CapaEnCache.h"

class GraficaReflexiones : public GraficaDeAnalisis {
    Q_OBJECT
public:
    explicit GraficaReflexiones(EstudioFacade& modelo, QWidget* padre = nullptr);

    struct Datos {
        std::vector<double> etc;
        std::vector<Acustica::Reflexion> calculadas;
    };
    // None without a project or that position, or with neither a take nor a loudspeaker;
    // `pendiente` tells whether the curve is still being worked out.
    std::optional<Datos> datos(bool* pendiente = nullptr) const;

    // The curve's values stand one block of whole samples apart: the block that holds
    // 0.1 ms at that rate (4 samples at 48 kHz, 1/12 ms), not 0.1 ms itself.
    static double msPorValor(double fs);
    // Time after the direct sound of value i; the curve starts 2 ms before it.
    static double tiempoDelValor(size_t i, double fs);
    // The value nearest to a time after the direct sound (may lie outside the curve).
    static long long valorEn(double ms, double fs);
    // Badge level of each reflection on a plot of that width over T ms.
    static std::vector<int> pisos(const std::vector<Acustica::Reflexion>& calculadas, double ancho, double T);
    static bool prontoYFuerte(const Acustica::Reflexion& r) { return r.retrasoMS < 20 && r.nivelDB > -20; }
    double T() const { return largo_ ? 200 : 40; }

private:
    // Where "lo que se busca" reads clear of the measured curve, worked out again only when
    // the curve, the span or the size change; `tapa` when no place is free, so the label
    // lies on a plate of the chart's surface.
    struct LugarDeBusca {
        QString clave;
        QRectF caja;
        bool tapa = false;
    };
    const LugarDeBusca& lugarDeBusca(const QString& clave, const std::vector<double>& etc, const QRectF& r) const;

    mutable CapaEnCache curvas_;
    mutable LugarDeBusca busca_;
    void pintar(QPainter& p, QSizeF tamano) const;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;

    bool largo_ = false;
};
