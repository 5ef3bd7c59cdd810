// Opening and saving a large project against the bare JSON parse and a plain write of
// the same bytes. Prints the ratios (medians over the repetitions) after the benchmark
// table, each beside its goal. The program opens a package with `Archivo::leer`, which also
// finds what a newer version wrote: its CPU time counts every thread of the process.

#include "CpuDelHilo.h"
#include "Medianas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Json/Escritor.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Procedencia.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

Recinto sala(int n)
{
    Recinto r;
    r.vertices = {{0, 0}, {5.4 + n * 0.1, 0}, {5.4 + n * 0.1, 4.1}, {0, 4.1}};
    r.alto = 2.7;
    for (int k = 0; k < 4; ++k)
        r.caras.push_back(Cara{QStringLiteral("muro-%1").arg(k), QStringLiteral("Muro %1").arg(k + 1), Cara::Tipo::muro,
                               QStringLiteral("tablaroca-13"), {}});
    r.caras.push_back(Cara{QStringLiteral("piso"), QStringLiteral("Piso"), Cara::Tipo::piso, QStringLiteral("alfombra"), {}});
    r.caras.push_back(Cara{QStringLiteral("techo"), QStringLiteral("Techo"), Cara::Tipo::techo, QStringLiteral("tablaroca-13"), {}});
    r.nombre = QStringLiteral("Sala %1").arg(n);
    return r;
}

Toma toma(int n)
{
    Toma t;
    t.posicion = 1 + n % 12;
    t.bocina = n % 2 ? Bocina::Letra::b : Bocina::Letra::a;
    t.audio = QStringLiteral("audio/p%1-%2-%3.caf").arg(t.posicion).arg(n % 2 ? "B" : "A").arg(1700000000 + n);
    for (int b = 0; b < Bandas::cuantas; ++b) {
        t.margen.push_back(35.0 + b * 1.25 + n * 0.013);
        t.t20.push_back(0.4 + 0.013 * b + n * 0.0001);
        t.t30.push_back(0.42 + 0.011 * b + n * 0.0002);
        t.edt.push_back(0.38 + 0.017 * b + n * 0.0003);
        t.valida.push_back(true);
        t.motivo.push_back(std::nullopt);
    }
    t.lugar = Punto{1.5 + n * 0.01, 2.0};
    t.bocinaEn = Punto{0.5, 0.5};
    return t;
}

Proyecto grande()
{
    Proyecto p;
    p.nombre = QStringLiteral("Estudios del Centro");
    p.cliente = QStringLiteral("Foro Sur");
    p.creado = QDateTime(QDate(2025, 3, 14), QTime(16, 5, 9), Qt::UTC);
    p.recintos.clear();
    for (int i = 0; i < 12; ++i)
        p.recintos.push_back(sala(i + 1));
    Barrido b;
    b.fecha = p.creado;
    b.vigente = true;
    for (int n = 0; n < 200; ++n)
        b.tomas.push_back(toma(n));
    p.barridos = {b};
    return p;
}

struct Banco {
    QTemporaryDir carpeta;
    QString paquete = carpeta.filePath(QStringLiteral("Banco.qlv"));
    // The same project as a newer version left it, with members this one does not read.
    QString paqueteAjeno = carpeta.filePath(QStringLiteral("Ajeno.qlv"));
    Proyecto proyecto = grande();
    QByteArray bytes;
    Archivo::Procedencia procedencia, procedenciaAjena;

    Banco()
    {
        Archivo::guardar(proyecto, paquete, Archivo::Paquete::nuevo);
        bytes = Json::textoDeRegistro(proyecto);
        procedencia = Archivo::leer(paquete).procedencia;

        QJsonObject objeto = QJsonDocument::fromJson(bytes).object();
        objeto.insert(QStringLiteral("versionFutura"), QJsonObject{{QStringLiteral("capas"), 3}});
        Archivo::guardarDocumento(objeto, paqueteAjeno, Archivo::Paquete::nuevo);
        procedenciaAjena = Archivo::leer(paqueteAjeno).procedencia;
    }
};

Banco& banco()
{
    static Banco b;
    return b;
}

// Each call's wall and CPU time, for the median and 90th percentile printed at the end.
struct PorLlamada {
    std::map<std::string, std::vector<double>> reloj, cpu;

