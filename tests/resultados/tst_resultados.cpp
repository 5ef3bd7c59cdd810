// Analysis results: the impulse-response store, clarity and STI, the curves' peaks and
// ridges, the findings, the band mixer's clarity content and the missing-data guards.

#include "Audio.h"
#include "Salas.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Negocio/Resultados/AlmacenDeRespuestas.h"
#include "Negocio/Resultados/ClaridadDeToma.h"
#include "Negocio/Resultados/Curvas.h"
#include "Negocio/Resultados/Faltas.h"
#include "Negocio/Resultados/Hallazgos.h"
#include "Negocio/Resultados/MezclaDeClaridad.h"
#include "Nucleo/Analisis/Analisis.h"
#include "Nucleo/Analisis/Inteligibilidad.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <limits>
#include <thread>

using namespace Resultados;

// QFETCH has to name exactly the type that addColumn declared, and both go through the metatype
// system. The optional path is the column of rutasDelAudio; the vector of triples is the one
// aliased as Jorobas further down, so the alias and this declaration must stay the same type.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::vector<std::array<double, 3>>)

namespace {

// Leaves the position, the loudspeaker and the T20 at their defaults. Two calls make two separate
// takes, so a test that needs the store to recognise a take it has already read must keep the
// object, as sirveDeLaCache does with t.
Toma tomaCon(const std::optional<QString>& audio)
{
    Toma t;
    t.audio = audio;
    return t;
}

Acustica::Modo modoEn(double f)
{
    Acustica::Modo m;
    m.f = f;
    return m;
}

// The four values are what the tests of findings vary: the face, which ends up in the wording of a
// cause, the delay in ms and the level in dB. The name gets "Muro " in front whatever the face,
// the ceiling included.
Acustica::Reflexion reflexion(const QString& cara, double retrasoMS, double nivelDB)
{
    Acustica::Reflexion r;
    r.cara = cara;
    r.nombre = QStringLiteral("Muro ") + cara;
    r.retrasoMS = retrasoMS;
    r.nivelDB = nivelDB;
    return r;
}

// Magnitude defaults to 0 because comparing lists of findings turns on type and frequency in these
// tests; hallazgosGraves is the case that needs it set.
Hallazgo hallazgo(Hallazgo::Tipo tipo, std::optional<double> f, double magnitud = 0)
{
    Hallazgo h;
    h.tipo = tipo;
    h.frecuencia = f;
    h.magnitud = magnitud;
    return h;
}

} // namespace

// The tests build their own store, cache and project, and share nothing but the package folder on
// disk. Qt Test runs the slots in the order they are declared, and a slot ending in _data feeds
// the rows of the one without that ending. The order matters on disk: leeYRemuestrea writes
// audio/a48.caf, which sinPaqueteNiArchivo copies later, so those two must not be swapped.
// Analysis inputs are mostly synthetic responses, either written as CAF files and read through the
// store, or put straight into it.
class PruebaResultados : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void leeYRemuestrea();
    void sirveDeLaCache();
    void rutasDelAudio_data();
    void rutasDelAudio();
    void sinPaqueteNiArchivo();
    void variosHilosLeenUnaVez();
    void recorteAlDirecto_data();
    void recorteAlDirecto();

    void claridadEstimadaDeMedioSegundo();
    void claridadSinNadaNoSeGuarda();
    void claridadMedidaSeGuarda();
    void claridadMedidaFiltraUnaVez_data();
    void claridadMedidaFiltraUnaVez();
    void mediasDeClaridad();
    void stiOrdenadoPorPosicion();
    void figuraPorUso_data();
    void figuraPorUso();

    void curvasPorBocina();
    void picoConModo_data();
    void picoConModo();
    void elPicoYElHoyoDeLaRespuesta_data();
    void elPicoYElHoyoDeLaRespuesta();
    void sinCrestasEnRespuestaCorta();

    void reflexionesMedidasYCalculadas();
    void hallazgosDeModos();
    void hallazgoDeRebote();
    void unHallazgoGuardadoSeLeeEnSuIdioma_data();
    void unHallazgoGuardadoSeLeeEnSuIdioma();
    void ecoYEscuchaYRuido_data();
    void ecoYEscuchaYRuido();
    void avisoAlRepetir();
    void gravesYViejos();

    void mezclaDeStiPorPosicion();
    void mezclaDeClaridadSinRango();
    void bandasMuertasPorNivel();
    void explicacionDeC50();

    void faltaPorPestana();
    void desfaseDelPlano();

private:
    // Removed with its contents when the test object is destroyed. The package is a folder inside
    // it, which leaves room for a file that exists but lies outside the package.
    QTemporaryDir carpeta_;
    QString paquete_;
};

// Runs once before the tests. The package gets a second folder beside "audio" so that
// rutasDelAudio can offer a real file in the wrong place.
void PruebaResultados::initTestCase()
{
    QVERIFY(carpeta_.isValid());
    paquete_ = carpeta_.path() + QStringLiteral("/sala.qlv");
    QVERIFY(QDir().mkpath(paquete_ + QStringLiteral("/audio")));
    QVERIFY(QDir().mkpath(paquete_ + QStringLiteral("/otra")));
}

// One second at 44.1 kHz, 44100 samples, must come back as one second at 48 kHz, 48000 samples.
// The store hands out everything at the analysis rate, so later steps need not ask for the rate of
// the file.
void PruebaResultados::leeYRemuestrea()
{
    const auto ir = respuestaSintetica(44100, 100, 0.4, 44100);
    QVERIFY(escribirCaf(paquete_ + QStringLiteral("/audio/a441.caf"), ir, 44100, 2));
    AlmacenDeRespuestas almacen;
    const auto leida = almacen.ir(tomaCon(QStringLiteral("audio/a441.caf")), paquete_);
    QVERIFY(leida);
    QCOMPARE(leida->size(), size_t(48000));

    // The same samples, now declared as 48 kHz: the rate in the file alone decides whether they
    // are resampled, so this time they must return bit for bit.
    QVERIFY(escribirCaf(paquete_ + QStringLiteral("/audio/a48.caf"), ir, 48000));
    const auto igual = almacen.ir(tomaCon(QStringLiteral("audio/a48.caf")), paquete_);
    QVERIFY(igual);
    QCOMPARE(*igual, ir);  // already at 48 kHz: unchanged, first channel only
}

// Deleting the file between two reads proves that the second comes from memory. The take is the
// same object both times, because the store looks it up by its id and not by its path.
void PruebaResultados::sirveDeLaCache()
{
    const QString ruta = paquete_ + QStringLiteral("/audio/borrada.caf");
    QVERIFY(escribirCaf(ruta, respuestaSintetica(4800, 10, 0.3, 48000), 48000));
    AlmacenDeRespuestas almacen;
    const Toma t = tomaCon(QStringLiteral("audio/borrada.caf"));
    const auto primera = almacen.ir(t, paquete_);
    QVERIFY(primera);
    QVERIFY(almacen.tiene(t.id));
    // From here on a read from disk would fail, so a valid second answer can come from the store
    // alone.
    QVERIFY(QFile::remove(ruta));
    const auto segunda = almacen.ir(t, paquete_);
    QVERIFY(segunda);
    QCOMPARE(segunda.get(), primera.get());  // the very same samples, not read again
    QCOMPARE(almacen.cuantas(), qsizetype(1));
}

