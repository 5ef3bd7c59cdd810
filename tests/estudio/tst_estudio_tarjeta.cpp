// The selection card: which card the state calls for, closing it, and where it points.

#include "Entorno.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QTest>

using Sel = EstudioFacade::Seleccion;
using Caso = Tarjeta::Tipo::Caso;

// Checks which card EstudioFacade calls for as project, view, tool and selection change, and what
// follows from it: closing, anchor point, remembered tab, canvas tabs and the return of loose
// panels. Most tests open the sample room from conSala, move the facade's state through its
// setters, and read the card back through caso, which reduces it to its kind. The tests build
// their own facades, so selections and closed marks don't pass from one to another; what they
// share is the environment prepared once on the temporary folder. Table-driven tests take their
// rows from the _data slot of the same name.
class PruebaTarjeta : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Builds a 4 by 3 room whose numbers the tests rely on: four vertices, four walls plus a
    // floor, one opening on norte and speaker b at (3, 1). Changing a coordinate or the order of
    // the faces moves the results expected in puntos and the face picked by index in
    // unProyectoNuevoMuestraSuTarjeta.
    static Proyecto conSala(Trabajo trabajo = Trabajo::acondicionamiento)
    {
        Proyecto p = Entorno::proyecto(QStringLiteral("Sala"), trabajo);
        // A reference, so the edits below land in the project itself; front() needs the helper to
        // have supplied at least one room.
        Recinto& r = p.recintos.front();
        r.vertices = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        for (const char* id : {"norte", "este", "sur", "oeste"})
            r.caras.push_back(Cara{QString::fromLatin1(id), {}, Cara::Tipo::muro, QStringLiteral("tablaroca-13"), {}});
        r.caras.push_back(Cara{QStringLiteral("piso"), {}, Cara::Tipo::piso, QStringLiteral("concreto"), {}});
        // The opening starts 0.5 from the corner and is 1.0 wide, so its middle lies at 0.5 + 1.0
        // / 2 = 1.0 along the wall, the point that puntos expects.
        Abertura a;
        a.cara = QStringLiteral("norte");
        a.ancho = 1.0;
        a.aLaEsquina = 0.5;
        r.aberturas.push_back(a);
        Bocina b;
        b.letra = Bocina::Letra::b;
        b.x = 3;
        b.y = 1;
        r.bocinas.push_back(b);
        Posicion pos;
        pos.numero = 1;
        p.plan.posiciones.push_back(pos);
        return p;
    }

    // Keeps "no card" as an empty optional, so a comparison with an expected kind fails cleanly
    // instead of dereferencing nothing.
    static std::optional<Caso> caso(const EstudioFacade& e)
    {
        const auto t = e.tarjeta();
        return t ? std::optional<Caso>(t->tipo.caso) : std::nullopt;
    }

