/*
 * Shows a column of rows given as data in one widget and turns pointer, keyboard and screen-reader
 * input into calls to the callbacks those rows carry. `setRenglones` replaces the rows, carries
 * the hover and the keyboard's stop over by key, then brings the menu buttons and the fixed height
 * into line. Row rectangles are not stored: painting, hit tests and button placement add up the
 * row heights afresh. The keyboard and the accessibility classes both number the places that can
 * be pressed by their position in `paradas`, so an index means the same stop to both while the
 * rows stay the same.
 */
#include "Pantallas/Paneles/Renglones.h"

#include "SistemaDeDiseno/Componentes/AccesoConPartes.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <utility>

namespace Renglones {

// The box is 24 by 22, ends 6 short of the row's right edge and is centred in its height. A row at
// (0, 0) of 240 by 32 gives x 210 to 234 and y 5 to 27.
QRectF cajaDelMenu(const QRectF& renglon)
{
    return QRectF(renglon.right() - 30, renglon.center().y() - 11, 24, 22);
}

// Leaves its font and pen set on the painter, so a caller that draws more afterwards must set its
// own or wrap the call in save and restore.
void pintarCifra(QPainter& p, const QRectF& rect, const QString& texto, const QColor& color, double puntos)
{
    p.setFont(Dibujo::fuente(puntos, QFont::Medium));
    p.setPen(color);
    p.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, Dibujo::t(texto));
}

} // namespace Renglones

namespace {

// A stop of the list as a screen reader finds it: a list item (a fold's header says
// whether it is open, a row with a check box whether it is on) that can be pressed.
class AccesoDeParada : public AccesoDeParte {
public:
    using AccesoDeParte::AccesoDeParte;

    // The cast holds because `AccesoDeLista::crearParte` passes a `ListaDeRenglones` as the owner.
    // The result can be null, which `parada` checks before the other methods go on.
    ListaDeRenglones* lista() const { return static_cast<ListaDeRenglones*>(dueno_.data()); }
    // Looked up again at each query, since the rows may change while a screen reader still holds
    // this object. An index past the present stops gives nothing, and the callers answer with
    // empty values.
    std::optional<ListaDeRenglones::Parada> parada() const
    {
        if (!lista())
            return std::nullopt;
        const auto todas = lista()->paradas();
        return indice_ < int(todas.size()) ? std::optional(todas[size_t(indice_)]) : std::nullopt;
    }
    bool isValid() const override { return parada().has_value(); }
    QString text(QAccessible::Text t) const override
    {
        const auto p = parada();
        return t == QAccessible::Name && p ? lista()->nombreDe(*p) : QString();
    }
    QRect rect() const override
    {
        const auto p = parada();
        return p ? enLaPantalla(lista()->rectDe(*p)) : QRect();
    }
    // The order decides when a row has several traits: a check box wins over a button, and a
    // button over a fold's header.
    QAccessible::Role role() const override
    {
        const auto p = parada();
        if (!p)
            return QAccessible::ListItem;
        const RenglonDeLista& r = lista()->renglones()[size_t(p->renglon)];
        if (r.marcado)
            return QAccessible::CheckBox;
        if (r.boton)
            return QAccessible::Button;
        return r.abierto ? QAccessible::TreeItem : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State estado;
        const auto p = parada();
        if (!p)
            return estado;
        const RenglonDeLista& r = lista()->renglones()[size_t(p->renglon)];
        estado.focusable = true;
        // Both tests are needed: the list remembers its current stop after losing the focus.
        estado.focused = lista()->hasFocus() && lista()->actual() == p;
        estado.selectable = true;
        estado.selected = r.elegido;
        if (r.marcado) {
            estado.checkable = true;
            estado.checked = *r.marcado;
        }
        if (r.abierto) {
            estado.expandable = true;
            estado.expanded = *r.abierto;
            estado.collapsed = !*r.abierto;
        }
        estado.invisible = !lista()->isVisible();
        return estado;
    }
    // Goes through `pulsar`, so a screen reader's press runs the same callbacks as Space or Enter.
    void doAction(const QString& accion) override
    {
        if (const auto p = parada(); p && accion == pressAction())
            lista()->pulsar(*p);
    }
};

// The children are the stops, not the rows: a clickable row of three cards counts as three
// children, and a row without a click callback as none.
class AccesoDeLista : public AccesoConPartes {
public:
    explicit AccesoDeLista(ListaDeRenglones* lista) : AccesoConPartes(lista, QAccessible::List) {}
    ListaDeRenglones* lista() const { return static_cast<ListaDeRenglones*>(widget()); }
    // Null when the list lacks the focus or its current stop is no longer among the stops. The
    // child's index is the one `ponerActual` sends with its focus event.
    QAccessibleInterface* focusChild() const override
    {
        const auto todas = lista()->paradas();
        const auto actual = lista()->actual();
        const auto es = std::find(todas.begin(), todas.end(), actual.value_or(ListaDeRenglones::Parada{}));
        return lista()->hasFocus() && es != todas.end() ? child(int(es - todas.begin())) : nullptr;
    }

protected:
    int cuantasPartes() const override { return int(lista()->paradas().size()); }
    QAccessibleInterface* crearParte(int indice) const override { return new AccesoDeParada(lista(), indice); }
};

// Null for objects of other classes lets Qt go on to its other factories.
QAccessibleInterface* accesoDeLista(const QString&, QObject* objeto)
{
    if (auto* lista = qobject_cast<ListaDeRenglones*>(objeto))
        return new AccesoDeLista(lista);
    return nullptr;
}

} // namespace