// A path is accepted when it points directly into "audio" of the package. The second row names the
// very same file as the first and is still refused for its "..", so the rule is about how the path
// is written, not just where it ends.
void PruebaResultados::rutasDelAudio_data()
{
    QTest::addColumn<std::optional<QString>>("audio");
    QTest::addColumn<bool>("lee");
    QTest::newRow("en audio") << std::optional<QString>(QStringLiteral("audio/buena.caf")) << true;
    QTest::newRow("sube y vuelve") << std::optional<QString>(QStringLiteral("audio/../audio/buena.caf")) << false;
    QTest::newRow("fuera del paquete") << std::optional<QString>(QStringLiteral("../fuera.caf")) << false;
    QTest::newRow("otra carpeta") << std::optional<QString>(QStringLiteral("otra/buena.caf")) << false;
    QTest::newRow("absoluta") << std::optional<QString>(carpeta_.path() + QStringLiteral("/fuera.caf")) << false;
    QTest::newRow("simulado") << std::optional<QString>(QStringLiteral("simulado")) << false;
    QTest::newRow("sin audio") << std::optional<QString>() << false;
}

// A new store for each row keeps an earlier success from hiding a refusal. The store and
// archivoDeLaToma must agree on each path, since one reads what the other resolves.
void PruebaResultados::rutasDelAudio()
{
    QFETCH(std::optional<QString>, audio);
    QFETCH(bool, lee);
    const auto ir = respuestaSintetica(960, 10, 0.2, 48000);
    // The three files exist before any path is tried, so a refused path into another folder or
    // outside the package fails because of the rule and not because nothing is there.
    QVERIFY(escribirCaf(paquete_ + QStringLiteral("/audio/buena.caf"), ir, 48000));
    QVERIFY(escribirCaf(paquete_ + QStringLiteral("/otra/buena.caf"), ir, 48000));
    QVERIFY(escribirCaf(carpeta_.path() + QStringLiteral("/fuera.caf"), ir, 48000));
    AlmacenDeRespuestas almacen;
    QCOMPARE(bool(almacen.ir(tomaCon(audio), paquete_)), lee);
    QCOMPARE(archivoDeLaToma(paquete_, tomaCon(audio)).has_value(), lee);
}

// Goes through the ways a read can fail: no package, no file, and a file that holds no audio. None
// of them may leave an entry in the store.
void PruebaResultados::sinPaqueteNiArchivo()
{
    AlmacenDeRespuestas almacen;
    const Toma t = tomaCon(QStringLiteral("audio/a48.caf"));
    QVERIFY(!almacen.ir(t, std::nullopt));
    QVERIFY(!almacen.ir(tomaCon(QStringLiteral("audio/no-existe.caf")), paquete_));
    // QFile::copy does not overwrite and returns false if the target exists, so a copy already in
    // place also passes. The source is the file leeYRemuestrea wrote.
    QVERIFY(QFile::copy(paquete_ + QStringLiteral("/audio/a48.caf"), paquete_ + QStringLiteral("/audio/texto.caf"))
            || QFile::exists(paquete_ + QStringLiteral("/audio/texto.caf")));
    // The extension is right and the content is plain text, so the path check lets it through and
    // the failure has to come from decoding.
    QFile basura(paquete_ + QStringLiteral("/audio/basura.caf"));
    QVERIFY(basura.open(QIODevice::WriteOnly));
    basura.write("no es audio");
    basura.close();
    QVERIFY(!almacen.ir(tomaCon(QStringLiteral("audio/basura.caf")), paquete_));
    // A failure stored as an empty response would be served again later, even once the file had
    // become readable.
    QCOMPARE(almacen.cuantas(), qsizetype(0));

    // A simulated take is served from the store only.
    Toma simulada = tomaCon(QStringLiteral("simulado"));
    // "simulado" names no file, so the take has no response until poner supplies one under its id;
    // after that it is served without a package too.
    QVERIFY(!almacen.ir(simulada, paquete_));
    almacen.poner(simulada.id, {0.5f, 1.0f});
    QCOMPARE(*almacen.ir(simulada, std::nullopt), (std::vector<float>{0.5f, 1.0f}));
}

// Eight threads ask for the same take at once, through the store and through the clarity cache.
// Whatever the interleaving, they must see equal samples and an equal STI, and the store must end
// with a single entry.
void PruebaResultados::variosHilosLeenUnaVez()
{
    QVERIFY(escribirCaf(paquete_ + QStringLiteral("/audio/hilos.caf"), respuestaSintetica(48000, 10, 0.5, 48000),
                        48000));
    AlmacenDeRespuestas almacen;
    CacheDeClaridad cache;
    const Toma t = tomaCon(QStringLiteral("audio/hilos.caf"));
    // Sized before the threads start: each thread writes its own element, so the vectors need no
    // lock and must not grow meanwhile.
    std::vector<Respuesta> leidas(8);
    std::vector<std::optional<double>> stis(8);
    std::vector<std::thread> hilos;
    for (size_t i = 0; i < leidas.size(); ++i)
        hilos.emplace_back([&, i] {
            // i is captured by value because the loop goes on changing it while the threads run;
            // the rest is captured by reference and outlives them thanks to the join below. The
            // checks wait until after the join, because a QVERIFY here would return from the
            // lambda and not from the test.
            leidas[i] = almacen.ir(t, paquete_);
            const auto c = cache.claridad(t, almacen, paquete_);
            stis[i] = c ? c->sti : std::nullopt;
        });
    // Joining makes the writes of the threads visible here, and destroying a std::thread that is
    // still joinable would end the program.
    for (auto& h : hilos)
        h.join();
    for (size_t i = 0; i < leidas.size(); ++i) {
        QVERIFY(leidas[i]);
        // Compares the samples, not the pointers, so this does not demand that the racing first
        // reads returned the same object. The last check of the test does demand it for later
        // reads.
        QCOMPARE(*leidas[i], *leidas[0]);
        QVERIFY(stis[i]);
        QCOMPARE(*stis[i], *stis[0]);
    }
    QCOMPARE(almacen.cuantas(), qsizetype(1));
    // Every later read hands out the one stored copy.
    QCOMPARE(almacen.ir(t, paquete_).get(), almacen.ir(t, std::nullopt).get());
}

// Expected starts leave 96 samples, 2 ms at 48 kHz, before the direct sound: 500 − 96 = 404. A
// peak at 48 would give −48, so the cut stays at 0. In the third row the stronger peak lies at
// 60000 / 48000 = 1.25 s and must not be taken for the direct sound, so the start is 1000 − 96 =
// 904.
void PruebaResultados::recorteAlDirecto_data()
{
    QTest::addColumn<int>("largo");
    QTest::addColumn<int>("pico");
    QTest::addColumn<int>("otroPico");
    QTest::addColumn<int>("inicio");
    QTest::newRow("pico a 1 ms") << 48000 << 48 << -1 << 0;
    QTest::newRow("pico a 500") << 48000 << 500 << -1 << 404;
    QTest::newRow("más fuerte tras un segundo") << 96000 << 1000 << 60000 << 904;
    QTest::newRow("respuesta corta") << 300 << 200 << -1 << 104;
}

// A flat floor of 0.01 makes the planted peaks the only candidates.
void PruebaResultados::recorteAlDirecto()
{
    QFETCH(int, largo);
    QFETCH(int, pico);
    QFETCH(int, otroPico);
    QFETCH(int, inicio);
    std::vector<float> ir(size_t(largo), 0.01f);
    // Negative on purpose: the direct sound is found by absolute value, and a search for the
    // largest signed sample would miss it.
    ir[size_t(pico)] = -0.8f;
    if (otroPico >= 0)
        ir[size_t(otroPico)] = 1.0f;
    const auto recortada = alDirecto(ir, 48000);
    // Only the front is cut, so the length shrinks by exactly the start: 96000 − 904 = 95096 in
    // the third row.
    QCOMPARE(recortada.size(), size_t(largo - inicio));
    QCOMPARE(recortada[size_t(pico - inicio)], -0.8f);
    QVERIFY(alDirecto({}, 48000).empty());
}

