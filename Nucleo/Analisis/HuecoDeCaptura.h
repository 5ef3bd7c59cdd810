#pragma once
// A capture path that drops or repeats a stretch while a sweep is recorded (a USB
// interface or a driver losing a buffer) moves the rest of the sweep in time: the
// response then holds the direct sound twice, the bands swept before the fault at one
// moment and those swept after it at another. Each band of a sound take starts at the
// same moment, give or take its filter's delay; a take whose bands start far apart is
// no measurement of the room.

#include "Nucleo/DSP/SinRelleno.h"

#include <optional>
#include <vector>

namespace HuecoDeCaptura {

// Bands whose starts lie further apart than this (seconds) betray a fault: well past a
// band filter's delay, well short of any stretch a capture path loses.
inline constexpr double kSeparacionMinima = 0.05;

// What the starts of a response's octave bands tell, among the bands that rise well above
// their own noise: the seconds between the earliest and the latest start (the 63 Hz band,
// slow to build up in any room, counts only when it starts first), when more than
// `kSeparacionMinima`, nothing for a sound take; and the earliest start, in seconds from
// the response's first sample. Both nothing for a response too short or too quiet to tell.
struct Llegadas {
    std::optional<double> separacion;
    std::optional<double> primera;
    bool operator==(const Llegadas&) const = default;
};

// `respuesta` is a sweep's impulse response at `fs` from before its direct sound on. The
// bands go through this thread's lists of `DSP::octavasEnTaller`, which an earlier call's
// caller no longer has.
Llegadas llegadas(const std::vector<float>& respuesta, double fs);

// The same from the response's octave bands already filtered (`bandas[i]` at
// `centros[i]`, as DSP::octavas gives them), for a response of `largo` samples: the
// bands the check reads are those of its own centres found among them.
Llegadas llegadas(const std::vector<std::vector<float>>& bandas, const std::vector<double>& centros, std::size_t largo,
                  double fs);
Llegadas llegadas(const std::vector<DSP::Muestras>& bandas, const std::vector<double>& centros, std::size_t largo,
                  double fs);

// How close (dB) a second arrival must come to the loudest one to be taken for the
// direct sound heard again: no reflection that late comes that strong.
inline constexpr double kComoElPrimero = 6;

// A capture that handed the whole sweep over twice holds two copies of the response, each
// band starting in both at once. The seconds between the loudest sample of `respuesta`
// and the loudest one further than `kSeparacionMinima` from it, on either side, when that
// one comes within `kComoElPrimero` dB of it; nothing otherwise.
std::optional<double> segundaLlegada(const std::vector<float>& respuesta, double fs);

} // namespace HuecoDeCaptura
