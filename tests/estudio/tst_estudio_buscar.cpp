// The search palette as the window drives it: open, type, move, choose.

#include "Entorno.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QSignalSpy>
#include <QTest>

// Drives the search palette of an EstudioFacade with no window: a test opens projects, sets a
// query, reads the ordered result list, and then moves the highlight or opens a result. What a
// result did is read from the facade afterwards, in its view, selection, tool or open sheet. Each
// test builds its own facade, so no query or highlight passes from one to the next. The temporary
// folder is shared, and initTestCase must prepare it before any facade exists, which Qt Test
// ensures by calling that slot first.
class PruebaBuscar : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Keeps the order of the list, so a test can compare a run of neighbours with mid() as well as
    // the whole list.
    static QStringList ids(const std::vector<EstudioFacade::Hallado>& lista)
    {
        QStringList r;
        for (const auto& h : lista)
            r << h.id;
        return r;
    }

    // The tests rely on these exact contents: one face, positions 1 to 6 and one finding. Adding
    // or removing any of them shifts the expected counts, and the sweep test expects 6 as the last
    // position.
    static Proyecto conCosas(const QString& nombre, Trabajo trabajo = Trabajo::acondicionamiento)
    {
        Proyecto p = Entorno::proyecto(nombre, trabajo);
        Cara cara;
        cara.id = QStringLiteral("norte");
        cara.nombre = QStringLiteral("Muro norte");
        cara.material = QStringLiteral("sin-catalogo");
        p.recintos.front().caras.push_back(cara);
        for (int i = 1; i <= 6; ++i) {
            Posicion pos;
            pos.numero = i;
            p.plan.posiciones.push_back(pos);
        }
        Hallazgo h;
        h.causa = QStringLiteral("Modo axial en la longitud");
        h.accion = QStringLiteral("Poner una trampa de graves");
        p.hallazgos.push_back(h);
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void sinProyectoSoloHayProyectoNuevo()
    {
        EstudioFacade e;
        e.abrirBuscar();
        // With no project open, the empty query offers a single action, so index 0 is "a-nuevo";
        // lasAccionesDelControladorSonOpcionales depends on that.
        QCOMPARE(ids(e.resultadosDeBusqueda()), QStringList{QStringLiteral("a-nuevo")});
        QCOMPARE(e.ambitoDeBusqueda(), QStringLiteral("Sin proyecto"));
        e.exportar();
        QVERIFY(!e.mostrandoExportar());
    }

    void consultaVaciaSinCatalogoYConTopes()
    {
        EstudioFacade e;
        e.abrir(conCosas(QStringLiteral("Sala")), std::nullopt);
        // A query made only of blanks has to behave like an empty one.
        e.ponerTextoDeBusqueda(QStringLiteral("   "));
        const auto r = e.resultadosDeBusqueda();
        // Nine is five entries plus the four actions checked below. The fixture holds eight things
        // to find (one face, six positions, one finding), so the list must be cut short.
        QCOMPARE(r.size(), size_t(9));
        QVERIFY(std::none_of(r.begin(), r.end(), [](const auto& h) { return h.grupo == EstudioFacade::Hallado::Grupo::catalogo; }));
        QCOMPARE(ids(r).mid(5), (QStringList{"a-ruido", "a-trat", "a-cat", "a-exp"}));
        QCOMPARE(r.front().titulo, QStringLiteral("Muro norte · sin-catalogo"));
    }

    void sinMayusculasNiAcentos_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<int>("cuantos");
        QTest::newRow("mayúsculas sin acento") << QStringLiteral("POSICION 3") << 1;
        QTest::newRow("dos palabras juntas") << QStringLiteral("axial en") << 1;
        // Both words are in "Modo axial en la longitud", but not side by side. The query is
        // matched as one run of text, not word by word, so this gives 0 while "axial en" gives 1.
        QTest::newRow("dos palabras separadas") << QStringLiteral("axial longitud") << 0;
        QTest::newRow("la eñe") << QStringLiteral("ano") << 0;
        // This phrase is in the finding's accion and not in its causa, so the row passes only if
        // both texts are searched.
        QTest::newRow("claves que no se ven") << QStringLiteral("trampa de graves") << 1;
    }

    void sinMayusculasNiAcentos()
    {
        QFETCH(QString, consulta);
        QFETCH(int, cuantos);
        EstudioFacade e;
        e.abrir(conCosas(QStringLiteral("Sala")), std::nullopt);
        e.ponerTextoDeBusqueda(consulta);
        const auto r = e.resultadosDeBusqueda();
        // Only the project group is counted, so an action or catalogue entry that matches the same
        // words cannot alter the expected number.
        const int deProyecto = int(std::count_if(r.begin(), r.end(), [](const auto& h) { return h.grupo == EstudioFacade::Hallado::Grupo::proyecto; }));
        QCOMPARE(deProyecto, cuantos);
    }

    void laEneSeEncuentraSinTilde()
    {
        EstudioFacade e;
        Proyecto p = conCosas(QStringLiteral("Sala"));
        p.recintos.front().caras.front().nombre = QStringLiteral("Muro del baño");
        e.abrir(p, std::nullopt);
        e.ponerTextoDeBusqueda(QStringLiteral("BANO"));
        // value(0) yields an empty string when nothing was found, so a miss fails the comparison
        // instead of reading past the end.
        QCOMPARE(ids(e.resultadosDeBusqueda()).value(0).left(1), QStringLiteral("c"));
    }

    void moverDaLaVuelta()
    {
        EstudioFacade e;
        // The kind of work decides the actions: this project lists "a-exp", "a-ver", "a-aj" and
        // "a-nuevo", where the acondicionamiento one starts with "a-ruido".
        Proyecto p = Entorno::proyecto(QStringLiteral("Mover"), Trabajo::aislamientoAereo);
        for (int i = 1; i <= 2; ++i) {
            Posicion pos;
            pos.numero = i;
            p.plan.posiciones.push_back(pos);
        }
        e.abrir(p, std::nullopt);
        e.abrirBuscar();
        QCOMPARE(e.resultadosDeBusqueda().size(), size_t(6));
        // Two positions and four actions make six results, so 5 is the last index. One step
        // forward wraps to 0, and one step back from 0 wraps to 5.
        e.ponerResultadoElegido(5);
        e.moverEnBusqueda(1);
        QCOMPARE(e.resultadoElegido(), 0);
        e.moverEnBusqueda(-1);
        QCOMPARE(e.resultadoElegido(), 5);
        QCOMPARE(ids(e.resultadosDeBusqueda()).mid(2), (QStringList{"a-exp", "a-ver", "a-aj", "a-nuevo"}));
        QCOMPARE(e.resultadosDeBusqueda()[2].titulo, QStringLiteral("Exportar el informe"));

        // Typing always brings the highlight back to the first result.
        e.ponerTextoDeBusqueda(e.textoDeBusqueda());
        QCOMPARE(e.resultadoElegido(), 0);
    }

    void abrirFueraDeRangoNoHaceNada()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("X"), Trabajo::impacto), std::nullopt);
        e.abrirBuscar();
        e.ponerTextoDeBusqueda(QStringLiteral("a"));
        const int n = int(e.resultadosDeBusqueda().size());
        // n + 2 is past the end whatever the query finds. The palette staying open shows that the
        // index is checked before anything is closed.
        e.abrirResultado(n + 2);
        QVERIFY(e.mostrandoBuscar());
    }

    void unResultadoDeOtroProyectoLoActivaPrimero()
    {
        EstudioFacade e;
        const Proyecto a = conCosas(QStringLiteral("A"));
        const Proyecto b = conCosas(QStringLiteral("B"));
        e.abrir(a, std::nullopt);
        e.abrir(b, std::nullopt);
        e.ponerBuscarEnTodos(true);
        QCOMPARE(e.ambitoDeBusqueda(), QStringLiteral("Todos los abiertos"));
        e.abrirBuscar();
        // With all open projects searched, titles end in the project name and the query matches
        // that part too. "Posición 4 · A" fits and "Posición 4 · B" does not, which leaves one
        // result.
        e.ponerTextoDeBusqueda(QStringLiteral("posicion 4 · a"));
        const auto r = e.resultadosDeBusqueda();
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r.front().titulo, QStringLiteral("Posición 4 · A"));
        // No index means the highlighted result, which is the first one because typing has just
        // reset the highlight.
        e.abrirResultado(std::nullopt);
        QVERIFY(!e.mostrandoBuscar());
        // B was opened last, so A being active shows that the project was switched; position 4
        // must then be selected in A.
        QCOMPARE(e.activoID(), std::optional<QUuid>(a.id));
        QCOMPARE(Vista::Caso(e.vista()), Vista::medicion);
        QCOMPARE(e.seleccion(), EstudioFacade::Seleccion::dePosicion(4));
    }

    void lasAccionesDelControladorSonOpcionales()
    {
        EstudioFacade e;
        e.abrirBuscar();
        e.abrirResultado(0); // "a-nuevo" without a window controller does nothing
        int nuevos = 0;
        // Only this callback is given and the others keep their defaults. It holds nuevos by
        // reference, so the counter has to outlive the facade's use of it.
        e.ponerEncargos({.proyectoNuevo = [&] { ++nuevos; }});
        e.abrirBuscar();
        e.abrirResultado(0);
        QCOMPARE(nuevos, 1);
    }

    void unBarridoSeAbreEnElAnalisis()
    {
        Proyecto p = conCosas(QStringLiteral("B"));
        Barrido barrido;
        p.barridos = {barrido};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // Setting the text is enough to fill the results; the palette need not have been opened
        // first.
        e.ponerTextoDeBusqueda(QStringLiteral("barrido"));
        e.abrirResultado(0);
        QCOMPARE(Vista::Caso(e.vista()), Vista::analisis);
        QCOMPARE(e.barridoAbierto(), std::optional<QUuid>(barrido.id));
        // Opened as the analysis opens a set: on its first tab and the last position.
        QCOMPARE(e.pestanaDeAnalisis(), std::optional(EstudioFacade::PestanaDeAnalisis::decaimiento));
        QCOMPARE(e.posicionEnAnalisis(), std::optional<int>(6));
    }

    void proponerTratamientoLlevaAlDisenoConLaPieza()
    {
        EstudioFacade e;
        e.abrir(conCosas(QStringLiteral("T")), std::nullopt);
        e.ponerTextoDeBusqueda(QStringLiteral("proponer tratamiento"));
        const auto r = e.resultadosDeBusqueda();
        // The whole list is compared, so the finding, whose action speaks of a bass trap, must not
        // match this query.
        QCOMPARE(ids(r), QStringList{QStringLiteral("a-trat")});
        e.abrirResultado(0);
        QCOMPARE(Vista::Caso(e.vista()), Vista::diseno);
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::pieza);
    }

    void exportarAbreLaHojaEnSalidas()
    {
        EstudioFacade e;
        e.abrir(conCosas(QStringLiteral("E")), std::nullopt);
        e.ponerTextoDeBusqueda(QStringLiteral("exportar"));
        e.abrirResultado(0);
        QCOMPARE(Vista::Caso(e.vista()), Vista::salidas);
        QVERIFY(e.mostrandoExportar());
    }

    void elCatalogoSoloConConsulta()
    {
        EstudioFacade e;
        e.abrir(conCosas(QStringLiteral("C")), std::nullopt);
        e.ponerTextoDeBusqueda(QStringLiteral("panel"));
        const auto r = e.resultadosDeBusqueda();
        const auto catalogo = std::count_if(r.begin(), r.end(), [](const auto& h) { return h.grupo == EstudioFacade::Hallado::Grupo::catalogo; });
        // The catalogue joins in only once there is a query, and gives five entries at most.
        QVERIFY(catalogo >= 1 && catalogo <= 5);
        const auto pieza = std::find_if(r.begin(), r.end(), [](const auto& h) { return h.tipo == QStringLiteral("pieza"); });
        QVERIFY(pieza != r.end());
        // The piece can be anywhere in the list, so it is opened through its own callback and not
        // by index. r is a copy, so the iterator stays valid while the facade changes view.
        pieza->abrir();
        QCOMPARE(Vista::Caso(e.vista()), Vista::diseno);
        // The id is a one-character prefix followed by the material key, so mid(1) recovers the
        // key.
        QCOMPARE(e.materialDePieza(), pieza->id.mid(1));
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::pieza);
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(PruebaBuscar)
#include "tst_estudio_buscar.moc"
