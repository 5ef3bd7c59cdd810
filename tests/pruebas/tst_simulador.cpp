/*
 * Tests a synthesizer of room impulse responses, from its seeded random source through direct
 * sound, wall reflections, room modes and decaying tail up to whole sweep sets. The helpers build
 * a box-shaped room with loudspeakers and positions, or a project on a template, and hand them
 * over as a scene. Many tests make two responses with one seed, so that the random part is the
 * same in both and what differs comes from the one thing changed. A slow mode adder kept here can
 * be passed to the synthesizer as a reference for the fast one. The last tests follow a response
 * through the memo that lets a repeated sweep reuse it.
 */
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Analisis/SonidoDirecto.h"
#include "Nucleo/Simulador/Aleatorio.h"
#include "Nucleo/Simulador/Resonancia.h"
#include "Nucleo/Simulador/Recordadas.h"
#include "Nucleo/Simulador/Simulador.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using Simulador::Escena;

// A 5.4 × 4.1 × 2.7 m box whose outline starts at (x0, y0) on the plan.
Recinto caja(double x0, double y0, bool conOeste = true)
{
    Recinto r;
    // The edges between consecutive corners follow the order of the face ids below: north lies at
    // y0, east at x0 + 5.4, south at y0 + 4.1 and west at x0. The mirror-image test relies on
    // these sides, so corners and ids must change together.
    r.vertices = {{x0, y0}, {x0 + 5.4, y0}, {x0 + 5.4, y0 + 4.1}, {x0, y0 + 4.1}};
    r.alto = 2.7;
    const char* ids[] = {"norte", "este", "sur", "oeste"};
    for (const char* id : ids) {
        // Leaves the west wall standing in the outline but without a face, the case in which the
        // scene has to fall back to a default absorption.
        if (!conOeste && QString::fromLatin1(id) == QStringLiteral("oeste"))
            continue;
        // Walls go in before floor and ceiling, so caras[0] is the north wall; absorcionDeLasCaras
        // changes that one by index.
        r.caras.push_back({QString::fromLatin1(id), QString::fromLatin1(id), Cara::Tipo::muro,
                           QStringLiteral("tablaroca-13"), {}});
    }
    r.caras.push_back({QStringLiteral("piso"), QStringLiteral("Piso"), Cara::Tipo::piso, QStringLiteral("duela"), {}});
    r.caras.push_back(
        {QStringLiteral("techo"), QStringLiteral("Techo"), Cara::Tipo::techo, QStringLiteral("tablaroca-13"), {}});
    return r;
}

Bocina bocinaEn(double x, double y)
{
    Bocina b;
    b.x = x;
    b.y = y;
    b.z = 1.2;
    return b;
}

Posicion posicionEn(double x, double y)
{
    Posicion p;
    p.x = x;
    p.y = y;
    p.z = 1.2;
    return p;
}

// One decay time for each of eight bands. Times and modes are set by hand instead of being worked
// out from the box, so the synthesis tests depend on these figures alone.
const std::vector<double> tiempos{0.9, 0.8, 0.7, 0.6, 0.6, 0.55, 0.5, 0.45};
const std::vector<Simulador::ModoDeCaja> modos{{31.8, {1, 0, 0}, 1}, {52.5, {1, 1, 0}, 0.5}, {70.1, {1, 1, 1}, 0.25}};

Escena escenaEn(double x0, double y0)
{
    // Source and microphone keep the same offsets from the room's corner wherever the room stands.
    // They are 2.2 m and 1.5 m apart along the two axes and at the same height, so the direct path
    // is √7.09 ≈ 2.663 m.
    return Simulador::escena(caja(x0, y0), bocinaEn(x0 + 1, y0 + 1), posicionEn(x0 + 3.2, y0 + 2.5), tiempos, modos);
}

