// Takes through the test sound server that are not kept: the study model destroyed
// while one is analysed, and background noise that rises during the play.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"
#include "tests/SalidaDeVivo.h"
#include "tests/audio/Vivo.h"
#include "tests/estudio/Entorno.h"
#include "tests/estudio/TomaEnVivo.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTest>

using TomaEnVivo::archivosDeAudio;
using TomaEnVivo::leerProyecto;
using TomaEnVivo::medir;

class VivoEstudioTomaDescartadaTest : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararTomasCortas(carpeta);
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
        QVERIFY(Medicion::hilosDeCalculo().waitForDone(60000));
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
};

QUILVANO_VIVO_MAIN(VivoEstudioTomaDescartadaTest)
#include "tst_vivo_estudio_toma_descartada.moc"
