/*
 * Turns the stored measurements of a project into rated results for airborne sound, impact, open
 * offices and predicted walls. The overloads taking a project check that there is something to
 * rate and pass the record on to the overload that calculates. Measured positions are averaged per
 * band, normalised with noise and reverberation, then reduced to single numbers, and that order
 * matters because each step reads the one before. Nothing is stored: a result is computed afresh
 * on each call, and an absent one means the input is not enough. The hashes at the end cover the
 * result types.
 */
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Aislamiento/NombreDelNumero.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/Hash.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Proyecto/MedicionDeAislamiento.h"
#include "Dominio/Proyecto/MedicionDeImpacto.h"
#include "Dominio/Proyecto/MedicionDeOficina.h"
#include "Dominio/Proyecto/NivelMedido.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

namespace Aislamiento {

namespace {

// The comparison is strict, so a room of exactly 25 m³ is not treated as small.
constexpr double kVolumenParaEsquinas = 25;  // m³: below it the receiving room is small
// Used as a count from place 0, so it relies on the third-octave list starting with these three
// bands.
constexpr int kBandasDeEsquina = 3;          // 50, 63 and 80 Hz

ListaDeTercios sinValores()
{
    return ListaDeTercios(Tercios::cuantos);
}

ListaDeTercios reverberacionDeReferencia()
{
    // 0.5 s is the reference time of the standardised levels, so using it for an unmeasured
    // reverberation makes the correction zero: 10·lg(0.5/0.5) = 0 dB.
    return ListaDeTercios(Tercios::cuantos, 0.5);
}

// The loudest corner level of each band.
ListaDeTercios nivelDeEsquina(const std::vector<NivelMedido>& esquinas)
{
    ListaDeTercios l = sinValores();
    for (const auto& e : esquinas)
        for (int i = 0; i < Tercios::cuantos; ++i)
            if (const auto v = enBanda(e.niveles, i))
                l[i] = l[i] ? std::max(*l[i], *v) : *v;
    return l;
}

// The project keeps the build-up either as the record itself or as its JSON form; only
// one of these is called, whichever the project record uses.
[[maybe_unused]] std::optional<Prediccion::Elemento> elemento(const std::optional<Prediccion::Elemento>& muro)
{
    return muro;
}

// The attribute keeps the overload that goes unused from raising a warning.
[[maybe_unused]] std::optional<Prediccion::Elemento> elemento(const std::optional<QJsonObject>& muro)
{
    if (!muro)
        return std::nullopt;
    try {
        return Prediccion::Elemento::deJson(*muro);
    } catch (const Json::ErrorDeLectura&) {
        // A wall that cannot be read is treated as no wall, so callers get no result instead of an
        // exception. Only reading errors are caught here.
        return std::nullopt;
    }
}

std::optional<QString> preliminar(const QStringList& notas)
{
    // No notes means the result is not preliminary, and callers see that as an absent text, not an
    // empty one.
    if (notas.isEmpty())
        return std::nullopt;
    return Idioma::traducir(QStringLiteral("Preliminar: ")) + notas.join(QStringLiteral(" · "));
}

} // namespace

ListaDeTercios promedio(const std::vector<NivelMedido>& mediciones)
{
    ListaDeTercios l = sinValores();
    for (int i = 0; i < Tercios::cuantos; ++i) {
        // Each band averages only the positions that hold it, so two bands of the same result may
        // rest on different numbers of positions.
        std::vector<double> niveles;
        for (const auto& m : mediciones)
            if (const auto v = enBanda(m.niveles, i))
                niveles.push_back(*v);
        // A band nobody measured stays absent rather than taking −∞.
        l[i] = promedioEnergeticoOpcional(niveles);
    }
    return l;
}

std::optional<ResultadoAereo> resultadoAereo(const MedicionDeAislamiento& m, std::optional<double> volumenDelReceptor)
{
    // Both sides are needed, because every rating here starts from a level difference.
    if (m.emisor.empty() || m.receptor.empty())
        return std::nullopt;
    ResultadoAereo r;
    r.l1 = promedio(m.emisor);
    r.l2 = promedio(m.receptor);

    // Corners count only when the volume is known and small. This has to come before the
    // normalising and the difference below, since both read the changed receiving level.
    if (volumenDelReceptor && *volumenDelReceptor < kVolumenParaEsquinas && !m.esquinas.empty()) {
        const auto esquina = nivelDeEsquina(m.esquinas);
        for (int i = 0; i < kBandasDeEsquina; ++i) {
            if (!esquina[i] || !r.l2[i])
                continue;
            // The receiving level is listed twice to give it two thirds of the energy and the
            // corner one third. With a corner of 60 dB and a room average of 50 dB: (10^6 +
            // 2·10^5) / 3 = 4·10^5, about 56 dB.
            r.l2[i] = promedioEnergetico({*esquina[i], *r.l2[i], *r.l2[i]});
            // Set only when a band really changed, not merely because corners were measured.
            r.conEsquinas = true;
        }
    }

    r.sinReverberacion = !m.reverberacion.has_value();
    // Unmeasured noise goes in as a list of absent bands, and unmeasured reverberation as the
    // reference time, so a result can still be made; the second case is marked by
    // sinReverberacion.
    const auto corregido = dnt(r.l1, r.l2, m.ruido.value_or(sinValores()), m.reverberacion.value_or(reverberacionDeReferencia()));
    r.dnt = corregido.dnt;
    r.alLimite = corregido.alLimite;
    r.d = diferencia(r.l1, r.l2);
    r.dntw = rw(r.dnt);
    r.stc = stc(r.dnt);

    QStringList notas;
    if (r.sinReverberacion)
        notas << Idioma::traducir(QStringLiteral("falta la reverberación del receptor (sin ella es D_w, no DnT,w)"));
    // This counts entries; guardarTercios keeps one entry per position, so there it equals the
    // positions measured.
    const auto emisores = static_cast<qint64>(m.emisor.size());
    if (emisores < m.posicionesEmisor)
        notas << Idioma::formato(QStringLiteral("%lld de %lld posiciones en el emisor"), {emisores, m.posicionesEmisor});
    const auto receptores = static_cast<qint64>(m.receptor.size());
    if (receptores < m.posicionesReceptor)
        notas << Idioma::formato(QStringLiteral("%lld de %lld posiciones en el receptor"), {receptores, m.posicionesReceptor});
    r.preliminar = preliminar(notas);
    return r;
}

std::optional<ResultadoAereo> resultadoAereo(const Proyecto& p)
{
    if (p.trabajo != Trabajo::aislamientoAereo || !p.aislamiento)
        return std::nullopt;
    // The second room of the project is taken as the receiving one. With fewer than two rooms the
    // volume stays unknown and the corners are not used.
    std::optional<double> receptor;
    if (p.recintos.size() >= 2)
        receptor = Acustica::volumen(p.recintos[1]);
    return resultadoAereo(*p.aislamiento, receptor);
}

std::optional<ResultadoImpacto> resultadoImpacto(const MedicionDeImpacto& m)
{
    if (m.golpes.empty())
        return std::nullopt;
    ResultadoImpacto r;
    r.li = promedio(m.golpes);
    r.sinReverberacion = !m.reverberacion.has_value();
    const auto normalizado = lnt(r.li, m.ruido.value_or(sinValores()), m.reverberacion.value_or(reverberacionDeReferencia()));
    r.lnt = normalizado.lnt;
    r.alLimite = normalizado.alLimite;
    r.lntw = lntw(r.lnt);
    r.iic = iic(r.lnt);

    QStringList notas;
    if (r.sinReverberacion)
        notas << Idioma::traducir(QStringLiteral("falta la reverberación abajo (sin ella es L_i,w, no L'nT,w)"));
    // Machine positions are counted by distinct number: entries at 1, 1 and 2 count as two
    // positions, though all three enter the average above.
    std::set<qint64> posiciones;
    for (const auto& g : m.golpes)
        posiciones.insert(g.posicion);
    const auto medidas = static_cast<qint64>(posiciones.size());
    if (medidas < m.posicionesDeMaquina)
        notas << Idioma::formato(QStringLiteral("%lld de %lld posiciones de la máquina"), {medidas, m.posicionesDeMaquina});
    r.preliminar = preliminar(notas);
    return r;
}

std::optional<ResultadoImpacto> resultadoImpacto(const Proyecto& p)
{
    if (p.trabajo != Trabajo::impacto || !p.impacto)
        return std::nullopt;
    return resultadoImpacto(*p.impacto);
}

std::vector<PuntoDeOficinaEvaluado> puntosDeOficina(const MedicionDeOficina& m)
{
    // A single point gives no course of level over distance, so fewer than two yield an empty
    // list.
    if (m.medidos.size() < 2)
        return {};
    std::vector<PuntoDeOficinaEvaluado> puntos;
    puntos.reserve(m.medidos.size());
    // The one background noise of the office is copied into each point.
    for (const auto& [indice, punto] : m.medidos)  // the map keeps the path order
        puntos.push_back({punto.distancia, punto.sti, punto.hablaA, m.ruidoA});
    return puntos;
}

std::vector<PuntoDeOficinaEvaluado> puntosDeOficina(const Proyecto& p)
{
    if (p.trabajo != Trabajo::oficinaAbierta || !p.oficina)
        return {};
    return puntosDeOficina(*p.oficina);
}

std::optional<ResultadoPrediccion> resultadoPrediccion(const Prediccion::Elemento& muro)
{
    // Without a panel there is no prediction: a build-up of only cavities, absorbers or studs, or
    // an empty one, yields nothing.
    const bool conPanel = std::any_of(muro.capas.begin(), muro.capas.end(),
                                      [](const auto& c) { return c.tipo == Prediccion::Capa::Tipo::panel; });
    if (!conPanel)
        return std::nullopt;
    ResultadoPrediccion r;
    r.r = Prediccion::r(muro);
    r.rw = rw(r.r);
    r.stc = stc(r.r);
    // All layers add to the totals, not just the panels: 12.5, 50 and 12.5 mm make 75 mm.
    for (const auto& c : muro.capas) {
        r.masa += c.masaSuperficial;
        r.espesor += c.espesorMM;
    }
    return r;
}

std::optional<Prediccion::Elemento> muroDe(const Proyecto& p)
{
    return elemento(p.muro);
}

std::optional<ResultadoPrediccion> resultadoPrediccion(const Proyecto& p)
{
    const auto muro = muroDe(p);
    if (!muro)
        return std::nullopt;
    return resultadoPrediccion(*muro);
}

bool tieneResultadoPro(const Proyecto& p, std::optional<double> distanciaDeDistraccion)
{
    // A result counts only if its single number exists; levels with too few bands to rate are not
    // enough.
    if (const auto a = resultadoAereo(p); a && a->dntw)
        return true;
    if (const auto i = resultadoImpacto(p); i && i->lntw)
        return true;
    // The distraction distance comes from the caller, and it counts only if this project also has
    // office points.
    if (distanciaDeDistraccion && !puntosDeOficina(p).empty())
        return true;
    // Unlike the three checks above, this one does not look at the kind of job: any project
    // holding a readable wall that can be rated passes.
    const auto r = resultadoPrediccion(p);
    return r && r->rw;
}

QString nombreDelNumero(const ResultadoAereo& resultado)
{
    // Without a measured reverberation the number is not standardised, so it must not carry the
    // standardised name; the preliminary note makes the same distinction.
    return resultado.sinReverberacion ? QStringLiteral("D_w") : QStringLiteral("DnT,w");
}

QString nombreDelNumero(const ResultadoImpacto& resultado)
{
    return resultado.sinReverberacion ? QStringLiteral("L_i,w") : QStringLiteral("L'nT,w");
}

} // namespace Aislamiento

