#pragma once
// The prediction job's wall as a cross-section: its layers side by side at one scale,
// each drawn after its kind and numbered, with a legend of names, thicknesses and
// surface masses. Without layers it offers to start from a sample gypsum wall.

#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <vector>

class EstudioFacade;
class Vacio;
namespace Prediccion {
struct Capa;
}

class CorteDelMuro : public QWidget {
    Q_OBJECT
public:
    explicit CorteDelMuro(EstudioFacade& modelo, QWidget* padre = nullptr);

    // The section's layers for a view size; the legend's rows follow them.
    struct Geometria {
        double ancho = 0;  // A, the section's drawn width
        double alto = 0;   // h
        std::vector<QRectF> capas;
        std::vector<double> filas;  // y of each legend row
    };
    static Geometria geometria(const std::vector<Prediccion::Capa>& capas, QSizeF tamano);
    // The legend's detail of a layer: thickness, and surface mass when there is one.
    static QString detalle(const Prediccion::Capa& capa);

    Vacio* vacio() const { return vacio_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void revisar();

    EstudioFacade& modelo;
    Vacio* vacio_;
};
