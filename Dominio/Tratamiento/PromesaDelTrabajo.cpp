/*
 * Makes the reverberation promise of a version and decides which promise a job stands on: the
 * stored one if it belongs to the quoted version, else one computed now. Both paths take their
 * measured set from barridoDeLaPromesa, so the figures and the flags about their origin refer to
 * the same set. Today's promise is computed in either case, because its room and pieces are what
 * the stored one is compared with.
 */
#include "Dominio/Tratamiento/PromesaDelTrabajo.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Dominio/Tratamiento/OrigenDeSchroeder.h"
#include "Dominio/Tratamiento/Schroeder.h"

#include <algorithm>
#include <cmath>

namespace Tratamiento {

// Fields not copied keep their defaults, so changing them in the project cannot make today's room
// differ from a stored one built here.
Recinto recintoDeLaPromesa(const Recinto& recinto)
{
    Recinto r;
    r.forma = recinto.forma;
    r.vertices = recinto.vertices;
    r.alto = recinto.alto;
    r.caras = recinto.caras;
    r.aberturas = recinto.aberturas;
    return r;
}

Promesa hacerPromesa(const Proyecto& proyecto, const Version& version, const std::optional<Barrido>& enAnalisis,
                     bool noPrometerBajoSchroeder, const QDateTime& ahora)
{
    const std::optional<Barrido> antes = barridoDeLaPromesa(proyecto, enAnalisis);
    Promesa p;
    p.version = version.id;
    p.fecha = ahora;
    p.prometido = prometido(antes, proyecto.recinto(), version.piezas);
    // Kept in the document, which holds no figure that is not a number.
    for (double& t : p.prometido)
        if (!std::isfinite(t))
            t = 0;
    const double hz = schroederMedido(proyecto, antes);
    p.schroeder = std::isfinite(hz) ? hz : 0;
    // A limit of 0 counts every band, which is also the outcome when the Schroeder frequency is
    // not finite.
    p.desde = noPrometerBajoSchroeder ? p.schroeder : 0;
    p.recinto = recintoDeLaPromesa(proyecto.recinto());
    p.piezas = version.piezas;
    return p;
}

PromesaDelTrabajo promesaDelTrabajo(const Proyecto& proyecto, const std::optional<Version>& cotizada,
                                    const std::optional<Barrido>& enAnalisis, bool noPrometerBajoSchroeder)
{
    PromesaDelTrabajo t;
    const std::optional<Barrido> antes = barridoDeLaPromesa(proyecto, enAnalisis);
    t.schroederEstimado = schroederEsEstimado(proyecto, antes);
    t.schroederDeOtroBarrido = schroederDeOtroBarrido(proyecto, antes);
    // Without a quoted version an empty one stands in: its frequency and limit are still used, but
    // its times are not kept. The date is left null because this promise is only read here.
    const Promesa ahora = hacerPromesa(proyecto, cotizada.value_or(Version{}), enAnalisis, noPrometerBajoSchroeder, {});
    t.schroeder = ahora.schroeder;
    t.desde = ahora.desde;
    if (cotizada)
        t.prometido = ahora.prometido;
    // A promise stored for another version is ignored. A matching one replaces times, frequency
    // and limit together, so later measurements or settings do not move what was quoted.
    if (cotizada && proyecto.promesa && proyecto.promesa->version == cotizada->id) {
        const Promesa& guardada = *proyecto.promesa;
        t.cotizada = true;
        t.prometido = guardada.prometido;
        t.schroeder = guardada.schroeder;
        t.desde = guardada.desde;
        t.otroRecinto = guardada.recinto != ahora.recinto;
        t.otrasPiezas = guardada.piezas != ahora.piezas;
        if (t.paraOtroRecinto())
            t.deHoy = ahora.prometido;
    }
    // Must follow the block above, so that the bands obey the quoted limit and not today's.
    t.bandas = bandasQueCuentan(t.desde);
    return t;
}

// The case with both changes is tested first; otherwise the room's text would hide that the pieces
// changed too.
std::optional<QString> textoDeOtroRecinto(const PromesaDelTrabajo& promesa)
{
    // Translated once: a label that translates it again finds it done.
    if (promesa.otroRecinto && promesa.otrasPiezas)
        return Idioma::hecho(Idioma::traducir(
            QStringLiteral("Se prometió para otro recinto: el recinto y las piezas cambiaron después de cotizar.")));
    if (promesa.otroRecinto)
        return Idioma::hecho(
            Idioma::traducir(QStringLiteral("Se prometió para otro recinto: el recinto cambió después de cotizar.")));
    if (promesa.otrasPiezas)
        return Idioma::hecho(
            Idioma::traducir(QStringLiteral("Se prometió para otro recinto: las piezas cambiaron después de cotizar.")));
    return std::nullopt;
}

} // namespace Tratamiento
