#include "Nucleo/Analisis/HuecoDeCaptura.h"

#include "Nucleo/DSP/DSP+Tercios.h"

#include <algorithm>
#include <cmath>

namespace HuecoDeCaptura {

namespace {

// The 63 Hz band is left out: a room's modes build up there for longer than the
// separation looked for, and its direct sound can lie far below that build-up.
constexpr double kCentros[] = {125, 250, 500, 1000, 2000, 4000, 8000};
// A band starts where its energy first comes within this many dB of its largest.
constexpr double kUmbralDeInicio = 20;
// Only a band whose largest energy stands this far (dB) over its noise, and no further
// below the loudest band's, tells its start: a band the sweep barely reached holds only
// leakage.
constexpr double kSenalSobreRuido = 35;
constexpr double kBajoLaMayor = 30;
constexpr double kSuavizado = 0.002;  // seconds of the moving energy average

// The moving average of the band's energy over `ancho` samples, into `e`.
void energiaSuavizada(const std::vector<float>& banda, std::size_t ancho, std::vector<double>& e)
{
    e.resize(banda.size());
    double suma = 0;
    for (std::size_t i = 0; i < banda.size(); ++i) {
        suma += double(banda[i]) * double(banda[i]);
        if (i >= ancho)
            suma -= double(banda[i - ancho]) * double(banda[i - ancho]);
        e[i] = std::max(suma, 0.0) / double(ancho);
    }
}

// What a band's smoothed energy tells: its largest value, its noise (the median of the
// response's last fifth, where the room has died away) and where it first comes within
// `kUmbralDeInicio` of its largest.
struct Lectura {
    double mayor = 0;
    double ruido = 0;
    std::size_t inicio = 0;
};

Lectura leer(const std::vector<double>& e, std::vector<double>& cola)
{
    Lectura l;
    const auto mayor = std::max_element(e.begin(), e.end());
    l.mayor = *mayor;
    cola.assign(e.end() - std::ptrdiff_t(e.size() / 5), e.end());
    std::nth_element(cola.begin(), cola.begin() + std::ptrdiff_t(cola.size() / 2), cola.end());
    l.ruido = cola.empty() ? 0 : cola[cola.size() / 2];
    const double umbral = l.mayor * std::pow(10.0, -kUmbralDeInicio / 10);
    l.inicio = std::size_t(std::find_if(e.begin(), e.end(), [&](double x) { return x >= umbral; }) - e.begin());
    return l;
}

bool usable(std::size_t largo, double fs)
{
    return fs > 0 && std::isfinite(fs) && double(largo) >= 0.5 * fs;
}

} // namespace

std::optional<double> separacion(const std::vector<float>& respuesta, double fs)
{
    if (!usable(respuesta.size(), fs))
        return std::nullopt;
    const std::vector<double> centros(std::begin(kCentros), std::end(kCentros));
    // The bands go through lists this thread keeps: a take's response is seconds long,
    // and fresh pages for them cost more than the filtering.
    return separacion(DSP::octavasEnTaller(respuesta, centros, fs), centros, respuesta.size(), fs);
}

std::optional<double> separacion(const std::vector<std::vector<float>>& bandas, const std::vector<double>& centros,
                                 std::size_t largo, double fs)
{
    if (!usable(largo, fs))
        return std::nullopt;
    const auto ancho = std::max<std::size_t>(1, std::size_t(kSuavizado * fs));
    // The energies go through lists this thread keeps, as the bands do.
    thread_local std::vector<double> energia, cola;
    std::vector<Lectura> lecturas;
    double laMayor = 0;
    for (std::size_t i = 0; i < bandas.size() && i < centros.size(); ++i) {
        const std::vector<float>& banda = bandas[i];
        if (std::find(std::begin(kCentros), std::end(kCentros), centros[i]) == std::end(kCentros)
            || banda.size() != largo)
            continue;
        energiaSuavizada(banda, ancho, energia);
        lecturas.push_back(leer(energia, cola));
        laMayor = std::max(laMayor, lecturas.back().mayor);
    }
    std::optional<std::size_t> primero, ultimo;
    for (const Lectura& l : lecturas) {
        if (l.mayor <= 0 || l.mayor < laMayor * std::pow(10.0, -kBajoLaMayor / 10))
            continue;
        if (!(l.mayor > l.ruido * std::pow(10.0, kSenalSobreRuido / 10)))
            continue;
        primero = std::min(primero.value_or(l.inicio), l.inicio);
        ultimo = std::max(ultimo.value_or(l.inicio), l.inicio);
    }
    if (!primero)
        return std::nullopt;
    const double s = double(*ultimo - *primero) / fs;
    if (s <= kSeparacionMinima)
        return std::nullopt;
    return s;
}

std::optional<double> segundaLlegada(const std::vector<float>& respuesta, double fs)
{
    if (!(fs > 0) || !std::isfinite(fs) || respuesta.empty())
        return std::nullopt;
    const auto magnitud = [](float v) { return std::fabs(double(v)); };
    std::size_t mayor = 0;
    for (std::size_t i = 1; i < respuesta.size(); ++i)
        if (magnitud(respuesta[i]) > magnitud(respuesta[mayor]))
            mayor = i;
    const double pico = magnitud(respuesta[mayor]);
    if (!std::isfinite(pico) || !(pico > 0))
        return std::nullopt;
    const auto lejos = std::size_t(kSeparacionMinima * fs);
    std::optional<std::size_t> otra;
    for (std::size_t i = 0; i < respuesta.size(); ++i) {
        if ((i > mayor ? i - mayor : mayor - i) <= lejos)
            continue;
        if (!otra || magnitud(respuesta[i]) > magnitud(respuesta[*otra]))
            otra = i;
    }
    if (!otra || !(magnitud(respuesta[*otra]) >= pico * std::pow(10.0, -kComoElPrimero / 20)))
        return std::nullopt;
    return double(*otra > mayor ? *otra - mayor : mayor - *otra) / fs;
}

} // namespace HuecoDeCaptura
