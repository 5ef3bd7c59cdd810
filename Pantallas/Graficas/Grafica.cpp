/*
 * Paints a chart on a canvas and sets a header with title and controls above it and a row of
 * legend keys beside it, all held by one graph column that refreshes them together. Canvas, legend
 * and segmented keys hold callbacks and ask them for the current drawing, reading, keys or choice
 * when they need it, so a change of data reaches the screen by a refresh and not by handing values
 * over. The canvas keeps the finished chart as an image and lays the focus ring and the read-out
 * over it, which lets pointer and focus changes copy the image instead of drawing the chart again.
 * Pointer and arrow keys move the same reading point, and the accessibility interfaces read that
 * same state. A column hidden on purpose notes a refresh as pending and runs it when it is next
 * shown.
 */
#include "Pantallas/Graficas/Grafica.h"

#include "Dominio/Comun/Idioma.h"
#include "Nucleo/Memoria/DevolverMemoria.h"
#include "Pantallas/Graficas/CapaEnCache.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/AccesoConPartes.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/TextoConMarcas.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Elision.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

QString markdownEnHtml(const QString& texto)
{
    return TextoConMarcas::leer(texto).html();
}

QColor colorDeAcento()
{
    return Fichas::rgb(Fichas::primario().base());
}

QColor conOpacidad(QColor color, double opacidad)
{
    color.setAlphaF(color.alphaF() * opacidad);
    return color;
}

// ---- Canvas ----

LienzoDeGrafica::LienzoDeGrafica(Pintar pintar, Leer leer, QWidget* padre)
    : QWidget(padre), pintar_(std::move(pintar)), leer_(std::move(leer))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(120);
}

// The point set by pointer or keyboard wins; LecturaAlPasar::punteroDePrueba is asked only while
// there is none. Painting, repaint areas and accessibility all take the point from here, so they
// agree on what is being read.
std::optional<QPointF> LienzoDeGrafica::puntoLeido() const
{
    return punto_ ? punto_ : LecturaAlPasar::punteroDePrueba(size());
}

std::optional<LecturaDeGrafica> LienzoDeGrafica::lecturaActual() const
{
    const auto p = puntoLeido();
    return p && leer_ ? leer_(*p, size()) : std::nullopt;
}

void LienzoDeGrafica::pintarEn(QPainter& p, QSizeF tamano) const
{
    if (pintar_)
        pintar_(p, tamano);
}

