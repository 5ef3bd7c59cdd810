// The background noise and the microphone through the study model and the test sound
// server: the noise stays in the project it began on, a stopped or orphaned listening
// stores nothing, and the engine opens and closes as the screens need it.

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "tests/SalidaDeVivo.h"
#include "tests/estudio/Entorno.h"
#include "tests/estudio/TomaEnVivo.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using TomaEnVivo::leerProyecto;

// Each test builds its own EstudioFacade, drives it through its public calls and waits with
// qWaitFor, because the listening starts, ends and is saved while the event loop runs. Outcomes
// are checked on the open project in memory and, for noise runs that finish or lose their project,
// in the package on disk too. The tests share one temporary folder and the process-wide
// Ajustes::compartidos(), so package names differ from test to test and a changed setting stays
// changed for the tests after it.
class VivoEstudioRuidoTest : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip inside initTestCase makes Qt Test skip every test of the class, so none of them
        // runs without the test server.
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararTomasCortas(carpeta);
        // The shortest listening the settings allow.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::segundosDeRuido, 10.0));
    }

    // The engine closes only when no run, no take screen and no measurement view need it.
    void soltarElMicrofono()
    {
        EstudioFacade e;
        Proyecto p = Entorno::conUnaBocina(QStringLiteral("Sala"));
        p.ruidos = {RuidoDeFondo{}};
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::medicion);
        QVERIFY(QTest::qWaitFor([&] { return e.tomador().escuchando(); }, 10000));
        // The measurement view is still up, so this request must leave the engine listening.
        e.soltarMicrofono();
        QVERIFY(e.tomador().escuchando());
        // The take screen goes up before the view changes, so at every moment something still
        // needs the microphone.
        e.ponerPantallaDeToma(PantallaDeToma::campo(1));
        e.ponerVista(Vista::recinto);
        QVERIFY(e.tomador().escuchando());
        e.ponerPantallaDeToma(std::nullopt);
        // Nothing holds the microphone now, so the same call that had no effect above must close
        // it; the closing may take a moment and is waited for.
        e.soltarMicrofono();
        QVERIFY(QTest::qWaitFor([&] { return !e.tomador().escuchando(); }, 10000));
    }

    void medirEnAbreElCampoOAntesElRuido()
    {
        EstudioFacade e;
        Proyecto p = Entorno::conUnaBocina(QStringLiteral("Sala"));
        e.abrir(p, std::nullopt);
        e.asegurarEscucha();  // the room view without a take screen needs no microphone
        // That something does not happen cannot be awaited, so a fixed pause gives a wrongly
        // opened engine time to show.
        QTest::qWait(300);
        QVERIFY(!e.tomador().escuchando());
        // The project has no background noise yet, so position 2 is kept in posicionPedida while
        // the screen before measuring is shown; seguirConLaToma then turns it into campo(2) and
        // clears it.
        e.medirEn(2);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::antesDeMedir()));
        QCOMPARE(e.posicionPedida(), std::optional<qint64>(2));
        QVERIFY(QTest::qWaitFor([&] { return e.tomador().escuchando(); }, 10000));
        QVERIFY(!e.falloDelMicrofono());
        e.seguirConLaToma();
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(2)));
        QVERIFY(!e.posicionPedida());

        // A new id makes this a different project from the one already open in the facade.
        p.id = QUuid::createUuid();
        // One default entry is enough to send medirEn(1) straight to campo(1), with no screen in
        // between.
        p.ruidos = {RuidoDeFondo{}};
        e.abrir(p, std::nullopt);
        e.ponerPantallaDeToma(std::nullopt);
        e.medirEn(1);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        QVERIFY(QTest::qWaitFor([&] { return e.tomador().escuchando(); }, 10000));
    }

    void elRuidoQuedaEnElProyectoDondeEmpezo()
    {
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::segundosDeRuido, 10.0));
        const Proyecto sala = Entorno::conUnaBocina(QStringLiteral("Sala"));
        const Proyecto otro = Entorno::conUnaBocina(QStringLiteral("Otro"));
        const QString paquete = Entorno::paquete(carpeta, sala, QStringLiteral("ruido"));
        // The other project is opened first so that the second one is active when the noise
        // starts, and both are open for the switch below.
        e.abrirArchivo(Entorno::paquete(carpeta, otro, QStringLiteral("ruido-otro")));
        e.abrirArchivo(paquete);
        e.empezarRuido(RuidoDeFondo::Condicion::conClima);
        QVERIFY(e.tareaDeRuido());
        QVERIFY(e.mostrandoRuido());
        // Progress above 0.1 shows the recording is under way, so the switch of project falls in
        // the middle of it.
        QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() && e.pantallaDeToma()->avance > 0.1; }, 10000));
        e.empezarToma(1);  // the engine is busy recording the noise
        QVERIFY(!e.tomaEnCurso());
        e.ponerActivoID(otro.id);
        QVERIFY(QTest::qWaitFor([&] { return !e.tareaDeRuido(); }, 30000));

        // The active project is now the other one; its empty list shows the noise did not follow
        // the switch.
        QVERIFY(e.proyecto()->ruidos.empty());
        // The package is read only once no save is pending, or the file could still lack the
        // noise.
        QVERIFY(QTest::qWaitFor([&] { return !e.guardadoPendiente(); }, 5000));
        const QJsonObject guardado = leerProyecto(paquete);
        const QJsonArray ruidos = guardado.value(QStringLiteral("ruidos")).toArray();
        QCOMPARE(ruidos.size(), 1);
        QCOMPARE(ruidos.at(0).toObject().value(QStringLiteral("dB")).toArray().size(), 8);
        const QJsonObject evento = guardado.value(QStringLiteral("historial")).toArray().last().toObject();
        // Only the start of the title is compared, since the NC figure depends on what was
        // recorded.
        QVERIFY2(evento.value(QStringLiteral("titulo")).toString().startsWith(QStringLiteral("Ruido de fondo · NC-")),
                 qPrintable(evento.value(QStringLiteral("titulo")).toString()));
        QCOMPARE(evento.value(QStringLiteral("detalle")).toString(), QStringLiteral("con el clima"));
    }

    void pararElRuidoNoGuardaNada()
    {
        EstudioFacade e;
        const QString paquete = Entorno::paquete(carpeta, Entorno::conUnaBocina(QStringLiteral("Sala")), QStringLiteral("ruido-parado"));
        e.abrirArchivo(paquete);
        e.empezarRuido(RuidoDeFondo::Condicion::sinClima);
        QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() && e.pantallaDeToma()->avance > 0.05; }, 10000));
        e.pararRuido();
        QVERIFY(!e.pantallaDeToma());
        QVERIFY(QTest::qWaitFor([&] { return !e.tareaDeRuido(); }, 10000));
        // Checked again after the task has ended, because its last steps must not bring the screen
        // back.
        QVERIFY(!e.pantallaDeToma());
        QVERIFY(e.proyecto()->ruidos.empty());
        QVERIFY(std::any_of(e.avisos().begin(), e.avisos().end(),
                            [](const Aviso& a) { return a.titulo == QStringLiteral("Se paró la escucha"); }));
    }

    void cerrarElProyectoDescartaElRuido()
    {
        EstudioFacade e;
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::segundosDeRuido, 10.0));
        const Proyecto sala = Entorno::conUnaBocina(QStringLiteral("Sala"));
        const Proyecto otro = Entorno::conUnaBocina(QStringLiteral("Otro"));
        const QString paquete = Entorno::paquete(carpeta, sala, QStringLiteral("ruido-cerrado"));
        e.abrirArchivo(Entorno::paquete(carpeta, otro, QStringLiteral("ruido-otro2")));
        e.abrirArchivo(paquete);
        e.empezarRuido(RuidoDeFondo::Condicion::sinClima);
        QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() && e.pantallaDeToma()->avance > 0.05; }, 10000));
        // The project is closed mid-listening, so the noise has nowhere to land when the task
        // ends.
        e.cerrarSinGuardar(sala.id);
        QVERIFY(QTest::qWaitFor([&] { return !e.tareaDeRuido(); }, 30000));
        // With its project closed, the noise must not fall into the one that remains open.
        QVERIFY(e.proyecto()->ruidos.empty());
        QVERIFY(std::any_of(e.avisos().begin(), e.avisos().end(),
                            [](const Aviso& a) { return a.titulo == QStringLiteral("No se guardó el ruido de fondo"); }));
        // The package on disk must stay without noise too, although the file still exists after
        // the close.
        QVERIFY(leerProyecto(paquete).value(QStringLiteral("ruidos")).toArray().isEmpty());
    }
};

QUILVANO_VIVO_MAIN(VivoEstudioRuidoTest)
#include "tst_vivo_estudio_ruido.moc"
