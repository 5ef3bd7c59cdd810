// JSON forms of the quotation, its items, the verification and the target.

#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Catalogo/RangoDeCotizacion.h"
#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Catalogo/Verificacion.h"
#include "Dominio/Json/LecturaJson.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Builds a quotation with the optional keys left unset. Its first item has no base price and its
// second has one, and the tests rely on that difference. The version is a new UUID at each call,
// so two results are not equal to each other; a round trip has to compare with the same object it
// wrote.
Cotizacion ejemplo()
{
    Cotizacion c;
    c.folio = QStringLiteral("ACU-2026-014");
    c.version = QUuid::createUuid();
    c.partidas = {
        {QStringLiteral("panel-50"), QStringLiteral("Panel 50 mm"), 6, QStringLiteral("pzs"), 873, false, std::nullopt},
        {QStringLiteral("instalacion"), QStringLiteral("Instalación"), 1, QStringLiteral("día"), 3000, true, 3000.0},
    };
    c.margen = 0.18;
    c.anticipo = 0.5;
    c.vigenciaDias = 30;
    c.iva = 0.16;
    c.exclusiones = {{QStringLiteral("Obra eléctrica"), true}, {QStringLiteral("Clima y ventilación"), false}};
    return c;
}

// Builds a verification of eight values per list. The second and eighth measured values are
// absent, and dentro is false at those same places, so a round trip must keep the gaps in
// position.
Verificacion verificacion()
{
    Verificacion v;
    v.fecha = QDateTime(QDate(2026, 9, 3), QTime(10, 15, 0), Qt::UTC);
    v.barrido = QUuid::createUuid();
    v.medido = {0.5, std::nullopt, 0.41, 0.4, 0.38, 0.37, 0.35, std::nullopt};
    v.prometido = {0.55, 0.5, 0.45, 0.4, 0.4, 0.38, 0.36, 0.35};
    v.dentro = {true, false, true, true, true, true, true, false};
    return v;
}

} // namespace

// Two kinds of test cover each record. A round trip writes a value, reads it back and compares the
// two, and a removal test takes one required key out of a good object and expects
// Json::ErrorDeLectura. The records are built by the two helpers above, or in place for the
// target.
class PruebaRegistrosDeCotizacion : public QObject {
    Q_OBJECT

private slots:
    void cotizacionIdaYVuelta_data()
    {
        QTest::addColumn<bool>("conOpcionales");
        QTest::newRow("sin opcionales") << false;
        QTest::newRow("con opcionales") << true;
    }

    void cotizacionIdaYVuelta()
    {
        QFETCH(bool, conOpcionales);
        auto c = ejemplo();
        if (conOpcionales) {
            c.enviada = QDateTime(QDate(2026, 10, 1), QTime(8, 0, 0), Qt::UTC);
            c.ivaIncluido = false;
            c.moneda = QStringLiteral("USD");
            c.tipoDeCambio = 0.055;
        }
        const auto o = Cotizacion::aJson(c);
        // The four optional keys are set together, so each must be in the object exactly when the
        // row asked for them; an unset one is left out.
        for (const char* k : {"enviada", "ivaIncluido", "moneda", "tipoDeCambio"})
            QCOMPARE(o.contains(QLatin1String(k)), conOpcionales);
        // An absent base price is also a missing key, unlike the absent measured values of a
        // verification, which are written as null to hold their place in the list.
        QVERIFY(!o.value(QStringLiteral("partidas")).toArray().at(0).toObject().contains(QStringLiteral("base")));
        QCOMPARE(o.value(QStringLiteral("version")).toString(), Json::textoDeUuid(c.version));
        QCOMPARE(Cotizacion::deJson(o), c);
    }

