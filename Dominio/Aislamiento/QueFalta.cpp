/*
 * Works out which quantities and bands still keep a job from being rated, and turns the answer
 * into counts and sentences. Everything rests on one list of rated bands: bandasSinValor checks a
 * list against it, and faltaParaAereo and faltaParaImpacto gather the gaps into records. The
 * counter and the text functions only read those records. Levels are checked on the averaged
 * result rather than position by position, so a band is missing only when no position supplied it.
 */
#include "Dominio/Aislamiento/QueFalta.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Aislamiento {

namespace {

using Cantidad = FaltaParaCalificar::Cantidad;

QString nombre(Cantidad cantidad)
{
    switch (cantidad) {
    case Cantidad::nivelEmisor: return QStringLiteral("el nivel en el emisor");
    case Cantidad::nivelReceptor: return QStringLiteral("el nivel en el receptor");
    case Cantidad::reverberacionReceptor: return QStringLiteral("la reverberación del receptor");
    case Cantidad::golpeteo: return QStringLiteral("el golpeteo abajo");
    case Cantidad::reverberacionAbajo: return QStringLiteral("la reverberación abajo");
    }
    return {};
}

void siFalta(std::vector<FaltaParaCalificar>& faltas, Cantidad cantidad, const ListaDeTercios& lista, bool tiempo)
{
    // Nothing is added for a complete list, because a record with empty bands has another meaning
    // here: the quantity was not measured at all.
    std::vector<int> bandas = bandasSinValor(lista, tiempo);
    if (!bandas.empty())
        faltas.push_back({cantidad, std::move(bandas)});
}

} // namespace

std::vector<int> bandasQueSeCalifican()
{
    std::vector<int> bandas;
    // The result holds places in the third-octave list, not frequencies. With 50, 63 and 80 Hz at
    // places 0 to 2, it runs from place 3 (100 Hz) to place 19 (4 kHz), 17 bands.
    for (int i = 0; i < Tercios::cuantos; ++i)
        if (Tercios::centros[size_t(i)] >= 100 && Tercios::centros[size_t(i)] <= 4000)
            bandas.push_back(i);
    return bandas;
}

std::vector<int> bandasSinValor(const ListaDeTercios& lista, bool tiempo)
{
    std::vector<int> faltan;
    for (const int i : bandasQueSeCalifican()) {
        const std::optional<double> v = enBanda(lista, i);
        // Zero or less is a valid level in dB but not a valid time: 0.0 passes when tiempo is
        // false and counts as missing when it is true.
        if (!v || !std::isfinite(*v) || (tiempo && !(*v > 0)))
            faltan.push_back(i);
    }
    return faltan;
}

bool completaParaCalificar(const std::optional<ListaDeTercios>& lista, bool tiempo)
{
    return lista && bandasSinValor(*lista, tiempo).empty();
}

std::vector<FaltaParaCalificar> faltaParaAereo(const Proyecto& proyecto)
{
    std::vector<FaltaParaCalificar> faltas;
    if (proyecto.trabajo != Trabajo::aislamientoAereo)
        return faltas;
    // A job with no record yet is read as an empty measurement, so both levels are reported as not
    // measured.
    const MedicionDeAislamiento m = proyecto.aislamiento.value_or(MedicionDeAislamiento{});
    if (m.emisor.empty())
        faltas.push_back({Cantidad::nivelEmisor, {}});
    if (m.receptor.empty())
        faltas.push_back({Cantidad::nivelReceptor, {}});
    // resultadoAereo yields nothing until both sides hold a position, so a level cannot be listed
    // twice, once as unmeasured and once as short of bands.
    if (const std::optional<ResultadoAereo> r = resultadoAereo(proyecto)) {
        siFalta(faltas, Cantidad::nivelEmisor, r->l1, false);
        siFalta(faltas, Cantidad::nivelReceptor, r->l2, false);
    }
    if (m.reverberacion)
        siFalta(faltas, Cantidad::reverberacionReceptor, *m.reverberacion, true);
    return faltas;
}

