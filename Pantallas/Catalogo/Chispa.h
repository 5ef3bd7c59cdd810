#pragma once
// The absorption sparkline: a material's coefficients per octave band as one thin line,
// 0 at the bottom and 1 at the top of whatever frame it is given, with the band and value
// under the pointer shown as a read-out. Lists draw it beside each material so that two
// materials with the same single figure can be told apart.

#include "Pantallas/Graficas/LecturaDeGrafica.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPolygonF>
#include <QWidget>

#include <optional>
#include <vector>

class Chispa : public QWidget {
    Q_OBJECT
public:
    // Without a colour the line takes the current accent.
    explicit Chispa(std::vector<double> valores = {}, QWidget* padre = nullptr);

    const std::vector<double>& valores() const { return valores_; }
    void setValores(std::vector<double> valores);
    void setColor(std::optional<ColorDinamico> color);

    // The polyline's points in a frame of `tamano`; empty for fewer than two values.
    static QPolygonF puntos(const std::vector<double>& valores, QSizeF tamano);
    // The band nearest to `punto` and its value; none for fewer than two values.
    static std::optional<LecturaDeGrafica> leer(const std::vector<double>& valores, QPointF punto, QSizeF tamano);

    // The read-out at the pointer, or none.
    std::optional<LecturaDeGrafica> lecturaActual() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    std::vector<double> valores_;
    std::optional<ColorDinamico> color_;
    std::optional<QPointF> puntero_;
};
