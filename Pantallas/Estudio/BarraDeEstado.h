#pragma once
// The status bar: the current view's readings in the widest of three densities that
// fits, then the microphone cell, the view's name and the package size.

#include "Pantallas/Estudio/Pintura.h"

#include "Dominio/Aislamiento/Lectura.h"
#include "Dominio/Comun/Vocabulario.h"

#include <vector>

class EstudioFacade;
class QMenu;

class BarraDeEstado : public Tablero {
    Q_OBJECT
public:
    enum class Forma { completa, sinReferencia, soloCifra };
    static constexpr int microfono = 1;

    explicit BarraDeEstado(EstudioFacade& modelo, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {800, 28}; }
    // The density shown at the bar's current width.
    Forma forma();
    // The microphone cell's texts and its device menu (built afresh each time).
    QString textoDelMicrofono() const;
    QString ayudaDelMicrofono() const;
    QMenu* menuDelMicrofono(QWidget* padre);

protected:
    // Lays the bar out: the microphone's state, the fixed cells' width and the density.
    void colocar() override;
    void resizeEvent(QResizeEvent* e) override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // On a theme change: laid out again and repainted.
    void recolocar();
    // On a followed signal of the model: the same, unless the bar would show what it shows.
    void alCambiarElModelo();
    Forma forma(const std::vector<Lectura>& lecturas) const;
    double anchoFijo() const;
    double pintarLecturas(QPainter* p, const std::vector<Lectura>& lecturas, Forma forma, double alto) const;
    double anchoDelMicrofono() const;

    static QString texto(const EstadoDelMicrofono& m);
    // The microphone meter's lit bars and their colour as one figure, -1 while it does not
    // listen: a level that lights the same bars has nothing to repaint.
    int barrasDelMedidor() const;

    EstudioFacade& modelo;
    // As last laid out; a paint only reads them.
    EstadoDelMicrofono mic_;
    double fijo_ = 0;
    Forma forma_ = Forma::completa;
    int barrasPintadas_ = -1;
    // What a layout is made from: the readings, the microphone, the view, the package size
    // and the width; as it was at the last one.
    struct Mostrado {
        std::vector<Lectura> lecturas;
        EstadoDelMicrofono mic;
        QString vista, peso;
        int ancho = 0;
        bool operator==(const Mostrado&) const = default;
    };
    Mostrado mostrado() const;
    Mostrado mostrado_;
};
