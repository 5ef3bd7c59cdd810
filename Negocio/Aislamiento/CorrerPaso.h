#pragma once
// One capture of an insulation or office step, from opening the microphone to the values
// the step stores: levels with pink noise, levels while listening, reverberation per third
// octave, one office point or the office's background noise. The study model decides where
// the values go; this only does the signal side.
//
// Everything starts and ends on the GUI thread; building the signals and every analysis run
// on the program's own measurement threads. A cancelled capture ends at the engine's next
// check and reports the cancellation.

#include "Dominio/Aislamiento/QueSeMide.h"
#include "Negocio/Aislamiento/Capturas.h"
#include "Negocio/Aislamiento/Motor.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Pro {

// The settings a capture reads, taken once when it starts.
struct Pedido {
    Aislamiento::Captura captura = Aislamiento::Captura::escuchando;
    double duracionDelBarrido = 8;  // s
    double segundosDeRuido = 30;    // s
    double topeDeSalida = -12;      // dBFS, copied into the engine before playing
    int canal = 0;                  // zero-based output channel of loudspeaker A
    double cola = 2;                // s recorded after the reverberation sweep
    Referencia referencia;
    Decaimiento::Exigencia exigencia;
    // An office point: its distance to the source and the office noise when it started.
    double distancia = 0;
    std::optional<std::vector<double>> ruidoOctavas;
    std::optional<double> ruidoA;
};

struct Resultado {
    Aislamiento::ListaDeTercios tercios;  // levels or reverberation times
    std::optional<PuntoDeOficina> punto;
    std::vector<double> ruidoOctavas;
    std::optional<double> ruidoA;
    std::optional<Tomador::Falla> falla;
    bool cancelado = false;
};

// What a finished recording gives, analysed as `p` asks: a sweep's by its `inverso`, its
// direct sound looked for within `busqueda` seconds. A sweep captured with a jump, twice,
// or too late is refused (a failure of one attempt).
Resultado analizarCaptura(const std::vector<float>& grabacion, const Pedido& p, const std::vector<float>& inverso, double fs,
                          double busqueda);

// Seconds a capture records while listening: levels need at least 10 s.
double segundosDeEscucha(const Pedido& pedido);

class CorrerPaso : public QObject {
    Q_OBJECT
public:
    using AlTerminar = std::function<void(Resultado)>;

    explicit CorrerPaso(std::shared_ptr<Motor> motor, QObject* padre = nullptr);
    ~CorrerPaso() override;

    // Starts a capture; `avance` gets 0…1 on the GUI thread, `alTerminar` runs exactly once
    // there, never after this object is gone. False (and no call) while another one runs.
    bool correr(Pedido pedido, Tomador::Avance avance, AlTerminar alTerminar);
    void cancelar();
    bool enCurso() const { return static_cast<bool>(turno_); }

private:
    struct Turno;

    void empezar(const std::shared_ptr<Turno>& t);
    void escuchar(const std::shared_ptr<Turno>& t);
    void tocar(const std::shared_ptr<Turno>& t);
    void analizar(const std::shared_ptr<Turno>& t, Tomador::Resultado grabado);
    void terminar(const std::shared_ptr<Turno>& t, Resultado resultado);

    std::shared_ptr<Motor> motor_;
    std::shared_ptr<Turno> turno_;
    QTimer avanceDeEscucha_;
    QElapsedTimer reloj_;
};

} // namespace Pro
