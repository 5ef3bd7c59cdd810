#pragma once
// Which room mode each low peak is: the measured 1/24-octave response from 20 to 200 Hz
// over a strip of rays, one per calculated mode of the room.

#include "Dominio/Acustica/Modos.h"
#include "Pantallas/Analisis/GraficaRespuesta.h"
#include "Pantallas/Graficas/CapaEnCache.h"

class GraficaModos : public GraficaDeAnalisis {
    Q_OBJECT
public:
    explicit GraficaModos(EstudioFacade& modelo, QWidget* padre = nullptr);

    std::vector<Acustica::Modo> modos() const;
    // The study model's peaks (loudest first), only those on axial modes with the key on.
    std::vector<Resultados::PicoConModo> picos() const;
    static std::pair<double, double> rango(const GraficaRespuesta::Curva& curva);
    bool soloAxiales() const { return soloAxiales_; }

private:
    mutable CapaEnCache curvas_;
    void pintar(QPainter& p, QSizeF tamano) const;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;

    bool soloAxiales_ = false;
};

// A boxed label of the modes graph.
void rotulo(QPainter& p, const QString& texto, QPointF en, const QColor& color);