    template <class F>
    void medir(const std::string& nombre, F&& hacer)
    {
        const auto antes = std::chrono::steady_clock::now();
        const double cpuAntes = cpuDelHilo();
        hacer();
        cpu[nombre].push_back(cpuDelHilo() - cpuAntes);
        reloj[nombre].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - antes).count());
    }

    // The ratios of `a`'s calls to the synced writes that followed each, by wall time and
    // by CPU: their median and 90th percentile beside the goal (none when 0).
    void imprimirPares(const char* texto, const std::string& a, double meta) const
    {
        const std::string b = a + "@escritura";
        if (!reloj.count(a) || !reloj.count(b))
            return;
        std::vector<double> r, c;
        for (size_t i = 0; i < std::min(reloj.at(a).size(), reloj.at(b).size()); ++i)
            if (reloj.at(b)[i] > 0 && cpu.at(b)[i] > 0) {
                r.push_back(reloj.at(a)[i] / reloj.at(b)[i]);
                c.push_back(cpu.at(a)[i] / cpu.at(b)[i]);
            }
        const double r50 = cuantil(r, 0.5), r90 = cuantil(r, 0.9), c50 = cuantil(c, 0.5), c90 = cuantil(c, 0.9);
        std::printf("%s, cada una junto a la suya (%zu): reloj mediana %.2f (90 %%: %.2f), CPU mediana %.2f (90 %%: %.2f); "
                    "meta: %s\n",
                    texto, r.size(), r50, r90, c50, c90, laMeta(meta, r50, c50).c_str());
    }

    // The goal as printed, and the mark of a miss; 0 is none.
    static std::string laMeta(double meta, double reloj, double cpu)
    {
        if (!(meta > 0))
            return "ninguna, se mide";
        return QString::asprintf("%.0f o menos", meta).toStdString() + (reloj > meta || cpu > meta ? " \u2190 pasa la meta" : "");
    }

    static double cuantil(std::vector<double> v, double fraccion)
    {
        if (v.empty())
            return 0;
        const size_t k = std::min(v.size() - 1, size_t(fraccion * double(v.size() - 1) + 0.5));
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
        return v[k];
    }

    // `a` against the median of `b`, by wall time and by CPU: the median and the 90th
    // percentile of `a` beside the goal.
    void imprimir(const char* texto, const std::string& a, const std::string& b, double meta) const
    {
        if (!reloj.count(a) || !reloj.count(b))
            return;
        const double r = cuantil(reloj.at(b), 0.5), c = cuantil(cpu.at(b), 0.5);
        if (!(r > 0) || !(c > 0))
            return;
        const double r50 = cuantil(reloj.at(a), 0.5) / r, r90 = cuantil(reloj.at(a), 0.9) / r;
        const double c50 = cuantil(cpu.at(a), 0.5) / c, c90 = cuantil(cpu.at(a), 0.9) / c;
        std::printf("%s, por llamada (%zu): reloj mediana %.2f (90 %%: %.2f), CPU mediana %.2f (90 %%: %.2f); meta: %s\n",
                    texto, reloj.at(a).size(), r50, r90, c50, c90, laMeta(meta, r50, c50).c_str());
    }
};

PorLlamada porLlamada;

// The document's bytes written as the atomic save writes them, as its floor: a temporary
// file created beside the destination, written, synced and renamed over it.
void escribirSincronizado()
{
    const QByteArray destino = QFile::encodeName(banco().carpeta.filePath(QStringLiteral("sincronizada.json")));
    const QByteArray temporal = destino + ".XXXXXX";
    const int fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    const QByteArray& bytes = banco().bytes;
    for (qsizetype hecho = 0; hecho < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        if (n <= 0)
            break;
        hecho += n;
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporal.constData(), destino.constData());
}

// Each save is followed by a synced write outside the benchmark's clock, so that a machine
// whose load changes during the run still compares the two side by side: the ratios of
// each pair are printed at the end. `antesDeEscribir`, outside the clock too, brings the
// write to the state the save was measured in.
template <class F>
void guardarYComparar(benchmark::State& estado, const std::string& nombre, F&& guardarlo,
                      const std::function<void()>& antesDeEscribir = {})
{
    porLlamada.medir(nombre, guardarlo);
    estado.PauseTiming();
    if (antesDeEscribir)
        antesDeEscribir();
    porLlamada.medir(nombre + "@escritura", escribirSincronizado);
    estado.ResumeTiming();
}

void abrir(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Archivo::abrir(banco().paquete));
}

