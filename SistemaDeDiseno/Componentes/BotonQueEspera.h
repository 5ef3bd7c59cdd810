#pragma once
// The button of a command that turns it off while it works ("Medir otra vez", a test
// tone). Turned off while it holds the focus, it keeps the focus: Qt would hand it to the
// next control, which a second Space would then press, and the page would scroll to it.
// Hidden, it lets the focus go as any widget does.

#include "SistemaDeDiseno/Componentes/Boton.h"

class BotonQueEspera : public Boton {
    Q_OBJECT
public:
    using Boton::Boton;

protected:
    bool focusNextPrevChild(bool siguiente) override;
};
