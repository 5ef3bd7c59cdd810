// The quotation of the quoted proposal: folio and its counter, currency conversion and
// stored rates, drift from the proposal, rebuild and the sent mark.

#include "Entorno.h"

#include "Dominio/Comun/Formato.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QDate>
#include <QTest>

namespace {

// Tests the quotation that a facade derives from a version with pieces. Reading it yields a draft;
// the first edit stores that draft in the project and takes one number from the folio counter, and
// later edits work on the stored copy. The counter, the prefix and the remembered exchange rates
// live in the shared Ajustes and outlast each test. Qt Test runs the slots in the order they are
// declared, and the order matters: the tests that expect the approximate dollar rate must come
// before a different one is remembered.
Proyecto conPropuesta()
{
    Proyecto p = Entorno::proyecto(QStringLiteral("Estudio"));
    Version v;
    // The rebuild notice in desfaseYRehacer says just "v2". This is the only version in the list,
    // so that label comes from the start of this name and not from its index.
    v.nombre = QStringLiteral("v2 · con paneles");
    // Pieces are required: sinPiezasNoHayCotizacion clears them and no quotation is offered.
    v.piezas = {Entorno::panel(0.5), Entorno::panel(2.0)};
    p.versiones = {v};
    return p;
}

// The counter holds the number the next quotation will take, not the last one used: at 7, the next
// folio ends in 007.
qint64 contador()
{
    return Ajustes::compartidos().d().siguienteFolio;
}

// The value stays in the shared settings after the test ends. A test that needs a known number
// sets it here; the others compare with a value read beforehand.
void ponerContador(qint64 n)
{
    Ajustes::compartidos().asignar(&Ajustes::Datos::siguienteFolio, n);
}

} // namespace

