#pragma once
// The coverage brake's bar: how much of the room's surfaces is (or would be) treated,
// against the healthy limit, with the fill in red once past it.

#include "SistemaDeDiseno/Componentes/Componente.h"

class BarraDelFreno : public Componente {
    Q_OBJECT
public:
    BarraDelFreno(double valor, double tope, QWidget* padre = nullptr);
    double valor() const { return valor_; }
    bool pasada() const { return valor_ > tope_; }
    QSize sizeHint() const override { return {240, 36}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double valor_, tope_;
};
