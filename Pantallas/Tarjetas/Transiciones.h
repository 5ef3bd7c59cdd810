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

class Llegada;

// The docked card's drop shadow: a widget right under the card, as large as the card and
// its blurred shadow, that draws it from pictures blurred once (a card made after it
// shares them). It follows the card's place, size, visibility and stacking, and goes
// with it. The card itself paints straight into the window: a graphics effect would render
// it and all its children into a picture on every repaint, and repaint all it overlaps.
// An opacity applies to the shadow and to the card alike; only while the card is not
// opaque does it go through an effect, which draws a picture of the card taken once and
// taken again only when the card repaints for itself. A card that comes in fades in under
// a `Llegada` instead, where the window allows it.
class SombraDeTarjeta : public QWidget {
    Q_OBJECT
public:
    explicit SombraDeTarjeta(QWidget* tarjeta, std::shared_ptr<SombrasDeTarjeta> sombras = {});
    // The shadow of `tarjeta`, if it has one.
    static SombraDeTarjeta* de(const QWidget* tarjeta);
    // The opacity the card and its shadow are seen at.
    double opacidad() const { return opacidad_; }
    void ponerOpacidad(double valor);
    // Brings the card in from nothing: a `Llegada` over it, its shadow and `tambien` (its
    // arrow) shows them at the opacities set next, as long as they rise; any lower one ends
    // it. False where the window cannot draw one (not on screen, or at a fractional scale):
    // the card is then at opacity 0 the usual way, and `tambien` left to the caller.
    bool aparecer(const QList<QWidget*>& tambien);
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
    QPointer<Llegada> llegada_;
    int hechas_ = 0;
    int dibujos_ = 0;
};

// A card coming in, faded in from two pictures of the window's own frame, taken as it first
// draws the card: what lies under the card, and the card (with its shadow and arrow) on it.
// That first frame shows what lies under; each later one draws the two pictures, one over
// the other at the opacity reached, and nothing else: nothing under the card repaints, and
// the card and its children are drawn once, for real, instead of into a picture of their
// own. A part that moves, or is laid out anew inside, has them taken again with the next
// frame. It takes no input; it goes at full opacity, or when a part hides, and the window
// then draws the parts as they are.
class Llegada : public QWidget {
    Q_OBJECT
public:
    // Over `partes`, children of `padre`; their stacking is kept. Where the window does not
    // draw into a picture at a whole scale it goes at its first frame.
    Llegada(QWidget* padre, const QList<QWidget*>& partes);
    static bool posible(const QWidget* padre);
    double opacidad() const { return opacidad_; }
    void ponerOpacidad(double valor);
    // Whether its pictures were taken, how many times, and the picture of the parts on what
    // lies under them, for tests.
    bool fundiendo() const { return fundiendo_; }
    int tomas() const { return tomas_; }
    QImage conLasPartes() const { return fotos_[1].copy(); }
    // Goes at once: the window draws the parts as they are.
    void irse();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    class Calco;
    struct Reserva;
    // Copies what the window has drawn under this widget so far into picture `cual` (0:
    // what lies under the parts, 1: the parts on it); false when it cannot.
    bool calcar(QPainter& p, const QRegion& pintada, int cual);
    // Over the parts as they stand now, its pictures taken with the next frame.
    void calcarOtraVez();

    QList<QPointer<QWidget>> partes_;
    Calco* calco_ = nullptr;
    std::shared_ptr<Reserva> reserva_;
    QImage fotos_[2];
    double opacidad_ = 0;
    bool fundiendo_ = false;
    int tomas_ = 0;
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
