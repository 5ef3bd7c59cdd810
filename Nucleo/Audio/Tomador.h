#pragma once
// The audio engine: the one object through which the program touches the audio
// hardware. It keeps the chosen microphone open and metered, records it on demand,
// and plays an excitation on one output channel while recording (a take).
//
// Nothing here blocks the GUI thread: opening the microphone, a take and a plain
// recording finish later, through a completion callback run on this object's (the
// GUI) thread; called from another thread they move there first. The streams run on
// the sound server connection's own thread.

#include "Nucleo/Audio/MotorDeAudio.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Tomador : public QObject {
    Q_OBJECT
    Q_PROPERTY(double topeDeSalida READ topeDeSalida WRITE setTopeDeSalida NOTIFY topeDeSalidaCambio)
    Q_PROPERTY(double nivelDelBarrido READ nivelDelBarrido WRITE setNivelDelBarrido NOTIFY nivelDelBarridoCambio)
    Q_PROPERTY(double nivel READ nivel NOTIFY nivelCambio)
    Q_PROPERTY(double pico READ pico NOTIFY picoCambio)
    Q_PROPERTY(bool escuchando READ escuchando NOTIFY escuchandoCambio)
    Q_PROPERTY(int enUso READ enUso NOTIFY enUsoCambio)
    Q_PROPERTY(int canal READ canal WRITE setCanal NOTIFY canalCambio)

public:
    struct Falla {
        enum class Tipo { aparato, sinPermiso, sinMicrofono, sinSalida };
        Tipo tipo = Tipo::aparato;
        QString texto;  // only for `aparato`: the message made where it failed
        // The attempt broke, not the devices (the output starved, the capture jumped):
        // another attempt may well pass.
        bool pasajera = false;

        static Falla aparato(const QString& texto) { return {Tipo::aparato, texto}; }
        static Falla deUnIntento(const QString& texto) { return {Tipo::aparato, texto, true}; }
        QString descripcion() const;
        bool operator==(const Falla&) const = default;
    };

    // How a take or a recording ended: the samples, or a failure, or a cancellation.
    struct Resultado {
        std::vector<float> grabacion;
        std::optional<Falla> falla;
        bool cancelado = false;
        // A take only: the devices' delay in seconds as the sound server reports it.
        // The output took the signal's first sample exactly `kPreRoll` into the
        // recording; it is heard there plus the devices' delay (this figure, plus
        // whatever the server does not know of, such as the air between them).
        std::optional<double> latencia;
        bool ok() const { return !falla && !cancelado; }
    };

    using AlEncender = std::function<void(std::optional<Falla>)>;
    using AlTerminar = std::function<void(Resultado)>;
    using Avance = std::function<void(double)>;

    // Seconds recorded before the output starts; by the streams' frame counters, the
    // take places the start of playback exactly this far into its recording.
    static constexpr double kPreRoll = 0.2;

    explicit Tomador(QObject* padre = nullptr);
    ~Tomador() override;

    // Set once by the walkthroughs before any audio use: the microphone never opens.
    static void setApagado(bool apagado);
    static bool apagado();
    // There is no permission prompt on this system: always granted.
    static bool pedirPermiso() { return true; }

    const std::optional<QString>& entradaID() const { return entradaID_; }
    void setEntradaID(const std::optional<QString>& id);
    const std::optional<QString>& salidaID() const { return salidaID_; }
    void setSalidaID(const std::optional<QString>& id);
    double topeDeSalida() const { return topeDeSalida_; }
    void setTopeDeSalida(double db);  // non-finite values are refused
    double nivelDelBarrido() const { return nivelDelBarrido_; }
    void setNivelDelBarrido(double db);
    double nivel() const { return nivel_; }
    double pico() const { return pico_; }
    bool escuchando() const { return escuchando_; }
    int enUso() const { return enUso_; }
    int canal() const { return canal_; }
    void setCanal(int canal);
    // The open microphone's sample rate; 0 while it is closed.
    double frecuencia() const { return frecuencia_; }

    // Opens the microphone and its meters; `alTerminar` runs once it listens or failed.
    // Calls made while a start is under way join it.
    void encender(AlEncender alTerminar = {});
    // Closes both streams and resets the meters. From another thread it waits for the
    // GUI thread to do it. A take under way ends with a failure.
    void apagar();

    // Plays `senal` (at the microphone's rate; the server converts it to the output's)
    // on zero-based output channel `canalDeSalida` while recording, and records until
    // the signal and `cola` seconds more have come through. A channel the output does
    // not have fails the take. One take at a time; `avance` gets 0…1. A shared signal is
    // played without a copy.
    void tomar(MotorDeAudio::Senal senal, int canalDeSalida, double cola, Avance avance, AlTerminar alTerminar);
    void tomar(std::vector<float> senal, int canalDeSalida, double cola, Avance avance, AlTerminar alTerminar);
    // Records `segundos` without playing anything.
    void escuchar(double segundos, AlTerminar alTerminar);
    // Ends the take or recording under way with `cancelado`; nothing recorded is kept.
    void cancelar();
    // Any thread: a copy of the newest `cuantas` samples of the take or recording under
    // way (all of them when fewer); empty when nothing is being recorded.
    std::vector<float> ultimas(std::size_t cuantas) const;

    // For tests and benchmarks without a sound server: the microphone reads as listening,
    // its meter at these levels, as the stream's readings would set them.
    void simularLectura(double nivel, double pico);

Q_SIGNALS:
    void entradaIDCambio();
    void salidaIDCambio();
    void topeDeSalidaCambio();
    void nivelDelBarridoCambio();
    void nivelCambio();
    void picoCambio();
    void escuchandoCambio();
    void enUsoCambio();
    void canalCambio();

private:
    struct Toma;

    void encenderYa();
    void terminarEncendido(std::optional<Falla> falla);
    void medido(int sesion, double nivel, double pico);
    void entradaPerdida(const QString& detalle);
    void salidaPerdida(const QString& detalle);

    void empezarToma();
    void esperarSonido();
    void grabarSinSalida();
    void abrirSalida();
    void arrancarSalida();
    void latido();
    std::optional<MotorDeAudio::Desfase> desfaseEstimado() const;
    void terminarToma(Resultado resultado);
    bool esLaToma(int id) const;

    void setNivel(double v);
    void setPico(double v);
    void setEscuchando(bool v);
    void setEnUso(int v);

    std::optional<QString> entradaID_;
    std::optional<QString> salidaID_;
    double topeDeSalida_ = -12;
    double nivelDelBarrido_ = -3;
    double nivel_ = -90;
    double pico_ = -90;
    bool escuchando_ = false;
    int enUso_ = 0;
    int canal_ = 0;
    double frecuencia_ = 0;

    std::unique_ptr<MotorDeAudio> motor;
    bool encendiendo = false;
    std::vector<AlEncender> esperanEncendido;
    std::atomic<int> sesion{0};  // meter messages of an earlier opening are dropped

    std::unique_ptr<Toma> toma;
    int ultimaToma = 0;
    QTimer espera;  // the pre-roll, or a plain recording's length
    QTimer pulso;  // progress while a take plays
};
