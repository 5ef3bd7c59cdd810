#pragma once
// The hover tint of borderless controls and how it fades. `Pulsable::setResaltado` and
// `Resaltable` draw and fade it through these, and so do the painted lists and canvases
// whose rows, cards and icon buttons are not widgets of their own: a change here reaches
// all of them.

#include <QObject>
#include <QRectF>
#include <QString>

class QPainter;
class QTimer;
class QWidget;

namespace Dibujo {

// The tint over `rect`: black (light) or white (dark) at 5.5 % times `fase` (0 … 1 as it
// fades), 9 % while pressed.
void pintarResaltado(QPainter& pintor, const QRectF& rect, double radio, double fase, bool presionado = false);

} // namespace Dibujo

// How much of the tint shows, zone by zone, in one view: the zone the pointer enters eases
// in over 0.12 s while the one it left eases out. A view with a single zone uses the
// `bool` forms. Nothing runs while the pointer stays put.
class FundidoDeResaltado : public QObject {
    Q_OBJECT
public:
    // Repaints `vista` at a few steps of a fade.
    explicit FundidoDeResaltado(QWidget* vista);

    // The zone under the pointer (empty: none); zones are the view's own names.
    void ponerEncima(const QString& zona);
    void ponerEncima(bool encima) { ponerEncima(encima ? unica() : QString()); }
    QString encima() const { return entrante_.zona; }
    double fase(const QString& zona) const;
    double fase() const { return fase(unica()); }

private:
    static QString unica() { return QStringLiteral("·"); }
    struct Tramo {
        QString zona;
        double desde = 0, hasta = 0, ahora = 0;
    };
    void avanzar();
    // Whether a zone's tint changes on its way (a zone of none shows no tint).
    static bool seMueve(const Tramo& tramo);

    QWidget* vista_;
    Tramo entrante_;
    Tramo saliente_;
    // Wakes at each step of the fade only, not at every frame as an animation would.
    QTimer* paso_;
    int pasos_ = 0;  // steps taken since the fade began
};
