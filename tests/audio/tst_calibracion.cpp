/*
 * Checks how Calibracion turns a microphone's calibration text into points, averages those points
 * into a correction for one frequency, and travels to JSON and back. The reading tests write raw
 * bytes to a temporary folder through escribir and pass the path to Calibracion::leer; the
 * correction and JSON tests build their values in memory. The larger tests are Qt data-driven
 * pairs: a _data slot fills a table, and the slot of the same name runs once per row, fetching the
 * columns by name. A shared header and a shared five-point list keep the rows down to what they
 * vary.
 */
#include "Nucleo/Audio/Calibracion.h"

#include "Dominio/Json/LecturaJson.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Puntos = std::vector<std::vector<double>>;

// The factor has no zero before its decimal point and the serial number has no hyphen; both matter
// to the values the rows expect.
const QByteArray kCabecera = "\"Sens Factor =-.8479dB, SERNO: 7023456\"\n";
// Five points are the fewest a row here expects to be accepted. Keep the numbers and their order
// in step with kCincoPuntos, which is what reading this text must give.
const QByteArray kCincoLineas = "20 -1.2\n100 -0.3\n1000 0\n5000 0.4\n10000 1.1\n";
const Puntos kCincoPuntos = {{20, -1.2}, {100, -0.3}, {1000, 0}, {5000, 0.4}, {10000, 1.1}};

} // namespace

// The macro specialises a Qt template, so it has to stand outside the unnamed namespace; without
// it these types could not be columns for addColumn and QFETCH.
Q_DECLARE_METATYPE(Puntos)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<QString>)

class CalibracionTest : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;

    // Returns the path of a new file holding exactly these bytes. The QFile closes as it goes out
    // of scope, so the content is on disk before a caller reads it.
    QString escribir(const QByteArray& contenido)
    {
        // Static, so the numbering runs on from row to row (mic1.txt, mic2.txt) and no row reads a
        // file left by an earlier one.
        static int n = 0;
        const QString ruta = carpeta.filePath(QStringLiteral("mic%1.txt").arg(++n));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return ruta;
    }

