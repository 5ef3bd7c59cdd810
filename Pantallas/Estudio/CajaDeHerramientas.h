#pragma once
// The tool box: the current view's tools for the active job, in groups, beside the
// canvas; a long press or a right click on a tool with variants opens its popover.

#include "Pantallas/Estudio/Pintura.h"

#include "Dominio/Comun/Vocabulario.h"

class EstudioFacade;
class MenuDeVariantes;
class Teclas;

class CajaDeHerramientas : public Tablero {
    Q_OBJECT
public:
    // `capa` is the widget the popover is drawn in, over the canvas.
    CajaDeHerramientas(EstudioFacade& modelo, QWidget* capa, QWidget* padre = nullptr);

    // The tools shown, by group, after the canvas content has filtered them.
    std::vector<std::vector<Herramienta>> grupos() const;
    static bool tieneVariantes(Vista vista, Herramienta herramienta);
    QRectF boton(Herramienta h) { return zona(int(Herramienta::Caso(h))); }
    MenuDeVariantes* menu() const { return menu_; }
    QSize sizeHint() const override { return {44, 200}; }

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void clicDerecho(int id, QMouseEvent* evento) override;
    void presionLarga(int id) override;
    void paintEvent(QPaintEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void abrirVariantes(Herramienta h);
    void actualizar();
    void colocarMenu();

    EstudioFacade& modelo;
    QWidget* capa_;
    MenuDeVariantes* menu_ = nullptr;
    std::vector<QRectF> separadores_;
};

// The variants of one tool beside its button: opening kinds, dimension kinds, or the
// loudspeaker system and range.
class MenuDeVariantes : public Tablero {
    Q_OBJECT
public:
    MenuDeVariantes(EstudioFacade& modelo, QWidget* padre = nullptr);
    void ponerHerramienta(Herramienta h);
    Herramienta herramienta() const { return herramienta_; }
    QSize sizeHint() const override;
    // The loudspeaker system keys (shown only for the loudspeaker tool).
    Teclas* teclasDeSistema() const { return sistemas_; }

    // Zone ids: rows are 100 + variant index.
    static constexpr int fila = 100;

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;

private:
    struct Renglon {
        QString icono, nombre, detalle, ayuda;
        bool elegido = false;
    };
    std::vector<Renglon> renglones() const;
    QString titulo() const;
    QString leyenda() const;
    double alto() const;
    void cerrar();

    void refrescarSistema();

    EstudioFacade& modelo;
    Herramienta herramienta_ = Herramienta::abertura;
    Teclas* sistemas_;
};
