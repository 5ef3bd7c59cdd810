// A keystroke in each dialog and field a person types in, each shown as in use: the search
// palette and the project-data dialog over the study window at 1180 × 760 with the largest
// sample room in its plan; the new-project dialog of the start window; the settings
// window's search and a text setting, the study window open behind it, and its catalogue's
// search, a material's name and a supplier's name over it; the study window's catalogue
// searches (the whole catalogue, and one face's); a quotation line's quantity and price in
// the outputs view. What is timed is the main thread's CPU for one
// key, from the window system's event through the model's answer to every repaint the key
// causes, until the window is quiet again (a save or a rebuild the key defers counts; see
// EnLaVentana::hastaQuieta). Goal: 8 ms or less a key, and the window behind the palette
// (its plan, its status bar) painted no time at all.

#include "CpuDelHilo.h"
#include "EnLaVentana.h"
#include "Medianas.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Ajustes/VentanaAjustes.h"
#include "Pantallas/Catalogo/EditorDeMaterial.h"
#include "Pantallas/Catalogo/FichaDeProveedor.h"
#include "Pantallas/Catalogo/ModalCatalogo.h"
#include "Pantallas/Catalogo/ModalCatalogoCompleto.h"
#include "Pantallas/Catalogo/ModalCatalogoDeAjustes.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Inicio/ModalDatosDelProyecto.h"
#include "Pantallas/Inicio/ModalProyectoNuevo.h"
#include "Pantallas/Inicio/VentanaInicio.h"
#include "Pantallas/Paneles/PaletaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace EnLaVentana;

// Where the keys go, and what keeps it alive while they do.
struct Campo {
    std::vector<std::shared_ptr<void>> vivos;
    QLineEdit* edicion = nullptr;
    // Paints that should not happen while a key is typed; none: not counted.
    std::function<bool(QWidget*)> detras;
};

template <class T, class... A>
T* vivo(Campo& c, A&&... argumentos)
{
    auto p = std::make_shared<T>(std::forward<A>(argumentos)...);
    c.vivos.push_back(p);
    return p.get();
}

void mostrar(QWidget* w, QSize tamano)
{
    w->resize(tamano);
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);
}

Campo paleta()
{
    Campo c;
    auto* v = vivo<Ventana>(c, elMayor());
    v->modelo->ponerVista(Vista::recinto);
    esperarQuietud();
    v->modelo->abrirBuscar();
    esperarQuietud();
    if (auto* p = qobject_cast<PaletaDeBusqueda*>(v->ventana->dialogo()))
        c.edicion = p->campo();
    c.detras = [v](QWidget* w) {
        return dentroDe(v->ventana->lienzo())(w) || dentroDe(v->ventana->barraDeEstado())(w);
    };
    return c;
}

Campo datosDelProyecto()
{
    Campo c;
    auto* v = vivo<Ventana>(c, elMayor());
    v->modelo->ponerVista(Vista::recinto);
    esperarQuietud();
    v->modelo->ponerMostrandoDatos(true);
    esperarQuietud();
    if (auto* d = qobject_cast<ModalDatosDelProyecto*>(v->ventana->dialogo()))
        c.edicion = d->campoNombre()->edicion();
    c.detras = [v](QWidget* w) { return dentroDe(v->ventana->lienzo())(w); };
    return c;
}

Campo proyectoNuevo()
{
    Campo c;
    auto* inicio = vivo<InicioFacade>(c);
    auto* ventana = vivo<VentanaInicio>(c, *inicio);
    mostrar(ventana, {780, 560});
    inicio->ponerPaso(InicioFacade::Paso::nuevo);
    esperarQuietud();
    if (auto* nuevo = qobject_cast<ModalProyectoNuevo*>(ventana->dialogo()))
        c.edicion = nuevo->campoNombre()->edicion();
    return c;
}

// The settings window as the program opens it, over the study window.
VentanaAjustes* ajustes(Campo& c, AjustesFacade::Seccion seccion)
{
    vivo<Ventana>(c, elMayor());
    esperarQuietud();
    auto* modelo = vivo<AjustesFacade>(c);
    auto* ventana = vivo<VentanaAjustes>(c, *modelo);
    mostrar(ventana, {900, 640});
    modelo->fijarSeccion(seccion);
    esperarQuietud();
    return ventana;
}

Campo buscarUnAjuste()
{
    Campo c;
    c.edicion = ajustes(c, AjustesFacade::Seccion::general)->busqueda();
    return c;
}

