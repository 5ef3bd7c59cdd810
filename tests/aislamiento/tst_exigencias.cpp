/*
 * Checks the table of national sound insulation requirements and the verdict it gives on a pair of
 * measured ratings. Rows come from the shared table through a lookup helper and go, with optional
 * airborne and impact figures, into the verdict function. The other tests pin the order and keys
 * of the table, its trip through JSON text, and the documents that must be refused.
 */
#include "Dominio/Aislamiento/Exigencia.h"

#include <QJsonDocument>
#include <QTest>

namespace {

using Veredicto = std::optional<Exigencia::Veredicto>;

// Without a level, the first row of the country is returned. The result refers into the table
// itself, which works because todas() hands out the same object on every call.
const Exigencia& fila(const char* pais, const char* nivel = nullptr)
{
    for (const auto& e : Exigencia::todas())
        if (e.pais == QString::fromUtf8(pais) && (!nivel || e.nivel == QString::fromUtf8(nivel)))
            return e;
    // qFatal ends the program, so no value is needed after the loop, and a misspelled row stops
    // the whole run.
    qFatal("sin fila %s", pais);
}

} // namespace

class ExigenciasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void veredicto_data()
    {
        QTest::addColumn<Exigencia>("exigencia");
        QTest::addColumn<std::optional<int>>("aereo");
        QTest::addColumn<std::optional<int>>("impacto");
        QTest::addColumn<Veredicto>("esperado");
        const std::optional<int> no;
        // The pair is "complies" and the shortfall in points; an empty Veredicto means that
        // nothing could be judged.
        const auto v = [](bool c, int f) { return Veredicto(Exigencia::Veredicto{c, f}); };
        // The limits are 45 airborne and 75 impact: 47 passes, while 78 is 3 over.
        QTest::newRow("Chile: el impacto falla por 3") << fila("Chile") << std::optional(47) << std::optional(78) << v(false, 3);
        QTest::newRow("Chile: ambos cumplen") << fila("Chile") << std::optional(50) << std::optional(70) << v(true, 0);
        QTest::newRow("Chile: justo en los límites") << fila("Chile") << std::optional(45) << std::optional(75) << v(true, 0);
        QTest::newRow("Superior: solo aéreo") << fila("Brasil", "Superior") << std::optional(55) << no << v(true, 0);
        QTest::newRow("Superior: solo impacto") << fila("Brasil", "Superior") << no << std::optional(54) << v(true, 0);
        QTest::newRow("Mínimo: falta el aéreo") << fila("Brasil", "Mínimo") << std::optional(40) << no << v(false, 5);
        // Both figures fail here, and the shortfall is the larger one, not the sum.
        QTest::newRow("Intermediário: el peor manda") << fila("Brasil", "Intermediário") << std::optional(48) << std::optional(71) << v(false, 6);
        // A row with impactoMinimo turns the comparison round: 44 is 1 short of 45.
        QTest::newRow("IIC: más alto es mejor") << fila("Estados Unidos", "En obra") << std::optional(46) << std::optional(44) << v(false, 1);
        QTest::newRow("IIC: cumple") << fila("Estados Unidos", "Laboratorio") << std::optional(50) << std::optional(60) << v(true, 0);
        // Numbers without a matching limit give no verdict, which is not the same as passing.
        QTest::newRow("Colombia no tiene límites") << fila("Colombia") << std::optional(60) << std::optional(40) << Veredicto();
        QTest::newRow("México sin impacto") << fila("México") << no << std::optional(40) << Veredicto();
        QTest::newRow("sin números") << fila("Chile") << no << no << Veredicto();
        // A copy, so that the shared table keeps its real limit.
        Exigencia extrema = fila("Chile");
        extrema.aereoMinimo = std::numeric_limits<int>::max();
        // The true gap is 2^32 − 1, too large for an int, so the shortfall must stop at the int
        // maximum.
        QTest::newRow("límites extremos no desbordan") << extrema << std::optional(std::numeric_limits<int>::min())
                                                       << no << v(false, std::numeric_limits<int>::max());
    }
    void veredicto()
    {
        QFETCH(Exigencia, exigencia);
        QFETCH(std::optional<int>, aereo);
        QFETCH(std::optional<int>, impacto);
        QFETCH(Veredicto, esperado);
        QCOMPARE(Exigencia::cumple(exigencia, aereo, impacto), esperado);
    }

    void tabla()
    {
        const auto& t = Exigencia::todas();
        QCOMPARE(t.size(), std::size_t(8));
        QCOMPARE(&t, &Exigencia::todas());
        QCOMPARE(t.front().pais, QStringLiteral("México"));
        QCOMPARE(t.front().familia, FamiliaDeNormas::astm);
        // The key keeps its last separator when the row has no level.
        QCOMPARE(t.front().clave(), QStringLiteral("México|Práctica de proyecto (sin norma obligatoria)|"));
        QCOMPARE(t[3].nombreCompleto(), QStringLiteral("Brasil · NBR 15575 · intermediário"));
        QCOMPARE(t.back().nombreCompleto(), QStringLiteral("Estados Unidos · IBC 1206 · en obra"));
        QCOMPARE(t[1].nombreCompleto(), QStringLiteral("Chile · NCh 352 + OGUC 4.1.6"));
        QSet<QString> claves;
        for (const auto& e : t)
            claves.insert(e.clave());
        QCOMPARE(claves.size(), 8);
    }

    void json()
    {
        for (const auto& e : Exigencia::todas()) {
            const auto o = Exigencia::aJson(e);
            QCOMPARE(o.contains(QStringLiteral("nivel")), e.nivel.has_value());
            QCOMPARE(o.contains(QStringLiteral("impactoMinimo")), e.impactoMinimo.has_value());
            // Going through text also checks that accents and numbers survive being written out.
            const auto leida = Exigencia::deJson(QJsonDocument::fromJson(QJsonDocument(o).toJson()).object());
            QCOMPARE(leida, e);
            QCOMPARE(qHash(leida), qHash(e));
        }
        const auto propia = QJsonDocument::fromJson(R"({"pais": "Perú", "norma": "Propia", "familia": "astm", "impactoMinimo": 52})").object();
        const auto e = Exigencia::deJson(propia);
        QCOMPARE(e.familia, FamiliaDeNormas::astm);
        QCOMPARE(e.impactoMinimo, std::optional(52));
        QVERIFY(!e.nivel && !e.aereoMinimo && !e.impactoMaximo);
        QCOMPARE(e.clave(), QStringLiteral("Perú|Propia|"));
    }

    void jsonInvalido_data()
    {
        QTest::addColumn<QByteArray>("documento");
        QTest::newRow("sin país") << QByteArray(R"({"norma": "X", "familia": "iso"})");
        QTest::newRow("sin familia") << QByteArray(R"({"pais": "X", "norma": "X"})");
        QTest::newRow("familia desconocida") << QByteArray(R"({"pais": "X", "norma": "X", "familia": "din"})");
        // The other fields are valid from here on, so the limit alone causes the error: 45.5 is
        // not rounded, and 1e11 does not fit an int.
        QTest::newRow("límite fraccionario") << QByteArray(R"({"pais": "X", "norma": "X", "familia": "iso", "aereoMinimo": 45.5})");
        QTest::newRow("límite fuera de rango") << QByteArray(R"({"pais": "X", "norma": "X", "familia": "iso", "impactoMaximo": 1e11})");
    }
    void jsonInvalido()
    {
        QFETCH(QByteArray, documento);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Exigencia::deJson(QJsonDocument::fromJson(documento).object()));
    }
};

QTEST_APPLESS_MAIN(ExigenciasTest)
#include "tst_exigencias.moc"
