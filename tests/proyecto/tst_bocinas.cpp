/*
 * Tests how a loudspeaker is read from JSON and written back, and which loudspeakers make up a
 * system. Objects are compared as compact text with sorted keys, so the key order in the literals
 * does not matter. Failed readings are judged by whether their reason mentions the offending key.
 * The language table is state shared by the whole process, so the test that fills it also empties
 * it.
 */
#include "Ayudas.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/SistemaDeBocinas.h"

using Letra = Bocina::Letra;

class BocinasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void minimaSeCompletaAlLeer()
    {
        // Only letra, x and y are given; the values checked below are the ones the reading fills
        // in.
        const auto b = Bocina::deJson(json(R"({"letra":"SUB","x":1.5,"y":0.25})"));
        QCOMPARE(b.letra, Letra::sub);
        QCOMPARE(b.z, 1.2);
        QCOMPARE(b.orientacion, 0.0);
        QCOMPARE(b.salida, QStringLiteral("Salida 1"));
        QCOMPARE(b.rango, Bocina::Rango::amplio);
        // corte has no default value: it stays absent, and the text expected below has no such
        // key, while the other defaults are written out.
        QVERIFY(!b.corte);
        QCOMPARE(texto(Bocina::aJson(b)),
                 normal(R"({"letra":"SUB","x":1.5,"y":0.25,"z":1.2,"orientacion":0,"salida":"Salida 1","rango":"amplio"})"));
    }

    void salidaPorOmisionEnElIdiomaDeLaLectura()
    {
        // The default output name is looked up in the table at the moment of reading, so the table
        // must be in place before deJson.
        Idioma::ponerTabla({{"Salida 1", "Output 1"}});
        const auto b = Bocina::deJson(json(R"({"letra":"C","x":0,"y":0})"));
        // Emptied before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the table filled for the tests that follow.
        Idioma::ponerTabla({});
        QCOMPARE(b.salida, QStringLiteral("Output 1"));
        // The table is already empty here, so the translated name comes from the loudspeaker
        // itself: it was stored as text when it was read.
        QCOMPARE(Bocina::aJson(b).value("salida"), QJsonValue("Output 1"));
        // A stored output is never translated again.
        Idioma::ponerTabla({{"Salida 1", "Output 1"}});
        const auto guardada = Bocina::deJson(json(R"({"letra":"C","x":0,"y":0,"salida":"Salida 1"})"));
        Idioma::ponerTabla({});
        QCOMPARE(guardada.salida, QStringLiteral("Salida 1"));
    }

    void completaVuelveIgual()
    {
        // Gives each optional key a value other than its default, so a key dropped on reading or
        // writing would show.
        const QByteArray completa =
            R"({"letra":"EI","x":-0.5,"y":3,"z":0.9,"orientacion":135,"salida":"Salida 5","rango":"satelite","corte":80})";
        const auto b = Bocina::deJson(json(completa));
        QCOMPARE(b.corte, std::optional(80.0));
        QCOMPARE(b.rango, Bocina::Rango::satelite);
        QCOMPARE(texto(Bocina::aJson(b)), normal(completa));
        QVERIFY(idaYVuelta(b) == b);
        // Equal loudspeakers must hash alike, or lookups in a QHash or QSet would miss them.
        QCOMPARE(qHash(idaYVuelta(b)), qHash(b));
    }

    void nulosSonAusentes()
    {
        const auto b = Bocina::deJson(
            json(R"({"letra":"A","x":0,"y":0,"z":null,"orientacion":null,"salida":null,"rango":null,"corte":null})"));
        // A null in an optional key counts as if the key were missing, so both readings end with
        // the same defaults.
        QVERIFY(b == Bocina::deJson(json(R"({"letra":"A","x":0,"y":0})")));
        QVERIFY(!b.corte);
    }

    void letras_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<Letra>>("letra");
        QTest::newRow("A") << "A" << std::optional(Letra::a);
        QTest::newRow("SUB") << "SUB" << std::optional(Letra::sub);
        QTest::newRow("TD") << "TD" << std::optional(Letra::td);
        // Letters match exactly, capitals included; these rows expect no letter at all.
        QTest::newRow("minúscula") << "a" << std::optional<Letra>();
        QTest::newRow("Sub") << "Sub" << std::optional<Letra>();
        QTest::newRow("vacía") << "" << std::optional<Letra>();
    }
    void letras()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<Letra>, letra);
        QCOMPARE(Json::casoDeTexto<Letra>(texto), letra);
        // x and y are valid, so an unknown letter is the only thing that can make this reading
        // fail.
        const auto motivo =
            motivoDeFallo([&] { Bocina::deJson(QJsonObject{{"letra", texto}, {"x", 0}, {"y", 0}}); });
        // Both routes must agree: the reading fails exactly when the text stands for no letter.
        QCOMPARE(motivo.isEmpty(), letra.has_value());
        if (letra)
            QCOMPARE(Json::textoDeCaso(*letra), texto);
    }

    void fallos_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nombrado");
        QTest::newRow("sin letra") << QByteArray(R"({"x":0,"y":0})") << "letra";
        QTest::newRow("sin x") << QByteArray(R"({"letra":"A","y":0})") << "x";
        // A null is accepted in optional keys such as z, but y is required, so here it fails like
        // a missing key.
        QTest::newRow("y nula") << QByteArray(R"({"letra":"A","x":0,"y":null})") << "y";
        QTest::newRow("z como texto") << QByteArray(R"({"letra":"A","x":0,"y":0,"z":"alto"})") << "z";
        QTest::newRow("rango desconocido") << QByteArray(R"({"letra":"A","x":0,"y":0,"rango":"grave"})") << "rango";
        // Numbers in quotes are not converted: "80" is refused where 80 would be read.
        QTest::newRow("corte como texto") << QByteArray(R"({"letra":"A","x":0,"y":0,"corte":"80"})") << "corte";
        QTest::newRow("salida como número") << QByteArray(R"({"letra":"A","x":0,"y":0,"salida":3})") << "salida";
    }
    void fallos()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nombrado);
        const auto motivo = motivoDeFallo([&] { Bocina::deJson(json(entrada)); });
        // Looks only for the key inside the reason, so the wording around it may change freely.
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }

    void papelesDeCadaSistema_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::vector<Letra>>("papeles");
        // The order counts too, since whole vectors are compared: from 5.1 on, C stands between A
        // and B, and SUB closes the list.
        QTest::newRow("2.0") << "2.0" << std::vector{Letra::a, Letra::b};
        QTest::newRow("2.1") << "2.1" << std::vector{Letra::a, Letra::b, Letra::sub};
        QTest::newRow("5.1") << "5.1" << std::vector{Letra::a, Letra::c, Letra::b, Letra::ei, Letra::ed, Letra::sub};
        QTest::newRow("7.1") << "7.1"
                             << std::vector{Letra::a, Letra::c, Letra::b, Letra::ei, Letra::ed, Letra::ti, Letra::td,
                                            Letra::sub};
    }
    void papelesDeCadaSistema()
    {
        QFETCH(QString, texto);
        QFETCH(std::vector<Letra>, papeles);
        const auto sistema = Json::casoDeTexto<SistemaDeBocinas>(texto);
        // Stops the test on an unknown system before the optional is dereferenced below.
        QVERIFY(sistema);
        // The leading :: is needed because the fetched local variable hides the function of the
        // same name.
        QCOMPARE(::papeles(*sistema), papeles);
        QCOMPARE(Json::textoDeCaso(*sistema), texto);
    }

    void sistemasEnOrden()
    {
        // Fixes the order in which the cases are listed, not just which ones exist.
        QCOMPARE(Json::todosLosCasos<SistemaDeBocinas>(),
                 (std::vector{SistemaDeBocinas::estereo, SistemaDeBocinas::dosUno, SistemaDeBocinas::cincoUno,
                              SistemaDeBocinas::sieteUno}));
        QCOMPARE(Json::casoDeTexto<SistemaDeBocinas>("3.0"), std::nullopt);
        QCOMPARE(Json::todosLosCasos<Bocina::Rango>(),
                 (std::vector{Bocina::Rango::amplio, Bocina::Rango::satelite, Bocina::Rango::sub}));
    }

    void nombresYCanales_data()
    {
        // Channel numbers do not follow the order of papeles: the 5.1 list A, C, B, EI, ED, SUB
        // gives channels 1, 3, 2, 5, 6, 4.
        QTest::addColumn<Letra>("letra");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("canal");
        QTest::newRow("A") << Letra::a << "Izq" << 1;
        QTest::newRow("B") << Letra::b << "Der" << 2;
        QTest::newRow("C") << Letra::c << "Cen" << 3;
        QTest::newRow("EI") << Letra::ei << "EnvIzq" << 5;
        QTest::newRow("ED") << Letra::ed << "EnvDer" << 6;
        QTest::newRow("TI") << Letra::ti << "TraIzq" << 7;
        QTest::newRow("TD") << Letra::td << "TraDer" << 8;
        QTest::newRow("SUB") << Letra::sub << "Sub" << 4;
    }
    void nombresYCanales()
    {
        QFETCH(Letra, letra);
        // QTEST compares with the named column of the current row, so the expected value needs no
        // QFETCH.
        QTEST(Bocina::nombre(letra), "nombre");
        QTEST(Bocina::canal(letra), "canal");
    }
};

// Runs with a QCoreApplication only, so nothing here may need a window or a screen.
QTEST_GUILESS_MAIN(BocinasTest)
#include "tst_bocinas.moc"
