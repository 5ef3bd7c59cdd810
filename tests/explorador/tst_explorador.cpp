// The seeded walk of the real windows (`quilvano --explorar`): a short walk from each kind
// of start ends without a finding, the same seed chooses the same actions, a program that
// stops answering is reported with the seed and the command that repeats the walk, and the
// walk refuses to run over the person's own settings and projects.

#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/Explorador/Encierro.h"
#include "Herramientas/Explorador/Explorador.h"
#include "tests/PartesDelPrograma.h"
#include "tests/explorador/Caminata.h"
#include "tests/RutasDePruebas.h"

#include <QProcess>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Comienzo {
    const char* nombre;
    QStringList argumentos;
    int semilla;
    const char* paso = "";  // an action line the walk must take on its way, when the start is for it
};

// The samples, measured and not, a project made from the start window, the insulation
// samples, and the export dialog open (its file dialog, its fades).
const std::vector<Comienzo>& arranques()
{
    static const std::vector<Comienzo> lista{
        {"ejemplos", {"--ejemplos"}, 11},
        {"medidos", {"--ejemplos", "--medido", "--ejemplo", "2"}, 12},
        {"nuevo", {}, 13},
        {"aislamiento", {"--pro", "aereo"}, 14},
        {"oficina", {"--pro", "oficina"}, 15},
        // Esc on the export dialog, then a click where "Guardar el PDF" stood 52 ms into
        // its fade: on a dialog that still takes clicks as it leaves, it opens its save
        // dialog and is deleted under it.
        {"exportar", {"--ejemplos", "--salidas", "exportar"}, 487, "#2 clic donde estaba Boton#guardar «Guardar el PDF»"},
    };
    return lista;
}

// The action lines without the points clicked, typed at or dragged between.
QStringList sinPuntos(QStringList lineas)
{
    static const QRegularExpression punto(QStringLiteral("\\(-?\\d+, -?\\d+\\)"));
    for (QString& l : lineas)
        l.replace(punto, QStringLiteral("(·)"));
    return lineas;
}

} // namespace

class PruebaExplorador : public QObject {
    Q_OBJECT

private slots:
    void cadaParteTieneSuEntrada()
    {
#ifdef QUILVANO_PARTES
        const QStringList partes = QStringLiteral(QUILVANO_PARTES).split(QLatin1Char(','));
        QStringList esperadas;
        for (const Comienzo& a : arranques())
            esperadas << QStringLiteral("unaCaminata:") + QLatin1String(a.nombre);
        for (const QString& f : PartesDelPrograma::funciones(*this))
            if (f != QLatin1String("unaCaminata"))
                esperadas << f;
        QCOMPARE(QSet<QString>(partes.begin(), partes.end()), QSet<QString>(esperadas.begin(), esperadas.end()));
#else
        QSKIP("Sin lista de partes: el programa corre entero");
#endif
    }

    // A short walk from every kind of start.
    void unaCaminata_data()
    {
        QTest::addColumn<QStringList>("arranque");
        QTest::addColumn<int>("semilla");
        QTest::addColumn<QString>("paso");
        for (const Comienzo& a : arranques())
            QTest::newRow(a.nombre) << a.argumentos << a.semilla << QString::fromUtf8(a.paso);
    }

    void unaCaminata()
    {
        QFETCH(QStringList, arranque);
        QFETCH(int, semilla);
        QFETCH(QString, paso);
        const int acciones = 100;
        const Caminata c = caminar(QStringList{"--explorar", QString::number(semilla), "--acciones", QString::number(acciones)} + arranque);
        QVERIFY2(c.estado == 0, finDeLaSalida(c));
        QVERIFY2(c.salida.contains(QStringLiteral("FIN: %1 acciones sin hallazgos").arg(acciones)), finDeLaSalida(c));
        QVERIFY2(!c.salida.contains(QStringLiteral("HALLAZGO")), finDeLaSalida(c));
        QCOMPARE(c.acciones.size(), acciones);
        // The check that the open projects save and read back equal ran on the way.
        QVERIFY2(c.salida.contains(QStringLiteral("se guardan y leen iguales")), finDeLaSalida(c));
        // The start still leads where it was chosen for (a change of the walk may lead elsewhere).
        QVERIFY2(paso.isEmpty() || c.salida.contains(QLatin1Char('\n') + paso), qPrintable(paso));
    }

