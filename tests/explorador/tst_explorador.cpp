// The seeded walk of the real windows (`quilvano --explorar`): a short walk from each kind
// of start ends without a finding, the same seed chooses the same actions, a program that
// stops answering is reported with the seed and the command that repeats the walk, and the
// walk refuses to run over the person's own settings and projects.

#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/Explorador/Explorador.h"
#include "tests/PartesDelPrograma.h"
#include "tests/RutasDePruebas.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

struct Caminata {
    int estado = -1;
    QString salida;
    QStringList acciones;  // the numbered action lines, in order
};

// Runs the walk in a folder of its own, without a screen or a sound server.
Caminata caminar(const QStringList& argumentos, const QProcessEnvironment& extra = {}, bool conCarpeta = true)
{
    QTemporaryDir carpeta;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.remove(QStringLiteral("QUILVANO_CARPETA"));
    if (conCarpeta)
        entorno.insert(QStringLiteral("QUILVANO_CARPETA"), carpeta.filePath(QStringLiteral("caminata")));
    entorno.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    for (const QString& k : extra.keys())
        entorno.insert(k, extra.value(k));
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setWorkingDirectory(carpeta.path());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(RutasDePruebas::binario(), argumentos);
    Caminata c;
    if (!p.waitForFinished(55000)) {
        p.kill();
        p.waitForFinished();
    } else {
        c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    c.salida = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression accion(QStringLiteral("^#\\d+ "));
    for (const QString& linea : c.salida.split(QLatin1Char('\n')))
        if (accion.match(linea).hasMatch())
            c.acciones << linea;
    return c;
}

struct Comienzo {
    const char* nombre;
    QStringList argumentos;
    int semilla;
};

// The samples, measured and not, a project made from the start window, and the insulation
// samples.
const std::vector<Comienzo>& arranques()
{
    static const std::vector<Comienzo> lista{
        {"ejemplos", {"--ejemplos"}, 11},
        {"medidos", {"--ejemplos", "--medido", "--ejemplo", "2"}, 12},
        {"nuevo", {}, 13},
        {"aislamiento", {"--pro", "aereo"}, 14},
        {"oficina", {"--pro", "oficina"}, 15},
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

// The end of a walk's output: where it stopped and why.
QByteArray finDeLaSalida(const Caminata& c)
{
    return c.salida.right(3000).toUtf8();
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
        for (const Comienzo& a : arranques())
            QTest::newRow(a.nombre) << a.argumentos << a.semilla;
    }

    void unaCaminata()
    {
        QFETCH(QStringList, arranque);
        QFETCH(int, semilla);
        const int acciones = 100;
        const Caminata c = caminar(QStringList{"--explorar", QString::number(semilla), "--acciones", QString::number(acciones)} + arranque);
        QVERIFY2(c.estado == 0, finDeLaSalida(c));
        QVERIFY2(c.salida.contains(QStringLiteral("FIN: %1 acciones sin hallazgos").arg(acciones)), finDeLaSalida(c));
        QVERIFY2(!c.salida.contains(QStringLiteral("HALLAZGO")), finDeLaSalida(c));
        QCOMPARE(c.acciones.size(), acciones);
        // The check that the open projects save and read back equal ran on the way.
        QVERIFY2(c.salida.contains(QStringLiteral("se guardan y leen iguales")), finDeLaSalida(c));
    }

    // The same seed and start choose the same actions on the same controls: a walk that
    // found something can be walked again. The points are drawn as fractions of what shows
    // of a control, whose size may differ by a few pixels with the timers' work (a notice,
    // the autosave's mark), so they are left out of the comparison.
    void laMismaSemillaEligeLoMismo()
    {
        const QStringList argumentos{"--explorar", "77", "--acciones", "30", "--ejemplos"};
        const Caminata a = caminar(argumentos);
        const Caminata b = caminar(argumentos);
        QVERIFY2(a.estado == 0, finDeLaSalida(a));
        QVERIFY2(b.estado == 0, finDeLaSalida(b));
        QCOMPARE(a.acciones.size(), 30);
        QCOMPARE(sinPuntos(a.acciones), sinPuntos(b.acciones));
        const Caminata otra = caminar({"--explorar", "78", "--acciones", "30", "--ejemplos"});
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
