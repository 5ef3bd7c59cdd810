#pragma once
// The loudspeaker picker of the analysis graphs' headers, and the base of those graphs:
// a chart column bound to the study model that redraws on every analysis change and
// whenever the graphs' data cache fills.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Graficas/Grafica.h"

class DatosDeGraficas;

// The loudspeakers the picker offers, in the order shown; `sinTodas` leaves out "all".
std::vector<EstudioFacade::CualBocina> opcionesDeBocina(const EstudioFacade& modelo, bool sinTodas);

class GraficaDeAnalisis : public Grafica {
    Q_OBJECT
public:
    GraficaDeAnalisis(EstudioFacade& modelo, const QString& titulo, QWidget* padre = nullptr);
    EstudioFacade& modelo() const { return modelo_; }
    // The loudspeaker picker, when the graph has one.
    Teclas* teclasDeBocina() const { return teclasDeBocina_; }

protected:
    DatosDeGraficas& datos() const { return datos_; }
    // Adds the loudspeaker picker to the header; without "all" when `sinTodas`.
    void agregarElegirBocina(bool sinTodas);

private:
    EstudioFacade& modelo_;
    DatosDeGraficas& datos_;
    Teclas* teclasDeBocina_ = nullptr;
};

// The emphasised loudspeaker's short label.
QString etiquetaDeBocina(const EstudioFacade& modelo);
