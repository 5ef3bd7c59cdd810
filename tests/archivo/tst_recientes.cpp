/*
 * Covers the list of recently used packages kept in the preferences: its order, its limit, what
 * reading hides, and how it copes with stored values of the wrong shape. The tests note and remove
 * paths through Recientes, then look at the list through guardadas, through rutas, or directly in
 * the settings. QUILVANO_CARPETA selects which settings key is used, so init unsets it, waits for
 * pending writes and clears the settings before each test.
 */
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Paquetes.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Paquetes;

class RecientesTest : public QObject {
    Q_OBJECT
    QTemporaryDir preferencias;
    QTemporaryDir paquetes;

    // Only a path: nothing is created, and anotar accepts it without a folder behind it. Tests
    // that need a document or a folder make it themselves.
    QString paquete(int n) const { return paquetes.filePath(QStringLiteral("P%1.qlv").arg(n)); }
    // Writes the setting directly, to plant values that anotar would not leave, such as duplicates
    // or a number.
    static void guardarLista(const QString& llave, const QVariant& valor) { QSettings().setValue(llave, valor); }

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("recientes"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias.path());
    }
    void init()
    {
        // Two tests set this variable, and while it is set the list lives under another key.
        qunsetenv("QUILVANO_CARPETA");
        // A note of the test before must not land in this one's preferences.
        Recientes::esperarEscrituras();
        QSettings().clear();
    }

    // The variable reads one way everywhere: empty is unset for the projects folder, the
    // recent list and the settings key alike.
    void variableDePruebas_data()
    {
        QTest::addColumn<QByteArray>("valor"); // null: unset
        QTest::addColumn<bool>("dePruebas");
        QTest::newRow("sin variable") << QByteArray() << false;
        QTest::newRow("vacia") << QByteArray("") << false;
        QTest::newRow("con carpeta") << QByteArray("/tmp/quilvano-pruebas") << true;
    }
    void variableDePruebas()
    {
        QFETCH(QByteArray, valor);
        QFETCH(bool, dePruebas);
        // QByteArray() is null and QByteArray("") is empty but not null, which is how the rows
        // tell an unset variable from one set to nothing.
        if (valor.isNull())
            qunsetenv("QUILVANO_CARPETA");
        else
            qputenv("QUILVANO_CARPETA", valor);
        Archivo::Opciones opciones;
        opciones.carpetaDeProyectos = QStringLiteral("/datos/proyectos");
        QCOMPARE(Archivo::carpetaDePruebas().has_value(), dePruebas);
        QCOMPARE(Archivo::carpetaPorOmision(opciones),
                 dePruebas ? QString::fromUtf8(valor) : QStringLiteral("/datos/proyectos"));
        QCOMPARE(Recientes::llave(), dePruebas ? QStringLiteral("recientes.pruebas") : QStringLiteral("recientes"));
        QCOMPARE(Ajustes::llaveDelEntorno(), dePruebas ? QStringLiteral("ajustes.v2.pruebas") : QStringLiteral("ajustes.v2"));
    }

    void anotarPoneAlFrenteYLimita()
    {
        // The limit is 30, so the 31st note pushes out the oldest: P31 is first, P2 last and P1
        // gone. Noting P10 again moves it to the front without growing the list, and P31 becomes
        // second.
        for (int n = 1; n <= 31; ++n)
            Recientes::anotar(paquete(n));
        auto lista = Recientes::guardadas();
        QCOMPARE(lista.size(), 30);
        QCOMPARE(lista.first(), paquete(31));
        QCOMPARE(lista.last(), paquete(2));

        Recientes::anotar(paquete(10));
        lista = Recientes::guardadas();
        QCOMPARE(lista.size(), 30);
        QCOMPARE(lista.first(), paquete(10));
        QCOMPARE(lista.count(paquete(10)), 1);
        QCOMPARE(lista.at(1), paquete(31));
    }

    void anotarSinBarraFinal()
    {
        // The slash is dropped before storing; otherwise one package could stand in the list twice
        // under two spellings.
        Recientes::anotar(paquete(1) + QLatin1Char('/'));
        QCOMPARE(Recientes::guardadas(), QStringList{paquete(1)});
    }

    // Noted on a worker: once the notes are in, the preferences' file itself holds them,
    // newest first, as another process reads it.
    void lasNotasLleganAlArchivo()
    {
        for (int n = 1; n <= 33; ++n)
            Recientes::anotar(paquete(n));
        Recientes::esperarEscrituras();
        // Reads the file's own text, because a QSettings object could answer from memory before
        // anything reached the disk.
        QFile archivo(QSettings().fileName());
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(archivo.readAll());
        for (int n = 1; n <= 3; ++n)
            QVERIFY2(!texto.contains(paquete(n)), qPrintable(paquete(n)));
        // Newer paths stand earlier in the text, so P4 must come after P5, and so on up to P33,
        // which only has to be present. A missing path gives -1 and fails, since -1 is not greater
        // than any position.
        for (int n = 4; n <= 33; ++n)
            QVERIFY2(texto.indexOf(paquete(n)) > (n < 33 ? texto.indexOf(paquete(n + 1)) : -1), qPrintable(paquete(n)));
    }

    void duplicadosAMano()
    {
        guardarLista(QStringLiteral("recientes"), QStringList{paquete(1), paquete(2), paquete(1)});
        // Noting a path removes each earlier copy of it, not just the first one found.
        Recientes::anotar(paquete(1));
        QCOMPARE(Recientes::guardadas(), (QStringList{paquete(1), paquete(2)}));
    }

    void rutasSoloConDocumento()
    {
        QVERIFY(escribir(paquete(1) + QStringLiteral("/proyecto.json"), "{}"));
        QVERIFY(QDir().mkpath(paquete(2)));
        // The text is not JSON, yet P3 is listed below: rutas asks only that the document exists,
        // not that it can be read. P2 has a folder but no document and is left out.
        QVERIFY(escribir(paquete(3) + QStringLiteral("/proyecto.json"), "no es json"));
        for (int n : {3, 2, 1})
            Recientes::anotar(paquete(n));
        QCOMPARE(Recientes::rutas(), (QStringList{paquete(1), paquete(3)}));
        // Reading hides, never removes.
        QCOMPARE(Recientes::guardadas().size(), 3);
    }

    void listaDeLasPruebasAparte()
    {
        Recientes::anotar(paquete(1));
        qputenv("QUILVANO_CARPETA", paquetes.path().toUtf8());
        Recientes::anotar(paquete(2));
        Recientes::quitar(paquete(1));
        QCOMPARE(Recientes::guardadas(), QStringList{paquete(2)});
        // Read by its key, since guardadas looks at the test list while the variable is set.
        // Removing P1 there must leave P1 in the ordinary list.
        QCOMPARE(QSettings().value(QStringLiteral("recientes")).toStringList(), QStringList{paquete(1)});
    }

    void quitar()
    {
        Recientes::anotar(paquete(2));
        Recientes::anotar(paquete(1));
        QVERIFY(escribir(paquete(1) + QStringLiteral("/proyecto.json"), "{}"));
        Recientes::quitar(paquete(1));
        QCOMPARE(Recientes::guardadas(), QStringList{paquete(2)});
        // Removing a path only forgets it; the package stays on disk. Removing one that was not
        // listed, as P7 next, changes nothing.
        QVERIFY(QFileInfo::exists(paquete(1) + QStringLiteral("/proyecto.json")));
        Recientes::quitar(paquete(7));
        QCOMPARE(Recientes::guardadas(), QStringList{paquete(2)});
    }

    void valorDeOtroTipo()
    {
        guardarLista(QStringLiteral("recientes"), 5);
        QVERIFY(Recientes::guardadas().isEmpty());
        // One element of the wrong type voids the whole list: "a" is not rescued from beside the
        // 3. Removing from such a value does no harm, and the next note starts a fresh list.
        guardarLista(QStringLiteral("recientes"), QVariantList{QStringLiteral("a"), 3});
        QVERIFY(Recientes::guardadas().isEmpty());
        Recientes::quitar(paquete(1));
        QVERIFY(Recientes::guardadas().isEmpty());
        Recientes::anotar(paquete(1));
        QCOMPARE(Recientes::guardadas(), QStringList{paquete(1)});
    }
};

QTEST_GUILESS_MAIN(RecientesTest)
#include "tst_recientes.moc"
