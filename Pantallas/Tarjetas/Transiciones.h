#pragma once
// How the docked card changes place: its shadow fades together with the card, and a card
// that goes away leaves an inert picture of itself that fades out, so the one replacing it
// can fade in at once and nothing of the old card takes input any more.

#include "SistemaDeDiseno/Fichas.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace Tarjetas {

// A new card, a card going, a card sliding to a new object of its kind.
inline constexpr Fichas::Movimiento::Curva cambio{0.12, QEasingCurve::OutQuad};

// An animation over `cambio`, owned by `duena`; not started.
QVariantAnimation* animarCambio(QObject* duena, const QVariant& desde, const QVariant& hasta);

// The docked card's drop shadow, with an opacity applied to the shadow and to what it
// shades alike. The blurred shadow is a picture made once per card size: a repaint of
// the card draws it, never blurs it again.
class SombraDeTarjeta : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit SombraDeTarjeta(QObject* padre = nullptr);
    double opacidad() const { return opacidad_; }
    void ponerOpacidad(double valor);
    QRectF boundingRectFor(const QRectF& rect) const override;
    // Pictures of the shadow made so far, and times it was drawn, for tests.
    int sombrasHechas() const { return hechas_; }
    int dibujos() const { return dibujos_; }

protected:
    void draw(QPainter* painter) override;

private:
    double opacidad_ = 1;
    QImage sombra_;
    QSize tamano_;
    int hechas_ = 0;
    int dibujos_ = 0;
};

// The picture of a card (and its arrow) that fades out where the card stood, then goes.
class Estela : public QWidget {
    Q_OBJECT
public:
    // Pictures the visible widgets of `partes`, children of `padre`, as they stand now.
    Estela(QWidget* padre, const QList<QWidget*>& partes);
    SombraDeTarjeta* sombra() const { return sombra_; }
    // Fades out over `cambio` and deletes itself.
    void irse();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap foto_;
    SombraDeTarjeta* sombra_;
};

} // namespace Tarjetas