// The figures are those of an ideal exponential decay, whose energy falls about as e^(−13.82·t/T).
// With T = 0.5 s the exponent at 50 ms is 1.382, so C50 = 10·log10(e^1.382 − 1) ≈ 4.75 dB and D50
// = 1 − e^−1.382 ≈ 0.749. At 80 ms it is 2.211, giving C80 ≈ 9.10 dB, and Ts = 0.5 / 13.82 ≈
// 0.0362 s.
void PruebaResultados::claridadEstimadaDeMedioSegundo()
{
    Bandas8 t20(8);
    t20[3] = 0.5;
    const auto c = claridadEstimada(t20);
    QVERIFY(c);
    QVERIFY(c->teorica);
    QCOMPARE(c->bandas.size(), size_t(8));
    const auto& b = c->bandas[3];
    QVERIFY(std::abs(*b.c50 - 4.75) < 0.005);
    QVERIFY(std::abs(*b.c80 - 9.10) < 0.005);
    QVERIFY(std::abs(*b.d50 - 0.749) < 0.0005);
    QVERIFY(std::abs(*b.ts - 0.0362) < 0.00005);
    // A band without T20 keeps its place in the eight but carries no values; the STI is still
    // given from the one band that has a time.
    QVERIFY(!c->bandas[0].c50 && !c->bandas[0].ts);
    QVERIFY(c->sti);

    // A decay time of 0 s counts as no value. It stands as a divisor in the formulas, so letting
    // it through would give infinite clarity.
    Bandas8 ceros(8, 0.0);
    ceros[4] = 0.5;
    const auto conCero = claridadEstimada(ceros);
    QVERIFY(conCero && !conCero->bandas[3].c80 && conCero->bandas[4].c80);
}

// The cache must not remember that there was nothing. The same take, with the same id, gains a T20
// in band 4, and the next call has to find it; a stored "none" would hide it for good.
void PruebaResultados::claridadSinNadaNoSeGuarda()
{
    AlmacenDeRespuestas almacen;
    CacheDeClaridad cache;
    Toma t;
    t.t20 = Bandas8(8);
    QVERIFY(!cache.claridad(t, almacen, paquete_));
    QVERIFY(!cache.tiene(t.id));
    t.t20[4] = 0.6;
    const auto ahora = cache.claridad(t, almacen, paquete_);
    QVERIFY(ahora && ahora->teorica);
    QVERIFY(cache.tiene(t.id));
}

// The take has both a recording and a T20, and the recording must win.
void PruebaResultados::claridadMedidaSeGuarda()
{
    QVERIFY(escribirCaf(paquete_ + QStringLiteral("/audio/clara.caf"), respuestaSintetica(48000, 200, 0.5, 48000),
                        48000));
    AlmacenDeRespuestas almacen;
    CacheDeClaridad cache;
    Toma t = tomaCon(QStringLiteral("audio/clara.caf"));
    // A decoy: 3 s gives an estimated C80 of about −3.5 dB, while a response decaying in 0.5 s
    // lies near +9 dB. The margin of 3 dB checked below therefore tells which source was used.
    t.t20 = Bandas8(8, 3.0);
    const auto c = cache.claridad(t, almacen, paquete_);
    QVERIFY(c);
    QVERIFY(!c->teorica);
    QCOMPARE(c->bandas.size(), size_t(8));
    QVERIFY(c->sti && *c->sti > 0 && *c->sti <= 1);
    QVERIFY(c->bandas[3].c80);
    // Measured, not the 3 s estimate, which would be far less clear.
    QVERIFY(*c->bandas[3].c80 > *estimada(3.0).c80 + 3);
    QVERIFY(cache.tiene(t.id));
}

// The clarity and the STI of a take come from one filtering of its bands, with exactly the
// figures each gives alone; so do the responses that give none.
void PruebaResultados::claridadMedidaFiltraUnaVez_data()
{
    QTest::addColumn<std::vector<float>>("ir");
    QTest::newRow("sala seca") << respuestaSintetica(48000, 200, 0.5, 48000);
    QTest::newRow("sala viva") << respuestaSintetica(3 * 48000, 900, 2.2, 48000);
    QTest::newRow("vacía") << std::vector<float>{};
    QTest::newRow("silencio") << std::vector<float>(4800, 0.0f);
    // NaN is not equal to itself, so the comparison of the bands can hold for this row only if no
    // NaN gets into them.
    QTest::newRow("NaN") << std::vector<float>(4800, std::numeric_limits<float>::quiet_NaN());
}

// Repeats by hand what claridadMedida must amount to: trim to the direct sound, then take the
// clarity and the STI from the same trimmed samples. Equality is exact, with no tolerance, so a
// shortcut in the filtering may not shift even the last digit.
void PruebaResultados::claridadMedidaFiltraUnaVez()
{
    QFETCH(std::vector<float>, ir);
    const ClaridadDeToma c = claridadMedida(ir);
    const auto recortada = alDirecto(ir, fsDeAnalisis);
    auto bandas = Claridad::desdeIR(recortada, fsDeAnalisis);
    // claridadMedida promises eight bands even for an empty response; bands added here hold no
    // values.
    bandas.resize(8);
    QCOMPARE(c.bandas, bandas);
    const auto sti = STI::desdeIR(recortada, fsDeAnalisis);
    QCOMPARE(c.sti, sti ? std::optional(sti->sti) : std::nullopt);
    QVERIFY(!c.teorica);
}

// The single figure averages bands 3 and 4 and turns Ts from seconds into ms: (0.040 + 0.050) / 2
// = 45 ms. C50 is present in band 3 only, and half of the pair is not passed off as a mean.
void PruebaResultados::mediasDeClaridad()
{
    std::vector<Claridad::PorBanda> bandas(8);
    bandas[3].ts = 0.040;
    bandas[4].ts = 0.050;
    bandas[3].c50 = 2;
    QVERIFY(std::abs(*claridadMedia(bandas, Claridad::Parametro::ts) - 45) < 1e-9);
    QVERIFY(!claridadMedia(bandas, Claridad::Parametro::c50));

    ClaridadDeToma a, b;
    a.bandas = bandas;
    // Shorter than eight on purpose: the mean over a sweep must not read past the end of a take
    // with fewer bands, and still returns eight.
    b.bandas = std::vector<Claridad::PorBanda>(2);
    b.bandas[0].c80 = 4;
    const auto juntas = claridadDelBarrido({a, b});
    QCOMPARE(juntas.size(), size_t(8));
    // A take without a value for a band is left out of that mean instead of counting as 0, so the
    // lone 2 stays 2 and does not become 1.
    QCOMPARE(juntas[3].c50, std::optional<double>(2));
    QCOMPARE(juntas[0].c80, std::optional<double>(4));
    QVERIFY(!juntas[7].c80);
    QCOMPARE(claridadDelBarrido({}).size(), size_t(8));
}

