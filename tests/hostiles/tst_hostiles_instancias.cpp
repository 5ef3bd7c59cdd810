// Two starts of the program at the same instant, against one package, as a person double-
// clicking it twice: exactly one program keeps running, the other hands the package over
// and ends. A server address left behind by a crash does not stop the next start.

#include "tests/RutasDePruebas.h"
#include "App/Instancia.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Archivo/Archivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class Entorno {
public:
    Entorno()
    {
        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta.path());
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta.filePath(QStringLiteral("config")));
        // The address and the lock are named after the test folder: this test's own.
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    }

    // With `errores`, what the program writes on standard error is kept for the test.
    std::unique_ptr<QProcess> lanzar(const QStringList& argumentos, bool errores = false) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(entorno);
        p->setWorkingDirectory(carpeta.path());
        p->setProcessChannelMode(errores ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(RutasDePruebas::binario(), argumentos);
        return p;
    }

    QString ruta(const QString& nombre) const { return carpeta.filePath(nombre); }

    QStringList recientes() const
    {
        return QSettings(ruta(QStringLiteral("config/Quilvano/Quilvano.conf")), QSettings::IniFormat)
            .value(QStringLiteral("recientes.pruebas"))
            .toStringList();
    }

    QTemporaryDir carpeta;
    QProcessEnvironment entorno;
};

// The process that answers at the running program's address, or 0 when none answers.
qint64 quienEscucha()
{
    QLocalSocket enchufe;
    enchufe.connectToServer(Instancia::nombre());
    if (!enchufe.waitForConnected(500))
        return 0;
    ucred credencial{};
    socklen_t largo = sizeof credencial;
    if (getsockopt(int(enchufe.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credencial, &largo) != 0)
        return 0;
    return credencial.pid;
}

void terminar(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
    }
}

} // namespace

class PruebaInstancias : public QObject {
    Q_OBJECT

private slots:
    void dosArranquesALaVez_data()
    {
        QTest::addColumn<bool>("mismoPaquete");
        QTest::newRow("el mismo paquete, 1") << true;
        QTest::newRow("el mismo paquete, 2") << true;
        QTest::newRow("el mismo paquete, 3") << true;
        QTest::newRow("sin paquete") << false;
    }
    void dosArranquesALaVez()
    {
        QFETCH(bool, mismoPaquete);
        Entorno e;
        const QString paquete = e.ruta(QStringLiteral("Sala.qlv"));
        Archivo::guardar(Ejemplos::casaReforma(), paquete, Archivo::Paquete::nuevo);
        const QStringList argumentos = mismoPaquete ? QStringList{paquete} : QStringList{};

        std::unique_ptr<QProcess> uno = e.lanzar(argumentos);
        std::unique_ptr<QProcess> otro = e.lanzar(argumentos);
        const std::shared_ptr<void> alFinal(nullptr, [&](void*) {
            terminar(*uno);
            terminar(*otro);
        });
        QVERIFY(uno->waitForStarted());
        QVERIFY(otro->waitForStarted());

        // One of them hands its package over and ends by itself.
        QVERIFY2(QTest::qWaitFor([&] { return uno->state() == QProcess::NotRunning || otro->state() == QProcess::NotRunning; },
                                 60000),
                 "both programs are still running");
        QProcess& segundo = uno->state() == QProcess::NotRunning ? *uno : *otro;
        QProcess& primero = &segundo == uno.get() ? *otro : *uno;
        QCOMPARE(segundo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segundo.exitCode(), 0);
        // The other stays, and is the one that answers at the address.
        QTest::qWait(1500);
        QCOMPARE(primero.state(), QProcess::Running);
        QCOMPARE(quienEscucha(), primero.processId());
        if (mismoPaquete)
            QVERIFY(QTest::qWaitFor([&] { return e.recientes().contains(paquete); }, 30000));
    }

