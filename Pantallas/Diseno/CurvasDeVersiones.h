#pragma once
// Reverberation time per octave band: the room today, what each proposal promises, the
// target with its tolerance and the region under the Schroeder frequency where nothing is
// promised. Comparison mode shows every proposal; before-and-after only the active one,
// with a picker of proposals in its header.

#include "Dominio/Catalogo/Objetivo.h"
#include "Pantallas/Graficas/Grafica.h"

#include <QColor>

#include <optional>
#include <vector>

class EstudioFacade;
class Teclas;

class CurvasDeVersiones : public Grafica {
    Q_OBJECT
public:
    CurvasDeVersiones(EstudioFacade& modelo, bool soloActiva, QWidget* padre = nullptr);

    bool soloActiva() const { return soloActiva_; }
    Teclas* selector() const { return selector_; }

    // Everything one draw needs, each prediction worked out once.
    struct Curva {
        QString nombre;  // short name
        std::vector<double> tiempos;
        QColor color;
        bool activa = false;
    };
    struct Datos {
        Objetivo objetivo;
        std::vector<std::optional<double>> hoy;
        std::vector<bool> hoyConT30;  // the band is read by its T30
        bool medido = false;
        // The job's promise's Schroeder frequency (PromesaDelTrabajo).
        double schroeder = 0;
        bool schroederEstimado = false;  // the drawn room's estimate, no stored set giving it
        bool schroederDeOtroBarrido = false;  // lent by another set than the one promised on
        std::vector<Curva> curvas;
    };
    static std::optional<Datos> datos(const EstudioFacade& modelo, bool soloActiva);
    // The Schroeder line's label, said to be an estimate when it is one.
    static QString rotuloDeSchroeder(const Datos& d);

    static QRectF plot(QSizeF lienzo);
    static double ymax(const Datos& d);
    // Grid step for a top of the axis.
    static double paso(double ymax);
    // Where the Schroeder region ends; none at 63 Hz or below.
    static std::optional<double> xDeSchroeder(double hz, const QRectF& plot);
    static std::optional<LecturaDeGrafica> leer(const Datos& d, QPointF punto, QSizeF tamano);
    static void pintar(QPainter& p, QSizeF tamano, const Datos& d);
    static QString textoDelEncabezado(const EstudioFacade& modelo, bool soloActiva);
    static std::vector<Clave> claves(const EstudioFacade& modelo, bool soloActiva);

private:
    EstudioFacade& modelo_;
    bool soloActiva_;
    Teclas* selector_ = nullptr;
};
