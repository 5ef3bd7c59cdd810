// A new quotation from a proposal: material items, frames, hardware, installation days,
// exclusions, and the total with VAT apart or included.

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Cotizacion.h"

#include <QTest>

#include <limits>

#include "Dominio/Proyecto/Version.h"

namespace {

// The default size is 1.2 by 0.6, that is 0.72 m², which matters only for materials priced by
// area. The chamber is in millimetres, and 0 means none.
Pieza pieza(Pieza::Tipo tipo, const char* material, double ancho = 1.2, double alto = 0.6, qint64 camara = 0)
{
    Pieza p;
    p.tipo = tipo;
    p.material = QString::fromUtf8(material);
    p.ancho = ancho;
    p.alto = alto;
    p.camaraMM = camara;
    return p;
}

Version version(std::vector<Pieza> piezas)
{
    Version v;
    v.nombre = QStringLiteral("Propuesta A");
    v.piezas = std::move(piezas);
    return v;
}

// Fixes all the inputs except version and margin: 3000 per installation day, 30 days of validity,
// VAT of 0.16 quoted apart. Four of the exclusions are known to the quotation and the last,
// Cortinas rojas, is not; exclusiones() depends on that mix.
Cotizacion cotizar(const Version& v, double margen = 0.18)
{
    return Cotizacion::desde(v, QStringLiteral("ACU-2026-014"), margen, 3000, 0.5, 30, 0.16, false,
                             {QStringLiteral("Obra eléctrica"), QStringLiteral("Pintura y acabados"),
                              QStringLiteral("Aislamiento entre cuartos"), QStringLiteral("Muebles y cortinas"),
                              QStringLiteral("Cortinas rojas")});
}

// The pointer goes into c.partidas, so the quotation has to stay alive and unchanged while it is
// used; the tests keep it in a local. With no item of that id the result is null, which
// trampasYNubesSinBastidor uses to check that frames are absent.
const Cotizacion::Partida* partida(const Cotizacion& c, const QString& id)
{
    for (const auto& p : c.partidas)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Keeps the order of the items, so a comparison with this list checks their sequence as well as
// which ones exist.
QStringList ids(const Cotizacion& c)
{
    QStringList lista;
    for (const auto& p : c.partidas)
        lista.append(p.id);
    return lista;
}

} // namespace

class PruebaCotizacion : public QObject {
    Q_OBJECT

private slots:
    // Quotations take names, prices and units from the static catalogue, so the price per m² set
    // in porMetroCuadrado must not outlive that function.
    void init()
    {
        Catalogo::fijarPreciosPropios({});
        Catalogo::fijarMaterialesPropios({});
    }

    // Even an empty proposal gives two items, hardware at 0 and one day of installation, while no
    // frame item appears.
    void sinPiezas()
    {
        const auto v = version({});
        const auto c = cotizar(v);
        QCOMPARE(ids(c), (QStringList{QStringLiteral("herrajes"), QStringLiteral("instalacion")}));
        QCOMPARE(c.partidas[0].concepto, QStringLiteral("Herrajes y anclaje"));
        QCOMPARE(c.partidas[0].unidad, QStringLiteral("lote"));
        QCOMPARE(c.partidas[0].unitario, 0.0);
        QCOMPARE(c.partidas[1].cantidad, 1.0);
        QCOMPARE(c.partidas[1].unidad, QStringLiteral("día"));
        // The margin of 0.18 is not applied to the day rate: it stays 3000 and does not become
        // 3540.
        QCOMPARE(c.partidas[1].unitario, 3000.0);
        QCOMPARE(c.version, v.id);
        QCOMPARE(c.folio, QStringLiteral("ACU-2026-014"));
        QVERIFY(!c.enviada && !c.moneda && !c.tipoDeCambio && !c.porEtapas);
        QCOMPARE(c.ivaIncluido, std::optional<bool>(false));
        QCOMPARE(c.vigenciaDias, qint64(30));
    }

