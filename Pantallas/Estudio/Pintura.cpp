/*
 * Draws the small pieces of the painted bars (icons, hairlines, captions, badges) and runs boards
 * whose clickable parts are zones instead of child widgets. A subclass fills `zonas_` in
 * `colocar()`; `en()` lays them out again and finds the one under the pointer, and the mouse
 * handlers turn that into `clic`, `clicDerecho`, `dobleClic` or `presionLarga`. `ponerTeclas()`
 * mirrors the same list as focusable children, whose keys come back through `teclaPulsada`,
 * `teclaEnZona` and `clicDerecho`. The two sides meet in the zone id, so an id must keep its
 * meaning from one layout to the next.
 */
#include "Pantallas/Estudio/Pintura.h"

#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Elision.h"
#include "SistemaDeDiseno/EnFranjas.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/RutasDeIconos.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <algorithm>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QToolTip>



namespace Pintura {

void icono(QPainter& p, Icono ic, QPointF centro, double lado, const QColor& color, double giro)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centro);
    if (giro != 0)
        p.rotate(giro);
    // The pieces are laid out in a 24-unit box, so side 12 gives k = 0.5, and a stroke 2 units
    // thick comes out 1 px. The shift by -12 that follows puts the box's middle on `centro`, which
    // is also the point the icon turns about.
    const double k = lado / 24.0;
    p.scale(k, k);
    p.translate(-12, -12);
    for (const auto& [ruta, t] : piezasDe(ic)) {
        if (t.relleno) {
            p.fillPath(ruta, color);
        } else {
            QPen pluma(color, t.grosor, Qt::SolidLine, t.remate, t.union_);
            p.strokePath(ruta, pluma);
        }
    }
    p.restore();
}

void icono(QPainter& p, const QString& nombre, QPointF centro, double lado, const QColor& color, double giro)
{
    if (const auto ic = Icono::deTexto(nombre)) {
        icono(p, *ic, centro, lado, color, giro);
        return;
    }
    p.save();
    p.setPen(QPen(Qt::red, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(centro.x() - lado / 2, centro.y() - lado / 2, lado, lado));
    p.restore();
}

void filete(QPainter& p, const QRectF& r, Qt::Edge borde, const QColor& color)
{
    switch (borde) {
    case Qt::TopEdge: p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), color); break;
    // `QRectF::bottom()` is top plus height, so the 1 px is taken off to stay inside: in a bar
    // from 0 to 34 the line fills 33 to 34.
    case Qt::BottomEdge: p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), color); break;
    // A column's hairline is as tall as the column.
    case Qt::LeftEdge: EnFranjas::rellenar(p, QRectF(r.left(), r.top(), 1, r.height()), color); break;
    case Qt::RightEdge: EnFranjas::rellenar(p, QRectF(r.right() - 1, r.top(), 1, r.height()), color); break;
    }
}

QString recortar(const QFont& f, const QString& texto, double ancho, Qt::TextElideMode modo)
{
    return Elision::elidir(QFontMetricsF(f), texto, modo, ancho);
}

double ancho(const QFont& f, const QString& texto)
{
    // No window is 8192 px wide: a text whose first characters already pass that is
    // measured no further, which spares laying out the rest of a name of thousands.
    constexpr qsizetype principio = 2048;
    constexpr double masQueUnaPantalla = 8192;
    const QFontMetricsF medida(f);
    if (texto.size() > principio) {
        // For such a text the answer is the width of its first 2048 characters, not of the whole:
        // good for telling that it doesn't fit, not for placing something after it.
        if (const double ya = medida.horizontalAdvance(texto.left(principio)); ya > masQueUnaPantalla)
            return ya;
    }
    return medida.horizontalAdvance(texto);
}

