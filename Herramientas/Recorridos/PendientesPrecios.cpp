// Prices per square metre and the currency of a quotation.

#include "Herramientas/Recorridos/PendientesFases.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Proyecto/Version.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <cmath>

namespace Recorridos::Pendientes {

namespace {

// Used both to save the material and to find it again, so the two names stay the same.
const QString telaPorMetro = QStringLiteral("Tela por metro");

// Walks the factory list in order and returns a copy of the first exact match. With duplicate
// names the earliest one wins; with none the result is empty.
std::optional<Material> primeroLlamado(const QString& nombre)
{
    for (const Material& m : Catalogo::fabrica())
        if (m.nombre == nombre)
            return m;
    return std::nullopt;
}

// Opens the factory material in the editor, gives it a price unit and saves it; whether
// the save went through.
bool guardarConUnidad(AjustesFacade& ajustes, const QString& clave, Material::UnidadDePrecio unidad)
{
    ajustes.fijarMaterialAbierto(Catalogo::material(clave));
    std::optional<Material> abierto = ajustes.materialAbierto();
    // Nothing open means nothing to save, and the optional must not be dereferenced.
    if (!abierto)
        return false;
    // Only this local copy changes here; guardarMaterial has to be given it for the new unit to
    // take effect.
    abierto->unidad = unidad;
    return ajustes.guardarMaterial(*abierto);
}

} // namespace

// Saves a new fabric at 500 per m², quotes two panels of it and checks quantity and subtotal, then
// switches one factory panel to m² and back. The id that ties the panels to the quotation line
// comes from looking the fabric up by name after the save.
void unidadDePrecio(Corrida& corrida, AjustesFacade& ajustes)
{
    // Stays false when the editor offers no new material, which fails the first check.
    bool guardado = false;
    ajustes.nuevoMaterial();
    if (std::optional<Material> nuevo = ajustes.materialAbierto()) {
        nuevo->nombre = telaPorMetro;
        nuevo->precio = 500;
        nuevo->unidad = Material::UnidadDePrecio::m2;
        guardado = ajustes.guardarMaterial(*nuevo);
    }
    const std::optional<Material> tela = primeroLlamado(telaPorMetro);
    // A material of that name left from elsewhere must not pass for the one saved here.
    corrida.comprobar(QStringLiteral("un material se guarda con precio por m²"),
                      guardado && tela && tela->unidad == Material::UnidadDePrecio::m2);

    Version version;
    version.nombre = QStringLiteral("v1");
    const QString clave = tela ? tela->id : QString();
    // The sizes 1.2 × 0.6 and 2.0 × 1.0 give 0.72 + 2.00 = 2.72 m², the quantity expected below.
    version.piezas = {panel(clave, QString(), 0, 1.2, 0.6, 50), panel(clave, QString(), 1.0, 2.0, 1.0, 50)};
    const Cotizacion cotizacion = Cotizacion::desde(
        version, QStringLiteral("X"), 0, 0, 0, 15, 0.16, false,
        {QStringLiteral("Obra eléctrica"), QStringLiteral("Pintura y acabados"), QStringLiteral("Aislamiento entre cuartos"),
         QStringLiteral("Muebles y cortinas")});
    // Points into cotizacion, which outlives it. It stays null when the fabric or its line is
    // missing, and both checks below test for that before reading it.
    const Cotizacion::Partida* partida = nullptr;
    if (tela)
        for (const Cotizacion::Partida& p : cotizacion.partidas)
            if (p.id == tela->id) {
                partida = &p;
                break;
            }
    corrida.comprobar(QStringLiteral("la partida va en m² con el área sumada"),
                      partida && partida->unidad == QStringLiteral("m²") && std::abs(partida->cantidad - 2.72) < 0.001,
                      cifra(partida ? partida->cantidad : 0) + QLatin1Char(' ') + (partida ? partida->unidad : QString()));
    // Multiplies the line's own quantity and unit price: 2.72 × 500 = 1360, with half a unit of
    // tolerance for rounding.
    corrida.comprobar(QStringLiteral("y su subtotal es área × precio"),
                      partida && std::abs(partida->cantidad * partida->unitario - 1360) < 0.5);

    const bool aM2 = guardarConUnidad(ajustes, QStringLiteral("panel-50"), Material::UnidadDePrecio::m2);
    // Read again from the catalogue, so the check sees what was stored and not the edited copy.
    const std::optional<Material> panel50 = Catalogo::material(QStringLiteral("panel-50"));
    corrida.comprobar(QStringLiteral("uno de fábrica también cambia a m²"),
                      aM2 && panel50 && panel50->unidad == Material::UnidadDePrecio::m2);
    // Sets the panel to pricing by piece again, so the m² unit does not reach whatever uses this
    // material next.
    guardarConUnidad(ajustes, QStringLiteral("panel-50"), Material::UnidadDePrecio::pieza);
}

// One study model carries the quotation through USD, a rate set by hand, back to MXN and then EUR.
// Each step starts from the state the one before left, so their order matters.
void moneda(Corrida& corrida)
{
    // The conversions below are read against the peso as the catalogue currency.
    if (Formato::moneda() != QStringLiteral("MXN"))
        Ajustes::compartidos().cambiar([](Ajustes::Datos& d) { d.moneda = QStringLiteral("MXN"); });

    EstudioFacade s;
    s.abrir(Ejemplos::casaReforma(), std::nullopt);
    s.sembrarVersiones();
    if (const Proyecto* p = s.proyecto(); p && !p->versiones.empty())
        s.cotizar(p->versiones.front().id);

    // Taken before any conversion: t0 is the baseline for the USD total and for the return to MXN.
    const std::optional<Cotizacion> inicial = s.cotizacion();
    const double t0 = inicial ? inicial->total() : 0;
    s.cambiarMonedaDeCotizacion(QStringLiteral("USD"));
    std::optional<Cotizacion> c = s.cotizacion();
    corrida.comprobar(QStringLiteral("la cotización pasa a USD"),
                      c && c->moneda == QStringLiteral("USD") && c->tipoDeCambio && *c->tipoDeCambio > 0);

    // A missing rate falls back to 1; the check above has already failed in that case.
    const double r = c && c->tipoDeCambio ? *c->tipoDeCambio : 1;
    // Compared with a relative tolerance of 2 %: if t0 were 100000 and the rate 0.05, the expected
    // total would be 5000 and values between 4900 and 5100 would pass. The divisor is at least 1,
    // so a tiny total cannot blow up the quotient.
    const double t1 = c ? c->total() : 0;
    // Without a priced quotation there is nothing converted: 0 against 0 is no pass.
    corrida.comprobar(QStringLiteral("los precios se convierten con el tipo de cambio"),
                      inicial && t0 > 0 && c && std::abs(t1 - t0 * r) / std::max(t0 * r, 1.0) < 0.02,
                      QString::asprintf("%.0f MXN → %.0f USD", t0, t1));
    corrida.comprobar(QStringLiteral("y se escriben en dólares"),
                      c && Formato::pesos(c->total(), c->moneda).startsWith(QStringLiteral("US$")));

    s.cambiarTipoDeCambio(0.05);
    const auto& tipos = Ajustes::compartidos().d().tiposDeCambio;
    // The key names the catalogue currency first and the quotation's second. The rate is compared
    // with == because the same literal is expected back with no arithmetic in between.
    const auto guardado = tipos.find(QStringLiteral("MXN→USD"));
    // The earlier c is a copy from before the rate changed, so it has to be read again.
    c = s.cotizacion();
    // The rate must be the quotation's too: a value stored before would pass on its own.
    corrida.comprobar(QStringLiteral("otro tipo de cambio se recuerda"),
                      guardado != tipos.end() && guardado->second == 0.05 && c && c->tipoDeCambio == 0.05);

    s.cambiarMonedaDeCotizacion(QStringLiteral("MXN"));
    c = s.cotizacion();
    // Held to half a peso instead of 2 %, since the original prices must return and not a second
    // conversion of the converted ones.
    const double t2 = c ? c->total() : 0;
    corrida.comprobar(QStringLiteral("volver a MXN regresa los precios exactos"),
                      inicial && t0 > 0 && c && std::abs(t2 - t0) < 0.5, QString::asprintf("%.0f → %.0f", t0, t2));

    const EstudioFacade::Abierto* activo = s.activo();
    const std::optional<Version> aCotizar = s.versionACotizar();
    // An index and not a pointer, because it is used again on the copy of the tab made below.
    std::optional<size_t> indice;
    if (activo && aCotizar)
        for (size_t i = 0; i < activo->proyecto.versiones.size(); ++i)
            if (activo->proyecto.versiones[i].id == aCotizar->id) {
                indice = i;
                break;
            }
    // A set index implies that activo is not null, so the second test may dereference it. The
    // pieces must not be empty because pop_back on an empty vector is undefined.
    if (!indice || activo->proyecto.versiones[*indice].piezas.empty()) {
        faltan(corrida, {"rehacerla conserva la moneda"}, QStringLiteral("sin propuesta cotizada con piezas"));
        return;
    }
    // EUR differs from the MXN of the catalogue, so a remake that fell back to the catalogue
    // currency would be noticed.
    s.cambiarMonedaDeCotizacion(QStringLiteral("EUR"));
    // Copied after the currency change, so that putting the tab back does not bring in a state
    // from before it.
    EstudioFacade::Abierto tab = *s.activo();
    // Losing a piece makes the version differ from what was quoted, which is what should mark the
    // quotation as out of step.
    tab.proyecto.versiones[*indice].piezas.pop_back();
    tab.sucio = true;
    s.ponerActivo(tab);
    // Read before the remake: the check needs it true here and false afterwards.
    const bool desfasada = s.cotizacionDesfasada();
    s.rehacerCotizacion();
    c = s.cotizacion();
    // A quotation left as it was would keep its currency too: it must have been remade.
    corrida.comprobar(QStringLiteral("rehacerla conserva la moneda"),
                      desfasada && !s.cotizacionDesfasada() && c && c->moneda == QStringLiteral("EUR"));
}

} // namespace Recorridos::Pendientes
