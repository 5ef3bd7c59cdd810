/*
 * Draws the band mixer in its three forms: docked with header and buttons, folded into a strip,
 * and floating in its own window. The buttons only ask the model for another state; the widgets
 * follow the model's signals and read the mix afresh when they paint. The full mixer keeps
 * finished pictures under a key of everything they show, and repaints on most model changes only
 * if that key differs. The strip has two faces, band values or a running noise measurement, and
 * keeps the last live values so that each beat repaints just what moved. Painting also renews what
 * a screen reader finds. The floating window is shared and rebuilds its contents when it is given
 * another model.
 */
#include "Pantallas/Medicion/Mezcladora.h"

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "SistemaDeDiseno/Elision.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/EqIcono.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScreen>
#include <QShortcut>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>

using Mezcla = EstudioFacade::Mezcla;
using Estado = EstudioFacade::EstadoDeMezcladora;

namespace {

// Every study-model change the mixer model can follow, handed to `alCambiar` (a repaint
// when there is none). The background noise's beat (its progress and live levels) goes to
// `alLatir` when there is one.
void alCambiarLaMezcla(EstudioFacade& modelo, QWidget* vista, const std::function<void()>& alLatir = {},
                       const std::function<void()>& alCambiar = {})
{
    // The view is captured here and is also the context of the connections, so they end with it
    // and no signal reaches a deleted widget.
    const std::function<void()> repintar = [vista] { vista->update(); };
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::vistaCambio,
                       &EstudioFacade::barridoAbiertoCambio, &EstudioFacade::pestanaDeAnalisisCambio,
                       &EstudioFacade::opcionesDeAnalisisCambio, &EstudioFacade::parametroDeClaridadCambio,
                       &EstudioFacade::versionActivaIDCambio, &EstudioFacade::mezcladoraPorVistaCambio})
        QObject::connect(&modelo, senal, vista, alCambiar ? alCambiar : repintar);
    // These two can arrive often while noise is measured, so they have a handler of their own: the
    // strip gives one, and the mixer leaves it empty and gets a plain repaint.
    for (auto senal : {&EstudioFacade::pantallaDeTomaCambio, &EstudioFacade::ruidoEnVivoCambio})
        QObject::connect(&modelo, senal, vista, alLatir ? alLatir : repintar);
    // Theme changes go straight to a repaint, past both handlers, as the colours are looked up
    // while painting.
    QObject::connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, vista, [vista] { vista->update(); });
    QObject::connect(&Apariencia::compartida(), &Apariencia::versionCambiada, vista, [vista] { vista->update(); });
}

// Everything of a mix its drawing reads, as shown (translated, formatted): two mixes with
// the same one draw the same picture.
QString huellaDeMezcla(const Mezcla& m)
{
    // A control character separates the parts, so that neighbouring fields cannot run together:
    // "1" and "23" stay distinct from "12" and "3".
    const QChar corte(0x1f);
    QStringList partes{Idioma::traducir(m.titulo),      Idioma::traducir(m.explicacion), Idioma::traducir(m.resumen),
                       Idioma::traducir(m.notaResumen), Idioma::traducir(m.etiquetaResumen), m.unidad};
    // Seventeen significant digits tell any two different doubles apart, and a missing value gets
    // a dash of its own rather than passing for zero.
    const auto numero = [](std::optional<double> v) { return v ? QString::number(*v, 'g', 17) : QStringLiteral("-"); };
    partes << numero(m.objetivo.t) << numero(m.objetivo.tol) << numero(m.marca);
    for (const auto& par : {m.escala, m.franja})
        partes << (par ? numero(par->first) + QLatin1Char(':') + numero(par->second) : QStringLiteral("-"));
    for (const QString& rotulo : m.rotulos)
        partes << rotulo;
    // The formatted reading goes in beside the raw value because the mix's format is a function,
    // which cannot be compared: the same number shown in another way must give another key.
    for (const Mezcla::Banda& banda : m.bandas)
        partes << numero(banda.valor) + QLatin1Char(banda.muerta ? 'm' : '-') + QLatin1Char(banda.fuera ? 'f' : '-')
                      + Mezcladora::lectura(banda, m);
    // The theme: the mixer is drawn again when it changes, but a kept picture must not
    // come back in another one.
    for (const ColorDinamico& color : {Fichas::hondo(), Fichas::texto(), Fichas::texto3(), Fichas::acentoTexto()})
        partes << QString::number(color.actual().rgba(), 16);
    return partes.join(corte);
}

// What the mixer shows, as a screen reader reads it: its title and explanation, each band's
// value, and the summary.
QStringList lecturasDeMezcla(const Mezcla& m)
{
    // The title has to stay first: nombreDeMezcladora takes the widget's accessible name from that
    // place.
    QStringList lecturas{Idioma::traducir(m.titulo), Idioma::traducir(m.explicacion)};
    for (size_t i = 0; i < m.bandas.size(); ++i) {
        const Mezcla::Banda& banda = m.bandas[i];
        // The unit follows a real value only, so that a dash for a dead or unmeasured band is not
        // read with seconds or decibels behind it.
        const QString valor = Mezcladora::lectura(banda, m) + (banda.valor && !banda.muerta ? m.unidad : QString());
        // A band beyond the list of labels is still read, by its value alone.
        lecturas << (i < m.rotulos.size() ? Idioma::traducir(m.rotulos[i]) + QStringLiteral(": ") : QString()) + valor;
    }
    lecturas << QStringList{Idioma::traducir(m.resumen),
                            Idioma::traducir(m.etiquetaResumen).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                            Idioma::traducir(m.notaResumen)}
                    .join(QStringLiteral(" · "));
    return lecturas;
}

// The mixer and its strip are called by their title, the first of what they read.
QString nombreDeMezcladora(const Mezcladora& m)
{
    // value(0) answers with an empty name, instead of reading out of range, while there are no
    // readings.
    return Accesible::lecturas(&m).value(0);
}

QString nombreDeTira(const TiraDeBandas& t)
{
    // For the strip the first reading is the mix's title, or the live noise heading while a
    // measurement runs.
    return Accesible::lecturas(&t).value(0);
}

void capsula(QPainter& p, const QRectF& r, double radio, const QColor& color)
{
    QPainterPath forma;
    forma.addRoundedRect(r, radio, radio);
    p.fillPath(forma, color);
}

