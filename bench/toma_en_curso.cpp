// A sweep under way in front of the study window at 1180 × 760 (the largest sample room,
// the measurement view with a position's card, the plan or the background-noise chart
// behind): the take window shown as a take shows it, its meter ticking 50 times a second
// and the sweep's progress 25 times, in real time. One iteration is one second of sweep;
// its CPU time is the main thread's own. Goal: the main thread rests most of the sweep,
// at most 0.1 s of its CPU per second. No sound server: a scripted engine plays the turn.

#include "EnLaVentana.h"
#include "Medianas.h"

#include "Negocio/Medicion/CorrerToma.h"
#include "Nucleo/Audio/Tomador.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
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

    void setRuidoSubio(RuidoSubio) override {}
    bool correr(Medicion::PedidoDeToma, Avance a, AlTerminar t) override
    {
        if (alTerminar)
            return false;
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

double pinturasPorSegundo[2] = {};

void barrido(benchmark::State& estado)
{
    const bool ruido = estado.range(0) != 0;
    Ventana v(conPosicion());
    auto propios = std::make_unique<TurnosGuionados>();
    TurnosGuionados* turnos = propios.get();
    v.modelo->ponerTurnos(std::move(propios));
    v.modelo->ponerVista(Vista::medicion);
    v.modelo->ponerMostrandoRuido(ruido);
    const qint64 posicion = v.modelo->proyecto()->plan.posiciones.front().numero;
    v.modelo->ponerSeleccion(Seleccion::dePosicion(int(posicion)));
    esperarQuietud();
    v.modelo->empezarToma(posicion);
    if (!turnos->enCurso()) {
        estado.SkipWithError("la toma no empezó");
        return;
    }
    (*turnos->avance)(0.01);
    esperarQuietud();

    Tomador& tomador = v.modelo->tomador();
    Pinturas pinturas;
    double avance = 0.01;
    long segundos = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        for (int tic = 1; tic <= 50; ++tic) {
            Q_EMIT tomador.nivelCambio();
            Q_EMIT tomador.picoCambio();
            if (tic % 2 == 0 && turnos->avance) {
                // Eight seconds of sweep, over and over.
                avance = avance >= 0.99 ? 0.01 : avance + 0.005;
                (*turnos->avance)(avance);
            }
            // The event loop waits as the program's does, asleep between events.
            if (const qint64 falta = 20 * tic - reloj.elapsed(); falta > 0) {
                QEventLoop bucle;
                QTimer::singleShot(int(falta), &bucle, &QEventLoop::quit);
                bucle.exec();
            }
        }
        ++segundos;
    }
    pinturasPorSegundo[ruido] = segundos ? double(pinturas.cuantas) / double(segundos) : 0;
    turnos->terminar(true);
    pintarLoPendiente();
}

BENCHMARK(barrido)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return correr(argc, argv, [](const Medianas& medianas) {
        const char* detras[] = {"el plano", "la gráfica del ruido"};
        for (int i = 0; i < 2; ++i)
            if (const auto s = medianas.cpu("barrido/" + std::to_string(i)))
                std::printf("\nCPU del hilo principal por segundo de barrido, con %s detrás: mediana %.1f ms (meta: "
                            "100 ms o menos), %.1f pinturas por segundo%s\n",
                            detras[i], *s * 1e3, pinturasPorSegundo[i], *s > 0.1 ? " \u2190 pasa la meta" : "");
    });
}
