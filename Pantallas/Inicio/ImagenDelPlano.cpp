/*
 * Measures or decodes a plan file, trying it as a raster image first and as a PDF only when no
 * image plugin can read it. Both public functions keep that order and the same upright
 * orientation, so a file is treated as the same kind by each.
 */
#include "Pantallas/Inicio/ImagenDelPlano.h"

#include <QImageReader>
#include <QtPdf/QPdfDocument>

namespace ImagenDelPlano {

namespace {

std::optional<QSizeF> paginaDelPdf(QPdfDocument& pdf, const QString& ruta)
{
    if (pdf.load(ruta) != QPdfDocument::Error::None || pdf.pageCount() < 1)
        return std::nullopt;
    const QSizeF puntos = pdf.pagePointSize(0);
    // Written as negations so that NaN is refused too. A side under one point would truncate to a
    // size of 0.
    if (!(puntos.width() >= 1) || !(puntos.height() >= 1))
        return std::nullopt;
    return puntos;
}

} // namespace

std::optional<QSize> medir(const QString& ruta)
{
    // Upright, as the import canvas shows it: the points are fractions of this frame.
    QImageReader lector(ruta);
    lector.setAutoTransform(true);
    if (lector.canRead()) {
        QSize tamano = lector.size();
        // Some formats give no size before decoding. The decoded image is already upright, so its
        // size needs no swap.
        if (!tamano.isValid() || tamano.isEmpty()) {
            const QImage imagen = lector.read();
            if (imagen.isNull())
                return std::nullopt;
            return imagen.size();
        }
        // size() is the stored size, before the transformation. The Rotate90 bit is also set for
        // 270 degrees, so both quarter turns swap: 4000 x 3000 becomes 3000 x 4000.
        if (lector.transformation() & QImageIOHandler::TransformationRotate90)
            tamano.transpose();
        return tamano;
    }
    QPdfDocument pdf;
    if (const auto pagina = paginaDelPdf(pdf, ruta))
        return QSize(int(pagina->width()), int(pagina->height()));
    return std::nullopt;
}

std::optional<QImage> leer(const QString& ruta, const QSize& maximo)
{
    QImageReader lector(ruta);
    lector.setAutoTransform(true);
    if (lector.canRead()) {
        QImage imagen = lector.read();
        if (imagen.isNull())
            return std::nullopt;
        // Raster images are only ever shrunk; an invalid maximo means no limit.
        if (maximo.isValid() && (imagen.width() > maximo.width() || imagen.height() > maximo.height()))
            imagen = imagen.scaled(maximo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return imagen;
    }
    QPdfDocument pdf;
    const auto pagina = paginaDelPdf(pdf, ruta);
    if (!pagina)
        return std::nullopt;
    QSize tamano = pagina->toSize();
    // A page is scaled up as well as down: 595 x 842 points within 2000 x 2000 renders at 1413 x
    // 2000. A very thin page keeps at least one pixel a side.
    if (maximo.isValid())
        tamano = pagina->scaled(QSizeF(maximo), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QImage imagen = pdf.render(0, tamano);
    if (imagen.isNull())
        return std::nullopt;
    return imagen;
}

} // namespace ImagenDelPlano