namespace {

size_t hashDeLimites(const Aislamiento::Limites& l)
{
    return qHashRange(l.begin(), l.end());
}

} // namespace

// The result types live in the global namespace, so their hashes must too, for Qt's containers to
// find them by argument-dependent lookup. The preliminary note is hashed as translated text, so
// the same measurement can hash differently in another language.
size_t qHash(const ResultadoAereo& r, size_t semilla)
{
    using namespace Aislamiento;
    return qHashMulti(semilla, hashDeOpcionales(r.l1), hashDeOpcionales(r.l2), hashDeOpcionales(r.d),
                      hashDeOpcionales(r.dnt), hashDeLimites(r.alLimite), hashOpcional(r.dntw), hashOpcional(r.stc),
                      r.conEsquinas, hashOpcional(r.preliminar), r.sinReverberacion);
}

size_t qHash(const ResultadoImpacto& r, size_t semilla)
{
    using namespace Aislamiento;
    return qHashMulti(semilla, hashDeOpcionales(r.li), hashDeOpcionales(r.lnt), hashDeLimites(r.alLimite),
                      hashOpcional(r.lntw), hashOpcional(r.iic), hashOpcional(r.preliminar), r.sinReverberacion);
}

size_t qHash(const ResultadoPrediccion& r, size_t semilla)
{
    using namespace Aislamiento;
    return qHashMulti(semilla, hashDeOpcionales(r.r), hashOpcional(r.rw), hashOpcional(r.stc), r.masa, r.espesor);
}
