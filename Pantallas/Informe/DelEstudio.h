#pragma once
// The report of the study model's project as the export draws it: the model's page list,
// its export options and the values it works out, drawn by the report pages.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Informe/EntradaDelInforme.h"
#include "Pantallas/Informe/PaginasDelInforme.h"

#include <QByteArray>

namespace Informe {

// What the pages read for `proyecto` (a copy of the model's active project): the quoted
// proposal and the sweep set in analysis are the model's while that project is active.
EntradaDelInforme entradaDe(const EstudioFacade& estudio, const Proyecto& proyecto);

// The export dialog's options while it is shown, else the settings' (as the page list).
Opciones opcionesDe(const EstudioFacade& estudio);
QString papelDe(const EstudioFacade& estudio);

// The whole report of `proyecto`, one page per name of the model's page list. Throws
// ErrorDeRenderizado.
QByteArray pdf(const EstudioFacade& estudio, const Proyecto& proyecto);

// The drawing the model's export calls; it keeps only a guarded pointer to the model.
EstudioFacade::Renderizador renderizadorDe(EstudioFacade& estudio);

// What the export draws, taken from the model at the confirmation; the drawing it
// returns reads no model and may run on any thread.
EstudioFacade::Preparador preparadorDe(EstudioFacade& estudio);

// Hands the model the real report pages, and the system's viewer for a written report;
// the application calls it once per model.
void conectar(EstudioFacade& estudio);

} // namespace Informe
