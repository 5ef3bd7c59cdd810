#pragma once
// A layer of a chart that is costly to stroke (dense or dashed curves, many slices): drawn
// once into an image and only copied by every later paint, until the data, the size, the
// screen scale, the theme or the accent change. Only a raster painter gets the copy.

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

class CapaEnCache {
public:
    // `datos` is held so that its identity stays valid; `clave` names whatever else the
    // drawing depends on (view choices, ranges).
    void pintar(QPainter& p, QSizeF tamano, std::shared_ptr<const void> datos, const QString& clave,
                const std::function<void(QPainter&)>& dibujar);
    // Lets the picture go (a graph hidden behind another tab copies its chart as last drawn
    // when it shows again); says whether there was one.
    bool soltar();

private:
    std::shared_ptr<const void> datos_;
    QString clave_;
    QSize tamano_;
    qreal escala_ = 0;
    QRgb tinta_ = 0, acento_ = 0;
    QImage imagen_;
};