QFont fuenteDeVersalitas(double tamano, double espacio)
{
    QFont f = Dibujo::fuente(tamano, QFont::DemiBold);
    f.setCapitalization(QFont::AllUppercase);
    // The spacing is a fraction of the letter size: 9.5 with 0.14 puts 1.33 between letters.
    // Widths must be measured with this same font, since both the capitals and the spacing widen
    // the text.
    f.setLetterSpacing(QFont::AbsoluteSpacing, espacio * tamano);
    return f;
}

void versalitas(QPainter& p, const QString& texto, QPointF en, double tamano, double espacio)
{
    // Translates `texto` itself, so callers pass the source text here but must translate it
    // themselves when they measure it with anchoDe.
    TextoDeGrafica::dibujar(p, Idioma::traducir(texto), en, fuenteDeVersalitas(tamano, espacio), Fichas::texto3(),
                            TextoDeGrafica::Ancla::inicio);
}

double anchoDe(const QString& texto, const QFont& fuente)
{
    return QFontMetricsF(fuente).horizontalAdvance(texto);
}

// Wrapped text in a box, from its top.
void parrafo(QPainter& p, const QString& texto, const QRectF& caja, const QFont& fuente, const QColor& color,
             Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignTop)
{
    // Leaves its font and colour set on the painter; a later step that needs others has to set
    // them.
    p.setFont(fuente);
    p.setPen(color);
    p.drawText(caja, int(alineacion) | Qt::TextWordWrap, texto);
}

// The red dot of a live measurement, pulsing while it shows. It paints the strip's
// surface under it, so that a frame of its pulse repaints the dot alone.
class PuntoEnVivo : public QWidget {
public:
    explicit PuntoEnVivo(QWidget* padre) : QWidget(padre), latido_(new Latido(this, true))
    {
        setFixedSize(7, 7);
        // Clicks on the dot go through to the strip beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The widget is declared opaque, so Qt clears nothing under it and the ground must cover
        // the whole rectangle first. It is filled before the pulse is applied, so that the pulse
        // acts on the dot and not on the ground.
        p.fillRect(rect(), Fichas::hondo().actual());
        p.setRenderHint(QPainter::Antialiasing);
        latido_->aplicar(p, QRectF(rect()));
        p.setPen(Qt::NoPen);
        p.setBrush(Fichas::rojo().actual());
        p.drawEllipse(QRectF(rect()));
    }

private:
    Latido* latido_;
};

} // namespace

void pintarRayado(QPainter& p, const QRectF& marco, const QColor& color)
{
    // Stripes 5 points wide every 10 across, rising to the right: one 10-point tile of
    // them, drawn once per colour and screen density, fills any rectangle. Stroking the
    // stripes at every paint cost more than the rest of the mixer.
    constexpr int lado = 10;
    // A painter without a device counts as density 1, which keeps the tile's size above zero.
    const qreal escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Colour with its alpha and density form the key, so each theme and each screen gets its own
    // tile and a faint hatching is not mistaken for a stronger one of the same hue.
    const QString clave = QStringLiteral("rayado:%1:%2").arg(color.rgba(), 8, 16, QLatin1Char('0')).arg(escala);
    QPixmap teja;
    if (!QPixmapCache::find(clave, &teja)) {
        // The tile is made in device pixels, 20 by 20 at density 2, and then told its ratio, so it
        // still covers 10 points and the stripes stay sharp.
        teja = QPixmap(QSize(lado, lado) * escala);
        teja.setDevicePixelRatio(escala);
        teja.fill(Qt::transparent);
        QPainter t(&teja);
        t.setRenderHint(QPainter::Antialiasing);
        t.setPen(QPen(color, 5));
        // The stripes through the tile's corners and across its middle, so tiles meet.
        for (int x = 0; x <= 2 * lado; x += lado)
            t.drawLine(QPointF(x + 1, -1), QPointF(x - lado - 1, lado + 1));
        // The painter has to let go of the pixmap before it is stored in the cache and used as a
        // brush.
        t.end();
        QPixmapCache::insert(clave, teja);
    }
    QBrush rayas(teja);
    // Anchored at the rectangle's corner, as the stripes always were.
    rayas.setTransform(QTransform::fromTranslate(marco.left(), marco.top()));
    p.fillRect(marco, rayas);
}

// ---- Icon button ----

BotonDeMezcladora::BotonDeMezcladora(const QString& icono, double giro, const QString& ayuda, QWidget* padre)
    : Tocable(padre), icono_(icono), giro_(giro)
{
    setRadio(7);
    setFondos(Fichas::dinamico([](bool) { return Dibujo::acento(0.12); }), Fichas::control());
    TextoPlano::ponerAyuda(*this, Idioma::traducir(ayuda));
    // The name a screen reader gives is taken back from the tooltip, so the two cannot differ.
    setAccessibleName(toolTip());
    resize(22, 22);
}

void BotonDeMezcladora::pintar(QPainter& p)
{
    Tocable::pintar(p);
    // An icon name that is not recognised leaves the button with its background alone.
    if (const auto icono = Icono::deTexto(icono_)) {
        p.save();
        // The origin moves to the button's centre before turning, and the 12-point icon is drawn
        // from −6, −6, so it spins about its own middle. The strip's chevron uses 180 to point the
        // other way.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(giro_);
        EqIcono{*icono, 12}.dibujar(p, {-6, -6}, encima() ? Fichas::texto().actual() : Fichas::texto3().actual());
        p.restore();
    }
}

// ---- Mixer ----

Mezcladora::Mezcladora(EstudioFacade& modelo, bool suelta, QWidget* padre)
    : QWidget(padre), modelo_(modelo), suelta_(suelta)
{
    Accesible::leerConLecturas<Mezcladora, QAccessible::Grouping, nombreDeMezcladora>();
    // It fills all of itself with its opaque ground: redrawn with the analysis tab, it
    // paints nothing of the window under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The floating mixer gets neither button, as its title bar carries the controls; resizeEvent
    // therefore checks plegar_ before placing them.
    if (!suelta) {
        soltar_ = new BotonDeMezcladora(QStringLiteral("ventana"), 0, QStringLiteral("Sacarla a su panel"), this);
        plegar_ = new BotonDeMezcladora(QStringLiteral("chev"), 0, QStringLiteral("Plegarla a una tira"), this);
        connect(soltar_, &Tocable::pulsado, this, [this] { modelo_.ponerMezcladora(Estado::suelta); });
        connect(plegar_, &Tocable::pulsado, this, [this] { modelo_.ponerMezcladora(Estado::tira); });
    }
    // Most analysis tabs show the same bands: the mixer is repainted only when what it
    // shows changes, not on every tab (a whole-width repaint each time).
    alCambiarLaMezcla(modelo, this, {}, [this] {
        // A hidden mixer is skipped, since being shown paints it anyway. An empty mostrada_ means
        // no picture has been recorded as shown yet, so there is nothing to compare and it
        // repaints.
        if (isVisible() && (mostrada_.isEmpty() || claveDe(modelo_.mezcla()) != mostrada_))
            update();
    });
}

