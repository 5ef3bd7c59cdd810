#pragma once
// The floor plan painted with the STI of the nearest measured position, graded against
// what the room's use asks for.

#include "Negocio/Resultados/ClaridadDeToma.h"
#include "Pantallas/Analisis/ElegirBocina.h"
#include "Pantallas/Graficas/CapaEnCache.h"

class MapaSTI : public GraficaDeAnalisis {
    Q_OBJECT
public:
    explicit MapaSTI(EstudioFacade& modelo, QWidget* padre = nullptr);

    struct Medido {
        qint64 numero = 0;
        double x = 0, y = 0, sti = 0;
    };
    // 0.60 without a project.
    static double requerido(const Proyecto* proyecto);
    static QString calidad(double sti);
    QColor color(double sti) const;
    // The positions with an STI, in ascending number; empty while worked out.
    // `calculando` tells whether the figures are still being worked out.
    std::vector<Medido> medidos(bool* calculando = nullptr) const;

private:
    struct Ajuste {
        double f = 0, izq = 0, arriba = 0, minX = 0, minY = 0;
        QPointF aLienzo(double x, double y) const { return {izq + f * (x - minX), arriba + f * (y - minY)}; }
    };
    std::optional<Ajuste> ajuste(QSizeF tamano) const;
    void pintar(QPainter& p, QSizeF tamano) const;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;

    mutable CapaEnCache zonas_;
};