Campo ajusteDeTexto()
{
    Campo c;
    VentanaAjustes* ventana = ajustes(c, AjustesFacade::Seccion::marca);
    // The firm's name, the page's first field.
    if (auto* campo = ventana->pagina()->findChild<CampoDeTexto*>())
        c.edicion = campo->edicion();
    return c;
}

// The catalogue over the settings window, as its "Catálogo y precios" page opens it.
Campo buscarEnElCatalogo()
{
    Campo c;
    VentanaAjustes* ventana = ajustes(c, AjustesFacade::Seccion::catalogo);
    ventana->modelo().fijarMostrandoCatalogo(true);
    esperarQuietud();
    if (auto* catalogo = ventana->findChild<ModalCatalogoDeAjustes*>())
        c.edicion = catalogo->busqueda()->edicion();
    return c;
}

// A new material's name, in its editor over the settings window.
Campo nombreDeUnMaterial()
{
    Campo c;
    VentanaAjustes* ventana = ajustes(c, AjustesFacade::Seccion::catalogo);
    ventana->modelo().nuevoMaterial();
    esperarQuietud();
    if (auto* editor = ventana->findChild<EditorDeMaterial*>())
        c.edicion = editor->nombre()->edicion();
    return c;
}

// A new supplier's name, in its sheet over the settings window.
Campo nombreDeUnProveedor()
{
    Campo c;
    VentanaAjustes* ventana = ajustes(c, AjustesFacade::Seccion::catalogo);
    ventana->modelo().abrirProveedor(QStringLiteral("Acústica del Norte"));
    esperarQuietud();
    if (auto* ficha = ventana->findChild<FichaDeProveedor*>())
        c.edicion = ficha->campo(0)->edicion();
    return c;
}

// The whole catalogue over the study window's design view.
Campo buscarEnElCatalogoCompleto()
{
    Campo c;
    auto* v = vivo<Ventana>(c, elMayor());
    v->modelo->ponerVista(Vista::diseno);
    esperarQuietud();
    v->modelo->ponerMostrandoCatalogo(true);
    esperarQuietud();
    if (auto* catalogo = qobject_cast<ModalCatalogoCompleto*>(v->ventana->dialogo()))
        c.edicion = catalogo->busqueda()->edicion();
    c.detras = [v](QWidget* w) { return dentroDe(v->ventana->lienzo())(w); };
    return c;
}

// One face's finishes, as a click on a wall in the design view opens them.
Campo buscarUnAcabado()
{
    Campo c;
    auto* v = vivo<Ventana>(c, elMayor());
    v->modelo->ponerVista(Vista::diseno);
    esperarQuietud();
    if (const Proyecto* p = v->modelo->proyecto(); p && !p->recinto().caras.empty())
        v->modelo->ponerCaraEnCatalogo(p->recinto().caras.front().id);
    esperarQuietud();
    if (auto* catalogo = qobject_cast<ModalCatalogo*>(v->ventana->dialogo()))
        c.edicion = catalogo->busqueda()->edicion();
    c.detras = [v](QWidget* w) { return dentroDe(v->ventana->lienzo())(w); };
    return c;
}

// The outputs view of the sample room with a proposal of a few panels, so that it has a
// quotation: its first line.
Ventana* salidas(Campo& c)
{
    Proyecto p = Ejemplos::casaReforma();
    Version propuesta;
    propuesta.nombre = QStringLiteral("v1");
    for (int i = 0; i < 4; ++i) {
        Pieza panel;
        panel.tipo = Pieza::Tipo::panel;
        panel.material = QStringLiteral("panel-100");
        panel.cara = p.recinto().caras[size_t(i) % p.recinto().caras.size()].id;
        panel.posicion = 1;
        panel.ancho = 1.2;
        panel.alto = 0.6;
        panel.espesorMM = 100;
        propuesta.piezas.push_back(panel);
    }
    p.versiones = {propuesta};
    auto* v = vivo<Ventana>(c, p);
    v->modelo->ponerVista(Vista::salidas);
    esperarQuietud();
    return v;
}

Campo cantidadDeUnaPartida()
{
    Campo c;
    Ventana* v = salidas(c);
    if (auto* cantidad = v->ventana->findChild<CampoNumerico*>(QStringLiteral("cantidad")))
        c.edicion = cantidad->findChild<QLineEdit*>();
    return c;
}