QString Mezcladora::claveDe(const Mezcla& m) const
{
    // Size, density and form join the mix's own key, because the same values laid out at another
    // width or with the floating column are another picture.
    return huellaDeMezcla(m) + QString::asprintf("|%d×%d@%g|%d", width(), height(), devicePixelRatioF(), int(suelta_));
}

std::pair<double, double> Mezcladora::escala(const Mezcla& m)
{
    if (m.escala)
        return *m.escala;
    // Without a scale of its own the mix runs from 0 to two and a half times its target, and never
    // to less than 1: a target of 0.6 gives 0 to 1.5, and one of 0.3 would give 0.75 and is raised
    // to 1.
    return {0, std::max(1.0, 2.5 * m.objetivo.t)};
}

double Mezcladora::altura(double v, std::pair<double, double> escala, double alto)
{
    const auto [lo, hi] = escala;
    // An empty or inverted scale yields 0 instead of dividing by zero, and this form of the test
    // catches NaN limits as well.
    if (!(hi > lo))
        return 0;
    // Values off the scale stop at its ends. On 0 to 1.5 with a height of 100, 0.6 stands at 40
    // and 3 at 100.
    return alto * (std::clamp(v, lo, hi) - lo) / (hi - lo);
}

void Mezcladora::alternar(EstudioFacade& modelo)
{
    using Estado = EstudioFacade::EstadoDeMezcladora;
    // Any state other than open leads to open, so toggling a floating mixer docks it instead of
    // folding it.
    modelo.ponerMezcladora(modelo.estadoDeMezcladora() == Estado::abierta ? Estado::tira : Estado::abierta);
}

QString Mezcladora::lectura(const Mezcla::Banda& banda, const Mezcla& m)
{
    // A dead band shows its short dash even when it holds a value; the longer dash is for a band
    // not yet measured.
    if (banda.muerta)
        return QStringLiteral("–");
    if (!banda.valor)
        return QStringLiteral("—");
    return m.formato ? m.formato(*banda.valor) : QString::number(*banda.valor);
}

void Mezcladora::resizeEvent(QResizeEvent*)
{
    // A mix drawn at another size shows no more (a window resized, a slide in): only a
    // mix kept at this size is worth its memory.
    const QSize lado = (QSizeF(size()) * devicePixelRatioF()).toSize();
    // The size is worked out in device pixels by the same expression paintEvent uses for its
    // images. If the two ever differed, pictures that still fit would be thrown away.
    std::erase_if(dibujadas_, [&](const auto& d) { return d.second.size() != lado; });
    if (plegar_) {
        // Both buttons are 22 wide, 8 from the edge and 10 apart: at a width of 800 they stand at
        // 770 and 738. pintar reserves the same room when it shortens the explanation.
        plegar_->move(width() - 8 - 22, 4);
        soltar_->move(width() - 8 - 22 - 10 - 22, 4);
    }
}

