#pragma once
// A row's actions, offered two equivalent ways: a context menu on a right click anywhere
// on the row, and a small dots button at the row's trailing end that shows while the
// pointer is over the row or the button has the keyboard focus (or always). Both open the same items, built each time by the
// caller's function. The row's own content asks `MenuDeRenglon::visibleEn(widget)`
// (or listens to `visibleCambiado`) to make room for the button.

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QPointer>

#include <functional>

#include <QMenu>
// The row menu's dots button, "Más acciones": 24 × 22, reached with Tab. A discreet one
// keeps its place and its turn in the Tab order but shows only while it has the focus;
// lists whose rows are painted make it discreet while the pointer is off its row.
class BotonDePuntos : public Pulsable {
    Q_OBJECT
public:
    explicit BotonDePuntos(QWidget* padre = nullptr);
    void setFondo(const ColorDinamico& fondo);
    void setDiscreto(bool discreto);
    // Whether it is drawn now.
    bool seVe() const { return !discreto_ || hasFocus(); }

Q_SIGNALS:
    void focoCambiado(bool foco);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void pintar(QPainter& pintor) override;
    double radioDeFoco() const override { return 7; }
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    ColorDinamico fondo_;
    bool discreto_ = false;
};

class MenuDeRenglon : public QObject {
    Q_OBJECT
public:
    using Armar = std::function<void(QMenu& menu)>;

    // Installs itself on `renglon`; owned by it.
    MenuDeRenglon(QWidget* renglon, Armar armar, bool siempre = false);

    void setSiempre(bool siempre);
    void setFondo(const ColorDinamico& fondo);
    // The dots button shows (hovered, focused or `siempre`).
    bool visible() const { return visible_; }
    QWidget* boton() const;
    // The menu open now, from either way.
    QMenu* menu() const { return menu_; }

    // Whether the dots button of the row that holds `w` shows; false outside any row menu.
    static bool visibleEn(const QWidget* w);

Q_SIGNALS:
    void visibleCambiado(bool visible);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abrir(QPoint global);
    void actualizar();
    void colocar();

    QWidget* renglon_;
    Armar armar_;
    bool siempre_;
    bool encima_ = false;
    bool visible_ = false;
    BotonDePuntos* boton_;
    QPointer<QMenu> menu_;
};
