#pragma once
// The study window: top bar, tabs, option bar, tool box, panel columns, canvas, steps,
// activity bar, mixer strip and status bar around the study model; at most one dialog
// over a veil, with the notices above it.

#include "Negocio/Estudio/EstudioFacade.h"

#include <QWidget>

#include <optional>

class BarraSuperior;
class PestanasDeProyecto;
class BarraDeOpciones;
class CajaDeHerramientas;
class ColumnaDePanel;
class ColumnaDerecha;
class BarraDeActividad;
class BarraDeEstado;
class ConVelo;

class VentanaEstudio : public QWidget {
    Q_OBJECT
public:
    explicit VentanaEstudio(EstudioFacade& modelo, QWidget* padre = nullptr);

    // The key of the dialog on top ("" when none), as the veil shows it.
    QString modalEncima() const;
    // The dialog widget shown over the veil, or null.
    QWidget* dialogo() const;

    BarraSuperior* barraSuperior() const { return barraSuperior_; }
    PestanasDeProyecto* pestanas() const { return pestanas_; }
    BarraDeOpciones* barraDeOpciones() const { return opciones_; }
    CajaDeHerramientas* caja() const { return caja_; }
    ColumnaDePanel* columnaIzquierda() const { return izquierda_; }
    ColumnaDerecha* columnaDerecha() const { return derecha_; }
    BarraDeActividad* barraDeActividad() const { return actividad_; }
    BarraDeEstado* barraDeEstado() const { return estado_; }
    QWidget* lienzo() const { return lienzo_; }
    QWidget* marco() const { return marco_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void construir();
    void actualizarColumnas();
    void actualizarMezcladora();
    void actualizarModal();
    void alCambiarLugar();
    void colocarEncima();
    // The notices, then the edges, over everything else.
    void subirLoDeEncima();
    bool escuchandoRuido() const;
    // Gives the focus to the noise measurement's "Parar" once it shows, trying again on
    // later turns while it is being built.
    void llevarElFocoAParar(int intentos);

    EstudioFacade& modelo;

    QWidget* marco_ = nullptr;
    BarraSuperior* barraSuperior_ = nullptr;
    PestanasDeProyecto* pestanas_ = nullptr;
    BarraDeOpciones* opciones_ = nullptr;
    CajaDeHerramientas* caja_ = nullptr;
    ColumnaDePanel* izquierda_ = nullptr;
    QWidget* izquierdaMarco_ = nullptr;
    QWidget* lienzo_ = nullptr;
    ColumnaDerecha* derecha_ = nullptr;
    BarraDeActividad* actividad_ = nullptr;
    QWidget* mezcladora_ = nullptr;
    QWidget* tira_ = nullptr;
    BarraDeEstado* estado_ = nullptr;

    ConVelo* velo_ = nullptr;
    QWidget* avisos_ = nullptr;
    std::vector<QWidget*> bordes_;

    // What the hooks compare against: the place before the change and the mixer's
    // presentation last handed to its window.
    LugarDelEstudio lugarPrevio_;
    std::optional<std::optional<EstudioFacade::EstadoDeMezcladora>> presentacion_;
    bool mostrada_ = false;
};
