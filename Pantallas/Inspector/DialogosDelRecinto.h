#pragma once
// The two confirmations about the active room: start its shape again from a template or
// a trace, and delete its geometry. Both say what is lost, counted from the room, and
// both changes are one undo step of the study model.

#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"

class Boton;
class Teclas;

class ModalNuevaForma : public Modal {
    Q_OBJECT
public:
    explicit ModalNuevaForma(EstudioFacade& modelo, QWidget* padre = nullptr);

    // "Se pierden sus **n muros** …", Markdown.
    static QString perdida(int muros, int aberturas);

    FormaDelRecinto forma() const { return forma_; }
    Teclas* teclas() const { return teclas_; }
    Boton* confirmar() const { return confirmar_; }

private:
    void elegir(FormaDelRecinto forma);

    EstudioFacade& modelo_;
    FormaDelRecinto forma_ = FormaDelRecinto::rectangulo;  // the dialog's own, never remembered
    Teclas* teclas_;
    Boton* confirmar_;
};

class ModalBorrarRecinto : public Modal {
    Q_OBJECT
public:
    explicit ModalBorrarRecinto(EstudioFacade& modelo, QWidget* padre = nullptr);

    // "Se van sus **n muros** …", Markdown.
    static QString perdida(int muros, int aberturas);

    Boton* confirmar() const { return confirmar_; }

private:
    Boton* confirmar_;
};
