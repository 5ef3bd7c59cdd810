/*
 * Paints a level meter, a margin bar and a progress bar, and drives a slow pulse for some other
 * widget. The bars turn their values into lengths through small functions that settle odd input
 * first, and their setters store the value and ask for a repaint. The level meter, when split into
 * segments, keeps one image with all of them lit and one with all unlit, and joins the two at the
 * current level instead of drawing segments on each tick. The pulse is no widget: it runs a timer
 * that follows the showing and hiding of its view.
 */
#include "SistemaDeDiseno/Componentes/Medidores.h"

#include "Dominio/Comun/Idioma.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cstdio>
#include <numbers>

namespace {

// A level that is no number reads as silence.
double nivelSeguro(double nivel)
{
    // Positive infinity turns into silence too, so a broken reading empties the meter rather than
    // filling it.
    return std::isfinite(nivel) ? nivel : -std::numeric_limits<double>::infinity();
}

const ColorDinamico& colorDeTono(MedidorDeNivel::Tono tono)
{
    switch (tono) {
    case MedidorDeNivel::Tono::rojo:
        return Fichas::rojo();
    case MedidorDeNivel::Tono::ambar:
        return Fichas::ambar();
    case MedidorDeNivel::Tono::verde:
        break;
    }
    return Fichas::verde();
}

void capsula(QPainter& pintor, const QRectF& rect, const QColor& color)
{
    Dibujo::caja(pintor, rect, rect.height() / 2, color);
}

constexpr double sobresale = 2;  // the peak mark and band ticks reach past the bar

} // namespace

MedidorDeNivel::MedidorDeNivel(QWidget* padre) : Componente(padre)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(altoTotal())));
}

double MedidorDeNivel::fraccion(double nivel)
{
    nivel = nivelSeguro(nivel);
    if (nivel <= -60)
        return 0;
    // Spreads −60 … 0 over 0 … 1: −15 gives 45 / 60 = 0.75, and a level above 0 stays at 1.
    return (std::min(nivel, 0.0) + 60) / 60;
}

MedidorDeNivel::Tono MedidorDeNivel::tono(double nivel, double topeDeFranja)
{
    // Red is tested first, so it wins whatever the band is. With a band up to −12, −12 is still
    // green, −9 and −6 are amber and −5 is red; with a band up to −3, no level is amber.
    if (nivel > -6)
        return Tono::rojo;
    if (nivel > topeDeFranja)
        return Tono::ambar;
    return Tono::verde;
}

int MedidorDeNivel::segmentosEncendidos(double nivel, int segmentos)
{
    nivel = nivelSeguro(nivel);
    // A segment lights as soon as the level reaches its lower edge. With 20 segments of 3 each,
    // −30 lights those starting at −60 to −30, which makes 11; exactly −60 lights one and anything
    // lower none. With 0 segments the loop does not run, so nothing is divided by zero.
    int encendidos = 0;
    for (int n = 0; n < segmentos; ++n)
        if (n * 60.0 / segmentos - 60 <= nivel)
            ++encendidos;
    return encendidos;
}

QString MedidorDeNivel::rotuloDeEscala(int nivel)
{
    if (nivel == 0)
        return QStringLiteral("0");
    // The minus sign is part of the pattern, so the number goes in without its own.
    return Idioma::formato(QStringLiteral("−%lld"), {qlonglong(std::abs(nivel))});
}

void MedidorDeNivel::setNivel(double nivel)
{
    // The meter ticks many times a second, mostly with nothing new to show: segments
    // repaint only when another one lights, and only the bar, never the scale under it.
    if (nivel == nivel_)
        return;
    // Compares what would be drawn, not the raw levels; the plain bar needs both length and
    // colour, as either can change alone. A NaN differs even from itself and gets past the test
    // above each time, but here it matches the one before and causes no repaint.
    const bool igual = segmentos_ > 0 ? segmentosEncendidos(nivel, segmentos_) == segmentosEncendidos(nivel_, segmentos_)
                                      : fraccion(nivel) == fraccion(nivel_) && tono(nivel, franjaHasta_) == tono(nivel_, franjaHasta_);
    // Stored even when nothing shows, so the next comparison starts from the latest level.
    nivel_ = nivel;
    if (!igual)
        update(franjaDeLaBarra());
}

void MedidorDeNivel::setPico(double pico)
{
    if (pico == pico_)
        return;
    pico_ = pico;
    update(franjaDeLaBarra());
}

