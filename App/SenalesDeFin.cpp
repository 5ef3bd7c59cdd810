#include "App/SenalesDeFin.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cstdlib>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end for the handler, which can reach nothing else; -1 while nobody listens.
volatile sig_atomic_t escritura = -1;

constexpr int senales[] = {SIGTERM, SIGHUP};

// The one that listens, for exit(); null while none does. Set and read on the window's
// thread only.
SenalesDeFin* vigente = nullptr;

void alLlegar(int)
{
    const int guardado = errno;
    const int fd = escritura;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t escrito = ::write(fd, &byte, 1);
    }
    errno = guardado;
}

} // namespace

void SenalesDeFin::alSalirDelProceso()
{
    // exit() from another thread finds the window's thread still running: nothing is
    // safe to touch then.
    if (!vigente || !vigente->alSalir_ || !QCoreApplication::instance()
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    const std::function<void()> alSalir = std::move(vigente->alSalir_);
    vigente->alSalir_ = {};
    // Nothing may leave a handler of exit().
    try {
        alSalir();
    } catch (...) {
    }
}

namespace {

QtMessageHandler anterior = nullptr;

} // namespace

void SenalesDeFin::alMensaje(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
{
    // Qt says so just before its X11 support calls exit() (and before the Wayland one
    // aborts): the end runs then, while everything the save touches still stands; exit()
    // would first tear down what was made after the handlers were registered.
    if (tipo == QtFatalMsg || mensaje.contains(QLatin1String("connection broke")))
        alSalirDelProceso();
    if (anterior)
        anterior(tipo, contexto, mensaje);
}

SenalesDeFin::SenalesDeFin(std::function<void()> alRecibir, std::function<void()> alSalir, QObject* padre)
    : QObject(padre), alRecibir_(std::move(alRecibir)), alSalir_(std::move(alSalir))
{
    if (escritura >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, tubo_) != 0)
        return;
    vigente = this;
    // Registered once for the process; it does nothing while no one listens.
    static const bool registrado = std::atexit(alSalirDelProceso) == 0;
    Q_UNUSED(registrado);
    anterior = qInstallMessageHandler(alMensaje);
    escritura = tubo_[0];
    aviso_ = new QSocketNotifier(tubo_[1], QSocketNotifier::Read, this);
    connect(aviso_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(tubo_[1], bytes, sizeof bytes) > 0) {
        }
        // Asked once: the end is under way, and later signals add nothing.
        aviso_->setEnabled(false);
        alSalir_ = {};
        if (alRecibir_)
            alRecibir_();
    });
    struct sigaction accion {};
    accion.sa_handler = alLlegar;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (const int senal : senales)
        ::sigaction(senal, &accion, nullptr);
}

SenalesDeFin::~SenalesDeFin()
{
    if (!aviso_)
        return;
    struct sigaction accion {};
    accion.sa_handler = SIG_DFL;
    sigemptyset(&accion.sa_mask);
    for (const int senal : senales)
        ::sigaction(senal, &accion, nullptr);
    escritura = -1;
    vigente = nullptr;
    qInstallMessageHandler(anterior);
    anterior = nullptr;
    ::close(tubo_[0]);
    ::close(tubo_[1]);
}
