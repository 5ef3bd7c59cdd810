/*
 * Checks the text made from a JSON tree against a stored file, against Qt's own parser and against
 * single numbers with known spellings. One hand-built document gathers the hard cases (escapes,
 * empty containers, nulls, keys outside the basic plane) and serves both the comparison with the
 * file and the round trip. Numbers that JSON cannot hold must raise an error instead of being
 * written.
 */
#include "tests/RutasDePruebas.h"
#include "Negocio/Archivo/TextoJson.h"

#include "Dominio/Json/LecturaJson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Empty when the file cannot be opened; textoEsperado checks for this first.
QByteArray fixtura(const char* nombre)
{
    QFile f(RutasDePruebas::fixturas() + QStringLiteral("/") + QString::fromUtf8(nombre));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// esperado_documento.json is the text of exactly this tree, so a change to a key or value here
// needs the same change there.
QJsonObject documentoDePrueba()
{
    QJsonObject alfa{{"b", QJsonArray{1, 2.5, -0.25, 1e-7, 0.1}}, {"a", "fondo/plano.png"}};
    return QJsonObject{
        {"zeta", -3},
        {"verdad", false},
        {"alfa", alfa},
        {"vacia", QJsonArray{}},
        {"objetoVacio", QJsonObject{}},
        {"texto", QString::fromUtf8("comillas \" y \\ y\nlínea\ty ñ 🎵\x01")},
        {"bandas", QJsonArray{QJsonValue(QJsonValue::Null), 3.5}},
        {"fecha", "2025-03-14T16:05:09Z"},
        {"grande", qint64(123456789012345)},
        {"id", "9F1C2D3E-4A5B-4C6D-8E7F-A0B1C2D3E4F5"},
        {"Mayus", 0},
        // Code-point order puts U+FFFD before U+1F3B5; UTF-16 order would not.
        {QString::fromUtf8("🎵"), 2},
        {QString(QChar(0xFFFD)), 1},
    };
}

} // namespace

class TextoJsonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textoEsperado()
    {
        const QByteArray esperado = fixtura("esperado_documento.json");
        QVERIFY(!esperado.isEmpty());
        QCOMPARE(TextoJson::escribir(documentoDePrueba()), esperado);
    }

    void seLeeIgual()
    {
        // Parsing with Qt shows that the escapes and numbers are valid JSON to a reader that
        // shares nothing with the expected file.
        const auto objeto = documentoDePrueba();
        QJsonParseError error;
        const auto leido = QJsonDocument::fromJson(TextoJson::escribir(objeto), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject's own ordering of non-BMP keys differs between building and parsing.
        QCOMPARE(leido.object().toVariantMap(), objeto.toVariantMap());
        QCOMPARE(leido.object().value(QString::fromUtf8("🎵")).toInt(), 2);
    }

    void numeros_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("entero") << 3.0 << QByteArray("3");
        QTest::newRow("cero negativo") << -0.0 << QByteArray("0");
        QTest::newRow("decimal") << 0.1 << QByteArray("0.1");
        QTest::newRow("suma") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        // 1e21 is a whole number but lies beyond the 64-bit integers, so it is written with an
        // exponent and not digit by digit.
        QTest::newRow("grande") << 1e21 << QByteArray("1e+21");
        QTest::newRow("pequeno") << 1.5e-10 << QByteArray("1.5e-10");
    }
    void numeros()
    {
        QFETCH(double, valor);
        QFETCH(QByteArray, esperado);
        QCOMPARE(TextoJson::numero(valor), esperado);
        // The text must also read back to the value. The row for -0.0 passes because 0 and -0.0
        // compare equal.
        QCOMPARE(QJsonDocument::fromJson("[" + esperado + "]").array().at(0).toDouble(), valor);
    }

    void noFinitoFalla_data()
    {
        QTest::addColumn<double>("valor");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }
    void noFinitoFalla()
    {
        QFETCH(double, valor);
        // The bad number sits in a list inside an object inside another, so the error has to make
        // its way out through each level.
        const QJsonObject objeto{{"a", QJsonObject{{"b", QJsonArray{1, valor}}}}};
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, TextoJson::escribir(objeto));
    }
};

QTEST_GUILESS_MAIN(TextoJsonTest)
#include "tst_textojson.moc"
