/*
 * Draws and runs a labelled check box, its bare square and a drop-down button. The box and the
 * drop-down take their clicks and keys from `Pulsable` through `pulsado`: the box inverts its own
 * state and reports it, while the drop-down opens a menu and only reports the pick, leaving its
 * value to the caller. One painting function draws the square for both the box and the bare
 * widget. Size hints and painting use the same fonts and fixed gaps, so a change to one needs the
 * same change to the other.
 */
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QAccessible>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

void pintarCuadroDeCasilla(QPainter& pintor, QPointF esquina, bool encendida)
{
    const QRectF cuadro(esquina, QSizeF(13, 13));
    if (encendida)
        Dibujo::caja(pintor, cuadro, 4, Dibujo::acento(), Dibujo::acento());
    else
        Dibujo::caja(pintor, cuadro, 4, Fichas::control().actual(), Fichas::filete2().actual());
    if (!encendida)
        return;
    // The save and restore pair keeps the antialiasing hint from leaking into the caller's later
    // drawing.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    QPainterPath tilde;
    // The tick's three points are offsets inside the 13 by 13 square, so they must be rescaled if
    // its side changes.
    tilde.moveTo(esquina + QPointF(3.4, 6.6));
    tilde.lineTo(esquina + QPointF(5.6, 8.8));
    tilde.lineTo(esquina + QPointF(9.8, 4.4));
    pintor.strokePath(tilde, QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.restore();
}

CuadroDeCasilla::CuadroDeCasilla(bool encendida, QWidget* padre) : Componente(padre), encendida_(encendida)
{
    setFixedSize(13, 13);
}

void CuadroDeCasilla::setEncendida(bool encendida)
{
    encendida_ = encendida;
    update();
}

void CuadroDeCasilla::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintarCuadroDeCasilla(pintor, {0, 0}, encendida_);
}

namespace {
QFont letraDeOpcion() { return Dibujo::fuente(11.5); }
// Two lines take a step down, so that they keep within a bar's height.
QFont letraEnDosLineas() { return Dibujo::fuente(10.5); }

// The title in two lines of about half its width, broken between words (a single word
// stays whole).
QStringList enDosLineas(const QString& titulo)
{
    // Tries widths from half the text upwards in steps of 4: a title 101 wide is tried at 51, 55,
    // 59 and so on below 101. A width is rejected when it gives a third line, or when the first
    // line is not literally the start of the title, as happens once a hyphen is added. If no width
    // passes, the title comes back whole as one line.
    const QFont letra = letraEnDosLineas();
    const double todo = QFontMetricsF(letra).horizontalAdvance(titulo);
    // The narrowest width from half the text up that takes two lines without a hyphen.
    for (double ancho = std::ceil(todo / 2); ancho < todo; ancho += 4) {
        const QStringList lineas = Elision::enLineas(titulo, letra, ancho, 3);
        if (lineas.size() <= 2 && titulo.startsWith(lineas.first()))
            return lineas;
    }
    return {titulo};
}
} // namespace

