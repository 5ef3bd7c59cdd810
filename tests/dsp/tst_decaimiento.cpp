/*
 * Tests the reverberation analysis of one octave band and of all eight, using synthetic responses
 * whose decay times are chosen beforehand. The helpers shape noise with exponential envelopes and
 * add a floor; the slots then compare T20, T30 and EDT with the chosen times, or check that a band
 * is turned down with the right reason. The demands in `Exigencia` are often moved on purpose so
 * that one particular rule decides the outcome. Other slots cover unusable input, clipped
 * responses and the JSON form of the demands.
 */
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Json/LecturaJson.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"
#include "Senales.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

const double muestrasPorSegundo = 48000;

// A room whose octave bands decay with their own times: per band, periodic noise on
// the tones well inside that octave under its own exponential envelope, plus a steady
// floor far below.
std::vector<float> salaSintetica(const std::array<double, 8>& tiempos, double duracion)
{
    const std::size_t n = std::size_t(duracion * muestrasPorSegundo);
    std::vector<float> ir(n, 0.0f);
    for (std::size_t b = 0; b < 8; ++b) {
        const double c = Bandas::centros[b];
        // The tones stay within a factor of 1.3 of the centre, while an octave reaches 1.41 each
        // way: at 1000 Hz they span 769 to 1300 Hz inside 707 to 1414. This keeps one band's decay
        // time from leaking into its neighbours.
        const auto banda = Senales::ruidoPeriodico(n, muestrasPorSegundo, c / 1.3, c * 1.3, 100 + b);
        // The constant is 3·ln 10, since the envelope multiplies amplitude: after `tiempos[b]`
        // seconds it is e^(−6.9) = 0.001, or −60 dB.
        for (std::size_t i = 0; i < n; ++i)
            ir[i] += float(banda[i] * std::exp(-6.907755278982137 * (double(i) / muestrasPorSegundo) / tiempos[b]));
    }
    const auto piso = Senales::ruido(n, 99);
    for (std::size_t i = 0; i < n; ++i)
        ir[i] += 1e-4f * piso[i];
    return ir;
}

// Runs a generated decay through the 1 kHz octave filter and the analysis. Tests call it twice
// with the same signal and different demands, so they rely on the margin being repeatable from one
// call to the next.
Decaimiento::Banda unaBanda(double t, double fondo, const Decaimiento::Exigencia& e = {}, double duracion = 2)
{
    return Decaimiento::analizarBanda(DSP::octava(Senales::decaimiento(t, duracion, muestrasPorSegundo, 7, fondo), 1000, muestrasPorSegundo), 1000,
                                      muestrasPorSegundo, e);
}

// One octave of a room's response with no random fluctuation: periodic noise on the tones
// of that octave, decaying 60 dB in `t` seconds, bending `quiebre` dB down into a decay of
// `lento` seconds when `quiebre` is not 0, over a steady floor 70 dB under its start.
std::vector<float> decaimientoEnOctava(double centro, double t, double quiebre, double lento)
{
    const std::size_t n = std::size_t(1.5 * muestrasPorSegundo);
    std::vector<float> x = Senales::ruidoPeriodico(n, muestrasPorSegundo, centro / 1.3, centro * 1.3, 5);
    const std::vector<float> piso = Senales::ruido(n, 6);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = double(i) / muestrasPorSegundo;
        double envolvente = std::exp(-6.907755278982137 * s / t);
        // The slow envelope starts `quiebre` dB down at time zero, and the larger of the two wins,
        // so the slope changes where they cross. With 15 dB and `lento` = 3·t, the fast one has by
        // then fallen 22.5 dB and the slow one 15 + 7.5.
        if (quiebre != 0)
            envolvente = std::max(envolvente, std::pow(10.0, -quiebre / 20) * std::exp(-6.907755278982137 * s / lento));
        x[i] = float(x[i] * envolvente + std::pow(10.0, -70.0 / 20) * piso[i]);
    }
    // The filter comes after the floor has been added, so decay and floor are limited to the same
    // octave.
    return DSP::octava(x, centro, muestrasPorSegundo);
}

} // namespace

class DecaimientoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The straightness rule on the fitted range of the decay curve: a single slope, however
    // short the decay and low the band, gives its T20; the same decay with a bend inside the
    // range does not, and says why.
    void rectaDelT20_data()
    {
        QTest::addColumn<double>("centro");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("quiebre");
        QTest::addColumn<bool>("valida");
        QTest::newRow("500 Hz, 0.30 s") << 500.0 << 0.30 << 0.0 << true;
        QTest::newRow("63 Hz, 0.45 s") << 63.0 << 0.45 << 0.0 << true;
        QTest::newRow("63 Hz, 0.28 s") << 63.0 << 0.28 << 0.0 << true;
        QTest::newRow("125 Hz, 0.35 s") << 125.0 << 0.35 << 0.0 << true;
        QTest::newRow("250 Hz, 0.42 s") << 250.0 << 0.42 << 0.0 << true;
        // These rows repeat times and bands from the rows above and differ only in the bend, so a
        // rejection can come only from the shape of the decay.
        QTest::newRow("500 Hz, 0.30 s, quiebre a −15 dB") << 500.0 << 0.30 << 15.0 << false;
        QTest::newRow("125 Hz, 0.35 s, quiebre a −12 dB") << 125.0 << 0.35 << 12.0 << false;
        QTest::newRow("63 Hz, 0.28 s, quiebre a −18 dB") << 63.0 << 0.28 << 18.0 << false;
    }
    void rectaDelT20()
    {
        QFETCH(double, centro);
        QFETCH(double, t);
        QFETCH(double, quiebre);
        QFETCH(bool, valida);
        // The slow time 3·t has no effect in the rows whose `quiebre` is 0.
        const auto b = Decaimiento::analizarBanda(decaimientoEnOctava(centro, t, quiebre, 3 * t), centro, muestrasPorSegundo, {});
        // A wide margin is required first, so that the verdict below depends on the straightness
        // of the fit and not on the floor.
        QVERIFY2(b.margen > 60, qPrintable(QString::number(b.margen)));
        QVERIFY2(b.valida == valida, qPrintable(QStringLiteral("r² %1 · %2").arg(b.r2, 0, 'f', 4).arg(b.motivo.value_or(QString()))));
        if (valida) {
            QVERIFY2(b.r2 >= 0.99, qPrintable(QString::number(b.r2, 'f', 4)));
            // The tolerance is relative: for 0.30 s it accepts 0.291 to 0.309 s.
            QVERIFY2(b.t20 && std::fabs(*b.t20 - t) <= 0.03 * t, qPrintable(QString::number(b.t20.value_or(0))));
            return;
        }
        QVERIFY(!b.t20);
        // An r² above zero shows that the line was actually fitted; a band turned down earlier,
        // for lack of margin, leaves it at 0.
        QVERIFY2(b.r2 > 0 && b.r2 < 0.99, qPrintable(QString::number(b.r2, 'f', 4)));
        QCOMPARE(*b.motivo, QString::asprintf("la recta no ajusta · r² %.3f", b.r2));
    }

    void salaSinteticaT20()
    {
        // The times differ from band to band, so a result taken from the wrong band would fall
        // outside the tolerance.
        const std::array<double, 8> tiempos{1.4, 1.2, 1.0, 0.9, 0.8, 0.7, 0.6, 0.5};
        const auto bandas = Decaimiento::analizar(salaSintetica(tiempos, 3.0), muestrasPorSegundo, {});
        QCOMPARE(bandas.size(), std::size_t(8));
        for (std::size_t b = 0; b < 8; ++b) {
            const auto& banda = bandas[b];
            QCOMPARE(banda.centro, Bandas::centros[b]);
            QVERIFY2(banda.valida, qPrintable(banda.motivo.value_or(QString())));
            QVERIFY2(std::fabs(*banda.t20 - tiempos[b]) <= 0.02,
                     qPrintable(QStringLiteral("%1 Hz: %2").arg(banda.centro).arg(*banda.t20)));
            QVERIFY(banda.t30 && std::fabs(*banda.t30 - tiempos[b]) <= 0.03);
            // EDT looks only at the first 10 dB of the decay, where the fluctuations of the noise
            // weigh more, hence the looser tolerance.
            QVERIFY(banda.edt && std::fabs(*banda.edt - tiempos[b]) <= 0.1);
            QVERIFY(banda.r2 > 0.99);
            QVERIFY(!banda.dobPendiente);
            // The decay curve is relative to its own start, so its first point is exactly 0 dB.
            QCOMPARE(banda.curva.front(), 0.0);
        }
    }

    void irSinteticaConocida()
    {
        const auto ir = Decaimiento::irSintetica(0.8, 2.0, muestrasPorSegundo, 11);
        QCOMPARE(ir.size(), std::size_t(96000));
        // The last argument picks the noise: the same number repeats the response sample for
        // sample, and another one changes it.
        QVERIFY(ir == Decaimiento::irSintetica(0.8, 2.0, muestrasPorSegundo, 11));
        QVERIFY(ir != Decaimiento::irSintetica(0.8, 2.0, muestrasPorSegundo, 12));
        QVERIFY(std::fabs(ir[0] - 4) <= 0.8f);
        for (const auto& banda : Decaimiento::analizar(ir, muestrasPorSegundo, {})) {
            QVERIFY2(banda.valida, qPrintable(banda.motivo.value_or(QString())));
            QVERIFY2(std::fabs(*banda.t20 - 0.8) <= 0.02, qPrintable(QString::number(*banda.t20)));
        }
        QVERIFY(Decaimiento::irSintetica(0, 1, muestrasPorSegundo, 1).empty());
        QVERIFY(Decaimiento::irSintetica(1, 1, std::nan(""), 1).empty());
        // A positive duration shorter than one sample still yields one: 1e-9 s at 48 kHz is
        // 0.00005 samples.
        QCOMPARE(Decaimiento::irSintetica(1, 1e-9, muestrasPorSegundo, 1).size(), std::size_t(1));
    }

    void respuestaCorta_data()
    {
        QTest::addColumn<int>("muestras");
        QTest::addColumn<bool>("corta");
        // The limit itself still counts as short: 0.3 s at 48 kHz is 14400 samples, and 14401 is
        // the first length that gets analysed.
        QTest::newRow("Int(0.3 fs)") << 14400 << true;
        QTest::newRow("una más") << 14401 << false;
        QTest::newRow("vacia") << 0 << true;
    }
    void respuestaCorta()
    {
        QFETCH(int, muestras);
        QFETCH(bool, corta);
        const auto x = Senales::decaimiento(0.1, double(muestras) / muestrasPorSegundo, muestrasPorSegundo, 3);
        const auto b = Decaimiento::analizarBanda(x, 500, muestrasPorSegundo, {});
        QCOMPARE(b.motivo == QStringLiteral("la respuesta es muy corta"), corta);
        if (corta) {
            QCOMPARE(b.margen, 0.0);
            // A short response is turned down before anything is computed, so every result keeps
            // its empty or zero value.
            QVERIFY(b.curva.empty() && !b.t20 && !b.t30 && !b.edt && !b.valida && b.r2 == 0);
        }
    }

    void poco_margen()
    {
        // The margin this signal really has is measured first and the demand set 5 dB above it, so
        // the test does not depend on the exact margin of the generated noise.
        const auto medida = unaBanda(1.0, 0);
        Decaimiento::Exigencia e;
        e.margenT20 = medida.margen + 5;
        e.margenT30 = medida.margen + 6;
        const auto b = unaBanda(1.0, 0, e);
        QCOMPARE(*b.motivo, QString::asprintf("margen de %.0f dB · pide %.0f", b.margen, e.margenT20));
        QVERIFY(!b.valida && !b.t20 && !b.t30 && !b.dobPendiente);
        QCOMPARE(b.r2, 0.0);
        // Lack of margin stops the T20 fit, but the curve and the EDT are still delivered.
        QVERIFY(b.edt.has_value());
        QVERIFY(b.curva.size() > 20);
    }

    void t30SinMargen()
    {
        const auto medida = unaBanda(1.0, 0);
        Decaimiento::Exigencia e;
        // The two demands straddle the measured margin, one decibel either side: T20 passes and
        // T30 does not. The double slope compares both times, so without T30 it stays false.
        e.margenT20 = medida.margen - 1;
        e.margenT30 = medida.margen + 1;
        const auto b = unaBanda(1.0, 0, e);
        QVERIFY(b.valida && b.t20 && !b.t30 && !b.dobPendiente);
    }

    void sinDecaimiento()
    {
        // Steady noise: no point 10 dB under the peak, the truncation stays at the first window.
        Decaimiento::Exigencia e;
        // A demand this low is met by any margin here, which lets the analysis get as far as
        // looking for the −25 dB point.
        e.margenT20 = -100;
        const auto b = Decaimiento::analizarBanda(Senales::ruido(48000, 5), 1000, muestrasPorSegundo, e);
        QCOMPARE(*b.motivo, QStringLiteral("el decaimiento no llega a −25 dB"));
        QCOMPARE(b.curva.size(), std::size_t(1));
        QVERIFY(!b.edt && !b.t20 && !b.dobPendiente);
    }

    // Each reason from a response built to give it, and never one the curve contradicts.
    void cadaMotivo_data()
    {
        QTest::addColumn<std::vector<float>>("banda");
        QTest::addColumn<double>("margenT20");
        QTest::addColumn<double>("r2Minimo");
        QTest::addColumn<QString>("motivo");  // its start; empty: valid
        const Decaimiento::Exigencia omision;
        const auto filtrada = [](std::vector<float> x, double centro) { return DSP::octava(x, centro, muestrasPorSegundo); };
        // A dry loop: the direct sound alone over a floor far below it.
        const auto seco = [](double centro) {
            auto x = Senales::ruido(std::size_t(muestrasPorSegundo), 4);
            for (float& v : x)
                v *= 1e-7f;
            // One unit sample at 10 ms stands some 140 dB over the scaled noise. After the octave
            // filter, what falls away is mostly the filter's own ringing, far quicker than a room.
            x[480] += 1;
            return DSP::octava(x, centro, muestrasPorSegundo);
        };
        QTest::newRow("válida") << filtrada(Senales::decaimiento(1.0, 2, muestrasPorSegundo, 7), 1000) << omision.margenT20
                                << omision.r2Minimo << QString();
        QTest::newRow("margen") << filtrada(Senales::decaimiento(1.0, 2, muestrasPorSegundo, 7, 0.02), 1000) << omision.margenT20
                                << omision.r2Minimo << QStringLiteral("margen de ");
        QTest::newRow("sin bajar") << Senales::ruido(48000, 5) << -100.0 << omision.r2Minimo
                                   << QStringLiteral("el decaimiento no llega a −25 dB");
        QTest::newRow("seco 1 kHz") << seco(1000) << omision.margenT20 << omision.r2Minimo
                                    << QStringLiteral("no hay decaimiento que medir · cae 20 dB en menos de ");
        QTest::newRow("seco 4 kHz") << seco(4000) << omision.margenT20 << omision.r2Minimo
                                     << QStringLiteral("no hay decaimiento que medir · cae 20 dB en menos de ");
        // An r² of exactly 1 is out of reach for a noisy decay, so the same signal as the valid
        // row fails on the fit alone.
        QTest::newRow("recta") << filtrada(Senales::decaimiento(1.0, 2, muestrasPorSegundo, 7), 1000) << omision.margenT20 << 1.0
                               << QStringLiteral("la recta no ajusta · r² ");
        QTest::newRow("corta") << Senales::decaimiento(0.1, 0.2, muestrasPorSegundo, 3) << omision.margenT20 << omision.r2Minimo
                               << QStringLiteral("la respuesta es muy corta");
    }
    void cadaMotivo()
    {
        QFETCH(std::vector<float>, banda);
        QFETCH(double, margenT20);
        QFETCH(double, r2Minimo);
        QFETCH(QString, motivo);
        Decaimiento::Exigencia e;
        e.margenT20 = margenT20;
        e.r2Minimo = r2Minimo;
        const auto b = Decaimiento::analizarBanda(banda, 1000, muestrasPorSegundo, e);
        // Any text starts with the empty string, so the second condition is what makes a valid row
        // fail if a reason does appear.
        QVERIFY2(b.motivo.value_or(QString()).startsWith(motivo) && b.motivo.has_value() == !motivo.isEmpty(),
                 qPrintable(b.motivo.value_or(QStringLiteral("(válida)"))));
        QCOMPARE(b.valida, motivo.isEmpty());
        // An empty curve has no minimum to dereference, so 0 stands in for it.
        const double fondo = b.curva.empty() ? 0 : *std::min_element(b.curva.begin(), b.curva.end());
        if (motivo.startsWith(QStringLiteral("el decaimiento no llega")))
            QVERIFY(fondo > -25);
        // This reason says that the level does fall 20 dB, only too fast. The curve must therefore
        // get down to −25 dB, and the margin must already have been met.
        if (motivo.startsWith(QStringLiteral("no hay decaimiento"))) {
            QVERIFY2(fondo <= -25, qPrintable(QString::number(fondo)));
            QVERIFY(b.margen >= e.margenT20 && !b.t20);
        }
    }

    void rectaQueNoAjusta()
    {
        Decaimiento::Exigencia e;
        e.r2Minimo = 1.0;
        const auto b = unaBanda(1.0, 0, e);
        QVERIFY(b.r2 > 0.9 && b.r2 < 1);
        QCOMPARE(*b.motivo, QString::asprintf("la recta no ajusta · r² %.3f", b.r2));
        QVERIFY(!b.t20 && !b.valida);
    }

    void doblePendiente()
    {
        // A fast decay (0.5 s) that gives way to a slow one (1.5 s) about 25 dB down:
        // T20 still fits a straight line, T30 reaches into the slow part.
        const std::size_t n = std::size_t(3 * muestrasPorSegundo);
        auto x = Senales::ruidoPeriodico(n, muestrasPorSegundo, 20, 20000, 21);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = double(i) / muestrasPorSegundo;
            const double rapido = std::exp(-6.907755278982137 * t / 0.5);
            // The slow part starts at 0.08, about 22 dB down, and falls 40 dB per second against
            // 120 for the fast one; the two cross at about 0.27 s.
            const double lento = 0.08 * std::exp(-6.907755278982137 * t / 1.5);
            x[i] = float(x[i] * std::max(rapido, lento));
        }
        const auto b = Decaimiento::analizarBanda(DSP::octava(x, 1000, muestrasPorSegundo), 1000, muestrasPorSegundo, {});
        QVERIFY2(b.valida, qPrintable(b.motivo.value_or(QString())));
        // The difference is measured relative to T20 and has to exceed 0.1, the default
        // `dobleMaximo`.
        QVERIFY(b.t30 && std::fabs(*b.t20 - *b.t30) / *b.t20 > 0.1);
        QVERIFY(b.dobPendiente);
    }

    void picoEnLosPrimeros100ms()
    {
        const auto sin = Decaimiento::analizarBanda(Senales::decaimiento(1.0, 2, muestrasPorSegundo, 7), 1000, muestrasPorSegundo, {});
        auto x = Senales::decaimiento(1.0, 2, muestrasPorSegundo, 7);
        for (std::size_t i = 7200; i < 7440; ++i)
            x[i] *= 30;  // one window at 150 ms, far stronger than the start
        const auto con = Decaimiento::analizarBanda(x, 1000, muestrasPorSegundo, {});
        // At 150 ms a 1 s decay is 9 dB down, and a factor of 30 adds 29.5 dB, so the burst stands
        // some 20 dB over the start. The margin hardly moves because the peak is looked for only
        // in the first 100 ms.
        QVERIFY(std::fabs(con.margen - sin.margen) < 1);
    }

    void entradaInservible_data()
    {
        QTest::addColumn<std::vector<float>>("ir");
        QTest::addColumn<double>("tasa");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("vacia") << std::vector<float>{} << muestrasPorSegundo << QStringLiteral("la respuesta es muy corta");
        auto conNan = Senales::decaimiento(1, 1, muestrasPorSegundo, 1);
        conNan[500] = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("NaN") << conNan << muestrasPorSegundo << QStringLiteral("la respuesta no es válida");
        QTest::newRow("tasa cero") << Senales::decaimiento(1, 1, muestrasPorSegundo, 1) << 0.0 << QStringLiteral("la respuesta no es válida");
        // Silence is long enough and finite, so it is not called invalid; it fails on its margin
        // of 0 dB against the default 35.
        QTest::newRow("silencio") << std::vector<float>(48000, 0.0f) << muestrasPorSegundo << QStringLiteral("margen de 0 dB · pide 35");
    }
    void entradaInservible()
    {
        QFETCH(std::vector<float>, ir);
        QFETCH(double, tasa);
        QFETCH(QString, motivo);
        const auto bandas = Decaimiento::analizar(ir, tasa, {});
        // Unusable input still gives eight entries with their centres, each carrying its reason,
        // so results can be matched to bands without checking first.
        QCOMPARE(bandas.size(), std::size_t(8));
        for (std::size_t b = 0; b < 8; ++b) {
            QCOMPARE(bandas[b].centro, Bandas::centros[b]);
            QCOMPARE(bandas[b].motivo.value_or(QString()), motivo);
            QVERIFY(!bandas[b].valida && !bandas[b].t20);
            // Silence has zero energy, whose logarithm is not finite, so neither the margin nor
            // the curve may let that value through.
            QVERIFY(std::isfinite(bandas[b].margen));
            for (double v : bandas[b].curva)
                QVERIFY(std::isfinite(v));
        }
    }

    void recortada()
    {
        auto x = Decaimiento::irSintetica(0.8, 2, muestrasPorSegundo, 3);
        // A gain of 20 followed by the clamp flattens the loud beginning: a first sample near 4
        // would reach 80 and ends at 1.
        for (float& v : x)
            v = std::clamp(v * 20, -1.0f, 1.0f);
        for (const auto& b : Decaimiento::analizar(x, muestrasPorSegundo, {})) {
            QVERIFY(std::isfinite(b.margen));
            // Whether a clipped band passes is left open; what must hold is that a band is valid
            // exactly when it gives no reason, and that its numbers are finite.
            QCOMPARE(b.valida, !b.motivo.has_value());
            for (auto t : {b.t20, b.t30, b.edt})
                QVERIFY(!t || std::isfinite(*t));
        }
    }

    void exigenciaJson()
    {
        Decaimiento::Exigencia e;
        // The four values differ from the defaults, so a field lost on the way through JSON would
        // show up in the comparison.
        e.margenT20 = 30.5;
        e.margenT30 = 42;
        e.r2Minimo = 0.985;
        e.dobleMaximo = 0.15;
        const QJsonObject o = e.aJson();
        QCOMPARE(o.keys(), (QStringList{"dobleMaximo", "margenT20", "margenT30", "r2Minimo"}));
        QCOMPARE(Decaimiento::Exigencia::deJson(o), e);
        QCOMPARE(Decaimiento::Exigencia{}, (Decaimiento::Exigencia{35, 45, 0.99, 0.1}));

        QJsonObject falta = o;
        // All four fields are required when reading: a missing one throws and does not fall back
        // to its default.
        falta.remove("dobleMaximo");
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Decaimiento::Exigencia::deJson(falta));
        QJsonObject texto = o;
        texto.insert("r2Minimo", "0.99");
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Decaimiento::Exigencia::deJson(texto));
    }
};

QTEST_GUILESS_MAIN(DecaimientoTest)
#include "tst_decaimiento.moc"
