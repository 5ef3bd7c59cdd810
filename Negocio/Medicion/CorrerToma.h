#pragma once
// One loudspeaker's turn of a take: play the excitation while recording, turn the
// recording into an impulse response, analyse its octave bands, keep the response in
// the package and hand back the take record. The study model drives the screen, the
// retries and the storing; this only does the signal side.
//
// Everything starts and ends on the audio engine's (GUI) thread; building the signals,
// the deconvolution, the analysis and the file run on the program's own measurement threads.

#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Toma.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/Medicion/Excitacion.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Medicion {

struct PedidoDeToma {
    bool ruidoRosa = false;
    double duracion = 3;  // sweep seconds; for pink noise it sets the number of periods
    Decaimiento::Exigencia exigencia;
    // Signals already built for this run, reused across loudspeakers and attempts; when
    // missing (or built at another rate) they are built at the capture rate.
    std::shared_ptr<const Excitacion> excitacion;
    double fsDeLaExcitacion = 0;
    int canalDeSalida = 0;  // zero-based, as the audio engine counts
    qint64 posicion = 1;
    Bocina::Letra letra = Bocina::Letra::a;
    // The loudspeaker's record, when there is one: its range masks bands.
    std::optional<Bocina> bocina;
    // Package folder; empty for a project without one (no audio file is written).
    QString paquete;
    double cola = 2;  // recording tail after the signal, seconds
    // The loop's delay as last measured in the settings, seconds; 0 when never measured.
    // The recording runs this much longer, and the direct sound is looked for past it.
    double latenciaMedida = 0;
};

// How far into a take's recording the direct sound is looked for: the pre-roll, the
// longer of the devices' delay the server reported and the loop delay measured in the
// settings, and a margin for the air and for delays neither of them counts.
double ventanaDelDirecto(std::optional<double> latenciaDeLaToma, double latenciaMedida);

struct ResultadoDeToma {
    std::optional<Toma> toma;
    std::vector<Decaimiento::Banda> bandas;  // the analysis before masking
    std::optional<Tomador::Falla> falla;
    bool cancelado = false;
    bool ruidoSubio = false;  // the noise check refused the recording
    double fs = 0;            // the capture rate the take ran at
    std::shared_ptr<const Excitacion> excitacion;  // what was played, for the next turn
    bool ok() const { return toma.has_value(); }
};

// Plays one loudspeaker's turn and hands back its take. The study model drives a run
// through this; `CorrerToma` is the engine's, tests hand in a scripted one.
class Turnos {
public:
    using Avance = std::function<void(double)>;
    using AlTerminar = std::function<void(ResultadoDeToma)>;
    // Runs on the GUI thread with the recording, the rate and the second at which the
    // signal is heard in the recording; true refuses the take.
    using RuidoSubio = std::function<bool(const std::vector<float>&, double fs, double seOye)>;

    virtual ~Turnos() = default;
    virtual void setRuidoSubio(RuidoSubio comprobar) = 0;
    // Starts one turn; `alTerminar` runs exactly once on the GUI thread, never after
    // this object is gone. False (and no call) while another turn runs.
    virtual bool correr(PedidoDeToma pedido, Avance avance, AlTerminar alTerminar) = 0;
    // Asks the turn under way to stop. Before its recording is in, it ends cancelled
    // with nothing kept; a recording already received is still analysed and its take
    // handed back, marked cancelled.
    virtual void cancelar() = 0;
    virtual bool enCurso() const = 0;
    // Seconds the signal of the turn under way lasts; 0 until it is built.
    virtual double segundosDeSenal() const = 0;
};

// Copies the eight analysed bands into a take record.
Toma tomaDeBandas(const std::vector<Decaimiento::Banda>& bandas, qint64 posicion, Bocina::Letra letra);
// Bands outside a loudspeaker's range stop counting, with the reason; their figures stay.
void enmascararPorRango(Toma& toma, const Bocina& bocina);
// True when some band still counts.
bool algunaValida(const Toma& toma);

class CorrerToma : public QObject, public Turnos {
    Q_OBJECT
public:
    explicit CorrerToma(Tomador& tomador, QObject* padre = nullptr);
    ~CorrerToma() override;

    void setRuidoSubio(RuidoSubio comprobar) override { ruidoSubio_ = std::move(comprobar); }
    bool correr(PedidoDeToma pedido, Avance avance, AlTerminar alTerminar) override;
    void cancelar() override;
    bool enCurso() const override { return static_cast<bool>(turno); }
    double segundosDeSenal() const override;

private:
    struct Turno;

    void grabar(std::shared_ptr<Turno> t);
    void procesar(std::shared_ptr<Turno> t, Tomador::Resultado grabado);
    void terminar(const std::shared_ptr<Turno>& t, ResultadoDeToma resultado);

    QPointer<Tomador> tomador;
    RuidoSubio ruidoSubio_;
    std::shared_ptr<Turno> turno;
};

} // namespace Medicion