void Mezcladora::pintarCanal(QPainter& p, const QRectF& celda, const QString& rotulo, const Mezcla::Banda& banda,
                             const Mezcla& m) const
{
    // Dead wins over out of tolerance, so a dead band is hatched in grey even when both flags are
    // set.
    if (banda.muerta)
        pintarRayado(p, celda, Fichas::tinta(0.022).actual());
    else if (banda.fuera)
        pintarRayado(p, celda, conOpacidad(Fichas::ambar(), 0.055));
    QFont rot = Dibujo::fuente(10, QFont::DemiBold);
    rot.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    const double medio = celda.center().x();
    TextoDeGrafica::dibujar(p, Idioma::traducir(rotulo), {medio, celda.top() + 9 + 7}, rot,
                            banda.muerta ? Fichas::texto3().actual() : Fichas::texto2().actual());
    // What is left between the label and the value. A cell 150 high gives a slider 93 high that
    // starts 29 down and leaves 28 below it.
    const QRectF fader(celda.left() + 6, celda.top() + 9 + 14 + 6, celda.width() - 12, celda.height() - 9 - 8 - 14 - 6 - 6 - 14);
    const double H = fader.height(), abajo = fader.bottom();
    capsula(p, QRectF(medio - 3.5, fader.top(), 7, H), 3.5, Fichas::control2().actual());
    const QColor acento = colorDeAcento();
    if (!banda.muerta) {
        const auto e = escala(m);
        // Returns a height above the slider's foot, not a painter coordinate; this is why what
        // follows subtracts it from `abajo`.
        const auto y = [&](double v) { return altura(v, e, H); };
        // The mix's own range if it has one, otherwise the target plus and minus its tolerance. A
        // target of 0.6 with 0.1, on a scale of 0 to 1.5 and 93 of height, spans 31 to 43.4.
        const auto franja = m.franja.value_or(std::pair(m.objetivo.t - m.objetivo.tol, m.objetivo.t + m.objetivo.tol));
        // A tolerance too narrow to see is still drawn 4 high, growing upwards from its lower end.
        const double alto = std::max(4.0, y(franja.second) - y(franja.first));
        const QRectF zona(medio - 8.5, abajo - y(franja.first) - alto, 17, alto);
        capsula(p, zona, 2, conOpacidad(acento, 0.24));
        p.setPen(QPen(conOpacidad(acento, 0.55), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(zona.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        if (banda.valor) {
            // On a scale that begins below zero and reaches it, the bar grows from zero instead of
            // from the foot. From −10 to 10 over 93, zero is at 46.5 and a value of −5 fills from
            // 23.25 up to it.
            const double w = m.escala && e.first < 0 && e.second >= 0 ? y(0) : 0;
            const double yv = y(*banda.valor);
            // A value right on the starting line still shows a bar 2 high.
            const double h = std::max(2.0, std::abs(yv - w));
            capsula(p, QRectF(medio - 3.5, abajo - std::min(w, yv) - h, 7, h), 3.5,
                    banda.fuera ? Fichas::ambar().actual() : acento);
            if (w > 0)
                p.fillRect(QRectF(medio - 8.5, abajo - w - 1, 17, 1), Fichas::texto3().actual());
        }
        // A mix with its own scale shows only the mark it brings, which may be none; one without a
        // scale is marked at its target.
        const std::optional<double> marca = m.escala ? m.marca : std::optional(m.objetivo.t);
        if (marca)
            p.fillRect(QRectF(medio - 6.5, abajo - y(*marca) - 1, 13, 1), conOpacidad(Fichas::texto2(), 0.75));
    }
    // A lone dash is a thin stroke over the hatching: it takes the stronger grey to read.
    const QColor color = banda.muerta || !banda.valor ? Fichas::texto2().actual()
                         : banda.fuera                ? Fichas::ambar().actual()
                                                      : Fichas::texto().actual();
    QFont valor = Dibujo::fuente(10.5, QFont::Medium);
    const QString texto = lectura(banda, m);
    // A reading too wide for its cell has its letter reduced in proportion, though not below 70
    // percent. With 48 available, a text 60 wide goes from 10.5 to 8.4.
    if (const double ancho = anchoDe(texto, valor); ancho > celda.width() - 12)
        valor.setPointSizeF(std::max(10.5 * 0.7, 10.5 * (celda.width() - 12) / ancho));
    TextoDeGrafica::dibujar(p, texto, {medio, celda.bottom() - 8 - 7}, valor, color);
}

void Mezcladora::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Mezcla m = modelo_.mezcla();
    // Renewed at every paint, before the choice between kept picture and direct drawing, so the
    // readings follow the mix even when nothing is drawn anew.
    Accesible::ponerLecturas(this, lecturasDeMezcla(m));
    // A painter that records or prints gets the drawing itself, texts and all.
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) {
        pintar(p, m);
        return;
    }
    const qreal escala = devicePixelRatioF();
    const QString clave = claveDe(m);
    // This is what the constructor's handler compares with to decide whether a model change
    // deserves a repaint.
    mostrada_ = clave;
    auto dibujada = std::find_if(dibujadas_.begin(), dibujadas_.end(), [&](const auto& d) { return d.first == clave; });
    if (dibujada == dibujadas_.end()) {
        // Made in device pixels and then given the ratio, so pintar can go on working in the
        // widget's own coordinates.
        QImage imagen((QSizeF(size()) * escala).toSize(), QImage::Format_ARGB32_Premultiplied);
        imagen.setDevicePixelRatio(escala);
        imagen.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is converted and moved; an image
            // must not be replaced while something is painting on it.
            QPainter q(&imagen);
            // A painter opened on an image does not start with the widget's colour and font, so
            // both are handed over to match a direct paint.
            q.setPen(palette().color(foregroundRole()));
            q.setFont(font());
            pintar(q, m);
        }
        // On its opaque ground (whole pixels, at a whole pixel ratio) the picture is copied
        // onto the window rather than blended: the mixer is drawn again on every analysis tab.
        if (Fichas::hondo().actual().alpha() == 255 && escala == std::round(escala))
            imagen = std::move(imagen).convertToFormat(QImage::Format_RGB32);
        ++dibujos_;
        // Four pictures at most, dropping the one that was added first. A picture found again is
        // not moved to the back, so the order is that of drawing and not of use.
        if (dibujadas_.size() >= 4)
            dibujadas_.erase(dibujadas_.begin());
        dibujadas_.emplace_back(clave, std::move(imagen));
        // Adding to the vector can move its contents, so the iterator from the search is no longer
        // usable and is taken again.
        dibujada = dibujadas_.end() - 1;
    }
    p.drawImage(QPointF(0, 0), dibujada->second);
}

