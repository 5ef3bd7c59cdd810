/*
 * Holds the shared base of the components: drawing helpers, what screen readers are told, and the
 * hover, press and focus behaviour. The first `Componente` built registers the factory that gives
 * each kind of control its accessible interface, and every component repaints when the appearance
 * changes. In `Pulsable`, mouse and keyboard both go through `presionar`, which drives an animated
 * phase, and a completed press ends in `pulsado`. Painting reads that phase, then calls the
 * subclass's `pintar`, and lays the hover tint and the focus ring on top.
 */
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Foco.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Contraste.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Perilla.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVariantAnimation>

#include <functional>

namespace Dibujo {

QFont fuente(double puntos, QFont::Weight peso, double espaciado)
{
    // Qt sizes fonts in typographic points; the design's points are screen pixels.
    double ppp = 96;
    if (qGuiApp && QGuiApplication::primaryScreen())
        ppp = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    QFont letra = Fichas::Tipo::estilo(puntos * 72.0 / ppp, peso);
    if (espaciado != 0)
        letra.setLetterSpacing(QFont::AbsoluteSpacing, espaciado);
    return letra;
}

QColor acento(double opacidad)
{
    return Fichas::rgb(Fichas::primario().base(), opacidad);
}

QString t(const QString& fuente)
{
    return Idioma::traducir(fuente);
}

void caja(QPainter& pintor, const QRectF& rect, double radio, const QColor& relleno, std::optional<QColor> borde)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(relleno);
    pintor.drawRoundedRect(rect, radio, radio);
    if (borde) {
        // A 1-pt stroke centred half a point inside the edge stays within the shape.
        pintor.setBrush(Qt::NoBrush);
        pintor.setPen(QPen(*borde, 1));
        // The stroke's path lies half a point inside, so its radius shrinks by the same amount (6
        // becomes 5.5) to stay concentric; the floor of 0 covers square corners.
        const double r = std::max(0.0, radio - 0.5);
        pintor.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
    pintor.restore();
}

QColor conOpacidad(QColor color, double opacidad)
{
    // Scales the opacity the colour already has instead of replacing it: 0.5 with a factor of 0.4
    // gives 0.2.
    color.setAlphaF(float(color.alphaF() * opacidad));
    return color;
}

void temaDeEdicion(QLineEdit* edicion)
{
    const auto colores = [edicion] {
        // Starts from the palette in use, so roles not set here keep their colours.
        QPalette paleta = edicion->palette();
        paleta.setColor(QPalette::Base, Qt::transparent);
        paleta.setColor(QPalette::Text, Fichas::texto().actual());
        paleta.setColor(QPalette::Highlight, acento(0.35));
        paleta.setColor(QPalette::HighlightedText, Fichas::texto().actual());
        edicion->setPalette(paleta);
    };
    // The line edit is the context object, so both connections end when it is destroyed. The
    // direct call afterwards applies the colours now, since the signals only announce later
    // changes.
    QObject::connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, edicion, colores);
    QObject::connect(&Apariencia::compartida(), &Apariencia::versionCambiada, edicion, colores);
    colores();
}

bool focoDelTeclado(const QFocusEvent* evento)
{
    switch (evento->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::MouseFocusReason:
        return false;
    default:
        // Where the program moves the focus (a window opening, a card closing, a list
        // built anew) the ring shows as long as the person works with the keyboard.
        return Foco::conTeclado();
    }
}

void pintarFoco(QPainter& pintor, const QRectF& rect, double radio)
{
    // Two bands of the accent's hue, one near black and one near white: whatever fill the
    // ring lies on (an accent or red button, a surface of either theme), one of them reads
    // at 3:1 or more. The outer band is the one that stands out from the theme's surfaces.
    const QColor base = acento();
    const QColor oscura = Contraste::legible(base, {QColor(Qt::white)}, 13.5);
    const QColor clara = Contraste::legible(base, {QColor(Qt::black)}, 16.5);
    // The theme is deduced from the text colour: dark text means a light theme.
    const bool temaClaro = Contraste::luminancia(Fichas::texto().actual()) < 0.5;
    pintor.save();
    // Full opacity is restored for the ring, so it does not fade with a pressed component; the
    // caller's setting returns with `restore`.
    pintor.setOpacity(1);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(Qt::NoBrush);
    pintor.setPen(QPen(temaClaro ? oscura : clara, 2));
    // The outer stroke, 2 wide and centred 1 inside, covers 0 to 2 from the edge; the inner one,
    // 1.5 wide and centred at 2.75, covers 2 to 3.5. They touch without overlapping, so a change
    // to one width means moving the other.
    pintor.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radio, radio);
    pintor.setPen(QPen(temaClaro ? clara : oscura, 1.5));
    const double r = std::max(0.0, radio - 2);
    pintor.drawRoundedRect(rect.adjusted(2.75, 2.75, -2.75, -2.75), r, r);
    pintor.restore();
}

} // namespace Dibujo

