// Treatment proposals through the study model: creating, renaming, copying, deleting,
// identical copies and the quoted proposal.

#include "Entorno.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QTest>

namespace {

// Pieces are placed at 0.5, 2.0, 3.5 and so on, from their index alone. Two proposals made with
// the same count therefore hold equal pieces that differ only in their ids, which is what the test
// for identical copies relies on.
Version version(const QString& nombre, int piezas)
{
    Version v;
    v.nombre = nombre;
    for (int i = 0; i < piezas; ++i)
        v.piezas.push_back(Entorno::panel(0.5 + i * 1.5));
    return v;
}

// A 5 × 4 m room whose four walls are norte, este, sur and oeste.
Proyecto conMuros(const QString& nombre)
{
    // The walls are added to the room that Entorno::proyecto already provides. Tests that place
    // pieces need them: seeding puts one trap on each wall, so the number of walls decides the
    // expected number of pieces.
    Proyecto p = Entorno::proyecto(nombre);
    for (const char* id : {"norte", "este", "sur", "oeste"}) {
        Cara c;
        c.id = QString::fromLatin1(id);
        c.tipo = Cara::Tipo::muro;
        p.recinto().caras.push_back(c);
    }
    return p;
}

// An empty list is allowed and gives a project without proposals, the starting point for the tests
// of a first proposal.
Proyecto conVersiones(const std::vector<Version>& versiones)
{
    Proyecto p = Entorno::proyecto(QStringLiteral("Estudio"));
    p.versiones = versiones;
    return p;
}

} // namespace

