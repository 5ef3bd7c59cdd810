#pragma once
// A take's checks read its recording's deconvolution from lag zero, where a second arrival
// of the direct sound shows whichever is the louder; its response is cut from the same
// transform rather than made again.

#include "Nucleo/DSP/DSP.h"

#include <vector>

namespace DSP {

// `respuestaAlImpulsoConEspectro` for a search of `busqueda` and a length of `largo`, the
// very same samples; and besides, into `desdeCero` (its memory kept from call to call), the
// deconvolution from lag zero as far as the blocks the response needs reach, never past
// `busqueda` + `largo` seconds nor the recording's end, of which the response is the
// stretch from `inicio` on (with no response, the whole of that stretch). `desdeCero` is
// empty when the recording is unusable.
RespuestaAlImpulso respuestaYDesdeCero(const std::vector<float>& grabacion, const std::vector<float>& inverso,
                                      double fs, double largo, const EspectroDelInverso& espectro, double busqueda,
                                      std::vector<float>& desdeCero, std::size_t& inicio);

} // namespace DSP
