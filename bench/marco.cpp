// A full repaint of the study window's frame at 1180 × 760 into an image: the bars, the
// tabs, the tool box, the panel columns, the steps and the status bar (the canvas is the
// plain region until its screen is plugged in). With "--fotos DIR" it also writes PNGs
// of the frame's states in light and dark, to look at.

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "SistemaDeDiseno/Apariencia.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// One study window over a model with the three samples open, its settings in a temporary folder of
// its own. The folder is declared first, so it is removed last, after the window and the model.
struct Marco {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<VentanaEstudio> ventana;

    Marco()
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        // setPath only reaches QSettings objects made afterwards, so both formats are redirected
        // before the model and the window exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta.filePath(QStringLiteral("prefs")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta.filePath(QStringLiteral("prefs")));
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(Ejemplos::casaReforma(), std::nullopt);
        modelo->abrir(Ejemplos::aulaTlalpan(), std::nullopt);
        modelo->abrir(Ejemplos::cafeRoma(), std::nullopt);
        // Chosen outright, so the frame doesn't depend on which project the last opening leaves
        // active.
        modelo->ponerActivoID(modelo->abiertos().front().proyecto.id);
        ventana = std::make_unique<VentanaEstudio>(*modelo);
        ventana->resize(1180, 760);
        ventana->show();
        // Lets the pending show and layout events run, so that the first render finds the window
        // laid out.
        QApplication::processEvents();
    }
    ~Marco()
    {
        // The window was built on a reference to the model, so it has to go first.
        ventana.reset();
        modelo.reset();
    }
    // Runs the pending events first, so that changes just made to the model can reach the widgets.
    // The image has twice the pixels and a ratio of 2: a window of 1180 × 760 gives 2360 × 1520
    // pixels at the same layout.
    QImage foto()
    {
        QApplication::processEvents();
        QImage imagen(ventana->size() * 2, QImage::Format_ARGB32_Premultiplied);
        imagen.setDevicePixelRatio(2);
        imagen.fill(Qt::transparent);
        ventana->render(&imagen);
        return imagen;
    }
};

// The window is built once, outside the timing; each iteration clears the image and renders at one
// pixel per point. No events run in the loop, so only the painting is counted.
void repintarElMarco(benchmark::State& estado)
{
    Marco m;
    QImage imagen(1180, 760, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        imagen.fill(Qt::transparent);
        m.ventana->render(&imagen);
        benchmark::DoNotOptimize(imagen.constBits());
    }
}
BENCHMARK(repintarElMarco)->Unit(benchmark::kMillisecond);

// Writes one PNG for each state in each look, 11 × 3 = 33 files, named like
// "caja-oscuro-rosa.png".
void fotos(const QString& carpeta)
{
    QDir().mkpath(carpeta);
    const std::vector<std::pair<QString, std::function<void(EstudioFacade&)>>> estados = {
        {"inicial", [](EstudioFacade&) {}},
        {"apilados", [](EstudioFacade& m) { m.ponerDistribucion(Distribucion::apilados); }},
        {"caja", [](EstudioFacade& m) { m.ponerCajaAbierta(true); }},
        {"muro", [](EstudioFacade& m) { m.ponerHerramienta(Herramienta::muro); }},
        {"variantes", [](EstudioFacade& m) {
             m.ponerHerramienta(Herramienta::bocina);
             m.ponerVariantesAbiertas(Herramienta::bocina);
         }},
        {"historial", [](EstudioFacade& m) { m.elegirPestana(Panel::historial); }},
        {"pasos-plegados", [](EstudioFacade& m) { m.ponerPasosPlegados(true); }},
        {"buscar", [](EstudioFacade& m) {
             m.abrirBuscar();
             m.ponerTextoDeBusqueda(QStringLiteral("sala"));
         }},
        {"avisos", [](EstudioFacade& m) { m.ponerUltimoError(QStringLiteral("No se pudo guardar el proyecto")); }},
        {"sin-columna", [](EstudioFacade& m) { m.tocar(*m.pestanaDerecha()); }},
        {"analisis", [](EstudioFacade& m) { m.ponerVista(Vista::analisis); }},
    };
    for (const auto& [tema, primario, sufijo] :
         {std::tuple(Tema::claro, Primario::violeta, "claro"), std::tuple(Tema::oscuro, Primario::violeta, "oscuro"),
          std::tuple(Tema::oscuro, Primario::rosa, "oscuro-rosa")}) {
        // Applied before the windows of this look are built, so they start out with it.
        Apariencia::compartida().aplicar(tema, primario);
        for (const auto& [nombre, preparar] : estados) {
            // A new frame for each state: an open box or a search left by one would otherwise show
            // in the next.
            Marco m;
            preparar(*m.modelo);
            m.foto().save(carpeta + QStringLiteral("/") + nombre + QStringLiteral("-") + QString::fromUtf8(sufijo) + QStringLiteral(".png"));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform already chosen in the environment and falls back to offscreen when there is
    // none.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication aplicacion(argc, argv);
    const QStringList argumentos = QApplication::arguments();
    // "--fotos" counts only with a folder after it; as the last argument it is passed over and the
    // benchmark runs.
    if (const qsizetype i = argumentos.indexOf(QStringLiteral("--fotos")); i >= 0 && i + 1 < argumentos.size()) {
        fotos(argumentos[i + 1]);
        return 0;
    }
    Apariencia::compartida().aplicar(Tema::claro, Primario::violeta);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
