#pragma once
// The signal side of the insulation and office steps: what is played, and how a recording
// becomes calibrated third-octave levels, a reverberation per third octave, the office's
// octave noise levels or the result at one office point. Pure functions over samples;
// they run on worker threads.

#include "Dominio/Aislamiento/ListaDeTercios.h"
#include "Dominio/Proyecto/PuntoDeOficina.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Audio/Calibracion.h"

#include <optional>
#include <vector>

namespace Pro {

// What turns full-scale levels into sound pressure levels.
struct Referencia {
    double splACeroDBFS = 112;
    std::optional<Calibracion> calibracion;  // the one in force
    // The level of `dBFS` at `centro`; the calibration's correction is subtracted.
    double nivel(double dBFS, double centro) const;
};

// The 21 calibrated third-octave levels, 50 Hz … 5 kHz; a level that is not a number is absent.
Aislamiento::ListaDeTercios calibrado(const std::vector<float>& muestras, double fs, const Referencia& referencia);

// Periods of 131072 samples played so that pink noise lasts about 8 s: at least two.
int periodosDeRosa(double fs);
// The pink-noise signal, one period generated and repeated.
std::vector<float> ruidoRosaDeNivel(double fs);
// A pink-noise recording without its first second, where the room had not settled.
std::vector<float> sinElPrimerSegundo(const std::vector<float>& grabacion, double fs);

// Per octave band, the decay time an insulation result may use: T20, else T30, of a valid
// band only. An invalid decay gives nothing.
std::vector<std::optional<double>> tiemposUtiles(const std::vector<Decaimiento::Banda>& bandas);
// Reverberation per third octave from an impulse response.
Aislamiento::ListaDeTercios reverberacionPorTercio(const std::vector<float>& ir, double fs,
                                                   const Decaimiento::Exigencia& exigencia);

// The seven calibrated octave levels 125 Hz … 8 kHz of a recording; −200 dBFS where a band
// holds nothing.
std::vector<double> nivelesDeOficina(const std::vector<float>& muestras, double fs, const Referencia& referencia);

// The result at an office point from its impulse response; none when the response carries
// no speech level or no index (nothing reached the microphone).
std::optional<PuntoDeOficina> puntoDeOficina(const std::vector<float>& ir, double fs, double distancia,
                                             const std::optional<std::vector<double>>& ruidoOctavas,
                                             const std::optional<double>& ruidoA);

} // namespace Pro
