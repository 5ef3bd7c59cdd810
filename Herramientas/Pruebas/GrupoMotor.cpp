// The measurement engine: convolution, deconvolution with latency, decay analysis with
// and without noise, NC, the octave filter, resampling, calibration, STI and naming.

#include "Herramientas/Pruebas/Fijas.h"
#include "Herramientas/Pruebas/Pruebas.h"
#include "Herramientas/Pruebas/Texto.h"

#include <cmath>
#include <numbers>

namespace Pruebas {

namespace {

using Bandas = std::vector<Decaimiento::Banda>;

// Per band "%.2f" of its T20, or "— (reason)".
QString tiemposDe(const Bandas& bandas)
{
    // A band without T20 and without a reason leaves the parentheses empty.
    QStringList partes;
    for (const Decaimiento::Banda& b : bandas)
        partes << (b.t20 ? f("%.2f", *b.t20) : QStringLiteral("\u2014 (") + b.motivo.value_or(QString()) + u')');
    return partes.join(u' ');
}

// Eight bands, each with a T20 within the tolerance. An analysis that gives fewer bands
// than that has not shown anything.
bool todasCerca(const Bandas& bandas, double t, double tolerancia)
{
    if (bandas.size() != 8)
        return false;
    // The comparison is written negated so that a NaN time fails: every comparison with NaN is
    // false, and the negation turns that into a rejection.
    for (const Decaimiento::Banda& b : bandas)
        if (!b.t20 || !(std::abs(*b.t20 - t) <= tolerancia))
            return false;
    return true;
}

// Mean power in dB from sample `desde` to the end, where a mean square of 1 is 0 dB. A sine of
// amplitude 1 gives about -3 dB.
double nivel(const std::vector<float>& senal, size_t desde)
{
    // Covers the empty signal too and keeps the division below from dividing by zero. The value
    // equals the floor of the logarithm, 10·log10(1e-20) = -200.
    if (desde >= senal.size())
        return -200;
    double suma = 0;
    for (size_t i = desde; i < senal.size(); ++i)
        suma += double(senal[i]) * double(senal[i]);
    return 10 * std::log10(std::max(suma / double(senal.size() - desde), 1e-20));
}

// Puts `ceros` silent samples before the signal, which is how the checks imitate the latency of a
// sound card.
std::vector<float> seguidas(size_t ceros, const std::vector<float>& senal)
{
    std::vector<float> resultado(ceros, 0.0f);
    resultado.insert(resultado.end(), senal.begin(), senal.end());
    return resultado;
}

} // namespace

// Gain in dB of the 1 kHz octave filter for a one-second sine of the given frequency. Without the
// filter service the filtered signal is empty and the result is about -197 dB, so callers check
// s.octava first.
double tonoEn(const Servicios& s, double frecuencia)
{
    std::vector<float> tono(48000);
    for (size_t i = 0; i < tono.size(); ++i)
        tono[i] = float(std::sin(2 * std::numbers::pi * frecuencia * double(i) / 48000));
    const std::vector<float> filtrado = s.octava ? s.octava(tono, 1000, 48000) : std::vector<float>{};
    // Start of the last 24000 samples, half a second, which leaves the filter's onset out of the
    // level. A shorter signal gives its own size, and nivel then answers -200.
    const auto ultimas = [](const std::vector<float>& x) { return x.size() >= 24000 ? x.size() - 24000 : x.size(); };
    // Subtracting the tone's own level cancels the -3 dB of the sine, so 0 dB means that the
    // filter lets it through unchanged.
    return nivel(filtrado, ultimas(filtrado)) - nivel(tono, ultimas(tono));
}

// Checks each service against inputs whose answer is known. The order of the first blocks matters:
// the latency check fills inverso, grabacion and medida, and the two decay checks after it reuse
// them. Their conditions include those of the latency check, so they never read these while still
// empty.
void grupoMotor(Registro& r, const Servicios& s)
{
    using namespace Fijas;

    // 19
    {
        const QString nombre = QStringLiteral("la convolución por FFT respeta la escala");
        if (!s.convolucion) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // Convolving with a unit impulse must return the other signal as it is, so a missing
            // or repeated FFT normalisation shows up directly as a wrong factor.
            const std::vector<float> c = s.convolucion({1, 0, 0, 0}, {0.5f, -0.25f, 0.125f});
            const float esperado[] = {0.5f, -0.25f, 0.125f};
            // Fewer than three samples would pass on nothing at all.
            bool paso = c.size() >= 3;
            QStringList partes;
            for (size_t i = 0; i < std::min<size_t>(c.size(), 3); ++i) {
                // The samples after the third are not looked at, so a result padded to a longer
                // length is accepted.
                paso = paso && std::abs(c[i] - esperado[i]) < 1e-5;
                partes << f("%.2f", double(c[i]));
            }
            r.comprobar(nombre, paso, partes.join(u' '));
        }
    }

