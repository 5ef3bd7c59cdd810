/*
 * Builds one line of the catalogue table for a material and passes its edits on at once. The
 * constructor lays out the cells from m_, a copy taken when the row is made, and connects them to
 * the facade. A confirmed price or a chosen supplier is sent under the material's id, and the
 * price is then read back from the catalogue. The edit button and a double click both end in
 * abrirEditor. The cell widths repeat those given by columnas, so the two must change together.
 */
#include "Pantallas/Catalogo/FilaDeCatalogo.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Pantallas/Catalogo/Chispa.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using PiezasDeCatalogo::Columna;

namespace {

// Serves as both the label and the value of the first option; the selection handler compares
// against it to turn the choice into no supplier.
const QString sinProveedor = QStringLiteral("Sin proveedor");

// A fixed-width column holding one widget at its alignment.
QWidget* columna(QWidget* contenido, double ancho, Qt::Alignment alineacion, QWidget* padre)
{
    auto* caja = new QWidget(padre);
    caja->setFixedWidth(int(ancho));
    auto* fila = new QHBoxLayout(caja);
    fila->setContentsMargins(0, 0, 0, 0);
    // The callers create these widgets without a parent or under another one; from here the column
    // owns them and deletes them with itself.
    contenido->setParent(caja);
    fila->addWidget(contenido, 0, alineacion | Qt::AlignVCenter);
    return caja;
}

// Shared by the button and by the width calculation, so the column is measured for the text it
// really holds.
const QString tituloDeEditar = QStringLiteral("Editar");

double anchoDeEditar()
{
    // 78 is the least width: a button measuring 60 gets 78, one measuring 96 gets 96. A longer
    // label therefore widens the column.
    return std::max(78.0, tamanoDeBoton(CaraDeBoton{tituloDeEditar, {}, Boton::Estilo::fantasma, Boton::Talla::m}).width());
}

} // namespace

// The first column has no width and takes what is left, like the stretch of 1 on the name cell.
// The 14 on the supplier column matches the spacing the constructor adds before that cell.
std::vector<Columna> FilaDeCatalogo::columnas()
{
    return {
        {QStringLiteral("Material"), std::nullopt, Qt::AlignLeft},
        {QStringLiteral("α"), 80, Qt::AlignLeft},
        {QStringLiteral("NRC"), 44, Qt::AlignRight},
        {QStringLiteral("Precio"), 110, Qt::AlignRight},
        {QStringLiteral("Proveedor"), 150, Qt::AlignLeft, 14},
        {QString(), anchoDeEditar(), Qt::AlignRight},
    };
}

QString FilaDeCatalogo::lineaDeDetalle(const Material& m)
{
    // Joining a list puts the dot only between parts that exist. A treatment with detail "50 mm"
    // and family "Espuma" gives, untranslated, "50 mm · espuma"; a material that is no treatment
    // and has no detail gives an empty line.
    QStringList partes;
    if (m.detalle)
        partes << Idioma::traducir(*m.detalle);
    if (m.clase == Material::Clase::tratamiento)
        partes << Idioma::locale().toLower(Idioma::traducir(m.familiaVisible()));
    return partes.join(QStringLiteral(" · "));
}

