#include "Pantallas/Estudio/VentanaEstudio.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QLabel>
#include <QVBoxLayout>

// Placeholder until the window's screens are built: a labelled empty region.
VentanaEstudio::VentanaEstudio(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    auto* capa = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("VentanaEstudio"), this);
    rotulo->setAlignment(Qt::AlignCenter);
    capa->addWidget(rotulo);
}
