// What a person types is never lost: through every host of the study window (option
// bar, docked and floating selection card, design card, insulation card) a value typed in
// two parts around the autosave, pointer moves, another tab's change and a settings change
// is stored whole, and Tab reaches the next field. Entries outside a field's range are
// refused with the field's message and change nothing; a dialog follows the model.

#include "Estudio.h"

#include "../estudio/Diseno.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "../plano/Sala.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Diseno/LienzoDiseno.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Inicio/ModalDatosDelProyecto.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"
#include "tests/Pulsar.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

using Seleccion = EstudioFacade::Seleccion;
using Preparar = std::function<Proyecto()>;
using Llegar = std::function<QWidget*(Estudio&)>;
using LeerElValor = std::function<double(const Proyecto&, const EstudioFacade&)>;

Q_DECLARE_METATYPE(Preparar)
Q_DECLARE_METATYPE(Llegar)
Q_DECLARE_METATYPE(LeerElValor)

namespace {

const QUuid kVentanaDeLaSala(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000001}"));

const Abertura& ventanaDe(const Proyecto& p)
{
    for (const Abertura& a : p.recinto().aberturas)
        if (a.id == kVentanaDeLaSala)
            return a;
    return p.recinto().aberturas.front();
}

CampoNumerico* campoVisible(QWidget* raiz, const QString& nombre)
{
    if (!raiz)
        return nullptr;
    for (CampoNumerico* c : raiz->findChildren<CampoNumerico*>(nombre))
        if (c->isVisible())
            return c;
    return nullptr;
}

// A 5 × 4 × 3 m room with one proposal holding a 1.2 × 0.6 m panel on its south wall.
Proyecto conPanel()
{
    Proyecto p = Diseno::sala(5, 4, 3);
    p.versiones = {Diseno::version(QStringLiteral("v1 · prueba"),
                                   {Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6)})};
    return p;
}

// The 5.4 × 4.1 × 2.7 m room with its window (sill 0.9 m, 1.2 m high), a panel on the
// same wall from 1.4 to 2.2 m and a measurement position 2.3 m up.
Proyecto salaConPanel()
{
    Proyecto p = Sala::proyecto();
    Pieza panel = Diseno::pieza(Pieza::Tipo::panel, p.recinto().caras[0].id, 3.8, 1.2, 0.8);
    panel.elevacion = 1.4;
    p.versiones = {Diseno::version(QStringLiteral("v1 · prueba"), {panel})};
    Posicion alta;
    alta.numero = 1;
    alta.x = 2;
    alta.y = 2;
    alta.z = 2.3;
    p.plan.posiciones = {alta};
    return p;
}

// The hosts and how a person reaches a field in each.
QWidget* hastaLaBarra(Estudio& e)
{
    e.m().ponerVista(Vista::recinto);
    e.m().ponerHerramienta(Herramienta::abertura);
    e.asentar();
    return e.ventana->findChild<BarraDeOpciones*>();
}

QWidget* hastaLaTarjeta(Estudio& e)
{
    e.m().ponerVista(Vista::recinto);
    e.m().ponerSeleccion(Seleccion::deAbertura(kVentanaDeLaSala));
    e.asentar();
    auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
    return colocador ? colocador->tarjeta() : nullptr;
}

// The selection card of the room's geometry, on its first tab.
QWidget* hastaLaGeometria(Estudio& e)
{
    e.m().ponerVista(Vista::recinto);
    e.m().ponerSeleccion(Seleccion::de(Seleccion::Caso::geometria));
    e.asentar();
    auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
    return colocador ? colocador->tarjeta() : nullptr;
}

QWidget* hastaLaTarjetaSuelta(Estudio& e)
{
    hastaLaTarjeta(e);
    VentanaDeTarjeta::sacar(e.m(), QPoint(40, 40));
    e.asentar();
    VentanaDeTarjeta* v = VentanaDeTarjeta::actual();
    if (!v)
        return nullptr;
    v->activateWindow();
    (void)QTest::qWaitForWindowActive(v);
    return v;
}

