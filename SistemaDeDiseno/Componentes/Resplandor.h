#pragma once
// The soft glow around a key: a drop shadow whose blurred picture is kept while the shape it
// comes from stays the same. A key whose title changes in place is drawn again; its glow,
// which follows only the key's outline, is not blurred again.

#include <QGraphicsDropShadowEffect>
#include <QImage>

class Resplandor : public QGraphicsDropShadowEffect {
    Q_OBJECT
    // How many times it blurred a shape (for tests: a paint that met the same shape does not).
    Q_PROPERTY(int difuminados READ difuminados)
public:
    explicit Resplandor(QObject* padre = nullptr) : QGraphicsDropShadowEffect(padre) {}
    int difuminados() const { return difuminados_; }

protected:
    void draw(QPainter* pintor) override;

private:
    // What the blurred picture depends on: the source's alpha, no more (the glow is the
    // alpha blurred and filled with the colour), and the effect's settings.
    struct Forma {
        QByteArray alfa;
        QSize tamano;
        qreal escala = 0;
        QColor color;
        qreal radio = 0;
        QPointF desplazamiento;
        bool operator==(const Forma&) const = default;
    };

    Forma forma_;
    QImage difuminado_;
    int difuminados_ = 0;
};
