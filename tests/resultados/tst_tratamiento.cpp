// Treatment design values: measured result, coverage brake, coverage and cost, pieces,
// placement and the check after installation.

#include "Salas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Tratamiento/Cobertura.h"
#include "Dominio/Tratamiento/Colocacion.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Dominio/Tratamiento/EnAnalisis.h"
#include "Dominio/Tratamiento/Freno.h"
#include "Dominio/Tratamiento/Piezas.h"
#include "Dominio/Tratamiento/Resultado.h"

#include <QTest>

#include <cmath>

using namespace Tratamiento;

namespace {

// Sabine's constant in s/m: time = 0.161 · volume / absorption area. The brake tests use it to
// work backwards from a coverage to a target time, so it has to agree with the constant behind
// freno().
constexpr double sabine = 0.161;

// The target time that needs exactly `cobertura` of the walls and ceiling, for a room
// whose faces absorb `alfaCara` at 500 Hz and 1 kHz, measured at `medido` s there.
double objetivoPara(const Recinto& r, double medido, double ganancia, double cobertura)
{
    const double v = Acustica::volumen(r);
    const double s = areaTratable(r);
    // Inverts Sabine: the absorption already present is 0.161 · v / medido, and the pieces add
    // cobertura · ganancia · s. For the 8 × 8 × 2.8 m room at 0.8 s (v = 179.2, s = 153.6), 60 %
    // with a gain of 0.2 gives 28.85 / (36.06 + 18.43) ≈ 0.529 s.
    return sabine * v / (sabine * v / medido + cobertura * ganancia * s);
}

// The same time in all eight bands, so the 500 Hz and 1 kHz entries (indices 3 and 4) agree and
// their mean is `t` itself.
Bandas8 medidoEn(double t)
{
    return Bandas8(8, t);
}

// The two panels share absorption and price and differ only in the price unit, which is what
// frenoPrecio relies on. Panel less plaster is 0.25 − 0.05 = 0.20, the gain the tests hand to
// objetivoPara; change one of these figures and those targets have to follow. "corto" stops after
// two bands on purpose, so that it has no 500 Hz or 1 kHz entry.
const Acustica::BuscarMaterial catalogoBase = catalogoDe({
    materialDe(QStringLiteral("yeso"), std::vector<double>(8, 0.05)),
    materialDe(QStringLiteral("panel-100"), std::vector<double>(8, 0.25), 360.0),
    materialDe(QStringLiteral("panel-m2"), std::vector<double>(8, 0.25), 360.0, Material::UnidadDePrecio::m2),
    materialDe(QStringLiteral("corto"), {0.3, 0.4}),
});

// Returns a copy of the first way out with that case, or nothing when the brake does not offer it,
// so a test can tell "not offered" from "offered without a cost".
std::optional<FrenoDeCobertura::Salida> salida(const FrenoDeCobertura& f, FrenoDeCobertura::Salida::Que::Caso caso)
{
    for (const auto& s : f.salidas)
        if (s.que.caso == caso)
            return s;
    return std::nullopt;
}

} // namespace

// Qt Test runs the private slots in declaration order, each `x` once per row of its `x_data`. The
// pairing is by name alone, so renaming one without the other leaves the test without its rows and
// QFETCH without its columns.
class PruebaTratamiento : public QObject {
    Q_OBJECT
private slots:
    void resultadoPorBanda();
    void reverberacionMedida_data();
    void reverberacionMedida();
    void barridoQueSeAnaliza();
    void comparaConElAnterior();
    void filtroDeBocinas();
    void schroederDelCuarto_data();
    void schroederDelCuarto();

    void frenoUmbral_data();
    void frenoUmbral();
    void frenoPorLoColocado();
    void frenoPrecio_data();
    void frenoPrecio();
    void frenoSinMaterialNiMedicion();
    void frenoTecho_data();
    void frenoTecho();
    void frenoPorQue_data();
    void frenoPorQue();
    void frenoListasCortas();

    void coberturaPorCara();
    void costoDePiezas_data();
    void costoDePiezas();
    void bandasDentroDelObjetivo_data();
    void bandasDentroDelObjetivo();

    void piezaNuevaPorHerramienta_data();
    void piezaNuevaPorHerramienta();
    void estirarEnElMuro_data();
    void estirarEnElMuro();
    void estirarNoEncima_data();
    void estirarNoEncima();
    void subir_data();
    void subir();

    void colocarTrampaYNube_data();
    void colocarTrampaYNube();
    void colocarEnLaReflexion_data();
    void colocarEnLaReflexion();
    void reflejo_data();
    void reflejo();
    void nombreDeLaCara();

    void antesYDespues();
    void verificacionPorBanda_data();
    void verificacionPorBanda();
    void promesaVacia();
    void mediasDeLoPresente();
    void simulada();
};

void PruebaTratamiento::resultadoPorBanda()
{
    // No set at all and a set without takes both give no result, rather than a result full of
    // empty bands.
    QVERIFY(!resultado(std::nullopt));
    QVERIFY(!resultado(Barrido{}));

    Barrido b;
    std::vector<bool> soloBanda0(8, false);
    soloBanda0[0] = true;
    // Band 0: two valid takes (0.4, 0.6); band 1: one valid take; band 2: valid but no T20.
    Bandas8 t1(8), t2(8), t3(8);
    // The 5.0 of take 3 is a trap: its band is not marked valid. If it were counted, band 1 would
    // average (0.8 + 5.0) / 2 = 2.9 instead of 0.8.
    t1[0] = 0.4, t2[0] = 0.6, t1[1] = 0.8, t3[1] = 5.0;
    std::vector<bool> v1(8, false), v2(8, false), v3(8, false);
    v1[0] = v1[1] = v1[2] = true;
    v2[0] = true;
    b.tomas = {toma(1, Bocina::Letra::a, t1, v1), toma(2, Bocina::Letra::b, t2, v2),
               toma(3, Bocina::Letra::a, t3, v3)};
    const auto r = resultado(b);
    QVERIFY(r);
    QCOMPARE(r->t20.size(), size_t(8));
    QCOMPARE(r->desviacion.size(), size_t(8));
    QVERIFY(std::abs(*r->t20[0] - 0.5) < 1e-12);
    // This is the sample deviation, divided by n − 1: 0.4 and 0.6 lie 0.1 from their mean, so
    // sqrt((0.01 + 0.01) / 1) ≈ 0.141. Dividing by n would give 0.1. With n = 1 there is nothing
    // to divide by, which is why band 1 below has a mean but no deviation.
    QVERIFY(std::abs(*r->desviacion[0] - std::sqrt(0.02)) < 1e-12);
    QCOMPARE(r->t20[1], std::optional<double>(0.8));
    QVERIFY(!r->desviacion[1]);
    QVERIFY(!r->t20[2]);
    QCOMPARE(r->tomasValidas, qint64(2));  // the third take is valid nowhere

    Bandas8 medias(8);
    // The headline mean needs both 500 Hz and 1 kHz. One of them alone gives nothing, and so does
    // a list too short to reach index 4, even if the values it holds are present.
    medias[3] = 0.4;
    QVERIFY(!mediaDeMedias(medias));
    medias[4] = 0.6;
    QVERIFY(std::abs(*mediaDeMedias(medias) - 0.5) < 1e-12);
    QVERIFY(!mediaDeMedias({0.4, 0.6}));
}

