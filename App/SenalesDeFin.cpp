#include "App/SenalesDeFin.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end for the handler, which can reach nothing else; -1 while nobody listens.
volatile sig_atomic_t escritura = -1;

constexpr int senales[] = {SIGTERM, SIGHUP};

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

SenalesDeFin::SenalesDeFin(std::function<void()> alRecibir, QObject* padre)
    : QObject(padre), alRecibir_(std::move(alRecibir))
{
    if (escritura >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, tubo_) != 0)
        return;
    escritura = tubo_[0];
    aviso_ = new QSocketNotifier(tubo_[1], QSocketNotifier::Read, this);
    connect(aviso_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(tubo_[1], bytes, sizeof bytes) > 0) {
        }
        // Asked once: the end is under way, and later signals add nothing.
        aviso_->setEnabled(false);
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
    ::close(tubo_[0]);
    ::close(tubo_[1]);
}
