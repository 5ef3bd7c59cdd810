// The quotation of the quoted proposal: shown fresh until its first edit stores it and
// consumes its folio; currency conversion, drift from the proposal, rebuild, sent mark.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/RangoDeCotizacion.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Rango.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/UnaLinea.h"

#include <QDate>

namespace {

// Converted and rescaled prices come out as whole units: 54.5 gives 55 and -54.5 gives -55. What
// is rounded off here cannot be recovered from the price alone, which is why convertir keeps each
// line's base price apart.
double redondear(double x)
{
    return std::round(x);  // halves away from zero
}

// The key reads from the catalogue currency to the quoted one, so with MXN as catalogue it is
// MXN→USD. cambiarTipoDeCambio writes under this key and cambiarMonedaDeCotizacion looks it up, so
// both have to build it here.
QString llaveDeCambio(const QString& moneda)
{
    return Formato::moneda() + QStringLiteral("→") + moneda;
}

// Re-prices every line from its catalogue price at rate `tipo`; a rate that is not
// positive changes nothing.
void convertir(Cotizacion& c, const QString& moneda, double tipo)
{
    // Written as a negation so that NaN, for which every comparison is false, is turned away
    // together with zero and negative rates.
    if (!(tipo > 0))
        return;
    // Read before the loop and before c.tipoDeCambio is overwritten below: lines without a base
    // are still priced at this earlier rate. An absent rate counts as 1.
    const double anterior = c.tipoDeCambio.value_or(1);
    for (Cotizacion::Partida& partida : c.partidas) {
        // A line with a base is priced from it again, so going back and forth adds no rounding
        // error. One without a base gets it by undoing the old rate: a price of 55 at 0.055 gives
        // a base of 1000, and a later return to rate 1 gives 1000 again.
        const double base = partida.base ? *partida.base : partida.unitario / anterior;
        // An earlier rate of zero makes the division infinite or NaN; such a line keeps its price
        // instead of storing a figure that is not a number.
        if (!std::isfinite(base))
            continue;
        partida.base = base;
        partida.unitario = redondear(tipo * base);
    }
    c.moneda = moneda;
    c.tipoDeCambio = tipo;
}

// A new quotation takes its concepts, folio and exclusions from the settings and the
// catalogue, whose texts have no cap of their own: each is cut short to a line of the
// project's document, which would refuse it.
Cotizacion textosAcortados(Cotizacion c)
{
    for (Cotizacion::Partida& partida : c.partidas) {
        partida.concepto = Archivo::acortado(partida.concepto);
        partida.unidad = Archivo::acortado(partida.unidad);
    }
    c.folio = Archivo::acortado(c.folio);
    // The texts are the keys of the map, so shortening them means building a new one. Two texts
    // that shorten to the same line become one entry, with the value of the later in key order.
    std::map<QString, bool> exclusiones;
    for (const auto& [texto, incluida] : c.exclusiones)
        exclusiones[Archivo::acortado(texto)] = incluida;
    c.exclusiones = std::move(exclusiones);
    return c;
}

Aviso avisoBien(const QString& titulo, const QString& cuerpo)
{
    Aviso aviso;
    aviso.tono = Aviso::Tono::bien;
    aviso.titulo = titulo;
    aviso.cuerpo = cuerpo;
    return aviso;
}

} // namespace

// Picks the version to quote: the one the project names in versionCotizada, else the one its
// stored quotation was made for, else the active one. An id that no longer matches any version
// also falls back to the active one. The result is a copy, so it stays valid after the project is
// edited.
std::optional<Version> EstudioFacade::versionACotizar() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return std::nullopt;
    std::optional<QUuid> citada = p->versionCotizada;
    if (!citada && p->cotizacion)
        citada = p->cotizacion->version;
    if (citada) {
        for (const Version& v : p->versiones)
            if (v.id == *citada)
                return v;
    }
    return versionActiva();
}

