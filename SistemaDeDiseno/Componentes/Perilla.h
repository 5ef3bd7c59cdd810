#pragma once
// A rotary knob over a closed range, edited by dragging up or down (or with the arrow
// keys once focused) in steps of 5, with its value, unit and caption under it. It keeps no value of its own: the caller hands
// the current value and receives every new one; dragging 150 pt sweeps the whole range.

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <functional>

class Perilla : public Componente {
    Q_OBJECT
public:
    Perilla(double valor, double bajo, double alto, const QString& unidad, const QString& rotulo,
            std::function<void(double)> cambiar, QWidget* padre = nullptr);

    double valor() const { return valor_; }
    double bajo() const { return bajo_; }
    double alto() const { return alto_; }
    const QString& unidad() const { return unidad_; }
    void setValor(double valor);
    QSize sizeHint() const override { return {90, 100}; }
    QSize minimumSizeHint() const override { return {60, 100}; }
    // Where the dial is drawn, for tests that drag it.
    QRectF dial() const;

    // The value a drag of `dy` points (down positive) from `inicio` lands on: clamped to
    // the range and rounded to a multiple of 5, halves away from zero.
    static double arrastrado(double inicio, double dy, double bajo, double alto);
    // The value `pasos` steps of 5 away from `valor` (taken to its nearest step first),
    // kept within the range.
    static double pasado(double valor, int pasos, double bajo, double alto);
    // The read-out: the value's whole part, truncated toward zero; "—" when it is not finite.
    static QString lectura(double valor);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent*) override;

private:
    double valor_;
    double bajo_, alto_;
    QString unidad_, rotulo_;
    std::function<void(double)> cambiar_;
    std::optional<QPointF> presion_;
    std::optional<double> inicio_;  // the value at the press, while a drag lasts
    bool arrastrando_ = false;
};