Campo precioDeUnaPartida()
{
    Campo c;
    Ventana* v = salidas(c);
    // A double click on the price opens its editor.
    if (auto* precio = v->ventana->findChild<QWidget*>(QStringLiteral("precio"))) {
        QWidget* mostrado = precio->findChild<QWidget*>();
        if (mostrado)
            QTest::mouseDClick(mostrado, Qt::LeftButton);
        esperarQuietud();
        c.edicion = v->ventana->findChild<QLineEdit*>(QStringLiteral("editorDePrecio"));
    }
    return c;
}

struct Caso {
    const char* nombre;
    Campo (*preparar)();
    // A word typed and taken back, over and over: the entry stays short.
    const char* teclas;
};
const Caso casos[] = {
    {"paleta", paleta, "capas\b\b\b\b\b"},
    {"datosDelProyecto", datosDelProyecto, "capas\b\b\b\b\b"},
    {"proyectoNuevo", proyectoNuevo, "capas\b\b\b\b\b"},
    {"buscarUnAjuste", buscarUnAjuste, "marca\b\b\b\b\b"},
    {"ajusteDeTexto", ajusteDeTexto, "capas\b\b\b\b\b"},
    {"buscarEnElCatalogo", buscarEnElCatalogo, "lana\b\b\b\b"},
    {"nombreDeUnMaterial", nombreDeUnMaterial, "capas\b\b\b\b\b"},
    {"nombreDeUnProveedor", nombreDeUnProveedor, "capas\b\b\b\b\b"},
    {"buscarEnElCatalogoCompleto", buscarEnElCatalogoCompleto, "lana\b\b\b\b"},
    {"buscarUnAcabado", buscarUnAcabado, "lana\b\b\b\b"},
    {"cantidadDeUnaPartida", cantidadDeUnaPartida, "125\b\b\b"},
    {"precioDeUnaPartida", precioDeUnaPartida, "1250\b\b\b\b"},
};

CpuPorGesto porTecla;
std::map<std::string, double> pinturasPorTecla, pinturasDetrasPorTecla;

void teclear(benchmark::State& estado, const Caso& caso)
{
    Campo campo = caso.preparar();
    if (!campo.edicion) {
        estado.SkipWithError("no field to type in");
        return;
    }
    campo.edicion->setFocus(Qt::OtherFocusReason);
    pintarLoPendiente();
    QWindow* ventana = campo.edicion->window()->windowHandle();
    const std::string teclas = caso.teclas;

    // A key that never reached the field would time nothing worth knowing.
    long cambios = 0;
    const auto contar =
        QObject::connect(campo.edicion, &QLineEdit::textChanged, campo.edicion, [&cambios] { ++cambios; });
    Pinturas todas;
    Pinturas detras(campo.detras ? campo.detras : [](QWidget*) { return false; });
    long pulsadas = 0;
    size_t i = 0;
    for (auto _ : estado) {
        const char tecla = teclas[i++ % teclas.size()];
        // Until the window is quiet again: a deferred save or rebuild the key set off counts.
        porTecla.anotar(caso.nombre, hastaQuieta([&] {
                                         if (tecla == '\b')
                                             QTest::keyClick(ventana, Qt::Key_Backspace);
                                         else
                                             QTest::keyClick(ventana, tecla);
                                     }).cpu);
        ++pulsadas;
    }
    QObject::disconnect(contar);
    if (pulsadas && !cambios)
        estado.SkipWithError("the keys did not reach the field");
    if (pulsadas) {
        pinturasPorTecla[caso.nombre] = double(todas.cuantas) / double(pulsadas);
        if (campo.detras)
            pinturasDetrasPorTecla[caso.nombre] = double(detras.cuantas) / double(pulsadas);
    }
    estado.counters["pinturas"] = benchmark::Counter(double(todas.cuantas), benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv)
{
    for (const Caso& caso : casos)
        benchmark::RegisterBenchmark((std::string("teclear/") + caso.nombre).c_str(), teclear, caso)
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    return EnLaVentana::correr(argc, argv, [](const Medianas&) {
        std::printf("\nCPU por tecla, con todo lo que repinta:\n");
        for (const Caso& caso : casos) {
            porTecla.imprimir(caso.nombre, caso.nombre, 8);
            std::printf("  %.1f pinturas por tecla", pinturasPorTecla[caso.nombre]);
            if (std::string(caso.nombre) == "paleta")
                std::printf(", %.1f del plano y la barra de estado (meta: 0)", pinturasDetrasPorTecla[caso.nombre]);
            else if (const auto d = pinturasDetrasPorTecla.find(caso.nombre); d != pinturasDetrasPorTecla.end())
                std::printf(", %.1f del lienzo de detrás", d->second);
            std::printf("\n");
        }
    });
}
