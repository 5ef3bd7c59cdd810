#pragma once
// What an insulation or office step needs of the audio engine. The program hands it the
// engine itself; tests hand it recordings of their own.

#include "Nucleo/Audio/Tomador.h"

#include <memory>
#include <vector>

namespace Pro {

class Motor {
public:
    virtual ~Motor() = default;
    // Opens the microphone; the callback runs on the GUI thread once it listens or failed.
    virtual void encender(Tomador::AlEncender alTerminar) = 0;
    // The capture rate; 0 or less when unknown.
    virtual double frecuencia() const = 0;
    virtual double topeDeSalida() const = 0;
    virtual void ponerTopeDeSalida(double db) = 0;
    // As Tomador::tomar and Tomador::escuchar: the callbacks run on the GUI thread.
    virtual void tomar(std::vector<float> senal, int canal, double cola, Tomador::Avance avance,
                       Tomador::AlTerminar alTerminar) = 0;
    virtual void escuchar(double segundos, Tomador::AlTerminar alTerminar) = 0;
    virtual void cancelar() = 0;
};

// The engine behind a Motor; the engine may go away first, and then every call fails.
std::shared_ptr<Motor> motorDe(Tomador& tomador);

} // namespace Pro
