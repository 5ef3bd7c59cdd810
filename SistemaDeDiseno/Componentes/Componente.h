#pragma once
// What every painted component shares: the screen text style, rounded boxes drawn with a
// 1-pt inner border, repainting when the theme or the accent changes, the hover flag,
// and (in `Pulsable`) click, keyboard activation, the two press styles and the hover tint.

#include "SistemaDeDiseno/Fichas.h"

#include <QWidget>

#include <optional>

class QFocusEvent;
class QLineEdit;
class QPainter;
class FundidoDeResaltado;
class QVariantAnimation;

namespace Dibujo {

// A text style of the given size in points, where a point is a device-independent
// pixel on screen (the paper renderers use `Fichas::Tipo::estilo` directly).
QFont fuente(double puntos, QFont::Weight peso = QFont::Normal, double espaciado = 0);
// The current accent's base colour.
QColor acento(double opacidad = 1);
// A source text as shown: translated.
QString t(const QString& fuente);
// A rounded rectangle filled with `relleno` and, when given, a 1-pt border drawn inside.
void caja(QPainter& pintor, const QRectF& rect, double radio, const QColor& relleno,
          std::optional<QColor> borde = std::nullopt);
// `color` at `opacidad` times its own alpha.
QColor conOpacidad(QColor color, double opacidad);
// A frameless line edit drawn over a component's own box: transparent, token text and
// accent selection, kept up to date with the theme and the accent.
void temaDeEdicion(QLineEdit* edicion);
// Whether focus arrived from the keyboard (the focus ring shows only then).
bool focoDelTeclado(const QFocusEvent* evento);
// The focus ring inside `rect`.
void pintarFoco(QPainter& pintor, const QRectF& rect, double radio);

} // namespace Dibujo

// A widget painted from tokens that repaints when the theme or the accent changes and
// knows whether the pointer is over it.
class Componente : public QWidget {
    Q_OBJECT
public:
    explicit Componente(QWidget* padre = nullptr);

    bool encima() const { return encima_; }
    // The pointing-hand cursor over clickable things (shown even when disabled).
    void cursorDeMano(bool si = true);

Q_SIGNALS:
    void encimaCambiado(bool encima);

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    virtual void alCambiarEncima() {}
    // For a component whose look ignores the pointer: a container the size of the window
    // would otherwise repaint all it holds each time the pointer leaves for another window.
    void repintarAlPasar(bool si) { repintarAlPasar_ = si; }

private:
    bool encima_ = false;
    bool repintarAlPasar_ = true;
};

// A clickable component: a left click released inside, or Space/Return while it holds
// the focus, emits `pulsado` once. Disabled (`setEnabled(false)`) it ignores both.
class Pulsable : public Componente {
    Q_OBJECT
public:
    enum class Presion { ninguna, hundible, apretable };

    explicit Pulsable(QWidget* padre = nullptr);

    bool presionado() const { return presionado_; }
    // Whether it holds the focus with its ring drawn.
    bool conAnillo() const { return hasFocus() && focoDelTeclado_; }
    // What its painted outline depends on besides its size (enabled, pressed, ring, tint):
    // a glow around it is blurred again when this changes.
    QString contorno() const;
    void setPresion(Presion presion) { presion_ = presion; }
    // For a component whose look shows the focus only through its ring: the focus coming or
    // going repaints it only when the ring shows or showed.
    void repintarAlEnfocar(bool si) { repintarAlEnfocar_ = si; }
    // The borderless hover tint: black (light) or white (dark) at 5.5 %, 9 % pressed.
    void setResaltado(std::optional<double> radio);
    // How much of the hover tint shows now (0 … 1; it fades over 0.12 s).
    double tinte() const;
    // The opacity of a disabled component (lists that paint one among their rows use it too).
    static constexpr double opacidadInactiva = 0.45;

Q_SIGNALS:
    void pulsado();

protected:
    // Paints the content; the press style and the focus ring are applied around it.
    virtual void pintar(QPainter& pintor) = 0;
    virtual double radioDeFoco() const { return 6; }

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void alCambiarEncima() override;
    void changeEvent(QEvent* evento) override;

private:
    void presionar(bool si);

    Presion presion_ = Presion::ninguna;
    bool presionado_ = false;
    bool focoDelTeclado_ = false;
    bool repintarAlEnfocar_ = true;
    double fase_ = 0;  // 0 released … 1 pressed
    QVariantAnimation* animacion_ = nullptr;
    std::optional<double> radioDeResaltado_;
    FundidoDeResaltado* tinte_ = nullptr;  // made with the first `setResaltado`
};