    // One day covers up to seven pieces and a started group counts as a whole day: 7 gives 1, 8
    // gives 2, 14 gives 2 and 15 gives 3. The unit changes to the plural from two days on.
    void diasDeInstalacion_data()
    {
        QTest::addColumn<int>("piezas");
        QTest::addColumn<double>("dias");
        QTest::addColumn<QString>("unidad");
        QTest::newRow("1") << 1 << 1.0 << "día";
        QTest::newRow("7") << 7 << 1.0 << "día";
        QTest::newRow("8") << 8 << 2.0 << "días";
        QTest::newRow("14") << 14 << 2.0 << "días";
        QTest::newRow("15") << 15 << 3.0 << "días";
    }

    void diasDeInstalacion()
    {
        QFETCH(int, piezas);
        QFETCH(double, dias);
        QFETCH(QString, unidad);
        const auto c = cotizar(version(std::vector<Pieza>(piezas, pieza(Pieza::Tipo::trampa, "trampa"))));
        const auto* p = partida(c, QStringLiteral("instalacion"));
        QVERIFY(p);
        QCOMPARE(p->cantidad, dias);
        QCOMPARE(p->unidad, unidad);
        QCOMPARE(p->concepto, QStringLiteral("Instalación"));
    }

    // The price is multiplied by 1 + margin and rounded to a whole amount. The row without margin
    // shows 740 as the base of panel-50: 740 × 1.18 = 873.2 gives 873, and 740 × 1.25 gives 925.
    void preciosConMargen_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("margen");
        QTest::addColumn<double>("unitario");
        QTest::newRow("panel-50") << "panel-50" << 0.18 << 873.0;
        QTest::newRow("panel-100") << "panel-100" << 0.18 << 1392.0;
        QTest::newRow("difusor") << "difusor" << 0.18 << 4248.0;
        QTest::newRow("sin margen") << "panel-50" << 0.0 << 740.0;
        QTest::newRow("media unidad hacia arriba") << "panel-50" << 0.25 << 925.0;
    }

    void preciosConMargen()
    {
        QFETCH(QString, material);
        QFETCH(double, margen);
        QFETCH(double, unitario);
        // The helper takes a C string and the row holds a QString, so "x" only fills the place
        // until the next line sets the key.
        auto p = pieza(Pieza::Tipo::panel, "x");
        p.material = material;
        const auto c = cotizar(version({p}), margen);
        QCOMPARE(partida(c, material)->unitario, unitario);
        QCOMPARE(partida(c, material)->unidad, QStringLiteral("pzs"));
    }

    // Material items come first, ordered by key and not by piece, since the panels were added
    // before the diffuser; frames, hardware and installation follow in that order.
    void bastidoresYHerrajes()
    {
        std::vector<Pieza> piezas(3, pieza(Pieza::Tipo::panel, "panel-50"));
        piezas.push_back(pieza(Pieza::Tipo::difusor, "difusor"));
        piezas.push_back(pieza(Pieza::Tipo::trampa, "trampa"));
        const auto c = cotizar(version(piezas));
        QCOMPARE(ids(c), (QStringList{QStringLiteral("difusor"), QStringLiteral("panel-50"), QStringLiteral("trampa"),
                                      QStringLiteral("bastidor"), QStringLiteral("herrajes"),
                                      QStringLiteral("instalacion")}));
        const auto* bastidor = partida(c, QStringLiteral("bastidor"));
        // Frames are for the three panels and the diffuser; the trap gets none.
        QCOMPARE(bastidor->cantidad, 4.0);
        QCOMPARE(bastidor->unitario, 354.0);
        QCOMPARE(bastidor->concepto, QStringLiteral("Bastidores de pino"));
        // Hardware counts all five pieces, the trap too: 5 × 120 = 600, and 600 × 1.18 = 708.
        QCOMPARE(partida(c, QStringLiteral("herrajes"))->unitario, 708.0);
        QCOMPARE(partida(c, QStringLiteral("panel-50"))->cantidad, 3.0);
    }