// Lays out one row 150 high: an optional explanation column, the channels and the summary. The
// summary's width is settled first, because the channels share whatever it leaves.
void Mezcladora::pintar(QPainter& p, const Mezcla& m)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::hondo().actual());
    double arriba = 0;
    if (!suelta_) {
        versalitas(p, m.titulo, {12, 15}, 9.5, 0.14);
        const double x = 12 + anchoDe(Idioma::traducir(m.titulo), fuenteDeVersalitas(9.5, 0.14)) + 10;
        // The room left by the two buttons, their gaps and 18 of air: with a title 100 wide in a
        // mixer of 800, x is 122 and the explanation gets 598 before it is cut with an ellipsis.
        const double disponible = width() - x - 8 - 22 - 10 - 22 - 18;
        const QFont once = Dibujo::fuente(11);
        TextoDeGrafica::dibujar(p, Elision::elidir(QFontMetricsF(once), Idioma::traducir(m.explicacion), Qt::ElideRight, disponible),
                                {x, 15}, once, Fichas::texto3(), TextoDeGrafica::Ancla::inicio);
        p.fillRect(QRectF(0, 29, width(), 1), Fichas::filete().actual());
        arriba = 30;
    }
    const double alto = 150;
    double izq = 0;
    // The floating form has its title in the window's bar, so the header row is dropped and the
    // explanation wraps in a column of 104 on the left, separator included.
    if (suelta_) {
        parrafo(p, Idioma::traducir(m.explicacion), QRectF(12, arriba + 10, 80, alto - 20), Dibujo::fuente(10.5),
                Fichas::texto3());
        p.fillRect(QRectF(103, arriba, 1, alto), Fichas::filete().actual());
        izq = 104;
    }
    const QFont grande = Dibujo::fuente(22, QFont::Medium);
    QFont etiqueta = Dibujo::fuente(9, QFont::DemiBold);
    etiqueta.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    const QStringList lineas = Idioma::traducir(m.etiquetaResumen).split(QLatin1Char('\n'));
    // Measured as laid out, so that a line in a fallback font (Japanese, Korean) is not cut.
    const auto altoDe = [](const QFont& letra, double ancho, const QString& texto) {
        // The box is 1000 high just to leave the wrapping free downwards; only the height actually
        // used is returned.
        return QFontMetricsF(letra).boundingRect(QRectF(0, 0, ancho, 1000), Qt::TextWordWrap, texto).height();
    };
    // The summary's note is read whole: a longer one (German) widens its column while the
    // channels keep room for their sliders, then steps its letter down.
    const QString textoNota = Idioma::traducir(m.notaResumen);
    // Adds up the figure, the label and the note with gaps of 5. The 24 is the margin of 12 on
    // either side, which the boxes drawn below repeat.
    const auto altoTotal = [&](double ancho, const QFont& letra) {
        return QFontMetricsF(grande).height() + 5 + altoDe(etiqueta, ancho - 24, lineas.join(QLatin1Char('\n'))) + 5
               + altoDe(letra, ancho - 24, textoNota);
    };
    double resumen = 150;
    QFont nota = Dibujo::fuente(10.5);
    const double anchoMinimoDeCanales = 46.0 * double(std::max<size_t>(m.bandas.size(), 1));
    // Grows by 20 from 150 to 230 at most, and stops earlier when the channels would drop under 46
    // each, which is 368 for eight bands.
    while (altoTotal(resumen, nota) > alto - 14 && width() - izq - (resumen + 20) >= anchoMinimoDeCanales && resumen < 230)
        resumen += 20;
    // Tried in descending order, and each step is taken only if the note is still too tall. Below
    // 9 there is no further step, and the note keeps that size whether or not it fits.
    for (const double puntos : {10.0, 9.5, 9.0})
        if (altoTotal(resumen, nota) > alto - 14)
            nota = Dibujo::fuente(puntos);
    const double anchoCanales = width() - izq - resumen;
    const size_t n = m.bandas.size();
    for (size_t i = 0; i < n; ++i) {
        // Both edges come from the index instead of from adding widths, so neighbours share their
        // edge exactly and rounding does not pile up to the right. With no bands the loop does not
        // run and nothing is divided by zero.
        const double x0 = izq + anchoCanales * double(i) / double(n), x1 = izq + anchoCanales * double(i + 1) / double(n);
        // A band without a label is drawn with an empty one.
        pintarCanal(p, QRectF(x0, arriba, x1 - x0, alto), i < m.rotulos.size() ? m.rotulos[i] : QString(), m.bandas[i], m);
        if (i + 1 < n)
            p.fillRect(QRectF(x1 - 0.5, arriba, 1, alto), Fichas::filete().actual());
    }
    const double xr = width() - resumen;
    p.fillRect(QRectF(xr, arriba, 1, alto), Fichas::filete().actual());
    const double total = altoTotal(resumen, nota);
    const double altoEtiqueta = altoDe(etiqueta, resumen - 24, lineas.join(QLatin1Char('\n')));
    // Centres the summary in the row, but keeps it at least 10 from the top when its text is
    // nearly as tall as the row.
    double y = arriba + std::max(10.0, (alto - total) / 2);
    parrafo(p, Idioma::traducir(m.resumen), QRectF(xr + 12, y, resumen - 24, 40), grande, Fichas::acentoTexto());
    y += QFontMetricsF(grande).height() + 5;
    parrafo(p, lineas.join(QLatin1Char('\n')), QRectF(xr + 12, y, resumen - 24, altoEtiqueta), etiqueta, Fichas::texto3());
    y += altoEtiqueta + 5;
    parrafo(p, textoNota, QRectF(xr + 12, y, resumen - 24, alto - (y - arriba)), nota, Fichas::texto3());
    // Drawn last, as the ground and the hatching would cover the top border.
    p.fillRect(QRectF(0, 0, width(), 1), Fichas::filete2().actual());
}

// ---- Strip ----