// Builds the next folio without consuming it: prefix COT and counter 7 give COT, the current year
// and 007, joined by hyphens. The counter is padded to three digits and not cut, so 1234 appears
// whole. Until the counter is advanced, each call in the same year returns the same folio.
QString EstudioFacade::folioNuevo() const
{
    const auto& d = Ajustes::compartidos().d();
    return QString::asprintf("%s-%d-%03lld", qUtf8Printable(d.prefijoDeFolio), QDate::currentDate().year(),
                             static_cast<long long>(d.siguienteFolio));
}

// Returns the stored quotation when it belongs to the version being quoted; otherwise builds one
// from that version and the current settings. The built one is not stored here, so it follows
// changes in the settings until cambiarCotizacion or an export stores it.
std::optional<Cotizacion> EstudioFacade::cotizacion() const
{
    const Proyecto* p = proyecto();
    const std::optional<Version> version = versionACotizar();
    if (!p)
        return std::nullopt;
    if (p->cotizacion && version && p->cotizacion->version == version->id)
        return p->cotizacion;
    // Tested after the stored quotation, so a stored one is still shown when its version has no
    // pieces left; only a new one needs pieces to be built from.
    if (!version || version->piezas.empty())
        return std::nullopt;
    const auto& d = Ajustes::compartidos().d();
    Cotizacion c = textosAcortados(Cotizacion::desde(*version, folioNuevo(), d.margen, d.manoDeObraPorDia, d.anticipo,
                                                d.vigenciaDias, d.iva, d.ivaIncluido, d.exclusionesPorOmision));
    // A new quotation starts in the catalogue currency at rate 1, the state from which convertir
    // derives the base prices.
    c.moneda = Formato::moneda();
    c.tipoDeCambio = 1;
    return c;
}

// Fallback rate for when the settings hold none. The table gives units of each currency per peso,
// and the quotient is rounded to four decimals: USD to EUR is 0.05 / 0.055 = 0.9091, and MXN to
// USD is 0.055.
double EstudioFacade::tipoAproximado(const QString& de, const QString& a)
{
    auto tabla = [](const QString& codigo) {
        if (codigo == QLatin1String("USD"))
            return 0.055;
        if (codigo == QLatin1String("EUR"))
            return 0.05;
        return 1.0;  // MXN and any code the table does not know
    };
    return redondear(tabla(a) / tabla(de) * 10000) / 10000;
}

// Common path for edits of the quotation: takes the one shown, applies the edit to that copy,
// checks its ranges and stores it. With counter 7, the first edit stores folio 007 and moves the
// counter to 8; the next one finds a quotation of the same version stored and leaves the counter
// alone. Without a quotation to show, the edit is not run.
void EstudioFacade::cambiarCotizacion(const std::function<void(Cotizacion&)>& edicion)
{
    const Abierto* actual = activo();
    std::optional<Cotizacion> mostrada = cotizacion();
    if (!actual || !mostrada)
        return;
    const auto& guardada = actual->proyecto.cotizacion;
    // Decided before editar runs, because guardada refers to the project that editar is about to
    // change; afterwards the versions would match and the folio would not be consumed. A stored
    // quotation of another version is replaced and also takes a new folio.
    const bool consume = !guardada || guardada->version != mostrada->version;
    edicion(*mostrada);
    // The fields refuse such figures first; a quotation holding one is never stored, as
    // the reader would refuse the file on its next opening.
    if (Rangos::fueraDeRango(*mostrada))
        return;
    editar([&](Proyecto& q) {
        q.cotizacion = *mostrada;
        // A quotation stored for a proposal never quoted by name still promises something.
        if (!q.promesa || q.promesa->version != mostrada->version)
            prometer(q, mostrada->version);
    });
    // Reached only after the range check, so a rejected edit spends no folio.
    if (consume) {
        Ajustes& ajustes = Ajustes::compartidos();
        ajustes.asignar(&Ajustes::Datos::siguienteFolio, ajustes.d().siguienteFolio + 1);
    }
}