ListaDeRenglones::ListaDeRenglones(QWidget* padre) : QWidget(padre), resalte_(new FundidoDeResaltado(this))
{
    // The static's initialiser runs once however many lists are built; the comma only gives it a
    // value to hold.
    static const bool instalado = (QAccessible::installFactory(accesoDeLista), true);
    Q_UNUSED(instalado);
    // Without tracking, Qt sends move events only while a button is held, and the hover would not
    // follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Stops run from top to bottom, and within a row in the order `partes` returns them; a part of -1
// stands for the whole row. A plain label, a clickable row and a clickable row of two cards give
// {1, -1}, {2, 0}, {2, 1}.
std::vector<ListaDeRenglones::Parada> ListaDeRenglones::paradas() const
{
    std::vector<Parada> todas;
    for (size_t i = 0; i < renglones_.size(); ++i) {
        const RenglonDeLista& r = renglones_[i];
        if (!r.clic && !r.clicEn)
            continue;
        if (r.partes) {
            const size_t cuantas = r.partes(rectDe(int(i))).size();
            for (size_t k = 0; k < cuantas; ++k)
                todas.push_back({int(i), int(k)});
        } else {
            todas.push_back({int(i), -1});
        }
    }
    return todas;
}

// A whole-row stop narrows to the row's button when it has one. A part number past the row's
// present parts falls back to the whole row, and a row out of range gives an empty rectangle.
QRectF ListaDeRenglones::rectDe(const Parada& parada) const
{
    if (parada.renglon < 0 || parada.renglon >= int(renglones_.size()))
        return {};
    const QRectF renglon = rectDe(parada.renglon);
    if (parada.parte < 0)
        return renglones_[size_t(parada.renglon)].boton ? renglones_[size_t(parada.renglon)].boton(renglon) : renglon;
    const std::vector<QRectF> partes = renglones_[size_t(parada.renglon)].partes(renglon);
    return size_t(parada.parte) < partes.size() ? partes[size_t(parada.parte)] : renglon;
}

// Tries the part's own name, then the row's name, then the row's help text, so a part without a
// name still says which row it is in.
QString ListaDeRenglones::nombreDe(const Parada& parada) const
{
    if (parada.renglon < 0 || parada.renglon >= int(renglones_.size()))
        return {};
    const RenglonDeLista& r = renglones_[size_t(parada.renglon)];
    if (parada.parte >= 0 && size_t(parada.parte) < r.nombresDePartes.size())
        return r.nombresDePartes[size_t(parada.parte)];
    return r.nombre.isEmpty() ? TextoPlano::leido(r.ayuda) : r.nombre;
}

// The press that comes without a pointer. `clicEn` takes precedence over `clic` and gets the
// centre of the stop, so a row that tells its cards apart by position finds the right one.
void ListaDeRenglones::pulsar(const Parada& parada)
{
    if (parada.renglon < 0 || parada.renglon >= int(renglones_.size()))
        return;
    const RenglonDeLista& r = renglones_[size_t(parada.renglon)];
    // The click may rebuild the rows: run a copy.
    if (const auto clicEn = r.clicEn)
        clicEn(rectDe(parada).center());
    else if (const auto clic = r.clic)
        clic();
}

void ListaDeRenglones::ponerActual(std::optional<Parada> parada)
{
    if (parada == actual_)
        return;
    actual_ = parada;
    update();
    if (!actual_)
        return;
    // The stop shows in the panel's scroll area, as a row the pointer reaches does.
    for (QWidget* a = parentWidget(); a; a = a->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(a)) {
            // `ensureVisible` takes a point and margins around it, so the centre with half the
            // size on each side asks for the whole stop: 240 by 40 gives margins of 120 and 20.
            // Only the nearest scroll area is moved.
            const QRect r = rectDe(*actual_).toAlignedRect();
            const QPoint en = mapTo(area->widget(), r.center());
            area->ensureVisible(en.x(), en.y(), r.width() / 2, r.height() / 2);
            break;
        }
    // The focus event names a child by its index, so it goes out only when the stop is really in
    // the list and the list has the focus.
    const auto todas = paradas();
    if (const auto es = std::find(todas.begin(), todas.end(), *actual_); es != todas.end() && hasFocus()) {
        QAccessibleEvent foco(this, QAccessible::Focus);
        foco.setChild(int(es - todas.begin()));
        QAccessible::updateAccessibility(&foco);
    }
}

void ListaDeRenglones::keyPressEvent(QKeyEvent* evento)
{
    const auto todas = paradas();
    // With nothing to press, the key goes to QWidget, which lets the parent have it.
    if (todas.empty())
        return QWidget::keyPressEvent(evento);
    const auto es = actual_ ? std::find(todas.begin(), todas.end(), *actual_) : todas.end();
    // -1 means no current stop, or one that is no longer in the list; Right and Left then both
    // land on the first stop.
    const int i = es == todas.end() ? -1 : int(es - todas.begin());
    const int ultima = int(todas.size()) - 1;
    // Up and down go by rows, left and right by cards within a row of cards.
    const auto otraFila = [&](int paso) {
        // From outside the stops, Down enters at the first and Up at the last.
        if (i < 0)
            return paso > 0 ? 0 : ultima;
        int j = i;
        while (j + paso >= 0 && j + paso <= ultima) {
            j += paso;
            if (todas[size_t(j)].renglon != todas[size_t(i)].renglon) {
                // The card in the same column of the next row of cards, when it has one.
                const int renglon = todas[size_t(j)].renglon;
                // With stops (0,0) (0,1) (0,2) (1,0) (1,1), Down from (0,1) reaches row 1 at index
                // 3 and walks on to index 4, which has the same part.
                for (int k = j; k >= 0 && k <= ultima && todas[size_t(k)].renglon == renglon; k += paso)
                    if (todas[size_t(k)].parte == todas[size_t(i)].parte)
                        return k;
                // No such column in that row: the stop nearest in the direction of travel, so Down
                // from (0,2) above lands on (1,0).
                return j;
            }
        }
        // No row further that way: the same index comes back, and `ponerActual` ignores it.
        return i;
    };
    switch (evento->key()) {
    case Qt::Key_Down: ponerActual(todas[size_t(otraFila(1))]); break;
    case Qt::Key_Up: ponerActual(todas[size_t(otraFila(-1))]); break;
    case Qt::Key_Right: ponerActual(todas[size_t(std::min(ultima, i + 1))]); break;
    case Qt::Key_Left: ponerActual(todas[size_t(std::max(0, i - 1))]); break;
    case Qt::Key_Home: ponerActual(todas.front()); break;
    case Qt::Key_End: ponerActual(todas.back()); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (i >= 0)
            pulsar(todas[size_t(i)]);
        break;
    case Qt::Key_Menu:
        if (i >= 0 && renglones_[size_t(todas[size_t(i)].renglon)].menu)
            abrirMenu(todas[size_t(i)].renglon, mapToGlobal(rectDe(todas[size_t(i)]).bottomLeft().toPoint()));
        break;
    default:
        // Keys not handled here leave before the ring is turned on.
        return QWidget::keyPressEvent(evento);
    }
    // A handled key brings the ring up even when the focus had arrived without it.
    anillo_ = true;
    update();
}

// Only the ring shows the focus: without it (a click, another window) nothing changes, so
// QWidget's handlers, which repaint the whole list, are left out.
void ListaDeRenglones::focusInEvent(QFocusEvent* evento)
{
    anillo_ = Dibujo::focoDelTeclado(evento);
    const auto todas = paradas();
    // A remembered stop is kept when it still exists, so coming back to the list resumes where the
    // keyboard was; otherwise the first one is taken.
    if (!todas.empty() && (!actual_ || std::find(todas.begin(), todas.end(), *actual_) == todas.end()))
        ponerActual(todas.front());
    if (anillo_)
        update();
}

void ListaDeRenglones::focusOutEvent(QFocusEvent*)
{
    // Repaints only if the ring was showing.
    if (std::exchange(anillo_, false))
        update();
}

void ListaDeRenglones::setRenglones(std::vector<RenglonDeLista> renglones)
{
    // The hovered row keeps its hover when it is still there after the rebuild.
    const QString antes = claveEncima();
    // The keyboard's stop stays on its row (by key) across the rebuild.
    const QString claveActual = actual_ && actual_->renglon < int(renglones_.size())
                                    ? renglones_[size_t(actual_->renglon)].clave
                                    : QString();
    const int parteActual = actual_ ? actual_->parte : -1;
    // The hovered key and the stop's key had to be read above, because their indices refer to the
    // rows replaced here. Rows with an empty key cannot be found again and lose both.
    renglones_ = std::move(renglones);
    actual_.reset();
    for (size_t i = 0; i < renglones_.size() && !claveActual.isEmpty(); ++i)
        if (renglones_[i].clave == claveActual)
            actual_ = Parada{int(i), parteActual};
    // Tab reaches the list only when something in it acts.
    const bool actua = std::any_of(renglones_.begin(), renglones_.end(),
                                   [](const RenglonDeLista& r) { return r.clic || r.clicEn; });
    setFocusPolicy(actua ? Qt::TabFocus : Qt::NoFocus);
    encima_ = -1;
    // A press begun before the rebuild is dropped: the release then matches no row, so it cannot
    // click whatever row has moved under the pointer.
    presionado_ = -1;
    if (!antes.isEmpty())
        for (size_t i = 0; i < renglones_.size(); ++i)
            if (renglones_[i].clave == antes)
                encima_ = int(i);
    // `encima_` was set directly, so the tint has to be told here, using the pointer's last
    // position to pick the card within a row. With the pointer outside, no zone is lit.
    resalte_->ponerEncima(punto_ ? zonaDeResalte(encima_, *punto_) : QString());
    // The dots follow the new rows before the height changes: a shown list resizes at
    // once, and its resize places the dots by the rows they belong to.
    ponerPuntos();
    updateGeometry();
    // Equal minimum and maximum pin the height to the sum of the rows.
    setMinimumHeight(sizeHint().height());
    setMaximumHeight(sizeHint().height());
    update();
}

// Keeps one button for each row that has a menu, adding or removing only at the end: going from
// five such rows to three deletes the last two buttons.
void ListaDeRenglones::ponerPuntos()
{
    std::vector<int> filas;
    for (size_t i = 0; i < renglones_.size(); ++i)
        if (renglones_[i].menu)
            filas.push_back(int(i));
    // The buttons are kept across rebuilds, so one that has the focus keeps it.
    while (puntos_.size() > filas.size()) {
        delete puntos_.back();
        puntos_.pop_back();
    }
    while (puntos_.size() < filas.size()) {
        auto* boton = new BotonDePuntos(this);
        // The button captures its position, not its row. The row is looked up in `filasDePuntos_`
        // when pressed, so a button kept across a rebuild opens the menu of the row it now stands
        // on.
        const size_t k = puntos_.size();
        connect(boton, &Pulsable::pulsado, this, [this, k] {
            if (k < filasDePuntos_.size()) {
                const QWidget* b = puntos_[k];
                abrirMenu(filasDePuntos_[k], b->mapToGlobal(QPoint(0, b->height() + 2)));
            }
        });
        connect(boton, &BotonDePuntos::focoCambiado, this, [this] { update(); });
        puntos_.push_back(boton);
        // A child added to a parent already on screen stays hidden until it is shown.
        boton->show();
    }
    // Set once there are as many buttons as rows with menus; `colocarPuntos` walks both lists by
    // the same index.
    filasDePuntos_ = filas;
    colocarPuntos();
}

// Must run after a rebuild, a change of width or a change of hover, as the position depends on the
// first two and the discreet state on the last.
void ListaDeRenglones::colocarPuntos()
{
    for (size_t k = 0; k < puntos_.size(); ++k) {
        const int i = filasDePuntos_[k];
        puntos_[k]->move(Renglones::cajaDelMenu(rectDe(i)).topLeft().toPoint());
        // Each row's dots say whose actions they open, not only "more actions".
        const QString nombre = nombreDe(Parada{i, -1});
        const QString dicho = nombre.isEmpty() ? Dibujo::t(QStringLiteral("Más acciones"))
                                               : Dibujo::t(QStringLiteral("Más acciones")) + QStringLiteral(" · ") + nombre;
        // This runs at each hover change, so the name is set only when it differs, sparing
        // assistive tools needless name changes.
        if (puntos_[k]->accessibleName() != dicho)
            puntos_[k]->setAccessibleName(dicho);
        puntos_[k]->setDiscreto(!renglones_[size_t(i)].menuSiempre && i != encima_);
    }
}

// Null when no row has this key or the row has no menu.
QWidget* ListaDeRenglones::botonDeMenu(const QString& clave) const
{
    for (size_t k = 0; k < puntos_.size(); ++k)
        if (renglones_[size_t(filasDePuntos_[k])].clave == clave)
            return puntos_[k];
    return nullptr;
}

bool ListaDeRenglones::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const int i = indiceEn(ayuda->pos());
        if (i >= 0 && !renglones_[size_t(i)].ayuda.isEmpty())
            TextoPlano::mostrarAyuda(ayuda->globalPos(), renglones_[size_t(i)].ayuda, this, rectDe(i).toAlignedRect());
        else
            QToolTip::hideText();
        // Handled even over a row without help, where a tip left from another row is hidden first.
        return true;
    }
    return QWidget::event(evento);
}

