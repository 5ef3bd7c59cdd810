// Opening the largest project the reader accepts (every take and finding it allows, every
// name as long as it allows, and history entries with room snapshots up to the size of a
// document) against opening a measured sample, each into the study window and its first
// frame. Prints the median beside its goal, and the ratio, after the benchmark table.

#include "Medianas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Topes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using Archivo::caracteresDeUnaLinea;
using Archivo::hallazgosMaximos;
using Archivo::tomasMaximas;
constexpr qint64 bytesMaximos = Archivo::megasMaximos << 20;
// What the caps promise: the largest project opens and draws within about a second of the
// window's thread. Its CPU is what the goal judges: on a machine busy with other work the
// wall clock mostly measures the wait for a core.
constexpr double metaEnMs = 1000;

QString largo(const QString& base)
{
    QString texto = base + QLatin1Char(' ');
    while (texto.size() < caracteresDeUnaLinea)
        texto += base.left(caracteresDeUnaLinea - texto.size());
    return texto.left(caracteresDeUnaLinea);
}

Toma toma(int n)
{
    Toma t;
    t.posicion = 1 + n % 12;
    t.bocina = n % 2 ? Bocina::Letra::b : Bocina::Letra::a;
    t.audio = QStringLiteral("simulado");
    for (int b = 0; b < Bandas::cuantas; ++b) {
        t.margen.push_back(35.0 + b * 1.25 + n * 0.013);
        t.t20.push_back(0.4 + 0.013 * b + n * 0.0001);
        t.t30.push_back(0.42 + 0.011 * b + n * 0.0002);
        t.edt.push_back(0.38 + 0.017 * b + n * 0.0003);
        t.valida.push_back(true);
        t.motivo.push_back(std::nullopt);
    }
    t.lugar = Punto{1.5 + (n % 40) * 0.05, 2.0};
    t.bocinaEn = Punto{0.5, 0.5};
    return t;
}

Proyecto elMayor()
{
    Proyecto p = Ejemplos::casaReforma();
    p.nombre = largo(QStringLiteral("Estudios del Centro"));
    p.cliente = largo(QStringLiteral("Foro Sur"));
    for (Recinto& r : p.recintos) {
        r.nombre = largo(r.nombre.value_or(QStringLiteral("Sala")));
        for (Cara& c : r.caras)
            c.nombre = largo(c.nombre);
    }
    for (int s = 0; s < 10; ++s) {
        Barrido b;
        b.vigente = s == 9;
        b.cerrado = s != 9;
        for (int n = 0; n < tomasMaximas / 10; ++n)
            b.tomas.push_back(toma(s * 1000 + n));
        p.barridos.push_back(b);
    }
    for (int n = 0; n < hallazgosMaximos; ++n) {
        Hallazgo h;
        h.frecuencia = 40 + n % 160;
        h.magnitud = 6;
        h.causa = largo(QStringLiteral("Modo axial del largo"));
        h.accion = largo(QStringLiteral("Trampas de graves en las esquinas"));
        p.hallazgos.push_back(h);
    }
    // History entries with the room's snapshot until the document is nearly as large as
    // the reader takes.
    EventoDelHistorial e;
    e.titulo = largo(QStringLiteral("Movió el muro 2"));
    e.detalle = largo(QStringLiteral("muro"));
    e.instantanea = Archivo::textoDeRecinto(p.recinto());
    const qint64 base = Json::textoDeRegistro(p).size();
    const qint64 porEntrada = Json::textoDeRegistro(e).size() + 8;
    const qint64 entradas = (bytesMaximos - base) * 95 / 100 / porEntrada;
    for (qint64 n = 0; n < entradas; ++n) {
        e.id = QUuid::createUuid();
        p.historial.push_back(e);
    }
    return p;
}

Proyecto muestra()
{
    EstudioFacade estudio;
    estudio.abrir(Ejemplos::casaReforma(), std::nullopt);
    Herramientas::medirMuestra(estudio);
    return *estudio.proyecto();
}

struct Banco {
    QTemporaryDir carpeta;
    QString mayor = carpeta.filePath(QStringLiteral("Mayor.qlv"));
    QString ejemplo = carpeta.filePath(QStringLiteral("Ejemplo.qlv"));
    qint64 bytesDelMayor = 0;

    Banco()
    {
        const Proyecto p = elMayor();
        Archivo::guardar(p, mayor, Archivo::Paquete::nuevo);
        Archivo::guardar(muestra(), ejemplo, Archivo::Paquete::nuevo);
        bytesDelMayor = QFileInfo(mayor + QStringLiteral("/proyecto.json")).size();
    }
};

Banco& banco()
{
    static Banco b;
    return b;
}

// What the person waits for: the package opened into the window and its first frame drawn.
void abrirEnLaVentana(benchmark::State& estado, const QString& paquete)
{
    for (auto _ : estado) {
        EstudioFacade modelo;
        VentanaEstudio ventana(modelo);
        ventana.resize(1180, 760);
        modelo.abrirArchivo(paquete);
        if (!modelo.proyecto()) {
            estado.SkipWithError("the package did not open");
            return;
        }
        ventana.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(ventana.grab());
    }
}

void mayor(benchmark::State& estado) { abrirEnLaVentana(estado, banco().mayor); }
void ejemplo(benchmark::State& estado) { abrirEnLaVentana(estado, banco().ejemplo); }

BENCHMARK(mayor)->Unit(benchmark::kMillisecond);
BENCHMARK(ejemplo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("El mayor: %lld bytes, %lld tomas, %lld hallazgos, textos de %lld caracteres\n",
                static_cast<long long>(banco().bytesDelMayor), static_cast<long long>(tomasMaximas),
                static_cast<long long>(hallazgosMaximos), static_cast<long long>(caracteresDeUnaLinea));
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    if (const auto cpu = medianas.cpu("mayor"); cpu) {
        const double ms = *cpu * 1000;
        std::printf("abrir el mayor: %.0f ms de CPU del hilo de la ventana (meta \u2264 %.0f ms)%s; %.0f ms de reloj\n", ms,
                    metaEnMs, ms > metaEnMs ? " \u2190 no alcanza la meta" : "", medianas.real("mayor").value_or(0) * 1000);
    }
    if (const auto reloj = medianas.razon("mayor", "ejemplo"); reloj) {
        const auto cpu = medianas.razonDeCpu("mayor", "ejemplo");
        std::printf("abrir el mayor / abrir un ejemplo: %.1f (CPU %.1f)\n", *reloj, cpu ? *cpu : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