// Switches the currency at the rate remembered in the settings, or at the approximate one when
// there is none. Asking for the currency already in use changes nothing and shows no notice; a
// quotation without a currency counts as being in the catalogue's.
void EstudioFacade::cambiarMonedaDeCotizacion(const QString& moneda)
{
    const std::optional<Cotizacion> mostrada = cotizacion();
    if (!mostrada)
        return;
    const QString catalogo = Formato::moneda();
    if (moneda == mostrada->moneda.value_or(catalogo))
        return;
    // Returning to the catalogue currency uses rate 1, which makes convertir bring each base price
    // back as the unit price.
    double tipo = 1;
    if (moneda != catalogo) {
        const auto& tipos = Ajustes::compartidos().d().tiposDeCambio;
        const auto guardado = tipos.find(llaveDeCambio(moneda));
        tipo = guardado != tipos.end() ? guardado->second : tipoAproximado(catalogo, moneda);
    }
    cambiarCotizacion([&](Cotizacion& c) { convertir(c, moneda, tipo); });
    // The number goes in after the translation, so the text handed to traducir is the same for
    // every rate; the two currency codes are filled in last.
    const QString cuerpo = moneda == catalogo
        ? Idioma::traducir(QStringLiteral("De vuelta a la moneda del catálogo."))
        : Idioma::rellenar(Idioma::traducir(QStringLiteral("Con 1 %@ = %.4f %@. Revisa el tipo de cambio del día."))
                               .replace(QStringLiteral("%.4f"), QString::asprintf("%.4f", tipo)),
                           {catalogo, moneda});
    avisar(avisoBien(Idioma::traducir(QStringLiteral("Cotización en ")) + moneda, cuerpo), true);
}

// Re-prices the quotation at a rate typed by the person and remembers it in the settings, where
// the next switch to that currency finds it. It does nothing in the catalogue currency, whose rate
// is 1 by definition, or for a rate outside the admitted range.
void EstudioFacade::cambiarTipoDeCambio(double tipo)
{
    const std::optional<Cotizacion> mostrada = cotizacion();
    if (!mostrada || !mostrada->moneda || *mostrada->moneda == Formato::moneda() || !Rangos::tipoDeCambio.admite(tipo))
        return;
    const QString moneda = *mostrada->moneda;
    cambiarCotizacion([&](Cotizacion& c) { convertir(c, moneda, tipo); });
    Ajustes::compartidos().cambiar([&](Ajustes::Datos& d) { d.tiposDeCambio[llaveDeCambio(moneda)] = tipo; });
}

// Tells whether the quantities of the stored quotation differ from those its version needs now. A
// quotation that is not stored, or is stored for another version, does not count as out of step.
// Prices and texts are not compared.
bool EstudioFacade::cotizacionDesfasada() const
{
    const Proyecto* p = proyecto();
    const std::optional<Version> version = versionACotizar();
    if (!p || !p->cotizacion || !version || p->cotizacion->version != version->id)
        return false;
    const std::map<QString, double> esperadas = Cotizacion::cantidades(*version);
    std::map<QString, double> cotizadas;
    // Lines that are neither expected nor a catalogue material, such as those added by hand, are
    // left out. If the version needs 3 of A, a quotation with 3 of A plus an own line is in step;
    // one that still holds 2 of a catalogue material B is not, since B stays in the comparison.
    for (const Cotizacion::Partida& partida : p->cotizacion->partidas)
        if (esperadas.count(partida.id) || Catalogo::material(partida.id))
            cotizadas[partida.id] = partida.cantidad;
    return cotizadas != esperadas;
}