void LienzoDeGrafica::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // A painter that records or prints rather than rasterises gets the drawing itself: a
    // picture of it would hide its texts from the recorder and blur on paper.
    const bool aPintura = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    // The kept image is measured in device pixels so that it stays sharp on a scaled screen: a
    // canvas of 200 by 120 at a ratio of 1.5 needs an image of 300 by 180.
    const qreal escala = devicePixelRatioF();
    const QSize lado = (QSizeF(size()) * escala).toSize();
    const QRgb tinta = Fichas::texto().actual().rgba(), acento = colorDeAcento().rgba();
    // True when the kept image can be copied as it stands. Size, pixel ratio and both theme
    // colours must match those it was drawn with. Then either the canvas holds its image until
    // rehacer() and has drawn since the last one, or the region to paint lies wholly inside what
    // repintarEncima() asked for, meaning that only the ring or the read-out changed.
    const bool encima = quieto_.size() == lado && quieto_.devicePixelRatio() == escala && tinta == tinta_
        && acento == acento_ && ((hastaRehacer_ && rehecho_) || (e->region() - pedidoEncima_).isEmpty());
    // Used up by this paint. Left standing, the region would make a later repaint of the same
    // place, asked for because the chart changed, pass for a change of the overlay.
    pedidoEncima_ = QRegion();
    if (!aPintura) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        if (pintar_)
            pintar_(p, size());
        p.restore();
    } else if (!encima) {
        tinta_ = tinta;
        acento_ = acento;
        // An image of the right size is used again, which spares an allocation at each redraw; its
        // old contents are wiped by the transparent fill below.
        if (quieto_.size() != lado)
            quieto_ = QImage(lado, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set before the painter opens, the drawing callback works in the widget's
        // own coordinates, the same ones that size() gives it, whatever the scale of the screen.
        quieto_.setDevicePixelRatio(escala);
        quieto_.fill(Qt::transparent);
        QPainter q(&quieto_);
        // As a painter on the widget starts.
        q.setPen(palette().color(foregroundRole()));
        q.setBackground(palette().brush(backgroundRole()));
        q.setFont(font());
        q.setRenderHint(QPainter::Antialiasing);
        if (pintar_)
            pintar_(q, size());
        ++dibujosQuietos_;
        rehecho_ = true;
    }
    // The image goes down first, whether just drawn or kept from before, and ring and read-out are
    // painted over it on the widget itself. They never enter the image, so taking them away needs
    // no new drawing of the chart.
    if (aPintura)
        p.drawImage(QPointF(0, 0), quieto_);
    p.setRenderHint(QPainter::Antialiasing);
    if (anillo_ && hasFocus())
        Dibujo::pintarFoco(p, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
    // Remembers the area the read-out covers in this paint, empty when there is none, so that
    // moverLectura() can erase it later. It cannot be worked out afterwards, since by then the
    // point has changed.
    lecturaPintada_ = QRegion();
    const auto punto = puntoLeido();
    if (!punto || !leer_)
        return;
    if (const auto lectura = leer_(*punto, size())) {
        LecturaAlPasar::dibujar(p, size(), *lectura, *punto);
        lecturaPintada_ = LecturaAlPasar::area(size(), *lectura, *punto);
    }
}

QRegion LienzoDeGrafica::areaDeLectura() const
{
    const auto punto = puntoLeido();
    const auto lectura = punto && leer_ ? leer_(*punto, size()) : std::nullopt;
    return lectura ? LecturaAlPasar::area(size(), *lectura, *punto) : QRegion();
}

// The ring is painted 2 points in from the edge, and this frame is 8 wide, so repainting it leaves
// the middle of the chart untouched.
QRegion LienzoDeGrafica::areaDelAnillo() const
{
    // The ring's band along the edges, with room for its width.
    return QRegion(rect()) - QRegion(rect().adjusted(8, 8, -8, -8));
}

// Lowering the flag is what makes a canvas that holds its image draw again; update() alone would
// copy the old one. The drawing itself waits for the next paint event, so several calls in a row
// cost one redraw.
void LienzoDeGrafica::rehacer()
{
    rehecho_ = false;
    update();
}

// Requests add up until the next paint, because Qt joins pending updates into one event and
// paintEvent() compares that whole region with this sum. Overlay changes must come through here: a
// plain update() on a canvas that does not hold its image draws the chart again.
void LienzoDeGrafica::repintarEncima(const QRegion& region)
{
    pedidoEncima_ += region;
    update(region);
}

void LienzoDeGrafica::moverLectura(std::optional<QPointF> punto)
{
    // The point is set first, so that areaDeLectura() below gives the area of the new read-out
    // while lecturaPintada_ still holds that of the painted one. Repainting both erases the old
    // and shows the new.
    punto_ = punto;
    repintarEncima(lecturaPintada_ + areaDeLectura());
}

// A chart read from the keyboard: its value is the read-out, as plain text.
class AccesoDeLienzo : public QAccessibleWidget {
public:
    explicit AccesoDeLienzo(LienzoDeGrafica* lienzo) : QAccessibleWidget(lienzo, QAccessible::Chart) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        const auto lectura = static_cast<LienzoDeGrafica*>(widget())->lecturaActual();
        return lectura ? TextoPlano::comoEscrito(QString(lectura->texto).replace(QStringLiteral("**"), QString())
                                                     .replace(QLatin1Char('\n'), QStringLiteral(" · ")))
                       : QString();
    }
};

static QAccessibleInterface* accesoDeLienzo(const QString&, QObject* objeto)
{
    // A canvas that takes no focus gets no interface from here, and returning null lets Qt go on
    // to its other factories. For this reason leerConTeclas() has to set the focus policy before a
    // screen reader asks about the canvas.
    if (auto* lienzo = qobject_cast<LienzoDeGrafica*>(objeto); lienzo && lienzo->focusPolicy() != Qt::NoFocus)
        return new AccesoDeLienzo(lienzo);
    return nullptr;
}

void LienzoDeGrafica::leerConTeclas(const QString& nombre)
{
    // The static runs the installation once per process, on the first canvas read by keys; the
    // comma expression only gives the constant a value to hold.
    static const bool instalado = (QAccessible::installFactory(accesoDeLienzo), true);
    Q_UNUSED(instalado);
    setFocusPolicy(Qt::StrongFocus);
    if (accessibleName() != nombre)
        setAccessibleName(nombre);
}

// Finds where the next different reading lies, walking from the present one or, with
// `desdeElBorde` or without a reading, from the edge opposite to the direction of travel. With
// bands 20 pixels wide that read at their centres 100 and 120, a step forward starts at 101,
// passes the pixels that still read 100 and returns 120. Past the last reading it returns none.
std::optional<QPointF> LienzoDeGrafica::vecino(bool adelante, bool desdeElBorde) const
{
    if (!leer_ || width() < 1)
        return std::nullopt;
    const auto actual = desdeElBorde ? std::nullopt : lecturaActual();
    // The height of the last point is kept, so stepping sideways does not move the reading up or
    // down; without a point of its own the canvas reads at half height.
    const double y = punto_ ? punto_->y() : height() / 2.0;
    const double paso = adelante ? 1 : -1;
    double x = actual ? actual->x + paso : (adelante ? 0 : width() - 1);
    // Pixel by pixel to where the chart reads something else: a band, a point, a bin.
    for (; x >= 0 && x < width(); x += paso)
        if (const auto l = leer_({x, y}, size()); l && (!actual || std::abs(l->x - actual->x) >= 0.5))
            return QPointF(l->x, y);
    return std::nullopt;
}

