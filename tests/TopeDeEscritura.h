#pragma once
// Makes every write past `bytes` bytes of a file fail while it lives, the way a nearly
// full disk does: the write that crosses the limit is cut short, the next one fails.

#include <csignal>
#include <sys/resource.h>

class TopeDeEscritura {
public:
    explicit TopeDeEscritura(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit tope = antes_;
        tope.rlim_cur = bytes;
        puesto_ = setrlimit(RLIMIT_FSIZE, &tope) == 0;
    }
    ~TopeDeEscritura() { setrlimit(RLIMIT_FSIZE, &antes_); }
    TopeDeEscritura(const TopeDeEscritura&) = delete;
    TopeDeEscritura& operator=(const TopeDeEscritura&) = delete;

    bool puesto() const { return puesto_; }

private:
    rlimit antes_{};
    bool puesto_ = false;
};
