/*
 * Checks the airborne insulation predicted for a wall from its layers, band by band. Small
 * builders make panels, fillings and whole walls, either from catalogue entries or with chosen
 * masses, and the prediction is compared with the mass law, with fixed figures or with a second
 * prediction of a slightly changed wall. The catalogue itself and the JSON form of walls and
 * layers are tested as well.
 */
#include "Curvas.h"

#include "Dominio/Aislamiento/Prediccion.h"
#include "Dominio/Comun/Bandas.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

using namespace Prediccion;

namespace {

// Returns a copy of the first catalogue layer whose name begins with the text, so the catalogue
// order decides when several match. The copy keeps the catalogue id, which the JSON test relies
// on.
Capa preset(const char* comienzo)
{
    for (const auto& c : catalogo())
        if (c.nombre.startsWith(QString::fromUtf8(comienzo)))
            return c;
    qFatal("sin preset %s", comienzo);
}

// Without a modulus the panel has no stiffness and so no coincidence dip, which leaves the plain
// mass law. The braces fill the fields by position, so the order of members in Capa matters.
Capa panel(double masa, std::optional<double> modulo = std::nullopt, double espesor = 10)
{
    return {QUuid::createUuid(), QStringLiteral("panel"), Capa::Tipo::panel, espesor, masa, modulo, 0.01};
}

Capa entre(Capa::Tipo tipo, double espesor)
{
    return {QUuid::createUuid(), QStringLiteral("relleno"), tipo, espesor, 0, std::nullopt, 0};
}

Elemento elemento(std::vector<Capa> capas, bool desacoplados = true)
{
    return {QStringLiteral("muro"), std::move(capas), desacoplados};
}

// Each doubling of mass or frequency adds 6 dB: 25 kg/m² at 1000 Hz gives about 41 dB.
double leyDeMasa(double m, double f)
{
    return 20 * std::log10(m * f) - 47;
}

using Cifras = QList<QPair<int, double>>;  // band index, expected R

} // namespace

// The macro has to stand outside every namespace, with the type name written in full.
Q_DECLARE_METATYPE(Prediccion::Elemento)

class PrediccionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sinHojaNoHayPrediccion_data()
    {
        QTest::addColumn<Elemento>("muro");
        QTest::newRow("sin capas") << elemento({});
        // Fillings alone form no leaf, however many there are; the next row shows that panels need
        // mass to count.
        QTest::newRow("solo relleno") << elemento({preset("Lana mineral 90"), preset("Cámara"), preset("Bastidor metálico 64")});
        QTest::newRow("paneles sin masa") << elemento({panel(0, 2.5e9), entre(Capa::Tipo::camara, 50), panel(0)});
        // Layer values no wall has overflow the model: nothing rather than ±∞.
        QTest::newRow("masa desbordada") << elemento({panel(1e307)});
    }
    void sinHojaNoHayPrediccion()
    {
        QFETCH(Elemento, muro);
        // The function must be qualified: the new variable r is already in scope in its own
        // initialiser and would hide it.
        const auto r = Prediccion::r(muro);
        QCOMPARE(r.size(), std::size_t(21));
        QVERIFY(std::none_of(r.begin(), r.end(), [](const auto& v) { return v.has_value(); }));
    }

    void hojaSinRigidezSigueLaLeyDeMasa_data()
    {
        QTest::addColumn<Elemento>("muro");
        QTest::addColumn<double>("masa");
        QTest::newRow("un panel") << elemento({panel(25)}) << 25.0;
        // Panels that touch act as one leaf with their masses added, 10 + 15 = 25.
        QTest::newRow("dos paneles juntos son una hoja") << elemento({panel(10), panel(15)}) << 25.0;
        // A filling with a leaf on one side only encloses no cavity and adds nothing.
        QTest::newRow("relleno por fuera no cuenta") << elemento({entre(Capa::Tipo::camara, 20), panel(25), preset("Lana mineral 50")}) << 25.0;
    }
    void hojaSinRigidezSigueLaLeyDeMasa()
    {
        QFETCH(Elemento, muro);
        QFETCH(double, masa);
        const auto r = Prediccion::r(muro);
        for (int i = 0; i < 21; ++i)
            QVERIFY(std::fabs(*r[i] - leyDeMasa(masa, Tercios::centros[i])) < 1e-9);
    }

    // Band figures of gypsum build-ups (fc of one 12.7 mm board ≈ 2788 Hz).
    void yeso_data()
    {
        QTest::addColumn<Elemento>("muro");
        QTest::addColumn<Cifras>("cifras");
        const auto yeso = preset("Yeso 13");
        QTest::newRow("una placa") << elemento({yeso})
            << Cifras{{3, 13.340667}, {10, 27.320067}, {14, 35.278867},                 // mass law up to 1250 Hz
                      {15, 34.020467}, {16, 30.443526}, {17, 26.866585},                // towards the coincidence
                      {18, 26.701350}, {19, 29.807680}};                                // above it
        // At 50 and 100 Hz both boards move as one leaf of twice the mass, so 50 Hz here equals
        // 100 Hz for the single board.
        QTest::newRow("cámara vacía") << elemento({yeso, preset("Cámara"), yeso})
            << Cifras{{0, 13.340667}, {3, 19.361267}, {6, 29.722533}, {10, 53.598934}, {13, 71.660734}, {16, 66.887052}, {19, 65.615359}};
        // Among these bands the wool changes only 100 Hz, from 19.36 to 11.66 dB.
        QTest::newRow("con lana") << elemento({yeso, preset("Lana mineral 50"), yeso})
            << Cifras{{0, 13.340667}, {3, 11.660734}, {6, 29.722533}, {10, 53.598934}, {13, 71.660734}, {16, 66.887052}, {19, 65.615359}};
        // The deeper of stud and air sets the cavity depth; the two are not added. The gain of
        // 2.14 dB at 200 and 500 Hz is 20·log10(64/50).
        QTest::newRow("bastidor más hondo que la cámara") << elemento({yeso, preset("Bastidor metálico 64"), preset("Cámara"), yeso})
            << Cifras{{0, 13.340667}, {3, 19.361267}, {6, 31.866733}, {10, 55.743133}, {13, 72.681334}, {16, 66.887052}, {19, 65.615359}};
        // Coupled studs leave the bands up to 200 Hz as they were, but from 500 Hz on the curve
        // gains just 6 dB per octave.
        QTest::newRow("bastidores acoplados") << elemento({yeso, preset("Cámara"), yeso}, false)
            << Cifras{{0, 13.340667}, {3, 19.361267}, {6, 29.722533}, {10, 41.626973}, {13, 47.647573}, {16, 53.668173}, {19, 59.688773}};
    }
    void yeso()
    {
        QFETCH(Elemento, muro);
        QFETCH(Cifras, cifras);
        const auto r = Prediccion::r(muro);
        for (const auto& [banda, esperado] : cifras) {
            QVERIFY2(std::fabs(*r[banda] - esperado) < 1e-5,
                     qPrintable(QStringLiteral("%1 Hz: %2").arg(Tercios::centros[banda]).arg(*r[banda])));
        }
    }

    void acopladoNuncaEsMejor_data()
    {
        QTest::addColumn<Elemento>("muro");
        const auto yeso = preset("Yeso 13");
        QTest::newRow("yeso") << elemento({yeso, preset("Bastidor metálico 90"), preset("Lana mineral 90"), yeso});
        QTest::newRow("block y yeso") << elemento({preset("Block de concreto 12"), preset("Cámara"), yeso, preset("Yeso 16")});
        QTest::newRow("tres hojas") << elemento({preset("OSB"), preset("Cámara"), preset("MDF"), preset("Cámara"), preset("Vidrio")});
    }
    void acopladoNuncaEsMejor()
    {
        QFETCH(Elemento, muro);
        // One wall is predicted twice with nothing but this flag changed. Equality is allowed,
        // since coupling need not matter in the low bands.
        muro.bastidoresDesacoplados = true;
        const auto libre = Prediccion::r(muro);
        muro.bastidoresDesacoplados = false;
        const auto acoplado = Prediccion::r(muro);
        for (int i = 0; i < 21; ++i)
            QVERIFY(*acoplado[i] <= *libre[i]);
    }

    // Leaves touching through a layer of no thickness take the smallest depth, 1 mm.
    void cavidadMinima()
    {
        const auto yeso = preset("Yeso 13");
        const auto sinEspesor = Prediccion::r(elemento({yeso, entre(Capa::Tipo::camara, 0), yeso}));
        const auto unMilimetro = Prediccion::r(elemento({yeso, entre(Capa::Tipo::camara, 1), yeso}));
        QCOMPARE(sinEspesor, unMilimetro);
        // A depth of 2 mm must differ, otherwise the equality above would also hold if depth were
        // ignored.
        QVERIFY(sinEspesor != Prediccion::r(elemento({yeso, entre(Capa::Tipo::camara, 2), yeso})));
    }

    void catalogo()
    {
        const auto& c = Prediccion::catalogo();
        QCOMPARE(c.size(), std::size_t(14));
        // Returning the same object each time keeps references to its layers valid.
        QCOMPARE(&c, &Prediccion::catalogo());
        QCOMPARE(c.front().nombre, QStringLiteral("Yeso 13 mm"));
        QCOMPARE(c[4].nombre, QStringLiteral("Cámara de aire"));
        QCOMPARE(c.back().nombre, QStringLiteral("MDF 18 mm"));
        QSet<QUuid> ids;
        for (const auto& capa : c) {
            QVERIFY(!capa.id.isNull());
            ids.insert(capa.id);
            // Having a modulus is what sets panels apart from fillings in the catalogue, so it
            // must be present for panels and absent elsewhere.
            QCOMPARE(capa.moduloElastico.has_value(), capa.tipo == Capa::Tipo::panel);
        }
        QCOMPARE(ids.size(), 14);
    }

    void json()
    {
        const auto muro = elemento({preset("Yeso 13"), preset("Lana mineral 90"), preset("Bastidor metálico 90"), preset("Yeso 16")}, false);
        const auto o = Elemento::aJson(muro);
        const auto capas = o.value(QStringLiteral("capas")).toArray();
        QVERIFY(capas[0].toObject().contains(QStringLiteral("moduloElastico")));
        QVERIFY(!capas[1].toObject().contains(QStringLiteral("moduloElastico")));
        QCOMPARE(capas[2].toObject().value(QStringLiteral("tipo")).toString(), QStringLiteral("bastidor"));
        QCOMPARE(capas[0].toObject().value(QStringLiteral("id")).toString(), Json::textoDeUuid(preset("Yeso 13").id));
        const auto leido = Elemento::deJson(QJsonDocument::fromJson(QJsonDocument(o).toJson()).object());
        QCOMPARE(leido, muro);
        QCOMPARE(qHash(leido), qHash(muro));
        auto otro = muro;
        // The wool has no modulus. A modulus of zero is a different value from none, and the hash
        // has to tell them apart.
        otro.capas[1].moduloElastico = 0.0;
        QVERIFY(qHash(otro) != qHash(muro));

        auto sinBandera = o;
        // The flag has no default when read, so a wall without it is refused.
        sinBandera.remove(QStringLiteral("bastidoresDesacoplados"));
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Elemento::deJson(sinBandera));
        auto capa = capas[0].toObject();
        capa.insert(QStringLiteral("tipo"), QStringLiteral("losa"));
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Capa::deJson(capa));
        // Starts again from the intact layer, so that the missing loss factor is the only fault.
        capa = capas[0].toObject();
        capa.remove(QStringLiteral("perdida"));
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Capa::deJson(capa));
    }
};

QTEST_APPLESS_MAIN(PrediccionTest)
#include "tst_prediccion.moc"
