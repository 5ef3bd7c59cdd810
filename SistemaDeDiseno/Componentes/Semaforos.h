#pragma once
// The window's own close, minimise and zoom circles, for windows drawn without a system
// title bar. They act on their own window; the glyphs show while the pointer is over them.
// A screen reader finds them as the window's title bar with its three buttons, each
// pressed through its action; the window manager's keys do the same from the keyboard.

#include "SistemaDeDiseno/Componentes/Componente.h"

class Semaforos : public Componente {
    Q_OBJECT
public:
    explicit Semaforos(QWidget* padre = nullptr);

    QSize sizeHint() const override { return {3 * 11 + 2 * 8, 15}; }
    // The circle under a point: 0 close, 1 minimise, 2 zoom; −1 elsewhere.
    int circuloEn(QPointF punto) const;
    QRectF rectDeCirculo(int i) const;
    // What a click on circle `i` does.
    void accionar(int i);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void alCambiarEncima() override { update(); }
};
