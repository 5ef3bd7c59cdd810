#include "SistemaDeDiseno/Componentes/Resplandor.h"

#include <QPaintEngine>
#include <QPainter>

namespace {

// The picture the drop shadow draws first, under its source: a paint device that draws
// nothing and keeps the first image drawn on it.
class Recogida : public QPaintDevice {
public:
    QImage imagen;
    QPointF donde;
    int imagenes = 0;  // images drawn on it
    int otras = 0;     // anything else drawn on it

    QPaintEngine* paintEngine() const override { return &motor_; }

protected:
    int metric(PaintDeviceMetric metrica) const override
    {
        switch (metrica) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM:
            return (1 << 20) / 4;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Motor : public QPaintEngine {
    public:
        explicit Motor(Recogida& r) : QPaintEngine(AllFeatures), r_(r) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++r_.otras; }
        void drawImage(const QRectF& r, const QImage& imagen, const QRectF&, Qt::ImageConversionFlags) override
        {
            if (r_.imagenes++ == 0) {
                r_.imagen = imagen;
                r_.donde = r.topLeft();
            }
        }
        void drawPath(const QPainterPath&) override { ++r_.otras; }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++r_.otras; }
        void drawTextItem(const QPointF&, const QTextItem&) override { ++r_.otras; }

    private:
        Recogida& r_;
    };
    mutable Motor motor_{*this};
};

QByteArray alfaDe(const QImage& imagen)
{
    const QImage i = imagen.format() == QImage::Format_ARGB32_Premultiplied
        ? imagen
        : imagen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray alfa(qsizetype(i.width()) * i.height(), Qt::Uninitialized);
    char* a = alfa.data();
    for (int y = 0; y < i.height(); ++y) {
        const auto* linea = reinterpret_cast<const QRgb*>(i.constScanLine(y));
        for (int x = 0; x < i.width(); ++x)
            *a++ = char(qAlpha(linea[x]));
    }
    return alfa;
}

} // namespace

void Resplandor::draw(QPainter* pintor)
{
    QPoint desde;
    const QPixmap fuente = sourcePixmap(Qt::DeviceCoordinates, &desde, PadToEffectiveBoundingRect);
    if (fuente.isNull())
        return;
    Forma forma{alfaDe(fuente.toImage()), fuente.size(), fuente.devicePixelRatio(), color(), blurRadius(), offset()};
    if (!(forma == forma_) || difuminado_.isNull()) {
        // The drop shadow blurs it, drawn aside: the glow it draws first is kept; the
        // source it draws over it is the one shown now, drawn below.
        Recogida recogida;
        {
            QPainter aparte(&recogida);
            QGraphicsDropShadowEffect::draw(&aparte);
        }
        ++difuminados_;
        if (recogida.imagenes != 1 || recogida.otras != 1 || recogida.donde != QPointF(desde)) {
            // Drawn some other way: shown as the drop shadow draws it, and not kept.
            forma_ = {};
            difuminado_ = {};
            QGraphicsDropShadowEffect::draw(pintor);
            return;
        }
        forma_ = std::move(forma);
        difuminado_ = recogida.imagen;
    }
    // As the drop shadow draws them: in device pixels, the glow and then its source.
    const QTransform antes = pintor->worldTransform();
    pintor->setWorldTransform(QTransform());
    pintor->drawImage(QPointF(desde), difuminado_);
    pintor->drawPixmap(QPointF(desde), fuente, QRectF());
    pintor->setWorldTransform(antes);
}
