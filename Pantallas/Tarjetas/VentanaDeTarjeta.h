#pragma once
// The floating window a selection card is torn off into: a tool window that stays on top,
// as tall as the card it shows (the card the study model chooses, else an empty card),
// whose top edge stays put while the card grows or shrinks. One for the whole program;
// whether the card floats lives in the study model.

#include "Negocio/Estudio/LatidoDelRuido.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

class CascaronDeTarjeta;
class EstudioFacade;
class Programador;
class SigueALaAplicacion;

class VentanaDeTarjeta : public QWidget {
    Q_OBJECT
public:
    // Tears the card off with the window's top-left corner at `arriba` (screen points).
    static void sacar(EstudioFacade& modelo, QPoint arriba);
    // Docks the card again; the window is hidden, kept for the next tear-off.
    static void anclar(EstudioFacade& modelo);
    // Moves the floating window while a tear-off drag goes on.
    static void mover(QPoint arriba);
    // A docked card's title-bar drag (`CascaronDeTarjeta::alSacar`): the first step tears
    // the card off, the following ones move it with the pointer, `fin` ends the drag.
    static void arrastrar(EstudioFacade& modelo, QPointF inicio, QPointF pantalla, bool fin);
    // The window, once a card has been torn off.
    static VentanaDeTarjeta* actual();

    CascaronDeTarjeta* tarjeta() const { return tarjeta_; }
    // The floating card belongs to this program: it hides while another program is in
    // front and comes back, still floating, when this one is again.
    void seguirALaAplicacion(Qt::ApplicationState estado);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    explicit VentanaDeTarjeta(EstudioFacade& modelo);
    void rehacer();

    EstudioFacade& modelo_;
    QPointer<CascaronDeTarjeta> tarjeta_;
    Programador* programador_ = nullptr;
    LatidoDelRuido latido_;
    SigueALaAplicacion* aplicacion_ = nullptr;
};