// The design card, or the panel where the card shows no piece editor.
QWidget* hastaElDiseno(Estudio& e)
{
    e.m().ponerVista(Vista::diseno);
    e.m().ponerPiezaElegida(e.m().versionActiva()->piezas.front().id);
    e.asentar();
    auto* lienzo = e.ventana->findChild<LienzoDiseno*>();
    if (lienzo && campoVisible(lienzo->tarjeta(), QStringLiteral("largo")))
        return lienzo->tarjeta();
    return e.ventana->findChild<Inspector*>();
}

QWidget* hastaElAislamiento(Estudio& e)
{
    e.m().ponerVista(Vista::recinto);
    e.m().ponerSeleccion(Seleccion::de(Seleccion::Caso::elemento));
    e.asentar();
    auto* lienzo = e.ventana->findChild<LienzoPro*>();
    return lienzo ? lienzo->tarjeta() : nullptr;
}

} // namespace

class PruebaTecleo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void cleanup()
    {
        if (VentanaDeTarjeta* v = VentanaDeTarjeta::actual())
            v->hide();
    }

    void loTecleadoLlegaEntero_data()
    {
        QTest::addColumn<Preparar>("proyecto");
        QTest::addColumn<Llegar>("llegar");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("primero");
        QTest::addColumn<QString>("resto");
        QTest::addColumn<LeerElValor>("leer");
        QTest::addColumn<double>("esperado");
        QTest::addColumn<QString>("siguiente");

        const Preparar sala = [] { return Sala::proyecto(); };
        const LeerElValor ancho = [](const Proyecto& p, const EstudioFacade&) { return ventanaDe(p).ancho; };
        QTest::newRow("barra de opciones") << sala << Llegar(hastaLaBarra) << "Ancho" << "1" << ".3"
                                           << LeerElValor([](const Proyecto&, const EstudioFacade& m) { return m.aberturaNueva().ancho; })
                                           << 1.3 << "Alto";
        QTest::newRow("tarjeta") << sala << Llegar(hastaLaTarjeta) << "Ancho" << "0" << ".8" << ancho << 0.8 << "Alto";
        QTest::newRow("tarjeta suelta") << sala << Llegar(hastaLaTarjetaSuelta) << "Ancho" << "0" << ".7" << ancho << 0.7 << "Alto";
        QTest::newRow("tarjeta de diseño")
            << Preparar(conPanel) << Llegar(hastaElDiseno) << "largo" << "0." << "5"
            << LeerElValor([](const Proyecto& p, const EstudioFacade&) { return p.versiones.front().piezas.front().ancho; }) << 0.5
            << "alto";
        QTest::newRow("tarjeta de aislamiento")
            << Preparar([] { return EjemplosPro::aereo(); }) << Llegar(hastaElAislamiento) << "superficie" << "1" << "2"
            << LeerElValor([](const Proyecto& p, const EstudioFacade&) { return p.elemento->area; }) << 12.0 << "masa";
    }
    void loTecleadoLlegaEntero()
    {
        QFETCH(Preparar, proyecto);
        QFETCH(Llegar, llegar);
        QFETCH(QString, nombre);
        QFETCH(QString, primero);
        QFETCH(QString, resto);
        QFETCH(LeerElValor, leer);
        QFETCH(double, esperado);
        QFETCH(QString, siguiente);

        Estudio e(proyecto());
        QPointer<QWidget> anfitrion = llegar(e);
        QVERIFY(anfitrion);
        QPointer<CampoNumerico> c = campoVisible(anfitrion, nombre);
        QVERIFY(c);
        // A card that scrolls is scrolled to its end first: the edit must leave it there.
        const auto cuerpo = [] {
            for (QWidget* w = campoConFoco(); w; w = w->parentWidget())
                if (auto* cascaron = qobject_cast<CascaronDeTarjeta*>(w))
                    return cascaron->cuerpo()->verticalScrollBar();
            return static_cast<QScrollBar*>(nullptr);
        };
        c->edicion()->setFocus();
        int desplazado = 0;
        if (QScrollBar* barra = cuerpo()) {
            barra->setValue(barra->maximum());
            desplazado = barra->value();
        }
        const auto historial = e.p().historial.size();

        empezarA(c, primero);
        e.otrasAcciones();
        QVERIFY2(c, "the field being typed in was destroyed");
        QVERIFY(c->edicion()->hasFocus());
        QCOMPARE(c->edicion()->text(), primero);
        QTest::keyClicks(c->edicion(), resto);
        QTest::keyClick(c->edicion(), Qt::Key_Tab);
        e.asentar();

        QVERIFY2(std::abs(leer(e.p(), e.m()) - esperado) < 1e-9, qPrintable(QString::number(leer(e.p(), e.m()))));
        CampoNumerico* ahora = campoConFoco();
        QVERIFY2(ahora, "Tab left no number field with the focus");
        QCOMPARE(ahora->objectName(), siguiente);
        if (QScrollBar* barra = cuerpo())
            QCOMPARE(barra->value(), desplazado);
        // Return in the next field, untouched, records nothing more.
        const auto tras = e.p().historial.size();
        QVERIFY(tras <= historial + 1);
        QTest::keyClick(ahora->edicion(), Qt::Key_Return);
        e.asentar();
        QCOMPARE(e.p().historial.size(), tras);
        QVERIFY(campoConFoco());
    }

    // A number outside what the field takes is refused with its message: the project,
    // its history and its undo stack stay as they were.
    void loQueNoCabeSeRehusa_data()
    {
        QTest::addColumn<Preparar>("proyecto");
        QTest::addColumn<Llegar>("llegar");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("tecleado");

        const Preparar sala = [] { return Sala::proyecto(); };
        QTest::newRow("abertura nueva sin ancho") << sala << Llegar(hastaLaBarra) << "Ancho" << "0";
        QTest::newRow("abertura nueva más alta que el techo") << sala << Llegar(hastaLaBarra) << "Alto" << "3";
        QTest::newRow("abertura más ancha que su muro") << sala << Llegar(hastaLaTarjeta) << "Ancho" << "50";
        QTest::newRow("abertura sin alto") << sala << Llegar(hastaLaTarjeta) << "Alto" << "0";
        QTest::newRow("alféizar negativo") << sala << Llegar(hastaLaTarjeta) << "Alféizar" << "-0.2";
        QTest::newRow("esquina más allá del muro") << sala << Llegar(hastaLaTarjeta) << "A la esquina" << "50";
        QTest::newRow("pieza más larga que su muro") << Preparar(conPanel) << Llegar(hastaElDiseno) << "largo" << "120";
        QTest::newRow("pieza a medio teclear") << Preparar(conPanel) << Llegar(hastaElDiseno) << "largo" << "0.";
        QTest::newRow("pieza más alta que el muro") << Preparar(conPanel) << Llegar(hastaElDiseno) << "alto" << "3.5";
        QTest::newRow("pieza sobre el techo") << Preparar(conPanel) << Llegar(hastaElDiseno) << "desdeElPiso" << "2.8";
        QTest::newRow("superficie cero")
            << Preparar([] { return EjemplosPro::aereo(); }) << Llegar(hastaElAislamiento) << "superficie" << "0";
        QTest::newRow("superficie bajo el mínimo")
            << Preparar([] { return EjemplosPro::aereo(); }) << Llegar(hastaElAislamiento) << "superficie" << "0.2";
        QTest::newRow("masa negativa") << Preparar([] { return EjemplosPro::aereo(); }) << Llegar(hastaElAislamiento) << "masa"
                                       << "-3";
        QTest::newRow("recinto bajo el mínimo") << sala << Llegar(hastaLaGeometria) << "alto" << "1.95";
        QTest::newRow("recinto sobre el máximo") << sala << Llegar(hastaLaGeometria) << "alto" << "20.5";
        QTest::newRow("recinto sin alto") << sala << Llegar(hastaLaGeometria) << "alto" << "0";
        QTest::newRow("alto que no es número") << sala << Llegar(hastaLaGeometria) << "alto" << "2,7 m";
    }
    void loQueNoCabeSeRehusa()
    {
        QFETCH(Preparar, proyecto);
        QFETCH(Llegar, llegar);
        QFETCH(QString, nombre);
        QFETCH(QString, tecleado);

        Estudio e(proyecto());
        QVERIFY(llegar(e));
        // Whatever the way there asked to rebuild is done before typing starts.
        QTest::qWait(200);
        QPointer<CampoNumerico> c = campoVisible(llegar(e), nombre);
        QVERIFY(c);
        const Proyecto antes = e.p();
        const Abertura nueva = e.m().aberturaNueva();
        const double valor = c->valor();
        const QString texto = c->edicion()->text();

        empezarA(c, tecleado);
        QTest::keyClick(c->edicion(), Qt::Key_Return);
        e.asentar();

        const auto sinCambios = [&] {
            QVERIFY2(c, "a refused entry rebuilt its host");
            QVERIFY(!c->mensaje().isEmpty());
            QCOMPARE(c->valor(), valor);
            QCOMPARE(e.p().recintos, antes.recintos);
            QCOMPARE(e.p().versiones, antes.versiones);
            QCOMPARE(e.p().elemento, antes.elemento);
            QCOMPARE(e.p().historial.size(), antes.historial.size());
            QCOMPARE(e.m().aberturaNueva(), nueva);
            QVERIFY(!e.m().puedeDeshacer());
        };
        sinCambios();
        if (QTest::currentTestFailed())
            return;
        // The refused entry stays for correction; once left, the field shows what it holds.
        QCOMPARE(c->edicion()->text(), tecleado);
        e.ventana->setFocus();
        e.asentar();
        sinCambios();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(c->edicion()->text(), texto);
        // Typing again takes the message away.
        c->edicion()->setFocus();
        QTest::keyClicks(c->edicion(), QStringLiteral("1"));
        QVERIFY(c->mensaje().isEmpty());
        e.ventana->setFocus();
        e.asentar();
    }

    // The room's height typed in the geometry card, in two parts around what the program
    // does meanwhile: the room takes it, the window, the panel and the position come
    // under the new ceiling, the card's volume, the modes and the estimated time follow,
    // with one history entry; one undo puts every one of them back.
    void elAltoDelRecinto()
    {
        Estudio e(salaConPanel());
        QPointer<CampoNumerico> c = campoVisible(hastaLaGeometria(e), QStringLiteral("alto"));
        QVERIFY(c);
        QCOMPARE(c->textoMostrado(), QStringLiteral("2.70"));
        const Proyecto antes = e.p();
        const auto historial = antes.historial.size();
        const auto tiempos = Acustica::reverberacion(antes.recinto());
        const auto modoVertical = [&e] {
            for (const Acustica::Modo& m : e.m().modos())
                if (m.n == std::array<qint64, 3>{0, 0, 1})
                    return m.f;
            return 0.0;
        };
        QVERIFY(std::abs(modoVertical() - 343.0 / (2 * 2.7)) < 0.5);

        empezarA(c, QStringLiteral("2"));
        e.otrasAcciones();
        QVERIFY2(c, "the field being typed in was destroyed");
        QCOMPARE(c->edicion()->text(), QStringLiteral("2"));
        QCOMPARE(e.p().recinto().alto, 2.7);
        QTest::keyClicks(c->edicion(), QStringLiteral(".05"));
        QTest::keyClick(c->edicion(), Qt::Key_Return);
        e.asentar();

        const Recinto& r = e.p().recinto();
        QCOMPARE(r.alto, 2.05);
        QCOMPARE(ventanaDe(e.p()).alfeizar, 0.85);
        QCOMPARE(ventanaDe(e.p()).alto, 1.2);
        QCOMPARE(e.p().versiones.front().piezas.front().elevacion, std::optional<double>(1.25));
        QCOMPARE(e.p().plan.posiciones.front().z, 2.05);
        QCOMPARE(e.p().historial.size(), historial + 1);
        QVERIFY(e.p().historial.back().titulo.contains(QStringLiteral("2.05")));
        QVERIFY(std::abs(modoVertical() - 343.0 / (2 * 2.05)) < 0.5);
        QVERIFY(Acustica::reverberacion(r) != tiempos);
        QWidget* tarjetaAhora = hastaLaGeometria(e);
        QVERIFY(tarjetaAhora);
        auto* subtitulo = tarjetaAhora->findChild<QLabel*>(QStringLiteral("subtitulo"));
        QVERIFY(subtitulo);
        QCOMPARE(subtitulo->text(), Formato::m3(5.4 * 4.1 * 2.05, 1));
        QCOMPARE(campoVisible(tarjetaAhora, QStringLiteral("alto"))->textoMostrado(), QStringLiteral("2.05"));

        e.m().deshacer();
        e.asentar();
        QCOMPARE(e.p().recintos, antes.recintos);
        QCOMPARE(e.p().versiones, antes.versiones);
        QCOMPARE(e.p().plan.posiciones, antes.plan.posiciones);
        QVERIFY(e.p().historial.back().deshecho);
        QVERIFY(std::abs(modoVertical() - 343.0 / (2 * 2.7)) < 0.5);
        QCOMPARE(campoVisible(hastaLaGeometria(e), QStringLiteral("alto"))->textoMostrado(), QStringLiteral("2.70"));

        // Redone, it is the typed height again, with what came down.
        e.m().rehacer();
        e.asentar();
        QCOMPARE(e.p().recinto().alto, 2.05);
        QCOMPARE(e.p().versiones.front().piezas.front().elevacion, std::optional<double>(1.25));
        QCOMPARE(e.p().plan.posiciones.front().z, 2.05);
    }

    // The project data dialog follows the model while open: back to the settings' target,
    // its row says so at once, as the status bar does.
    void losDatosDelProyectoSiguenAlModelo()
    {
        Proyecto p = Ejemplos::casaReforma();
        p.objetivoPropio = 0.8;
        Estudio e(p);
        e.m().ponerMostrandoDatos(true);
        e.asentar();
        auto* dialogo = e.ventana->findChild<ModalDatosDelProyecto*>();
        QVERIFY(dialogo);
        QWidget* propio = dialogo->findChild<QWidget*>(QStringLiteral("objetivoPropio"));
        QVERIFY(propio && propio->isVisible());
        Inicio::Boton* volver = nullptr;
        for (auto* b : propio->findChildren<Inicio::Boton*>())
            volver = b;
        QVERIFY(volver);
        PULSAR_EN(volver, volver->rect().center());
        e.asentar();
        QVERIFY(!e.p().objetivoPropio);
        auto* deAjustes = dialogo->findChild<QLabel*>(QStringLiteral("objetivoDeAjustes"));
        QVERIFY(deAjustes && deAjustes->isVisible());
        QVERIFY(deAjustes->text().contains(QStringLiteral("Objetivos por uso")));
        QWidget* sigue = dialogo->findChild<QWidget*>(QStringLiteral("objetivoPropio"));
        QVERIFY(!sigue || !sigue->isVisible());

        // Loosened again, the own target comes back into the dialog.
        e.m().aflojarObjetivo(0.8);
        e.asentar();
        sigue = nullptr;
        for (auto* w : dialogo->findChildren<QWidget*>(QStringLiteral("objetivoPropio")))
            if (w->isVisible())
                sigue = w;
        QVERIFY(sigue);
    }
};

QTEST_MAIN(PruebaTecleo)
#include "tst_tecleo.moc"
