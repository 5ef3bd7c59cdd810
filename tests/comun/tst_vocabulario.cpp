/*
 * Checks the small vocabulary types of the domain (tools, views, panels, layouts, microphone
 * states) through their public calls: text to value and back, hashing, the per-tool tables, the
 * order of the lists and the tool groups a view offers for a kind of work. The custom shortcut
 * table set with ponerTeclasPropias is static state shared by the tests, so it is emptied after
 * each one. A test with a _data partner runs once per row of that table and reads the columns back
 * by name.
 */
#include "Dominio/Comun/Vocabulario.h"

#include <QSet>

// Lets a QTest column hold a Trabajo: addColumn and QFETCH store values in a QVariant, which needs
// the type declared at global scope before its first use.
Q_DECLARE_METATYPE(Trabajo)
#include <QTest>

class VocabularioTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failure, so a
    // shortcut set in teclasPropias cannot reach tablas, which expects the factory letters.
    void cleanup() { Herramienta::ponerTeclasPropias({}); }

    void textosDeIdaYVuelta()
    {
        // The count is fixed on purpose next to the loops: they would also pass over a shortened
        // list. Adding a tool means changing 21 here and in enContenedores.
        QCOMPARE(Herramienta::todas().size(), std::size_t(21));
        for (Herramienta h : Herramienta::todas())
            QCOMPARE(Herramienta::deTexto(h.valor()), std::optional<Herramienta>(h));
        for (Vista v : Vista::todas())
            QCOMPARE(Vista::deTexto(v.valor()), std::optional<Vista>(v));
        for (Panel p : Panel::todos())
            QCOMPARE(Panel::deTexto(p.valor()), std::optional<Panel>(p));
        for (Distribucion d : Distribucion::todas())
            QCOMPARE(Distribucion::deTexto(d.valor()), std::optional<Distribucion>(d));
        // Lookup is exact. The stored texts are "muro" and "diseno", so a capital letter or an ñ
        // gives an empty optional and not a default value.
        QCOMPARE(Herramienta::deTexto(QStringLiteral("Muro")), std::nullopt);
        QCOMPARE(Vista::deTexto(QStringLiteral("diseño")), std::nullopt);
    }

    void enContenedores()
    {
        // A set keeps one copy of equal values, so reaching 21 entries shows that no two tools
        // compare equal and that hash and equality agree.
        QSet<Herramienta> herramientas;
        for (Herramienta h : Herramienta::todas())
            herramientas.insert(h);
        QCOMPARE(herramientas.size(), 21);
        QHash<Vista, int> porVista{{Vista::diseno, 1}, {Vista::recinto, 2}};
        QCOMPARE(porVista.value(Vista::diseno), 1);
    }

    void tablas_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("icono");
        QTest::addColumn<QString>("tecla");
        QTest::newRow("primera") << "elegir" << "Elegir" << "cursor" << "V";
        // Shares the letter P with the row "ultima". That is allowed, because letters have to
        // differ only among the tools of one view.
        QTest::newRow("posicion") << "posicion" << "Posición" << "mic" << "P";
        QTest::newRow("medirAqui") << "medirAqui" << "Medir aquí" << "play" << "R";
        QTest::newRow("cobertura") << "cobertura" << "Cobertura" << "cobertura" << "K";
        QTest::newRow("reflexion comparte icono") << "reflexion" << "Reflexión" << "onda" << "F";
        QTest::newRow("ultima") << "partida" << "Partida" << "recibo" << "P";
    }
    void tablas()
    {
        QFETCH(QString, valor);
        QFETCH(QString, nombre);
        QFETCH(QString, icono);
        QFETCH(QString, tecla);
        const auto h = Herramienta::deTexto(valor);
        // QVERIFY returns from the function on failure, so the lines below never read through an
        // empty optional.
        QVERIFY(h);
        QCOMPARE(h->nombre(), nombre);
        QCOMPARE(h->icono(), icono);
        QCOMPARE(h->tecla(), tecla);
    }

    void ordenDeLasVistasYPaneles()
    {
        QStringList vistas, nombres, paneles;
        for (Vista v : Vista::todas()) {
            vistas << v.valor();
            nombres << v.nombre();
        }
        for (Panel p : Panel::todos())
            paneles << p.nombre();
        // The lists are compared element by element, so a changed order fails as well as a changed
        // text. The values are written without accents ("medicion") and the names with them
        // ("Medición"); only the values go through deTexto.
        QCOMPARE(vistas, (QStringList{"recinto", "medicion", "analisis", "diseno", "salidas"}));
        QCOMPARE(nombres, (QStringList{"Recinto", "Medición", "Análisis", "Diseño", "Salidas"}));
        QCOMPARE(paneles, (QStringList{"Propiedades", "Proyecto", "Capas", "Biblioteca", "Historial"}));
        QCOMPARE(Distribucion(Distribucion::unoALaVez).valor(), QStringLiteral("unoALaVez"));
    }

    void teclasPropias()
    {
        // One known and one unknown tool. The unknown "noExiste" must be dropped quietly: the loop
        // below finds no tool that took its Q.
        Herramienta::ponerTeclasPropias({{QStringLiteral("muro"), QStringLiteral("W")},
                                         {QStringLiteral("noExiste"), QStringLiteral("Q")}});
        QCOMPARE(Herramienta(Herramienta::muro).tecla(), QStringLiteral("W"));
        // Each tool without an entry falls back to its factory letter. That letter is converted to
        // QString because QCOMPARE wants the same type on both sides.
        for (Herramienta h : Herramienta::todas())
            if (h != Herramienta::muro)
                QCOMPARE(h.tecla(), QString(h.teclaDeFabrica()));
        // Applying the settings again without the entry brings the factory letter back.
        Herramienta::ponerTeclasPropias({});
        QCOMPARE(Herramienta(Herramienta::muro).tecla(), QStringLiteral("M"));
    }

    void ningunaTeclaRepetidaDentroDeUnaVista()
    {
        for (Vista v : Vista::todas()) {
            // The set starts empty for each view, so a repeated letter counts only inside one
            // view, across all of its groups.
            QSet<QChar> vistas;
            for (const auto& g : v.grupos())
                for (Herramienta h : g.herramientas) {
                    // The check comes before the insertion, or each letter would collide with
                    // itself. A tool listed in two groups of the same view fails too. The message
                    // joins the view's text and the tool's.
                    QVERIFY2(!vistas.contains(h.teclaDeFabrica()), qPrintable(v.valor() + h.valor()));
                    vistas.insert(h.teclaDeFabrica());
                }
        }
    }

    void grupos()
    {
        const auto recinto = Vista(Vista::recinto).grupos();
        // The size is compared first, and a mismatch leaves the function, so index 2 below is
        // valid.
        QCOMPARE(recinto.size(), std::size_t(3));
        QCOMPARE(recinto[2].rotulo, QStringLiteral("Acústica"));
        QCOMPARE(recinto[2].herramientas, (std::vector<Herramienta>{Herramienta::bocina, Herramienta::escucha}));
        QVERIFY(Vista(Vista::salidas).grupos().empty());
        const auto diseno = Vista(Vista::diseno).grupos();
        QCOMPARE(diseno[1].herramientas,
                 (std::vector<Herramienta>{Herramienta::pieza, Herramienta::trampa, Herramienta::difusor}));
    }

    void gruposPorTrabajo_data()
    {
        QTest::addColumn<Trabajo>("trabajo");
        // The view travels as an int because only Trabajo is declared as a metatype here;
        // gruposPorTrabajo casts it back to Vista::Caso.
        QTest::addColumn<int>("vista");
        QTest::addColumn<QStringList>("rotulos");
        // Keeps the four columns in the order they were added, which the << chain depends on. An
        // empty {} becomes an empty list, meaning that the view offers no group for that work.
        const auto fila = [](const char* nombre, Trabajo t, Vista::Caso v, QStringList r) {
            QTest::newRow(nombre) << t << int(v) << r;
        };
        fila("acondicionamiento recinto", Trabajo::acondicionamiento, Vista::recinto, {"Navegar", "Dibujar", "Acústica"});
        // The same view loses "Acústica" for this work and keeps it for acondicionamiento in the
        // row above, so the groups depend on both arguments.
        fila("aereo recinto sin acustica", Trabajo::aislamientoAereo, Vista::recinto, {"Navegar", "Dibujar"});
        fila("aereo medicion vacia", Trabajo::aislamientoAereo, Vista::medicion, {});
        fila("impacto medicion vacia", Trabajo::impacto, Vista::medicion, {});
        fila("impacto analisis", Trabajo::impacto, Vista::analisis, {"Navegar"});
        fila("impacto diseno general", Trabajo::impacto, Vista::diseno, {"Navegar", "Tratar", "Comprobar"});
        fila("oficina medicion recorrido", Trabajo::oficinaAbierta, Vista::medicion, {"Navegar", "Plan"});
        fila("prediccion recinto general", Trabajo::prediccion, Vista::recinto, {"Navegar", "Dibujar", "Acústica"});
        fila("prediccion medicion general", Trabajo::prediccion, Vista::medicion, {"Navegar", "Plan"});
        fila("prediccion analisis", Trabajo::prediccion, Vista::analisis, {"Navegar"});
        fila("prediccion diseno", Trabajo::prediccion, Vista::diseno, {"Navegar"});
    }
    void gruposPorTrabajo()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(int, vista);
        QFETCH(QStringList, rotulos);
        const auto grupos = Vista(static_cast<Vista::Caso>(vista)).grupos(trabajo);
        QStringList dados;
        for (const auto& g : grupos)
            dados << g.rotulo;
        QCOMPARE(dados, rotulos);
        // The labels alone cannot tell this case from "prediccion medicion general", which also
        // expects "Navegar" and "Plan", so the tools of the second group are compared too. Index 1
        // exists because the labels have just matched.
        if (trabajo == Trabajo::oficinaAbierta && vista == Vista::medicion)
            QCOMPARE(grupos[1].herramientas, std::vector<Herramienta>{Herramienta::recorrido});
    }

    void salidasSinGrupos()
    {
        // The list of works is written out by hand, so a new Trabajo has to be added here to be
        // covered.
        for (Trabajo t : {Trabajo::acondicionamiento, Trabajo::aislamientoAereo, Trabajo::impacto,
                          Trabajo::oficinaAbierta, Trabajo::prediccion})
            QVERIFY(Vista(Vista::salidas).grupos(t).empty());
    }

    void detalleDelMicrofono_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("calibrado");
        QTest::addColumn<QString>("esperado");
        // The device name contains "%@" and has to come out unchanged: the name must go into the
        // sentence as plain text and not be read as a placeholder.
        QTest::newRow("calibrado") << int(EstadoDelMicrofono::conectado) << true << "UMIK-1 %@ conectado y calibrado.";
        QTest::newRow("sin calibrar") << int(EstadoDelMicrofono::conectado) << false
                                      << "UMIK-1 %@ conectado. Sin archivo de calibración, la lectura se corre en los extremos.";
        QTest::newRow("integrado") << int(EstadoDelMicrofono::soloIntegrado) << false
                                   << "Solo está UMIK-1 %@. Sirve para probar; para medir hace falta uno de medición.";
        QTest::newRow("desconectado") << int(EstadoDelMicrofono::desconectado) << false << "UMIK-1 %@ no está conectado.";
        QTest::newRow("ninguno") << int(EstadoDelMicrofono::ninguno) << false << "No hay ningún micrófono conectado.";
    }
    void detalleDelMicrofono()
    {
        QFETCH(int, caso);
        QFETCH(bool, calibrado);
        QFETCH(QString, esperado);
        const auto c = static_cast<EstadoDelMicrofono::Caso>(caso);
        // With no microphone there is no name to give, and the expected sentence for that case
        // mentions none.
        const QString nombre = c == EstadoDelMicrofono::ninguno ? QString() : QStringLiteral("UMIK-1 %@");
        QCOMPARE((EstadoDelMicrofono{c, nombre, calibrado}.detalle()), esperado);
    }
};

// Starts a QCoreApplication without a GUI, which is enough for these value types. The class lives
// in a .cpp file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(VocabularioTest)
#include "tst_vocabulario.moc"