class PruebaCotizacion : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        Ajustes::compartidos().asignar(&Ajustes::Datos::prefijoDeFolio, QStringLiteral("ACU"));
    }

    void folio_data()
    {
        QTest::addColumn<qint64>("siguiente");
        QTest::addColumn<QString>("numero");
        // Numbers are padded with zeros to three digits; the next row shows that longer ones are
        // kept whole.
        QTest::newRow("relleno") << qint64(7) << QStringLiteral("007");
        QTest::newRow("largo") << qint64(1234) << QStringLiteral("1234");
    }

    void folio()
    {
        QFETCH(qint64, siguiente);
        QFETCH(QString, numero);
        ponerContador(siguiente);
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        const auto c = e.cotizacion();
        QVERIFY(c);
        QCOMPARE(c->folio, QStringLiteral("ACU-%1-%2").arg(QDate::currentDate().year()).arg(numero));
        QCOMPARE(c->moneda, std::optional<QString>(Formato::moneda()));
        // In the catalogue currency the rate is exactly 1, so prices stand as they are.
        QCOMPARE(c->tipoDeCambio, std::optional<double>(1));
        // Reading the quotation must not store it, or merely looking at it would change the
        // project.
        QVERIFY(!e.proyecto()->cotizacion);
    }

    void laPrimeraEdicionConsumeUnSoloNumero()
    {
        ponerContador(20);
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        const QString folio = e.cotizacion()->folio;
        // The folio was already shown to the caller, yet the counter is still 20: a draft only
        // announces its number.
        QCOMPARE(contador(), qint64(20));
        e.cambiarCotizacion([](Cotizacion& c) { c.porEtapas = true; });
        QCOMPARE(contador(), qint64(21));
        e.cambiarCotizacion([](Cotizacion& c) { c.anticipo = 0.3; });
        // The first edit moved the counter from 20 to 21. The second finds a stored quotation, so
        // it takes no new number and the folio stays the one the draft announced.
        QCOMPARE(contador(), qint64(21));
        QVERIFY(e.proyecto()->cotizacion);
        QCOMPARE(e.proyecto()->cotizacion->folio, folio);
        QVERIFY(e.proyecto()->cotizacion->porEtapas);
        QVERIFY(e.activo()->sucio);
    }

    void sinPiezasNoHayCotizacion()
    {
        Proyecto p = conPropuesta();
        p.versiones.front().piezas.clear();
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QVERIFY(!e.cotizacion());
        bool llamada = false;
        // With no pieces there is nothing to edit, so the callback must not run at all.
        e.cambiarCotizacion([&](Cotizacion&) { llamada = true; });
        QVERIFY(!llamada);
    }

    void tipoAproximado_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("a");
        QTest::addColumn<double>("tipo");
        QTest::newRow("MXN→USD") << "MXN" << "USD" << 0.055;
        // The inverse of 0.055 is 18.181818..., and the expected value is that figure rounded to
        // four decimals. QCOMPARE is too strict on doubles to accept the unrounded one.
        QTest::newRow("USD→MXN") << "USD" << "MXN" << 18.1818;
        // An unknown currency falls back to 1, which leaves amounts unchanged.
        QTest::newRow("desconocida") << "XYZ" << "MXN" << 1.0;
    }

    void tipoAproximado()
    {
        QFETCH(QString, de);
        QFETCH(QString, a);
        QFETCH(double, tipo);
        QCOMPARE(EstudioFacade::tipoAproximado(de, a), tipo);
    }

    // Expects 0.055 for dollars, so it has to run before elTipoDeCambioSeRecuerda leaves 0.06 in
    // the shared settings.
    void idaYVueltaDeMonedaVuelveAlCatalogo()
    {
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        const Cotizacion original = *e.cotizacion();
        e.cambiarMonedaDeCotizacion(QStringLiteral("USD"));
        Cotizacion c = *e.proyecto()->cotizacion;
        QCOMPARE(c.moneda, std::optional<QString>(QStringLiteral("USD")));
        for (size_t i = 0; i < c.partidas.size(); ++i) {
            // base keeps the catalogue price while unitario holds the converted one, rounded to a
            // whole unit. A price of 1010 gives 55.55, stored as 56, with base still 1010.
            QCOMPARE(c.partidas[i].base, std::optional<double>(original.partidas[i].unitario));
            QCOMPARE(c.partidas[i].unitario, std::round(0.055 * original.partidas[i].unitario));
        }
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Cotización en USD"));
        QCOMPARE(e.avisos().back().cuerpo,
                 QStringLiteral("Con 1 %1 = 0.0550 USD. Revisa el tipo de cambio del día.").arg(Formato::moneda()));
        // A second foreign currency comes in between on purpose. Going back must use base: turning
        // a rounded 56 dollars back at 0.055 would give about 1018 instead of 1010.
        e.cambiarMonedaDeCotizacion(QStringLiteral("EUR"));
        e.cambiarMonedaDeCotizacion(Formato::moneda());
        c = *e.proyecto()->cotizacion;
        for (size_t i = 0; i < c.partidas.size(); ++i)
            QCOMPARE(c.partidas[i].unitario, original.partidas[i].unitario);
        QCOMPARE(e.avisos().back().cuerpo, QStringLiteral("De vuelta a la moneda del catálogo."));
    }

    void elTipoDeCambioSeRecuerda()
    {
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        e.cambiarTipoDeCambio(0.06);  // still in the catalogue currency: nothing
        QVERIFY(!e.proyecto()->cotizacion);
        e.cambiarMonedaDeCotizacion(QStringLiteral("USD"));
        // A negative rate is ignored and the one in use stays.
        e.cambiarTipoDeCambio(-1);
        QCOMPARE(e.proyecto()->cotizacion->tipoDeCambio, std::optional<double>(0.055));
        e.cambiarTipoDeCambio(0.06);
        const Cotizacion c = *e.proyecto()->cotizacion;
        QCOMPARE(c.tipoDeCambio, std::optional<double>(0.06));
        // A new rate is applied to base, not to the price already converted, so rounding does not
        // build up.
        QCOMPARE(c.partidas.front().unitario, std::round(0.06 * *c.partidas.front().base));
        const auto& tipos = Ajustes::compartidos().d().tiposDeCambio;
        // The key joins the catalogue currency and the target with an arrow, so each direction has
        // its own entry.
        QCOMPARE(tipos.at(Formato::moneda() + QStringLiteral("→USD")), 0.06);

        // A second facade with a fresh quotation starts at 0.06 and not at the approximate 0.055,
        // since the rate is remembered in the shared settings and not in the project.
        EstudioFacade otro;
        otro.abrir(conPropuesta(), std::nullopt);
        otro.cambiarMonedaDeCotizacion(QStringLiteral("USD"));
        QCOMPARE(otro.proyecto()->cotizacion->tipoDeCambio, std::optional<double>(0.06));
    }

    void desfaseYRehacer()
    {
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        QVERIFY(!e.cotizacionDesfasada());
        e.cambiarMonedaDeCotizacion(QStringLiteral("EUR"));
        e.cambiarCotizacion([](Cotizacion& c) {
            c.partidas.front().unitario = 1;
            c.partidas.front().tocada = true;
            c.enviada = QDateTime::currentDateTimeUtc();
        });
        // Changing a price by hand, the currency or the sent mark is not drift; only a change in
        // the quoted proposal is, as the added panel below shows.
        QVERIFY(!e.cotizacionDesfasada());
        // Read after the first edit has taken its number, so any later increase would come from
        // the rebuild.
        const qint64 antes = contador();
        const QString folio = e.proyecto()->cotizacion->folio;

        Proyecto p = *e.proyecto();
        p.versiones.front().piezas.push_back(Entorno::panel(3.5));
        // The changed copy still carries the stored quotation, so the facade now holds a proposal
        // with three panels and a quotation made for two.
        e.ponerActivo(EstudioFacade::Abierto{p, std::nullopt, true});
        QVERIFY(e.cotizacionDesfasada());

        // Rebuilding keeps the folio, the currency and the counter, but drops the sent mark and
        // the hand-set price. The first line goes from 1 back to its base times 0.05, rounded.
        e.rehacerCotizacion();
        QVERIFY(!e.cotizacionDesfasada());
        const Cotizacion c = *e.proyecto()->cotizacion;
        QCOMPARE(c.folio, folio);
        QVERIFY(!c.enviada);
        QCOMPARE(c.moneda, std::optional<QString>(QStringLiteral("EUR")));
        QVERIFY(!c.partidas.front().tocada);
        QCOMPARE(c.partidas.front().unitario, std::round(0.05 * *c.partidas.front().base));
        QCOMPARE(contador(), antes);
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Cotización rehecha desde la v2"));
    }

    void vigenciaYAnticipo_data()
    {
        QTest::addColumn<double>("dias");
        QTest::addColumn<qint64>("vigencia");
        QTest::addColumn<double>("porcentaje");
        QTest::addColumn<double>("anticipo");
        // Validity is held between 1 and 365 days and the advance between 0 and 100 percent,
        // stored as a fraction: 0 days becomes 1 and -5 percent becomes 0.
        QTest::newRow("cero") << 0.0 << qint64(1) << -5.0 << 0.0;
        QTest::newRow("de más") << 400.0 << qint64(365) << 130.0 << 1.0;
        // Part days are cut off, not rounded: 30.7 gives 30. The 35 percent is stored as 0.35.
        QTest::newRow("fracción") << 30.7 << qint64(30) << 35.0 << 0.35;
    }

    void vigenciaYAnticipo()
    {
        QFETCH(double, dias);
        QFETCH(qint64, vigencia);
        QFETCH(double, porcentaje);
        QFETCH(double, anticipo);
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        e.cambiarVigencia(dias);
        e.cambiarAnticipo(porcentaje);
        QCOMPARE(e.proyecto()->cotizacion->vigenciaDias, vigencia);
        QCOMPARE(e.proyecto()->cotizacion->anticipo, anticipo);
        // What is not a number changes nothing.
        e.cambiarVigencia(std::nan(""));
        e.cambiarAnticipo(std::nan(""));
        e.cambiarMargenDeCotizacion(std::numeric_limits<double>::infinity());
        e.agregarPartida(QStringLiteral("x"), 1, QString(), std::nan(""));
        QCOMPARE(e.proyecto()->cotizacion->vigenciaDias, vigencia);
        QCOMPARE(e.proyecto()->cotizacion->anticipo, anticipo);
    }

    void elMargenMueveSoloLoQueNoSeToco()
    {
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        // Sets up round figures: at a margin of 0.3, a price of 1300 is a cost of 1000, so a
        // margin of 0.4 must give 1400.
        e.cambiarCotizacion([](Cotizacion& c) {
            c.margen = 0.3;
            for (Cotizacion::Partida& p : c.partidas)
                p.unitario = 1300;
            c.partidas.front().tocada = true;
            c.partidas.back().base = 1300;
        });
        const qint64 antes = contador();
        e.cambiarMargenDeCotizacion(40);
        const Cotizacion& c = *e.proyecto()->cotizacion;
        QCOMPARE(c.margen, 0.4);
        // One line is touched and one is the installation, so at least three are needed for some
        // line to move.
        QVERIFY(c.partidas.size() >= 3);
        for (const Cotizacion::Partida& p : c.partidas) {
            const bool fija = p.tocada || p.id == QStringLiteral("instalacion");
            QCOMPARE(p.unitario, fija ? 1300.0 : 1400.0);
            if (!fija)
                QVERIFY(!p.base);
        }
        // Makes sure that the installation line is really there, so the loop above did test that
        // its price stays fixed.
        QVERIFY(std::any_of(c.partidas.begin(), c.partidas.end(), [](const auto& p) { return p.id == QStringLiteral("instalacion"); }));
        QCOMPARE(contador(), antes);
    }

    void exclusionesYPartidasPropias()
    {
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        const QString texto = e.cotizacion()->exclusiones.begin()->first;
        const bool antes = e.cotizacion()->exclusiones.begin()->second;
        // The call takes the value now shown and stores its opposite. Here that is also the first
        // edit, so the draft gets stored.
        e.alternarExclusion(texto, antes);
        QCOMPARE(e.proyecto()->cotizacion->exclusiones.at(texto), !antes);
        e.agregarExclusion(QStringLiteral("Pintura"));
        QCOMPARE(e.proyecto()->cotizacion->exclusiones.at(QStringLiteral("Pintura")), true);
        e.cambiarPorEtapas(true);
        QVERIFY(e.proyecto()->cotizacion->porEtapas);

        e.agregarPartida(QStringLiteral("Flete"), 2, QString(), 450);
        const Cotizacion::Partida propia = e.proyecto()->cotizacion->partidas.back();
        QVERIFY(propia.id.startsWith(QStringLiteral("propia-")));
        // The prefix "propia-" has 7 characters and is followed by 8 more, which makes 15.
        QCOMPARE(propia.id.size(), 15);
        // An empty unit falls back to "pza".
        QCOMPARE(propia.unidad, QStringLiteral("pza"));
        QCOMPARE(propia.cantidad, 2.0);
        QCOMPARE(propia.unitario, 450.0);
        // An added line counts as touched, so a later change of margin leaves its price alone.
        QVERIFY(propia.tocada);
        QVERIFY(!propia.base);
    }

    void marcarEnviadaAnotaElFolio()
    {
        EstudioFacade e;
        e.abrir(conPropuesta(), std::nullopt);
        const QString folio = e.cotizacion()->folio;
        const qint64 antes = contador();
        e.marcarEnviada();
        QVERIFY(e.proyecto()->cotizacion->enviada);
        // Nothing was edited before, so marking it as sent is what stores the quotation and takes
        // the number. The folio is still the one the draft announced.
        QCOMPARE(contador(), antes + 1);
        const EventoDelHistorial& ultimo = e.proyecto()->historial.back();
        QCOMPARE(ultimo.titulo, QStringLiteral("Cotización mandada · ") + folio);
        // The total is written in the quotation's own currency, not always in that of the
        // catalogue.
        QCOMPARE(ultimo.detalle, Formato::pesos(e.proyecto()->cotizacion->total(), e.proyecto()->cotizacion->moneda));
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Cotización %1 marcada como mandada").arg(folio));
    }
};

QTEST_GUILESS_MAIN(PruebaCotizacion)
#include "tst_estudio_cotizacion.moc"
