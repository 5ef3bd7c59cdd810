/*
 * Holds a callback until a top-level window receives a paint event or the time limit passes,
 * whichever comes first. A waiting object, child of the owner, watches through an application-wide
 * event filter, so the application object must already exist. Both triggers lead to the same
 * method, which lets only the first through.
 */
#include "App/TrasElPrimerCuadro.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace TrasElPrimerCuadro {

namespace {

class Espera : public QObject {
public:
    Espera(QObject* dueno, std::function<void()> hacer, int topeMs) : QObject(dueno), hacer_(std::move(hacer))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(topeMs, this, &Espera::terminar);
    }
    ~Espera() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // A window's paint comes before its children's and the flush: what waits runs once
        // that pass is over.
        if (evento->type() == QEvent::Paint && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow()) {
            // Later paints need not be seen; the time limit stays armed but will find the callback
            // gone.
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, &Espera::terminar);
        }
        return false;
    }

private:
    void terminar()
    {
        if (!hacer_)
            return;
        // Emptying the member first makes the second trigger return early, and the local keeps the
        // callback alive even if running it destroys the owner and this object.
        const std::function<void()> hacer = std::move(hacer_);
        hacer_ = nullptr;
        deleteLater();
        hacer();
    }
    std::function<void()> hacer_;
};

} // namespace

void hacer(QObject* dueno, std::function<void()> hacer, int topeMs)
{
    new Espera(dueno, std::move(hacer), topeMs);
}

void avisarSiSePide(QObject* dueno)
{
    if (!qEnvironmentVariableIsSet("QUILVANO_AVISAR_PRIMER_CUADRO"))
        return;
    hacer(dueno, [] {
        const auto ahora = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("primer cuadro: %lld\n", static_cast<long long>(std::chrono::nanoseconds(ahora).count()));
        // Output to a pipe is buffered, so without the flush a reader could wait until the program
        // ends.
        std::fflush(stdout);
    });
}

} // namespace TrasElPrimerCuadro
