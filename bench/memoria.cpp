// The resident memory of the program's windows as a person leaves them, at 1180 × 760, each
// step settled before the next:
// - "como en la ventana", the path of the window script's memory case
//   (scripts/medir_en_la_ventana.sh memoria): the three samples open, the first measured,
//   every view visited and then every analysis tab, each clicked;
// - "de sus paquetes": the three samples measured, saved and opened from their packages,
//   as a person opens projects, and every view of each visited.
// Read from /proc/self/status (VmRSS), in MB, at the start, after the visits and a while
// later, once what a visit keeps for a moment has had time to go. Nothing trims the heap
// for the reading: what the program does not hand back itself counts, as it does in the
// window. A run is one sample: run it five times.

#include "EnLaVentana.h"
#include "PestanasDeAnalisis.h"

#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>

namespace {

using namespace EnLaVentana;

double residenteMB()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The event loop for `ms`, idle as a window left alone is: polling it would keep a core busy.
void esperar(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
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

// Every view of the active project, each settled.
void cadaVista(EstudioFacade& m)
{
    for (const Vista v : Vista::todas()) {
        m.ponerVista(v);
        esperarQuietud();
    }
}

// The analysis view, and a click on each of its tabs, as the window script clicks them.
void cadaPestana(Programa& programa)
{
    programa.modelo->ponerVista(Vista::analisis);
    esperarQuietud();
    auto* lienzo = programa.estudio()->findChild<LienzoAnalisis*>();
    if (!lienzo)
        return;
    for (const PestanaConNombre& pestana : pestanasDeAnalisis)
        for (PestanaDeAnalisis* p : lienzo->pestanas())
            if (p->objectName() == EstudioFacade::valor(pestana.pestana)) {
                Programa::clic(p, p->rect().center());
                esperarQuietud();
            }
}

void anotar(const std::string& caso, const char* momento)
{
    medidas[caso][momento].push_back(residenteMB());
}

// The window script's path: `--ejemplos --medido`, then each view and each analysis tab.
void comoEnLaVentana(benchmark::State& estado)
{
    for (auto _ : estado) {
        Programa programa(Ejemplos::casaReforma());
        EstudioFacade& m = *programa.modelo;
        const QUuid primero = m.abiertos().front().proyecto.id;
        for (const Proyecto& p : {Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()})
            m.abrir(p, std::nullopt);
        m.ponerActivoID(primero);
        Herramientas::medirMuestra(m);
        esperarQuietud();
        const std::string caso = "como en la ventana";
        anotar(caso, "al abrir");
        cadaVista(m);
        cadaPestana(programa);
        anotar(caso, "tras visitar");
        esperar(int(estado.range(0)));
        anotar(caso, "un rato después");
    }
}

// The samples measured, opened from their packages, and every view of each visited.
void deSusPaquetes(benchmark::State& estado)
{
    for (auto _ : estado) {
        Programa programa(Ejemplos::casaReforma());
        EstudioFacade& m = *programa.modelo;
        const QUuid primero = m.abiertos().front().proyecto.id;
        const QStringList paquetes = paquetesMedidos(programa.carpeta);
        // Measuring and saving the samples is the benchmark's setting up, which a person's
        // program has not behind it: what it freed goes back before the packages open.
        malloc_trim(0);
        for (const QString& paquete : paquetes)
            m.abrirArchivo(paquete);
        m.cerrarSinGuardar(primero);
        esperarQuietud();
        const std::string caso = "de sus paquetes";
        anotar(caso, "al abrir");
        std::vector<QUuid> ids;
        for (const auto& a : m.abiertos())
            ids.push_back(a.proyecto.id);
        for (const QUuid& id : ids) {
            m.ponerActivoID(id);
            esperarQuietud();
            cadaVista(m);
        }
        anotar(caso, "tras visitar");
        esperar(int(estado.range(0)));
        anotar(caso, "un rato después");
    }
}

BENCHMARK(comoEnLaVentana)->Arg(40000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(deSusPaquetes)->Arg(40000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return correr(argc, argv, [](const Medianas&) {
        for (const auto& [caso, momentos] : medidas) {
            std::printf("\nMemoria residente, %s (MB):\n", caso.c_str());
            for (const char* momento : {"al abrir", "tras visitar", "un rato después"}) {
                std::vector<double> v = momentos.at(momento);
                std::sort(v.begin(), v.end());
                std::printf("  %s: %.1f MB (mediana de %zu)\n", momento, v[v.size() / 2], v.size());
            }
        }
    });
}
