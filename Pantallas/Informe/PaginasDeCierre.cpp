// Quotation, ISO annex and verification act pages.

#include "Pantallas/Informe/Contenidos.h"
#include "Dominio/Pasos/Nombres.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Catalogo/TextoDeCotizacion.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Proyecto/NivelISO.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Negocio/Medicion/Plan.h"
#include "SistemaDeDiseno/Fichas.h"

#include <algorithm>
#include <cmath>

using namespace Papeleria;

namespace Contenidos {

namespace {

// An amount that is not finite prints as a dash, so a broken price never reaches the money format.
QString dinero(double cantidad, const std::optional<QString>& moneda)
{
    return std::isfinite(cantidad) ? Formato::pesos(cantidad, moneda) : QStringLiteral("—");
}

// Returns the label untranslated; `anexoISO` translates it. The empty return after the switch
// covers a value outside the listed letters.
QString rotuloDeBocina(Bocina::Letra letra)
{
    switch (letra) {
    case Bocina::Letra::a: return QStringLiteral("Izq");
    case Bocina::Letra::b: return QStringLiteral("Der");
    case Bocina::Letra::c: return QStringLiteral("Cen");
    case Bocina::Letra::ei: return QStringLiteral("EnvIzq");
    case Bocina::Letra::ed: return QStringLiteral("EnvDer");
    case Bocina::Letra::ti: return QStringLiteral("TraIzq");
    case Bocina::Letra::td: return QStringLiteral("TraDer");
    case Bocina::Letra::sub: return QStringLiteral("Sub");
    }
    return {};
}

// Reads band `i` from a list of plain or optional numbers. Past the end, unset, NaN and infinite
// all become `nullopt`, so callers handle a single kind of absence. The `if constexpr` is needed
// because a plain double cannot be dereferenced.
template <class T>
std::optional<double> en(const std::vector<T>& lista, size_t i)
{
    if (i >= lista.size())
        return std::nullopt;
    if constexpr (std::is_same_v<T, double>)
        return std::isfinite(lista[i]) ? std::optional<double>(lista[i]) : std::nullopt;
    else
        return lista[i] && std::isfinite(*lista[i]) ? lista[i] : std::nullopt;
}

} // namespace

// Without a quotation the page is just its title. Otherwise all texts and amounts are prepared
// first, because the closing block has to be measured before the last concept rows are written.
void cotizacion(Hoja& h)
{
    const auto& c = h.e.cotizacion;
    h.c.titulo(QStringLiteral("Cotización"),
               c ? std::optional<QString>(Idioma::formato(QStringLiteral("%@ · vigencia %lld días · %@"),
                                                          {c->folio, qlonglong(c->vigenciaDias), h.e.fechaParaCotizar}))
                 : std::nullopt);
    if (!c)
        return;
    const bool incluido = c->ivaIncluido.value_or(false);
    double subtotal = 0;
    std::vector<std::pair<QString, QString>> lineas;
    for (const Cotizacion::Partida& partida : c->partidas) {
        const double importe = partida.cantidad * partida.unitario;
        // One amount that is not finite carries into the subtotal and the tax, and `dinero` then
        // shows dashes there too.
        subtotal += importe;
        const QString cantidad = std::isfinite(partida.cantidad) ? Formato::numero(partida.cantidad) : QStringLiteral("—");
        lineas.emplace_back(TextoDeCotizacion::concepto(partida) + QStringLiteral(" · ") + cantidad + u' '
                                + TextoDeCotizacion::unidad(partida),
                            dinero(importe, c->moneda));
    }
    // Prices that include tax have it taken out of the sum; otherwise it is worked out on top.
    // `iva` is a fraction: at 0.16, a sum of 1160 with tax included gives 1160 - 1000 = 160, and a
    // sum of 1000 without it gives 1000 * 0.16 = 160.
    const double impuesto = incluido ? subtotal - subtotal / (1 + c->iva) : subtotal * c->iva;
    // The total comes from the quotation's own `total()`, not from the two figures above it.
    const std::vector<std::pair<QString, QString>> totales{
        {QStringLiteral("Subtotal"), dinero(subtotal, c->moneda)},
        {conValores(QStringLiteral("IVA %.0f %%"), {numero(c->iva * 100)}), dinero(impuesto, c->moneda)},
        {Idioma::formato(QStringLiteral("Total %@"), {c->moneda.value_or(Formato::moneda())}),
         dinero(c->total(), c->moneda)}};
    QString condiciones = c->porEtapas
        ? conValores(QStringLiteral("Pago por etapas: %.0f %% de anticipo, el resto contra avance de obra."),
                     {numero(c->anticipo * 100)})
        : conValores(QStringLiteral("Anticipo del %.0f %%; el resto al terminar."), {numero(c->anticipo * 100)});
    QStringList excluidas;
    // An exclusion is listed only when its flag is true; if none is, the whole sentence is left
    // out.
    for (const auto& [texto, aplica] : c->exclusiones)  // a std::map is already in text order
        if (aplica)
            excluidas << TextoDeCotizacion::exclusion(*c, texto);
    if (!excluidas.isEmpty())
        condiciones += Idioma::traducir(QStringLiteral(" No incluye: ")) + excluidas.join(QStringLiteral(", "))
                     + u'.';
    // Put together from translated pieces and the quotation's own exclusions: the note
    // passes it on as it is.
    condiciones = Idioma::hecho(condiciones);

    // The last lines, the totals, the terms and the signature are read together: they
    // never part across sheets, so a signature never stands alone on the last one.
    double altoDeTotales = 0;
    // Measured with the same texts and the same last-row flag as the rows drawn below; a
    // difference between them would make the reserved height wrong.
    for (size_t i = 0; i < totales.size(); ++i)
        altoDeTotales += h.c.altoDeFila(totales[i].first, totales[i].second, i + 1 == totales.size());
    const double cola = altoDeTotales + h.c.altoDeNota(condiciones, 10) + (h.firma ? altoDeFirma(h) : 0);
    constexpr size_t ultimas = 2;
    // Index of the first row that must stay with the closing block. Five rows give 5 - 2 = 3, so
    // rows 3 and 4 stay with it; a single row gives 0. Taking the smaller value keeps the unsigned
    // subtraction from wrapping around.
    const size_t desde = lineas.size() - std::min(ultimas, lineas.size());
    double altoDeLasUltimas = 0;
    for (size_t i = desde; i < lineas.size(); ++i)
        altoDeLasUltimas += h.c.altoDeFila(TalCual{lineas[i].first}, lineas[i].second);
    for (size_t i = 0; i < lineas.size(); ++i) {
        // The space is requested once, just before the first of these rows, for the rows and
        // everything after them.
        if (i == desde)
            h.c.reservar(altoDeLasUltimas + cola);
        h.c.fila(TalCual{lineas[i].first}, lineas[i].second);
    }
    // With no rows the loop never makes its request, so the closing block asks for its own space
    // here.
    if (lineas.empty())
        h.c.reservar(cola);
    // A smaller request for the totals alone, made right before the first of them is written.
    h.c.reservar(altoDeTotales);
    for (size_t i = 0; i < totales.size(); ++i)
        h.c.fila(totales[i].first, totales[i].second, i + 1 == totales.size());
    h.c.nota(condiciones, 10);
    if (h.firma)
        firma(h);
}

// Reports only the most recent sweep, the last in the list, with one row for each of its takes.
// Without sweeps only the title with the ISO level is written.
void anexoISO(Hoja& h)
{
    const Proyecto& p = h.e.proyecto;
    h.c.titulo(QStringLiteral("Anexo · cómo se midió"),
               Idioma::formato(QStringLiteral("ISO 3382-2 · nivel %@"),
                               {Idioma::enMedioDeFrase(Idioma::traducir(nombre(p.plan.nivel)))}));
    if (p.barridos.empty())
        return;
    for (const Toma& toma : p.barridos.back().tomas) {
        const auto validas = std::count(toma.valida.begin(), toma.valida.end(), true);
        // Smallest finite margin of the take, whether or not its band counts as valid: 12, NaN and
        // 7.5 give 7.5. It starts unset so that the first finite value is accepted whatever its
        // size.
        std::optional<double> minimo;
        for (const double m : toma.margen)
            if (std::isfinite(m) && (!minimo || m < *minimo))
                minimo = m;
        h.c.fila(Idioma::formato(QStringLiteral("Posición %lld · bocina %@"),
                                 {qlonglong(toma.posicion), Idioma::traducir(rotuloDeBocina(toma.bocina))}),
                 Idioma::formato(QStringLiteral("%lld de 8 bandas · margen mín. "), {qlonglong(validas)})
                     + Medicion::textoDeMargen(minimo.value_or(0)));
    }
}

namespace {

// Band by band judgement of the verification against the promise, using the sweep taken after the
// treatment. Empty when there is no verification.
std::vector<Tratamiento::BandaVerificada> bandasDelActa(const EntradaDelInforme& e)
{
    if (!e.verificacion)
        return {};
    return Tratamiento::bandasVerificadas(*e.verificacion, Tratamiento::barridoDespues(e.proyecto), e.promesa.bandas);
}

} // namespace

// Builds the before, measured and promised curves for `acta`. Without a verification it returns
// early with just the target and the Schroeder value, and no series.
GraficaDePapel graficaDelActa(const EntradaDelInforme& e)
{
    GraficaDePapel g;
    g.objetivo = e.objetivo;
    g.schroeder = e.schroeder;
    if (!e.verificacion)
        return g;
    const Verificacion& v = *e.verificacion;
    // The after curve holds what the rows say, a band read by its T30 included.
    const std::vector<std::optional<double>>& despues = v.medido;
    std::vector<double> medido;
    std::vector<double> prometido;
    // Every band gets an entry, NaN where there is no value, so position `i` means the same band
    // in both curves. Leaving gaps out would shift the later bands; a list that is too short is
    // filled up with NaN.
    for (size_t i = 0; i < size_t(Bandas::cuantas); ++i) {
        medido.push_back(en(despues, i).value_or(std::nan("")));
        prometido.push_back(en(v.prometido, i).value_or(std::nan("")));
    }
    g.series = {{serie(e.antes), Fichas::Papel::tinta3(), QStringLiteral("antes")},
                {medido, marca(), QStringLiteral("después, medido")},
                {promesaDibujable(prometido, e), Fichas::Papel::tinta2(), QStringLiteral("lo prometido")}};
    return g;
}

// Writes the graph, the count of bands within the promise, one row per band and the signature.
// Without a verification it stops after the title, so nothing is signed.
void acta(Hoja& h)
{
    h.c.titulo(QStringLiteral("Acta de verificación"), TalCual{Nombres::delProyecto(h.e.proyecto)});
    if (!h.e.verificacion)
        return;
    const GraficaDePapel g = graficaDelActa(h.e);
    // The callback holds `g` by reference, so it has to run while this method is still active.
    h.c.dibujo(220, [&](QPainter& pintor, QSizeF t) { g.dibujar(pintor, t); });
    h.c.espacio(bajoLaGrafica);

    const std::vector<Tratamiento::BandaVerificada> bandas = bandasDelActa(h.e);
    // Both numbers of the summary row come from the same list as the rows below, so six passing
    // bands out of eight read "6 de 8".
    const auto dentro = std::count_if(bandas.begin(), bandas.end(), [](const auto& b) { return b.dentro; });
    h.c.fila(QStringLiteral("Bandas dentro de lo prometido"),
             QString::number(dentro) + Idioma::traducir(QStringLiteral(" de ")) + QString::number(bandas.size()), true);
    // Checked against what was promised; for a room changed since, both figures are given.
    if (const std::optional<QString> otro = Tratamiento::textoDeOtroRecinto(h.e.promesa))
        h.c.nota(*otro, 10);
    for (const Tratamiento::BandaVerificada& b : bandas) {
        QString valor;
        // The order of the cases matters: an ordinary reading comes first, a T30 alone is used
        // only without one, and a band with neither is shown as not measured. The promised figure
        // appears in all three.
        if (b.medido)
            valor = conValores(QStringLiteral("%.2f s · se prometió %.2f"), {numero(b.medido), numero(b.prometido)});
        else if (b.soloT30)
            // Rejected by its T20 but not unmeasured: judged on its T30, and it says so.
            valor = conValores(QStringLiteral("T20 no válido · T30 %.2f s · se prometió %.2f"),
                               {numero(b.soloT30), numero(b.prometido)});
        else
            valor = conValores(QStringLiteral("sin medir · se prometió %.2f"), {numero(b.prometido)});
        // Added to whichever text was chosen above. `en` turns a missing or non-finite entry for
        // this band into an unset value before it is formatted.
        if (h.e.promesa.deHoy)
            valor += QStringLiteral(" · ")
                   + conValores(QStringLiteral("hoy se prometería %.2f"), {numero(en(*h.e.promesa.deHoy, size_t(b.banda)))});
        h.c.fila(Bandas::nombre(b.banda), valor);
    }
    // The act is the consultant's signed word on the result, whatever the report's option.
    firma(h);
}

} // namespace Contenidos
