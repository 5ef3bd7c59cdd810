#pragma once
// What reaches the listener: the smoothed magnitude response of the loudspeaker in
// analysis on a 20 Hz – 20 kHz axis, with the zones, the ±3 dB band, the region under
// the Schroeder frequency and the strongest peak and deepest dip marked.

#include "Negocio/Resultados/Curvas.h"
#include "Pantallas/Analisis/ElegirBocina.h"
#include "Pantallas/Graficas/CapaEnCache.h"

#include <cmath>

class GraficaRespuesta : public GraficaDeAnalisis {
    Q_OBJECT
public:
    explicit GraficaRespuesta(EstudioFacade& modelo, QWidget* padre = nullptr);

    using Curva = std::optional<Resultados::CurvaDeRespuesta>;
    // The study model's response for the set, position and loudspeaker in analysis,
    // worked out off this thread; null while pending, an empty optional without a set.
    static std::shared_ptr<const Curva> pedir(EstudioFacade& modelo, double fraccion);
    // The takes the curve is made from: the analysed position's, or the whole sweep's.
    static std::vector<Toma> consideradas(const EstudioFacade& modelo);
    static QColor color(int n);
    static std::pair<double, double> rango(const Curva& curva);
    double fraccion() const { return modelo().suavizadoEnAnalisis(); }

    // Where the zones' names (graves, medios, agudos), the Schroeder label and the chips of
    // the strongest peak and the deepest dip read clear of the curves on a canvas of that
    // size; an empty box is a name left out, and a chip with no free place is left out (the
    // card reads both out).
    struct Chip {
        QString texto;
        QRectF caja;
    };
    struct Rotulos {
        std::vector<std::optional<QRectF>> zonas;
        std::optional<QRectF> marca;
        std::vector<Chip> chips;
    };
    // `rotuloDeSchroeder` is the label drawn at the Schroeder line.
    static Rotulos colocar(const Curva& curva, QSizeF tamano, double schroeder, const QString& rotuloDeSchroeder);
    // The plot's rectangle on a canvas of that size.
    static QRectF plot(QSizeF tamano);

private:
    // The places, worked out again only when the curve, the size, the Schroeder frequency
    // or the language change.
    struct RotulosGuardados {
        const void* curva = nullptr;
        QSizeF tamano;
        double schroeder = 0;
        QString rotuloDeSchroeder;
        QString idioma;
        Rotulos rotulos;
    };
    const Rotulos& rotulos(const std::shared_ptr<const Curva>& curva, QSizeF tamano, double schroeder,
                           const QString& rotuloDeSchroeder) const;

    mutable CapaEnCache curvas_;
    mutable std::optional<RotulosGuardados> rotulos_;
    void pintar(QPainter& p, QSizeF tamano) const;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;
    std::vector<Clave> claves() const;
};

// A path through (x(f), y(level)) clamped to the plot's height, broken at non-finite levels.
class QPainterPath;
struct Ejes;
QPainterPath curvaEnEjes(const Ejes& e, const std::vector<double>& f, const std::vector<double>& niveles,
                         double hasta = INFINITY);
// Index of the frequency nearest to `hz` (the lowest on a tie).
size_t indiceCercano(const std::vector<double>& f, double hz);
