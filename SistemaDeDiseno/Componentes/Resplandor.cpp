#include "SistemaDeDiseno/Componentes/Resplandor.h"

#include "SistemaDeDiseno/Desenfoque.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

Resplandor::Resplandor(std::function<QString()> contorno, QObject* padre)
    : QGraphicsEffect(padre), contorno_(std::move(contorno))
{
}

void Resplandor::ponerColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void Resplandor::ponerRadio(double radio)
{
    if (radio == radio_)
        return;
    radio_ = radio;
    updateBoundingRect();
    update();
}

QRectF Resplandor::boundingRectFor(const QRectF& rect) const
{
    return rect.adjusted(-radio_, -radio_, radio_, radio_);
}

void Resplandor::draw(QPainter* pintor)
{
    if (radio_ <= 0 || color_.alpha() == 0) {
        drawSource(pintor);
        return;
    }
    const qreal escala = pintor->device() ? pintor->device()->devicePixelRatioF() : 1.0;
    const Clave clave{sourceBoundingRect(Qt::LogicalCoordinates).size(), escala, color_, radio_,
                      contorno_ ? contorno_() : QString()};
    if (clave == clave_ && !brillo_.isNull()) {
        pintor->drawImage(desde_, brillo_);
        drawSource(pintor);
        return;
    }
    // The outline changed: the widget drawn once into a picture, which gives the glow its
    // shape and is drawn itself, so that it is still painted once.
    QPoint origen;
    const QPixmap fuente = sourcePixmap(Qt::LogicalCoordinates, &origen, QGraphicsEffect::NoPad);
    if (fuente.isNull())
        return;
    const qreal puntos = fuente.devicePixelRatio();
    const int margenEnPuntos = int(std::ceil(std::ceil(radio_) * puntos));
    const double corrido = margenEnPuntos / puntos;
    // At the device's scale, as the widget's picture is: drawn one to one.
    QImage brillo(fuente.size() + QSize(2 * margenEnPuntos, 2 * margenEnPuntos), QImage::Format_ARGB32);
    brillo.setDevicePixelRatio(puntos);
    brillo.fill(Qt::transparent);
    {
        QPainter q(&brillo);
        q.drawPixmap(QPointF(corrido, corrido), fuente);
    }
    // Three passes reach three times their reach: the glow fades out by the radius.
    Desenfoque::alfa(brillo, std::max(1, int(std::lround(radio_ * puntos / 3))));
    const QRgb tinta = color_.rgb();
    const int alfaDelColor = color_.alpha();
    for (int y = 0; y < brillo.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(brillo.scanLine(y));
        for (int x = 0; x < brillo.width(); ++x)
            fila[x] = qRgba(qRed(tinta), qGreen(tinta), qBlue(tinta), qAlpha(fila[x]) * alfaDelColor / 255);
    }
    brillo_ = std::move(brillo).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    desde_ = QPointF(origen) - QPointF(corrido, corrido);
    clave_ = clave;
    ++desenfoques_;
    pintor->drawImage(desde_, brillo_);
    pintor->drawPixmap(origen, fuente);
}
