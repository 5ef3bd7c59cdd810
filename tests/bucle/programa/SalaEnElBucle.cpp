// A room between the test sound server's loudspeaker and a microphone: records what the
// loudspeaker plays (its sink's monitor), convolves it with a room's impulse response
// and plays the result into another sink, whose monitor the server offers as a
// microphone. It writes the response it uses to a file first, so tests can analyse it.
//
//   sala_en_el_bucle SALA DESDE HACIA ARCHIVO [RETRASO [GANANCIA]]
//     SALA     estudio | auditorio
//     DESDE    the source to listen to (the loudspeaker sink's monitor)
//     HACIA    the sink to play the room into
//     ARCHIVO  where the room's response is written (mono float CAF)
//     RETRASO  seconds of silent delay ahead of the room, which no device reports
//              (a slow interface); none by default
//     GANANCIA dB the room's response is scaled by (a wall between the loudspeaker's
//              room and this one loses that much in every band); 0 by default
//
// The delay through the loop never changes: a silence as long as the cushion is written
// ahead of the playback's read point once, and every block heard is written right after
// the one before, so the n-th sample heard always plays the same time later (both sinks
// run on the server's clock). A stall shorter than the cushion costs nothing; a longer
// one loses samples (the server drops what is written behind its read point) and spoils
// the take it falls in; the loop then starts again from the read point.

#include "../Convolucionador.h"
#include "../Salas.h"

#include "Nucleo/Medicion/AudioDeToma.h"

#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/pulseaudio.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int fs = 48000;
// 1024 samples (21 ms) per block: the server and the room wake up seldom enough to stay
// light on a busy machine (with 256 a lane kept 0.6 of a core busy doing nothing).
constexpr std::size_t bloque = 1024;
// Written this far ahead of the playback's read point: the stall the loop rides out
// without losing samples. A busy test machine holds the loop up for tens of
// milliseconds now and then (a cushion of 21 ms underran hundreds of times in ten
// minutes at a load of 30); a dropout inside a take bends its decay, a longer delay
// costs nothing, since a take measures it.
constexpr std::int64_t colchon = 4096;
// What the room hears at a time: 32 ms. Asking the loudspeaker's sink for less would make
// it run faster for everything else on it (the dry loop's delay would shrink).
constexpr std::uint32_t piezaQueSeOye = fs * 32 / 1000;

// How far (samples) the loop may drift behind its delay before it jumps back to it.
constexpr std::int64_t holgura = fs / 4;

// The nice value the sound server gives itself.
constexpr int prioridadDelServidor = -11;

const pa_sample_spec formato{PA_SAMPLE_FLOAT32LE, fs, 1};

struct Bucle {
    const char* sala = "";
    const char* desde = "";
    const char* hacia = "";
    QByteArray nombre;
    std::int64_t retraso = 0;  // samples
    Convolucionador* convolucionador = nullptr;
    pa_mainloop* lazo = nullptr;
    pa_context* contexto = nullptr;
    pa_stream* oido = nullptr;
    pa_stream* voz = nullptr;
    std::vector<float> pendientes;  // heard, not yet a whole block
    std::vector<float> salida = std::vector<float>(bloque);
    std::int64_t oidas = 0;         // samples heard and played so far
    bool anclado = false;  // the first silence is written
    bool vacio = false;    // the playback underran since the last look
    std::int64_t mirada = 0;  // samples heard at the last look at the delay
    int fallo = 0;
};

void terminar(Bucle& b, const char* que)
{
    std::fprintf(stderr, "sala_en_el_bucle: %s: %s\n", que, pa_strerror(pa_context_errno(b.contexto)));
    b.fallo = 1;
    pa_mainloop_quit(b.lazo, 1);
}

// Silence as long as the cushion and the delay asked for, from the playback's read
// point on: what is written next plays after it.
bool anclar(Bucle& b)
{
    const std::vector<float> silencio(std::size_t(colchon + b.retraso), 0.0f);
    return pa_stream_write(b.voz, silencio.data(), silencio.size() * sizeof(float), nullptr, 0,
                           PA_SEEK_RELATIVE_ON_READ) >= 0;
}

