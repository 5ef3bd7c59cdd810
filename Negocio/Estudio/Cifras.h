#pragma once
// Figures that several screens, the status bar, the report and the act all show, read
// from the study model through one function each so that they read the same everywhere.

#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Dominio/Tratamiento/Resultado.h"
#include "Negocio/Ajustes/Datos.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class EstudioFacade;
struct Proyecto;

namespace Cifras {

// The octave bands the verification takes into account (the job's promise's: from the
// Schroeder frequency it read up when the settings said not to promise below it), and each
// of them as the dialog and the act show it; empty without a verification.
std::vector<int> bandasDeLaVerificacion(const EstudioFacade& modelo);
std::vector<Tratamiento::BandaVerificada> bandasVerificadas(const EstudioFacade& modelo);

// A sweep set's measured reverberation as every headline reads it (the analysis status bar,
// the verification dialog): "0.29 s", with " · T30" when 500 Hz or 1 kHz stands on its
// T30, "—" without both bands.
QString textoDeReverberacion(const Tratamiento::Titular& titular);

// Why no act can be written now (no after-installation set, or no takes in it); absent
// when it can, or without a project.
std::optional<QString> porQueNoHayActa(const EstudioFacade& modelo);

// The frequency below which no band counts against the target or the promise: in the
// analysis view the measured Schroeder frequency of the set in analysis when the settings
// say not to promise below it, else 0; in every other view the job's (PromesaDelTrabajo's
// `desde`), whatever set the analysis has open.
double schroederQueCuenta(const EstudioFacade& modelo);

// How many octave bands count for "bands within the target" (the plan level's range, from
// schroederQueCuenta up); the bands within are EstudioFacade::bandasDentro.
qint64 bandasQueCuentan(const EstudioFacade& modelo);

// Whether the model's Schroeder frequency (EstudioFacade::schroederMedido) is still the
// drawn room's estimate: no stored set gives it. Every read-out then says "estimada".
bool schroederEsEstimado(const EstudioFacade& modelo);

// Whether the model's figure is lent by another stored set than the one in analysis
// (that one has no mid-band time of its own).
bool schroederDeOtroBarrido(const EstudioFacade& modelo);

// The label a chart draws at its Schroeder line, "Schroeder N Hz · medida", "· medida en
// otro barrido" or "· estimada", translated: every chart that marks the frequency says
// where it comes from.
QString rotuloDeSchroeder(double hz, bool estimado, bool deOtroBarrido = false);
// The model's figure labelled so.
QString rotuloDeSchroeder(const EstudioFacade& modelo);

// The sheets the model's report takes as it would be written now (a long section runs
// over several): the status bar, the export dialog and the written PDF count the same.
// The report pages hand the model their count; without it, one sheet per page name.
using ContadorDeHojas = std::function<qint64(const EstudioFacade& modelo, const Proyecto& proyecto)>;
void ponerContadorDeHojas(EstudioFacade& modelo, ContadorDeHojas contador);
qint64 hojasDelInforme(const EstudioFacade& modelo);

// Whether the project's target differs from its use's row because the settings stretch it
// to the room's volume, so a screen that shows the target can say so.
bool objetivoAjustado(const Proyecto& proyecto);
// The same against a settings record taken for a report.
bool objetivoAjustado(const Proyecto& proyecto, const Ajustes::Datos& ajustes);

} // namespace Cifras
