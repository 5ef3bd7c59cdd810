#pragma once
// How the room dies away per octave band at the position and loudspeaker in analysis:
// the measured 5 ms block energies, the Schroeder integral and, for one band, the
// ranges T20 and T30 are evaluated over.

#include "Nucleo/Analisis/Decaimiento.h"
#include "Pantallas/Analisis/ElegirBocina.h"
#include "Pantallas/Graficas/CapaEnCache.h"

struct Ejes;

class GraficaDecaimiento : public GraficaDeAnalisis {
    Q_OBJECT
public:
    explicit GraficaDecaimiento(EstudioFacade& modelo, QWidget* padre = nullptr);

    struct Punto {
        double t = 0;   // s, the block's start
        double db = 0;
        bool operator==(const Punto&) const = default;
    };
    struct BandaDibujada {
        int indice = 0;
        Decaimiento::Banda analisis;
        std::vector<Punto> medida;
    };
    struct Datos {
        bool hayRespuesta = false;
        std::vector<BandaDibujada> bandas;
    };
    // The bands of the first response among the takes, analysed as the graph draws them.
    static Datos calcular(const std::vector<std::vector<float>>& respuestas, const std::vector<int>& bandas,
                          const Decaimiento::Exigencia& exigencia);
    // 5 ms block energies of a band signal at 48 kHz, against the loudest block of the
    // first 100 ms, up to 1.4 s.
    static std::vector<Punto> caidaMedida(const std::vector<float>& x);

    // The data on screen; null while they are being worked out.
    std::shared_ptr<const Datos> datosActuales() const;
    Teclas* teclasDeBanda() const { return teclas_; }
    static QRectF plot(QSizeF lienzo);

private:
    void pintar(QPainter& p, QSizeF tamano) const;
    void pintarCurvas(QPainter& p, const Datos& datos, const Ejes& e, QRectF r) const;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;
    std::vector<Clave> claves() const;
    std::vector<int> opcionesDeBanda() const;

    Teclas* teclas_ = nullptr;
    mutable CapaEnCache curvas_;
};
