/*
 * Edits a project's measurement plan in place and derives the read-outs shown beside it. The plan
 * holds two lists: posiciones, which the user drags and raises, and propuestas, the untouched copy
 * that devolverPosicion restores from. A proposal depends on the grade and height already stored
 * in the plan, so prepararPlan and cambiarNivel write those before calling proponerPosiciones.
 * During a drag moverPosicion updates the point, and soltarPosicion then records the end result in
 * the history. The noise read-outs compare an expected level with the last stored measurement,
 * band by band from the Schroeder frequency up.
 */
#include "Negocio/Medicion/Plan.h"
#include "Negocio/Medicion/CifraDeMargen.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Negocio/Medicion/Barridos.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Tratamiento/Schroeder.h"

#include <algorithm>
#include <cmath>

namespace Medicion {

namespace {

// The pointer aims into the vector itself, so it must not be kept across a call that replaces the
// list, such as proponerPosiciones. With repeated numbers the first one wins.
Posicion* primera(std::vector<Posicion>& lista, qint64 numero)
{
    auto i = std::find_if(lista.begin(), lista.end(), [&](const Posicion& p) { return p.numero == numero; });
    return i == lista.end() ? nullptr : &*i;
}

const Posicion* primera(const std::vector<Posicion>& lista, qint64 numero)
{
    auto i = std::find_if(lista.begin(), lista.end(), [&](const Posicion& p) { return p.numero == numero; });
    return i == lista.end() ? nullptr : &*i;
}

// Indices 3 and 4 are the 500 Hz and 1 kHz bands. Returns 0 when there are fewer than five bands
// or the mean is not finite; reglasDePosicion takes that as unknown.
double tiempoMedio(const Recinto& recinto)
{
    const std::vector<double> t = Acustica::reverberacion(recinto, {});
    if (t.size() < 5)
        return 0;
    const double m = (t[3] + t[4]) / 2;
    return std::isfinite(m) ? m : 0;
}

double alCentimetro(double v)
{
    return std::round(v / 0.01) * 0.01;
}

} // namespace

Acustica::ReglasDePosicion reglasDePosicion(const Proyecto* proyecto, double entrePosiciones)
{
    if (!proyecto)
        return {};
    const Recinto& recinto = proyecto->recinto();
    const double t = tiempoMedio(recinto);
    const double v = Acustica::volumen(recinto);
    Acustica::ReglasDePosicion reglas;
    // Least distance to a loudspeaker, 2·√(V/(343·T)): 60 m³ and 0.5 s give about 1.18 m. The test
    // keeps a zero time or volume out of the division and leaves the distance at 0.
    reglas.aBocina = t > 0 && v > 0 ? 2 * std::sqrt(v / (343 * t)) : 0;
    reglas.aMuro = proyecto->plan.radioMinimo;
    reglas.entrePosiciones = entrePosiciones;
    reglas.aEje = 0.25;
    return reglas;
}

// Reads the grade and height from the plan, so set them first. The same list is stored twice: one
// copy to edit, one to go back to. Hand-made moves are lost.
void proponerPosiciones(Proyecto& proyecto, const Acustica::ReglasDePosicion& reglas)
{
    const Acustica::PropuestaDePosiciones propuesta = Acustica::proponerPosiciones(
        proyecto.recinto(), posicionesPropuestas(proyecto.plan.nivel), reglas, proyecto.plan.altura);
    proyecto.plan.posiciones = propuesta.posiciones;
    proyecto.plan.propuestas = propuesta.posiciones;
}

bool prepararPlan(Proyecto& proyecto, NivelISO nivel, double altura, const Acustica::ReglasDePosicion& reglas)
{
    if (!proyecto.plan.posiciones.empty())
        return false;
    proyecto.plan.nivel = nivel;
    // A height that is not finite leaves the plan's own height in force.
    if (std::isfinite(altura))
        proyecto.plan.altura = altura;
    proponerPosiciones(proyecto, reglas);
    return true;
}

CambioDeNivel cambiarNivel(Proyecto& proyecto, NivelISO nivel, const Acustica::ReglasDePosicion& reglas)
{
    if (proyecto.plan.nivel == nivel)
        return {};
    // Counted before the new proposal, which replaces the list and with it the movida marks.
    const qint64 movidas = std::count_if(proyecto.plan.posiciones.begin(), proyecto.plan.posiciones.end(),
                                         [](const Posicion& p) { return p.origen == Posicion::Origen::movida; });
    CambioDeNivel cambio{true, std::nullopt};
    // The notice is written only if something was moved by hand, with its own wording for one:
    // three moved positions read "las 3 que moviste a mano volvieron".
    if (movidas > 0) {
        const QString cuantas = movidas == 1
            ? Idioma::traducir(QStringLiteral("la que moviste a mano volvió"))
            : Idioma::traducir(QStringLiteral("las %1 que moviste a mano volvieron")).arg(movidas);
        cambio.aviso = Idioma::formato(QStringLiteral("El nivel %@ pide otras: %@ a su sitio. **Ctrl+Z** no lo deshace."),
                                       {Idioma::enMedioDeFrase(Idioma::traducir(nombre(nivel))), cuantas});
    }
    proyecto.plan.nivel = nivel;
    proponerPosiciones(proyecto, reglas);
    return cambio;
}

void aceptarPlan(Proyecto& proyecto)
{
    proyecto.plan.aceptado = true;
}

bool moverPosicion(Proyecto& proyecto, qint64 numero, const Punto& a)
{
    Posicion* p = primera(proyecto.plan.posiciones, numero);
    // A point that is not finite is refused as well, so it never reaches the stored plan.
    if (!p || !std::isfinite(a.x) || !std::isfinite(a.y))
        return false;
    p->x = alCentimetro(a.x);
    p->y = alCentimetro(a.y);
    p->origen = Posicion::Origen::movida;
    return true;
}

std::optional<EventoDelHistorial> soltarPosicion(Proyecto& proyecto, qint64 numero, const QDateTime& ahora)
{
    const Posicion* p = primera(proyecto.plan.posiciones, numero);
    if (!p)
        return std::nullopt;
    EventoDelHistorial evento;
    evento.tipo = EventoDelHistorial::Tipo::cambio;
    evento.titulo = Idioma::formato(QStringLiteral("Movió la posición %lld"), {numero});
    // Measured from the stored point, so the last moverPosicion must come before this call. A
    // distance that is not finite is written as 0.
    const double d = Acustica::distanciaAMuros(Punto{p->x, p->y}, proyecto.recinto());
    evento.detalle = Formato::m(std::isfinite(d) ? d : 0, 2) + Idioma::traducir(QStringLiteral(" del muro"));
    evento.fecha = ahora;
    proyecto.historial.push_back(evento);
    return evento;
}

QString tituloDePosicionConTomas(qint64 numero)
{
    return Idioma::formato(QStringLiteral("La posición %lld ya tenía tomas"), {numero});
}

std::optional<double> cambiarAltura(Proyecto& proyecto, qint64 numero, double z)
{
    Posicion* p = primera(proyecto.plan.posiciones, numero);
    if (!p || !std::isfinite(z))
        return std::nullopt;
    // The upper limit is never below 0.1, because std::clamp needs its lower bound to be no
    // greater than its upper one. In a 2.5 m room, a request for 3 m keeps 2.5.
    const double techo = std::max(proyecto.recinto().alto, 0.1);
    const double kept = std::round(std::clamp(z, 0.1, techo) * 100) / 100;
    if (kept == p->z)
        return std::nullopt;
    p->z = kept;
    return kept;
}

QString tituloDeAltura(qint64 numero, double z)
{
    return Idioma::formato(QStringLiteral("Altura de la posición %lld a %@"), {numero, Formato::m(z, 2)});
}

bool devolverPosicion(Proyecto& proyecto, qint64 numero)
{
    // Needs the number in both lists. The whole proposed position is copied back, so a changed
    // height is undone together with the move.
    Posicion* p = primera(proyecto.plan.posiciones, numero);
    const Posicion* propuesta = primera(proyecto.plan.propuestas, numero);
    if (!p || !propuesta)
        return false;
    *p = *propuesta;
    p->origen = Posicion::Origen::propuesta;
    return true;
}

std::vector<Acustica::Falta> faltas(const Proyecto& proyecto, qint64 numero, const Acustica::ReglasDePosicion& reglas)
{
    const Posicion* p = primera(proyecto.plan.posiciones, numero);
    if (!p)
        return {};
    return Acustica::faltas(*p, proyecto.plan.posiciones, proyecto.recinto(), reglas);
}

QString lugar(const Proyecto& proyecto, const Posicion& posicion)
{
    const Recinto& recinto = proyecto.recinto();
    // The room need not start at the origin, so the corner of its bounding box is found first and
    // the position is taken as a fraction from there.
    double minX = 0, minY = 0;
    if (!recinto.vertices.empty()) {
        minX = recinto.vertices.front().x;
        minY = recinto.vertices.front().y;
        for (const Punto& v : recinto.vertices) {
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
        }
    }
    // The 0.01 floor avoids dividing by zero when the room has no extent.
    const double fx = (posicion.x - minX) / std::max(recinto.largo(), 0.01);
    const double fy = (posicion.y - minY) / std::max(recinto.ancho(), 0.01);
    // Whole texts, one key each: a translation may put the side first.
    static const char* const lugares[3][3] = {{"frente izquierda", "frente", "frente derecha"},
                                              {"centro izquierda", "centro", "centro derecha"},
                                              {"fondo izquierda", "fondo", "fondo derecha"}};
    // The middle row runs from 0.4 to 0.55 and the middle column from 0.4 to 0.6, limits included.
    // Fractions of 0.3 across and 0.7 deep give "fondo izquierda".
    const int fila = fy > 0.55 ? 2 : fy < 0.4 ? 0 : 1;
    const int columna = fx < 0.4 ? 0 : fx > 0.6 ? 2 : 1;
    return Idioma::traducir(QString::fromUtf8(lugares[fila][columna]));
}

double frecuenciaDeSchroeder(const Recinto& recinto)
{
    return Tratamiento::schroederEstimado(recinto);
}

std::optional<double> ruidoEnBanda(const RuidoDeFondo& ruido, int indice)
{
    if (indice < 0 || std::size_t(indice) >= ruido.dB.size() || !std::isfinite(ruido.dB[std::size_t(indice)]))
        return std::nullopt;
    return ruido.dB[std::size_t(indice)];
}

QString cifraDeMargen(double margen)
{
    // NaN is tested first: it compares false with the limit below and would otherwise be printed
    // as a number. An infinite margin does pass that limit and reads "> 90".
    if (std::isnan(margen))
        return QStringLiteral("—");
    if (margen > margenMayorQueSeMuestra)
        return QString::asprintf("> %.0f", margenMayorQueSeMuestra);
    return QString::asprintf("%.0f", margen);
}

QString textoDeMargen(double margen)
{
    const QString cifra = cifraDeMargen(margen);
    // The dash for an unknown margin takes no unit.
    return std::isnan(margen) ? cifra : cifra + QStringLiteral(" dB");
}

std::optional<double> margenSobreElRuido(const Proyecto& proyecto, double nivelEsperado)
{
    if (proyecto.ruidos.empty())
        return std::nullopt;
    const RuidoDeFondo& ruido = proyecto.ruidos.back();
    const double fs = frecuenciaDeSchroeder(proyecto.recinto());
    // Stays empty until a band qualifies, so no band gives none instead of 0. An expected 80 dB
    // over noise of 35, 42 and 30 dB leaves margins of 45, 38 and 50, and 38 is returned.
    std::optional<double> menor;
    for (int i = 0; i < 8; ++i) {
        if (Bandas::centros[std::size_t(i)] < fs)
            continue;
        const std::optional<double> nivel = ruidoEnBanda(ruido, i);
        if (!nivel)
            continue;
        const double margen = nivelEsperado - *nivel;
        if (!menor || margen < *menor)
            menor = margen;
    }
    return menor;
}

EstadoDePosicion estadoDe(const Proyecto& proyecto, qint64 posicion)
{
    // There may be no set in view; the state is then built from an empty list of takes.
    const Barrido* barrido = barridoALaVista(proyecto);
    return EstadoDePosicion(posicion, Bocinas::bocinasQueSuenan(proyecto), barrido ? barrido->tomas : std::vector<Toma>{},
                            frecuenciaDeSchroeder(proyecto.recinto()));
}

} // namespace Medicion
