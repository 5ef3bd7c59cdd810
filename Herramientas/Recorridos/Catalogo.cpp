// The materials catalogue and the suppliers as the settings window handles them: own
// materials, supplier cards, assignments, prices, one quotation of an own material and
// the removals, each with the message the settings model leaves.

#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/Recorridos/Lista.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Ajustes/Paginas.h"

#include <QDate>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace Recorridos {

namespace {

// The name an own material is saved under, and below it the key the save is expected to make of
// it: lower case, hyphens for spaces and "propio-" in front, so "Panel prueba 75" gives
// "propio-panel-prueba-75".
const QString nombrePropio = QStringLiteral("Panel prueba 75");
const QString clavePropia = QStringLiteral("propio-panel-prueba-75");
const QString panel50 = QStringLiteral("panel-50");
// The row of the supplier table that gathers the materials without a supplier. No card may take
// this name.
const QString sinProveedor = QStringLiteral("Sin proveedor");
// Not stored before, with capitals, so that its lower-case form differs only in case.
const QString proveedorDePrueba = QStringLiteral("Acústica del Bajío Pruebas");
const QString segundoNombre = QStringLiteral("Paneles Norte Pruebas");

// Empty when there is no message, so that comprobar() prints the check without a detail.
QString avisoDe(const AjustesFacade& ajustes)
{
    return ajustes.aviso().value_or(QString());
}

// Gives a fresh id at every call, so two cards with the same name are still two different
// suppliers and a refusal can only come from the name.
Catalogo::Proveedor proveedor(const QString& nombre)
{
    Catalogo::Proveedor p;
    p.id = QUuid::createUuid();
    p.nombre = nombre;
    return p;
}

// Searches the same list that holds the factory materials, because own materials are expected to
// appear in it too.
bool tieneClave(const QString& clave)
{
    const auto lista = Catalogo::fabrica();
    return std::any_of(lista.begin(), lista.end(), [&](const Material& m) { return m.id == clave; });
}

// The first match wins, so a name stands for one material only while no second one shares it. The
// result is a copy and outlives later changes to the catalogue.
std::optional<Material> porNombre(const QString& nombre)
{
    for (const Material& m : Catalogo::fabrica())
        if (m.nombre == nombre)
            return m;
    return std::nullopt;
}

// The pointer leads into the list kept by the shared settings. Use it, or copy what it points to,
// before the next call that saves or removes a supplier.
const Catalogo::Proveedor* guardado(const QString& nombre)
{
    for (const Catalogo::Proveedor& p : Ajustes::compartidos().d().proveedores)
        if (p.nombre == nombre)
            return &p;
    return nullptr;
}

// Looks up the row as the settings window would list it, by its visible name, so it finds "Sin
// proveedor" as well as real suppliers.
std::optional<AjustesFacade::FilaDeProveedor> fila(const AjustesFacade& ajustes, const QString& nombre)
{
    for (const AjustesFacade::FilaDeProveedor& f : ajustes.proveedores())
        if (f.nombre == nombre)
            return f;
    return std::nullopt;
}

// Plain equality is enough here: 740 and 800 are whole numbers that a double holds exactly. An
// unknown key or a material without a price gives false.
bool precioExacto(const QString& clave, double precio)
{
    const auto m = Catalogo::material(clave);
    return m && m->precio && *m->precio == precio;
}

// The house sample with one proposal of a single 1.2 × 0.6 m panel of the own material
// on the first face of its active room.
Proyecto casaConPanelPropio(const std::optional<Material>& propio)
{
    Proyecto casa = Ejemplos::casaReforma();
    if (!propio)
        return casa;
    Pieza pieza;
    pieza.tipo = Pieza::Tipo::panel;
    pieza.material = propio->id;
    const Recinto& recinto = casa.recinto();
    // A room without faces leaves the face id empty, since front() must not be called on an empty
    // list.
    pieza.cara = recinto.caras.empty() ? QString() : recinto.caras.front().id;
    pieza.posicion = 1.0;
    pieza.ancho = 1.2;
    pieza.alto = 0.6;
    pieza.espesorMM = 75;
    pieza.camaraMM = 0;
    Version version;
    version.nombre = QStringLiteral("v1");
    version.piezas = {pieza};
    // Replaces any proposals the sample has, so the first proposal is surely the one with the own
    // panel.
    casa.versiones = {version};
    return casa;
}

// Hands costo() an empty optional when there is no project or no proposal, instead of reading the
// front of an empty list.
double costoDeLaPrimera(const EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    std::optional<Version> primera;
    if (p && !p->versiones.empty())
        primera = p->versiones.front();
    return estudio.costo(primera);
}

} // namespace

