#include "Pantallas/Medicion/VentanaDeToma.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QLabel>
#include <QVBoxLayout>

// Placeholder until the window's screens are built: a labelled empty region.
VentanaDeToma::VentanaDeToma(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    auto* capa = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("VentanaDeToma"), this);
    rotulo->setAlignment(Qt::AlignCenter);
    capa->addWidget(rotulo);
}
