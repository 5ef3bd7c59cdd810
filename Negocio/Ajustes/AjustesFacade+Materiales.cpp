// The catalogue's own part: own materials, the user's prices and suppliers of factory
// materials, and the supplier cards.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Blancos.h"
#include "Negocio/Archivo/Recientes.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Edits three linked parts of the settings: the user's entries for factory materials, the user's
// own materials and the supplier cards. Price and supplier changes split on
// Catalogo::esDeFabrica(): a factory row is left alone and gets an entry under its key, while an
// own material is changed in place. Materials point to a supplier by name and not by id, so
// renaming or removing a card has to be followed by renombrarEnMateriales(). Saving a sheet checks
// the input, writes through ajustes_.cambiar(), and only then closes the sheet and gives the
// notice.
QString hoy() { return Catalogo::fechaDeHoy(QDate::currentDate()); }

// The user's own entry for a factory material, begun from the factory row (its price, date
// and supplier) the first time the user touches it.
Catalogo::PrecioPropio& precioPropio(Ajustes::Datos& d, const QString& clave, const Material& deFabrica)
{
    // The reference returned points into d.preciosPropios, so it is for use inside the cambiar()
    // call that supplied d.
    const auto hallado = d.preciosPropios.find(clave);
    if (hallado != d.preciosPropios.end())
        return hallado->second;
    // A factory row without a price starts at 0, and one without a date starts today. The unit
    // stays unset until guardarMaterial() stores a different one.
    return d.preciosPropios[clave] = Catalogo::PrecioPropio{deFabrica.precio.value_or(0),
                                                            deFabrica.fechaDelPrecio.value_or(hoy()),
                                                            deFabrica.proveedor, std::nullopt};
}

bool usa(const Recinto& r, const QString& clave)
{
    return std::any_of(r.caras.begin(), r.caras.end(), [&](const Cara& c) { return c.material == clave; });
}

bool usa(const Proyecto& p, const QString& clave)
{
    for (const Recinto& r : p.recintos)
        if (usa(r, clave))
            return true;
    // Pieces name a material of their own, so one that is on no face of any room can still be in
    // use.
    for (const Version& v : p.versiones)
        for (const Pieza& x : v.piezas)
            if (x.material == clave)
                return true;
    return false;
}

} // namespace

Material AjustesFacade::materialNuevo()
{
    Material m;
    m.clase = Material::Clase::tratamiento;
    // Eight values is the count guardarMaterial() insists on, and 0.5 lies within its range. The
    // id is left empty, which marks the material as new there.
    m.alfa = std::vector<double>(8, 0.5);
    m.fechaDelPrecio = hoy();
    m.propio = true;
    m.familia = QStringLiteral("Poroso");
    return m;
}

void AjustesFacade::nuevoMaterial()
{
    fijarMaterialAbierto(materialNuevo());
}

void AjustesFacade::cambiarPrecio(const QString& clave, double precio)
{
    // Written as a negation so that NaN is refused too; infinity needs the second test. Zero is a
    // valid price.
    if (!(precio >= 0) || !std::isfinite(precio)) {
        fijarAviso(QStringLiteral("El precio no puede ser negativo."), Aviso::Tono::cuidado);
        return;
    }
    const auto material = Catalogo::material(clave);
    if (!material)
        return;
    if (Catalogo::esDeFabrica(clave)) {
        ajustes_.cambiar([&](Ajustes::Datos& d) {
            Catalogo::PrecioPropio& p = precioPropio(d, clave, *material);
            p.precio = precio;
            p.fecha = hoy();
            // An entry with no supplier takes the one the catalogue gives. guardarMaterial()
            // therefore sets the price first and the supplier afterwards, so that an emptied
            // supplier stays empty.
            if (!p.proveedor)
                p.proveedor = material->proveedor;
        });
        return;
    }
    ajustes_.cambiar([&](Ajustes::Datos& d) {
        for (Material& m : d.materialesPropios)
            if (m.id == clave) {
                m.precio = precio;
                m.fechaDelPrecio = hoy();
            }
    });
}

// An empty proveedor clears the supplier. On a factory material not touched before, this also
// creates its entry, which copies the factory price and date along with it.
void AjustesFacade::asignar(const QString& clave, const std::optional<QString>& proveedor)
{
    const auto material = Catalogo::material(clave);
    if (!material)
        return;
    if (Catalogo::esDeFabrica(clave)) {
        ajustes_.cambiar([&](Ajustes::Datos& d) { precioPropio(d, clave, *material).proveedor = proveedor; });
        return;
    }
    ajustes_.cambiar([&](Ajustes::Datos& d) {
        for (Material& m : d.materialesPropios)
            if (m.id == clave)
                m.proveedor = proveedor;
    });
}