void ListaDeRenglones::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarPuntos();
}

QStringList ListaDeRenglones::claves() const
{
    QStringList lista;
    for (const RenglonDeLista& r : renglones_)
        if (!r.clave.isEmpty())
            lista << r.clave;
    return lista;
}

// The top is the sum of the heights above: with heights 30, 40 and 30, row 2 starts at y 70. An
// index out of range gives an empty rectangle.
QRectF ListaDeRenglones::rectDe(int indice) const
{
    if (indice < 0 || indice >= int(renglones_.size()))
        return {};
    double y = 0;
    for (int i = 0; i < indice; ++i)
        y += renglones_[size_t(i)].alto;
    return QRectF(0, y, width(), renglones_[size_t(indice)].alto);
}

std::optional<QRectF> ListaDeRenglones::rectDe(const QString& clave) const
{
    for (size_t i = 0; i < renglones_.size(); ++i)
        if (renglones_[i].clave == clave)
            return rectDe(int(i));
    return std::nullopt;
}

// Empty both when no row is hovered and when the hovered row has no key.
QString ListaDeRenglones::claveEncima() const
{
    return encima_ >= 0 && encima_ < int(renglones_.size()) ? renglones_[size_t(encima_)].clave : QString();
}

bool ListaDeRenglones::muestraMenu(const QString& clave) const
{
    for (size_t k = 0; k < puntos_.size(); ++k)
        if (renglones_[size_t(filasDePuntos_[k])].clave == clave)
            return puntos_[k]->seVe();
    return false;
}

