/*
 * Builds the shared widgets of the catalogue lists and computes the column positions their painted
 * rows use. `encabezado` and `tramos` read the same `Columna` list and repeat the same margins and
 * gaps, so a change to one has to be made in the other or the captions drift from the cells.
 * `areaDeLista` hands out the row layout that `ponerVacio` fills and `vaciar` empties. The
 * painting helpers work directly on the row's painter.
 */
#include "Pantallas/Catalogo/Piezas.h"
#include "Pantallas/Paneles/MarcoDePanel.h"
#include "SistemaDeDiseno/Elision.h"

#include "Pantallas/Plano/Vacio.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace PiezasDeCatalogo {

QWidget* encabezado(const std::vector<Columna>& columnas, double alto, double espacio, QWidget* padre)
{
    auto* caja = new QWidget(padre);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* fila = new QHBoxLayout;
    fila->setContentsMargins(18, 0, 18, 0);
    fila->setSpacing(int(espacio));
    for (const Columna& c : columnas) {
        if (c.antes > 0)
            fila->addSpacing(int(c.antes));
        auto* rotulo = new Versalitas(c.titulo, 9, caja);
        rotulo->setAlignment(c.alineacion | Qt::AlignVCenter);
        if (c.ancho)
            rotulo->setFixedWidth(int(*c.ancho));
        // Stretch 1 lets a caption without a width absorb what the fixed ones leave, which is the
        // share `tramos` calls `resto`.
        fila->addWidget(rotulo, c.ancho ? 0 : 1);
    }
    columna->addLayout(fila, 1);
    columna->addWidget(new Filete(false, caja));
    caja->setFixedHeight(int(alto));
    return caja;
}

// Walks the columns from left to right after giving the unclaimed width to the one without a
// width. It expects at most one such column, because each would receive the whole remainder. With
// `ancho` 400, `espacio` 10 and columns of no width, 80, and 60 with 6 before it, `fijo` is 146 +
// 20 = 166 and `resto` 198. The ranges are 18–216, 226–306 and 322–382, ending 18 short of the
// edge.
std::vector<std::pair<double, double>> tramos(const std::vector<Columna>& columnas, double ancho, double espacio)
{
    double fijo = 0;
    for (const Columna& c : columnas)
        fijo += c.ancho.value_or(0) + c.antes;
    // The floor of 1 keeps the unsigned subtraction from wrapping round when there are no columns.
    fijo += espacio * double(std::max<size_t>(columnas.size(), 1) - 1);
    // A row narrower than its fixed columns gives the open column zero width, never a negative
    // one.
    const double resto = std::max(0.0, ancho - 36 - fijo);
    std::vector<std::pair<double, double>> x;
    double izquierda = 18;
    for (const Columna& c : columnas) {
        izquierda += c.antes;
        const double w = c.ancho.value_or(resto);
        x.emplace_back(izquierda, izquierda + w);
        izquierda += w + espacio;
    }
    return x;
}

QScrollArea* areaDeLista(bool conBarra, QVBoxLayout** filas, QWidget* padre)
{
    auto* area = Paneles::areaDesplazable(padre, conBarra ? Paneles::Barra::fina : Paneles::Barra::ninguna);
    auto* contenido = new QWidget(area);
    contenido->setAutoFillBackground(false);
    auto* columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Keeps a short list packed at the top instead of spread over the height.
    columna->setAlignment(Qt::AlignTop);
    // QScrollArea needs the layout in place before it receives the widget; from here on the area
    // owns both, so `*filas` is valid only as long as the area.
    area->setWidget(contenido);
    *filas = columna;
    return area;
}

const ColorDinamico& acento()
{
    static const ColorDinamico c = Fichas::dinamico([](bool) { return Dibujo::acento(); });
    return c;
}

QWidget* barraDeFiltros(const std::vector<QWidget*>& controles, QWidget* padre)
{
    auto* barra = new QWidget(padre);
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(18, 18, 18, 18);
    fila->setSpacing(10);
    for (size_t i = 0; i < controles.size(); ++i) {
        controles[i]->setParent(barra);
        fila->addWidget(controles[i], i == 0 ? 1 : 0);
    }
    return barra;
}

QWidget* notaDeLista(const QString& texto, double ancho, bool fileteArriba, QWidget* padre)
{
    auto* caja = new QWidget(padre);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    if (fileteArriba)
        columna->addWidget(new Filete(false, caja));
    auto* nota = new Nota(texto, caja);
    nota->setEstilo(11.5);
    nota->setColor(Fichas::texto2());
    nota->setWordWrap(true);
    // A wrapped label's own size hint assumes another width; the card's is known.
    const int w = int(ancho) - 36;
    // Height depends on font and wrapping, so both are set before it is measured. A card of 560
    // gives a label 524 wide.
    nota->setFixedSize(w, nota->heightForWidth(w));
    auto* margen = new QVBoxLayout;
    margen->setContentsMargins(18, 18, 18, 18);
    margen->addWidget(nota);
    columna->addLayout(margen);
    return caja;
}

void vaciar(QVBoxLayout* filas)
{
    while (QLayoutItem* item = filas->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion is deferred, so the row is hidden now or it would stay painted beside the
            // new ones.
            w->hide();
            w->deleteLater();
        }
        // `takeAt` passes ownership of the item to the caller, and deleting the item does not
        // delete its widget.
        delete item;
    }
}

QWidget* ponerVacio(QVBoxLayout* filas, const QString& titulo, const QString& texto, int margen)
{
    auto* caja = new QWidget(filas->parentWidget());
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, margen, 0, margen);
    auto* vacio = new Vacio(titulo, texto, QStringLiteral("search"), std::nullopt, std::nullopt, caja);
    columna->addWidget(vacio, 0, Qt::AlignHCenter);
    filas->addWidget(caja);
    // The answer is the inner widget, not the box placed in the list; `vaciar` deletes the box and
    // this pointer dies with it.
    return vacio;
}

QWidget* campo(const QString& titulo, QWidget* control, QWidget* padre)
{
    auto* caja = new QWidget(padre);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(5);
    columna->addWidget(new Versalitas(titulo, 8.5, caja));
    control->setParent(caja);
    columna->addWidget(control, 0, Qt::AlignLeft);
    return caja;
}

// Measures with the same font it draws with, so the elision fits the rectangle. The painter keeps
// this font and pen afterwards.
void texto(QPainter& p, const QRectF& rect, const QString& texto, const QFont& letra, const QColor& color,
           Qt::Alignment alineacion)
{
    p.setFont(letra);
    p.setPen(color);
    p.drawText(rect, alineacion, Elision::elidir(QFontMetricsF(letra), texto, Qt::ElideRight, rect.width()));
}

void fileteAbajo(QPainter& p, const QWidget* fila)
{
    p.fillRect(QRectF(0, fila->height() - 1, fila->width(), 1), Fichas::filete().actual());
}

} // namespace PiezasDeCatalogo
