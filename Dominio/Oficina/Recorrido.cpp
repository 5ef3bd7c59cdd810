/*
 * Edits the source, path, noise and results of an open-plan office record, and works out the
 * geometry and signal-to-noise ratio that a measurement needs. Results are keyed by path index, so
 * edits that move the source or remove a point must keep the keys in step. A measurement begins by
 * taking a Tramo and ends by handing it back to guardarPunto, which stores the result if the
 * record still yields the same one.
 */
#include "Dominio/Oficina/Recorrido.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Oficina/OficinaAbierta.h"

#include <cmath>
#include <limits>

namespace Oficina {

namespace {

MedicionDeOficina& asegurar(std::optional<MedicionDeOficina>& oficina)
{
    if (!oficina)
        oficina = MedicionDeOficina{};
    return *oficina;
}

// Gives UTF-8 bytes for use as an asprintf format. A translation must keep the same conversion
// marks, since the arguments passed are fixed.
QByteArray traducido(const char* texto)
{
    return Idioma::traducir(QString::fromUtf8(texto)).toUtf8();
}

} // namespace

void ponerFuente(std::optional<MedicionDeOficina>& oficina, const Punto& p)
{
    MedicionDeOficina& o = asegurar(oficina);
    o.fuente = p;
    // Distances and levels measured from the old source no longer describe the path.
    o.medidos.clear();
}

void agregarPunto(std::optional<MedicionDeOficina>& oficina, const Punto& p)
{
    if (oficina && oficina->fuente)
        oficina->recorrido.push_back(p);
    else
        ponerFuente(oficina, p);
}

void quitarPunto(std::optional<MedicionDeOficina>& oficina, qint64 i)
{
    MedicionDeOficina& o = asegurar(oficina);
    if (i < 0 || i >= qint64(o.recorrido.size()))
        return;
    o.recorrido.erase(o.recorrido.begin() + i);
    // Only the removed point's measurement goes; the later ones move down with their points.
    std::map<qint64, PuntoDeOficina> quedan;
    // Builds a new map because map keys cannot be changed in place. Removing point 1 when 0, 1 and
    // 2 are measured keeps 0, drops 1 and turns 2 into 1.
    for (const auto& [indice, punto] : o.medidos)
        if (indice != i)
            quedan.emplace(indice > i ? indice - 1 : indice, punto);
    o.medidos = std::move(quedan);
}

std::optional<Tramo> tramo(const std::optional<MedicionDeOficina>& oficina, qint64 i)
{
    if (!oficina || !oficina->fuente || i < 0 || i >= qint64(oficina->recorrido.size()))
        return std::nullopt;
    const Punto f = *oficina->fuente;
    const Punto p = oficina->recorrido[size_t(i)];
    const double r = std::hypot(p.x - f.x, p.y - f.y);
    if (!std::isfinite(r))
        return std::nullopt;
    return Tramo{f, p, r};
}

std::vector<double> relacionSenalRuido(const std::vector<std::optional<double>>& habla,
                                       const std::optional<std::vector<double>>& ruidoOctavas,
                                       const std::optional<double>& ruidoA)
{
    constexpr double sinValor = std::numeric_limits<double>::quiet_NaN();
    // Levels per band are used when the counts agree. Otherwise the A-weighted totals give one
    // ratio for the seven bands: speech at 57 over noise at 38 gives seven values of 19.
    if (ruidoOctavas && ruidoOctavas->size() == habla.size()) {
        std::vector<double> snr;
        for (size_t k = 0; k < habla.size(); ++k)
            snr.push_back(habla[k] ? *habla[k] - (*ruidoOctavas)[k] : sinValor);
        return snr;
    }
    if (ruidoA) {
        const std::optional<double> hablaA = OficinaAbierta::ponderarA(habla);
        if (hablaA)
            return std::vector<double>(OficinaAbierta::hablaA1m.size(), *hablaA - *ruidoA);
    }
    return {};
}

bool guardarPunto(std::optional<MedicionDeOficina>& oficina, qint64 i, const Tramo& medido,
                  const PuntoDeOficina& punto)
{
    // An empty result also differs from `medido`, so passing this test proves that the record
    // exists and that `i` is on the path. The comparison is exact: a source or point moved
    // meanwhile makes the measurement stale.
    if (tramo(oficina, i) != medido)
        return false;
    oficina->medidos[i] = punto;
    return true;
}

void guardarRuido(std::optional<MedicionDeOficina>& oficina, const std::vector<double>& octavas, double ruidoA)
{
    MedicionDeOficina& o = asegurar(oficina);
    o.ruidoA = ruidoA;
    o.ruidoOctavas = octavas;
}

QString textoDelPunto(qint64 i, double distancia, double sti)
{
    // Indices count from 0 and the title from 1. The temporary bytes live until the whole
    // expression ends, so constData() stays valid during the call.
    return QString::asprintf(traducido("Punto %lld a ").constData(), static_cast<long long>(i + 1))
        + Formato::m(distancia, 1) + QString::asprintf(traducido(" · STI %.2f").constData(), sti);
}

QString textoDelRuido(double ruidoA)
{
    return QString::asprintf(traducido("Ruido de fondo de la oficina · %.0f dB(A)").constData(), ruidoA);
}

} // namespace Oficina
