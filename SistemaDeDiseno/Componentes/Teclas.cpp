/*
 * Lays out, paints and operates a strip of keys of which at most one is lit. Mouse and arrow keys
 * go through `elegir`, which only emits `elegida`; the lit key moves when the caller answers with
 * `setValor`. `medidas` keeps the label widths that painting, hit testing, the size hint and the
 * reader's rectangles share. Whatever changes the options, value or width must end in
 * `moverPulgar`, because the raised key's rectangle is stored, not derived at paint time.
 */
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include "SistemaDeDiseno/Componentes/AccesoConPartes.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/TextosCompuestos.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace {

QFont letraDeTecla(double puntos = 11.5)
{
    return Dibujo::fuente(puntos, QFont::DemiBold, 0.4);
}

constexpr double altoDeTecla = 28;
constexpr double separacion = 2;
constexpr double borde = 1;

// The letter and the padding of each side of a key's label.
struct Medida {
    double puntos = 11.5, relleno = 8;
};

std::vector<double> anchosCon(const QList<Opcion>& opciones, Medida medida)
{
    const QFontMetricsF m(letraDeTecla(medida.puntos));
    std::vector<double> anchos;
    // Rounding the text's advance up keeps a label from being cut by a fraction: 40.2 with padding
    // 8 gives 41 + 16 = 57.
    for (const Opcion& o : opciones)
        anchos.push_back(std::ceil(m.horizontalAdvance(Dibujo::t(o.nombre))) + 2 * medida.relleno);
    return anchos;
}

double total(const std::vector<double>& anchos)
{
    // Keys of 50, 60 and 70 need 2 for the borders, 4 for two gaps and 180, so 186. The `max`
    // keeps the unsigned size from wrapping below zero when there are no keys.
    double r = 2 * borde + separacion * double(std::max<size_t>(1, anchos.size()) - 1);
    for (const double a : anchos)
        r += a;
    return r;
}

// Offered less than their natural width (a longer translation), the keys first give up
// padding, then step their letter down, never below 9.5 pt.
Medida medidaPara(const QList<Opcion>& opciones, double ancho)
{
    Medida m;
    // A width of zero or less means there is nothing to fit yet, so the full measure stands.
    if (ancho <= 0 || total(anchosCon(opciones, m)) <= ancho)
        return m;
    m.relleno = 5;
    // Steps of 0.5 go from 11.5 to 9.5 in four turns at most. If the labels still do not fit
    // there, the result is wider than `ancho`.
    while (m.puntos > 9.5 && total(anchosCon(opciones, m)) > ancho)
        m.puntos -= 0.5;
    return m;
}

} // namespace

// What a screen reader finds in a segmented control: a named group of radio buttons, one
// per key, the lit one checked; pressing one chooses it as a click does.
class AccesoDeTecla : public AccesoDeParte {
public:
    using AccesoDeParte::AccesoDeParte;

    Teclas* teclas() const { return static_cast<Teclas*>(dueno_.data()); }
    // Checked against the current options at each call, since `setOpciones` may have left fewer
    // keys than this index.
    bool isValid() const override { return teclas() && indice_ < teclas()->opciones().size(); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? Dibujo::t(teclas()->opciones()[indice_].nombre) : QString();
    }
    QRect rect() const override { return isValid() ? enLaPantalla(teclas()->rectDeTecla(indice_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override
    {
        QAccessible::State estado;
        if (!isValid())
            return estado;
        estado.checkable = true;
        estado.checked = teclas()->indiceElegido() == indice_;
        estado.focusable = true;
        // Keyboard focus belongs to the whole strip, so it is reported on the lit key, matching
        // `focusChild`.
        estado.focused = estado.checked && teclas()->hasFocus();
        estado.disabled = !teclas()->isEnabled();
        estado.invisible = !teclas()->isVisible();
        return estado;
    }
    void doAction(const QString& accion) override
    {
        // Emits directly, since `elegir` is private. The slide flag is not raised, so a value set
        // in answer places the raised key at once. The enabled check is needed because this path
        // does not pass through Qt's input events.
        if (accion == pressAction() && isValid() && teclas()->isEnabled())
            Q_EMIT teclas()->elegida(teclas()->opciones()[indice_].valor);
    }
};

class AccesoDeTeclas : public AccesoConPartes {
public:
    explicit AccesoDeTeclas(Teclas* teclas) : AccesoConPartes(teclas, QAccessible::Grouping) {}

    Teclas* teclas() const { return static_cast<Teclas*>(widget()); }

    // Unnamed, it is called by its tooltip.
    QString text(QAccessible::Text t) const override
    {
        const QString texto = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !texto.isEmpty() || widget()->toolTip().isEmpty())
            return texto;
        return TextoPlano::leido(widget()->toolTip());
    }
    QAccessibleInterface* focusChild() const override
    {
        const int i = teclas()->indiceElegido();
        return teclas()->hasFocus() && i >= 0 ? child(i) : nullptr;
    }

protected:
    int cuantasPartes() const override { return int(teclas()->opciones().size()); }
    QAccessibleInterface* crearParte(int indice) const override { return new AccesoDeTecla(teclas(), indice); }
};

static QAccessibleInterface* accesoDeTeclas(const QString&, QObject* objeto)
{
    if (auto* teclas = qobject_cast<Teclas*>(objeto))
        return new AccesoDeTeclas(teclas);
    return nullptr;
}

Teclas::Teclas(QWidget* padre) : Componente(padre), animacion_(new QVariantAnimation(this))
{
    static const bool instalado = (QAccessible::installFactory(accesoDeTeclas), true);
    Q_UNUSED(instalado);
    // No stop, and nothing to click, until it has keys to choose from.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    cursorDeMano(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    animacion_->setEasingCurve(Fichas::Movimiento::curvaDePulgar());
    animacion_->setDuration(int(std::lround(Fichas::Movimiento::pulgar.duracion() * 1000)));
    // Each animation step overwrites the stored rectangle, so the paint needs no knowledge of
    // whether a slide is running.
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        pulgar_ = v.toRectF();
        update();
    });
}

