// The capture-jump check's separation of the bands' starts, read from bands made here: the
// bands run side by side on every width and give the very figure of one band smoothed
// after another by a plain running sum (worked out below as the check defines it). The
// second arrival, on every width, is the one a loop over the samples finds.

#include "Nucleo/Analisis/HuecoDeCaptura.h"
#include "Nucleo/DSP/Carriles.h"
#include "Senales.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kFsDelHueco = 48000;
const std::vector<double> kCentrosDelHueco{63, 125, 250, 500, 1000, 2000, 4000, 8000};

// The separation as the check defines it, one band after another: the moving average of
// each band's energy over 2 ms (a running sum divided at every sample), its largest value,
// its noise (the median of the last fifth) and where it first comes within 20 dB of its
// largest; bands 35 dB over their noise and within 30 dB of the loudest one count, 63 Hz
// only as the earliest start (it may build up late, never start early).
std::optional<double> separacionUnaAUna(const std::vector<std::vector<float>>& bandas, std::size_t largo)
{
    const auto ancho = std::size_t(0.002 * kFsDelHueco);
    struct Lectura {
        double mayor, ruido;
        std::size_t inicio;
    };
    std::vector<Lectura> lecturas;
    for (std::size_t b = 0; b < bandas.size(); ++b) {
        const std::vector<float>& x = bandas[b];
        std::vector<double> e(x.size());
        double suma = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            suma += double(x[i]) * double(x[i]);
            if (i >= ancho)
                suma -= double(x[i - ancho]) * double(x[i - ancho]);
            e[i] = std::max(suma, 0.0) / double(ancho);
        }
        Lectura l{};
        l.mayor = *std::max_element(e.begin(), e.end());
        std::vector<double> cola(e.end() - std::ptrdiff_t(e.size() / 5), e.end());
        std::sort(cola.begin(), cola.end());
        l.ruido = cola[cola.size() / 2];
        const double umbral = l.mayor * std::pow(10.0, -20.0 / 10);
        l.inicio = std::size_t(std::find_if(e.begin(), e.end(), [&](double v) { return v >= umbral; }) - e.begin());
        lecturas.push_back(l);
    }
    double laMayor = 0;
    for (const Lectura& l : lecturas)
        laMayor = std::max(laMayor, l.mayor);
    std::optional<std::size_t> primero, ultimo, grave;
    for (std::size_t b = 0; b < lecturas.size(); ++b) {
        const Lectura& l = lecturas[b];
        if (l.mayor <= 0 || l.mayor < laMayor * std::pow(10.0, -30.0 / 10))
            continue;
        if (!(l.mayor > l.ruido * std::pow(10.0, 35.0 / 10)))
            continue;
        if (b == 0) {
            grave = l.inicio;
            continue;
        }
        primero = std::min(primero.value_or(l.inicio), l.inicio);
        ultimo = std::max(ultimo.value_or(l.inicio), l.inicio);
    }
    if (!primero)
        return std::nullopt;
    primero = std::min(*primero, grave.value_or(*primero));
    const double s = double(*ultimo - *primero) / kFsDelHueco;
    return s <= HuecoDeCaptura::kSeparacionMinima ? std::nullopt : std::optional<double>(s);
}

// Eight bands of `largo` samples over a faint noise, each a burst dying away from its own
// start (seconds) at its own level (dB; below -150 the band holds only the noise).
std::vector<std::vector<float>> bandasConInicios(std::size_t largo, const std::vector<double>& inicios,
                                                 const std::vector<double>& niveles)
{
    std::vector<std::vector<float>> bandas;
    for (std::size_t b = 0; b < kCentrosDelHueco.size(); ++b) {
        std::vector<float> x = Senales::ruido(largo, 11 + b);
        for (float& v : x)
            v *= 1e-6f;
        const std::vector<float> rafaga = Senales::ruido(largo, 101 + b);
        const auto desde = std::size_t(inicios[b] * kFsDelHueco);
        const double nivel = niveles[b] > -150 ? std::pow(10.0, niveles[b] / 20) : 0;
        for (std::size_t i = desde; i < largo; ++i)
            x[i] += float(nivel * std::exp(-double(i - desde) / (0.08 * kFsDelHueco)) * rafaga[i]);
        bandas.push_back(std::move(x));
    }
    return bandas;
}

// The second arrival as the check defines it, one sample after another: the first sample
// beating the largest so far, then among those further than the separation from it, the
// first one beating the largest so far from the first of them on.
std::optional<double> segundaLlegadaUnaAUna(const std::vector<float>& r, double fs)
{
    if (r.empty())
        return std::nullopt;
    const auto m = [](float v) { return std::fabs(double(v)); };
    std::size_t mayor = 0;
    for (std::size_t i = 1; i < r.size(); ++i)
        if (m(r[i]) > m(r[mayor]))
            mayor = i;
    const double pico = m(r[mayor]);
    if (!std::isfinite(pico) || !(pico > 0))
        return std::nullopt;
    const auto lejos = std::size_t(HuecoDeCaptura::kSeparacionMinima * fs);
    std::optional<std::size_t> otra;
    for (std::size_t i = 0; i < r.size(); ++i)
        if ((i > mayor ? i - mayor : mayor - i) > lejos && (!otra || m(r[i]) > m(r[*otra])))
            otra = i;
    if (!otra || !(m(r[*otra]) >= pico * std::pow(10.0, -HuecoDeCaptura::kComoElPrimero / 20)))
        return std::nullopt;
    return double(*otra > mayor ? *otra - mayor : mayor - *otra) / fs;
}