private Q_SLOTS:
    void leeArchivos_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<Puntos>("puntos");
        QTest::addColumn<std::optional<double>>("sensibilidad");
        QTest::addColumn<std::optional<QString>>("serie");

        // Seven digits without a hyphen do not count as a serial number, so serie stays empty
        // although the header has a SERNO.
        QTest::newRow("cabecera sin guion") << kCabecera + kCincoLineas << true << kCincoPuntos
                                            << std::optional<double>(-0.8479) << std::optional<QString>();
        QTest::newRow("serie con guion")
            << QByteArray("\"Sens Factor =-1.25dB, SERNO: 702-3456\"\n") + kCincoLineas << true << kCincoPuntos
            << std::optional<double>(-1.25) << std::optional<QString>(QStringLiteral("702-3456"));
        // One point short: the good header does not save the file, and leer gives nothing at all.
        QTest::newRow("cuatro puntos") << kCabecera + "20 -1.2\n100 -0.3\n1000 0\n5000 0.4\n" << false << Puntos{}
                                       << std::optional<double>() << std::optional<QString>();
        QTest::newRow("comas, tabuladores y CRLF")
            << QByteArray("20,-1.2\r\n100\t-0.3\r\n1000 , 0\r\n5000\t0.4\r\n10000,1.1\r\n") << true << kCincoPuntos
            << std::optional<double>() << std::optional<QString>();
        // With semicolons no line yields a point, so the file falls below the minimum and is
        // refused.
        QTest::newRow("punto y coma no separa")
            << QByteArray("20;-1.2\n100;-0.3\n1000;0\n5000;0.4\n10000;1.1\n") << false << Puntos{}
            << std::optional<double>() << std::optional<QString>();
        // The range is open at both ends: 5 and 30000 are dropped, 5.01 and 29999.9 stay. Seven
        // lines leave five points, just enough, and they keep the file's order instead of being
        // sorted.
        QTest::newRow("limites excluidos")
            << QByteArray("5 1\n30000 1\n5.01 0.5\n29999.9 -0.5\n100 0\n200 0\n300 0\n") << true
            << Puntos{{5.01, 0.5}, {29999.9, -0.5}, {100, 0}, {200, 0}, {300, 0}} << std::optional<double>()
            << std::optional<QString>();
        QTest::newRow("fase ignorada")
            << QByteArray("20 -1.2 45\n100 -0.3 10\n1000 0 0\n5000 0.4 -3\n10000 1.1 -20\n") << true << kCincoPuntos
            << std::optional<double>() << std::optional<QString>();
        QTest::newRow("clave en mayusculas y minusculas")
            << QByteArray("SENS FACTOR: +2.5 dB\n") + kCincoLineas << true << kCincoPuntos
            << std::optional<double>(2.5) << std::optional<QString>();
        // A decibel figure without the "Sens Factor" key is ignored, and the line does no harm to
        // the points.
        QTest::newRow("sensibilidad en otras palabras")
            << QByteArray("Sensitivity -0.85 dB\n") + kCincoLineas << true << kCincoPuntos << std::optional<double>()
            << std::optional<QString>();
        // Bad lines are skipped one by one without ending the reading. Both nan and inf are
        // refused as numbers, while 1e3 is read as 1000.
        QTest::newRow("basura entre lineas buenas")
            << QByteArray("20 -1.2\n\xff\xfe garbage \x01\x02\nabc def\n100 -0.3\nnan inf\n1e3 0\n5000 0.4\n"
                          "inf 3\n10000 1.1\n")
            << true << Puntos{{20, -1.2}, {100, -0.3}, {1000, 0}, {5000, 0.4}, {10000, 1.1}}
            << std::optional<double>() << std::optional<QString>();
        // The literal macro keeps the leading zero byte; building a QByteArray from a plain C
        // string would stop there and test an empty file instead.
        QTest::newRow("solo basura") << QByteArrayLiteral("\x00\x01\x02 hola\n;;;\n\xff\xff\n") << false << Puntos{}
                                     << std::optional<double>() << std::optional<QString>();
        QTest::newRow("vacio") << QByteArray() << false << Puntos{} << std::optional<double>()
                               << std::optional<QString>();
        // The byte f3 is not valid UTF-8 here, yet the key and the serial number must still be
        // found. The letter f is written as \x66 because a hex escape would otherwise swallow it
        // as another digit.
        QTest::newRow("latin-1 con acentos")
            << QByteArray("Micr\xf3\x66ono de medici\xf3n, Sens Factor =-3.1dB, serie 123-4567\n") + kCincoLineas
            << true << kCincoPuntos << std::optional<double>(-3.1) << std::optional<QString>(QStringLiteral("123-4567"));
        QTest::newRow("la sensibilidad posterior gana")
            << QByteArray("sens factor -1\n") + kCincoLineas + "Sens Factor -2\n" << true << kCincoPuntos
            << std::optional<double>(-2.0) << std::optional<QString>();
        // One line can serve twice: its first two numbers are a point and the rest still gives the
        // serial number.
        QTest::newRow("serie en una linea de datos")
            << QByteArray("20 -1.2 555-1234\n100 -0.3\n1000 0\n5000 0.4\n10000 1.1\n") << true << kCincoPuntos
            << std::optional<double>() << std::optional<QString>(QStringLiteral("555-1234"));
    }
    void leeArchivos()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, valido);
        QFETCH(Puntos, puntos);
        QFETCH(std::optional<double>, sensibilidad);
        QFETCH(std::optional<QString>, serie);

        const QString ruta = escribir(contenido);
        const auto leida = Calibracion::leer(ruta);
        QCOMPARE(leida.has_value(), valido);
        // A refused file has no value to look into, so the comparisons below would dereference an
        // empty optional.
        if (!valido)
            return;
        QCOMPARE(leida->archivo, ruta);
        QCOMPARE(leida->puntos, puntos);
        // Optionals are compared with ==, without the tolerance QCOMPARE gives plain doubles, so
        // the parsed number must be exactly the one written in the row.
        QCOMPARE(leida->sensibilidad, sensibilidad);
        QCOMPARE(leida->serie, serie);
    }

    void archivoInexistenteNoDaNada()
    {
        QVERIFY(!Calibracion::leer(carpeta.filePath(QStringLiteral("no-existe.txt"))));
        // A folder exists but cannot be read as a file, so it must give nothing too.
        QVERIFY(!Calibracion::leer(carpeta.path()));
    }

    void correccion_data()
    {
        QTest::addColumn<Puntos>("puntos");
        QTest::addColumn<double>("frecuencia");
        QTest::addColumn<double>("esperada");
        // The band around f runs from f/1.414 up to, but without, f·1.414. For 1000 that is about
        // 707.2 to 1414, so 700 and 1414 fall out and -1 remains.
        QTest::newRow("banda con borde superior excluido") << Puntos{{700, 5}, {1000, -1}, {1414, 7}} << 1000.0 << -1.0;
        QTest::newRow("borde inferior incluido") << Puntos{{1000 / 1.414, 2}, {1000, 4}} << 1000.0 << 3.0;
        // The plain mean is (-6 + 0) / 2 = -3; averaging powers would give about -2.04.
        QTest::newRow("media de dB, no de potencias") << Puntos{{900, -6}, {1100, 0}} << 1000.0 << -3.0;
        QTest::newRow("sin puntos en la banda") << Puntos{{100, 3}, {8000, -2}} << 1000.0 << 0.0;
        // A point with one number is left out of both the sum and the count; counting it would
        // halve the result to 1.
        QTest::newRow("punto corto ignorado") << Puntos{{1000}, {1000, 2}} << 1000.0 << 2.0;
    }
    void correccion()
    {
        QFETCH(Puntos, puntos);
        QFETCH(double, frecuencia);
        QFETCH(double, esperada);
        Calibracion c{QStringLiteral("/x"), std::nullopt, std::nullopt, puntos};
        QCOMPARE(c.correccion(frecuencia), esperada);
    }

    void desviacionMaxima()
    {
        // The sign is dropped before comparing, so -3 beats 2. The outer parentheses keep the
        // macro from splitting the braces at their commas.
        QCOMPARE((Calibracion{{}, {}, {}, {{100, -3}, {1000, 2}}}.desviacionMaxima()), 3.0);
        QCOMPARE((Calibracion{{}, {}, {}, {}}.desviacionMaxima()), 0.0);
    }

    void jsonIdaYVuelta_data()
    {
        QTest::addColumn<bool>("conOpcionales");
        QTest::newRow("con serie y sensibilidad") << true;
        QTest::newRow("sin ellas") << false;
    }
    void jsonIdaYVuelta()
    {
        QFETCH(bool, conOpcionales);
        Calibracion c{QStringLiteral("/home/a/mic.txt"), std::nullopt, std::nullopt, kCincoPuntos};
        if (conOpcionales) {
            c.serie = QStringLiteral("702-3456");
            c.sensibilidad = -0.8479;
        }
        const QJsonObject o = Calibracion::aJson(c);
        QCOMPARE(o.contains(QStringLiteral("serie")), conOpcionales);
        QCOMPARE(o.contains(QStringLiteral("sensibilidad")), conOpcionales);
        QVERIFY(o.value(QStringLiteral("puntos")).isArray());
        // Going through text, not just the object, also proves that the numbers survive being
        // printed and parsed.
        const auto texto = QJsonDocument(o).toJson();
        QCOMPARE(Calibracion::deJson(QJsonDocument::fromJson(texto).object()), c);
    }

    void jsonRequiereArchivoYPuntos_data()
    {
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<bool>("falla");
        QTest::newRow("completo") << QByteArray(R"({"archivo":"/a","puntos":[[20,1]]})") << false;
        // Null means the same as a missing key, and an empty list is accepted: the minimum number
        // of points applies to reading a calibration file, not to JSON.
        QTest::newRow("opcionales nulos")
            << QByteArray(R"({"archivo":"/a","puntos":[],"serie":null,"sensibilidad":null})") << false;
        QTest::newRow("sin archivo") << QByteArray(R"({"puntos":[[20,1]]})") << true;
        QTest::newRow("sin puntos") << QByteArray(R"({"archivo":"/a"})") << true;
        QTest::newRow("puntos no lista") << QByteArray(R"({"archivo":"/a","puntos":{}})") << true;
        QTest::newRow("punto no lista") << QByteArray(R"({"archivo":"/a","puntos":[20]})") << true;
        // Numbers written as text are refused, not converted.
        QTest::newRow("punto con texto") << QByteArray(R"({"archivo":"/a","puntos":[["20",1]]})") << true;
        QTest::newRow("serie numerica") << QByteArray(R"({"archivo":"/a","puntos":[],"serie":7})") << true;
    }
    void jsonRequiereArchivoYPuntos()
    {
        QFETCH(QByteArray, documento);
        QFETCH(bool, falla);
        bool fallo = false;
        // Just the reader's own error counts as a refusal; another exception type would escape and
        // not pass for one.
        try {
            Calibracion::deJson(QJsonDocument::fromJson(documento).object());
        } catch (const Json::ErrorDeLectura&) {
            fallo = true;
        }
        QCOMPARE(fallo, falla);
    }
};

QTEST_GUILESS_MAIN(CalibracionTest)
#include "tst_calibracion.moc"
