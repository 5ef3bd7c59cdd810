#pragma once
// Step 2 of the new-project wizard: the project's name and client, the job chosen in
// step 1 with a way back to it, and where the package will be saved.

#include "Pantallas/Inicio/Piezas.h"

class InicioFacade;

class ModalProyectoNuevo : public Inicio::Modal {
    Q_OBJECT
public:
    explicit ModalProyectoNuevo(InicioFacade& modelo, QWidget* padre = nullptr);

    CampoDeTexto* campoNombre() const { return nombre_; }
    CampoDeTexto* campoCliente() const { return cliente_; }

private:
    void refrescar();

    InicioFacade& modelo;
    CampoDeTexto* nombre_;
    CampoDeTexto* cliente_;
    Inicio::Rotulo* trabajo_;
    Inicio::Boton* siguiente_;
};
