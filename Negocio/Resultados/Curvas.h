#pragma once
// The ready curves of the analysis graphs, built from impulse responses at 48 kHz: the
// smoothed frequency response, resonance peaks matched to room modes, the waterfall
// ridges that keep ringing, and the energy-time curve beside the computed reflections.

#include "Dominio/Acustica/Modos.h"
#include "Dominio/Acustica/Reflexiones.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Toma.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Nucleo/Analisis/Analisis.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Resultados {

struct CurvaDeRespuesta {
    std::vector<double> f;                                    // 220 points, 20 Hz … 20 kHz
    std::optional<std::vector<double>> principal;             // the analysed loudspeaker
    std::vector<std::pair<Bocina::Letra, std::vector<double>>> otras;  // only with every loudspeaker shown
    bool operator==(const CurvaDeRespuesta&) const = default;
};

struct PicoConModo {
    double f = 0;
    double db = 0;
    std::optional<Acustica::Modo> modo;
    bool operator==(const PicoConModo&) const = default;
};

struct Cresta {
    double f = 0;
    double db = 0;    // in the first slice, relative to its loudest value
    double cola = 0;  // above the median of the slice 160 ms later, dB
    bool operator==(const Cresta&) const = default;
};

struct ReflexionesEnAnalisis {
    std::vector<double> etc;
    std::vector<Acustica::Reflexion> calculadas;
    double directo = 0;  // loudspeaker to microphone, m
    bool operator==(const ReflexionesEnAnalisis&) const = default;
};

// The 220 frequencies every response curve is drawn at.
std::vector<double> frecuenciasDeRespuesta();

// The curves of the analysed letter and, in order, of `otras` (the other letters offered,
// passed only when the filter shows every loudspeaker): one per letter, from its first
// considered take; a letter whose first take has no response gets no curve.
CurvaDeRespuesta respuestaEnAnalisis(const std::vector<Toma>& consideradas, Bocina::Letra analizada,
                                     const std::vector<Bocina::Letra>& otras, double fraccion,
                                     const std::function<std::shared_ptr<const std::vector<float>>(const Toma&)>& ir);

// A take's curve: the response trimmed to the direct sound, smoothed to 1/fraccion octave.
std::vector<double> curva(const std::vector<float>& ir, double fraccion, const std::vector<double>& f);

// The peak and the dip a person reads at one position, both on the curve as the response
// chart draws it: the chart's chips and the card beside it show these two, never others.
// The peak is looked for up to the Schroeder frequency or 200 Hz, whichever is higher: of
// the local maxima standing 3 dB above their surroundings or lying above the chart's ±3 dB
// band, the highest (the lower on a tie).
std::optional<Analisis::Pico> picoDeRespuesta(const std::vector<double>& nivel, const std::vector<double>& f,
                                              double schroeder);
// The dip: from 60 to 400 Hz, of the points standing 4 dB below their surroundings, the
// lowest (the lower frequency on a tie).
std::optional<Analisis::Pico> hoyoDeRespuesta(const std::vector<double>& nivel, const std::vector<double>& f);
// "+14 dB · 117 Hz" and "-9 dB · 180 Hz".
QString textoDePico(const Analisis::Pico& pico);
QString textoDeHoyo(const Analisis::Pico& hoyo);

// The mode nearest to the frequency within 6 % of it (the first on a tie).
std::optional<Acustica::Modo> modoCercano(double f, const std::vector<Acustica::Modo>& modos);

// Peaks up to 200 Hz at least 4 dB above their surroundings with the room mode each is
// attributed to, loudest first.
std::vector<PicoConModo> picosConModo(const std::vector<double>& principal, const std::vector<double>& f,
                                      const Recinto& recinto);
// The modes peaks are matched against reach this frequency (Hz); with the room's modes up
// to it at hand (they depend on the box alone), a caller may keep them across readings.
constexpr double kModosDePicosHasta = 220;
std::vector<PicoConModo> picosConModo(const std::vector<double>& principal, const std::vector<double>& f,
                                      const std::vector<Acustica::Modo>& modos);

// Ridges of the waterfall of a response already trimmed to the direct sound; empty when
// it does not reach the slice at 160 ms.
std::vector<Cresta> cascadaCrestas(const std::vector<float>& recortada);

// The measured energy-time curve (empty without a response) with the first-order
// reflections from the loudspeaker to the microphone point. Without a loudspeaker: the
// curve alone, or absent when there is no curve either.
std::optional<ReflexionesEnAnalisis> reflexionesEnAnalisis(const std::vector<float>* ir,
                                                           const std::optional<Bocina>& bocina,
                                                           const Punto& microfono, double alturaDelMicrofono,
                                                           const Recinto& recinto);

} // namespace Resultados
