/*
 * Turns a project into the status-bar readings of its kind of job. lecturasPro picks a builder by
 * the job; the builder gets its result from the project, takes the ISO or ASTM figure where the
 * job has both, and sets a state mark from the thresholds below. A missing figure becomes a dash
 * with no pass or fail mark. The office distance is passed in, so a caller obtains it first, for
 * instance from distanciaDeDistraccion. Nothing is cached between calls.
 */
#include "Dominio/Aislamiento/LecturasPro.h"
#include "Dominio/Aislamiento/NombreDelNumero.h"

#include "Dominio/Acustica/Medidas.h"

#include "Dominio/Aislamiento/QueFalta.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Oficina/OficinaAbierta.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Aislamiento {

namespace {

using Estado = Lectura::Estado;

// These thresholds only drive the state marks and are independent of the limits in a country's
// Exigencia.
constexpr int kAereoMinimo = 45;       // DnT,w or NNIC
constexpr int kImpactoMaximo = 55;     // L'nT,w
constexpr int kImpactoMinimo = 45;     // NISR
constexpr double kDistraccionBuscada = 5;  // m
// The progress mark in aereas advances 0.25 per complete measurement, a quarter of this count, so
// both must change together: 3 complete ones give 0.75.
constexpr int kMedicionesAereas = 4;

QString t(const char* texto)
{
    return Idioma::traducir(QString::fromUtf8(texto));
}

// Unlike t, this returns the Spanish text untranslated.
QString w(const char* texto)
{
    return QString::fromUtf8(texto);
}

const QString kSinValor = QStringLiteral("—");

QString decibeles(const std::optional<NumeroUnico>& n)
{
    return n ? QStringLiteral("%1 dB").arg(n->valor) : kSinValor;
}

QString volumenTexto(double v)
{
    return std::isfinite(v) ? Formato::m3(v, 1) : kSinValor;
}

// One room with a non-finite volume makes the total non-finite, which volumenTexto shows as a
// dash. A project without rooms gives 0, shown as a volume.
double volumenDeTodos(const Proyecto& p)
{
    double total = 0;
    for (const auto& r : p.recintos)
        total += Acustica::volumen(r);
    return total;
}

std::vector<Lectura> aereas(const Proyecto& p, FamiliaDeNormas familia)
{
    const auto resultado = resultadoAereo(p);
    // Counted once complete: a measurement short of bands is named instead.
    const int cuantas = completasParaAereo(p);
    const QString faltan = incompletas(faltaParaAereo(p));
    const bool astm = familia == FamiliaDeNormas::astm;
    std::optional<NumeroUnico> elegida;
    // Without a result this stays empty, and the value and state below fall back to a dash and no
    // mark.
    if (resultado)
        elegida = astm ? resultado->stc : resultado->dntw;

    QString rotulo;
    // The ASTM label is fixed, while the ISO one depends on the result, which may lack the
    // reverberation correction. DnT,w is the label until there is a result.
    if (astm)
        rotulo = t("NNIC");
    else
        rotulo = Idioma::traducir(resultado ? Aislamiento::nombreDelNumero(*resultado) : QStringLiteral("DnT,w"));

    Estado estado;
    // Preliminary takes precedence over the threshold, so a provisional 50 dB is not shown as
    // CUMPLE. For a final figure the limit itself passes: 45 meets it, 44 does not.
    if (resultado && resultado->preliminar)
        estado = Estado::aviso(w("PRELIMINAR"));
    else if (elegida)
        estado = elegida->valor < kAereoMinimo ? Estado::aviso(w("NO CUMPLE")) : Estado::bien(w("CUMPLE"));

    QString valor = decibeles(elegida);
    // Two places of one room: the difference is said as measured, with no rating that would
    // read like a wall.
    if (resultado && sinMuroEntreMedio(*resultado)) {
        // Replaces the label, value and state chosen above, so it has to come after them.
        rotulo = w("D");
        valor = QString::asprintf("%.0f dB", diferenciaMedia(*resultado).value_or(0));
        estado = Estado::aviso(w("SIN MURO"));
    }

    return {
        {w("Recintos"), volumenTexto(volumenDeTodos(p)), w("emisor y receptor"), Estado::ninguno()},
        {w("Mediciones"), QString::number(cuantas),
         faltan.isEmpty() ? Idioma::formato(QStringLiteral("de %lld"), {qint64(kMedicionesAereas)})
                          : Idioma::formato(QStringLiteral("de %lld · falta %@"), {qint64(kMedicionesAereas), faltan}),
         Estado::progreso(cuantas * 0.25)},
        {rotulo, valor, w("ISO 16283-1"), estado},
    };
}

std::vector<Lectura> deImpacto(const Proyecto& p, FamiliaDeNormas familia)
{
    const auto resultado = resultadoImpacto(p);
    const bool astm = familia == FamiliaDeNormas::astm;
    // A set, because several blows can share a machine position: blows at 1, 1 and 2 count as 2
    // positions.
    std::set<qint64> posiciones;
    // Planned count shown while the project has no impact record; otherwise the record's own
    // number is used.
    qint64 planeadas = 4;
    if (p.impacto) {
        for (const auto& g : p.impacto->golpes)
            posiciones.insert(g.posicion);
        planeadas = p.impacto->posicionesDeMaquina;
    }
    std::optional<NumeroUnico> elegida;
    if (resultado)
        elegida = astm ? resultado->iic : resultado->lntw;

    QString rotulo;
    if (astm)
        rotulo = t("NISR");
    else
        rotulo = Idioma::traducir(resultado ? Aislamiento::nombreDelNumero(*resultado) : QStringLiteral("L'nT,w"));

    // The comparison flips with the family. NISR is good from 45 upwards, L'nT,w is good from 55
    // downwards, and both limits count as good.
    Estado estado;
    if (resultado && resultado->preliminar)
        estado = Estado::aviso(w("PRELIMINAR"));
    else if (elegida && astm)
        estado = elegida->valor < kImpactoMinimo ? Estado::aviso(w("BAJO")) : Estado::bien(w("BIEN"));
    else if (elegida)
        estado = elegida->valor > kImpactoMaximo ? Estado::aviso(w("ALTO")) : Estado::bien(w("BIEN"));

    return {
        {w("Recintos"), volumenTexto(volumenDeTodos(p)), w("arriba y abajo"), Estado::ninguno()},
        {w("Posiciones de máquina"), QString::number(posiciones.size()),
         Idioma::formato(QStringLiteral("de %lld"), {planeadas}), Estado::ninguno()},
        {rotulo, decibeles(elegida), astm ? t("más alto es mejor") : t("más bajo es mejor"), estado},
    };
}

std::vector<Lectura> deOficina(const Proyecto& p, std::optional<double> distanciaDeDistraccion)
{
    // A document can hold no room at all; then there is no volume to show.
    const double volumenActivo = p.recintos.empty() ? 0 : Acustica::volumen(p.recinto());
    // Without an office record both counts are 0 and the reading says 0 of 0.
    const qint64 medidos = p.oficina ? static_cast<qint64>(p.oficina->medidos.size()) : 0;
    const qint64 planeados = p.oficina ? static_cast<qint64>(p.oficina->recorrido.size()) : 0;
    // Only a present office result has a distraction distance to show.
    std::optional<double> rD;
    // The distance comes from the caller, so it is dropped when this project has no evaluated
    // points. An infinite or NaN distance is dropped too and shows as a dash.
    if (distanciaDeDistraccion && std::isfinite(*distanciaDeDistraccion) && !puntosDeOficina(p).empty())
        rD = distanciaDeDistraccion;

    Estado estado;
    // Exactly 5 m is still good, in line with the "o menos" of the reference text.
    if (rD)
        estado = *rD > kDistraccionBuscada ? Estado::aviso(w("ALTA")) : Estado::bien(w("BIEN"));

    return {
        {w("Volumen"), volumenTexto(volumenActivo), w("planta abierta"), Estado::ninguno()},
        {w("Puntos medidos"), QString::number(medidos), Idioma::formato(QStringLiteral("de %lld"), {planeados}),
         Estado::ninguno()},
        {w("Distancia de distracción"), rD ? Formato::m(*rD, 1) : kSinValor,
         Idioma::formato(QStringLiteral("buscas %@ o menos"), {Formato::m(kDistraccionBuscada, 0)}), estado},
    };
}

std::vector<Lectura> dePrediccion(const Proyecto& p, FamiliaDeNormas familia)
{
    const auto muro = muroDe(p);
    // A project without a wall has no prediction, and its layer count shows as 0.
    const auto resultado = muro ? resultadoPrediccion(*muro) : std::nullopt;
    const bool astm = familia == FamiliaDeNormas::astm;
    std::optional<NumeroUnico> elegida;
    if (resultado)
        elegida = astm ? resultado->stc : resultado->rw;

    QString masa;
    // The mass is the reference text of the layers reading, so it stays empty rather than becoming
    // a dash when unknown.
    if (resultado && std::isfinite(resultado->masa))
        masa = QString::asprintf("%.1f kg/m²", resultado->masa);
    QString enObra = kSinValor;
    // The range expected on site lies 3 to 8 dB below the prediction: a predicted 50 shows as
    // 42–47 dB.
    if (elegida)
        enObra = QStringLiteral("%1–%2 dB").arg(elegida->valor - 8).arg(elegida->valor - 3);

    return {
        {w("Capas"), QString::number(muro ? muro->capas.size() : 0), masa, Estado::ninguno()},
        {astm ? t("STC previsto") : t("R_w previsto"), decibeles(elegida), w("sin medir"), Estado::ninguno()},
        {w("Esperable en obra"), enObra, w("por los flancos"), Estado::ninguno()},
    };
}

} // namespace