void alVaciarse(pa_stream*, void* datos)
{
    static_cast<Bucle*>(datos)->vacio = true;
}

// After an underrun, once the loop has caught up: if what it wrote still lies behind
// the read point (the recording lost samples, or the stall outlasted the server's
// buffers), it starts again from the read point, at the same delay. So it does, looked
// at every second, when it lies too far ahead: on a loaded machine the room's sink
// plays a little slower than the loudspeaker's is heard (a millisecond a second), and
// the loop's delay would grow without end (half an hour of tests left a room 1.7 s
// behind, its takes' direct sound past where a take looks for it). The jump back costs
// at most one take, which the program refuses and plays again.
void alSaberDondeVa(pa_stream* s, int exito, void* datos)
{
    Bucle& b = *static_cast<Bucle*>(datos);
    const pa_timing_info* t = exito ? pa_stream_get_timing_info(s) : nullptr;
    if (!t || t->write_index_corrupt || t->read_index_corrupt)
        return;
    const std::int64_t adelanto = (t->write_index - t->read_index) / std::int64_t(sizeof(float));
    const bool atras = adelanto < colchon / 2 + b.retraso;
    const bool lejos = adelanto > colchon + b.retraso + holgura;
    if (atras || lejos) {
        std::fprintf(stderr, "sala_en_el_bucle: %s %s; vuelve a empezar\n", b.sala,
                     atras ? "se vació" : "se quedó atrás");
        if (!anclar(b))
            terminar(b, "no se tocó la sala");
    }
}