Teclas::Teclas(const QList<Opcion>& opciones, const QVariant& valor, QWidget* padre) : Teclas(padre)
{
    // The value goes in first, so that `setOpciones` can find its key and place the raised key
    // there.
    valor_ = valor;
    setOpciones(opciones);
}

void Teclas::setOpciones(const QList<Opcion>& opciones)
{
    opciones_ = opciones;
    // The old index could point at a different key, or past the end, in the new list.
    encima_ = -1;
    // With nothing to choose, no stop of the Tab order: a reader would land on an empty set.
    setFocusPolicy(opciones_.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    cursorDeMano(!opciones_.isEmpty());
    updateGeometry();
    moverPulgar(false);
}

void Teclas::setValor(const QVariant& valor)
{
    // An equal valid value returns here, which also leaves a running slide undisturbed.
    if (valor == valor_ && valor.isValid())
        return;
    valor_ = valor;
    // True only while `elegir` is emitting, so a value set at any other time jumps into place.
    moverPulgar(animarLoQueSigue_);
}

void Teclas::setCrece(bool crece)
{
    crece_ = crece;
    // With `MinimumExpanding` the size hint becomes the least width and the layout may give more.
    setSizePolicy(crece ? QSizePolicy::MinimumExpanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
    moverPulgar(false);
}

int Teclas::indiceElegido() const
{
    // If two options hold the same value, the first one counts as chosen.
    for (int i = 0; i < opciones_.size(); ++i)
        if (opciones_[i].valor == valor_)
            return i;
    return -1;
}

const Teclas::Medidas& Teclas::medidas() const
{
    QStringList nombres;
    nombres.reserve(opciones_.size());
    for (const Opcion& o : opciones_)
        nombres.append(Dibujo::t(o.nombre));
    const QString letra = letraDeTecla().key();
    // Names are translated again at each call, so a change of language is noticed by comparison.
    // The starting width of −1 matches no widget, which forces the first measure. `crece_` need
    // not be compared, as spare width is added later in `rectDeTecla`.
    if (medidas_.ancho != width() || medidas_.nombres != nombres || medidas_.letra != letra) {
        const Medida medida = medidaPara(opciones_, width());
        // `natural` is measured at the full letter and padding whatever the width, so a squeezed
        // strip still asks for its full size in `sizeHint`.
        medidas_ = {std::move(nombres), letra, width(), medida.puntos, anchosCon(opciones_, medida),
                    total(anchosCon(opciones_, Medida{}))};
    }
    return medidas_;
}

QSize Teclas::sizeHint() const
{
    return {int(std::ceil(medidas().natural)), int(altoDeTecla + 2 * borde)};
}

QRectF Teclas::rectDeTecla(int indice) const
{
    return rectDeTecla(medidas(), indice);
}

QRectF Teclas::rectDeTecla(const Medidas& m, int indice) const
{
    const std::vector<double>& anchos = m.anchos;
    // Also keeps the division below from meeting an empty list.
    if (indice < 0 || indice >= int(anchos.size()))
        return {};
    // Growing keys share what is left over equally; labels never shrink.
    const double sobra = crece_ ? std::max(0.0, double(width()) - total(anchos)) / double(anchos.size()) : 0;
    double x = borde;
    for (int i = 0; i < indice; ++i)
        x += anchos[i] + sobra + separacion;
    return {x, borde, anchos[indice] + sobra, altoDeTecla};
}

int Teclas::teclaEn(QPointF punto) const
{
    const Medidas& m = medidas();
    // The border and the gaps between keys belong to no key and give −1.
    for (int i = 0; i < opciones_.size(); ++i)
        if (rectDeTecla(m, i).contains(punto))
            return i;
    return -1;
}

void Teclas::moverPulgar(bool animado)
{
    const int i = indiceElegido();
    // Stopped before anything else, or a later step of the old slide would overwrite the new
    // position.
    animacion_->stop();
    if (i < 0) {
        pulgar_.reset();
    } else if (animado && pulgar_) {
        // Starting from the rectangle as drawn now lets a slide interrupted halfway continue from
        // there. Without a previous rectangle there is nowhere to slide from, so the key is placed
        // directly.
        animacion_->setStartValue(*pulgar_);
        animacion_->setEndValue(rectDeTecla(i));
        animacion_->start();
    } else {
        pulgar_ = rectDeTecla(i);
    }
    update();
}

void Teclas::elegir(int indice)
{
    if (indice < 0 || indice >= opciones_.size())
        return;
    // A value the caller sets in answer to this choice slides with the spring.
    animarLoQueSigue_ = true;
    // The flag covers only this emission, so the caller must call `setValor` directly within its
    // handler for the key to slide.
    Q_EMIT elegida(opciones_[indice].valor);
    animarLoQueSigue_ = false;
}

void Teclas::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF marco(QPointF(0, 0), QSizeF(width(), altoDeTecla + 2 * borde));
    Dibujo::caja(pintor, marco, 8, Fichas::inset().actual(), Fichas::filete().actual());
    if (pulgar_) {
        // The shadow goes first and one unit lower, so only its lower edge shows under the raised
        // key.
        Dibujo::caja(pintor, pulgar_->translated(0, 1), 6, Fichas::sombra(0.35).actual());
        Dibujo::caja(pintor, *pulgar_, 6, Fichas::control2().actual(), Dibujo::acento(0.38));
    }
    const int elegido = indiceElegido();
    const Medidas& m = medidas();
    pintor.setFont(letraDeTecla(m.puntos));
    for (int i = 0; i < opciones_.size(); ++i) {
        // Being chosen wins over being under the pointer.
        const ColorDinamico& color = i == elegido ? Fichas::acentoTexto()
            : i == encima_                        ? Fichas::texto()
                                                  : Fichas::texto3();
        pintor.setOpacity(i == presionada_ ? 0.7 : 1);
        pintor.setPen(color.actual());
        TextosCompuestos::dibujarEnCaja(pintor, rectDeTecla(m, i), Qt::AlignCenter | Qt::TextSingleLine, m.nombres[i]);
    }
    // Restored so a pressed last key does not dim the focus ring.
    pintor.setOpacity(1);
    if (hasFocus() && focoDelTeclado_)
        Dibujo::pintarFoco(pintor, marco, 8);
}

void Teclas::mouseMoveEvent(QMouseEvent* evento)
{
    const int i = teclaEn(evento->position());
    if (i != encima_) {
        encima_ = i;
        update();
    }
}

void Teclas::leaveEvent(QEvent* evento)
{
    Componente::leaveEvent(evento);
    encima_ = -1;
    // With no pressed key remembered, a release that follows chooses nothing.
    presionada_ = -1;
    update();
}

void Teclas::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    presionada_ = teclaEn(evento->position());
    update();
}

