#include "App/TrasElPrimerCuadro.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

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

} // namespace TrasElPrimerCuadro
