#pragma once
// Step 1 of the new-project wizard: a room use (room conditioning with that use's target)
// or one of the four insulation jobs, with a preview of the steps the project will walk.

#include "Pantallas/Inicio/Piezas.h"

class InicioFacade;

class ModalTrabajo : public Inicio::Modal {
    Q_OBJECT
public:
    explicit ModalTrabajo(InicioFacade& modelo, QWidget* padre = nullptr);

    // The dialog's note for the model's current choice.
    static QString eleccion(const InicioFacade& modelo);

private:
    void refrescar();

    InicioFacade& modelo;
    QWidget* vistaPrevia_;
};
