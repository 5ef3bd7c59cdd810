/*
 * Builds a supplier's card and edits a private copy of its record, p_, together with the set of
 * ticked material ids, suyos_. Typing in a field writes to p_ and a click on a row flips its id in
 * suyos_; both then call refrescar, which redraws title, count, ticks, notes and save button from
 * those two. The settings change when guardarFicha passes the record and then the assignments to
 * the facade, or when the remove button is pressed. Materials refer to their supplier by name
 * while records are matched by id, so nombreOriginal links the two. The constructor must build the
 * list and the save button before its first refrescar, which uses both.
 */
#include "Pantallas/Catalogo/FichaDeProveedor.h"

#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "Pantallas/Catalogo/Piezas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The inset box behind the checklist.
class Recuadro : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Dibujo::caja(p, QRectF(rect()), 7, Fichas::inset().actual());
    }
};

} // namespace

// A treatment is offered even without a price; any other class needs one. The test is for
// presence, so a price of 0 still counts as a price.
std::vector<Material> FichaDeProveedor::candidatos()
{
    std::vector<Material> r;
    for (Material& m : Catalogo::fabrica())
        if (m.clase == Material::Clase::tratamiento || m.precio)
            r.push_back(std::move(m));
    return r;
}

// Compares ids, not names, so retyping the name in the form doesn't change the answer. It decides
// whether the remove button is built and what the save button says.
bool FichaDeProveedor::existe() const
{
    const auto& guardados = facade.ajustes().d().proveedores;
    return std::any_of(guardados.begin(), guardados.end(), [this](const Catalogo::Proveedor& q) { return q.id == p_.id; });
}

// For a stored supplier this stays the saved name while the field is edited: with "A" stored and
// "B" typed it gives "A", which the materials still bear. For an unsaved one it falls back to
// p_.nombre and so follows each keystroke.
QString FichaDeProveedor::nombreOriginal() const
{
    for (const Catalogo::Proveedor& q : facade.ajustes().d().proveedores)
        if (q.id == p_.id)
            return q.nombre;
    return p_.nombre;
}