    // The same seed and start choose the same actions on the same controls: a walk that
    // found something can be walked again. The points are drawn as fractions of what shows
    // of a control, whose size may differ by a few pixels with the timers' work (a notice,
    // the autosave's mark), so they are left out of the comparison. The start is the export
    // dialog: the walk goes in during its fades, leaves its file dialog open and starts the
    // program a second time meanwhile, and each of those comes at the same point again.
    void laMismaSemillaEligeLoMismo()
    {
        const QStringList arranque{"--acciones", "40", "--ejemplos", "--salidas", "exportar"};
        // Side by side: each waits on its own timers more than on the cores.
        CaminataEnCurso primera(QStringList{"--explorar", "590"} + arranque);
        CaminataEnCurso segunda(QStringList{"--explorar", "590"} + arranque);
        CaminataEnCurso tercera(QStringList{"--explorar", "591"} + arranque);
        const Caminata a = primera.terminar();
        const Caminata b = segunda.terminar();
        const Caminata otra = tercera.terminar();
        QVERIFY2(a.estado == 0, finDeLaSalida(a));
        QVERIFY2(b.estado == 0, finDeLaSalida(b));
        QCOMPARE(a.acciones.size(), 40);
        QCOMPARE(sinPuntos(a.acciones), sinPuntos(b.acciones));
        for (const char* nueva : {"sin esperar a que acabe la animación", "deja abierto el diálogo de archivos",
                                  "arranca el programa otra vez"})
            QVERIFY2(a.salida.contains(QString::fromUtf8(nueva)), nueva);
        QVERIFY(sinPuntos(otra.acciones) != sinPuntos(a.acciones));
    }

    // A program that does not come back from an action within the limit is a finding: the
    // walk says so with the action, the seed and the command that repeats it.
    void sinRespuestaDiceLaSemilla()
    {
        QProcessEnvironment plazo;
        plazo.insert(QStringLiteral("QUILVANO_EXPLORAR_PLAZO"), QStringLiteral("0"));
        const Caminata c = caminar({"--explorar", "5", "--acciones", "400", "--ejemplos"}, plazo);
        QCOMPARE(c.estado, 1);
        QVERIFY2(c.salida.contains(QStringLiteral("HALLAZGO: sin respuesta")), finDeLaSalida(c));
        QVERIFY2(c.salida.contains(QStringLiteral("semilla 5 \u00B7 acción ")), finDeLaSalida(c));
        QVERIFY2(c.salida.contains(QStringLiteral(" quilvano --explorar 5 --acciones 400 --ejemplos")), finDeLaSalida(c));
        QVERIFY(c.salida.startsWith(QStringLiteral("explorador: semilla 5 ")));
    }