QRect MedidorDeNivel::franjaDeLaBarra() const
{
    // Covers the bar and the marks that stick out of it: a bar 8 high gives 12 rows. The band's
    // line under the segments and the scale lie lower, and neither depends on the level or the
    // peak.
    return {0, 0, width(), int(std::ceil(alto_ + 2 * sobresale))};
}

void MedidorDeNivel::setFranja(double desde, double hasta)
{
    // The ends may come in either order. The upper one is also where `tono` turns from green to
    // amber.
    franjaDesde_ = std::min(desde, hasta);
    franjaHasta_ = std::max(desde, hasta);
    update();
}

void MedidorDeNivel::setSegmentos(int segmentos)
{
    // Zero, or a negative count, means the plain continuous bar.
    segmentos_ = std::max(0, segmentos);
    setFixedHeight(int(std::ceil(altoTotal())));
    update();
}

void MedidorDeNivel::setAlto(double alto)
{
    alto_ = std::max(1.0, alto);
    setFixedHeight(int(std::ceil(altoTotal())));
    update();
}

void MedidorDeNivel::setConEscala(bool si)
{
    conEscala_ = si;
    setFixedHeight(int(std::ceil(altoTotal())));
    update();
}

void MedidorDeNivel::setFondo(const ColorDinamico* fondo)
{
    // Only the pointer is kept, so the colour must outlive its use here. With the attribute set Qt
    // no longer clears what lies under the widget, and `paintEvent` has to cover every pixel
    // itself: by a fill for the plain bar, through the images for the segments.
    fondo_ = fondo;
    setAttribute(Qt::WA_OpaquePaintEvent, fondo_ != nullptr);
    update();
}

double MedidorDeNivel::altoTotal() const
{
    // The things under the bar share the same room, so the tallest counts and they are not added
    // up: a bar 8 high with a scale takes 2 + 8 + 22 = 32, segmented or not.
    double debajo = sobresale;
    if (segmentos_ > 0)
        debajo = std::max(debajo, 7.0);
    if (conEscala_)
        debajo = std::max(debajo, 10.0 + 12.0);
    return sobresale + alto_ + debajo;
}

QSize MedidorDeNivel::sizeHint() const
{
    return {200, int(std::ceil(altoTotal()))};
}

void MedidorDeNivel::pintarSegmentos(QPainter& pintor, bool encendidos) const
{
    const double w = width();
    const QRectF barra(0, sobresale, w, alto_);
    const auto x = [w](double nivel) { return w * fraccion(nivel); };
    // What is left after the gaps of 2: 20 segments in a width of 200 are (200 − 38) / 20 = 8.1
    // wide each.
    const double ancho = (w - 2.0 * (segmentos_ - 1)) / segmentos_;
    for (int n = 0; n < segmentos_; ++n) {
        // The colour follows the segment's own starting level and not the current one. That is why
        // a single lit image serves for all levels.
        const double nivel = n * 60.0 / segmentos_ - 60;
        const QColor color = encendidos ? colorDeTono(tono(nivel, franjaHasta_)).actual()
                                        : Dibujo::conOpacidad(Fichas::control2().actual(), 0.7);
        Dibujo::caja(pintor, QRectF(n * (ancho + 2), barra.top(), std::max(0.0, ancho), alto_), 1.5, color);
    }
    // The wanted band as a green line under the segments.
    const double desde = x(franjaDesde_);
    // The line's lower edge is 7 below the bar, just the room `altoTotal` keeps for it.
    capsula(pintor, QRectF(desde, barra.bottom() + 7 - 2.5, std::max(0.0, x(franjaHasta_) - desde), 2.5),
            Fichas::verde().actual());
}

