// The usage ping against a small local HTTP service that answers with a chosen status.

#include "Muestras.h"

#include "Herramientas/Presencia.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Answers every request with `estado` and keeps the bodies it received.
class Servicio : public QObject {
public:
    Servicio()
    {
        // No port is given, so the system picks a free one; url() reads it back, and runs side by
        // side don't collide.
        servidor.listen(QHostAddress::LocalHost);
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                // Each connection gathers its bytes in a buffer of its own, which lives as long as
                // the lambda that holds it. A request can arrive in several pieces.
                auto recibido = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, recibido] {
                    *recibido += s->readAll();
                    const qsizetype fin = recibido->indexOf("\r\n\r\n");
                    if (fin < 0)
                        return;
                    // Header names may come in any case. Lowering the copy doesn't move any byte,
                    // so the index is valid in the original too.
                    const qsizetype i = recibido->toLower().indexOf("content-length:");
                    // 15 is the length of "content-length:". From "Content-Length: 42" it leaves "
                    // 42", trimmed to 42; without the header the body counts as empty.
                    const int largo = i < 0 ? 0 : recibido->mid(i + 15, recibido->indexOf("\r\n", i) - i - 15).trimmed().toInt();
                    if (recibido->size() < fin + 4 + largo)
                        return;
                    // The body is stored before the answer is sent. A test that sees it here can't
                    // assume that Presencia has already handled the reply, so the tests wait again
                    // for the stored result.
                    cuerpos << QJsonDocument::fromJson(recibido->mid(fin + 4, largo)).object();
                    s->write(QByteArray("HTTP/1.1 ") + QByteArray::number(estado) +
                             " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Closes only after the pending answer has been written.
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/functions/v1/presencia").arg(servidor.serverPort()));
    }

    QTcpServer servidor;
    // Read when a request is complete, so a test can change it between one request and the next.
    int estado = 200;
    QList<QJsonObject> cuerpos;
};

// A plain start, with the program's name and no options. Any further argument makes alArrancar do
// nothing.
const QStringList sinOpciones{QStringLiteral("quilvano")};

} // namespace