// No point means vecino() found nothing further that way, and the present reading stays where it
// is instead of vanishing at the end of the chart. Clearing a reading is done through
// moverLectura().
void LienzoDeGrafica::leerEn(std::optional<QPointF> punto)
{
    if (!punto)
        return;
    moverLectura(punto);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent cambio(this, lecturaActual() ? lecturaActual()->texto : QString());
        QAccessible::updateAccessibility(&cambio);
    }
}

void LienzoDeGrafica::keyPressEvent(QKeyEvent* e)
{
    if (focusPolicy() == Qt::NoFocus || e->modifiers() != Qt::NoModifier)
        return QWidget::keyPressEvent(e);
    // With no reading yet, Right enters from the left edge and Left from the right one. Home and
    // End start from the edges whatever is being read. Other keys go to QWidget, which lets the
    // parent have them.
    switch (e->key()) {
    case Qt::Key_Right: return leerEn(vecino(true, !lecturaActual()));
    case Qt::Key_Left: return leerEn(vecino(false, !lecturaActual()));
    case Qt::Key_Home: return leerEn(vecino(true, true));
    case Qt::Key_End: return leerEn(vecino(false, true));
    default: QWidget::keyPressEvent(e);
    }
}

// QWidget's focus handlers are left out: they repaint the whole chart, where only the ring
// changes (each window opening over this one takes the focus from it, and gives it back).
void LienzoDeGrafica::focusInEvent(QFocusEvent* e)
{
    anillo_ = Dibujo::focoDelTeclado(e);
    // Come by the keyboard, it reads at once where the pointer is not already reading.
    if (anillo_ && !lecturaActual())
        leerEn(vecino(true, true));
    repintarEncima(areaDelAnillo());
}

void LienzoDeGrafica::focusOutEvent(QFocusEvent*)
{
    // The exchange lowers the flag and tells whether a ring was showing, so losing a focus that
    // came by mouse repaints nothing for it. The read-out goes too, unless the pointer is still
    // over the canvas and so still reads there.
    if (std::exchange(anillo_, false))
        repintarEncima(areaDelAnillo());
    if (!underMouse())
        moverLectura(std::nullopt);
}

void LienzoDeGrafica::mouseMoveEvent(QMouseEvent* e)
{
    moverLectura(e->position());
}

void LienzoDeGrafica::leaveEvent(QEvent*)
{
    moverLectura(std::nullopt);
}

// ---- Header ----

CabeceraDeGrafica::CabeceraDeGrafica(const QString& titulo, QWidget* padre)
    : QWidget(padre), titulo_(new QLabel(this)), texto_(new QLabel(this)), controles_(new QHBoxLayout)
{
    titulo_->setTextFormat(Qt::PlainText);
    titulo_->setText(Idioma::traducir(titulo));
    titulo_->setFont(Dibujo::fuente(13, QFont::DemiBold));
    // Beside a docked card the header is narrow: the title wraps rather than pushing the
    // controls out of the chart.
    titulo_->setWordWrap(true);
    texto_->setFont(Dibujo::fuente(11));
    texto_->setWordWrap(true);
    texto_->setTextFormat(Qt::RichText);
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(4);
    izquierda->addWidget(titulo_);
    izquierda->addWidget(texto_);
    izquierda->addStretch();
    controles_->setSpacing(8);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 10);
    fila->setSpacing(16);
    fila->addLayout(izquierda, 1);
    fila->addSpacing(8);
    fila->addLayout(controles_);
    fila->setAlignment(controles_, Qt::AlignTop);
    tematizar();
}

// Chooses the header's arrangement for a width. Two controls 100 and 80 wide with 8 between them
// take 188 together; title and controls then share a row from 188 + 16 + 8 + 240 = 452 up, where
// 16 and 8 are the gaps of the row and 240 is the room kept for the title. Below 452 the controls
// go under the title, and below 188 one under another.
void CabeceraDeGrafica::orientarPara(int ancho)
{
    // The controls' width side by side, whichever way they stand now.
    int juntos = 0;
    for (int i = 0; i < controles_->count(); ++i)
        if (QWidget* w = controles_->itemAt(i)->widget())
            juntos += w->sizeHint().width() + (i > 0 ? controles_->spacing() : 0);
    // Where title and controls do not fit side by side, the controls go under the title
    // rather than squeezing both until their texts are cut; there, controls wider together
    // than the header go one under another.
    auto* fila = static_cast<QBoxLayout*>(layout());
    const bool angosta = ancho < juntos + 16 + 8 + 240;
    const auto direccion = angosta ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Direction, spacing and alignment change only when the arrangement does. This method runs at
    // each resize, from the header and from the column that holds it, and touching a layout
    // needlessly makes it lay out again.
    if (fila->direction() != direccion) {
        fila->setDirection(direccion);
        fila->setSpacing(angosta ? 2 : 16);
        fila->setAlignment(controles_, angosta ? Qt::AlignLeft : Qt::AlignTop);
    }
    const auto apilados = angosta && juntos > ancho ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (controles_->direction() != apilados)
        controles_->setDirection(apilados);
}