Casilla::Casilla(const QString& titulo, bool encendida, QWidget* padre)
    : Pulsable(padre), titulo_(titulo), encendida_(encendida)
{
    setResaltado(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(Dibujo::t(titulo_));
    // The state is inverted before the signal goes out, so a slot that asks `encendida()` gets the
    // new value.
    connect(this, &Pulsable::pulsado, this, [this] {
        encendida_ = !encendida_;
        update();
        Q_EMIT encendidaCambiada(encendida_);
    });
}

void Casilla::setEncendida(bool encendida)
{
    // Setting the same state again stops here, so a screen reader is told only of real changes.
    if (encendida == encendida_)
        return;
    encendida_ = encendida;
    Accesible::avisarMarcado(this);
    update();
}

void Casilla::setTitulo(const QString& titulo)
{
    titulo_ = titulo;
    setAccessibleName(Dibujo::t(titulo_));
    updateGeometry();
    update();
}

QSize Casilla::sizeHint() const
{
    // Left margin 8, square 13, gap 7, the text and right margin 8; `pintar` places things by the
    // same figures. A text 60.2 wide gives 96.2, rounded up to 97 so that it is not cut.
    const double texto = QFontMetricsF(letraDeOpcion()).horizontalAdvance(Dibujo::t(titulo_));
    return {int(std::ceil(8 + 13 + 7 + texto + 8)), 24};
}

QSize Casilla::tamanoEnDosLineas() const
{
    const QStringList lineas = enDosLineas(Dibujo::t(titulo_));
    const QFontMetricsF m(letraEnDosLineas());
    double texto = 0;
    for (const QString& l : lineas)
        texto = std::max(texto, m.horizontalAdvance(l));
    // The height never falls below the 24 of the one-line hint. With a line spacing of 13, two
    // lines need 13 × 2 + 4 = 30, while a title that stayed on one line needs 17 and gets 24.
    return {int(std::ceil(8 + 13 + 7 + texto + 8)), int(std::ceil(std::max(24.0, m.lineSpacing() * double(lineas.size()) + 4)))};
}

void Casilla::pintar(QPainter& pintor)
{
    pintarCuadroDeCasilla(pintor, {8, (height() - 13) / 2.0}, encendida_);
    pintor.setFont(letraDeOpcion());
    pintor.setPen((encendida_ ? Fichas::texto() : Fichas::texto2()).actual());
    // Two lines are used only when the widget is narrower than its one-line hint and also tall
    // enough for them; a narrow but low box keeps the single line.
    if (const QSize dos = tamanoEnDosLineas(); width() < sizeHint().width() && height() >= dos.height()) {
        const QStringList lineas = enDosLineas(Dibujo::t(titulo_));
        const double paso = QFontMetricsF(letraEnDosLineas()).lineSpacing();
        pintor.setFont(letraEnDosLineas());
        // Centres the block of lines vertically: at height 30 with two lines of 13, the first
        // starts at 15 - 13 = 2.
        double y = height() / 2.0 - paso * double(lineas.size()) / 2;
        for (const QString& linea : lineas) {
            pintor.drawText(QRectF(8 + 13 + 7, y, width() - 28 - 8 + 1, paso), Qt::AlignLeft | Qt::AlignVCenter, linea);
            y += paso;
        }
        return;
    }
    pintor.drawText(QRectF(8 + 13 + 7, 0, width() - 28 - 8, height()), Qt::AlignLeft | Qt::AlignVCenter,
                    Dibujo::t(titulo_));
}

Desplegable::Desplegable(QWidget* padre) : Pulsable(padre)
{
    setResaltado(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &Pulsable::pulsado, this, &Desplegable::abrir);
}

Desplegable::Desplegable(const QList<Opcion>& opciones, const QVariant& valor, QWidget* padre) : Desplegable(padre)
{
    // The members are filled directly rather than through the setters, so building the button
    // announces no change to a screen reader.
    opciones_ = opciones;
    valor_ = valor;
}

void Desplegable::setOpciones(const QList<Opcion>& opciones)
{
    // The shown text is taken before the options change, because `avisarValor` compares it with
    // the text after. New options can alter what is shown even though `valor_` stays the same.
    const QString antes = textoMostrado();
    opciones_ = opciones;
    updateGeometry();
    update();
    avisarValor(antes);
}

void Desplegable::setValor(const QVariant& valor, const QString& nombreFuera)
{
    const QString antes = textoMostrado();
    valor_ = valor;
    nombreFuera_ = nombreFuera;
    updateGeometry();
    update();
    avisarValor(antes);
}

void Desplegable::avisarValor(const QString& antes)
{
    // Compares what is shown, not the stored value: two values with the same name cause no
    // announcement.
    if (antes == textoMostrado() || !QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent evento(this, textoMostrado());
    QAccessible::updateAccessibility(&evento);
}

QString Desplegable::textoMostrado() const
{
    // The first option with an equal value wins when several share it; the outside name is used
    // only when none matches.
    for (const Opcion& o : opciones_)
        if (o.valor == valor_)
            return Dibujo::t(o.nombre);
    return Dibujo::t(nombreFuera_);
}

QSize Desplegable::sizeHint() const
{
    const double texto = QFontMetricsF(letraDeOpcion()).horizontalAdvance(textoMostrado());
    return {int(std::ceil(8 + texto + 7 + 10 + 8)), 24};
}

void Desplegable::pintar(QPainter& pintor)
{
    const QRectF marco(rect());
    Dibujo::caja(pintor, marco, 6, Fichas::control().actual(), Fichas::filete().actual());
    pintor.setFont(letraDeOpcion());
    pintor.setPen(Fichas::texto().actual());
    // The text gets what is left after margins, gap and chevron, 33 in all, and never a negative
    // width. The extra 0.5 when eliding keeps rounding from shortening a text that just fits.
    const QRectF texto(8, 0, std::max(0.0, marco.width() - 8 - 7 - 10 - 8), marco.height());
    pintor.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
                    Elision::elidir(QFontMetricsF(letraDeOpcion()), textoMostrado(), Qt::ElideRight, texto.width() + 0.5));
    pintarIcono(pintor, QStringLiteral("chev"), {marco.right() - 8 - 10, marco.center().y() - 5}, 10,
                Fichas::texto3().actual());
}

void Desplegable::abrir()
{
    // A menu still open is closed before the new one takes its place in `menu_`.
    if (menu_)
        menu_->close();
    auto* menu = new QMenu(this);
    // The menu deletes itself on closing, and `menu_`, being a `QPointer`, then turns null by
    // itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // No entry is marked: the button already shows the current one.
    for (const Opcion& o : opciones_) {
        // The action keeps its own copy of the value, so replacing the options while the menu is
        // open does not affect it. Picking does not touch `valor_`: the button shows the new
        // option only after someone calls `setValor`.
        const QVariant valor = o.valor;
        menu->addAction(Dibujo::t(o.nombre), this, [this, valor] { Q_EMIT elegida(valor); });
    }
    menu_ = menu;
    menu->popup(mapToGlobal(QPoint(0, height() + 2)));
}
