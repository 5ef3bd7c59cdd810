#pragma once
// A small ring gauge: a value against a full-scale value, the figure under the ring and a
// small-caps caption. Gauges placed side by side share their row equally.

#include "SistemaDeDiseno/Componentes/Componente.h"

class Anillo : public Componente {
    Q_OBJECT
public:
    Anillo(double valor, double tope, const QString& rotulo, const ColorDinamico& color, QWidget* padre = nullptr);

    double valor() const { return valor_; }
    double tope() const { return tope_; }
    QString rotulo() const { return rotulo_; }
    // The figure: a whole percentage when the full scale is exactly 100, else two decimals.
    static QString texto(double valor, double tope);
    // The part of the ring drawn, 0 … 1.
    static double fraccion(double valor, double tope);
    QSize sizeHint() const override { return {80, 96}; }
    QSize minimumSizeHint() const override { return {50, 96}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double valor_, tope_;
    QString rotulo_;
    ColorDinamico color_;
};
