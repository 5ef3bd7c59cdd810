/*
 * Carries one capture at a time from request to result: it opens the microphone, prepares a signal
 * if one is played, plays or listens, analyses the recording and reports. Signal building and
 * analysis run on the calculation pool and post their outcome back to the GUI thread. Each run has
 * its own shared turn, which every callback holds and compares with the current one, so an answer
 * that arrives after the run ended or the object died is dropped. All endings of a live run go
 * through one function, which frees the object for the next run.
 */
#include "Negocio/Aislamiento/CorrerPaso.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Oficina/OficinaAbierta.h"
#include "Negocio/Medicion/AnalisisDeToma.h"
#include "Negocio/Medicion/CorrerToma.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/DSP/MitadesAltas.h"
#include "Nucleo/Medicion/Excitacion.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Pro {

namespace {

using Aislamiento::Captura;

constexpr double kFsPorOmision = 48000;
constexpr double kColaDelRosa = 0.3;    // s
constexpr double kColaDeOficina = 2;    // s, also the office response's length
constexpr int kAvanceDeEscucha = 200;   // ms

Resultado cancelado()
{
    Resultado r;
    r.cancelado = true;
    return r;
}

Resultado fallido(const QString& texto)
{
    Resultado r;
    r.falla = Tomador::Falla::aparato(Idioma::traducir(texto));
    return r;
}

// Runs `paso` on the GUI thread; safe from a pool thread. `paso` checks there whether the
// object it reports to still exists.
template <typename F>
void alHiloPrincipal(F&& paso)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<F>(paso), Qt::QueuedConnection);
}

bool escucha(Captura c)
{
    return c == Captura::escuchando || c == Captura::ruidoDeOficina;
}

// Replaces zero, negative, infinite and NaN values, so durations and rates taken from outside are
// usable from here on.
double positivo(double v, double siNo)
{
    return std::isfinite(v) && v > 0 ? v : siNo;
}

} // namespace

double segundosDeEscucha(const Pedido& pedido)
{
    const double segundos = positivo(pedido.segundosDeRuido, 30);
    // The level capture lasts at least 10 s: a request of 4 s becomes 10, while office noise keeps
    // its 4. A request of 0 becomes 30 for both.
    return pedido.captura == Captura::escuchando ? std::max(segundos, 10.0) : segundos;
}

Resultado analizarCaptura(const std::vector<float>& grabacion, const Pedido& p, const std::vector<float>& inverso, double fs,
                          double busqueda)
{
    Resultado r;
    switch (p.captura) {
    case Captura::conRuidoRosa:
        r.tercios = calibrado(sinElPrimerSegundo(grabacion, fs), fs, p.referencia);
        break;
    case Captura::escuchando:
        r.tercios = calibrado(grabacion, fs, p.referencia);
        break;
    case Captura::reverberacion: {
        // The assignment is the test: a failure found in the recording stays in the result and
        // skips the deconvolution. The tail and search window given here must match those of the
        // call below, so that what was checked is what gets analysed.
        if ((r.falla = Medicion::revisarCaptura(grabacion, inverso, fs, busqueda, positivo(p.cola, 2))))
            break;
        const std::vector<float> ir = DSP::respuestaAlImpulso(grabacion, inverso, fs, positivo(p.cola, 2), busqueda).ir;
        r.tercios = reverberacionPorTercio(ir, fs, p.exigencia);
        break;
    }
    case Captura::puntoDeOficina: {
        if ((r.falla = Medicion::revisarCaptura(grabacion, inverso, fs, busqueda, kColaDeOficina)))
            break;
        const std::vector<float> ir = DSP::respuestaAlImpulso(grabacion, inverso, fs, kColaDeOficina, busqueda).ir;
        r.punto = puntoDeOficina(ir, fs, p.distancia, p.ruidoOctavas, p.ruidoA);
        // Replaces the whole result, so a failure carries no partial figures.
        if (!r.punto)
            r = fallido(QStringLiteral("No llegó la señal de la bocina al micrófono."));
        break;
    }
    case Captura::ruidoDeOficina:
        r.ruidoOctavas = nivelesDeOficina(grabacion, fs, p.referencia);
        // The A-weighted level is derived from the octaves just stored, so this order matters; if
        // it fails, the octaves are discarded along with it.
        r.ruidoA = OficinaAbierta::ponderarA(r.ruidoOctavas);
        if (!r.ruidoA)
            r = fallido(QStringLiteral("No se pudo medir el ruido de la oficina."));
        break;
    }
    return r;
}

