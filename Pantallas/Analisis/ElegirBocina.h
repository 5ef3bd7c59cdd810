#pragma once
// The loudspeaker picker of the analysis graphs' headers, and the base of those graphs:
// a chart column bound to the study model that redraws on every analysis change and
// whenever the graphs' data cache fills.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Graficas/Grafica.h"

class DatosDeGraficas;

class ElegirBocina : public TeclasDeGrafica {
    Q_OBJECT
public:
    ElegirBocina(EstudioFacade& modelo, bool sinTodas, QWidget* padre = nullptr);
    // The options in the order shown.
    std::vector<EstudioFacade::CualBocina> opciones() const;

private:
    EstudioFacade& modelo_;
    bool sinTodas_;
};

class GraficaDeAnalisis : public Grafica {
    Q_OBJECT
public:
    GraficaDeAnalisis(EstudioFacade& modelo, const QString& titulo, QWidget* padre = nullptr);
    EstudioFacade& modelo() const { return modelo_; }

protected:
    DatosDeGraficas& datos() const { return datos_; }

private:
    EstudioFacade& modelo_;
    DatosDeGraficas& datos_;
};

// "63 Hz" … "1 kHz" … "8 kHz" for the band index 0–7.
QString hzDeBanda(int banda);
// The emphasised loudspeaker's short label.
QString etiquetaDeBocina(const EstudioFacade& modelo);
