/*
 * Blurs the alpha of a picture by running averages along rows and then columns, three times over.
 * The alpha is copied out to integers, blurred there and written back as black pixels. Rows are
 * read as 32-bit pixels, so the picture must have such a format.
 */
#include "SistemaDeDiseno/Desenfoque.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace Desenfoque {

// Works on a plain copy of the alpha: a pixel access through the picture checks for sharing.
void alfa(QImage& imagen, int r)
{
    const int w = imagen.width(), h = imagen.height();
    std::vector<int> alfa(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alfa[size_t(y) * size_t(w) + size_t(x)] = qAlpha(fila[x]);
    }
    std::vector<int> linea(size_t(std::max(w, h)));
    const auto pasada = [&](bool horizontal) {
        const int largo = horizontal ? w : h, lineas = horizontal ? h : w;
        const size_t paso = horizontal ? 1 : size_t(w);
        for (int l = 0; l < lineas; ++l) {
            int* inicio = alfa.data() + (horizontal ? size_t(l) * size_t(w) : size_t(l));
            // Copied because the results overwrite the line while the window still needs its old
            // values.
            for (int i = 0; i < largo; ++i)
                linea[size_t(i)] = inicio[size_t(i) * paso];
            int suma = 0;
            // Pixels outside count as 0 but the divisor stays 2r + 1, so alpha fades at the
            // borders. With r = 1, 0 0 9 0 0 becomes 0 3 3 3 0.
            for (int i = -r; i <= r; ++i)
                suma += i >= 0 && i < largo ? linea[size_t(i)] : 0;
            for (int i = 0; i < largo; ++i) {
                inicio[size_t(i) * paso] = suma / (2 * r + 1);
                const int sale = i - r, entra = i + r + 1;
                suma += (entra < largo ? linea[size_t(entra)] : 0) - (sale >= 0 ? linea[size_t(sale)] : 0);
            }
        }
    };
    // Alpha can spread up to 3r pixels; beyond the picture's edge it is lost.
    for (int k = 0; k < 3; ++k) {
        pasada(true);
        pasada(false);
    }
    for (int y = 0; y < h; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < w; ++x)
            fila[x] = qRgba(0, 0, 0, alfa[size_t(y) * size_t(w) + size_t(x)]);
    }
}

} // namespace Desenfoque
