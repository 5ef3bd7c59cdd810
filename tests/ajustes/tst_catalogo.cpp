// The catalogue: own prices over the factory rows, own materials, keys and price dates.

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Json/LecturaJson.h"

#include <QTest>

namespace {

// Builds the smallest own material the tests need: eight alfa values, as in the factory rows, a
// chamber of 30 mm, and the optional fields left unset so that a test can fill them in itself. It
// does not set propio here, yet materialPropioNoTapaLaFila expects that flag to be true once the
// material comes back from the catalogue.
Material propio(const QString& id, const QString& nombre)
{
    Material m;
    m.id = id;
    m.nombre = nombre;
    m.clase = Material::Clase::tratamiento;
    m.alfa = {0.1, 0.2, 0.4, 0.8, 0.9, 0.9, 0.9, 0.9};
    m.montaje = Montaje::camara(30);
    return m;
}

// The setters are static and what they store outlives a test function, so the three lists are
// emptied together. A price or material left behind would change the sizes, names and new keys
// that a later test expects.
void limpiar()
{
    Catalogo::fijarPreciosPropios({});
    Catalogo::fijarMaterialesPropios({});
    Catalogo::fijarProveedores({});
}

} // namespace

class PruebaCatalogo : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and also before each data row, so a row of
    // claveNueva does not see the own materials that the previous row stored.
    void init() { limpiar(); }

    void tablaDeFabrica()
    {
        const auto lista = Catalogo::fabrica();
        QCOMPARE(lista.size(), size_t(16));
        QCOMPARE(lista.front().id, QStringLiteral("tablaroca-13"));
        QCOMPARE(lista.back().id, QStringLiteral("membrana"));
        int conPrecio = 0;
        for (const auto& m : lista) {
            QCOMPARE(m.alfa.size(), size_t(8));
            QVERIFY(!m.propio);
            // has_value adds 0 or 1, so conPrecio ends as the number of priced rows: 6 of the 16.
            conPrecio += m.precio.has_value();
            // The comparison works both ways: a treatment row without a price fails, and so does a
            // priced row of another class.
            QCOMPARE(m.precio.has_value(), m.clase == Material::Clase::tratamiento);
        }
        QCOMPARE(conPrecio, 6);
        QCOMPARE(Catalogo::material(QStringLiteral("panel-100"))->montaje, Montaje::camara(50));
    }

    // An own price replaces only the price data of a factory row. Three cases go in at once: price
    // and date alone, price with supplier and unit, and a key that no row has.
    void precioPropioSobreLaFila()
    {
        // The values go in the order price, date, supplier, unit, and {} leaves an optional one
        // absent. The entry for no-existe must not create a row, which the size of 16 at the end
        // confirms.
        Catalogo::fijarPreciosPropios({{QStringLiteral("panel-50"), {800, QStringLiteral("ene 2027"), {}, {}}},
                                       {QStringLiteral("panel-100"),
                                        {950, QStringLiteral("ene 2027"), QStringLiteral("Fibras del Norte"),
                                         Material::UnidadDePrecio::m2}},
                                       {QStringLiteral("no-existe"), {1, QStringLiteral("ene 2027"), {}, {}}}});
        const auto p50 = *Catalogo::material(QStringLiteral("panel-50"));
        QCOMPARE(p50.precio, std::optional<double>(800));
        QCOMPARE(p50.fechaDelPrecio, std::optional<QString>(QStringLiteral("ene 2027")));
        QVERIFY(!p50.proveedor && !p50.unidad && !p50.propio);
        // Mounting and alfa still come from the factory row, since an own price carries neither.
        QCOMPARE(p50.montaje, Montaje::directo());
        QCOMPARE(p50.alfa.at(3), 0.95);
        const auto p100 = *Catalogo::material(QStringLiteral("panel-100"));
        QCOMPARE(p100.unidad, std::optional(Material::UnidadDePrecio::m2));
        // The filter has to see the supplier given in the own price of panel-100, so it must run
        // on the merged rows.
        QCOMPARE(Catalogo::materiales(QStringLiteral("Fibras del Norte")).size(), size_t(1));
        QCOMPARE(Catalogo::fabrica().size(), size_t(16));
    }

    // An own material with the key of a factory row is appended, not merged: 16 rows become 17 and
    // the own one comes last. Lookup by key still answers with the factory row, so the own one
    // cannot change what that key means.
    void materialPropioNoTapaLaFila()
    {
        Catalogo::fijarMaterialesPropios({propio(QStringLiteral("trampa"), QStringLiteral("Mi trampa"))});
        const auto lista = Catalogo::fabrica();
        QCOMPARE(lista.size(), size_t(17));
        QVERIFY(lista.back().propio);
        QCOMPARE(lista.back().nombre, QStringLiteral("Mi trampa"));
        QCOMPARE(Catalogo::material(QStringLiteral("trampa"))->nombre, QStringLiteral("Trampa de esquina 300"));
        QVERIFY(Catalogo::esDeFabrica(QStringLiteral("trampa")));
        QVERIFY(!Catalogo::esDeFabrica(QStringLiteral("propio-x")));
    }

    // A key without a material gives a text that quotes the key instead of an empty name. The
    // quotation tests expect this same text as the concept of an item.
    void nombreDeUnaClaveQueYaNoEsta()
    {
        QCOMPARE(Catalogo::nombre(QStringLiteral("propio-viejo")),
                 QStringLiteral("«propio-viejo» · ya no está en el catálogo"));
        QCOMPARE(Catalogo::nombre(QStringLiteral("vano")), QStringLiteral("Hueco sin puerta"));
    }

    // A new key is "propio-" plus the name in lower case, without accents, with runs of other
    // characters turned into one hyphen. If the key is taken, a number starting at 2 is added.
    void claveNueva_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("clave");
        QTest::newRow("acentos") << QStringLiteral("Panel Acústico") << QStringList{}
                                 << QStringLiteral("propio-panel-acustico");
        QTest::newRow("ya existe") << QStringLiteral("Panel Acústico")
                                   << QStringList{QStringLiteral("propio-panel-acustico")}
                                   << QStringLiteral("propio-panel-acustico-2");
        // The number goes on until a key is free: the plain key and "-2" are both taken here, so
        // the result ends in "-3".
        QTest::newRow("dos existen") << QStringLiteral("Panel Acústico")
                                     << QStringList{QStringLiteral("propio-panel-acustico"),
                                                    QStringLiteral("propio-panel-acustico-2")}
                                     << QStringLiteral("propio-panel-acustico-3");
        // Blanks at the ends leave no hyphen, and the blank, two hyphens and blank in the middle
        // become a single one.
        QTest::newRow("separadores") << QStringLiteral("  Nube -- 2 ") << QStringList{}
                                     << QStringLiteral("propio-nube-2");
        QTest::newRow("eñe y diéresis") << QStringLiteral("Año Pingüino") << QStringList{}
                                        << QStringLiteral("propio-ano-pinguino");
        // With no usable character only the prefix remains; the name is not refused.
        QTest::newRow("sin letras") << QStringLiteral("¿? ·") << QStringList{} << QStringLiteral("propio-");
        QTest::newRow("mayúsculas") << QStringLiteral("ÉSPUMA_100") << QStringList{}
                                    << QStringLiteral("propio-espuma-100");
        // The key goes into projects, whose texts have a cap: a name of any length gives a
        // short key, never with half of a character of two units.
        QTest::newRow("nombre de 4096") << QString(4096, u'a') << QStringList{} << QStringLiteral("propio-") + QString(57, u'a');
        // U+20000 lies outside the basic plane, so in a QString it takes two UTF-16 units, and a
        // cut by units could split it.
        const QString cjk = QString::fromUcs4(U"\U00020000");
        QString largo;
        for (int i = 0; i < 2048; ++i)
            largo += cjk;
        // The prefix has 7 units and 28 characters of two units add 56, 63 in all. One more would
        // give 65, over the 64 that the row of 4096 letters reaches (7 + 57), so the key stops one
        // unit short instead of keeping half a character.
        QString corta = QStringLiteral("propio-");
        for (int i = 0; i < 28; ++i)
            corta += cjk;
        QTest::newRow("nombre de 2048 letras de dos unidades") << largo << QStringList{} << corta;
        // The cut is made before the number is added: the base keeps its 64 units and "-2"
        // follows, 66 in all. Cutting afterwards would lose the number and give the taken key
        // again.
        QTest::newRow("nombre largo ya existe") << QString(4096, u'a') << QStringList{QStringLiteral("propio-") + QString(57, u'a')}
                                                << QStringLiteral("propio-") + QString(57, u'a') + QStringLiteral("-2");
    }

    // claveNueva receives only the name, so the existing keys reach it through the catalogue: each
    // becomes the id of an own material stored before the call.
    void claveNueva()
    {
        QFETCH(QString, nombre);
        QFETCH(QStringList, existentes);
        QFETCH(QString, clave);
        std::vector<Material> propios;
        for (const auto& e : existentes)
            propios.push_back(propio(e, e));
        Catalogo::fijarMaterialesPropios(propios);
        QCOMPARE(Catalogo::claveNueva(nombre), clave);
    }

    // Months are counted from year and month alone: from sep 2026 to March 2027 is 12 + 3 - 9 = 6,
    // on the 1st as on the 17th. Case and repeated blanks are tolerated; a longer month, a missing
    // or non-numeric year, or a trailing word gives no value.
    void mesesDe_data()
    {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QDate>("hoy");
        QTest::addColumn<int>("meses");  // -999: absent
        const QDate marzo(2027, 3, 17);
        QTest::newRow("sep 2026") << QStringLiteral("sep 2026") << marzo << 6;
        QTest::newRow("primer día") << QStringLiteral("sep 2026") << QDate(2027, 3, 1) << 6;
        QTest::newRow("mayúsculas") << QStringLiteral("SEP 2026") << marzo << 6;
        QTest::newRow("dos blancos") << QStringLiteral("sep  2026") << marzo << 6;
        QTest::newRow("sept") << QStringLiteral("sept 2026") << marzo << -999;
        QTest::newRow("sin año") << QStringLiteral("sep") << marzo << -999;
        QTest::newRow("de más") << QStringLiteral("sep 2026 x") << marzo << -999;
        QTest::newRow("año no numérico") << QStringLiteral("sep dos") << marzo << -999;
        // A date ahead of today gives a negative count, 3 - 12 = -9, which is a real result and
        // not the mark for absent.
        QTest::newRow("futuro") << QStringLiteral("dic 2027") << marzo << -9;
        QTest::newRow("mismo mes") << QStringLiteral("mar 2027") << marzo << 0;
    }

    void mesesDe()
    {
        QFETCH(QString, fecha);
        QFETCH(QDate, hoy);
        QFETCH(int, meses);
        const auto r = Catalogo::mesesDe(fecha, hoy);
        if (meses == -999)
            QVERIFY(!r);
        else
            QCOMPARE(r, std::optional<qint64>(meses));
    }

    void mesesDeNada() { QVERIFY(!Catalogo::mesesDe(std::nullopt, QDate(2027, 3, 1))); }

    // The day is dropped, and the text must be one that mesesDe can read back: a date written on 9
    // August and read on 30 August is 0 months old.
    void fechaDeHoy()
    {
        QCOMPARE(Catalogo::fechaDeHoy(QDate(2027, 1, 31)), QStringLiteral("ene 2027"));
        QCOMPARE(Catalogo::fechaDeHoy(QDate(2026, 12, 1)), QStringLiteral("dic 2026"));
        QCOMPARE(Catalogo::mesesDe(Catalogo::fechaDeHoy(QDate(2026, 8, 9)), QDate(2026, 8, 30)),
                 std::optional<qint64>(0));
        // QDate() is an invalid date, which gives an empty text and not a made-up month.
        QCOMPARE(Catalogo::fechaDeHoy(QDate()), QString());
    }

    // An absent date gives an empty text, and one that cannot be read is shown as it was written.
    // For a readable one only the start, the end and the lack of a period are checked, which
    // leaves room for the exact form of the month.
    void fechaVisible()
    {
        QCOMPARE(Catalogo::fechaVisible(std::nullopt), QString());
        QCOMPARE(Catalogo::fechaVisible(QStringLiteral("pronto")), QStringLiteral("pronto"));
        const auto visible = Catalogo::fechaVisible(QStringLiteral("sep 2026"));
        QVERIFY(visible.endsWith(QStringLiteral("2026")));
        QVERIFY(!visible.contains(QLatin1Char('.')));
        QVERIFY(visible.startsWith(QStringLiteral("sep")));
        // Runs with the own prices emptied by init, so the date quoted here is the one that goes
        // with the factory prices.
        QCOMPARE(Catalogo::fechaParaCotizar(), QStringLiteral("precios de ") + visible);
    }

    // Without a family of its own a material gets one worked out from its other data, as trampa
    // gets Poroso; a family set by hand goes first.
    void familiaVisible()
    {
        QCOMPARE(Catalogo::material(QStringLiteral("difusor"))->familiaVisible(), QStringLiteral("Difusor"));
        QCOMPARE(Catalogo::material(QStringLiteral("membrana"))->familiaVisible(), QStringLiteral("Membrana"));
        QCOMPARE(Catalogo::material(QStringLiteral("trampa"))->familiaVisible(), QStringLiteral("Poroso"));
        auto m = propio(QStringLiteral("propio-x"), QStringLiteral("X"));
        m.familia = QStringLiteral("Panel");
        QCOMPARE(m.familiaVisible(), QStringLiteral("Panel"));
    }

    void materialIdaYVuelta()
    {
        auto m = propio(QStringLiteral("propio-espuma"), QStringLiteral("Espuma"));
        QCOMPARE(Material::deJson(Material::aJson(m)), m);
        // Absent optional fields write no key, so six remain: the same six that materialIlegible
        // removes one by one.
        QCOMPARE(Material::aJson(m).keys().size(), 6);
        m.precio = 320;
        m.fechaDelPrecio = QStringLiteral("feb 2027");
        m.proveedor = QStringLiteral("Fibras");
        m.detalle = QStringLiteral("gris");
        m.familia = QStringLiteral("Espumas");
        m.espesorMM = 50;
        m.unidad = Material::UnidadDePrecio::pieza;
        const auto o = Material::aJson(m);
        QCOMPARE(o.value(QStringLiteral("unidad")).toString(), QStringLiteral("pieza"));
        // The seven optional fields set above add one key each: 6 + 7 = 13.
        QCOMPARE(o.keys().size(), 13);
        QCOMPARE(Material::deJson(o), m);
    }

    void materialIlegible_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QJsonValue>("valor");  // undefined: the key is removed
        for (const char* k : {"id", "nombre", "clase", "alfa", "montaje", "propio"})
            QTest::newRow(k) << QString::fromLatin1(k) << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("clase desconocida") << QStringLiteral("clase") << QJsonValue(QStringLiteral("madera"));
        QTest::newRow("unidad desconocida") << QStringLiteral("unidad") << QJsonValue(QStringLiteral("m3"));
        // A mounting names a single kind, so an object with both directo and camara is refused
        // rather than read as one of them.
        QTest::newRow("montaje doble")
            << QStringLiteral("montaje")
            << QJsonValue(QJsonObject{{QStringLiteral("directo"), QJsonObject{}},
                                      {QStringLiteral("camara"), QJsonObject{{QStringLiteral("mm"), 50}}}});
    }

    void materialIlegible()
    {
        QFETCH(QString, clave);
        QFETCH(QJsonValue, valor);
        // Starts from an object that reads well, so the one key removed or replaced is the only
        // possible cause of the exception.
        auto o = Material::aJson(propio(QStringLiteral("propio-x"), QStringLiteral("X")));
        if (valor.isUndefined())
            o.remove(clave);
        else
            o.insert(clave, valor);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Material::deJson(o));
    }

    void precioPropioYProveedorIdaYVuelta()
    {
        const Catalogo::PrecioPropio p{800, QStringLiteral("ene 2027"), QStringLiteral("Fibras"),
                                       Material::UnidadDePrecio::m2};
        QCOMPARE(Catalogo::PrecioPropio::deJson(Catalogo::PrecioPropio::aJson(p)), p);
        const Catalogo::PrecioPropio simple{800, QStringLiteral("ene 2027"), {}, {}};
        // QJsonObject returns its keys sorted, hence fecha before precio. Supplier and unit are
        // absent and write no key.
        QCOMPARE(Catalogo::PrecioPropio::aJson(simple).keys(), (QStringList{QStringLiteral("fecha"), QStringLiteral("precio")}));
        QCOMPARE(Catalogo::PrecioPropio::deJson(Catalogo::PrecioPropio::aJson(simple)), simple);

        // The last text is empty on purpose: it is still written, and the loop below requires its
        // key like the others.
        const Catalogo::Proveedor v{QUuid::createUuid(), QStringLiteral("Fibras"), QStringLiteral("Ana"),
                                    QStringLiteral("555"), QStringLiteral("a@b.mx"), QString()};
        QCOMPARE(Catalogo::Proveedor::deJson(Catalogo::Proveedor::aJson(v)), v);
        for (const auto& k : Catalogo::Proveedor::aJson(v).keys()) {
            auto o = Catalogo::Proveedor::aJson(v);
            o.remove(k);
            QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Catalogo::Proveedor::deJson(o));
        }
        // Only price and date are required; simple, above, was read without supplier or unit.
        for (const char* k : {"precio", "fecha"}) {
            auto o = Catalogo::PrecioPropio::aJson(p);
            o.remove(QLatin1String(k));
            QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Catalogo::PrecioPropio::deJson(o));
        }
    }
};

// The tests need no window, so this main creates no GUI application. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(PruebaCatalogo)
#include "tst_catalogo.moc"