    // With no panel or diffuser the frame item is left out altogether, not written with quantity
    // 0. Hardware is still charged for the three pieces.
    void trampasYNubesSinBastidor()
    {
        const auto c = cotizar(version({pieza(Pieza::Tipo::trampa, "trampa"), pieza(Pieza::Tipo::trampa, "trampa"),
                                        pieza(Pieza::Tipo::nube, "nube")}));
        QVERIFY(!partida(c, QStringLiteral("bastidor")));
        QCOMPARE(partida(c, QStringLiteral("herrajes"))->unitario, 425.0);  // 1.18 × 360 = 424.8
        QCOMPARE(partida(c, QStringLiteral("instalacion"))->cantidad, 1.0);
    }

    // Two pieces of one material share an item although only one has a chamber, and the concept
    // names the chamber of 50. A material without a price keeps its place at 0, and the concept
    // says why.
    void camaraYSinPrecio()
    {
        const auto c = cotizar(version({pieza(Pieza::Tipo::panel, "tablaroca-13", 1, 1, 50),
                                        pieza(Pieza::Tipo::panel, "tablaroca-13", 1, 1, 0)}));
        const auto* p = partida(c, QStringLiteral("tablaroca-13"));
        QCOMPARE(p->concepto, QStringLiteral("Tablaroca 13 mm · cámara 50 · sin precio en el catálogo"));
        QCOMPARE(p->unitario, 0.0);
        QCOMPARE(p->cantidad, 2.0);
    }

    // Pieces whose material is gone are not dropped: they are grouped by key and counted, at price
    // 0.
    void claveQueYaNoEsta()
    {
        const auto c = cotizar(version({pieza(Pieza::Tipo::panel, "propio-viejo"), pieza(Pieza::Tipo::panel, "propio-viejo")}));
        const auto* p = partida(c, QStringLiteral("propio-viejo"));
        QCOMPARE(p->concepto, QStringLiteral("«propio-viejo» · ya no está en el catálogo"));
        QCOMPARE(p->cantidad, 2.0);
        QCOMPARE(p->unidad, QStringLiteral("pzs"));
        QCOMPARE(p->unitario, 0.0);
    }

    // With a price per m² the quantity is the area, 3 × 1.2 × 0.6 = 2.16, and the margin goes on
    // the price of one square metre, 1000 × 1.18. The own price has to be stored before quoting,
    // because that is when the catalogue is read.
    void porMetroCuadrado()
    {
        Catalogo::fijarPreciosPropios(
            {{QStringLiteral("panel-100"), {1000, QStringLiteral("ene 2027"), {}, Material::UnidadDePrecio::m2}}});
        const auto v = version(std::vector<Pieza>(3, pieza(Pieza::Tipo::panel, "panel-100", 1.2, 0.6)));
        const auto c = cotizar(v);
        const auto* p = partida(c, QStringLiteral("panel-100"));
        QCOMPARE(p->cantidad, 2.16);
        QCOMPARE(p->unidad, QStringLiteral("m²"));
        QCOMPARE(p->unitario, 1180.0);
        QCOMPARE(Cotizacion::cantidades(v).at(QStringLiteral("panel-100")), 2.16);
    }

    void cantidadDeMaterial()
    {
        // This is a copy, so changing its unit below does not touch the catalogue.
        Material m = *Catalogo::material(QStringLiteral("panel-50"));
        QCOMPARE(m.cantidad({}), 0.0);
        m.unidad = Material::UnidadDePrecio::m2;
        QCOMPARE(m.cantidad({}), 0.0);
        // 0.5 × 0.25 is exactly 0.125 in binary, a true tie at two decimals, so it shows that
        // halves go up; rounding to even would give 0.12.
        QCOMPARE(m.cantidad({pieza(Pieza::Tipo::panel, "panel-50", 0.5, 0.25)}), 0.13);  // 0.125 → 0.13
        // Without a unit the pieces are counted and their size of 3 × 2 plays no part.
        m.unidad.reset();
        QCOMPARE(m.cantidad(std::vector<Pieza>(4, pieza(Pieza::Tipo::panel, "panel-50", 3, 2))), 4.0);
    }