// State of one run, kept alive by the callbacks and pool tasks that hold it, even past the
// object's own life. The worker fills the signal and its inverse without a lock, which works
// because the GUI thread reads them only in the step posted afterwards.
struct CorrerPaso::Turno {
    Pedido pedido;
    Tomador::Avance avance;
    AlTerminar alTerminar;
    std::atomic<bool> cancelado{false};
    bool enMotor = false;
    double fs = kFsPorOmision;
    std::vector<float> senal;
    std::vector<float> inverso;
};

CorrerPaso::CorrerPaso(std::shared_ptr<Motor> motor, QObject* padre)
    : QObject(padre)
    , motor_(std::move(motor))
{
    avanceDeEscucha_.setInterval(kAvanceDeEscucha);
}

CorrerPaso::~CorrerPaso()
{
    // Work already in the pool is not waited for; it holds the turn, and its posted step finds the
    // object gone.
    if (turno_) {
        turno_->cancelado = true;
        if (turno_->enMotor && motor_)
            motor_->cancelar();
    }
}

bool CorrerPaso::correr(Pedido pedido, Tomador::Avance avance, AlTerminar alTerminar)
{
    // A refused request returns false and its completion callback is never called.
    if (turno_ || !motor_)
        return false;
    auto t = std::make_shared<Turno>();
    t->pedido = std::move(pedido);
    t->avance = std::move(avance);
    t->alTerminar = std::move(alTerminar);
    // Set before the engine is asked, because the callback ignores any turn that is not the
    // current one.
    turno_ = t;

    // Signals are built at the microphone's rate: open it first.
    QPointer<CorrerPaso> yo(this);
    motor_->encender([yo, t](std::optional<Tomador::Falla> falla) {
        if (!yo || yo->turno_ != t)
            return;
        if (falla) {
            Resultado r;
            r.falla = falla;
            yo->terminar(t, r);
            return;
        }
        t->fs = positivo(yo->motor_->frecuencia(), kFsPorOmision);
        yo->empezar(t);
    });
    return true;
}

void CorrerPaso::cancelar()
{
    if (!turno_)
        return;
    // A local copy is needed: the finishing function takes a reference and resets the member,
    // which would otherwise release the turn while it is still in use.
    const std::shared_ptr<Turno> t = turno_;
    t->cancelado = true;
    // The engine answers at its next check; any other stage is simply left behind.
    if (t->enMotor)
        motor_->cancelar();
    else
        terminar(t, cancelado());
}

void CorrerPaso::empezar(const std::shared_ptr<Turno>& t)
{
    // Listening plays nothing, so it skips signal building.
    if (escucha(t->pedido.captura)) {
        escuchar(t);
        return;
    }
    QPointer<CorrerPaso> yo(this);
    Medicion::hilosDeCalculo().start([yo, t] {
        DSP::limpiarMitadesAltas();
        if (t->pedido.captura == Captura::conRuidoRosa)
            t->senal = ruidoRosaDeNivel(t->fs);
        else {
            const double duracion = t->pedido.duracionDelBarrido;
            t->senal = Medicion::barridoPrincipal(duracion, t->fs);
            if (!t->senal.empty())
                t->inverso = Medicion::inversoDe(t->senal, 20, 20000, duracion, t->fs);
            // Without an inverse the sweep could not be analysed, so emptying the signal lets one
            // check on the GUI thread catch both failures.
            if (t->inverso.empty())
                t->senal.clear();
        }
        alHiloPrincipal([yo, t] {
            if (!yo || yo->turno_ != t)
                return;
            if (t->senal.empty())
                yo->terminar(t, fallido(QStringLiteral("No se pudo preparar la señal de la medición.")));
            else
                yo->tocar(t);
        });
    });
}

