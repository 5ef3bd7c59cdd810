// A take at a plan position through the study model and the test sound server: the
// response file, the stored take and its history entry in the package the run started on.

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/Barridos.h"
#include "tests/SalidaDeVivo.h"
#include "tests/audio/Vivo.h"
#include "tests/estudio/Entorno.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTest>

namespace {

QJsonObject leerProyecto(const QString& paquete)
{
    QFile f(paquete + QStringLiteral("/proyecto.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

QStringList archivosDeAudio(const QString& paquete)
{
    return QDir(paquete + QStringLiteral("/audio")).entryList(QDir::Files);
}

} // namespace

class VivoEstudioTomaTest : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Starts a take at position 1 of the active project and waits until it has ended,
    // running `durante` once the loudspeaker sounds. Retries a starved sound server.
    // `otraVez` puts back what `durante` changed (the active tab, an open project) before a
    // retry, so a retry measures the same project again.
    void medir(EstudioFacade& e, const std::function<void()>& durante = {}, const std::function<void()>& otraVez = {})
    {
        for (int vez = 0; vez < 3; ++vez) {
            if (vez > 0 && otraVez)
                otraVez();
            e.empezarToma(1);
            QVERIFY(e.tomaEnCurso());
            if (durante) {
                QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() && e.pantallaDeToma()->avance > 0.05; }, 20000));
                durante();
            }
            QVERIFY(QTest::qWaitFor([&] { return Entorno::tomaTerminada(e); }, 90000));
            if (!Entorno::salidaInterrumpida(e))
                return;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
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

        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        QVERIFY(QTest::qWaitFor([&] { return !e.guardadoPendiente(); }, 5000));

        const QStringList audio = archivosDeAudio(paquete);
        QCOMPARE(audio.size(), 1);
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
        QCOMPARE(toma.value(QStringLiteral("audio")).toString(), QStringLiteral("audio/") + audio.front());
        QCOMPARE(toma.value(QStringLiteral("margen")).toArray().size(), 8);
        QCOMPARE(toma.value(QStringLiteral("valida")).toArray().size(), 8);
        QCOMPARE(toma.value(QStringLiteral("t20")).toArray().size(), 8);

        const QJsonArray historial = guardado.value(QStringLiteral("historial")).toArray();
        QVERIFY(!historial.isEmpty());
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
        e.abrirArchivo(paqueteSala);
        QCOMPARE(e.activoID(), std::optional(sala.id));

        medir(e, [&] { e.ponerActivoID(otro.id); }, [&] { e.ponerActivoID(sala.id); });
        QCOMPARE(e.activoID(), std::optional(otro.id));

        const auto tab = std::find_if(e.abiertos().begin(), e.abiertos().end(),
                                      [&](const auto& t) { return t.proyecto.id == sala.id; });
        QVERIFY(tab != e.abiertos().end());
        QCOMPARE(tab->proyecto.barridos.size(), size_t(1));
        QCOMPARE(tab->proyecto.barridos.front().tomas.size(), size_t(1));
        QVERIFY(e.proyecto()->barridos.empty());
        QCOMPARE(archivosDeAudio(paqueteSala).size(), 1);
        QVERIFY(archivosDeAudio(paqueteOtro).isEmpty());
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

    // The study model destroyed while a take is analysed: the take is never stored, and
    // its response file does not stay behind in the package.
    void destruirElModeloAlAnalizarNoDejaArchivo()
    {
        auto e = std::make_unique<EstudioFacade>();
        const QString paquete = Entorno::paquete(carpeta, Entorno::conUnaBocina(QStringLiteral("Sala")), QStringLiteral("destruido"));
        e->abrirArchivo(paquete);
        QObject guardia;
        bool grabada = false;
        // The engine lets go of the take as soon as the recording is in; the analysis
        // starts right after, and the model goes while it runs.
        QObject::connect(&e->tomador(), &Tomador::enUsoCambio, &guardia, [&] {
            if (e && e->tomador().enUso() == 0 && !grabada) {
                grabada = true;
                QTimer::singleShot(0, &guardia, [&] { e.reset(); });
            }
        });
        e->empezarToma(1);
        QVERIFY(QTest::qWaitFor([&] { return !e; }, 90000));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
        QTest::qWait(100);  // the analysis hands its result back through the event loop
        QVERIFY(archivosDeAudio(paquete).isEmpty());
        QVERIFY(leerProyecto(paquete).value(QStringLiteral("barridos")).toArray().isEmpty());
    }

    // Background that rises during the play (a tone that sounds before the take and never
    // stops) drops the take, judged against the noise measured in the run's own project
    // even when a noisier project is made active meanwhile; a quiet room around the loud
    // excitation keeps it.
    void elRuidoQueSubeDescartaLaToma_data()
    {
        QTest::addColumn<bool>("tono");
        QTest::newRow("un tono por debajo de toda la toma") << true;
        QTest::newRow("sólo la excitación") << false;
    }
    void elRuidoQueSubeDescartaLaToma()
    {
        QFETCH(bool, tono);
        static int vez = 0;
        ++vez;
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        const auto conFondo = [](Proyecto p, qint64 nc) {
            RuidoDeFondo r;
            r.dB = std::vector<double>(8, 20);
            r.nc = nc;
            p.ruidos = {r};
            return p;
        };
        const Proyecto sala = conFondo(Entorno::conUnaBocina(QStringLiteral("Sala")), 15);
        const Proyecto ruidoso = conFondo(Entorno::conUnaBocina(QStringLiteral("Ruidoso")), 70);
        const QString paqueteSala = Entorno::paquete(carpeta, sala, QStringLiteral("subio-%1").arg(vez));
        e.abrirArchivo(Entorno::paquete(carpeta, ruidoso, QStringLiteral("ruidoso-%1").arg(vez)));
        e.abrirArchivo(paqueteSala);

        std::optional<Vivo::Modulo> seno;
        if (tono) {
            seno.emplace(QStringList{QStringLiteral("module-sine"), QStringLiteral("sink=quilvano_salida"),
                                     QStringLiteral("frequency=1000")});
            QVERIFY(!seno->id.isEmpty());
        }
        medir(e, [&] { e.ponerActivoID(ruidoso.id); }, [&] { e.ponerActivoID(sala.id); });
        seno.reset();

        const auto tab = std::find_if(e.abiertos().begin(), e.abiertos().end(),
                                      [&](const auto& t) { return t.proyecto.id == sala.id; });
        QVERIFY(tab != e.abiertos().end());
        const bool avisado = std::any_of(e.avisos().begin(), e.avisos().end(), [](const Aviso& a) {
            return a.titulo == QStringLiteral("Subió el ruido mientras medías");
        });
        QCOMPARE(avisado, tono);
        if (tono) {
            QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
            QVERIFY(tab->proyecto.barridos.empty());
            QVERIFY(archivosDeAudio(paqueteSala).isEmpty());
        } else {
            QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
            QCOMPARE(tab->proyecto.barridos.size(), size_t(1));
        }
    }

    // A stopped take loses its handles at once, holds off a second one until its turn
    // has ended, and then goes back to the field screen.
    void pararNoDejaEmpezarOtra()
    {
        EstudioFacade e;
        const QString paquete = Entorno::paquete(carpeta, Entorno::conUnaBocina(QStringLiteral("Sala")), QStringLiteral("sala4"));
        e.abrirArchivo(paquete);
        e.empezarToma(1);
        const auto primera = e.tomaEnCurso();
        QVERIFY(primera);
        QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() && e.pantallaDeToma()->avance > 0.05; }, 20000));
        e.cancelarToma();
        QVERIFY(!e.tomaEnCurso());
        QVERIFY(!e.tareaDeToma());
        e.empezarToma(1);
        QVERIFY(!e.tomaEnCurso());
        QVERIFY(QTest::qWaitFor([&] { return !e.midiendoAlgo(); }, 30000));
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        QVERIFY(e.proyecto()->barridos.empty());
        QVERIFY(archivosDeAudio(paquete).isEmpty());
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
        e.soltarMicrofono();
        QVERIFY(e.tomador().escuchando());
        e.ponerPantallaDeToma(PantallaDeToma::campo(1));
        e.ponerVista(Vista::recinto);
        QVERIFY(e.tomador().escuchando());
        e.ponerPantallaDeToma(std::nullopt);
        e.soltarMicrofono();
        QVERIFY(QTest::qWaitFor([&] { return !e.tomador().escuchando(); }, 10000));
    }

    void medirEnAbreElCampoOAntesElRuido()
    {
        EstudioFacade e;
        Proyecto p = Entorno::conUnaBocina(QStringLiteral("Sala"));
        e.abrir(p, std::nullopt);
        e.asegurarEscucha();  // the room view without a take screen needs no microphone
        QTest::qWait(300);
        QVERIFY(!e.tomador().escuchando());
        e.medirEn(2);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::antesDeMedir()));
        QCOMPARE(e.posicionPedida(), std::optional<qint64>(2));
        QVERIFY(QTest::qWaitFor([&] { return e.tomador().escuchando(); }, 10000));
        QVERIFY(!e.falloDelMicrofono());
        e.seguirConLaToma();
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(2)));
        QVERIFY(!e.posicionPedida());

        p.id = QUuid::createUuid();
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
        e.abrirArchivo(Entorno::paquete(carpeta, otro, QStringLiteral("ruido-otro")));
        e.abrirArchivo(paquete);
        e.empezarRuido(RuidoDeFondo::Condicion::conClima);
        QVERIFY(e.tareaDeRuido());
        QVERIFY(e.mostrandoRuido());
        QVERIFY(QTest::qWaitFor([&] { return e.pantallaDeToma() && e.pantallaDeToma()->avance > 0.1; }, 10000));
        e.empezarToma(1);  // the engine is busy recording the noise
        QVERIFY(!e.tomaEnCurso());
        e.ponerActivoID(otro.id);
        QVERIFY(QTest::qWaitFor([&] { return !e.tareaDeRuido(); }, 30000));

        QVERIFY(e.proyecto()->ruidos.empty());
        QVERIFY(QTest::qWaitFor([&] { return !e.guardadoPendiente(); }, 5000));
        const QJsonObject guardado = leerProyecto(paquete);
        const QJsonArray ruidos = guardado.value(QStringLiteral("ruidos")).toArray();
        QCOMPARE(ruidos.size(), 1);
        QCOMPARE(ruidos.at(0).toObject().value(QStringLiteral("dB")).toArray().size(), 8);
        const QJsonObject evento = guardado.value(QStringLiteral("historial")).toArray().last().toObject();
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
        e.cerrarSinGuardar(sala.id);
        QVERIFY(QTest::qWaitFor([&] { return !e.tareaDeRuido(); }, 30000));
        QVERIFY(e.proyecto()->ruidos.empty());
        QVERIFY(std::any_of(e.avisos().begin(), e.avisos().end(),
                            [](const Aviso& a) { return a.titulo == QStringLiteral("No se guardó el ruido de fondo"); }));
        QVERIFY(leerProyecto(paquete).value(QStringLiteral("ruidos")).toArray().isEmpty());
    }

    void sinPosicionEnElPlanAvisa()
    {
        EstudioFacade e;
        e.abrir(Entorno::conUnaBocina(QStringLiteral("Sala")), std::nullopt);
        e.empezarToma(7);
        QVERIFY(!e.tomaEnCurso());
        QCOMPARE(e.avisos().size(), size_t(1));
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("La posición 7 ya no está en el plan"));
    }
};

QUILVANO_VIVO_MAIN(VivoEstudioTomaTest)
#include "tst_vivo_estudio_toma.moc"
