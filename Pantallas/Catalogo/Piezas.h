#pragma once
// Pieces the catalogue dialogs share: the row of column captions, the list's scroll area,
// a labelled form field, and the small painting helpers of their rows.

#include "SistemaDeDiseno/Fichas.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;
class QVBoxLayout;

namespace PiezasDeCatalogo {

// One caption of a heading row: its text, width (none: the remaining width), alignment
// and the space before it.
struct Columna {
    QString titulo;
    std::optional<double> ancho;
    Qt::Alignment alineacion = Qt::AlignLeft;
    double antes = 0;
};

// Small-caps captions at the given widths, `alto` high, padded 18 left and right, with a
// hairline along the bottom; `espacio` between captions.
QWidget* encabezado(const std::vector<Columna>& columnas, double alto, double espacio, QWidget* padre);

// The x ranges of the columns inside a row of `ancho`, laid out like `encabezado`.
std::vector<std::pair<double, double>> tramos(const std::vector<Columna>& columnas, double ancho, double espacio);

// A vertical list in a scroll area without a frame; `conBarra` false hides the indicator.
// The rows go into the returned layout.
QScrollArea* areaDeLista(bool conBarra, QVBoxLayout** filas, QWidget* padre);

// The current accent as a token, for components that take one (stamps, lines).
const ColorDinamico& acento();

// The row of filters over a list, padded 18, spacing 10: the first control takes the
// remaining width, the others keep their own.
QWidget* barraDeFiltros(const std::vector<QWidget*>& controles, QWidget* padre);

// The explanatory paragraph under a list (Markdown emphasis, 11.5 pt), padded 18, sized
// for a card of `ancho` so that it takes exactly the height of its lines.
QWidget* notaDeLista(const QString& texto, double ancho, bool fileteArriba, QWidget* padre);

// Removes every row of a list (deleted once control returns to the event loop, so a row
// may empty the list from its own signal).
void vaciar(QVBoxLayout* filas);
// The rows of a list that are of type `Fila`, in order.
template <class Fila>
std::vector<Fila*> filasDe(const QVBoxLayout* filas)
{
    std::vector<Fila*> r;
    for (int i = 0; i < filas->count(); ++i)
        if (auto* f = qobject_cast<Fila*>(filas->itemAt(i)->widget()))
            r.push_back(f);
    return r;
}
// Adds the empty state (magnifier icon, no buttons) centred in a list, `margen` above and
// below; answers it.
QWidget* ponerVacio(QVBoxLayout* filas, const QString& titulo, const QString& texto, int margen);

// A caption over a control, spacing 5.
QWidget* campo(const QString& titulo, QWidget* control, QWidget* padre);

// A text elided to `rect`'s width, in a font and colour.
void texto(QPainter& p, const QRectF& rect, const QString& texto, const QFont& letra, const QColor& color,
           Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);

// The hairline along the bottom of a row.
void fileteAbajo(QPainter& p, const QWidget* fila);

} // namespace PiezasDeCatalogo
