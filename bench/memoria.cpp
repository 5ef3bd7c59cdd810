// The resident memory of the program's windows as a person leaves them: the three samples
// open in the study window at 1180 × 760, each measured (its sweep sets and noise in place)
// and every view of every one visited, each settled before the next; then a while later,
// once what a visit keeps for a moment has had time to go. Read from /proc/self/status
// (VmRSS), in MB, after the allocator handed back what it could. A run is one sample: run it five times.

#include "EnLaVentana.h"

#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Archivo/Archivo.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>

namespace {

using namespace EnLaVentana;

double residenteMB()
{
    malloc_trim(0);
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void esperar(int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

std::map<std::string, std::map<std::string, std::vector<double>>> medidas;

// The three samples, measured, saved as packages in `carpeta`.
QStringList paquetesMedidos(const QTemporaryDir& carpeta)
{
    EstudioFacade taller;
    QStringList paquetes;
    for (const Proyecto& p : {Ejemplos::casaReforma(), Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()}) {
        taller.abrir(p, std::nullopt);
        taller.ponerActivoID(p.id);
        Herramientas::medirMuestra(taller);
        paquetes << carpeta.filePath(QString::number(paquetes.size()) + Archivo::extension);
        Archivo::guardar(*taller.proyecto(), paquetes.back(), Archivo::Paquete::nuevo);
    }
    return paquetes;
}

// With `deArchivo` the samples are opened from their packages, as a person opens projects,
// else measured in place.
void visitar(benchmark::State& estado)
{
    const bool deArchivo = estado.range(1) != 0;
    for (auto _ : estado) {
        Programa programa(Ejemplos::casaReforma());
        EstudioFacade& m = *programa.modelo;
        if (deArchivo) {
            const QUuid primero = m.abiertos().front().proyecto.id;
            for (const QString& paquete : paquetesMedidos(programa.carpeta))
                m.abrirArchivo(paquete);
            m.cerrarSinGuardar(primero);
        } else {
            for (const Proyecto& p : {Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()})
                m.abrir(p, std::nullopt);
        }
        esperarQuietud();
        const std::string caso = deArchivo ? "de sus paquetes" : "abiertas sin paquete";
        medidas[caso]["al abrir"].push_back(residenteMB());
        std::vector<QUuid> ids;
        for (const auto& a : m.abiertos())
            ids.push_back(a.proyecto.id);
        for (const QUuid& id : ids) {
            m.ponerActivoID(id);
            if (!deArchivo)
                Herramientas::medirMuestra(m);
            esperarQuietud();
            for (const Vista v : Vista::todas()) {
                m.ponerVista(v);
                esperarQuietud();
            }
        }
        medidas[caso]["tras visitar"].push_back(residenteMB());
        esperar(int(estado.range(0)));
        medidas[caso]["un rato después"].push_back(residenteMB());
    }
}

BENCHMARK(visitar)->Args({40000, 0})->Args({40000, 1})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return correr(argc, argv, [](const Medianas&) {
        for (const auto& [caso, momentos] : medidas) {
            std::printf("\nMemoria residente con las tres muestras medidas, %s, y cada vista visitada (MB):\n", caso.c_str());
            for (const char* momento : {"al abrir", "tras visitar", "un rato después"}) {
                std::vector<double> v = momentos.at(momento);
                std::sort(v.begin(), v.end());
                std::printf("  %s: %.1f MB (mediana de %zu)\n", momento, v[v.size() / 2], v.size());
            }
        }
    });
}