void CabeceraDeGrafica::resizeEvent(QResizeEvent* e)
{
    orientarPara(e->size().width());
    QWidget::resizeEvent(e);
}

void CabeceraDeGrafica::ponerLetraDelTexto(double puntos)
{
    const QFont letra = Dibujo::fuente(puntos);
    if (texto_->font() != letra)
        texto_->setFont(letra);
}

void CabeceraDeGrafica::ponerTexto(const QString& texto)
{
    // The comparison is made on the finished HTML, which is what the label holds, so a refresh
    // that brings the same text does not lay the header out again.
    const QString html = markdownEnHtml(Idioma::traducir(texto));
    if (texto_->text() != html)
        texto_->setText(html);
}

QString CabeceraDeGrafica::titulo() const
{
    return titulo_->text();
}

QString CabeceraDeGrafica::texto() const
{
    return texto_->text();
}

void CabeceraDeGrafica::tematizar()
{
    // Every refresh asks; a style sheet set again restyles the label even when it is the same.
    const auto tenir = [](QLabel* etiqueta, const ColorDinamico& color) {
        const QString hoja = QStringLiteral("color: %1").arg(color.actual().name(QColor::HexArgb));
        if (etiqueta->styleSheet() != hoja)
            etiqueta->setStyleSheet(hoja);
    };
    tenir(titulo_, Fichas::texto());
    tenir(texto_, Fichas::texto2());
}

// ---- Legend row ----

// What a screen reader finds in a legend: a named group whose keys are its children,
// each read by its text; a key that chooses something is a button that can be pressed.
class AccesoDeClave : public AccesoDeParte {
public:
    using AccesoDeParte::AccesoDeParte;

    FilaDeClaves* fila() const { return static_cast<FilaDeClaves*>(dueno_.data()); }
    // The key is looked up in the row's current list at each question, because the keys come from
    // a callback and may change while a screen reader holds this interface. An index past the end
    // gives none, and the interface then reports itself invalid.
    std::optional<Clave> clave() const
    {
        if (!fila())
            return std::nullopt;
        const auto claves = fila()->claves();
        return indice_ < int(claves.size()) ? std::optional<Clave>(claves[size_t(indice_)]) : std::nullopt;
    }
    bool isValid() const override { return clave().has_value(); }
    QString text(QAccessible::Text t) const override
    {
        const auto c = clave();
        if (!c)
            return {};
        if (t == QAccessible::Name)
            return Idioma::traducir(c->texto);
        if (t == QAccessible::Description)
            return TextoPlano::comoEscrito(c->ayuda);
        return {};
    }
    QRect rect() const override { return fila() ? enLaPantalla(fila()->rectDe(indice_)) : QRect(); }
    QAccessible::Role role() const override
    {
        const auto c = clave();
        return c && c->alClic ? QAccessible::Button : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State estado;
        const auto c = clave();
        if (!c)
            return estado;
        estado.focusable = bool(c->alClic);
        estado.focused = fila()->claveConFoco() == indice_;
        estado.invisible = !fila()->isVisible();
        return estado;
    }
    QStringList actionNames() const override
    {
        const auto c = clave();
        return c && c->alClic ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& accion) override
    {
        if (const auto c = clave(); c && c->alClic && accion == pressAction())
            c->alClic();
    }
};

class AccesoDeClaves : public AccesoConPartes {
public:
    explicit AccesoDeClaves(FilaDeClaves* fila) : AccesoConPartes(fila, QAccessible::Grouping) {}

    FilaDeClaves* fila() const { return static_cast<FilaDeClaves*>(widget()); }
    // The row goes by the key that last held the focus; a legend until then.
    QString text(QAccessible::Text t) const override
    {
        const QString texto = QAccessibleWidget::text(t);
        return t == QAccessible::Name && texto.isEmpty() ? Idioma::traducir(QStringLiteral("Leyenda")) : texto;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int i = fila()->claveConFoco();
        return i >= 0 ? child(i) : nullptr;
    }

protected:
    int cuantasPartes() const override { return int(fila()->claves().size()); }
    QAccessibleInterface* crearParte(int indice) const override { return new AccesoDeClave(fila(), indice); }
};

static QAccessibleInterface* accesoDeClaves(const QString&, QObject* objeto)
{
    if (auto* fila = qobject_cast<FilaDeClaves*>(objeto))
        return new AccesoDeClaves(fila);
    return nullptr;
}