// The 1 kHz band of two takes (500 Hz a valid 0.5 s T20 in both): a valid T20 anywhere
// gives the band its mean T20; otherwise the mean T30 of the takes that have one, flagged;
// a T20 its take does not hold valid never counts.
void PruebaTratamiento::reverberacionMedida_data()
{
    QTest::addColumn<Bandas8>("t20");    // take 1, take 2
    QTest::addColumn<QList<bool>>("valida");
    QTest::addColumn<Bandas8>("t30");
    QTest::addColumn<std::optional<double>>("tiempo");
    QTest::addColumn<bool>("conT30");
    QTest::addColumn<QString>("titular");
    const std::optional<double> no;
    // The headline averages the fixed 0.5 s at 500 Hz with the 1 kHz time: (0.5 + 0.6) / 2 = 0.55.
    // The second take's T30 of 0.9 must not leak in, because one valid T20 is enough for the band.
    QTest::newRow("T20 en una toma") << Bandas8{0.6, no} << QList<bool>{true, false} << Bandas8{0.62, 0.9}
                                     << std::optional<double>(0.6) << false << "0.55 s";
    QTest::newRow("T20 en las dos") << Bandas8{0.6, 0.4} << QList<bool>{true, true} << Bandas8{0.62, 0.42}
                                    << std::optional<double>(0.5) << false << "0.50 s";
    // The band time is (0.62 + 0.42) / 2 = 0.52 and the headline (0.5 + 0.52) / 2 = 0.51. One band
    // resting on T30 is enough to flag the whole headline.
    QTest::newRow("solo T30") << Bandas8{no, no} << QList<bool>{false, false} << Bandas8{0.62, 0.42}
                              << std::optional<double>(0.52) << true << "0.51 s · T30";
    QTest::newRow("T30 de una toma") << Bandas8{no, no} << QList<bool>{false, false} << Bandas8{no, 0.7}
                                     << std::optional<double>(0.7) << true << "0.60 s · T30";
    // The 0.3 is present but not valid, so it neither counts as a T20 nor blocks the fallback to
    // the 0.7 s T30 of the same take.
    QTest::newRow("T20 no válido") << Bandas8{0.3, no} << QList<bool>{false, false} << Bandas8{0.7, no}
                                   << std::optional<double>(0.7) << true << "0.60 s · T30";
    // Without a 1 kHz time there is no headline, even though 500 Hz still has its 0.5 s.
    QTest::newRow("nada") << Bandas8{no, no} << QList<bool>{false, false} << Bandas8{no, no} << std::optional<double>()
                          << false << "—";
}

void PruebaTratamiento::reverberacionMedida()
{
    QFETCH(Bandas8, t20);
    QFETCH(QList<bool>, valida);
    QFETCH(Bandas8, t30);
    QFETCH(std::optional<double>, tiempo);
    QFETCH(bool, conT30);
    QFETCH(QString, titular);
    Barrido b;
    // Band 3 gets the same valid 0.5 s in both takes, so each row changes only band 4 and a wrong
    // headline can be traced to that band.
    for (int k = 0; k < 2; ++k) {
        Bandas8 bandas(8), t30s(8);
        std::vector<bool> validas(8, false);
        bandas[3] = 0.5;
        validas[3] = true;
        bandas[4] = t20[size_t(k)];
        validas[4] = valida[k];
        t30s[4] = t30[size_t(k)];
        Toma t = toma(k + 1, Bocina::Letra::a, bandas, validas);
        t.t30 = t30s;
        b.tomas.push_back(t);
    }
    const auto r = resultado(b);
    QVERIFY(r);
    QCOMPARE(r->tiempo.size(), size_t(8));
    QCOMPARE(r->conT30.size(), size_t(8));
    QCOMPARE(r->tiempo[3], std::optional<double>(0.5));
    QVERIFY(!r->conT30[3]);
    // Presence is compared first, so the dereference below is reached only when both sides have a
    // time.
    QCOMPARE(r->tiempo[4].has_value(), tiempo.has_value());
    if (tiempo)
        QVERIFY(std::abs(*r->tiempo[4] - *tiempo) < 1e-12);
    QCOMPARE(bool(r->conT30[4]), conT30);
    // The T20 alone stays what it was: a band without a valid one has none.
    QCOMPARE(r->t20[4].has_value(), !conT30 && tiempo.has_value());
    const Titular t = Tratamiento::titular(r);
    // Seconds and flag are joined into one text, so a single comparison checks both, rounded to
    // the two decimals of the rows.
    const QString leido = t.segundos ? QString::asprintf("%.2f s", *t.segundos) + (t.conT30 ? QStringLiteral(" · T30") : QString())
                                     : QStringLiteral("—");
    QCOMPARE(leido, titular);
}

void PruebaTratamiento::barridoQueSeAnaliza()
{
    Proyecto p;
    Barrido a, b, c;
    // Without a chosen id the current (`vigente`) set is analysed, here the middle one, so picking
    // the first or last by position would fail.
    b.vigente = true;
    p.barridos = {a, b, c};
    QCOMPARE(barridoEnAnalisis(p, std::nullopt)->id, b.id);
    QCOMPARE(barridoEnAnalisis(p, c.id)->id, c.id);
    QCOMPARE(barridoEnAnalisis(p, QUuid::createUuid())->id, b.id);  // a deleted set falls back
    // The project holds copies, so the flag is cleared in p.barridos and not in `b`. With no
    // current set and no choice the answer is empty; the last set does not step in.
    p.barridos[1].vigente = false;
    QVERIFY(!barridoEnAnalisis(p, std::nullopt));
}

void PruebaTratamiento::comparaConElAnterior()
{
    Proyecto p;
    Barrido a, b, c;
    // The sets are given no dates here, so the order that decides which one comes before is their
    // order in the list.
    p.barridos = {a, b, c};
    QCOMPARE(barridoAnterior(p, c)->id, b.id);
    QCOMPARE(barridoAnterior(p, a)->id, b.id);  // the oldest is set against the next one
    // A set that is not in the project has nothing to be compared with, nor has no set at all,
    // nor, further down, the only set of a project.
    QVERIFY(!barridoAnterior(p, Barrido{}));
    QVERIFY(!barridoAnterior(p, std::nullopt));
    p.barridos = {a};
    QVERIFY(!barridoAnterior(p, a));
}