namespace {

// What a screen reader is told of a clickable component: its role, and that it can be
// pressed (the press does what a click does).
class AccesoDePulsable : public QAccessibleWidget {
public:
    explicit AccesoDePulsable(Pulsable* pulsable) : QAccessibleWidget(pulsable, rol(pulsable)) {}

    // Unnamed, it is called by its tooltip, else by the texts it holds (a tile's labels).
    QString text(QAccessible::Text t) const override
    {
        // A name set explicitly wins; the tooltip and the labels are consulted only for the name,
        // and only when there is none.
        QString texto = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !texto.isEmpty())
            return texto;
        if (!widget()->toolTip().isEmpty())
            return TextoPlano::leido(widget()->toolTip());
        // Its labels, and the texts of its own kind of label (a painted text reads as
        // static text, not as a QLabel).
        QStringList textos;
        // The search reaches descendants at any depth. `isHidden` looks at each child's own flag,
        // so the labels still count when the component as a whole is not on screen yet.
        for (QWidget* hijo : widget()->findChildren<QWidget*>()) {
            if (hijo->isHidden())
                continue;
            if (const auto* etiqueta = qobject_cast<const QLabel*>(hijo)) {
                if (!etiqueta->text().isEmpty())
                    textos << TextoPlano::leido(etiqueta->text());
                continue;
            }
            const QAccessibleInterface* acceso = QAccessible::queryAccessibleInterface(hijo);
            if (acceso && acceso->role() == QAccessible::StaticText && !acceso->text(QAccessible::Name).isEmpty())
                textos << acceso->text(QAccessible::Name);
        }
        return textos.join(QLatin1Char(' '));
    }

    QAccessible::Role role() const override
    {
        // Only tabs and options replace the role; the other two cases keep the one chosen at
        // construction.
        switch (Accesible::eleccion(widget())) {
        case Accesible::Eleccion::pestana: return QAccessible::PageTab;
        case Accesible::Eleccion::opcion: return QAccessible::RadioButton;
        case Accesible::Eleccion::conmutador:
        case Accesible::Eleccion::ninguna: break;
        }
        return QAccessibleWidget::role();
    }

    // A check box or a switch says whether it is on, a tab or a tool whether it is the
    // chosen one, as it is drawn.
    QAccessible::State state() const override
    {
        // Builds on the state Qt already derives from the widget and only adds to it. The check
        // box and the switch come last and report their own state, whatever the lines above have
        // set.
        QAccessible::State estado = QAccessibleWidget::state();
        if (Accesible::eleccion(widget()) == Accesible::Eleccion::pestana) {
            estado.selectable = true;
            estado.selected = Accesible::elegida(widget());
        } else if (Accesible::eleccion(widget()) == Accesible::Eleccion::opcion
                   || Accesible::eleccion(widget()) == Accesible::Eleccion::conmutador) {
            estado.checkable = true;
            estado.checked = Accesible::elegida(widget());
        }
        if (const auto* casilla = qobject_cast<const Casilla*>(widget())) {
            estado.checkable = true;
            estado.checked = casilla->encendida();
        } else if (const auto* interruptor = qobject_cast<const Interruptor*>(widget())) {
            estado.checkable = true;
            estado.checked = interruptor->encendido();
        }
        return estado;
    }

    QStringList actionNames() const override
    {
        QStringList nombres = QAccessibleWidget::actionNames();
        // Pressing is offered only while the component is enabled, and goes first in the list of
        // actions.
        if (widget()->isEnabled())
            nombres.prepend(pressAction());
        return nombres;
    }