    void cotizacionSinClaveRequerida_data()
    {
        QTest::addColumn<QString>("clave");
        // porEtapas is required although ejemplo() leaves it at its default, so writing must put
        // it in the object even then.
        for (const char* k : {"folio", "version", "partidas", "margen", "anticipo", "vigenciaDias", "porEtapas", "iva",
                              "exclusiones"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void cotizacionSinClaveRequerida()
    {
        QFETCH(QString, clave);
        auto o = Cotizacion::aJson(ejemplo());
        o.remove(clave);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Cotizacion::deJson(o));
    }

    void partidaSinClaveRequerida_data()
    {
        QTest::addColumn<QString>("clave");
        for (const char* k : {"id", "concepto", "cantidad", "unidad", "unitario", "tocada"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void partidaSinClaveRequerida()
    {
        QFETCH(QString, clave);
        // The second item is the one with a base price. base is checked as present but is not
        // among the required keys, since the first item is read back without it.
        auto o = Cotizacion::Partida::aJson(ejemplo().partidas.at(1));
        QVERIFY(o.contains(QStringLiteral("base")));
        o.remove(clave);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Cotizacion::Partida::deJson(o));
    }

    void exclusionQueNoEsLogicaNoSeLee()
    {
        auto o = Cotizacion::aJson(ejemplo());
        // The exclusion's value is the number 1, which must not pass for true.
        o.insert(QStringLiteral("exclusiones"), QJsonObject{{QStringLiteral("Pintura y acabados"), 1}});
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Cotizacion::deJson(o));
    }

    // A figure no job has is refused on reading, with the key that holds it; what the
    // program itself can store is read back.
    void valorQueNingunTrabajoTieneNoSeLee_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("leida");
        QTest::newRow("precio unitario 1e308") << "unitario" << 1e308 << false;
        QTest::newRow("precio unitario 1e15") << "unitario" << 1e15 << false;
        QTest::newRow("precio unitario negativo") << "unitario" << -3.0 << false;
        // This row is read and 1e15 above is refused, so the upper limit for a unit price has to
        // lie from 3e11 up to below 1e15.
        QTest::newRow("precio con margen y en otra moneda") << "unitario" << 3e11 << true;
        QTest::newRow("precio base 1e308") << "base" << 1e308 << false;
        QTest::newRow("cantidad 1e308") << "cantidad" << 1e308 << false;
        QTest::newRow("cantidad negativa") << "cantidad" << -3.0 << false;
        QTest::newRow("cantidad de una obra grande") << "cantidad" << 250000.0 << true;
        QTest::newRow("iva 1e308") << "iva" << 1e308 << false;
        QTest::newRow("iva negativo") << "iva" << -0.16 << false;
        QTest::newRow("anticipo de más") << "anticipo" << 1.5 << false;
        QTest::newRow("margen 1e15") << "margen" << 1e15 << false;
        QTest::newRow("vigencia de mil años") << "vigenciaDias" << 365000.0 << false;
        QTest::newRow("tipo de cambio 1e308") << "tipoDeCambio" << 1e308 << false;
        QTest::newRow("tipo de cambio cero") << "tipoDeCambio" << 0.0 << false;
    }

    // Puts one figure into an otherwise good quotation and reads it. An accepted figure must also
    // leave the result inside Rangos; a refused one must raise an error whose text names the key
    // between « and ».
    void valorQueNingunTrabajoTieneNoSeLee()
    {
        QFETCH(QString, clave);
        QFETCH(double, valor);
        QFETCH(bool, leida);
        auto c = ejemplo();
        c.tipoDeCambio = 1;
        auto o = Cotizacion::aJson(c);
        if (clave == QLatin1String("unitario") || clave == QLatin1String("base") || clave == QLatin1String("cantidad")) {
            QJsonArray partidas = o.value(QStringLiteral("partidas")).toArray();
            // Qt's toArray and toObject return copies, so the changed item has to go back into the
            // array and the array back into the quotation. The second item is used because it
            // already holds all three keys, base included.
            QJsonObject segunda = partidas.at(1).toObject();
            segunda.insert(clave, valor);
            partidas[1] = segunda;
            o.insert(QStringLiteral("partidas"), partidas);
        } else {
            o.insert(clave, valor);
        }
        if (leida) {
            QVERIFY(!Rangos::fueraDeRango(Cotizacion::deJson(o)));
            return;
        }
        try {
            Cotizacion::deJson(o);
            // Reached only when the reading raised nothing, which is the failure this row looks
            // for.
            QFAIL("read");
        } catch (const Json::ErrorDeLectura& e) {
            QVERIFY2(e.motivo.contains(QStringLiteral("«") + clave + QStringLiteral("»")), qPrintable(e.motivo));
            QVERIFY2(e.motivo.startsWith(QStringLiteral("La cotización tiene un valor")), qPrintable(e.motivo));
        }
    }

    void precioNoFinitoNoSeEscribe()
    {
        auto c = ejemplo();
        // JSON has no form for NaN, so the refusal has to come on writing, before the value could
        // turn into something else.
        c.partidas[0].unitario = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Cotizacion::aJson(c));
    }

    void verificacionIdaYVuelta()
    {
        const auto v = verificacion();
        const auto o = Verificacion::aJson(v);
        QVERIFY(o.value(QStringLiteral("medido")).toArray().at(1).isNull());
        QCOMPARE(Verificacion::deJson(o), v);
    }

    void verificacionSinClaveRequerida_data()
    {
        QTest::addColumn<QString>("clave");
        // cerrado is required too, although verificacion() does not set it.
        for (const char* k : {"fecha", "barrido", "medido", "prometido", "dentro", "cerrado"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void verificacionSinClaveRequerida()
    {
        QFETCH(QString, clave);
        auto o = Verificacion::aJson(verificacion());
        o.remove(clave);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Verificacion::deJson(o));
    }

    void objetivoIdaYVuelta()
    {
        const Objetivo o{1.2, 0.15, 25, QStringLiteral("práctica")};
        QCOMPARE(Objetivo::deJson(Objetivo::aJson(o)), o);
    }

    void objetivoExigeSusCuatroClaves_data()
    {
        QTest::addColumn<QString>("clave");
        for (const char* k : {"t", "tolerancia", "nc", "referencia"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }

    void objetivoExigeSusCuatroClaves()
    {
        QFETCH(QString, clave);
        // The target is written first and cut afterwards, so the missing key is the only thing
        // wrong with the object.
        auto o = Objetivo::aJson({0.6, 0.1, 30, QStringLiteral("DIN 18041")});
        o.remove(clave);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Objetivo::deJson(o));
    }

    void ncFraccionarioNoSeLee()
    {
        auto o = Objetivo::aJson({0.6, 0.1, 30, QStringLiteral("DIN 18041")});
        // nc is a whole number: 30.5 has to be refused, not cut to 30.
        o.insert(QStringLiteral("nc"), 30.5);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Objetivo::deJson(o));
    }
};

QTEST_GUILESS_MAIN(PruebaRegistrosDeCotizacion)
#include "tst_registros_de_cotizacion.moc"
