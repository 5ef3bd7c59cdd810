#pragma once
// The activity bar on the window's right edge: one button per panel of the active job
// (click toggles it in the right column, drag docks it on a column), and the compact
// steps while the right column is hidden.

#include "Pantallas/Estudio/Pintura.h"

class EstudioFacade;
class PasosCompactos;

class BarraDeActividad : public Tablero {
    Q_OBJECT
public:
    explicit BarraDeActividad(EstudioFacade& modelo, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {41, 300}; }
    PasosCompactos* pasos() const { return pasos_; }
    // The text a button's drag carries: the panel's own name.
    static QString textoDeArrastre(int id);

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void acomodar();
    EstudioFacade& modelo;
    PasosCompactos* pasos_;
    QPointF desde_;
};