// Fills the caller's menu without opening it; false means no row with that key has a menu, and the
// menu is left untouched.
bool ListaDeRenglones::armarMenu(const QString& clave, QMenu& menu) const
{
    for (const RenglonDeLista& r : renglones_)
        if (r.clave == clave && r.menu) {
            r.menu(menu);
            return true;
        }
    return false;
}

QSize ListaDeRenglones::sizeHint() const
{
    double alto = 0;
    for (const RenglonDeLista& r : renglones_)
        alto += r.alto;
    // Heights may be fractional, so the sum is rounded up to keep the last row whole: 30.5 and
    // 30.25 give 61.
    return {240, int(std::ceil(alto))};
}

// Each row owns its top edge but not its bottom one, so neighbours never both match: with heights
// 30 and 40, y 30 is row 1 and y 70 is none. The x is not looked at.
int ListaDeRenglones::indiceEn(QPointF punto) const
{
    double y = 0;
    for (size_t i = 0; i < renglones_.size(); ++i) {
        if (punto.y() >= y && punto.y() < y + renglones_[i].alto)
            return int(i);
        y += renglones_[i].alto;
    }
    return -1;
}

void ListaDeRenglones::ponerEncima(int indice)
{
    if (indice == encima_)
        return;
    encima_ = indice;
    const bool mano = indice >= 0 && (renglones_[size_t(indice)].clic || renglones_[size_t(indice)].clicEn);
    setCursor(mano ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The buttons' discreet state depends on `encima_`, so it is refreshed after the change.
    colocarPuntos();
    update();
    if (indice >= 0)
        emit entro(renglones_[size_t(indice)].clave);
}

void ListaDeRenglones::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (size_t i = 0; i < renglones_.size(); ++i) {
        const RenglonDeLista& r = renglones_[i];
        const QRectF rect = rectDe(int(i));
        // Only the rows in view are drawn: a long list costs what a screenful costs.
        if (!rect.intersects(QRectF(evento->rect())))
            continue;
        if (r.pintar) {
            // A row's callback may change the pen, font or clip; restoring keeps that from
            // reaching the tint and the rows after it.
            p.save();
            r.pintar(p, rect, int(i) == encima_);
            p.restore();
        }
        // The pressed look needs the pointer still on the pressed row, so it goes away when the
        // pointer is dragged off, as the click would.
        if (r.resaltado)
            Dibujo::pintarResaltado(p, rect, *r.resaltado, resalte_->fase(zonaDe(int(i))),
                                    int(i) == presionado_ && int(i) == encima_);
        if (r.partes) {
            const std::vector<QRectF> partes = r.partes(rect);
            for (size_t k = 0; k < partes.size(); ++k)
                Dibujo::pintarResaltado(p, partes[k], r.radioDePartes, resalte_->fase(zonaDeParte(int(i), k)));
        }
    }
    // Drawn last, so no row covers it. Cards use their own corner radius, whole rows a radius of
    // 4.
    if (hasFocus() && anillo_ && actual_ && actual_->renglon < int(renglones_.size()))
        Dibujo::pintarFoco(p, rectDe(*actual_), actual_->parte >= 0 ? renglones_[size_t(actual_->renglon)].radioDePartes : 4);
}

