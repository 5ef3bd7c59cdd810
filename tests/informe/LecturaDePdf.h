#pragma once
// Reads a PDF back with poppler's command-line tools, as a reader of the file would.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace LecturaDePdf {

struct Resultado {
    bool valido = false;  // pdfinfo accepted the document
    int paginas = -1;
    QString tamano;       // "595 x 842", from pdfinfo's "Page size"
    QString texto;        // pdftotext of every page, layout kept
    QString quejas;       // what pdfinfo wrote to its error output
};

Resultado leer(const QByteArray& pdf);
struct Palabra {
    QString texto;
    QRectF caja;  // PDF points, origin at the page's top-left corner
};
// Every word of every page with its box, as pdftotext -bbox reads them; empty when the
// document cannot be read.
std::vector<std::vector<Palabra>> palabras(const QByteArray& pdf);
// Every pair of words whose boxes overlap by more than `tolerancia` points both ways,
// each described as "«a» (x, y) sobre «b» (x, y)".
QStringList solapes(const std::vector<Palabra>& pagina, double tolerancia = 0.5);

// One stroked path of a page as pdftocairo's SVG writes it: its outline commands ("M 10 20
// L 30 20 C …", page points), its stroke width and its dash pattern (empty when solid).
struct Trazo {
    QString d;
    double ancho = 0;
    QString guiones;
    // How many times the command letter `c` ('M', 'L', 'C', 'Z') occurs in `d`.
    int cuantas(QChar c) const { return int(d.count(c)); }
};
// Every stroked path of page `pagina` (from 1); empty when the document cannot be read.
std::vector<Trazo> trazos(const QByteArray& pdf, int pagina = 1);

// Page `pagina` (from 1) rasterised at `ppp` dots per inch.
QImage imagen(const QByteArray& pdf, int pagina, int ppp = 36);

} // namespace LecturaDePdf
