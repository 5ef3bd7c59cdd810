#pragma once
// The study window: top bar, tabs, panels, canvas and status bar around the study model.

#include <QWidget>

class EstudioFacade;

class VentanaEstudio : public QWidget {
    Q_OBJECT
public:
    explicit VentanaEstudio(EstudioFacade& modelo, QWidget* padre = nullptr);

private:
    EstudioFacade& modelo;
};