QString ListaDeRenglones::zonaDe(int indice) const
{
    // By key, so a tint carries over a rebuild that moves its row.
    const QString& clave = renglones_[size_t(indice)].clave;
    // A row without a key is named by position, such as "#3", so its tint stays with the place and
    // not with the row.
    return clave.isEmpty() ? QLatin1Char('#') + QString::number(indice) : clave;
}

QString ListaDeRenglones::zonaDeParte(int indice, size_t parte) const
{
    return zonaDe(indice) + QLatin1Char('/') + QString::number(parte);
}

// A row that is tinted whole wins over its parts. A point in the gap between two cards gives an
// empty zone, which lights nothing.
QString ListaDeRenglones::zonaDeResalte(int indice, QPointF punto) const
{
    if (indice < 0)
        return {};
    const RenglonDeLista& r = renglones_[size_t(indice)];
    if (r.resaltado)
        return zonaDe(indice);
    if (r.partes) {
        const std::vector<QRectF> partes = r.partes(rectDe(indice));
        for (size_t k = 0; k < partes.size(); ++k)
            if (partes[k].contains(punto))
                return zonaDeParte(indice, k);
    }
    return {};
}

void ListaDeRenglones::mouseMoveEvent(QMouseEvent* evento)
{
    punto_ = evento->position();
    const int i = indiceEn(evento->position());
    ponerEncima(i);
    resalte_->ponerEncima(zonaDeResalte(i, evento->position()));
    update();
}

