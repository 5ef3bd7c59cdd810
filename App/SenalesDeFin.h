#pragma once
// SIGTERM and SIGHUP, which end the program when the session ends without a session
// manager or someone runs `kill`: caught, and handed to the window's thread as a call of
// `alRecibir`, so that the program ends as a quit does instead of dropping what is not on
// disk. The handler itself only writes a byte into a pipe.

#include <QObject>

#include <functional>

class QSocketNotifier;

class SenalesDeFin : public QObject {
    Q_OBJECT
public:
    // One at a time: a second one while the first lives catches nothing.
    explicit SenalesDeFin(std::function<void()> alRecibir, QObject* padre = nullptr);
    // The signals end the program again, as they did before.
    ~SenalesDeFin() override;

private:
    std::function<void()> alRecibir_;
    QSocketNotifier* aviso_ = nullptr;
    int tubo_[2] = {-1, -1};
};