std::vector<double> repartirAnchos(std::vector<double> anchos, double total)
{
    double suma = 0;
    for (double w : anchos)
        suma += w;
    if (suma <= total || anchos.empty())
        return anchos;
    // The common width c solves sum(min(w, c)) = total; taken from the narrowest up.
    std::vector<double> orden = anchos;
    // Sorted in a copy, so the answer keeps the caller's order. With {50, 200, 120} and a total of
    // 300, the even share starts at 100 and 50 fits; then 250 / 2 = 125 and 120 fits; then 130 is
    // left for the 200. The result is {50, 130, 120}.
    std::sort(orden.begin(), orden.end());
    // A negative total counts as zero, which brings the widths down to 0 instead of below it.
    double resto = std::max(0.0, total);
    double tope = 0;
    for (size_t i = 0; i < orden.size(); ++i) {
        const double parejo = resto / double(orden.size() - i);
        if (orden[i] >= parejo) {
            tope = parejo;
            break;
        }
        resto -= orden[i];
    }
    for (double& w : anchos)
        w = std::min(w, tope);
    return anchos;
}

// The spacing grows with the letter size: size 10 with `espacio` 0.08 gives 0.8 px. The font and
// pen stay set on the painter afterwards, unlike in `estampa`, which restores them.
void versalitas(QPainter& p, const QRectF& r, const QString& texto, double tamano, const QColor& color, double espacio,
                Qt::Alignment alineado)
{
    QFont f = Dibujo::fuente(tamano, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, tamano * espacio);
    p.setFont(f);
    p.setPen(color);
    // The accents of capitals may rise above a caption's row: they are drawn, not cut.
    p.drawText(r, int(alineado) | Qt::TextSingleLine | Qt::TextDontClip, ::versalitas(Idioma::traducir(texto)));
}

// Font, spacing and the 10 px of padding must match those in `estampa`, or the room kept for a
// badge would differ from what it paints.
double anchoDeEstampa(const QString& texto)
{
    QFont f = Dibujo::fuente(9, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return ancho(f, Idioma::traducir(texto)) + 10;
}

double estampa(QPainter& p, QPointF izquierdaCentro, const QString& texto, const QColor& tono)
{
    QFont f = Dibujo::fuente(9, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    const QString t = Idioma::traducir(texto);
    const double w = ancho(f, t) + 10;
    const double h = QFontMetricsF(f).height() + 2;
    // The point given is the middle of the badge's left edge, so the box goes half its height
    // above and half below it.
    const QRectF caja(izquierdaCentro.x(), izquierdaCentro.y() - h / 2, w, h);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Dibujo::conOpacidad(tono, 0.13));
    p.drawRoundedRect(caja, 4, 4);
    p.setFont(f);
    p.setPen(Estampa::tinta(tono));
    p.drawText(caja, Qt::AlignCenter, t);
    p.restore();
    return w;
}

} // namespace Pintura

TeclaDeZona::TeclaDeZona(Tablero* tablero, int id) : Pulsable(tablero), id_(id)
{
    // The board under it takes the pointer: its drags, long presses and tooltips stay its own.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    unsetCursor();
    // `id_` is read when the key acts, and the board is the connection's context, so the link ends
    // with either of them.
    connect(this, &Pulsable::pulsado, tablero, [tablero, this] { tablero->teclaPulsada(id_); });
}

void TeclaDeZona::focusInEvent(QFocusEvent* evento)
{
    Pulsable::focusInEvent(evento);
    anillo_ = Dibujo::focoDelTeclado(evento);
    parentWidget()->update();
    // The cast holds because the constructor takes a `Tablero` as parent. The board hears of the
    // focus last, with the ring already decided.
    static_cast<Tablero*>(parentWidget())->zonaEnfocada(id_);
}

void TeclaDeZona::focusOutEvent(QFocusEvent* evento)
{
    Pulsable::focusOutEvent(evento);
    anillo_ = false;
    parentWidget()->update();
}

