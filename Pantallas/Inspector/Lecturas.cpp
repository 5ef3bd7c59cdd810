/*
 * Turns measured values into the phrases, choices and verdicts a panel can show. Nothing is kept
 * between calls, so a result rests on the arguments and, for worded text, on the translation. The
 * mode functions form a chain: the list from modosEnPlanta goes to modoElegido, and the chosen
 * mode goes on to refuerzo and nodo. In the same way diferencias feeds mayorDiferencia, and
 * veredicto writes its limits through formato. Where a figure cannot be worked out, the numeric
 * readings stay empty instead of passing off a zero as a result.
 */
#include "Pantallas/Inspector/Lecturas.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Pantallas/Analisis/GraficaClaridad.h"
#include "Pantallas/Graficas/Grafica.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Nucleo/Analisis/Analisis.h"

#include <algorithm>
#include <cmath>

namespace Lecturas {

QString notaDeDesfase(const QStringList& cambios)
{
    // At most four changes are spelled out and the rest are only counted: with six, the first four
    // are joined by semicolons and " y 2 más" follows.
    QString texto = Idioma::traducir(QStringLiteral("Desde este barrido, ")) + cambios.mid(0, 4).join(QStringLiteral("; "));
    if (cambios.size() >= 5)
        texto += Idioma::formato(QStringLiteral(" y %lld más"), {qlonglong(cambios.size() - 4)});
    return texto + Idioma::traducir(QStringLiteral(
               ". **Los números son del lugar de antes:** mide otra vez esas posiciones para que cuadren."));
}

QString frase(const Hallazgo& h)
{
    // A finding without a frequency reads as 0 Hz; only the mode and dip phrases use the figure.
    const double f = h.frecuencia.value_or(0);
    switch (h.tipo) {
    case Hallazgo::Tipo::modo: return traducidoCon("%+.0f dB en %.0f Hz", h.magnitud, f);
    case Hallazgo::Tipo::rebote: return traducidoCon("Hoyo en %.0f Hz", f);
    case Hallazgo::Tipo::ecoFlotante: return QStringLiteral("Eco flotante");
    case Hallazgo::Tipo::escuchaFueraDeEje: return QStringLiteral("Escucha fuera de eje");
    case Hallazgo::Tipo::ruido: return QStringLiteral("Ruido de fondo");
    }
    return {};
}

QString etiqueta(const Hallazgo& h)
{
    switch (h.tipo) {
    case Hallazgo::Tipo::modo: return QStringLiteral("modo");
    case Hallazgo::Tipo::rebote: return QStringLiteral("muro");
    case Hallazgo::Tipo::ecoFlotante: return QStringLiteral("lados");
    // The magnitude has no fixed unit, its type decides: centimetres off axis here, an NC figure
    // for noise, decibels for a mode.
    case Hallazgo::Tipo::escuchaFueraDeEje: return QString::asprintf("%.0f cm", h.magnitud);
    case Hallazgo::Tipo::ruido: return QString::asprintf("NC-%.0f", h.magnitud);
    }
    return {};
}

std::vector<Acustica::Modo> modosEnPlanta(double largo, double ancho, double alto)
{
    std::vector<Acustica::Modo> enPlanta;
    // Filtering keeps the order in which the modes arrive, and modoElegido relies on that order to
    // settle ties.
    for (const Acustica::Modo& m : Acustica::modos(largo, ancho, alto, 80))
        if (m.n[2] == 0)
            enPlanta.push_back(m);
    return enPlanta;
}

std::optional<Acustica::Modo> modoElegido(const std::vector<Acustica::Modo>& enPlanta, std::optional<double> objetivo)
{
    if (enPlanta.empty())
        return std::nullopt;
    // Without a target the search aims at 0 Hz, which picks the lowest mode.
    const double meta = objetivo.value_or(0);
    Acustica::Modo elegido = enPlanta.front();
    // The strict comparison keeps the earlier of two equally near modes: with modes at 40 and 60
    // Hz and a target of 50, the 40 Hz one stays.
    for (const Acustica::Modo& m : enPlanta)
        if (std::abs(m.f - meta) < std::abs(elegido.f - meta))
            elegido = m;
    return elegido;
}

std::optional<double> refuerzo(const std::optional<Acustica::Modo>& modo, const std::vector<Resultados::PicoConModo>& picos)
{
    // Without a mode there is nothing to boost: a peak that matched no mode is not this one.
    if (!modo)
        return std::nullopt;
    // The first peak in the list that carries this mode gives the height, even if a later one
    // carries it too.
    for (const Resultados::PicoConModo& p : picos)
        if (p.modo == modo)
            return p.db;
    return std::nullopt;
}

double nodo(const Acustica::Modo& modo, double largo, double ancho)
{
    // A mode of order n along a side L has its first node at L / 2n, so order 2 in a 6 m length
    // gives 1.5 m. The length goes first: a mode with orders in both directions is read along it.
    if (modo.n[0] >= 1)
        return largo / double(2 * modo.n[0]);
    // The floor of 1 keeps the division defined when both plan orders are zero.
    return ancho / double(2 * std::max<qint64>(modo.n[1], 1));
}

QString mediaDeBandasMedias(const std::vector<Toma>& tomas, std::vector<std::optional<double>> Toma::*lista)
{
    // A band the take rejected carries a time that does not count; it must not pull the mean.
    double suma = 0;
    int cuantos = 0;
    // Indices 3 and 4 are the 500 Hz and 1 kHz bands.
    for (const Toma& t : tomas)
        for (std::size_t b : {std::size_t(3), std::size_t(4)}) {
            // The pointer to member picks which list of the take is averaged, so one function
            // serves any per-band list of that type.
            const auto& valores = t.*lista;
            const bool valida = b < t.valida.size() && t.valida[b];
            if (valida && b < valores.size() && valores[b] && std::isfinite(*valores[b])) {
                suma += *valores[b];
                ++cuantos;
            }
        }
    // Values are averaged, not takes: 0.40 and 0.50 s from one take and 0.60 s from another give
    // 1.50 / 3 = 0.50 s, so a take with both bands valid weighs double.
    return cuantos ? QString::asprintf("%.2f s", suma / cuantos) : QStringLiteral("—");
}

QString descripcion(Claridad::Parametro p)
{
    switch (p) {
    case Claridad::Parametro::c80: return QStringLiteral("música");
    case Claridad::Parametro::c50: return QStringLiteral("voz");
    case Claridad::Parametro::d50: return QStringLiteral("definición");
    case Claridad::Parametro::ts: return QStringLiteral("tiempo central");
    }
    return {};
}

QString formato(Claridad::Parametro p, double v, bool conUnidad)
{
    switch (p) {
    case Claridad::Parametro::c80:
    case Claridad::Parametro::c50:
        return QString::asprintf("%+.1f", v) + (conUnidad ? Idioma::traducir(QStringLiteral(" dB")) : QString());
    // D50 is a plain ratio, so conUnidad changes nothing here.
    case Claridad::Parametro::d50: return QString::asprintf("%.2f", v);
    case Claridad::Parametro::ts: return QString::asprintf("%.0f", v) + (conUnidad ? QStringLiteral(" ms") : QString());
    }
    return {};
}

QString veredicto(Claridad::Parametro p, std::optional<double> v, std::optional<std::pair<double, double>> rango,
                  UsoDelCuarto uso)
{
    using P = Claridad::Parametro;
    if (!v)
        return Idioma::traducir(QStringLiteral("Falta un barrido con tomas válidas en 500 Hz y 1 kHz."));
    const QString usoEnTexto = Idioma::enMedioDeFrase(Idioma::traducir(nombre(uso)));
    if (!rango) {
        // For these two uses a C80 without a range has its own explanation; other pairs without
        // one get the general sentence below.
        if (p == P::c80 && (uso == UsoDelCuarto::salaDeControl || uso == UsoDelCuarto::grabacion))
            return Idioma::formato(QStringLiteral("En %@ C80 sale siempre alto: el cuarto es chico y seco a propósito. "
                                                  "**Aquí no se juzga, se enseña**; lo que decide es la reverberación."),
                                   {usoEnTexto});
        return Idioma::formato(QStringLiteral("Para %@ no hay un rango de %@ que juzgue. Queda en el informe como dato."),
                               {usoEnTexto, Idioma::traducir(GraficaClaridad::nombre(p))});
    }
    const auto [abajo, arriba] = *rango;
    const QString bajo = formato(p, abajo, true), alto = formato(p, arriba, true);
    // Both limits count as inside the range.
    if (abajo <= *v && *v <= arriba)
        return Idioma::formato(QStringLiteral("**Dentro del rango** de %@ a %@."), {bajo, alto});
    // The in-range case has already returned, so a C80 that is not over the upper limit is worded
    // as below the lower one.
    if (p == P::c80)
        return *v > arriba
                   ? Idioma::formato(QStringLiteral("Se pasa de **%@**: el recinto está seco para música; se oye detalle, "
                                                    "pero pierde cuerpo."),
                                     {alto})
                   : Idioma::formato(QStringLiteral("Queda debajo de **%@**: la música se emborrona, las notas se pisan."),
                                     {bajo});
    if (*v > arriba)
        return Idioma::formato(QStringLiteral("Se pasa de **%@**: la voz llega muy clara, pero el recinto está más seco "
                                              "de lo que hace falta."),
                               {alto});
    return Idioma::formato(QStringLiteral("Queda debajo de **%@**: la voz llega revuelta con su propio eco y cuesta "
                                          "entenderla."),
                           {bajo});
}

LecturaDeRespuesta leerRespuesta(const std::vector<double>& f, const std::vector<double>& nivel, double schroeder)
{
    LecturaDeRespuesta l;
    const std::size_t n = std::min(f.size(), nivel.size());
    std::optional<double> menor, mayor;
    // Each extreme starts from the first level found inside the span, so no made-up starting value
    // can widen the spread. Levels from -3 to 5 dB give a flatness of 4.
    for (std::size_t i = 0; i < n; ++i)
        if (f[i] >= 250 && f[i] <= 4000) {
            menor = std::min(menor.value_or(nivel[i]), nivel[i]);
            mayor = std::max(mayor.value_or(nivel[i]), nivel[i]);
        }
    // Both extremes are set in the same pass, so testing one is enough before reading the two.
    if (menor)
        l.planitud = (*mayor - *menor) / 2;
    if (const auto pico = Resultados::picoDeRespuesta(nivel, f, schroeder))
        l.pico = std::pair(pico->db, pico->f);
    if (const auto hoyo = Resultados::hoyoDeRespuesta(nivel, f))
        l.hoyo = std::pair(hoyo->db, hoyo->f);
    return l;
}

std::vector<std::optional<double>> diferencias(const std::vector<std::optional<double>>& ahora,
                                               const std::vector<std::optional<double>>& antes)
{
    std::vector<std::optional<double>> d(Bandas::cuantas);
    // The result has one entry per band whatever the input lengths. The sign tells the direction:
    // 0.42 s now against 0.60 s before gives -0.18, a shorter time.
    for (std::size_t i = 0; i < d.size(); ++i)
        if (i < ahora.size() && i < antes.size() && ahora[i] && antes[i])
            d[i] = *ahora[i] - *antes[i];
    return d;
}

std::optional<double> mayorDiferencia(const std::vector<std::optional<double>>& diferencias, double desde)
{
    std::optional<double> mayor;
    // Starting from 0 is harmless because the values compared are absolute: -0.18 and 0.10 give
    // 0.18. With no band to compare the result stays empty, which is not the same as no change.
    for (std::size_t i = 0; i < diferencias.size() && i < Bandas::centros.size(); ++i)
        if (Bandas::centros[i] >= desde && diferencias[i])
            mayor = std::max(mayor.value_or(0), std::abs(*diferencias[i]));
    return mayor;
}

} // namespace Lecturas