// Positions arrive as 3, 1, 2, 4 and must leave in ascending order, averaged over their takes:
// position 3 gives (0.5 + 0.7) / 2 = 0.6. Position 2 has one STI and one gap and stays at 0.3, not
// 0.15. Position 4 has no STI and drops out, which leaves three results.
void PruebaResultados::stiOrdenadoPorPosicion()
{
    std::vector<Toma> tomas;
    std::vector<std::optional<ClaridadDeToma>> claridades;
    const std::pair<qint64, std::optional<double>> casos[] = {{3, 0.5}, {3, 0.7}, {1, 0.4}, {1, 0.6},
                                                              {2, 0.3}, {2, std::nullopt}, {4, std::nullopt}};
    for (const auto& [posicion, sti] : casos) {
        Toma t;
        t.posicion = posicion;
        tomas.push_back(t);
        ClaridadDeToma c;
        c.sti = sti;
        // The two vectors run in parallel: a clarity belongs to the take with the same index, so a
        // take without STI still needs its entry.
        claridades.push_back(c);
    }
    const auto r = stiPorPosicion(tomas, claridades);
    QCOMPARE(r.size(), size_t(3));
    QCOMPARE(r[0].posicion, qint64(1));
    QVERIFY(std::abs(r[0].sti - 0.5) < 1e-12);
    QCOMPARE(r[1].posicion, qint64(2));
    QVERIFY(std::abs(r[1].sti - 0.3) < 1e-12);
    QCOMPARE(r[2].posicion, qint64(3));
    QVERIFY(std::abs(r[2].sti - 0.6) < 1e-12);
}

// The enums travel as int, which spares them a metatype of their own. In a row without a range the
// two limits are not compared.
void PruebaResultados::figuraPorUso_data()
{
    QTest::addColumn<int>("uso");
    QTest::addColumn<int>("parametro");
    QTest::addColumn<bool>("conRango");
    QTest::addColumn<double>("desde");
    QTest::addColumn<double>("hasta");
    QTest::newRow("aula") << int(UsoDelCuarto::aula) << int(Claridad::Parametro::c50) << true << 0.0 << 10.0;
    QTest::newRow("restaurante") << int(UsoDelCuarto::restaurante) << int(Claridad::Parametro::c80) << false << 0.0
                                 << 0.0;
    QTest::newRow("culto") << int(UsoDelCuarto::culto) << int(Claridad::Parametro::c80) << true << -2.0 << 2.0;
}

// With no parameter chosen, the use of the room picks one, and a chosen parameter wins over the
// use. With neither, C80 is shown. A range needs a use, because the same figure is judged
// differently from one use to another.
void PruebaResultados::figuraPorUso()
{
    QFETCH(int, uso);
    QFETCH(int, parametro);
    QFETCH(bool, conRango);
    QFETCH(double, desde);
    QFETCH(double, hasta);
    const auto p = parametroEnClaridad(std::nullopt, UsoDelCuarto(uso));
    QCOMPARE(int(p), parametro);
    const auto rango = rangoDeClaridad(p, UsoDelCuarto(uso));
    QCOMPARE(rango.has_value(), conRango);
    if (rango) {
        QCOMPARE(rango->first, desde);
        QCOMPARE(rango->second, hasta);
    }
    QCOMPARE(parametroEnClaridad(Claridad::Parametro::ts, UsoDelCuarto(uso)), Claridad::Parametro::ts);
    QCOMPARE(parametroEnClaridad(std::nullopt, std::nullopt), Claridad::Parametro::c80);
    QVERIFY(!rangoDeClaridad(Claridad::Parametro::c50, std::nullopt));
}

// Checks which take speaks for each loudspeaker: the first one with that letter, even when it has
// no response and a later one does.
void PruebaResultados::curvasPorBocina()
{
    using L = Bocina::Letra;
    AlmacenDeRespuestas almacen;
    std::vector<Toma> tomas;
    // B comes twice. Its first take, tomas[1], gets no response below, so B must be absent from
    // the curves although tomas[3] has one.
    for (L letra : {L::a, L::b, L::c, L::b}) {
        Toma t;
        t.bocina = letra;
        t.audio = QStringLiteral("simulado");
        tomas.push_back(t);
    }
    almacen.poner(tomas[0].id, respuestaSintetica(9600, 50, 0.3, 48000, 1));
    almacen.poner(tomas[2].id, respuestaSintetica(9600, 50, 0.3, 48000, 3));
    almacen.poner(tomas[3].id, respuestaSintetica(9600, 50, 0.3, 48000, 4));  // a later take of B is not tried
    const auto ir = [&](const Toma& t) { return almacen.ir(t, std::nullopt); };

    // A is the main loudspeaker and is also in the list of those to show; it must not appear again
    // among the others, which leaves C.
    const auto todas = respuestaEnAnalisis(tomas, L::a, {L::a, L::b, L::c}, 6, ir);
    QCOMPARE(todas.f.size(), size_t(220));
    QVERIFY(todas.principal);
    QCOMPARE(todas.principal->size(), size_t(220));
    QCOMPARE(todas.otras.size(), size_t(1));
    QCOMPARE(todas.otras[0].first, L::c);

    const auto soloC = respuestaEnAnalisis(tomas, L::c, {}, 6, ir);
    QVERIFY(soloC.principal);
    QVERIFY(soloC.otras.empty());
    // B has takes but no response in its first one, and the subwoofer has no take at all: both end
    // as no curve, not as an error.
    QVERIFY(!respuestaEnAnalisis(tomas, L::b, {}, 6, ir).principal);
    QVERIFY(!respuestaEnAnalisis(tomas, L::sub, {}, 6, ir).principal);
}

// 63.3 Hz is 5.5 % above 60 and 57.5 Hz is 4.2 % below it, so the second wins although it is
// listed later. A mode 7 % away is too far to explain a peak. With both modes 3 Hz away, the order
// of the list settles it.
void PruebaResultados::picoConModo_data()
{
    QTest::addColumn<double>("pico");
    QTest::addColumn<std::vector<double>>("modos");
    QTest::addColumn<double>("elegido");  // 0: none
    QTest::newRow("el más cercano") << 60.0 << std::vector<double>{63.3, 57.5} << 57.5;
    QTest::newRow("a 7 %") << 100.0 << std::vector<double>{107.0} << 0.0;
    QTest::newRow("empate: el primero") << 100.0 << std::vector<double>{103.0, 97.0} << 103.0;
}

void PruebaResultados::picoConModo()
{
    QFETCH(double, pico);
    QFETCH(std::vector<double>, modos);
    QFETCH(double, elegido);
    std::vector<Acustica::Modo> lista;
    for (double f : modos)
        lista.push_back(modoEn(f));
    const auto m = modoCercano(pico, lista);
    QCOMPARE(m.has_value(), elegido > 0);
    if (m)
        QCOMPARE(m->f, elegido);
}

// A response curve on the 220 frequencies of the chart: `base` dB everywhere plus humps
// (centre Hz, height dB, width in octaves), Gaussian on a log-frequency axis.
using Jorobas = std::vector<std::array<double, 3>>;

