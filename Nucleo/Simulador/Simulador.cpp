/*
 * Turns a project's active room into synthetic takes in two steps. preparar reads the room, its
 * predicted band times, its modes and the catalogue into one self-contained scene per position and
 * loudspeaker; sintetizar then renders and analyses those scenes and hands the samples to the
 * caller's cache. A memo keyed by scene, rate, duration and seed sits in between, so an equal
 * request is not rendered again. ir takes a shorter path: one response, without memo or analysis.
 */
#include "Nucleo/Simulador/Simulador.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Modos.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Analisis/SonidoDirecto.h"
#include "Nucleo/Simulador/Recordadas.h"

#include <algorithm>
#include <cmath>

namespace Simulador {

namespace {

// Used when a face or its material cannot be found, and also when the material's table stops
// before 1 kHz or holds a non-finite number there.
constexpr double alfaSinDato = 0.1;
// Index into octave bands that start at 63 Hz: 63, 125, 250, 500, 1000, so 1 kHz is entry 4 and a
// table needs at least five entries.
constexpr int bandaDe1k = 4;

double alfaDeLaCara(const Recinto& recinto, const QString& id)
{
    const auto cara = std::find_if(recinto.caras.begin(), recinto.caras.end(),
                                   [&](const Cara& c) { return c.id == id; });
    if (cara == recinto.caras.end())
        return alfaSinDato;
    const std::optional<Material> material = Catalogo::material(cara->material);
    if (!material || material->alfa.size() <= size_t(bandaDe1k) || !std::isfinite(material->alfa[bandaDe1k]))
        return alfaSinDato;
    return material->alfa[bandaDe1k];
}

} // namespace

Escena escena(const Recinto& recinto, const Bocina& bocina, const Posicion& posicion,
              std::vector<double> tiempos, std::vector<ModoDeCaja> modos)
{
    Escena e;
    e.fuente = {bocina.x, bocina.y, bocina.z};
    e.microfono = {posicion.x, posicion.y, posicion.z};
    // The iterators below may only be dereferenced when there are vertices. Without any, the box
    // keeps zero length and width, and modes that vary along x or y get amplitude 0. Vertices with
    // x from 2 to 7 give xMin 2 and largo 5.
    if (!recinto.vertices.empty()) {
        const auto [xMin, xMax] = std::minmax_element(recinto.vertices.begin(), recinto.vertices.end(),
                                                      [](const Punto& a, const Punto& b) { return a.x < b.x; });
        const auto [yMin, yMax] = std::minmax_element(recinto.vertices.begin(), recinto.vertices.end(),
                                                      [](const Punto& a, const Punto& b) { return a.y < b.y; });
        e.xMin = xMin->x;
        e.yMin = yMin->y;
        e.largo = xMax->x - xMin->x;
        e.ancho = yMax->y - yMin->y;
    }
    e.alto = recinto.alto;
    // The order must match the enum Plano, since the synthesis indexes alfa by size_t(plano).
    // Swapping two names here would give each face the other's absorption.
    const char* ids[] = {"oeste", "este", "norte", "sur", "piso", "techo"};
    for (size_t k = 0; k < e.alfa.size(); ++k)
        e.alfa[k] = alfaDeLaCara(recinto, QString::fromLatin1(ids[k]));
    e.tiempos = std::move(tiempos);
    e.modos = std::move(modos);
    return e;
}

namespace {

constexpr double modoMasAlto = 180;  // Hz

std::vector<ModoDeCaja> modosDeCaja(double largo, double ancho, double alto)
{
    std::vector<ModoDeCaja> resultado;
    for (const Acustica::Modo& modo : Acustica::modos(largo, ancho, alto, modoMasAlto)) {
        // The weight scales the mode's amplitude in the synthesis; whatever is neither axial nor
        // tangential counts as oblique.
        const double peso = modo.tipo == Acustica::Modo::Tipo::axial        ? 1.0
                            : modo.tipo == Acustica::Modo::Tipo::tangencial ? 0.5
                                                                             : 0.25;
        resultado.push_back({modo.f, {modo.n[0], modo.n[1], modo.n[2]}, peso});
    }
    return resultado;
}

// min(max(1.3 × the longest band time, 1.6), 6) s; 1.6 s without a prediction.
double duracionPara(const std::vector<double>& tiempos)
{
    // Non-finite times are skipped, since a NaN would upset the comparison. A longest time of 0.8
    // s gives 1.04, raised to 1.6; 2 s gives 2.6; 5 s gives 6.5, cut to 6.
    double mayor = 0;
    bool alguno = false;
    for (double t : tiempos)
        if (std::isfinite(t)) {
            mayor = alguno ? std::max(mayor, t) : t;
            alguno = true;
        }
    if (!alguno)
        return 1.6;
    return std::min(std::max(1.3 * mayor, 1.6), 6.0);
}

// Spreads the bands over parallel lists: entry b of each list belongs to the same band, so all six
// must be filled together. Position, loudspeaker and coordinates are left to the caller.
Toma tomaDe(const std::vector<Decaimiento::Banda>& bandas)
{
    Toma toma;
    toma.id = QUuid::createUuid();
    toma.audio = QStringLiteral("simulado");
    for (const Decaimiento::Banda& banda : bandas) {
        toma.margen.push_back(banda.margen);
        toma.t20.push_back(banda.t20);
        toma.t30.push_back(banda.t30);
        toma.edt.push_back(banda.edt);
        toma.valida.push_back(banda.valida);
        toma.motivo.push_back(banda.motivo);
    }
    return toma;
}

// The response and its analysis, made once per process for the same request.
Recordada sintetizadaYAnalizada(const Pedido& pedido)
{
    // The optional is a local copy, so its content can be moved out.
    if (std::optional<Recordada> ya = recordada(pedido))
        return std::move(*ya);
    Recordada hecha;
    hecha.respuesta = std::make_shared<const std::vector<float>>(
        sintetizar(pedido.escena, pedido.fs, pedido.duracion, pedido.semilla));
    // The figures are those of the response as every later reading of it cuts it, so that
    // the decay chart reads what the take stores.
    const Decaimiento::Exigencia exigencia{35, 45, 0.99, 0.1};
    // The analysis runs on the response as alDirecto cuts it, while the full one, lead included,
    // is what gets remembered and cached.
    hecha.bandas = Decaimiento::analizar(SonidoDirecto::alDirecto(*hecha.respuesta, pedido.fs), pedido.fs, exigencia);
    recordar(pedido, hecha);
    return hecha;
}

} // namespace

std::vector<float> ir(const Recinto& recinto, const Bocina& bocina, const Posicion& posicion, double fs,
                      double duracion, std::uint64_t semilla)
{
    const Escena e = escena(recinto, bocina, posicion, Acustica::reverberacion(recinto, {}),
                            modosDeCaja(recinto.largo(), recinto.ancho(), recinto.alto));
    return sintetizar(e, fs, duracion, semilla);
}

BarridoPreparado preparar(const Proyecto& proyecto, const QDateTime& fecha, std::optional<qint64> posiciones)
{
    BarridoPreparado preparado;
    preparado.fecha = fecha;
    // This must come before recinto() is asked for. A project without rooms gives a set with the
    // date, the default 1.6 s and no takes.
    if (proyecto.recintos.empty())
        return preparado;

    const Recinto& recinto = proyecto.recinto();
    // Times, duration and modes depend on the room alone, so they are computed once and handed to
    // every scene.
    const std::vector<double> tiempos = Acustica::reverberacion(recinto, {});
    preparado.duracion = duracionPara(tiempos);
    const std::vector<ModoDeCaja> modos = modosDeCaja(recinto.largo(), recinto.ancho(), recinto.alto);
    const std::vector<Bocina::Letra> suenan = Bocinas::bocinasQueSuenan(proyecto);

    const std::vector<Posicion>& plan = proyecto.plan.posiciones;
    // The request is clamped to the plan: with 5 positions, 99 means 5 and a negative number means
    // none.
    const size_t cuantas = posiciones ? size_t(std::clamp<qint64>(*posiciones, 0, qint64(plan.size()))) : plan.size();
    for (size_t p = 0; p < cuantas; ++p) {
        const Posicion& posicion = plan[p];
        for (const Bocina& bocina : recinto.bocinas) {
            const auto lugar = std::find(suenan.begin(), suenan.end(), bocina.letra);
            // A loudspeaker that is not among those that sound still gets a take, with order 0.
            const qint64 orden = lugar == suenan.end() ? 0 : qint64(lugar - suenan.begin());
            // The seed follows from position number and loudspeaker order, so preparing the same
            // project again repeats the same noise and can hit the memo. Position 3 with the
            // second sounding loudspeaker gives 3 · 10 + 1 + 1 = 32.
            preparado.tomas.push_back({escena(recinto, bocina, posicion, tiempos, modos),
                                       std::uint64_t(posicion.numero * 10 + orden + 1), posicion.numero,
                                       bocina.letra, Punto{posicion.x, posicion.y}, Punto{bocina.x, bocina.y}});
        }
    }
    return preparado;
}

Barrido sintetizar(const BarridoPreparado& preparado, Respuestas& cache)
{
    Barrido resultado;
    resultado.id = QUuid::createUuid();
    resultado.fecha = preparado.fecha;
    resultado.vigente = true;
    for (const BarridoPreparado::Toma& pedida : preparado.tomas) {
        Recordada hecha = sintetizadaYAnalizada({pedida.escena, fs, preparado.duracion, pedida.semilla});
        // Every take gets a new id even when its response comes from the memo, so several cache
        // entries may share the same samples.
        Toma toma = tomaDe(hecha.bandas);
        toma.posicion = pedida.posicion;
        toma.bocina = pedida.letra;
        toma.lugar = pedida.lugar;
        toma.bocinaEn = pedida.bocinaEn;
        // The id is read here before the take itself is moved into the result.
        cache.insert(toma.id, std::move(hecha.respuesta));
        resultado.tomas.push_back(std::move(toma));
    }
    return resultado;
}

Barrido barrido(const Proyecto& proyecto, const QDateTime& fecha, std::optional<qint64> posiciones,
                Respuestas& cache)
{
    return sintetizar(preparar(proyecto, fecha, posiciones), cache);
}

} // namespace Simulador
