/*
 * Plays a measurement signal on one channel of an output while it records an input, through
 * PulseAudio streams served by one threaded main loop. Opening either stream is asynchronous:
 * connect to the server, look the device up, create the stream, then answer through the caller's
 * callback. Captured audio is cut into blocks that feed the recorder and the meter, while the
 * output plays silence until the signal is started. The input should be open first, because the
 * output takes its rate from it and the frame counters of both are compared. Stream objects are
 * replaced only with the loop locked, and a generation number per direction discards answers to
 * requests that a later open or close has overtaken.
 */
#include "Nucleo/Audio/MotorDeAudio.h"

#include "Nucleo/Audio/Medidor.h"
#include "Nucleo/Audio/Troceador.h"

#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>

namespace {

// Both streams carry 32-bit floats, so a frame takes this many bytes per channel: 8 for stereo.
constexpr std::size_t kBytesPorMuestra = sizeof(float);

QString textoDeError(int codigo)
{
    return QString::fromUtf8(pa_strerror(codigo));
}

// Takes the context's latest error, so it has to be called before another operation on that
// context can replace it. A null context reads as a refused connection.
QString errorDel(pa_context* contexto)
{
    return textoDeError(contexto ? pa_context_errno(contexto) : PA_ERR_CONNECTIONREFUSED);
}

// A lookup whose callback may be called with the record and then again at its end.
template <class Info>
struct Busqueda {
    // Called once per lookup, with the record or with null when there is none. The record belongs
    // to the server library and is valid only during the call.
    std::function<void(const Info*)> alEncontrar;
    bool hecha = false;

    // The lookup lives on the heap and frees itself here. A device that exists gives two calls:
    // fin 0 with the record, then a positive fin that deletes. A name that is not found gives a
    // single call with a negative fin, which reports null and deletes.
    static void responder(pa_context*, const Info* info, int fin, void* datos)
    {
        auto* b = static_cast<Busqueda*>(datos);
        if (fin == 0 && info) {
            if (!b->hecha) {
                b->hecha = true;
                b->alEncontrar(info);
            }
            return;
        }
        if (!b->hecha)
            b->alEncontrar(nullptr);
        delete b;
    }
};

// Rounds to the nearest frame: 20000 µs at 48000 Hz give 960 frames.
std::int64_t cuadrosDe(double microsegundos, double frecuencia)
{
    return std::int64_t(std::llround(microsegundos * frecuencia / 1e6));
}

// Seconds of the signal written ahead into the server once it plays: the program's own
// threads may stall this long (a busy machine) without the output running dry.
constexpr double kColaDelBarrido = 2.0;
// The smallest request the server makes for more output, and so the device buffer it keeps.
constexpr double kPedidoMinimo = 0.05;
// How often the audio thread asks the server for fresh counters while the signal is due.
constexpr pa_usec_t kCadaLectura = 100 * 1000;

// On the loop's own thread: a low real-time priority where the system grants it, else a
// higher share of the processor; where neither is allowed it runs as it was.
void elevarPrioridad(pa_threaded_mainloop*, void*)
{
    // Zero as the process id means the calling thread on Linux, so this has to run on the loop's
    // thread itself. The reset flag keeps children of this thread from inheriting the real-time
    // priority.
    sched_param p{};
    p.sched_priority = std::max(sched_get_priority_min(SCHED_RR), 5);
    if (sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &p) == 0)
        return;
    // On Linux a thread id here changes the nice value of that thread alone and leaves the rest of
    // the program as it was.
    setpriority(PRIO_PROCESS, id_t(gettid()), -10);
}

// The newest reading of the streams' counters, written by the audio thread and read by
// another without a lock: a reader that met a write under way reads again.
class DesfasePublicado {
public:
    void poner(std::optional<MotorDeAudio::Desfase> d);
    std::optional<MotorDeAudio::Desfase> leer() const;

private:
    // Even while the fields are at rest, odd while they are being written. Each write adds two.
    std::atomic<std::uint64_t> version{0};
    std::atomic<bool> hay{false};
    std::atomic<std::int64_t> llegada{0};
    std::atomic<std::int64_t> latencia{0};
};

