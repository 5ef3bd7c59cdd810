#pragma once
// The two slot headers of a panel column: the inspector's title with fold and close, and
// the tab strip of the docked panels with its tear-off button or the project menu.

#include "Pantallas/Estudio/Pintura.h"

#include "Dominio/Comun/Vocabulario.h"

#include <QMenu>
#include <QPointer>

class BotonDePuntos;
class EstudioFacade;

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
    // Zone ids: tab of panel p is int(p); then the tear-off button.
    static constexpr int sacar = 100;
    PestanasDePanel(EstudioFacade& modelo, Panel panel, QWidget* padre = nullptr);
    Panel panel() const { return panel_; }
    QSize sizeHint() const override { return {264, 30}; }
    // The project panel's options, as its menu button opens them.
    void llenarOpciones(QMenu& menu);
    // The project panel's dots button; null on the other panels.
    QWidget* botonDeOpciones() const;
    // The options menu open now.
    QMenu* menuDeOpciones() const { return menu_; }

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void teclaPulsada(int id) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void abrirOpciones();

    EstudioFacade& modelo;
    Panel panel_;
    BotonDePuntos* opciones_ = nullptr;
    QPointer<QMenu> menu_;
};
