#include "SistemaDeDiseno/Componentes/Gesto.h"

Gesto& Gesto::compartido()
{
    static Gesto g;
    return g;
}

void Gesto::terminar()
{
    if (!enCurso_)
        return;
    enCurso_ = false;
    emit terminado();
}
