#pragma once
// The report as one PDF held in memory: any ordered list of pages, one PDF page each,
// always drawn in light colours on A4 or US Letter paper. Nothing is written to disk here.

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace Informe {

// A page draws itself in PDF points onto a canvas of the paper's size, origin top left.
using Pagina = std::function<void(QPainter& pintor, QSizeF tamano)>;

struct ErrorDeRenderizado {
    QString motivo;
};

// "A4" (exactly) is 595 × 842 points; any other name is US Letter, 612 × 792.
QSizeF tamanoDePapel(const QString& papel);

// Throws ErrorDeRenderizado when the PDF cannot be produced. An empty list gives a
// valid document without pages. Content beyond the paper is cut, never scaled.
QByteArray renderizar(const std::vector<Pagina>& paginas, const QString& papel);
// The same, telling `avance` after each page (pages drawn, pages in all). Off the GUI
// thread the pages must draw in paper colours only: the light appearance is forced
// only on the GUI thread.
QByteArray renderizar(const std::vector<Pagina>& paginas, const QString& papel,
                      const std::function<void(int hechas, int total)>& avance);

} // namespace Informe
