#pragma once
// Zoom out, the zoom read-out (back to 100 %), zoom in and fit, in the plan's bottom-right
// corner. The keys named in the tooltips belong to the application menus; to the keyboard
// and a screen reader the four are a small tool bar of buttons.

#include "Pantallas/Estudio/Pintura.h"

class EstudioFacade;

class ControlesDeVista : public Tablero {
    Q_OBJECT

public:
    enum class Boton { alejar, lectura, acercar, encuadrar };

    explicit ControlesDeVista(EstudioFacade& modelo, QWidget* padre = nullptr);

    QSize sizeHint() const override;
    // "100 %": the zoom rounded to whole percent.
    QString lectura() const;
    QRectF zona(Boton boton) const;

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    void pulsar(Boton boton);

    EstudioFacade& modelo;
};
