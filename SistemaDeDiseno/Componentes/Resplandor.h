#pragma once
// A soft glow around a widget in one colour: the widget's own outline blurred, drawn under it.
// The blurred picture is kept while the outline stays: a widget repainted for its text, or
// moved with what holds it, draws itself straight onto the window over the kept glow,
// instead of into a picture of its own that is blurred again on every paint.

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <functional>

class Resplandor : public QGraphicsEffect {
    Q_OBJECT
public:
    // `contorno` tells what the widget's outline depends on beyond its size (pressed,
    // enabled, its focus ring): a change of it blurs the outline again.
    Resplandor(std::function<QString()> contorno, QObject* padre = nullptr);

    QColor color() const { return color_; }
    double radio() const { return radio_; }
    void ponerColor(const QColor& color);
    void ponerRadio(double radio);
    // How many times the outline was blurred, for tests.
    int desenfoques() const { return desenfoques_; }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* pintor) override;

private:
    struct Clave {
        QSizeF tamano;
        qreal escala = 1;
        QColor color;
        double radio = 0;
        QString contorno;
        bool operator==(const Clave&) const = default;
    };
    std::function<QString()> contorno_;
    QColor color_;
    double radio_ = 0;
    Clave clave_;
    QImage brillo_;   // the glow alone, at the device's scale
    QPointF desde_;   // where it goes, in the widget's coordinates
    int desenfoques_ = 0;
};
