#pragma once
// The layers panel: a check row per plan layer, grouped in fixed sections, with the
// layer's figure beside it; with a background plan, its opacity keys and "Quitar".
// Visibility lives in the study model, so closing the panel keeps it.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Paneles/MarcoDePanel.h"

class Teclas;

class PanelCapas : public MarcoDePanel {
    Q_OBJECT
public:
    struct Fila {
        EstudioFacade::Capa capa;
        QString nombre;
        quint32 muestra;
    };
    struct Seccion {
        QString titulo;
        std::vector<Fila> filas;
    };
    static const std::vector<Seccion>& secciones();
    static const Seccion& seccionDelFondo();
    // The opacity keys and the one lit for a plan's opacity (0.4 without a plan).
    static const std::vector<double>& opacidades();
    static double opacidadElegida(std::optional<double> opacidad);
    static QString clave(EstudioFacade::Capa capa) { return EstudioFacade::valor(capa); }

    explicit PanelCapas(EstudioFacade& modelo, QWidget* padre = nullptr);
    QWidget* lineaDeOpacidad() const { return opacidad_; }
    Teclas* teclasDeOpacidad() const { return teclas_; }
    QWidget* quitar() const { return quitar_; }

protected:
    std::vector<RenglonDeLista> armar() override;

private:
    RenglonDeLista renglon(const Fila& fila);

    QWidget* opacidad_;
    Teclas* teclas_;
    QWidget* quitar_;
};