    void doAction(const QString& accion) override
    {
        // Emits `pulsado` directly, so the action runs without the press animation. The enabled
        // state is tested again here because it can change after the names were read.
        if (accion == pressAction() && widget()->isEnabled())
            Q_EMIT static_cast<Pulsable*>(widget())->pulsado();
        else
            QAccessibleWidget::doAction(accion);
    }

private:
    // Static because it runs to supply the base class's argument, before this object exists.
    // `inherits` also matches subclasses.
    static QAccessible::Role rol(const QObject* objeto)
    {
        if (objeto->inherits("Casilla") || objeto->inherits("Interruptor"))
            return QAccessible::CheckBox;
        if (objeto->inherits("Desplegable"))
            return QAccessible::ComboBox;
        return QAccessible::Button;
    }
};

// A drop-down reads the option it shows as its value, and as its text for a reader that
// reads a combo box's text (at-spi).
class AccesoDeDesplegable : public AccesoDePulsable, public QAccessibleTextInterface {
public:
    explicit AccesoDeDesplegable(Desplegable* desplegable) : AccesoDePulsable(desplegable) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return desplegable()->textoMostrado();
        return AccesoDePulsable::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType tipo) override
    {
        // The result travels as `void*`, which carries no type, so the cast must first select the
        // text part of this object; returning plain `this` would give the wrong address.
        if (tipo == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return AccesoDePulsable::interface_cast(tipo);
    }

    // `fin` is exclusive: 0 to 4 of a five-letter name gives its first four letters. The text is
    // asked of the drop-down each time, so it follows the option shown.
    QString text(int inicio, int fin) const override { return desplegable()->textoMostrado().mid(inicio, fin - inicio); }
    int characterCount() const override { return int(desplegable()->textoMostrado().size()); }
    // The text can be read but not edited or selected, so the caret and selection calls give fixed
    // answers and the setters do nothing.
    void selection(int, int* inicio, int* fin) const override { *inicio = *fin = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is reported as a single run without attributes.
    QString attributes(int, int* inicio, int* fin) const override
    {
        *inicio = 0;
        *fin = characterCount();
        return {};
    }

private:
    // The cast holds because the constructor accepts only a `Desplegable`.
    const Desplegable* desplegable() const { return static_cast<const Desplegable*>(widget()); }
};

// A control that sets a figure (a knob, a slider): a screen reader reads its value, its
// range and, for a knob, the value with its unit.
class AccesoConValor : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // Functions rather than figures, so that each query reads the control's current value and
    // limits.
    struct Cifras {
        std::function<double()> valor, minimo, maximo;
        std::function<QString()> texto;  // none: the figure alone
    };
    AccesoConValor(QWidget* w, QAccessible::Role rol, Cifras cifras) : QAccessibleWidget(w, rol), cifras_(std::move(cifras)) {}

    void* interface_cast(QAccessible::InterfaceType tipo) override
    {
        if (tipo == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }
    QString text(QAccessible::Text t) const override
    {
        // Without its own wording, the value is read as the bare number.
        if (t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        return cifras_.texto ? cifras_.texto() : QString::number(cifras_.valor());
    }
    QVariant currentValue() const override { return cifras_.valor(); }
    // Set with the keys or the pointer, as a person does.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return cifras_.maximo(); }
    QVariant minimumValue() const override { return cifras_.minimo(); }
    // An invalid variant: no step size is declared.
    QVariant minimumStepSize() const override { return {}; }

private:
    Cifras cifras_;
};

QAccessibleInterface* accesoDe(const QString& clase, QObject* objeto)
{
    // The drop-down must be tested before `Pulsable`, its base class; the other way round it would
    // be presented as a plain pressable component and lose its value and text.
    if (auto* desplegable = qobject_cast<Desplegable*>(objeto))
        return new AccesoDeDesplegable(desplegable);
    if (auto* pulsable = qobject_cast<Pulsable*>(objeto))
        return new AccesoDePulsable(pulsable);
    if (auto* deslizador = qobject_cast<Deslizador*>(objeto))
        return new AccesoConValor(deslizador, QAccessible::Slider,
                                  {[deslizador] { return deslizador->valor(); }, [deslizador] { return deslizador->minimo(); },
                                   [deslizador] { return deslizador->maximo(); }, {}});
    if (auto* perilla = qobject_cast<Perilla*>(objeto))
        return new AccesoConValor(perilla, QAccessible::Dial,
                                  {[perilla] { return perilla->valor(); }, [perilla] { return perilla->bajo(); },
                                   [perilla] { return perilla->alto(); }, [perilla] {
                                       return Perilla::lectura(perilla->valor()) + QLatin1Char(' ') + Dibujo::t(perilla->unidad());
                                   }});
    // A plain widget that is a window (the frame around a screen, a floating panel) is a
    // window to a screen reader, not a filler.
    if (clase == QLatin1String("QWidget") && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(objeto), QAccessible::Window);
    // Null leaves the object to Qt's other accessibility factories, so ordinary widgets keep their
    // standard behaviour.
    return nullptr;
}

} // namespace

Componente::Componente(QWidget* padre) : QWidget(padre)
{
    // A static local is initialised once, so the factory is installed with the first component
    // built and needs no call at start-up.
    static const bool instalado = (QAccessible::installFactory(accesoDe), true);
    Q_UNUSED(instalado);
    Apariencia& apariencia = Apariencia::compartida();
    connect(&apariencia, &Apariencia::versionCambiada, this, qOverload<>(&QWidget::update));
    connect(&apariencia, &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
}

void Componente::cursorDeMano(bool si)
{
    if (si)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void Componente::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    // A repeated enter without a leave stops here, so the hook and the signal fire once per real
    // change.
    if (encima_)
        return;
    // The flag changes before the hook and the signal run, so code called from either finds it
    // already updated.
    encima_ = true;
    alCambiarEncima();
    if (repintarAlPasar_)
        update();
    Q_EMIT encimaCambiado(true);
}

void Componente::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    if (!encima_)
        return;
    encima_ = false;
    alCambiarEncima();
    if (repintarAlPasar_)
        update();
    Q_EMIT encimaCambiado(false);
}

Pulsable::Pulsable(QWidget* padre) : Componente(padre)
{
    setFocusPolicy(Qt::StrongFocus);
    cursorDeMano();
    animacion_ = new QVariantAnimation(this);
    animacion_->setEasingCurve(QEasingCurve::OutQuad);
    // Every step of the animation stores the phase (0 at rest, 1 fully pressed) and repaints;
    // `paintEvent` turns it into scale and opacity.
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        fase_ = v.toDouble();
        update();
    });
}

