#include "Pantallas/Comun/ImagenAcotada.h"

#include <QBuffer>
#include <QImageReader>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace ImagenAcotada {

namespace {

// `tamano` scaled down (never up) so that its longest side is at most `lado`.
QSize acotado(QSizeF tamano, int lado)
{
    const double mayor = std::max(tamano.width(), tamano.height());
    const double k = mayor > lado ? lado / mayor : 1.0;
    return QSize(std::max(1, int(std::floor(tamano.width() * k))), std::max(1, int(std::floor(tamano.height() * k))));
}

} // namespace

QImage decodificar(const QByteArray& bytes, int lado, double porPunto)
{
    if (lado < 1)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (bytes.startsWith("%PDF")) {
        QPdfDocument documento;
        documento.load(&buffer);
        if (documento.status() != QPdfDocument::Status::Ready || documento.pageCount() < 1)
            return {};
        const QSizeF puntos = documento.pagePointSize(0);
        if (!(puntos.width() > 0) || !(puntos.height() > 0) || !std::isfinite(puntos.width() * puntos.height()))
            return {};
        return documento.render(0, acotado(puntos * porPunto, lado));
    }
    QImageReader lector(&buffer);
    lector.setAutoTransform(true);
    // The size the header claims is only read here; a larger image is decoded scaled down.
    const QSize declarado = lector.size();
    if (declarado.isValid() && (declarado.width() > lado || declarado.height() > lado))
        lector.setScaledSize(acotado(declarado, lado));
    return lector.read();
}

} // namespace ImagenAcotada
