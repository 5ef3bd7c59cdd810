// From process start to the first painted frame of the study window with the three sample
// projects open, against a bare Qt Widgets program that shows and paints an empty window
// of the same size. Both run on the same screen, the same way: start, show, draw the
// window once into a PNG, end; each start is one repetition. Both say when their first
// frame was painted (QUILVANO_AVISAR_PRIMER_CUADRO), and the goal line is the ratio of
// exec to that frame: it is the wait a person has before a window. The whole run's ratio
// is printed beside it, labelled, but is not the goal: the program's picture waits for a
// still window (two ticks of its timer), which the bare window never waits for.
// The screen is a private X server (Xvfb) where one is installed, as a person's is: a real
// window is connected, mapped and exposed. Offscreen a bare window's first frame costs
// almost nothing (no display to connect to, no window to map), and the ratio read there
// is dearer than any a person meets; the goal line says which screen it was read on.

#include "Medianas.h"

#include "tests/PantallaX.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QString junto(const char* nombre)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromLatin1(nombre));
}

// Seconds from exec to the first frame, per benchmark, one a start.
std::map<std::string, std::vector<double>> primerosCuadros;

// The display of the private X server both programs show on; empty when they run offscreen.
QString pantalla;

std::optional<double> mediana(std::vector<double> v)
{
    if (v.empty())
        return std::nullopt;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The steady clock's nanoseconds the program wrote as its first frame's, or nothing.
std::optional<long long> primerCuadroDicho(const QByteArray& salida)
{
    for (const QByteArray& linea : salida.split('\n'))
        if (linea.startsWith("primer cuadro: "))
            return linea.mid(15).trimmed().toLongLong();
    return std::nullopt;
}

void correr(benchmark::State& estado, const char* nombre, const QString& programa, const QStringList& argumentos)
{
    QTemporaryDir carpeta;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (pantalla.isEmpty()) {
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        entorno.insert(QStringLiteral("DISPLAY"), pantalla);
    }
    entorno.insert(QStringLiteral("QUILVANO_AVISAR_PRIMER_CUADRO"), QStringLiteral("1"));
    entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta.path());
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta.filePath(QStringLiteral("config")));
    for (auto _ : estado) {
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.setWorkingDirectory(carpeta.path());
        QElapsedTimer reloj;
        const auto inicio = std::chrono::steady_clock::now().time_since_epoch();
        reloj.start();
        p.start(programa, argumentos);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            estado.SkipWithError("the program did not end well");
            return;
        }
        estado.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        if (const auto cuadro = primerCuadroDicho(p.readAllStandardOutput()))
            primerosCuadros[nombre].push_back(double(*cuadro - std::chrono::nanoseconds(inicio).count()) / 1e9);
    }
}

void estudioConMuestras(benchmark::State& estado)
{
    correr(estado, "estudioConMuestras", junto("../quilvano"), {"--ejemplos", "--foto", "estudio.png", "--esperar", "0"});
}

void ventanaVacia(benchmark::State& estado)
{
    correr(estado, "ventanaVacia", junto("ventana_vacia"), {"vacia.png"});
}

BENCHMARK(ventanaVacia)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);
BENCHMARK(estudioConMuestras)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10);

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::unique_ptr<QProcess> servidorX = pantallaX();
    if (servidorX)
        pantalla = servidorX->property("pantalla").toString();
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    benchmark::Shutdown();
    const char* donde = pantalla.isEmpty() ? "sin pantalla: la ventana vacía no se conecta ni se muestra, la razón sale "
                                             "más alta que en una ventana real"
                                           : "en una ventana real (Xvfb)";
    const auto estudio = mediana(primerosCuadros["estudioConMuestras"]), vacia = mediana(primerosCuadros["ventanaVacia"]);
    if (estudio && vacia && *vacia > 0)
        std::printf("hasta el primer cuadro: estudio %.1f ms, ventana vacía %.1f ms: %.2f× (objetivo: 3× como mucho; %s)\n",
                    *estudio * 1e3, *vacia * 1e3, *estudio / *vacia, donde);
    if (const auto r = medianas.razon("estudioConMuestras", "ventanaVacia"))
        std::printf("la corrida entera hasta el PNG: %.2f× (no es el objetivo: la foto del estudio espera una ventana "
                    "quieta, la vacía no)\n",
                    *r);
    if (servidorX) {
        servidorX->terminate();
        servidorX->waitForFinished(5000);
    }
    return 0;
}
