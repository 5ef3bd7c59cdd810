#pragma once
// The on/off switch: a 40 × 22 track whose square knob sits on the right, accent
// coloured and glowing, when on. The caller owns the value: it sets it with
// `setEncendido` and hears `encendidoCambiado` when a click asks for the opposite. A
// click slides the knob; a value set from outside moves it at once.

#include "SistemaDeDiseno/Componentes/Componente.h"

class Interruptor : public Pulsable {
    Q_OBJECT
public:
    explicit Interruptor(bool encendido = false, QWidget* padre = nullptr);

    bool encendido() const { return encendido_; }
    void setEncendido(bool encendido);
    // Where the knob is drawn now: 0 at the left end, 1 at the right end.
    double posicion() const { return posicion_; }
    // The knob's rectangle as drawn now, in widget coordinates.
    QRectF rectDelPulgar() const;

    QSize sizeHint() const override { return {40, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // A click asked for `encendido`; emitted once per click.
    void encendidoCambiado(bool encendido);

protected:
    void pintar(QPainter& pintor) override;

private:
    bool encendido_;
    double posicion_;
    bool animarLoQueSigue_ = false;
    QVariantAnimation* animacion_;
};