FichaDeProveedor::FichaDeProveedor(AjustesFacade& facade, const Catalogo::Proveedor& proveedor, QWidget* padre)
    : TarjetaDeCatalogo(Icono::grid, proveedor.nombre.isEmpty() ? Idioma::traducir(QStringLiteral("Proveedor nuevo"))
                                                                : proveedor.nombre,
                        QStringLiteral("Sus datos para pedirle, y qué materiales del catálogo le compras. Un material "
                                       "tiene un solo proveedor."),
                        620, padre),
      facade(facade), p_(proveedor)
{
    // A supplier's name is the person's: shown as typed.
    if (!proveedor.nombre.isEmpty()) {
        barra()->setTitulo(TalCual{proveedor.nombre});
        setAccessibleName(proveedor.nombre);
    }
    // Closing and cancelling take the same route, clearing the open supplier in the facade. The
    // lambda holds a reference, so the facade must outlive the card.
    alCerrar = [&facade] { facade.fijarProveedorAbierto(std::nullopt); };

    auto* caja = new QWidget(this);
    auto* fila = new QHBoxLayout(caja);
    fila->setContentsMargins(18, 18, 18, 18);
    fila->setSpacing(18);
    fila->setAlignment(Qt::AlignTop);
    cuerpo()->addWidget(caja);

    // The record's five fields.
    auto* izquierda = new QWidget(caja);
    izquierda->setFixedWidth(250);
    auto* datos = new QVBoxLayout(izquierda);
    datos->setContentsMargins(0, 0, 0, 0);
    datos->setSpacing(10);
    struct Dato {
        const char* rotulo;
        const char* marcador;
        // A pointer to member lets one loop build and bind all the fields; a new text field needs
        // a row here and a larger campos_.
        QString Catalogo::Proveedor::*campo;
        bool mono;
    };
    const Dato tabla[] = {
        {"Nombre", "Acústica del Valle", &Catalogo::Proveedor::nombre, false},
        {"Contacto", "Nombre de quien atiende", &Catalogo::Proveedor::contacto, false},
        {"Teléfono", "555 123 4567", &Catalogo::Proveedor::telefono, true},
        {"Correo", "ventas@ejemplo.com", &Catalogo::Proveedor::correo, false},
        {"Notas", "Entrega en 5 días · pide 50 % de anticipo", &Catalogo::Proveedor::notas, false},
    };
    for (size_t i = 0; i < std::size(tabla); ++i) {
        const Dato& d = tabla[i];
        auto* campoDeTexto = new CampoDeTexto(QString::fromUtf8(d.marcador));
        // The text is set before textoCambiado is connected. The other way round, filling the
        // field could call refrescar while leCompras_ and guardar_ are still null.
        campoDeTexto->setTexto(p_.*(d.campo));
        campoDeTexto->setMono(d.mono);
        campoDeTexto->setFixedWidth(250);
        campos_[i] = campoDeTexto;
        datos->addWidget(PiezasDeCatalogo::campo(QString::fromUtf8(d.rotulo), campoDeTexto, izquierda));
        // Copied out of the table because the table is local to the constructor, while the lambda
        // runs on later edits.
        const auto miembro = d.campo;
        connect(campoDeTexto, &CampoDeTexto::textoCambiado, this, [this, miembro](const QString& texto) {
            p_.*miembro = texto;
            refrescar();
        });
    }
    // A supplier without a name asks for the focus on its name field as the card opens; one that
    // has a name doesn't.
    campos_[0]->setEnfocarAlAbrir(p_.nombre.isEmpty());
    setFocusProxy(campos_[0]);
    fila->addWidget(izquierda, 0, Qt::AlignTop);

    // What is bought from it.
    auto* derecha = new QWidget(caja);
    auto* lista = new QVBoxLayout(derecha);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(6);
    leCompras_ = new Versalitas(QString(), 8.5, derecha);
    lista->addWidget(leCompras_);
    auto* fondo = new Recuadro(derecha);
    fondo->setFixedHeight(260);
    auto* enFondo = new QVBoxLayout(fondo);
    enFondo->setContentsMargins(0, 0, 0, 0);
    // Fills lineas_ with the layout that receives the rows. construirLista and linea reach the
    // rows' parent widget through it, so this must come before both.
    QScrollArea* area = PiezasDeCatalogo::areaDeLista(false, &lineas_, fondo);
    enFondo->addWidget(area);
    lista->addWidget(fondo);
    fila->addWidget(derecha, 1, Qt::AlignTop);

    // The checklist is prepared once, from the materials that bear the supplier's name.
    if (const QString original = nombreOriginal(); !original.isEmpty())
        for (const Material& m : Catalogo::fabrica())
            if (m.proveedor == std::optional<QString>(original))
                suyos_.insert(m.id);
    construirLista();

    if (existe()) {
        quitar_ = new Inicio::Boton(QStringLiteral("Quitar proveedor"), Inicio::Boton::Estilo::fantasma,
                                    Inicio::Boton::Talla::m, std::nullopt, pie());
        if (auto* pieFila = qobject_cast<QHBoxLayout*>(pie()->layout())) {
            // Placed first with a stretch after it, so the remove button stays at the left edge,
            // away from the others.
            pieFila->insertWidget(0, quitar_);
            pieFila->insertStretch(1, 1);
        }
        // At once, without asking; unsaved edits are dropped.
        connect(quitar_, &::Boton::pulsado, this, [this] { this->facade.quitarProveedor(nombreOriginal()); });
    }
    connect(agregarBoton(QStringLiteral("Cancelar"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&facade] { facade.fijarProveedorAbierto(std::nullopt); });
    guardar_ = agregarBoton(existe() ? QStringLiteral("Guardar") : QStringLiteral("Agregar proveedor"),
                            Inicio::Boton::Estilo::acento, true);
    connect(guardar_, &::Boton::pulsado, this, &FichaDeProveedor::guardarFicha);
    refrescar();
}

// Makes one row per candidate, with its box unticked and its note empty; refrescar fills in both.
// Runs once, since later changes only update these rows.
void FichaDeProveedor::construirLista()
{
    QWidget* contenido = lineas_->parentWidget();
    for (const Material& m : candidatos()) {
        auto* linea = new Tocable(contenido);
        // The row is a direct child of contenido and bears the material's id as its object name.
        // linea depends on both to find it again.
        linea->setObjectName(m.id);
        linea->setRadio(4);
        linea->setFondos(Fichas::control(), Fichas::control());
        linea->setFixedHeight(38);
        QBoxLayout* fila = linea->disposicion();
        fila->setContentsMargins(8, 0, 8, 0);
        fila->setSpacing(9);
        auto* casilla = new CuadroDeCasilla(false, linea);
        casilla->setObjectName(QStringLiteral("casilla"));
        fila->addWidget(casilla, 0, Qt::AlignVCenter);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        auto* nombre = new Texto(m.nombre, 12, QFont::Normal, linea);
        textos->addStretch(1);
        textos->addWidget(nombre);
        auto* nota = new Texto(QString(), 10.5, QFont::Normal, linea);
        nota->setObjectName(QStringLiteral("nota"));
        // Rich text is needed for the coloured span that refrescar puts around the other
        // supplier's name.
        nota->setTextFormat(Qt::RichText);
        textos->addWidget(nota);
        textos->addStretch(1);
        fila->addLayout(textos, 1);
        auto* precio = new Texto(m.precio ? Formato::pesos(*m.precio) : QStringLiteral("—"), 11, QFont::Normal, linea);
        precio->setColor(Fichas::texto2());
        fila->addWidget(precio, 0, Qt::AlignVCenter);
        // The id is copied for the lambda, because m ends with its turn of the loop.
        const QString clave = m.id;
        connect(linea, &Pulsable::pulsado, this, [this, clave] { alternar(clave); });
        lineas_->addWidget(linea);
    }
}

// Searches direct children only, so a widget nested inside a row can't match. Gives null for an id
// that has no row.
Tocable* FichaDeProveedor::linea(const QString& clave) const
{
    return lineas_->parentWidget()->findChild<Tocable*>(clave, Qt::FindDirectChildrenOnly);
}

QString FichaDeProveedor::notaDe(const QString& clave) const
{
    const Tocable* l = linea(clave);
    const auto* nota = l ? l->findChild<Texto*>(QStringLiteral("nota")) : nullptr;
    // isVisible also depends on the parents, so before the card is on show the result is empty
    // even for a row that has a note.
    return nota && nota->isVisible() ? nota->fuente() : QString();
}

void FichaDeProveedor::alternar(const QString& clave)
{
    // remove returns true when the id was there, so one call both tests and unticks; the id is
    // inserted only if it was absent.
    if (!suyos_.remove(clave))
        suyos_.insert(clave);
    refrescar();
}

// Safe to repeat, as it derives everything from p_, suyos_ and the stored materials. The
// candidates are fetched anew, so the notes reflect the current assignments.
void FichaDeProveedor::refrescar()
{
    barra()->setTitulo(p_.nombre.isEmpty() ? Idioma::traducir(QStringLiteral("Proveedor nuevo")) : p_.nombre);
    leCompras_->setTexto(Idioma::formato(QStringLiteral("Le compras · %lld"), {qlonglong(suyos_.size())}));
    const QString original = nombreOriginal();
    for (const Material& m : candidatos()) {
        Tocable* l = linea(m.id);
        if (!l)
            continue;
        const bool marcado = suyos_.contains(m.id);
        l->findChild<CuadroDeCasilla*>(QStringLiteral("casilla"))->setEncendida(marcado);
        auto* nota = l->findChild<Texto*>(QStringLiteral("nota"));
        // True when the stored supplier is someone else. On A's card, a material of B reads "hoy:
        // B" while unticked and "se lo quita a B" once ticked; one of A's, or one without
        // supplier, has no note.
        const bool otro = m.proveedor && *m.proveedor != original;
        nota->setVisible(otro);
        if (!otro)
            continue;
        // The other supplier's name in amber when ticking takes the material from it.
        const QString color = (marcado ? Fichas::ambar() : Fichas::texto3()).actual().name();
        // The name is escaped because the note is rich text: "A & B" has to go in as "A &amp; B",
        // and a "<" would otherwise start a tag.
        const QString nombre = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color, m.proveedor->toHtmlEscaped());
        nota->setColor(Fichas::texto2());
        nota->setTexto(Idioma::formato(marcado ? QStringLiteral("se lo quita a %@") : QStringLiteral("hoy: %@"), {nombre}));
    }
    // A name of spaces alone trims to nothing and keeps saving disabled; guardarFicha repeats the
    // test for itself.
    guardar_->setEnabled(!Escrito::recortar(p_.nombre).isEmpty());
}

// Stores the record first, then the assignments. If materials a and b bore the old name and b and
// c are ticked, b and c receive the current name and a is left without supplier. b is assigned
// again so that it follows a rename.
void FichaDeProveedor::guardarFicha()
{
    if (Escrito::recortar(p_.nombre).isEmpty())
        return;
    // What bore the old name, taken before anything is stored.
    QStringList antes;
    // Must precede guardarProveedor: once the new name is stored, nombreOriginal would return that
    // one and the materials under the old name would not be found.
    if (const QString original = nombreOriginal(); !original.isEmpty())
        for (const Material& m : Catalogo::fabrica())
            if (m.proveedor == std::optional<QString>(original))
                antes << m.id;
    const QSet<QString> marcados = suyos_;
    // A refusal ends here, with no material reassigned and the card's edits still in place.
    if (!facade.guardarProveedor(p_))
        return;
    const QString nombre = Escrito::recortar(p_.nombre);
    for (const QString& clave : marcados)
        facade.asignar(clave, nombre);
    for (const QString& clave : antes)
        if (!marcados.contains(clave))
            facade.asignar(clave, std::nullopt);
}