// Allows one writer at a time. The callers keep to that because the stream callbacks and
// `arrancarSalida` both run with the loop locked.
void DesfasePublicado::poner(std::optional<MotorDeAudio::Desfase> d)
{
    const std::uint64_t v = version.load(std::memory_order_relaxed);
    // Odd from here on. With version 4 at rest, the write passes through 5 and ends at 6, so a
    // reader that began at 4 sees the change and tries again.
    version.store(v + 1, std::memory_order_relaxed);
    // Keeps the odd version ahead of the field writes: a reader that picks up any new value is
    // then sure to notice that the version moved.
    std::atomic_thread_fence(std::memory_order_release);
    hay.store(d.has_value(), std::memory_order_relaxed);
    llegada.store(d ? d->llegada : 0, std::memory_order_relaxed);
    latencia.store(d ? d->latencia : 0, std::memory_order_relaxed);
    // The release pairs with the reader's acquiring load: whoever sees this even version also sees
    // the three fields written before it.
    version.store(v + 2, std::memory_order_release);
}

// Copies the fields between two looks at the version and accepts them only if it was even and did
// not change. It spins instead of blocking, which stays brief because a write is just a few
// stores.
std::optional<MotorDeAudio::Desfase> DesfasePublicado::leer() const
{
    for (;;) {
        const std::uint64_t antes = version.load(std::memory_order_acquire);
        if (antes % 2 != 0)
            continue;
        const bool h = hay.load(std::memory_order_relaxed);
        const MotorDeAudio::Desfase d{llegada.load(std::memory_order_relaxed), latencia.load(std::memory_order_relaxed)};
        // Stops the field loads from sliding past the second look at the version, which would let
        // a mixed pair of values through.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (version.load(std::memory_order_relaxed) == antes)
            return h ? std::optional(d) : std::nullopt;
    }
}


} // namespace

// One capture stream with what its callbacks need. It holds a plain pointer to the stream and has
// no destructor of its own, so `soltarEntrada` must release the stream before the record goes.
struct MotorDeAudio::Entrada {
    MotorDeAudio* motor = nullptr;
    pa_stream* flujo = nullptr;
    FormatoDeEntrada formato;
    std::unique_ptr<Troceador> troceador;
    AlAbrirEntrada listo;
    bool abierta = false;
};

struct MotorDeAudio::SalidaAbierta {
    MotorDeAudio* motor = nullptr;
    pa_stream* flujo = nullptr;
    // The name the server gave, so that a caller who asked for the default output learns which
    // device was opened.
    QString nombre;
    int canales = 0;
    int canal = 0;
    float ganancia = 1;
    Senal senal;  // never null
    // Counts silence as well as signal, from the moment the stream opened.
    std::int64_t posicion = 0;  // frames handed to the server
    bool sonar = false;  // silence until the signal is due
    std::int64_t inicioSenal = 0;  // the stream frame that carries the signal's first sample
    AlAbrirSalida listo;
    bool abierta = false;
    // Written by the audio thread and read by the GUI thread without the loop's lock while
    // the signal plays: this record is only replaced while no take plays.
    std::atomic<int> huecosAntes{0}, huecosDurante{0}, huecosDespues{0};  // times the server ran dry
    DesfasePublicado desfase;
    pa_usec_t ultimoPedidoDeTiempos = 0;  // on the loop's clock
};

// `bucle` stays null when the loop cannot be created or started, and the methods that use the loop
// test for that. The priority change is handed to the loop because it acts on whichever thread
// runs it.
MotorDeAudio::MotorDeAudio()
{
    bucle = pa_threaded_mainloop_new();
    if (bucle && pa_threaded_mainloop_start(bucle) < 0) {
        pa_threaded_mainloop_free(bucle);
        bucle = nullptr;
    }
    if (bucle) {
        pa_threaded_mainloop_lock(bucle);
        pa_threaded_mainloop_once_unlocked(bucle, &elevarPrioridad, nullptr);
        pa_threaded_mainloop_unlock(bucle);
    }
}

// The streams go first, while the loop still runs, since closing them takes its lock. Stopping the
// loop ends its thread, and must be done without the lock held. After that no callback can run, so
// the context is released without locking.
MotorDeAudio::~MotorDeAudio()
{
    if (!bucle)
        return;
    cerrarSalida();
    cerrarEntrada();
    pa_threaded_mainloop_stop(bucle);
    if (contexto) {
        pa_context_set_state_callback(contexto, nullptr, nullptr);
        pa_context_disconnect(contexto);
        pa_context_unref(contexto);
    }
    pa_threaded_mainloop_free(bucle);
}

