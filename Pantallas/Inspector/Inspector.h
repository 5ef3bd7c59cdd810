#pragma once
// The properties panel of the study window: one section chosen from the study model's
// state (see Despacho.h) in a scrolling area, and under it the footer of next actions.
// It keeps no model state: any change of the model rebuilds what it shows.

#include "Negocio/Estudio/LatidoDelRuido.h"
#include "Pantallas/Inspector/Despacho.h"

#include <QWidget>

class Boton;
class Programador;
class QScrollArea;
class QVBoxLayout;

class Inspector : public QWidget {
    Q_OBJECT
public:
    explicit Inspector(EstudioFacade& modelo, QWidget* padre = nullptr);

    // What is shown now (for the window and tests).
    const Contenido& contenidoMostrado() const { return contenido_; }
    const Pie& pieMostrado() const { return pie_; }

    // Rebuilds at once; model changes otherwise rebuild on the next turn of the event loop,
    // so a widget that caused the change is never deleted under its own signal.
    void reconstruir();

    // The section widget for a dispatched content (the selection card builds these too).
    static QWidget* seccion(EstudioFacade& modelo, const Contenido& c, const Proyecto* proyecto);
    // The footer of the model's current state, with its margins; none when it has no footer.
    static QWidget* pieActual(EstudioFacade& modelo, QWidget* padre = nullptr);
    // Puts the model's current footer into `area`, a footer of keys `pieActual` made, when
    // it has the same shape (as many keys, no listening group, no warning line): its keys
    // take the new titles, styles, states, icons, names and actions in place, and nothing is
    // built or shown anew. False, with `area` untouched, for any other footer.
    static bool renovarPie(QWidget* area, EstudioFacade& modelo);
    static void actuar(EstudioFacade& modelo, const AccionDelPie& accion);
    // The object name of the footer's key that does `que`, in the inspector and the cards.
    static QString nombreDeBoton(AccionDelPie::Que que);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* evento) override;

private:
    static QWidget* construirPie(EstudioFacade& modelo, const Pie& p, QWidget* padre);
    // The key reads `accion` and does it, and no longer what it did before.
    static void ponerAccion(Boton* b, EstudioFacade& modelo, const AccionDelPie& accion);

    EstudioFacade& modelo_;
    QScrollArea* desplazable_;
    QWidget* pieArea_ = nullptr;
    QVBoxLayout* columna_;
    Contenido contenido_;
    Pie pie_;
    Programador* programador_ = nullptr;
    LatidoDelRuido latido_;
};