void PruebaTratamiento::filtroDeBocinas()
{
    using L = Bocina::Letra;
    Barrido soloB;
    // The room has loudspeakers A and B but only B was measured. The options follow the takes, and
    // a single measured letter gets no "all" option since it would say the same.
    soloB.tomas = {toma(1, L::b, {}, {}), toma(2, L::b, {}, {})};
    const auto opciones = opcionesDeBocina(soloB, {L::a, L::b});
    QCOMPARE(opciones, std::vector<CualBocina>{CualBocina::de(L::b)});
    // "All" still has to settle on one letter where only one can be shown: the first option, here
    // B. With no options to choose from, the next case falls back to A.
    QCOMPARE(letraAnalizada(CualBocina::todas(), opciones), L::b);
    QCOMPARE(tomasDeUnaBocina(soloB, std::nullopt, CualBocina::todas(), opciones).size(), size_t(2));
    QCOMPARE(letraAnalizada(CualBocina::todas(), {}), L::a);
    QVERIFY(opcionesDeBocina(std::nullopt, {L::a, L::b}).empty());

    Barrido tres;
    // Takes are stored out of order and include a sub. The options must come out as A, B, C and
    // then "all"; the sub is not among the letters passed in, so it gets no option of its own.
    tres.tomas = {toma(1, L::c, {}, {}), toma(1, L::a, {}, {}), toma(2, L::b, {}, {}), toma(2, L::sub, {}, {})};
    const auto todas = opcionesDeBocina(tres, {L::a, L::b, L::c});
    QCOMPARE(todas, (std::vector<CualBocina>{CualBocina::de(L::a), CualBocina::de(L::b), CualBocina::de(L::c),
                                             CualBocina::todas()}));
    QCOMPARE(tomasEnAnalisis(tres, 1, CualBocina::todas()).size(), size_t(2));
    QCOMPARE(tomasEnAnalisis(tres, std::nullopt, CualBocina::de(L::b)).size(), size_t(1));
    // Two takes share number 1, C and A. tomasEnAnalisis keeps both under "all", while
    // tomasDeUnaBocina narrows "all" to the first option and keeps A, although C is stored first.
    const auto deA = tomasDeUnaBocina(tres, 1, CualBocina::todas(), todas);
    QCOMPARE(deA.size(), size_t(1));
    QCOMPARE(deA[0].bocina, L::a);
}

void PruebaTratamiento::schroederDelCuarto_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("volumen");
    QTest::addColumn<double>("hz");
    // Schroeder's frequency is 2000 · sqrt(T / V): 0.5 / 50 = 0.01, whose root is 0.1, giving 200
    // Hz. The next row has the same ratio and so the same result. A volume of zero gives 0 instead
    // of a division by zero.
    QTest::newRow("0.5 s en 50 m³") << 0.5 << 50.0 << 200.0;
    QTest::newRow("2 s en 200 m³") << 2.0 << 200.0 << 200.0;
    QTest::newRow("sin volumen") << 0.5 << 0.0 << 0.0;
}

void PruebaTratamiento::schroederDelCuarto()
{
    QFETCH(double, t);
    QFETCH(double, volumen);
    QFETCH(double, hz);
    QVERIFY(std::abs(schroeder(t, volumen) - hz) < 1e-9);
}

void PruebaTratamiento::frenoUmbral_data()
{
    QTest::addColumn<double>("cobertura");
    QTest::addColumn<bool>("frena");
    QTest::newRow("30 %") << 0.3 << false;
    // The limit is exclusive: exactly 60 % passes. The coverage goes through objetivoPara and
    // back, so rounding may leave it a hair off 0.6, and the row still expects no brake.
    QTest::newRow("exactamente 60 %") << 0.6 << false;
    QTest::newRow("61 %") << 0.61 << true;
}

void PruebaTratamiento::frenoUmbral()
{
    QFETCH(double, cobertura);
    QFETCH(bool, frena);
    const Recinto r = rectangulo(8, 8, 2.8);
    EntradaDelFreno e;
    e.medido = medidoEn(0.8);
    e.objetivo = objetivoPara(r, 0.8, 0.2, cobertura);
    const auto f = freno(r, e, catalogoBase);
    QCOMPARE(f.has_value(), frena);
    if (f) {
        QVERIFY(std::abs(f->necesaria - cobertura) < 1e-9);
        QCOMPARE(f->objetivo, e.objetivo);
        // The order of the ways out is part of the contract: loosening the target comes first and
        // is recommended, covering everything comes last and is not.
        QCOMPARE(f->salidas.front().que.caso, FrenoDeCobertura::Salida::Que::Caso::aflojar);
        QVERIFY(f->salidas.front().recomendada);
        QCOMPARE(f->salidas.back().que.caso, FrenoDeCobertura::Salida::Que::Caso::cubrirTodo);
        QVERIFY(!f->salidas.back().recomendada);
    }
}

void PruebaTratamiento::frenoPorLoColocado()
{
    const Recinto r = rectangulo(8, 8, 2.8);
    EntradaDelFreno e;
    e.medido = medidoEn(0.8);
    e.objetivo = objetivoPara(r, 0.8, 0.2, 0.3);
    // The target alone needs just 30 %, well under the limit. What trips the brake is the 70 %
    // already placed.
    e.actual = 0.7;
    const auto f = freno(r, e, catalogoBase);
    QVERIFY(f);
    QCOMPARE(f->actual, 0.7);
    const auto aflojar = f->salidas.front();
    QCOMPARE(aflojar.que.caso, FrenoDeCobertura::Salida::Que::Caso::aflojar);
    // The time 55 % coverage reaches, rounded up to 0.05 s.
    const double v = Acustica::volumen(r), s = areaTratable(r);
    // With v = 179.2 and s = 153.6 this is 28.85 / (36.06 + 16.90) ≈ 0.545 s, offered as 0.55.
    // Rounding up matters: a longer time needs less coverage (about 53 % here), whereas rounding
    // down to 0.50 would ask for more than the 55 % aimed at.
    const double crudo = sabine * v / (sabine * v / 0.8 + 0.55 * s * 0.2);
    QVERIFY(std::abs(aflojar.que.valor - std::ceil(crudo / 0.05) * 0.05) < 1e-9);
    QVERIFY(aflojar.que.valor >= crudo);
    QCOMPARE(aflojar.titulo, QString::asprintf("Aflojar el objetivo a %.2f s", aflojar.que.valor));
    QVERIFY(aflojar.cobertura <= 0.55 + 1e-9);
}

void PruebaTratamiento::frenoPrecio_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<double>("porM2");
    // A price per piece is turned into a price per m² through the 1.2 × 0.6 m piece: 360 / 0.72 =
    // 500. A price per m² is used as it is.
    QTest::newRow("360 por pieza") << "panel-100" << 500.0;
    QTest::newRow("360 por m²") << "panel-m2" << 360.0;
}

void PruebaTratamiento::frenoPrecio()
{
    QFETCH(QString, material);
    QFETCH(double, porM2);
    const Recinto r = rectangulo(8, 8, 2.8);
    EntradaDelFreno e;
    e.medido = medidoEn(0.8);
    e.objetivo = objetivoPara(r, 0.8, 0.2, 0.8);
    e.materialDePieza = material;
    const auto f = freno(r, e, catalogoBase);
    QVERIFY(f);
    const auto todo = salida(*f, FrenoDeCobertura::Salida::Que::Caso::cubrirTodo);
    QVERIFY(todo && todo->costo);
    const double s = areaTratable(r);
    // Costs are estimates rounded to the nearest hundred. At 80 % of 153.6 m² and 500 per m², 61
    // 440 becomes 61 400.
    QCOMPARE(*todo->costo, std::round(s * todo->cobertura * porM2 / 100) * 100);
    QCOMPARE(std::fmod(*todo->costo, 100.0), 0.0);
    // Lowering the ceiling is not offered at every height, hence the check. When it is offered it
    // carries no cost, since the price of pieces says nothing about building work.
    const auto techo = salida(*f, FrenoDeCobertura::Salida::Que::Caso::bajarTecho);
    if (techo)
        QVERIFY(!techo->costo);
}

