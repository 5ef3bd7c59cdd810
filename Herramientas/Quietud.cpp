#include "Herramientas/Quietud.h"

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace Quietud {

namespace {

// How often the windows are looked at, and how many looks in a row must find them still.
constexpr int paso = 40;
constexpr int seguidas = 2;

bool seMueve(const QAbstractAnimation* a)
{
    // Only the outermost running animation is counted: a group's members run with it.
    return a->state() == QAbstractAnimation::Running && a->totalDuration() >= 0 && !a->group();
}

struct Espera {
    std::function<void()> listo;
    QElapsedTimer reloj;
    int limite = 0;
    int quietas = 0;
    bool ocioso = false;  // the event loop went to sleep since the last look
    QMetaObject::Connection alDormir;
    QTimer timer;
};

} // namespace

QList<QAbstractAnimation*> animaciones()
{
    QList<QAbstractAnimation*> lista;
    for (QAbstractAnimation* a : qApp->findChildren<QAbstractAnimation*>())
        if (seMueve(a))
            lista << a;
    for (const QWidget* w : QApplication::topLevelWidgets())
        for (QAbstractAnimation* a : w->findChildren<QAbstractAnimation*>())
            if (seMueve(a))
                lista << a;
    return lista;
}

int animacionesEnCurso()
{
    return int(animaciones().size());
}

void cuandoQuieto(std::function<void()> listo, int limiteMs)
{
    auto e = std::make_shared<Espera>();
    e->listo = std::move(listo);
    e->limite = limiteMs;
    e->reloj.start();
    if (auto* despachador = QAbstractEventDispatcher::instance())
        e->alDormir = QObject::connect(despachador, &QAbstractEventDispatcher::aboutToBlock, qApp,
                                       [w = std::weak_ptr<Espera>(e)] {
                                           if (auto esp = w.lock())
                                               esp->ocioso = true;
                                       });
    else
        e->ocioso = true;
    e->timer.setInterval(paso);
    QObject::connect(&e->timer, &QTimer::timeout, qApp, [e] {
        const bool quieta = e->ocioso && animacionesEnCurso() == 0;
        e->ocioso = !e->alDormir;
        e->quietas = quieta ? e->quietas + 1 : 0;
        if (e->quietas < seguidas && e->reloj.elapsed() < e->limite)
            return;
        e->timer.stop();
        QObject::disconnect(e->alDormir);
        if (e->quietas < seguidas)
            std::fprintf(stderr, "quietud: %d animaciones aún en curso tras %d ms\n", animacionesEnCurso(), e->limite);
        // Out of the timer's own call, so the wait can go while `listo` runs.
        QTimer::singleShot(0, qApp, [e] {
            auto listo = std::move(e->listo);
            e->timer.disconnect();
            listo();
        });
    });
    e->timer.start();
}

} // namespace Quietud