// Levels are read against 0 dB, not against the base of the curve, and frequencies are those of
// the nearest chart point, which is why a hump at 70 Hz reads 71 Hz.
void PruebaResultados::elPicoYElHoyoDeLaRespuesta_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<Jorobas>("jorobas");
    QTest::addColumn<double>("schroeder");
    QTest::addColumn<QString>("pico");
    QTest::addColumn<QString>("hoyo");
    const QString nada = QStringLiteral("—");
    // Within half an octave it stands barely 2 dB over its own flanks, yet it is 16 dB out.
    QTest::newRow("joroba ancha de +16 dB") << 0.0 << Jorobas{{90, 16, 0.6}} << 101.0 << "+16 dB · 91 Hz" << nada;
    // The hump rises 6 dB from a base of −4, so the reading is +2 dB. It counts as a peak for
    // standing out from its surroundings, not for its level.
    QTest::newRow("pico angosto dentro de la franja") << -4.0 << Jorobas{{70, 6, 0.05}} << 101.0 << "+2 dB · 71 Hz" << nada;
    QTest::newRow("el más alto de dos") << 0.0 << Jorobas{{50, 6, 0.05}, {150, 9, 0.05}} << 101.0 << "+9 dB · 151 Hz" << nada;
    // The search for peaks goes past 200 Hz when the Schroeder frequency is higher; the next row
    // has the same hump with Schroeder at 120 Hz and finds nothing. At the chart point of 227 Hz
    // the hump is 0.019 octaves off its centre and gives 8·exp(−0.019² / 0.005) ≈ 7.4 dB, printed
    // as +7.
    QTest::newRow("sobre 200 Hz, bajo Schroeder") << 0.0 << Jorobas{{230, 8, 0.05}} << 250.0 << "+7 dB · 227 Hz" << nada;
    QTest::newRow("sobre 200 Hz y sobre Schroeder") << 0.0 << Jorobas{{230, 8, 0.05}} << 120.0 << nada << nada;
    // Rising towards the lows with no top inside the range: a slope, not a peak.
    QTest::newRow("una pendiente") << 0.0 << Jorobas{{20, 12, 1.5}} << 101.0 << nada << nada;
    QTest::newRow("plana") << 0.0 << Jorobas{} << 101.0 << nada << nada;
    QTest::newRow("un hoyo") << 0.0 << Jorobas{{180, -9, 0.05}} << 101.0 << nada << "-9 dB · 182 Hz";
    // 12 dB deep, more than the dip reported in the row above, but below the range in which dips
    // are looked for.
    QTest::newRow("un hoyo bajo 60 Hz") << 0.0 << Jorobas{{55, -12, 0.05}} << 101.0 << nada << nada;
    // The notch between two humps stands out from its flanks, yet lies above the average:
    // no dip, which read "Hoyo 4 dB".
    QTest::newRow("el valle entre dos jorobas") << 0.0 << Jorobas{{75, 10, 0.2}, {125, 10, 0.2}} << 101.0 << "+10 dB · 75 Hz" << nada;
}

// Builds the curve from the row and compares the printed texts, so rounding, sign and wording are
// checked together with the choice of the point.
void PruebaResultados::elPicoYElHoyoDeLaRespuesta()
{
    QFETCH(double, base);
    QFETCH(Jorobas, jorobas);
    QFETCH(double, schroeder);
    QFETCH(QString, pico);
    QFETCH(QString, hoyo);
    const std::vector<double> f = frecuenciasDeRespuesta();
    std::vector<double> nivel(f.size(), base);
    for (size_t i = 0; i < f.size(); ++i)
        for (const auto& [centro, alto, ancho] : jorobas) {
            // Distance in octaves makes a hump as wide to the ear at 50 Hz as at 230 Hz. The third
            // number acts as a standard deviation: that far from the centre, 61 % of the height is
            // left.
            const double octavas = std::log2(f[i] / centro);
            nivel[i] += alto * std::exp(-octavas * octavas / (2 * ancho * ancho));
        }
    const auto p = picoDeRespuesta(nivel, f, schroeder);
    // The Schroeder frequency goes to the search for peaks alone; dips have a range that does not
    // depend on it.
    const auto h = hoyoDeRespuesta(nivel, f);
    QCOMPARE(p ? textoDePico(*p) : QStringLiteral("—"), pico);
    QCOMPARE(h ? textoDeHoyo(*h) : QStringLiteral("—"), hoyo);
}

