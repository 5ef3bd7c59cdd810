// A sweep under way as a person sees it: the study window at 1180 × 760 over the largest
// sample room (the measurement view with a position's card, the plan or the
// background-noise chart behind) and, in front, the program's own take window, built and
// shown by the window controller, with the sweep's screen and its live curve. The
// program's rhythm, all from timers of the event loop, which sleeps between them: the
// microphone's meter reads a block of 2048 frames (about every 43 ms, as the capture
// stream hands them over) and the take's progress ticks every 100 ms, each step adding a
// point to the live curve through the study model, as a take run does. No sound server: a
// scripted engine plays the turn, and the microphone's readings are told to the engine as
// its stream tells them: block by block, the level and peak of the program's own sweep,
// after the pre-roll, heard through a dry room over a faint noise floor, so that the
// meters move as the room's modes move them (through a bare loop they hardly move).
// One sample is one second of sweep: the main thread's CPU in it, and the longest stretch
// the thread ran between two sleeps of its event loop. Both are CPU time of the thread, not
// wall time: the machine is shared, and waiting for a core is no work of the program's.
// Goal: at most 50 ms per second of sweep, no stretch over 50 ms.
// On a line of its own, a take's start as "Medir aquí" starts it from the take window's field
// screen: the study model's verb, the take window's sweep screen built and shown, until the
// window is quiet again (goal: 50 ms; see EnLaVentana::hastaQuieta); the median is of
// warm starts, and the process's first start, as cold as the program's first take, is
// printed beside it.
// And the background noise as "Empezar a medir" starts it (ruidoDeFondo): the study window
// in front with the noise chart, the live dot and bars and the noise card, its live levels
// moving; one sample is one second of the measurement, with the same goals.

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"

#include "Negocio/Medicion/CorrerToma.h"
#include "Negocio/Medicion/Escucha.h"
#include "Dominio/Comun/Bandas.h"
#include "Nucleo/Audio/Medidor.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/Medicion/Excitacion.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "bucle/Salas.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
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

// A background-noise recording that runs until the benchmark ends it. Its newest second is
// one of a few seconds of sound made beforehand, in turn, each with other levels in each
// octave band, so that the live levels move as a room's do. The meter reads the same
// sound, block by block.
class EscuchaGuionada : public Medicion::Escucha {
public:
    static constexpr double fs = 48000;