void alOir(pa_stream* s, std::size_t, void* datos)
{
    Bucle& b = *static_cast<Bucle*>(datos);
    while (pa_stream_readable_size(s) > 0) {
        const void* muestras = nullptr;
        std::size_t bytes = 0;
        if (pa_stream_peek(s, &muestras, &bytes) < 0)
            return terminar(b, "no se leyó lo oído");
        if (bytes == 0)
            break;
        const std::size_t n = bytes / sizeof(float);
        // A hole in the recording is silence, so the count of samples heard stays true.
        if (!muestras)
            b.pendientes.insert(b.pendientes.end(), n, 0.0f);
        else
            b.pendientes.insert(b.pendientes.end(), static_cast<const float*>(muestras),
                                static_cast<const float*>(muestras) + n);
        pa_stream_drop(s);
    }
    if (pa_stream_get_state(b.voz) != PA_STREAM_READY)
        return;
    std::size_t usadas = 0;
    for (; usadas + bloque <= b.pendientes.size(); usadas += bloque) {
        float* entrada = b.pendientes.data() + usadas;
        // A loudspeaker fed back into itself (a test does that on purpose) sends
        // infinities; they must not stay in the room's memory.
        for (std::size_t i = 0; i < bloque; ++i)
            if (!std::isfinite(entrada[i]))
                entrada[i] = 0;
        b.convolucionador->procesar(entrada, b.salida.data());
        if (!b.anclado && !(b.anclado = anclar(b)))
            return terminar(b, "no se tocó la sala");
        // Every block right after the one before: the delay stays what the first
        // silence made it.
        if (pa_stream_write(b.voz, b.salida.data(), bloque * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return terminar(b, "no se tocó la sala");
        b.oidas += std::int64_t(bloque);
    }
    b.pendientes.erase(b.pendientes.begin(), b.pendientes.begin() + std::ptrdiff_t(usadas));
    if (usadas > 0 && (b.vacio || b.oidas - b.mirada >= fs)) {
        b.vacio = false;
        b.mirada = b.oidas;
        if (pa_operation* o = pa_stream_update_timing_info(b.voz, alSaberDondeVa, &b))
            pa_operation_unref(o);
    }
}

void alCambiarElFlujo(pa_stream* s, void* datos)
{
    Bucle& b = *static_cast<Bucle*>(datos);
    if (pa_stream_get_state(s) == PA_STREAM_FAILED || pa_stream_get_state(s) == PA_STREAM_TERMINATED)
        terminar(b, s == b.oido ? b.desde : b.hacia);
}

void alCambiarElContexto(pa_context* c, void* datos)
{
    Bucle& b = *static_cast<Bucle*>(datos);
    switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY: {
        const auto bytes = std::uint32_t(bloque * sizeof(float));
        b.voz = pa_stream_new(c, b.nombre.constData(), &formato, nullptr);
        b.oido = pa_stream_new(c, b.nombre.constData(), &formato, nullptr);
        pa_stream_set_state_callback(b.voz, alCambiarElFlujo, &b);
        pa_stream_set_state_callback(b.oido, alCambiarElFlujo, &b);
        pa_stream_set_read_callback(b.oido, alOir, &b);
        pa_stream_set_underflow_callback(b.voz, alVaciarse, &b);
        // Playback does not wait to fill up (no prebuffering): it plays from the first
        // silence written, and every block lands where its index says.
        pa_buffer_attr toca{std::uint32_t(-1), 2 * bytes, 0, bytes, std::uint32_t(-1)};
        if (pa_stream_connect_playback(b.voz, b.hacia, &toca, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            return terminar(b, b.hacia);
        pa_buffer_attr oye{std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1),
                           std::uint32_t(piezaQueSeOye * sizeof(float))};
        if (pa_stream_connect_record(b.oido, b.desde, &oye, PA_STREAM_ADJUST_LATENCY) < 0)
            return terminar(b, b.desde);
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        terminar(b, "el servidor de sonido");
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5 || argc > 7) {
        std::fprintf(stderr, "uso: sala_en_el_bucle SALA DESDE HACIA ARCHIVO [RETRASO [GANANCIA]]\n");
        return 2;
    }
    const auto sala = Salas::porNombre(QString::fromLocal8Bit(argv[1]));
    if (!sala) {
        std::fprintf(stderr, "sala_en_el_bucle: no hay sala «%s»\n", argv[1]);
        return 2;
    }
    const double segundosDeRetraso = argc >= 6 ? std::atof(argv[5]) : 0;
    if (!(segundosDeRetraso >= 0 && segundosDeRetraso <= 30)) {
        std::fprintf(stderr, "sala_en_el_bucle: el retraso va de 0 a 30 s\n");
        return 2;
    }
    const double ganancia = argc == 7 ? std::atof(argv[6]) : 0;
    if (!(ganancia >= -80 && ganancia <= 0)) {
        std::fprintf(stderr, "sala_en_el_bucle: la ganancia va de -80 a 0 dB\n");
        return 2;
    }
    std::vector<float> respuesta = Salas::respuesta(*sala, fs);
    for (float& v : respuesta)
        v *= float(std::pow(10.0, ganancia / 20));
    if (respuesta.empty() || !Medicion::escribirCaf(QString::fromLocal8Bit(argv[4]), respuesta, fs)) {
        std::fprintf(stderr, "sala_en_el_bucle: no se escribió %s\n", argv[4]);
        return 1;
    }
    Convolucionador convolucionador(respuesta, bloque);
    // A room is part of the sound server's path: it runs at the server's priority, so
    // that a busy machine starves the tests rather than the loop (refused when not
    // allowed, which only makes dropouts likelier).
    setpriority(PRIO_PROCESS, 0, prioridadDelServidor);

    Bucle b;
    b.sala = argv[1];
    b.desde = argv[2];
    b.hacia = argv[3];
    // The stream names say which loop they are, so a test can wait for its own.
    b.nombre = QByteArray("sala ") + argv[1] + " hacia " + argv[3];
    b.retraso = std::llround(segundosDeRetraso * fs);
    b.convolucionador = &convolucionador;
    b.lazo = pa_mainloop_new();
    b.contexto = pa_context_new(pa_mainloop_get_api(b.lazo), "sala_en_el_bucle");
    pa_context_set_state_callback(b.contexto, alCambiarElContexto, &b);
    if (pa_context_connect(b.contexto, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        std::fprintf(stderr, "sala_en_el_bucle: sin servidor de sonido: %s\n",
                     pa_strerror(pa_context_errno(b.contexto)));
        return 1;
    }
    int resultado = 0;
    pa_mainloop_run(b.lazo, &resultado);
    return 1;
}