void PruebaResultados::sinCrestasEnRespuestaCorta()
{
    // 164 ms after the direct sound: the slice at 160 ms + 5 ms is never reached.
    QVERIFY(cascadaCrestas(respuestaSintetica(int(0.164 * 48000), 0, 0.5, 48000)).empty());
    // A 50 Hz resonance that keeps ringing after the rest has died away.
    auto ir = respuestaSintetica(48000, 0, 0.15, 48000);
    // The added tone falls with a time constant of 0.5 s, against a decay of 0.15 s for the rest.
    // After 160 ms it still has e^−0.32 ≈ 73 % of its amplitude, while the rest has dropped about
    // 64 dB, so it has to be the first ridge.
    for (size_t i = 0; i < ir.size(); ++i)
        ir[i] += float(0.3 * std::sin(2 * M_PI * 50 * double(i) / 48000) * std::exp(-double(i) / 48000 / 0.5));
    const auto conResonancia = cascadaCrestas(ir);
    QVERIFY(!conResonancia.empty());
    // One sixth of an octave around 50 Hz runs from about 44.5 to 56.1 Hz, the same spacing that
    // the last loop demands between ridges.
    QVERIFY2(std::abs(std::log2(conResonancia.front().f / 50)) < 1.0 / 6,
             qPrintable(QString::number(conResonancia.front().f)));
    QVERIFY(conResonancia.front().cola >= 3);
    QVERIFY(conResonancia.front().db <= 0);
    const auto larga = cascadaCrestas(respuestaSintetica(48000, 0, 0.8, 48000));
    // Ridges come with the longest tail first. Starting at 1 avoids computing size() − 1, which
    // would wrap around on an empty list.
    for (size_t i = 1; i < larga.size(); ++i)
        QVERIFY(larga[i - 1].cola >= larga[i].cola);
    // Compares each pair once: two ridges closer than a sixth of an octave would be the same
    // resonance listed twice.
    for (size_t i = 0; i < larga.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            QVERIFY(std::abs(std::log2(larga[j].f / larga[i].f)) >= 1.0 / 6);
}

// Measured and calculated reflections are independent halves of the result: either can be missing,
// and there is no result only when both are.
void PruebaResultados::reflexionesMedidasYCalculadas()
{
    Recinto r = rectangulo(5, 4, 2.7);
    Bocina a;
    a.x = 1;
    a.y = 1;
    a.z = 1.2;
    const auto ir = respuestaSintetica(24000, 100, 0.4, 48000);
    const auto con = reflexionesEnAnalisis(&ir, a, Punto{4, 3}, 1.2, r);
    QVERIFY(con);
    QVERIFY(!con->etc.empty());
    QCOMPARE(con->calculadas, Acustica::reflexiones(a, Punto{4, 3}, 1.2, r));
    // From (1, 1) to (4, 3) at equal heights of 1.2 m: √(3² + 2²) = √13 ≈ 3.61 m.
    QVERIFY(std::abs(con->directo - std::sqrt(13.0)) < 1e-12);

    // Without a loudspeaker there is nowhere to trace rays from, so the measured curve stands
    // alone and the direct distance stays at 0.
    const auto sinBocina = reflexionesEnAnalisis(&ir, std::nullopt, Punto{4, 3}, 1.2, r);
    QVERIFY(sinBocina && sinBocina->calculadas.empty() && sinBocina->directo == 0);
    QVERIFY(!reflexionesEnAnalisis(nullptr, std::nullopt, Punto{4, 3}, 1.2, r));
    const auto sinMedir = reflexionesEnAnalisis(nullptr, a, Punto{4, 3}, 1.2, r);
    QVERIFY(sinMedir && sinMedir->etc.empty() && !sinMedir->calculadas.empty());
}

// Four peaks go in and one finding comes out. 150 Hz lies above the Schroeder frequency of 120,
// where single modes no longer explain the response; 70 Hz at 3 dB and 55 Hz at 5 dB are too low;
// 40 Hz at 6 dB is enough.
void PruebaResultados::hallazgosDeModos()
{
    EntradaDeHallazgos e;
    e.schroeder = 120;
    e.picos = {{150, 9, modoEn(150)}, {40, 6, std::nullopt}, {70, 3, modoEn(70)}, {55, 5, modoEn(55)}};
    const auto lista = hallazgos(e);
    QCOMPARE(lista.size(), size_t(1));
    QCOMPARE(lista[0].tipo, Hallazgo::Tipo::modo);
    QCOMPARE(lista[0].frecuencia, std::optional<double>(40));
    QCOMPARE(lista[0].magnitud, 6.0);
    // No mode was matched to this peak, so the cause stays general. With a mode attached, as at
    // the end of the test, the cause names it.
    QCOMPARE(lista[0].causa, QStringLiteral("resonancia del recinto"));
    QCOMPARE(lista[0].accion, QStringLiteral("trampas de esquina en los muros de ese eje"));

    Acustica::Modo axial;
    axial.f = 40;
    e.picos = {{40, 6, axial}};
    QCOMPARE(hallazgos(e)[0].causa, QStringLiteral("modo ") + axial.descripcion());
}

// A project analysed in Spanish and opened in another language: each cause and action the
// analysis wrote reads in that language, the values it filled in kept; a text of another
// language, or a person's, stays as it is.
void PruebaResultados::unHallazgoGuardadoSeLeeEnSuIdioma_data()
{
    QTest::addColumn<QString>("idioma");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("leido");
    QTest::newRow("acción") << "en" << "centrar la silla" << "centre the chair";
    QTest::newRow("modo axial") << "en" << "modo axial · largo" << "mode axial · length";
    QTest::newRow("modo de orden dos") << "en" << "modo 2.º ancho" << "mode width, order 2";
    QTest::newRow("modo tangencial") << "en" << "modo tangencial" << "mode tangential";
    QTest::newRow("rebote") << "en" << "rebote del muro este: llega 3.2 ms tarde"
                            << "reflection from the east wall: arrives 3.2 ms late";
    QTest::newRow("ruido") << "en" << "ruido de fondo NC-45" << "background noise NC-45";
    // The expected sentence is put together from the shipped German table, so the test follows a
    // change in that translation. What it checks is that the wall is translated and the 3.2
    // carried over.
    QTest::newRow("rebote en alemán") << "de" << "rebote del muro este: llega 3.2 ms tarde"
                                      << Idioma::tablaEnviada(QStringLiteral("de"))
                                             .value(QStringLiteral("rebote del %@: llega %.1f ms tarde"))
                                             .replace(QStringLiteral("%@"), QStringLiteral("Ostwand"))
                                             .replace(QStringLiteral("%.1f"), QStringLiteral("3.2"));
    QTest::newRow("ya en inglés") << "en" << "mode axial · length" << "mode axial · length";
    QTest::newRow("sin entrada") << "en" << "eco raro que oí" << "eco raro que oí";
    QTest::newRow("en español") << "es" << "modo axial · largo" << "modo axial · largo";
}

void PruebaResultados::unHallazgoGuardadoSeLeeEnSuIdioma()
{
    QFETCH(QString, idioma);
    QFETCH(QString, guardado);
    QFETCH(QString, leido);
    Idioma::ponerIdioma(idioma);
    // The language is global to the process and later tests compare Spanish texts. The guard
    // restores it even when a failed check returns early.
    const auto enEspanol = qScopeGuard([] { Idioma::ponerIdioma(QStringLiteral("es")); });
    // A percent sign left in the expected text would mean a placeholder that was never filled, and
    // the comparison would prove nothing.
    QVERIFY(!leido.contains(QLatin1Char('%')));
    QCOMPARE(Resultados::enElIdioma(guardado), leido);
}

// Two dips, two reflections, one finding. A copy delayed by t first cancels the direct sound at 1
// / (2t): 2 ms gives 250 Hz and 3 ms gives 167 Hz. The dip at 190 Hz is closer to the second, so
// the south wall is named. The deeper dip at 60 Hz yields no finding.
void PruebaResultados::hallazgoDeRebote()
{
    EntradaDeHallazgos e;
    e.f = frecuenciasDeRespuesta();
    std::vector<double> curva(e.f.size(), 0.0);
    for (size_t i = 0; i < e.f.size(); ++i) {
        const double a = std::log2(e.f[i] / 60), b = std::log2(e.f[i] / 190);
        // Dividing by 0.01 makes the dips narrow, about 0.07 octaves of standard deviation, so
        // neither disturbs the other.
        curva[i] = -14 * std::exp(-a * a / 0.01) - 9 * std::exp(-b * b / 0.01);
    }
    e.principal = curva;
    e.reflexiones = ReflexionesEnAnalisis{{}, {reflexion(QStringLiteral("norte"), 2.0, -3),
                                              reflexion(QStringLiteral("sur"), 3.0, -4)}, 2};
    const auto lista = hallazgos(e);
    QCOMPARE(lista.size(), size_t(1));
    QCOMPARE(lista[0].tipo, Hallazgo::Tipo::rebote);
    // The finding carries a frequency of the chart, which need not fall on 190 exactly; the
    // tolerance of 4 % covers the distance to the nearest point. The magnitude is negative because
    // it is a dip.
    QVERIFY(std::abs(*lista[0].frecuencia - 190) < 190 * 0.04);
    QVERIFY(lista[0].magnitud < -8 && lista[0].magnitud > -10);
    QCOMPARE(lista[0].causa, QStringLiteral("rebote del muro sur: llega 3.0 ms tarde"));
    QCOMPARE(lista[0].accion, QStringLiteral("no se arregla con paneles: se separa la bocina del muro"));

    // The dip is still in the curve, but without a calculated reflection there is no cause to
    // name, and none is made up.
    e.reflexiones->calculadas.clear();
    QVERIFY(hallazgos(e).empty());
}

// The two rows sit on either side of the limits. In a room 4 m wide the axis is at 2.0 m: a seat
// at 2.05 is 5 cm off and passes, one at 2.2 gives a finding of 20 cm. NC 35 meets the target of
// 35 and 36 does not; the magnitude is the measured NC, not the excess.
void PruebaResultados::ecoYEscuchaYRuido_data()
{
    QTest::addColumn<QList<double>>("niveles");  // first-order side-wall levels, in order
    QTest::addColumn<double>("escuchaX");
    QTest::addColumn<qint64>("nc");
    QTest::addColumn<QList<int>>("tipos");
    QTest::addColumn<QList<double>>("magnitudes");
    const int eco = int(Hallazgo::Tipo::ecoFlotante), eje = int(Hallazgo::Tipo::escuchaFueraDeEje),
              ruido = int(Hallazgo::Tipo::ruido);
    QTest::newRow("nada") << QList<double>{-12, -6} << 2.05 << qint64(35) << QList<int>{} << QList<double>{};
    QTest::newRow("todo") << QList<double>{-6, -12} << 2.2 << qint64(36) << QList<int>{eco, eje, ruido}
                          << QList<double>{-6, 20, 36};
}

void PruebaResultados::ecoYEscuchaYRuido()
{
    QFETCH(QList<double>, niveles);
    QFETCH(double, escuchaX);
    QFETCH(qint64, nc);
    QFETCH(QList<int>, tipos);
    QFETCH(QList<double>, magnitudes);
    EntradaDeHallazgos e;
    ReflexionesEnAnalisis r;
    // The ceiling goes first and is the strongest, at 0 dB, to show that it is not taken for a
    // side wall. Of the two walls the first one decides: −12 then −6 gives no flutter echo, −6
    // then −12 does.
    r.calculadas.push_back(reflexion(QStringLiteral("techo"), 1, 0));
    r.calculadas.push_back(reflexion(QStringLiteral("este"), 2, niveles[0]));
    r.calculadas.push_back(reflexion(QStringLiteral("oeste"), 3, niveles[1]));
    e.reflexiones = r;
    Recinto sala = rectangulo(4, 3, 2.5);
    sala.escucha = Punto{escuchaX, 1.5};
    e.recinto = sala;
    e.ncMedido = nc;
    e.ncObjetivo = 35;
    const auto lista = hallazgos(e);
    QCOMPARE(lista.size(), size_t(tipos.size()));
    for (qsizetype i = 0; i < tipos.size(); ++i) {
        QCOMPARE(int(lista[size_t(i)].tipo), tipos[i]);
        QVERIFY(std::abs(lista[size_t(i)].magnitud - magnitudes[i]) < 1e-9);
        // None of these three belongs to one frequency, so the field must be empty and not 0.
        QVERIFY(!lista[size_t(i)].frecuencia);
    }
    if (!lista.empty())
        QCOMPARE(lista.back().causa, QStringLiteral("ruido de fondo NC-36"));

    // A seat in a room without corners is not judged.
    sala.vertices.clear();
    // EntradaDeHallazgos holds its own copy of the room, so the emptied one has to be assigned
    // again. Reflections and noise are cleared too, which leaves the seat as the one thing that
    // could still raise a finding.
    e.recinto = sala;
    e.reflexiones.reset();
    e.ncMedido.reset();
    QVERIFY(hallazgos(e).empty());
}

// The first argument is the earlier list and the second the new one. Without an earlier list there
// is nothing to compare and no notice; an empty new list does give one, with "0 hallazgos".
void PruebaResultados::avisoAlRepetir()
{
    const std::vector<Hallazgo> uno{hallazgo(Hallazgo::Tipo::modo, 40)};
    const std::vector<Hallazgo> dos{hallazgo(Hallazgo::Tipo::modo, 40), hallazgo(Hallazgo::Tipo::ruido, std::nullopt)};
    QVERIFY(!avisoDeHallazgos({}, dos));
    // The lists are built separately, so "igual que antes" has to come from comparing contents. {}
    // stands for a finding without a frequency.
    const auto igual = avisoDeHallazgos(dos, {hallazgo(Hallazgo::Tipo::modo, 40), hallazgo(Hallazgo::Tipo::ruido, {})});
    QVERIFY(igual);
    QCOMPARE(igual->titulo, QStringLiteral("2 hallazgos · igual que antes"));
    QCOMPARE(igual->cuerpo, QStringLiteral("La medición no cambió, así que los hallazgos tampoco."));
    const auto cambio = avisoDeHallazgos(dos, uno);
    QCOMPARE(cambio->titulo, QStringLiteral("1 hallazgo · cambiaron"));
    QCOMPARE(cambio->cuerpo, QStringLiteral("Salieron de la medición vigente."));
    QCOMPARE(avisoDeHallazgos(uno, {})->titulo, QStringLiteral("0 hallazgos · cambiaron"));
    // One hertz of difference in the same type of finding is enough to count as a change.
    QVERIFY(!mismosHallazgos(uno, {hallazgo(Hallazgo::Tipo::modo, 41)}));
}

// 8.0 counts as serious and 7.9 does not, so the limit itself is included. Noise with a magnitude
// of 40 is left out: its figure is an NC, not dB of excess, and the two cannot share a limit.
void PruebaResultados::gravesYViejos()
{
    QCOMPARE(hallazgosGraves({hallazgo(Hallazgo::Tipo::modo, 40, 8.0), hallazgo(Hallazgo::Tipo::modo, 50, 7.9),
                              hallazgo(Hallazgo::Tipo::ruido, {}, 40)}),
             1);
    Proyecto p;
    Barrido a, b;
    a.vigente = true;
    p.barridos = {a, b};
    QVERIFY(!hallazgosViejos(p));
    p.hallazgos = {hallazgo(Hallazgo::Tipo::modo, 40)};
    // Findings that do not say which sweep they came from cannot be called old.
    QVERIFY(!hallazgosViejos(p));
    p.hallazgosDelBarrido = a.id;
    QVERIFY(!hallazgosViejos(p));
    p.barridos[0].vigente = false;
    QVERIFY(hallazgosViejos(p));  // no current set at all
    // Now a different sweep is current, so findings that point to the first one are still old.
    p.barridos[1].vigente = true;
    QVERIFY(hallazgosViejos(p));
}

// Home cinema asks for an STI of at least 0.50: 0.55 and 0.62 pass and 0.48 does not, hence "2 /
// 3". The strip runs from that minimum to 1.0, and the marker sits on the minimum. For a classroom
// the minimum is 0.60.
void PruebaResultados::mezclaDeStiPorPosicion()
{
    const auto m = mezclaDeSti({{1, 0.55}, {2, 0.48}, {3, 0.62}}, UsoDelCuarto::cineEnCasa);
    QVERIFY(m);
    QCOMPARE(m->canales.size(), size_t(3));
    QVERIFY(!m->canales[0].fuera && m->canales[1].fuera && !m->canales[2].fuera);
    QCOMPARE(m->resumen, QStringLiteral("2 / 3"));
    QCOMPARE(m->franja, (std::pair<double, double>{0.5, 1.0}));
    QCOMPARE(m->marca, std::optional<double>(0.5));
    QCOMPARE(m->notaResumen, QStringLiteral("1 de 3 no llegan a 0.50."));
    QCOMPARE(m->rotulos, (QStringList{QStringLiteral("pos 1"), QStringLiteral("pos 2"), QStringLiteral("pos 3")}));
    QCOMPARE(m->explicacion, QStringLiteral("Por posición del micrófono. La franja es el mínimo que pide cine en casa."));
    QCOMPARE(mezclaDeSti({{1, 0.7}}, UsoDelCuarto::aula)->notaResumen, QStringLiteral("Todas las posiciones llegan a 0.60."));
    QVERIFY(!mezclaDeSti({}, UsoDelCuarto::aula));
}

// The same eight bands are shown without a range and then with one. Without it, no value counts as
// outside, however extreme, and the summary counts measured bands instead of good ones.
void PruebaResultados::mezclaDeClaridadSinRango()
{
    std::vector<Claridad::PorBanda> bandas(8);
    for (auto& b : bandas)
        b.c80 = 20;  // far above any range
    bandas[3].c80.reset();
    const auto m = mezclaDeClaridad(Claridad::Parametro::c80, std::nullopt, bandas, NivelISO::ingenieria);
    QCOMPARE(m.canales.size(), size_t(8));
    for (const auto& c : m.canales)
        QVERIFY(!c.fuera);
    QCOMPARE(m.resumen, QStringLiteral("5"));  // 125 … 4k alive, one without a value
    QCOMPARE(m.etiquetaResumen, QStringLiteral("BANDAS\nMEDIDAS"));
    // Both ends equal: a strip with no height, so nothing is drawn as a target.
    QCOMPARE(m.franja, (std::pair<double, double>{-6, -6}));
    QCOMPARE(m.titulo, QStringLiteral("C80"));

    const auto conRango = mezclaDeClaridad(Claridad::Parametro::c80, std::pair<double, double>{-2, 2}, bandas,
                                           NivelISO::ingenieria);
    // Band 0 lies outside the bands that count at this level and is still marked as outside the
    // range. The summary leaves it out: of the five live bands with a value, none of the 20 dB
    // readings falls within −2 to 2.
    QVERIFY(conRango.canales[0].fuera);
    QCOMPARE(conRango.resumen, QStringLiteral("0 / 5"));
    QCOMPARE(conRango.etiquetaResumen, QStringLiteral("DENTRO\nDE RANGO"));
}

// Whether a band is dead depends on the ISO level and its place, not on having a value: only band
// 2 is measured here, yet its empty neighbours stay alive. The control level drops two bands at
// each end, the precision level one.
void PruebaResultados::bandasMuertasPorNivel()
{
    std::vector<Claridad::PorBanda> bandas(8);
    bandas[2].ts = 0.05;
    const auto control = mezclaDeClaridad(Claridad::Parametro::ts, std::nullopt, bandas, NivelISO::control);
    const QList<bool> muertasControl{true, true, false, false, false, false, true, true};
    const auto otro = mezclaDeClaridad(Claridad::Parametro::ts, std::nullopt, bandas, NivelISO::precision);
    const QList<bool> muertasOtro{true, false, false, false, false, false, false, true};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(control.canales[size_t(i)].muerta, muertasControl[i]);
        QCOMPARE(otro.canales[size_t(i)].muerta, muertasOtro[i]);
    }
    QVERIFY(std::abs(*control.canales[2].valor - 50) < 1e-9);  // Ts in milliseconds
    QCOMPARE(control.formato, std::optional<QString>(QStringLiteral("%.0f")));
    QCOMPARE(control.escala, (std::pair<double, double>{0, 200}));
}

