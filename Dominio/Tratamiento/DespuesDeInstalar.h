#pragma once
// The check after installation: which sweep set was measured before the works and which
// after, and band by band whether the room now sounds as the proposal promised.

#include "Dominio/Catalogo/Verificacion.h"
#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Tratamiento/Resultado.h"

#include <optional>
#include <vector>

namespace Tratamiento {

// The last stored sweep set dated before the installation (any, without an installation
// date), current or not.
std::optional<Barrido> barridoAntes(const Proyecto& proyecto);

// The last current sweep set dated after the installation; absent without a date.
std::optional<Barrido> barridoDespues(const Proyecto& proyecto);

// The sweep set a promise stands on: once the works are installed, the one measured before
// them (the pieces are added to that room, never to the treated one); until then the set
// under analysis.
std::optional<Barrido> barridoDeLaPromesa(const Proyecto& proyecto, const std::optional<Barrido>& enAnalisis);

// The reverberation the pieces promise, from the measured reverberation of the set before
// (`Resultado::tiempo`: a band whose T20 every take rejected stands on its own T30, never
// on another band); the bare-room estimate scaled where nothing was measured.
std::vector<double> prometido(const std::optional<Barrido>& antes, const Recinto& recinto,
                              const std::vector<Pieza>& piezas);

// Eight bands, each measured as `Resultado::tiempo` reads it (T20, else T30). A band is
// inside when it was measured, has a promised value and the two differ by no more than the
// tolerance; a promise shorter than eight bands leaves the rest outside. Not closed.
Verificacion verificacion(const Barrido& despues, const Resultado& medido, const std::vector<double>& prometido,
                          double tolerancia);

// The verification the dialog, closing the job and the act all read: the last current
// after-installation set against the job's promise (PromesaDelTrabajo; none, so every band
// outside, without a proposal to quote); absent without such a set or without takes.
std::optional<Verificacion> verificacionActual(const Proyecto& proyecto, const std::vector<double>& prometido,
                                               double tolerancia);

// The octave bands a verification takes into account, ascending: all eight, or those whose
// centre is not below the limit (0 counts them all).
std::vector<int> bandasQueCuentan(double limiteDeSchroeder);

// A promise as it is shown: no figure (not-a-number) in the bands under the limit, where
// nothing is promised; the list as it is with a limit of 0.
std::vector<double> promesaQueCuenta(std::vector<double> prometido, double limiteDeSchroeder);

// One counted band as the dialog and the act show it.
struct BandaVerificada {
    int banda = 0;
    std::optional<double> medido;     // the mean valid T20
    std::optional<double> soloT30;    // no take has a valid T20 here, some have a T30: its mean
    std::optional<double> prometido;  // absent without a promise for the band
    bool dentro = false;              // judged on the figure shown
    bool operator==(const BandaVerificada&) const = default;
    // The figure the band shows: its T20, else its T30.
    std::optional<double> mostrado() const { return medido ? medido : soloT30; }
};

std::vector<BandaVerificada> bandasVerificadas(const Verificacion& verificacion, const std::optional<Barrido>& despues,
                                               const std::vector<int>& cuentan);

// True when at least one counted band was measured after the installation (T20 or T30).
bool algunaMedida(const std::vector<BandaVerificada>& bandas);

// The mean at 500 Hz and 1 kHz as the summary shows it: absent unless both bands hold a value.
std::optional<double> mediaCentralMedida(const Verificacion& verificacion);
std::optional<double> mediaCentralPrometida(const Verificacion& verificacion);

// Means over the bands that hold a value; absent when none does.
std::optional<double> mediaMedida(const Verificacion& verificacion);
std::optional<double> mediaPrometida(const Verificacion& verificacion);

// A simulated take's decay times: each present band becomes the promised value within
// ±4 % (k is the take's index); absent bands and bands without a promise stay as they are.
std::vector<std::optional<double>> t20Simulado(const std::vector<std::optional<double>>& t20,
                                               const std::vector<double>& prometido, int k);

} // namespace Tratamiento
