#pragma once
// The building blocks of every report page, stacked top to bottom in the page's content
// column: title block, label/value row, note, big figures, drawings and free space.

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

} // namespace Papeleria

class Columna {
public:
    Columna(QPainter& pintor, const QRectF& area);

    // Title (18 pt semibold) and optional second line (10 pt), 16 pt of space below.
    void titulo(const QString& titulo, const std::optional<QString>& subtitulo, double entre = 4);
    // Label at the left, value at the right in the monospaced face, hairline below.
    void fila(const QString& etiqueta, const QString& valor, bool fuerte = false);
    // A wrapped paragraph, never cut short.
    void nota(const QString& texto, double arriba = 8, double puntos = 10, bool mono = false);
    void texto(const QString& texto, const QFont& fuente, const QColor& color);
    void espacio(double alto);
    // A drawing as wide as the column, with its origin at its top-left corner.
    void dibujo(double alto, const std::function<void(QPainter&, QSizeF)>& dibujar);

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

private:
    double altoDe(const QString& texto, const QFont& fuente, double ancho, bool envolver) const;

    QPainter& pintor_;
    QRectF area_;
    double y_;
};
