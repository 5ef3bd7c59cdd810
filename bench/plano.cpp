// Painting the room plan and asking what lies under the pointer. Painting a whole frame of
// any view of every sample room and every insulation job, with every layer on, 1180 × 760
// points into an image, should take at most 4 ms, and so should the two rooms of an
// insulation job; one hit test at most 50 µs.
// The frame figures are printed again at the end, as medians, beside the goal.
//
// `plano --fotos CARPETA` writes pictures of the plan's states (light and dark) instead.

#include "Medianas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/DosRecintos.h"
#include "Pantallas/Plano/Blanco.h"
#include "Pantallas/Plano/Capas.h"
#include "Pantallas/Plano/Lienzo.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/Apariencia.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Times the drawing of the room plan off screen and, given --fotos and a folder, writes pictures
// of its states instead. In the timing run, views and two-room canvases are registered under built
// names, run with Medianas as the reporter, and looked up again by those same names for the
// closing summary; the single layers and the hit test register themselves statically and stay out
// of that summary. Each benchmark builds its model and widget before its loop, so only painting or
// hit testing is timed. QUILVANO_CARPETA is process-wide, so each scene points it at its own
// temporary folder.
const QSize lienzo(1180, 760);

// Starts from casaReforma and replaces it only on a strictly greater floor area, so on a tie the
// earlier sample stays. The layer benchmarks and the hit test use the result, which keeps their
// figures on one and the same room.
Proyecto elMayor()
{
    Proyecto mayor = Ejemplos::casaReforma();
    for (Proyecto p : {Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()})
        if (Acustica::areaEnPlanta(p.recinto().vertices) > Acustica::areaEnPlanta(mayor.recinto().vertices))
            mayor = p;
    return mayor;
}

// Turns on every layer the model lists, so that a frame's cost does not depend on which layers a
// freshly opened model shows.
void todasLasCapas(EstudioFacade& modelo)
{
    std::set<EstudioFacade::Capa> capas(EstudioFacade::capas().begin(), EstudioFacade::capas().end());
    modelo.ponerCapasVisibles(capas);
}

// Member order matters: members are destroyed in reverse, so the plan goes before the model it was
// built on, and the temporary folder goes last.
struct Escenario {
    QTemporaryDir carpeta;
    EstudioFacade modelo;
    std::unique_ptr<Plano> plano;

    explicit Escenario(const Proyecto& p)
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        modelo.abrir(p, std::nullopt);
        todasLasCapas(modelo);
        // A fixed selection, so that every scene is painted in the same state whatever opening the
        // project selected.
        modelo.ponerSeleccion(EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::resumen));
        plano = std::make_unique<Plano>(modelo);
        plano->resize(lienzo);
    }
};

// One whole frame of a view; every view of every room should take at most 4 ms.
void pintarVista(benchmark::State& estado, Proyecto (*ejemplo)(), Vista vista)
{
    Escenario e(ejemplo());
    e.modelo.ponerVista(vista);
    // Premultiplied ARGB is a format Qt's raster painter draws into directly, so no pixel
    // conversion is mixed into the frame time.
    QImage imagen(lienzo, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        // Clearing is part of the timed frame. Without it translucent strokes would pile up on the
        // frame before, and the painter would no longer start from the same pixels each time.
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        e.plano->pintar(p, lienzo);
    }
}

// The project is held as a function, not a value, so registering a benchmark builds nothing; the
// sample is made when its benchmark runs.
struct Ejemplo {
    const char* nombre;
    Proyecto (*proyecto)();
};
const Ejemplo ejemplos[] = {{"casa", Ejemplos::casaReforma},  {"aula", Ejemplos::aulaTlalpan},
                            {"cafe", Ejemplos::cafeRoma},     {"aereo", EjemplosPro::aereo},
                            {"impacto", EjemplosPro::impacto}, {"oficina", EjemplosPro::oficina},
                            {"prediccion", EjemplosPro::prediccion}};

// The one place where a view's benchmark name is made. Registration and summary must both use it:
// if the two names differed, the lookup would find no median and the line would be missing without
// any error. For "casa" it gives "vista/casa/" followed by the view's valor().
std::string nombreDeVista(const char* ejemplo, Vista vista)
{
    return std::string("vista/") + ejemplo + "/" + vista.valor().toStdString();
}

