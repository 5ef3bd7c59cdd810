// From process start to the first painted frame of the study window with the three sample
// projects open, against a bare Qt Widgets program that shows and paints an empty window
// of the same size. Both run offscreen, in the same run, the same way: start, show, draw
// the window once into a PNG, end. Each start is one repetition; the ratio of the medians
// is printed after the benchmark table.

#include "Medianas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString junto(const char* nombre)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromLatin1(nombre));
}

void correr(benchmark::State& estado, const QString& programa, const QStringList& argumentos)
{
    QTemporaryDir carpeta;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta.path());
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta.filePath(QStringLiteral("config")));
    for (auto _ : estado) {
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.setWorkingDirectory(carpeta.path());
        QElapsedTimer reloj;
        reloj.start();
        p.start(programa, argumentos);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            estado.SkipWithError("the program did not end well");
            return;
        }
        estado.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
}

void estudioConMuestras(benchmark::State& estado)
{
    correr(estado, junto("../quilvano"), {"--ejemplos", "--foto", "estudio.png", "--esperar", "0"});
}

void ventanaVacia(benchmark::State& estado)
{
    correr(estado, junto("ventana_vacia"), {"vacia.png"});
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
    return 0;
}