// The program's open: also finds what a newer version wrote.
void leer(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Archivo::leer(banco().paquete));
}

// The same over the package holding a newer version's members.
void leerConAjenos(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Archivo::leer(banco().paqueteAjeno));
}

void soloFromJson(benchmark::State& estado)
{
    const QByteArray bytes = banco().bytes;
    for (auto _ : estado)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}

// What the autosave follows: one room edited in the plan (a corner moved).
void editarUnaSala()
{
    static int vez = 0;
    Recinto& sala = banco().proyecto.recintos[size_t(vez++ % 12)];
    sala.vertices[1].x += 0.01;
    sala.vertices[2].x = sala.vertices[1].x;
}

// The autosave of an open package after an edit.
void guardar(benchmark::State& estado)
{
    for (auto _ : estado) {
        editarUnaSala();
        guardarYComparar(estado, "guardar", [] { Archivo::guardar(banco().proyecto, banco().paquete, banco().procedencia); });
    }
}

// The same for a package holding a newer version's members, which are put back.
void guardarConAjenos(benchmark::State& estado)
{
    for (auto _ : estado) {
        editarUnaSala();
        guardarYComparar(estado, "guardarConAjenos",
                         [] { Archivo::guardar(banco().proyecto, banco().paqueteAjeno, banco().procedenciaAjena); });
    }
}

// What the program does once a package is open, before anything is edited: the
// document's text is written without saving, so that the first save has it to copy.
void recordarAlAbrir(benchmark::State& estado)
{
    for (auto _ : estado) {
        Archivo::Procedencia& procedencia = banco().procedencia;
        procedencia.recuerdo = {};
        porLlamada.medir("recordarAlAbrir", [&] { Archivo::recordarTexto(banco().proyecto, procedencia); });
    }
}

// How the program comes to its first save: the package read, its text remembered once the
// opening is done, one room edited.
Archivo::Leido abiertoYEditado()
{
    Archivo::Leido leido = Archivo::leer(banco().paquete);
    Archivo::recordarTexto(leido.proyecto, leido.procedencia);
    leido.proyecto.recintos[3].vertices[1].x += 0.01;
    leido.proyecto.recintos[3].vertices[2].x = leido.proyecto.recintos[3].vertices[1].x;
    return leido;
}

// The first save after opening. An opening leaves the caches cold for what follows: a
// synced write made right after one costs about a third more CPU than one in a tight loop.
// So each first save's write follows an opening of its own too, and the goal is read
// against those writes. Its text goes into memory the opening touched, not into pages the
// system hands out afresh, which cost some first saves 50 to 90 page faults here.
void primerGuardado(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        Archivo::Leido leido = abiertoYEditado();
        estado.ResumeTiming();
        guardarYComparar(
            estado, "primerGuardado", [&] { Archivo::guardar(leido.proyecto, banco().paquete, leido.procedencia); },
            [] { benchmark::DoNotOptimize(abiertoYEditado()); });
        estado.PauseTiming();
        banco().proyecto = leido.proyecto;
        banco().procedencia = leido.procedencia;
        estado.ResumeTiming();
    }
}

// The same had nothing been remembered: every element's text is written.
void guardarSinRecuerdo(benchmark::State& estado)
{
    for (auto _ : estado) {
        editarUnaSala();
        Archivo::Procedencia& procedencia = banco().procedencia;
        procedencia.recuerdo = {};
        guardarYComparar(estado, "guardarSinRecuerdo",
                         [&] { Archivo::guardar(banco().proyecto, banco().paquete, procedencia); });
    }
}

// The two halves of saving, to see where a slow save spends its time.
void soloTexto(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Json::textoDeRegistro(banco().proyecto, 1 << 19));
}

void soloDisco(benchmark::State& estado)
{
    for (auto _ : estado)
        Archivo::guardarTexto(banco().bytes, banco().paquete, Archivo::Paquete::existente);
}

// What a plain save does with the bytes: open, write, close.
void escrituraSimple(benchmark::State& estado)
{
    const QString ruta = banco().carpeta.filePath(QStringLiteral("simple.json"));
    for (auto _ : estado) {
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
        archivo.write(banco().bytes);
        archivo.close();
    }
}

// The same, flushed to the disk before closing, as the atomic save does.
void escrituraSincronizada(benchmark::State& estado)
{
    for (auto _ : estado)
        porLlamada.medir("escrituraSincronizada", escribirSincronizado);
}