void TeclaDeZona::keyPressEvent(QKeyEvent* evento)
{
    auto* tablero = static_cast<Tablero*>(parentWidget());
    // The board goes first, so a subclass can take an arrow, Space or the menu key for itself
    // before the default meaning applies.
    if (tablero->teclaEnZona(id_, evento))
        return evento->accept();
    const int tecla = evento->key();
    // With a modifier held, an arrow is not a focus move and goes on to the handling below.
    if (tablero->flechas_ && evento->modifiers() == Qt::NoModifier
        && (tecla == Qt::Key_Left || tecla == Qt::Key_Right || tecla == Qt::Key_Home || tecla == Qt::Key_End))
        return tablero->moverFoco(this, tecla);
    const bool menu = evento->key() == Qt::Key_Menu
                      || (evento->key() == Qt::Key_F10 && evento->modifiers() == Qt::ShiftModifier);
    if (!menu)
        return Pulsable::keyPressEvent(evento);
    tablero->clicDerecho(id_, nullptr);
}

// A board that is a group (a tab list, a tool bar) says so, by its name in the interface
// language; its read-outs follow its widgets as texts.
QAccessibleInterface* accesoDeTablero(const QString&, QObject* objeto)
{
    // Qt offers the factory objects of other classes too; null leaves them to the other factories.
    auto* tablero = qobject_cast<Tablero*>(objeto);
    if (!tablero)
        return nullptr;
    // The name is translated when it is asked for, so it follows a change of language without
    // being set again.
    return new Accesible::ConLecturas(tablero, tablero->rolDeGrupo_.value_or(QAccessible::Client), [](const QWidget& w) {
        return Idioma::traducir(static_cast<const Tablero&>(w).nombreDeGrupo_);
    });
}

Tablero::Tablero(QWidget* padre) : QWidget(padre), fundido_(new FundidoDeResaltado(this))
{
    // The static's initialiser runs once per process, with the first board; later boards don't
    // install the factory again.
    static const bool instalado = (QAccessible::installFactory(accesoDeTablero), true);
    Q_UNUSED(instalado);
    setMouseTracking(true);
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &Tablero::refrescar);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &Tablero::refrescar);
}

void Tablero::refrescar()
{
    updateGeometry();
    update();
    // The stops are placed at once instead of waiting for the paint just requested, so Tab and
    // screen readers meet the new zones.
    colocarTeclas();
}

void Tablero::ponerGrupo(QAccessible::Role rol, const QString& nombre)
{
    rolDeGrupo_ = rol;
    nombreDeGrupo_ = nombre;
}

void Tablero::moverFoco(TeclaDeZona* desde, int tecla)
{
    // Hidden and disabled stops are passed over. The move doesn't wrap: with three stops, Right on
    // the last stays at index 2 and Left on the first at 0.
    std::vector<TeclaDeZona*> alcanzables;
    for (TeclaDeZona* t : teclas_)
        if (t->isVisible() && t->isEnabled())
            alcanzables.push_back(t);
    const auto aqui = std::find(alcanzables.begin(), alcanzables.end(), desde);
    if (aqui == alcanzables.end())
        return;
    const int i = int(aqui - alcanzables.begin());
    const int ultima = int(alcanzables.size()) - 1;
    const int hacia = tecla == Qt::Key_Home ? 0
                      : tecla == Qt::Key_End ? ultima
                      : tecla == Qt::Key_Left ? std::max(0, i - 1)
                                              : std::min(ultima, i + 1);
    // As Tab brings it: the stop shows its ring.
    alcanzables[size_t(hacia)]->setFocus(Qt::TabFocusReason);
}

TeclaDeZona* Tablero::teclaDe(int id)
{
    colocarTeclas();
    for (TeclaDeZona* t : teclas_)
        if (t->id() == id)
            return t;
    return nullptr;
}

double Tablero::resalte(int id) const
{
    // The fade is keyed by the group's id as text, the same key `mouseMoveEvent` hands over; the
    // two must agree. In the project tabs, ids 4, 5 and 6 all give "4", so the tab, its dot and
    // its close button fade together.
    return fundido_->fase(QString::number(grupoDeResalte(id)));
}

void Tablero::pintarResalte(QPainter& p, int id, const QRectF& rect, double radio) const
{
    // The pressed look needs the pointer still over the pressed zone: sliding off lifts it, and
    // coming back before the release restores it.
    Dibujo::pintarResaltado(p, rect, radio, resalte(id), apretada_ == id && encima_ == id);
}

