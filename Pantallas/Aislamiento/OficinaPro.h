#pragma once
// The open-plan office result section of the result card: the distraction distance as
// the headline, the three ISO 3382-3 numbers and what helps (first tab), or the measured
// points with their STI (any other tab). It changes nothing.

#include <QWidget>

class EstudioFacade;
class QVBoxLayout;

class OficinaPro : public QWidget {
    Q_OBJECT
public:
    OficinaPro(EstudioFacade& modelo, int pestana, QWidget* padre = nullptr);

private:
    void construir();

    EstudioFacade& modelo;
    int pestana_;
    QVBoxLayout* columna_;
};
