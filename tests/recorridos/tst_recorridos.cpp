// The walkthrough runner's frame: the check lines and summary, the comparison of a saved
// project with the one in memory, when the test folder may be emptied, and a run whose
// model cannot save ending with its failures and status 1.

#include "tests/RutasDePruebas.h"
#include "Corridas.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/Recorridos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Archivo/Archivo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Recorridos;

namespace {

using Corridas::Salida;

// Writes to recintos[0] directly, which relies on a new project already having one room.
Proyecto conAlto(double alto)
{
    Proyecto p;
    p.recintos[0].alto = alto;
    return p;
}

} // namespace

class RecorridosTest : public QObject {
    Q_OBJECT

    // Settings of this run only: test programs run side by side.
    QTemporaryDir preferencias;

private slots:
    // Qt Test calls this once before the other tests, so settings are redirected before anything
    // can store them. If it fails, the tests do not run.
    void initTestCase()
    {
        QVERIFY(preferencias.isValid());
        Corridas::preparar(preferencias);
    }

    void lineasYResumen()
    {
        Salida s;
        s.corrida.comprobar(QStringLiteral("uno"), true);
        s.corrida.comprobar(QStringLiteral("dos"), false, QStringLiteral("sin archivo"));
        s.corrida.comprobar(QStringLiteral("tres"), true, QStringLiteral("3 barridos"));
        s.corrida.comprobar(QStringLiteral("cuatro"), false);
        QCOMPARE(s.lineas, (QStringList{QStringLiteral("  ✓ uno"), QStringLiteral("  ✗ dos — sin archivo"),
                                        QStringLiteral("  ✓ tres — 3 barridos"), QStringLiteral("  ✗ cuatro")}));
        // The summary opens with an empty line, counts the failures against the number of checks
        // and repeats the failed lines word for word, detail included. With no failures it shrinks
        // to one closing line.
        QCOMPARE(s.corrida.resumen(), (QStringList{QString(), QStringLiteral("2 FALLA(S) de 4:"),
                                                   QStringLiteral("  ✗ dos — sin archivo"), QStringLiteral("  ✗ cuatro")}));
        QCOMPARE(s.corrida.estado(), 1);

        Salida bien;
        bien.corrida.comprobar(QStringLiteral("uno"), true);
        QCOMPARE(bien.corrida.resumen(), (QStringList{QString(), QStringLiteral("TODO BIEN · 1 comprobaciones")}));
        QCOMPARE(bien.corrida.estado(), 0);
    }

    // Checks that could not run are neither passes nor failures: the run is not green, and
    // its closing line names them with the reason.
    void loQueNoCorrioCierraConSuMotivo()
    {
        Salida s;
        s.corrida.comprobar(QStringLiteral("uno"), true);
        s.corrida.sinCorrer(QStringLiteral("dos"), QStringLiteral("no hay servidor de sonido"));
        s.corrida.sinCorrer(QStringLiteral("tres"), QStringLiteral("no hay servidor de sonido"));
        QCOMPARE(s.lineas.at(1), QStringLiteral("  – dos — no hay servidor de sonido"));
        QCOMPARE(s.corrida.fallas(), QStringList());
        // The status is 1 although the list of failures is empty: whoever decides on success must
        // use estado and not count fallas.
        QCOMPARE(s.corrida.estado(), 1);
        // The total of 3 includes the checks that did not run. Both share a reason, which is
        // therefore given once, with the names joined behind it.
        QCOMPARE(s.corrida.resumen(),
                 (QStringList{QString(), QStringLiteral("NO CORRIERON 2 de 3 (no hay servidor de sonido): dos · tres")}));

        s.corrida.comprobar(QStringLiteral("cuatro"), false);
        // Failures come first and checks that did not run close the summary. Both blocks use the
        // same total of 4.
        QCOMPARE(s.corrida.resumen(),
                 (QStringList{QString(), QStringLiteral("1 FALLA(S) de 4:"), QStringLiteral("  ✗ cuatro"),
                              QStringLiteral("NO CORRIERON 2 de 4 (no hay servidor de sonido): dos · tres")}));
    }

