/*
 * Derives shared figures from the study model, computing them afresh on each call except for the
 * report's sheet count. That count lives in a Hojas object owned by the model, which
 * ponerContadorDeHojas installs and hojasDelInforme reuses while a hash of its inputs stays the
 * same. Most of the other functions pass the model's project, sweeps or promise to the Tratamiento
 * helpers and give a fixed answer when there is no project or verification.
 */
#include "Negocio/Estudio/Cifras.h"
#include "Dominio/Tratamiento/OrigenDeSchroeder.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Objetivos.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Tratamiento/BandasDelObjetivo.h"
#include "Dominio/Tratamiento/Schroeder.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <cmath>

namespace Cifras {

namespace {

// The count the report pages supply, held by the model it counts for, with the last
// count and what it was counted from: laying the report out is not free.
class Hojas : public QObject {
public:
    Hojas(EstudioFacade& modelo, ContadorDeHojas c) : QObject(&modelo), contador(std::move(c))
    {
        // The settings are not hashed; this counter stands for them in the key of the stored
        // count, so each change signal makes the next call count again.
        connect(&Ajustes::compartidos(), &Ajustes::cambio, this, [this] { ++cambiosDeAjustes; });
    }
    ContadorDeHojas contador;
    quint64 cambiosDeAjustes = 0;
    // The key the count was made from, then the count itself; empty until the first count.
    std::optional<std::pair<size_t, qint64>> contadas;
};

Hojas* hojasDe(const EstudioFacade& modelo)
{
    // Hojas declares no Q_OBJECT and so has no meta-object of its own for findChild to match;
    // dynamic_cast tells it from the other children.
    for (QObject* hijo : modelo.children())
        if (auto* h = dynamic_cast<Hojas*>(hijo))
            return h;
    return nullptr;
}

} // namespace

bool schroederEsEstimado(const EstudioFacade& modelo)
{
    const Proyecto* p = modelo.proyecto();
    // Without a project nothing has been measured, so the figure passes for an estimate.
    return !p || Tratamiento::schroederEsEstimado(*p, modelo.barridoEnAnalisis());
}

bool schroederDeOtroBarrido(const EstudioFacade& modelo)
{
    const Proyecto* p = modelo.proyecto();
    return p && Tratamiento::schroederDeOtroBarrido(*p, modelo.barridoEnAnalisis());
}

QString rotuloDeSchroeder(double hz, bool estimado, bool deOtroBarrido)
{
    // An estimate takes precedence: when both flags are set, the label says "estimada".
    const QString formato = estimado        ? QStringLiteral("Schroeder %lld Hz · estimada")
                            : deOtroBarrido ? QStringLiteral("Schroeder %lld Hz · medida en otro barrido")
                                            : QStringLiteral("Schroeder %lld Hz · medida");
    return Idioma::formato(formato, {Tratamiento::schroederEnHercios(hz)});
}

QString rotuloDeSchroeder(const EstudioFacade& modelo)
{
    return rotuloDeSchroeder(modelo.schroederMedido(), schroederEsEstimado(modelo), schroederDeOtroBarrido(modelo));
}

void ponerContadorDeHojas(EstudioFacade& modelo, ContadorDeHojas contador)
{
    // The old holder goes first, so that hojasDe finds a single one, and the stored count goes
    // with the counter that produced it. The model owns the new holder as its parent.
    delete hojasDe(modelo);
    new Hojas(modelo, std::move(contador));
}

qint64 hojasDelInforme(const EstudioFacade& modelo)
{
    const Proyecto* p = modelo.proyecto();
    const QStringList nombres = modelo.paginasDelInforme();
    Hojas* h = hojasDe(modelo);
    if (!p || !h || !h->contador)
        return nombres.size();
    // What the pages are drawn from: the project with the quotation on offer, the page
    // list, the options, the settings and the language.
    Proyecto copia = *p;
    // The quotation goes into a copy, so that hashing and counting both see it while the model's
    // project stays as it is.
    if (const std::optional<Cotizacion> c = modelo.cotizacion())
        copia.cotizacion = *c;
    // Whatever the counter reads must also enter this key: an input missing here could change and
    // the old count would still be returned.
    size_t clave = qHash(copia);
    const auto& abierto = modelo.barridoAbierto();
    clave = qHashMulti(clave, nombres, abierto ? abierto->toString() : QString(), h->cambiosDeAjustes,
                       Idioma::locale().name());
    // The options join the key only in this state; at other times a change in them leaves the
    // stored count valid.
    if (modelo.mostrandoExportar()) {
        const auto& o = modelo.opcionesDelInforme();
        clave = qHashMulti(clave, o.paraQuien, o.anexo, o.firma, o.papel);
    }
    if (const std::optional<Version> v = modelo.versionACotizar())
        clave = qHashMulti(clave, v->id);
    // Only the latest key is kept, so going back to an earlier state counts again.
    if (!h->contadas || h->contadas->first != clave)
        h->contadas = std::pair(clave, h->contador(modelo, copia));
    return h->contadas->second;
}

double schroederQueCuenta(const EstudioFacade& modelo)
{
    if (modelo.vista() != Vista::analisis)
        return modelo.promesa().desde;
    // With the setting off, a limit of 0 Hz leaves no band below it.
    return Ajustes::compartidos().d().noPrometerBajoSchroeder ? modelo.schroederMedido() : 0;
}

std::vector<int> bandasDeLaVerificacion(const EstudioFacade& modelo)
{
    return modelo.promesa().bandas;
}

std::vector<Tratamiento::BandaVerificada> bandasVerificadas(const EstudioFacade& modelo)
{
    const std::optional<Verificacion> v = modelo.verificacionActual();
    return v ? Tratamiento::bandasVerificadas(*v, modelo.barridoDespues(), bandasDeLaVerificacion(modelo))
             : std::vector<Tratamiento::BandaVerificada>{};
}

QString textoDeReverberacion(const Tratamiento::Titular& titular)
{
    if (!titular.segundos)
        return QStringLiteral("—");
    // A time of 0.294 with conT30 set reads "0.29 s · T30".
    const QString segundos = QString::asprintf("%.2f s", *titular.segundos);
    return titular.conT30 ? segundos + QStringLiteral(" · T30") : segundos;
}

std::optional<QString> porQueNoHayActa(const EstudioFacade& modelo)
{
    // No project also gives no reason, so an empty answer alone does not mean that an act can be
    // written.
    if (!modelo.proyecto())
        return std::nullopt;
    if (!modelo.barridoDespues())
        return Idioma::traducir(QStringLiteral("No hay medición después de instalar: el acta lleva esa curva y sin ella "
                                               "no se escribe."));
    if (!modelo.verificacionActual())
        return Idioma::traducir(QStringLiteral("La medición después de instalar no tiene tomas: el acta lleva esa curva "
                                               "y sin ella no se escribe."));
    return std::nullopt;
}

qint64 bandasQueCuentan(const EstudioFacade& modelo)
{
    // Which bands count does not depend on the target: any will do.
    const Proyecto* p = modelo.proyecto();
    // Only `cuentan` is read from the result, so the empty list of times does no harm.
    return p ? Tratamiento::contarBandas(std::vector<double>{}, Objetivo{}, p->plan.nivel, schroederQueCuenta(modelo)).cuentan
             : 0;
}

bool objetivoAjustado(const Proyecto& proyecto)
{
    return objetivoAjustado(proyecto, Ajustes::compartidos().d());
}

bool objetivoAjustado(const Proyecto& proyecto, const Ajustes::Datos& ajustes)
{
    // A target set by the project itself is not stretched, and with the setting off there is no
    // stretching to report.
    if (proyecto.objetivoPropio || !ajustes.ajustarAlVolumen)
        return false;
    const double volumen = Acustica::volumen(proyecto.recinto());
    // The same row is read twice, plain and then stretched; a volume of zero or less is passed as
    // none. A plain 0.40 against a stretched 0.404 gives false, against 0.41 true.
    const Objetivo fila = Objetivos::para(Json::textoDeCaso(proyecto.uso), ajustes.objetivos, false, std::nullopt);
    const Objetivo ajustado = Objetivos::para(Json::textoDeCaso(proyecto.uso), ajustes.objetivos, true,
                                              volumen > 0 ? std::optional(volumen) : std::nullopt);
    // Below half of the hundredth a screen shows, the two read the same: nothing to say.
    return std::fabs(ajustado.t - fila.t) >= 0.005;
}

} // namespace Cifras
