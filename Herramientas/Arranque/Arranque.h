#pragma once
// The developer harness: puts the study model into the state the command line names, so
// that any screen, dialog, notice or measurement state can be shown without clicking to
// it. It only calls the model's public operations; it keeps nothing of its own.

#include "Herramientas/Arranque/Opciones.h"

#include <QString>

class AjustesFacade;
class EstudioFacade;

namespace Arranque {

// Applies the harness options to the model in their fixed order, each after the one
// before (a later one may overwrite the view, selection, tool or cursor). Runs only after
// the start-up sequence opened sample projects. "--ajustes" and the export of "--pdf" are
// left to the caller, which runs them once the first window is up.
void aplicar(const Opciones& opciones, EstudioFacade& estudio);

// "--tema" and "--primario" for this run only, over the settings' choice; also before any
// project is open, so the start window is drawn in them.
void temaDeEstaCorrida(const Opciones& opciones);

// "--modal-ajustes" on the settings model once its window is open at the asked section.
// The settings model has no dialogs yet: this does nothing until it has.
void aplicarModalDeAjustes(const Opciones& opciones, AjustesFacade& ajustes);

// Writes the active project's report, with its annex, to `ruta` (relative to the current
// directory). The line to print, and whether it was written.
struct ResultadoDelPdf {
    bool escrito = false;
    QString linea;  // "pdf → <ruta>" or "pdf falló: <motivo>"
};
ResultadoDelPdf escribirPdf(const EstudioFacade& estudio, const QString& ruta);

// Simulated measurement data (no audio): two background-noise measurements, and one sweep
// set with identical takes for positions 1 … `hasta` of every sounding loudspeaker.
void ruidoFalso(EstudioFacade& estudio);
void tomasFalsas(EstudioFacade& estudio, int hasta);

} // namespace Arranque
