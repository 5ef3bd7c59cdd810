// What a proposal promises while it is designed (reverberation, bands in target,
// coverage, cost), the coverage brake, and the design view's status-bar row. Everything
// is derived on every read; nothing here is cached.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Imprimir.h"
#include "Dominio/Tratamiento/BandasDelObjetivo.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/Cifras.h"

namespace {

// Works out what a treatment proposal achieves from the project, the pieces of a version and the
// measurement its promise rests on. The predicted times feed the count of bands within target, and
// the treated share feeds the coverage brake; lecturasDelDiseno() gathers both with the cost into
// the status row. Most reads accept that there is no project or no version and give an empty or
// zero result. Only seguirDeTodosModos() and aflojarObjetivo() change state: one silences the
// brake for a version, the other sets the project's own target.
const std::vector<std::optional<double>> sinMedir(Tratamiento::bandasDelResultado);

std::vector<Pieza> piezasDe(const std::optional<Version>& version)
{
    // No version counts as no pieces, so coverage and cost can be asked for before any proposal
    // exists.
    return version ? version->piezas : std::vector<Pieza>{};
}

// The name's tag, before its first " · ".
QString etiquetaDeVersion(const QString& nombre)
{
    // Only the first separator cuts: "B · madera · final" gives "B", and a name without one comes
    // back whole.
    const qsizetype corte = nombre.indexOf(QStringLiteral(" · "));
    return corte < 0 ? nombre : nombre.left(corte);
}

} // namespace

Objetivo EstudioFacade::objetivoDe(const Proyecto& p)
{
    // The target depends on the volume of the room, so it is asked for again on each call and
    // follows changes to the room.
    return Ajustes::compartidos().objetivo(p, Acustica::volumen(p.recinto()));
}

Objetivo EstudioFacade::objetivoDelProyecto() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    return objetivoDe(*p);
}

std::optional<EstudioFacade::Resultado> EstudioFacade::medidoDeLaPromesa() const
{
    const Proyecto* p = proyecto();
    return p ? resultado(Tratamiento::barridoDeLaPromesa(*p, barridoEnAnalisis())) : std::nullopt;
}

std::vector<double> EstudioFacade::prediccion() const
{
    if (!proyecto())
        return {};
    // Only the pieces matter to the calculation, so a bare version carries them and both overloads
    // share one path. With no active version, the prediction is for the room without proposed
    // pieces.
    Version activa;
    activa.piezas = piezasDe(versionActiva());
    return prediccion(activa);
}

std::vector<double> EstudioFacade::prediccion(const Version& version) const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    const auto medicion = medidoDeLaPromesa();
    // With no measured result, sinMedir takes the place of the times and the prediction still runs
    // on the room and the pieces.
    return Acustica::prediccion(medicion ? medicion->tiempo : sinMedir, p->recinto(), version.piezas);
}

int EstudioFacade::bandasDentro(const std::vector<double>& tiempos) const
{
    if (!proyecto())
        return 0;
    return int(Tratamiento::contarBandas(tiempos, objetivoDelProyecto(), proyecto()->plan.nivel, Cifras::schroederQueCuenta(*this))
                   .dentro);
}

EstudioFacade::Cobertura EstudioFacade::cobertura(const std::optional<Version>& version) const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    return Tratamiento::cobertura(p->recinto(), piezasDe(version));
}

bool EstudioFacade::coberturaCerca() const
{
    return Tratamiento::coberturaCerca(cobertura(versionActiva()));
}

double EstudioFacade::costo(const std::optional<Version>& version) const
{
    // Needs no project: the pieces and the catalogue's materials are enough.
    return Tratamiento::costo(piezasDe(version), Acustica::materialDelCatalogo);
}

std::optional<FrenoDeCobertura> EstudioFacade::freno() const
{
    const Proyecto* p = proyecto();
    // The brake belongs to acondicionamiento alone, and the room is read further down, so a
    // project without rooms must leave here.
    if (!p || p->trabajo != Trabajo::acondicionamiento || p->recintos.empty())
        return std::nullopt;
    Tratamiento::EntradaDelFreno entrada;
    // Without a measurement, medido keeps its initial value and the brake is still worked out.
    if (const auto medicion = medidoDeLaPromesa())
        entrada.medido = medicion->tiempo;
    entrada.objetivo = objetivoDelProyecto().t;
    entrada.actual = cobertura(versionActiva()).absorcion;
    entrada.materialDePieza = materialDePieza_;
    return Tratamiento::freno(p->recinto(), entrada, Acustica::materialDelCatalogo);
}

std::optional<FrenoDeCobertura> EstudioFacade::frenoQueSeEnsena() const
{
    const std::optional<Version> activa = versionActiva();
    // Ignoring is kept by version id, so switching to another version can show the brake again.
    // freno() itself does not look at this list.
    if (activa && frenoIgnorado_.count(activa->id))
        return std::nullopt;
    return freno();
}

void EstudioFacade::seguirDeTodosModos()
{
    const std::optional<Version> activa = versionActiva();
    if (!activa)
        return;
    // Changes a copy and hands it to the setter, so that the member is not altered behind its
    // back. Ignoring the same version twice leaves one entry.
    std::set<QUuid> ignorados = frenoIgnorado_;
    ignorados.insert(activa->id);
    ponerFrenoIgnorado(std::move(ignorados));
}

void EstudioFacade::aflojarObjetivo(double segundos)
{
    // A target that is not a positive time could never be saved or met.
    if (!std::isfinite(segundos) || !(segundos > 0))
        return;
    editar([&](Proyecto& p) { p.objetivoPropio = segundos; });
}

std::vector<Lectura> EstudioFacade::lecturasDelDiseno() const
{
    using Estado = Lectura::Estado;
    // Worked out once and passed on, so the count of bands rests on this same prediction.
    const std::vector<double> prevista = prediccion();
    const qint64 dentro = bandasDentro(prevista);
    const qint64 contadas = Cifras::bandasQueCuentan(*this);
    const std::optional<Version> activa = versionActiva();
    const double tratada = cobertura(activa).absorcion;
    const QString cual = activa ? etiquetaDeVersion(activa->nombre) : Idioma::traducir(QStringLiteral("sin versión"));
    return {
        {QStringLiteral("Bandas dentro del objetivo"), QString::number(dentro),
         Idioma::formato(QStringLiteral("de %lld"), {contadas}),
         dentro == contadas ? Estado::bien(QStringLiteral("LISTO")) : Estado::aviso(QStringLiteral("FALTA"))},
        {QStringLiteral("Superficie tratada"), QString::asprintf("%.0f %%", 100 * tratada),
         Idioma::imprimir(QStringLiteral("tope %.0f %%"), 100 * Tratamiento::coberturaSana),
         Estado::progreso(tratada / Tratamiento::coberturaSana)},
        {QStringLiteral("Costo de la propuesta"), Formato::pesos(costo(activa)),
         Idioma::formato(QStringLiteral("%@ · %@"), {cual, Formato::moneda()}), Estado::ninguno()},
    };
}
