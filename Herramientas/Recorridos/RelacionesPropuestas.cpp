// Proposals and their quotation: a new name keeps the proposal's number, the quotation
// follows its proposal and notices when the proposal changes.

#include "Herramientas/Recorridos/RelacionesFases.h"

#include "Dominio/Catalogo/Cotizacion.h"
#include "Herramientas/EditarActivo.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <algorithm>

namespace Recorridos::Relaciones {

namespace {

// None means that no quotation is stored, which is different from a stored one whose folio happens
// to be empty.
std::optional<QString> folioGuardado(const EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    if (!p || !p->cotizacion)
        return std::nullopt;
    return p->cotizacion->folio;
}

// Compares ids, not names, because renombrarVersion has already changed the first proposal's name.
// With no proposal to quote, the answer is false.
bool cotizaA(const EstudioFacade& estudio, const QUuid& version)
{
    const std::optional<Version> aCotizar = estudio.versionACotizar();
    return aCotizar && aCotizar->id == version;
}

} // namespace

// Renames the first proposal twice, once with a real name and once with blanks. The first new name
// stays in the sample for the later phases.
void renombrarVersion(Corrida& corrida, EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    if (!p || p->versiones.empty())
        return;
    // A copy, so the id and the original name remain available after the project changes.
    const Version v = p->versiones.front();
    // The "vN" a proposal is known by, which no new name may change.
    const QString numero = v.nombre.section(QStringLiteral(" · "), 0, 0);
    // Fetches the project at each call, so it gives the name after the latest rename. An empty
    // string stands for a project or proposal that is no longer there.
    const auto primerNombre = [&estudio] {
        const Proyecto* q = estudio.proyecto();
        return q && !q->versiones.empty() ? q->versiones.front().nombre : QString();
    };

    // If the proposal was known by "v1", the result must be "v1 · con nube": number kept, outer
    // blanks gone.
    estudio.renombrarVersion(v.id, QStringLiteral("  con nube  "));
    const QString n = primerNombre();
    corrida.comprobar(QStringLiteral("renombrar una versión conserva su vN"),
                      n.startsWith(QLatin1Char('v')) && n == numero + QStringLiteral(" · con nube"), n);

    // Compared with the name just given, not with the original, so the refusal must leave the
    // previous rename untouched.
    estudio.renombrarVersion(v.id, QStringLiteral("   "));
    corrida.comprobar(QStringLiteral("un nombre vacío no la renombra"), primerNombre() == n);
}

// Takes one quotation through its life: opened, stored by an edit, outdated by a change in its
// proposal, redone, and dropped when another proposal is quoted. Each step starts from the state
// left by the one before, so their order cannot change.
void cotizacionDeLaVersion(Corrida& corrida, EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    if (!p || p->versiones.empty() || p->versiones.front().piezas.empty()) {
        corrida.comprobar(QStringLiteral("el ejemplo trae versiones con piezas"), false);
        return;
    }
    const Version v = p->versiones.front();

    estudio.cotizar(v.id);
    corrida.comprobar(QStringLiteral("cotizar lleva a Salidas con esa versión"),
                      Vista::Caso(estudio.vista()) == Vista::salidas && cotizaA(estudio, v.id));

    // Editing is what must store the quotation in the project; the steps below need it there.
    estudio.cambiarCotizacion([](Cotizacion& c) { c.margen = 0.33; });
    p = estudio.proyecto();
    corrida.comprobar(QStringLiteral("tocar la cotización la guarda en el proyecto"),
                      p && p->cotizacion && p->cotizacion->version == v.id);
    corrida.comprobar(QStringLiteral("recién guardada no está desfasada"), !estudio.cotizacionDesfasada());

    // Finds the proposal by id inside the project being edited, since v is just a copy, and takes
    // out its last piece. The quotation itself is not touched, so the two stop agreeing.
    Herramientas::editarActivo(estudio, [&v](Proyecto& q) {
        const auto version = std::find_if(q.versiones.begin(), q.versiones.end(),
                                          [&v](const Version& x) { return x.id == v.id; });
        // pop_back() on an empty vector is undefined, so both the proposal and its pieces are
        // tested first.
        if (version != q.versiones.end() && !version->piezas.empty())
            version->piezas.pop_back();
    });
    corrida.comprobar(QStringLiteral("quitar una pieza la desfasa"), estudio.cotizacionDesfasada());

    // The quotation was stored above: one that went missing is a fault, not a match.
    const std::optional<QString> folio = folioGuardado(estudio);
    estudio.rehacerCotizacion();
    const std::optional<QString> rehecho = folioGuardado(estudio);
    // Two missing folios would compare equal, which is why rehecho is required to hold a value
    // before the comparison counts.
    corrida.comprobar(QStringLiteral("rehacerla la cuadra con el mismo folio"),
                      rehecho && !estudio.cotizacionDesfasada() && rehecho == folio,
                      rehecho ? QString() : QStringLiteral("sin cotización guardada"));

    // Quoting another proposal needs a second one; with fewer than two, the phase ends here
    // without that check.
    p = estudio.proyecto();
    if (!p || p->versiones.size() < 2)
        return;
    const Version w = p->versiones[1];
    estudio.cotizar(w.id);
    p = estudio.proyecto();
    // The old quotation must be gone from the project while the proposal to quote is already the
    // new one.
    corrida.comprobar(QStringLiteral("cotizar otra versión suelta la cotización vieja"),
                      p && !p->cotizacion && cotizaA(estudio, w.id));
}

// Needs no project: it makes up a proposal with a single panel whose material key is expected to
// be absent from the catalogue, and builds its quotation directly.
void materialBorradoEnLaCotizacion(Corrida& corrida)
{
    const Pieza pieza{.tipo = Pieza::Tipo::panel, .material = QStringLiteral("no-existe"), .cara = QString(),
                      .posicion = 0, .ancho = 1.0, .alto = 1.0, .espesorMM = 50, .camaraMM = 0,
                      .centro = std::nullopt, .elevacion = std::nullopt};
    Version version;
    version.nombre = QStringLiteral("v9");
    version.piezas = {pieza};

    const Cotizacion cotizacion = Cotizacion::desde(version, QStringLiteral("X"), 0.3, 0, 50, 15, 0.16, false, {});
    // The line for a piece is looked up by the material's key, here the one that does not exist.
    const auto partida = std::find_if(cotizacion.partidas.begin(), cotizacion.partidas.end(),
                                      [](const Cotizacion::Partida& x) { return x.id == QStringLiteral("no-existe"); });
    // Guards the two uses of partida below, because an iterator at the end must not be
    // dereferenced.
    const bool hay = partida != cotizacion.partidas.end();
    corrida.comprobar(QStringLiteral("un material borrado sale en la cotización en $0 y con aviso"),
                      hay && partida->unitario == 0 && partida->concepto.contains(QStringLiteral("ya no está")),
                      hay ? partida->concepto : QStringLiteral("—"));
}

} // namespace Recorridos::Relaciones
