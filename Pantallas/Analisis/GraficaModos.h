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
    // What the strip shows of the room's modes, kept for one box shape and key.
    struct Franja {
        std::shared_ptr<const std::vector<Acustica::Modo>> todos;
        std::vector<Acustica::Modo> rayas;
        std::optional<std::pair<Acustica::Modo, Acustica::Modo>> coincidencia;
    };
    const Franja& franja() const;
    // Length, width, height and whether only axial modes show.
    mutable std::optional<std::tuple<double, double, double, bool>> claveDeFranja_;
    mutable Franja franja_;

    mutable CapaEnCache curvas_;
    void pintar(QPainter& p, QSizeF tamano) const;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;

    bool soloAxiales_ = false;
};

// A boxed label of the modes graph.
void rotulo(QPainter& p, const QString& texto, QPointF en, const QColor& color);