void PruebaTratamiento::frenoSinMaterialNiMedicion()
{
    // No measurement: the bare room's predicted times; unknown piece material: 0.2 … 1.0.
    Recinto r = rectangulo(8, 8, 2.8, QStringLiteral("concreto"));
    EntradaDelFreno e;
    // A target this short cannot be reached even with everything covered, which pushes `necesaria`
    // above 1. It stays unclamped there, while the coverage offered by the last way out stops at
    // 1.0.
    e.objetivo = 0.05;
    // This key is not in the catalogue, so there is no price to work with and no way out may show
    // a cost.
    e.materialDePieza = QStringLiteral("tampoco");
    const auto f = freno(r, e, catalogoBase);
    QVERIFY(f);
    QVERIFY(f->necesaria > 1);
    for (const auto& s : f->salidas)
        QVERIFY(!s.costo);
    const auto todo = f->salidas.back();
    QCOMPARE(todo.cobertura, 1.0);
    QCOMPARE(todo.titulo, QStringLiteral("Cubrir el 100 %"));
    QCOMPARE(todo.detalle, QStringLiteral("No lo recomiendo: mucho más gasto para que suene apagado."));

    // A band time that is not positive judges nothing.
    e.medido = medidoEn(0.0);
    QVERIFY(!freno(r, e, catalogoBase));
}

void PruebaTratamiento::frenoTecho_data()
{
    QTest::addColumn<double>("alto");
    QTest::addColumn<bool>("ofrece");
    QTest::addColumn<double>("queda");
    // Lowered four times by 0.1 m: it must land on 2.4 m, not a hair below it.
    QTest::newRow("2.8 m baja a 2.4") << 2.8 << true << 2.4;
    // One step of 0.1 m would end at 2.35 m, below the 2.4 m floor, so nothing is offered. At 2.4
    // m the room is already on the floor.
    QTest::newRow("2.45 m no baja") << 2.45 << false << 0.0;
    QTest::newRow("2.4 m nunca") << 2.4 << false << 0.0;
}

void PruebaTratamiento::frenoTecho()
{
    QFETCH(double, alto);
    QFETCH(bool, ofrece);
    QFETCH(double, queda);
    const Recinto r = rectangulo(8, 8, alto);
    EntradaDelFreno e;
    e.medido = medidoEn(0.8);
    // At 0.5 s the room needs about 70 % coverage when 2.8 m high and about 66 % at the two lower
    // heights. The brake is therefore on in each row, and only the ceiling offer varies.
    e.objetivo = 0.5;
    const auto f = freno(r, e, catalogoBase);
    QVERIFY(f);
    const auto techo = salida(*f, FrenoDeCobertura::Salida::Que::Caso::bajarTecho);
    QCOMPARE(techo.has_value(), ofrece);
    if (techo) {
        QCOMPARE(techo->que.valor, queda);
        QCOMPARE(techo->titulo, QStringLiteral("Bajar el techo a 2.40 m"));
        // Lowering the ceiling is worth offering only if the coverage left to place falls back
        // within the 60 % limit. The offer then sits second, right after loosening the target.
        QVERIFY(techo->cobertura <= 0.6);
        QCOMPARE(f->salidas[1].que.caso, FrenoDeCobertura::Salida::Que::Caso::bajarTecho);
    }
}

void PruebaTratamiento::frenoPorQue_data()
{
    QTest::addColumn<double>("alto");
    QTest::addColumn<bool>("explica");
    // The explanation by height starts at 3.2 m inclusive. The 0.3 s target keeps the brake on for
    // both rows, so a missing reason can only come from the height.
    QTest::newRow("3.2 m") << 3.2 << true;
    QTest::newRow("3.19 m") << 3.19 << false;
}

void PruebaTratamiento::frenoPorQue()
{
    QFETCH(double, alto);
    QFETCH(bool, explica);
    const Recinto r = rectangulo(8, 8, alto);
    EntradaDelFreno e;
    e.medido = medidoEn(0.8);
    e.objetivo = 0.3;
    const auto f = freno(r, e, catalogoBase);
    QVERIFY(f);
    QCOMPARE(f->porQue.has_value(), explica);
    if (explica)
        QVERIFY(f->porQue->startsWith(QStringLiteral("El recinto tiene ")));
}

void PruebaTratamiento::frenoListasCortas()
{
    // Lists without the 500 Hz or 1 kHz entries read the fallback values, never past the end.
    QCOMPARE(alfaMedia({0.3, 0.4}, {0.2, 0.6, 0.95, 1.0, 1.0, 1.0, 1.0, 1.0}), 1.0);
    // Each of the two bands falls back on its own: 500 Hz takes the list's 0.5 and 1 kHz, which is
    // missing, takes 0.05 from the second list, so the mean is 0.275. A zero in the list is a real
    // value and does not trigger the fallback.
    QCOMPARE(alfaMedia({0, 0, 0, 0.5}, std::vector<double>(8, 0.05)), 0.275);
    QCOMPARE(alfaMedia({}, std::vector<double>(8, 0.05)), 0.05);

    Recinto r = rectangulo(8, 8, 2.8, QStringLiteral("corto"));
    EntradaDelFreno e;
    e.medido = medidoEn(0.8);
    e.objetivo = 0.3;
    e.materialDePieza = QStringLiteral("corto");
    e.objetivo = 0.15;
    const auto f = freno(r, e, catalogoBase);
    QVERIFY(f);
    // Room faces and pieces use the same short list, so the gain rests on fallback values. A gain
    // of zero or a read past the end could surface here as infinity or NaN.
    QVERIFY(std::isfinite(f->necesaria));
}

void PruebaTratamiento::coberturaPorCara()
{
    Recinto r = rectangulo(4, 3, 2.5);
    // "sur" is 4 × 2.5 = 10 m², "este" 3 × 2.5 = 7.5 m².
    Abertura puerta;
    // The opening is as wide and as high as this 3 × 2.5 m wall, leaving a net area of zero. The
    // piece on it must then give a fraction of 0 and not a division by zero.
    puerta.cara = QStringLiteral("oeste");
    puerta.ancho = 3;
    puerta.alto = 2.5;
    puerta.alfeizar = 0;
    r.aberturas.push_back(puerta);  // "oeste" has no net area left
    // The diffuser measures 2.25 m² on the 7.5 m² of "este". It fills 0.3 of that face like any
    // other piece, but in the totals it counts as diffusion and not as absorption.
    Pieza difusor = panel(QStringLiteral("este"), 0, 1.5, 1.5);
    difusor.tipo = Pieza::Tipo::difusor;
    const std::vector<Pieza> piezas{panel(QStringLiteral("sur"), 0, 3, 1), panel(QStringLiteral("norte"), 0, 10, 1.5),
                                    difusor, panel(QStringLiteral("piso"), 0, 1, 1),
                                    panel(QStringLiteral("oeste"), 0, 1, 1)};
    const Cobertura c = cobertura(r, piezas);
    QCOMPARE(c.porCara.size(), size_t(5));
    QCOMPARE(c.porCara[0].cara.id, QStringLiteral("norte"));
    QCOMPARE(c.porCara[0].fraccion, 1.0);  // 15 m² on 10 m²
    QCOMPARE(c.porCara[1].cara.id, QStringLiteral("sur"));
    QCOMPARE(c.porCara[1].fraccion, 0.3);
    QCOMPARE(c.porCara[2].cara.id, QStringLiteral("este"));
    QCOMPARE(c.porCara[2].fraccion, 0.3);
    QCOMPARE(c.porCara[3].cara.id, QStringLiteral("oeste"));
    QCOMPARE(c.porCara[3].fraccion, 0.0);
    // The treatable area is walls plus ceiling without the floor: 10 + 10 + 7.5 + 0 + 12 = 39.5
    // m².
    const double total = Acustica::areaNeta(r.caras[0], r) + Acustica::areaNeta(r.caras[1], r)
        + Acustica::areaNeta(r.caras[2], r) + 0 + 12;
    QVERIFY(std::abs(areaTratable(r) - total) < 1e-9);
    // The totals use the full area of the pieces: the 15 m² on "norte" go in whole although its
    // own fraction stops at 1.0, and so do the pieces on the floor and on the wall without net
    // area. That makes 20 / 39.5 ≈ 0.51.
    QVERIFY(std::abs(c.absorcion - (3 + 15 + 1 + 1) / total) < 1e-12);
    QVERIFY(std::abs(c.difusion - 2.25 / total) < 1e-12);
    QVERIFY(coberturaCerca(c));
    // One face is enough for the warning, from half covered on: 4.9 m² of 10 is not close, 5 m²
    // is. Over the whole room both are under 13 %, so the total is not what decides here.
    QVERIFY(!coberturaCerca(cobertura(r, {panel(QStringLiteral("sur"), 0, 4.9, 1)})));
    QVERIFY(coberturaCerca(cobertura(r, {panel(QStringLiteral("sur"), 0, 5, 1)})));
}

