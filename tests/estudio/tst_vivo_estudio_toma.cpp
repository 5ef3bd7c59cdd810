// A take at a plan position through the study model and the test sound server: the
// response file, the stored take and its history entry in the package the run started on,
// whatever tab is active or closed meanwhile; a stopped take and a position gone from the
// plan.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/Barridos.h"
#include "tests/SalidaDeVivo.h"
#include "tests/estudio/Entorno.h"
#include "tests/estudio/TomaEnVivo.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using TomaEnVivo::archivosDeAudio;
using TomaEnVivo::leerProyecto;
using TomaEnVivo::medir;

// Runs whole takes through EstudioFacade and checks the outcome in the model, in the package's
// audio files and in its saved project. Each test builds its own facade; what they share is the
// temporary folder, so every package needs a name of its own (sala, sala2, sala3, sala4). Starting
// a take returns before it ends, so the tests either go through medir or wait on the facade's
// state. Saving can lag behind the take, so a stored take is looked for in the project file only
// once guardadoPendiente is false.
class VivoEstudioTomaTest : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        // True for an unset variable as well as an empty one. A skip or a failed check in
        // initTestCase keeps Qt Test from running any of the tests below.
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararTomasCortas(carpeta);
    }

    void unaTomaQuedaEnElPaquete()
    {
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        const QString paquete = Entorno::paquete(carpeta, Entorno::conUnaBocina(QStringLiteral("Sala")), QStringLiteral("sala"));
        e.abrirArchivo(paquete);
        medir(e);

        // Comparing optionals makes a missing screen fail the check instead of being dereferenced.
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        QVERIFY(QTest::qWaitFor([&] { return !e.guardadoPendiente(); }, 5000));

        const QStringList audio = archivosDeAudio(paquete);
        // A failed QCOMPARE returns from the test, so audio.front() below is never reached with an
        // empty list.
        QCOMPARE(audio.size(), 1);
        // The name carries the position, the loudspeaker's letter and a run of digits: p1-A-12.caf
        // matches, p1-B-12.caf does not.
        QVERIFY2(QRegularExpression(QStringLiteral("^p1-A-\\d+\\.caf$")).match(audio.front()).hasMatch(),
                 qPrintable(audio.front()));

        const QJsonObject guardado = leerProyecto(paquete);
        const QJsonArray barridos = guardado.value(QStringLiteral("barridos")).toArray();
        QCOMPARE(barridos.size(), 1);
        const QJsonArray tomas = barridos.at(0).toObject().value(QStringLiteral("tomas")).toArray();
        QCOMPARE(tomas.size(), 1);
        const QJsonObject toma = tomas.at(0).toObject();
        QCOMPARE(toma.value(QStringLiteral("posicion")).toInteger(), 1);
        QCOMPARE(toma.value(QStringLiteral("bocina")).toString(), QStringLiteral("A"));
        // The stored path is relative to the package, as in audio/p1-A-12.caf.
        QCOMPARE(toma.value(QStringLiteral("audio")).toString(), QStringLiteral("audio/") + audio.front());
        QCOMPARE(toma.value(QStringLiteral("margen")).toArray().size(), 8);
        QCOMPARE(toma.value(QStringLiteral("valida")).toArray().size(), 8);
        QCOMPARE(toma.value(QStringLiteral("t20")).toArray().size(), 8);

        const QJsonArray historial = guardado.value(QStringLiteral("historial")).toArray();
        QVERIFY(!historial.isEmpty());
        // The expected title comes from the same Medicion function, so a change of wording there
        // does not break this check; only the last history entry counts.
        QCOMPARE(historial.last().toObject().value(QStringLiteral("titulo")).toString(),
                 Medicion::tituloDeToma(1, 1, Bocina::Letra::a));
    }

    // Another tab made active during the take leaves the take in the project it began on.
    void laTomaVaAlProyectoDondeEmpezo()
    {
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        const Proyecto sala = Entorno::conUnaBocina(QStringLiteral("Sala"));
        const Proyecto otro = Entorno::conUnaBocina(QStringLiteral("Otro"));
        const QString paqueteSala = Entorno::paquete(carpeta, sala, QStringLiteral("sala2"));
        const QString paqueteOtro = Entorno::paquete(carpeta, otro, QStringLiteral("otro"));
        e.abrirArchivo(paqueteOtro);
        // The order matters: the package opened last becomes the active project, and the take
        // starts in that one.
        e.abrirArchivo(paqueteSala);
        QCOMPARE(e.activoID(), std::optional(sala.id));

        // The first callback moves away from sala and the second brings it back. Since otro must
        // be active afterwards, the second must not be the last to run.
        medir(e, [&] { e.ponerActivoID(otro.id); }, [&] { e.ponerActivoID(sala.id); });
        QCOMPARE(e.activoID(), std::optional(otro.id));

        // Looked up by id because proyecto() now gives otro. The two abiertos() calls must refer
        // to the same container for begin and end to form a range.
        const auto tab = std::find_if(e.abiertos().begin(), e.abiertos().end(),
                                      [&](const auto& t) { return t.proyecto.id == sala.id; });
        QVERIFY(tab != e.abiertos().end());
        QCOMPARE(tab->proyecto.barridos.size(), size_t(1));
        QCOMPARE(tab->proyecto.barridos.front().tomas.size(), size_t(1));
        QVERIFY(e.proyecto()->barridos.empty());
        QCOMPARE(archivosDeAudio(paqueteSala).size(), 1);
        QVERIFY(archivosDeAudio(paqueteOtro).isEmpty());
        // The audio file is checked as soon as medir returns, but the project file may still be
        // waiting for its save.
        QVERIFY(QTest::qWaitFor([&] { return !e.guardadoPendiente(); }, 5000));
        QCOMPARE(leerProyecto(paqueteSala).value(QStringLiteral("barridos")).toArray().size(), 1);
        QVERIFY(leerProyecto(paqueteOtro).value(QStringLiteral("barridos")).toArray().isEmpty());
    }

    // Closing the project during the take drops the result with a notice; no other
    // project receives it.
    void cerrarElProyectoDescartaLaToma()
    {
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        const Proyecto sala = Entorno::conUnaBocina(QStringLiteral("Sala"));
        const Proyecto otro = Entorno::conUnaBocina(QStringLiteral("Otro"));
        const QString paqueteSala = Entorno::paquete(carpeta, sala, QStringLiteral("sala3"));
        // With otro already open, closing sala leaves a project active, which the checks on
        // proyecto() below need.
        e.abrirArchivo(Entorno::paquete(carpeta, otro, QStringLiteral("otro3")));
        e.abrirArchivo(paqueteSala);

        medir(e, [&] { e.cerrarSinGuardar(sala.id); }, [&] { e.abrirArchivo(paqueteSala); });
        QCOMPARE(e.activoID(), std::optional(otro.id));
        QVERIFY(e.proyecto()->barridos.empty());
        QVERIFY(std::any_of(e.avisos().begin(), e.avisos().end(),
                            [](const Aviso& a) { return a.titulo == QStringLiteral("No se guardó la toma"); }));
        QVERIFY(leerProyecto(paqueteSala).value(QStringLiteral("barridos")).toArray().isEmpty());
        // A take that is not stored leaves no file behind.
        QVERIFY(archivosDeAudio(paqueteSala).isEmpty());
    }

    // A stopped take loses its handles at once, holds off a second one until its turn
    // has ended, and then goes back to the field screen.
    void pararNoDejaEmpezarOtra()
    {
        EstudioFacade e;
        const QString paquete = Entorno::paquete(carpeta, Entorno::conUnaBocina(QStringLiteral("Sala")), QStringLiteral("sala4"));
        e.abrirArchivo(paquete);
        // Called without medir, so that the test itself can stop the take partway.
        e.empezarToma(1);
        const auto primera = e.tomaEnCurso();
        QVERIFY(primera);
        // Waits for progress past 0.05, so the stop falls on a take already under way; the screen
        // is tested for presence before its progress is read.
        QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() && e.pantallaDeToma()->avance > 0.05; }, 20000));
        e.cancelarToma();
        QVERIFY(!e.tomaEnCurso());
        QVERIFY(!e.tareaDeToma());
        e.empezarToma(1);
        QVERIFY(!e.tomaEnCurso());
        // The end of the turn is read from midiendoAlgo, because tomaEnCurso is already empty
        // right after the stop and would end the wait at once.
        QVERIFY(QTest::qWaitFor([&] { return !e.midiendoAlgo(); }, 30000));
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        QVERIFY(e.proyecto()->barridos.empty());
        QVERIFY(archivosDeAudio(paquete).isEmpty());
    }

    // The refusal is immediate, so nothing is waited for: position 7 gives no take and exactly one
    // notice. The project is opened straight from memory, without a package.
    void sinPosicionEnElPlanAvisa()
    {
        EstudioFacade e;
        e.abrir(Entorno::conUnaBocina(QStringLiteral("Sala")), std::nullopt);
        e.empezarToma(7);
        QVERIFY(!e.tomaEnCurso());
        // Checked before back(), which is undefined on an empty container.
        QCOMPARE(e.avisos().size(), size_t(1));
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("La posición 7 ya no está en el plan"));
    }
};

QUILVANO_VIVO_MAIN(VivoEstudioTomaTest)
#include "tst_vivo_estudio_toma.moc"
