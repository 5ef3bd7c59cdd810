// From process start to the first painted frame of the study window with the three sample
// projects open, against a bare Qt Widgets program that shows and paints an empty window
// of the same size. Both run offscreen, in the same run, the same way: start, show, draw
// the window once into a PNG, end. Prints the ratio after the benchmark table.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QString junto(const char* nombre)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromLatin1(nombre));
}

std::map<std::string, double>& medias()
{
    static std::map<std::string, double> m;
    return m;
}

void correr(benchmark::State& estado, const QString& programa, const QStringList& argumentos, const char* nombre)
{
    QTemporaryDir carpeta;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta.path());
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta.filePath(QStringLiteral("config")));
    double total = 0;
    int veces = 0;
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
        const double s = reloj.nsecsElapsed() / 1e9;
        estado.SetIterationTime(s);
        total += s;
        ++veces;
    }
    if (veces)
        medias()[nombre] = total / veces;
}

void estudioConMuestras(benchmark::State& estado)
{
    correr(estado, junto("../quilvano"), {"--ejemplos", "--foto", "estudio.png", "--esperar", "0"}, "estudio");
}

void ventanaVacia(benchmark::State& estado)
{
    correr(estado, junto("ventana_vacia"), {"vacia.png"}, "vacia");
}

BENCHMARK(ventanaVacia)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(estudioConMuestras)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& m = medias();
    if (m.count("estudio") && m.count("vacia") && m.at("vacia") > 0)
        std::printf("estudio con muestras / ventana vacía: %.2f× (objetivo: 3× como mucho)\n", m.at("estudio") / m.at("vacia"));
    return 0;
}
