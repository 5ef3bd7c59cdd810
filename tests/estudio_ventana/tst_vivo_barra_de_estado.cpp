// The status bar over the test sound server: its microphone cell shows an input the server
// offers, and painting it or laying it out, however often, asks the server nothing: the
// default input is the one heard when the inputs were last read.

#include "Banco.h"

#include "Nucleo/Audio/Pulso.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/Audio/VigiaDePulso.h"
#include "Pantallas/Estudio/BarraDeEstado.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {

// A stand-in sound server that only counts who knocks: each knock is one question.
class Portero : public QObject {
public:
    bool abrir(const QString& ruta)
    {
        connect(&servidor_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = servidor_.nextPendingConnection()) {
                ++llamadas;
                s->abort();
                s->deleteLater();
            }
        });
        return servidor_.listen(ruta);
    }
    int llamadas = 0;

private:
    QLocalServer servidor_;
};

// PULSE_SERVER pointing elsewhere while it lives.
struct OtroServidor {
    QByteArray antes = qgetenv("PULSE_SERVER");
    explicit OtroServidor(const QString& ruta) { qputenv("PULSE_SERVER", "unix:" + ruta.toUtf8()); }
    ~OtroServidor() { qputenv("PULSE_SERVER", antes); }
};

} // namespace

class BarraDeEstadoEnVivo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
    }

    void pintarlaNoPreguntaAlServidor()
    {
        Banco b;
        // As the program does at start.
        b.modelo->vigilarElMicrofono();
        BarraDeEstado* barra = b.ventana->barraDeEstado();
        // The cell names a microphone: the server's inputs are known, none chosen, so the
        // default input decides which one.
        QTRY_VERIFY(!b.modelo->entradasConectadas().empty());
        QVERIFY(!b.modelo->tomador().entradaID());
        QTRY_VERIFY(b.modelo->microfono().caso != EstadoDelMicrofono::ninguno);
        QVERIFY(!barra->textoDelMicrofono().isEmpty());
        QTest::qWait(50);

        // The device watcher keeps its own connection and knocks again after a dropped
        // one (a loaded server drops some); it is no part of the bar, so it goes first.
        VigiaDePulso::soltar();
        QTemporaryDir carpeta;
        Portero portero;
        QVERIFY(portero.abrir(carpeta.filePath(QStringLiteral("nativo"))));
        OtroServidor otro(carpeta.filePath(QStringLiteral("nativo")));
        // The stand-in hears a question when one is asked.
        QVERIFY(!Pulso::consultar(300));
        QTRY_COMPARE(portero.llamadas, 1);

        for (int i = 0; i < 10; ++i)
            barra->repaint();
        QTest::qWait(200);
        QCOMPARE(portero.llamadas, 1);

        // Nor does laying it out: at other widths, and as its density is read, the cell
        // still names the microphone the default input decided, as heard with the inputs.
        const QString antes = barra->textoDelMicrofono();
        const int ancho = barra->width();
        for (int i = 0; i < 10; ++i) {
            barra->resize(ancho - 40 * (i % 3), barra->height());
            barra->forma();
            barra->repaint();
        }
        QTest::qWait(200);
        QCOMPARE(portero.llamadas, 1);
        QCOMPARE(barra->textoDelMicrofono(), antes);
    }
};

QTEST_MAIN(BarraDeEstadoEnVivo)
#include "tst_vivo_barra_de_estado.moc"
