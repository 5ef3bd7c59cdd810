#pragma once
// The sections of the properties panel. Each builds a fresh widget from the active project
// and the study model; every action it offers is a call of a study-model verb.

#include "Negocio/Estudio/EstudioFacade.h"

class QWidget;

namespace Secciones {

// Shown with no open project.
QWidget* sinProyecto();
// A placeholder block for a section this panel does not draw yet.
QWidget* pendiente(const QString& rotulo);

QWidget* bocina(EstudioFacade& modelo, const Proyecto& proyecto, Bocina::Letra letra);
QWidget* superficies(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* plan(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* posicion(EstudioFacade& modelo, const Proyecto& proyecto, int numero);
QWidget* recienAbierto(const Proyecto& proyecto);
// The selected opening (`id`), or with `nueva` the next one to be placed, snapped at the pointer.
QWidget* abertura(EstudioFacade& modelo, const Proyecto& proyecto, bool nueva, const QUuid& id);
QWidget* geometria(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* punto(EstudioFacade& modelo, const Proyecto& proyecto, int vertice);
QWidget* posiciones(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* cota(const Proyecto& proyecto, const QUuid& id, std::optional<int> punta);

// "%.1f Hz.": how far a 10 cm error in the length moves the first length mode; "—" for no length.
QString corrimientoDelPrimerModo(double largo);

// The history title of a crossover edit: it names the value the model will keep.
QString tituloDeCorte(Bocina::Letra letra, double hz);
// The channel name of a loudspeaker letter ("Izquierda", "Subwoofer"…), untranslated.
QString nombreDeCanal(Bocina::Letra letra);
// Whole minutes a measurement at that level takes with the given sweep and noise seconds.
int minutos(const Proyecto& proyecto, NivelISO nivel, double segundosDeBarrido, double segundosDeRuido);
// The same with the shared settings.
int minutos(const Proyecto& proyecto, NivelISO nivel);

} // namespace Secciones