// The two rooms of an insulation job side by side (or stacked), with or without the
// measurement positions: what the canvas shows instead of the plan in those views.
void pintarDosRecintos(benchmark::State& estado, Proyecto (*ejemplo)(), bool conPosiciones)
{
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    EstudioFacade modelo;
    modelo.abrir(ejemplo(), std::nullopt);
    DosRecintos dos(modelo, conPosiciones);
    dos.resize(lienzo);
    QImage imagen(lienzo, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        imagen.fill(Qt::transparent);
        // Goes through QWidget::render, which paints the widget with its background and children
        // into the image without a window being shown; the plan's benchmark calls its pintar
        // directly instead.
        dos.render(&imagen);
    }
}

struct Dos {
    const char* nombre;
    Proyecto (*proyecto)();
    bool conPosiciones;
};
// Each job appears twice, without and with positions, so the difference between the two medians is
// what the positions cost.
const Dos dosRecintos[] = {{"dos/aereo", EjemplosPro::aereo, false},
                           {"dos/aereo/posiciones", EjemplosPro::aereo, true},
                           {"dos/impacto", EjemplosPro::impacto, false},
                           {"dos/impacto/posiciones", EjemplosPro::impacto, true}};

// Must run before RunSpecifiedBenchmarks. Registration is done at run time because the set is a
// product of two lists: a new entry in either table gets its benchmark and its summary line with
// no other change.
void registrarVistas()
{
    for (const Ejemplo& ejemplo : ejemplos)
        for (Vista vista : Vista::todas())
            benchmark::RegisterBenchmark(nombreDeVista(ejemplo.nombre, vista).c_str(), pintarVista, ejemplo.proyecto, vista)
                ->Unit(benchmark::kMillisecond);
    for (const Dos& d : dosRecintos)
        benchmark::RegisterBenchmark(d.nombre, pintarDosRecintos, d.proyecto, d.conPosiciones)->Unit(benchmark::kMillisecond);
}

void imprimirVistas(const Medianas& medianas)
{
    std::printf("\n");
    for (const Ejemplo& ejemplo : ejemplos)
        for (Vista vista : Vista::todas())
            if (const auto s = medianas.real(nombreDeVista(ejemplo.nombre, vista)))
                std::printf("%s, vista %s: %.2f ms (meta: 4 ms o menos)%s\n", ejemplo.nombre,
                            vista.valor().toUtf8().constData(), *s * 1e3, *s > 4e-3 ? " \u2190 pasa la meta" : "");
    for (const Dos& d : dosRecintos)
        if (const auto s = medianas.real(d.nombre))
            std::printf("%s: %.2f ms (meta: 4 ms o menos)%s\n", d.nombre, *s * 1e3, *s > 4e-3 ? " \u2190 pasa la meta" : "");
}

// One layer at a time, to see where a slow frame goes.
template <void (*capa)(QPainter&, const Escena&)>
void pintarCapa(benchmark::State& estado)
{
    Escenario e(elMayor());
    QImage imagen(lienzo, QImage::Format_ARGB32_Premultiplied);
    // Taken once, outside the loop: the plan is neither resized nor moved between frames, so
    // working it out is not charged to the layer.
    const Transformacion t = e.plano->transformacion();
    for (auto _ : estado) {
        // Labels are placed afresh in every frame, the ones that may move at its end.
        Rotulos rotulos;
        // What a layer needs to draw, put together by hand because the layer is called without the
        // plan around it. The free area is the whole canvas, as nothing is docked over it here.
        const Escena escena{.modelo = e.modelo,
                            .proyecto = e.modelo.proyecto(),
                            .recinto = &e.modelo.proyecto()->recinto(),
                            .t = t,
                            .lienzo = lienzo,
                            .libre = lienzo,
                            .rotulos = rotulos};
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        capa(p, escena);
        // Labels left pending belong to the layer's cost, so they are painted inside the timed
        // loop and before the painter is destroyed.
        rotulos.pintarPendientes(p);
    }
}
// Each instantiation is a benchmark of its own, with the layer's function fixed at compile time.
// Their times appear only in the benchmark report.
BENCHMARK(pintarCapa<Capas::pintarRejilla>)->Unit(benchmark::kMillisecond);
BENCHMARK(pintarCapa<Capas::pintarRecinto>)->Unit(benchmark::kMillisecond);
BENCHMARK(pintarCapa<Capas::pintarReflexiones>)->Unit(benchmark::kMillisecond);
BENCHMARK(pintarCapa<Capas::pintarBocinas>)->Unit(benchmark::kMillisecond);
BENCHMARK(pintarCapa<Capas::pintarCotas>)->Unit(benchmark::kMillisecond);
BENCHMARK(pintarCapa<Capas::pintarCotasMias>)->Unit(benchmark::kMillisecond);
BENCHMARK(pintarCapa<Capas::pintarTiradores>)->Unit(benchmark::kMillisecond);

