// A sweep under way as a person sees it: the study window at 1180 × 760 over the largest
// sample room (the measurement view with a position's card, the plan or the
// background-noise chart behind) and, in front, the program's own take window, built and
// shown by the window controller, with the sweep's screen and its live curve. The
// program's rhythm, all from timers of the event loop, which sleeps between them: the
// microphone's meter ticks every 20 ms and the take's progress every 100 ms, each step
// adding a point to the live curve through the study model, as a take run does. No sound
// server: a scripted engine plays the turn, and the microphone's readings are told to the
// engine as its stream tells them, the level moving as a sweep's does, so that the meters
// move.
// One sample is one second of sweep: the main thread's CPU in it, and the longest stretch
// the thread ran between two sleeps of its event loop. Both are CPU time of the thread, not
// wall time: the machine is shared, and waiting for a core is no work of the program's.
// Goal: at most 50 ms per second of sweep, no stretch over 50 ms.
// On a line of its own, a take's start as "Medir aquí" starts it from the take window's field
// screen: the study model's verb, the take window's sweep screen built and shown, until the
// window is quiet again (goal: 50 ms; see EnLaVentana::hastaQuieta).

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"

#include "Negocio/Medicion/CorrerToma.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace {

using namespace EnLaVentana;
using Seleccion = EstudioFacade::Seleccion;

// A turn that runs until the benchmark ends it; its progress is told from outside.
class TurnosGuionados : public Medicion::Turnos {
public:
    std::optional<Avance> avance;
    std::optional<AlTerminar> alTerminar;
    double cola = 2;

    void setRuidoSubio(RuidoSubio) override {}
    bool correr(Medicion::PedidoDeToma pedido, Avance a, AlTerminar t) override
    {
        if (alTerminar)
            return false;
        cola = pedido.cola;
        avance = std::move(a);
        alTerminar = std::move(t);
        return true;
    }
    void cancelar() override { terminar(true); }
    bool enCurso() const override { return alTerminar.has_value(); }
    double segundosDeSenal() const override { return alTerminar ? 8 : 0; }

    void terminar(bool cancelado)
    {
        if (!alTerminar)
            return;
        AlTerminar t = std::move(*alTerminar);
        alTerminar.reset();
        avance.reset();
        Medicion::ResultadoDeToma r;
        r.cancelado = cancelado;
        t(std::move(r));
    }
};

// The largest sample with a planned position to measure.
Proyecto conPosicion()
{
    Proyecto p = elMayor();
    if (p.plan.posiciones.empty()) {
        Posicion q;
        q.numero = 1;
        const auto& v = p.recinto().vertices;
        for (const Punto& punto : v) {
            q.x += punto.x / double(v.size());
            q.y += punto.y / double(v.size());
        }
        p.plan.posiciones.push_back(q);
    }
    return p;
}

// The longest CPU stretch of the main thread between two sleeps of its event loop: the
// thread's CPU from one "about to block" to the next is the work of one wake.
class Tramos : public QObject {
public:
    Tramos()
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            const double ahora = cpuDelHilo();
            if (antes >= 0) {
                const double tramo = ahora - antes;
                mayor = std::max(mayor, tramo);
                if (tramo > 0.05)
                    ++largos;
            }
            antes = ahora;
        });
    }
    double mayor = 0;
    long largos = 0;  // over 50 ms

private:
    double antes = -1;
};

// The take window as the program shows it, and the sweep's screen in it.
Sonando* sonando(const Programa& programa)
{
    QWidget* toma = programa.ventanas->ventanaDeToma();
    auto* vista = toma && toma->isVisible() ? toma->findChild<VentanaDeToma*>() : nullptr;
    return vista ? qobject_cast<Sonando*>(vista->pantalla()) : nullptr;
}

constexpr double kSegundosDeSenal = 8;
constexpr double kPasoDelAvance = 0.1;  // s, the take's progress tick

CpuPorGesto porSegundo;
CpuPorGesto alEmpezar;
struct Mayor {
    double mayor = 0;
    long largos = 0;
};
std::map<std::string, Mayor> tramos;
std::map<std::string, std::map<QString, double>> pinturas;  // per second, by class and place

