// What a proposal promises through the study model: prediction from the sweep set in
// analysis, bands in target, coverage and cost, the coverage brake and the design
// view's status-bar row.

#include "Diseno.h"
#include "Entorno.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QTest>

#include <cmath>

using SalidaDelFreno = FrenoDeCobertura::Salida::Que::Caso;

namespace {

// Sabine's constant in metric units, T = 0.161 · V / A, with V in m³ and A in m². objetivoPara
// solves this relation backwards to build targets.
constexpr double sabine = 0.161;

// Builds one of the user's own treatment materials. Without a unit the price counts per piece:
// "propio-pieza" at 100 costs 300 for three panels in costoPorMaterial, while the same price per
// m² costs 216.
Material propio(const QString& clave, std::vector<double> alfa, std::optional<double> precio,
                std::optional<Material::UnidadDePrecio> unidad = std::nullopt)
{
    Material m;
    m.id = clave;
    m.nombre = clave;
    m.clase = Material::Clase::tratamiento;
    m.alfa = std::move(alfa);
    m.precio = precio;
    m.unidad = unidad;
    m.propio = true;
    return m;
}

// A 5 × 4 × 3 m concrete room measured at `t` s in every band, with its target time.
Proyecto medida(double t, std::optional<double> objetivo = std::nullopt)
{
    // The target may stay empty here because objetivoPara needs the finished room: several tests
    // build the project first and then set objetivoPropio from its recinto().
    Proyecto p = Diseno::sala(5, 4, 3);
    p.barridos = {Diseno::barrido(QDateTime::currentDateTimeUtc(), true, {Diseno::toma(1, Diseno::parejo(t))})};
    p.objetivoPropio = objetivo;
    return p;
}

// The target time whose need is exactly `cobertura` for a room measured at `medido` s,
// treated with a material absorbing 1.0 over faces absorbing 0.02.
double objetivoPara(const Recinto& r, double medido, double cobertura)
{
    // Sabine gives the absorption the room already has, 0.161 · V / medido, and the treatment adds
    // 0.98 (1.0 − 0.02) per covered m². For the 60 m³ room at 1.2 s and 60 % coverage: 9.66 / 1.2
    // = 8.05 m², plus 0.6 · 0.98 · 74 = 43.51 m², so the target is 9.66 / 51.56 ≈ 0.187 s. The
    // floor is left out of the sum, because coverage is a share of walls and ceiling.
    const double v = Acustica::volumen(r);
    double s = 0;
    for (const Cara& c : r.caras)
        if (c.tipo != Cara::Tipo::piso)
            s += Acustica::areaNeta(c, r);
    return sabine * v / (sabine * v / medido + cobertura * 0.98 * s);
}

// Looks an exit up by its case, so that a test need not know its place in the list. Empty means
// the brake does not offer that exit, which callers check before reading it.
std::optional<FrenoDeCobertura::Salida> salida(const FrenoDeCobertura& f, SalidaDelFreno que)
{
    for (const auto& s : f.salidas)
        if (s.que.caso == que)
            return s;
    return std::nullopt;
}

} // namespace

