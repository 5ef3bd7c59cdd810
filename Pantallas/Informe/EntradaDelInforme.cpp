/*
 * Builds the input of the report pages from a project and the settings, so that the pages find
 * sweeps, promise, quotation and verification already worked out. The analysed sweep and the
 * version to quote are settled first, from the caller's choice or else from the project, and the
 * later values derive from them. That order matters: the promise needs both, the quotation needs
 * the version, and the verification needs the promise and the target's tolerance.
 */
#include "Pantallas/Informe/EntradaDelInforme.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Dominio/Tratamiento/Resultado.h"

#include <algorithm>

namespace {

std::optional<Version> versionQueSeCotiza(const Proyecto& p)
{
    if (p.versiones.empty())
        return std::nullopt;
    // An id that no longer matches a version falls through to the last one in the list, as if none
    // had been marked.
    if (p.versionCotizada)
        for (const Version& v : p.versiones)
            if (v.id == *p.versionCotizada)
                return v;
    return p.versiones.back();
}

std::optional<Cotizacion> cotizacionDe(const Proyecto& p, const std::optional<Version>& v, const Ajustes::Datos& a,
                                       const QDateTime& hoy)
{
    // The saved quotation counts only if it was made for this very version; otherwise one is
    // worked out from the pieces and the settings, and a version without pieces gets none.
    if (p.cotizacion && v && p.cotizacion->version == v->id)
        return p.cotizacion;
    if (!v || v->piezas.empty())
        return std::nullopt;
    // The folio the study model would give it: prefix, year, number of at least three digits.
    const QString folio = QString::asprintf("%s-%d-%03lld", qUtf8Printable(a.prefijoDeFolio), hoy.date().year(),
                                            static_cast<long long>(a.siguienteFolio));
    return Cotizacion::desde(*v, folio, a.margen, a.manoDeObraPorDia, a.anticipo, a.vigenciaDias, a.iva,
                             a.ivaIncluido, a.exclusionesPorOmision);
}

std::optional<Barrido> ultimoVigente(const Proyecto& p)
{
    // Walks backwards, so among several valid sweeps the last in the list wins.
    for (auto it = p.barridos.rbegin(); it != p.barridos.rend(); ++it)
        if (it->vigente)
            return *it;
    return std::nullopt;
}

// The measured reverberation a promise stands on (a band's T30 where it has no valid T20).
std::optional<MediasPorBanda> tiemposDe(const std::optional<Tratamiento::Resultado>& resultado)
{
    return resultado ? std::optional<MediasPorBanda>(resultado->tiempo) : std::nullopt;
}

} // namespace

EntradaDelInforme EntradaDelInforme::desde(const Proyecto& proyecto, const Ajustes::Datos& ajustes,
                                           const QDateTime& hoy)
{
    return desde(proyecto, ajustes, Eleccion{}, hoy);
}

EntradaDelInforme EntradaDelInforme::desde(const Proyecto& proyecto, const Ajustes::Datos& ajustes,
                                           const Eleccion& eleccion, const QDateTime& hoy)
{
    EntradaDelInforme e;
    e.proyecto = proyecto;
    e.ajustes = ajustes;
    e.hoy = hoy;
    e.objetivo = Proyectos::objetivo(proyecto, ajustes.objetivos, ajustes.ajustarAlVolumen);
    // A chosen id that is not among the project's sweeps leaves this empty, which leads to the
    // same fallback as making no choice.
    std::optional<Barrido> analizado;
    if (eleccion.barrido)
        for (const Barrido& b : proyecto.barridos)
            if (b.id == *eleccion.barrido)
                analizado = b;
    if (!analizado)
        analizado = ultimoVigente(proyecto);
    e.barridoDeHoy = Tratamiento::barridoDeLaPromesa(proyecto, analizado);
    // Without a result `medido` stays empty and `medidoConT30` keeps its default.
    const std::optional<Tratamiento::Resultado> deHoy = Tratamiento::resultado(e.barridoDeHoy);
    e.medido = tiemposDe(deHoy);
    if (deHoy)
        e.medidoConT30 = deHoy->conT30;

    e.versionACotizar = eleccion.versionACotizar ? eleccion.versionACotizar : versionQueSeCotiza(proyecto);
    // The promise the study model reads: the report's proposal and act show no other.
    e.promesa = Tratamiento::promesaDelTrabajo(proyecto, e.versionACotizar, analizado, ajustes.noPrometerBajoSchroeder);
    e.schroeder = e.promesa.schroeder;
    e.prediccion = e.promesa.prometido;
    // Uses the version settled above, so the quotation and the promise speak of the same proposal.
    e.cotizacion = cotizacionDe(proyecto, e.versionACotizar, ajustes, hoy);

    const std::optional<Barrido> antes = Tratamiento::barridoAntes(proyecto);
    const std::optional<Tratamiento::Resultado> resultadoAntes = Tratamiento::resultado(antes);
    e.antes = tiemposDe(resultadoAntes);
    // Compared with the promise just computed, not with one worked out separately, so the act and
    // the proposal share the same figures.
    e.verificacion = Tratamiento::verificacionActual(proyecto, e.promesa.prometido, e.objetivo.tolerancia);

    e.resultadoOficina = Proyectos::resultadoOficina(proyecto);
    e.exigencias = Proyectos::exigencias(proyecto);
    e.fechaParaCotizar = Catalogo::fechaParaCotizar();
    e.catalogo = Catalogo::fabrica();
    return e;
}

// Pieces refer to materials by key, and a key may have left the catalogue. The key itself is then
// shown in a translated notice, so the row still says which material it meant.
QString nombreEnElCatalogo(const std::vector<Material>& catalogo, const QString& clave)
{
    for (const Material& m : catalogo)
        if (m.id == clave)
            return Catalogo::nombreMostrado(m);
    return Idioma::formato(QStringLiteral("«%@» · ya no está en el catálogo"), {clave});
}

DatosDeMarca EntradaDelInforme::marca() const
{
    DatosDeMarca d;
    d.marcaNombre = ajustes.marcaNombre;
    d.marcaContacto = ajustes.marcaContacto;
    d.marcaFirma = ajustes.marcaFirma;
    d.marcaCedula = ajustes.marcaCedula;
    d.marcaLogo = ajustes.marcaLogo;
    // Takes the notice through its accessor, while the neighbouring fields are copied as they are
    // stored.
    d.avisoLegal = ajustes.avisoLegalMostrado();
    d.hechoConQuilvano = ajustes.hechoConQuilvano;
    return d;
}
