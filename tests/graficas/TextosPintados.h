#pragma once
// The texts a paint draws, in order: a paint device whose engine keeps every text item and
// draws nothing else, so that a test can read what a chart says, and where its ink lies,
// without looking at pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QStringList>
#include <QTextItem>

class TextosPintados : public QPaintDevice {
public:
    explicit TextosPintados(QSize tamano) : tamano_(tamano) {}
    const QStringList& textos() const { return motor_.textos; }
    // The inked rectangle of each text, in the device's coordinates.
    const QList<QRectF>& tintas() const { return motor_.tintas; }
    // Every path stroked with a pen (the curves), as lines through its points in the
    // device's coordinates.
    const QList<QPolygonF>& trazos() const { return motor_.trazos; }
    QPaintEngine* paintEngine() const override { return &motor_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return tamano_.width();
        case PdmHeight: return tamano_.height();
        case PdmWidthMM: return tamano_.width() * 254 / 960;
        case PdmHeightMM: return tamano_.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Motor : QPaintEngine {
        Motor() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState&) override {}
        void drawTextItem(const QPointF& en, const QTextItem& texto) override
        {
            textos << texto.text();
            const QRectF tinta = QFontMetricsF(texto.font()).tightBoundingRect(texto.text()).translated(en);
            tintas << (painter() ? painter()->deviceTransform().mapRect(tinta) : tinta);
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath& camino) override
        {
            if (!painter() || painter()->pen().style() == Qt::NoPen)
                return;
            for (const QPolygonF& linea : camino.toSubpathPolygons(painter()->deviceTransform()))
                trazos << linea;
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        QStringList textos;
        QList<QRectF> tintas;
        QList<QPolygonF> trazos;
    };
    mutable Motor motor_;
    QSize tamano_;
};
