#pragma once
// A deadline for one step of a test: a step that does not come back in time (a read that
// blocks on a named pipe, a paint that computes for minutes) never returns to the test to
// fail it, so the program is ended with the step's name instead.

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class Plazo {
public:
    Plazo(int segundos, QString que)
        : hilo_([this, segundos, que = std::move(que)] {
              std::unique_lock bloqueo(m_);
              if (!cv_.wait_for(bloqueo, std::chrono::seconds(segundos), [this] { return hecho_; }))
                  qFatal("%s did not finish within %d s", qPrintable(que), segundos);
          })
    {
    }
    ~Plazo()
    {
        {
            std::lock_guard bloqueo(m_);
            hecho_ = true;
        }
        cv_.notify_all();
        hilo_.join();
    }
    Plazo(const Plazo&) = delete;
    Plazo& operator=(const Plazo&) = delete;

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool hecho_ = false;
    std::thread hilo_;
};
