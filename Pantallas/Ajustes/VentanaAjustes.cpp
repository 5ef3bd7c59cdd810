#include "Pantallas/Ajustes/VentanaAjustes.h"

#include "Negocio/Ajustes/AjustesFacade.h"

#include <QLabel>
#include <QVBoxLayout>

// Placeholder until the window's screens are built: a labelled empty region.
VentanaAjustes::VentanaAjustes(AjustesFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    auto* capa = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("VentanaAjustes"), this);
    rotulo->setAlignment(Qt::AlignCenter);
    capa->addWidget(rotulo);
}
