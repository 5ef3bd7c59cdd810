/*
 * Runs a second thread that samples the beat counter a few times a second and ends the process
 * with status 1 once the counter has stood still for the limit. Beats are counted without taking
 * the mutex, so they never wait for this thread; the mutex guards the end flag, which the
 * destructor raises before it joins.
 */
#include "Herramientas/Explorador/Vigia.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace Explorador {

Vigia::Vigia(int plazoSegundos, std::function<QByteArray()> queHacia) : plazo_(plazoSegundos), queHacia_(std::move(queHacia))
{
    hilo_ = std::thread([this] { vigilar(); });
}

Vigia::~Vigia()
{
    {
        std::lock_guard<std::mutex> cerrojo(m_);
        fin_ = true;
    }
    cv_.notify_all();
    hilo_.join();
}

void Vigia::vigilar()
{
    // The counter starts at 0, so -1 makes the first pass take the first branch and start the
    // clock there.
    long visto = -1;
    auto desde = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> cerrojo(m_);
    for (;;) {
        const long ahora = latidos_.load(std::memory_order_relaxed);
        const auto t = std::chrono::steady_clock::now();
        if (ahora != visto) {
            visto = ahora;
            desde = t;
        } else if (t - desde >= std::chrono::seconds(plazo_)) {
            // The main thread is stuck: what it was doing was set before it started.
            const QByteArray texto = queHacia_();
            std::fputs(texto.constData(), stdout);
            std::fflush(stdout);
            // `_Exit` runs no destructors or exit handlers, which could wait for the stuck thread;
            // it does not flush either, hence the flush before it.
            std::_Exit(1);
        }
        if (cv_.wait_for(cerrojo, std::chrono::milliseconds(plazo_ == 0 ? 1 : 250), [this] { return fin_; }))
            return;
    }
}

} // namespace Explorador