FilaDeClaves::FilaDeClaves(std::function<std::vector<Clave>()> claves, QWidget* padre)
    : QWidget(padre), claves_(std::move(claves))
{
    static const bool instalado = (QAccessible::installFactory(accesoDeClaves), true);
    Q_UNUSED(instalado);
    // Without tracking, moves arrive only while a button is held, and neither the highlight nor
    // the hand cursor would follow the pointer.
    setMouseTracking(true);
    QSizePolicy politica(QSizePolicy::Expanding, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

namespace {

double altoDeClave(const QFontMetricsF& m) { return std::max(18.0, m.height() + 4); }

// What goes before a key's text: its swatch and, when it can be pressed, its padding.
double antesDelTexto(const Clave& c) { return (c.sinMuestra ? 0 : (c.bloque ? 12 : 14) + 6) + (c.alClic ? 8 : 0); }

// A key's text in lines: one, unless the key alone is wider than the whole row.
QStringList lineasDeClave(const Clave& c, const QFont& fuente, double ancho)
{
    const QString texto = Idioma::traducir(c.texto);
    // With no room at all, as before the row has been given a width, the text stays whole on one
    // line, since there is no width to break it to.
    const double cabe = ancho - antesDelTexto(c);
    if (cabe <= 0 || QFontMetricsF(fuente).horizontalAdvance(texto) <= cabe)
        return {texto};
    return Elision::enLineas(texto, fuente, cabe, 8);
}

} // namespace

// With 200 of width and one-line keys 18 high, 90, 80 and 60 wide: the first stands at 0, the
// second at 90 + 18 = 108 and ends at 188; the third would run from 206 to 266, so it opens a line
// at 18 + 4 = 22. The block is 40 high and, in a widget of 50, moves down 5. The rectangles keep
// the order of `claves`, and callers rely on sharing its index.
std::vector<QRectF> FilaDeClaves::disponer(const std::vector<Clave>& claves, double ancho, double altoTotal)
{
    // A key that would run past the width starts a new line, and a key wider than the row
    // wraps its text; the lines are centred as a block in the widget's height.
    const QFont fuente = Dibujo::fuente(11);
    const QFontMetricsF m(fuente);
    std::vector<QRectF> rects;
    double x = 0, y = 0, altoDeLinea = 0;
    const double alto = altoDeClave(m);
    for (const Clave& c : claves) {
        const QStringList lineas = lineasDeClave(c, fuente, ancho);
        double w = 0;
        for (const QString& l : lineas)
            w = std::max(w, m.horizontalAdvance(l));
        w += antesDelTexto(c);
        const double h = alto + double(lineas.size() - 1) * m.lineSpacing();
        // The test on x keeps a key wider than the row on the line it opens; without it, such a
        // key coming first would leave an empty line above itself.
        if (x > 0 && x + w > ancho) {
            x = 0;
            y += altoDeLinea + 4;
            altoDeLinea = 0;
        }
        rects.emplace_back(x, y, w, h);
        // The tallest key sets the height of its line, so a key with wrapped text pushes the next
        // line below all of its own.
        altoDeLinea = std::max(altoDeLinea, h);
        x += w + 18;
    }
    const double bloque = rects.empty() ? 0 : y + altoDeLinea;
    for (QRectF& r : rects)
        r.translate(0, (altoTotal - bloque) / 2);
    return rects;
}

std::vector<QRectF> FilaDeClaves::disponer(const std::vector<Clave>& claves) const
{
    return disponer(claves, width(), height());
}

bool FilaDeClaves::hasHeightForWidth() const
{
    return true;
}

void FilaDeClaves::resizeEvent(QResizeEvent*)
{
    // A new width may need another number of lines: the layout asks again.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

int FilaDeClaves::heightForWidth(int ancho) const
{
    // A total height of 0 shifts the block upwards, so the height is measured from the top of the
    // first key, where the shift cancels out. A block of 40 gives 40 + 10 = 50; a single low line,
    // or no keys at all, gives the least, 28.
    const auto rects = disponer(claves_(), ancho, 0);
    double bloque = 0;
    for (const QRectF& r : rects)
        bloque = std::max(bloque, r.bottom() - rects.front().top());
    return rects.empty() ? 28 : std::max(28, int(std::ceil(bloque)) + 10);
}

QRect FilaDeClaves::rectDe(int i) const
{
    const auto rects = disponer(claves_());
    return i >= 0 && size_t(i) < rects.size() ? rects[size_t(i)].toAlignedRect() : QRect();
}

QSize FilaDeClaves::sizeHint() const
{
    return {200, heightForWidth(width())};
}

void FilaDeClaves::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto claves = claves_();
    // Keys and rectangles come from one call to the callback, so that index i means the same key
    // in both throughout the paint.
    const auto rects = disponer(claves);
    // A row with nothing to press is no stop of the Tab order.
    const Qt::FocusPolicy politica = pulsableDesde(claves, -1, true) >= 0 ? Qt::TabFocus : Qt::NoFocus;
    // The policy is settled here because the keys are known only when asked for, and it is set
    // only when it differs from the present one.
    if (focusPolicy() != politica)
        setFocusPolicy(politica);
    const QFont fuente = Dibujo::fuente(11);
    for (size_t i = 0; i < claves.size(); ++i) {
        const Clave& c = claves[i];
        QRectF r = rects[i];
        if (c.alClic && int(i) == encima_) {
            QPainterPath fondo;
            fondo.addRoundedRect(r, 4, 4);
            p.fillPath(fondo, Fichas::control().actual());
        }
        // The 4 points on each side are the 8 that antesDelTexto() adds to a key that can be
        // pressed. The two must change together, or the text would no longer fit the rectangle
        // laid out for it.
        if (c.alClic)
            r.adjust(4, 0, -4, 0);
        double x = r.left();
        const double medio = r.top() + altoDeClave(QFontMetricsF(fuente)) / 2;
        if (!c.sinMuestra) {
            if (c.bloque) {
                QPainterPath bloque;
                bloque.addRoundedRect(QRectF(x, medio - 4.5, 12, 9), 2, 2);
                p.fillPath(bloque, c.color);
                x += 12;
            } else if (c.punteada) {
                p.fillRect(QRectF(x, medio - 0.75, 4, 1.5), c.color);
                p.fillRect(QRectF(x + 6, medio - 0.75, 4, 1.5), c.color);
                // The two dashes end at 10, but the step is 14 as for a solid line, which is the
                // width antesDelTexto() counts for both and keeps their texts aligned.
                x += 14;
            } else {
                p.fillRect(QRectF(x, medio - 0.8, 14, 1.6), c.color);
                x += 14;
            }
            x += 6;
        }
        double y = medio;
        // The text is broken again with the same font and width that disponer() used, so the lines
        // match the height reserved for them. The first is centred where the swatch is, and the
        // others follow below.
        for (const QString& linea : lineasDeClave(c, fuente, width())) {
            TextoDeGrafica::dibujar(p, linea, {x, y}, fuente, c.sinMuestra ? Fichas::texto3().actual() : Fichas::texto2().actual(),
                                    TextoDeGrafica::Ancla::inicio);
            y += QFontMetricsF(fuente).lineSpacing();
        }
    }
    if (hasFocus() && focoDelTeclado_ && foco_ >= 0 && size_t(foco_) < rects.size() && claves[size_t(foco_)].alClic)
        Dibujo::pintarFoco(p, rects[size_t(foco_)], 4);
}

// Looks for the next key that can be pressed, leaving out `desde` itself; -1 stands for outside
// the row on either side. With keys 0 and 2 of three pressable, forward from -1 gives 0, from 0
// gives 2 and from 2 gives -1, while backward from -1 gives 2. It does not wrap round, which is
// how Tab finds its way out of the row.
int FilaDeClaves::pulsableDesde(const std::vector<Clave>& claves, int desde, bool adelante)
{
    const int n = int(claves.size());
    for (int i = adelante ? desde + 1 : (desde < 0 ? n - 1 : desde - 1); i >= 0 && i < n; i += adelante ? 1 : -1)
        if (claves[size_t(i)].alClic)
            return i;
    return -1;
}

void FilaDeClaves::enfocar(int i)
{
    foco_ = i;
    const auto claves = claves_();
    // With -1 the row keeps the name and description of the last key, and only the mark of the
    // focus goes.
    if (i >= 0 && size_t(i) < claves.size()) {
        setAccessibleName(Idioma::traducir(claves[size_t(i)].texto));
        setAccessibleDescription(TextoPlano::comoEscrito(claves[size_t(i)].ayuda));
    }
    // A screen reader follows the focus to the key itself.
    if (hasFocus() && i >= 0) {
        QAccessibleEvent evento(this, QAccessible::Focus);
        evento.setChild(i);
        QAccessible::updateAccessibility(&evento);
    }
    update();
}

void FilaDeClaves::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    focoDelTeclado_ = Dibujo::focoDelTeclado(e);
    const auto claves = claves_();
    // Shift+Tab enters at the last key that can be pressed and Tab at the first. For other
    // reasons, such as the window becoming active again, the focus returns to the key that had it,
    // unless that key is gone or can no longer be pressed.
    if (e->reason() == Qt::BacktabFocusReason)
        enfocar(pulsableDesde(claves, -1, false));
    else if (e->reason() == Qt::TabFocusReason || foco_ < 0 || size_t(foco_) >= claves.size()
             || !claves[size_t(foco_)].alClic)
        enfocar(pulsableDesde(claves, -1, true));
    else
        enfocar(foco_);
}

void FilaDeClaves::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

bool FilaDeClaves::focusNextPrevChild(bool siguiente)
{
    // Tab walks the keys of the row before it leaves it.
    if (hasFocus()) {
        // Returning true tells Qt that the focus has been dealt with, so it stays in this widget
        // and only the key changes. When no key is left that way, the base class passes the focus
        // to the next widget.
        const int otra = pulsableDesde(claves_(), foco_, siguiente);
        if (otra >= 0) {
            focoDelTeclado_ = true;
            enfocar(otra);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(siguiente);
}

void FilaDeClaves::keyPressEvent(QKeyEvent* e)
{
    const auto claves = claves_();
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (foco_ >= 0 && size_t(foco_) < claves.size() && claves[size_t(foco_)].alClic) {
            // A held key acts once: its repeats are taken here without effect, so they neither
            // press again nor reach the parent.
            if (!e->isAutoRepeat())
                claves[size_t(foco_)].alClic();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (const int otra = pulsableDesde(claves, foco_, e->key() == Qt::Key_Right); otra >= 0) {
            enfocar(otra);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

void FilaDeClaves::mousePressEvent(QMouseEvent* e)
{
    const auto claves = claves_();
    const auto rects = disponer(claves);
    for (size_t i = 0; i < claves.size(); ++i)
        if (claves[i].alClic && rects[i].contains(e->position())) {
            // The key's action may change the chart and with it the list of keys. The loop works
            // on its own copy of the list and leaves straight after the call, so nothing laid out
            // before is used again.
            claves[i].alClic();
            return;
        }
}

void FilaDeClaves::mouseMoveEvent(QMouseEvent* e)
{
    const auto rects = disponer(claves_());
    int encima = -1;
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(e->position()))
            encima = int(i);
    // Most moves stay within one key, and nothing is repainted until the pointer passes to another
    // key or to none.
    if (encima != encima_) {
        encima_ = encima;
        const auto claves = claves_();
        setCursor(encima >= 0 && claves[size_t(encima)].alClic ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void FilaDeClaves::leaveEvent(QEvent*)
{
    encima_ = -1;
    update();
}

bool FilaDeClaves::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(e);
        const auto claves = claves_();
        const auto rects = disponer(claves);
        for (size_t i = 0; i < claves.size(); ++i)
            if (rects[i].contains(ayuda->pos()) && !claves[i].ayuda.isEmpty()) {
                TextoPlano::mostrarAyuda(ayuda->globalPos(), claves[i].ayuda, this);
                return true;
            }
        // Over a gap or a key without help, the tip of the previous key is taken down; otherwise
        // it would stay up beside something it does not describe.
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// ---- Segmented keys ----

std::function<void()> atarTeclas(Teclas& teclas, std::function<QStringList()> nombres, std::function<int()> elegida,
                                 std::function<void(int)> elegir)
{
    // The function built here brings the keys up to date with the model and is also what the
    // caller gets back to run later. It holds `teclas` by reference, so it must not be called once
    // they are destroyed; the connection below has them as its context and ends with them.
    auto refrescar = [&teclas, nombres = std::move(nombres), elegida = std::move(elegida)] {
        const QStringList n = nombres();
        const QList<Opcion> actuales = teclas.opciones();
        bool iguales = actuales.size() == n.size();
        for (qsizetype i = 0; iguales && i < n.size(); ++i)
            iguales = actuales[i].nombre == n[i];
        // New options only when they changed: a reset would drop the hover and the slide.
        if (!iguales) {
            QList<Opcion> opciones;
            for (qsizetype i = 0; i < n.size(); ++i)
                opciones.append(Opcion{int(i), n[i]});
            teclas.setOpciones(opciones);
        }
        teclas.setValor(elegida());
    };
    QObject::connect(&teclas, &Teclas::elegida, &teclas, [elegir = std::move(elegir), refrescar](const QVariant& valor) {
        // The choice is passed on first and the keys are then set from what `elegida` returns, so
        // they show what the model holds even when it did not take the value pressed.
        elegir(valor.toInt());
        refrescar();
    });
    refrescar();
    return refrescar;
}

// ---- Graph column ----

Grafica::Grafica(const QString& titulo, QWidget* padre)
    : QWidget(padre), columna_(new QVBoxLayout(this)), cabecera_(new CabeceraDeGrafica(titulo, this))
{
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    columna_->addWidget(cabecera_);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &Grafica::refrescar);
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &Grafica::refrescar);
}

void Grafica::ponerLienzo(LienzoDeGrafica::Pintar pintar, Leer leer)
{
    // The canvas is added to the column at the moment of the call, so the order of the calls is
    // the order on the screen: for the legend to stand under the chart, ponerLeyenda() must come
    // after this one.
    lienzo_ = new LienzoDeGrafica(std::move(pintar), std::move(leer), this);
    // Read from the keyboard as the chart its title names.
    lienzo_->leerConTeclas(cabecera_->titulo());
    // Its data change only through refrescar(): a graph shown again, or repainted under
    // the card's shadow, copies its chart.
    lienzo_->guardarHastaRehacer();
    // The stretch gives the canvas the height that header and legend leave over.
    columna_->addWidget(lienzo_, 1);
}

void Grafica::ponerLeyenda(std::function<std::vector<Clave>()> claves)
{
    leyenda_ = new FilaDeClaves(std::move(claves), this);
    columna_->addSpacing(10);
    columna_->addWidget(leyenda_);
}

Teclas* Grafica::agregarTeclas(const QString& nombre, std::function<QStringList()> nombres, std::function<int()> elegida,
                               std::function<void(int)> elegir)
{
    auto* teclas = new Teclas(this);
    // Called by what it chooses: a chart may hold two sets of keys beside one title.
    teclas->setAccessibleName(Idioma::traducir(nombre));
    // The returned function is kept so that refrescar() can update these keys too when the value
    // they show is changed from elsewhere.
    refrescarTeclas_.push_back(atarTeclas(*teclas, std::move(nombres), std::move(elegida), std::move(elegir)));
    agregarControl(teclas);
    return teclas;
}

Teclas* Grafica::agregarTeclasDe(const QString& nombre, bool& valor, const QString& uno, const QString& dos, bool primero)
{
    propio(valor);
    // `primero` is the value the first key stands for. With false, the first key shows and sets
    // false and the second true; with true it is the other way round. `valor` is held by reference
    // in both functions, so it has to live as long as the keys do.
    return agregarTeclas(nombre, [uno, dos] { return QStringList{uno, dos}; }, [&valor, primero] { return valor == primero ? 0 : 1; },
                         [this, &valor, primero](int i) {
                             valor = (i == 0) == primero;
                             refrescar();
                         });
}

void Grafica::agregarControl(QWidget* control)
{
    cabecera_->controles()->addWidget(control, 0, Qt::AlignTop);
}

void Grafica::empezarDeNuevo()
{
    bool cambia = false;
    for (const auto& volver : inicios_)
        cambia = volver() || cambia;
    if (cambia)
        refrescar();
}

void Grafica::resizeEvent(QResizeEvent* e)
{
    // A short graph (the window at its smallest, a card beside it) keeps its explanation
    // whole: the canvas gives up height down to what still reads, and past that the
    // explanation steps down a size.
    if (lienzo_) {
        // Full height; what reads well; the least it may give.
        constexpr int lienzoPleno = 120, lienzoComodo = 96, lienzoMinimo = 72;
        const int ancho = e->size().width();
        // The 10 is the gap that ponerLeyenda() puts above the legend, which heightForWidth() does
        // not include.
        const int leyenda = leyenda_ ? leyenda_->heightForWidth(ancho) + 10 : 0;
        // The header is arranged for the new width before its height is asked, since controls
        // placed under the title make it taller.
        cabecera_->orientarPara(ancho);
        int queda = 0;
        // Tries the letter sizes from the largest down until the canvas is left 96. In a height of
        // 220 with a legend of 38, a header of 100 at 11 points leaves 82, too little; if it takes
        // 86 at 10 points, 96 are left and the search stops. When even 9.5 is not enough, that
        // size stays. Each resize starts again from 11, so the text grows back with the graph.
        for (double puntos : {11.0, 10.0, 9.5}) {
            cabecera_->ponerLetraDelTexto(puntos);
            queda = e->size().height() - cabecera_->heightForWidth(ancho) - leyenda;
            if (queda >= lienzoComodo)
                break;
        }
        // The minimum follows the room that is left, between 72 and 120: 96 gives 96, 300 gives
        // 120 and 40 gives 72.
        lienzo_->setMinimumHeight(std::clamp(queda, lienzoMinimo, lienzoPleno));
    }
    QWidget::resizeEvent(e);
}

void Grafica::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Catches up with the refreshes skipped while hidden, however many there were, with a single
    // one.
    if (pendiente_)
        refrescar();
}

void Grafica::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // A window minimised shows the graph again as it was: only a graph put behind another
    // tab lets its layers go.
    if (e->spontaneous())
        return;
    bool solto = false;
    // Each layer is asked to let go before the || looks at the result so far, so none is skipped
    // once one has answered true. Memory is handed back once at the end, and only if some layer
    // did let go.
    for (CapaEnCache* capa : capas_)
        solto = capa->soltar() || solto;
    if (solto)
        Memoria::devolverAlSistema();
}

void Grafica::refrescar()
{
    // Hidden on purpose, it would only ask for data nobody sees.
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        pendiente_ = true;
        return;
    }
    pendiente_ = false;
    if (textoDeCabecera)
        cabecera_->ponerTexto(textoDeCabecera());
    cabecera_->tematizar();
    for (const auto& refrescarTeclas : refrescarTeclas_)
        refrescarTeclas();
    // A repaint is enough for the legend, which asks for its keys anew each time it paints.
    if (leyenda_)
        leyenda_->update();
    // The canvas holds its image until told otherwise, so new data show only through rehacer(); an
    // update() here would bring back the old chart.
    if (lienzo_)
        lienzo_->rehacer();
    update();
}
