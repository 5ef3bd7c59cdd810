#pragma once
// The hover tint for things that are not buttons (list rows, cards): a soft black (light)
// or white (dark) veil at 5.5 % laid over the view while the pointer is on it, fading in
// and out over 0.12 s, plus the pointing-hand cursor. The view keeps its own click
// handling. Buttons get the same tint through `Pulsable::setResaltado`.

#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"

class Resaltable : public QWidget {
    Q_OBJECT
public:
    // Lays the tint over `vista`; owned by it.
    static Resaltable* sobre(QWidget* vista, double radio = 6);

    bool encima() const { return encima_; }
    double fase() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Resaltable(QWidget* vista, double radio);
    void ponerEncima(bool encima);

    QWidget* vista_;
    double radio_;
    bool encima_ = false;
    FundidoDeResaltado* fundido_;
};
