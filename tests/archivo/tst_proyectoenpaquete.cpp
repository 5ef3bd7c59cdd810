/*
 * Exercises a project's life as a package on disk: saving, reopening, refusing bad documents,
 * resolving the paths a document names, and listing recent projects. Most tests save an example
 * project into the package path that init clears, then read proyecto.json back as raw bytes or
 * alter it before opening. Settings and the projects folder are pointed into one temporary folder
 * before the first test, so the lists and files made here stay inside it.
 */
#include "tests/RutasDePruebas.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Archivo/TextoJson.h"
#include "Dominio/Json/LecturaJson.h"
#include "Ejemplos.h"
#include "Paquetes.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Paquetes;

class ProyectoEnPaqueteTest : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;
    // init sets this before each test and each data row. The path is the same every time, and its
    // folder is removed, so no test sees the package of another.
    QString paquete;

    // Goes around Archivo to put a document in place that guardar itself would not write.
    void guardarTextoCrudo(const QByteArray& texto) { QVERIFY(escribir(paquete + QStringLiteral("/proyecto.json"), texto)); }

private Q_SLOTS:
    void initTestCase()
    {
        // A QSettings made without arguments takes its file from these names, and the paths must
        // be set before the first one is made. Both formats are redirected so that the default one
        // is covered whichever it is.
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("proyectoenpaquete"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta.filePath(QStringLiteral("preferencias")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta.filePath(QStringLiteral("preferencias")));
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    }
    void init()
    {
        paquete = carpeta.filePath(QStringLiteral("Sala A.qlv"));
        QDir(paquete).removeRecursively();
    }

    void textoDelDocumento()
    {
        // The expected bytes come from a stored file, so a change in layout, key order or number
        // format shows here even if reading and writing still agree with each other.
        Archivo::guardar(Ejemplos::minimo(), paquete, Archivo::Paquete::nuevo);
        QFile esperado(RutasDePruebas::fixturas() + QStringLiteral("/esperado_minimo.json"));
        QVERIFY(esperado.open(QIODevice::ReadOnly));
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), esperado.readAll());
    }

    void idaYVuelta()
    {
        const Proyecto proyecto = Ejemplos::completo(3, 20);
        Archivo::guardar(proyecto, paquete, Archivo::Paquete::nuevo);
        const QByteArray texto = leer(paquete + QStringLiteral("/proyecto.json"));
        QVERIFY(texto.contains("\"archivo\" : \"fondo\\/plano.png\""));
        // The closing quote in the pattern keeps the key "recintos" from matching; only a key
        // named exactly "recinto" would fail this.
        QVERIFY(!texto.contains("\"recinto\" :"));
        const Proyecto leido = Archivo::abrir(paquete);
        QCOMPARE(leido, proyecto);
        // Saving what was read writes the same bytes.
        Archivo::guardar(leido, paquete, Archivo::Paquete::existente);
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), texto);
    }

    // The text has to be complete before the file is touched. A save that wrote as it went would
    // leave half a document in place of the good one when the number is refused.
    void guardarNoFinitoNoTocaElDisco()
    {
        Proyecto proyecto = Ejemplos::completo(1, 3);
        Archivo::guardar(proyecto, paquete, Archivo::Paquete::nuevo);
        const QByteArray antes = leer(paquete + QStringLiteral("/proyecto.json"));
        const Proyecto enMemoria = proyecto;
        proyecto.barridos[0].tomas[1].t20[3] = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Archivo::guardar(proyecto, paquete, Archivo::Paquete::existente));
        // Puts back the valid project, so that the second refusal can only come from the infinity.
        // The first bad value lies deep in a list, the second in a field of the project itself.
        proyecto = enMemoria;
        proyecto.objetivoPropio = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Archivo::guardar(proyecto, paquete, Archivo::Paquete::existente));
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), antes);
    }

    // Each cambio is a small instruction: "cortar" cuts the text short, "-nombre" removes a key,
    // and "uso=5" sets a key to a JSON value. The last two rows mark what a reader must put up
    // with: an unknown key and a null color.
    void abrirMalo_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("abre");
        QTest::newRow("no es JSON") << "cortar" << false;
        QTest::newRow("falta nombre") << "-nombre" << false;
        QTest::newRow("nombre nulo") << "nombre=null" << false;
        QTest::newRow("uso de otro tipo") << "uso=5" << false;
        QTest::newRow("uso desconocido") << "uso=\"garaje\"" << false;
        QTest::newRow("color desconocido") << "color=\"naranja\"" << false;
        QTest::newRow("recintos de otro tipo") << "recintos={}" << false;
        QTest::newRow("clave desconocida") << "extra={\"x\" : 1}" << true;
        QTest::newRow("color nulo") << "color=null" << true;
    }
    void abrirMalo()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, abre);
        Archivo::guardar(Ejemplos::minimo(), paquete, Archivo::Paquete::nuevo);
        QJsonObject objeto = Archivo::leerDocumento(paquete);
        QByteArray texto;
        if (cambio == QLatin1String("cortar")) {
            // Dropping the last five bytes takes the closing brace with them, so the text is no
            // longer complete JSON.
            texto = TextoJson::escribir(objeto).chopped(5);
        } else if (cambio.startsWith(QLatin1Char('-'))) {
            objeto.remove(cambio.mid(1));
            texto = TextoJson::escribir(objeto);
        } else {
            const auto partes = cambio.split(QLatin1Char('='));
            // The value is wrapped in an array so that a bare 5, null or string can be parsed as a
            // document: "uso=5" becomes [5], and element 0 is taken out. A value containing "="
            // would be split and lose its end.
            const auto valor = QJsonDocument::fromJson("[" + partes[1].toUtf8() + "]").array().at(0);
            objeto.insert(partes[0], valor);
            texto = TextoJson::escribir(objeto);
        }
        guardarTextoCrudo(texto);
        // One body serves both outcomes: a document that opens must be marked abre, and one that
        // throws must not be and must give a reason.
        try {
            const Proyecto p = Archivo::abrir(paquete);
            QVERIFY2(abre, "a bad document opened");
            QCOMPARE(p.nombre, QStringLiteral("Sala A"));
        } catch (const Archivo::Error& e) {
            QVERIFY2(!abre, qPrintable(e.motivo));
            QVERIFY(!e.motivo.isEmpty());
        }
        // Opening is read only whether it works or fails: the bytes are the same, and no copy or
        // leftover file appears beside the package's usual entries.
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), texto);
        QCOMPARE(entradas(paquete), (QStringList{"audio", "fondo", "proyecto.json", "salidas", "versiones"}));
    }

    void instantaneas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esRecinto");
        const Recinto r = Ejemplos::completo(2, 0).recintos[1];
        QTest::newRow("recinto") << Archivo::textoDeRecinto(r) << true;
        QTest::newRow("vacio") << "" << false;
        // A whole project is well-formed JSON but not a recinto, so parsing alone is not enough to
        // be accepted; the next rows try a missing field and a list.
        QTest::newRow("proyecto") << QString::fromUtf8(TextoJson::escribir(Proyecto::aJson(Ejemplos::minimo()))) << false;
        QJsonObject sinAlto = Recinto::aJson(r);
        sinAlto.remove(QStringLiteral("alto"));
        QTest::newRow("sin alto") << QString::fromUtf8(TextoJson::escribir(sinAlto)) << false;
        QTest::newRow("lista") << "[]" << false;
    }
    void instantaneas()
    {
        QFETCH(QString, texto);
        QFETCH(bool, esRecinto);
        const auto r = Archivo::recinto(texto);
        QCOMPARE(r.has_value(), esRecinto);
        if (esRecinto)
            QCOMPARE(*r, Ejemplos::completo(2, 0).recintos[1]);
    }

    void rutasDelDocumento_data()
    {
        QTest::addColumn<QString>("fondo");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<bool>("usables");
        QTest::newRow("dentro") << "fondo/plano.png" << "audio/p1-A-1.caf" << true;
        // "audio/../../x.caf" goes down one folder and up two, so it ends outside the package even
        // though it starts with the right folder name.
        QTest::newRow("suben") << "../../etc/passwd" << "audio/../../x.caf" << false;
        QTest::newRow("absolutas") << "/etc/passwd" << "/tmp/x.caf" << false;
        QTest::newRow("vacia y simulada") << "" << "simulado" << false;
    }
    void rutasDelDocumento()
    {
        QFETCH(QString, fondo);
        QFETCH(QString, audio);
        QFETCH(bool, usables);
        Proyecto p = Ejemplos::completo(1, 1);
        // These strings come from the document, so the row's values are put straight into the
        // project, as reading a file could do.
        p.fondo->archivo = fondo;
        p.barridos[0].tomas[0].audio = audio;
        QCOMPARE(Archivo::rutaDelFondo(paquete, p).has_value(), usables);
        QCOMPARE(Archivo::rutaDelAudio(paquete, p.barridos[0].tomas[0]).has_value(), usables);
        if (usables)
            QCOMPARE(*Archivo::rutaDelFondo(paquete, p), paquete + QStringLiteral("/fondo/plano.png"));
    }

    void resumenes()
    {
        const QString bueno = carpeta.filePath(QStringLiteral("Bueno.qlv"));
        const QString roto = carpeta.filePath(QStringLiteral("Roto.qlv"));
        const QString vacio = carpeta.filePath(QStringLiteral("Vacio.qlv"));
        Archivo::guardar(Ejemplos::minimo(), bueno, Archivo::Paquete::nuevo);
        QVERIFY(escribir(roto + QStringLiteral("/proyecto.json"), "{\"nombre\" : 3}"));
        QVERIFY(QDir().mkpath(vacio));
        for (const QString& p : {bueno, vacio, roto})
            Recientes::anotar(p);
        // Three packages narrow down step by step. Newest first they are roto, vacio, bueno; rutas
        // leaves out vacio, which has no document, and resumenes also leaves out roto, whose
        // nombre is a number. The stored list keeps all three.
        QCOMPARE(Recientes::rutas(), (QStringList{roto, bueno}));
        const auto lista = Recientes::resumenes();
        QCOMPARE(lista.size(), std::size_t(1));
        QCOMPARE(lista[0].url, bueno);
        QCOMPARE(lista[0].proyecto, Ejemplos::minimo());
        // The file was written moments ago, so a minute either way allows for a slow run yet still
        // catches a time read in the wrong zone.
        QVERIFY(qAbs(lista[0].modificado.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        QCOMPARE(Recientes::guardadas().size(), 3);
    }
};

QTEST_GUILESS_MAIN(ProyectoEnPaqueteTest)
#include "tst_proyectoenpaquete.moc"