void PruebaTratamiento::costoDePiezas_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<double>("costo");
    // Three pieces of 1.2 × 0.6 m make 2.16 m², so 216 at 100 per m² and 300 at 100 per piece. A
    // material without a price or missing from the catalogue adds 0 instead of failing.
    QTest::newRow("por m²") << "m2" << 216.0;
    QTest::newRow("por pieza") << "pieza" << 300.0;
    QTest::newRow("sin precio") << "gratis" << 0.0;
    QTest::newRow("desconocido") << "no-esta" << 0.0;
}

void PruebaTratamiento::costoDePiezas()
{
    QFETCH(QString, material);
    QFETCH(double, costo);
    const auto catalogo = catalogoDe({materialDe(QStringLiteral("m2"), {}, 100.0, Material::UnidadDePrecio::m2),
                                      materialDe(QStringLiteral("pieza"), {}, 100.0),
                                      materialDe(QStringLiteral("gratis"), {})});
    const std::vector<Pieza> piezas(3, panel(QStringLiteral("sur"), 0, 1.2, 0.6, material));
    QVERIFY(std::abs(Tratamiento::costo(piezas, catalogo) - costo) < 1e-9);
}

void PruebaTratamiento::bandasDentroDelObjetivo_data()
{
    QTest::addColumn<std::vector<double>>("tiempos");
    QTest::addColumn<double>("desde");
    QTest::addColumn<int>("dentro");
    QTest::newRow("todas") << std::vector<double>(8, 0.5) << 0.0 << 8;
    // The 63 and 125 Hz bands lie below 130 Hz and are left out of the count, leaving six.
    QTest::newRow("sin graves bajo Schroeder") << std::vector<double>(8, 0.5) << 130.0 << 6;
    // The tolerance is inclusive: 0.6 and 0.4 are exactly 0.1 away and count, 0.61 and 0.39 do
    // not. In the next row the bands a short list lacks are simply not counted.
    QTest::newRow("justo en el borde") << std::vector<double>{0.6, 0.4, 0.61, 0.39, 0.5, 0.5, 0.5, 0.5} << 0.0 << 6;
    QTest::newRow("lista corta") << std::vector<double>{0.5, 0.5, 0.5} << 0.0 << 3;
}

void PruebaTratamiento::bandasDentroDelObjetivo()
{
    QFETCH(std::vector<double>, tiempos);
    QFETCH(double, desde);
    QFETCH(int, dentro);
    Objetivo o;
    o.t = 0.5;
    o.tolerancia = 0.1;
    QCOMPARE(bandasDentro(tiempos, o, desde), dentro);
}

void PruebaTratamiento::piezaNuevaPorHerramienta_data()
{
    QTest::addColumn<int>("herramienta");
    QTest::addColumn<QString>("material");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("cara");
    QTest::addColumn<double>("ancho");
    QTest::addColumn<double>("alto");
    QTest::addColumn<qint64>("espesor");
    QTest::addColumn<qint64>("camara");
    // The enums travel as int, so the data columns need no metatype registration for them.
    const int pieza = int(HerramientaDePieza::pieza), trampa = int(HerramientaDePieza::trampa),
              difusor = int(HerramientaDePieza::difusor);
    // The diffuser and trap tools ignore the chosen material and set their own key, size and
    // thickness. They also drop the 40 mm air gap passed in, ending with 0.
    QTest::newRow("difusor") << difusor << "nube" << int(Pieza::Tipo::difusor) << "difusor" << "" << 1.2 << 0.6
                             << qint64(170) << qint64(0);
    QTest::newRow("trampa") << trampa << "panel-100" << int(Pieza::Tipo::trampa) << "trampa" << "" << 0.6 << 2.4
                            << qint64(300) << qint64(0);
    // With the piece tool the material decides the type: "nube" goes straight to the ceiling as a
    // square piece and takes its own 200 mm gap instead of the 40 passed in.
    QTest::newRow("nube") << pieza << "nube" << int(Pieza::Tipo::nube) << "nube" << "techo" << 1.2 << 1.2 << qint64(50)
                          << qint64(200);
    QTest::newRow("panel-50 desconocido") << pieza << "panel-50" << int(Pieza::Tipo::panel) << "panel-50" << ""
                                          << 1.2 << 0.6 << qint64(50) << qint64(40);
    QTest::newRow("con espesor propio") << pieza << "grueso" << int(Pieza::Tipo::panel) << "grueso" << "" << 1.2 << 0.6
                                        << qint64(75) << qint64(40);
    // The family in the catalogue turns a plain piece into a diffuser. Unlike the diffuser tool,
    // it keeps the material's own key and the air gap passed in.
    QTest::newRow("familia difusor") << pieza << "qrd" << int(Pieza::Tipo::difusor) << "qrd" << "" << 1.2 << 0.6
                                     << qint64(100) << qint64(40);
}

void PruebaTratamiento::piezaNuevaPorHerramienta()
{
    QFETCH(int, herramienta);
    QFETCH(QString, material);
    QFETCH(int, tipo);
    QFETCH(QString, clave);
    QFETCH(QString, cara);
    QFETCH(double, ancho);
    QFETCH(double, alto);
    QFETCH(qint64, espesor);
    QFETCH(qint64, camara);
    Material grueso = materialDe(QStringLiteral("grueso"), {});
    grueso.espesorMM = 75;
    Material qrd = materialDe(QStringLiteral("qrd"), {});
    qrd.familia = QStringLiteral("Difusor");
    const Pieza p = piezaNueva(HerramientaDePieza(herramienta), material, 40, catalogoDe({grueso, qrd}));
    QCOMPARE(int(p.tipo), tipo);
    QCOMPARE(p.material, clave);
    QCOMPARE(p.cara, cara);
    QCOMPARE(p.ancho, ancho);
    QCOMPARE(p.alto, alto);
    QCOMPARE(p.espesorMM, espesor);
    QCOMPARE(p.camaraMM, camara);
    QCOMPARE(p.posicion, 0.0);
    // A new piece carries no centre and no elevation; colocacion() and elevacion() are the ones
    // that work those out afterwards.
    QVERIFY(!p.centro && !p.elevacion);
}