// The steps build on each other through the shared settings: the material saved first is later
// assigned, quoted and removed, and the supplier is created, renamed and then removed. Moving one
// step changes what the later checks find.
void catalogo(Corrida& corrida)
{
    corrida.imprimir(QStringLiteral("Catálogo · materiales y proveedores"));
    Ajustes& compartidos = Ajustes::compartidos();
    // A full copy, taken before the first change, because the steps write to the settings the
    // whole program shares. The last line puts it back.
    const Ajustes::Datos antes = compartidos.d();
    // Declared before the settings model, which receives its address, so that it is destroyed
    // after it.
    Tomador tomador;
    AjustesFacade ajustes;
    ajustes.fijarTomador(&tomador);
    // In the catalogue's own text form, so that the price dates below can be compared as strings.
    const QString hoy = Catalogo::fechaDeHoy(QDate::currentDate());

    // Materials.
    ajustes.nuevoMaterial();
    corrida.comprobar(QStringLiteral("«Agregar material» abre el editor"), ajustes.materialAbierto().has_value());

    // One copy serves all the attempts, each correcting what the one before was refused for. If
    // the editor did not open, a blank material takes its place and the later checks still run.
    Material editado = ajustes.materialAbierto().value_or(AjustesFacade::materialNuevo());
    const size_t cuantosAntes = Catalogo::fabrica().size();
    bool guardo = ajustes.guardarMaterial(editado);
    // A refusal has to show in three ways: the result is false, there is a message, and the
    // catalogue is no longer than before.
    corrida.comprobar(QStringLiteral("sin nombre no se guarda y se dice"),
                      !guardo && ajustes.aviso() && Catalogo::fabrica().size() == cuantosAntes, avisoDe(ajustes));

    editado.nombre = nombrePropio;
    // The name is valid by now, so only this absorption value above 1 can cause the refusal.
    editado.alfa[3] = 1.8;
    guardo = ajustes.guardarMaterial(editado);
    corrida.comprobar(QStringLiteral("un α de 1.8 no se guarda"), !guardo && !porNombre(nombrePropio),
                      avisoDe(ajustes));

    editado.alfa[3] = 0.95;
    editado.precio = 950;
    editado.detalle = QStringLiteral("fibra 48 kg/m³");
    guardo = ajustes.guardarMaterial(editado);
    // A successful save must also close the editor, which the refused attempts do not check.
    corrida.comprobar(QStringLiteral("un material propio se guarda"), guardo && !ajustes.materialAbierto(),
                      avisoDe(ajustes));

    // Taken before a second material of the same name is saved, while the name still points to
    // one. It may be empty, so each later use tests it first.
    const std::optional<Material> propio = porNombre(nombrePropio);
    corrida.comprobar(QStringLiteral("sale en el catálogo como tuyo, con clave"),
                      propio && propio->propio && propio->id == clavePropia,
                      propio ? propio->id : QStringLiteral("—"));

    // Looks for the material by key among those of the treatment class in the catalogue; the
    // library panel itself is not built here.
    bool enLaBiblioteca = false;
    if (propio)
        for (const Material& m : Catalogo::fabrica())
            if (m.clase == Material::Clase::tratamiento && m.id == propio->id)
                enLaBiblioteca = true;
    corrida.comprobar(QStringLiteral("y en la Biblioteca (tratamientos)"), enLaBiblioteca);

    // Only the price was filled in above, never its date, so today's date has to come from the
    // model.
    const bool conFecha = propio && propio->fechaDelPrecio;
    corrida.comprobar(QStringLiteral("con fecha de precio de hoy"), conFecha && *propio->fechaDelPrecio == hoy,
                      conFecha ? *propio->fechaDelPrecio : QStringLiteral("—"));

    // A second material of the same name: a key taken before it was saved proves nothing.
    const QString segundaClave = clavePropia + QStringLiteral("-2");
    const bool habia = tieneClave(segundaClave);
    Material otro = editado;
    // Without an id the copy no longer points to a stored material, so the save must find it a
    // key: clavePropia is taken, hence the "-2".
    otro.id.clear();
    ajustes.guardarMaterial(otro);
    corrida.comprobar(QStringLiteral("otro con el mismo nombre toma otra clave"),
                      !habia && tieneClave(segundaClave) && tieneClave(clavePropia));

    // Suppliers.
    {
        // The catalogue page's button opens a blank card of its own, never one already open.
        ajustes.fijarProveedorAbierto(proveedor(proveedorDePrueba));
        // Inside this block the name means the card just opened and hides the copy of the
        // settings. Its id is what tells the new card from this one.
        const auto antes = ajustes.proveedorAbierto();
        // The page has no parent widget, so the pointer owns it and deletes it at the end of the
        // block, while the settings model it refers to still exists.
        const std::unique_ptr<QWidget> pagina(Paginas::catalogo(ajustes));
        const bool pulso = pulsar(pagina.get(), QStringLiteral("agregarProveedor"));
        const auto ficha = ajustes.proveedorAbierto();
        // The editor goes before the card: the card shows only with the editor closed.
        corrida.comprobar(QStringLiteral("«Agregar proveedor» abre la ficha"),
                          pulso && ficha && ficha->id != antes->id && !ficha->id.isNull() && ficha->nombre.isEmpty()
                              && !ajustes.materialAbierto(),
                          pulso ? QString() : QStringLiteral("la página no ofrece el botón"));
    }

    // The whole list is kept, not its size, so that a refused save that altered an existing card
    // would show too.
    const auto proveedoresAntes = compartidos.d().proveedores;
    // Two spaces: a name made only of blanks counts as no name.
    guardo = ajustes.guardarProveedor(proveedor(QStringLiteral("  ")));
    corrida.comprobar(QStringLiteral("un proveedor sin nombre no se guarda"),
                      !guardo && compartidos.d().proveedores == proveedoresAntes);

    // The earlier copy of the list still serves, because the save before this one had to be
    // refused as well.
    guardo = ajustes.guardarProveedor(proveedor(sinProveedor));
    corrida.comprobar(QStringLiteral("«Sin proveedor» está reservado"),
                      !guardo && compartidos.d().proveedores == proveedoresAntes);

    Catalogo::Proveedor muestra = proveedor(proveedorDePrueba);
    muestra.contacto = QStringLiteral("Lucía Ferrer");
    muestra.telefono = QStringLiteral("+52 477 555 0134");
    muestra.correo = QStringLiteral("ventas@bajio-pruebas.mx");
    guardo = ajustes.guardarProveedor(muestra);
    // Read back from the settings and not from the model, and used before anything else is saved.
    const Catalogo::Proveedor* ficha = guardado(proveedorDePrueba);
    corrida.comprobar(QStringLiteral("un proveedor se guarda con su ficha"),
                      guardo && ficha && ficha->id == muestra.id && ficha->contacto == muestra.contacto
                          && ficha->telefono == muestra.telefono && ficha->correo == muestra.correo);

    // A new copy is needed, since the list has grown by the sample supplier.
    const auto proveedoresGuardados = compartidos.d().proveedores;
    // This card has an id of its own and differs from the stored name only in its capitals, so the
    // refusal must come from a comparison that ignores case.
    guardo = ajustes.guardarProveedor(proveedor(proveedorDePrueba.toLower()));
    corrida.comprobar(QStringLiteral("repetido no (sin importar mayúsculas)"),
                      !guardo && compartidos.d().proveedores == proveedoresGuardados, avisoDe(ajustes));

    // Assignment and the supplier table.
    ajustes.asignar(panel50, proveedorDePrueba);
    // Without the own material only one assignment is made, and the count of 2 below fails with
    // the keys found as its detail.
    if (propio)
        ajustes.asignar(propio->id, proveedorDePrueba);
    const auto suyos = Catalogo::materiales(proveedorDePrueba);
    QStringList claves;
    for (const Material& m : suyos)
        claves << m.id;
    corrida.comprobar(QStringLiteral("asignar un material de fábrica y uno tuyo"), suyos.size() == 2,
                      claves.join(QStringLiteral(", ")));

    // An assignment is a change to a factory material, and it must not disturb the 740 the
    // catalogue gives for it.
    corrida.comprobar(QStringLiteral("asignar no cambia el precio de fábrica"), precioExacto(panel50, 740));

    // Reaches the same 2 by another way: the count in the window's table, not the catalogue's
    // list.
    const auto filaPropia = fila(ajustes, proveedorDePrueba);
    corrida.comprobar(QStringLiteral("la tabla cuenta sus materiales"), filaPropia && filaPropia->materiales == 2);

    const auto filaSin = fila(ajustes, sinProveedor);
    corrida.comprobar(QStringLiteral("«Sin proveedor» cuenta los demás"), filaSin && filaSin->materiales > 0);

    if (const Catalogo::Proveedor* encontrado = guardado(proveedorDePrueba)) {
        // The copy keeps the id, which makes the save a rename and not a second supplier. It also
        // avoids editing the stored card directly.
        Catalogo::Proveedor renombrado = *encontrado;
        renombrado.nombre = segundoNombre;
        ajustes.guardarProveedor(renombrado);
    }
    // Materials carry their supplier's name, so a rename has to rewrite it in each: two under the
    // new name and none left under the old.
    corrida.comprobar(QStringLiteral("renombrar el proveedor arrastra sus materiales"),
                      Catalogo::materiales(segundoNombre).size() == 2
                          && Catalogo::materiales(proveedorDePrueba).empty());

    // Prices.
    ajustes.cambiarPrecio(panel50, 800);
    const auto cambiado = Catalogo::material(panel50);
    // Changing the price must also date it today, as saving an own material does.
    corrida.comprobar(QStringLiteral("cambiar un precio de fábrica"),
                      precioExacto(panel50, 800) && cambiado && cambiado->fechaDelPrecio == hoy);

    // The new price must sit beside the supplier given earlier, which by now carries its second
    // name.
    const auto conProveedor = Catalogo::material(panel50);
    corrida.comprobar(QStringLiteral("sin perder su proveedor"),
                      conProveedor && conProveedor->proveedor == segundoNombre);

    // What the editor's "Volver al precio de fábrica" does.
    compartidos.cambiar([](Ajustes::Datos& d) { d.preciosPropios.erase(panel50); });
    // With its entry in preciosPropios erased, the 800 is gone and the factory's 740 shows again.
    corrida.comprobar(QStringLiteral("«Volver al precio de fábrica»"), precioExacto(panel50, 740));

    // Quotation.
    {
        EstudioFacade estudio;
        estudio.abrir(casaConPanelPropio(propio), std::nullopt);
        const double costo = costoDeLaPrimera(estudio);
        // The floor is one full price. Charging only the panel's 1.2 × 0.6 = 0.72 m² would give
        // 684 and fail, while anything costo() adds on top is accepted.
        corrida.comprobar(QStringLiteral("un material tuyo se cotiza con su precio"), costo >= 950,
                          Formato::pesos(costoDeLaPrimera(estudio)));
    }

    // Removals. Going back to the factory price already took "panel-50" off the supplier, so
    // only the own material still carries its name: without one the check would be empty.
    const bool teniaMateriales = !Catalogo::materiales(segundoNombre).empty();
    ajustes.quitarProveedor(segundoNombre);
    const auto sinElProveedor = Catalogo::material(panel50);
    // The materials must outlive their supplier: "panel-50" is still found, with no supplier, and
    // the card itself is gone.
    corrida.comprobar(QStringLiteral("quitar el proveedor deja sus materiales sin proveedor"),
                      teniaMateriales && Catalogo::materiales(segundoNombre).empty() && sinElProveedor
                          && !sinElProveedor->proveedor && !guardado(segundoNombre));

    // Removing only ever drops own materials, so "panel-50" stays whatever the model does:
    // the refusal is in the message, not in the catalogue.
    ajustes.quitarMaterial(panel50);
    corrida.comprobar(QStringLiteral("un material de fábrica no se quita"),
                      Catalogo::material(panel50).has_value()
                          && ajustes.aviso() == QStringLiteral("Los materiales de fábrica no se quitan."),
                      avisoDe(ajustes));

    if (propio) {
        ajustes.quitarMaterial(propio->id);
        // Checked by key because the second material, with the same name and the key ending in
        // "-2", is still there and a search by name would find it.
        corrida.comprobar(QStringLiteral("un material tuyo se quita"), !tieneClave(propio->id), avisoDe(ajustes));
    } else {
        // Recorded as a failure under the same name, so the number of checks is the same on both
        // branches.
        corrida.comprobar(QStringLiteral("un material tuyo se quita"), false,
                          QStringLiteral("no quedó un material propio que quitar"));
    }

    // Puts back everything the steps changed in the shared settings, so the walkthroughs that
    // follow start from the user's own values.
    compartidos.fijarD(antes);
}

} // namespace Recorridos
