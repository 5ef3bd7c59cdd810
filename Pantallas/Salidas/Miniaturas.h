#pragma once
// Report pages drawn small, for the previews of the outputs canvas and the export dialog:
// always Letter-shaped and light, drawn once into images when what they show changes.

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <vector>

class EstudioFacade;

namespace Miniaturas {

// One image per page name of `nombres`, each page laid out at 612 × 792 points and
// scaled to `ancho` points wide, at `escalaDePantalla` pixels per point. `tecnico`
// draws the technical variant.
std::vector<QImage> dibujar(const EstudioFacade& modelo, const QStringList& nombres, bool tecnico, double ancho,
                            double escalaDePantalla);

// One drawn page in a `marco` with a hairline border, its name below in `puntos`.
class Miniatura : public QWidget {
public:
    Miniatura(QImage imagen, const QString& nombre, QSizeF marco, double puntos, int espacio, QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage imagen_;
    QSizeF marco_;
};

} // namespace Miniaturas
