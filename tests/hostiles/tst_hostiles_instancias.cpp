// Two starts of the program at the same instant, against one package, as a person double-
// clicking it twice: exactly one program keeps running, the other hands the package over
// and ends. A server address left behind by a crash does not stop the next start, nor does
// one another user planted.

#include "tests/PartesDelPrograma.h"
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

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Named, not anonymous: the test class's lambdas capture an Entorno.
namespace instancias {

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
        if (envoltura.isEmpty())
            p->start(RutasDePruebas::binario(), argumentos);
        else
            p->start(envoltura.front(), envoltura.mid(1) + QStringList{RutasDePruebas::binario()} + argumentos);
        return p;
    }

    QString ruta(const QString& nombre) const { return carpeta.filePath(nombre); }

    // A program and arguments the program is started through, when not empty.
    QStringList envoltura;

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
    enchufe.connectToServer(Instancia::direccion());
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

} // namespace instancias
using namespace instancias;

class PruebaInstancias : public QObject {
    Q_OBJECT

    // A first start (in the environment `uno`) opens its package and listens; a second (in
    // `dos`) hands its own package over to it and ends, and the first keeps running.
    static void elSegundoSeEntregaAlPrimero(Entorno& e, const QProcessEnvironment& uno, const QProcessEnvironment& dos)
    {
        const QString a = e.ruta(QStringLiteral("A.qlv")), b = e.ruta(QStringLiteral("B.qlv"));
        Archivo::guardar(Ejemplos::casaReforma(), a, Archivo::Paquete::nuevo);
        Proyecto otro = Ejemplos::casaReforma();
        otro.id = QUuid::createUuid();
        Archivo::guardar(otro, b, Archivo::Paquete::nuevo);

        e.entorno = uno;
        std::unique_ptr<QProcess> primero = e.lanzar({a});
        const std::shared_ptr<void> alFinal(nullptr, [&](void*) { terminar(*primero); });
        QVERIFY(primero->waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return e.recientes().contains(a); }, 60000), "the first start did not open its package");
        QVERIFY2(QTest::qWaitFor([&] { return quienEscucha() == primero->processId(); }, 15000),
                 "the first start does not listen");

        e.entorno = dos;
        std::unique_ptr<QProcess> segundo = e.lanzar({b});
        const std::shared_ptr<void> alFinalDelSegundo(nullptr, [&](void*) { terminar(*segundo); });
        QVERIFY2(segundo->waitForFinished(60000), "two programs run on one projects folder");
        QCOMPARE(segundo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(segundo->exitCode(), 0);
        QVERIFY2(QTest::qWaitFor([&] { return e.recientes().contains(b); }, 30000), "the package was not handed over");
        QCOMPARE(primero->state(), QProcess::Running);
    }

