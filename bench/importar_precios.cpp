// Importing a supplier price list of 10,000 lines against reading the same file line by
// line with QTextStream. Prints the ratio after the benchmark table (goal: 3 or less).
// The import ends with one settings save, whose two disk flushes (the settings file's lock
// and its atomic write) cost the same whatever the list's length and weigh most on a busy
// disk; the save is timed on its own too, and the ratio printed again without it.

#include "Medianas.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct Banco {
    QTemporaryDir carpeta;
    QString lista;
    std::unique_ptr<Ajustes> ajustes;
    std::unique_ptr<AjustesFacade> modelo;

    Banco()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta.path());
        lista = carpeta.filePath(QStringLiteral("lista.csv"));
        QFile f(lista);
        f.open(QIODevice::WriteOnly);
        const auto materiales = Catalogo::fabrica();
        QByteArray texto = "clave,precio,proveedor\n";
        for (int i = 0; i < 10000; ++i) {
            // Most lines name a catalogue key; some name none, some carry a negative price.
            const QString clave = i % 10 == 9 ? QStringLiteral("sin-casar-%1").arg(i) : materiales[size_t(i) % materiales.size()].id;
            const double precio = i % 50 == 7 ? -1.0 : 100 + i * 0.25;
            texto += QStringLiteral("%1,\"$%2\",Acústica del Bajío\n").arg(clave).arg(precio, 0, 'f', 2).toUtf8();
        }
        f.write(texto);
        f.close();
        ajustes = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        modelo = std::make_unique<AjustesFacade>(*ajustes);
    }
};

Banco& banco()
{
    static Banco b;
    return b;
}

void importar(benchmark::State& estado)
{
    const std::vector<QString> claves = AjustesFacade::clavesDelCatalogo();
    for (auto _ : estado) {
        banco().modelo->proponerImportacion(AjustesFacade::leerListaDePrecios(banco().lista, claves));
        banco().modelo->aceptarImportacion();
    }
}

void leerLineas(benchmark::State& estado)
{
    for (auto _ : estado) {
        QFile f(banco().lista);
        f.open(QIODevice::ReadOnly);
        QTextStream flujo(&f);
        qsizetype total = 0;
        QString linea;
        while (flujo.readLineInto(&linea))
            total += linea.size();
        benchmark::DoNotOptimize(total);
    }
}

// The save an import ends with, with nothing changed.
void guardarAjustes(benchmark::State& estado)
{
    for (auto _ : estado)
        banco().ajustes->cambiar([](Ajustes::Datos&) {});
}

BENCHMARK(importar)->Unit(benchmark::kMillisecond);
BENCHMARK(leerLineas)->Unit(benchmark::kMillisecond);
BENCHMARK(guardarAjustes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoBanco"));
    QCoreApplication::setApplicationName(QStringLiteral("importarPrecios"));
    benchmark::Initialize(&argc, argv);
    banco();
    Medianas medianas;
    benchmark::RunSpecifiedBenchmarks(&medianas);
    if (const auto r = medianas.razon("importar", "leerLineas")) {
        std::printf("importar / leer líneas: %.2f (meta: 3 o menos)\n", *r);
        if (const auto cpu = medianas.razonDeCpu("importar", "leerLineas"))
            std::printf("importar / leer líneas, en CPU: %.2f\n", *cpu);
        if (const auto guardar = medianas.razon("guardarAjustes", "leerLineas"))
            std::printf("importar sin el guardado / leer líneas: %.2f\n", *r - *guardar);
    }
    benchmark::Shutdown();
    return 0;
}
