#pragma once
// The strip under the two-room plan in the measurement view: per third-octave band what
// has been measured so far (the level difference for airborne insulation, the impact
// level received below for impact noise), or an empty state that leads to measuring.

#include "Dominio/Aislamiento/ListaDeTercios.h"

#include <QString>
#include <QWidget>

class Boton;
class EstudioFacade;
class LienzoDeGrafica;
struct Proyecto;

class BandasPro : public QWidget {
    Q_OBJECT
public:
    explicit BandasPro(EstudioFacade& modelo, QWidget* padre = nullptr);

    // What the strip shows for a project (none open: the airborne texts, no values).
    struct Datos {
        Aislamiento::ListaDeTercios valores;
        bool malasArriba = false;
        QString nombre;
        QString titulo;
        QString explicacion;
    };
    static Datos datos(const Proyecto* proyecto);
    static bool hayValores(const Aislamiento::ListaDeTercios& valores);

    // The width at its right that a docked card covers: the chart lays out left of it.
    void ponerTapado(int ancho);

    LienzoDeGrafica* grafica() const { return grafica_; }
    Boton* irAMedir() const { return irAMedir_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void revisar();
    void colocar();

    EstudioFacade& modelo;
    // Computed when the project changes; painting and the hover read-out only read it.
    Datos datos_;
    LienzoDeGrafica* grafica_;
    Boton* irAMedir_;
    int tapado_ = 0;
};
