#pragma once
// How the docked card changes place: its shadow fades together with the card, and a card
// that goes away leaves an inert picture of itself that fades out, so the one replacing it
// can fade in at once and nothing of the old card takes input any more.

#include "SistemaDeDiseno/Fichas.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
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

// The docked card's drop shadow: a widget right under the card, as large as the card and
// its blurred shadow, that draws the picture made once per card size (a card made after it
// shares its pictures). It follows the card's place, size, visibility and stacking, and goes
// with it. The card itself paints straight into the window: a graphics effect would render
// it and all its children into a picture on every repaint, and repaint all it overlaps.
// An opacity applies to the shadow and to the card alike; only while the card is not
// opaque does it go through an effect, which draws a picture of the card taken once and
// taken again only when the card repaints for itself.
class SombraDeTarjeta : public QWidget {
    Q_OBJECT
public:
    explicit SombraDeTarjeta(QWidget* tarjeta, std::shared_ptr<SombrasDeTarjeta> sombras = {});
    // The shadow of `tarjeta`, if it has one.
    static SombraDeTarjeta* de(const QWidget* tarjeta);
    double opacidad() const { return opacidad_; }
    void ponerOpacidad(double valor);
    // Pictures of the shadow made so far, and times it was drawn, for tests.
    int sombrasHechas() const { return hechas_; }
    int dibujos() const { return dibujos_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent*) override;

private:
    void seguir();

    QPointer<QWidget> tarjeta_;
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
    SombraDeTarjeta* sombra_ = nullptr;
};

} // namespace Tarjetas
