// What the study window's frame asks of the model beyond the plain fields: the opening
// tool's variants and closing a floating panel.

#include "Negocio/Estudio/EstudioFacade.h"

Abertura EstudioFacade::aberturaDeTipo(Abertura::Tipo tipo)
{
    Abertura a;
    a.tipo = tipo;
    a.cara.clear();
    a.aLaEsquina = 0;
    switch (tipo) {
    case Abertura::Tipo::ventana: a.ancho = 1.2; a.alto = 1.5; a.alfeizar = 0.9; a.material = QStringLiteral("vidrio"); break;
    case Abertura::Tipo::puerta: a.ancho = 0.9; a.alto = 2.1; a.alfeizar = 0; a.material = QStringLiteral("puerta-madera"); break;
    case Abertura::Tipo::vano: a.ancho = 1.0; a.alto = 2.1; a.alfeizar = 0; a.material = QStringLiteral("vano"); break;
    case Abertura::Tipo::domo: a.ancho = 1.0; a.alto = 1.0; a.alfeizar = 2.0; a.material = QStringLiteral("vidrio"); break;
    }
    return a;
}

void EstudioFacade::elegirTipoDeAbertura(Abertura::Tipo tipo)
{
    ponerAberturaNueva(aberturaDeTipo(tipo));
    ponerHerramienta(Herramienta::abertura);
}

void EstudioFacade::cerrarSuelto(Panel panel)
{
    if (panelesSueltos_.erase(panel))
        emit panelesSueltosCambio();
}
