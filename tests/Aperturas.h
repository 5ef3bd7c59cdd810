#pragma once
// Counts the times one file of a folder is opened, by any code of the process, from the
// kernel's own notices: nothing in the code under test has to report it.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

class Aperturas {
public:
    Aperturas(const QString& carpeta, QString nombre) : nombre_(QFile::encodeName(nombre))
    {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            vigilancia_ = ::inotify_add_watch(fd_, QFile::encodeName(carpeta).constData(), IN_OPEN);
    }
    ~Aperturas()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Aperturas(const Aperturas&) = delete;
    Aperturas& operator=(const Aperturas&) = delete;

    bool vigilando() const { return fd_ >= 0 && vigilancia_ >= 0; }

    // The opens so far (a notice is queued when the open happens).
    int cuantas()
    {
        alignas(inotify_event) char lectura[16384];
        for (;;) {
            const ssize_t leidos = ::read(fd_, lectura, sizeof lectura);
            if (leidos <= 0)
                break;
            for (ssize_t i = 0; i < leidos;) {
                const auto* aviso = reinterpret_cast<const inotify_event*>(lectura + i);
                if ((aviso->mask & IN_OPEN) && aviso->len > 0 && nombre_ == QByteArray(aviso->name))
                    ++cuantas_;
                i += ssize_t(sizeof(inotify_event) + aviso->len);
            }
        }
        return cuantas_;
    }

private:
    QByteArray nombre_;
    int fd_ = -1;
    int vigilancia_ = -1;
    int cuantas_ = 0;
};
