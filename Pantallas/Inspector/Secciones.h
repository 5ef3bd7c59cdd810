#pragma once
// The sections of the properties panel. Each builds a fresh widget from the active project
// and the study model; every action it offers is a call of a study-model verb.

#include "Negocio/Estudio/EstudioFacade.h"

#include <optional>

class Bloque;
class QWidget;

namespace Secciones {

// Shown with no open project.
QWidget* sinProyecto();
// A placeholder block for a section this panel does not draw yet.
QWidget* pendiente(const QString& rotulo);

// `parte`: the selection card shows one group of a section's blocks per tab (0 the first
// group, 1 the second); none, or any other number, shows the whole section.
bool enParte(std::optional<int> parte, int grupo);

QWidget* bocina(EstudioFacade& modelo, const Proyecto& proyecto, Bocina::Letra letra,
                std::optional<int> parte = std::nullopt);
QWidget* superficies(EstudioFacade& modelo, const Proyecto& proyecto, std::optional<int> parte = std::nullopt);
// One face: its material with two coefficients, its gross and net areas (the selection card's).
QWidget* caraElegida(const Proyecto& proyecto, const QString& clave);
QWidget* plan(EstudioFacade& modelo, const Proyecto& proyecto, std::optional<int> parte = std::nullopt);
QWidget* posicion(EstudioFacade& modelo, const Proyecto& proyecto, int numero);
QWidget* recienAbierto(const Proyecto& proyecto);
// The selected opening (`id`), or with `nueva` the next one to be placed, snapped at the pointer.
QWidget* abertura(EstudioFacade& modelo, const Proyecto& proyecto, bool nueva, const QUuid& id,
                  std::optional<int> parte = std::nullopt);
// "norte (frente)", "sur (fondo)", "este (der)", "oeste (izq)"; other walls with spaces for "-".
QString nombreDelMuro(const QString& cara);
QWidget* geometria(EstudioFacade& modelo, const Proyecto& proyecto, std::optional<int> parte = std::nullopt);
QWidget* punto(EstudioFacade& modelo, const Proyecto& proyecto, int vertice);
QWidget* posiciones(EstudioFacade& modelo, const Proyecto& proyecto);
// `parte` 0 shows only the block "Cota"; anything else adds the layer's block.
QWidget* cota(const Proyecto& proyecto, const QUuid& id, std::optional<int> punta, std::optional<int> parte = std::nullopt);

// "%.1f Hz.": how far a 10 cm error in the length moves the first length mode; "—" for no length.
QString corrimientoDelPrimerModo(double largo);

// The history title of a crossover edit: it names the value the model will keep.
QString tituloDeCorte(Bocina::Letra letra, double hz);
// Whether a loudspeaker's section shows the block of its system.
bool bocinaConSistema(const Proyecto& proyecto, Bocina::Letra letra);
// Whole minutes a measurement at that level takes with the given sweep and noise seconds.
int minutos(const Proyecto& proyecto, NivelISO nivel, double segundosDeBarrido, double segundosDeRuido);
// The same with the shared settings.
int minutos(const Proyecto& proyecto, NivelISO nivel);

// The analysis view: the warning over a set measured before the plan changed, then the
// findings, the mode probe or the section of the tab on screen.
QWidget* analisis(EstudioFacade& modelo, const Proyecto& proyecto);
// The probe tool with the mode of the tallest peak (else the lowest mode) on the plan.
void verModosEnPlano(EstudioFacade& modelo);
// The sections of the analysis tabs that read the response of the takes.
QWidget* inteligibilidad(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* cascada(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* respuesta(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* modosMedidos(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* reflexiones(EstudioFacade& modelo, const Proyecto& proyecto);
QWidget* comparar(EstudioFacade& modelo, const Proyecto& proyecto);
// Background noise against what the room's use asks for.
QWidget* ruido(EstudioFacade& modelo, const Proyecto& proyecto);

// While tracing: the shape keys, the walls so far, the last wall and corner, the area.
QWidget* trazando(EstudioFacade& modelo, const std::vector<Punto>& puntos);
// "%.0f°", with " · a escuadra" within half a degree of square or straight.
QString textoDeEsquina(double grados);
// During and right after a drag: the new measures and how the lowest modes moved.
QWidget* alSoltar(EstudioFacade& modelo, const Proyecto& proyecto);
// The room's summary: estimated time against the target, Schroeder, what comes next.
QWidget* resumen(const EstudioFacade& modelo, const Proyecto& proyecto);

// Before the plan is accepted: the rules with this room's numbers and what came out.
QWidget* comoSeEligieron(EstudioFacade& modelo, const Proyecto& proyecto);
// The level picker: three cards with positions, time, bands and error, and how far the
// plan's positions keep each rule.
QWidget* nivelDelPlan(EstudioFacade& modelo, const Proyecto& proyecto);

// The block "Recinto": length, width, height and volume of the room. With the model, the
// height is a field that sets it.
Bloque* medidasDelRecinto(const Recinto& recinto, bool volumenEnAcento, EstudioFacade* modelo = nullptr);

// The project's target, as every reader of a target takes it.
Objetivo objetivoDe(const Proyecto& proyecto);

} // namespace Secciones