double distanciaEntre(const Simulador::Punto3& a, const Simulador::Punto3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// How room modes were summed before the recurrence: one exp and one sin per sample, to
// the end of the response. The reference the fast loop must reproduce.
void sumarALaAntigua(std::vector<float>& salida, size_t desde, const Simulador::Resonancia& modo, double fs)
{
    for (size_t m = desde; m < salida.size(); ++m) {
        // The constant is ln 1000, so the amplitude falls to a thousandth, 60 dB down, after tau
        // seconds. The decay counts from desde.
        const double decae = std::exp(-6.907755278982137 * (double(m - desde) / fs) / modo.tau);
        // The phase counts from sample 0 of the response, not from desde: a mode that enters at
        // sample 37 starts at full amplitude but already partway through its cycle. The fast loop
        // has to keep both origins apart in the same way.
        salida[m] += float(std::sin(modo.fase + 2 * std::numbers::pi * modo.f * double(m) / fs) * modo.amplitud * decae);
    }
}

// A project on a template's room with one loudspeaker and one position, both well inside.
Proyecto sobrePlantilla(const Plantilla& plantilla)
{
    Proyecto p;
    p.recintos = {plantilla.recinto()};
    Recinto& r = p.recinto();
    // Stands in for a template without an outline: a 4 × 3 m plan at the origin, which puts the
    // loudspeaker at (0.8, 0.6) and the position at (2.2, 1.35).
    double x0 = 0, y0 = 0, largo = 4, ancho = 3;
    if (!r.vertices.empty()) {
        x0 = r.vertices[0].x;
        y0 = r.vertices[0].y;
        // The first corner need not be the lowest one, so the smallest x and y are searched for;
        // the fractions of length and width below are measured from there.
        for (const Punto& v : r.vertices) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
        }
        largo = r.largo();
        ancho = r.ancho();
    }
    r.bocinas = {bocinaEn(x0 + 0.2 * largo, y0 + 0.2 * ancho)};
    Posicion pos = posicionEn(x0 + 0.55 * largo, y0 + 0.45 * ancho);
    pos.numero = 1;
    p.plan.posiciones = {pos};
    return p;
}

float mayorDiferencia(const std::vector<float>& a, const std::vector<float>& b)
{
    // Compares just the length both share, and gives 0 when either is empty. Callers must make
    // sure the sizes agree, or a missing end would go unnoticed.
    float mayor = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        mayor = std::max(mayor, std::abs(a[i] - b[i]));
    return mayor;
}

} // namespace

// The data tables below carry these types in their columns, which needs them known to Qt's meta
// type system. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(Plantilla)
Q_DECLARE_METATYPE(std::function<void(Proyecto&)>)

class SimuladorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elAzarRepiteConLaMismaSemilla()
    {
        Aleatorio a(7), b(7), otra(8);
        bool distintas = false;
        for (int i = 0; i < 100; ++i) {
            const double x = a.uniforme();
            QCOMPARE(x, b.uniforme());
            QVERIFY(x >= 0 && x < 1);
            // Once a difference has been seen, the short circuit stops drawing from otra. That is
            // enough here, since one differing value proves that the seed matters.
            distintas = distintas || x != otra.uniforme();
        }
        QVERIFY(distintas);
    }

    // The generator's first step from seed 0 is its increment.
    void elPrimerPasoEsElIncremento()
    {
        Aleatorio a(0);
        // The shift keeps the upper 53 bits of the 64-bit state, as many as a double holds
        // exactly, and the divisor is 2^53. The largest result is therefore just below 1, never 1
        // itself.
        QCOMPARE(a.uniforme(), double(1442695040888963407ULL >> 11) / 9007199254740992.0);
    }

    void gaussTieneMediaCeroYVarianzaUno()
    {
        Aleatorio a(3);
        double suma = 0, cuadrados = 0;
        // With this many draws the mean has a standard error of 1/√200000 ≈ 0.0022 and the
        // variance one of √(2/200000) ≈ 0.0032, so the limits of 0.01 and 0.02 leave ample room.
        // The fixed seed makes the outcome repeatable.
        constexpr int n = 200000;
        for (int i = 0; i < n; ++i) {
            const double g = a.gauss();
            // A single infinite or undefined draw would spoil both sums, so it is caught at the
            // draw that produced it.
            QVERIFY(std::isfinite(g));
            suma += g;
            cuadrados += g * g;
        }
        QVERIFY(std::abs(suma / n) < 0.01);
        QVERIFY(std::abs(cuadrados / n - 1) < 0.02);
    }

    void mismaSemillaMismasMuestras()
    {
        const Escena e = escenaEn(0, 0);
        const std::vector<float> a = Simulador::sintetizar(e, 48000, 1.6, 11);
        // 48000 samples per second for 1.6 s give 76800; the decimal fraction must not cost a
        // sample through rounding.
        QCOMPARE(a.size(), size_t(76800));
        QCOMPARE(Simulador::sintetizar(e, 48000, 1.6, 11), a);
        QVERIFY(Simulador::sintetizar(e, 48000, 1.6, 12) != a);
    }

    // Before the direct sound only the noise floor; the direct sound is a spike of 1.
    void adelantoYSonidoDirecto()
    {
        const Escena e = escenaEn(0, 0);
        const std::vector<float> ir = Simulador::sintetizar(e, 48000, 1.6, 5);
        for (int i = 0; i < Simulador::muestrasDeAdelanto; ++i)
            QVERIFY2(std::abs(ir[size_t(i)]) < 2e-4, qPrintable(QString::number(i)));
        const double r = distanciaEntre(e.fuente, e.microfono);
        // The time origin sits 4 ms, or 192 samples, into the response. At 343 m/s the 2.663 m
        // path takes another 372.6 samples, so the spike falls on sample 564 after rounding down.
        const auto directo = size_t(std::floor(48000 * (r / 343 + 0.004)));
        QVERIFY(std::abs(ir[directo] - 1.0f) < 1e-3);
        // Goes past the fixed lead up to the last sample before the spike, so that no reflection,
        // mode or tail may start ahead of the direct sound.
        for (size_t i = 0; i < directo; ++i)
            QVERIFY(std::abs(ir[i]) < 2e-4);
    }

    // The mirror planes are the room's own walls: moving the room and everything in it
    // across the plan changes nothing.
    void laSalaDesplazadaSuenaIgual()
    {
        // The offsets are negative on one axis and positive on the other. Moving the coordinates
        // alters their last digits, which is why the samples are compared with a tolerance and not
        // bit for bit.
        const std::vector<float> enElOrigen = Simulador::sintetizar(escenaEn(0, 0), 48000, 1.6, 3);
        const std::vector<float> lejos = Simulador::sintetizar(escenaEn(-2.5, 7.25), 48000, 1.6, 3);
        QCOMPARE(lejos.size(), enElOrigen.size());
        for (size_t i = 0; i < lejos.size(); ++i)
            QVERIFY2(std::abs(lejos[i] - enElOrigen[i]) < 1e-4, qPrintable(QString::number(i)));
    }

    void reflexionDelMuroOesteLlegaASuTiempo()
    {
        // The corner is away from the origin so that mirroring about zero would show. The source
        // is at x = 11, so its image in the west wall at x = 10 is at 9, and in the east wall at
        // 15.4 it is at 19.8.
        Escena e = escenaEn(10, 20);
        e.tiempos.clear();
        e.modos.clear();
        const Simulador::Punto3 img = Simulador::imagen(e, Simulador::Plano::oeste);
        QCOMPARE(img.x, 2 * 10.0 - e.fuente.x);
        QCOMPARE(Simulador::imagen(e, Simulador::Plano::este).x, 2 * 15.4 - e.fuente.x);
        QCOMPARE(Simulador::imagen(e, Simulador::Plano::norte).y, 2 * 20.0 - e.fuente.y);
        QCOMPARE(Simulador::imagen(e, Simulador::Plano::sur).y, 2 * 24.1 - e.fuente.y);
        QCOMPARE(Simulador::imagen(e, Simulador::Plano::techo).z, 2 * 2.7 - e.fuente.z);
        // Only the west face's absorption differs; the same seed gives the same rest.
        Escena absorbente = e;
        // Absorption is a share of energy, while samples are pressure: the wall returns √(1 −
        // 0.75) = 0.5 of the amplitude here, against 1 for the hard wall below.
        absorbente.alfa[size_t(Simulador::Plano::oeste)] = 0.75;
        e.alfa[size_t(Simulador::Plano::oeste)] = 0.0;
        const std::vector<float> dura = Simulador::sintetizar(e, 48000, 1.6, 3);
        const std::vector<float> blanda = Simulador::sintetizar(absorbente, 48000, 1.6, 3);
        const double r = distanciaEntre(e.fuente, e.microfono), d = distanciaEntre(img, e.microfono);
        const auto llegada = size_t(std::floor(48000 * (d / 343 + 0.004)));
        // Reflections are scaled to a direct sound of 1, so this one has amplitude r/d times the
        // wall's factor. With r ≈ 2.663 and d ≈ 4.460 the two responses differ by about 0.597 ×
        // 0.5 ≈ 0.299 at sample 816.
        QVERIFY(std::abs((dura[llegada] - blanda[llegada]) - r / d * (1 - 0.5)) < 1e-5);
        // The west reflection occupies one sample, and the random draws do not depend on
        // absorption. Spreading a reflection over neighbouring samples, or drawing according to
        // alfa, would break this exact match.
        for (size_t i = 0; i < dura.size(); ++i)
            if (i != llegada)
                QCOMPARE(dura[i], blanda[i]);
    }

    void absorcionDeLasCaras()
    {
        const Escena con = Simulador::escena(caja(0, 0), bocinaEn(1, 1), posicionEn(3, 2), {}, {});
        const std::optional<Material> tablaroca = Catalogo::material(QStringLiteral("tablaroca-13"));
        QVERIFY(tablaroca && tablaroca->alfa.size() == 8);
        // A plane takes a single figure out of the material's eight, the one at index 4.
        QCOMPARE(con.alfa[size_t(Simulador::Plano::oeste)], tablaroca->alfa[4]);
        QCOMPARE(con.largo, 5.4);
        QCOMPARE(con.alto, 2.7);

        const Escena sin = Simulador::escena(caja(0, 0, false), bocinaEn(1, 1), posicionEn(3, 2), {}, {});
        // A wall without a face and a face whose material is not in the catalogue both end at 0.1,
        // so an incomplete room can still be simulated.
        QCOMPARE(sin.alfa[size_t(Simulador::Plano::oeste)], 0.1);

        Recinto desconocido = caja(0, 0);
        desconocido.caras[0].material = QStringLiteral("no-existe");
        const Escena e = Simulador::escena(desconocido, bocinaEn(1, 1), posicionEn(3, 2), {}, {});
        QCOMPARE(e.alfa[size_t(Simulador::Plano::norte)], 0.1);
    }

    // Sound that arrives after the end is dropped; a response shorter than its tail start
    // holds only what fits.
    void loQueLlegaTardeSeQuita()
    {
        const Escena e = escenaEn(0, 0);
        // 0.005 s hold 240 samples, while the direct sound would land on sample 564. What remains
        // is the noise floor.
        const std::vector<float> corta = Simulador::sintetizar(e, 48000, 0.005, 1);
        QCOMPARE(corta.size(), size_t(240));
        for (float m : corta)
            QVERIFY(std::abs(m) < 2e-4);
        QVERIFY(Simulador::sintetizar(e, 48000, 0, 1).empty());
        // A rate that is not a number has to be turned away before a sample count is worked out
        // from it, because converting such a value to an integer is undefined in C++.
        QVERIFY(Simulador::sintetizar(e, std::nan(""), 1, 1).empty());
    }

    // The tail decays with its band time: the 500 Hz band of a longer time holds more
    // energy late in the response.
    void laColaSigueLosTiempos()
    {
        Escena corta = escenaEn(0, 0), larga = escenaEn(0, 0);
        // The modes have decay times of their own and would add the same energy to both responses,
        // hiding the effect of the band times.
        corta.modos.clear();
        larga.modos.clear();
        corta.tiempos = std::vector<double>(8, 0.3);
        larga.tiempos = std::vector<double>(8, 1.2);
        const auto energiaTardia = [](const std::vector<float>& x) {
            double e = 0;
            // The window runs from 0.5 s to 1 s. At its start a 0.3 s tail has fallen 100 dB and a
            // 1.2 s tail 25 dB, so the factor of 100, or 20 dB, is far exceeded.
            for (size_t i = 24000; i < 48000; ++i)
                e += double(x[i]) * double(x[i]);
            return e;
        };
        QVERIFY(energiaTardia(Simulador::sintetizar(larga, 48000, 1.6, 2)) >
                100 * energiaTardia(Simulador::sintetizar(corta, 48000, 1.6, 2)));
    }

    void unBarridoPorPosicionYBocina_data()
    {
        QTest::addColumn<std::optional<qint64>>("cuantas");
        QTest::addColumn<int>("tomas");
        // An empty limit means no limit: five positions with two loudspeakers give 10 takes. The
        // limit counts positions and not takes, so 2 gives 4, and 0 differs from having none.
        QTest::newRow("todas") << std::optional<qint64>() << 10;
        QTest::newRow("dos") << std::optional<qint64>(2) << 4;
        QTest::newRow("ninguna") << std::optional<qint64>(0) << 0;
    }

    void unBarridoPorPosicionYBocina()
    {
        QFETCH(std::optional<qint64>, cuantas);
        QFETCH(int, tomas);
        Proyecto p;
        p.recintos = {caja(0, 0)};
        Bocina a = bocinaEn(1, 0.6), b = bocinaEn(4.4, 0.6);
        b.letra = Bocina::Letra::b;
        p.recinto().bocinas = {a, b};
        for (int i = 1; i <= 5; ++i) {
            Posicion pos = posicionEn(0.8 * i, 2.5);
            pos.numero = i;
            p.plan.posiciones.push_back(pos);
        }
        Simulador::Respuestas cache;
        const QDateTime fecha = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        const Barrido barrido = Simulador::barrido(p, fecha, cuantas, cache);
        QCOMPARE(int(barrido.tomas.size()), tomas);
        QCOMPARE(barrido.fecha, fecha);
        QVERIFY(barrido.vigente);
        QCOMPARE(cache.size(), tomas);
        for (size_t i = 0; i < barrido.tomas.size(); ++i) {
            const Toma& t = barrido.tomas[i];
            QCOMPARE(t.audio, std::optional<QString>(QStringLiteral("simulado")));
            // Takes are ordered by position first and by loudspeaker within it: index 3 is
            // position 2 with loudspeaker b, placed at x = 1.6.
            QCOMPARE(t.posicion, qint64(i / 2 + 1));
            QCOMPARE(t.bocina, i % 2 ? Bocina::Letra::b : Bocina::Letra::a);
            QCOMPARE(t.valida.size(), size_t(8));
            QVERIFY(cache.contains(t.id));
            QCOMPARE(t.lugar, std::optional<Punto>(Punto{0.8 * double(i / 2 + 1), 2.5}));
        }
    }

    // A loudspeaker outside the layout still gets its take, seeded as the first one that plays.
    void bocinaQueNoSuenaUsaLaSemillaDeLaPrimera()
    {
        Proyecto p;
        p.recintos = {caja(0, 0)};
        Bocina a = bocinaEn(1, 0.6), c = bocinaEn(2.7, 0.6);
        c.letra = Bocina::Letra::c;  // not part of a stereo layout
        p.recinto().bocinas = {a, c};
        Posicion pos = posicionEn(2.5, 2.8);
        pos.numero = 3;
        p.plan.posiciones = {pos};
        Simulador::Respuestas cache;
        const Barrido barrido = Simulador::barrido(p, QDateTime::currentDateTimeUtc(), std::nullopt, cache);
        QCOMPARE(barrido.tomas.size(), size_t(2));
        // The reference stays valid because cache goes on owning the response; emptying it before
        // the last comparison would leave deC dangling.
        const std::vector<float>& deC = *cache.value(barrido.tomas[1].id);
        QCOMPARE(barrido.tomas[1].bocina, Bocina::Letra::c);
        QVERIFY(!deC.empty());
        // 31 is the seed for position 3 with the first loudspeaker. The extra half sample keeps
        // the division and multiplication by 48000 from rounding down to one sample fewer than deC
        // has.
        QCOMPARE(Simulador::ir(p.recinto(), c, pos, 48000, (double(deC.size()) + 0.5) / 48000, 31), deC);
    }

    // Every template's scene sounds as it did with the per-sample exp and sin: the samples
    // stay within 1e-5 and the decay figures drawn from them do not move.
    void losModosSuenanComoAntes_data()
    {
        QTest::addColumn<Plantilla>("plantilla");
        // The rows come from the built-in list itself, so a template added there is tested without
        // touching this table.
        for (const Plantilla& p : Plantilla::deFabrica())
            QTest::newRow(qPrintable(p.id)) << p;
    }
    void losModosSuenanComoAntes()
    {
        QFETCH(Plantilla, plantilla);
        const Simulador::BarridoPreparado preparado =
            Simulador::preparar(sobrePlantilla(plantilla), QDateTime::currentDateTimeUtc(), std::nullopt);
        QCOMPARE(preparado.tomas.size(), size_t(1));
        const Escena& e = preparado.tomas[0].escena;
        const std::uint64_t semilla = preparado.tomas[0].semilla;
        const std::vector<float> nueva = Simulador::sintetizar(e, 48000, preparado.duracion, semilla);
        // The last argument replaces the function that adds each mode. Scene, duration and seed
        // are the same, so any difference comes from the way modes are summed.
        const std::vector<float> antigua = Simulador::sintetizar(e, 48000, preparado.duracion, semilla, sumarALaAntigua);
        QCOMPARE(nueva.size(), antigua.size());
        QVERIFY2(mayorDiferencia(nueva, antigua) < 1e-5f, qPrintable(QString::number(mayorDiferencia(nueva, antigua))));

        const Decaimiento::Exigencia exigencia{35, 45, 0.99, 0.1};
        const auto bandas = [&](const std::vector<float>& ir) {
            return Decaimiento::analizar(SonidoDirecto::alDirecto(ir, 48000), 48000, exigencia);
        };
        const std::vector<Decaimiento::Banda> ahora = bandas(nueva), antes = bandas(antigua);
        QCOMPARE(ahora.size(), antes.size());
        for (size_t b = 0; b < ahora.size(); ++b) {
            QCOMPARE(ahora[b].valida, antes[b].valida);
            // Both sides must agree on whether the band has a figure at all; this also makes it
            // valid to read the old value inside the branch below.
            QCOMPARE(ahora[b].t20.has_value(), antes[b].t20.has_value());
            if (ahora[b].t20)
                QVERIFY2(std::abs(*ahora[b].t20 - *antes[b].t20) < 1e-3,
                         qPrintable(QStringLiteral("%1 Hz: %2 s contra %3 s")
                                        .arg(ahora[b].centro)
                                        .arg(*ahora[b].t20)
                                        .arg(*antes[b].t20)));
        }
    }

    // A mode still sounding at the end of a short response runs to its last sample, and a
    // mode long faded adds nothing more than the reference did.
    void unModoHastaElFinal_data()
    {
        QTest::addColumn<double>("tau");
        QTest::addColumn<double>("duracion");
        // Over 0.3 s a tau of 4 s loses just 4.5 dB, so the mode sounds to the end. With 0.2 s it
        // is 120 dB down after 0.4 s of a 2 s response. The last row holds 484 samples, 447 of
        // them after the start at 37.
        QTest::newRow("suena hasta el final") << 4.0 << 0.3;
        QTest::newRow("se apaga pronto") << 0.2 << 2.0;
        QTest::newRow("largo sin tramo completo") << 1.0 << 0.0101;
    }
    void unModoHastaElFinal()
    {
        QFETCH(double, tau);
        QFETCH(double, duracion);
        const Simulador::Resonancia modo{47.3, 1.1, 0.012, tau};
        std::vector<float> nueva(size_t(48000 * duracion), 0.0f), antigua = nueva;
        Simulador::sumar(nueva, 37, modo, 48000);
        sumarALaAntigua(antigua, 37, modo, 48000);
        // What is left after 120 dB is at most 0.012 × 10⁻⁶.
        QVERIFY2(mayorDiferencia(nueva, antigua) < 2e-8f, qPrintable(QString::number(mayorDiferencia(nueva, antigua))));
        // The sum starts at sample 37 and must leave what comes before it untouched.
        QCOMPARE(nueva.front(), 0.0f);
    }

    // A sweep set made again reuses responses only for the very same request: anything the
    // synthesis reads, changed, gives the response made from scratch.
    void loYaHechoSoloParaLoMismo_data()
    {
        QTest::addColumn<std::function<void(Proyecto&)>>("cambio");
        // This row leaves the request identical, so reuse is possible; each of the others changes
        // one input of the synthesis.
        QTest::newRow("nada") << std::function<void(Proyecto&)>([](Proyecto&) {});
        QTest::newRow("otro material") << std::function<void(Proyecto&)>([](Proyecto& p) {
            for (Cara& c : p.recinto().caras)
                if (c.id == QStringLiteral("oeste"))
                    c.material = QStringLiteral("concreto");
        });
        QTest::newRow("un centímetro") << std::function<void(Proyecto&)>([](Proyecto& p) { p.plan.posiciones[0].x += 0.01; });
        QTest::newRow("otra semilla") << std::function<void(Proyecto&)>([](Proyecto& p) { p.plan.posiciones[0].numero = 2; });
        QTest::newRow("más alto") << std::function<void(Proyecto&)>([](Proyecto& p) { p.recinto().alto = 3.1; });
    }
    void loYaHechoSoloParaLoMismo()
    {
        QFETCH(std::function<void(Proyecto&)>, cambio);
        Proyecto p = sobrePlantilla(Plantilla::deFabrica().front());
        // Has to outlive the second sweep: the memo forgets a response once nobody holds it, and
        // then there would be nothing to reuse by mistake.
        Simulador::Respuestas primera;
        Simulador::barrido(p, QDateTime::currentDateTimeUtc(), std::nullopt, primera);
        cambio(p);

        Simulador::Respuestas segunda;
        const Barrido b = Simulador::barrido(p, QDateTime::currentDateTimeUtc(), std::nullopt, segunda);
        QCOMPARE(b.tomas.size(), size_t(1));
        const Simulador::BarridoPreparado preparado = Simulador::preparar(p, QDateTime::currentDateTimeUtc(), std::nullopt);
        const Simulador::BarridoPreparado::Toma& pedida = preparado.tomas[0];
        // Made straight from the prepared scene and seed, as the yardstick for what the second
        // sweep handed out.
        const std::vector<float> deNuevo = Simulador::sintetizar(pedida.escena, 48000, preparado.duracion, pedida.semilla);
        QCOMPARE(*segunda.value(b.tomas[0].id), deNuevo);
        const std::vector<Decaimiento::Banda> bandas =
            Decaimiento::analizar(SonidoDirecto::alDirecto(deNuevo, 48000), 48000, {35, 45, 0.99, 0.1});
        for (size_t k = 0; k < bandas.size(); ++k) {
            QCOMPARE(b.tomas[0].t20[k], bandas[k].t20);
            QCOMPARE(b.tomas[0].valida[k], bandas[k].valida);
        }
    }

    // The memo shares the response with whoever keeps the take, and forgets it with them:
    // it never holds a second copy, nor one nobody uses.
    void loYaHechoMientrasAlguienLoGuarda()
    {
        const Proyecto p = sobrePlantilla(Plantilla::deFabrica().front());
        const Simulador::BarridoPreparado preparado = Simulador::preparar(p, QDateTime::currentDateTimeUtc(), std::nullopt);
        QVERIFY(!preparado.tomas.empty());
        const Simulador::BarridoPreparado::Toma& t = preparado.tomas[0];
        // The key joins what determines the samples: scene, rate, duration and seed. It must match
        // what the sweep itself asked for, or the lookup below finds nothing.
        const Simulador::Pedido pedido{t.escena, Simulador::fs, preparado.duracion, t.semilla};
        Simulador::Respuestas guardadas;
        const Barrido b = Simulador::sintetizar(preparado, guardadas);
        {
            // The inner block matters: this result shares ownership of the response, and if it
            // were still alive after the clear, the memo would rightly still find it.
            const auto recordada = Simulador::recordada(pedido);
            QVERIFY(recordada);
            // Compares addresses and not contents, since an equal copy would not prove that the
            // response is shared.
            QCOMPARE(recordada->respuesta.get(), guardadas.value(b.tomas[0].id).get());
        }
        guardadas.clear();
        QVERIFY(!Simulador::recordada(pedido));
    }
};

QTEST_MAIN(SimuladorTest)
#include "tst_simulador.moc"
