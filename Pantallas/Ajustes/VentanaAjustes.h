#pragma once
// The settings window: sections on the left, the chosen section on the right.

#include <QWidget>

class AjustesFacade;

class VentanaAjustes : public QWidget {
    Q_OBJECT
public:
    explicit VentanaAjustes(AjustesFacade& modelo, QWidget* padre = nullptr);

private:
    AjustesFacade& modelo;
};