void Teclas::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    const int soltada = teclaEn(evento->position());
    // Copied before the reset, because the comparison below needs it. Press and release must fall
    // on the same key, so dragging off a key cancels the click.
    const int presionada = presionada_;
    presionada_ = -1;
    update();
    if (soltada >= 0 && soltada == presionada)
        elegir(soltada);
}

void Teclas::keyPressEvent(QKeyEvent* evento)
{
    const int actual = indiceElegido();
    const int ultimo = int(opciones_.size()) - 1;
    switch (evento->key()) {
    case Qt::Key_Left:
        // With no key lit, Left starts at the last key and Right at the first. At the ends the
        // index stays put and the lit value is emitted again. With no options `ultimo` is −1, and
        // `elegir` ignores every index asked for here.
        elegir(actual < 0 ? ultimo : std::max(0, actual - 1));
        return;
    case Qt::Key_Right:
        elegir(actual < 0 ? 0 : std::min(ultimo, actual + 1));
        return;
    case Qt::Key_Home:
        elegir(0);
        return;
    case Qt::Key_End:
        elegir(ultimo);
        return;
    default:
        Componente::keyPressEvent(evento);
    }
}

void Teclas::resizeEvent(QResizeEvent* evento)
{
    Componente::resizeEvent(evento);
    // Key rectangles depend on the width, so a running slide would head for an outdated place; the
    // key is set down at once.
    moverPulgar(false);
}

void Teclas::focusInEvent(QFocusEvent* evento)
{
    Componente::focusInEvent(evento);
    // Remembers how focus arrived, so the paint draws the ring only for keyboard focus. It need
    // not be cleared on focus out, since the paint also asks `hasFocus`.
    focoDelTeclado_ = Dibujo::focoDelTeclado(evento);
    update();
}

void Teclas::focusOutEvent(QFocusEvent* evento)
{
    Componente::focusOutEvent(evento);
    update();
}
