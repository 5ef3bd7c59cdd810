#pragma once
// The slim scroll bar every scrolling area shows instead of the style's: a rounded knob
// 4 wide near the right edge, no track and no arrows, widening to 7 while the pointer is
// over it. `vigilar()` (started once by the application) fits every scroll area as it
// shows; an area named "sin-barra" whose vertical bar is off never gets one.

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QScrollBar>

class BarraFina : public QScrollBar {
    Q_OBJECT
public:
    explicit BarraFina(QWidget* padre = nullptr);

    // Fits every scroll area in the tree of `raiz` (itself included).
    static void ajustar(QWidget* raiz);
    // Fits the visible windows' scroll areas now and every other one as it shows.
    static void vigilar();

    bool encima() const { return encima_; }
    // The knob's rectangle as drawn; empty when there is nothing to scroll.
    QRectF perilla() const;

    QSize sizeHint() const override { return {10, 40}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    // The knob before the drawing insets: its place along the whole height.
    std::pair<double, double> tramo() const;
    int valorEn(double y) const;

    bool encima_ = false;
    std::optional<double> agarre_;  // pointer offset inside the knob while dragging
};
