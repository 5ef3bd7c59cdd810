#pragma once
// The regions of the study window that other screens fill. Each function builds the
// region's widget over the study model; until its screen is plugged in here, it answers
// a plain labelled placeholder. The frame asks for every region through this file only.

#include "Dominio/Comun/Vocabulario.h"
#include "Negocio/Estudio/EstudioFacade.h"

class QWidget;

namespace Regiones {

// The canvas of the current view (plan, analysis, design, outputs, insulation). The frame
// builds it once; the canvas follows `vista` and `contenidoDelLienzo` by itself.
QWidget* crearLienzo(EstudioFacade& modelo, QWidget* padre);
// The docked selection card over the middle row (tool box, panel columns and canvas).
QObject* crearColocadorDeTarjeta(EstudioFacade& modelo, QWidget* filaMedia);
// The properties inspector, the content of the `inspector` panel slot.
QWidget* crearInspector(EstudioFacade& modelo, QWidget* padre);
// The content of a side panel (proyecto, capas, biblioteca, historial); the inspector goes
// to `crearInspector`. Used by the panel columns and by the floating panel windows.
QWidget* crearPanel(Panel panel, EstudioFacade& modelo, QWidget* padre);
// The band mixer: `suelta` false in the window's strip, true in its own floating window.
QWidget* crearMezcladora(EstudioFacade& modelo, bool suelta, QWidget* padre);
// The folded mixer strip shown while the mixer is `tira` or `suelta`.
QWidget* crearTiraDeBandas(EstudioFacade& modelo, QWidget* padre);
// One in-window dialog, built fresh each time it comes on top; `buscar` is the search
// palette. The frame centres it over the veil at its size hint.
QWidget* crearDialogo(EstudioFacade::Modal modal, EstudioFacade& modelo, QWidget* padre);
// The notice stack; transparent outside its notices. The frame keeps it over the veil,
// in the bottom-right corner, at its size hint.
QWidget* crearPilaDeAvisos(EstudioFacade& modelo, QWidget* padre);
// The floating take window; shown and hidden by the window controller.
QWidget* crearVentanaDeToma(EstudioFacade& modelo, QWidget* padre);

// How the frame reaches the floating windows it does not own. Each hook may be empty.
struct Ganchos {
    // The take window follows `pantallaDeToma` (the window controller's `actualizarToma`).
    std::function<void()> actualizarToma;
    // The settings window, on a section or on the last one shown.
    std::function<void(const QString& seccion)> abrirAjustes;
    // The start window at the first step of a new project.
    std::function<void()> proyectoNuevo;
    // The settings window's material editor on a new own material.
    std::function<void()> agregarMaterial;
};
Ganchos& ganchos();

} // namespace Regiones