    // The same grouping as the items, but for materials alone: two keys and no entry for frames,
    // hardware or installation. A key unknown to the catalogue is counted too.
    void cantidadesComoLasPartidas()
    {
        const auto v = version({pieza(Pieza::Tipo::panel, "panel-50"), pieza(Pieza::Tipo::panel, "no-existe"),
                                pieza(Pieza::Tipo::panel, "panel-50")});
        const auto cantidades = Cotizacion::cantidades(v);
        QCOMPARE(cantidades.size(), size_t(2));
        QCOMPARE(cantidades.at(QStringLiteral("panel-50")), 2.0);
        QCOMPARE(cantidades.at(QStringLiteral("no-existe")), 1.0);
    }

    // The result is a fixed set of five texts, each marked true if it was passed in. Clima y
    // ventilación was not passed and stays as false; Cortinas rojas is not in the set and is
    // dropped, although another text also speaks of curtains.
    void exclusiones()
    {
        const auto c = cotizar(version({}));
        QCOMPARE(c.exclusiones.size(), size_t(5));
        QVERIFY(c.exclusiones.at(QStringLiteral("Obra eléctrica")));
        QVERIFY(c.exclusiones.at(QStringLiteral("Muebles y cortinas")));
        QVERIFY(!c.exclusiones.at(QStringLiteral("Clima y ventilación")));
        QVERIFY(!c.exclusiones.count(QStringLiteral("Cortinas rojas")));
    }

    // The items add up to 2 × 354 + 3000 = 3708. With VAT apart the total is 3708 × 1.16 =
    // 4301.28; if nothing is said it counts as apart, and if included nothing is added.
    void total_data()
    {
        QTest::addColumn<int>("ivaIncluido");  // -1 absent
        QTest::addColumn<double>("total");
        QTest::newRow("aparte") << 0 << 4301.28;
        QTest::newRow("sin decir") << -1 << 4301.28;
        QTest::newRow("incluido") << 1 << 3708.0;
    }

    void total()
    {
        QFETCH(int, ivaIncluido);
        QFETCH(double, total);
        Cotizacion c;
        c.iva = 0.16;
        c.partidas = {{QStringLiteral("bastidor"), {}, 2, QStringLiteral("pzs"), 354, false, std::nullopt},
                      {QStringLiteral("instalacion"), {}, 1, QStringLiteral("día"), 3000, false, std::nullopt}};
        // For -1 the optional is left as the new quotation has it, absent, which is not the same
        // input as false.
        if (ivaIncluido >= 0)
            c.ivaIncluido = ivaIncluido == 1;
        QVERIFY(qAbs(c.total() - total) < 1e-9);
    }

    // A margin that is NaN works as 0, so panel-50 keeps its 740. The labour rate and the VAT are
    // bad here as well, and writing the quotation as JSON is what proves that none of them got
    // through.
    void entradasNoFinitasNoLleganALaCotizacion()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const auto c = Cotizacion::desde(version({pieza(Pieza::Tipo::panel, "panel-50")}), QStringLiteral("F"), nan,
                                         std::numeric_limits<double>::infinity(), nan, 30, nan, true, {});
        Cotizacion::aJson(c);  // would throw on a number that is not finite
        QCOMPARE(partida(c, QStringLiteral("panel-50"))->unitario, 740.0);
    }
};


QTEST_GUILESS_MAIN(PruebaCotizacion)
#include "tst_cotizacion.moc"