bool AjustesFacade::guardarMaterial(const Material& editado)
{
    const QString nombre = sinBlancosALosLados(editado.nombre);
    if (nombre.isEmpty()) {
        fijarAviso(QStringLiteral("El material necesita un nombre."), Aviso::Tono::cuidado);
        return false;
    }
    // NaN fails both comparisons, so it is refused together with values outside 0 to 1.3.
    const bool alfaBien = editado.alfa.size() == 8
                          && std::all_of(editado.alfa.begin(), editado.alfa.end(),
                                         [](double a) { return a >= 0 && a <= 1.3; });
    if (!alfaBien) {
        fijarAviso(QStringLiteral("Cada α va de 0 a 1 (hasta 1.3 si el fabricante lo publica así)."), Aviso::Tono::cuidado);
        return false;
    }
    // For a factory material only price, supplier and unit are stored; the other edited fields are
    // dropped.
    if (!editado.id.isEmpty() && Catalogo::esDeFabrica(editado.id)) {
        const QString& clave = editado.id;
        if (editado.precio)
            cambiarPrecio(clave, *editado.precio);
        asignar(clave, editado.proveedor);
        // Read again after the two writes, so the unit is compared with what the catalogue gives
        // now.
        const auto ahora = Catalogo::material(clave);
        // The count test keeps the [] below from creating a blank entry with no price or supplier.
        if (ahora && ahora->unidad != editado.unidad && ajustes_.d().preciosPropios.count(clave))
            ajustes_.cambiar([&](Ajustes::Datos& d) { d.preciosPropios[clave].unidad = editado.unidad; });
        fijarMaterialAbierto(std::nullopt);
        fijarAviso(Idioma::traducir(QStringLiteral("«%1» guardado: precio, unidad y proveedor.")).arg(nombre), Aviso::Tono::bien);
        return true;
    }
    Material m = editado;
    m.nombre = nombre;
    m.propio = true;
    // A key is made only for a new material. Later saves keep it even if the name changes, because
    // rooms, pieces and templates refer to the material by key.
    if (m.id.isEmpty())
        m.id = Catalogo::claveNueva(nombre);
    if (m.precio && !m.fechaDelPrecio)
        m.fechaDelPrecio = hoy();
    const bool escrito = ajustes_.cambiar([&](Ajustes::Datos& d) {
        auto& lista = d.materialesPropios;
        // A material with the same id is replaced in its place; otherwise it goes to the end.
        const auto igual = std::find_if(lista.begin(), lista.end(), [&](const Material& x) { return x.id == m.id; });
        if (igual != lista.end())
            *igual = m;
        else
            lista.push_back(m);
    });
    // The sheet stays open, so what was typed is not lost.
    if (!escrito)
        return false;
    fijarMaterialAbierto(std::nullopt);
    fijarAviso(Idioma::traducir(QStringLiteral("«%1» está en el catálogo (clave %2).")).arg(nombre, m.id), Aviso::Tono::bien);
    return true;
}

// Looks in the recent projects, the open project and the user's room templates, and returns names
// ready to show in the notice of quitarMaterial().
QStringList AjustesFacade::usosDe(const QString& clave) const
{
    QStringList usos;
    std::set<QUuid> vistos;
    for (const Recientes::Resumen& r : Recientes::resumenes()) {
        // Recorded for each summary, so an open project that is also among the recents is not
        // listed twice.
        vistos.insert(r.proyecto.id);
        if (usa(r.proyecto, clave))
            usos.append(Nombres::delProyecto(r.proyecto));
    }
    if (const Proyecto* abierto = proyectoAbierto(); abierto && !vistos.count(abierto->id) && usa(*abierto, clave))
        usos.append(Nombres::delProyecto(*abierto));
    for (const Ajustes::PlantillaPropia& p : ajustes_.d().plantillasPropias)
        if (usa(p.recinto, clave))
            usos.append(Idioma::traducir(QStringLiteral("plantilla «%1»")).arg(p.nombre));
    return usos;
}

