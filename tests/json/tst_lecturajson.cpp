/*
 * Checks the helpers that read typed values out of JSON objects and write them back as text or
 * JSON values. Reading helpers take an object and a key and throw ErrorDeLectura when the content
 * does not fit; the optional variants return empty for an absent or null key but still throw on a
 * wrong type. The reason carried by the error names the key and follows the interface language,
 * which is state shared by the whole process, so the test that changes it also has to restore it.
 * Writing helpers throw ErrorDeEscritura for numbers JSON cannot hold.
 */
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>
#include <memory>

using namespace Json;

namespace {

enum class Color { violeta, rojo };
// Pairs each enumerator with its text in the file; the same table serves reading and writing.
constexpr std::pair<Color, const char*> kColores[] = {{Color::violeta, "violeta"}, {Color::rojo, "rojo"}};

// Text that does not parse yields an empty object without complaint, so a typo in a test's JSON
// would look like a missing key.
QJsonObject objetoDe(const char* texto)
{
    return QJsonDocument::fromJson(texto).object();
}

} // namespace

class LecturaJsonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requeridoFallaSinClaveNuloOTipoEquivocado_data()
    {
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<bool>("falla");
        QTest::newRow("presente") << QByteArray(R"({"alto": 2.5})") << false;
        QTest::newRow("ausente") << QByteArray(R"({})") << true;
        QTest::newRow("nulo") << QByteArray(R"({"alto": null})") << true;
        // A number in quotes is not converted, even though "2.5" could be parsed as one.
        QTest::newRow("texto") << QByteArray(R"({"alto": "2.5"})") << true;
    }
    void requeridoFallaSinClaveNuloOTipoEquivocado()
    {
        QFETCH(QByteArray, documento);
        QFETCH(bool, falla);
        const auto o = QJsonDocument::fromJson(documento).object();
        // Recording the throw in a flag lets one body serve both kinds of row: an unexpected error
        // and a missing one both fail the comparison at the end.
        bool fallo = false;
        try {
            QCOMPARE(numero(o, QStringLiteral("alto")), 2.5);
        } catch (const ErrorDeLectura& e) {
            fallo = true;
            QVERIFY(e.motivo.contains(QStringLiteral("alto")));
        }
        QCOMPARE(fallo, falla);
    }

    // A reason is shown after "could not open" in the interface's language: its format is
    // looked up first and the key's name and the value go in after, as written in the file.
    // `comoColor` reads "alto" as an enumeration (required, or optional) instead of a number.
    void elMotivoSeDiceEnElIdiomaElegido_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("comoColor");
        QTest::addColumn<QByteArray>("documento");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("es ausente") << "es" << "" << QByteArray(R"({})") << R"(falta "alto")";
        QTest::newRow("en ausente") << "en" << "" << QByteArray(R"({})") << R"("alto" is missing)";
        QTest::newRow("en texto") << "en" << "" << QByteArray(R"({"alto": "2.5"})") << R"("alto" should be a number)";
        // The expected German text is put together from the shipped table, so rewording the
        // translation does not break this row. The two-argument arg() fills both places in a
        // single pass.
        QTest::newRow("de texto") << "de" << "" << QByteArray(R"({"alto": "2.5"})")
                                  << Idioma::tablaEnviada(QStringLiteral("de"))
                                         .value(QStringLiteral("\"%1\" debía ser %2"))
                                         .arg(QStringLiteral("alto"),
                                              Idioma::tablaEnviada(QStringLiteral("de")).value(QStringLiteral("un número")));
        // The quotes around the value change with the language, while the key keeps straight
        // quotes in all of them.
        QTest::newRow("es valor desconocido") << "es" << "requerido" << QByteArray(R"({"alto": "verde"})")
                                              << R"(«verde» no es un valor válido de "alto")";
        QTest::newRow("en valor desconocido") << "en" << "requerido" << QByteArray(R"({"alto": "verde"})")
                                              << R"(“verde” is not a valid value of "alto")";
        // The value itself contains "%2". If key and value were inserted by successive arg()
        // calls, that marker could be taken for a placeholder and replaced; it has to come out
        // untouched.
        QTest::newRow("en valor opcional desconocido") << "en" << "opcional" << QByteArray(R"({"alto": "%2 gris"})")
                                                       << R"(“%2 gris” is not a valid value of "alto")";
        QTest::newRow("de valor desconocido") << "de" << "requerido" << QByteArray(R"({"alto": "verde"})")
                                              << R"(„verde“ ist kein gültiger Wert von "alto")";
    }
    void elMotivoSeDiceEnElIdiomaElegido()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, comoColor);
        QFETCH(QByteArray, documento);
        QFETCH(QString, motivo);
        Idioma::ponerIdioma(idioma);
        // Works as a scope guard: a shared_ptr runs its deleter even when it holds a null pointer,
        // which a unique_ptr would not. The table is therefore reset on every way out, including
        // the early returns inside QCOMPARE and QFAIL, and later tests do not inherit the
        // language.
        const std::shared_ptr<void> alFinal(nullptr, [](void*) { Idioma::ponerTabla({}); });
        // Guards the rows whose expected text comes from a table: an empty lookup would leave a
        // text without the key and fail here.
        QVERIFY(motivo.contains(QStringLiteral("alto")));
        const QJsonObject o = QJsonDocument::fromJson(documento).object();
        const QString clave = QStringLiteral("alto");
        try {
            if (comoColor == QLatin1String("requerido"))
                enumeracion<Color>(o, clave, kColores);
            else if (comoColor == QLatin1String("opcional"))
                enumeracionOpcional<Color>(o, clave, kColores);
            else
                numero(o, clave);
            // Reached when nothing was thrown; without it a reader that accepted bad content would
            // pass unnoticed.
            QFAIL("read what the file does not hold");
        } catch (const ErrorDeLectura& e) {
            QCOMPARE(e.motivo, motivo);
        }
    }

    void opcionalNuloEsAusentePeroTipoEquivocadoFalla()
    {
        QVERIFY(!numeroOpcional(objetoDe(R"({"corte": null})"), QStringLiteral("corte")));
        QVERIFY(!numeroOpcional(objetoDe(R"({})"), QStringLiteral("corte")));
        QCOMPARE(*numeroOpcional(objetoDe(R"({"corte": 80})"), QStringLiteral("corte")), 80.0);
        // Optional covers absence, not type: true is neither read as 1 nor treated as missing.
        QVERIFY_THROWS_EXCEPTION(ErrorDeLectura, numeroOpcional(objetoDe(R"({"corte": true})"), QStringLiteral("corte")));
    }

    void enteroRechazaFracciones()
    {
        QCOMPARE(entero(objetoDe(R"({"n": 3})"), QStringLiteral("n")), 3);
        // 3.5 is refused instead of being rounded or cut to 3, so a damaged count does not slip in
        // as a plausible one.
        QVERIFY_THROWS_EXCEPTION(ErrorDeLectura, entero(objetoDe(R"({"n": 3.5})"), QStringLiteral("n")));
    }

    void enumeracionConTextoDesconocidoFalla()
    {
        // With the table type built first, the calls below can deduce Color; the calls that pass
        // the raw array have to name it.
        const TablaDeTextos<Color> tabla(kColores);
        QCOMPARE(enumeracion(objetoDe(R"({"color": "rojo"})"), QStringLiteral("color"), tabla), Color::rojo);
        QVERIFY_THROWS_EXCEPTION(ErrorDeLectura, enumeracion(objetoDe(R"({"color": "naranja"})"), QStringLiteral("color"), tabla));
        QVERIFY(!enumeracionOpcional(objetoDe(R"({"color": null})"), QStringLiteral("color"), tabla));
        QCOMPARE(textoDe(Color::violeta, tabla), QStringLiteral("violeta"));
    }

    void uuidSeEscribeEnMayusculasYSeLeeEnCualquierCaja()
    {
        const auto id = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"));
        // QUuid::toString() gives lower case with braces by default, so the written form needs its
        // own conversion. Reading the lower-case text below must give the same id.
        QCOMPARE(textoDeUuid(id), QStringLiteral("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"));
        QCOMPARE(uuid(objetoDe(R"({"id": "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"})"), QStringLiteral("id")), id);
        QVERIFY_THROWS_EXCEPTION(ErrorDeLectura, uuid(objetoDe(R"({"id": "no"})"), QStringLiteral("id")));
    }

    void fechaEnUtcConSegundosEnteros()
    {
        const QDateTime f(QDate(2024, 5, 1), QTime(12, 30, 15, 700), Qt::UTC);
        // The 700 ms are cut, not rounded: second 15 stays 15.
        QCOMPARE(textoDeFecha(f), QStringLiteral("2024-05-01T12:30:15Z"));
        // An offset is accepted and applied: 06:30:15 at -06:00 is 12:30:15 UTC.
        QCOMPARE(fecha(objetoDe(R"({"f": "2024-05-01T06:30:15-06:00"})"), QStringLiteral("f")),
                 QDateTime(QDate(2024, 5, 1), QTime(12, 30, 15), Qt::UTC));
        // Refused in turn: fractional seconds, no time zone, no time at all, and a month 13.
        // Without a zone the instant would depend on the machine that reads it.
        for (const char* malo : {R"({"f": "2024-05-01T12:30:15.250Z"})", R"({"f": "2024-05-01T12:30:15"})",
                                 R"({"f": "2024-05-01"})", R"({"f": "2024-13-01T12:30:15Z"})"})
            QVERIFY_THROWS_EXCEPTION(ErrorDeLectura, fecha(objetoDe(malo), QStringLiteral("f")));
    }

    void noSeEscribenNumerosNoFinitos()
    {
        // JSON has no NaN or infinity, and Qt would write them as null, losing the number
        // silently. An error at writing time prevents that.
        QVERIFY_THROWS_EXCEPTION(ErrorDeEscritura, valor(std::numeric_limits<double>::quiet_NaN()));
        // One bad element rejects the whole list, even after a good one.
        QVERIFY_THROWS_EXCEPTION(ErrorDeEscritura, valores({1.0, std::numeric_limits<double>::infinity()}));
        const auto l = valoresOpcionales({1.0, std::nullopt});
        // An absent value is written as null instead of being skipped, so later elements keep
        // their index.
        QVERIFY(l.at(1).isNull());
    }
};

// Runs with a QCoreApplication, since nothing here needs a window system.
QTEST_GUILESS_MAIN(LecturaJsonTest)
#include "tst_lecturajson.moc"
