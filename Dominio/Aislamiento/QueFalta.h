#pragma once
// What an insulation rating still lacks: which measured quantity, in which third-octave
// bands of the rating range. The result cards say it and the measurement cards tick a
// quantity only when it is complete enough to rate.

#include "Dominio/Aislamiento/ListaDeTercios.h"

#include <QString>

#include <optional>
#include <vector>

struct Proyecto;
struct ResultadoAereo;

namespace Aislamiento {

// The third octaves every rating of a job reads: 100 Hz to 3.15 kHz for the ISO ratings,
// to 4 kHz for NNIC; both together.
std::vector<int> bandasQueSeCalifican();

// The bands of that range the list has no usable value for (absent, not finite, or, for
// times, not positive).
std::vector<int> bandasSinValor(const ListaDeTercios& lista, bool tiempo);

// True when the list holds a usable value in every band a rating reads.
bool completaParaCalificar(const std::optional<ListaDeTercios>& lista, bool tiempo);

struct FaltaParaCalificar {
    enum class Cantidad { nivelEmisor, nivelReceptor, reverberacionReceptor, golpeteo, reverberacionAbajo };
    Cantidad cantidad = Cantidad::nivelEmisor;
    std::vector<int> bandas;  // third-octave places missing; empty: not measured at all
    bool operator==(const FaltaParaCalificar&) const = default;
};

// In the order the measurement card lists the quantities; empty when nothing is missing.
// A reverberation never measured is not missing: the rating is then made with 0.5 s and
// called preliminary. Background noise never keeps a rating from being made.
std::vector<FaltaParaCalificar> faltaParaAereo(const Proyecto& proyecto);
std::vector<FaltaParaCalificar> faltaParaImpacto(const Proyecto& proyecto);

// The four quantities of an airborne job (the two levels, the receiving room's noise and
// its reverberation) as its counters count them: each once it is measured and, a level or a
// reverberation, holds every band the rating reads. The rating exists once all four are.
int completasParaAereo(const Proyecto& proyecto);

// The quantities measured but short of bands, named without them ("la reverberación del
// receptor"), translated and joined; empty when none is.
QString incompletas(const std::vector<FaltaParaCalificar>& faltas);

// "Falta para DnT,w: la reverberación del receptor en 100, 125 y 160 Hz." — the rating's
// name as given (already translated), each missing quantity with its bands.
QString textoDeFalta(const QString& calificacion, const std::vector<FaltaParaCalificar>& faltas);

// The mean level difference D over the rated bands that hold one; absent when none does.
std::optional<double> diferenciaMedia(const ResultadoAereo& resultado);

// Below this mean difference no wall stands between the two measuring places: even an
// open doorway between two rooms separates them by more.
inline constexpr double diferenciaSinMuro = 5;  // dB
bool sinMuroEntreMedio(const ResultadoAereo& resultado);

} // namespace Aislamiento