    // A copy killed in an earlier run left a hidden partial folder beside the backups:
    // the next start clears it without waiting for that project to be saved again.
    void alArrancarSeQuitanLasCopiasCortadas()
    {
        Entorno e;
        const QString copias = e.ruta(QStringLiteral("copias"));
        const QString parcial = copias + QStringLiteral("/.Sala.qlv.copia-a8Zk3Q");
        QVERIFY(QDir().mkpath(parcial + QStringLiteral("/audio")));
        QFile audio(parcial + QStringLiteral("/audio/p1-A-1.caf"));
        QVERIFY(audio.open(QIODevice::WriteOnly));
        audio.write("a medias");
        audio.close();
        QVERIFY(QDir().mkpath(copias + QStringLiteral("/Sala.qlv")));
        {
            QSettings ajustes(e.ruta(QStringLiteral("config/Quilvano/Quilvano.conf")), QSettings::IniFormat);
            ajustes.setValue(QStringLiteral("ajustes.v2.pruebas"),
                             QStringLiteral(R"({"carpetaDeCopia": "%1"})").arg(copias));
        }

        std::unique_ptr<QProcess> p = e.lanzar({});
        const std::shared_ptr<void> alFinal(nullptr, [&](void*) { terminar(*p); });
        QVERIFY(p->waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return !QFileInfo::exists(parcial); }, 60000), "the partial copy stayed");
        QVERIFY(QFileInfo(copias + QStringLiteral("/Sala.qlv")).isDir());
        QCOMPARE(p->state(), QProcess::Running);
    }

    // The lock cannot be taken where it is kept, though no program runs: the start does
    // not wait for an answer that cannot come. It keeps the lock in the temporary folder
    // instead; with no place at all it starts on its own and says why, naming the file.
    void unCandadoQueNoSePuedeTomarNoImpideArrancar_data()
    {
        QTest::addColumn<QString>("estorbo"); // what stands at the lock's path
        QTest::addColumn<bool>("ningunLugar"); // the temporary folder's lock as well
        QTest::newRow("una carpeta") << "carpeta" << false;
        QTest::newRow("un enlace") << "enlace" << false;
        QTest::newRow("una carpeta, y otra en la carpeta temporal") << "carpeta" << true;
    }
    void unCandadoQueNoSePuedeTomarNoImpideArrancar()
    {
        QFETCH(QString, estorbo);
        QFETCH(bool, ningunLugar);
        Entorno e;
        const auto estorbar = [&](const QString& carpeta) {
            QVERIFY(QDir().mkpath(carpeta));
            QVERIFY(QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
            const QString candado = carpeta + QLatin1Char('/') + Instancia::nombre() + QStringLiteral(".lock");
            if (estorbo == QLatin1String("carpeta"))
                QVERIFY(QDir().mkpath(candado));
            else
                QVERIFY(QFile::link(e.ruta(QStringLiteral("no-existe")), candado));
        };
        estorbar(e.ruta(QStringLiteral("run")));
        e.entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), e.ruta(QStringLiteral("run")));
        if (ningunLugar) {
            estorbar(e.ruta(QStringLiteral("tmp")));
            e.entorno.insert(QStringLiteral("TMPDIR"), e.ruta(QStringLiteral("tmp")));
        }

        std::unique_ptr<QProcess> p = e.lanzar({}, true);
        const std::shared_ptr<void> alFinal(nullptr, [&](void*) { terminar(*p); });
        QVERIFY(p->waitForStarted());
        if (ningunLugar) {
            QByteArray errores;
            QVERIFY2(QTest::qWaitFor([&] {
                         errores += p->readAllStandardError();
                         return errores.contains("arranca igual");
                     }, 15000),
                     errores.constData());
            QVERIFY2(errores.contains(QFile::encodeName(Instancia::nombre() + QStringLiteral(".lock"))), errores.constData());
            QTest::qWait(1500);
        } else {
            QVERIFY2(QTest::qWaitFor([&] { return quienEscucha() == p->processId(); }, 15000),
                     "the start did not become the running program");
        }
        QCOMPARE(p->state(), QProcess::Running);
        // A link is never followed to make a file where it leads.
        QVERIFY(!QFileInfo::exists(e.ruta(QStringLiteral("no-existe"))));
    }

    // A copy holds the lock but does not answer (it hangs): a later start says so, naming
    // its process, and ends instead of opening a second program.
    void unaCopiaQueNoRespondeSeNombra()
    {
        Entorno e;
        // This test is the copy: it holds the lock, with its own process id in it, and
        // listens nowhere.
        const std::unique_ptr<Instancia::Turno> turno = Instancia::Turno::tomar();
        QVERIFY(turno);
        e.entorno.insert(QStringLiteral("QUILVANO_PLAZO_DE_RESPUESTA"), QStringLiteral("300"));

        std::unique_ptr<QProcess> p = e.lanzar({}, true);
        const std::shared_ptr<void> alFinal(nullptr, [&](void*) { terminar(*p); });
        QVERIFY(p->waitForStarted());
        QVERIFY2(p->waitForFinished(60000), "the start waits for ever");
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 1);
        const QString errores = QString::fromUtf8(p->readAllStandardError());
        QVERIFY2(errores.contains(QStringLiteral("Quilvano ya está abierto (proceso %1) y no responde.")
                                      .arg(QCoreApplication::applicationPid())),
                 qPrintable(errores));
    }

    // A crash leaves the address behind with nobody answering: the next start still
    // becomes the running program.
    void unaDireccionAbandonadaNoImpideArrancar()
    {
        Entorno e;
        const QByteArray direccion = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + Instancia::nombre());
        sockaddr_un dir{};
        QVERIFY(direccion.size() < qsizetype(sizeof dir.sun_path));
        dir.sun_family = AF_UNIX;
        std::memcpy(dir.sun_path, direccion.constData(), size_t(direccion.size()));
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(s >= 0);
        QVERIFY(::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0);
        ::close(s);
        QCOMPARE(quienEscucha(), qint64(0));

        std::unique_ptr<QProcess> p = e.lanzar({});
        const std::shared_ptr<void> alFinal(nullptr, [&](void*) { terminar(*p); });
        QVERIFY(p->waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return quienEscucha() == p->processId(); }, 60000), "the start did not take over");
        QCOMPARE(p->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(PruebaInstancias)
#include "tst_hostiles_instancias.moc"
