#pragma once
// The streams behind `Tomador`: one capture stream from the chosen microphone and,
// during a take, one playback stream to the chosen output, both on the sound
// server connection's own thread. Every callback given here runs on that thread;
// the caller moves to its own thread from there.

#include "Nucleo/Audio/Grabadora.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

class MotorDeAudio {
public:
    struct Error {
        enum class Tipo { sinServidor, sinAparato, sinSalidaPorOmision, sinCanal, noArranco };
        Tipo tipo;
        QString detalle;  // the server's description of what failed
        int canales = 0;  // with sinCanal: how many the output has
    };
    struct FormatoDeEntrada {
        double frecuencia = 0;
        int canales = 0;
    };
    struct Salida {
        QString nombre;
        int canales = 0;
    };
    // In input frames: where the signal's first sample is heard in the capture stream, and how
    // much of that is the devices' own delay as the server reports it.
    struct Desfase {
        std::int64_t llegada = 0;
        std::int64_t latencia = 0;
    };
    using Grabado = Grabadora::Grabado;
    // A signal to play, shared rather than copied: seconds of samples copied on the window's
    // thread cost it tens of milliseconds of fresh pages as a take starts.
    using Senal = std::shared_ptr<const std::vector<float>>;

    // Seconds of sound the server holds ahead of the output: what is queued waits this long at most.
    static constexpr double kColaDeSalida = 0.2;

    using AlAbrirEntrada = std::function<void(std::optional<Error>, FormatoDeEntrada)>;
    using AlAbrirSalida = std::function<void(std::optional<Error>, Salida)>;

    MotorDeAudio();
    ~MotorDeAudio();
    MotorDeAudio(const MotorDeAudio&) = delete;
    MotorDeAudio& operator=(const MotorDeAudio&) = delete;

    // Set once, before the first stream opens.
    std::function<void(double nivel, double pico)> alMedir;
    std::function<void(QString detalle)> alPerderEntrada;
    std::function<void(QString detalle)> alPerderSalida;

    std::atomic<int> canal{0};  // the metered and recorded input channel

    void abrirEntrada(const QString& nombre, AlAbrirEntrada listo);
    void cerrarEntrada();

    // A playback stream at the input's rate that plays silence until `arrancarSalida`,
    // then `senal` on channel `canalDeSalida`, then silence again.
    void abrirSalida(const std::optional<QString>& nombre, int canalDeSalida, Senal senal, float ganancia,
                     AlAbrirSalida listo);
    bool arrancarSalida();  // false when no output is open
    // Times the output ran dry since the signal was due: before it (harmless, but the
    // delay changed), inside it (what was played has a gap), or after it.
    struct Huecos {
        int antes = 0, durante = 0, despues = 0;
    };
    Huecos huecosDeSalida();
    void cerrarSalida();

    std::optional<Desfase> medirDesfase();
    // Capture frames received when the signal was queued: a coarse stand-in for
    // `medirDesfase` when the server gives no timing.
    std::int64_t cuadrosAlArrancar() const { return alArrancar.load(); }

    // Capture frames metered so far since the microphone opened.
    std::int64_t cuadrosCaptados() const { return captados.load(); }

    void empezarAGrabar();
    Grabado terminarDeGrabar();
    // The capture frame after the last recorded sample; −1 when none.
    std::int64_t finDeGrabacion() const { return grabadora.fin(); }
    // Samples recorded so far.
    std::size_t muestrasGrabadas() const { return grabadora.cuantas(); }
    // The microphone sent a NaN or ∞ since recording began.
    bool grabacionInvalida() const { return grabadora.invalida(); }
    // Any thread: the newest `cuantas` recorded samples; empty when not recording.
    std::vector<float> ultimasGrabadas(std::size_t cuantas) const { return grabadora.ultimas(cuantas); }

private:
    struct Entrada;
    struct SalidaAbierta;

    void conContexto(std::function<void(pa_context*)> accion);
    static void alCambiarContexto(pa_context* contexto, void* datos);
    void soltarEntrada();  // with the loop locked
    void soltarSalida();
    void bloqueDeEntrada(const float* datos, int cuadros, int canales, std::int64_t primerCuadro);

    pa_threaded_mainloop* bucle = nullptr;
    pa_context* contexto = nullptr;
    std::vector<std::function<void(pa_context*)>> esperando;

    std::unique_ptr<Entrada> entrada;
    std::unique_ptr<SalidaAbierta> salida;
    int generacionEntrada = 0;
    int generacionSalida = 0;
    std::atomic<std::int64_t> alArrancar{0};
    std::atomic<std::int64_t> captados{0};

    Grabadora grabadora;
};
