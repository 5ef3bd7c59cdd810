// Two values typed one after the other through a host that rebuilds on every change:
// type, let the program save and repaint, Tab to the next field, type, Return. The commit
// made as Tab leaves the first field must not take the second one from under the person:
// the focus lands there with its text selected, the typing that follows replaces it, and
// the saved project (or the saved settings) holds each value where it was typed.

#include "Programa.h"

#include "../plano/Sala.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Pantallas/Catalogo/FilaDeCatalogo.h"
#include "Pantallas/Catalogo/ModalCatalogoDeAjustes.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Salidas/FilaDePartida.h"
#include "Pantallas/Salidas/LienzoSalidas.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "tests/Pulsar.h"

#include <QPointer>

#include <functional>

// What a row needs from the program it runs in.
struct Caso {
    Programa& p;
    QTemporaryDir& carpeta;
    QString paquete;
};

// Brings the host on screen; answers whether it is there.
using Llegar = std::function<bool(Caso&)>;
// The first (0) or the second (1) field, as the host holds it now.
using Campo = std::function<CampoNumerico*(Caso&, int)>;
// What the person does after the last Return for the values to reach the project.
using Terminar = std::function<void(Caso&)>;
// The two values as saved.
using Leer = std::function<std::pair<double, double>(Caso&)>;

Q_DECLARE_METATYPE(Llegar)
Q_DECLARE_METATYPE(Campo)
Q_DECLARE_METATYPE(Terminar)
Q_DECLARE_METATYPE(Leer)

