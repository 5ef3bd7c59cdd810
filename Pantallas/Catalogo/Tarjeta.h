#pragma once
// The card the catalogue dialogs are drawn on: the dialog card of the start window's
// dialogs (Return presses the default button, Esc and the close button run `alCerrar`)
// that also asks the veil to place it again whenever its own height changes, since the
// lists inside grow and shrink as the user filters them.

#include "Pantallas/Inicio/Piezas.h"

class TarjetaDeCatalogo : public Inicio::Modal {
    Q_OBJECT
public:
    using Inicio::Modal::Modal;

    // Puts `accesorio` at the trailing end of the header, beside the subtitle.
    void ponerEnLaCabeza(QWidget* accesorio);

protected:
    bool event(QEvent* evento) override;
};