std::optional<double> distanciaDeDistraccion(const Proyecto& proyecto)
{
    // Points are filled by position, so distance, STI, speech level and background level must keep
    // this order.
    std::vector<OficinaAbierta::Punto> puntos;
    for (const PuntoDeOficinaEvaluado& p : puntosDeOficina(proyecto))
        puntos.push_back({p.distancia, p.sti, p.hablaA, p.fondoA});
    // Returns before the calculation, so an empty point list is never evaluated.
    if (puntos.empty())
        return std::nullopt;
    return OficinaAbierta::resultado(puntos).rD;
}

std::vector<Lectura> lecturasPro(const Proyecto& p, FamiliaDeNormas familia, std::optional<double> distanciaDeDistraccion)
{
    // There is no default case, so a compiler can warn when a new job lacks a branch. The return
    // after the switch covers a value outside the enumerators.
    switch (p.trabajo) {
    case Trabajo::acondicionamiento:
        return {};
    case Trabajo::aislamientoAereo:
        return aereas(p, familia);
    case Trabajo::impacto:
        return deImpacto(p, familia);
    case Trabajo::oficinaAbierta:
        return deOficina(p, distanciaDeDistraccion);
    case Trabajo::prediccion:
        return dePrediccion(p, familia);
    }
    return {};
}

} // namespace Aislamiento