namespace {

CampoNumerico* visible(QWidget* raiz, const QString& nombre)
{
    if (!raiz)
        return nullptr;
    for (CampoNumerico* c : raiz->findChildren<CampoNumerico*>(nombre))
        if (c->isVisible())
            return c;
    return nullptr;
}

// The option bar of the opening tool: width, then height of the opening about to be placed.
bool barra(Caso& c)
{
    c.paquete = c.p.abrir(Sala::proyecto(), c.carpeta);
    c.p.alFrente();
    c.p.estudio.ponerVista(Vista::recinto);
    c.p.estudio.ponerHerramienta(Herramienta::abertura);
    Programa::asentar();
    return c.p.ventana()->findChild<BarraDeOpciones*>();
}

CampoNumerico* campoDeLaBarra(Caso& c, int cual)
{
    return visible(c.p.ventana()->findChild<BarraDeOpciones*>(), cual == 0 ? QStringLiteral("Ancho") : QStringLiteral("Alto"));
}

// The opening is placed with a click on the free stretch of the first wall.
void ponerLaAbertura(Caso& c)
{
    Plano* plano = nullptr;
    for (Plano* q : c.p.ventana()->findChildren<Plano*>())
        if (q->isVisible())
            plano = q;
    QVERIFY(plano);
    const QPoint donde = plano->transformacion().enPantalla(Punto{4.4, 0.05}).toPoint();
    QTest::mouseMove(plano, donde);
    PULSAR_EN(plano, donde);
    Programa::asentar();
}

std::pair<double, double> aberturaGuardada(Caso& c)
{
    // The room's own window first, the placed opening after it.
    const std::vector<Abertura> aberturas = Archivo::abrir(c.paquete).recinto().aberturas;
    if (aberturas.size() != 2)
        return {0, 0};
    return {aberturas.back().ancho, aberturas.back().alto};
}

// The quotation sheet of the outputs view: the quantities of its first two lines.
Cotizacion::Partida partida(const QString& id)
{
    Cotizacion::Partida p;
    p.id = id;
    p.concepto = QStringLiteral("Partida ") + id;
    p.cantidad = 1;
    p.unidad = QStringLiteral("pzs");
    p.unitario = 1000;
    return p;
}

Proyecto conCotizacion()
{
    Proyecto p = Sala::proyecto();
    Pieza panel;
    panel.tipo = Pieza::Tipo::panel;
    panel.material = QStringLiteral("panel-100");
    panel.cara = p.recinto().caras[0].id;
    panel.posicion = 0.5;
    panel.ancho = 1.2;
    panel.alto = 0.6;
    Version v;
    v.nombre = QStringLiteral("v1 · con paneles");
    v.piezas = {panel};
    p.versiones = {v};
    Cotizacion c;
    c.folio = QStringLiteral("COT-2026-001");
    c.version = v.id;
    c.partidas = {partida(QStringLiteral("a")), partida(QStringLiteral("b"))};
    c.iva = 0.16;
    c.moneda = QStringLiteral("MXN");
    c.tipoDeCambio = 1;
    c.vigenciaDias = 15;
    c.anticipo = 0.5;
    p.cotizacion = c;
    p.versionCotizada = c.version;
    return p;
}

bool hoja(Caso& c)
{
    c.paquete = c.p.abrir(conCotizacion(), c.carpeta);
    c.p.alFrente();
    c.p.estudio.ponerVista(Vista::salidas);
    Programa::asentar();
    auto* lienzo = c.p.ventana()->findChild<LienzoSalidas*>();
    return lienzo && lienzo->isVisible() && lienzo->filas().size() == 2;
}

CampoNumerico* campoDeLaHoja(Caso& c, int cual)
{
    auto* lienzo = c.p.ventana()->findChild<LienzoSalidas*>();
    if (!lienzo)
        return nullptr;
    for (FilaDePartida* f : lienzo->filas())
        if (f->partida().id == (cual == 0 ? QStringLiteral("a") : QStringLiteral("b")))
            return f->campoDeCantidad();
    return nullptr;
}

std::pair<double, double> cantidadesGuardadas(Caso& c)
{
    const std::optional<Cotizacion> guardada = Archivo::abrir(c.paquete).cotizacion;
    if (!guardada || guardada->partidas.size() < 2)
        return {0, 0};
    return {guardada->partidas[0].cantidad, guardada->partidas[1].cantidad};
}

// The catalogue of the settings window: the prices of its first two lines.
ModalCatalogoDeAjustes* catalogo(Caso& c)
{
    QWidget* ventana = c.p.ventanas.ventanaAjustes();
    if (!ventana)
        return nullptr;
    for (auto* d : ventana->findChildren<ModalCatalogoDeAjustes*>())
        if (d->isVisible())
            return d;
    return nullptr;
}

QStringList primerosMateriales;

bool listaDePrecios(Caso& c)
{
    c.p.ventanas.abrirAjustes(QStringLiteral("catalogo"));
    c.p.ventanas.ajustes().fijarMostrandoCatalogo(true);
    QWidget* ventana = c.p.ventanas.ventanaAjustes();
    if (!ventana)
        return false;
    (void)QTest::qWaitForWindowExposed(ventana);
    QApplication::setActiveWindow(ventana);
    (void)QTest::qWaitForWindowActive(ventana);
    Programa::asentar();
    ModalCatalogoDeAjustes* dialogo = catalogo(c);
    if (!dialogo || dialogo->filas().size() < 2)
        return false;
    primerosMateriales = {dialogo->filas()[0]->material().id, dialogo->filas()[1]->material().id};
    return true;
}

CampoNumerico* campoDeLaLista(Caso& c, int cual)
{
    ModalCatalogoDeAjustes* dialogo = catalogo(c);
    if (!dialogo)
        return nullptr;
    for (FilaDeCatalogo* f : dialogo->filas())
        if (f->material().id == primerosMateriales.value(cual))
            return f->precio();
    return nullptr;
}

std::pair<double, double> preciosGuardados(Caso&)
{
    const std::unique_ptr<Ajustes> guardados = Ajustes::cargar();
    const auto precio = [&guardados](const QString& id) {
        const auto& propios = guardados->d().preciosPropios;
        const auto donde = propios.find(id);
        return donde == propios.end() ? -1.0 : donde->second.precio;
    };
    return {precio(primerosMateriales.value(0)), precio(primerosMateriales.value(1))};
}

} // namespace

