#pragma once
// The samples of the recording under way, shared by the audio thread that adds to them
// and the threads that look at them. Every call takes one short lock.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class Grabadora {
public:
    struct Grabado {
        std::vector<float> muestras;
        std::int64_t primerCuadro = 0;  // capture-stream frame of the first sample
    };

    // Drops what an earlier recording left and starts keeping what comes in.
    void empezar();
    // From the audio thread: one block of interleaved frames, of which channel `canal` is
    // kept when recording. A block with a NaN or ∞ (`finitas` false) is kept as silence and
    // spoils the recording.
    void anadir(const float* datos, int cuadros, int canales, int canal, std::int64_t primerCuadro, bool finitas);
    // Stops keeping samples and hands over what was kept (none is left behind).
    Grabado terminar();

    bool invalida() const;
    // The capture frame after the last kept sample; −1 when none.
    std::int64_t fin() const;
    // How many samples are kept so far.
    std::size_t cuantas() const;
    // A copy of the newest `cuantas` samples (all of them when fewer); empty when not recording.
    std::vector<float> ultimas(std::size_t cuantas) const;

private:
    mutable std::mutex cerrojo;
    std::vector<float> muestras;
    std::size_t entregadas = 0;  // handed over by terminar(), still counted by fin() and cuantas()
    bool grabando = false;
    bool invalidas = false;
    std::int64_t primero = -1;
};
