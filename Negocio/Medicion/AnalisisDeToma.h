#pragma once
// The signal side of a turn once its recording is in, run off the GUI thread: the
// impulse response, the refusal of a capture that jumped or came twice (the direct sound
// heard twice) or whose direct sound came later than every known delay allows, and the
// octave-band analysis.

#include "Negocio/Medicion/CorrerToma.h"

#include <optional>
#include <vector>

namespace Medicion {

struct Analizada {
    std::vector<float> ir;
    std::vector<Decaimiento::Banda> bandas;
    std::optional<Tomador::Falla> salto;  // why the take is refused; nothing is analysed then
};

// The refusal of a response whose direct sound came `segundos` after the sweep started,
// later than every known delay allows: one attempt's failure, measured again by itself.
Tomador::Falla fallaPorRetraso(double segundos);

// Why a sweep's capture is no measurement, read from the recording and from its response
// from lag zero on (a search of one sample, so that whichever arrival is the louder, the
// other is in view): a stretch lost or handed over twice while the sweep was low (the
// recording jumps), the direct sound heard twice (a jump, or the whole sweep handed over
// twice), or later than `busqueda` seconds. Nothing for a sound capture. `inverso` is the
// sweep's inverse; the response is read `cola` seconds long.
std::optional<Tomador::Falla> revisarCaptura(const std::vector<float>& grabacion, const std::vector<float>& inverso,
                                             double fs, double busqueda, double cola);

// `busqueda` as `ventanaDelDirecto` gives it.
Analizada analizarGrabacion(const std::vector<float>& grabacion, const PedidoDeToma& pedido,
                            const Excitacion& excitacion, double fs, double busqueda);

} // namespace Medicion