TiraDeBandas::TiraDeBandas(EstudioFacade& modelo, QWidget* padre)
    : QWidget(padre), modelo_(modelo),
      soltar_(new BotonDeMezcladora(QStringLiteral("ventana"), 0, QStringLiteral("Sacarla a su panel"), this)),
      abrir_(new BotonDeMezcladora(QStringLiteral("chev"), 180, QStringLiteral("Abrir las bandas"), this)),
      fijar_(new BotonDeMezcladora(QStringLiteral("pin"), 0, QStringLiteral("Regresarla a la ventana"), this)),
      irAMedir_(new Boton(QStringLiteral("Ir a medir"), Boton::Estilo::fantasma, Boton::Talla::m, this)),
      punto_(new PuntoEnVivo(this)), avance_(new BarraDeAvance(0, this))
{
    Accesible::leerConLecturas<TiraDeBandas, QAccessible::Grouping, nombreDeTira>();
    setCursor(Qt::PointingHandCursor);
    avance_->setFixedWidth(120);
    avance_->setFondo(&Fichas::hondo());
    // The buttons change nothing in the strip directly: they ask the model, whose change signal
    // brings the refresh. Opening and docking again ask for the same state and are separate
    // buttons because they show in different situations.
    connect(soltar_, &Tocable::pulsado, this, [this] { modelo_.ponerMezcladora(Estado::suelta); });
    connect(abrir_, &Tocable::pulsado, this, [this] { modelo_.ponerMezcladora(Estado::abierta); });
    connect(fijar_, &Tocable::pulsado, this, [this] { modelo_.ponerMezcladora(Estado::abierta); });
    connect(irAMedir_, &Boton::pulsado, this, [this] { modelo_.irAlPaso(Vista::medicion); });
    // It fills all of itself: a repaint of a part of it paints nothing under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Only the beat gets a handler of its own here; the other changes of the mix repaint the whole
    // strip.
    alCambiarLaMezcla(modelo, this, [this] { alLatir(); });
    // These four can also change which buttons belong on the strip or whether it counts as
    // floating, so they need a refresh and not just the repaint connected above.
    for (auto senal : {&EstudioFacade::vistaCambio, &EstudioFacade::mezcladoraPorVistaCambio,
                       &EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &TiraDeBandas::refrescar);
    refrescar();
}

bool TiraDeBandas::escuchando() const
{
    const auto& t = modelo_.pantallaDeToma();
    // Besides choosing the face, this is the condition for reading pantallaDeToma()->avance:
    // refrescar, alLatir and enVivo use it without a further check.
    return t && t->caso == PantallaDeToma::Caso::ruido;
}

bool TiraDeBandas::suelta() const
{
    return modelo_.estadoDeMezcladora() == Estado::suelta;
}

double TiraDeBandas::alturaDeRuido(double nivel)
{
    // Levels from 15 to 75 dB spread over the bar's 22: 45 dB gives 11, 80 gives 22, and anything
    // up to 15 keeps a stub of 2.
    const double h = nivel <= 15 ? 0 : (std::min(nivel, 75.0) - 15) / 60 * 22;
    return std::max(2.0, h);
}

QString TiraDeBandas::estado() const
{
    const Mezcla m = modelo_.mezcla();
    if (const auto peor = m.peor()) {
        // The longer band name is used only when the labels are exactly the standard octave ones,
        // in number and order; any other set of bands keeps its own label.
        const bool octavas = m.rotulos.size() == size_t(Bandas::cuantas)
                             && std::equal(m.rotulos.begin(), m.rotulos.end(), Bandas::rotulosLatin1.begin(),
                                           [](const QString& a, const char* b) { return a == QLatin1String(b); });
        // The conversion to size_t makes a negative index huge, so it fails the same comparison as
        // one past the end and leaves the label empty.
        QString rotulo = size_t(peor->indice) < m.rotulos.size() ? m.rotulos[size_t(peor->indice)] : QString();
        if (octavas)
            rotulo = Bandas::nombre(peor->indice);
        // paintEvent cuts this translated opening off by its length to colour it apart, so the
        // text has to go on starting with it.
        return Idioma::traducir(QStringLiteral("La peor: ")) + rotulo
               + QStringLiteral(" · ") + (m.formato ? m.formato(peor->valor) : QString::number(peor->valor)) + m.unidad;
    }
    if (std::any_of(m.bandas.begin(), m.bandas.end(), [](const auto& b) { return b.valor.has_value(); }))
        return Idioma::traducir(QStringLiteral("Todas dentro de la tolerancia"));
    return Idioma::traducir(QStringLiteral("Todavía no hay bandas medidas"));
}

// Settles the whole strip from the model: which children show, the cursor, their places and the
// live values that later beats compare with. It can be called at any time, as it keeps nothing
// from the previous face.
void TiraDeBandas::refrescar()
{
    const bool bandas = !escuchando();
    const bool libre = bandas && !suelta();
    soltar_->setVisible(libre);
    abrir_->setVisible(libre);
    fijar_->setVisible(bandas && suelta());
    const Mezcla m = modelo_.mezcla();
    const bool sinValores = std::none_of(m.bandas.begin(), m.bandas.end(), [](const auto& b) { return b.valor.has_value(); });
    // Offered only when no band has a value and the measuring step is not already on screen.
    irAMedir_->setVisible(bandas && sinValores && modelo_.vista() != Vista::medicion);
    punto_->setVisible(!bandas);
    avance_->setVisible(!bandas);
    if (!bandas)
        avance_->setAvance(modelo_.pantallaDeToma()->avance);
    setCursor(libre ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Places the children directly; the handler does not use its event, so a null one will do.
    resizeEvent(nullptr);
    // enVivo() reads the running take, so it is called only while listening. An empty value tells
    // alLatir that there is nothing to compare with yet.
    enVivo_ = bandas ? std::nullopt : std::optional(enVivo());
    update();
}

TiraDeBandas::EnVivo TiraDeBandas::enVivo() const
{
    EnVivo v;
    const auto& vivo = modelo_.ruidoEnVivo();
    v.nc = vivo ? QStringLiteral("NC-%1").arg(CurvasNC::nc(*vivo)) : QStringLiteral("—");
    const double s = Ajustes::compartidos().d().segundosDeRuido;
    // Progress is a fraction of the configured seconds: 0.25 of 20 reads 5 of 20.
    v.escuchando = traducidoCon("Escuchando · %.0f de %.0f s · no toques nada", modelo_.pantallaDeToma()->avance * s, s);
    // Measured with the letter spacing it is drawn with.
    v.xNc = 12 + 7 + 14 + anchoDe(Idioma::traducir(QStringLiteral("Ruido de fondo · en vivo")), fuenteDeVersalitas(9.5, 0.07)) + 14;
    // Each position starts from the one before, so a wider rating pushes the bars and the count to
    // the right; alLatir recognises that by this value.
    v.xBarras = v.xNc + anchoDe(v.nc, Dibujo::fuente(14, QFont::Medium)) + 14;
    v.xTexto = v.xBarras + 150 + 14;
    // Eight places whatever the live list holds. Those it does not reach stay empty, and an empty
    // place is drawn as a track without a bar.
    v.alturas.resize(8);
    if (vivo)
        for (size_t i = 0; i < 8 && i < vivo->size(); ++i)
            v.alturas[i] = alturaDeRuido((*vivo)[i]);
    return v;
}

QRectF TiraDeBandas::barra(double x, size_t i, size_t n) const
{
    // At least one bar, so that the division holds. Eight bars in 150 with gaps of 4 are 15.25
    // wide, and the second starts 19.25 after the first.
    n = std::max<size_t>(n, 1);
    const double ancho = (150 - 4.0 * double(n - 1)) / double(n);
    return {x + double(i) * (ancho + 4), height() / 2.0 - 11, ancho, 22};
}

void TiraDeBandas::alLatir()
{
    // While the noise is measured its beat moves the progress, the count, the rating and the
    // live bars: each repaints in its own rectangle, and nothing is laid out again. A start
    // or an end is a refresh.
    if (!escuchando() || !enVivo_) {
        refrescar();
        return;
    }
    avance_->setAvance(modelo_.pantallaDeToma()->avance);
    const EnVivo v = enVivo();
    // Copied before the stored values are replaced, as the rectangles below depend on both the old
    // and the new.
    const EnVivo antes = *enVivo_;
    enVivo_ = v;
    QRegion cambio;
    const auto franja = [this](double x0, double x1) {
        // Two points more on each side, rounded outwards to whole pixels, take in the soft edges
        // of the letters.
        return QRectF(x0 - 2, 0, x1 - x0 + 4, height()).toAlignedRect();
    };
    if (v.xBarras != antes.xBarras) {
        // A rating of another width moves what follows it.
        cambio += franja(v.xNc, std::max(v.xTexto + anchoDe(v.escuchando, Dibujo::fuente(11.5)),
                                         antes.xTexto + anchoDe(antes.escuchando, Dibujo::fuente(11.5))));
    } else {
        // With the positions unchanged, each piece is compared on its own and adds just its
        // rectangle.
        if (v.nc != antes.nc)
            cambio += franja(v.xNc, v.xBarras - 14);
        for (size_t i = 0; i < v.alturas.size(); ++i)
            if (i >= antes.alturas.size() || v.alturas[i] != antes.alturas[i])
                cambio += barra(v.xBarras, i, v.alturas.size()).adjusted(-1, -1, 1, 1).toAlignedRect();
        // The wider of the two texts sets the width, so that the end of a longer old one is wiped
        // out.
        if (v.escuchando != antes.escuchando)
            cambio += franja(v.xTexto, v.xTexto + std::max(anchoDe(v.escuchando, Dibujo::fuente(11.5)),
                                                          anchoDe(antes.escuchando, Dibujo::fuente(11.5))));
    }
    // A beat that alters nothing shown asks for no repaint of the strip; the progress bar was
    // given its value above.
    if (!cambio.isEmpty())
        update(cambio);
}

void TiraDeBandas::resizeEvent(QResizeEvent*)
{
    const int y = (height() - 22) / 2;
    abrir_->move(width() - 8 - 22, y);
    soltar_->move(width() - 8 - 22 - 14 - 22, y);
    // Shares its place with abrir_, which works because refrescar never shows the two together:
    // one needs the mixer docked and the other floating.
    fijar_->move(width() - 8 - 22, y);
    // Only its size is settled here. Its position follows the width of the status text and is set
    // in paintEvent.
    irAMedir_->resize(irAMedir_->sizeHint());
    punto_->move(12, int(std::lround(height() / 2.0 - 3.5)));
    avance_->move(width() - 14 - 120, height() / 2 - 2);
}

void TiraDeBandas::enterEvent(QEnterEvent*)
{
    encima_ = true;
    update();
}

void TiraDeBandas::leaveEvent(QEvent*)
{
    encima_ = false;
    update();
}

void TiraDeBandas::mousePressEvent(QMouseEvent* e)
{
    // A click on the strip itself opens the bands, under the same conditions in which refrescar
    // shows the pointing hand.
    if (e->button() == Qt::LeftButton && !escuchando() && !suelta())
        modelo_.ponerMezcladora(Estado::abierta);
}

void TiraDeBandas::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double medio = height() / 2.0;
    const QColor acento = colorDeAcento();
    // Draws a row of tracks with their bars, shared by both faces. `colores` must be as long as
    // `alturas`, while `muertas` may be shorter or empty, as the live face passes it.
    const auto silueta = [&](double x, const std::vector<std::optional<double>>& alturas, const std::vector<QColor>& colores,
                             const std::vector<bool>& muertas) {
        for (size_t i = 0; i < alturas.size(); ++i) {
            const QRectF barra = this->barra(x, i, alturas.size());
            capsula(p, barra, 2, Fichas::control2().actual());
            if (alturas[i])
                capsula(p, QRectF(barra.left(), barra.bottom() - *alturas[i], barra.width(), *alturas[i]), 2, colores[i]);
            if (i < muertas.size() && muertas[i])
                pintarRayado(p, barra, Fichas::tinta(0.022).actual());
        }
    };
    if (escuchando()) {
        // The beat repaints a part at a time: a text out of the part is not laid out.
        const QRect zona = evento->rect();
        // Four points of slack on each side, more than the two alLatir adds to its rectangles, so
        // a text touched by a partial repaint is drawn whole.
        const auto toca = [&](double x0, double x1) { return zona.right() >= x0 - 4 && zona.left() <= x1 + 4; };
        const EnVivo v = enVivo();
        p.fillRect(rect(), Fichas::hondo().actual());
        // The pulsing dot and the progress bar are children, placed on resize.
        if (toca(0, v.xNc - 14))
            versalitas(p, QStringLiteral("Ruido de fondo · en vivo"), {12 + 7 + 14, medio}, 9.5, 0.07);
        if (toca(v.xNc, v.xBarras - 14))
            TextoDeGrafica::dibujar(p, v.nc, {v.xNc, medio}, Dibujo::fuente(14, QFont::Medium), Fichas::acentoTexto(),
                                    TextoDeGrafica::Ancla::inicio);
        if (toca(v.xBarras, v.xTexto - 14))
            silueta(v.xBarras, v.alturas, std::vector<QColor>(8, acento), {});
        Accesible::ponerLecturas(this, {Idioma::traducir(QStringLiteral("Ruido de fondo · en vivo")), v.nc, v.escuchando});
        if (toca(v.xTexto, width()))
            TextoDeGrafica::dibujar(p, v.escuchando, {v.xTexto, medio}, Dibujo::fuente(11.5), Fichas::texto2(),
                                    TextoDeGrafica::Ancla::inicio);
        p.fillRect(QRectF(0, 0, width(), 1), Fichas::filete2().actual());
        // The live face ends here; the mix is not read while the noise is being measured.
        return;
    }
    const bool suelta = this->suelta();
    // The hover colour shows only when a click would open the strip, so a floating one stays
    // plain.
    p.fillRect(rect(), encima_ && !suelta ? Fichas::control().actual() : Fichas::hondo().actual());
    const Mezcla m = modelo_.mezcla();
    QStringList lecturas{Idioma::traducir(m.titulo),
                         Idioma::traducir(m.resumen) + QLatin1Char(' ')
                             + Idioma::traducir(m.etiquetaResumen).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                         estado()};
    if (suelta)
        lecturas << Idioma::traducir(QStringLiteral("en su panel"));
    Accesible::ponerLecturas(this, lecturas);
    double x = 12;
    versalitas(p, m.titulo, {x, medio}, 9.5, 0.07);
    // x advances text by text, each measured with the font it was drawn with; a font changed in
    // one place alone would make the pieces overlap or drift apart.
    x += anchoDe(Idioma::traducir(m.titulo), fuenteDeVersalitas(9.5, 0.07)) + 14;
    const QFont catorce = Dibujo::fuente(14, QFont::Medium);
    TextoDeGrafica::dibujar(p, Idioma::traducir(m.resumen), {x, medio}, catorce, Fichas::acentoTexto(), TextoDeGrafica::Ancla::inicio);
    x += anchoDe(Idioma::traducir(m.resumen), catorce) + 6;
    QFont chica = Dibujo::fuente(8.5, QFont::DemiBold);
    chica.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    const QString etiqueta = Idioma::traducir(m.etiquetaResumen).replace(QLatin1Char('\n'), QLatin1Char(' '));
    TextoDeGrafica::dibujar(p, etiqueta, {x, medio + 1}, chica, Fichas::texto3(), TextoDeGrafica::Ancla::inicio);
    x += anchoDe(etiqueta, chica) + 14;
    const auto e = Mezcladora::escala(m);
    std::vector<std::optional<double>> alturas;
    std::vector<QColor> colores;
    std::vector<bool> muertas;
    for (const auto& b : m.bandas) {
        // A dead or unmeasured band has no bar at all, which differs from a measured value near
        // zero, drawn 2 high.
        alturas.push_back(!b.muerta && b.valor ? std::optional(std::max(2.0, Mezcladora::altura(*b.valor, e, 22)))
                                               : std::nullopt);
        colores.push_back(b.fuera ? Fichas::ambar().actual() : acento);
        muertas.push_back(b.muerta);
    }
    silueta(x, alturas, colores, muertas);
    x += 150 + 14;
    const QFont once = Dibujo::fuente(11.5);
    if (const auto peor = m.peor()) {
        const QString inicio = Idioma::traducir(QStringLiteral("La peor: "));
        TextoDeGrafica::dibujar(p, inicio, {x, medio}, once, Fichas::texto3(), TextoDeGrafica::Ancla::inicio);
        // Takes the status without its opening, so that the prefix stays grey and the band with
        // its value goes in amber right after it.
        TextoDeGrafica::dibujar(p, estado().mid(inicio.size()), {x + anchoDe(inicio, once), medio}, once, Fichas::ambar(),
                                TextoDeGrafica::Ancla::inicio);
    } else {
        const QString t = estado();
        TextoDeGrafica::dibujar(p, t, {x, medio}, once, Fichas::texto3(), TextoDeGrafica::Ancla::inicio);
        // The button follows the end of the text, whose width is known only here, and is centred
        // on the strip's middle line.
        irAMedir_->move(int(x + anchoDe(t, once) + 14), int(medio - irAMedir_->height() / 2.0));
    }
    if (suelta)
        TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("en su panel")), {width() - 8 - 22 - 14.0, medio},
                                Dibujo::fuente(11), Fichas::texto3(), TextoDeGrafica::Ancla::fin);
    p.fillRect(QRectF(0, 0, width(), 1), Fichas::filete2().actual());
}