void PruebaTratamiento::estirarEnElMuro_data()
{
    QTest::addColumn<bool>("inicio");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("posicion");
    QTest::addColumn<double>("ancho");
    // A 1.2 m panel at 1.0 on a 4 m wall running along x.
    QTest::newRow("fin a 3.0") << false << 3.0 << 1.0 << 2.0;
    QTest::newRow("fin más allá del muro") << false << 9.0 << 1.0 << 3.0;
    // Dragging the end past the start does not flip the panel: the start stays at 1.0 and the
    // width stops at the 0.2 m minimum. Dragging the start past the end mirrors this, 2.2 − 0.2 =
    // 2.0.
    QTest::newRow("fin antes del inicio") << false << 0.5 << 1.0 << 0.2;
    QTest::newRow("inicio a 0.024") << true << 0.024 << 0.0 << 2.2;
    // The dragged edge snaps to steps of 0.05 m while the other edge stays at 2.2: 0.024 goes to 0
    // and 0.026 to 0.05, so the width is 2.2 − 0.05 = 2.15.
    QTest::newRow("inicio a 0.026") << true << 0.026 << 0.05 << 2.15;
    QTest::newRow("inicio pasado el fin") << true << 3.9 << 2.0 << 0.2;
    QTest::newRow("inicio antes del muro") << true << -2.0 << 0.0 << 2.2;
}

void PruebaTratamiento::estirarEnElMuro()
{
    QFETCH(bool, inicio);
    QFETCH(double, x);
    QFETCH(double, posicion);
    QFETCH(double, ancho);
    const Acustica::Muro muro{caraDe(QStringLiteral("sur"), Cara::Tipo::muro, {}), {0, 0}, {4, 0}};
    const Pieza p = panel(QStringLiteral("sur"), 1.0, 1.2);
    // The pointer is 0.3 m off the wall, and only its distance along the wall counts. The list
    // contains the piece itself, which must not be treated as a neighbour that blocks its own
    // stretching.
    const auto q = estirar(p, inicio, Punto{x, 0.3}, muro, {p});
    QVERIFY(q);
    QVERIFY2(std::abs(q->posicion - posicion) < 1e-9, qPrintable(QString::number(q->posicion)));
    QVERIFY2(std::abs(q->ancho - ancho) < 1e-9, qPrintable(QString::number(q->ancho)));
    QCOMPARE(q->id, p.id);

    // A wall whose ends coincide has no direction to measure along, so there is no answer.
    const Acustica::Muro sinLargo{muro.cara, {1, 1}, {1, 1}};
    QVERIFY(!estirar(p, inicio, Punto{x, 0}, sinLargo, {}));
}

void PruebaTratamiento::estirarNoEncima_data()
{
    QTest::addColumn<bool>("inicio");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("elevacionVecina");
    QTest::addColumn<bool>("queda");
    QTest::addColumn<double>("posicion");
    QTest::addColumn<double>("ancho");
    // The panel spans 1.5 … 2.5; neighbours at 0 … 1.0 and 3.0 … 4.0 at the same height.
    QTest::newRow("fin se detiene en la vecina") << false << 3.8 << -1.0 << true << 1.5 << 1.5;
    QTest::newRow("inicio se detiene en la vecina") << true << 0.2 << -1.0 << true << 1.0 << 1.5;
    // With the neighbours raised to 2.0 m the panel passes them freely and reaches the pointer:
    // 3.8 − 1.5 = 2.3. A negative value in this column means the neighbours keep the default
    // height.
    QTest::newRow("vecina a otra altura") << false << 3.8 << 2.0 << true << 1.5 << 2.3;
    QTest::newRow("sin llegar a la vecina") << false << 2.9 << -1.0 << true << 1.5 << 1.4;
}

void PruebaTratamiento::estirarNoEncima()
{
    QFETCH(bool, inicio);
    QFETCH(double, x);
    QFETCH(double, elevacionVecina);
    QFETCH(bool, queda);
    QFETCH(double, posicion);
    QFETCH(double, ancho);
    const Acustica::Muro muro{caraDe(QStringLiteral("sur"), Cara::Tipo::muro, {}), {0, 0}, {4, 0}};
    const Pieza p = panel(QStringLiteral("sur"), 1.5, 1.0);
    Pieza izquierda = panel(QStringLiteral("sur"), 0, 1.0);
    Pieza derecha = panel(QStringLiteral("sur"), 3.0, 1.0);
    if (elevacionVecina >= 0)
        izquierda.elevacion = derecha.elevacion = elevacionVecina;
    // This piece spans the whole 4 m of another wall. Comparing positions without comparing faces
    // would make it block each row.
    const Pieza otraCara = panel(QStringLiteral("norte"), 0, 4);
    const std::vector<Pieza> todas{izquierda, p, derecha, otraCara};
    const auto q = estirar(p, inicio, Punto{x, 0}, muro, todas);
    QCOMPARE(q.has_value(), queda);
    if (!q)
        return;
    QVERIFY2(std::abs(q->posicion - posicion) < 1e-9, qPrintable(QString::number(q->posicion)));
    QVERIFY2(std::abs(q->ancho - ancho) < 1e-9, qPrintable(QString::number(q->ancho)));
    for (const Pieza& otra : todas)
        if (otra.id != p.id)
            QVERIFY(!Acustica::seEnciman(*q, otra, 0));
}

void PruebaTratamiento::subir_data()
{
    QTest::addColumn<double>("pedida");
    QTest::addColumn<bool>("cabe");
    QTest::addColumn<double>("elevacion");
    // A 0.6 m panel in a 2.7 m room; another panel sits at 0.0 … 0.6 on the same face.
    QTest::newRow("bajo el piso") << -1.0 << false << 0.0;
    // The request is limited to the room first: 2.7 − 0.6 = 2.1 m. For −1.0 the limit is 0, where
    // the other panel sits, so that row fails because of the overlap and not because of the
    // request.
    QTest::newRow("sobre el techo") << 9.0 << true << 2.1;
    QTest::newRow("al centímetro") << 1.234 << true << 1.23;
    QTest::newRow("encima de la otra") << 0.3 << false << 0.0;
}

void PruebaTratamiento::subir()
{
    QFETCH(double, pedida);
    QFETCH(bool, cabe);
    QFETCH(double, elevacion);
    const Pieza p = panel(QStringLiteral("sur"), 1.0, 1.2);
    // Along the wall the panels span 1.0 … 2.2 and 0.5 … 1.7. They share 1.0 … 1.7, so only their
    // heights can keep them apart.
    Pieza abajo = panel(QStringLiteral("sur"), 0.5, 1.2);
    abajo.elevacion = 0.0;
    const auto e = Tratamiento::elevacion(p, pedida, 2.7, {p, abajo});
    QCOMPARE(e.has_value(), cabe);
    if (e)
        QVERIFY(std::abs(*e - elevacion) < 1e-9);
    // Alone on the wall, the same request of −1.0 is accepted and becomes 0. The piece is in its
    // own list again and must not collide with itself.
    const auto sola = Tratamiento::elevacion(p, -1.0, 2.7, {p});
    QVERIFY(sola);
    QCOMPARE(*sola, 0.0);
}