bool Tablero::conFoco(int id) const
{
    for (const TeclaDeZona* t : teclas_)
        if (t->id() == id)
            return t->conAnillo();
    return false;
}

void Tablero::colocarTeclas()
{
    colocar();
    ponerTeclas();
}

void Tablero::ponerTeclas()
{
    // Stops are matched to zones by id and reused, so the focus survives a new layout. Whatever is
    // left in `previas` at the end has lost its zone.
    std::vector<TeclaDeZona*> previas = std::move(teclas_);
    teclas_.clear();
    std::vector<QWidget*> cadena;
    for (const Zona& z : zonas_) {
        if (z.control) {
            // A control comes with all it holds, its stops in their order: a field moved
            // without the box that hands it the focus would be a stop Tab jumps to from
            // the box's old place.
            for (QWidget* w : Foco::nodosBajo(z.control))
                if (std::find(cadena.begin(), cadena.end(), w) == cadena.end())
                    cadena.push_back(w);
            continue;
        }
        if (!z.tecla)
            continue;
        const auto hallada = std::find_if(previas.begin(), previas.end(), [&](TeclaDeZona* t) { return t->id() == z.id; });
        TeclaDeZona* t = nullptr;
        if (hallada != previas.end()) {
            t = *hallada;
            // Taken out once matched, so a stop is never given to two zones and is not dropped
            // below.
            previas.erase(hallada);
        } else {
            t = new TeclaDeZona(this, z.id);
        }
        // A zone's stop is clipped to the board: on one 800 wide, a zone from 780 to 840 gets a
        // stop 20 wide, and one wholly outside gets an empty rectangle, which hides it.
        // `lugarDeLaParada` is taken unclipped.
        const QRect r = z.lugarDeLaParada.isNull() ? z.rect.toAlignedRect().intersected(rect()) : z.lugarDeLaParada.toAlignedRect();
        // This runs after each paint, so properties are set on a change; setting them regardless
        // could ask for another paint each time.
        if (t->geometry() != r)
            t->setGeometry(r);
        t->radio_ = z.radio;
        const QString nombre = z.nombre.isEmpty() ? z.ayuda : z.nombre;
        // When the help text already serves as the name, the description stays empty, so it isn't
        // read out twice.
        const QString descripcion = z.nombre.isEmpty() ? QString() : z.ayuda;
        if (t->accessibleName() != nombre)
            t->setAccessibleName(nombre);
        if (t->accessibleDescription() != descripcion)
            t->setAccessibleDescription(descripcion);
        Accesible::ponerEleccion(t, z.eleccion, z.elegida);
        if (t->isEnabled() != z.activa)
            t->setEnabled(z.activa);
        // `isHidden()` tells the stop's own state; `isVisible()` would also be false while the
        // board itself is hidden. A new child starts hidden and is shown here.
        if (t->isHidden() == !r.isEmpty())
            t->setVisible(!r.isEmpty());
        teclas_.push_back(t);
        cadena.push_back(t);
    }
    for (TeclaDeZona* t : previas) {
        t->hide();
        // Deletion waits for the event loop, because a stop's own key press may have removed its
        // zone, and its handler is then still running.
        t->deleteLater();
    }
    // `cadena_` holds guarded pointers: a widget deleted since then reads as null, differs, and
    // the chain is set again.
    if (std::equal(cadena.begin(), cadena.end(), cadena_.begin(), cadena_.end()))
        return;
    cadena_.assign(cadena.begin(), cadena.end());
    // The stops follow one another in the zones' order, right where the board stands in
    // the window's Tab chain.
    Foco::encadenarTras(this, cadena);
}

QRectF Tablero::zona(int id)
{
    colocar();
    for (const Zona& z : zonas_)
        if (z.id == id)
            return z.rect;
    return {};
}

// The pointer leads into `zonas_` and lasts until the next `colocar()`; take the id before calling
// anything that may lay out again.
const Tablero::Zona* Tablero::en(QPointF punto)
{
    colocar();
    // Later zones lie over earlier ones.
    for (auto z = zonas_.rbegin(); z != zonas_.rend(); ++z)
        if (z->rect.contains(punto))
            return &*z;
    return nullptr;
}