void ListaDeRenglones::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    // Forgotten so that a rebuild with the pointer outside does not light a zone at its old
    // position.
    punto_.reset();
    ponerEncima(-1);
    resalte_->ponerEncima(QString());
}

void ListaDeRenglones::mousePressEvent(QMouseEvent* evento)
{
    punto_ = evento->position();
    // Buttons other than the left clear the pressed row, so their release does not count as a
    // click.
    presionado_ = evento->button() == Qt::LeftButton ? indiceEn(evento->position()) : -1;
    evento->accept();
    update();
}

void ListaDeRenglones::mouseReleaseEvent(QMouseEvent* evento)
{
    const int i = indiceEn(evento->position());
    // A click needs press and release on the same row. The match is by row, and `clicEn` then gets
    // the point of release.
    const bool mismo = evento->button() == Qt::LeftButton && i >= 0 && i == presionado_;
    // Cleared before the callback, which may replace the rows this index refers to.
    presionado_ = -1;
    update();
    if (!mismo)
        return;
    const RenglonDeLista& r = renglones_[size_t(i)];
    // The click may rebuild the rows: run a copy.
    if (const auto clicEn = r.clicEn)
        clicEn(evento->position());
    else if (const auto clic = r.clic)
        clic();
}

void ListaDeRenglones::contextMenuEvent(QContextMenuEvent* evento)
{
    const int i = indiceEn(evento->pos());
    if (i >= 0 && renglones_[size_t(i)].menu)
        abrirMenu(i, evento->globalPos());
}

// The row must have a `menu` callback: two callers check it, and the dots buttons exist only for
// such rows. The menu is filled anew at each opening. `popup` returns at once, so the menu lives
// on the heap and deletes itself when closed.
void ListaDeRenglones::abrirMenu(int indice, QPoint global)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    renglones_[size_t(indice)].menu(*menu);
    menu->popup(global);
}
