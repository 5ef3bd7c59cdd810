#pragma once
// Reads a PDF back with poppler's command-line tools, as a reader of the file would.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace LecturaDePdf {

struct Resultado {
    bool valido = false;  // pdfinfo accepted the document
    int paginas = -1;
    QString tamano;       // "595 x 842", from pdfinfo's "Page size"
    QString texto;        // pdftotext of every page, layout kept
    QString quejas;       // what pdfinfo wrote to its error output
};

Resultado leer(const QByteArray& pdf);
// Page `pagina` (from 1) rasterised at `ppp` dots per inch.
QImage imagen(const QByteArray& pdf, int pagina, int ppp = 36);

} // namespace LecturaDePdf