    // The walk's check of a package the program counts as saved: the room chosen in a
    // two-room job is not compared, everything else is.
    void loGuardadoSeComparaSinElRecintoElegido_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("falta");
        QTest::newRow("igual") << 0 << false;
        QTest::newRow("otro recinto elegido") << 1 << false;
        QTest::newRow("otro nombre") << 2 << true;
        QTest::newRow("otro alto del recinto") << 3 << true;
    }

    void loGuardadoSeComparaSinElRecintoElegido()
    {
        QFETCH(int, caso);
        QFETCH(bool, falta);
        const Proyecto enDisco = EjemplosPro::aereo();
        QVERIFY(enDisco.recintos.size() >= 2);
        Proyecto enMemoria = enDisco;
        if (caso == 1)
            enMemoria.recintoActivo = 1 - enDisco.recintoActivo;
        if (caso == 2)
            enMemoria.nombre += QStringLiteral(" 2");
        if (caso == 3)
            enMemoria.recintos[1].alto += 0.5;
        const std::optional<QString> d = Explorador::faltaEnElPaquete(enDisco, enMemoria);
        QVERIFY2(d.has_value() == falta, qPrintable(d.value_or(QStringLiteral("sin diferencia"))));
    }

    // The mounts a walk sees: every one read-only but its folder and the temporary
    // folder; the rest of the machine keeps its own. Read from the running walk's
    // /proc/<pid>/mountinfo, once it has said it is fenced in.
    void caminaEncerrado()
    {
        QTemporaryDir carpeta;
        const QString propia = carpeta.filePath(QStringLiteral("caminata"));
        QProcess p;
        p.setProcessEnvironment(entornoDeCaminata(propia));
        p.setWorkingDirectory(carpeta.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(RutasDePruebas::binario(), {"--explorar", "3", "--acciones", "5000", "--ejemplos"});
        QByteArray salida;
        QVERIFY2(QTest::qWaitFor([&] {
                     salida += p.readAllStandardOutput();
                     return salida.contains("\n#1 ") || p.state() == QProcess::NotRunning;
                 }, 40000),
                 salida.constData());
        QFile montajes(QStringLiteral("/proc/%1/mountinfo").arg(p.processId()));
        QVERIFY(montajes.open(QIODevice::ReadOnly));
        const QString suyos = QString::fromUtf8(montajes.readAll());
        // The mount its working folder lies on (a folder of the test, in the temporary one).
        struct statx donde {};
        const QByteArray trabajo = QStringLiteral("/proc/%1/cwd").arg(p.processId()).toLocal8Bit();
        QCOMPARE(::statx(AT_FDCWD, trabajo.constData(), 0, STATX_MNT_ID, &donde), 0);
        p.kill();
        p.waitForFinished();
        QVERIFY2(salida.contains("\nencierro: todo es de solo lectura salvo "), salida.constData());
        QStringList escribibles{QFileInfo(propia).canonicalFilePath(), QFileInfo(QDir::tempPath()).canonicalFilePath()};
        // The places the program finds its lock and address in show folders of the walk's.
        for (const Explorador::Encierro::Sustituto& s : Explorador::Encierro::sustitutos(propia)) {
            QVERIFY2(suyos.contains(QRegularExpression(QStringLiteral("^\\S+ \\S+ \\S+ \\S+ %1 rw[, ]").arg(QRegularExpression::escape(s.lugar)),
                                                        QRegularExpression::MultilineOption)),
                     qPrintable(s.lugar + QLatin1Char('\n') + suyos));
            escribibles << s.lugar;
        }
        QCOMPARE(Explorador::Encierro::escribiblesDeMas(suyos, escribibles), QStringList());
        QVERIFY2(suyos.contains(QRegularExpression(QStringLiteral("^\\S+ \\S+ \\S+ \\S+ / ro[, ]"),
                                                    QRegularExpression::MultilineOption)),
                 qPrintable(suyos));
        // Its working folder is the writable one, not the mount the fence covered: a crash
        // there leaves its core, and a relative path its file.
        QVERIFY2(suyos.contains(QRegularExpression(QStringLiteral("^%1 \\S+ \\S+ \\S+ \\S+ rw[, ]").arg(donde.stx_mnt_id),
                                                    QRegularExpression::MultilineOption)),
                 qPrintable(QString::number(donde.stx_mnt_id) + QLatin1Char('\n') + suyos));
        // This process's root is as it was: the walk's mounts stayed its own.
        QFile nuestros(QStringLiteral("/proc/self/mountinfo"));
        QVERIFY(nuestros.open(QIODevice::ReadOnly));
        const QString propios = QString::fromUtf8(nuestros.readAll());
        QCOMPARE(propios.contains(QRegularExpression(QStringLiteral("^\\S+ \\S+ \\S+ \\S+ / rw[, ]"),
                                                     QRegularExpression::MultilineOption)),
                 ::access("/", W_OK) == 0);
    }

    // As the super-user without the right to make a mount namespace (a container without
    // it), the walk does not start: it says why and ends with status 2.
    void sinEncierroElSuperusuarioNoCamina()
    {
        if (::geteuid() != 0)
            QSKIP("Solo el superusuario camina encerrado a la fuerza");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("Sin setpriv para quitarle el permiso de montar");
        const Caminata c = caminar({"--explorar", "1", "--acciones", "20", "--ejemplos"}, {}, true,
                                   {setpriv, QStringLiteral("--bounding-set=-sys_admin")});
        QCOMPARE(c.estado, 2);
        QVERIFY2(c.salida.startsWith(QStringLiteral("--explorar no corre como superusuario sin su encierro de solo lectura: ")),
                 finDeLaSalida(c));
        QVERIFY(c.acciones.isEmpty());
    }

    // Which mounts of a mountinfo text can be written outside the walk's folders.
    void escribiblesDeMas_data()
    {
        QTest::addColumn<QString>("mountinfo");
        QTest::addColumn<QStringList>("deMas");
        const QString raizRo = QStringLiteral("27 1 254:0 / / ro,relatime - ext4 /dev/vda rw\n");
        const QString raizRw = QStringLiteral("27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n");
        const QString tmp = QStringLiteral("66 27 254:0 /tmp /tmp rw,relatime - ext4 /dev/vda rw\n");
        QTest::newRow("todo de solo lectura") << raizRo << QStringList();
        QTest::newRow("la raíz escribible") << raizRw + tmp << QStringList{"/"};
        QTest::newRow("el temporal escribible") << raizRo + tmp << QStringList();
        QTest::newRow("dentro de la caminata")
            << raizRo + QStringLiteral("70 27 254:0 /c /srv/paseo/sub rw - ext4 /dev/vda rw\n") << QStringList();
        QTest::newRow("un nombre que empieza igual")
            << raizRo + QStringLiteral("70 27 0:40 / /tmpx rw - tmpfs tmpfs rw\n") << QStringList{"/tmpx"};
        QTest::newRow("un espacio en el nombre")
            << raizRo + QStringLiteral("71 27 0:41 / /mnt/mi\\040disco rw,nosuid - tmpfs tmpfs rw\n")
            << QStringList{"/mnt/mi disco"};
        QTest::newRow("solo lectura por dentro, escribible el montaje")
            << raizRo + QStringLiteral("72 27 0:42 / /dev rw - devtmpfs devtmpfs ro\n") << QStringList{"/dev"};
    }

    void escribiblesDeMas()
    {
        QFETCH(QString, mountinfo);
        QFETCH(QStringList, deMas);
        QCOMPARE(Explorador::Encierro::escribiblesDeMas(mountinfo, {"/tmp", "/srv/paseo"}), deMas);
    }

    void sinCarpetaNoCorre()
    {
        const Caminata c = caminar({"--explorar", "1", "--ejemplos"}, {}, false);
        QCOMPARE(c.estado, 2);
        QVERIFY2(c.salida.startsWith(QStringLiteral("--explorar pide QUILVANO_CARPETA")), finDeLaSalida(c));
        QVERIFY(c.acciones.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PruebaExplorador)
#include "tst_explorador.moc"