void queHay(benchmark::State& estado)
{
    Escenario e(elMayor());
    const Transformacion t = e.plano->transformacion();
    const auto& v = e.modelo.proyecto()->recinto().vertices;
    // Over a corner, along a wall, inside and far outside, in turn.
    const std::vector<QPointF> puntos = {t.enPantalla(v[0]),
                                         (t.enPantalla(v[0]) + t.enPantalla(v[1])) / 2 + QPointF(0, 4),
                                         t.enPantalla(Blanco::centro(v)), QPointF(3, 3)};
    size_t i = 0;
    for (auto _ : estado) {
        // Takes the four points in rotation, so the figure is an average over the cases and not
        // the cost of the slowest: call 5 gives 5 % 4 = 1, the wall again. DoNotOptimize keeps the
        // compiler from dropping a hit test whose result nobody reads.
        benchmark::DoNotOptimize(Blanco::queHay(e.modelo, puntos[i++ % puntos.size()], t));
    }
}
BENCHMARK(queHay)->Unit(benchmark::kMicrosecond);

// ---- Pictures ----

void foto(QWidget& w, const QString& carpeta, const QString& nombre)
{
    // The theme is applied to the shared appearance, not to this widget, so it stays dark after
    // the loop; the next call starts by setting the light one again. The name "sonda" gives
    // sonda-claro.png and sonda-oscuro.png.
    for (Tema tema : {Tema::claro, Tema::oscuro}) {
        Apariencia::compartida().aplicar(tema, Primario::violeta);
        w.update();
        w.grab().save(QDir(carpeta).filePath(nombre + (tema == Tema::claro ? "-claro.png" : "-oscuro.png")));
    }
}

