#pragma once
// What the frame's painted bars share beside the components' drawing helpers (`Dibujo`):
// icons in a box, hairlines, captions and badges, and a board that knows its clickable zones, hover and tooltips.

#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Icono.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <vector>

namespace Pintura {

// An icon of the set in a square of side `lado` centred on `centro`; an unknown name
// draws a red dashed square.
void icono(QPainter& p, const QString& nombre, QPointF centro, double lado, const QColor& color, double giro = 0);
void icono(QPainter& p, Icono icono, QPointF centro, double lado, const QColor& color, double giro = 0);
// A 1-px hairline along an edge of `r`.
void filete(QPainter& p, const QRectF& r, Qt::Edge borde, const QColor& color);
// Text elided to `ancho` in the given mode.
QString recortar(const QFont& f, const QString& texto, double ancho, Qt::TextElideMode modo = Qt::ElideRight);
double ancho(const QFont& f, const QString& texto);
// Widths that fit `total` together: unchanged when they already fit, else the widest ones
// are brought down to one common width and the narrow ones keep theirs.
std::vector<double> repartirAnchos(std::vector<double> anchos, double total);
// Small-caps caption: translated, upper-cased, letter-spaced.
void versalitas(QPainter& p, const QRectF& r, const QString& texto, double tamano, const QColor& color, double espacio,
                Qt::Alignment alineado = Qt::AlignVCenter | Qt::AlignLeft);
// A tinted badge of a short text; answers its width.
double estampa(QPainter& p, QPointF izquierdaCentro, const QString& texto, const QColor& tono);
double anchoDeEstampa(const QString& texto);

} // namespace Pintura

// A painted bar whose clickable parts are zones, rebuilt by `colocar()` from the model.
// It keeps only the view's own state: the zone under the pointer and the one pressed.
class Tablero : public QWidget {
    Q_OBJECT
public:
    explicit Tablero(QWidget* padre = nullptr);

    // The rectangle of a zone (tests press there); empty when the zone is absent.
    QRectF zona(int id);
    int encima() const { return encima_; }

protected:
    struct Zona {
        int id = 0;
        QRectF rect;
        QString ayuda;
        bool mano = true;
    };
    // Fills `zonas_`; runs before every paint and pointer event.
    virtual void colocar() = 0;
    virtual void clic(int id, QMouseEvent* evento) = 0;
    virtual void clicDerecho(int, QMouseEvent*) {}
    virtual void dobleClic(int id, QMouseEvent* evento) { clic(id, evento); }
    // Pressed long enough on a zone without moving away.
    virtual void presionLarga(int) {}
    // Redraws on each of the model's signals.
    template <class Modelo, class... Senales>
    void seguir(Modelo* modelo, Senales... senales)
    {
        (connect(modelo, senales, this, &Tablero::refrescar), ...);
    }
    void refrescar();
    // A zone as last placed, without placing again (for painting right after `colocar`).
    QRectF ya(int id) const
    {
        for (const Zona& z : zonas_)
            if (z.id == id)
                return z.rect;
        return {};
    }
    // Whether a zone lies under the point: the rest of a title bar moves the window.
    bool hayZonaEn(QPointF punto) { return en(punto) != nullptr; }

    std::vector<Zona> zonas_;
    int encima_ = -1;
    int apretada_ = -1;

    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    const Zona* en(QPointF punto);
    int reloj_ = 0;
    bool largaHecha_ = false;
    QPointF desde_;
};
