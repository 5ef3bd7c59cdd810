#pragma once
// An icon drawn by its name at a side and in a colour; an unknown name draws a red
// dashed square of the same size instead of failing. `MarcaQuilvano` is the product
// mark that screens place before a title.

#include "SistemaDeDiseno/Componentes/Componente.h"

// Draws the icon `nombre` in the `lado` × `lado` square at `esquina`.
void pintarIcono(QPainter& pintor, const QString& nombre, QPointF esquina, double lado, const QColor& color);

class VIcono : public Componente {
    Q_OBJECT
public:
    explicit VIcono(const QString& nombre = {}, double lado = 16, QWidget* padre = nullptr);

    QString nombre() const { return nombre_; }
    void setNombre(const QString& nombre);
    double lado() const { return lado_; }
    void setLado(double lado);
    void setColor(const ColorDinamico& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString nombre_;
    double lado_;
    ColorDinamico color_;
};

class MarcaQuilvano : public VIcono {
    Q_OBJECT
public:
    explicit MarcaQuilvano(double lado = 16, QWidget* padre = nullptr);
};