private slots:
    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this, QUILVANO_PARTES_O_NADA); }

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
    // not wait for an answer that cannot come. It keeps the lock in the next of its
    // folders instead; with no place at all it starts on its own and says why, naming the
    // file.
    void unCandadoQueNoSePuedeTomarNoImpideArrancar_data()
    {
        QTest::addColumn<QString>("estorbo"); // what stands at the lock's path
        QTest::addColumn<bool>("ningunLugar"); // at the lock's path in every folder
        QTest::newRow("una carpeta") << "carpeta" << false;
        QTest::newRow("un enlace") << "enlace" << false;
        QTest::newRow("una carpeta en cada lugar") << "carpeta" << true;
    }
    void unCandadoQueNoSePuedeTomarNoImpideArrancar()
    {
        QFETCH(QString, estorbo);
        QFETCH(bool, ningunLugar);
        Entorno e;
        const QStringList carpetas = Instancia::carpetas();
        QVERIFY(!carpetas.isEmpty());
        QStringList puestos;
        // The lock's name is this test's own: what stands there troubles no other program.
        const std::shared_ptr<void> quitar(nullptr, [&](void*) {
            for (const QString& puesto : puestos)
                if (!QDir().rmdir(puesto))
                    QFile::remove(puesto);
        });
        const auto estorbar = [&](const QString& carpeta) {
            const QString candado = carpeta + QLatin1Char('/') + Instancia::nombre() + QStringLiteral(".lock");
            if (estorbo == QLatin1String("carpeta"))
                QVERIFY(QDir().mkpath(candado));
            else
                QVERIFY(QFile::link(e.ruta(QStringLiteral("no-existe")), candado));
            puestos << candado;
        };
        for (const QString& carpeta : ningunLugar ? carpetas : carpetas.mid(0, 1))
            estorbar(carpeta);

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

    // Two starts of one user on one projects folder, in environments that differ as a
    // desktop launcher's, a terminal's, `su`'s or a service's do: the second always hands
    // its package to the first and ends.
    void dosArranquesEnEntornosDistintosSonUno_data()
    {
        QTest::addColumn<QString>("diferencia");
        QTest::newRow("XDG_RUNTIME_DIR en el primero") << "runtime primero";
        QTest::newRow("XDG_RUNTIME_DIR en el segundo") << "runtime segundo";
        QTest::newRow("otro TMPDIR") << "tmpdir";
        QTest::newRow("otro USER") << "usuario";
        QTest::newRow("la carpeta escrita de otro modo") << "carpeta";
    }
    void dosArranquesEnEntornosDistintosSonUno()
    {
        QFETCH(QString, diferencia);
        Entorno e;
        QTemporaryDir run;
        QVERIFY(run.isValid());
        QVERIFY(QDir().mkpath(e.ruta(QStringLiteral("tmp-a"))) && QDir().mkpath(e.ruta(QStringLiteral("tmp-b"))));
        QProcessEnvironment uno = e.entorno, dos = e.entorno;
        for (QProcessEnvironment* entorno : {&uno, &dos})
            entorno->remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (diferencia == QLatin1String("runtime primero"))
            uno.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path());
        else if (diferencia == QLatin1String("runtime segundo"))
            dos.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path());
        else if (diferencia == QLatin1String("tmpdir")) {
            uno.insert(QStringLiteral("TMPDIR"), e.ruta(QStringLiteral("tmp-a")));
            dos.insert(QStringLiteral("TMPDIR"), e.ruta(QStringLiteral("tmp-b")));
        } else if (diferencia == QLatin1String("usuario")) {
            uno.insert(QStringLiteral("USER"), QStringLiteral("ana"));
            dos.insert(QStringLiteral("USER"), QStringLiteral("beto"));
        } else {
            dos.insert(QStringLiteral("QUILVANO_CARPETA"), e.carpeta.path() + QStringLiteral("/./"));
        }
        elSegundoSeEntregaAlPrimero(e, uno, dos);
    }

    // A home folder mounted read-only, where the program's state folder was made on an
    // earlier day: the lock and the address both go to the next folder, and a second start
    // still reaches the first. Each start runs in a mount namespace of its own where the
    // home folder is read-only; the rest of the machine is as it is.
    void unaCasaDeSoloLecturaNoSeparaLosArranques()
    {
        const passwd* yo = ::getpwuid(::getuid());
        if (::getuid() != 0 || !yo || QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
            QSKIP("needs the super-user and mount namespaces");
        const QString casa = QFile::decodeName(yo->pw_dir);
        QVERIFY(QDir().mkpath(casa + QStringLiteral("/.local/state/quilvano")));
        Entorno e;
        e.envoltura = {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$@\""), casa};
        const QString a = e.ruta(QStringLiteral("A.qlv")), b = e.ruta(QStringLiteral("B.qlv"));
        Archivo::guardar(Ejemplos::casaReforma(), a, Archivo::Paquete::nuevo);
        Proyecto otro = Ejemplos::casaReforma();
        otro.id = QUuid::createUuid();
        Archivo::guardar(otro, b, Archivo::Paquete::nuevo);

        std::unique_ptr<QProcess> primero = e.lanzar({a});
        const std::shared_ptr<void> alFinal(nullptr, [&](void*) { terminar(*primero); });
        QVERIFY(primero->waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return e.recientes().contains(a); }, 60000), "the first start did not open its package");
        std::unique_ptr<QProcess> segundo = e.lanzar({b}, true);
        const std::shared_ptr<void> alFinalDelSegundo(nullptr, [&](void*) { terminar(*segundo); });
        QVERIFY2(segundo->waitForFinished(60000), "two programs run on one projects folder");
        QVERIFY2(segundo->exitStatus() == QProcess::NormalExit && segundo->exitCode() == 0,
                 segundo->readAllStandardError().constData());
        QVERIFY2(QTest::qWaitFor([&] { return e.recientes().contains(b); }, 30000), "the package was not handed over");
        QCOMPARE(primero->state(), QProcess::Running);
    }

    // The lock goes with the program: a clean end leaves no file of its in the user's
    // folder, and the next start takes the lock anew.
    void alTerminarNoQuedaElCandado()
    {
        Entorno e;
        std::unique_ptr<QProcess> p = e.lanzar({});
        QVERIFY(p->waitForStarted());
        QVERIFY2(QTest::qWaitFor([&] { return quienEscucha() == p->processId(); }, 60000), "the start did not listen");
        const QString candado = Instancia::carpetas().front() + QLatin1Char('/') + Instancia::nombre() + QStringLiteral(".lock");
        QVERIFY(QFileInfo(candado).isFile());
        terminar(*p);
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFileInfo::exists(candado));
        QVERIFY(!QFileInfo::exists(Instancia::direccion()));
        QVERIFY(Instancia::Turno::tomar());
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
        const QByteArray direccion = QFile::encodeName(Instancia::direccion());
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

    // Another user of the machine plants, before the program starts, a folder, a lock and
    // a listening socket at every place a name computed from the user leads (the user's
    // folder in the temporary folder and every numbered one after it, the runtime folder Qt
    // would make, and the address and lock of old versions in the temporary folder): the
    // program still starts and listens where only its user can, a second start hands its
    // package to it, and the other user receives nothing. CI runs as root; the squatter is
    // made another user ("nobody") in a child process.
    void otroUsuarioNoTomaLaInstancia()
    {
        const passwd* nadie = ::getpwnam("nobody");
        if (::getuid() != 0 || !nadie)
            QSKIP("needs root to run the squatter as another user");
        Entorno e;
        QVERIFY(QFile::setPermissions(e.carpeta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                            | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QString tmp = e.ruta(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(tmp));
        QVERIFY(::chmod(QFile::encodeName(tmp).constData(), 01777) == 0);
        e.entorno.insert(QStringLiteral("TMPDIR"), tmp);
        e.entorno.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // This test finds the program as it does.
        const QByteArray tmpAntes = qgetenv("TMPDIR"), runtimeAntes = qgetenv("XDG_RUNTIME_DIR");
        const bool habiaRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const bool habiaTmp = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qunsetenv("XDG_RUNTIME_DIR");
        const std::shared_ptr<void> restaurar(nullptr, [&](void*) {
            if (habiaTmp)
                qputenv("TMPDIR", tmpAntes);
            else
                qunsetenv("TMPDIR");
            if (habiaRuntime)
                qputenv("XDG_RUNTIME_DIR", runtimeAntes);
        });

        const QByteArray suya = QFile::encodeName(tmp + QStringLiteral("/quilvano-%1").arg(::getuid()));
        // And the names an earlier version tried after it.
        std::vector<QByteArray> numeradas;
        for (int n = 1; n < 10; ++n)
            numeradas.push_back(suya + '-' + QByteArray::number(n));
        const QByteArray nombre = QFile::encodeName(Instancia::nombre());
        const std::vector<QByteArray> direcciones{suya + '/' + nombre, QFile::encodeName(tmp) + '/' + nombre};
        const std::vector<QByteArray> candados{suya + '/' + nombre + ".lock", QFile::encodeName(tmp) + '/' + nombre + ".lock"};
        // And the runtime folder Qt makes for a session that has none.
        const passwd* yo = ::getpwuid(::getuid());
        QVERIFY(yo);
        const QByteArray runtimeDeQt = QFile::encodeName(tmp) + "/runtime-" + yo->pw_name;
        int listo[2], fin[2], cuenta[2];
        // Not inherited by the programs the test starts: the squatter sees the end of `fin`
        // only when this test closes it.
        QVERIFY(::pipe2(listo, O_CLOEXEC) == 0 && ::pipe2(fin, O_CLOEXEC) == 0 && ::pipe2(cuenta, O_CLOEXEC) == 0);
        const pid_t ocupa = ::fork();
        QVERIFY(ocupa >= 0);
        if (ocupa == 0) {
            // The squatter: plain system calls only, nothing that allocates.
            ::close(listo[0]);
            ::close(fin[1]);
            ::close(cuenta[0]);
            if (::setgid(nadie->pw_gid) != 0 || ::setuid(nadie->pw_uid) != 0)
                ::_exit(2);
            for (const QByteArray& carpeta : numeradas) {
                ::mkdir(carpeta.constData(), 0777);
                ::chmod(carpeta.constData(), 0777);
            }
            ::mkdir(suya.constData(), 0777);
            ::chmod(suya.constData(), 0777);
            ::mkdir(runtimeDeQt.constData(), 0700);
            pollfd mirar[3] = {{fin[0], POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
            int escuchas = 0;
            for (const QByteArray& d : direcciones) {
                sockaddr_un dir{};
                dir.sun_family = AF_UNIX;
                std::memcpy(dir.sun_path, d.constData(), size_t(std::min<qsizetype>(d.size(), sizeof dir.sun_path - 1)));
                const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 && ::listen(s, 8) == 0) {
                    ::chmod(d.constData(), 0777);
                    mirar[1 + escuchas++].fd = s;
                }
            }
            for (const QByteArray& c : candados) {
                const int fd = ::open(c.constData(), O_RDWR | O_CREAT, 0666);
                if (fd >= 0) {
                    ::fchmod(fd, 0666);
                    ::flock(fd, LOCK_EX | LOCK_NB);
                }
            }
            const char si = char('0' + escuchas);
            [[maybe_unused]] ssize_t n = ::write(listo[1], &si, 1);
            long recibidos = 0;
            for (;;) {
                if (::poll(mirar, nfds_t(1 + escuchas), -1) < 0)
                    continue;
                if (mirar[0].revents != 0)
                    break;
                for (int i = 1; i <= escuchas; ++i) {
                    if (!(mirar[i].revents & POLLIN))
                        continue;
                    const int c = ::accept(mirar[i].fd, nullptr, nullptr);
                    if (c < 0)
                        continue;
                    char bytes[4096];
                    pollfd dato{c, POLLIN, 0};
                    while (::poll(&dato, 1, 500) > 0) {
                        const ssize_t leidos = ::read(c, bytes, sizeof bytes);
                        if (leidos <= 0)
                            break;
                        recibidos += leidos;
                        n = ::write(c, "ok\n", 3);
                    }
                    ::close(c);
                }
            }
            char texto[32];
            const int largo = std::snprintf(texto, sizeof texto, "%ld", recibidos);
            n = ::write(cuenta[1], texto, size_t(largo));
            ::_exit(0);
        }
        ::close(listo[1]);
        ::close(fin[0]);
        ::close(cuenta[1]);
        const std::shared_ptr<void> sinOcupa(nullptr, [&](void*) {
            if (fin[1] >= 0)
                ::close(fin[1]);
            ::waitpid(ocupa, nullptr, 0);
        });
        char escuchando = 0;
        QCOMPARE(::read(listo[0], &escuchando, 1), ssize_t(1));
        // Planted everywhere it could: both addresses listen.
        QCOMPARE(escuchando, '2');

        elSegundoSeEntregaAlPrimero(e, e.entorno, e.entorno);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!Instancia::direccion().startsWith(QFile::decodeName(suya) + QLatin1Char('/')));

        ::close(fin[1]);
        fin[1] = -1;
        char recibido[32] = {};
        QVERIFY(::read(cuenta[0], recibido, sizeof recibido - 1) > 0);
        ::close(cuenta[0]);
        ::close(listo[0]);
        QCOMPARE(QByteArray(recibido), QByteArray("0"));
    }
};

QTEST_GUILESS_MAIN(PruebaInstancias)
#include "tst_hostiles_instancias.moc"
