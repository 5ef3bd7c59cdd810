// The built program run with "--pruebas": headless, the full report, its exit status.

#include "tests/RutasDePruebas.h"
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The starting values describe a failed run, so a process that cannot start or runs out of time
// does not pass for a normal exit with status 0.
struct Corrida {
    int estado = -1;
    QProcess::ExitStatus salida = QProcess::CrashExit;
    QStringList lineas;
};

// Without a display and without a chosen platform, as on a build machine.
Corrida correr(const QStringList& argumentos, const QString& cursores = {})
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The cursor folder is removed too, so that a value inherited from the caller's environment
    // does not make the program write images; it is set again below when the test asks for it.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QUILVANO_CURSORES"})
        entorno.remove(QString::fromLatin1(variable));
    if (!cursores.isEmpty())
        entorno.insert(QStringLiteral("QUILVANO_CURSORES"), cursores);
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.start(RutasDePruebas::binario(), argumentos);
    Corrida c;
    // Allows five minutes. On a timeout the process object is destroyed on return, which kills the
    // program if it is still running.
    if (!proceso.waitForFinished(300000))
        return c;
    c.estado = proceso.exitCode();
    c.salida = proceso.exitStatus();
    // Blank lines are dropped, so the last entry is the summary and positions in the list do not
    // depend on spacing.
    c.lineas = QString::fromUtf8(proceso.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return c;
}

int contar(const QStringList& lineas, const QString& inicio)
{
    return int(std::count_if(lineas.begin(), lineas.end(), [&](const QString& l) { return l.startsWith(inicio); }));
}

} // namespace

class SuiteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laSuiteCompleta()
    {
        QTemporaryDir carpeta;
        const Corrida c = correr({QStringLiteral("--pruebas")}, carpeta.path());
        QCOMPARE(c.salida, QProcess::NormalExit);

        QStringList encabezados;
        // Headings are the lines without indentation. The summary is not indented either, so it is
        // left out by comparing with the last line.
        for (const QString& l : c.lineas)
            if (!l.startsWith(u' ') && l != c.lineas.constLast())
                encabezados << l;
        QCOMPARE(encabezados, (QStringList{QStringLiteral("F3 · el recinto"), QStringLiteral("F4 · el motor de medición"),
                                           QStringLiteral("F5 · plan de medición"),
                                           QStringLiteral("F6 · análisis (con el cuarto simulado)")}));
        const int bien = contar(c.lineas, QStringLiteral("  \u2713 "));
        const int mal = contar(c.lineas, QStringLiteral("  \u2717 "));
        QCOMPARE(bien + mal, 38);
        // This note is indented by four spaces, so it is not counted among the checks, whose marks
        // follow two.
        QCOMPARE(contar(c.lineas, QStringLiteral("    (sin barrido: ")), 1);
        for (const QString& l : c.lineas)
            if (l.startsWith(QStringLiteral("  \u2713 ")) || l.startsWith(QStringLiteral("  \u2717 ")))
                QVERIFY2(l.contains(QStringLiteral(" \u2014 ")), qPrintable(l));

        // The summary and the status agree with the lines.
        QCOMPARE(c.lineas.constLast(),
                 mal == 0 ? QStringLiteral("todo bien") : QString::number(mal) + QStringLiteral(" fallas"));
        QCOMPARE(c.estado, mal == 0 ? 0 : 1);

        // The two worked formulas print what their figures give.
        QVERIFY(c.lineas.contains(QStringLiteral("  \u2713 Schroeder con T = 0.62 y V = 59.8 \u2014 "
                                                 "203.6 Hz = 2000·√(0.62/59.8)")));
        QVERIFY(c.lineas.contains(QStringLiteral("  \u2713 distancia mínima a la bocina \u2014 1.061 m")));
        // Takes the result and both inputs from the printed line and works the formula out again:
        // 2000·√(0.62/59.8) ≈ 203.65, printed as 203.6.
        const QRegularExpression formula(QStringLiteral("Schroeder .* \u2014 ([\\d.]+) Hz = 2000·√\\(([\\d.]+)/([\\d.]+)\\)$"));
        int formulas = 0;
        for (const QString& l : c.lineas)
            if (const QRegularExpressionMatch m = formula.match(l); m.hasMatch()) {
                ++formulas;
                QCOMPARE(m.captured(1), QString::asprintf("%.1f", 2000 * std::sqrt(m.captured(2).toDouble() /
                                                                                     m.captured(3).toDouble())));
            }
        // Without this count the loop would also pass if no line matched the pattern.
        QCOMPARE(formulas, 1);

        for (const char* nombre : {"acercar", "alejar", "pluma", "plumamas", "plumamenos"})
            QVERIFY2(QFileInfo::exists(carpeta.filePath(QString::fromLatin1(nombre) + QStringLiteral(".png"))), nombre);

        // Comes last on purpose: the checks above accept failures as long as summary and status
        // report them consistently, and here a fully green run is required.
        QCOMPARE(mal, 0);
        QCOMPARE(c.estado, 0);
    }

    // With both options only the self-tests run; without a cursor folder no image is written.
    void lasPruebasGananALosRecorridos()
    {
        // A run with the single option gives the reference, so the comparison does not depend on
        // how many checks the suite has.
        const Corrida sola = correr({QStringLiteral("--pruebas")});
        const Corrida ambas = correr({QStringLiteral("--recorridos"), QStringLiteral("--pruebas")});
        QCOMPARE(ambas.salida, QProcess::NormalExit);
        QCOMPARE(ambas.estado, sola.estado);
        QCOMPARE(ambas.lineas.size(), sola.lineas.size());
        QCOMPARE(ambas.lineas.constFirst(), QStringLiteral("F3 · el recinto"));
    }
};

QTEST_MAIN(SuiteTest)
#include "tst_suite.moc"