// Builds the quotation again from the version's present pieces while keeping its folio and agreed
// terms. From the old one only what is passed to desde or copied below survives; the daily labour
// price and the tax-included setting come from the current settings. It uses editar directly, so
// the folio counter does not move.
void EstudioFacade::rehacerCotizacion()
{
    const Abierto* actual = activo();
    const std::optional<Version> version = versionACotizar();
    if (!actual || !actual->proyecto.cotizacion || !version)
        return;
    // Copied, not referenced, because editar replaces the quotation inside the project.
    const Cotizacion vieja = *actual->proyecto.cotizacion;
    const auto& d = Ajustes::compartidos().d();
    QStringList excluir;
    for (const auto& [texto, excluido] : vieja.exclusiones)
        if (excluido)
            excluir << texto;
    Cotizacion nueva = textosAcortados(Cotizacion::desde(*version, vieja.folio, vieja.margen, d.manoDeObraPorDia, vieja.anticipo,
                                                    vieja.vigenciaDias, vieja.iva, d.ivaIncluido, excluir));
    nueva.porEtapas = vieja.porEtapas;
    // The new lines come at catalogue prices, so they need converting only when the old quotation
    // had a currency and a usable rate other than 1.
    const bool convertida = vieja.moneda && vieja.tipoDeCambio && *vieja.tipoDeCambio > 0 && *vieja.tipoDeCambio != 1;
    if (convertida) {
        for (Cotizacion::Partida& partida : nueva.partidas) {
            // The base has to be saved before the price is overwritten on the next line: 1000 at
            // 0.055 becomes base 1000 and price 55, and a later change of rate starts from the
            // 1000.
            partida.base = partida.unitario;
            partida.unitario = redondear(partida.unitario * *vieja.tipoDeCambio);
        }
    }
    nueva.moneda = vieja.moneda;
    nueva.tipoDeCambio = vieja.tipoDeCambio;
    editar([&](Proyecto& q) {
        q.cotizacion = nueva;
        prometer(q, version->id);
    });
    // Only the part of the version's name before the first separator dot is shown.
    avisar(avisoBien(Idioma::traducir(QStringLiteral("Cotización rehecha desde la ")) + version->nombre.section(QStringLiteral(" · "), 0, 0),
                     Idioma::traducir(QStringLiteral("Mismo folio ")) + nueva.folio
                         + Idioma::traducir(QStringLiteral(". Los precios tocados a mano volvieron a los del catálogo."))),
           true);
}

// Stamps the quotation with the present time, which also stores it and consumes its folio if it
// was still unsaved, and then adds the sending to the history with its total.
void EstudioFacade::marcarEnviada()
{
    cambiarCotizacion([](Cotizacion& c) { c.enviada = Json::ahora(); });
    // Fetched after the edit, so that the copy made below already holds the stored quotation. If
    // nothing was stored and the quotation carries no sent mark, no history entry is written.
    const Abierto* actual = activo();
    const std::optional<Cotizacion> c = cotizacion();
    if (!actual || !c || !c->enviada)
        return;
    Abierto tab = *actual;
    EventoDelHistorial e;
    e.tipo = EventoDelHistorial::Tipo::version;
    e.titulo = Idioma::traducir(QStringLiteral("Cotización mandada · ")) + c->folio;
    e.detalle = Formato::pesos(c->total(), c->moneda);
    tab.proyecto.historial.push_back(e);
    ponerActivo(tab);
    avisar(avisoBien(Idioma::traducir(QStringLiteral("Cotización ")) + c->folio + Idioma::traducir(QStringLiteral(" marcada como mandada")),
                     Idioma::traducir(QStringLiteral("Cuando se instale, márcalo como instalado para medir otra vez y verificar."))),
           true);
}

// Takes the margin as a percentage, so 35 is stored as 0.35, and rescales the lines it governs.
// Lines touched by hand and the installation line keep their price.
void EstudioFacade::cambiarMargenDeCotizacion(double porcentaje)
{
    if (!std::isfinite(porcentaje))
        return;
    // A knob that ends where it was still stores the quotation shown (spending its folio
    // once) and, as any step does, leaves the lines the margin prices without a base
    // price; an unchanged margin keeps their prices exact.
    const auto aplicar = [&](Cotizacion& c) {
        const double nuevo = porcentaje / 100;
        // Read before the assignment that follows, since the old margin is needed to take it out
        // of the price: 135 at 35 % going to 50 % is 135 / 1.35 * 1.5 = 150.
        const double viejo = c.margen;
        c.margen = nuevo;
        for (Cotizacion::Partida& partida : c.partidas) {
            if (partida.tocada || partida.id == QLatin1String("instalacion"))
                continue;
            const double unitario =
                nuevo == viejo ? partida.unitario : redondear(partida.unitario / (1 + viejo) * (1 + nuevo));
            // A margin of −100 % leaves nothing to scale back from; such a line keeps its price.
            if (!std::isfinite(unitario))
                continue;
            partida.unitario = unitario;
            // The old base carried the previous margin, and convertir would bring that price back.
            // Without it, the next conversion derives a new base from the present price and rate.
            partida.base.reset();
        }
    };
    const std::optional<Cotizacion> mostrada = cotizacion();
    if (!mostrada)
        return;
    // Stored already as this step leaves it (every step of a drag held at an end): no edit.
    Cotizacion editada = *mostrada;
    // Tried on a copy first, to compare the outcome with what is stored. With no stored quotation
    // the comparison is false, so the first step goes on to store it.
    aplicar(editada);
    if (const auto* tab = activo(); tab && tab->proyecto.cotizacion == editada)
        return;
    // cambiarCotizacion fetches the quotation again, so the same edit is applied to an unscaled
    // one and not on top of the copy above.
    cambiarCotizacion(aplicar);
}