FilaDeCatalogo::FilaDeCatalogo(AjustesFacade& facade, Material m, QWidget* padre)
    : Componente(padre), facade(facade), m_(std::move(m))
{
    setObjectName(m_.id);
    setFixedHeight(int(alto));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(18, 0, 18, 1);
    fila->setSpacing(0);

    // 1. Name, the own-material stamp, and the detail line.
    auto* nombre = new QWidget(this);
    auto* pila = new QVBoxLayout(nombre);
    pila->setContentsMargins(0, 0, 8, 0);
    pila->setSpacing(2);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(6);
    auto* titulo = new Texto(m_.nombre, 12.5, QFont::Medium, nombre);
    arriba->addWidget(titulo);
    if (m_.propio) {
        auto* tuyo = new Estampa(QStringLiteral("TUYO"), PiezasDeCatalogo::acento(), nombre);
        estampa_ = tuyo;
        arriba->addWidget(tuyo);
    }
    arriba->addStretch(1);
    pila->addStretch(1);
    pila->addLayout(arriba);
    auto* detalle = new Texto(QString(), 11, QFont::Normal, nombre);
    detalle->setTexto(lineaDeDetalle(m_));
    detalle->setColor(Fichas::texto2());
    pila->addWidget(detalle);
    pila->addStretch(1);
    nombre->setMinimumWidth(0);
    titulo->setMinimumWidth(0);
    detalle->setMinimumWidth(0);
    fila->addWidget(nombre, 1);

    // 2. The absorption curve, 3. the NRC.
    auto* chispa = new Chispa(m_.alfa);
    // At 64 wide inside a column of 80, the curve leaves 16 free before the NRC.
    chispa->setFixedSize(64, 18);
    fila->addWidget(columna(chispa, 80, Qt::AlignLeft, this));
    auto* nrc = new Texto(Cifras::textoNrc(m_, Cifras::GuionDeDifusor::familia), 12);
    nrc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(columna(nrc, 44, Qt::AlignRight, this));

    // 4. The price and its date.
    auto* precio = new QWidget(this);
    precio->setFixedWidth(110);
    auto* pilaDePrecio = new QVBoxLayout(precio);
    pilaDePrecio->setContentsMargins(0, 0, 0, 0);
    pilaDePrecio->setSpacing(1);
    // A missing price is shown as 0. The text beneath depends on the date alone, and reads "sin
    // precio" when there is none.
    precio_ = new CampoNumerico(m_.precio.value_or(0), QStringLiteral("$"), 0, 92, precio);
    precio_->setRango(Rangos::importe);
    precio_->setImporte();
    connect(precio_, &CampoNumerico::fueraDeRango, this, [this](double valor) {
        // The notice speaks of negative amounts, so a value that leaves the range at the other end
        // doesn't raise it.
        if (valor < 0)
            this->facade.fijarAviso(Idioma::traducir(QStringLiteral("El precio no puede ser negativo.")), Aviso::Tono::cuidado);
    });
    pilaDePrecio->addStretch(1);
    pilaDePrecio->addWidget(precio_, 0, Qt::AlignRight);
    fecha_ = new Texto(QString(), 9.5, QFont::Normal, precio);
    fecha_->setTexto(m_.fechaDelPrecio ? Catalogo::fechaVisible(m_.fechaDelPrecio)
                                      : Idioma::traducir(QStringLiteral("sin precio")));
    fecha_->setColor(precioViejo() ? Fichas::ambar() : Fichas::texto3());
    fecha_->setAlignment(Qt::AlignRight);
    pilaDePrecio->addWidget(fecha_, 0, Qt::AlignRight);
    pilaDePrecio->addStretch(1);
    fila->addWidget(precio);
    connect(precio_, &CampoNumerico::confirmado, this, [this](double valor) {
        // The id is copied first, so the read after the change doesn't rely on m_.
        const QString clave = m_.id;
        this->facade.cambiarPrecio(clave, valor);
        // A refused price leaves the stored one on show.
        if (const auto guardado = Catalogo::material(clave))
            precio_->setValor(guardado->precio.value_or(0));
    });

    // 5. The supplier.
    fila->addSpacing(14);
    // "Sin proveedor" comes first, followed by the names the facade knows as the row is built.
    // Each option uses the name as its value too, so the choice arrives as plain text.
    QList<Opcion> opciones{Opcion{sinProveedor, sinProveedor}};
    for (const QString& n : facade.nombresDeProveedores())
        opciones.append(Opcion{n, n});
    proveedor_ = new Desplegable(opciones, m_.proveedor.value_or(sinProveedor));
    fila->addWidget(columna(proveedor_, 150, Qt::AlignLeft, this));
    connect(proveedor_, &Desplegable::elegida, this, [this](const QVariant& v) {
        const QString nombre = v.toString();
        // Choosing the first option sends an empty optional, which clears the supplier; any other
        // choice sends the name itself.
        this->facade.asignar(m_.id, nombre == sinProveedor ? std::nullopt : std::optional<QString>(nombre));
    });

    // 6. Edit.
    editar_ = new Boton(tituloDeEditar, Boton::Estilo::fantasma, Boton::Talla::m);
    fila->addWidget(columna(editar_, anchoDeEditar(), Qt::AlignRight, this));
    connect(editar_, &Boton::pulsado, this, &FilaDeCatalogo::abrirEditor);

    // The rows' price, supplier and edit button are alike but for the finish they belong to.
    const QString deLaFila = QStringLiteral(" · ") + Catalogo::nombreMostrado(m_);
    Accesible::nombrar(precio_, Idioma::traducir(QStringLiteral("Precio")) + deLaFila);
    Accesible::nombrar(proveedor_, Idioma::traducir(QStringLiteral("Proveedor")) + deLaFila);
    editar_->setAccessibleName(Idioma::traducir(QStringLiteral("Editar")) + deLaFila);
}

bool FilaDeCatalogo::precioViejo() const
{
    // The age limit, in months, is read from the settings on each call. The constructor uses the
    // answer to pick amber for the date.
    return Cifras::fechaVieja(m_.fechaDelPrecio, facade.ajustes().d().mesesDePrecioViejo);
}

void FilaDeCatalogo::abrirEditor()
{
    // The stored material, not this line's copy; none when it has left the catalogue.
    facade.fijarMaterialAbierto(Catalogo::material(m_.id));
}

void FilaDeCatalogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PiezasDeCatalogo::fileteAbajo(p, this);
}

// Qt offers the event to the child under the pointer first, so only double clicks that no cell
// keeps for itself arrive here. Buttons other than the left do nothing.
void FilaDeCatalogo::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        abrirEditor();
}