// Limits are written in the manner of their parameter: dB with a sign, so 0 reads "+0", and D50 as
// a plain ratio with two decimals. Without a range the sentence says so instead of leaving a gap.
void PruebaResultados::explicacionDeC50()
{
    QCOMPARE(explicacion(Claridad::Parametro::c50, std::pair<double, double>{0, 10}),
             QStringLiteral("C50 medido, por octava. Fuera de +0 a +10 dB se marca en ámbar."));
    QCOMPARE(explicacion(Claridad::Parametro::d50, std::pair<double, double>{0.5, 1}),
             QStringLiteral("D50 medido, por octava. Fuera de 0.50 a 1.00 se marca en ámbar."));
    QCOMPARE(explicacion(Claridad::Parametro::ts, std::nullopt),
             QStringLiteral("Ts medido, por octava. Para este uso no hay un rango que juzgue."));
}

// Walks one small project through the tabs: loudspeaker A alone on the plan, and one take of A at
// position 3 with its audio. The order of the steps matters, because the later ones change that
// sweep.
void PruebaResultados::faltaPorPestana()
{
    Proyecto p;
    p.recintos = {rectangulo(4, 3, 2.5)};
    Bocina a;
    a.letra = Bocina::Letra::a;
    p.recinto().bocinas = {a};
    Barrido b;
    Toma soloA = toma(3, Bocina::Letra::a, Bandas8(8), std::vector<bool>(8));
    soloA.audio = QStringLiteral("audio/x.caf");
    b.tomas = {soloA};

    const auto comparar = faltaEnAnalisis(p, b, Pestana::comparar, std::nullopt, Bocina::Letra::a, false);
    QVERIFY(comparar);
    QCOMPARE(comparar->boton, QStringLiteral("Medir otra vez"));
    // With the last argument true the comparison is not held back, even though position 7 has no
    // take.
    QVERIFY(!faltaEnAnalisis(p, b, Pestana::comparar, 7, Bocina::Letra::a, true));

    // B is missing from the plan as well, but a response curve does not need the plan, so the
    // message is about the take. The reflections tab, with B absent in the same way, asks for the
    // loudspeaker first.
    const auto deB = faltaEnAnalisis(p, b, Pestana::respuesta, 3, Bocina::Letra::b, false);
    QVERIFY(deB);
    QCOMPARE(deB->texto, QStringLiteral("No hay toma de la bocina Der en la posición 3."));
    QCOMPARE(deB->boton, QStringLiteral("Medir en la 3"));
    QCOMPARE(deB->accion, Falta::Accion::medirEn);
    QCOMPARE(deB->posicion, qint64(3));

    const auto sinTomas = faltaEnAnalisis(p, b, Pestana::decaimiento, 2, Bocina::Letra::a, false);
    QCOMPARE(sinTomas->texto, QStringLiteral("No hay toma en la posición 2."));
    // No position selected means no single position to find empty, so nothing is reported.
    QVERIFY(!faltaEnAnalisis(p, b, Pestana::decaimiento, std::nullopt, Bocina::Letra::a, false));

    // The loudspeaker missing from the plan comes first, even without a take there.
    const auto sinBocina = faltaEnAnalisis(p, b, Pestana::reflexiones, 9, Bocina::Letra::b, false);
    QCOMPARE(sinBocina->accion, Falta::Accion::ponerBocina);
    QCOMPARE(sinBocina->texto,
             QStringLiteral("Sin la bocina Der en el plano no se sabe qué superficie es cada rebote."));

    // Another loudspeaker's take at the position kept its sound: nothing missing.
    Toma sinAudio = toma(3, Bocina::Letra::b, Bandas8(8), std::vector<bool>(8));
    b.tomas.push_back(sinAudio);
    // The modes tab needs sound from the position, whichever loudspeaker made it: the take of B
    // has no audio, but that of A, at index 0, does. Removing it on the next line leaves position
    // 3 silent, and the message appears.
    QVERIFY(!faltaEnAnalisis(p, b, Pestana::modos, 3, Bocina::Letra::b, false));
    b.tomas[0].audio.reset();
    const auto sinSonido = faltaEnAnalisis(p, b, Pestana::modos, 3, Bocina::Letra::b, false);
    QCOMPARE(sinSonido->texto,
             QStringLiteral("La toma de la posición 3 no guardó su audio: esta gráfica sale del audio."));
    QCOMPARE(sinSonido->boton, QStringLiteral("Medir otra vez la 3"));
    QVERIFY(!faltaEnAnalisis(p, b, Pestana::claridad, 9, Bocina::Letra::sub, false));
}