    // 20 … 22 share the recording of the sweep through the synthetic room.
    const std::vector<float> sala = s.irSintetica ? s.irSintetica(0.6, 2, fs, 7) : std::vector<float>{};
    const std::vector<float> barrido = barridoDePrueba();
    // The services that turn a sweep into decay times: inverse filter, convolution, deconvolution
    // and analysis. The synthetic room is tested apart.
    const bool hayCadena = s.inverso && s.convolucion && s.respuestaAlImpulso && s.analizar;
    std::vector<float> inverso, grabacion;
    DSP::RespuestaAlImpulso medida;
    {
        const QString nombre = QStringLiteral("la latencia se mide y se resta");
        if (!hayCadena || !s.irSintetica) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            inverso = s.inverso(barrido, 20, 20000, 8, fs);
            // 1440 samples at 48 kHz are 30 ms of delay, which the deconvolution has to find by
            // itself.
            grabacion = seguidas(1440, s.convolucion(barrido, sala));
            medida = s.respuestaAlImpulso(grabacion, inverso, fs, 2);
            // The margin is under 5 samples, about 0.1 ms.
            r.comprobar(nombre, !medida.ir.empty() && std::abs(medida.retraso - 1440) < 5,
                        f("%.1f ms", medida.retraso / fs * 1000));
        }
    }

    // A note, not a check: it analyses the synthetic room directly, without sweep or
    // deconvolution. Comparing it with the next check tells whether a wrong time comes from the
    // analysis or from the measuring chain.
    if (s.analizar && s.irSintetica) {
        QStringList partes;
        for (const Decaimiento::Banda& b : s.analizar(sala, fs, exigencia))
            partes << (b.t20 ? f("%.2f", *b.t20) : f("r\u00b2%.3f", b.r2));
        r.nota(QStringLiteral("    (sin barrido: ") + partes.join(u' ') + u')');
    }

    {
        const QString nombre = QStringLiteral("IR sintética de T = 0.60 s → T20 en las ocho bandas");
        if (!hayCadena || !s.irSintetica) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // Uses the response measured in the latency check, so an error there reaches this
            // result as well.
            const Bandas b = s.analizar(medida.ir, fs, exigencia);
            r.comprobar(nombre, todasCerca(b, 0.6, 0.02), tiemposDe(b));
        }
    }

    {
        const QString nombre = QStringLiteral("con ruido, la banda sin margen se rechaza con su motivo");
        if (!hayCadena || !s.irSintetica || !s.octava) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // The noise is limited to the 63 Hz octave so that the loss of margin falls on the
            // lowest band and the others remain usable.
            const std::vector<float> grave = s.octava(ruido(grabacion.size(), 3, 400), 63, fs);
            // A copy, so that the clean recording is left as it was. The loop below stops at the
            // shorter signal in case the filter returns another length.
            std::vector<float> ruidosa = grabacion;
            for (size_t i = 0; i < std::min(ruidosa.size(), grave.size()); ++i)
                ruidosa[i] += grave[i];
            const Bandas bn = s.analizar(s.respuestaAlImpulso(ruidosa, inverso, fs, 2).ir, fs, exigencia);
            // The detail reads bn[4], so at least five bands are needed. In octave steps from 63
            // Hz, index 0 is 63 Hz and index 4 is 1 kHz.
            if (bn.size() < 5) {
                r.comprobar(nombre, false, QStringLiteral("sin bandas"));
            } else {
                const Decaimiento::Banda& b0 = bn[0];
                // The 63 Hz band must be both invalid and explained; a rejection without a reason
                // fails. The 1 kHz time is only shown and does not decide.
                r.comprobar(nombre, b0.motivo.has_value() && !b0.valida,
                            f("63 Hz con %.0f dB de margen: ", b0.margen) + b0.motivo.value_or(QStringLiteral("válida")) +
                                QStringLiteral(" · 1 kHz: ") +
                                (bn[4].t20 ? f("%.2f s", *bn[4].t20) : QStringLiteral("\u2014")));
            }
        }
    }

    {
        const QString nombre = QStringLiteral("con ruido rosa también sale T = 0.60 s");
        if (!s.ruidoRosa || !s.convolucion || !s.respuestaPeriodica || !s.analizar || !s.irSintetica) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            const std::vector<float> p = s.ruidoRosa(17, fs, 7);
            // The same period four times over, because the periodic analysis works on a repeating
            // signal and the room needs time to settle into it.
            std::vector<float> cuatro;
            for (int k = 0; k < 4; ++k)
                cuatro.insert(cuatro.end(), p.begin(), p.end());
            // 10834 samples are about 226 ms of latency. It is not checked by itself, but a wrong
            // alignment would spoil the decay times below.
            const std::vector<float> rec = seguidas(10834, s.convolucion(cuatro, sala));
            // The tolerance is 0.03 s here, against 0.02 s with the sweep.
            const Bandas bp = s.analizar(s.respuestaPeriodica(rec, p, fs, 2), fs, exigencia);
            r.comprobar(nombre, todasCerca(bp, 0.6, 0.03), tiemposDe(bp));
        }
    }

    {
        const QString nombre = QStringLiteral("NC es la curva más baja que no se cruza");
        if (!s.nc) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // The first spectrum lies exactly on the NC-30 curve, so touching a curve must not
            // count as crossing it. The second expects 38, which shows that the result is not
            // limited to steps of five.
            const int a = s.nc({57, 48, 41, 35, 31, 29, 28, 27});
            const int b = s.nc({62, 50, 42, 36, 32, 30, 28, 26});
            r.comprobar(nombre, a == 30 && b == 38,
                        QStringLiteral("NC-") + QString::number(a) + QStringLiteral(" y NC-") + QString::number(b));
        }
    }

    {
        const QString nombre = QStringLiteral("justo en NC-65 sale NC-65 (antes 70)");
        if (!s.nc) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // The tie again, higher up: a spectrum that equals the curve in all eight bands still
            // belongs to that curve.
            const int c = s.nc({80, 75, 71, 68, 66, 64, 63, 62});
            r.comprobar(nombre, c == 65, QStringLiteral("NC-") + QString::number(c));
        }
    }

    {
        const QString nombre = QStringLiteral("sala larga: T = 3.5 s → T20 a menos de 5 %");
        if (!s.irSintetica || !s.analizarBanda || !s.octava) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            std::vector<float> larga = s.irSintetica(3.5, 7, fs, 7);
            // Background noise 75 dB below an amplitude of 0.4, about 0.00007 per sample. It has
            // as many samples as the room response, which the loop below relies on when it indexes
            // both.
            const std::vector<float> fondo = ruido(larga.size(), 11, 0.4 * std::pow(10.0, -75.0 / 20));
            for (size_t i = 0; i < larga.size(); ++i)
                larga[i] += fondo[i];
            // analizarBanda gets a signal already filtered to the octave it is told about, so both
            // calls must name the same 1000 Hz.
            const Decaimiento::Banda d = s.analizarBanda(s.octava(larga, 1000, fs), 1000, fs, exigencia);
            // Relative limit: 3.5 s accepts times between 3.325 and 3.675 s.
            const bool paso = d.t20 && std::abs(*d.t20 - 3.5) / 3.5 < 0.05;
            r.comprobar(nombre, paso,
                        d.t20 ? f("T20 %.2f s", *d.t20) + f(" · margen %.0f dB", d.margen)
                              : d.motivo.value_or(QStringLiteral("\u2014")));
        }
    }

    {
        const QString nombre = QStringLiteral(
            "octava de 1 kHz (IEC 61260 clase 1): 0 dB centro, −3 borde, ≥17.5 dB a Ω=2, ≥42 dB a Ω=4");
        if (!s.octava) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // The points are the centre, the upper edge at about 1414 Hz, and one and two octaves
            // above the centre. The lower side of the band is not measured.
            const double g0 = tonoEn(s, 1000), g1 = tonoEn(s, 1000 * std::sqrt(2.0)), g2 = tonoEn(s, 2000),
                         g3 = tonoEn(s, 4000);
            // The edge may lie between -4 and -2 dB; the last two points have only an upper limit,
            // since more attenuation is no fault.
            r.comprobar(nombre, std::abs(g0) < 0.3 && std::abs(g1 + 3) < 1 && g2 <= -17.5 && g3 <= -42,
                        QString::asprintf("%.1f · %.1f · %.1f · %.1f dB", g0, g1, g2, g3));
        }
    }

    {
        const QString nombre = QStringLiteral("remuestrear de 96 a 48 kHz respeta la frecuencia");
        if (!s.remuestrear) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // One second of a 1 kHz sine at 96 kHz, so the result must have 48000 samples and
            // still about 1000 cycles.
            std::vector<float> x(96000);
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = float(std::sin(2 * std::numbers::pi * 1000 * double(i) / 96000));
            const std::vector<float> y = s.remuestrear(x, 96000, 48000);
            int ciclos = 0;
            // Counts rising zero crossings. With < on one side and <= on the other, a sample that
            // is exactly zero is counted once and not twice.
            for (size_t i = 1; i < y.size(); ++i)
                ciclos += y[i - 1] < 0 && 0 <= y[i];
            r.comprobar(nombre, y.size() == 48000 && std::abs(ciclos - 1000) < 2,
                        QString::number(y.size()) + QStringLiteral(" muestras · ") + QString::number(ciclos) +
                            QStringLiteral(" ciclos en 1 s"));
        }
    }

    {
        const QString nombre = QStringLiteral("Sens Factor «-.8479dB» se lee −0.8479 y 0 dBFS = 112.8 dB SPL");
        if (!s.leerCalibracion) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // The calibration file is written just before it is read; if writing fails, the
            // reading yields no sensitivity and the check fails.
            const std::optional<Calibracion> c = s.leerCalibracion(escribirCalibracion());
            const std::optional<double> sens = c ? c->sensibilidad : std::nullopt;
            // With -0.8479 this gives 94 - (-0.8479 - 18) = 112.8479. k has a value exactly when
            // sens has one, so testing sens first makes it valid to dereference both below.
            const std::optional<double> k = sens ? std::optional<double>(94 - (*sens - 18)) : std::nullopt;
            r.comprobar(nombre, sens && std::abs(*sens + 0.8479) < 1e-6 && std::abs(*k - 112.85) < 0.01,
                        f("sens %.4f", sens) + f(" · 0 dBFS = %.2f dB SPL", k));
        }
    }

    {
        const QString nombre = QStringLiteral("el STI baja con ruido solo en 125 Hz");
        if (!s.irSintetica || !s.sti) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            const std::vector<float> i = s.irSintetica(0.5, 2, fs, 7);
            // The two calls share the response and differ only in the first of the seven values,
            // 20 against -8, so the change in STI comes from that band alone. The drop must exceed
            // 0.005, so a mere rounding difference does not pass.
            const std::optional<double> a = s.sti(i, fs, std::vector<double>(7, 20));
            const std::optional<double> b = s.sti(i, fs, {-8, 20, 20, 20, 20, 20, 20});
            r.comprobar(nombre, a && b && *b < *a - 0.005, f("%.3f", a) + QStringLiteral(" → ") + f("%.3f", b));
        }
    }

    {
        const QString nombre = QStringLiteral("ASTM en obra se llama NNIC y NISR");
        if (!s.traducir) {
            r.comprobar(nombre, false, noDisponible);
        } else {
            // Both names must come out of the translation unchanged.
            const QString nnic = s.traducir(QStringLiteral("NNIC")), nisr = s.traducir(QStringLiteral("NISR"));
            r.comprobar(nombre, nnic == QStringLiteral("NNIC") && nisr == QStringLiteral("NISR"),
                        nnic + QStringLiteral(" · ") + nisr);
        }
    }
}

} // namespace Pruebas
