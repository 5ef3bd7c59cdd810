// The panel columns and the per-view memory kept in the user's preferences.

#include "Entorno.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using Paneles = std::vector<Panel>;
// Checks which panels stand in the right column, float or are closed, and what the facade
// remembers for each view. Stored layouts go through QSettings: a facade reads them when it is
// created and writes them when they change, so tests put values in before building one, or build a
// second to read them back. The preferences are cleared between tests, since otherwise one test's
// layout would appear in the next. The metatype declaration lets a whole settings map be a column
// of test data.
Q_DECLARE_METATYPE(QVariantMap)

class PruebaPaneles : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Qt Test calls this before each test function and each data row.
    void init() { QSettings().clear(); }

    void unModeloNuevo()
    {
        EstudioFacade e;
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::proyecto});
        QVERIFY(e.distribucionPorVista().empty());
        QVERIFY(e.cajaAbiertaPorVista().empty());
        QVERIFY(e.donde(Panel::proyecto) == EstudioFacade::DondeEsta::aqui);
        QVERIFY(e.donde(Panel::capas) == EstudioFacade::DondeEsta::cerrado);
        QVERIFY(!e.cajaAbierta());
        // With nothing chosen yet, a view answers with the tool elegir.
        for (Vista v : Vista::todas()) {
            e.ponerVista(v);
            QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::elegir);
        }
        QCOMPARE(int(EstudioFacade::capas().size()), 12);
        QCOMPARE(EstudioFacade::valor(EstudioFacade::Capa::presionDelModo), QStringLiteral("presionDelModo"));
        QVERIFY(!e.capasVisibles().contains(EstudioFacade::Capa::reflexiones));
        // Twelve layers less reflexiones, the one hidden at the start, makes eleven.
        QCOMPARE(e.capasVisibles().size(), size_t(11));
    }

    void restaurarDistribuciones_data()
    {
        QTest::addColumn<QVariantMap>("guardado");
        QTest::addColumn<int>("cuantas");
        // The 3 is not text, so the whole map is discarded, including the valid entry for recinto.
        QTest::newRow("un valor que no es texto lo anula todo")
            << QVariantMap{{"recinto", "apilados"}, {"medicion", 3}} << 0;
        // Here the values are texts, so bad entries are dropped one by one: pasillo is not a view
        // and torcido is not a layout, which leaves recinto.
        QTest::newRow("entradas sueltas se saltan")
            << QVariantMap{{"recinto", "apilados"}, {"pasillo", "unoALaVez"}, {"diseno", "torcido"}} << 1;
    }

    void restaurarDistribuciones()
    {
        QFETCH(QVariantMap, guardado);
        QFETCH(int, cuantas);
        // Must be written before the facade exists, because the layouts are read at construction.
        QSettings().setValue(QStringLiteral("distribucionPorVista"), guardado);
        EstudioFacade e;
        QCOMPARE(int(e.distribucionPorVista().size()), cuantas);
        if (cuantas == 1)
            QCOMPARE(Distribucion::Caso(e.distribucionPorVista().at(Vista::recinto)), Distribucion::apilados);
    }

    void restaurarCajas()
    {
        // Names are matched with their case, so "Recinto" is skipped and two of three entries
        // remain. A stored false is kept as a value, not treated as missing.
        QSettings().setValue(QStringLiteral("cajaAbiertaPorVista"),
                             QVariantMap{{"analisis", false}, {"Recinto", true}, {"diseno", true}});
        EstudioFacade e;
        QCOMPARE(e.cajaAbiertaPorVista().size(), size_t(2));
        QCOMPARE(e.cajaAbiertaPorVista().at(Vista::analisis), false);
        QVERIFY(!e.cajaAbiertaPorVista().contains(Vista::recinto));
    }

    void recordarEscribeAmbasYSeLeenAlCrear()
    {
        {
            // The inner block destroys this facade before the second is built, so what the second
            // one knows can come just from the preferences.
            EstudioFacade e;
            e.ponerDistribucion(Distribucion::apilados);
            // Read while the facade is still alive: the layout is saved on the change itself, not
            // on destruction.
            const QVariantMap d = QSettings().value(QStringLiteral("distribucionPorVista")).toMap();
            QCOMPARE(d, (QVariantMap{{"recinto", "apilados"}}));
            // No box has been touched yet, but changing the layout writes both keys.
            QVERIFY(QSettings().contains(QStringLiteral("cajaAbiertaPorVista")));
            // The open box is recorded for the current view, so the view has to change first.
            e.ponerVista(Vista::medicion);
            e.ponerCajaAbierta(true);
        }
        EstudioFacade otro;
        QCOMPARE(Distribucion::Caso(otro.distribucionPorVista().at(Vista::recinto)), Distribucion::apilados);
        QCOMPARE(otro.cajaAbiertaPorVista().at(Vista::medicion), true);
    }

    void tocarAlternaLaPestana()
    {
        EstudioFacade e;
        // Touching a closed tab puts it in the column in place of proyecto; touching it again
        // empties the column.
        e.tocar(Panel::historial);
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::historial});
        e.tocar(Panel::historial);
        QVERIFY(e.panelesDerechos().empty());
        e.tocar(Panel::historial);
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::historial});

        // On a folded panel the touch unfolds it instead of closing it, so it stays in the column.
        e.plegar(Panel::historial);
        e.tocar(Panel::historial);
        QVERIFY(!e.panelesPlegados().contains(Panel::historial));
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::historial});
    }

    void elInspectorNuncaQuedaEnLaColumna()
    {
        EstudioFacade e;
        // The inspector is filtered out of the list and the other panels are kept.
        e.ponerPanelesDerechos({Panel::inspector, Panel::capas});
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::capas});
        QCOMPARE(e.pestanaDerecha(), std::optional<Panel>(Panel::capas));
        QSignalSpy columna(&e, &EstudioFacade::panelesDerechosCambio);
        e.tocar(Panel::inspector);
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::capas});
        // The change signal is sent although the column ends up the same, so a listener must not
        // take it as proof of a difference.
        QVERIFY(columna.count() > 0);
        // Choosing the inspector as a tab does not insert it, but it does clear the column.
        e.elegirPestana(Panel::inspector);
        QVERIFY(e.panelesDerechos().empty());
        QVERIFY(!e.pestanaDerecha());
    }

    void soltarYRegresar()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("P")), std::nullopt);
        e.elegirPestana(Panel::capas);
        e.soltarPanel(Panel::capas);
        QVERIFY(e.panelesSueltos().contains(Panel::capas));
        // The floated panel was alone in the column, so the column falls back to proyecto.
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::proyecto});

        // Touching a floating panel brings it back to the column, where it replaces what was
        // there.
        e.tocar(Panel::capas);
        QVERIFY(!e.panelesSueltos().contains(Panel::capas));
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::capas});

        e.soltarPanel(Panel::inspector);
        QVERIFY(!e.panelesSueltos().contains(Panel::inspector));

        for (Panel p : EstudioFacade::pestanas())
            e.soltarPanel(p);
        // There is no fallback once the tabs are all floating: the column is left empty.
        QVERIFY(e.panelesDerechos().empty());

        e.mostrarPanel(Panel::biblioteca, true);
        QVERIFY(e.panelesSueltos().contains(Panel::biblioteca));
        e.mostrarPanel(Panel::biblioteca, false);
        QVERIFY(!e.panelVisible(Panel::biblioteca));
    }

    void pestanasDelTrabajo_data()
    {
        QTest::addColumn<int>("trabajo");
        QTest::addColumn<Paneles>("esperadas");
        QTest::newRow("predicción") << int(Trabajo::prediccion) << Paneles{Panel::proyecto, Panel::historial};
        QTest::newRow("impacto") << int(Trabajo::impacto) << Paneles{Panel::proyecto, Panel::capas, Panel::historial};
        QTest::newRow("acondicionamiento") << int(Trabajo::acondicionamiento) << EstudioFacade::pestanas();
    }

    void pestanasDelTrabajo()
    {
        QFETCH(int, trabajo);
        QFETCH(Paneles, esperadas);
        EstudioFacade e;
        // Without an open project the full set of tabs is offered; the kind of work narrows it
        // later.
        QCOMPARE(e.pestanasDelTrabajo(), EstudioFacade::pestanas());
        e.abrir(Entorno::proyecto(QStringLiteral("T"), Trabajo(trabajo)), std::nullopt);
        QCOMPARE(e.pestanasDelTrabajo(), esperadas);
    }

    void ponerElInspectorSoloLoDespliega()
    {
        EstudioFacade e;
        QSignalSpy plegados(&e, &EstudioFacade::panelesPlegadosCambio);
        QSignalSpy columna(&e, &EstudioFacade::panelesDerechosCambio);
        // For the inspector, poner sends one change of the folded panels and none of the column.
        e.poner(Panel::inspector, 0);
        QCOMPARE(plegados.count(), 1);
        QCOMPARE(columna.count(), 0);
        // Position 3 is beyond the end of a column with one panel and is accepted all the same.
        e.poner(Panel::historial, 3);
        QCOMPARE(e.panelesDerechos(), Paneles{Panel::historial});
    }

    void laHerramientaSeRecuerdaPorVista()
    {
        EstudioFacade e;
        // A new facade starts in the view recinto, so muro is remembered there and pieza under
        // diseno. Going back and forth must return each view's own tool, not the last one chosen.
        e.ponerHerramienta(Herramienta::muro);
        e.ponerVista(Vista::diseno);
        e.ponerHerramienta(Herramienta::pieza);
        e.ponerVista(Vista::recinto);
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::muro);
        e.ponerVista(Vista::diseno);
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::pieza);
    }
};

QTEST_GUILESS_MAIN(PruebaPaneles)
#include "tst_estudio_paneles.moc"
