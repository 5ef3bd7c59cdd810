#include "Nucleo/Analisis/Claridad.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Json/LecturaJson.h"
#include "Nucleo/Analisis/Inteligibilidad.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/DSP.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Claridad {

namespace {

const std::pair<Parametro, const char*> textos[] = {
    {Parametro::c80, "c80"},
    {Parametro::c50, "c50"},
    {Parametro::d50, "d50"},
    {Parametro::ts, "ts"},
};

void poner(QJsonObject& o, const char* clave, const std::optional<double>& v)
{
    if (v)
        o.insert(QLatin1String(clave), Json::valor(*v));
}

std::optional<double> siFinito(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

QJsonObject PorBanda::aJson() const
{
    QJsonObject o;
    poner(o, "c50", c50);
    poner(o, "c80", c80);
    poner(o, "d50", d50);
    poner(o, "ts", ts);
    return o;
}

PorBanda PorBanda::deJson(const QJsonObject& objeto)
{
    PorBanda p;
    p.c50 = Json::numeroOpcional(objeto, QStringLiteral("c50"));
    p.c80 = Json::numeroOpcional(objeto, QStringLiteral("c80"));
    p.d50 = Json::numeroOpcional(objeto, QStringLiteral("d50"));
    p.ts = Json::numeroOpcional(objeto, QStringLiteral("ts"));
    return p;
}

size_t qHash(const PorBanda& p, size_t semilla)
{
    return qHashMulti(semilla, p.c50.has_value(), p.c50.value_or(0), p.c80.has_value(), p.c80.value_or(0),
                      p.d50.has_value(), p.d50.value_or(0), p.ts.has_value(), p.ts.value_or(0));
}

QString texto(Parametro p)
{
    return Json::textoDe<Parametro>(p, textos);
}

std::optional<Parametro> parametroDeTexto(const QString& t)
{
    return Json::casoDe<Parametro>(t, textos);
}

PorBanda banda(const std::vector<float>& x, double fs)
{
    const std::size_t n = x.size();
    if (n <= 10 || !(std::isfinite(fs) && fs > 0) || !DSP::esFinita(x))
        return {};
    // Energies are squared where they are used: a band of seconds would otherwise need
    // a copy in double precision.
    const auto e = [&x](std::size_t k) { return double(x[k]) * double(x[k]); };
    double mayor = 0;
    for (std::size_t k = 0; k < n; ++k)
        mayor = std::max(mayor, e(k));
    if (!(mayor > 0))
        return {};

    std::size_t inicio = 0;
    while (e(inicio) < 0.01 * mayor)
        ++inicio;
    const auto desdeRuido = std::size_t(0.9 * double(n));
    double ruido = 0;
    for (std::size_t k = desdeRuido; k < n; ++k)
        ruido += e(k);
    ruido /= double(n - desdeRuido);

    // The response ends at the first 5 ms window (from the fourth on) within 5 dB of the noise.
    const std::size_t w = std::max<std::size_t>(std::size_t(std::min(std::trunc(0.005 * fs), double(n))), 1);
    std::size_t fin = n;
    for (std::size_t v = 0;; ++v) {
        const std::size_t desde = inicio + v * w;
        if (desde + w > n)
            break;
        if (v >= 3) {
            double s = 0;
            for (std::size_t k = desde; k < desde + w; ++k)
                s += e(k);
            if (s / double(w) < 3.16 * ruido) {
                fin = desde;
                break;
            }
        }
    }

    const double l50 = std::round(0.05 * fs), l80 = std::round(0.08 * fs);
    double total = 0, e50 = 0, e80 = 0, momento = 0;
    for (std::size_t k = inicio; k < fin; ++k) {
        const double neta = e(k) - ruido;
        const double desdeElInicio = double(k - inicio);
        total += neta;
        if (desdeElInicio < l50)
            e50 += neta;
        if (desdeElInicio < l80)
            e80 += neta;
        momento += neta * desdeElInicio / fs;
    }
    if (!(total > 0) || !std::isfinite(total))
        return {};

    PorBanda p;
    if (e50 > 0 && total - e50 > 0)
        p.c50 = siFinito(10 * std::log10(e50 / (total - e50)));
    if (e80 > 0 && total - e80 > 0)
        p.c80 = siFinito(10 * std::log10(e80 / (total - e80)));
    p.d50 = siFinito(std::clamp(e50 / total, 0.0, 1.0));
    if (momento > 0)
        p.ts = siFinito(momento / total);
    return p;
}

std::vector<PorBanda> desdeIR(const std::vector<float>& ir, double fs)
{
    std::vector<PorBanda> bandas(Bandas::centros.size());
    if (ir.empty() || !(std::isfinite(fs) && fs > 0) || !DSP::esFinita(ir))
        return bandas;
    const auto filtradas = DSP::octavas(ir, {Bandas::centros.begin(), Bandas::centros.end()}, fs);
    for (std::size_t b = 0; b < bandas.size(); ++b)
        bandas[b] = banda(filtradas[b], fs);
    return bandas;
}

std::optional<double> stiTeorico(const std::vector<std::optional<double>>& t, const std::vector<double>& snr)
{
    constexpr int bandas = 7;
    std::array<std::optional<double>, bandas> tiempos{};
    bool alguno = false;
    for (int k = 0; k < bandas; ++k) {
        const std::size_t i = std::size_t(k) + 1;
        if (i < t.size() && t[i] && std::isfinite(*t[i]) && *t[i] > 0) {
            tiempos[std::size_t(k)] = t[i];
            alguno = true;
        }
    }
    if (!alguno)
        return std::nullopt;

    std::vector<double> mti;
    for (int k = 0; k < bandas; ++k) {
        // The nearest band with a time; of two equally far, the lower.
        double rt = 0;
        for (int d = 0; d < bandas; ++d) {
            if (k - d >= 0 && tiempos[std::size_t(k - d)]) {
                rt = *tiempos[std::size_t(k - d)];
                break;
            }
            if (k + d < bandas && tiempos[std::size_t(k + d)]) {
                rt = *tiempos[std::size_t(k + d)];
                break;
            }
        }
        const double factor = std::size_t(k) < std::min<std::size_t>(snr.size(), bandas)
                                  ? STI::factorDeRuido(snr[std::size_t(k)]) : 1.0;
        double suma = 0;
        for (double f : STI::modulaciones) {
            const double a = 2 * std::numbers::pi * f * rt / 13.8;
            suma += STI::indiceDeTransmision(factor / std::sqrt(1 + a * a));
        }
        mti.push_back(suma / double(STI::modulaciones.size()));
    }
    return siFinito(STI::combinar(mti));
}

std::optional<std::pair<double, double>> rango(Parametro p, const QString& uso)
{
    const bool habla = uso == QLatin1String("aula") || uso == QLatin1String("oficina")
                       || uso == QLatin1String("voz") || uso == QLatin1String("conferencia");
    const bool musica = uso == QLatin1String("culto") || uso == QLatin1String("musica");
    switch (p) {
    case Parametro::c50:
        if (habla)
            return std::pair{0.0, 10.0};
        break;
    case Parametro::c80:
        if (musica)
            return std::pair{-2.0, 2.0};
        break;
    case Parametro::d50:
        if (habla)
            return std::pair{0.5, 1.0};
        break;
    case Parametro::ts:
        break;
    }
    return std::nullopt;
}

} // namespace Claridad
