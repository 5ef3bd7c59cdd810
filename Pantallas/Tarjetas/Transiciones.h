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

// A card's shadow blurred whole: the picture, as large as the card and its blur, whose
// top-left corner lies that far left of and above the card's (`SombrasDeTarjeta::esquina`).
QImage sombraEntera(QSize tamano);

// Blurred card shadows, kept for the cards one place shows in turn. Along a long side a
// shadow is the same across its middle, so one picture of a card just large enough for
// its corners serves every larger card: its corners and edges are drawn as they are and
// its middle row and column repeated, which is the whole blur's picture to the pixel.
class SombrasDeTarjeta {
public:
    // Where the shadow's picture starts from the card's top-left corner.
    static QPoint esquina();
    // Draws the shadow of a card of `tamano` whose top-left corner is at `tarjeta`; true
    // when a picture had to be blurred for it. `medio`: its middle too, which lies well
    // inside the card and shows only through a card that is not opaque.
    bool dibujar(QPainter& p, QPoint tarjeta, QSize tamano, bool medio = true);

private:
    // The picture for a card of `tamano`, and its middle column and row side by side.
    struct Muestra {
        QSize tamano;
        QImage imagen, aLoAncho, aLoAlto;
    };
    static Muestra muestra(QSize tamano);
    // The most recently used last.
    std::vector<Muestra> sombras_;
};

// The docked card's drop shadow: a widget right under the card, as large as the card and
// its blurred shadow, that draws it from pictures blurred once (a card made after it
// shares them). It follows the card's place, size, visibility and stacking, and goes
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