void PruebaTratamiento::colocarTrampaYNube_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<Punto>("punto");
    QTest::addColumn<bool>("rejilla");
    QTest::addColumn<bool>("cabe");
    QTest::addColumn<QString>("cara");
    QTest::addColumn<Punto>("centro");
    const int trampa = int(Pieza::Tipo::trampa), nube = int(Pieza::Tipo::nube);
    // A trap takes the nearest corner if it is less than 1.2 m away; at exactly 1.2 m it is
    // refused. The distance here is measured to the corner at (4, 0).
    QTest::newRow("trampa a 1.19 m") << trampa << Punto{4 - 1.19, 0} << true << true << "este" << Punto{};
    QTest::newRow("trampa a 1.2 m") << trampa << Punto{4 - 1.2, 0} << true << false << "" << Punto{};
    // The grid rounds the centre to 0.1 m on each axis: 2.34 to 2.3 and 1.06 to 1.1. A pointer
    // only 4 cm outside the room gives no placement.
    QTest::newRow("nube en rejilla") << nube << Punto{2.34, 1.06} << true << true << "techo" << Punto{2.3, 1.1};
    QTest::newRow("nube sin rejilla") << nube << Punto{2.34, 1.06} << false << true << "techo" << Punto{2.34, 1.06};
    QTest::newRow("nube afuera") << nube << Punto{4.04, 1.0} << true << false << "" << Punto{};
}

void PruebaTratamiento::colocarTrampaYNube()
{
    QFETCH(int, tipo);
    QFETCH(Punto, punto);
    QFETCH(bool, rejilla);
    QFETCH(bool, cabe);
    QFETCH(QString, cara);
    QFETCH(Punto, centro);
    const Recinto r = rectangulo(4, 3, 2.7);
    // The piece starts on the ceiling at 0.7, so a trap passes only if both its face and its
    // position are rewritten.
    Pieza p = panel(QStringLiteral("techo"), 0.7, 0.6);
    p.tipo = Pieza::Tipo(tipo);
    Imanes imanes;
    imanes.rejilla = rejilla;
    const auto q = colocacion(p, punto, r, {}, imanes);
    QCOMPARE(q.has_value(), cabe);
    if (!q)
        return;
    QCOMPARE(q->cara, cara);
    if (p.tipo == Pieza::Tipo::trampa)
        QCOMPARE(q->posicion, 0.0);
    else
        QVERIFY(std::abs(q->centro->x - centro.x) < 1e-9 && std::abs(q->centro->y - centro.y) < 1e-9);

    Recinto sinForma = r;
    // Two vertices do not enclose an area, so nothing can be placed, not even at a point that was
    // accepted a moment ago.
    sinForma.vertices.resize(2);
    QVERIFY(!colocacion(p, punto, sinForma, {}, imanes));
}

void PruebaTratamiento::colocarEnLaReflexion_data()
{
    QTest::addColumn<double>("reflexionEn");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("posicion");
    // Loudspeaker and listener mirrored so that the south wall's reflection point lies at
    // x = reflexionEn; the 1.2 m panel is dropped with its start near x.
    QTest::newRow("a 0.5 m: se centra") << 2.5 << 2.4 << 1.9;
    QTest::newRow("a 0.6 m: se queda") << 2.5 << 1.3 << 1.3;
    // Centring on 0.3 would put the start at −0.3, so it stops 0.05 m from the corner. At the
    // other end the limit is 6 − 1.2 − 0.05 = 4.75.
    QTest::newRow("cerca del inicio") << 0.3 << 0.1 << 0.05;
    QTest::newRow("cerca del fin") << 5.7 << 4.6 << 4.75;
}

void PruebaTratamiento::colocarEnLaReflexion()
{
    QFETCH(double, reflexionEn);
    QFETCH(double, x);
    QFETCH(double, posicion);
    Recinto r = rectangulo(6, 4, 2.7);
    Bocina b;
    // Loudspeaker and listener are both 1 m from the south wall, 0.2 m either side of the wanted
    // point. With equal distances the mirror path meets the wall halfway between them, exactly at
    // reflexionEn.
    b.x = reflexionEn - 0.2;
    b.y = 1.0;
    b.z = 1.2;
    r.bocinas = {b};
    r.escucha = Punto{reflexionEn + 0.2, 1.0};
    const auto punto = primeraReflexion(QStringLiteral("sur"), r);
    QVERIFY(punto);
    QVERIFY(std::abs(punto->x - reflexionEn) < 1e-6);

    const Pieza p = panel({}, 0, 1.2);
    // The wall snap puts the piece's centre on the pointer; grid off for an exact start.
    Imanes imanes;
    imanes.rejilla = false;
    const auto q = colocacion(p, Punto{x + 0.6, 0.05}, r, {}, imanes);
    QVERIFY(q);
    QCOMPARE(q->cara, QStringLiteral("sur"));
    QVERIFY2(std::abs(q->posicion - posicion) < 1e-9, qPrintable(QString::number(q->posicion)));
    // Being on the reflection means the centre lies within 0.05 m of it. Only the first row gets
    // there; near the corners the limit keeps the panel about 0.35 m away.
    QCOMPARE(enLaReflexion(*q, r), std::abs(posicion + 0.6 - reflexionEn) < 0.05);

    // With this magnet off the same drop stays at x, which shows that the shifts above come from
    // the reflection and not from the wall snap.
    imanes.reflexion = false;
    const auto sinIman = colocacion(p, Punto{x + 0.6, 0.05}, r, {}, imanes);
    QVERIFY(sinIman);
    QVERIFY(std::abs(sinIman->posicion - x) < 1e-9);
}

void PruebaTratamiento::reflejo_data()
{
    QTest::addColumn<Recinto>("recinto");
    QTest::addColumn<Pieza>("pieza");
    QTest::addColumn<bool>("hay");
    QTest::addColumn<QString>("cara");
    QTest::addColumn<double>("posicion");
    const Recinto r = rectangulo(3, 4, 2.7);  // "este" and "oeste" are 4 m long
    Recinto enL = r;
    enL.forma = FormaDelRecinto::enL;
    Pieza nube = panel(QStringLiteral("techo"), 0, 1.2);
    nube.tipo = Pieza::Tipo::nube;
    Pieza trampa = panel(QStringLiteral("norte"), 1.0, 0.6);
    trampa.tipo = Pieza::Tipo::trampa;
    // The mirrored start is what remains beyond the piece: 4 − 0.5 − 1.2 = 2.3. For the next row
    // that gives −0.7, which is limited to 0.05.
    QTest::newRow("panel este") << r << panel(QStringLiteral("este"), 0.5, 1.2) << true << "oeste" << 2.3;
    QTest::newRow("panel al fondo") << r << panel(QStringLiteral("este"), 3.5, 1.2) << true << "oeste" << 0.05;
    // Traps belong in corners, so the copy goes to 0. Mirroring it like a panel on this 3 m wall
    // would give 3 − 1.0 − 0.6 = 1.4.
    QTest::newRow("trampa") << r << trampa << true << "sur" << 0.0;
    QTest::newRow("nube") << r << nube << false << "" << 0.0;
    // Same walls, different declared shape: in an L-shaped room no symmetric copy is offered. Nor
    // is there one for a piece on the ceiling.
    QTest::newRow("en L") << enL << panel(QStringLiteral("este"), 0.5, 1.2) << false << "" << 0.0;
    QTest::newRow("cara sin opuesta") << r << panel(QStringLiteral("techo"), 0.5, 1.2) << false << "" << 0.0;
}

