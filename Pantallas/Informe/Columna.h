#pragma once
// The building blocks of every report page, stacked top to bottom in the page's content
// column: title block, label/value row, note, big figures, drawings and free space.
//
// A page's content may run over several sheets. The column lays every block out on the
// sheet where it fits whole, starting a new sheet (under its title again) when the next
// block would cross the bottom, and draws only the blocks of the sheet it was asked for.

#include "Dominio/Comun/TalCual.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace Papeleria {

QFont sistema(double puntos, QFont::Weight peso = QFont::Normal);
QFont monoespaciada(double puntos, QFont::Weight peso = QFont::Normal);

// "—" for an absent or non-finite value, else the value written printf-style.
QString numeroO(std::optional<double> valor, const char* formato);

// A paragraph wrapped to `ancho`, at spaces, or inside a word too long for a line.
double altoEnvuelto(QPainter& pintor, const QFont& fuente, const QString& texto, double ancho);
// Draws it from the top of `caja`, each line to the left or right (`alineacion`), in the
// painter's pen.
void dibujarEnvuelto(QPainter& pintor, const QFont& fuente, const QString& texto, const QRectF& caja,
                     Qt::Alignment alineacion = Qt::AlignLeft);

} // namespace Papeleria

class Columna {
public:
    // `hoja` is the sheet to draw, from 0; `soloMedir` lays out without drawing anything.
    Columna(QPainter& pintor, const QRectF& area, int hoja = 0);
    static constexpr int soloMedir = -1;

    // Title (18 pt semibold) and optional second line (10 pt), 16 pt of space below.
    void titulo(const QString& titulo, const std::optional<QString>& subtitulo, double entre = 4);
    // A second line shown as it is (a name the person typed).
    void titulo(const QString& titulo, const TalCual& subtitulo, double entre = 4);
    // Label at the left, value at the right in the monospaced face, hairline below; texts
    // too long for one line wrap within their side. Texts are translated, but for a
    // `TalCual`, shown as it is.
    void fila(const QString& etiqueta, const QString& valor, bool fuerte = false);
    void fila(const QString& etiqueta, const TalCual& valor, bool fuerte = false);
    void fila(const TalCual& etiqueta, const QString& valor, bool fuerte = false);
    double altoDeFila(const QString& etiqueta, const QString& valor, bool fuerte = false) const;
    double altoDeFila(const TalCual& etiqueta, const QString& valor, bool fuerte = false) const;
    // A wrapped paragraph, never cut short.
    void nota(const QString& texto, double arriba = 8, double puntos = 10, bool mono = false);
    double altoDeNota(const QString& texto, double arriba = 8, double puntos = 10, bool mono = false) const;
    void texto(const QString& texto, const QFont& fuente, const QColor& color);
    void espacio(double alto);
    // A drawing as wide as the column, with its origin at its top-left corner.
    void dibujo(double alto, const std::function<void(QPainter&, QSizeF)>& dibujar);
    // A block `alto` points high kept on one sheet, drawn from its top-left corner.
    void bloque(double alto, const std::function<void(QPainter&, QPointF)>& dibujar);
    // Keeps the next `alto` points together: moves to the next sheet when they do not fit
    // in what is left of this one.
    void reservar(double alto);

    struct Cifra {
        QString rotulo;
        QString valor;
        QString simbolo;
    };
    // One row of big figures sharing the width equally, 14 pt of space below.
    void cifras(const std::vector<Cifra>& cifras);

    QPainter& pintor() { return pintor_; }
    double y() const { return y_; }
    double izquierda() const { return area_.left(); }
    double ancho() const { return area_.width(); }
    // Whether what is laid out now lands on the sheet being drawn.
    bool dibuja() const { return hojaActual_ == hoja_; }
    // Sheets used so far (at least one).
    int hojas() const { return hojaActual_ + 1; }

private:
    struct Titulo {
        QString titulo;
        std::optional<QString> subtitulo;
        double entre = 4;
        bool subtituloTalCual = false;
    };
    void filaMostrada(const QString& etiqueta, const QString& valor, bool fuerte);
    double altoDe(const QString& texto, const QFont& fuente, double ancho, bool envolver) const;
    void ponerTitulo(const Titulo& t, bool continuacion);
    struct Reparto {
        double anchoEtiqueta = 0, anchoValor = 0, alto = 0;
        bool unaLinea = false;
    };
    Reparto repartir(const QString& etiqueta, const QString& valor, bool fuerte) const;

    QPainter& pintor_;
    QRectF area_;
    int hoja_;
    int hojaActual_ = 0;
    double y_;
    double inicioDeHoja_;  // where the blocks of the current sheet begin
    std::optional<Titulo> titulo_;  // repeated at the top of every following sheet
};
