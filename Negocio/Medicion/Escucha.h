#pragma once
// What the background-noise measurement asks of the audio engine: a timed recording,
// its rate, and a look at the newest samples while it records. The engine's is below;
// tests hand in a scripted one.

#include "Nucleo/Audio/Tomador.h"

#include <QPointer>

#include <cstddef>
#include <vector>

namespace Medicion {

class Escucha {
public:
    virtual ~Escucha() = default;
    // Records `segundos` without playing; `alTerminar` runs once on the GUI thread.
    virtual void escuchar(double segundos, Tomador::AlTerminar alTerminar) = 0;
    virtual void cancelar() = 0;
    // The input's sample rate; 0 while it is closed.
    virtual double frecuencia() const = 0;
    // A copy of the newest `cuantas` samples of the recording under way (all of them
    // when fewer); empty when they cannot be read.
    virtual std::vector<float> ultimas(std::size_t cuantas) const = 0;
};

class EscuchaDelTomador : public Escucha {
public:
    explicit EscuchaDelTomador(Tomador& tomador) : tomador_(&tomador) {}
    void escuchar(double segundos, Tomador::AlTerminar alTerminar) override;
    void cancelar() override;
    double frecuencia() const override;
    std::vector<float> ultimas(std::size_t cuantas) const override;

private:
    QPointer<Tomador> tomador_;
};

} // namespace Medicion