// ---- Floating window ----

VentanaDeBandas& VentanaDeBandas::compartida()
{
    // Made at the first request and kept for the rest of the run; nothing here deletes it, and
    // callers must not either.
    static VentanaDeBandas* ventana = new VentanaDeBandas;
    return *ventana;
}

VentanaDeBandas::VentanaDeBandas() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Appearing must not take the keyboard from the window the person is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The contents are placed by fixed numbers in mostrar: 28 of title bar, 149 of mixer and 1 of
    // border make 178, and 818 between two borders makes 820. A change of size has to be made in
    // both places.
    resize(820, 178);
}

void VentanaDeBandas::mostrar(bool mostrar, EstudioFacade& modelo)
{
    if (!mostrar) {
        hide();
        return;
    }
    // Showing it again with the same model keeps the contents and the place; only another model
    // has them rebuilt.
    if (modelo_ != &modelo) {
        // Also true after the earlier model was destroyed, since that sets modelo_ back to null,
        // and the window is then placed anew.
        const bool primera = modelo_ == nullptr;
        // The old contents go before the new ones are made, because they follow the model being
        // left; on the first call both pointers are null and nothing is deleted.
        delete mezcladora_;
        delete barra_;
        modelo_ = &modelo;
        mezcladora_ = new Mezcladora(modelo, true, this);
        mezcladora_->setGeometry(1, 28, 818, 149);
        barra_ = new BarraDeTitulo(QStringLiteral("Bandas"), this);
        barra_->setGeometry(1, 0, 818, 28);
        barra_->setMueveLaVentana(true);
        // Esc does what the close button does, as its tooltip says.
        barra_->setAtajoEsc(true);
        barra_->setFondoPropio(false);
        fijar_ = new BotonDeMezcladora(QStringLiteral("pin"), 0,
                                       QStringLiteral("Regresarla a la ventana (o doble clic en la barra)"));
        barra_->setAccesorio(fijar_);
        connect(fijar_, &Tocable::pulsado, this, [this] { modelo_->ponerMezcladora(Estado::abierta); });
        // Closing folds the bands into the strip through the model instead of hiding the window
        // here, so the model's state stays the one that decides.
        connect(barra_, &BarraDeTitulo::cerrar, this, [this] { modelo_->ponerMezcladora(Estado::tira); });
        connect(barra_, &BarraDeTitulo::dobleClic, this, [this] { modelo_->ponerMezcladora(Estado::abierta); });
        const auto ponerContexto = [this] { barra_->setContexto(modelo_->vista().nombre()); };
        ponerContexto();
        // Tied to the title bar, so that when the contents are rebuilt for another model this
        // connection goes away with the old bar.
        connect(&modelo, &EstudioFacade::vistaCambio, barra_, ponerContexto);
        barra_->show();
        // The window outlives the model, so it hides and forgets it; the next call to mostrar then
        // finds no model and builds everything again.
        connect(&modelo, &QObject::destroyed, this, [this] {
            modelo_ = nullptr;
            hide();
        });
        if (primera) {
            QWidget* referencia = QApplication::activeWindow();
            if (!referencia)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != this && w->isVisible() && !(w->windowFlags() & Qt::Tool)) {
                        referencia = w;
                        break;
                    }
            // Placed only when there is a window to refer to; otherwise no position is set here.
            if (referencia) {
                const QRect g = referencia->frameGeometry();
                // Centred on the reference by half of the 820 width, with its foot 60 above that
                // window's: a bottom edge at 900 puts the top at 900 − 60 − 178 = 662.
                move(g.center().x() - 410, g.bottom() - 60 - height());
            }
        }
    }
    show();
    // It may already be visible behind another window, where show() alone would change nothing.
    raise();
}

void VentanaDeBandas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::panel().actual());
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    // Half a point inwards, so that the 1-point line falls on whole pixels and is not lost at the
    // window's edge.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
