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

#include <memory>
#include <vector>

class QVariantAnimation;

namespace Tarjetas {

// A new card, a card going, a card sliding to a new object of its kind.
inline constexpr Fichas::Movimiento::Curva cambio{0.12, QEasingCurve::OutQuad};

// An animation over `cambio`, owned by `duena`; not started.
QVariantAnimation* animarCambio(QObject* duena, const QVariant& desde, const QVariant& hasta);

// Blurred card shadows by card size, kept for the cards one place shows in turn: a card
// rebuilt at a size seen before draws the picture it left.
class SombrasDeTarjeta {
public:
    // The shadow for a card of `tamano`, blurred now when no recent card had that size
    // (`hecha` then says so).
    const QImage& para(QSize tamano, bool* hecha);

private:
    // The most recently used last; a few sizes cover a card's tabs and folds.
    std::vector<std::pair<QSize, QImage>> sombras_;
};

// The docked card's drop shadow, with an opacity applied to the shadow and to what it
// shades alike. The blurred shadow is a picture made once per card size: a repaint of
// the card draws it, never blurs it again, and a card made after it shares its pictures.
class SombraDeTarjeta : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit SombraDeTarjeta(QObject* padre = nullptr, std::shared_ptr<SombrasDeTarjeta> sombras = {});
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
    std::shared_ptr<SombrasDeTarjeta> sombras_;
    int hechas_ = 0;
    int dibujos_ = 0;
};

// The picture of a card (and its arrow) that fades out where the card stood, then goes.
class Estela : public QWidget {
    Q_OBJECT
public:
    // Pictures the visible widgets of `partes`, children of `padre`, as they stand now; its
    // shadow comes from `sombras` when given.
    Estela(QWidget* padre, const QList<QWidget*>& partes, std::shared_ptr<SombrasDeTarjeta> sombras = {});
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
