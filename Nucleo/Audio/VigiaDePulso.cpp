/*
 * Keeps a subscription to the sound server's device events and turns them into one signal on the
 * object's own thread. The server's callbacks run on the loop's thread and only queue work; the
 * connection is replaced, the pause counted and the signal emitted by the queued calls. When a
 * connection fails or ends, either a folder watch or a growing timer leads back to a new attempt,
 * and once that is ready the pause starts over.
 */
#include "Nucleo/Audio/VigiaDePulso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace {

constexpr int kPrimeraPausaMs = 3000;
constexpr int kPausaMayorMs = 60000;

// The local socket the server listens on, as the client library looks for it; empty when
// the server is reached some other way.
QString enchufeDelServidor()
{
    // The first variable that is set decides. "unix:/tmp/s" gives "/tmp/s"; a value that is
    // neither that form nor a path gives an empty string, which makes the wait use the timer
    // instead of a folder.
    const QString servidor = qEnvironmentVariable("PULSE_SERVER");
    if (!servidor.isEmpty()) {
        if (servidor.startsWith(QLatin1String("unix:")))
            return servidor.mid(5);
        return servidor.startsWith(QLatin1Char('/')) ? servidor : QString();
    }
    const QString propia = qEnvironmentVariable("PULSE_RUNTIME_PATH");
    if (!propia.isEmpty())
        return propia + QStringLiteral("/native");
    const QString usuario = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return usuario.isEmpty() ? QString() : usuario + QStringLiteral("/pulse/native");
}

void alEvento(pa_context*, pa_subscription_event_type_t tipo, uint32_t, void* datos)
{
    // The mask strips the bits that tell sink from source. Changes to an existing device, such as
    // its volume, are ignored.
    const auto clase = tipo & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (clase == PA_SUBSCRIPTION_EVENT_NEW || clase == PA_SUBSCRIPTION_EVENT_REMOVE) {
        auto* vigia = static_cast<VigiaDePulso*>(datos);
        QMetaObject::invokeMethod(vigia, [vigia] { Q_EMIT vigia->cambio(); }, Qt::QueuedConnection);
    }
}

} // namespace

namespace {
VigiaDePulso* unica = nullptr;
}

VigiaDePulso* VigiaDePulso::instancia()
{
    if (!unica) {
        unica = new VigiaDePulso;
        // Its thread must stop before the program's own teardown: left running into exit it
        // polls descriptors the exit is closing, and the client library aborts.
        qAddPostRoutine(&VigiaDePulso::soltar);
    }
    return unica;
}

void VigiaDePulso::soltar()
{
    delete unica;
    unica = nullptr;
}

VigiaDePulso::VigiaDePulso()
{
    bucle = pa_threaded_mainloop_new();
    if (!bucle || pa_threaded_mainloop_start(bucle) < 0)
        return;
    // A server that is gone may come back (a restarted session).
    reintento.setSingleShot(true);
    connect(&reintento, &QTimer::timeout, this, &VigiaDePulso::conectar);
    connect(&carpeta, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (QFileInfo::exists(enchufeDelServidor())) {
            // The watch goes before reconnecting, so later changes in that folder do not start
            // further connections.
            if (!carpeta.directories().isEmpty())
                carpeta.removePaths(carpeta.directories());
            pausaMs = 0;
            conectar();
        } else {
            // A folder on the way to the socket may have been made: watch the nearer one.
            esperarAlServidor();
        }
    });
    conectar();
}

void VigiaDePulso::esperarAlServidor()
{
    const QString enchufe = enchufeDelServidor();
    if (!enchufe.isEmpty() && !QFileInfo::exists(enchufe)) {
        // Climbs to the nearest folder that exists, since a missing one cannot be watched: for
        // /run/user/1000/pulse/native without the pulse folder, that is /run/user/1000.
        QDir dir = QFileInfo(enchufe).absoluteDir();
        while (!dir.exists() && !dir.isRoot())
            dir.setPath(QFileInfo(dir.path()).absolutePath());
        if (!carpeta.directories().contains(dir.path())) {
            if (!carpeta.directories().isEmpty())
                carpeta.removePaths(carpeta.directories());
            carpeta.addPath(dir.path());
        }
        return;
    }
    // Starting from 0 the pauses run 3, 6, 12, 24, 48 and then 60 seconds.
    pausaMs = std::clamp(pausaMs * 2, kPrimeraPausaMs, kPausaMayorMs);
    reintento.start(pausaMs);
}

VigiaDePulso::~VigiaDePulso()
{
    if (!bucle)
        return;
    // Stopping joins the loop's thread, so the context can be released afterwards without the
    // lock. It must be called with the lock not held.
    pa_threaded_mainloop_stop(bucle);
    if (contexto) {
        pa_context_disconnect(contexto);
        pa_context_unref(contexto);
    }
    pa_threaded_mainloop_free(bucle);
}

void VigiaDePulso::conectar()
{
    pa_threaded_mainloop_lock(bucle);
    if (contexto) {
        // Detached first, because disconnecting reports a terminated state, which would queue
        // another wait for the server.
        pa_context_set_state_callback(contexto, nullptr, nullptr);
        pa_context_disconnect(contexto);
        pa_context_unref(contexto);
    }
    contexto = pa_context_new(pa_threaded_mainloop_get_api(bucle), "Quilvano (aparatos)");
    if (contexto) {
        pa_context_set_state_callback(contexto, &VigiaDePulso::alCambiarEstado, this);
        pa_context_set_subscribe_callback(contexto, alEvento, this);
        if (pa_context_connect(contexto, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            QMetaObject::invokeMethod(this, &VigiaDePulso::esperarAlServidor, Qt::QueuedConnection);
    }
    pa_threaded_mainloop_unlock(bucle);
}

void VigiaDePulso::alCambiarEstado(pa_context* contexto, void* datos)
{
    auto* vigia = static_cast<VigiaDePulso*>(datos);
    switch (pa_context_get_state(contexto)) {
    case PA_CONTEXT_READY:
        // Each new context needs its own subscription. The unref drops only our handle on the
        // operation; the request still goes out.
        pa_operation_unref(pa_context_subscribe(
            contexto, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE), nullptr,
            nullptr));
        QMetaObject::invokeMethod(
            vigia,
            [vigia] {
                vigia->pausaMs = 0;
                // Devices may have come or gone while there was no connection, so being ready
                // counts as a change.
                Q_EMIT vigia->cambio();
            },
            Qt::QueuedConnection);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        QMetaObject::invokeMethod(
            vigia,
            [vigia] {
                Q_EMIT vigia->cambio();
                vigia->esperarAlServidor();
            },
            Qt::QueuedConnection);
        break;
    default:
        break;
    }
}