const MedidorDeNivel::Segmentos& MedidorDeNivel::segmentosPara(double dpr)
{
    // The key holds what the drawing of the segments depends on. Whatever else `pintarSegmentos`
    // comes to read must be added here, or images drawn with the old value will stay on screen.
    Segmentos clave;
    // At least one pixel each way, since a painter cannot open on an empty image.
    clave.pixeles = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
    clave.dpr = dpr;
    clave.alto = alto_;
    clave.desde = franjaDesde_;
    clave.hasta = franjaHasta_;
    clave.cuantos = segmentos_;
    // The resolved colours go in, so a switch between light and dark changes the key and redraws
    // the images.
    for (const ColorDinamico* c : {&Fichas::control2(), &Fichas::verde(), &Fichas::ambar(), &Fichas::rojo()})
        clave.colores.push_back(c->actual().rgba());
    if (fondo_)
        clave.colores.push_back(fondo_->actual().rgba());
    if (clave == dibujados_)
        return dibujados_;
    for (QImage* imagen : {&clave.encendidos, &clave.apagados}) {
        *imagen = QImage(clave.pixeles, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so `pintarSegmentos` works in the widget's own units at
        // any pixel ratio.
        imagen->setDevicePixelRatio(dpr);
        imagen->fill(fondo_ ? fondo_->actual() : QColor(Qt::transparent));
        QPainter pintor(imagen);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintarSegmentos(pintor, imagen == &clave.encendidos);
    }
    dibujados_ = std::move(clave);
    return dibujados_;
}

void MedidorDeNivel::paintEvent(QPaintEvent* evento)
{
    QPainter pintor(this);
    // With segments the images bring the background along, so it is filled here only for the plain
    // bar.
    if (fondo_ && segmentos_ == 0)
        pintor.fillRect(evento->rect(), fondo_->actual());
    pintor.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const QRectF barra(0, sobresale, w, alto_);
    const auto x = [w](double nivel) { return w * fraccion(nivel); };

    if (segmentos_ == 0) {
        capsula(pintor, barra, Fichas::control2().actual());
        const double lleno = x(nivel_);
        if (lleno > 0)
            capsula(pintor, QRectF(barra.left(), barra.top(), lleno, alto_),
                    colorDeTono(tono(nivel_, franjaHasta_)).actual());
    } else {
        // Lit up to the middle of the gap after the last lit segment.
        const double dpr = devicePixelRatioF();
        const Segmentos& s = segmentosPara(dpr);
        const double ancho = (w - 2.0 * (segmentos_ - 1)) / segmentos_;
        const int encendidos = segmentosEncendidos(nivel_, segmentos_);
        // A width of 200 with 20 segments, 11 of them lit, gives 11 × 10.1 − 1 = 110.1, between
        // the end of one segment at 109.1 and the start of the next at 111.1. The cut is rounded
        // to a whole device pixel so the two images meet without a blended seam. The clamp takes
        // care of none lit (−1) and all lit (201).
        const int corte = std::clamp(int(std::lround((encendidos * (ancho + 2) - 1) * dpr)), 0, s.pixeles.width());
        const int alto = s.pixeles.height();
        if (corte > 0)
            pintor.drawImage(QRectF(0, 0, corte / dpr, alto / dpr), s.encendidos, QRectF(0, 0, corte, alto));
        if (corte < s.pixeles.width())
            pintor.drawImage(QRectF(corte / dpr, 0, (s.pixeles.width() - corte) / dpr, alto / dpr), s.apagados,
                             QRectF(corte, 0, s.pixeles.width() - corte, alto));
    }

    // A peak at the bottom of the scale, or one that is no number, draws no mark.
    if (nivelSeguro(pico_) > -60) {
        pintor.fillRect(QRectF(x(pico_) - 1, barra.top() - sobresale, 2, alto_ + 2 * sobresale), Qt::white);
    }
    QPen trazo(Dibujo::conOpacidad(Fichas::texto2().actual(), 0.6), 1);
    trazo.setDashPattern({2, 2});
    pintor.setPen(trazo);
    for (const double limite : {franjaDesde_, franjaHasta_})
        pintor.drawLine(QPointF(x(limite), barra.top() - sobresale), QPointF(x(limite), barra.bottom() + sobresale));

    const QRectF banda(0, barra.bottom() + 10, w, 12);
    // A new level asks only for the bar's strip, which does not reach the scale, so those repaints
    // end here without laying out any text.
    if (!conEscala_ || !evento->rect().intersects(banda.toAlignedRect()))
        return;
    const QFont letra = Dibujo::fuente(8.5);
    const QFontMetricsF medida(letra);
    pintor.setFont(letra);
    pintor.setPen(Fichas::texto3().actual());
    for (const int nivel : {-60, -48, -36, -24, -12, -6, 0}) {
        const QString rotulo = rotuloDeEscala(nivel);
        // Keeps the end labels inside: with a width of 200, −60 is centred at 8 and 0 at 196. The
        // inner maximum holds the upper limit at 8 or more in a very narrow widget, as
        // `std::clamp` needs its limits in order.
        const double centro = std::clamp(x(nivel), 8.0, std::max(8.0, w - 4));
        const double ancho = medida.horizontalAdvance(rotulo);
        pintor.drawText(QRectF(centro - ancho / 2, banda.top(), ancho + 1, banda.height()), Qt::AlignCenter, rotulo);
    }
}

BarraDeMargen::BarraDeMargen(const QString& rotulo, double valor, double minimo, double tope,
                             std::optional<bool> valida, QWidget* padre)
    : Componente(padre), rotulo_(rotulo), valor_(valor), minimo_(minimo), tope_(tope), valida_(valida)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(21);
}