std::vector<FaltaParaCalificar> faltaParaImpacto(const Proyecto& proyecto)
{
    std::vector<FaltaParaCalificar> faltas;
    if (proyecto.trabajo != Trabajo::impacto)
        return faltas;
    const MedicionDeImpacto m = proyecto.impacto.value_or(MedicionDeImpacto{});
    if (m.golpes.empty())
        faltas.push_back({Cantidad::golpeteo, {}});
    else if (const std::optional<ResultadoImpacto> r = resultadoImpacto(proyecto))
        siFalta(faltas, Cantidad::golpeteo, r->li, false);
    // An absent reverberation adds no record; only one that was measured and has gaps does.
    if (m.reverberacion)
        siFalta(faltas, Cantidad::reverberacionAbajo, *m.reverberacion, true);
    return faltas;
}

int completasParaAereo(const Proyecto& proyecto)
{
    if (proyecto.trabajo != Trabajo::aislamientoAereo || !proyecto.aislamiento)
        return 0;
    const MedicionDeAislamiento& m = *proyecto.aislamiento;
    const std::vector<FaltaParaCalificar> faltas = faltaParaAereo(proyecto);
    const auto completa = [&](Cantidad cantidad) {
        // A quantity is complete when no record names it, whether that record would be for missing
        // bands or for no measurement.
        return std::none_of(faltas.begin(), faltas.end(), [&](const FaltaParaCalificar& f) { return f.cantidad == cantidad; });
    };
    // Each term adds 0 or 1, so the count runs from 0 to 4. Noise counts as soon as it exists,
    // whatever bands it holds.
    return int(!m.emisor.empty() && completa(Cantidad::nivelEmisor))
         + int(!m.receptor.empty() && completa(Cantidad::nivelReceptor)) + int(m.ruido.has_value())
         + int(m.reverberacion.has_value() && completa(Cantidad::reverberacionReceptor));
}

QString incompletas(const std::vector<FaltaParaCalificar>& faltas)
{
    QStringList nombres;
    for (const FaltaParaCalificar& f : faltas)
        if (!f.bandas.empty())
            nombres << Idioma::traducir(nombre(f.cantidad));
    return nombres.join(Idioma::traducir(QStringLiteral(" y ")));
}

std::optional<double> diferenciaMedia(const ResultadoAereo& resultado)
{
    double suma = 0;
    int cuantas = 0;
    // This is a plain arithmetic mean of the dB values. Bands without a finite value are skipped
    // and not counted in the divisor.
    for (const int i : bandasQueSeCalifican())
        if (const std::optional<double> d = enBanda(resultado.d, i); d && std::isfinite(*d)) {
            suma += *d;
            ++cuantas;
        }
    return cuantas > 0 ? std::optional(suma / cuantas) : std::nullopt;
}

bool sinMuroEntreMedio(const ResultadoAereo& resultado)
{
    const std::optional<double> d = diferenciaMedia(resultado);
    // The limit itself does not count: bands of 4 and 5 dB average 4.5 and give true, while a mean
    // of exactly 5 gives false. Without any mean the answer is false.
    return d && *d < diferenciaSinMuro;
}

QString textoDeFalta(const QString& calificacion, const std::vector<FaltaParaCalificar>& faltas)
{
    QStringList partes;
    for (const FaltaParaCalificar& f : faltas) {
        const QString que = Idioma::traducir(nombre(f.cantidad));
        partes << (f.bandas.empty() ? Idioma::formato(QStringLiteral("%@ (sin medir)"), {que})
                                    : Idioma::formato(QStringLiteral("%@ en %@"), {que, Tercios::lista(f.bandas)}));
    }
    return Idioma::formato(QStringLiteral("Falta para %@: %@."), {calificacion, partes.join(QStringLiteral("; "))});
}

} // namespace Aislamiento