void CorrerPaso::escuchar(const std::shared_ptr<Turno>& t)
{
    const double segundos = segundosDeEscucha(t->pedido);
    // Only the level capture shows how far it got; the office noise keeps its bar still.
    if (t->pedido.captura == Captura::escuchando) {
        reloj_.start();
        // The timer is reused between runs; without this, each level capture would add another
        // connection that keeps its old turn alive.
        avanceDeEscucha_.disconnect();
        connect(&avanceDeEscucha_, &QTimer::timeout, this, [this, t, segundos] {
            const double transcurrido = double(reloj_.elapsed()) / 1000.0;
            // Progress stops short of 1 if the engine takes longer than the requested time to
            // answer.
            if (turno_ == t && t->avance && transcurrido < segundos)
                t->avance(transcurrido / segundos);
        });
        avanceDeEscucha_.start();
    }
    t->enMotor = true;
    QPointer<CorrerPaso> yo(this);
    motor_->escuchar(segundos, [yo, t](Tomador::Resultado r) {
        if (!yo || yo->turno_ != t)
            return;
        yo->analizar(t, std::move(r));
    });
}

void CorrerPaso::tocar(const std::shared_ptr<Turno>& t)
{
    const Pedido& p = t->pedido;
    if (motor_->topeDeSalida() != p.topeDeSalida)
        motor_->ponerTopeDeSalida(p.topeDeSalida);
    // Recording continues after the signal for 0.3 s with pink noise, 2 s at an office point, and
    // the requested tail, or 2 s if unusable, for reverberation.
    const double cola = p.captura == Captura::conRuidoRosa ? kColaDelRosa
                        : p.captura == Captura::puntoDeOficina ? kColaDeOficina
                                                               : positivo(p.cola, kColaDeOficina);
    t->enMotor = true;
    QPointer<CorrerPaso> yo(this);
    auto avance = [yo, t](double a) {
        // After a cancel the engine may still report progress until it stops, and those reports
        // are withheld.
        if (yo && yo->turno_ == t && !t->cancelado && t->avance)
            t->avance(std::clamp(a, 0.0, 1.0));
    };
    // The signal is moved out and no longer available in the turn; the inverse stays, since the
    // analysis needs it.
    motor_->tomar(std::move(t->senal), p.canal, cola, avance, [yo, t](Tomador::Resultado r) {
        if (!yo || yo->turno_ != t)
            return;
        yo->analizar(t, std::move(r));
    });
}

void CorrerPaso::analizar(const std::shared_ptr<Turno>& t, Tomador::Resultado grabado)
{
    // Cleared first, so that a cancel during the analysis ends the run at once instead of asking
    // an engine that has already answered.
    t->enMotor = false;
    avanceDeEscucha_.stop();
    if (t->cancelado || grabado.cancelado) {
        terminar(t, cancelado());
        return;
    }
    if (grabado.falla) {
        Resultado r;
        r.falla = grabado.falla;
        terminar(t, r);
        return;
    }
    QPointer<CorrerPaso> yo(this);
    // The direct sound is looked for past the devices' delay, as in a take.
    const double busqueda = Medicion::ventanaDelDirecto(grabado.latencia, 0);
    Medicion::hilosDeCalculo().start([yo, t, busqueda, grabacion = std::move(grabado.grabacion)] {
        DSP::limpiarMitadesAltas();
        // The analysis is not interrupted by a cancel; its result is discarded when it reaches the
        // GUI thread.
        Resultado r = analizarCaptura(grabacion, t->pedido, t->inverso, t->fs, busqueda);
        alHiloPrincipal([yo, t, r = std::move(r)]() mutable {
            if (!yo || yo->turno_ != t)
                return;
            yo->terminar(t, t->cancelado ? cancelado() : std::move(r));
        });
    });
}

void CorrerPaso::terminar(const std::shared_ptr<Turno>& t, Resultado resultado)
{
    if (turno_ != t)
        return;
    // Released before the callback runs, so the callback can start the next capture; resetting it
    // afterwards would wipe out that new turn.
    turno_.reset();
    t->enMotor = false;
    avanceDeEscucha_.stop();
    if (t->alTerminar)
        t->alTerminar(std::move(resultado));
}

} // namespace Pro