    void numerosConTolerancia_data()
    {
        QTest::addColumn<double>("leido");
        QTest::addColumn<double>("enMemoria");
        QTest::addColumn<QString>("esperado");
        // Below 1 a gap of 5e-10 passes and one of 1e-6 is reported. At 1000 a gap of 5e-7 passes,
        // which is 5e-10 of the value.
        QTest::newRow("casi igual bajo 1") << 0.5 << 0.5000000005 << QString();
        QTest::newRow("distinto bajo 1") << 0.5 << 0.500001 << QStringLiteral(".recintos[0].alto 0.5 contra 0.500001");
        QTest::newRow("relativo sobre 1") << 1000.0 << 1000.0000005 << QString();
        QTest::newRow("entero distinto") << 3.0 << 2.5 << QStringLiteral(".recintos[0].alto 3 contra 2.5");
    }
    void numerosConTolerancia()
    {
        QFETCH(double, leido);
        QFETCH(double, enMemoria);
        QFETCH(QString, esperado);
        Proyecto a = conAlto(leido);
        Proyecto b = a;
        b.recintos[0].alto = enMemoria;
        // No difference comes back as an empty optional, turned here into the empty text that the
        // table uses for equal values.
        QCOMPARE(diferencia(a, b).value_or(QString()), esperado);
    }

    void clavesListasYTextos()
    {
        Proyecto enMemoria;
        enMemoria.objetivoPropio = 0.6;
        Proyecto leido = enMemoria;
        leido.objetivoPropio.reset();
        // The first argument is the project read back and the second the one in memory. Swapping
        // them turns a missing key into a surplus one, so the order matters for the message.
        QCOMPARE(diferencia(leido, enMemoria), std::optional<QString>(QStringLiteral(".objetivoPropio falta al leer")));
        QCOMPARE(diferencia(enMemoria, leido), std::optional<QString>(QStringLiteral(".objetivoPropio sobra al leer")));

        // Lists of different lengths are told by their counts, not by the first element.
        Proyecto dos = enMemoria;
        dos.recintos.push_back(conAlto(9).recintos[0]);
        // The first room differs as well, in its height, yet the answer must speak of the counts:
        // the lengths are compared before the elements.
        dos.recintos[0].alto = 7;
        QCOMPARE(diferencia(dos, enMemoria), std::optional<QString>(QStringLiteral(".recintos 2 contra 1 elementos")));

        Proyecto otroNombre = enMemoria;
        otroNombre.nombre = QStringLiteral("Sala B");
        enMemoria.nombre = QStringLiteral("Sala A");
        QCOMPARE(diferencia(otroNombre, enMemoria), std::optional<QString>(QStringLiteral(".nombre «Sala B» contra «Sala A»")));
        QCOMPARE(diferencia(enMemoria, enMemoria), std::nullopt);
    }