int fotos(const QString& carpeta)
{
    QDir().mkpath(carpeta);
    QTemporaryDir temporal;
    qputenv("QUILVANO_CARPETA", temporal.path().toUtf8());
    using S = EstudioFacade::Seleccion;
    const std::vector<std::pair<QString, Proyecto>> ejemplos = {
        {"casa", Ejemplos::casaReforma()}, {"aula", Ejemplos::aulaTlalpan()}, {"cafe", Ejemplos::cafeRoma()}};
    for (const auto& [nombre, proyecto] : ejemplos) {
        EstudioFacade modelo;
        modelo.abrir(proyecto, std::nullopt);
        Lienzo l(modelo);
        l.resize(lienzo);
        foto(l, carpeta, "recinto-" + nombre);
    }

    // From here one model and one canvas serve a run of pictures, so state carries over from one
    // to the next. Each step has to undo its tool, selection or unfinished dimension, or it would
    // show up in the pictures that follow.
    EstudioFacade modelo;
    modelo.abrir(Ejemplos::casaReforma(), std::nullopt);
    Lienzo l(modelo);
    l.resize(lienzo);
    auto* plano = qobject_cast<Plano*>(l.actual());
    // A copy, so the corners, openings and speakers used below do not depend on later changes to
    // the model.
    const Recinto r = modelo.proyecto()->recinto();
    const Transformacion t = plano->transformacion();

    modelo.ponerHerramienta(Herramienta::cota);
    // One click leaves the dimension half made, and the cursor at the room's centre gives it a
    // loose end to draw to. It is dropped after the picture, before the tool changes back.
    modelo.clicDeCota(r.vertices[0], 0.2, false);
    modelo.ponerCursor(Blanco::centro(r.vertices));
    foto(l, carpeta, "cotas-en-curso");
    modelo.ponerCotaEnCurso(std::nullopt);
    modelo.ponerHerramienta(Herramienta::elegir);

    const auto muros = Acustica::muros(r);
    // A room without openings, speakers or dimensions falls back to an empty selection; the
    // picture is still written under that name, so the set of files stays the same.
    const std::vector<std::pair<QString, S>> selecciones = {
        {"vertice", S::deVertice(1)},
        {"cara", S::deCara(muros.empty() ? QString() : muros[0].cara.id)},
        {"abertura", r.aberturas.empty() ? S{} : S::deAbertura(r.aberturas[0].id)},
        {"bocina", r.bocinas.empty() ? S{} : S::deBocina(r.bocinas[0].letra)},
        {"cota", r.cotas.empty() ? S{} : S::deCota(r.cotas[0].id)},
        {"resumen", S::de(S::Caso::resumen)}};
    for (const auto& [nombre, s] : selecciones) {
        modelo.ponerSeleccion(s);
        foto(l, carpeta, "seleccion-" + nombre);
    }
    modelo.ponerSeleccion({});

    modelo.ponerVista(Vista::analisis);
    modelo.ponerHerramienta(Herramienta::sonda);
    foto(l, carpeta, "sonda");

    modelo.ponerHerramienta(Herramienta::elegir);
    foto(l, carpeta, "analisis-vacio");

    modelo.ponerVista(Vista::diseno);
    modelo.ponerHerramienta(Herramienta::cobertura);
    foto(l, carpeta, "diseno-cobertura");
    modelo.ponerHerramienta(Herramienta::pieza);
    // Puts the pointer halfway along the first wall: ends at (0, 0) and (4, 0) would give (2, 0).
    // With no walls there is nothing to index and the cursor is left as it was.
    if (!muros.empty())
        modelo.ponerCursor(Punto{(muros[0].desde.x + muros[0].hasta.x) / 2, (muros[0].desde.y + muros[0].hasta.y) / 2});
    foto(l, carpeta, "diseno-pieza");
    modelo.ponerHerramienta(Herramienta::elegir);

    modelo.ponerVista(Vista::medicion);
    foto(l, carpeta, "medicion");
    modelo.ponerVista(Vista::recinto);

    // A new room being traced with the wall tool, the pointer at a point.
    {
        EstudioFacade nuevo;
        Proyecto vacio;
        vacio.nombre = QStringLiteral("Nuevo");
        vacio.recintos = {Recinto{}};
        nuevo.abrir(vacio, std::nullopt);
        Lienzo ln(nuevo);
        ln.resize(lienzo);
        nuevo.ponerHerramienta(Herramienta::muro);
        // An empty trace is set first, then the three clicks add their corners: (1, 1), (6, 1),
        // (6, 4.5). The pointer then rests at a height of 4.6, just off the last corner's 4.5.
        nuevo.ponerTrazo(std::vector<Punto>{});
        for (Punto q : {Punto{1, 1}, Punto{6, 1}, Punto{6, 4.5}})
            nuevo.clicDeTrazo(q, false);
        nuevo.ponerCursor(Punto{2.2, 4.6});
        foto(ln, carpeta, "muro");
    }

    // A room over its background plan.
    {
        Proyecto conFondo = Ejemplos::casaReforma();
        PlanoDeFondo f;
        f.archivo = QStringLiteral("fondo/plano.png");
        f.anchoImagen = 800;
        f.altoImagen = 600;
        // Read as fractions of the 800 × 600 image, the two points fall on pixels (80, 60) and
        // (720, 60), the top corners of the rectangle drawn below. With 8 metres between them, 640
        // pixels make 80 per metre; change the drawing and these values together.
        f.puntoA = {0.1, 0.1};
        f.puntoB = {0.9, 0.1};
        f.metros = 8;
        f.opacidad = 0.5;
        conFondo.fondo = f;
        const QString paquete = temporal.filePath(QStringLiteral("fondo.qlv"));
        // The package is written first, then the image is put inside it, then it is opened. The
        // project carries only the image's relative path, so the file has to be at that same path
        // before abrirArchivo.
        Archivo::guardar(conFondo, paquete, Archivo::Paquete::nuevo);
        QDir(paquete).mkpath(QStringLiteral("fondo"));
        QImage imagen(800, 600, QImage::Format_RGB32);
        imagen.fill(QColor(245, 240, 225));
        QPainter p(&imagen);
        p.setPen(QPen(QColor(60, 60, 60), 6));
        p.drawRect(80, 60, 640, 480);
        p.drawLine(400, 60, 400, 300);
        p.drawLine(80, 300, 300, 300);
        // Ends painting before the image is saved; the painter itself lives until the end of the
        // block.
        p.end();
        imagen.save(QDir(paquete).filePath(QStringLiteral("fondo/plano.png")));
        EstudioFacade m;
        m.abrirArchivo(paquete);
        Lienzo lf(m);
        lf.resize(lienzo);
        foto(lf, carpeta, "fondo");
    }
    Q_UNUSED(t);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed. It
    // replaces any value from the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Only exactly these two arguments select the pictures; anything else goes on to the benchmark
    // library, which reads its own flags from argv.
    if (argc == 3 && std::strcmp(argv[1], "--fotos") == 0)
        return fotos(QString::fromLocal8Bit(argv[2]));
    registrarVistas();
    benchmark::Initialize(&argc, argv);
    Medianas medianas;
    // Medianas takes the place of the default console reporter and gathers the runs that the
    // summary reads afterwards.
    benchmark::RunSpecifiedBenchmarks(&medianas);
    imprimirVistas(medianas);
    benchmark::Shutdown();
    return 0;
}
