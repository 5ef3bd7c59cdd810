#pragma once
// The background-noise step: how quiet the room is per octave band, with the air
// conditioning on and off, against the NC curves; follows a running measurement and
// starts new ones through the study model.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/GraficaDeRuido.h"

class Boton;
class Teclas;
class FilaDeClaves;
class CabeceraDeGrafica;
class QVBoxLayout;

class LienzoDeRuido : public QWidget {
    Q_OBJECT
public:
    explicit LienzoDeRuido(EstudioFacade& modelo, QWidget* padre = nullptr);

    // 0 air conditioning on, 1 off, 2 both.
    int cual() const { return cual_; }
    Teclas* teclas() const { return teclas_; }
    GraficaDeRuido* grafica() const { return grafica_; }
    FilaDeClaves* leyenda() const { return leyenda_; }
    // The start button; hidden when there is nothing to start.
    Boton* boton() const { return boton_; }
    QString estado() const;
    GraficaDeRuido::Entrada entrada() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Arranque {
        QString titulo;
        RuidoDeFondo::Condicion condicion;
    };
    std::optional<Arranque> arranque() const;
    std::optional<RuidoDeFondo> ultimo(RuidoDeFondo::Condicion condicion) const;
    bool escuchando() const;
    void refrescar();
    // The measurement's progress or live levels moved.
    void alLatir();
    // A take or an insulation step started or ended.
    void alCambiarLoQueSeMide();
    void dejarSitioALaTarjeta();

    EstudioFacade& modelo_;
    QVBoxLayout* columna_ = nullptr;
    int cual_ = 2;
    CabeceraDeGrafica* introduccion_;
    Teclas* teclas_;
    GraficaDeRuido* grafica_;
    FilaDeClaves* leyenda_;
    Boton* boton_;
    // What the last refresh or beat showed of the measurement.
    bool escuchaba_ = false;
    // The start button's title as the last refresh showed it; none when hidden.
    std::optional<QString> arranque_;
    struct Latido {
        QString estado;
        std::optional<QString> escuchando;
        std::optional<std::vector<double>> vivo;
    } latido_;
};