// Removal of a material in use takes two calls. The first remembers the key in quitarConfirmado_
// and warns; the second, with the same key, goes through. Asking for another material in between
// starts its own confirmation. An unused material is removed at once.
void AjustesFacade::quitarMaterial(const QString& clave)
{
    if (Catalogo::esDeFabrica(clave)) {
        fijarAviso(QStringLiteral("Los materiales de fábrica no se quitan."), Aviso::Tono::cuidado);
        return;
    }
    const QStringList usos = usosDe(clave);
    if (!usos.isEmpty() && quitarConfirmado_ != clave) {
        quitarConfirmado_ = clave;
        emit overlaysCambio();
        // Four places are named and the rest counted: six uses give four names and "y 2 más".
        const QString mas = usos.size() > 4
                                ? Idioma::traducir(QStringLiteral(" y %1 más")).arg(usos.size() - 4)
                                : QString();
        fijarAviso(Idioma::traducir(QStringLiteral("Se usa en %1%2. Ahí quedaría sin absorción ni precio: cámbialo "
                                                   "primero, o toca «Quitar de todos modos»."))
                       .arg(usos.mid(0, 4).join(QStringLiteral(", ")), mas), Aviso::Tono::cuidado);
        return;
    }
    quitarConfirmado_.reset();
    emit overlaysCambio();
    // Looked up before the removal, since afterwards the catalogue no longer has the name; an
    // unknown key stands in for it.
    const auto material = Catalogo::material(clave);
    const QString nombre = material ? material->nombre : clave;
    ajustes_.cambiar([&](Ajustes::Datos& d) {
        std::erase_if(d.materialesPropios, [&](const Material& m) { return m.id == clave; });
    });
    fijarMaterialAbierto(std::nullopt);
    fijarAviso(Idioma::traducir(QStringLiteral("Se quitó «%1» del catálogo.")).arg(nombre), Aviso::Tono::bien);
}

QStringList AjustesFacade::nombresDeProveedores() const
{
    // The set drops repeated names and leaves the list sorted; names that differ in case remain
    // separate.
    std::set<QString> nombres;
    for (const Catalogo::Proveedor& p : ajustes_.d().proveedores)
        nombres.insert(p.nombre);
    for (const Material& m : Catalogo::fabrica())
        if (m.proveedor)
            nombres.insert(*m.proveedor);
    return QStringList(nombres.begin(), nombres.end());
}

// Builds the rows in three groups: the saved cards in their own order, then supplier names found
// on materials without a card, sorted, and last a single row for materials with no supplier, added
// only if there are some.
std::vector<AjustesFacade::FilaDeProveedor> AjustesFacade::proveedores() const
{
    std::vector<Material> cuentan;
    // Rows with no price, no supplier and another class are left out, so they do not swell the
    // "Sin proveedor" count.
    for (const Material& m : Catalogo::fabrica())
        if (m.clase == Material::Clase::tratamiento || m.precio || m.proveedor)
            cuentan.push_back(m);
    const QDate dia = QDate::currentDate();
    const auto fila = [&](const QString& nombre, const std::optional<Catalogo::Proveedor>& ficha,
                          const std::function<bool(const Material&)>& de) {
        // The dash stays as the date when none of the supplier's materials has one.
        FilaDeProveedor f{nombre, ficha, 0, QString(u'\u2014')};
        qint64 mejor = std::numeric_limits<qint64>::max();
        for (const Material& m : cuentan) {
            if (!de(m))
                continue;
            ++f.materiales;
            if (!m.fechaDelPrecio)
                continue;
            // Keeps the most recent date, that is, the smallest age: ages of 7, 2 and 5 months
            // leave the date of the second. A date whose age cannot be worked out counts as 999
            // months, so it is shown only when there is nothing better.
            const qint64 edad = Catalogo::mesesDe(m.fechaDelPrecio, dia).value_or(999);
            if (edad < mejor) {
                mejor = edad;
                f.fecha = *m.fechaDelPrecio;
            }
        }
        return f;
    };
    std::vector<FilaDeProveedor> filas;
    std::set<QString> conFicha;
    for (const Catalogo::Proveedor& p : ajustes_.d().proveedores) {
        conFicha.insert(p.nombre);
        filas.push_back(fila(p.nombre, p, [&](const Material& m) { return m.proveedor == p.nombre; }));
    }
    std::set<QString> sueltos;
    bool haySin = false;
    for (const Material& m : cuentan) {
        if (!m.proveedor)
            haySin = true;
        else if (!conFicha.count(*m.proveedor))
            sueltos.insert(*m.proveedor);
    }
    for (const QString& nombre : sueltos)
        filas.push_back(fila(nombre, std::nullopt, [&](const Material& m) { return m.proveedor == nombre; }));
    if (haySin) {
        filas.push_back(fila(QStringLiteral("Sin proveedor"), std::nullopt,
                             [](const Material& m) { return !m.proveedor.has_value(); }));
        // Marks the row just added, so it can be told apart without comparing its text.
        filas.back().sinProveedor = true;
    }
    return filas;
}

void AjustesFacade::abrirProveedor(const QString& nombre)
{
    for (const Catalogo::Proveedor& p : ajustes_.d().proveedores)
        if (p.nombre == nombre) {
            fijarProveedorAbierto(p);
            return;
        }
    // A name without a card opens a new one with a fresh id; it is not in the settings until
    // guardarProveedor() writes it.
    Catalogo::Proveedor nuevo;
    nuevo.id = QUuid::createUuid();
    nuevo.nombre = nombre;
    fijarProveedorAbierto(nuevo);
}

