#pragma once
// The waterfall of one take's impulse response: 20 ms slices stacked from the front
// (the start) to 300 ms back, with the ringing crests and the Schroeder frequency.

#include "Negocio/Resultados/Curvas.h"
#include "Nucleo/Analisis/Analisis.h"
#include "Pantallas/Analisis/ElegirBocina.h"

#include "Pantallas/Graficas/CapaEnCache.h"

class GraficaCascada : public GraficaDeAnalisis {
    Q_OBJECT
public:
    explicit GraficaCascada(EstudioFacade& modelo, QWidget* padre = nullptr);

    struct Datos {
        std::optional<Analisis::Cascada> cascada;  // none without a response
        std::vector<Resultados::Cresta> crestas;
    };
    struct Proyeccion {
        double dx = 0, dy = 0;
        QRectF base, frente;
        double a = 1;  // opacity divisor
    };
    static Proyeccion proyeccion(QSizeF lienzo, int rebanadas);
    std::shared_ptr<const Datos> datosActuales() const;
    bool completo() const { return completo_; }

private:
    void pintar(QPainter& p, QSizeF tamano) const;
    // The stacked slices, drawn once per data, size and colours into an image that every
    // paint then only copies.
    void pintarRebanadas(QPainter& p, const Datos& datos, QSizeF tamano) const;
    mutable CapaEnCache rebanadas_;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;

    bool completo_ = false;
};
