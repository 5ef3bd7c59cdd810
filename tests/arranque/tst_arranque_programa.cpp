// The program as a user starts it: snapshots, the report export, seeding, the self-tests
// without a screen, a second start handing its package to the first, and a relaunch that
// ends the old run and leaves a new one in its place.

#include "tests/PantallaX.h"
#include "tests/PartesDelPrograma.h"
#include "tests/RutasDePruebas.h"
#include "App/Instancia.h"
#include "Negocio/Archivo/Archivo.h"
#include "Dominio/Pasos/Ejemplos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sys/socket.h>

namespace {

struct Corrida {
    int estado = -1;
    QString salida;
};

class Entorno {
public:
    Entorno()
    {
        entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta.path());
        entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta.filePath(QStringLiteral("config")));
    }

    QProcess* lanzar(const QStringList& argumentos) const
    {
        auto* p = new QProcess;
        p->setProcessEnvironment(entorno);
        p->setWorkingDirectory(carpeta.path());
        p->start(RutasDePruebas::binario(), argumentos);
        return p;
    }

    Corrida correr(const QStringList& argumentos, int plazo = 120000) const
    {
        std::unique_ptr<QProcess> p(lanzar(argumentos));
        Corrida c;
        if (!p->waitForFinished(plazo)) {
            p->kill();
            p->waitForFinished();
            return c;
        }
        c.estado = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
        c.salida = QString::fromUtf8(p->readAllStandardOutput());
        return c;
    }

    QString ruta(const QString& nombre) const { return carpeta.filePath(nombre); }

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

// What `xwininfo` says with `argumentos` on the X server `x` started.
QByteArray xwininfo(const QProcess& x, QStringList argumentos)
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), QStringList{"-display", x.property("pantalla").toString()} + argumentos);
    return p.waitForFinished(5000) ? p.readAllStandardOutput() : QByteArray();
}

// Whether the study window (the program's widest) is mapped on the X server `x` started;
// the first start's welcome, also "… — Quilvano", may show before it.
bool estudioALaVista(const QProcess& x)
{
    for (const QByteArray& linea : xwininfo(x, {"-root", "-tree"}).split('\n')) {
        const QList<QByteArray> partes = linea.trimmed().split(' ');
        if (!linea.contains(" Quilvano\": (") || partes.isEmpty())
            continue;
        const QByteArray datos = xwininfo(x, {"-id", QString::fromLatin1(partes.first())});
        const auto ancho = QRegularExpression(QStringLiteral("Width: (\\d+)")).match(QString::fromLatin1(datos));
        if (datos.contains("IsViewable") && ancho.hasMatch() && ancho.captured(1).toInt() >= 1000)
            return true;
    }
    return false;
}

bool vivo(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linea = estado.readAll();
    const qsizetype cierre = linea.lastIndexOf(')');
    return cierre >= 0 && cierre + 2 < linea.size() && linea.at(cierre + 2) != 'Z';
}

} // namespace

