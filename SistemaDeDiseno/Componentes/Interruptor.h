#pragma once
// The on/off switch: a rounded track, accent when on, with a round thumb that slides with
// the thumb spring. It shows `encendido` and reports `cambiado` with the flipped value on a
// click or Space/Return; the caller stores the value and sets it back.

#include "SistemaDeDiseno/Componentes/Componente.h"

class Interruptor : public Pulsable {
    Q_OBJECT
public:
    explicit Interruptor(bool encendido = false, QWidget* padre = nullptr);

    bool encendido() const { return encendido_; }
    // A value from outside: the thumb slides to it; equal values change nothing.
    void setEncendido(bool encendido);

    QSize sizeHint() const override { return {32, 18}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void cambiado(bool encendido);

protected:
    void pintar(QPainter& pintor) override;
    double radioDeFoco() const override { return 9; }

private:
    bool encendido_;
    double fase_;  // 0 off … 1 on, as drawn
    QVariantAnimation* animacion_;
};