void Pulsable::setResaltado(std::optional<double> radio)
{
    // Giving a radius creates the fade object if needed, which is why code that has tested
    // `radioDeResaltado_` uses `tinte_` without a null check. Removing the radius keeps the object
    // but sends its tint away.
    radioDeResaltado_ = radio;
    if (radio && !tinte_)
        tinte_ = new FundidoDeResaltado(this);
    // Applies the present state at once, so a highlight enabled with the pointer already over the
    // component appears without waiting for the next enter event.
    if (tinte_)
        tinte_->ponerEncima(radio && encima() && isEnabled());
    update();
}

double Pulsable::tinte() const
{
    return tinte_ ? tinte_->fase() : 0;
}

void Pulsable::presionar(bool si)
{
    // Callers may repeat the same state freely, as mouse moves do; only a change restarts the
    // animation.
    if (presionado_ == si)
        return;
    presionado_ = si;
    if (presion_ == Presion::ninguna) {
        // Without a press style, only the hover tint shows a press, and only while it shows.
        if (radioDeResaltado_ && tinte() > 0)
            update();
        return;
    }
    animacion_->stop();
    animacion_->setDuration(presion_ == Presion::hundible ? 120 : 80);
    // Starts from the current phase, not from an end: a release at 0.4 runs from 0.4 back to 0
    // without a jump.
    animacion_->setStartValue(fase_);
    animacion_->setEndValue(si ? 1.0 : 0.0);
    animacion_->start();
}

void Pulsable::alCambiarEncima()
{
    if (radioDeResaltado_)
        tinte_->ponerEncima(encima() && isEnabled());
}