// Each test opens a project in a study of its own, calls one of the proposal commands and reads
// back the list of proposals, the active one, the history and the notices. Two results recur:
// whether the project was marked as changed (sucio) and whether the history gained an entry. They
// are separate, since some commands change the project without writing history.
class PruebaPropuestas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    // Runs once before the other slots; a failure here stops the whole run, so no test works
    // without its prepared folder.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // The new number is one more than the highest found in the existing names: v12 leads to v13,
    // while names such as "sin número" and "vX" are passed over. Blank text counts as no name, and
    // the name is then made up from what happened, either a copy or an empty proposal. Asking for
    // a copy when there is nothing to copy gives an empty proposal.
    void otraVersion_data()
    {
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("copiar");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("piezas");
        QTest::newRow("copia sin nombre") << QStringList{QStringLiteral("v3 · con difusión")} << QString() << true
                                          << QStringLiteral("v4 · copia de v3") << 2;
        QTest::newRow("vacía con nombre recortado") << QStringList{QStringLiteral("v3 · con difusión")}
                                                    << QStringLiteral(" \tFinal\t ") << false << QStringLiteral("v4 · Final") << 0;
        QTest::newRow("sin propuestas") << QStringList{} << QStringLiteral("  ") << true << QStringLiteral("v1 · vacía") << 0;
        QTest::newRow("números sueltos") << QStringList{QStringLiteral("v12 · a"), QStringLiteral("sin número"), QStringLiteral("vX")}
                                         << QString() << false << QStringLiteral("v13 · vacía") << 0;
    }

    // Creating a proposal also makes it active, closes the request for one, marks the project as
    // changed, and reports the event in both the history and a notice that offers a comparison.
    void otraVersion()
    {
        QFETCH(QStringList, existentes);
        QFETCH(QString, nombre);
        QFETCH(bool, copiar);
        QFETCH(QString, esperado);
        QFETCH(int, piezas);
        std::vector<Version> versiones;
        for (const QString& n : existentes)
            versiones.push_back(version(n, 2));
        EstudioFacade e;
        e.abrir(conVersiones(versiones), std::nullopt);
        e.ponerPidiendoOtraVersion(true);
        e.otraVersion(nombre, copiar);

        const Proyecto& p = *e.proyecto();
        QCOMPARE(p.versiones.size(), versiones.size() + 1);
        const Version& nueva = p.versiones.back();
        QCOMPARE(nueva.nombre, esperado);
        QCOMPARE(int(nueva.piezas.size()), piezas);
        // A copy must give its pieces new ids, or the same id would name a piece in two proposals.
        // The guard matters too, because calling front() on an empty list is undefined.
        if (piezas > 0)
            QVERIFY(nueva.piezas.front().id != versiones.back().piezas.front().id);
        QCOMPARE(e.versionActivaID(), std::optional<QUuid>(nueva.id));
        QVERIFY(!e.pidiendoOtraVersion());
        QVERIFY(e.activo()->sucio);
        QCOMPARE(p.historial.back().titulo, QStringLiteral("Versión guardada · «%1»").arg(esperado));
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Nació la %1").arg(esperado));
        QCOMPARE(e.avisos().back().acciones.front().id, QStringLiteral("comparar"));
    }

    // Eight proposals is the limit. The ninth is turned down without marking the project as
    // changed, so a refused command does not make it look edited.
    void unaNovenaPropuestaSeRehusa()
    {
        std::vector<Version> ocho;
        for (int i = 1; i <= 8; ++i)
            ocho.push_back(version(QStringLiteral("v%1 · x").arg(i), 0));
        EstudioFacade e;
        e.abrir(conVersiones(ocho), std::nullopt);
        e.otraVersion(QStringLiteral("otra"), false);
        QCOMPARE(e.proyecto()->versiones.size(), size_t(8));
        QVERIFY(!e.activo()->sucio);
    }

    // Only the text after the dot is replaced; the "v3" label stays, so the numbering of later
    // proposals is not disturbed. A blank name is ignored, and renaming leaves no history entry.
    void renombrarConservaLaEtiqueta()
    {
        const Version v = version(QStringLiteral("v3 · con difusión"), 1);
        EstudioFacade e;
        e.abrir(conVersiones({v}), std::nullopt);
        e.renombrarVersion(v.id, QStringLiteral(" \t "));
        QCOMPARE(e.proyecto()->versiones.front().nombre, v.nombre);
        e.renombrarVersion(v.id, QStringLiteral("  Final "));
        QCOMPARE(e.proyecto()->versiones.front().nombre, QStringLiteral("v3 · Final"));
        QVERIFY(e.proyecto()->historial.empty());
    }

    // porQueNoSeBorra gives the reason a proposal cannot be deleted, or nothing when it can.
    // borrarVersion applies the same rules itself, so calling it directly does not get past them.
    void borrarRespetaLaUnicaYLaCotizada()
    {
        const Version a = version(QStringLiteral("v1 · a"), 1);
        const Version b = version(QStringLiteral("v2 · b"), 1);
        const Version c = version(QStringLiteral("v3 · c"), 1);

        EstudioFacade sola;
        sola.abrir(conVersiones({a}), std::nullopt);
        QCOMPARE(sola.porQueNoSeBorra(a.id), std::optional<QString>(QStringLiteral("Es la única propuesta.")));
        sola.borrarVersion(a.id);
        QCOMPARE(sola.proyecto()->versiones.size(), size_t(1));

        Proyecto p = conVersiones({a, b, c});
        p.versionCotizada = a.id;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // Making b active first lets the test see that deleting the active proposal passes the
        // role to one that remains, here c.
        e.ponerVersionActivaID(b.id);
        QCOMPARE(e.porQueNoSeBorra(a.id), std::optional<QString>(QStringLiteral("Es la que está cotizada: la cotización la cita.")));
        QCOMPARE(e.porQueNoSeBorra(b.id), std::nullopt);
        e.ponerPidiendoBorrarVersion(a.id);
        e.borrarVersion(a.id);
        QCOMPARE(e.proyecto()->versiones.size(), size_t(3));
        // A refused deletion leaves the pending request open, while one that succeeds clears it.
        QCOMPARE(e.pidiendoBorrarVersion(), std::optional<QUuid>(a.id));

        e.ponerPidiendoBorrarVersion(b.id);
        e.borrarVersion(b.id);
        QCOMPARE(e.proyecto()->versiones.size(), size_t(2));
        QCOMPARE(e.versionActivaID(), std::optional<QUuid>(c.id));
        QCOMPARE(e.pidiendoBorrarVersion(), std::nullopt);
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Borró la propuesta «v2 · b»"));
    }

    // Here the quoted proposal is named by the quotation itself and not by versionCotizada; either
    // one protects it. Of the two ids requested only c goes, so the history counts one deletion
    // and not two, and the notice explains why the other stayed.
    void borrarVariasDejaLaCotizada()
    {
        const Version a = version(QStringLiteral("v1 · a"), 1);
        const Version b = version(QStringLiteral("v2 · b"), 1);
        const Version c = version(QStringLiteral("v3 · c"), 1);
        Proyecto p = conVersiones({a, b, c});
        Cotizacion cot;
        cot.version = a.id;
        p.cotizacion = cot;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVersionActivaID(c.id);
        e.borrarVersiones({a.id, c.id});
        QCOMPARE(e.proyecto()->versiones.size(), size_t(2));
        QCOMPARE(e.proyecto()->versiones.back().id, b.id);
        QCOMPARE(e.versionActivaID(), std::optional<QUuid>(b.id));
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Borró 1 propuesta"));
        QCOMPARE(e.avisos().back().cuerpo,
                 QStringLiteral("Quedan 2. La cotizada no se borra: la cotización la cita. Queda anotado en el Historial."));
    }

    // A project is not left without proposals this way. When all are requested, the last in the
    // list is spared, here b.
    void borrarTodasDejaLaUltima()
    {
        const Version a = version(QStringLiteral("v1 · a"), 1);
        const Version b = version(QStringLiteral("v2 · b"), 1);
        EstudioFacade e;
        e.abrir(conVersiones({a, b}), std::nullopt);
        e.borrarVersiones({a.id, b.id});
        QCOMPARE(e.proyecto()->versiones.size(), size_t(1));
        QCOMPARE(e.proyecto()->versiones.front().id, b.id);
        // One deleted, one left: both counts read in the singular.
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Borró 1 propuesta"));
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Se borró 1 propuesta"));
        QCOMPARE(e.avisos().back().cuerpo, QStringLiteral("Queda 1. Queda anotado en el Historial."));
    }

    // Proposals a, b and c hold equal pieces, and d has one fewer. The first of the group is kept
    // as the original and c is kept because it is quoted, which leaves b as the only one to offer
    // for deletion.
    void copiasIdenticasDejanLaPrimeraYLaCotizada()
    {
        const Version a = version(QStringLiteral("v1 · a"), 2);
        const Version b = version(QStringLiteral("v2 · b"), 2);  // same pieces, other ids
        const Version c = version(QStringLiteral("v3 · c"), 2);
        const Version d = version(QStringLiteral("v4 · d"), 1);
        Proyecto p = conVersiones({a, b, c, d});
        p.versionCotizada = c.id;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.copiasIdenticas(), QSet<QUuid>{b.id});
    }

    // A quotation belongs to one proposal. Choosing b drops the one made for a, since its figures
    // would no longer match, then moves to the outputs view and leaves a save pending.
    void cotizarQuitaLaCotizacionDeOtra()
    {
        const Version a = version(QStringLiteral("v1 · a"), 1);
        const Version b = version(QStringLiteral("v2 · b"), 1);
        Proyecto p = conVersiones({a, b});
        Cotizacion cot;
        cot.version = a.id;
        p.cotizacion = cot;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.cotizar(b.id);
        QVERIFY(!e.proyecto()->cotizacion);
        QCOMPARE(e.proyecto()->versionCotizada, std::optional<QUuid>(b.id));
        QCOMPARE(Vista::Caso(e.vista()), Vista::salidas);
        QVERIFY(e.guardadoPendiente());
    }

    // Seeding replaces whatever proposals were there and makes the third one active. It leaves the
    // project unmarked and the history empty, so sample data does not count as the user's own
    // work.
    void sembrarTresPropuestas()
    {
        Proyecto p = conMuros(QStringLiteral("Muestra"));
        p.versiones = {version(QStringLiteral("v9 · vieja"), 1)};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.sembrarVersiones();
        const std::vector<Version>& v = e.proyecto()->versiones;
        QCOMPARE(v.size(), size_t(3));
        QCOMPARE(v[0].nombre, QStringLiteral("v1 · primera"));
        QCOMPARE(v[1].nombre, QStringLiteral("v2 · sin nube"));
        QCOMPARE(v[2].nombre, QStringLiteral("v3 · con difusión"));
        QCOMPARE(e.versionActivaID(), std::optional<QUuid>(v[2].id));
        QCOMPARE(v[0].piezas.size(), size_t(4));  // a trap per wall, no listening point
        QCOMPARE(v[1].piezas.size(), size_t(7));
        // The reverse of what otraVersion does: seeded proposals share piece ids, so the same
        // piece can be followed from one to the next.
        QCOMPARE(v[1].piezas.front().id, v[0].piezas.front().id);  // shared pieces keep their id
        QCOMPARE(v[2].piezas.front().id, v[0].piezas.front().id);
        const auto nube = std::find_if(v[2].piezas.begin(), v[2].piezas.end(),
                                       [](const Pieza& x) { return x.tipo == Pieza::Tipo::nube; });
        QVERIFY(nube != v[2].piezas.end());
        const Recinto& r = e.proyecto()->recinto();
        // In the 5 × 4 m room this is (2.5, 1.68): centred along the length and a little short of
        // the middle across the width.
        QCOMPARE(nube->centro, std::optional<Punto>(Punto{0.5 * r.largo(), 0.42 * r.ancho()}));
        QVERIFY(!e.activo()->sucio);
        QVERIFY(e.proyecto()->historial.empty());
    }

    // Three outcomes: a piece on the ceiling is returned untouched, because there is no wall to
    // fit it to; one 40 m wide fits on no wall of this room and gives nothing; one that already
    // fits comes back exactly as it was.
    void acomodarEnSuMuro()
    {
        EstudioFacade e;
        e.abrir(conMuros(QStringLiteral("Muros")), std::nullopt);
        const QString muro = e.proyecto()->recinto().caras.front().id;
        Pieza techo = Entorno::panel(0);
        techo.cara = QStringLiteral("techo");
        QCOMPARE(e.acomodarEnSuMuro(techo, {}), std::optional<Pieza>(techo));
        Pieza enorme = Entorno::panel(0);
        enorme.cara = muro;
        enorme.ancho = 40;
        QVERIFY(!e.acomodarEnSuMuro(enorme, {}));
        Pieza cabe = Entorno::panel(0.5);
        cabe.cara = muro;
        QCOMPARE(e.acomodarEnSuMuro(cabe, {}), std::optional<Pieza>(cabe));
    }

    // asegurarVersion creates a first proposal only when there is none, so it can be called again
    // without effect. The project is marked as changed, but no history is written because the user
    // did not ask for the proposal.
    void asegurarYVersionActiva()
    {
        EstudioFacade e;
        e.abrir(conVersiones({}), std::nullopt);
        QVERIFY(!e.versionActiva());
        e.asegurarVersion();
        QCOMPARE(e.proyecto()->versiones.size(), size_t(1));
        QCOMPARE(e.versionActiva()->nombre, QStringLiteral("v1 · primera"));
        QVERIFY(e.activo()->sucio);
        QVERIFY(e.proyecto()->historial.empty());
        e.asegurarVersion();
        QCOMPARE(e.proyecto()->versiones.size(), size_t(1));

        const Version a = version(QStringLiteral("v1 · a"), 0);
        const Version b = version(QStringLiteral("v2 · b"), 0);
        EstudioFacade dos;
        dos.abrir(conVersiones({a, b}), std::nullopt);
        // An active id that matches no proposal is not an error: versionActiva falls back to the
        // last in the list, so a stale id still gives something to show.
        dos.ponerVersionActivaID(QUuid::createUuid());  // unknown: the last one
        QCOMPARE(dos.versionActiva()->id, b.id);
        dos.ponerVersionActivaID(a.id);
        QCOMPARE(dos.versionActiva()->id, a.id);
    }

    // With no project open the commands do nothing and the questions still get an answer. Note
    // porQueNoSeBorra: it returns an empty text, which still means "cannot be deleted", whereas no
    // value at all would mean that it can.
    void sinProyectoNadaCambia()
    {
        EstudioFacade e;
        e.otraVersion(QStringLiteral("x"), true);
        e.asegurarVersion();
        QCOMPARE(e.siguienteNumeroDeVersion(), qint64(1));
        QVERIFY(e.copiasIdenticas().isEmpty());
        QCOMPARE(e.porQueNoSeBorra(QUuid::createUuid()), std::optional<QString>(QString()));
        QVERIFY(!e.versionActiva());
    }
};

// These tests touch no windows, so the guiless variant starts only a core application and needs no
// display. The moc file follows because the class with Q_OBJECT lives in this source file.
QTEST_GUILESS_MAIN(PruebaPropuestas)
#include "tst_estudio_propuestas.moc"