void BarraDeMargen::setValor(double valor)
{
    valor_ = valor;
    update();
}

void BarraDeMargen::setMinimo(double minimo)
{
    minimo_ = minimo;
    update();
}

void BarraDeMargen::setTope(double tope)
{
    tope_ = tope;
    update();
}

void BarraDeMargen::setValida(std::optional<bool> valida)
{
    valida_ = valida;
    update();
}

void BarraDeMargen::setRotulo(const QString& rotulo)
{
    rotulo_ = rotulo;
    update();
}

bool BarraDeMargen::enAviso() const
{
    // An empty `valida_` does not equal false, so only an explicit false warns. A value equal to
    // the minimum does not warn.
    return valor_ < minimo_ || valida_ == false;
}

std::optional<BarraDeMargen::Trazo> BarraDeMargen::trazo(double ancho, double valor, double minimo, double tope)
{
    // Every caller passes a positive ceiling; anything else must not divide.
    if (!(tope > 0) || !std::isfinite(tope))
        return std::nullopt;
    // The fill stays between nothing and the ceiling. For a width of 200, a value of 25, a minimum
    // of 10 and a ceiling of 40, the fill is 125 long and the mark stands at 50.
    const double lleno = std::isfinite(valor) ? std::min(tope, std::max(valor, 0.0)) : 0.0;
    return Trazo{ancho * lleno / tope, std::isfinite(minimo) ? ancho * minimo / tope : 0.0};
}

QString BarraDeMargen::textoDelValor() const
{
    // Long enough for the largest double, which prints 309 digits before the unit.
    char texto[400];
    // Rounded for show only, while the warning uses the exact value: 9.6 against a minimum of 10
    // reads "10 dB" in amber.
    std::snprintf(texto, sizeof texto, "%.0f dB", valor_);
    return Idioma::traducir(QString::fromLatin1(texto));
}

void BarraDeMargen::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QFont letra = Dibujo::fuente(10.5);
    pintor.setFont(letra);
    const bool aviso = enAviso();
    pintor.setPen(Fichas::texto2().actual());
    pintor.drawText(QRectF(0, 0, 34, height()), Qt::AlignRight | Qt::AlignVCenter, Dibujo::t(rotulo_));
    pintor.setPen((aviso ? Fichas::ambar() : Fichas::texto2()).actual());
    pintor.drawText(QRectF(width() - 44, 0, 44, height()), Qt::AlignRight | Qt::AlignVCenter, textoDelValor());

    const double izquierda = 34 + 10;
    // The track takes what the label, the value and a gap of 10 beside each leave: 202 of a width
    // of 300, and never less than 0.
    const double ancho = std::max(0.0, width() - izquierda - 10 - 44);
    const double medio = height() / 2.0;
    capsula(pintor, QRectF(izquierda, medio - 3.5, ancho, 7), Fichas::control2().actual());
    const std::optional<Trazo> t = trazo(ancho, valor_, minimo_, tope_);
    // Without a usable ceiling the label, the value and the empty track still show, but no fill or
    // mark.
    if (!t)
        return;
    if (t->relleno > 0)
        capsula(pintor, QRectF(izquierda, medio - 3.5, t->relleno, 7),
                aviso ? Fichas::ambar().actual() : Dibujo::acento());
    // Painted last so the minimum stays visible over the fill.
    pintor.fillRect(QRectF(izquierda + t->marca - 1, medio - 5.5, 2, 11), Fichas::texto().actual());
}

BarraDeAvance::BarraDeAvance(double avance, QWidget* padre)
    : Componente(padre), avance_(avance), mostrado_(avance), animacion_(new QVariantAnimation(this))
{
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    animacion_->setDuration(200);
    animacion_->setEasingCurve(QEasingCurve::Linear);
    connect(animacion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        mostrado_ = v.toDouble();
        update();
    });
}

double BarraDeAvance::relleno(double ancho, double avance)
{
    const double f = std::isfinite(avance) ? std::clamp(avance, 0.0, 1.0) : 0.0;
    // Never shorter than the bar is high, so even an advance of 0 shows a round dot. At a width of
    // 200, 0.5 gives 100 and 0.01 gives 4.
    return std::max(ancho * f, 4.0);
}