// Runs `accion` with a ready connection (or with none when the server cannot be
// reached). Called with the loop locked.
void MotorDeAudio::conContexto(std::function<void(pa_context*)> accion)
{
    if (!bucle) {
        accion(nullptr);
        return;
    }
    // A ready connection runs the action at once, one still being made queues it, and a dead one
    // is dropped so that a new one can be started below.
    if (contexto) {
        const auto estado = pa_context_get_state(contexto);
        if (estado == PA_CONTEXT_READY) {
            accion(contexto);
            return;
        }
        if (PA_CONTEXT_IS_GOOD(estado)) {
            esperando.push_back(std::move(accion));
            return;
        }
        // A connection that died (the server restarted) is replaced.
        pa_context_set_state_callback(contexto, nullptr, nullptr);
        pa_context_unref(contexto);
        contexto = nullptr;
    }
    contexto = pa_context_new(pa_threaded_mainloop_get_api(bucle), "Quilvano");
    if (!contexto) {
        accion(nullptr);
        return;
    }
    // Queued before connecting, because the state callback answers whatever is in the list at that
    // moment.
    esperando.push_back(std::move(accion));
    pa_context_set_state_callback(contexto, &MotorDeAudio::alCambiarContexto, this);
    // Connects to the default server without starting one if none runs. When the call itself fails
    // the state is not a good one, so calling the handler by hand answers the waiting actions with
    // null.
    if (pa_context_connect(contexto, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        alCambiarContexto(contexto, this);
}

// Passes over the intermediate states and answers the waiting actions once the connection is ready
// or has failed. It also runs when a ready connection dies later; the list is normally empty by
// then and nothing happens.
void MotorDeAudio::alCambiarContexto(pa_context* contexto, void* datos)
{
    auto* motor = static_cast<MotorDeAudio*>(datos);
    const auto estado = pa_context_get_state(contexto);
    if (estado != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(estado))
        return;
    // Taken out of the member first, so an action that calls `conContexto` again can add to the
    // list without disturbing this loop.
    auto acciones = std::move(motor->esperando);
    motor->esperando.clear();
    for (auto& accion : acciones)
        accion(estado == PA_CONTEXT_READY ? contexto : nullptr);
}

// Returns before the device is open. `listo` normally runs on the loop's thread, but an early
// failure can call it on the caller's thread before this returns. A request overtaken by a later
// open or close gets no answer.
void MotorDeAudio::abrirEntrada(const QString& nombre, AlAbrirEntrada listo)
{
    if (!bucle) {
        listo(Error{Error::Tipo::sinServidor, textoDeError(PA_ERR_INTERNAL)}, {});
        return;
    }
    pa_threaded_mainloop_lock(bucle);
    // Suppose two opens follow each other as 1 and 2: when the lookup of the first answers, 1 no
    // longer equals the member and its result is dropped.
    const int generacion = ++generacionEntrada;
    // Captured by value below, so the bytes outlive this call while the action waits for a
    // connection.
    const QByteArray nombreUtf8 = nombre.toUtf8();
    conContexto([this, generacion, nombreUtf8, listo](pa_context* c) {
        if (!c) {
            // There is no context in `c` here, so the reason is read from the member, which may be
            // null as well.
            listo(Error{Error::Tipo::sinServidor, errorDel(contexto)}, {});
            return;
        }
        auto* busqueda = new Busqueda<pa_source_info>;
        busqueda->alEncontrar = [this, generacion, listo, c](const pa_source_info* info) {
            if (generacion != generacionEntrada)
                return;
            if (!info) {
                listo(Error{Error::Tipo::sinAparato, errorDel(c)}, {});
                return;
            }
            auto e = std::make_unique<Entrada>();
            e->motor = this;
            e->formato = {double(info->sample_spec.rate), int(info->sample_spec.channels)};
            e->listo = listo;
            // Keeps the source's own rate and channel count and asks only for floats, so the frame
            // counts here are the device's.
            const pa_sample_spec formato{PA_SAMPLE_FLOAT32LE, info->sample_spec.rate, info->sample_spec.channels};
            e->flujo = pa_stream_new(c, "Micrófono de medición", &formato, &info->channel_map);
            if (!e->flujo) {
                listo(Error{Error::Tipo::noArranco, errorDel(c)}, {});
                return;
            }
            // Stays valid after the record is moved into `entrada`: the move hands over ownership
            // but the object keeps its address.
            Entrada* ep = e.get();
            e->troceador = std::make_unique<Troceador>(
                Medidor::kBloque, formato.channels, [this, ep](const float* datos, int cuadros, std::int64_t primero) {
                    bloqueDeEntrada(datos, cuadros, ep->troceador->canales(), primero);
                });
            // The first ready state answers the caller. A failure before that goes to `listo`, a
            // failure after it to `alPerderEntrada`. The record is not freed here, as this
            // callback is still using its stream.
            pa_stream_set_state_callback(
                e->flujo,
                [](pa_stream* s, void* d) {
                    auto* ent = static_cast<Entrada*>(d);
                    const auto estado = pa_stream_get_state(s);
                    if (estado == PA_STREAM_READY && !ent->abierta) {
                        ent->abierta = true;
                        ent->listo(std::nullopt, ent->formato);
                    } else if (estado == PA_STREAM_FAILED || estado == PA_STREAM_TERMINATED) {
                        const QString detalle = errorDel(pa_stream_get_context(s));
                        if (ent->abierta) {
                            ent->abierta = false;
                            if (ent->motor->alPerderEntrada)
                                ent->motor->alPerderEntrada(detalle);
                        } else {
                            ent->abierta = true;  // reported once
                            ent->listo(Error{Error::Tipo::noArranco, detalle}, {});
                        }
                    }
                },
                ep);
            pa_stream_set_read_callback(
                e->flujo,
                [](pa_stream* s, size_t, void* d) {
                    auto* ent = static_cast<Entrada*>(d);
                    const std::size_t porCuadro = kBytesPorMuestra * std::size_t(ent->troceador->canales());
                    // Empties everything that has arrived, since one call may stand for several
                    // fragments.
                    while (pa_stream_readable_size(s) > 0) {
                        const void* datos = nullptr;
                        size_t bytes = 0;
                        // Zero bytes means the buffer is empty, and then nothing may be dropped.
                        if (pa_stream_peek(s, &datos, &bytes) < 0 || bytes == 0)
                            break;
                        // Null data with a size is a hole in the capture. It is filled with
                        // silence of the same length, otherwise every later frame number would
                        // fall behind the device.
                        if (datos)
                            ent->troceador->agregar(static_cast<const float*>(datos), bytes / porCuadro);
                        else
                            ent->troceador->agregarSilencio(bytes / porCuadro);
                        // Only after the samples have been used: the pointer from the peek is
                        // valid until the drop.
                        pa_stream_drop(s);
                    }
                    // Beside every capture block, while the signal is due: a fresh reading of
                    // both streams' counters for the GUI thread.
                    MotorDeAudio* motor = ent->motor;
                    // Called on the spot; being a lambda, its early returns skip only the reading
                    // of the counters.
                    [&entrada = motor->entrada, &salida = motor->salida] {
                        if (!(entrada && salida && entrada->abierta && salida->abierta && salida->sonar))
                            return;
                        // Null until the first timing answer has come from the server.
                        const pa_timing_info* deSalida = pa_stream_get_timing_info(salida->flujo);
                        const pa_timing_info* deEntrada = pa_stream_get_timing_info(entrada->flujo);
                        // One rate serves both counters, which holds as long as the output was
                        // opened at this input's rate.
                        const double fs = entrada->formato.frecuencia;
                        if (deSalida && deEntrada && !deSalida->read_index_corrupt && !deEntrada->write_index_corrupt) {
                            // The frame counters of both streams: frames the output device has taken
                            // and frames the input device has given, each where the server last saw it,
                            // carried forward to one common moment.
                            const double porCuadroSalida = double(kBytesPorMuestra) * salida->canales;
                            const double porCuadroEntrada = double(kBytesPorMuestra) * entrada->troceador->canales();
                            const double enSalida = double(pa_timeval_load(&deSalida->timestamp));
                            const double enEntrada = double(pa_timeval_load(&deEntrada->timestamp));
                            // The later of the two timestamps, so that both counters are carried
                            // forward and neither is taken back.
                            const double ahora = std::max(enSalida, enEntrada);
                            // The index counts bytes: 768000 on a stereo stream are 96000 frames.
                            // It is advanced only while the device is taking samples, because a
                            // stalled output stands still.
                            double tomados = double(deSalida->read_index) / porCuadroSalida;
                            if (deSalida->playing)
                                tomados += (ahora - enSalida) * fs / 1e6;
                            // Capture is taken to run on steadily: a reading 10000 µs older than
                            // the common moment gains 480 frames at 48 kHz.
                            const double dados = double(deEntrada->write_index) / porCuadroEntrada + (ahora - enEntrada) * fs / 1e6;
                            Desfase d;
                            d.latencia = cuadrosDe(double(deSalida->sink_usec) + double(deEntrada->source_usec), fs);
                            // The capture frame in which the signal's first sample is expected. If
                            // the input has given 2000 frames more than the output took, the
                            // signal starts at output frame 96000 and the latency is 1920 frames,
                            // that is 2000 + 96000 + 1920 = 99920.
                            d.llegada = std::int64_t(std::llround(dados - tomados)) + salida->inicioSenal + d.latencia;
                            salida->desfase.poner(d);
                        }
                        const pa_usec_t ahora = pa_rtclock_now();
                        if (ahora - salida->ultimoPedidoDeTiempos < kCadaLectura)
                            return;
                        // The requests below are answered later, so their figures serve a
                        // following block, not this one. Dropping the operation handle does not
                        // cancel the request.
                        salida->ultimoPedidoDeTiempos = ahora;
                        if (pa_operation* op = pa_stream_update_timing_info(salida->flujo, nullptr, nullptr))
                            pa_operation_unref(op);
                        if (pa_operation* op = pa_stream_update_timing_info(entrada->flujo, nullptr, nullptr))
                            pa_operation_unref(op);
                    }();
                },
                ep);
            // A value of −1 leaves the choice to the server. Only the fragment size is set, to 20
            // ms, so that captured sound arrives in small steps: 3840 bytes for one channel at 48
            // kHz.
            pa_buffer_attr atributos;
            atributos.maxlength = std::uint32_t(-1);
            atributos.tlength = std::uint32_t(-1);
            atributos.prebuf = std::uint32_t(-1);
            atributos.minreq = std::uint32_t(-1);
            atributos.fragsize = std::uint32_t(pa_usec_to_bytes(20 * 1000, &formato));
            // The stream is tied to its device: were it moved to another one, the counters would
            // no longer describe the same clock and latency.
            const auto banderas = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE
                                                    | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
            // On failure the new stream is released by hand, and an input that was already open
            // stays in place.
            if (pa_stream_connect_record(e->flujo, info->name, &atributos, banderas) < 0) {
                pa_stream_unref(e->flujo);
                listo(Error{Error::Tipo::noArranco, errorDel(c)}, {});
                return;
            }
            // The old stream goes only once the new one is connecting. The reset of `captados`
            // cannot wipe out a count of the new stream, whose callbacks need the loop that is
            // busy here.
            soltarEntrada();
            entrada = std::move(e);
        };
        pa_operation* op =
            pa_context_get_source_info_by_name(c, nombreUtf8.constData(), &Busqueda<pa_source_info>::responder, busqueda);
        // Without an operation the callback will not come, so the lookup is answered and freed
        // here.
        if (op)
            pa_operation_unref(op);
        else {
            busqueda->alEncontrar(nullptr);
            delete busqueda;
        }
    });
    pa_threaded_mainloop_unlock(bucle);
}

void MotorDeAudio::cerrarEntrada()
{
    if (!bucle)
        return;
    pa_threaded_mainloop_lock(bucle);
    // Also cancels an open whose lookup is still on its way; otherwise it would bring the input
    // back after the close.
    ++generacionEntrada;
    soltarEntrada();
    pa_threaded_mainloop_unlock(bucle);
}

// Needs the loop locked. The callbacks come off before the disconnect, so that a deliberate close
// is not reported as a lost input.
void MotorDeAudio::soltarEntrada()
{
    if (!entrada)
        return;
    pa_stream_set_state_callback(entrada->flujo, nullptr, nullptr);
    pa_stream_set_read_callback(entrada->flujo, nullptr, nullptr);
    pa_stream_disconnect(entrada->flujo);
    pa_stream_unref(entrada->flujo);
    entrada.reset();
    // The next stream numbers its frames from 0: a count left from this one would hold a
    // take waiting for sound until the new stream caught up with it.
    captados.store(0);
}

void MotorDeAudio::bloqueDeEntrada(const float* datos, int cuadros, int canales, std::int64_t primero)
{
    // The number of the frame after this block: a block of 2048 starting at 4096 publishes 6144.
    captados.store(primero + cuadros);
    // Read once, so the whole block uses one channel even if the choice changes meanwhile.
    const int c = Medidor::canalEfectivo(canal.load(std::memory_order_relaxed), canales);
    const auto muestra = [&](int j) { return datos[std::size_t(j) * std::size_t(canales) + std::size_t(c)]; };
    bool finitas = true;
    // Looks only at the chosen channel, so a bad sample in another one does not spoil the take.
    for (int j = 0; j < cuadros && finitas; ++j)
        finitas = std::isfinite(muestra(j));
    grabadora.anadir(datos, cuadros, canales, c, primero, finitas);
    // A block with a NaN or ∞ is not metered, since it would make the level meaningless; the
    // recorder has already been told of it.
    if (finitas && alMedir) {
        const auto medida = Medidor::medir(datos, std::size_t(cuadros), canales, c);
        alMedir(medida.nivel, medida.pico);
    }
}

void MotorDeAudio::abrirSalida(const std::optional<QString>& nombre, int canalDeSalida, Senal senal, float ganancia,
                               AlAbrirSalida listo)
{
    if (!bucle) {
        listo(Error{Error::Tipo::sinServidor, textoDeError(PA_ERR_INTERNAL)}, {});
        return;
    }
    pa_threaded_mainloop_lock(bucle);
    const int generacion = ++generacionSalida;
    // Read at the moment of the call, so an input whose opening has not finished yet does not
    // count and 48000 is used.
    const double frecuencia = entrada ? entrada->formato.frecuencia : 48000.0;
    // An empty signal in place of null lets the callbacks use it without a test; such an output
    // plays nothing but silence.
    if (!senal)
        senal = std::make_shared<const std::vector<float>>();

    // Shared by both ways of naming the output: the name the caller gave and the default the
    // server reports.
    auto abrirEn = [this, generacion, canalDeSalida, senal, ganancia, listo, frecuencia](
                       pa_context* c, const QByteArray& sumidero) {
        auto* busqueda = new Busqueda<pa_sink_info>;
        busqueda->alEncontrar = [=, this](const pa_sink_info* info) {
            if (generacion != generacionSalida)
                return;
            if (!info) {
                listo(Error{Error::Tipo::sinAparato, errorDel(c)}, {});
                return;
            }
            const int canales = info->sample_spec.channels;
            // Channels count from 0, so a stereo device accepts 0 and 1. The error carries the
            // device's count.
            if (canalDeSalida < 0 || canalDeSalida >= canales) {
                listo(Error{Error::Tipo::sinCanal, QString(), canales}, {});
                return;
            }
            auto s = std::make_unique<SalidaAbierta>();
            s->motor = this;
            s->nombre = QString::fromUtf8(info->name);
            s->canales = canales;
            s->canal = canalDeSalida;
            s->ganancia = ganancia;
            s->senal = senal;
            s->listo = listo;
            // The server converts from the input's rate, so input and output frames count alike.
            const pa_sample_spec formato{PA_SAMPLE_FLOAT32LE, std::uint32_t(frecuencia), info->sample_spec.channels};
            s->flujo = pa_stream_new(c, "Señal de medición", &formato, &info->channel_map);
            if (!s->flujo) {
                listo(Error{Error::Tipo::noArranco, errorDel(c)}, {});
                return;
            }
            SalidaAbierta* sp = s.get();
            pa_stream_set_state_callback(
                s->flujo,
                [](pa_stream* f, void* d) {
                    auto* sal = static_cast<SalidaAbierta*>(d);
                    const auto estado = pa_stream_get_state(f);
                    if (estado == PA_STREAM_READY && !sal->abierta) {
                        sal->abierta = true;
                        sal->listo(std::nullopt, Salida{sal->nombre, sal->canales});
                    } else if (estado == PA_STREAM_FAILED || estado == PA_STREAM_TERMINATED) {
                        const QString detalle = errorDel(pa_stream_get_context(f));
                        if (sal->abierta) {
                            sal->abierta = false;
                            if (sal->motor->alPerderSalida)
                                sal->motor->alPerderSalida(detalle);
                        } else {
                            sal->abierta = true;
                            sal->listo(Error{Error::Tipo::noArranco, detalle}, {});
                        }
                    }
                },
                sp);
            // Answers each request in full, with silence or signal, so the stream keeps running
            // before the signal and after its end.
            pa_stream_set_write_callback(
                s->flujo,
                [](pa_stream* f, size_t, void* d) {
                    auto* sal = static_cast<SalidaAbierta*>(d);
    // Everything the server asks for, in as many blocks as its memory pool hands out.
    const std::size_t porCuadro = kBytesPorMuestra * std::size_t(sal->canales);
    const std::vector<float>& senal = *sal->senal;
    const auto n = std::int64_t(senal.size());
    // The size −1 is the library's error value, and less than one whole frame cannot be written.
    for (std::size_t pedido = pa_stream_writable_size(f); pedido != std::size_t(-1) && pedido >= porCuadro;) {
        void* destino = nullptr;
        size_t tamano = pedido;
        if (pa_stream_begin_write(f, &destino, &tamano) < 0 || !destino)
            return;
        // The server may offer a block smaller or larger than asked, so the smaller size counts,
        // cut to whole frames.
        const std::size_t cuadros = std::min(tamano, pedido) / porCuadro;
        if (cuadros == 0) {
            // A block that was begun has to be given back if nothing is written to it.
            pa_stream_cancel_write(f);
            return;
        }
        auto* salida = static_cast<float*>(destino);
        for (std::size_t j = 0; j < cuadros; ++j) {
            // Position within the signal: with the start at frame 96000 and 98400 already handed
            // over, j = 10 reads sample 2410. Before the start `inicioSenal` is 0 and p can
            // already look valid, which is why `sonar` is tested too.
            const std::int64_t p = sal->posicion + std::int64_t(j) - sal->inicioSenal;
            const bool suena = sal->sonar && p >= 0 && p < n;
            for (int i = 0; i < sal->canales; ++i)
                salida[j * std::size_t(sal->canales) + std::size_t(i)] =
                    (suena && i == sal->canal) ? sal->ganancia * senal[std::size_t(p)] : 0.0f;
        }
        sal->posicion += std::int64_t(cuadros);
        if (pa_stream_write(f, destino, cuadros * porCuadro, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        pedido -= cuadros * porCuadro;
    }
                },
                sp);
            pa_stream_set_underflow_callback(
                s->flujo,
                [](pa_stream* f, void* d) {
                    // Where the server ran dry says whether the gap fell before, inside
                    // or after the signal.
                    auto* sal = static_cast<SalidaAbierta*>(d);
                    // Running dry before the signal has been started does no harm to a take and is
                    // not counted.
                    if (!sal->sonar)
                        return;
                    // The index is in bytes. When it is negative the place is unknown, and the
                    // last frame handed over stands in for it.
                    const std::int64_t indice = pa_stream_get_underflow_index(f);
                    const std::int64_t cuadro =
                        indice < 0 ? sal->posicion
                                   : indice / std::int64_t(kBytesPorMuestra * std::size_t(sal->canales));
                    // How much of the signal had been supplied when the output ran dry. For a
                    // signal of 480000 frames, 0 or less counts as before, 1 to 479999 as during,
                    // and 480000 or more as after.
                    const std::int64_t escrito = cuadro - sal->inicioSenal;
                    SalidaAbierta* m = sal;
                    if (escrito <= 0)
                        ++m->huecosAntes;
                    else if (escrito < std::int64_t(sal->senal->size()))
                        ++m->huecosDurante;
                    else
                        ++m->huecosDespues;
                },
                sp);
            pa_buffer_attr atributos;
            atributos.maxlength = std::uint32_t(-1);
            // Short while only silence plays, so the signal starts soon; `arrancarSalida`
            // deepens it. The delay is measured either way.
            atributos.tlength = std::uint32_t(pa_usec_to_bytes(pa_usec_t(kColaDeSalida * 1e6), &formato));
            atributos.prebuf = std::uint32_t(-1);
            atributos.minreq = std::uint32_t(pa_usec_to_bytes(pa_usec_t(kPedidoMinimo * 1e6), &formato));
            atributos.fragsize = std::uint32_t(-1);
            // Early requests keep the device's own buffer at the minimum request, whatever
            // the queue: a deep queue then lives in the server's stream buffer, not in the
            // device, which keeps taking small blocks at an even pace.
            const auto banderas =
                pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_EARLY_REQUESTS | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE
                                  | PA_STREAM_NO_REMIX_CHANNELS);
            // The null volume leaves the level to the server. If the call fails, the output that
            // was open before remains.
            if (pa_stream_connect_playback(s->flujo, info->name, &atributos, banderas, nullptr, nullptr) < 0) {
                pa_stream_unref(s->flujo);
                listo(Error{Error::Tipo::noArranco, errorDel(c)}, {});
                return;
            }
            soltarSalida();
            salida = std::move(s);
        };
        pa_operation* op =
            pa_context_get_sink_info_by_name(c, sumidero.constData(), &Busqueda<pa_sink_info>::responder, busqueda);
        if (op)
            pa_operation_unref(op);
        else {
            busqueda->alEncontrar(nullptr);
            delete busqueda;
        }
    };

    conContexto([this, nombre, listo, abrirEn, generacion](pa_context* c) {
        if (!c) {
            listo(Error{Error::Tipo::sinServidor, errorDel(contexto)}, {});
            return;
        }
        if (nombre) {
            abrirEn(c, nombre->toUtf8());
            return;
        }
        struct Pedido {
            std::function<void(const pa_server_info*)> responder;
        };
        // The server information arrives in a single call, so this request is freed right there,
        // without the end call a device lookup has.
        auto* pedido = new Pedido;
        pedido->responder = [this, c, listo, abrirEn, generacion](const pa_server_info* info) {
            if (generacion != generacionSalida)
                return;
            // A server can be running and still have no default output, so this is told apart from
            // a missing device.
            if (!info || !info->default_sink_name || !*info->default_sink_name) {
                listo(Error{Error::Tipo::sinSalidaPorOmision, errorDel(c)}, {});
                return;
            }
            // The name is copied because the record does not outlive this callback, and a second
            // lookup still has to be made with it.
            abrirEn(c, QByteArray(info->default_sink_name));
        };
        pa_operation* op = pa_context_get_server_info(
            c,
            [](pa_context*, const pa_server_info* info, void* d) {
                auto* p = static_cast<Pedido*>(d);
                p->responder(info);
                delete p;
            },
            pedido);
        if (op)
            pa_operation_unref(op);
        else {
            pedido->responder(nullptr);
            delete pedido;
        }
    });
    pa_threaded_mainloop_unlock(bucle);
}

// Starts the signal on an output that is already open and returns false otherwise. Calling it
// again plays the signal anew from its first sample, with gap counts and reading reset.
bool MotorDeAudio::arrancarSalida()
{
    if (!bucle)
        return false;
    pa_threaded_mainloop_lock(bucle);
    const bool abierta = salida && salida->abierta;
    if (abierta) {
        // The stream has played silence since it opened; the signal follows what is queued.
        salida->inicioSenal = salida->posicion;
        salida->sonar = true;
        // Where the capture stood when the signal was started; 0 without an input.
        alArrancar = entrada ? entrada->troceador->cuadrosRecibidos() : 0;
        salida->huecosAntes = 0;
        salida->huecosDurante = 0;
        salida->huecosDespues = 0;
        // Clears the reading of an earlier run, so `medirDesfase` returns nothing until one for
        // this start exists.
        salida->desfase.poner(std::nullopt);
        // Zero makes the next capture block ask for fresh counters at once, without waiting out
        // the interval.
        salida->ultimoPedidoDeTiempos = 0;
        // The signal is known in full: the server is asked for a deep queue of it, which it
        // fills at once, so a stall of this program no longer starves the output.
        if (const pa_buffer_attr* actual = pa_stream_get_buffer_attr(salida->flujo)) {
            // A copy of the values in force with only the target length changed: two seconds of
            // stereo at 48 kHz are 96000 frames, or 768000 bytes.
            pa_buffer_attr honda = *actual;
            const pa_sample_spec* formato = pa_stream_get_sample_spec(salida->flujo);
            honda.tlength = std::uint32_t(pa_usec_to_bytes(pa_usec_t(kColaDelBarrido * 1e6), formato));
            // The server's next request asks for the new room.
            if (pa_operation* op = pa_stream_set_buffer_attr(salida->flujo, &honda, nullptr, nullptr))
                pa_operation_unref(op);
        }
    }
    pa_threaded_mainloop_unlock(bucle);
    return abierta;
}

void MotorDeAudio::cerrarSalida()
{
    if (!bucle)
        return;
    pa_threaded_mainloop_lock(bucle);
    // An open still under way is dropped by this, as in `cerrarEntrada`.
    ++generacionSalida;
    soltarSalida();
    pa_threaded_mainloop_unlock(bucle);
}

// Needs the loop locked. The write callback also has to be off before the record is freed, because
// it reads the signal through it.
void MotorDeAudio::soltarSalida()
{
    if (!salida)
        return;
    pa_stream_set_state_callback(salida->flujo, nullptr, nullptr);
    pa_stream_set_write_callback(salida->flujo, nullptr, nullptr);
    pa_stream_set_underflow_callback(salida->flujo, nullptr, nullptr);
    pa_stream_disconnect(salida->flujo);
    pa_stream_unref(salida->flujo);
    salida.reset();
}

std::optional<MotorDeAudio::Desfase> MotorDeAudio::medirDesfase()
{
    // The GUI thread reads what the audio thread last took, without waiting on it.
    return salida ? salida->desfase.leer() : std::nullopt;
}

// Touches only the recorder, under the recorder's own lock; samples come in only while an input is
// open.
void MotorDeAudio::empezarAGrabar()
{
    grabadora.empezar();
}

// Three separate loads, so a gap that falls between them may show in one count and not yet in
// another. All zero without an output.
MotorDeAudio::Huecos MotorDeAudio::huecosDeSalida()
{
    if (!salida)
        return {};
    return {salida->huecosAntes.load(), salida->huecosDurante.load(), salida->huecosDespues.load()};
}

// Ends the take but leaves both streams running; the samples are moved out, so a second call
// returns none.
MotorDeAudio::Grabado MotorDeAudio::terminarDeGrabar()
{
    return grabadora.terminar();
}