    // The document keeps dates to the second: a date read back without its fraction is the same.
    void fechasSinFraccion()
    {
        Proyecto enMemoria;
        enMemoria.creado = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30, 456), Qt::UTC);
        Proyecto leido = enMemoria;
        leido.creado = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30), Qt::UTC);
        QCOMPARE(diferencia(leido, enMemoria), std::nullopt);
        // A whole minute of difference must still be noticed, so dropping the fraction does not
        // amount to ignoring the date.
        leido.creado = leido.creado.addSecs(60);
        QVERIFY(diferencia(leido, enMemoria).has_value());
    }

    void centroDeLosVertices()
    {
        Recinto r;
        QCOMPARE(centro(r), std::nullopt);
        r.vertices = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 1}};
        // This is the mean of the corners and not the centre of the area: x is (0 + 4 + 4 + 0 + 0)
        // / 5 = 1.6 and y is (0 + 0 + 3 + 3 + 1) / 5 = 1.4. The extra corner on the left side
        // pulls it away from (2, 1.5).
        QCOMPARE(centro(r), std::optional<Punto>(Punto{1.6, 1.4}));
    }

    // The first column names a situation that the test builds on disk; the second says whether the
    // folder may be emptied. A label that the test does not know ends in its last branch as a
    // plain empty folder.
    void cuandoSePuedeVaciar_data()
    {
        QTest::addColumn<QString>("que");
        QTest::addColumn<bool>("puede");
        QTest::newRow("relativa") << QStringLiteral("relativa") << false;
        QTest::newRow("raíz") << QStringLiteral("/") << false;
        QTest::newRow("la casa") << QStringLiteral("casa") << false;
        QTest::newRow("sobre la casa") << QStringLiteral("padre de la casa") << false;
        QTest::newRow("ausente") << QStringLiteral("ausente") << true;
        QTest::newRow("vacía") << QStringLiteral("vacía") << true;
        QTest::newRow("con archivos ajenos") << QStringLiteral("ajena") << false;
        QTest::newRow("marcada") << QStringLiteral("marcada") << true;
        QTest::newRow("un archivo") << QStringLiteral("archivo") << false;
    }
    void cuandoSePuedeVaciar()
    {
        QFETCH(QString, que);
        QFETCH(bool, puede);
        QTemporaryDir tmp;
        // A made-up home inside the temporary folder, handed to the check as an argument, so the
        // real one plays no part. The row for the home itself adds a trailing slash, which must
        // not make it look like another folder.
        const QString casa = tmp.filePath(QStringLiteral("gente/ana"));
        QDir().mkpath(casa);
        QString carpeta;
        if (que == QStringLiteral("relativa"))
            carpeta = QStringLiteral("pruebas/proyectos");
        else if (que == QStringLiteral("/"))
            carpeta = QStringLiteral("/");
        else if (que == QStringLiteral("casa"))
            carpeta = casa + QStringLiteral("/");
        else if (que == QStringLiteral("padre de la casa"))
            carpeta = tmp.filePath(QStringLiteral("gente"));
        else if (que == QStringLiteral("ausente"))
            carpeta = tmp.filePath(QStringLiteral("nueva"));
        else if (que == QStringLiteral("archivo")) {
            // The path exists but is a file, so it is neither an absent folder nor an empty one.
            carpeta = tmp.filePath(QStringLiteral("un.txt"));
            QFile f(carpeta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            // Three rows share this folder: it stays empty, receives a file of unknown origin, or
            // is emptied once by the runner and then filled again.
            carpeta = tmp.filePath(QStringLiteral("hecha"));
            QDir().mkpath(carpeta);
            if (que == QStringLiteral("ajena") || que == QStringLiteral("marcada")) {
                QFile f(carpeta + QStringLiteral("/tesis.qlv"));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            if (que == QStringLiteral("marcada")) {
                // vaciar does not ask whether it may: it removes a file here that the check would
                // have protected. Its callers must therefore consult porQueNoVaciar first.
                vaciar(carpeta);
                QVERIFY(!QFile::exists(carpeta + QStringLiteral("/tesis.qlv")));
                // A file that appears after the emptying must not block the next one, because the
                // folder is by then known as one the runner uses.
                QFile f(carpeta + QStringLiteral("/de una corrida.qlv"));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        const std::optional<QString> motivo = porQueNoVaciar(carpeta, casa);
        // The check returns a reason to refuse, so a reason must be present exactly when the
        // folder may not be emptied.
        QVERIFY2(motivo.has_value() != puede, qPrintable(motivo.value_or(QStringLiteral("puede"))));
    }

    // A model whose save fails: the run goes on, reports the failure and ends with status 1.
    void unGuardadoQueFallaTerminaMal()
    {
        Salida s;
        const std::vector<Recorrido> lista{[](Corrida& c) {
            // Creates a project on disk and gives back its path, or nothing if that failed; the
            // walkthrough cannot go on without it.
            const std::optional<QString> paquete = nacer(c, QStringLiteral("Roto"), Trabajo::aislamientoAereo);
            if (!paquete)
                return;
            EstudioFacade estudio;
            estudio.abrir(Archivo::abrir(*paquete), *paquete);
            // The package folder becomes a file: nothing can be written into it.
            QDir(*paquete).removeRecursively();
            // A file now occupies the path where the package folder stood. The open facade still
            // holds the project in memory, so saving is attempted and has nowhere to write.
            QFile tapon(*paquete);
            if (tapon.open(QIODevice::WriteOnly))
                tapon.write("no es un paquete");
            // Closing writes the text out before reabrir touches the path.
            tapon.close();
            reabrir(c, estudio, *paquete, QStringLiteral("Roto"));
        }};
        // Runs the list and then adds the summary to the same lines, which is why their end can be
        // checked below.
        const int estado = correr(s.corrida, lista);
        QCOMPARE(estado, 1);
        // Four checks of the birth, the failed save, and the package that cannot be read back.
        QCOMPARE(s.corrida.cuenta(), 6);
        QCOMPARE(s.corrida.fallas().size(), 2);
        QVERIFY2(s.corrida.fallas().constFirst().startsWith(QStringLiteral("Roto: guardar sin error — ")),
                 qPrintable(s.corrida.fallas().constFirst()));
        QVERIFY2(s.corrida.fallas().constLast().startsWith(QStringLiteral("Roto: lo guardado se puede abrir — ")),
                 qPrintable(s.corrida.fallas().constLast()));
        // The summary takes the last four lines: an empty one, the count and the two failures.
        QCOMPARE(s.lineas.at(s.lineas.size() - 4), QString());
        QCOMPARE(s.lineas.at(s.lineas.size() - 3), QStringLiteral("2 FALLA(S) de 6:"));
    }

    void nacerYReabrirIdentico()
    {
        Salida s;
        const std::optional<QString> paquete =
            nacer(s.corrida, QStringLiteral("Sala"), Trabajo::acondicionamiento, UsoDelCuarto::aula);
        QVERIFY(paquete);
        QCOMPARE(s.corrida.cuenta(), 4);
        // The second line is the choice of the kind of work; its ending, the step reached, is left
        // open so that the test does not depend on it.
        QVERIFY2(s.lineas.at(1).startsWith(QStringLiteral("  ✓ Sala: elige Acondicionar un recinto — paso ")),
                 qPrintable(s.lineas.at(1)));
        // A facade of its own loads the package from disk, so the comparison in reabrir starts
        // from what was stored by nacer.
        EstudioFacade estudio;
        estudio.abrir(Archivo::abrir(*paquete), *paquete);
        reabrir(s.corrida, estudio, *paquete, QStringLiteral("Sala"));
        QCOMPARE(s.corrida.fallas(), QStringList());
        QVERIFY2(s.lineas.constLast().endsWith(QStringLiteral("0 barridos · 0 versiones · 1 recintos")),
                 qPrintable(s.lineas.constLast()));
    }

    // The program itself: without the test folder it says why in one line and touches nothing.
    void sinCarpetaNoCorre()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed in case the caller's environment sets it; otherwise the program would have a
        // folder and could start the walkthroughs.
        env.remove(QStringLiteral("QUILVANO_CARPETA"));
        p.setProcessEnvironment(env);
        p.start(RutasDePruebas::binario(), {QStringLiteral("--recorridos")});
        QVERIFY(p.waitForFinished(60000));
        // 2 means that the run was refused, apart from 1, which stands for checks that failed or
        // did not run.
        QCOMPARE(p.exitCode(), 2);
        // Compares the whole output, so anything printed besides this one line would be noticed.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 QStringLiteral("--recorridos pide QUILVANO_CARPETA: no corre sobre los proyectos ni los ajustes de verdad\n"));
    }

    void carpetaAjenaNoSeVacia()
    {
        // Puts the case of a folder with unknown files to the built program, which shows that it
        // consults the check before emptying.
        QTemporaryDir tmp;
        QFile f(tmp.filePath(QStringLiteral("tesis.qlv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILVANO_CARPETA"), tmp.path());
        p.setProcessEnvironment(env);
        p.start(RutasDePruebas::binario(), {QStringLiteral("--recorridos")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        // The exit status alone would not tell whether the folder had been emptied before the
        // refusal, so the file itself is looked for.
        QVERIFY(QFile::exists(tmp.filePath(QStringLiteral("tesis.qlv"))));
    }
};

QTEST_MAIN(RecorridosTest)
#include "tst_recorridos.moc"