void BarraDeAvance::setAvance(double avance)
{
    if (avance == avance_)
        return;
    avance_ = avance;
    // Both ends are brought into 0 … 1 first, so the animation is never handed a NaN.
    const double desde = std::isfinite(mostrado_) ? std::clamp(mostrado_, 0.0, 1.0) : 0.0;
    const double hasta = std::isfinite(avance) ? std::clamp(avance, 0.0, 1.0) : 0.0;
    // A step of a few pixels (a long measurement's beat) shows no slide: it is drawn at
    // once, one repaint instead of a frame every few milliseconds.
    if (animacion_->state() != QAbstractAnimation::Running && std::abs(relleno(width(), hasta) - relleno(width(), desde)) < 3) {
        // At a width of 300 a step of 0.005 is 1.5 long and lands here, while one of 0.02 is 6
        // long and slides. This path is closed during a slide, whose next frame would overwrite
        // `mostrado_`.
        mostrado_ = hasta;
        update();
        return;
    }
    animacion_->stop();
    // A slide cut short goes on from the length on screen towards the new target.
    animacion_->setStartValue(desde);
    animacion_->setEndValue(hasta);
    animacion_->start();
}

void BarraDeAvance::setFondo(const ColorDinamico* fondo)
{
    fondo_ = fondo;
    setAttribute(Qt::WA_OpaquePaintEvent, fondo_ != nullptr);
    update();
}

void BarraDeAvance::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    if (fondo_)
        pintor.fillRect(rect(), fondo_->actual());
    pintor.setRenderHint(QPainter::Antialiasing);
    capsula(pintor, QRectF(0, 0, width(), 4), Fichas::inset().actual());
    // The minimum length of 4 could exceed a very narrow widget, hence the limit.
    capsula(pintor, QRectF(0, 0, std::min<double>(width(), relleno(width(), mostrado_)), 4), Dibujo::acento());
}

Latido::Latido(QWidget* vista, bool pintado) : QObject(vista), vista_(vista), cuadro_(new QTimer(this))
{
    // One full cycle is 1.4 s; a raised cosine gives the ease-in-out there and back. Thirty
    // frames a second: the slow pulse of a few points looks as smooth as at sixty, and each
    // frame repaints the window it lies in.
    cuadro_->setInterval(33);
    connect(cuadro_, &QTimer::timeout, this, [this] {
        // Read from the clock and not counted in ticks, so late ticks do not slow the pulse. The
        // phase is 0 at the start, 0.5 at 350 ms, 1 at 700 ms and back to 0 at 1400 ms.
        const double t = double(reloj_.elapsed() % 1400) / 1400;
        fase_ = (1 - std::cos(2 * std::numbers::pi * t)) / 2;
        if (efecto_)
            efecto_->setOpacity(opacidad());
        vista_->update();
    });
    // A painted indicator calls `aplicar`; any other widget gets the opacity as an effect.
    if (!pintado && !vista_->graphicsEffect()) {
        // A widget holds one graphics effect at a time, and setting another deletes the first, so
        // a view that already has one keeps it.
        efecto_ = new QGraphicsOpacityEffect(vista_);
        efecto_->setOpacity(opacidad());
        vista_->setGraphicsEffect(efecto_);
    }
    vista_->installEventFilter(this);
    // A view already on screen may get no show event for a long time, so its pulse starts here.
    if (vista_->isVisible())
        empezar();
}

void Latido::empezar()
{
    // Each showing begins a fresh cycle from phase 0.
    fase_ = 0;
    reloj_.start();
    cuadro_->start();
}

void Latido::aplicar(QPainter& pintor, const QRectF& zona) const
{
    // With the effect in place the whole view is already faded, and doing it here too would apply
    // the opacity twice.
    if (!efecto_)
        pintor.setOpacity(pintor.opacity() * opacidad());
    const QPointF centro = zona.center();
    // Scales about the centre of `zona` so the shape grows in place. The opacity and the transform
    // stay on the painter, so a caller that draws more afterwards has to save and restore it.
    pintor.translate(centro);
    pintor.scale(escala(), escala());
    pintor.translate(-centro);
}

bool Latido::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only watches the events and lets them through. A hidden view has no timer running and so
    // asks for no repaints.
    if (objeto == vista_) {
        if (evento->type() == QEvent::Show)
            empezar();
        else if (evento->type() == QEvent::Hide)
            cuadro_->stop();
    }
    return QObject::eventFilter(objeto, evento);
}