void PruebaTratamiento::reflejo()
{
    QFETCH(Recinto, recinto);
    QFETCH(Pieza, pieza);
    QFETCH(bool, hay);
    QFETCH(QString, cara);
    QFETCH(double, posicion);
    const auto q = simetrica(pieza, recinto);
    QCOMPARE(q.has_value(), hay);
    if (!q)
        return;
    QCOMPARE(q->cara, cara);
    QVERIFY(std::abs(q->posicion - posicion) < 1e-9);
    // The copy is a piece of its own. Sharing the id would break the functions that tell a piece
    // from its neighbours by id.
    QVERIFY(q->id != pieza.id);
    QCOMPARE(q->alto, pieza.alto);
}

void PruebaTratamiento::nombreDeLaCara()
{
    const Recinto r = rectangulo(3, 4, 2.7);
    QCOMPARE(nombreDeCara(QStringLiteral("techo"), r), QStringLiteral("techo"));
    QCOMPARE(nombreDeCara(QStringLiteral("este"), r), QStringLiteral("este"));
    // An id the room does not know comes back unchanged, so there is still something to show.
    QCOMPARE(nombreDeCara(QStringLiteral("no-hay"), r), QStringLiteral("no-hay"));
}

void PruebaTratamiento::antesYDespues()
{
    // A fixed instant in UTC keeps the test independent of the clock and time zone of the machine.
    const QDateTime hoy = QDateTime(QDate(2026, 9, 22), QTime(12, 0), Qt::UTC);
    Proyecto p;
    Barrido viejo, previo, despuesNoVigente, despues;
    viejo.fecha = hoy.addDays(-10);
    previo.fecha = hoy.addDays(-3);
    despuesNoVigente.fecha = hoy.addSecs(-3600);
    despues.fecha = hoy.addSecs(-7200);
    despues.vigente = true;
    // The set that is not current is stored last and is also the most recent, so choosing by
    // position or by date alone would pick the wrong one as "after".
    p.barridos = {viejo, previo, despues, despuesNoVigente};

    // Without an installation date: the last stored set, nothing after.
    QCOMPARE(barridoAntes(p)->id, despuesNoVigente.id);
    QVERIFY(!barridoDespues(p));

    // Installation falls between `previo` and the two recent sets. "Before" is the closer of the
    // two earlier ones, and "after" has to be both later and current.
    p.fechaDeInstalacion = hoy.addDays(-1);
    QCOMPARE(barridoAntes(p)->id, previo.id);
    QCOMPARE(barridoDespues(p)->id, despues.id);

    p.barridos = {viejo, previo, despuesNoVigente};
    // A later set that is not current does not stand in: there is no "after" until one is.
    QVERIFY(!barridoDespues(p));
}

void PruebaTratamiento::verificacionPorBanda_data()
{
    QTest::addColumn<Bandas8>("medido");
    QTest::addColumn<std::vector<double>>("prometido");
    QTest::addColumn<QList<bool>>("dentro");
    const std::vector<double> prometido(8, 0.45);
    Bandas8 medido(8, 0.52);
    medido[1] = 0.57;
    medido[2] = std::nullopt;
    // In floating point 0.55 − 0.45 comes out slightly above 0.1, so a plain comparison with the
    // tolerance would reject this band. The check needs a little slack to keep the limit
    // inclusive.
    medido[3] = 0.55;  // exactly the tolerance away
    QTest::newRow("tolerancia 0.1") << medido << prometido
                                    << QList<bool>{true, false, false, true, true, true, true, true};
    // A band counts as inside only if it has both a promise and a measurement. Where either list
    // ends early the remaining bands are outside, and nothing is read past the end.
    QTest::newRow("promesa corta") << Bandas8(8, 0.45) << std::vector<double>{0.45, 0.45, 0.45}
                                   << QList<bool>{true, true, true, false, false, false, false, false};
    QTest::newRow("medición corta") << Bandas8(2, 0.45) << prometido
                                    << QList<bool>{true, true, false, false, false, false, false, false};
}

void PruebaTratamiento::verificacionPorBanda()
{
    QFETCH(Bandas8, medido);
    QFETCH(std::vector<double>, prometido);
    QFETCH(QList<bool>, dentro);
    Barrido despues;
    Resultado r;
    // Both lists get the same values, so the rows do not depend on which one the check reads.
    r.t20 = r.tiempo = medido;
    const Verificacion v = verificacion(despues, r, prometido, 0.1);
    QCOMPARE(v.barrido, despues.id);
    QCOMPARE(v.fecha, despues.fecha);
    // The measured list is filled up to eight bands even when it arrives with two, while the
    // promise is stored exactly as given.
    QCOMPARE(v.medido.size(), size_t(8));
    QCOMPARE(v.prometido, prometido);
    QCOMPARE(QList<bool>(v.dentro.begin(), v.dentro.end()), dentro);
    QVERIFY(!v.cerrado);
}

void PruebaTratamiento::promesaVacia()
{
    Resultado r;
    r.t20 = r.tiempo = Bandas8(8, 0.5);
    const Verificacion v = verificacion(Barrido{}, r, {}, 0.1);
    // An empty promise is no reason to approve: each band is outside and there is no promised
    // mean, yet the measured mean is still available.
    QCOMPARE(v.dentro, std::vector<bool>(8, false));
    QVERIFY(!mediaPrometida(v));
    QCOMPARE(*mediaMedida(v), 0.5);
}

void PruebaTratamiento::mediasDeLoPresente()
{
    Verificacion v;
    // These means take whatever values are present, (0.4 + 0.6) / 2 and (0.3 + 0.5) / 2, without
    // requiring 500 Hz and 1 kHz as mediaDeMedias does. The two lists may differ in length.
    v.medido = {0.4, std::nullopt, 0.6, std::nullopt};
    v.prometido = {0.3, 0.5};
    QVERIFY(std::abs(*mediaMedida(v) - 0.5) < 1e-12);
    QVERIFY(std::abs(*mediaPrometida(v) - 0.4) < 1e-12);
    v.medido = Bandas8(8);
    QVERIFY(!mediaMedida(v));
}

void PruebaTratamiento::simulada()
{
    Bandas8 t20(8, 1.0);
    // A band without a T20 stays empty in the simulation. In the others the 1.0 itself does not
    // matter: the simulated value is built from the promise.
    t20[2] = std::nullopt;
    const std::vector<double> prometido(8, 0.5);
    for (int k = 0; k < 4; ++k) {
        const auto s = t20Simulado(t20, prometido, k);
        QCOMPARE(s.size(), size_t(8));
        QVERIFY(!s[2]);
        for (int i = 0; i < 8; ++i) {
            if (!s[size_t(i)])
                continue;
            // The spread is a sine of take and band and not a random number, so a run can be
            // repeated exactly. With a promise of 0.5 the values stay within 0.48 … 0.52, and take
            // 0, band 0 gives exactly 0.5 because sin(0) = 0.
            QVERIFY(std::abs(*s[size_t(i)] - 0.5 * (1 + 0.04 * std::sin(3 * k + i))) < 1e-12);
            QVERIFY(std::abs(*s[size_t(i)] - 0.5) <= 0.5 * 0.04);
        }
    }
}

// The guiless main starts a QCoreApplication, so no display is needed. The class with Q_OBJECT
// lives in this .cpp, which is why the generated .moc has to be included after it.
QTEST_GUILESS_MAIN(PruebaTratamiento)
#include "tst_tratamiento.moc"
