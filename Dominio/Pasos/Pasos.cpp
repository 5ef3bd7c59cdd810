/*
 * Works out from a project the one-line state of each step in its list. A room-conditioning job is
 * judged by the section a step opens, any other job by the step's key, with one function for each
 * case. Those functions test their conditions in order and the first match wins, so the order of
 * the tests is part of the result. alNacer supplies the text of a step that has nothing yet, and
 * medido reuses the measurement step's state as a summary. The wall-tracing count and the number
 * of takes done come from the caller.
 */
#include "Dominio/Pasos/Pasos.h"
#include "Dominio/Pasos/Nombres.h"
#include "Dominio/Aislamiento/NombreDelNumero.h"
#include "Dominio/Aislamiento/QueFalta.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <algorithm>
#include <set>

namespace Pasos {

namespace {

using C = Paso::Clave;

// A state text is made in the language in use, translated (T) or a localised format filled
// in (F): it may hold names the person typed, which the step list shows as they are.
QString T(const char* texto) { return Idioma::traducir(QString::fromUtf8(texto)); }

QString F(const char* formato, const QVariantList& valores)
{
    return Idioma::formato(QString::fromUtf8(formato), valores);
}

// Wraps the number as qlonglong, the type that %lld names in the formats.
QVariant entero(qint64 n) { return QVariant::fromValue<qlonglong>(n); }

qint64 posicionesDelNivel(NivelISO nivel)
{
    switch (nivel) {
    case NivelISO::control: return 1;
    case NivelISO::ingenieria: return 3;
    case NivelISO::precision: return 6;
    }
    return 1;
}

// Takes a room-conditioning measurement needs: positions of the grade times sounding loudspeakers.
qint64 tomasNecesarias(const Proyecto& p)
{
    // For example, the ingenieria grade with two sounding loudspeakers needs 3 × 2 = 6 takes.
    return posicionesDelNivel(p.plan.nivel) * qint64(Proyectos::bocinasQueSuenan(p).size());
}

bool hayBarridoVigente(const Proyecto& p)
{
    return std::any_of(p.barridos.begin(), p.barridos.end(), [](const Barrido& b) { return b.vigente; });
}

// A current set with a take that kept a band: something the analysis can show.
bool hayAlgoQueAnalizar(const Proyecto& p)
{
    return std::any_of(p.barridos.begin(), p.barridos.end(), [](const Barrido& b) {
        return b.vigente && std::any_of(b.tomas.begin(), b.tomas.end(), [](const Toma& t) {
                   return std::find(t.valida.begin(), t.valida.end(), true) != t.valida.end();
               });
    });
}

// The last proposal that holds pieces.
const Version* ultimaConPiezas(const Proyecto& p)
{
    // Walks from the newest version back, so an empty version added later does not hide an earlier
    // one with pieces. The pointer refers into p.versiones and lasts only while that vector is
    // left unchanged.
    for (auto v = p.versiones.rbegin(); v != p.versiones.rend(); ++v)
        if (!v->piezas.empty())
            return &*v;
    return nullptr;
}

EstadoDePaso trazandoMuros(qint64 segmentos)
{
    // A negative count is shown as zero walls. The fraction stays at one half however many walls
    // are traced.
    const qint64 n = std::max<qint64>(segmentos, 0);
    return EstadoDePaso::curso(Idioma::contar(n, QStringLiteral("trazando · %lld muro"), QStringLiteral("trazando · %lld muros")),
                               0.5);
}

EstadoDePaso porRecinto(const Proyecto& p, std::optional<qint64> trazando)
{
    const Recinto& r = p.recinto();
    // Tracing in progress comes before a finished room, so redrawing shows as under way. An
    // engaged count of 0 still means tracing; only an absent one means none.
    if (trazando)
        return trazandoMuros(*trazando);
    if (Proyectos::dibujado(r)) {
        QString texto = Formato::m3(Acustica::volumen(r), 1);
        if (p.trabajo == Trabajo::oficinaAbierta)
            texto += T(" · planta abierta");
        return EstadoDePaso::hecho(texto);
    }
    return EstadoDePaso::falta(T("falta: dibujar el recinto"));
}

EstadoDePaso seccionRecinto(const Proyecto& p, std::optional<qint64> trazando)
{
    const Recinto& r = p.recinto();
    if (trazando)
        return trazandoMuros(*trazando);
    // Openings count as surfaces too: six faces and two openings read as 8.
    if (Proyectos::dibujado(r))
        return EstadoDePaso::hecho(Formato::m3(Acustica::volumen(r), 1)
                                   + F(" · %lld superficies", {entero(qint64(r.caras.size() + r.aberturas.size()))}));
    return EstadoDePaso::falta(T("falta: dibujar el recinto"));
}

EstadoDePaso seccionMedicion(const Proyecto& p, qint64 tomasHechas, const Objetivo& objetivo)
{
    // Without planned positions the step is missing, even if takes were already made.
    if (p.plan.posiciones.empty())
        return EstadoDePaso::falta(T("falta: planear dónde se mide"));
    const qint64 n = tomasNecesarias(p);
    // Some takes but not all: 4 of 6 gives a fraction of about 0.67. Being strictly between 0 and
    // n also keeps the divisor above zero.
    if (tomasHechas > 0 && tomasHechas < n)
        return EstadoDePaso::curso(F("%lld de %lld tomas", {entero(tomasHechas), entero(n)}),
                                   double(tomasHechas) / double(n));
    // A set whose takes kept no band is not a measurement done.
    if (tomasHechas < n && (tomasHechas == 0 || !hayBarridoVigente(p))) {
        // With no take done, the plan's acceptance picks the text: an accepted plan announces the
        // takes ahead and the grade, written as it reads inside a sentence.
        if (p.plan.aceptado)
            return EstadoDePaso::curso(
                F("0 de %lld tomas · nivel %@", {entero(n), Idioma::enMedioDeFrase(Idioma::traducir(nombre(p.plan.nivel)))}), 0);
        return EstadoDePaso::curso(T("plan por aceptar"), 0.05);
    }
    // Only the last noise reading is compared with the target, and an equal value passes: NC-30
    // against a target of 25 warns, NC-25 does not.
    if (!p.ruidos.empty() && p.ruidos.back().nc > objetivo.nc)
        return EstadoDePaso::aviso(F("%lld tomas · ruido NC-%lld", {entero(n), entero(p.ruidos.back().nc)}));
    // Shows the number needed on both sides, so 8 takes where 6 are needed still read as 6 of 6.
    return EstadoDePaso::hecho(F("%lld de %lld tomas", {entero(n), entero(n)}));
}

EstadoDePaso seccionAnalisis(const Proyecto& p)
{
    // Findings already drawn settle the state by themselves; whether the sweeps behind them are
    // still current is not looked at here.
    if (!p.hallazgos.empty()) {
        const auto cuantos = qint64(p.hallazgos.size());
        QString texto = cuantos == 1 ? T("1 hallazgo") : F("%lld hallazgos", {entero(cuantos)});
        // Only room-mode findings of magnitude 8 or more count as severe. Three findings, with
        // modes at 7.9 and 8 and one of another type, read as 3 findings with 1 severe.
        const auto graves = qint64(std::count_if(p.hallazgos.begin(), p.hallazgos.end(), [](const Hallazgo& h) {
            return h.tipo == Hallazgo::Tipo::modo && h.magnitud >= 8;
        }));
        if (graves == 1)
            texto += T(" · 1 grave");
        else if (graves > 1)
            texto += F(" · %lld graves", {entero(graves)});
        return EstadoDePaso::hecho(texto);
    }
    // There is something to analyse but no finding yet, so the step asks for the findings to be
    // drawn instead of reporting missing takes.
    if (hayAlgoQueAnalizar(p))
        return EstadoDePaso::curso(T("listo: saca los hallazgos"), 0.3);
    return EstadoDePaso::falta(F("falta: las %lld tomas", {entero(tomasNecesarias(p))}));
}

EstadoDePaso seccionDiseno(const Proyecto& p)
{
    // Pieces in some version make the step done even if the findings are gone; the findings only
    // matter below, when no version holds a piece.
    if (const Version* u = ultimaConPiezas(p)) {
        const auto piezas = qint64(u->piezas.size());
        return EstadoDePaso::hecho(piezas == 1 ? F("%@ · 1 pieza", {Idioma::traducir(u->nombre)})
                                               : F("%@ · %lld piezas", {Idioma::traducir(u->nombre), entero(piezas)}));
    }
    if (!p.hallazgos.empty())
        return EstadoDePaso::curso(T("sin piezas todavía"), 0.2);
    return EstadoDePaso::falta(T("falta: sacar los hallazgos"));
}

EstadoDePaso seccionSalidas(const Proyecto& p)
{
    // Runs from the furthest stage back: installed hides a sent quotation, and a sent one hides
    // the draft. Testing the draft first would hold a project at its draft after the quotation had
    // gone out.
    if (p.instalado)
        return EstadoDePaso::hecho(T("instalado"));
    if (Proyectos::cotizacionEnviada(p))
        return EstadoDePaso::hecho(T("cotización mandada"));
    // Either a quotation or a version chosen for quoting is enough to count as a draft.
    if (p.cotizacion || p.versionCotizada)
        return EstadoDePaso::curso(T("cotización · borrador"), 0.5);
    if (!ultimaConPiezas(p))
        return EstadoDePaso::falta(T("falta: una versión"));
    return EstadoDePaso::falta(T("falta: cotizar una versión"));
}

EstadoDePaso porRecintos(const Proyecto& p, const Paso& paso)
{
    qint64 dibujados = 0;
    double volumen = 0;
    // Only drawn rooms add to the count and the volume, so a room that exists but has no drawing
    // leaves the step short. Two drawn rooms of 45 and 30 m³ read as 75 m³ together.
    for (const Recinto& r : p.recintos)
        if (Proyectos::dibujado(r)) {
            ++dibujados;
            volumen += Acustica::volumen(r);
        }
    if (dibujados == 0)
        return EstadoDePaso::falta(alNacer(paso, p.trabajo));
    // One room is half the job, because these jobs need a pair; two or more drawn rooms go on to
    // done.
    if (dibujados == 1)
        return EstadoDePaso::curso(T("1 de 2 recintos"), 0.5);
    const QString cuales = p.trabajo == Trabajo::impacto ? T("arriba y abajo") : T("2 recintos");
    return EstadoDePaso::hecho(cuales + QStringLiteral(" · ") + Formato::m3(volumen, 1));
}

EstadoDePaso porElemento(const Proyecto& p, const Paso& paso)
{
    if (!p.elemento)
        return EstadoDePaso::falta(alNacer(paso, p.trabajo));
    const ElementoSeparador& e = *p.elemento;
    // The element's name and description are the person's own words, shown as typed, or
    // the template's, which read in the interface's language as they do inside a sentence.
    const QString nombre = Nombres::nombreDelPrograma(e) ? Idioma::enMedioDeFrase(Nombres::delElemento(e))
                                                         : Nombres::delElemento(e);
    const QString descripcion = Nombres::descripcionDelPrograma(e)
        ? Idioma::enMedioDeFrase(Nombres::descripcionDelElemento(e))
        : Nombres::descripcionDelElemento(e);
    // A prediction shows the element's name and description and leaves its area out. An empty
    // description drops the separator too, so that no dangling dot is left after the name.
    if (p.trabajo == Trabajo::prediccion) {
        if (e.descripcion.isEmpty())
            return EstadoDePaso::hecho(Idioma::hecho(nombre));
        return EstadoDePaso::hecho(F("%@ · %@", {nombre, descripcion}));
    }
    // The measured jobs show the description with the area and omit the name.
    return EstadoDePaso::hecho(F("%@ · %@", {descripcion, Formato::m2(e.area, 1)}));
}

EstadoDePaso medicionAerea(const Proyecto& p)
{
    // Counts the measurements present, complete or not; an absent record counts as zero and ends
    // here.
    const int cuantas = p.aislamiento ? p.aislamiento->cuantas() : 0;
    if (cuantas == 0)
        return EstadoDePaso::falta(T("falta: medir los dos recintos"));
    // A measurement short of bands is not done: the rating cannot be made with it.
    const int completas = Aislamiento::completasParaAereo(p);
    // Done rests on the complete measurements, not on those present: four present with one short
    // of bands stay under way.
    if (completas >= 4)
        return EstadoDePaso::hecho(T("4 de 4 mediciones"));
    // When something is incomplete, the text names it and counts only the complete ones, each
    // worth a quarter: three complete give 0.75. Otherwise the line further down counts the
    // measurements present.
    const QString faltan = Aislamiento::incompletas(Aislamiento::faltaParaAereo(p));
    if (!faltan.isEmpty())
        return EstadoDePaso::curso(F("%lld de 4 mediciones · falta %@", {entero(completas), faltan}), completas * 0.25);
    return EstadoDePaso::curso(F("%lld de 4 mediciones", {entero(cuantas)}), cuantas * 0.25);
}

EstadoDePaso medicionDeImpacto(const Proyecto& p, const Paso& paso)
{
    // A set, so several readings at one machine position count once: positions 1, 1 and 2 make
    // two.
    std::set<qint64> posiciones;
    if (p.impacto)
        for (const NivelMedido& g : p.impacto->golpes)
            posiciones.insert(g.posicion);
    const auto cuantas = qint64(posiciones.size());
    if (cuantas == 0)
        return EstadoDePaso::falta(alNacer(paso, p.trabajo));
    // At least one position was found, so p.impacto holds a value here and can be dereferenced.
    // Positions alone do not finish the step; it stays at 0.6 until the record counts three.
    if (p.impacto->cuantas() < 3)
        return EstadoDePaso::curso(F("%lld posiciones · falta ruido o RT", {entero(cuantas)}), 0.6);
    return EstadoDePaso::hecho(F("%lld posiciones de máquina", {entero(cuantas)}));
}

EstadoDePaso medicionDeOficina(const Proyecto& p)
{
    if (!p.oficina || p.oficina->recorrido.empty())
        return EstadoDePaso::falta(T("falta: trazar el recorrido"));
    const auto n = qint64(p.oficina->recorrido.size());
    // Points left over from a longer path are not points of this one.
    const auto medidos = qint64(std::count_if(p.oficina->medidos.begin(), p.oficina->medidos.end(),
                                              [n](const auto& par) { return par.first >= 0 && par.first < n; }));
    if (medidos >= n)
        return EstadoDePaso::hecho(F("%lld de %lld puntos", {entero(n), entero(n)}));
    // The empty path returned earlier, so n is at least 1 and the division is defined. With six
    // points on the path and readings at indices 0, 2 and 7, two count and the fraction is about
    // 0.33.
    return EstadoDePaso::curso(F("%lld de %lld puntos", {entero(medidos), entero(n)}), double(medidos) / double(n));
}

EstadoDePaso porRecorrido(const Proyecto& p)
{
    // A path needs its source and at least two points; a single point, or points without a source,
    // still count as not traced.
    if (p.oficina && p.oficina->fuente && p.oficina->recorrido.size() >= 2)
        return EstadoDePaso::hecho(F("1 recorrido · %lld puntos", {entero(qint64(p.oficina->recorrido.size()))}));
    return EstadoDePaso::falta(T("falta: trazar el recorrido"));
}

EstadoDePaso analisisDeOficina(const Proyecto& p, const Paso& paso)
{
    const auto r = Proyectos::resultadoOficina(p);
    // A result can exist without a distraction distance; both cases read as nothing measured yet.
    if (!r || !r->rD)
        return EstadoDePaso::falta(alNacer(paso, p.trabajo));
    const QString texto = T("r_D ") + Formato::m(*r->rD, 1);
    // The limit is strict: exactly 5 m is done, anything above it warns. The comparison uses the
    // unrounded value, not the text shown.
    if (*r->rD > 5)
        return EstadoDePaso::aviso(texto + T(" · alto"));
    return EstadoDePaso::hecho(texto);
}

EstadoDePaso resultadoDeImpacto(const Proyecto& p)
{
    if (const auto r = Aislamiento::resultadoImpacto(p); r && r->lntw) {
        const qint64 v = r->lntw->valor;
        // Tested before the limit, so a preliminary rating always warns and is never judged high
        // or done, even with a good number.
        if (r->preliminar)
            return EstadoDePaso::aviso(
                F("%@ %lld dB · preliminar", {Idioma::traducir(Aislamiento::nombreDelNumero(*r)), entero(v)}));
        // Impact level is better when lower, so the warning is on the high side: 56 dB warns, 55
        // dB is done.
        if (v >= 56)
            return EstadoDePaso::aviso(F("L'nT,w %lld dB · alto", {entero(v)}));
        return EstadoDePaso::hecho(QStringLiteral("L'nT,w %1 dB").arg(v));
    }
    // Without a rating, the text tells apart no tapping measured at all from a measurement begun
    // but not enough to rate.
    if (!p.impacto || p.impacto->golpes.empty())
        return EstadoDePaso::falta(T("falta: medir el golpeteo"));
    return EstadoDePaso::falta(T("falta: terminar de medir"));
}

// Whether the airborne rating meets every requirement the user chose that can judge it
// (DnT,w for the ISO family, the field STC for the ASTM one); 45 dB when none was chosen
// or none can. With nothing chosen the whole table (alternative tiers included) is no
// verdict anyone asked for.
bool aereoCumple(const Proyecto& p, const ResultadoAereo& r)
{
    // A requirement of the person's own counts as a choice, even when none is picked from the
    // table.
    const bool elegidas = (p.requisitos && !p.requisitos->empty()) || p.requisitoPropio;
    bool juzgado = false;
    // With nothing chosen the list is empty, the loop is skipped and the 45 dB rule at the end
    // decides.
    for (const Exigencia& e : elegidas ? Proyectos::exigencias(p) : std::vector<Exigencia>{}) {
        std::optional<int> valor;
        if (e.familia == FamiliaDeNormas::iso && r.dntw)
            valor = r.dntw->valor;
        else if (e.familia == FamiliaDeNormas::astm && r.stc)
            valor = r.stc->valor;
        // A requirement for which no verdict comes back is passed over: it neither fails the
        // rating nor marks it as judged. One failed requirement is enough to fail the whole.
        if (const auto veredicto = Exigencia::cumple(e, valor, std::nullopt)) {
            if (!veredicto->cumple)
                return false;
            juzgado = true;
        }
    }
    // Reads dntw without a check, so the caller must have made sure it is present, as
    // resultadoAereo does. When nothing was judged, 45 dB passes and 44 does not.
    return juzgado || r.dntw->valor >= 45;
}

EstadoDePaso resultadoAereo(const Proyecto& p)
{
    if (const auto r = Aislamiento::resultadoAereo(p); r && r->dntw) {
        const qint64 v = r->dntw->valor;
        // A preliminary rating returns before aereoCumple is asked, so it never reads as meeting
        // or failing a requirement.
        if (r->preliminar)
            return EstadoDePaso::aviso(
                F("%@ %lld dB · preliminar", {Idioma::traducir(Aislamiento::nombreDelNumero(*r)), entero(v)}));
        if (aereoCumple(p, *r))
            return EstadoDePaso::hecho(F("DnT,w %lld dB · cumple", {entero(v)}));
        return EstadoDePaso::aviso(F("DnT,w %lld dB · no cumple", {entero(v)}));
    }
    // No rating: either nothing was measured or what there is does not suffice, and the text says
    // which.
    if (!p.aislamiento || p.aislamiento->cuantas() == 0)
        return EstadoDePaso::falta(T("falta: medir los dos recintos"));
    return EstadoDePaso::falta(T("falta: terminar de medir"));
}

EstadoDePaso porCapas(const Proyecto& p)
{
    const auto muro = Aislamiento::muroDe(p);
    // The wall may be absent or have no layers; both ask for the layers to be built.
    if (!muro || muro->capas.empty())
        return EstadoDePaso::falta(T("falta: armar las capas"));
    const auto capas = qint64(muro->capas.size());
    double masa = 0;
    // Adds up the surface mass of the layers: two of 12.5 kg/m² read as 2 layers and 25.0 kg/m².
    for (const Prediccion::Capa& c : muro->capas)
        masa += c.masaSuperficial;
    const QString cuantas = capas == 1 ? T("1 capa · ") : F("%lld capas · ", {entero(capas)});
    return EstadoDePaso::hecho(cuantas + QString::asprintf("%.1f kg/m²", masa));
}

EstadoDePaso porPrediccion(const Proyecto& p)
{
    if (const auto r = Aislamiento::resultadoPrediccion(p); r && r->rw)
        return EstadoDePaso::hecho(F("R_w %lld dB previsto", {entero(r->rw->valor)}));
    return EstadoDePaso::falta(T("falta: las capas"));
}

EstadoDePaso porSalidas(const Proyecto& p, const Paso& paso)
{
    // The quotation is looked at before the report, so a sent or draft quotation hides whether the
    // report was delivered.
    if (Proyectos::cotizacionEnviada(p))
        return EstadoDePaso::hecho(T("cotización mandada"));
    if (p.cotizacion || p.versionCotizada)
        return EstadoDePaso::curso(T("cotización · borrador"), 0.5);
    const bool prediccion = p.trabajo == Trabajo::prediccion;
    // A report counts as delivered only while there is a result; without one, the step falls back
    // to its starting text below.
    if (Proyectos::tieneResultadoPro(p)) {
        if (p.informeEntregado)
            return EstadoDePaso::hecho(prediccion ? T("ficha entregada") : T("informe entregado"));
        return EstadoDePaso::falta(prediccion ? T("falta: la ficha del muro") : T("falta: entregar el informe"));
    }
    return EstadoDePaso::falta(alNacer(paso, p.trabajo));
}

} // namespace

EstadoDePaso estado(Vista vista, const Proyecto& p, std::optional<qint64> trazando, qint64 tomasHechas,
                    const Objetivo& objetivo)
{
    // Judges by section alone, which fits room conditioning, where each step opens a section of
    // its own.
    switch (Vista::Caso(vista)) {
    case Vista::recinto: return seccionRecinto(p, trazando);
    case Vista::medicion: return seccionMedicion(p, tomasHechas, objetivo);
    case Vista::analisis: return seccionAnalisis(p);
    case Vista::diseno: return seccionDiseno(p);
    case Vista::salidas: return seccionSalidas(p);
    }
    return seccionRecinto(p, trazando);
}

EstadoDePaso estado(const Paso& paso, const Proyecto& p, std::optional<qint64> trazando, qint64 tomasHechas,
                    const Objetivo& objetivo)
{
    // Room conditioning leaves here, so the cases below need only deal with the other jobs. A new
    // key needs a case of its own, or it gets the room's state at the end.
    if (p.trabajo == Trabajo::acondicionamiento)
        return estado(paso.vista, p, trazando, tomasHechas, objetivo);
    switch (paso.clave) {
    case C::recintos: return porRecintos(p, paso);
    case C::elemento: return porElemento(p, paso);
    // Three jobs share this key, so the job kind picks the function; after the two tests only the
    // open office is left among the jobs whose lists have this step.
    case C::medicion:
        if (p.trabajo == Trabajo::aislamientoAereo)
            return medicionAerea(p);
        if (p.trabajo == Trabajo::impacto)
            return medicionDeImpacto(p, paso);
        return medicionDeOficina(p);
    case C::recorrido: return porRecorrido(p);
    case C::analisis: return analisisDeOficina(p, paso);
    case C::resultado: return p.trabajo == Trabajo::impacto ? resultadoDeImpacto(p) : resultadoAereo(p);
    case C::diseno: return seccionDiseno(p);
    case C::capas: return porCapas(p);
    case C::prediccion: return porPrediccion(p);
    case C::salidas: return porSalidas(p, paso);
    // The room step leaves the switch for the shared return below.
    case C::recinto: break;
    }
    return porRecinto(p, trazando);
}

QString alNacer(const Paso& paso, Trabajo trabajo)
{
    // Depends only on the step and the job kind, never on a project, so the text can be had before
    // there is any data. Where several jobs share a key, the wording follows the job.
    switch (paso.clave) {
    case C::recinto: return T("falta: dibujar el recinto");
    case C::recintos:
        return trabajo == Trabajo::impacto ? T("falta: arriba y abajo") : T("falta: emisor y receptor");
    case C::elemento:
        if (trabajo == Trabajo::prediccion)
            return T("falta: el muro");
        if (trabajo == Trabajo::impacto)
            return T("falta: la losa");
        return T("falta: el muro divisorio");
    case C::medicion:
        if (trabajo == Trabajo::oficinaAbierta)
            return T("falta: el recorrido");
        if (trabajo == Trabajo::impacto)
            return T("falta: la máquina arriba");
        return T("falta: planear dónde se mide");
    case C::recorrido: return T("falta: trazar el recorrido");
    case C::analisis: return trabajo == Trabajo::oficinaAbierta ? T("falta: medir el recorrido") : T("falta: las tomas");
    case C::resultado: return T("falta: medir los dos recintos");
    case C::diseno: return T("falta: sacar los hallazgos");
    case C::capas: return T("falta: armar las capas");
    case C::prediccion: return T("falta: las capas");
    case C::salidas:
        if (trabajo == Trabajo::acondicionamiento)
            return T("falta: una versión");
        if (trabajo == Trabajo::prediccion)
            return T("falta: la ficha del muro");
        return T("falta: el resultado");
    }
    return T("falta: dibujar el recinto");
}

QString medido(const Proyecto& p)
{
    switch (p.trabajo) {
    case Trabajo::acondicionamiento: {
        // Adds up the takes of all sweeps, current or not, so this total can exceed what the
        // measurement step counts.
        qint64 tomas = 0;
        for (const Barrido& b : p.barridos)
            tomas += qint64(b.tomas.size());
        return tomas > 0 ? F("%lld tomas", {entero(tomas)}) : T("sin medir");
    }
    case Trabajo::aislamientoAereo:
    case Trabajo::impacto:
    case Trabajo::oficinaAbierta:
        // Finds the job's measurement step in its list and reuses its state, so the summary and
        // the step list agree.
        for (const Paso& paso : pasos(p.trabajo))
            if (paso.clave == C::medicion) {
                // The absent tracing, the zero takes and the default target do not affect the
                // answer: the measurement functions of these three jobs read only the project and
                // the step.
                const EstadoDePaso e = estado(paso, p, std::nullopt, 0, Objetivo{});
                // Any missing state becomes the same short text, in place of the step's own hint
                // about what to do next.
                return e.caso == EstadoDePaso::Caso::falta ? T("sin medir") : e.texto;
            }
        return T("sin medir");
    case Trabajo::prediccion: return T("se calcula");
    }
    return T("sin medir");
}

} // namespace Pasos
