#pragma once
// The template step: where the room comes from. A grid of templates, each a small
// outline with its name and size; a click selects, a double click creates the project,
// and "Importar…" leaves for the plan-image import.

#include "Pantallas/Inicio/Piezas.h"

struct Plantilla;
class InicioFacade;
class QPainter;

// The outline of a template at a fixed size, centred in the box.
void pintarFormaDePlantilla(QPainter& pintor, const QRectF& caja, const Plantilla& plantilla);

class ModalPlantillas : public Inicio::Modal {
    Q_OBJECT
public:
    explicit ModalPlantillas(InicioFacade& modelo, QWidget* padre = nullptr);

private:
    InicioFacade& modelo;
};