private slots:
    void initTestCase()
    {
        // QVERIFY returns from the slot on failure, so the environment is never prepared on a
        // folder that could not be created; a failed initTestCase also keeps the other tests from
        // running.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void sinProyectoNoHayTarjeta()
    {
        EstudioFacade e;
        e.ponerSeleccion(Sel::de(Sel::Caso::resumen));
        QVERIFY(!e.tarjeta());
    }

    // A new project shows its welcome card until something is selected; a selection shows
    // its own card, and the welcome card comes back once none is.
    void unProyectoNuevoMuestraSuTarjeta()
    {
        EstudioFacade e;
        const Proyecto p = conSala();
        e.abrir(p, std::nullopt);
        e.anotarRecienNacido(p.id);
        QCOMPARE(caso(e), std::optional(Caso::recienAbierto));
        e.ponerSeleccion(Sel::deBocina(Bocina::Letra::b));
        QCOMPARE(caso(e), std::optional(Caso::bocina));
        const QString muro = p.recinto().caras.at(1).id;
        e.ponerSeleccion(Sel::deCara(muro));
        QCOMPARE(caso(e), std::optional(Caso::cara));
        e.ponerSeleccion(Sel{});
        QCOMPARE(caso(e), std::optional(Caso::recienAbierto));
        QVERIFY(e.recienAbierto());
    }

    // With nothing selected this job shows no card in the room view, yet picking the opening tool
    // is enough to raise one. A wall gets its own card, while the floor and an id that matches no
    // face both fall back to the surfaces card.
    void acondicionamientoEnElRecinto()
    {
        EstudioFacade e;
        e.abrir(conSala(), std::nullopt);
        QVERIFY(!e.tarjeta());
        e.ponerHerramienta(Herramienta::abertura);
        QCOMPARE(caso(e), std::optional(Caso::aberturaNueva));
        e.ponerHerramienta(Herramienta::elegir);
        e.ponerSeleccion(Sel::deCara(QStringLiteral("piso")));
        QCOMPARE(caso(e), std::optional(Caso::superficies));
        // Dereferencing is sound here because the comparison above has already returned from the
        // test if there was no card.
        QCOMPARE(e.tarjeta()->ancla, Tarjeta::Ancla::deRenglon(QStringLiteral("superficies")));
        e.ponerSeleccion(Sel::deCara(QStringLiteral("norte")));
        QCOMPARE(caso(e), std::optional(Caso::cara));
        e.ponerSeleccion(Sel::deCara(QStringLiteral("no-hay")));
        QCOMPARE(caso(e), std::optional(Caso::superficies));
    }

    void enLaMedicion()
    {
        EstudioFacade e;
        Proyecto p = conSala();
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::medicion);
        QCOMPARE(caso(e), std::optional(Caso::posiciones));
        e.ponerMostrandoRuido(true);
        // A vertex is selected on purpose: the noise card must win over the selection while noise
        // is showing.
        e.ponerSeleccion(Sel::deVertice(1));
        QCOMPARE(caso(e), std::optional(Caso::ruido));

        p.plan.aceptado = true;
        // A fresh facade, so neither the noise flag nor the vertex selected above can affect the
        // result for an accepted plan.
        EstudioFacade aceptado;
        aceptado.abrir(p, std::nullopt);
        aceptado.ponerVista(Vista::medicion);
        QVERIFY(!aceptado.tarjeta());
    }

    // Enums travel through the table as int and are cast back in the test; -1 stands apart from
    // the card kinds and becomes an empty optional.
    void trabajosDeAislamiento_data()
    {
        QTest::addColumn<int>("trabajo");
        QTest::addColumn<int>("vista");
        QTest::addColumn<int>("esperada"); // -1: no card
        QTest::newRow("aéreo en el recinto") << int(Trabajo::aislamientoAereo) << int(Vista::recinto) << int(Caso::recintosPro);
        QTest::newRow("oficina en el recinto") << int(Trabajo::oficinaAbierta) << int(Vista::recinto) << -1;
        QTest::newRow("predicción en el recinto") << int(Trabajo::prediccion) << int(Vista::recinto) << int(Caso::elemento);
        QTest::newRow("predicción midiendo") << int(Trabajo::prediccion) << int(Vista::medicion) << int(Caso::capas);
        QTest::newRow("impacto analizando") << int(Trabajo::impacto) << int(Vista::analisis) << int(Caso::resultadoPro);
        QTest::newRow("aéreo en salidas") << int(Trabajo::aislamientoAereo) << int(Vista::salidas) << int(Caso::salidas);
    }

    void trabajosDeAislamiento()
    {
        QFETCH(int, trabajo);
        QFETCH(int, vista);
        QFETCH(int, esperada);
        EstudioFacade e;
        e.abrir(conSala(Trabajo(trabajo)), std::nullopt);
        e.ponerVista(Vista::Caso(vista));
        QCOMPARE(caso(e), esperada < 0 ? std::nullopt : std::optional(Caso(esperada)));
    }

    // Closing acts in two ways. With no selection, the view's card stays hidden until the view is
    // left and entered again; with a selection, closing drops the selection and leaves no closed
    // mark behind.
    void cerrarYVolver()
    {
        EstudioFacade e;
        e.abrir(conSala(), std::nullopt);
        e.ponerVista(Vista::diseno);
        e.cerrarTarjeta();
        QVERIFY(!e.tarjeta());
        QVERIFY(!e.tarjetaVisible());
        e.ponerVista(Vista::salidas);
        e.ponerVista(Vista::diseno);
        QCOMPARE(caso(e), std::optional(Caso::diseno));

        e.ponerVista(Vista::recinto);
        e.ponerSeleccion(Sel::deBocina(Bocina::Letra::a));
        e.cerrarTarjeta();
        QCOMPARE(e.seleccion(), Sel{});
        QVERIFY(!e.tarjetaCerrada());

        // A closed mark of the same kind must not hide the card of speaker b. The letter here is
        // left at its default, so the mark is told apart from b by more than its kind.
        Tarjeta::Tipo deA = Tarjeta::Tipo::de(Caso::bocina);
        e.ponerSeleccion(Sel::deBocina(Bocina::Letra::b));
        e.ponerTarjetaCerrada(deA);
        QCOMPARE(caso(e), std::optional(Caso::bocina));
    }

    void puntos()
    {
        EstudioFacade e;
        const Proyecto p = conSala();
        e.abrir(p, std::nullopt);
        Tarjeta::Tipo t = Tarjeta::Tipo::de(Caso::vertice);
        // Valid indices for the four vertices run from 0 to 3, so -1 and 4 test just outside both
        // ends; index 2 is the corner (4, 3).
        t.indice = -1;
        QVERIFY(!e.puntoDe(t));
        t.indice = 4;
        QVERIFY(!e.puntoDe(t));
        t.indice = 2;
        QCOMPARE(e.puntoDe(t), std::optional(Punto{4, 3}));

        Tarjeta::Tipo abertura = Tarjeta::Tipo::de(Caso::abertura);
        // The id is read from the same project that was opened, since the lookup goes by id.
        abertura.id = p.recintos.front().aberturas.front().id;
        QCOMPARE(e.puntoDe(abertura), std::optional(Punto{1.0, 0}));

        Tarjeta::Tipo bocina = Tarjeta::Tipo::de(Caso::bocina);
        bocina.letra = Bocina::Letra::b;
        QCOMPARE(e.puntoDe(bocina), std::optional(Punto{3, 1}));
        Tarjeta::Tipo cara = Tarjeta::Tipo::de(Caso::cara);
        // The floor is a face without an edge on the plan, so it has no point to give.
        cara.cara = QStringLiteral("piso");
        QVERIFY(!e.puntoDe(cara));
    }

    // The tab is remembered by kind of card: choosing tab 2 on one speaker's card shows it for
    // speaker c as well. No project needs to be open, and the tab starts at 0.
    void pestanasCompartidasPorTipo()
    {
        EstudioFacade e;
        Tarjeta::Tipo a = Tarjeta::Tipo::de(Caso::bocina);
        Tarjeta::Tipo c = a;
        c.letra = Bocina::Letra::c;
        QCOMPARE(e.pestanaDeTarjeta(a), 0);
        e.elegirPestanaDeTarjeta(2, a);
        QCOMPARE(e.pestanaDeTarjeta(c), 2);
    }

    // The analysis card and the canvas tabs follow the set the analysis shows: the one
    // opened, else the last current one, with takes or not.
    void elBarridoDelAnalisis_data()
    {
        QTest::addColumn<bool>("conTomas");
        QTest::addColumn<bool>("vigente");
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("analisis");
        QTest::newRow("con tomas y no vigente") << true << false << false << false;
        QTest::newRow("vigente sin tomas") << false << true << false << true;
        QTest::newRow("abierto y no vigente") << true << false << true << true;
    }

    void elBarridoDelAnalisis()
    {
        QFETCH(bool, conTomas);
        QFETCH(bool, vigente);
        QFETCH(bool, abierto);
        QFETCH(bool, analisis);
        Proyecto p = conSala();
        Barrido b;
        b.vigente = vigente;
        if (conTomas)
            b.tomas = {Toma{}};
        p.barridos = {b};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::analisis);
        // The id comes from the local copy, which matches the set already stored in the project.
        if (abierto)
            e.ponerBarridoAbierto(b.id);
        // The selected speaker tells the outcomes apart: when the analysis has a set to show, its
        // card wins over the selection; otherwise the speaker's card appears. In the first row,
        // having takes is not enough, so the speaker's card is expected.
        e.ponerSeleccion(Sel::deBocina(Bocina::Letra::b));
        QCOMPARE(caso(e), std::optional<Caso>(analisis ? Caso::analisis : Caso::bocina));
        QCOMPARE(e.lienzoConPestanas(), analisis);
    }

    // The noise canvas heads its chart with a bar drawn as a tab: a card in the corner
    // leaves it clear as it does the tab strips of the design and analysis canvases.
    void lasPestanasDelLienzo_data()
    {
        QTest::addColumn<int>("vista");
        QTest::addColumn<bool>("ruido");
        QTest::addColumn<bool>("pestanas");
        QTest::newRow("recinto") << int(Vista::recinto) << false << false;
        QTest::newRow("medición, plano") << int(Vista::medicion) << false << false;
        QTest::newRow("medición, ruido de fondo") << int(Vista::medicion) << true << true;
        QTest::newRow("diseño") << int(Vista::diseno) << false << true;
    }
    void lasPestanasDelLienzo()
    {
        QFETCH(int, vista);
        QFETCH(bool, ruido);
        QFETCH(bool, pestanas);
        EstudioFacade e;
        e.abrir(conSala(), std::nullopt);
        e.ponerVista(Vista(Vista::Caso(vista)));
        e.ponerMostrandoRuido(ruido);
        QCOMPARE(e.lienzoConPestanas(), pestanas);
    }

    void arrastrandoAlgoCuentaElPlanoPeroNoElEstirado()
    {
        EstudioFacade e;
        e.abrir(conSala(), std::nullopt);
        QVERIFY(!e.arrastrandoAlgo());
        e.empezarArrastre(EstudioFacade::Arrastre::deBocina(Bocina::Letra::b));
        QVERIFY(e.arrastrandoAlgo());
        // The drag is released first, so the last check sees the stretched piece alone.
        e.soltarArrastre();
        QVERIFY(!e.arrastrandoAlgo());
        e.ponerPiezaEstirada(EstudioFacade::PiezaEstirada{QUuid::createUuid(), true});
        QVERIFY(!e.arrastrandoAlgo());
    }

    void todoDeVueltaALaVentana()
    {
        EstudioFacade e;
        e.abrir(conSala(), std::nullopt);
        e.ponerVista(Vista::analisis);
        e.ponerMezcladora(EstudioFacade::EstadoDeMezcladora::suelta);
        e.soltarPanel(Panel::capas);
        e.ponerTarjetaSuelta(true);
        // The closed mark belongs to the design card while the view is analysis, so the reset has
        // to clear it even when it isn't for the current view.
        e.ponerTarjetaCerrada(Tarjeta::Tipo::de(Caso::diseno));
        e.regresarTodoALaVentana();
        QVERIFY(e.panelesSueltos().empty());
        QVERIFY(!e.tarjetaSuelta());
        QVERIFY(!e.tarjetaCerrada());
        // The loose mixer comes back open rather than closed, and the loose panel below returns to
        // the right-hand side.
        QVERIFY(e.estadoDeMezcladora() == EstudioFacade::EstadoDeMezcladora::abierta);
        QCOMPARE(e.panelesDerechos(), std::vector<Panel>{Panel::capas});
    }
};

// Runs on a QCoreApplication, without a window system, so nothing here may create widgets. The moc
// include that follows is needed because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(PruebaTarjeta)
#include "tst_estudio_tarjeta.moc"
