#pragma once
// Assembly helpers shared by the panel's sections: the section column, rows separated by
// hairlines, control rows (label left, control right) and stretched buttons.

#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>

class Bloque;

// The accent's base colour at 16 % opacity: the fill of a chosen row or card.
ColorDinamico acentoTenue();

// The accent's base colour, opaque: key figures.
ColorDinamico acentoBase();
// The widget 13 pt in from both sides.
QWidget* conSangria(QWidget* hijo);

// A stretched button 13 pt in from the sides, added to `pila` (a section, or a block
// whose button belongs under its note or row).
Boton* botonEstirado(QVBoxLayout* pila, const QString& titulo, Boton::Estilo estilo, std::function<void()> accion);

// A section: blocks stacked with no spacing, then buttons.
class Columna : public QWidget {
public:
    explicit Columna(QWidget* padre = nullptr);
    void agregar(QWidget* hijo, int estirar = 0);
    // A stretched button 13 pt in from the sides.
    Boton* boton(const QString& titulo, Boton::Estilo estilo, std::function<void()> accion);

private:
    QVBoxLayout* pila_;
};

// Adds rows to a block with a hairline between every two.
class Filas {
public:
    explicit Filas(Bloque* bloque) : bloque_(bloque) {}
    void renglon(QWidget* fila);
    // Label in the secondary colour on the left, the control on the right, 36 high.
    void control(const QString& etiqueta, QWidget* control);

private:
    Bloque* bloque_;
    bool primera_ = true;
};
