#include "Ayudas.h"

#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/PlanDeMedicion.h"
#include "Dominio/Proyecto/RuidoDeFondo.h"

namespace {

const QByteArray kPlanPorOmision =
    R"({"nivel":"ingenieria","posiciones":[],"altura":1.2,"radioMinimo":1,"aceptado":false,"propuestas":[]})";

const QByteArray kPosicion = R"({"numero":2,"x":1.25,"y":3,"z":1.2,"origen":"propuesta"})";

const QByteArray kToma = R"({"id":"A1B2C3D4-0000-4000-8000-000000000001","posicion":1,"bocina":"A",
    "margen":[38,41,45,47,48,47,44,40],
    "t20":[null,0.62,0.58,0.55,0.51,0.49,0.45,0.4],
    "t30":[null,0.64,0.57,0.56,0.52,0.5,0.46,0.41],
    "edt":[0.7,0.6,0.55,0.52,0.5,0.47,0.44,0.39],
    "valida":[false,true,true,true,true,true,true,true],
    "motivo":["el decaimiento no llega a −25 dB",null,null,null,null,null,null,null]})";

const QByteArray kRuido =
    R"({"fecha":"2026-03-04T17:20:05Z","dB":[52,45,38,33,30,27,24,20],"nc":27,"condicion":"conClima"})";

} // namespace

class MedicionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void planTolerante_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QByteArray>("escrito");
        QTest::newRow("vacío") << QByteArray("{}") << kPlanPorOmision;
        QTest::newRow("todo nulo") << QByteArray(
            R"({"nivel":null,"posiciones":null,"altura":null,"radioMinimo":null,"aceptado":null,"propuestas":null})")
                                   << kPlanPorOmision;
        const QByteArray completo = R"({"nivel":"precision","posiciones":[)" + kPosicion
            + R"(],"altura":1.5,"radioMinimo":0.8,"aceptado":true,"propuestas":[)" + kPosicion + "]}";
        QTest::newRow("completo") << completo << completo;
    }
    void planTolerante()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QByteArray, escrito);
        QCOMPARE(texto(PlanDeMedicion::aJson(PlanDeMedicion::deJson(json(entrada)))), normal(escrito));
    }

    void planPorOmisionEsElDelRegistro()
    {
        QVERIFY(PlanDeMedicion::deJson({}) == PlanDeMedicion{});
    }

    void fallos_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nombrado");
        QTest::newRow("plan con nivel desconocido") << "plan" << QByteArray(R"({"nivel":"experto"})") << "nivel";
        QTest::newRow("plan con altura de texto") << "plan" << QByteArray(R"({"altura":"1.2"})") << "altura";
        QTest::newRow("plan con posición sin z")
            << "plan" << QByteArray(R"({"posiciones":[{"numero":1,"x":0,"y":0,"origen":"movida"}]})") << "z";
        for (auto clave : {"numero", "x", "y", "z", "origen"})
            QTest::addRow("posición sin %s", clave) << "posicion" << texto(sinClave(json(kPosicion), clave)) << clave;
        QTest::newRow("posición con número fraccionario")
            << "posicion" << texto(conClave(json(kPosicion), "numero", 1.5)) << "numero";
        QTest::newRow("posición con origen desconocido")
            << "posicion" << texto(conClave(json(kPosicion), "origen", "arrastrada")) << "origen";
        for (auto clave : {"fecha", "dB", "nc", "condicion"})
            QTest::addRow("ruido sin %s", clave) << "ruido" << texto(sinClave(json(kRuido), clave)) << clave;
        QTest::newRow("ruido con fecha que no es fecha")
            << "ruido" << texto(conClave(json(kRuido), "fecha", "ayer")) << "fecha";
        QTest::newRow("ruido con nivel nulo")
            << "ruido" << texto(conClave(json(kRuido), "dB", QJsonArray{50, QJsonValue::Null})) << "dB";
        for (auto clave : {"id", "posicion", "bocina", "margen", "t20", "t30", "edt", "valida", "motivo"})
            QTest::addRow("toma sin %s", clave) << "toma" << texto(sinClave(json(kToma), clave)) << clave;
        QTest::newRow("toma con bocina desconocida")
            << "toma" << texto(conClave(json(kToma), "bocina", "D")) << "bocina";
        QTest::newRow("toma con validez nula")
            << "toma" << texto(conClave(json(kToma), "valida", QJsonArray{true, QJsonValue::Null})) << "valida";
        QTest::newRow("toma con motivo numérico")
            << "toma" << texto(conClave(json(kToma), "motivo", QJsonArray{3})) << "motivo";
        QTest::newRow("toma con lugar incompleto")
            << "toma" << texto(conClave(json(kToma), "lugar", QJsonObject{{"x", 1}})) << "y";
        const auto barrido = QJsonObject{{"id", "A1B2C3D4-0000-4000-8000-0000000000B1"},
                                         {"fecha", "2026-03-04T17:00:00Z"}, {"tomas", QJsonArray{json(kToma)}},
                                         {"vigente", true}};
        for (auto clave : {"id", "fecha", "tomas", "vigente"})
            QTest::addRow("barrido sin %s", clave) << "barrido" << texto(sinClave(barrido, clave)) << clave;
        QTest::newRow("barrido con una toma sin margen")
            << "barrido" << texto(conClave(barrido, "tomas", QJsonArray{sinClave(json(kToma), "margen")})) << "margen";
        QTest::newRow("barrido con cerrado de texto")
            << "barrido" << texto(conClave(barrido, "cerrado", "si")) << "cerrado";
    }
    void fallos()
    {
        QFETCH(QString, registro);
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nombrado);
        const auto o = json(entrada);
        const auto motivo = motivoDeFallo([&] {
            if (registro == "plan")
                PlanDeMedicion::deJson(o);
            else if (registro == "posicion")
                Posicion::deJson(o);
            else if (registro == "ruido")
                RuidoDeFondo::deJson(o);
            else if (registro == "toma")
                Toma::deJson(o);
            else
                Barrido::deJson(o);
        });
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }

    void tomaSinOpcionalesNiNulosEscritos()
    {
        const auto t = Toma::deJson(json(kToma));
        QVERIFY(!t.audio && !t.lugar && !t.bocinaEn);
        QCOMPARE(t.t20.size(), size_t(8));
        QVERIFY(!t.t20[0]);
        QCOMPARE(t.t20[1], std::optional(0.62));
        QCOMPARE(t.motivo[0], std::optional(QStringLiteral("el decaimiento no llega a −25 dB")));
        QCOMPARE(texto(Toma::aJson(t)), normal(kToma));
    }

    void tomaConOpcionales()
    {
        auto entrada = json(kToma);
        entrada.insert("audio", "simulado");
        entrada.insert("lugar", QJsonObject{{"x", 1.5}, {"y", 2}});
        entrada.insert("bocinaEn", QJsonObject{{"x", 0.5}, {"y", 0.3}});
        const auto t = Toma::deJson(entrada);
        QCOMPARE(t.audio, std::optional(QStringLiteral("simulado")));
        QCOMPARE(t.lugar, std::optional(Punto{1.5, 2}));
        QCOMPARE(t.bocinaEn, std::optional(Punto{0.5, 0.3}));
        QCOMPARE(texto(Toma::aJson(t)), texto(entrada));
        auto nulos = json(kToma);
        for (auto clave : {"audio", "lugar", "bocinaEn"})
            nulos.insert(QLatin1String(clave), QJsonValue::Null);
        QVERIFY(Toma::deJson(nulos) == Toma::deJson(json(kToma)));
    }

    void tomasQueDifierenEnUnMotivo()
    {
        const auto a = Toma::deJson(json(kToma));
        auto b = a;
        b.motivo[3] = QStringLiteral("fuera del rango del sub");
        QVERIFY(!(a == b));
        QVERIFY(idaYVuelta(b) == b);
        QCOMPARE(qHash(idaYVuelta(b)), qHash(b));
    }

    void ruidoConservaSuNC()
    {
        const auto r = RuidoDeFondo::deJson(json(kRuido));
        QCOMPARE(r.nc, qint64(27));
        QCOMPARE(r.condicion, RuidoDeFondo::Condicion::conClima);
        QCOMPARE(r.fecha, QDateTime(QDate(2026, 3, 4), QTime(17, 20, 5), Qt::UTC));
        QCOMPARE(texto(RuidoDeFondo::aJson(r)), normal(kRuido));
    }

    void posicionMovida()
    {
        const auto p = Posicion::deJson(conClave(json(kPosicion), "origen", "movida"));
        QCOMPARE(p.origen, Posicion::Origen::movida);
        QCOMPARE(p.numero, qint64(2));
        QCOMPARE(texto(Posicion::aJson(Posicion::deJson(json(kPosicion)))), normal(kPosicion));
    }

    // Older files have no "cerrado": a set was closed exactly while it was current.
    void cerradoDeArchivosAnteriores_data()
    {
        QTest::addColumn<QJsonValue>("cerrado");
        QTest::addColumn<bool>("vigente");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("sin clave, vigente") << QJsonValue(QJsonValue::Undefined) << true << true;
        QTest::newRow("sin clave, no vigente") << QJsonValue(QJsonValue::Undefined) << false << false;
        QTest::newRow("nulo, vigente") << QJsonValue(QJsonValue::Null) << true << true;
        QTest::newRow("cerrado sin ser vigente") << QJsonValue(true) << false << true;
        QTest::newRow("vigente y abierto") << QJsonValue(false) << true << false;
    }
    void cerradoDeArchivosAnteriores()
    {
        QFETCH(QJsonValue, cerrado);
        QFETCH(bool, vigente);
        QFETCH(bool, esperado);
        QJsonObject o{{"id", "A1B2C3D4-0000-4000-8000-0000000000B1"}, {"fecha", "2026-03-04T17:00:00Z"},
                      {"tomas", QJsonArray{}}, {"vigente", vigente}};
        if (!cerrado.isUndefined())
            o.insert("cerrado", cerrado);
        const auto b = Barrido::deJson(o);
        QCOMPARE(b.vigente, vigente);
        QCOMPARE(b.cerrado, esperado);
        const auto escrito = Barrido::aJson(b);
        QCOMPARE(escrito.value("cerrado"), QJsonValue(esperado));
        QVERIFY(Barrido::deJson(escrito) == b);
    }

    void barridoCompletoVuelveIgual()
    {
        Barrido b;
        b.fecha = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        b.tomas = {Toma::deJson(json(kToma)), Toma::deJson(json(kToma))};
        b.tomas[1].id = QUuid::createUuid();
        b.tomas[1].bocina = Bocina::Letra::b;
        b.vigente = false;
        b.cerrado = true;
        QVERIFY(idaYVuelta(b) == b);
        QCOMPARE(qHash(idaYVuelta(b)), qHash(b));
    }

    void fechasNuevasVuelvenIgualesYLasInvalidasNoSeEscriben()
    {
        const Barrido nuevo;
        QVERIFY(idaYVuelta(nuevo) == nuevo);
        const RuidoDeFondo ruido{QDateTime(), {40}, 20, RuidoDeFondo::Condicion::sinClima};
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, RuidoDeFondo::aJson(ruido));
    }

    void nivelesISO()
    {
        QCOMPARE(Json::todosLosCasos<NivelISO>(),
                 (std::vector{NivelISO::control, NivelISO::ingenieria, NivelISO::precision}));
        QCOMPARE(nombre(NivelISO::ingenieria), QStringLiteral("Ingeniería"));
        QCOMPARE(posicionesPropuestas(NivelISO::control), 1);
        QCOMPARE(posicionesPropuestas(NivelISO::ingenieria), 3);
        QCOMPARE(posicionesPropuestas(NivelISO::precision), 6);
    }

    void noEscribeNumerosNoFinitos()
    {
        auto t = Toma::deJson(json(kToma));
        t.t30[2] = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Toma::aJson(t));
        PlanDeMedicion p;
        p.altura = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, PlanDeMedicion::aJson(p));
    }
};

QTEST_GUILESS_MAIN(MedicionTest)
#include "tst_registros_de_medicion.moc"
