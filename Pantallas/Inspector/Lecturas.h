#pragma once
// What the analysis sections of the properties panel read out of the measurement, as
// pure functions of values: the texts, choices and verdicts the sections show.

#include "Dominio/Acustica/Modos.h"
#include "Dominio/Proyecto/Hallazgo.h"
#include "Dominio/Proyecto/Toma.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"
#include "Negocio/Resultados/Curvas.h"
#include "Nucleo/Analisis/Claridad.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Lecturas {

// The note of the warning block over a set measured before the plan changed.
QString notaDeDesfase(const QStringList& cambios);

// A finding's title ("+9 dB en 48 Hz") and its short tag ("modo", "24 cm").
QString frase(const Hallazgo& hallazgo);
QString etiqueta(const Hallazgo& hallazgo);

// The room's modes with no height component up to 80 Hz, lowest first.
std::vector<Acustica::Modo> modosEnPlanta(double largo, double ancho, double alto);
// The plan mode nearest to `objetivo` (0 when absent); a tie keeps the lower one.
std::optional<Acustica::Modo> modoElegido(const std::vector<Acustica::Modo>& enPlanta, std::optional<double> objetivo);
// The height of the measured peak matched to that mode; none without a mode.
std::optional<double> refuerzo(const std::optional<Acustica::Modo>& modo, const std::vector<Resultados::PicoConModo>& picos);
// Where the mode's first pressure node lies from the wall, metres.
double nodo(const Acustica::Modo& modo, double largo, double ancho);

// "%.2f s" of the mean of the 500 Hz and 1 kHz values of a per-band list over the takes,
// counting only the bands a take marks valid; "—" with none.
QString mediaDeBandasMedias(const std::vector<Toma>& tomas, std::vector<std::optional<double>> Toma::*lista);

// What each parameter says ("música", "voz"…); its name is GraficaClaridad::nombre.
QString descripcion(Claridad::Parametro parametro);
QString formato(Claridad::Parametro parametro, double valor, bool conUnidad);
// The one-sentence judgement of a clarity value against the use's range, Markdown.
QString veredicto(Claridad::Parametro parametro, std::optional<double> valor,
                  std::optional<std::pair<double, double>> rango, UsoDelCuarto uso);

// Flatness, peak and dip of the response at one position; the peak and the dip are the
// response chart's (Resultados::picoDeRespuesta, hoyoDeRespuesta).
struct LecturaDeRespuesta {
    std::optional<double> planitud;                  // half the spread between 250 Hz and 4 kHz, dB
    std::optional<std::pair<double, double>> pico;   // level, frequency
    std::optional<std::pair<double, double>> hoyo;   // level, frequency
    bool operator==(const LecturaDeRespuesta&) const = default;
};
LecturaDeRespuesta leerRespuesta(const std::vector<double>& f, const std::vector<double>& nivel, double schroeder);

// Per band, the mean T20 of one set minus that of another; absent unless both are there.
std::vector<std::optional<double>> diferencias(const std::vector<std::optional<double>>& ahora,
                                               const std::vector<std::optional<double>>& antes);
// The greatest absolute difference over the bands at or above `desde` Hz.
std::optional<double> mayorDiferencia(const std::vector<std::optional<double>>& diferencias, double desde);

} // namespace Lecturas