// The tree form that callers outside the save still use.
void aJson(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(Proyecto::aJson(banco().proyecto));
}

BENCHMARK(abrir)->Unit(benchmark::kMillisecond);
BENCHMARK(leer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(leerConAjenos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(soloFromJson)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(guardar)->Unit(benchmark::kMillisecond);
BENCHMARK(guardarConAjenos)->Unit(benchmark::kMillisecond);
BENCHMARK(recordarAlAbrir)->Unit(benchmark::kMillisecond);
BENCHMARK(primerGuardado)->Unit(benchmark::kMillisecond);
BENCHMARK(guardarSinRecuerdo)->Unit(benchmark::kMillisecond);
BENCHMARK(escrituraSimple)->Unit(benchmark::kMillisecond);
BENCHMARK(escrituraSincronizada)->Unit(benchmark::kMillisecond);
BENCHMARK(soloTexto)->Unit(benchmark::kMillisecond);
BENCHMARK(soloDisco)->Unit(benchmark::kMillisecond);
BENCHMARK(aJson)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("Documento: %lld bytes, 12 recintos, 200 tomas\n", static_cast<long long>(banco().bytes.size()));
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    // Wall-clock ratios are what the user waits. The save flushes the new document to the
    // disk before it replaces the old one, which a plain write does not do: the ratio against
    // a write that flushes too is printed beside it.
    const auto razon = [&](const char* texto, const std::string& a, const std::string& b, const char* meta) {
        const auto reloj = medianas.razon(a, b), cpu = medianas.razonDeCpu(a, b);
        if (reloj && cpu)
            std::printf("%s: mediana %.2f (CPU %.2f; meta: %s)\n", texto, *reloj, *cpu, meta);
    };
    razon("abrir del programa (leer) / fromJson", "leer", "soloFromJson", "3 o menos");
    razon("leer con ajenos / fromJson", "leerConAjenos", "soloFromJson", "3 o menos");
    razon("abrir sin procedencia / fromJson", "abrir", "soloFromJson", "ninguna, se mide");
    razon("guardar / escritura simple", "guardar", "escrituraSimple", "ninguna, se mide");
    // The goals of the saves are read below, against the synced writes made beside them: a
    // loop of writes run minutes apart moves with the machine's load in between.
    razon("guardar / escritura sincronizada en un bucle", "guardar", "escrituraSincronizada", "ninguna, se mide");
    razon("guardar con ajenos / escritura sincronizada en un bucle", "guardarConAjenos", "escrituraSincronizada",
          "ninguna, se mide");
    razon("primer guardado / escritura sincronizada en un bucle", "primerGuardado", "escrituraSincronizada", "ninguna, se mide");
    razon("guardar sin nada recordado / escritura sincronizada", "guardarSinRecuerdo", "escrituraSincronizada",
          "ninguna, se mide");
    razon("recordar el texto al abrir / fromJson", "recordarAlAbrir", "soloFromJson", "ninguna, se mide");
    razon("texto / escritura simple", "soloTexto", "escrituraSimple", "ninguna, se mide");
    porLlamada.imprimir("guardar / escritura sincronizada junto a ella", "guardar", "guardar@escritura", 3);
    porLlamada.imprimir("guardar con ajenos / escritura sincronizada junto a ella", "guardarConAjenos", "guardarConAjenos@escritura", 3);
    porLlamada.imprimir("primer guardado tras abrir / escritura sincronizada tras abrir", "primerGuardado", "primerGuardado@escritura", 3);
    porLlamada.imprimir("guardar / escritura sincronizada en un bucle", "guardar", "escrituraSincronizada", 0);
    porLlamada.imprimir("guardar con ajenos / escritura sincronizada en un bucle", "guardarConAjenos", "escrituraSincronizada", 0);
    porLlamada.imprimir("primer guardado tras abrir / escritura sincronizada en un bucle", "primerGuardado", "escrituraSincronizada", 0);
    porLlamada.imprimirPares("guardar / escritura sincronizada", "guardar", 3);
    porLlamada.imprimirPares("guardar con ajenos / escritura sincronizada", "guardarConAjenos", 3);
    porLlamada.imprimirPares("primer guardado tras abrir / escritura sincronizada tras abrir", "primerGuardado", 3);
    porLlamada.imprimirPares("guardar sin nada recordado / escritura sincronizada", "guardarSinRecuerdo", 0);
    benchmark::Shutdown();
    return 0;
}