void Pulsable::changeEvent(QEvent* evento)
{
    Componente::changeEvent(evento);
    if (evento->type() == QEvent::EnabledChange) {
        // Disabling in the middle of a press cancels it, so it cannot end in `pulsado`. The tint
        // goes too, and comes back on enabling if the pointer is still over the component.
        if (!isEnabled())
            presionar(false);
        if (radioDeResaltado_)
            tinte_->ponerEncima(encima() && isEnabled());
    }
}

QString Pulsable::contorno() const
{
    // Gathers into one text the state that `paintEvent` applies around `pintar`, so two equal
    // texts mean the same surroundings. Enabled and half pressed, it begins with "1 0.5". The tint
    // counts only with a highlight radius, as it does when painting.
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(isEnabled())
        .arg(fase_)
        .arg(conAnillo())
        .arg(radioDeResaltado_ ? tinte() : 0.0)
        .arg(presionado_);
}

void Pulsable::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    if (!isEnabled())
        pintor.setOpacity(opacidadInactiva);
    const QPointF centro = QRectF(rect()).center();
    if (presion_ == Presion::hundible || presion_ == Presion::apretable) {
        // At full phase a `hundible` press shrinks the component to 0.97; an `apretable` one
        // shrinks it to 0.99 and takes its opacity to 0.7.
        const double escala = 1 - (presion_ == Presion::hundible ? 0.03 : 0.01) * fase_;
        if (presion_ == Presion::apretable)
            pintor.setOpacity(pintor.opacity() * (1 - 0.3 * fase_));
        // Moving the origin to the centre and back makes the component shrink around its middle
        // rather than its top left corner. The transform stays in force, so the tint and the ring
        // shrink along with the content.
        pintor.translate(centro);
        pintor.scale(escala, escala);
        pintor.translate(-centro);
    }
    pintar(pintor);
    if (radioDeResaltado_)
        Dibujo::pintarResaltado(pintor, QRectF(rect()), *radioDeResaltado_, tinte(), presionado_);
    if (hasFocus() && focoDelTeclado_)
        Dibujo::pintarFoco(pintor, QRectF(rect()), radioDeFoco());
}

void Pulsable::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        // Other buttons are passed on to the parent.
        evento->ignore();
        return;
    }
    presionar(true);
}

void Pulsable::mouseMoveEvent(QMouseEvent* evento)
{
    // Dragging out with the button held lifts the press, and coming back restores it, so a person
    // can cancel by releasing outside.
    if (evento->buttons() & Qt::LeftButton)
        presionar(rect().contains(evento->position().toPoint()));
}

void Pulsable::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        evento->ignore();
        return;
    }
    // Only a press that began on the component counts.
    const bool valida = presionado_ && rect().contains(evento->position().toPoint());
    presionar(false);
    if (valida)
        Q_EMIT pulsado();
}

void Pulsable::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Repeats from a held key are swallowed, so holding it counts as one press; the action
        // itself waits for the release.
        if (!evento->isAutoRepeat())
            presionar(true);
        return;
    default:
        Componente::keyPressEvent(evento);
    }
}

void Pulsable::keyReleaseEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A release with no press of its own, as when focus arrives with the key already down,
        // does nothing.
        if (evento->isAutoRepeat() || !presionado_)
            return;
        presionar(false);
        Q_EMIT pulsado();
        return;
    // Other keys go to the base class, so the parent can still handle them.
    default:
        Componente::keyReleaseEvent(evento);
    }
}

void Pulsable::focusInEvent(QFocusEvent* evento)
{
    focoDelTeclado_ = Dibujo::focoDelTeclado(evento);
    // QWidget's own handler only repaints.
    if (!repintarAlEnfocar_ && !focoDelTeclado_)
        return;
    Componente::focusInEvent(evento);
    update();
}

void Pulsable::focusOutEvent(QFocusEvent* evento)
{
    // Losing focus cancels a press in progress: a key released afterwards triggers nothing.
    presionar(false);
    // Remembered before the flag is cleared, because a ring that was showing needs a repaint to
    // disappear.
    const bool conAnillo = focoDelTeclado_;
    focoDelTeclado_ = false;
    if (!repintarAlEnfocar_ && !conAnillo)
        return;
    Componente::focusOutEvent(evento);
    update();
}