class PruebaPrograma : public QObject {
    Q_OBJECT

private slots:
    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this, QUILVANO_PARTES_O_NADA); }

    void laFotoEsLaVentanaDelEstudio()
    {
        Entorno e;
        const Corrida c = e.correr({"--ejemplos", "--foto", "out.png", "--esperar", "0.3"});
        const QString png = QDir(e.carpeta.path()).absoluteFilePath(QStringLiteral("out.png"));
        QCOMPARE(c.estado, 0);
        QCOMPARE(c.salida.trimmed(), QStringLiteral("foto 1180×760 → ") + png);
        const QImage imagen(png);
        QVERIFY(!imagen.isNull());
        QCOMPARE(imagen.size() / imagen.devicePixelRatio(), QSize(1180, 760));
    }

    void cadaVentanaPedida_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("comienzo");
        QTest::newRow("toma") << QStringList{"--ejemplos", "--simular", "campo", "--toma"} << 0 << "foto ";
        QTest::newRow("toma que no está") << QStringList{"--ejemplos", "--toma"} << 1
                                          << "sin ventana: se pidió la de toma y no apareció";
        QTest::newRow("ajustes") << QStringList{"--ajustes", "audio"} << 0 << "foto 900×640 → ";
        QTest::newRow("ajustes con muestras") << QStringList{"--ejemplos", "--ajustes", "audio"} << 0 << "foto 900×640 → ";
        QTest::newRow("ajustes desconocidos") << QStringList{"--ejemplos", "--ajustes", "sonido"} << 1
                                              << "sin ventana: se pidió la de Ajustes y no apareció";
        QTest::newRow("tarjeta suelta") << QStringList{"--ejemplos", "--abertura", "--tarjeta-suelta"} << 0
                                        << "foto 300×";
        QTest::newRow("ventanas") << QStringList{"--primera-vez", "--ventanas"} << 0 << "(";
    }

    void cadaVentanaPedida()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(int, estado);
        QFETCH(QString, comienzo);
        Entorno e;
        const Corrida c = e.correr(argumentos + QStringList{"--foto", "f.png", "--esperar", "0.3"});
        QCOMPARE(c.estado, estado);
        QVERIFY2(c.salida.startsWith(comienzo), qPrintable(c.salida));
        QCOMPARE(QFile::exists(e.ruta(QStringLiteral("f.png"))), estado == 0);
    }

    void unaFotoQueNoSeEscribeTerminaConUno()
    {
        Entorno e;
        const Corrida c = e.correr({"--ejemplos", "--foto", "no/existe/f.png", "--esperar", "0.2"});
        QCOMPARE(c.estado, 1);
        QVERIFY2(c.salida.startsWith(QStringLiteral("foto falló: ")), qPrintable(c.salida));
    }

    // A state that opens an alert as the program starts (packages that cannot be opened)
    // still ends with its picture: no alert holds the run.
    void unaFotoConAlertasTermina_data()
    {
        QTest::addColumn<QStringList>("paquetes");
        QTest::newRow("un paquete que no está") << QStringList{"No está.qlv"};
        QTest::newRow("dos que no abren") << QStringList{"No está.qlv", "Tampoco.qlv"};
    }
    void unaFotoConAlertasTermina()
    {
        QFETCH(QStringList, paquetes);
        Entorno e;
        QStringList argumentos;
        for (const QString& paquete : paquetes)
            argumentos << e.ruta(paquete);
        const Corrida c = e.correr(argumentos + QStringList{"--foto", "f.png", "--esperar", "0.3"}, 60000);
        QCOMPARE(c.estado, 0);
        QVERIFY2(c.salida.startsWith(QStringLiteral("foto ")), qPrintable(c.salida));
        QVERIFY(QFile::exists(e.ruta(QStringLiteral("f.png"))));
    }

    void elInformeSaleConSuAnexo()
    {
        Entorno e;
        const Corrida c = e.correr({"--ejemplos", "--pdf", "r.pdf"});
        QCOMPARE(c.estado, 0);
        QCOMPARE(c.salida.trimmed(), QStringLiteral("pdf → r.pdf"));
        QFile pdf(e.ruta(QStringLiteral("r.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void unInformeQueNoSeEscribeTerminaConUno()
    {
        Entorno e;
        const Corrida c = e.correr({"--ejemplos", "--pdf", "no/existe/r.pdf"});
        QCOMPARE(c.estado, 1);
        QVERIFY2(c.salida.startsWith(QStringLiteral("pdf falló: ")), qPrintable(c.salida));
    }

    // Given packages, the run writes the report of the last one that opens and ends; with
    // none open it ends with status 1 and the reason.
    void elInformeDeUnPaquete_data()
    {
        QTest::addColumn<QStringList>("paquetes");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("comienzo");
        QTest::newRow("un paquete") << QStringList{"Sala.qlv"} << 0 << "pdf → r.pdf";
        QTest::newRow("uno que no está y otro que sí") << QStringList{"No está.qlv", "Sala.qlv"} << 0 << "pdf → r.pdf";
        QTest::newRow("un paquete que no está")
            << QStringList{"No está.qlv"} << 1 << "pdf falló: No se pudo abrir No está.qlv: ";
        QTest::newRow("ninguno") << QStringList{} << 1 << "pdf falló: no hay un proyecto abierto";
    }
    void elInformeDeUnPaquete()
    {
        QFETCH(QStringList, paquetes);
        QFETCH(int, estado);
        QFETCH(QString, comienzo);
        Entorno e;
        qputenv("QUILVANO_CARPETA", e.carpeta.path().toUtf8());
        Proyecto p = Ejemplos::cafeRoma();
        p.id = QUuid::createUuid();
        p.nombre = QStringLiteral("Sala Quince de Mayo");
        Archivo::guardar(p, e.ruta(QStringLiteral("Sala.qlv")), Archivo::Paquete::nuevo);

        QStringList argumentos;
        for (const QString& paquete : paquetes)
            argumentos << e.ruta(paquete);
        const Corrida c = e.correr(argumentos + QStringList{"--pdf", "r.pdf"}, 60000);
        QCOMPARE(c.estado, estado);
        QVERIFY2(c.salida.startsWith(comienzo), qPrintable(c.salida));
        QCOMPARE(QFile::exists(e.ruta(QStringLiteral("r.pdf"))), estado == 0);
        if (estado != 0)
            return;
        // That package's report, not another's.
        QPdfDocument documento;
        documento.load(e.ruta(QStringLiteral("r.pdf")));
        QVERIFY(documento.pageCount() > 0);
        QVERIFY2(documento.getAllText(0).text().contains(p.nombre), qPrintable(documento.getAllText(0).text()));
    }

    void sembrarNuncaEscribeEncimaDeUnPaquete()
    {
        Entorno e;
        qputenv("QUILVANO_CARPETA", e.carpeta.path().toUtf8());
        // A package already named like a sample, holding a project of its own.
        Proyecto propio = Ejemplos::cafeRoma();
        propio.cliente = QStringLiteral("no tocar");
        const QString ocupado = Archivo::rutaPropuesta(propio.nombre, QString(), Archivo::Opciones{});
        Archivo::guardar(propio, ocupado, Archivo::Paquete::nuevo);

        const Corrida c = e.correr({"--sembrar", "--foto", "f.png", "--esperar", "0.2"});
        QCOMPARE(c.estado, 0);
        QCOMPARE(Archivo::abrir(ocupado).cliente, QStringLiteral("no tocar"));
        QVERIFY(QFile::exists(ocupado.chopped(4) + QStringLiteral(" 2.qlv/proyecto.json")));
        QVERIFY(QFile::exists(Archivo::rutaPropuesta(QStringLiteral("Casa Reforma"), QString(), Archivo::Opciones{}) +
                              QStringLiteral("/proyecto.json")));
    }

    // A display variable that leads to no server must not stop the self-tests.
    void lasPruebasCorrenSinPantalla()
    {
        Entorno e;
        e.entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
        e.entorno.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
        e.entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const Corrida c = e.correr({"--pruebas"}, 300000);
        // Every self-test runs and passes without a display: none needs a screen or a sound
        // server.
        QVERIFY2(c.estado == 0, qPrintable(QString::number(c.estado) + QLatin1Char('\n') + c.salida));
        const QStringList lineas = c.salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lineas.filter(QStringLiteral("  \u2717 ")), QStringList());
        QVERIFY2(lineas.filter(QStringLiteral("  \u2713 ")).size() >= 30, qPrintable(c.salida));
        QCOMPARE(lineas.constLast(), QStringLiteral("todo bien"));
    }

    void unSegundoArranqueLeDaElPaqueteAlPrimero()
    {
        Entorno e;
        qputenv("QUILVANO_CARPETA", e.carpeta.path().toUtf8());
        const QString a = e.ruta(QStringLiteral("A.qlv"));
        const QString b = e.ruta(QStringLiteral("B.qlv"));
        Proyecto pa = Ejemplos::casaReforma();
        Proyecto pb = Ejemplos::aulaTlalpan();
        Archivo::guardar(pa, a, Archivo::Paquete::nuevo);
        Archivo::guardar(pb, b, Archivo::Paquete::nuevo);

        std::unique_ptr<QProcess> primero(e.lanzar({a}));
        QVERIFY(primero->waitForStarted());
        const QString preferencias = e.ruta(QStringLiteral("config/Quilvano/Quilvano.conf"));
        const auto recientes = [&] {
            return QSettings(preferencias, QSettings::IniFormat).value(QStringLiteral("recientes.pruebas")).toStringList();
        };
        QVERIFY(QTest::qWaitFor([&] { return recientes().contains(a); }, 60000));

        const Corrida segundo = e.correr({b}, 60000);
        QCOMPARE(segundo.estado, 0);
        QVERIFY(QTest::qWaitFor([&] { return recientes().contains(b); }, 30000));
        QCOMPARE(primero->state(), QProcess::Running);
        primero->terminate();
        if (!primero->waitForFinished(10000))
            primero->kill();
    }

    // The session ends without a session manager, someone runs `kill`, or the display goes
    // away under the window (the X server ends): the program ends with its changes on
    // disk; changes its package cannot take (a file stands where the package's outputs
    // folder goes) are left in a new package, first in the recent list, and said on
    // standard error. A signal ends it as a quit does; a lost display as the X support
    // ends it, with status 1.
    void unaSenalDeFinGuardaAntesDeTerminar_data()
    {
        QTest::addColumn<int>("senal");
        QTest::addColumn<bool>("estorbo");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
        QTest::newRow("SIGTERM, el paquete no recibe") << int(SIGTERM) << true;
        QTest::newRow("la pantalla se va") << 0 << false;
        QTest::newRow("la pantalla se va, el paquete no recibe") << 0 << true;
    }
    void unaSenalDeFinGuardaAntesDeTerminar()
    {
        QFETCH(int, senal);
        QFETCH(bool, estorbo);
        Entorno e;
        qputenv("QUILVANO_CARPETA", e.carpeta.path().toUtf8());
        std::unique_ptr<QProcess> servidorX;
        if (senal == 0) {
            servidorX = pantallaX();
            if (!servidorX || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
                QSKIP("Sin Xvfb ni xwininfo: no hay pantalla que quitar");
            e.entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            e.entorno.insert(QStringLiteral("DISPLAY"), servidorX->property("pantalla").toString());
            e.entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        Proyecto p = Ejemplos::aulaTlalpan();
        p.id = QUuid::createUuid();
        p.nombre = QStringLiteral("Aula");
        const QString paquete = e.ruta(QStringLiteral("Aula.qlv"));
        Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
        if (estorbo) {
            QVERIFY(QDir(paquete + QStringLiteral("/salidas")).removeRecursively());
            QFile archivo(paquete + QStringLiteral("/salidas"));
            QVERIFY(archivo.open(QIODevice::WriteOnly));
        }

        // The harness edits the room three times once the package is open.
        std::unique_ptr<QProcess> programa(e.lanzar({paquete, QStringLiteral("--historial-largo")}));
        const std::shared_ptr<void> alFinal(nullptr, [&](void*) {
            if (programa->state() != QProcess::NotRunning) {
                programa->kill();
                programa->waitForFinished();
            }
        });
        QVERIFY(programa->waitForStarted());
        const auto recientes = [&] {
            return QSettings(e.ruta(QStringLiteral("config/Quilvano/Quilvano.conf")), QSettings::IniFormat)
                .value(QStringLiteral("recientes.pruebas"))
                .toStringList();
        };
        QVERIFY(QTest::qWaitFor([&] { return recientes().contains(paquete); }, 60000));

        if (servidorX) {
            // The edits are made as the package opens, before the window first shows.
            QVERIFY2(QTest::qWaitFor([&] { return estudioALaVista(*servidorX); }, 60000), "the window never showed");
            servidorX->kill();
            QVERIFY(servidorX->waitForFinished(10000));
        } else {
            QCOMPARE(::kill(pid_t(programa->processId()), senal), 0);
        }
        QVERIFY2(programa->waitForFinished(30000), "the program did not end");
        QCOMPARE(programa->exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa->exitCode(), servidorX ? 1 : 0);
        const QString errores = QString::fromUtf8(programa->readAllStandardError());

        const size_t editado = p.historial.size() + 3;
        if (!estorbo) {
            QCOMPARE(Archivo::abrir(paquete).historial.size(), editado);
            return;
        }
        QCOMPARE(Archivo::abrir(paquete).historial.size(), p.historial.size());
        const QString aparte = recientes().value(0);
        QVERIFY2(aparte != paquete && QFileInfo(aparte).isDir(), qPrintable(aparte));
        const Proyecto guardado = Archivo::abrir(aparte);
        QCOMPARE(guardado.historial.size(), editado);
        QCOMPARE(guardado.nombre, QStringLiteral("Aula (cambios sin guardar)"));
        QVERIFY2(errores.contains(QStringLiteral("quedaron en «%1»").arg(aparte)), qPrintable(errores));
    }

    // "Reabrir" ends the running program for real and a new one takes its place: the new
    // run must not find the old one still listening and hand itself over to it.
    void reabrirDejaUnProgramaNuevoEnSuLugar()
    {
        Entorno e;
        qputenv("QUILVANO_CARPETA", e.carpeta.path().toUtf8());
        auto viejo = std::make_unique<QProcess>();
        viejo->setProcessEnvironment(e.entorno);
        viejo->setWorkingDirectory(e.carpeta.path());
        // The new run inherits these; a pipe closed once the old run has ended would end it.
        viejo->setStandardOutputFile(QProcess::nullDevice());
        viejo->setStandardErrorFile(QProcess::nullDevice());
        viejo->start(RutasDePruebas::binario(), {"--ejemplos", "--ajustes", "general", "--reabrir"});
        QVERIFY(viejo->waitForStarted());
        const qint64 pidViejo = viejo->processId();
        const bool termino = viejo->waitForFinished(60000);
        if (!termino)
            viejo->kill();
        QVERIFY2(termino, "the old run refused to quit");
        QCOMPARE(viejo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(viejo->exitCode(), 0);

        qint64 nuevo = 0;
        // The new run is no child of this test: it is ended here however the test ends.
        const std::shared_ptr<void> terminarlo(nullptr, [&nuevo](void*) {
            if (nuevo > 0 && vivo(nuevo))
                ::kill(pid_t(nuevo), SIGTERM);
        });
        QVERIFY2(QTest::qWaitFor([&] { return (nuevo = quienEscucha()) != 0; }, 30000), "no new run came up");
        QVERIFY(nuevo != pidViejo);
        // It stays: a run that handed itself over would have ended by now.
        QTest::qWait(1000);
        QVERIFY(vivo(nuevo));
        QCOMPARE(quienEscucha(), nuevo);
    }
};

QTEST_GUILESS_MAIN(PruebaPrograma)
#include "tst_arranque_programa.moc"
