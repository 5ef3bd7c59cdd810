#pragma once
// The two slot headers of a panel column: the inspector's title with fold and close, and
// the tab strip of the docked panels with its tear-off button or the project menu.

#include "Pantallas/Estudio/Pintura.h"

#include "Dominio/Comun/Vocabulario.h"

class EstudioFacade;
class QMenu;

// "Propiedades", "Proyecto", … by panel.
QString tituloDePanel(Panel panel);

class EncabezadoDePanel : public Tablero {
    Q_OBJECT
public:
    enum Id { titulo, pliegue, cerrar };
    EncabezadoDePanel(EstudioFacade& modelo, Panel panel, bool conControles, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {222, 30}; }

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;

private:
    EstudioFacade& modelo;
    Panel panel_;
    bool conControles_;
};

class PestanasDePanel : public Tablero {
    Q_OBJECT
public:
    // Zone ids: tab of panel p is int(p); then the tear-off button and the options menu.
    static constexpr int sacar = 100;
    static constexpr int opciones = 101;
    PestanasDePanel(EstudioFacade& modelo, Panel panel, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {264, 30}; }
    // The project panel's options, as its menu button opens them.
    void llenarOpciones(QMenu& menu);

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;

private:
    EstudioFacade& modelo;
    Panel panel_;
};
