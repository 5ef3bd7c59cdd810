#pragma once
// A plain surface filled with a token colour (a panel, a column, a card), optionally
// rounded and bordered, following the theme. Screens put their layouts inside it.

#include "SistemaDeDiseno/Componentes/Componente.h"

class Superficie : public Componente {
    Q_OBJECT
public:
    explicit Superficie(const ColorDinamico& fondo = Fichas::panel(), QWidget* padre = nullptr);

    void setFondo(const ColorDinamico& fondo);
    void setRadio(double radio);
    // A 1-pt border drawn inside the edge; none by default.
    void setBorde(std::optional<ColorDinamico> borde);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ColorDinamico fondo_;
    double radio_ = 0;
    std::optional<ColorDinamico> borde_;
};

// Rounds a top-level window's corners with a mask, so no compositor is needed for them.
void redondearVentana(QWidget& ventana, double radio);
