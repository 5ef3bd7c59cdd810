#pragma once
// The background-noise chart: the octave-band levels with the air conditioning on and
// off, the live levels of the last second while a measurement listens, and the NC
// reference curves that bracket them. It draws plain values handed in by its canvas.

#include "Dominio/Proyecto/RuidoDeFondo.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"

#include <QImage>

class GraficaDeRuido : public LienzoDeGrafica {
    Q_OBJECT
public:
    struct Entrada {
        std::optional<RuidoDeFondo> con;
        std::optional<RuidoDeFondo> sin;
        std::optional<QString> escuchando;
        std::optional<std::vector<double>> vivo;
        QString vacio;
        // Room the canvas keeps under the empty state's text, for its start button.
        double bajoElVacio = 0;
    };
    // Read on every paint.
    explicit GraficaDeRuido(std::function<Entrada()> entrada, QWidget* padre = nullptr);

    // The NC ratings whose reference curves are drawn, ascending.
    static std::vector<int> ncs(const Entrada& e);
    // The levels at the bottom and top of the plot.
    static std::pair<double, double> rango(const Entrada& e);
    static std::optional<LecturaDeGrafica> leer(const Entrada& e, QPointF punto, QSizeF tamano);
    static void pintar(QPainter& p, QSizeF tamano, const Entrada& e);
    // What holds still while a measurement listens (the zones' tints, the grid and axes, the
    // reference curves and the kept measurements), and what is drawn over it (the live
    // levels and every text placed clear of the curves). `pintar` is the one, then the other.
    static void pintarQuieto(QPainter& p, QSizeF tamano, const Entrada& e);
    static void pintarEncima(QPainter& p, QSizeF tamano, const Entrada& e);
    // Where the empty state's text goes, none while anything else is drawn: the first place
    // around the middle no curve crosses. The canvas hangs its start button under it.
    static std::optional<TextoDeGrafica::Colocacion> lugarDelVacio(const Entrada& e, QSizeF tamano);

private:
    // A raster paint copies the still layer as last drawn while what it shows is the same.
    void pintarGuardando(QPainter& p, QSizeF tamano, const Entrada& e);
    struct Huella {
        QSizeF tamano;
        qreal escala = 1;
        int version = 0;
        QRgb tinta = 0;
        QString idioma;
        std::pair<double, double> rango;
        std::vector<int> ncs;
        std::optional<std::vector<double>> con, sin;
        bool operator==(const Huella&) const = default;
    };
    std::optional<Huella> huella_;
    QImage quieto_;
};
