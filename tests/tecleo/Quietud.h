#pragma once
// Counting what an idle study window paints: a filter over every widget's paint events,
// and waits that let the event loop run for wall time.

#include "Negocio/Medicion/HilosDeCalculo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QThreadPool>

namespace Quietud {

// Counts the paint events of every widget while it lives.
class Pinturas : public QObject {
public:
    Pinturas() { qApp->installEventFilter(this); }
    ~Pinturas() override { qApp->removeEventFilter(this); }
    int cuantas = 0;
    QStringList quienes;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint) {
            ++cuantas;
            if (quienes.size() < 10)
                quienes << QString::fromLatin1(objeto->metaObject()->className()) + QLatin1Char(':') + objeto->objectName();
        }
        return false;
    }
};

// Lets the event loop run for `ms` of wall time.
inline void esperar(int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms)
        QTest::qWait(50);
}

// Waits for the first 300 ms in which nothing paints and no background work is running:
// the card's fade, the first frame, results computed away from the window (an analysis, a
// sample's simulation, a save on its way to the disk) and one-off arrivals (the sound
// server's device list) settle at their own pace on a busy machine, where a computation can
// take many seconds.
// A loop that repaints for ever never settles (given up after half a minute), and the count
// that follows catches it.
inline void esperarQuietud()
{
    const auto calculando = [] {
        return Medicion::hilosDeCalculo().activeThreadCount() > 0 || Medicion::hilosDeFondo().activeThreadCount() > 0
               || Medicion::hiloDeGuardado().activeThreadCount() > 0;
    };
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 30000) {
        Pinturas pinturas;
        esperar(300);
        if (pinturas.cuantas == 0 && !calculando())
            return;
    }
}

// The paints of two idle seconds once the window has settled; empty when there were none,
// else how many and the first painters.
inline QString pinturasEnReposo()
{
    // The card fades in and the first frame is drawn.
    esperar(600);
    esperarQuietud();
    Pinturas pinturas;
    esperar(2000);
    if (pinturas.cuantas == 0)
        return {};
    return QString::number(pinturas.cuantas) + QLatin1Char(' ') + pinturas.quienes.join(QLatin1Char(' '));
}

} // namespace Quietud
