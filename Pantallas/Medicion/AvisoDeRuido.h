#pragma once
// The dialog after a background-noise measurement that leaves octave bands short of the
// margin a T20 needs: the predicted margin of every band against the minimum, why it
// matters, and three ways out (measure anyway, raise the sweep, switch the air
// conditioning off and measure the noise again). Everything is derived from the study
// model whenever a value it reads changes.

#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"

class Boton;
class BarraDeMargen;
class Texto;
class Versalitas;
class QVBoxLayout;

class AvisoDeRuido : public Modal {
    Q_OBJECT
public:
    explicit AvisoDeRuido(EstudioFacade& modelo, QWidget* padre = nullptr);

    // Predicted margin of each band of the last noise measurement, dB.
    std::vector<double> margenes() const;
    std::vector<int> cortas() const;
    QString titulo() const;
    QString subtitulo() const;
    // The rise the raise button offers, whole dB.
    qint64 subida() const;
    Boton* seguir() const { return seguir_; }
    Boton* subir() const { return subir_; }
    Boton* repetir() const { return repetir_; }
    // One bar per band of the last measurement.
    const std::vector<BarraDeMargen*>& barras() const { return barras_; }

private:
    void refrescar();
    EstudioFacade& modelo_;
    Boton* seguir_;
    Boton* subir_;
    Boton* repetir_;
    Texto* subtitulo_ = nullptr;
    Versalitas* rotulo_;
    QVBoxLayout* lista_;
    std::vector<BarraDeMargen*> barras_;
};