    EscuchaGuionada()
    {
        for (int s = 0; s < 6; ++s) {
            std::vector<float> segundo(static_cast<size_t>(fs));
            for (size_t b = 0; b < Bandas::centros.size(); ++b) {
                const double amplitud = 0.002 * std::pow(10.0, (6 * std::sin(1.3 * double(s) + double(b))) / 20);
                const double w = 2 * std::numbers::pi * Bandas::centros[b] / fs;
                for (size_t i = 0; i < segundo.size(); ++i)
                    segundo[i] += float(amplitud * std::sin(w * double(i) + double(b)));
            }
            segundos_.push_back(std::move(segundo));
        }
        std::vector<float> todo;
        for (const auto& segundo : segundos_)
            todo.insert(todo.end(), segundo.begin(), segundo.end());
        for (std::size_t i = 0; i + Medidor::kBloque <= todo.size(); i += Medidor::kBloque)
            bloques_.push_back(Medidor::medir(todo.data() + i, Medidor::kBloque, 1, 0));
    }
    // The meter's reading of the `i`-th block of 2048 frames of that sound, over and over.
    const Medidor::Medida& bloque(std::size_t i) const { return bloques_[i % bloques_.size()]; }
    void escuchar(double, Tomador::AlTerminar listo) override { alTerminar_ = std::move(listo); }
    void cancelar() override
    {
        if (!alTerminar_)
            return;
        auto listo = std::move(alTerminar_);
        alTerminar_ = {};
        Tomador::Resultado r;
        r.cancelado = true;
        listo(std::move(r));
    }
    double frecuencia() const override { return fs; }
    std::vector<float> ultimas(std::size_t cuantas) const override
    {
        const auto& s = segundos_[size_t(leidas_++) % segundos_.size()];
        return {s.end() - std::ptrdiff_t(std::min(cuantas, s.size())), s.end()};
    }
    bool escuchando() const { return bool(alTerminar_); }

private:
    std::vector<std::vector<float>> segundos_;
    std::vector<Medidor::Medida> bloques_;
    Tomador::AlTerminar alTerminar_;
    mutable long leidas_ = 0;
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

// What the meter reads through a take, block by block: the program's 8 s sweep, played at
// -3 dBFS after the pre-roll, heard through the test sound server's studio (the dry room of
// scripts/sonido.sh) over a microphone's faint noise floor, then its tail. Past the last
// block the meter keeps reading the last one.
const std::vector<Medidor::Medida>& lecturasDeLaToma()
{
    static const std::vector<Medidor::Medida> lecturas = [] {
        constexpr double fs = 48000;
        const Medicion::Excitacion e = *Medicion::construirExcitacion(false, kSegundosDeSenal, fs);
        std::vector<float> sala = Salas::respuesta(Salas::estudio, fs);
        sala.insert(sala.begin(), std::size_t(Tomador::kPreRoll * fs), 0.0f);
        std::vector<float> g = DSP::convolucion(e.barrido, sala);
        g.resize(std::size_t(fs * (Tomador::kPreRoll + kSegundosDeSenal + 2)), 0.0f);
        const float escala = float(std::pow(10.0, -3.0 / 20));
        std::uint64_t estado = 1;
        for (float& v : g) {
            estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
            v = escala * v + 3e-4f * float(double(estado >> 11) / 4503599627370496.0 - 1.0);
        }
        std::vector<Medidor::Medida> bloques;
        for (std::size_t i = 0; i + Medidor::kBloque <= g.size(); i += Medidor::kBloque)
            bloques.push_back(Medidor::medir(g.data() + i, Medidor::kBloque, 1, 0));
        return bloques;
    }();
    return lecturas;
}

CpuPorGesto porSegundo;
CpuPorGesto alEmpezar;
// The process's first start, alone: the fonts' glyphs, Qt's text caches and the fade's
// memory still cold, as in the program's first take after it opened.
std::optional<double> primerComienzo;
struct Mayor {
    double mayor = 0;
    long largos = 0;
};
std::map<std::string, Mayor> tramos;
std::map<std::string, std::map<QString, double>> pinturas;  // per second, by class and place

// One second of the program's rhythm, `correr`, measured under `nombre`: its CPU and its
// longest stretch.
void medirUnSegundo(const std::string& nombre, const std::function<void()>& correr)
{
    const Tramos enEste;
    porSegundo.medir(nombre, correr);
    Mayor& suyos = tramos[nombre];
    suyos.mayor = std::max(suyos.mayor, enEste.mayor);
    suyos.largos += enEste.largos;
}

void anotarPinturas(const std::string& nombre, const std::map<QString, long>& contadas, long segundos)
{
    for (const auto& [clase, n] : contadas)
        pinturas[nombre][clase] = segundos ? double(n) / double(segundos) : 0;
}

// The measurement view with the sample's first position chosen, its card up; its number.
qint64 enLaPosicion(EstudioFacade& modelo)
{
    modelo.ponerVista(Vista::medicion);
    const qint64 posicion = modelo.proyecto()->plan.posiciones.front().numero;
    modelo.ponerSeleccion(Seleccion::dePosicion(int(posicion)));
    return posicion;
}

void barrido(benchmark::State& estado)
{
    const bool ruido = estado.range(0) != 0;
    const std::string nombre = ruido ? "ruido" : "plano";
    Programa programa(conPosicion());
    EstudioFacade& modelo = *programa.modelo;
    auto propios = std::make_unique<TurnosGuionados>();
    TurnosGuionados& turnos = *propios;
    modelo.ponerTurnos(std::move(propios));
    modelo.ponerMostrandoRuido(ruido);
    const qint64 posicion = enLaPosicion(modelo);
    esperarQuietud();

    // The take window waits on its field screen with "Medir aquí", as a person finds it, and
    // the microphone listens, as it does once "Medir aquí" shows.
    modelo.ponerPantallaDeToma(PantallaDeToma::campo(posicion));
    Tomador& tomador = modelo.tomador();
    tomador.simularLectura(-30, -24);
    esperarQuietud();

    double avance = 0;
    std::size_t bloque = 0;  // the meter's blocks read since the take started
    const auto empezar = [&] {
        const Quieta q = hastaQuieta([&] {
            modelo.empezarToma(posicion);
            if (!turnos.enCurso())
                return;
            avance = 0.01;
            bloque = 0;
            (*turnos.avance)(avance);
        });
        if (!turnos.enCurso())
            return false;
        alEmpezar.anotar(nombre, q.cpu);
        if (!primerComienzo)
            primerComienzo = q.cpu;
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
    medidor.setInterval(int(std::lround(1000.0 * Medidor::kBloque / 48000)));
    pulso.setInterval(int(kPasoDelAvance * 1000));
    // The take's next block, its peak held as the engine holds it.
    const std::vector<Medidor::Medida>& lecturas = lecturasDeLaToma();
    double pico = Medidor::kReposo;
    QObject::connect(&medidor, &QTimer::timeout, &tomador, [&] {
        const Medidor::Medida& m = lecturas[std::min(bloque++, lecturas.size() - 1)];
        pico = Medidor::picoSostenido(m.pico, pico);
        tomador.simularLectura(m.nivel, pico);
    });
    QObject::connect(&pulso, &QTimer::timeout, &tomador, [&] {
        if (!turnos.avance)
            return;
        avance = std::min(1.0, avance + kPasoDelAvance / (kSegundosDeSenal + turnos.cola));
        (*turnos.avance)(avance);
    });

    QWidget* toma = programa.ventanas->ventanaDeToma();
    std::map<QString, long> contadas;
    Pinturas porClase([&](QWidget* w) {
        const bool enLaToma = toma && (w == toma || toma->isAncestorOf(w));
        ++contadas[claseDe(w) + (enLaToma ? QString() : QStringLiteral(" (detrás)"))];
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
        medirUnSegundo(nombre, [&] { bucle.exec(); });
        medidor.stop();
        pulso.stop();
        ++segundos;
    }
    anotarPinturas(nombre, contadas, segundos);
    turnos.terminar(true);
    pintarLoPendiente();
}

BENCHMARK(barrido)->Arg(0)->Arg(1)->Iterations(18)->Unit(benchmark::kMillisecond);

// The background noise measured as "Empezar a medir" starts it: the take window gone, the
// study window in front with the noise chart, its live levels and the position's card. The
// program's own rhythm: the measurement's 200 ms beat and its live levels, worked out on
// the thread pool from the scripted recording, and the microphone's meter reading that
// recording a block every 2048 frames.
void ruidoDeFondo(benchmark::State& estado)
{
    const std::string nombre = "escuchando";
    Programa programa(conPosicion());
    EstudioFacade& modelo = *programa.modelo;
    auto propia = std::make_unique<EscuchaGuionada>();
    EscuchaGuionada& escucha = *propia;
    modelo.ponerEscuchaDeRuido(std::move(propia));
    enLaPosicion(modelo);
    Tomador& tomador = modelo.tomador();
    tomador.simularLectura(-50, -44);
    esperarQuietud();

    // The meter reads a block every 2048 frames, as in the sweep; its peak held as the
    // engine holds it.
    QTimer medidor;
    medidor.setTimerType(Qt::PreciseTimer);
    medidor.setInterval(int(std::lround(1000.0 * Medidor::kBloque / EscuchaGuionada::fs)));
    std::size_t bloque = 0;
    double pico = -44;
    QObject::connect(&medidor, &QTimer::timeout, &tomador, [&] {
        const Medidor::Medida& m = escucha.bloque(bloque++);
        pico = Medidor::picoSostenido(m.pico, pico);
        tomador.simularLectura(m.nivel, pico);
    });
    const auto segundo = [&] {
        QEventLoop bucle;
        QTimer::singleShot(1000, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
        bucle.exec();
    };
    // As "Empezar a medir" does; its first second, with the live chart's first levels, is
    // not counted.
    const auto empezar = [&] {
        modelo.ponerPantallaDeToma(std::nullopt);
        modelo.ponerMostrandoRuido(true);
        modelo.empezarRuido(RuidoDeFondo::Condicion::conClima);
        medidor.start();
        segundo();
        medidor.stop();
        return escucha.escuchando() && modelo.ruidoEnVivo().has_value();
    };
    if (!empezar()) {
        estado.SkipWithError("el ruido de fondo no empezó");
        return;
    }

    std::map<QString, long> contadas;
    Pinturas porClase([&](QWidget* w) {
        ++contadas[claseDe(w)];
        return true;
    });
    long segundos = 0, enEsta = 1;
    for (auto _ : estado) {
        // Within the measurement's 30 s: one near its end starts over.
        if (++enEsta > 25) {
            estado.PauseTiming();
            const std::map<QString, long> guardadas = contadas;
            escucha.cancelar();
            esperarQuietud();
            const bool empezo = empezar();
            contadas = guardadas;
            enEsta = 1;
            estado.ResumeTiming();
            if (!empezo) {
                estado.SkipWithError("el ruido de fondo no volvió a empezar");
                break;
            }
        }
        medidor.start();
        medirUnSegundo(nombre, segundo);
        medidor.stop();
        ++segundos;
    }
    anotarPinturas(nombre, contadas, segundos);
    escucha.cancelar();
    pintarLoPendiente();
}

BENCHMARK(ruidoDeFondo)->Iterations(30)->Unit(benchmark::kMillisecond);

void imprimirTramosYPinturas(const std::string& nombre)
{
    const Mayor& t = tramos[nombre];
    std::printf("  tramo más largo fuera del bucle de eventos: %.1f ms de CPU (meta: ninguno de más de 50 ms); "
                "%ld de más de 50 ms%s\n",
                t.mayor * 1e3, t.largos, t.mayor > 0.05 ? " \u2190 pasa la meta" : "");
    std::printf("  pinturas por segundo:");
    for (const auto& [clase, n] : pinturas[nombre])
        std::printf(" %s %.0f;", qPrintable(clase), n);
    std::printf("\n");
}

void imprimirElRuido()
{
    if (!porSegundo.cuantas("escuchando"))
        return;
    std::printf("\nCPU del hilo principal por segundo de ruido de fondo, con la ventana del estudio al frente, su gráfica "
                "y sus niveles en vivo (tiempo de CPU del hilo, no de reloj):\n");
    porSegundo.imprimir("escuchando", "ruido de fondo midiéndose", 50);
    imprimirTramosYPinturas("escuchando");
}

} // namespace

int main(int argc, char** argv)
{
    return correr(argc, argv, [](const Medianas&) {
        imprimirElRuido();
        std::printf("\nCPU del hilo principal por segundo de barrido, con la ventana de la toma y su curva en vivo "
                    "(tiempo de CPU del hilo, no de reloj):\n");
        const std::pair<const char*, const char*> casos[] = {{"plano", "el plano detrás"},
                                                              {"ruido", "la gráfica del ruido detrás"}};
        for (const auto& [nombre, detras] : casos) {
            if (!porSegundo.cuantas(nombre))
                continue;
            porSegundo.imprimir(nombre, detras, 50);
            alEmpezar.imprimir(nombre, "  el comienzo de una toma (Medir aquí), hasta que la ventana queda quieta", 50);
            imprimirTramosYPinturas(nombre);
        }
        if (primerComienzo)
            std::printf("el primer comienzo del proceso (Medir aquí), hasta que la ventana queda quieta: %.2f ms de CPU del hilo "
                        "principal (meta: 50 ms o menos)\n",
                        *primerComienzo * 1e3);
    });
}
