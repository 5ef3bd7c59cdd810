#pragma once
// The take window: follows the study model's take screen while a take runs.

#include <QWidget>

class EstudioFacade;

class VentanaDeToma : public QWidget {
    Q_OBJECT
public:
    explicit VentanaDeToma(EstudioFacade& modelo, QWidget* padre = nullptr);

private:
    EstudioFacade& modelo;
};
