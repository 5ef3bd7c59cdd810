#pragma once
// The start window: recent projects, samples and the way to a new project.

#include <QWidget>

class InicioFacade;

class VentanaInicio : public QWidget {
    Q_OBJECT
public:
    explicit VentanaInicio(InicioFacade& modelo, QWidget* padre = nullptr);

private:
    InicioFacade& modelo;
};
