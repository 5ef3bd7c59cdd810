#include "Pantallas/Inicio/VentanaInicio.h"

#include "Negocio/Inicio/InicioFacade.h"

#include <QLabel>
#include <QVBoxLayout>

// Placeholder until the window's screens are built: a labelled empty region.
VentanaInicio::VentanaInicio(InicioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    auto* capa = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("VentanaInicio"), this);
    rotulo->setAlignment(Qt::AlignCenter);
    capa->addWidget(rotulo);
}
