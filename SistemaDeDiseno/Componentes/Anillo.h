#pragma once
// A small ring gauge: a value against a full-scale value, the figure under the ring and a
// small-caps caption under it. Gauges side by side share their row equally.

#include "SistemaDeDiseno/Componentes/Componente.h"

class Anillo : public Componente {
    Q_OBJECT
public:
    Anillo(double valor, double tope, const QString& rotulo, const ColorDinamico& color, QWidget* padre = nullptr);

    // How much of the ring is closed, 0 … 1; a full scale of 0 or less counts as 0.01.
    static double fraccion(double valor, double tope);
    // "75 %" when the full scale is exactly 100, else "%.2f".
    static QString textoDeValor(double valor, double tope);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double valor_;
    double tope_;
    QString rotulo_;
    ColorDinamico color_;
};
