/*
 * Talks to the PulseAudio server through short-lived connections, each with its own main loop run
 * by the calling thread. `preguntar` sends three requests at once, and their callbacks fill a
 * shared `Consulta` until none is pending. `pedirFrecuencia` instead opens a recording stream,
 * then asks for its source's rate. `adelantarConsulta` runs `preguntar` on another thread and
 * leaves a future that the next `consultar` takes. Two mutexes guard what outlives a call: that
 * future and the last default input heard.
 */
#include "Nucleo/Audio/Pulso.h"

#include <QDeadlineTimer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <type_traits>

namespace Pulso {

namespace {

// The default input of the last answer, for what must not ask again.
std::mutex cerrojoDeLoOido;
std::optional<QString> entradaOida;

// Filled by the callbacks of `preguntar`, which all run inside its dispatch step, so it needs no
// lock. `pendientes` counts the requests still unfinished, and one failure among them sets `fallo`
// for the whole answer.
struct Consulta {
    Estado estado;
    int pendientes = 0;
    bool fallo = false;
};

QHash<QString, QString> propiedadesDe(const pa_proplist* lista)
{
    QHash<QString, QString> resultado;
    // The iterator's cursor: it must start null, and the library advances it on each call.
    void* estado = nullptr;
    while (const char* clave = pa_proplist_iterate(lista, &estado)) {
        // A property whose value is not valid text reads as null and is left out, since a property
        // list may also hold binary data.
        if (const char* valor = pa_proplist_gets(lista, clave))
            resultado.insert(QString::fromUtf8(clave), QString::fromUtf8(valor));
    }
    return resultado;
}

// A sink (an output) or a source (an input) of the list answered: the fields both kinds
// share, then the output's volume or whether the input monitors an output.
template <typename Info>
void alAparato(pa_context*, const Info* info, int fin, void* datos)
{
    auto* consulta = static_cast<Consulta*>(datos);
    // The server calls back once per device with `fin` at 0, then a last time with it positive at
    // the end of the list or negative on failure. That last call carries no device, so `info` must
    // not be read, and it is what settles the request.
    if (fin != 0) {
        consulta->fallo |= fin < 0;
        --consulta->pendientes;
        return;
    }
    Aparato a;
    a.nombre = QString::fromUtf8(info->name);
    a.descripcion = QString::fromUtf8(info->description ? info->description : "");
    a.canales = info->sample_spec.channels;
    a.frecuencia = info->sample_spec.rate;
    a.transporte = transporteDe(propiedadesDe(info->proplist),
                                info->active_port ? QString::fromUtf8(info->active_port->name) : QString());
    if constexpr (std::is_same_v<Info, pa_sink_info>) {
        a.esSalida = true;
        // The loudest channel stands for the device, as a fraction of the server's 100 %: half of
        // `PA_VOLUME_NORM` gives 0.5, and an output amplified to 150 % is held at 1.0.
        a.volumen = info->mute ? 0.0
                               : std::clamp(double(pa_cvolume_max(&info->volume)) / double(PA_VOLUME_NORM), 0.0, 1.0);
    } else {
        a.esMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
    }
    consulta->estado.aparatos.push_back(a);
}

// Server information comes in one call with no end marker, so this settles its request at once; a
// null `info` means the request failed.
void alServidor(pa_context*, const pa_server_info* info, void* datos)
{
    auto* consulta = static_cast<Consulta*>(datos);
    if (info) {
        consulta->estado.salidaPorOmision = QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
        consulta->estado.entradaPorOmision =
            QString::fromUtf8(info->default_source_name ? info->default_source_name : "");
    } else {
        consulta->fallo = true;
    }
    --consulta->pendientes;
}

// `frecuencia` arrives first and `respondido` with the closing call. A source that the server does
// not know sets `respondido` alone, which ends the wait with no rate.
struct Pedido {
    std::optional<double> frecuencia;
    bool respondido = false;
};

void alOrigenPedido(pa_context*, const pa_source_info* info, int fin, void* datos)
{
    auto* pedido = static_cast<Pedido*>(datos);
    if (fin != 0) {
        pedido->respondido = true;
        return;
    }
    pedido->frecuencia = info->sample_spec.rate;
}

} // namespace

std::optional<double> pedirFrecuencia(const QString& origen, double hz, int esperaMs)
{
    // Written as a negated range so that NaN is refused too. The bounds also keep the later
    // conversion to `uint32_t` defined; it drops decimals, so 44100.7 asks for 44100.
    if (!(hz >= 1 && hz <= PA_RATE_MAX) || origen.isEmpty())
        return std::nullopt;
    pa_mainloop* bucle = pa_mainloop_new();
    if (!bucle)
        return std::nullopt;
    pa_context* contexto = pa_context_new(pa_mainloop_get_api(bucle), "Quilvano");
    pa_stream* flujo = nullptr;
    Pedido pedido;
    const QByteArray nombre = origen.toUtf8();
    if (contexto && pa_context_connect(contexto, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        QDeadlineTimer plazo(esperaMs);
        bool preguntado = false;
        // Each turn looks at the states and takes whatever step they now allow: context ready,
        // stream opened, stream ready, question sent. A failed state leaves the loop early, and
        // the cleanup below still runs.
        while (!plazo.hasExpired() && !pedido.respondido) {
            const auto estado = pa_context_get_state(contexto);
            if (!PA_CONTEXT_IS_GOOD(estado))
                break;
            if (estado == PA_CONTEXT_READY && !flujo) {
                const pa_sample_spec formato{PA_SAMPLE_FLOAT32LE, uint32_t(hz), 1};
                flujo = pa_stream_new(contexto, "Frecuencia de muestreo", &formato, nullptr);
                if (!flujo)
                    break;
                // Kept where it is asked for: a stream moved elsewhere would answer for another device.
                const auto banderas = pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY);
                if (pa_stream_connect_record(flujo, nombre.constData(), nullptr, banderas) < 0)
                    break;
            }
            if (flujo) {
                const auto estadoDelFlujo = pa_stream_get_state(flujo);
                if (!PA_STREAM_IS_GOOD(estadoDelFlujo))
                    break;
                // Asked once, and not before the stream is ready, so that the rate reported is the
                // one the source has with this recording open on it.
                if (estadoDelFlujo == PA_STREAM_READY && !preguntado) {
                    preguntado = true;
                    pa_operation_unref(pa_context_get_source_info_by_name(contexto, nombre.constData(), alOrigenPedido, &pedido));
                }
                // What is recorded meanwhile is of no use.
                const void* datos = nullptr;
                size_t largo = 0;
                // A gap in the recording has a length but null data and must still be dropped; a
                // length of 0 means an empty buffer, where dropping is not allowed.
                while (pa_stream_readable_size(flujo) > 0 && pa_stream_peek(flujo, &datos, &largo) == 0 && largo > 0)
                    pa_stream_drop(flujo);
            }
            pa_mainloop_prepare(bucle, 20 * 1000);
            pa_mainloop_poll(bucle);
            pa_mainloop_dispatch(bucle);
        }
        // Released from the inside out: the stream belongs to the context, and the context uses
        // the loop's API, so the loop goes last.
        if (flujo) {
            pa_stream_disconnect(flujo);
            pa_stream_unref(flujo);
        }
        pa_context_disconnect(contexto);
    }
    if (contexto)
        pa_context_unref(contexto);
    pa_mainloop_free(bucle);
    return pedido.respondido ? pedido.frecuencia : std::nullopt;
}

namespace {

std::optional<Estado> preguntar(int esperaMs)
{
    pa_mainloop* bucle = pa_mainloop_new();
    if (!bucle)
        return std::nullopt;
    pa_context* contexto = pa_context_new(pa_mainloop_get_api(bucle), "Quilvano");
    std::optional<Estado> resultado;
    if (contexto && pa_context_connect(contexto, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        QDeadlineTimer plazo(esperaMs);
        Consulta consulta;
        bool pedido = false;
        while (!plazo.hasExpired()) {
            const auto estado = pa_context_get_state(contexto);
            if (!PA_CONTEXT_IS_GOOD(estado))
                break;
            if (estado == PA_CONTEXT_READY && !pedido) {
                pedido = true;
                // Set before the requests go out, one for each: the server, the outputs and the
                // inputs. The callbacks wait for a later dispatch, so the count cannot reach 0
                // halfway through sending.
                consulta.pendientes = 3;
                pa_operation_unref(pa_context_get_server_info(contexto, alServidor, &consulta));
                pa_operation_unref(pa_context_get_sink_info_list(contexto, alAparato<pa_sink_info>, &consulta));
                pa_operation_unref(pa_context_get_source_info_list(contexto, alAparato<pa_source_info>, &consulta));
            }
            if (pedido && consulta.pendientes == 0) {
                // A partial answer is discarded: if the outputs arrive but the list of inputs
                // fails, the result stays empty.
                if (!consulta.fallo)
                    resultado = std::move(consulta.estado);
                break;
            }
            // Short waits so the deadline holds even when the server goes quiet.
            pa_mainloop_prepare(bucle, 20 * 1000);
            pa_mainloop_poll(bucle);
            pa_mainloop_dispatch(bucle);
        }
        // Done while `consulta` is still in scope, because requests cut off by the deadline hold a
        // pointer to it.
        pa_context_disconnect(contexto);
    }
    if (contexto)
        pa_context_unref(contexto);
    pa_mainloop_free(bucle);
    if (resultado) {
        // A failed query leaves the previous name in place, while a successful one that names no
        // default input clears it.
        std::lock_guard guarda(cerrojoDeLoOido);
        entradaOida = resultado->entradaPorOmision.isEmpty() ? std::nullopt
                                                             : std::optional<QString>(resultado->entradaPorOmision);
    }
    return resultado;
}

std::mutex cerrojoDeLaAdelantada;
// Holds a value from the moment a question is launched until `consultar` takes it, whether or not
// the answer has arrived.
std::optional<std::future<std::optional<Estado>>> adelantada;

} // namespace

void adelantarConsulta()
{
    std::lock_guard guarda(cerrojoDeLaAdelantada);
    if (!adelantada)
        adelantada = std::async(std::launch::async, [] { return preguntar(2000); });
}

std::optional<Estado> consultar(int esperaMs)
{
    std::unique_lock guarda(cerrojoDeLaAdelantada);
    if (adelantada) {
        // The future is moved out and the slot emptied under the lock, so just one caller gets it.
        // The wait comes after unlocking; otherwise it would hold up other threads calling
        // `consultar` or `adelantarConsulta`.
        std::future<std::optional<Estado>> respuesta = std::move(*adelantada);
        adelantada.reset();
        guarda.unlock();
        return respuesta.get();
    }
    guarda.unlock();
    return preguntar(esperaMs);
}

std::optional<QString> entradaPorOmisionOida()
{
    // Returns a copy made under the lock, as the thread started by `adelantarConsulta` may be
    // writing the name.
    std::lock_guard guarda(cerrojoDeLoOido);
    return entradaOida;
}

// The first match wins, so the order of the tests matters. Values are lowercased first, which
// makes the comparisons ignore case.
QString transporteDe(const QHash<QString, QString>& propiedades, const QString& puerto)
{
    const QString bus = propiedades.value(QStringLiteral("device.bus")).toLower();
    const QString api = propiedades.value(QStringLiteral("device.api")).toLower();
    const QString perfil = propiedades.value(QStringLiteral("device.profile.name")).toLower();
    const QString forma = propiedades.value(QStringLiteral("device.form_factor")).toLower();
    const QString p = puerto.toLower();
    if (bus == QLatin1String("bluetooth") || api == QLatin1String("bluez"))
        return QStringLiteral("Bluetooth");
    if (bus == QLatin1String("usb"))
        return QStringLiteral("USB");
    const auto esPantalla = [](const QString& t) {
        return t.contains(QLatin1String("hdmi")) || t.contains(QLatin1String("displayport"));
    };
    // Tested before the internal buses, since a screen output often sits on one: bus "pci" with
    // port "hdmi-output-0" gives "pantalla", while the same bus with "analog-output-speaker" goes
    // on to "integrado".
    if (esPantalla(p) || esPantalla(perfil))
        return QStringLiteral("pantalla");
    if (forma == QLatin1String("internal") || bus == QLatin1String("pci") || bus == QLatin1String("platform")
        || bus == QLatin1String("isa"))
        return QStringLiteral("integrado");
    return QStringLiteral("otro");
}

} // namespace Pulso