bool AjustesFacade::guardarProveedor(const Catalogo::Proveedor& editado)
{
    const QString nombre = sinBlancosALosLados(editado.nombre);
    if (nombre.isEmpty()) {
        fijarAviso(QStringLiteral("El proveedor necesita un nombre."), Aviso::Tono::cuidado);
        return false;
    }
    // proveedores() uses this text for the row of materials without a supplier, and a real card
    // with that name would be confused with it.
    if (nombre == QStringLiteral("Sin proveedor")) {
        fijarAviso(Idioma::traducir(QStringLiteral("«%1» está reservado.")).arg(nombre), Aviso::Tono::cuidado);
        return false;
    }
    const auto& lista = ajustes_.d().proveedores;
    // Names must differ by more than case, as materials find their supplier by name: with "Norte"
    // saved, another card cannot be "NORTE". The card's own id is skipped so it can be saved again
    // or change case.
    for (const Catalogo::Proveedor& p : lista)
        if (p.id != editado.id && p.nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
            fijarAviso(Idioma::traducir(QStringLiteral("Ya hay un proveedor «%1».")).arg(nombre), Aviso::Tono::cuidado);
            return false;
        }
    QString viejo = editado.nombre;
    // The stored card still has the name the materials carry, while editado already has the new
    // one. It has to be read before the write below replaces it.
    for (const Catalogo::Proveedor& p : lista)
        if (p.id == editado.id)
            viejo = p.nombre;
    Catalogo::Proveedor ficha = editado;
    ficha.nombre = nombre;
    const bool escrito = ajustes_.cambiar([&](Ajustes::Datos& d) {
        auto igual = std::find_if(d.proveedores.begin(), d.proveedores.end(),
                                  [&](const Catalogo::Proveedor& p) { return p.id == ficha.id; });
        if (igual != d.proveedores.end())
            *igual = ficha;
        else
            d.proveedores.push_back(ficha);
    });
    if (!escrito)
        return false;
    // Runs only once the card is written, so a refused save leaves the materials under the old
    // name.
    if (viejo != nombre && !viejo.isEmpty())
        renombrarEnMateriales(viejo, nombre);
    fijarProveedorAbierto(std::nullopt);
    fijarAviso(Idioma::traducir(QStringLiteral("Proveedor «%1» guardado.")).arg(nombre), Aviso::Tono::bien);
    return true;
}

// Moves the user's entries and own materials from one supplier name to another, or to none when a
// is empty, and returns how many changed. The match is exact, and the factory table itself is not
// touched.
int AjustesFacade::renombrarEnMateriales(const QString& de, const std::optional<QString>& a)
{
    int cambiados = 0;
    ajustes_.cambiar([&](Ajustes::Datos& d) {
        for (auto& [clave, precio] : d.preciosPropios)
            if (precio.proveedor == de) {
                precio.proveedor = a;
                ++cambiados;
            }
    });
    ajustes_.cambiar([&](Ajustes::Datos& d) {
        for (Material& m : d.materialesPropios)
            if (m.proveedor == de) {
                m.proveedor = a;
                ++cambiados;
            }
    });
    return cambiados;
}

void AjustesFacade::quitarProveedor(const QString& nombre)
{
    // Counted before anything changes and compared with a second count at the end: 5 before and 2
    // after are reported as 3 left without a supplier.
    const auto antes = Catalogo::materiales(nombre).size();
    ajustes_.cambiar([&](Ajustes::Datos& d) {
        std::erase_if(d.proveedores, [&](const Catalogo::Proveedor& p) { return p.nombre == nombre; });
    });
    // Without this the materials would go on naming the removed supplier, and proveedores() would
    // list it again as a name without a card.
    renombrarEnMateriales(nombre, std::nullopt);
    // Only the materials that really lost the name: one that carries it from the factory
    // table keeps it, and must not be reported as left without a supplier.
    const auto cambiados = qint64(antes) - qint64(Catalogo::materiales(nombre).size());
    fijarProveedorAbierto(std::nullopt);
    QString aviso = Idioma::traducir(QStringLiteral("Se quitó «%1».")).arg(nombre);
    if (cambiados == 1)
        aviso += Idioma::traducir(QStringLiteral(" Su material queda sin proveedor."));
    else if (cambiados > 1)
        aviso += Idioma::traducir(QStringLiteral(" Sus %1 materiales quedan sin proveedor.")).arg(cambiados);
    fijarAviso(aviso, cambiados > 0 ? Aviso::Tono::cuidado : Aviso::Tono::bien);
}