class PruebaPresencia : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;
    Servicio servicio;
    int preguntas = 0;

    // A new QSettings on each call reads what Presencia has stored under its prefix; poner writes
    // to the same place to set up a past state.
    QVariant valor(const char* clave) { return QSettings().value(QStringLiteral("quilvano.presencia.") + QLatin1String(clave)); }
    void poner(const char* clave, const QVariant& v) { QSettings().setValue(QStringLiteral("quilvano.presencia.") + QLatin1String(clave), v); }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Muestras::preparar(carpeta);
        QVERIFY(servicio.servidor.isListening());
        Presencia::ponerDestino(servicio.url());
        // Stands in for the dialog: it counts how often the question is put and always answers
        // yes.
        Presencia::ponerPregunta([this] {
            ++preguntas;
            return true;
        });
    }

    void init()
    {
        QSettings().clear();
        // With this variable set alArrancar does nothing, so it is removed before each test and
        // put back by cleanup.
        qunsetenv("QUILVANO_CARPETA");
        servicio.cuerpos.clear();
        servicio.estado = 200;
        preguntas = 0;
    }

    void cleanup() { qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8()); }

    void unaCorridaDePruebaNoTocaNada()
    {
        // Either sign of a test run is enough alone: first an extra argument without the variable,
        // then the variable with a plain start.
        Presencia::alArrancar({"quilvano", "--cualquiera"});
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        Presencia::alArrancar(sinOpciones);
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    void unDiaCuentaUnaVezYSoloAlTercerDiaSePregunta()
    {
        Presencia::alArrancar(sinOpciones);
        Presencia::alArrancar(sinOpciones);
        QCOMPARE(valor("dias").toInt(), 1);
        QCOMPARE(preguntas, 0);
        // A past date makes today a new day, and two days already counted make it the third, the
        // one that asks.
        poner("ultimoDiaDeUso", "2000-01-01");
        poner("dias", 2);
        Presencia::alArrancar(sinOpciones);
        QCOMPARE(valor("dias").toInt(), 3);
        QCOMPARE(preguntas, 1);
        QVERIFY(valor("preguntado").toBool());
        QTRY_COMPARE(servicio.cuerpos.size(), 1);
        // The date of the last notice is written only after the service has answered, which is
        // later than the arrival of the body.
        QTRY_COMPARE(valor("ultimoEnvio").toString(), Presencia::hoy());
        const QJsonObject cuerpo = servicio.cuerpos.front();
        // The identifier is stored in upper case and sent in lower case.
        QCOMPARE(cuerpo.value("instalacion").toString(), valor("instalacion").toString().toLower());
        QCOMPARE(cuerpo.value("producto").toString(), QStringLiteral("quilvano"));
        QVERIFY(valor("enviado").toBool());
        // Later calls the same day send nothing, and the question never comes back.
        Presencia::alArrancar(sinOpciones);
        // Nothing signals that a request was not sent, so the test allows time for one to arrive
        // before counting.
        QTest::qWait(300);
        QCOMPARE(servicio.cuerpos.size(), 1);
        QCOMPARE(preguntas, 1);
    }

    void unaRespuestaQueNoEsDosCientosNoCuenta()
    {
        // Already asked and agreed, so the call goes straight to sending, without the question or
        // the three days.
        poner("preguntado", true);
        poner("activo", true);
        servicio.estado = 500;
        Presencia::alArrancar(sinOpciones);
        QTRY_COMPARE(servicio.cuerpos.size(), 1);
        QTest::qWait(200);
        // With no date stored after the 500, the same day's next call tries again. A 204 then
        // counts as delivered, and both bodies are equal.
        QVERIFY(!valor("ultimoEnvio").isValid());
        servicio.estado = 204;
        Presencia::alArrancar(sinOpciones);
        QTRY_COMPARE(valor("ultimoEnvio").toString(), Presencia::hoy());
        QCOMPARE(servicio.cuerpos.at(0), servicio.cuerpos.at(1));
    }

    void olvidarGuardaElIdentificadorHastaQueLoConfirman()
    {
        poner("preguntado", true);
        poner("activo", true);
        // Marks that a notice has gone out under this identifier, so forgetting it needs the
        // service. olvidarSinEnvioNoPideNada covers the case without it.
        poner("enviado", true);
        poner("ultimoEnvio", "2000-01-01");
        const QString id = Presencia::instalacion().toString(QUuid::WithoutBraces).toUpper();
        servicio.estado = 503;
        Presencia::olvidarTodo();
        QTRY_COMPARE(servicio.cuerpos.size(), 1);
        QCOMPARE(servicio.cuerpos.front().value("olvidar").toBool(), true);
        QCOMPARE(servicio.cuerpos.front().value("instalacion").toString(), id.toLower());
        QTest::qWait(200);
        // The identifier is needed to repeat the request, so it stays until the service confirms.
        QCOMPARE(valor("instalacion").toString(), id);
        QVERIFY(Presencia::olvidoPendiente());
        // The next call asks again and sends no notice under that identifier.
        servicio.estado = 200;
        Presencia::alArrancar(sinOpciones);
        QTRY_VERIFY(!valor("instalacion").isValid());
        // Two requests in all, both to forget: while that is pending, a start sends no usage
        // notice, although the last one is dated long ago.
        QCOMPARE(servicio.cuerpos.size(), 2);
        QVERIFY(servicio.cuerpos.at(1).contains("olvidar"));
        QVERIFY(!valor("enviado").isValid() && !valor("ultimoEnvio").isValid() && !Presencia::olvidoPendiente());
        // Forgetting erases the identifier and the record of sending, not the person's consent.
        QVERIFY(valor("activo").toBool());
    }

    void olvidarSinEnvioNoPideNada()
    {
        // Creates and stores an identifier that was never sent, so it can be erased without asking
        // the service.
        Presencia::instalacion();
        Presencia::olvidarTodo();
        QTest::qWait(200);
        QVERIFY(servicio.cuerpos.isEmpty());
        QVERIFY(!valor("instalacion").isValid());
    }

    void unIdentificadorMalformadoSeCambia()
    {
        // Text that is no UUID is replaced by a new identifier, which is stored at once; the
        // preview must show that same one in the lower case used for sending.
        poner("instalacion", "no-es-un-uuid");
        const QUuid id = Presencia::instalacion();
        QVERIFY(!id.isNull());
        QCOMPARE(valor("instalacion").toString(), id.toString(QUuid::WithoutBraces).toUpper());
        QVERIFY(Presencia::loQueSeEnviaria().contains(id.toString(QUuid::WithoutBraces).toLower()));
    }
};

QTEST_MAIN(PruebaPresencia)
#include "tst_arranque_presencia.moc"
