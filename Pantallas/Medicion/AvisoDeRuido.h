#pragma once
// The dialog after a background-noise measurement that leaves octave bands short of the
// margin a T20 needs: the predicted margin of every band against the minimum, and three
// ways out (measure anyway, raise the sweep, switch the air conditioning off and measure
// the noise again). Everything is derived from the study model at every redraw.

#include "Negocio/Estudio/EstudioFacade.h"

#include <QWidget>

class QAbstractButton;

class AvisoDeRuido : public QWidget {
    Q_OBJECT
public:
    explicit AvisoDeRuido(EstudioFacade& modelo, QWidget* padre = nullptr);

    // Predicted margin of each band of the last noise measurement, dB.
    std::vector<double> margenes() const;
    std::vector<int> cortas() const;
    // Without a short band the dialog does not say that the noise is too high.
    QString titulo() const;
    QString subtitulo() const;
    // The rise the raise button offers, whole dB.
    qint64 subida() const;
    QAbstractButton* seguir() const { return seguir_; }
    QAbstractButton* subir() const { return subir_; }
    QAbstractButton* repetir() const { return repetir_; }
    QSize sizeHint() const override { return {600, 420}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { refrescar(); }

private:
    void refrescar();
    EstudioFacade& modelo_;
    QAbstractButton* seguir_;
    QAbstractButton* subir_;
    QAbstractButton* repetir_;
};