// Compares where things stood when measured with where the plan has them now. Position 1 was taken
// at x = 2.0 and is now planned at 2.2, so it moved 20 cm. Position 2 is not in the plan and B is
// not in the room.
void PruebaResultados::desfaseDelPlano()
{
    Proyecto p;
    p.recintos = {rectangulo(4, 3, 2.5)};
    Bocina a;
    a.letra = Bocina::Letra::a;
    a.x = 1;
    a.y = 0.5;
    p.recinto().bocinas = {a};
    Posicion uno;
    uno.numero = 1;
    uno.x = 2.2;
    uno.y = 1;
    p.plan.posiciones = {uno};

    Barrido b;
    Toma en2 = toma(2, Bocina::Letra::a, Bandas8(8), std::vector<bool>(8));
    Toma en1 = toma(1, Bocina::Letra::a, Bandas8(8), std::vector<bool>(8));
    en1.lugar = Punto{2.0, 1.0};
    en2.bocinaEn = Punto{1.15, 0.5};  // exactly 15 cm: not a move
    en1.bocinaEn = Punto{3.0, 3.0};   // not the first take of A: not judged
    Toma deB = toma(1, Bocina::Letra::b, Bandas8(8), std::vector<bool>(8));
    // The take at position 2 goes first so that it is the first of A and its 15 cm decide; the
    // 3.0, 3.0 of the next one would otherwise report a move. The messages still come out by
    // position, 1 before 2, and the loudspeakers after them.
    b.tomas = {en2, en1, deB};
    const QStringList esperado{QStringLiteral("la posición 1 se movió 20 cm"),
                               QStringLiteral("la posición 2 ya no está en el plan"),
                               QStringLiteral("la bocina Der ya no está")};
    QCOMPARE(desfase(b, p), esperado);

    b.tomas[0].bocinaEn = Punto{1.5, 0.5};  // the first take of A decides
    // From 1.0 to 1.5 m is 50 cm. Index 2 is the first message about loudspeakers, after the two
    // about positions.
    QCOMPARE(desfase(b, p).at(2), QStringLiteral("la bocina Izq se movió 50 cm"));
}

// Runs with a core application and no window system, which is enough because nothing here draws.
QTEST_GUILESS_MAIN(PruebaResultados)
#include "tst_resultados.moc"
