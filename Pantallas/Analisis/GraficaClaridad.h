#pragma once
// One clarity figure per octave band (C80, C50, D50 or Ts), the mean over the takes of
// the sweep set in analysis, against the range the room's use asks for.

#include "Negocio/Resultados/ClaridadDeToma.h"
#include "Pantallas/Analisis/ElegirBocina.h"

class GraficaClaridad : public GraficaDeAnalisis {
    Q_OBJECT
public:
    explicit GraficaClaridad(EstudioFacade& modelo, QWidget* padre = nullptr);

    struct Datos {
        std::vector<Claridad::PorBanda> bandas;  // eight, means over the set's takes
        bool teorica = false;
    };
    struct Eje {
        double y0 = 0, y1 = 0, paso = 0;
        bool operator==(const Eje&) const = default;
    };
    // Widened by whole steps from the parameter's default span to take every value.
    static Eje eje(Claridad::Parametro parametro, const std::vector<std::optional<double>>& valores);
    static QString nombre(Claridad::Parametro parametro);
    static QRectF plot(QSizeF lienzo);
    // The values drawn per band (Ts in ms); all absent while the data are worked out.
    std::vector<std::optional<double>> valores() const;
    std::shared_ptr<const Datos> datosActuales() const;

private:
    void pintar(QPainter& p, QSizeF tamano) const;
    std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano) const;
    std::vector<Clave> claves() const;
};