void Tablero::mouseMoveEvent(QMouseEvent* e)
{
    const Zona* z = en(e->position());
    const int id = z ? z->id : -1;
    // Measured from the press point as |dx| + |dy|: 6 across and 5 down make 11 and cancel the
    // long press, while exactly 10 does not. The click itself remains possible if the release
    // falls on the same zone.
    if (reloj_ && (e->position() - desde_).manhattanLength() > 10) {
        killTimer(reloj_);
        reloj_ = 0;
    }
    setCursor(z && z->mano ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (id != encima_) {
        encima_ = id;
        fundido_->ponerEncima(id >= 0 ? QString::number(grupoDeResalte(id)) : QString());
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void Tablero::mousePressEvent(QMouseEvent* e)
{
    const Zona* z = en(e->position());
    if (!z) {
        QWidget::mousePressEvent(e);
        return;
    }
    // A right click acts on the press and starts neither a pressed zone nor the long-press timer.
    if (e->button() == Qt::RightButton) {
        clicDerecho(z->id, e);
        return;
    }
    apretada_ = z->id;
    largaHecha_ = false;
    desde_ = e->position();
    if (reloj_)
        killTimer(reloj_);
    reloj_ = startTimer(350);
    update();
}

void Tablero::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != reloj_)
        return QWidget::timerEvent(e);
    killTimer(reloj_);
    reloj_ = 0;
    if (apretada_ >= 0) {
        // Set before the call, so that a release handled while `presionLarga` is still running is
        // already known not to be a click.
        largaHecha_ = true;
        presionLarga(apretada_);
    }
}

void Tablero::mouseReleaseEvent(QMouseEvent* e)
{
    if (reloj_) {
        killTimer(reloj_);
        reloj_ = 0;
    }
    // The pressed zone is cleared before `clic` runs, so whatever that opens or repaints finds
    // nothing pressed. Ids are compared because `en()` rebuilds the zones between press and
    // release.
    const int apretada = apretada_;
    apretada_ = -1;
    const Zona* z = en(e->position());
    // The release that ends a long press is not a click: the popover it opened stays.
    if (z && z->id == apretada && !largaHecha_ && e->button() == Qt::LeftButton)
        clic(z->id, e);
    largaHecha_ = false;
    update();
}

void Tablero::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends this event in place of the second press, so `apretada_` stays -1 and the release
    // after it makes no click. With the default `dobleClic`, two quick clicks therefore still
    // count as two.
    if (const Zona* z = en(e->position()); z && e->button() == Qt::LeftButton)
        dobleClic(z->id, e);
    else
        QWidget::mouseDoubleClickEvent(e);
}

void Tablero::leaveEvent(QEvent* e)
{
    if (encima_ != -1) {
        // Only the hover ends here; the pressed zone is left for the release to clear.
        encima_ = -1;
        fundido_->ponerEncima(QString());
        update();
    }
    QWidget::leaveEvent(e);
}

bool Tablero::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Paint: {
        // A paint lays the zones out (or shows them as last laid out): the stops follow.
        const bool hecho = QWidget::event(e);
        // `ponerTeclas` and not `colocarTeclas`: the zones as painted are used, without a second
        // layout.
        ponerTeclas();
        return hecho;
    }
    case QEvent::Resize:
    case QEvent::Show:
        // Placed on showing and resizing too, so the stops don't depend on a paint having come
        // first.
        colocarTeclas();
        break;
    default:
        break;
    }
    if (e->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(e);
        const Zona* z = en(ayuda->pos());
        if (z && !z->ayuda.isEmpty())
            TextoPlano::mostrarAyuda(ayuda->globalPos(), z->ayuda, this, z->rect.toAlignedRect());
        else
            QToolTip::hideText();
        // Handled even over a zone without help, where a tooltip left from another zone is taken
        // away.
        return true;
    }
    return QWidget::event(e);
}
