// From process start to the first painted frame of the study window with the three sample
// projects open, against a bare Qt Widgets program that shows and paints an empty window
// of the same size. Both run offscreen, in the same run, the same way: start, show, draw
// the window once into a PNG, end. Each start is one repetition; the ratio of the medians
// is printed after the benchmark table. Both also say when their first frame was painted
// (QUILVANO_AVISAR_PRIMER_CUADRO): the ratio of exec to that frame is printed beside it.
// Offscreen a bare window's first frame costs almost nothing (no display to connect to, no
// window to map), so this second ratio reads higher here than in a real window.

#include "Medianas.h"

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
#include <string>
#include <vector>

namespace {

QString junto(const char* nombre)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromLatin1(nombre));
}

// Seconds from exec to the first frame, per benchmark, one a start.
std::map<std::string, std::vector<double>> primerosCuadros;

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
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    benchmark::Shutdown();
    if (const auto r = medianas.razon("estudioConMuestras", "ventanaVacia"))
        std::printf("estudio con muestras / ventana vacía: %.2f× (objetivo: 3× como mucho)\n", *r);
    const auto estudio = mediana(primerosCuadros["estudioConMuestras"]), vacia = mediana(primerosCuadros["ventanaVacia"]);
    if (estudio && vacia && *vacia > 0)
        std::printf("hasta el primer cuadro: estudio %.1f ms, ventana vacía %.1f ms: %.2f× (sin pantalla; en una ventana real "
                    "la ventana vacía tarda más en conectarse y mostrarse)\n",
                    *estudio * 1e3, *vacia * 1e3, *estudio / *vacia);
    return 0;
}