class PruebaTecleoTab : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void cadaValorDondeSeTecleo_data()
    {
        QTest::addColumn<Llegar>("llegar");
        QTest::addColumn<Campo>("campo");
        QTest::addColumn<QString>("primero");
        QTest::addColumn<QString>("segundo");
        QTest::addColumn<Terminar>("terminar");
        QTest::addColumn<Leer>("leer");
        QTest::addColumn<double>("esperadoPrimero");
        QTest::addColumn<double>("esperadoSegundo");

        const Terminar nada = [](Caso&) {};
        QTest::newRow("barra de opciones") << Llegar(barra) << Campo(campoDeLaBarra) << "1.3" << "1.5"
                                           << Terminar(ponerLaAbertura) << Leer(aberturaGuardada) << 1.3 << 1.5;
        QTest::newRow("hoja de la cotización") << Llegar(hoja) << Campo(campoDeLaHoja) << "2" << "5" << nada
                                               << Leer(cantidadesGuardadas) << 2.0 << 5.0;
        QTest::newRow("lista de precios del catálogo") << Llegar(listaDePrecios) << Campo(campoDeLaLista) << "950"
                                                       << "1200" << nada << Leer(preciosGuardados) << 950.0 << 1200.0;
    }
    void cadaValorDondeSeTecleo()
    {
        QFETCH(Llegar, llegar);
        QFETCH(Campo, campo);
        QFETCH(QString, primero);
        QFETCH(QString, segundo);
        QFETCH(Terminar, terminar);
        QFETCH(Leer, leer);
        QFETCH(double, esperadoPrimero);
        QFETCH(double, esperadoSegundo);

        Programa programa;
        Caso c{programa, carpeta, {}};
        QVERIFY(llegar(c));
        QPointer<CampoNumerico> uno = campo(c, 0);
        QVERIFY(uno);
        QWidget* ventana = uno->window();

        // A click in the first field, the value typed over what it shows.
        uno->edicion()->setFocus(Qt::MouseFocusReason);
        uno->edicion()->selectAll();
        teclearAlFoco(primero);
        // The program saves and repaints meanwhile.
        QTest::qWait(50);
        Programa::asentar();
        QVERIFY2(uno && campoEnfocado() == uno, "the field being typed in lost the focus");

        // Tab, as many times as there are controls between the two fields.
        pulsarAlFoco(Qt::Key_Tab);
        for (int i = 0; i < 8 && campoEnfocado() != campo(c, 1); ++i) {
            Programa::asentar();
            QVERIFY2(QApplication::focusWidget() && ventana->isAncestorOf(QApplication::focusWidget()),
                     "Tab took the focus out of the host's window");
            pulsarAlFoco(Qt::Key_Tab);
        }
        // The commit's rebuild comes before the next key.
        QTest::qWait(50);
        Programa::asentar();
        CampoNumerico* dos = campo(c, 1);
        QVERIFY(dos);
        QVERIFY2(campoEnfocado() == dos, "the focus is not in the next field after the commit");
        QCOMPARE(dos->edicion()->selectedText(), dos->edicion()->text());

        teclearAlFoco(segundo);
        pulsarAlFoco(Qt::Key_Return);
        Programa::asentar();
        QVERIFY2(campoEnfocado() == campo(c, 1), "Return took the focus out of the field");
        terminar(c);

        const std::pair<double, double> esperado{esperadoPrimero, esperadoSegundo};
        QTRY_COMPARE_WITH_TIMEOUT(leer(c), esperado, 5000);
        // Return only committed: the outputs card stays open.
        QVERIFY(!programa.estudio.tarjetaCerrada());
    }

    // A code kept in capitals takes the letters where the person types them: "es" typed
    // at the start of "ACU" makes "ESACU", with the cursor after the "ES".
    void elPrefijoSeEscribeDondeEstaElCursor()
    {
        Programa programa;
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::prefijoDeFolio, QStringLiteral("ACU")));
        programa.ventanas.abrirAjustes(QStringLiteral("cotizacion"));
        QWidget* ventana = programa.ventanas.ventanaAjustes();
        QVERIFY(ventana);
        (void)QTest::qWaitForWindowExposed(ventana);
        QApplication::setActiveWindow(ventana);
        (void)QTest::qWaitForWindowActive(ventana);
        Programa::asentar();
        CampoDeTexto* prefijo = nullptr;
        for (auto* c : ventana->findChildren<CampoDeTexto*>(QStringLiteral("prefijo")))
            if (c->isVisible())
                prefijo = c;
        QVERIFY(prefijo);
        QCOMPARE(prefijo->texto(), QStringLiteral("ACU"));

        PULSAR(prefijo->edicion());
        pulsarAlFoco(Qt::Key_Home);
        teclearAlFoco(QStringLiteral("es"));
        QCOMPARE(prefijo->texto(), QStringLiteral("ESACU"));
        QCOMPARE(prefijo->edicion()->cursorPosition(), 2);
        Programa::asentar();
        QCOMPARE(Ajustes::compartidos().d().prefijoDeFolio, QStringLiteral("ESACU"));
        // On the disk once the typing pauses.
        QTRY_COMPARE(Ajustes::cargar()->d().prefijoDeFolio, QStringLiteral("ESACU"));
        // Typing on goes on from there.
        teclearAlFoco(QStringLiteral("x"));
        QCOMPARE(prefijo->texto(), QStringLiteral("ESXACU"));
        QCOMPARE(prefijo->edicion()->cursorPosition(), 3);
    }
};

QTEST_MAIN(PruebaTecleoTab)
#include "tst_tecleo_tab.moc"
