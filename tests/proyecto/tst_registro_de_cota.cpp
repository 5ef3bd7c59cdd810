#include "Ayudas.h"

#include "Dominio/Geometria/Cota.h"

namespace {

const QUuid kIdDeAbertura = QUuid::fromString(QStringLiteral("0b7e6a52-9c1d-4e3f-a2b4-c5d6e7f80912"));

} // namespace

using Ancla = Cota::Ancla;

class CotaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anclas_data()
    {
        QTest::addColumn<Ancla>("ancla");
        QTest::addColumn<QByteArray>("escrito");
        QTest::newRow("libre") << Ancla::libre({2.5, -1}) << QByteArray(R"({"libre":{"_0":{"x":2.5,"y":-1}}})");
        QTest::newRow("vértice") << Ancla::vertice(3) << QByteArray(R"({"vertice":{"_0":3}})");
        QTest::newRow("vértice negativo") << Ancla::vertice(-1) << QByteArray(R"({"vertice":{"_0":-1}})");
        QTest::newRow("inicio de abertura") << Ancla::abertura(kIdDeAbertura, true)
                                            << QByteArray(R"({"abertura":{"_0":"0B7E6A52-9C1D-4E3F-A2B4-C5D6E7F80912","inicio":true}})");
        QTest::newRow("fin de abertura") << Ancla::abertura(kIdDeAbertura, false)
                                         << QByteArray(R"({"abertura":{"_0":"0B7E6A52-9C1D-4E3F-A2B4-C5D6E7F80912","inicio":false}})");
        QTest::newRow("bocina") << Ancla::bocina(Bocina::Letra::ei) << QByteArray(R"({"bocina":{"_0":"EI"}})");
        QTest::newRow("escucha") << Ancla::escucha() << QByteArray(R"({"escucha":{}})");
    }
    void anclas()
    {
        QFETCH(Ancla, ancla);
        QFETCH(QByteArray, escrito);
        QCOMPARE(texto(Ancla::aJson(ancla)), normal(escrito));
        QVERIFY(Ancla::deJson(json(escrito)) == ancla);
    }

    void anclasQueFallan_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("error");
        const QString claves = QStringLiteral("Invalid number of keys found, expected one.");
        QTest::newRow("dos casos") << QByteArray(R"({"libre":{"_0":{"x":0,"y":0}},"escucha":{}})") << claves;
        QTest::newRow("ningún caso") << QByteArray(R"({"esquina":{"_0":1}})") << claves;
        QTest::newRow("vacía") << QByteArray(R"({})") << claves;
        QTest::newRow("vértice sin _0") << QByteArray(R"({"vertice":{}})") << "_0";
        QTest::newRow("vértice fraccionario") << QByteArray(R"({"vertice":{"_0":1.5}})") << "_0";
        QTest::newRow("abertura sin inicio")
            << QByteArray(R"({"abertura":{"_0":"0B7E6A52-9C1D-4E3F-A2B4-C5D6E7F80912"}})") << "inicio";
        QTest::newRow("bocina desconocida") << QByteArray(R"({"bocina":{"_0":"X"}})") << "_0";
        QTest::newRow("libre sin y") << QByteArray(R"({"libre":{"_0":{"x":1}}})") << "y";
    }
    void anclasQueFallan()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QString, error);
        const auto motivo = motivoDeFallo([&] { Ancla::deJson(json(entrada)); });
        QVERIFY2(motivo.contains(error), qPrintable(motivo));
    }

    void ignoraClavesAjenasJuntoAlCaso()
    {
        QVERIFY(Ancla::deJson(json(R"({"escucha":{"x":1},"nota":"a"})")) == Ancla::escucha());
    }

    void cotaCompleta()
    {
        Cota c;
        c.id = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));
        c.tipo = Cota::Tipo::encadenada;
        c.puntos = {Ancla::vertice(0), Ancla::libre({1, 2}), Ancla::bocina(Bocina::Letra::a)};
        const QByteArray escrito = R"({"id":"11111111-2222-4333-8444-555555555555","tipo":"encadenada",
            "puntos":[{"vertice":{"_0":0}},{"libre":{"_0":{"x":1,"y":2}}},{"bocina":{"_0":"A"}}]})";
        QCOMPARE(texto(Cota::aJson(c)), normal(escrito));
        QVERIFY(idaYVuelta(c) == c);
        QCOMPARE(qHash(idaYVuelta(c)), qHash(c));
        auto otra = c;
        otra.puntos[0] = Ancla::vertice(1);
        QVERIFY(!(otra == c));
    }

    void cotaRequiereSusTresClaves_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nombrado");
        const auto base = json(R"({"id":"11111111-2222-4333-8444-555555555555","tipo":"lineal","puntos":[]})");
        for (auto clave : {"id", "tipo", "puntos"})
            QTest::addRow("sin %s", clave) << texto(sinClave(base, clave)) << QString(clave);
        QTest::newRow("tipo desconocido") << texto(conClave(base, "tipo", "radial")) << "tipo";
        QTest::newRow("puntos no es lista") << texto(conClave(base, "puntos", QJsonObject{})) << "puntos";
    }
    void cotaRequiereSusTresClaves()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nombrado);
        const auto motivo = motivoDeFallo([&] { Cota::deJson(json(entrada)); });
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }
};

QTEST_GUILESS_MAIN(CotaTest)
#include "tst_registro_de_cota.moc"