// The tests share the process-wide settings, so init() puts back what they change. The temporary
// folder lives as long as the object and holds the package that aflojarElObjetivo writes.
class PruebaTratamientoEnElEstudio : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        // The folder has to exist before the environment is prepared on it. The currency is fixed
        // because the cost row is compared with text that ends in "MXN".
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        Formato::ponerMoneda(QStringLiteral("MXN"));
    }

    void init()
    {
        // Qt Test runs init() before each test function and each of its data rows. Two tests turn
        // this setting off, and without the reset the rows that follow would count bands below the
        // Schroeder frequency.
        Ajustes::compartidos().asignar(&Ajustes::Datos::noPrometerBajoSchroeder, true);
        // The materials with eight bands absorb 1.0 throughout, which makes the expected coverage
        // simple arithmetic; they differ in price and unit. "propio-corto" has three bands, for
        // the test of incomplete lists.
        Ajustes::compartidos().asignar(&Ajustes::Datos::materialesPropios, std::vector<Material>{
            propio(QStringLiteral("propio-m2"), std::vector<double>(8, 1.0), 100, Material::UnidadDePrecio::m2),
            propio(QStringLiteral("propio-pieza"), std::vector<double>(8, 1.0), 100),
            propio(QStringLiteral("propio-360"), std::vector<double>(8, 1.0), 360),
            propio(QStringLiteral("propio-360-m2"), std::vector<double>(8, 1.0), 360, Material::UnidadDePrecio::m2),
            propio(QStringLiteral("propio-sin-precio"), std::vector<double>(8, 1.0), std::nullopt),
            propio(QStringLiteral("propio-corto"), {0.2, 0.6, 0.95}, 360),
        });
    }

    // Two sweeps with different times, 1.2 s and 2.0 s, show which one the prediction starts from:
    // 1.2 s after opening, then 2.0 s once the older sweep is chosen. The expected values come
    // from calling Acustica::prediccion directly with the same room and pieces.
    void prediccionDelBarridoEnAnalisis()
    {
        Proyecto p = medida(1.2);
        const Barrido viejo = Diseno::barrido(QDateTime::currentDateTimeUtc(), false, {Diseno::toma(1, Diseno::parejo(2.0))});
        p.barridos.insert(p.barridos.begin(), viejo);
        const std::vector<Pieza> piezas{Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 0.5, 1.2, 0.6)};
        p.versiones = {Diseno::version(QStringLiteral("v1 · primera"), piezas)};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const Recinto& r = e.proyecto()->recinto();

        QCOMPARE(e.prediccion(), Acustica::prediccion(Diseno::parejo(1.2), r, piezas));
        e.ponerBarridoAbierto(viejo.id);
        QCOMPARE(e.prediccion(), Acustica::prediccion(Diseno::parejo(2.0), r, piezas));
        // A version passed in replaces the active one but still starts from the open sweep: no
        // pieces, yet 2.0 s and not 1.2 s.
        QCOMPARE(e.prediccion(Diseno::version(QString(), {})), Acustica::prediccion(Diseno::parejo(2.0), r, {}));

        // Nothing measured: eight values from the bare room's own estimate.
        EstudioFacade sinMedir;
        sinMedir.abrir(Diseno::sala(5, 4, 3), std::nullopt);
        QCOMPARE(sinMedir.prediccion().size(), size_t(8));
        QCOMPARE(sinMedir.prediccion(), Acustica::prediccion(std::vector<std::optional<double>>(8), sinMedir.proyecto()->recinto(), {}));

        // With no project open the prediction is an empty list and no band counts as inside, even
        // when the caller supplies eight values.
        EstudioFacade vacio;
        QVERIFY(vacio.prediccion().empty());
        QCOMPARE(vacio.bandasDentro(std::vector<double>(8, 0.4)), 0);
    }

    // The design view's mixer shows what the active proposal leaves.
    void laMezcladoraDelDisenoMuestraLaPrediccion()
    {
        Proyecto p = medida(1.2);
        p.versiones = {Diseno::version(QStringLiteral("v1 · primera"),
                                       {Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 0.5, 1.2, 0.6)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::diseno);
        // The sizes are compared before the loop, since it indexes the mixer's bands by the
        // prediction's positions.
        const std::vector<double> prevista = e.prediccion();
        const auto m = e.mezcla();
        QCOMPARE(m.bandas.size(), prevista.size());
        for (size_t i = 0; i < prevista.size(); ++i)
            QCOMPARE(m.bandas[i].valor, std::optional<double>(prevista[i]));
    }

    void bandasDentroSobreSchroeder_data()
    {
        // The eight bands run from 63 Hz to 8 kHz, so both end bands lie outside the level's
        // range. The frequency follows from 2000 · √(T / V): √(1.2 / 60) ≈ 0.141 gives 283 Hz,
        // which leaves 500 Hz, 1, 2 and 4 kHz, four bands.
        QTest::addColumn<double>("medido");
        QTest::addColumn<bool>("noPrometer");
        QTest::addColumn<int>("dentro");
        QTest::addColumn<int>("deDos");  // of a list with the first two bands only
        // V = 60 m³: 1.2 s gives 283 Hz (500 Hz up), 0.2 s gives 115 Hz (125 Hz up). The
        // bands within the target are those the analysis counts, within the level's range
        // (125 Hz to 4 kHz) and, when the settings promise nothing below it, from the
        // Schroeder frequency up.
        QTest::newRow("1.2 s, desde 500 Hz") << 1.2 << true << 4 << 0;
        // 115 Hz lies just under the 125 Hz band, so the six bands of the level's range count. A
        // list of two values covers 63 and 125 Hz, and the second one is in range.
        QTest::newRow("0.2 s, desde 125 Hz") << 0.2 << true << 6 << 1;
        QTest::newRow("sin el ajuste, todo el rango") << 1.2 << false << 6 << 1;
    }

    // The setting is assigned inside the test because init() has just switched it on. The values
    // equal the target of 0.5 s exactly, so a band that meets its target counts as inside. The
    // list of two checks that missing bands are neither counted nor read.
    void bandasDentroSobreSchroeder()
    {
        QFETCH(double, medido);
        QFETCH(bool, noPrometer);
        QFETCH(int, dentro);
        QFETCH(int, deDos);
        Ajustes::compartidos().asignar(&Ajustes::Datos::noPrometerBajoSchroeder, noPrometer);
        EstudioFacade e;
        e.abrir(medida(medido, 0.5), std::nullopt);
        QCOMPARE(e.bandasDentro(std::vector<double>(8, 0.5)), dentro);
        QCOMPARE(e.bandasDentro({0.5, 0.5}), deDos);
    }

    // "oeste" gets 6 × 3 = 18 m² on a 12 m² wall: its own fraction stops at 1, but the total takes
    // the full 18. The floor panel's 2 m² also enter the total, although the floor is neither
    // listed nor part of the 74 m². Absorption is therefore 32 / 74 ≈ 0.43. The diffuser counts
    // apart, as 1.5 / 15 = 0.1 of "norte" and 1.5 / 74 of the whole.
    void coberturaDeLaPropuesta()
    {
        Proyecto p = Diseno::sala(5, 4, 3);  // walls 15, 12, 15, 12 m², ceiling 20 m²: 74 m²
        p.versiones = {Diseno::version(QStringLiteral("v1 · a"),
                                       {Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("este"), 0, 4, 3),
                                        Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("oeste"), 0, 6, 3),
                                        Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("piso"), 0, 2, 1),
                                        Diseno::pieza(Pieza::Tipo::difusor, QStringLiteral("norte"), 0, 1.5, 1)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const EstudioFacade::Cobertura c = e.cobertura(e.versionActiva());
        QStringList orden;
        // Face and fraction are joined into one text so that a single comparison checks the values
        // and the order, largest fraction first.
        for (const auto& cara : c.porCara)
            orden << QStringLiteral("%1 %2").arg(cara.cara.id).arg(cara.fraccion);
        QCOMPARE(orden, (QStringList{"este 1", "oeste 1", "norte 0.1", "sur 0", "techo 0"}));
        QCOMPARE(c.absorcion, (12.0 + 18.0 + 2.0) / 74.0);
        QCOMPARE(c.difusion, 1.5 / 74.0);
        QVERIFY(e.coberturaCerca());

        // Without a version the five faces are still listed, at zero. Without a project there are
        // no faces to list, even if a version is passed.
        const EstudioFacade::Cobertura nada = e.cobertura(std::nullopt);
        QCOMPARE(nada.porCara.size(), size_t(5));
        QCOMPARE(nada.absorcion, 0.0);
        QVERIFY(EstudioFacade().cobertura(e.versionActiva()).porCara.empty());
    }

    // Three panels of 1.2 × 0.6 m make 3 · 0.72 = 2.16 m², so 100 per m² gives 216 and 100 per
    // piece gives 300. A material with no price, or one the catalogue does not know, adds 0 and
    // does not make the cost fail.
    void costoPorMaterial_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("costo");
        QTest::newRow("por m²") << QStringLiteral("propio-m2") << 216.0;
        QTest::newRow("por pieza") << QStringLiteral("propio-pieza") << 300.0;
        QTest::newRow("de fábrica") << QStringLiteral("panel-100") << 3 * 1180.0;
        QTest::newRow("sin precio") << QStringLiteral("propio-sin-precio") << 0.0;
        QTest::newRow("desconocido") << QStringLiteral("no-existe") << 0.0;
    }

    void costoPorMaterial()
    {
        QFETCH(QString, material);
        QFETCH(double, costo);
        std::vector<Pieza> piezas;
        for (double x : {0.2, 1.6, 3.0})
            piezas.push_back(Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), x, 1.2, 0.6, material));
        Proyecto p = Diseno::sala(5, 4, 3);
        p.versiones = {Diseno::version(QStringLiteral("v1 · a"), piezas)};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.costo(e.versionActiva()), costo);
        QCOMPARE(e.costo(std::nullopt), 0.0);
    }

    // The areas are shares of the 74 m² of walls and ceiling. The progress is measured against the
    // 60 % limit, not against the whole surface: 0.45 / 0.60 = 0.75. It is not capped, so 72 %
    // gives 1.2.
    void filaDelDiseno_data()
    {
        QTest::addColumn<double>("area");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<double>("progreso");
        QTest::newRow("45 %") << 0.45 * 74 << QStringLiteral("45 %") << 0.75;
        QTest::newRow("72 %") << 0.72 * 74 << QStringLiteral("72 %") << 1.2;
        QTest::newRow("nada") << 0.0 << QStringLiteral("0 %") << 0.0;
    }

    void filaDelDiseno()
    {
        QFETCH(double, area);
        QFETCH(QString, valor);
        QFETCH(double, progreso);
        Proyecto p = medida(0.5, 0.5);
        std::vector<Pieza> piezas;
        // The cloud is 10 m on one side and area / 10 on the other, so its surface is exactly
        // `area`; for 45 % that is 3.33 × 10 m. It need not fit the ceiling, because it comes with
        // the version and is not dropped by hand. An area of zero adds no piece, which also brings
        // the cost to 0.
        if (area > 0)
            piezas.push_back(Diseno::pieza(Pieza::Tipo::nube, QStringLiteral("techo"), 0, area / 10, 10, QStringLiteral("propio-pieza")));
        p.versiones = {Diseno::version(QStringLiteral("v2 · con nube"), piezas)};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::diseno);

        const std::vector<Lectura> fila = e.lecturas();
        QCOMPARE(fila.size(), size_t(3));
        // The count comes from the model and the expected state is derived from it, so the test
        // ties the row to bandasDentro without fixing how many bands this cloud brings inside.
        const int dentro = e.bandasDentro(e.prediccion());
        QCOMPARE(fila[0].rotulo, QStringLiteral("Bandas dentro del objetivo"));
        QCOMPARE(fila[0].valor, QString::number(dentro));
        QCOMPARE(fila[0].referencia, QStringLiteral("de 5"));  // 183 Hz: from 250 Hz to 4 kHz
        QCOMPARE(fila[0].estado, dentro == 5 ? Lectura::Estado::bien(QStringLiteral("LISTO"))
                                             : Lectura::Estado::aviso(QStringLiteral("FALTA")));
        QCOMPARE(fila[1].rotulo, QStringLiteral("Superficie tratada"));
        QCOMPARE(fila[1].valor, valor);
        QCOMPARE(fila[1].referencia, QStringLiteral("tope 60 %"));
        QCOMPARE(fila[1].estado.tipo, Lectura::Estado::Tipo::progreso);
        QCOMPARE(fila[1].estado.avance, progreso);
        QCOMPARE(fila[2].rotulo, QStringLiteral("Costo de la propuesta"));
        // One piece priced per piece costs 100 whatever its area. The reference shows just the
        // "v2" of the version's name, followed by the currency.
        QCOMPARE(fila[2].valor, Formato::pesos(area > 0 ? 100 : 0));
        QCOMPARE(fila[2].referencia, QStringLiteral("v2 · MXN"));
        QCOMPARE(fila[2].estado, Lectura::Estado::ninguno());
    }

    void filaDelDisenoSinVersionYConTodasLasBandas()
    {
        // This has to come after init(), which turned the setting on. The room has neither sweep
        // nor version, so the row must also cope with a missing proposal: 0 % treated and "sin
        // versión" beside the currency.
        Ajustes::compartidos().asignar(&Ajustes::Datos::noPrometerBajoSchroeder, false);
        EstudioFacade e;
        e.abrir(Diseno::sala(5, 4, 3), std::nullopt);
        e.ponerVista(Vista::diseno);
        const std::vector<Lectura> fila = e.lecturas();
        // With the promise setting off the bands below the Schroeder frequency count too,
        // within the level's range: the status bar counts what the band mixer counts.
        QCOMPARE(fila[0].referencia, QStringLiteral("de 6"));
        QVERIFY2(e.mezcla().resumen.endsWith(QStringLiteral(" / 6")), qPrintable(e.mezcla().resumen));
        QCOMPARE(fila[1].valor, QStringLiteral("0 %"));
        QCOMPARE(fila[2].referencia, QStringLiteral("sin versión · MXN"));
    }

    // The limit itself is allowed and the brake starts above it. The 60 % target is reached
    // through a division that the model undoes, so the comparison must not trip on a rounding
    // error.
    void frenoUmbral_data()
    {
        QTest::addColumn<double>("cobertura");
        QTest::addColumn<bool>("frena");
        QTest::newRow("exactamente 60 %") << 0.6 << false;
        QTest::newRow("61 %") << 0.61 << true;
        QTest::newRow("30 %") << 0.3 << false;
    }

    void frenoUmbral()
    {
        QFETCH(double, cobertura);
        QFETCH(bool, frena);
        Proyecto p = medida(1.2);
        p.objetivoPropio = objetivoPara(p.recinto(), 1.2, cobertura);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const std::optional<FrenoDeCobertura> f = e.freno();
        QCOMPARE(f.has_value(), frena);
        if (!f)
            return;
        // The model has to get back the coverage that went into objetivoPara. The exits also have
        // a fixed order at both ends: loosening the target comes first and recommended, covering
        // everything comes last.
        QCOMPARE(f->necesaria, cobertura);
        QCOMPARE(f->objetivo, *p.objetivoPropio);
        QCOMPARE(f->actual, 0.0);
        QCOMPARE(f->salidas.front().que.caso, SalidaDelFreno::aflojar);
        QVERIFY(f->salidas.front().recomendada);
        QCOMPARE(f->salidas.back().que.caso, SalidaDelFreno::cubrirTodo);
    }

    void frenoPorLoColocado()
    {
        // Little is needed, but the proposal's absorbing pieces already cover 70 %.
        Proyecto p = medida(1.2);
        // The need is 30 %, well under the limit, so what brakes here is the coverage already
        // placed: 5.18 × 10 m = 51.8 m², or 70 % of 74. The diffuser's 8 m² must not raise
        // `actual`.
        p.objetivoPropio = objetivoPara(p.recinto(), 1.2, 0.3);
        p.versiones = {Diseno::version(QStringLiteral("v1 · a"),
                                       {Diseno::pieza(Pieza::Tipo::nube, QStringLiteral("techo"), 0, 0.7 * 74 / 10, 10),
                                        Diseno::pieza(Pieza::Tipo::difusor, QStringLiteral("sur"), 0, 4, 2)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const std::optional<FrenoDeCobertura> f = e.freno();
        QVERIFY(f);
        QCOMPARE(f->actual, 0.7);
        QCOMPARE(f->necesaria, 0.3);
        QCOMPARE(f->salidas.front().que.caso, SalidaDelFreno::aflojar);

        // The user goes on with this proposal: silenced for it only.
        e.seguirDeTodosModos();
        // freno() goes on reporting the state and frenoQueSeEnsena() is what falls silent. The
        // project stays unmodified, so going on gives no reason to save.
        QVERIFY(e.freno());
        QVERIFY(!e.frenoQueSeEnsena());
        QVERIFY(!e.activo()->sucio);
        e.otraVersion(QString(), true);  // a copy: same pieces, another proposal
        QVERIFY(e.frenoQueSeEnsena());
    }

    // The cover-all exit works with a price per m². A price per piece is divided by the 0.72 m² of
    // a 1.2 × 0.6 m panel: 360 / 0.72 = 500.
    void frenoCostos_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("porM2");  // 0: no cost
        QTest::newRow("360 por pieza") << QStringLiteral("propio-360") << 500.0;
        QTest::newRow("360 por m²") << QStringLiteral("propio-360-m2") << 360.0;
        QTest::newRow("de fábrica") << QStringLiteral("panel-100") << 1180 / 0.72;
        QTest::newRow("sin precio") << QStringLiteral("propio-sin-precio") << 0.0;
        QTest::newRow("desconocido") << QStringLiteral("no-existe") << 0.0;
    }

    void frenoCostos()
    {
        QFETCH(QString, material);
        QFETCH(double, porM2);
        Proyecto p = medida(1.2);
        p.objetivoPropio = objetivoPara(p.recinto(), 1.2, 0.8);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerMaterialDePieza(material);
        const std::optional<FrenoDeCobertura> f = e.freno();
        QVERIFY(f);
        QCOMPARE(f->necesaria, 0.8);  // every material here absorbs 1.0, as the fallback does
        const auto todo = salida(*f, SalidaDelFreno::cubrirTodo);
        QVERIFY(todo);
        // An unknown price gives an empty cost, not 0, which would read as free treatment.
        if (porM2 == 0) {
            QCOMPARE(todo->costo, std::nullopt);
            QCOMPARE(f->salidas.front().costo, std::nullopt);
            return;
        }
        // 80 % of 74 m² is 59.2 m², and the cost is rounded to the nearest hundred: at 360 per m²,
        // 21 312 becomes 21 300.
        QCOMPARE(todo->costo, std::optional<double>(std::round(74 * 0.8 * porM2 / 100) * 100));
    }

    void frenoListaDeAbsorcionCorta()
    {
        // A piece material with three bands reads the missing ones as the fallback does;
        // a face material with three bands reads them as an unknown face.
        Proyecto p = medida(1.2);
        p.objetivoPropio = objetivoPara(p.recinto(), 1.2, 0.8);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerMaterialDePieza(QStringLiteral("propio-corto"));
        const std::optional<FrenoDeCobertura> corto = e.freno();
        QVERIFY(corto);
        QCOMPARE(corto->necesaria, 0.8);

        Proyecto q = medida(1.2);
        // With the same target and measured time the absorption to add is the same, but each
        // covered m² now gains 0.95 and not 0.98, so the needed coverage rises from 0.8 to about
        // 0.825.
        for (Cara& c : q.recinto().caras)
            c.material = QStringLiteral("propio-corto");
        q.objetivoPropio = p.objetivoPropio;
        EstudioFacade caras;
        caras.abrir(q, std::nullopt);
        const std::optional<FrenoDeCobertura> f = caras.freno();
        QVERIFY(f);
        QCOMPARE(f->necesaria, 0.8 * 0.98 / 0.95);  // gain 1.0 − 0.05
    }

    void frenoBajaElTechoHasta240()
    {
        // From 2.8 m the lowering runs all the way to 2.4 m, which must still count.
        Proyecto p = Diseno::sala(10, 8, 2.8);
        // By the relation in objetivoPara the need is about 63 %: (36.06 / 0.28 − 36.06 / 2.0) /
        // (0.98 · 180.8). That is a little over the limit, close enough for a lower ceiling to
        // solve it.
        p.barridos = {Diseno::barrido(QDateTime::currentDateTimeUtc(), true, {Diseno::toma(1, Diseno::parejo(2.0))})};
        p.objetivoPropio = 0.28;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const std::optional<FrenoDeCobertura> f = e.freno();
        QVERIFY(f);
        const auto techo = salida(*f, SalidaDelFreno::bajarTecho);
        QVERIFY(techo);
        QCOMPARE(techo->que.valor, 2.4);
        QCOMPARE(techo->titulo, QStringLiteral("Bajar el techo a 2.40 m"));
        QCOMPARE(techo->costo, std::nullopt);
        QVERIFY(!techo->recomendada);
    }

    // The explanation appears from a height of 3.2 m, that value included. The target is derived
    // again for each height, so the need stays at 90 % and the height alone decides.
    void frenoPorQue_data()
    {
        QTest::addColumn<double>("alto");
        QTest::addColumn<bool>("conPorQue");
        QTest::newRow("3.2 m") << 3.2 << true;
        QTest::newRow("3.19 m") << 3.19 << false;
    }

    void frenoPorQue()
    {
        QFETCH(double, alto);
        QFETCH(bool, conPorQue);
        Proyecto p = Diseno::sala(5, 4, alto);
        p.barridos = {Diseno::barrido(QDateTime::currentDateTimeUtc(), true, {Diseno::toma(1, Diseno::parejo(1.2))})};
        p.objetivoPropio = objetivoPara(p.recinto(), 1.2, 0.9);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const std::optional<FrenoDeCobertura> f = e.freno();
        QVERIFY(f);
        QCOMPARE(f->porQue.has_value(), conPorQue);
    }

    void frenoSinMedirUsaElCuartoDesnudo()
    {
        Proyecto p = Diseno::sala(5, 4, 3);
        // With no sweep the brake starts from the bare room's calculated time. The target is built
        // from one band, so the check that 500 Hz and 1 kHz agree has to hold for the 90 % to come
        // back.
        const std::vector<double> desnudo = Acustica::reverberacion(p.recinto());
        QCOMPARE(desnudo[3], desnudo[4]);  // concrete: one time at 500 Hz and 1 kHz
        p.objetivoPropio = objetivoPara(p.recinto(), desnudo[3], 0.9);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QVERIFY(e.freno());
        QCOMPARE(e.freno()->necesaria, 0.9);
    }

    // The need of 90 % would brake an acoustic treatment job, so the missing brake is due to the
    // kind of work. A model with no project has none either.
    void frenoSoloEnAcondicionamiento()
    {
        Proyecto p = medida(1.2);
        p.objetivoPropio = objetivoPara(p.recinto(), 1.2, 0.9);
        p.trabajo = Trabajo::aislamientoAereo;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QVERIFY(!e.freno());
        QVERIFY(!EstudioFacade().freno());
    }

    void aflojarElObjetivo()
    {
        Proyecto p = medida(1.2);
        p.objetivoPropio = objetivoPara(p.recinto(), 1.2, 0.9);
        // The project is opened from a package on disk so that the automatic save has somewhere to
        // write. The short 20 ms time keeps the wait below brief.
        const QString paquete = Entorno::paquete(carpeta, p, QStringLiteral("aflojar"));
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(20), std::chrono::milliseconds(8000)});
        e.abrirArchivo(paquete);
        const std::optional<FrenoDeCobertura> f = e.freno();
        QVERIFY(f);
        const double recomendado = f->salidas.front().que.valor;
        // Accepting the recommended target removes the brake and leaves a save pending, but adds
        // no history entry.
        e.aflojarObjetivo(recomendado);
        QCOMPARE(e.proyecto()->objetivoPropio, std::optional<double>(recomendado));
        QVERIFY(!e.freno());
        QVERIFY(e.proyecto()->historial.empty());
        QVERIFY(e.guardadoPendiente());
        // The save runs from the event loop, so the test has to keep it turning until the project
        // is unmodified and nothing is pending.
        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());

        // A target that is not a number, or is zero, is ignored and the accepted one stays.
        e.aflojarObjetivo(qQNaN());
        e.aflojarObjetivo(0);
        QCOMPARE(e.proyecto()->objetivoPropio, std::optional<double>(recomendado));
    }
};

// The main without a GUI is enough, since the tests talk to the model and open no window. The moc
// include is needed because the class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(PruebaTratamientoEnElEstudio)
#include "tst_estudio_tratamiento.moc"
