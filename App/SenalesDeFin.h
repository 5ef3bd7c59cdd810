#pragma once
// SIGTERM and SIGHUP, which end the program when the session ends without a session
// manager or someone runs `kill`: caught, and handed to the window's thread as a call of
// `alRecibir`, so that the program ends as a quit does instead of dropping what is not on
// disk. The handler itself only writes a byte into a pipe.
//
// Some ends skip the event loop: Qt's X11 support warns that the display connection broke
// and calls exit() (the Wayland one ends with a fatal message). `alSalir` runs on that
// message, on the window's thread, before anything is torn down, so that what is not on
// disk is written aside; any other exit() runs it as well, from its handlers.

#include <QObject>
#include <QtGlobal>

#include <functional>

class QSocketNotifier;

class SenalesDeFin : public QObject {
    Q_OBJECT
public:
    // One at a time: a second one while the first lives catches nothing.
    explicit SenalesDeFin(std::function<void()> alRecibir, std::function<void()> alSalir = {}, QObject* padre = nullptr);
    // The signals end the program again, as they did before.
    ~SenalesDeFin() override;

private:
    static void alSalirDelProceso();
    static void alMensaje(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje);

    std::function<void()> alRecibir_;
    std::function<void()> alSalir_;
    QSocketNotifier* aviso_ = nullptr;
    int tubo_[2] = {-1, -1};
};