// A second and a half of a response: its direct sound at `directo` seconds (1 at full scale)
// and a dying tail over a faint floor; the same again `copia` seconds later (earlier when
// negative) `db` dB down, when `copia` is not zero.
std::vector<float> respuestaConCopia(double directo, double copia, double db)
{
    const auto n = std::size_t(1.5 * kFsDelHueco);
    const std::vector<float> ruido = Senales::ruido(n, 5);
    std::vector<float> r(n);
    const auto sonar = [&](double cuando, double nivel) {
        const auto desde = std::size_t(cuando * kFsDelHueco);
        for (std::size_t i = desde; i < n; ++i)
            r[i] += float(nivel * (i == desde ? 1 : 0.3 * std::exp(-double(i - desde) / (0.05 * kFsDelHueco)) * ruido[i]));
    };
    for (std::size_t i = 0; i < n; ++i)
        r[i] = 1e-4f * ruido[n - 1 - i];
    sonar(directo, 1);
    if (copia != 0)
        sonar(directo + copia, std::pow(10.0, -db / 20));
    return r;
}

} // namespace

class HuecoDeCapturaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void separacionComoBandaABanda_data()
    {
        QTest::addColumn<std::vector<double>>("inicios");
        QTest::addColumn<std::vector<double>>("niveles");
        QTest::addColumn<bool>("hay");  // whether the bands' starts lie far enough apart to tell
        const std::vector<double> juntos(8, 0.25), parejos(8, 0);
        QTest::newRow("todas a la vez") << juntos << parejos << false;
        std::vector<double> tarde = juntos;
        tarde[2] = tarde[3] = 0.5;
        QTest::newRow("dos bandas un cuarto de segundo tarde") << tarde << parejos << true;
        std::vector<double> cerca = juntos;
        cerca[6] = 0.28;
        QTest::newRow("una banda 30 ms tarde") << cerca << parejos << false;
        std::vector<double> muda = parejos;
        muda[7] = -200;
        std::vector<double> tardeYMuda = tarde;
        tardeYMuda[7] = 1.2;
        QTest::newRow("la banda tardía no sube sobre su ruido") << tardeYMuda << muda << true;
        std::vector<double> floja = parejos;
        floja[1] = -45;
        std::vector<double> tardeYFloja = juntos;
        tardeYFloja[1] = 0.9;
        QTest::newRow("la banda tardía queda muy por debajo de las otras") << tardeYFloja << floja << false;
        // Bands that stand some 40 dB over their noise count; ones 25 dB over it do not.
        const std::vector<double> quedas(8, -80), muyQuedas(8, -95);
        QTest::newRow("dos bandas tarde, todas a unos 40 dB de su ruido") << tarde << quedas << true;
        QTest::newRow("dos bandas tarde, todas a unos 25 dB de su ruido") << tarde << muyQuedas << false;
        std::vector<double> grave = juntos;
        grave[0] = 0.9;
        QTest::newRow("solo la de 63 Hz llega tarde") << grave << parejos << false;
        // A stretch repeated while the sweep is inside the 63 Hz octave: every band above
        // comes a quarter second after that one.
        std::vector<double> saltoEnLaGrave(8, 0.5);
        saltoEnLaGrave[0] = 0.25;
        QTest::newRow("la de 63 Hz llega un cuarto de segundo antes") << saltoEnLaGrave << parejos << true;
        std::vector<double> graveCerca = juntos;
        graveCerca[0] = 0.22;
        QTest::newRow("la de 63 Hz llega 30 ms antes") << graveCerca << parejos << false;
        std::vector<double> graveFloja = saltoEnLaGrave;
        std::vector<double> nivelesGraveFloja = parejos;
        nivelesGraveFloja[0] = -45;
        QTest::newRow("la de 63 Hz llega antes, muy por debajo de las otras")
            << graveFloja << nivelesGraveFloja << false;
        std::vector<double> escalera;
        for (int b = 0; b < 8; ++b)
            escalera.push_back(0.1 + 0.07 * b);
        QTest::newRow("cada banda más tarde que la anterior") << escalera << parejos << true;
    }
    void separacionComoBandaABanda()
    {
        QFETCH(std::vector<double>, inicios);
        QFETCH(std::vector<double>, niveles);
        QFETCH(bool, hay);
        const std::size_t largo = std::size_t(2.5 * kFsDelHueco);
        const auto bandas = bandasConInicios(largo, inicios, niveles);
        const std::optional<double> esperada = separacionUnaAUna(bandas, largo);
        QCOMPARE(esperada.has_value(), hay);
        for (int carriles : {8, 4, 2}) {
            DSP::Carriles::limitar(carriles);
            const std::optional<double> s =
                HuecoDeCaptura::llegadas(bandas, kCentrosDelHueco, largo, kFsDelHueco).separacion;
            DSP::Carriles::limitar(8);
            QVERIFY2(s == esperada, qPrintable(QStringLiteral("%1 carriles: %2 en vez de %3")
                                                   .arg(carriles)
                                                   .arg(s.value_or(-1))
                                                   .arg(esperada.value_or(-1))));
        }
    }

    void segundaLlegadaComoUnaAUna_data()
    {
        QTest::addColumn<std::vector<float>>("respuesta");
        QTest::addColumn<bool>("hay");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("una sola llegada") << respuestaConCopia(0.2, 0, 0) << false;
        QTest::newRow("otra 250 ms después, 3 dB abajo") << respuestaConCopia(0.2, 0.25, 3) << true;
        QTest::newRow("otra 250 ms después, 8 dB abajo") << respuestaConCopia(0.2, 0.25, 8) << false;
        QTest::newRow("otra 250 ms antes, igual de fuerte") << respuestaConCopia(0.5, -0.25, 0) << true;
        std::vector<float> ambos(std::size_t(1.5 * kFsDelHueco), 0.0f);
        ambos[std::size_t(0.5 * kFsDelHueco)] = 1;
        ambos[std::size_t(0.2 * kFsDelHueco)] = 0.9f;
        ambos[std::size_t(0.9 * kFsDelHueco)] = -0.9f;
        QTest::newRow("una igual a cada lado") << ambos << true;
        QTest::newRow("el directo al comienzo") << respuestaConCopia(0.0002, 0.4, 2) << true;
        QTest::newRow("la copia en la última muestra") << respuestaConCopia(0.2, 1.5 - 0.2 - 1 / kFsDelHueco, 2) << true;
        std::vector<float> corta = respuestaConCopia(0.02, 0, 0);
        corta.resize(std::size_t(0.06 * kFsDelHueco));
        QTest::newRow("todo cerca del directo") << corta << false;
        std::vector<float> nanPrimero = respuestaConCopia(0.2, 0.25, 3);
        nanPrimero[0] = nan;
        QTest::newRow("la primera muestra no es un número") << nanPrimero << false;
        std::vector<float> nanAlComienzo = respuestaConCopia(0.0002, 0.4, 2);
        nanAlComienzo[0] = nan;
        QTest::newRow("la primera muestra no es un número, el directo muy cerca") << nanAlComienzo << false;
        std::vector<float> nanFuera = respuestaConCopia(0.0002, 0.4, 2);
        nanFuera[std::size_t(0.0002 * kFsDelHueco) + std::size_t(0.05 * kFsDelHueco) + 1] = nan;
        QTest::newRow("la primera lejos del directo no es un número") << nanFuera << false;
        std::vector<float> nanPorMedio = respuestaConCopia(0.2, 0.25, 3);
        for (double t : {0.1, 0.21, 0.6, 1.4})
            nanPorMedio[std::size_t(t * kFsDelHueco)] = nan;
        QTest::newRow("números que no lo son por medio") << nanPorMedio << true;
        std::vector<float> infinita = respuestaConCopia(0.2, 0.25, 3);
        infinita[std::size_t(1.2 * kFsDelHueco)] = -std::numeric_limits<float>::infinity();
        QTest::newRow("un infinito") << infinita << false;
        QTest::newRow("silencio") << std::vector<float>(std::size_t(kFsDelHueco), 0.0f) << false;
    }
    void segundaLlegadaComoUnaAUna()
    {
        QFETCH(std::vector<float>, respuesta);
        QFETCH(bool, hay);
        const std::optional<double> esperada = segundaLlegadaUnaAUna(respuesta, kFsDelHueco);
        QCOMPARE(esperada.has_value(), hay);
        for (int carriles : {8, 4, 2}) {
            DSP::Carriles::limitar(carriles);
            const std::optional<double> s = HuecoDeCaptura::segundaLlegada(respuesta, kFsDelHueco);
            DSP::Carriles::limitar(8);
            QVERIFY2(s == esperada, qPrintable(QStringLiteral("%1 carriles: %2 en vez de %3")
                                                   .arg(carriles)
                                                   .arg(s.value_or(-1))
                                                   .arg(esperada.value_or(-1))));
        }
    }

    // Bands of another length than the response's are not read.
    void bandasDeOtroLargo()
    {
        const std::size_t largo = std::size_t(2.5 * kFsDelHueco);
        std::vector<double> tarde(8, 0.25);
        tarde[3] = 0.6;
        auto bandas = bandasConInicios(largo, tarde, std::vector<double>(8, 0));
        QVERIFY(HuecoDeCaptura::llegadas(bandas, kCentrosDelHueco, largo, kFsDelHueco).separacion);
        bandas[3].resize(largo - 1);
        QVERIFY(!HuecoDeCaptura::llegadas(bandas, kCentrosDelHueco, largo, kFsDelHueco).separacion);
    }
};

QTEST_GUILESS_MAIN(HuecoDeCapturaTest)
#include "tst_hueco_de_captura.moc"