void barrido(benchmark::State& estado)
{
    const bool ruido = estado.range(0) != 0;
    const std::string nombre = ruido ? "ruido" : "plano";
    Programa programa(conPosicion());
    EstudioFacade& modelo = *programa.modelo;
    auto propios = std::make_unique<TurnosGuionados>();
    TurnosGuionados& turnos = *propios;
    modelo.ponerTurnos(std::move(propios));
    modelo.ponerVista(Vista::medicion);
    modelo.ponerMostrandoRuido(ruido);
    const qint64 posicion = modelo.proyecto()->plan.posiciones.front().numero;
    modelo.ponerSeleccion(Seleccion::dePosicion(int(posicion)));
    esperarQuietud();

    // The take window waits on its field screen with "Medir aquí", as a person finds it, and
    // the microphone listens, as it does once "Medir aquí" shows.
    modelo.ponerPantallaDeToma(PantallaDeToma::campo(posicion));
    Tomador& tomador = modelo.tomador();
    tomador.simularLectura(-30, -24);
    esperarQuietud();

    double avance = 0;
    const auto empezar = [&] {
        const Quieta q = hastaQuieta([&] {
            modelo.empezarToma(posicion);
            if (!turnos.enCurso())
                return;
            avance = 0.01;
            (*turnos.avance)(avance);
        });
        if (!turnos.enCurso())
            return false;
        alEmpezar.anotar(nombre, q.cpu);
        return sonando(programa) != nullptr;
    };
    // A start is one gesture a take: a few more, each stopped back to the field screen, give
    // its median more than the sweep's own two.
    for (int i = 0; i < 5; ++i) {
        if (!empezar()) {
            estado.SkipWithError("la toma no empezó en la ventana de la toma");
            return;
        }
        if (i < 4) {
            turnos.terminar(true);
            esperarQuietud();
        }
    }

    // The program's rhythm, from the event loop.
    QTimer medidor, pulso;
    medidor.setTimerType(Qt::PreciseTimer);
    pulso.setTimerType(Qt::PreciseTimer);
    medidor.setInterval(20);
    pulso.setInterval(int(kPasoDelAvance * 1000));
    // A level that wanders as a sweep's does as it climbs through the room's modes; the peak
    // holds the highest.
    long tic = 0;
    double pico = -24;
    QObject::connect(&medidor, &QTimer::timeout, &tomador, [&] {
        const double nivel = -22 + 7 * std::sin(0.37 * double(++tic)) + 2 * std::sin(1.9 * double(tic));
        pico = std::max(pico - 0.2, nivel);
        tomador.simularLectura(nivel, pico);
    });
    QObject::connect(&pulso, &QTimer::timeout, &tomador, [&] {
        if (!turnos.avance)
            return;
        avance = std::min(1.0, avance + kPasoDelAvance / (kSegundosDeSenal + turnos.cola));
        (*turnos.avance)(avance);
    });

    Mayor& suyos = tramos[nombre];
    QWidget* toma = programa.ventanas->ventanaDeToma();
    std::map<QString, long> contadas;
    Pinturas porClase([&](QWidget* w) {
        const bool enLaToma = toma && (w == toma || toma->isAncestorOf(w));
        ++contadas[QString::fromLatin1(w->metaObject()->className()) + (enLaToma ? QString() : QStringLiteral(" (detrás)"))];
        return true;
    });
    long segundos = 0;
    for (auto _ : estado) {
        // A second that would run past the take's end starts the next take first.
        if (avance + 1.0 / (kSegundosDeSenal + turnos.cola) > 1.0) {
            estado.PauseTiming();
            const std::map<QString, long> guardadas = contadas;
            turnos.terminar(true);
            esperarQuietud();
            const bool empezo = empezar();
            contadas = guardadas;
            estado.ResumeTiming();
            if (!empezo) {
                estado.SkipWithError("la toma siguiente no empezó");
                break;
            }
        }
        medidor.start();
        pulso.start();
        QEventLoop bucle;
        QTimer::singleShot(1000, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
        const Tramos enEste;
        porSegundo.medir(nombre, [&] { bucle.exec(); });
        medidor.stop();
        pulso.stop();
        suyos.mayor = std::max(suyos.mayor, enEste.mayor);
        suyos.largos += enEste.largos;
        ++segundos;
    }
    for (const auto& [clase, n] : contadas)
        pinturas[nombre][clase] = segundos ? double(n) / double(segundos) : 0;
    turnos.terminar(true);
    pintarLoPendiente();
}

BENCHMARK(barrido)->Arg(0)->Arg(1)->Iterations(18)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return correr(argc, argv, [](const Medianas&) {
        std::printf("\nCPU del hilo principal por segundo de barrido, con la ventana de la toma y su curva en vivo "
                    "(tiempo de CPU del hilo, no de reloj):\n");
        const std::pair<const char*, const char*> casos[] = {{"plano", "el plano detrás"},
                                                              {"ruido", "la gráfica del ruido detrás"}};
        for (const auto& [nombre, detras] : casos) {
            if (!porSegundo.cuantas(nombre))
                continue;
            porSegundo.imprimir(nombre, detras, 50);
            alEmpezar.imprimir(nombre, "  el comienzo de una toma (Medir aquí), hasta que la ventana queda quieta", 50);
            const Mayor& t = tramos[nombre];
            std::printf("  tramo más largo fuera del bucle de eventos: %.1f ms de CPU (meta: ninguno de más de 50 ms); "
                        "%ld de más de 50 ms%s\n",
                        t.mayor * 1e3, t.largos, t.mayor > 0.05 ? " \u2190 pasa la meta" : "");
            std::printf("  pinturas por segundo:");
            for (const auto& [clase, n] : pinturas[nombre])
                std::printf(" %s %.0f;", qPrintable(clase), n);
            std::printf("\n");
        }
    });
}