void EstudioFacade::cambiarPorEtapas(bool porEtapas)
{
    cambiarCotizacion([&](Cotizacion& c) { c.porEtapas = porEtapas; });
}

void EstudioFacade::cambiarAnticipo(double porcentaje)
{
    if (!std::isfinite(porcentaje))
        return;
    cambiarCotizacion([&](Cotizacion& c) { c.anticipo = std::clamp(porcentaje, 0.0, 100.0) / 100; });
}

// Whole days from 1 to 365: 0.5 gives 1, 12.9 gives 12 and 400 gives 365. The limits are applied
// before the cast because converting an out-of-range double to an integer is undefined; that also
// lets infinities through to the nearest end, so only NaN is rejected.
void EstudioFacade::cambiarVigencia(double dias)
{
    if (std::isnan(dias))
        return;
    cambiarCotizacion([&](Cotizacion& c) { c.vigenciaDias = dias < 1 ? 1 : static_cast<qint64>(std::min(dias, 365.0)); });
}

// The argument is the state the exclusion has now, and its opposite is stored. A text that does
// not fit a line is refused with a notice raised by cabeEnUnaLinea.
void EstudioFacade::alternarExclusion(const QString& texto, bool excluida)
{
    if (!cabeEnUnaLinea(QStringLiteral("No se agregó la exclusión"), QStringLiteral("Exclusión"), texto))
        return;
    cambiarCotizacion([&](Cotizacion& c) { c.exclusiones[texto] = !excluida; });
}

// Adds an exclusion and switches it on. If the quotation already holds the text, it is only
// switched on and is not listed as typed by the person.
void EstudioFacade::agregarExclusion(const QString& texto)
{
    if (!cabeEnUnaLinea(QStringLiteral("No se agregó la exclusión"), QStringLiteral("Exclusión"), texto))
        return;
    cambiarCotizacion([&](Cotizacion& c) {
        // A text the quotation does not hold yet is the person's, shown as typed.
        if (!c.exclusiones.contains(texto))
            c.exclusionesEscritas.push_back(texto);
        c.exclusiones[texto] = true;
    });
}

// Appends a line typed by the person. Without a unit it is given pza; non-finite figures are
// dropped silently, while texts that do not fit raise a notice.
void EstudioFacade::agregarPartida(const QString& concepto, double cantidad, const QString& unidad, double unitario)
{
    if (!std::isfinite(cantidad) || !std::isfinite(unitario))
        return;
    const QString titulo = QStringLiteral("No se agregó la partida");
    if (!cabeEnUnaLinea(titulo, QStringLiteral("Concepto"), concepto) || !cabeEnUnaLinea(titulo, QStringLiteral("Unidad"), unidad))
        return;
    cambiarCotizacion([&](Cotizacion& c) {
        Cotizacion::Partida partida;
        // The prefix and eight characters of a random UUID tell own lines apart from each other
        // and from the catalogue materials that cotizacionDesfasada compares.
        partida.id = QStringLiteral("propia-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
        partida.concepto = concepto;
        partida.cantidad = cantidad;
        partida.unidad = unidad.isEmpty() ? QStringLiteral("pza") : unidad;
        partida.unitario = unitario;
        // Marked as touched so that a change of margin does not rescale a price the person chose.
        // No base is set: the first conversion derives it from this price and the rate then in
        // force.
        partida.tocada = true;
        c.partidas.push_back(partida);
    });
}
