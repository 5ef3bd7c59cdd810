#pragma once
// Waits for the program to answer: a thread that ends the process when the walk's counter
// stops moving for longer than the limit, saying what the walk was doing.

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Explorador {

class Vigia {
public:
    Vigia(int plazoSegundos, std::function<QByteArray()> queHacia);
    ~Vigia();
    void latido() { latidos_.fetch_add(1, std::memory_order_relaxed); }

private:
    void vigilar();

    const int plazo_;
    std::function<QByteArray()> queHacia_;
    std::atomic<long> latidos_{0};
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread hilo_;
};

} // namespace Explorador
