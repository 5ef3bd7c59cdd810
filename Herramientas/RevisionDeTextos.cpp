#include "Herramientas/RevisionDeTextos.h"

#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Elision.h"
#include "SistemaDeDiseno/TestigoDeDibujo.h"
#include "SistemaDeDiseno/VistaDesplazada.h"
#include "Pantallas/Paneles/Renglones.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QScrollArea>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QAction>
#include <QLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPointer>
#include <QRawFont>
#include <QTabBar>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace RevisionDeTextos {

namespace {

const QChar puntos(0x2026);

// Every elision since the check started, by what was shown.
class Elisiones : public Elision::Testigo {
public:
    void elidido(const QString& completo, const QString& visible) override { completos.insert(visible, completo); }
    QHash<QString, QString> completos;
};

Elisiones& elisiones()
{
    static Elisiones e;
    return e;
}

QJsonArray rectangulo(const QRectF& r)
{
    const auto redondo = [](double v) { return std::round(v * 10) / 10; };
    return {redondo(r.x()), redondo(r.y()), redondo(r.width()), redondo(r.height())};
}

// The widget's rectangle in its window, cut by every ancestor up to the window; whether a
// scroll area's viewport, or the rows of a widget that scrolls them itself, is among the
// ancestors (content there is cut by design), and whether one of those areas scrolls
// sideways (else only a vertical cut is by design).
struct Lugar {
    QRectF rect;
    QRectF visible;
    bool desplazable = false;
    bool deLado = false;
};

Lugar lugarDe(const QWidget& w, const QWidget& ventana)
{
    Lugar l;
    l.rect = QRectF(QRect(w.mapTo(&ventana, QPoint(0, 0)), w.size()));
    l.visible = l.rect;
    for (const QWidget* a = w.parentWidget(); a && a != &ventana; a = a->parentWidget()) {
        l.visible &= QRectF(QRect(a->mapTo(&ventana, QPoint(0, 0)), a->size()));
        if (const auto filas = VistaDesplazada::de(*a)) {
            l.visible &= filas->first.translated(QPointF(a->mapTo(&ventana, QPoint(0, 0))));
            l.desplazable = true;
        }
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(a->parentWidget()); area && area->viewport() == a) {
            l.desplazable = true;
            if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && area->horizontalScrollBar()->maximum() > 0)
                l.deLado = true;
        }
    }
    l.visible &= QRectF(QPointF(0, 0), QSizeF(ventana.size()));
    return l;
}

QString rutaDe(const QWidget& w, const QWidget& ventana)
{
    QStringList partes;
    for (const QWidget* a = &w; a && a != &ventana; a = a->parentWidget())
        partes.prepend(a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className())
                                                 : QString::fromLatin1(a->metaObject()->className()) + QLatin1Char('#') +
                                                       a->objectName());
    return partes.join(QLatin1Char('/'));
}

// A widget placed by hand over its parent's content rather than by its parent's layout:
// notices, cards, popovers.
bool flotante(const QWidget& w)
{
    const QWidget* padre = w.parentWidget();
    return padre && !w.isWindow() && (!padre->layout() || padre->layout()->indexOf(&w) < 0);
}

bool esControl(const QWidget& w)
{
    // A stand-in the pointer passes through (the key stop over a painted zone) takes no
    // click from what lies under it.
    if (w.testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    return qobject_cast<const Pulsable*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QTextEdit*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSlider*>(&w) || qobject_cast<const QTabBar*>(&w);
}

// The whole texts a standard widget holds, to tell Qt's own elisions from a "…" written.
QStringList textosDe(const QWidget& w)
{
    QStringList t;
    if (const auto* l = qobject_cast<const QLabel*>(&w))
        t << l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        t << b->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(&w))
        t << e->text() << e->placeholderText();
    if (const auto* c = qobject_cast<const QComboBox*>(&w))
        t << c->currentText();
    if (const auto* b = qobject_cast<const QTabBar*>(&w))
        for (int i = 0; i < b->count(); ++i)
            t << b->tabText(i);
    return t;
}

// A line, curve or symbol a widget drew, in window coordinates: text drawn across it is
// hard to read whichever of the two was drawn last.
struct Trazo {
    const QWidget* w = nullptr;
    QPolygonF puntos;  // a polyline; a symbol is its closed outline
    QRectF caja;       // the bounding box of the points
    QRectF recorte;    // what the painter's clip lets show
    bool simbolo = false;
    int orden = 0;     // in the widget's painting
};

// A small closed shape drawn on its own, filled or outlined (a loudspeaker's box, a corner
// handle, a position's disc): what a plate drawn later must not hide.
struct Marca {
    const QWidget* w = nullptr;
    QPolygonF puntos;
    QRectF caja;
    QRectF recorte;
    int orden = 0;
};

// An opaque filled shape, drawn later, hides a stroke under it: a label's pill over a
// dimension line, a position's disc over a dashed circle.
struct Tapadera {
    const QWidget* w = nullptr;
    QPolygonF puntos;
    QRectF caja;
    int orden = 0;
};

// Any filled shape a widget drew, in its order: one drawn after a text over its ink (a bar,
// a plate, a balloon) hides part of that text.
struct Relleno {
    const QWidget* w = nullptr;
    QPolygonF puntos;
    QRectF caja;
    int orden = 0;
};

struct Estado {
    QWidget* ventana = nullptr;
    std::vector<Trazo> trazos;
    std::vector<Tapadera> tapaderas;
    std::vector<Relleno> rellenos;
    std::vector<Marca> marcas;
    int pinceladas = 0;
    QPointer<QWidget> actual;  // the widget whose paint event runs
    double velo = 1;           // the opacity its resting fades would lay over it
    QHash<const QWidget*, double> opacidades;  // a resting fade's opacity, by its widget
    int orden = 0;
    QHash<const QWidget*, int> ordenes;
    QJsonArray textos;
    std::vector<int> ordenesDeTextos;  // each text's place among the strokes, as `textos`
    QJsonArray botones;  // painted among other content, not widgets of their own
    // A number for every widget, so the lines can name parents without paths.
    int id(const QWidget* w)
    {
        if (!w || w == ventana)
            return 0;
        auto i = ids.constFind(w);
        if (i == ids.cend())
            i = ids.insert(w, int(ids.size()) + 1);
        return *i;
    }
    QHash<const QWidget*, int> ids;
};

class Motor : public QPaintEngine {
public:
    explicit Motor(Estado& e) : QPaintEngine(QPaintEngine::AllFeatures), e_(e) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    // Frames and fills of rectangles are surfaces, not obstacles; opaque ones hide what was
    // drawn under them.
    void drawRects(const QRectF* r, int n) override
    {
        for (int i = 0; i < n; ++i)
            tapar(r[i]);
    }
    void drawRects(const QRect* r, int n) override
    {
        for (int i = 0; i < n; ++i)
            tapar(QRectF(r[i]));
    }
    void drawPoints(const QPointF*, int) override {}
    void drawPath(const QPainterPath& camino) override
    {
        const QList<QPolygonF> partes = camino.toSubpathPolygons();
        const QRectF todo = painter() ? painter()->deviceTransform().mapRect(camino.boundingRect()) : QRectF();
        for (const QPolygonF& parte : partes)
            anotar(parte, parte.isClosed(), todo.width() <= 40 && todo.height() <= 40);
    }
    void drawPolygon(const QPointF* puntos, int n, PolygonDrawMode modo) override
    {
        anotar(QPolygonF(QList<QPointF>(puntos, puntos + n)), modo != PolylineMode);
    }
    void drawPolygon(const QPoint* puntos, int n, PolygonDrawMode modo) override
    {
        QPolygonF p;
        for (int i = 0; i < n; ++i)
            p << QPointF(puntos[i]);
        anotar(p, modo != PolylineMode);
    }
    void drawLines(const QLineF* lineas, int n) override
    {
        for (int i = 0; i < n; ++i)
            anotar(QPolygonF{lineas[i].p1(), lineas[i].p2()}, false);
    }
    void drawLines(const QLine* lineas, int n) override
    {
        for (int i = 0; i < n; ++i)
            anotar(QPolygonF{QPointF(lineas[i].p1()), QPointF(lineas[i].p2())}, false);
    }
    void drawEllipse(const QRectF& r) override
    {
        QPainterPath c;
        c.addEllipse(r);
        anotar(c.toFillPolygon(), true);
    }
    void drawTextItem(const QPointF& punto, const QTextItem& item) override;

private:
    // Stroked lines and curves, and small filled shapes (a loudspeaker, a position, a
    // marker); larger filled shapes are surfaces text is meant to sit on.
    void anotar(const QPolygonF& logico, bool cerrado, bool suelto = true)
    {
        if (!e_.actual || !painter() || logico.size() < 2)
            return;
        const QPainter& p = *painter();
        const double opacidad = p.opacity() * e_.velo;
        if (opacidad <= 0.01)
            return;
        // Fainter than a quarter of full ink it is a grid or a texture, which text may cross.
        const bool conPluma = p.pen().style() != Qt::NoPen && p.pen().color().alphaF() * opacidad >= 0.25;
        const bool relleno = cerrado && p.brush().style() != Qt::NoBrush && p.brush().color().alphaF() * opacidad >= 0.25;
        const QPolygonF puntos = p.deviceTransform().map(logico);
        const QRectF caja = puntos.boundingRect();
        const bool pequeno = caja.width() <= 24 && caja.height() <= 24;
        const int orden = ++e_.pinceladas;
        if (cerrado && p.brush().style() == Qt::SolidPattern && p.brush().color().alphaF() * opacidad >= 0.9)
            e_.tapaderas.push_back(Tapadera{e_.actual, puntos, caja, orden});
        if (relleno)
            e_.rellenos.push_back(Relleno{e_.actual, puntos, caja, orden});
        QRectF recorte(QPointF(0, 0), QSizeF(e_.ventana->size()));
        if (p.hasClipping())
            recorte &= p.deviceTransform().mapRect(p.clipBoundingRect());
        // A piece of a larger shape (a zone's cells, a dashed line's dashes) is no mark, nor
        // is a chart's data point, which a caption's plate may hide.
        if (cerrado && suelto && (relleno || conPluma) && caja.width() <= 40 && caja.height() <= 40 &&
            std::max(caja.width(), caja.height()) >= 8)
            e_.marcas.push_back(Marca{e_.actual, puntos, caja, recorte, orden});
        Trazo t{e_.actual, puntos, caja, QRectF(), false, orden};
        if (relleno && pequeno && caja.width() * caja.height() >= 4) {
            t.simbolo = true;
        } else if (conPluma && !(cerrado && relleno && !pequeno) && !(cerrado && rectangular(puntos))) {
            // Outlines of cards and boxes (closed, filled or rectangular) are surfaces too.
            t.simbolo = false;
        } else {
            return;
        }
        t.recorte = recorte;
        e_.trazos.push_back(std::move(t));
    }
    void tapar(const QRectF& r)
    {
        if (!e_.actual || !painter())
            return;
        const QPainter& p = *painter();
        const int orden = ++e_.pinceladas;
        const double alfa = p.brush().style() == Qt::NoBrush ? 0 : p.brush().color().alphaF() * p.opacity() * e_.velo;
        const QPolygonF puntos = p.deviceTransform().map(QPolygonF(r));
        if (p.brush().style() == Qt::SolidPattern && alfa >= 0.9)
            e_.tapaderas.push_back(Tapadera{e_.actual, puntos, puntos.boundingRect(), orden});
        if (alfa >= 0.25)
            e_.rellenos.push_back(Relleno{e_.actual, puntos, puntos.boundingRect(), orden});
    }
    static bool rectangular(const QPolygonF& p)
    {
        const QRectF caja = p.boundingRect();
        for (const QPointF& q : p)
            if (std::abs(q.x() - caja.left()) > 0.5 && std::abs(q.x() - caja.right()) > 0.5 &&
                std::abs(q.y() - caja.top()) > 0.5 && std::abs(q.y() - caja.bottom()) > 0.5)
                return false;
        return true;
    }

    Estado& e_;
};

// Whether a segment crosses a rectangle (Liang–Barsky).
// The part of the segment inside the rectangle, as the fraction of its length from its
// start (Liang–Barsky); none when it misses.
std::optional<std::pair<double, double>> dentroDe(QPointF a, QPointF b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    return t0 <= t1 ? std::optional(std::pair{t0, t1}) : std::nullopt;
}

bool cruza(QPointF a, QPointF b, const QRectF& r)
{
    return dentroDe(a, b, r).has_value();
}

// The first line, curve or symbol of `w` that crosses `tinta`, beyond a point of its edge.
std::optional<Trazo> obstaculo(const Estado& e, const QWidget* w, const QRectF& tinta)
{
    const QRectF nucleo = tinta.adjusted(1, 1, -1, -1);
    if (nucleo.isEmpty())
        return std::nullopt;
    for (const Trazo& t : e.trazos) {
        if (t.w != w)
            continue;
        const QRectF r = nucleo & t.recorte;
        if (r.isEmpty() || !t.caja.intersects(r.adjusted(-0.5, -0.5, 0.5, 0.5)))
            continue;
        const auto tapada = std::any_of(e.tapaderas.cbegin(), e.tapaderas.cend(), [&](const Tapadera& d) {
            return d.w == w && d.orden > t.orden && d.caja.contains(r) &&
                   d.puntos.containsPoint(r.topLeft(), Qt::WindingFill) && d.puntos.containsPoint(r.topRight(), Qt::WindingFill) &&
                   d.puntos.containsPoint(r.bottomLeft(), Qt::WindingFill) && d.puntos.containsPoint(r.bottomRight(), Qt::WindingFill);
        });
        if (tapada)
            continue;
        if (t.simbolo) {
            // A text wholly inside a symbol is its badge's mark ("!" in a circle).
            if (!t.caja.adjusted(-1, -1, 1, 1).contains(tinta) && (t.caja & r).width() * (t.caja & r).height() > 0)
                return t;
            continue;
        }
        for (qsizetype i = 0; i + 1 < t.puntos.size(); ++i)
            if (cruza(t.puntos[i], t.puntos[i + 1], r))
                return t;
    }
    return std::nullopt;
}

double area(const QPolygonF& p)
{
    double a = 0;
    for (qsizetype i = 0; i < p.size(); ++i)
        a += p[i].x() * p[(i + 1) % p.size()].y() - p[(i + 1) % p.size()].x() * p[i].y();
    return std::abs(a) / 2;
}

// The opaque plate of `w` under a text (a hint's balloon, a label's pill) drawn before it
// (`orden`): the last one under its ink, and only when it hugs the text; a wider surface
// under it is the drawing's own.
const Tapadera* placaDe(const Estado& e, const QWidget* w, const QRectF& tinta, int orden)
{
    const QRectF nucleo = tinta.adjusted(1, 1, -1, -1);
    if (nucleo.isEmpty())
        return nullptr;
    const Tapadera* placa = nullptr;
    for (const Tapadera& d : e.tapaderas)
        if (d.w == w && d.orden < orden && (!placa || d.orden > placa->orden) && d.caja.contains(nucleo) &&
            d.puntos.containsPoint(nucleo.center(), Qt::WindingFill))
            placa = &d;
    if (!placa || !tinta.adjusted(-32, -24, 32, 24).contains(placa->caja))
        return nullptr;
    return placa;
}

// A mark of `w` that the plate under a text, drawn after the mark, hides a quarter of or
// more: the text is readable, what it covers is lost. A plate that only clips a mark's
// edge leaves it recognisable.
std::optional<Marca> marcaBajoLaPlaca(const Estado& e, const QWidget* w, const QRectF& tinta, int orden)
{
    const Tapadera* placa = placaDe(e, w, tinta, orden);
    if (!placa)
        return std::nullopt;
    for (const Marca& m : e.marcas) {
        // A text wholly inside a mark is that mark's own (a position's number on its disc).
        if (m.w != w || m.orden >= placa->orden || m.caja.adjusted(-1, -1, 1, 1).contains(tinta))
            continue;
        const QRectF bajo = m.caja & placa->caja & m.recorte;
        if (bajo.width() <= 1 || bajo.height() <= 1)
            continue;
        const double entera = area(m.puntos);
        if (entera > 0 && area(m.puntos.intersected(placa->puntos)) >= entera / 4)
            return m;
    }
    return std::nullopt;
}

// A filled shape of `w` drawn after the text (`orden`) over part of its ink: a bar, a
// plate or a balloon laid on it afterwards. A sliver along the ink's edge is anti-aliasing.
std::optional<Relleno> dibujoEncima(const Estado& e, const QWidget* w, const QRectF& tinta, int orden)
{
    const QRectF nucleo = tinta.adjusted(1, 1, -1, -1);
    if (nucleo.isEmpty())
        return std::nullopt;
    const QPolygonF caja(nucleo);
    for (const Relleno& r : e.rellenos) {
        if (r.w != w || r.orden <= orden || !r.caja.intersects(nucleo))
            continue;
        const QRectF comun = r.puntos.intersected(caja).boundingRect();
        if (comun.width() >= 2 && comun.height() >= 2 && area(r.puntos.intersected(caja)) >= 4)
            return r;
    }
    return std::nullopt;
}

// How far a line or curve of `w`, drawn before the opaque plate under a text, runs hidden
// by that plate; the plate's own line (a dimension's, through the plate's middle) is not
// counted. Lines shorter than a few points under it leave the drawing readable.
std::optional<Trazo> trazoBajoLaPlaca(const Estado& e, const QWidget* w, const QRectF& tinta, int orden)
{
    const Tapadera* placa = placaDe(e, w, tinta, orden);
    if (!placa)
        return std::nullopt;
    const QRectF caja = placa->caja.adjusted(1, 1, -1, -1);
    const QPointF centro = caja.center();
    for (const Trazo& t : e.trazos) {
        if (t.w != w || t.simbolo || t.orden >= placa->orden || !t.caja.intersects(caja))
            continue;
        double oculto = 0;
        for (qsizetype i = 0; i + 1 < t.puntos.size(); ++i) {
            const QLineF tramo(t.puntos[i], t.puntos[i + 1]);
            const auto parte = tramo.length() > 0 ? dentroDe(tramo.p1(), tramo.p2(), caja) : std::nullopt;
            if (!parte)
                continue;
            // Its own line passes through the plate's middle.
            const QPointF d = tramo.p2() - tramo.p1();
            const double alCentro =
                std::abs(d.x() * (tramo.p1().y() - centro.y()) - d.y() * (tramo.p1().x() - centro.x())) / tramo.length();
            if (alCentro <= 2)
                continue;
            oculto += (parte->second - parte->first) * tramo.length();
        }
        if (oculto >= 6)
            return t;
    }
    return std::nullopt;
}

// The ink of `texto` set in `letra`, from its pen's start on the baseline: its glyphs'
// boxes, each from the font that draws it (a fallback font's ideographs too), from the
// first inked glyph to the last. Spaces ink nothing, so a run that starts with one (the
// words after a bold run, " changed.") inks from its first letter on, where a font's tight
// box of the whole text would reach back to the pen's start; and a full-width stop ("。")
// inks a third of its advance.
QRectF tintaDe(const QString& texto, const QFont& letra)
{
    QTextLayout composicion(texto, letra);
    composicion.beginLayout();
    QTextLine linea = composicion.createLine();
    linea.setNumColumns(int(texto.size()));
    composicion.endLayout();
    QRectF tinta;
    const QList<QGlyphRun> tramos = composicion.glyphRuns();
    for (const QGlyphRun& tramo : tramos) {
        const QRawFont fuente = tramo.rawFont();
        const QList<quint32> glifos = tramo.glyphIndexes();
        const QList<QPointF> posiciones = tramo.positions();
        for (qsizetype i = 0; i < glifos.size() && i < posiciones.size(); ++i)
            if (const QRectF caja = fuente.boundingRect(glifos[i]); !caja.isEmpty())
                tinta |= caja.translated(posiciones[i]);
    }
    if (tinta.isEmpty())
        return QFontMetricsF(letra).tightBoundingRect(texto);
    return tinta.translated(-linea.x(), -linea.y() - linea.ascent());
}

class Dispositivo : public QPaintDevice {
public:
    Dispositivo(Estado& e, QSize tamano) : motor_(e), tamano_(tamano) {}
    QPaintEngine* paintEngine() const override { return &motor_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return tamano_.width();
        case PdmHeight: return tamano_.height();
        case PdmWidthMM: return tamano_.width() * 254 / 960;
        case PdmHeightMM: return tamano_.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable Motor motor_;
    QSize tamano_;
};

void Motor::drawTextItem(const QPointF& punto, const QTextItem& item)
{
    const QString texto = item.text();
    if (texto.trimmed().isEmpty() || !e_.actual || !painter())
        return;
    const QPainter& p = *painter();
    const double opacidad = p.opacity() * e_.velo;
    if (p.pen().style() == Qt::NoPen || p.pen().color().alpha() == 0 || opacidad <= 0.01)
        return;
    QRectF tinta = tintaDe(texto, item.font()).translated(punto);
    // An ideograph's box, rounded out to whole pixels, reaches past the square its advance
    // gives it into its neighbour's, which it never inks: an ideograph run inks no wider
    // than its advance without the spaces at its ends.
    if (std::any_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() >= 0x2E80; })) {
        const QFontMetricsF medida(item.font());
        qsizetype iniciales = 0, finales = 0;
        while (texto.at(iniciales).isSpace())
            ++iniciales;
        while (texto.at(texto.size() - 1 - finales).isSpace())
            ++finales;
        const double desde = punto.x() + (iniciales > 0 ? medida.horizontalAdvance(texto.left(iniciales)) : 0);
        const double hasta = punto.x() + item.width() - (finales > 0 ? medida.horizontalAdvance(texto.right(finales)) : 0);
        if (desde < hasta)
            tinta = QRectF(QPointF(std::max(tinta.left(), desde), tinta.top()), QPointF(std::min(tinta.right(), hasta), tinta.bottom()));
    }
    const QTransform t = p.deviceTransform();
    const QRectF enVentana = t.mapRect(tinta);
    const QWidget& w = *e_.actual;
    Lugar lugar = lugarDe(w, *e_.ventana);
    QRectF permitido = lugar.rect;
    if (p.hasClipping())
        permitido &= t.mapRect(p.clipBoundingRect());

    QJsonObject o;
    // Wholly outside the painter's clip (a list scrolled past it) the text is not shown.
    if (p.hasClipping() && !enVentana.intersects(permitido))
        o[QStringLiteral("oculto")] = true;
    // A row of a widget that scrolls its rows itself, drawn under the clip of the part that
    // shows them: its own place is the rows' whole extent, and what the clip cuts is
    // scrolled, as in a scroll area.
    QRectF suyo = lugar.rect;
    if (const auto filas = VistaDesplazada::de(w); filas && p.hasClipping()) {
        const QPointF origen(w.mapTo(e_.ventana, QPoint(0, 0)));
        const QRectF vista = filas->first.translated(origen);
        if (vista.adjusted(-1, -1, 1, 1).contains(t.mapRect(p.clipBoundingRect()))) {
            suyo = filas->second.translated(origen);
            permitido = suyo;
            lugar.visible &= vista;
            lugar.desplazable = true;
        }
    }
    o[QStringLiteral("texto")] = texto;
    o[QStringLiteral("puntos")] = item.font().pointSizeF();
    o[QStringLiteral("negrita")] = item.font().weight() >= QFont::DemiBold;
    // Its ink as painted: the pen's colour at the painter's opacity, and whether its widget
    // is inactive (dimmed on purpose, like any disabled control).
    QColor tinta0 = p.pen().color();
    tinta0.setAlphaF(float(tinta0.alphaF() * opacidad));
    o[QStringLiteral("color")] = tinta0.name(QColor::HexArgb);
    if (!w.isEnabled())
        o[QStringLiteral("inactivo")] = true;
    o[QStringLiteral("rect")] = rectangulo(enVentana);
    o[QStringLiteral("permitido")] = rectangulo(permitido);
    o[QStringLiteral("widget")] = rectangulo(suyo);
    o[QStringLiteral("visible")] = rectangulo(lugar.visible);
    o[QStringLiteral("desplazable")] = lugar.desplazable;
    o[QStringLiteral("deLado")] = lugar.deLado;
    o[QStringLiteral("ruta")] = rutaDe(w, *e_.ventana);
    o[QStringLiteral("id")] = e_.id(&w);
    o[QStringLiteral("orden")] = e_.ordenes.value(&w);
    // Laid out by Qt's own text layout (a label's wrapped lines), not placed by hand.
    if (!textosDe(w).isEmpty())
        o[QStringLiteral("maquetado")] = true;
    if (const auto c = elisiones().completos.constFind(texto); c != elisiones().completos.cend())
        o[QStringLiteral("completo")] = *c;
    else if (texto.contains(puntos)) {
        bool escrito = false;
        for (const QString& entero : textosDe(w))
            escrito = escrito || entero.contains(texto);
        if (!escrito && !textosDe(w).isEmpty())
            o[QStringLiteral("completo")] = textosDe(w).join(QLatin1String(" | "));
    }
    e_.textos.append(o);
    e_.ordenesDeTextos.push_back(++e_.pinceladas);
}

// Buttons painted by a list among its rows: their frame against what their widget shows.
class Botones : public TestigoDeDibujo::Testigo {
public:
    explicit Botones(Estado& e) : e_(e) { TestigoDeDibujo::ponerTestigo(this); }
    ~Botones() override { TestigoDeDibujo::ponerTestigo(nullptr); }
    void boton(const QPainter& p, const QRectF& marco, const QString& visible) override
    {
        // A button widget paints itself through the same function; the widget checks see it.
        if (!e_.actual || e_.actual->inherits("Boton") || !e_.ventana)
            return;
        const QTransform t = p.deviceTransform();
        const Lugar lugar = lugarDe(*e_.actual, *e_.ventana);
        QRectF permitido = lugar.visible;
        if (p.hasClipping())
            permitido &= t.mapRect(p.clipBoundingRect());
        QJsonObject o;
        o[QStringLiteral("texto")] = visible;
        o[QStringLiteral("rect")] = rectangulo(t.mapRect(marco));
        o[QStringLiteral("permitido")] = rectangulo(permitido);
        o[QStringLiteral("ruta")] = rutaDe(*e_.actual, *e_.ventana);
        o[QStringLiteral("id")] = e_.id(e_.actual);
        o[QStringLiteral("desplazable")] = lugar.desplazable || qobject_cast<const QAbstractScrollArea*>(e_.actual->parentWidget());
        e_.botones.append(o);
    }

private:
    Estado& e_;
};

// Notes which widget paints now, in painting order.
class Vigia : public QObject {
public:
    explicit Vigia(Estado& e) : e_(e) {}
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() == QEvent::Paint && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->window() == e_.ventana) {
                e_.actual = w;
                e_.ordenes.insert(w, ++e_.orden);
                e_.velo = 1;
                for (const QWidget* a = w; a && a != e_.ventana; a = a->parentWidget())
                    e_.velo *= e_.opacidades.value(a, 1.0);
            }
        }
        return false;
    }

private:
    Estado& e_;
};

// The floating widgets of the window (notices, cards, popovers) with what they paint, to
// tell what lies under their opaque surface: covered, not overlapping.
class Capas {
public:
    Capas(Estado& e, QWidget& ventana) : e_(e), ventana_(ventana)
    {
        for (QWidget* w : ventana.findChildren<QWidget*>())
            if (w->isVisibleTo(&ventana) && w->window() == &ventana && flotante(*w) && e.ordenes.contains(w))
                capas_ << Capa{w, lugarDe(*w, ventana).rect, lugarDe(*w, ventana).visible, QImage()};
    }

    struct Tapa {
        QString ruta;        // the floating widget over the rectangle; empty for none
        bool entera = false; // nearly all of it hidden, else only a part
    };

    // The floating widget painted after `w` that hides `rect` in whole or in part, if any.
    Tapa tapa(const QWidget* w, const QRectF& rect)
    {
        Tapa enParte;
        const int orden = e_.ordenes.value(w);
        for (Capa& c : capas_) {
            if (!w || e_.ordenes.value(c.w) <= orden || c.w == w || c.w->isAncestorOf(w) || w->isAncestorOf(c.w) ||
                !c.rect.intersects(rect))
                continue;
            if (c.imagen.isNull()) {
                // Only what the widget paints: a stand-in that paints nothing hides nothing.
                c.imagen = QImage(c.w->size(), QImage::Format_ARGB32_Premultiplied);
                c.imagen.fill(Qt::transparent);
                c.w->render(&c.imagen, QPoint(), QRegion(), QWidget::DrawChildren);
            }
            // Sampled on a grid: covered when nearly every point is under nearly opaque
            // paint (a card's material is its colour at high opacity), covered in part
            // when some are.
            int dentro = 0, total = 0;
            for (int i = 0; i < 9; ++i)
                for (int j = 0; j < 3; ++j) {
                    const QPointF punto = rect.topLeft() + QPointF(rect.width() * (i + 0.5) / 9, rect.height() * (j + 0.5) / 3);
                    const QPoint local = (punto - c.rect.topLeft()).toPoint();
                    ++total;
                    // Past its parents' edges (a scroll area's content) it shows nothing.
                    if (c.visible.contains(punto) && c.imagen.rect().contains(local) && qAlpha(c.imagen.pixel(local)) >= 200)
                        ++dentro;
                }
            if (dentro * 10 >= total * 9)
                return Tapa{rutaDe(*c.w, ventana_), true};
            if (dentro > 0 && enParte.ruta.isEmpty())
                enParte.ruta = rutaDe(*c.w, ventana_);
        }
        return enParte;
    }

private:
    struct Capa {
        QWidget* w;
        QRectF rect;
        QRectF visible;
        QImage imagen;
    };
    Estado& e_;
    QWidget& ventana_;
    QList<Capa> capas_;
};

// The height of one row of a scroll area's content; none when it has no rows.
std::optional<double> renglonDe(const QAbstractScrollArea& area)
{
    if (const auto* vista = qobject_cast<const QAbstractItemView*>(&area)) {
        if (!vista->model() || vista->model()->rowCount(vista->rootIndex()) == 0)
            return std::nullopt;
        const int alto = vista->sizeHintForRow(0);
        return alto > 0 ? std::optional<double>(alto) : std::nullopt;
    }
    const auto* desplazable = qobject_cast<const QScrollArea*>(&area);
    const QWidget* contenido = desplazable ? desplazable->widget() : nullptr;
    if (!contenido || !contenido->isVisibleTo(&area))
        return std::nullopt;
    // A painted list: its smallest row that is more than a divider.
    const auto* lista = qobject_cast<const ListaDeRenglones*>(contenido);
    if (!lista)
        lista = contenido->findChild<const ListaDeRenglones*>();
    if (lista && lista->isVisibleTo(contenido)) {
        std::optional<double> menor;
        for (const RenglonDeLista& r : lista->renglones())
            if (r.alto >= 16 && (!menor || r.alto < *menor))
                menor = r.alto;
        return menor;
    }
    // Else a page of widgets: its smallest widget with nothing inside, a line of text or a
    // field, leaving out dividers and spacers.
    std::optional<double> menor;
    for (const QWidget* w : contenido->findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisibleTo(contenido) && w->height() >= 16 &&
            w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty() && (!menor || w->height() < *menor))
            menor = double(w->height());
    return menor;
}

// The colour under a text, in the window's picture: the median of a ring just outside its
// ink, or, when it stands farther from the text's colour, the pixel inside the ink that
// does (a digit on a disc barely larger than itself).
std::optional<QColor> fondoDe(const QImage& foto, const QRectF& tinta, const QColor& color)
{
    const QRect anillo = tinta.adjusted(-2, -2, 2, 2).toAlignedRect();
    if (!foto.rect().contains(anillo))
        return std::nullopt;
    std::vector<QRgb> muestras;
    for (int x = anillo.left(); x <= anillo.right(); ++x) {
        muestras.push_back(foto.pixel(x, anillo.top()));
        muestras.push_back(foto.pixel(x, anillo.bottom()));
    }
    for (int y = anillo.top() + 1; y < anillo.bottom(); ++y) {
        muestras.push_back(foto.pixel(anillo.left(), y));
        muestras.push_back(foto.pixel(anillo.right(), y));
    }
    const auto luz = [](QRgb c) { return 299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c); };
    std::nth_element(muestras.begin(), muestras.begin() + qsizetype(muestras.size() / 2), muestras.end(),
                     [&](QRgb a, QRgb b) { return luz(a) < luz(b); });
    QRgb fondo = muestras[muestras.size() / 2];
    const auto lejos = [&](QRgb c) {
        return std::abs(qRed(c) - color.red()) + std::abs(qGreen(c) - color.green()) + std::abs(qBlue(c) - color.blue());
    };
    const QRect dentro = tinta.toAlignedRect() & foto.rect();
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            if (lejos(foto.pixel(x, y)) > lejos(fondo))
                fondo = foto.pixel(x, y);
    return QColor::fromRgb(fondo);
}

double luminancia(const QColor& c)
{
    const auto canal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

// The contrast ratio of a text's ink, laid at its opacity over `fondo`, against `fondo`.
double contraste(const QColor& tinta, const QColor& fondo)
{
    const double a = tinta.alphaF();
    const QColor puesta = QColor::fromRgbF(float(tinta.redF() * a + fondo.redF() * (1 - a)),
                                           float(tinta.greenF() * a + fondo.greenF() * (1 - a)),
                                           float(tinta.blueF() * a + fondo.blueF() * (1 - a)));
    const double l1 = luminancia(puesta), l2 = luminancia(fondo);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

QRectF rectDe(const QJsonValue& v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
}

} // namespace

std::optional<QString> archivo()
{
    const QString v = qEnvironmentVariable("QUILVANO_REVISAR_TEXTOS");
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

void empezar()
{
    Elision::ponerTestigo(&elisiones());
}

bool anotar(QWidget& ventana, const QString& estado, const QString& ruta)
{
    Estado e;
    e.ventana = &ventana;
    // A widget drawn through a graphics effect (a card's shadow, a fade) reaches the
    // window's painter as a picture, whose texts and strokes no recording sees: its effect
    // rests while the window is recorded, a fade's opacity laid over what it draws instead.
    std::vector<QPointer<QGraphicsEffect>> enReposo;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        QGraphicsEffect* efecto = w->graphicsEffect();
        if (!efecto || !efecto->isEnabled() || w->window() != &ventana)
            continue;
        if (const auto* fundido = qobject_cast<const QGraphicsOpacityEffect*>(efecto))
            e.opacidades.insert(w, fundido->opacity());
        efecto->setEnabled(false);
        enReposo.emplace_back(efecto);
    }
    {
        Vigia vigia(e);
        Botones botones(e);
        qApp->installEventFilter(&vigia);
        Dispositivo dispositivo(e, ventana.size());
        QPainter p(&dispositivo);
        ventana.render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        p.end();
        qApp->removeEventFilter(&vigia);
    }
    for (const QPointer<QGraphicsEffect>& efecto : enReposo)
        if (efecto)
            efecto->setEnabled(true);

    Capas capas(e, ventana);
    const QImage foto = ventana.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QJsonArray textos;
    for (qsizetype i = 0; i < e.textos.size(); ++i) {
        QJsonObject o = e.textos.at(i).toObject();
        const QWidget* suyo = e.ids.key(o.value(QStringLiteral("id")).toInt());
        const QRectF rect = rectDe(o.value(QStringLiteral("rect")));
        if (const auto t = obstaculo(e, suyo, rect)) {
            o[QStringLiteral("sobre")] = t->simbolo ? QStringLiteral("símbolo") : QStringLiteral("trazo");
            o[QStringLiteral("obstaculo")] = rectangulo(t->caja);
        } else if (const auto bajo = marcaBajoLaPlaca(e, suyo, rect, e.ordenesDeTextos[size_t(i)])) {
            o[QStringLiteral("sobre")] = QStringLiteral("símbolo que su placa tapa");
            o[QStringLiteral("obstaculo")] = rectangulo(bajo->caja);
        } else if (const auto linea = trazoBajoLaPlaca(e, suyo, rect, e.ordenesDeTextos[size_t(i)])) {
            o[QStringLiteral("sobre")] = QStringLiteral("trazo que su placa tapa");
            o[QStringLiteral("obstaculo")] = rectangulo(linea->caja);
        }
        if (const auto encima = dibujoEncima(e, suyo, rect, e.ordenesDeTextos[size_t(i)]))
            o[QStringLiteral("encima")] = rectangulo(encima->caja);
        const QColor color = QColor::fromString(o.value(QStringLiteral("color")).toString());
        if (const auto fondo = fondoDe(foto, rectDe(o.value(QStringLiteral("rect"))), color)) {
            o[QStringLiteral("fondo")] = fondo->name();
            o[QStringLiteral("contraste")] = std::round(contraste(color, *fondo) * 100) / 100;
        }
        const auto tapa = capas.tapa(e.ids.key(o.value(QStringLiteral("id")).toInt()), rectDe(o.value(QStringLiteral("rect"))));
        if (!tapa.ruta.isEmpty())
            o[tapa.entera ? QStringLiteral("tapado") : QStringLiteral("tapadoEnParte")] = tapa.ruta;
        textos.append(o);
    }
    QJsonArray widgets;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&ventana) || w->window() != &ventana)
            continue;
        const Lugar l = lugarDe(*w, ventana);
        QJsonObject o;
        o[QStringLiteral("ruta")] = rutaDe(*w, ventana);
        o[QStringLiteral("rect")] = rectangulo(l.rect);
        o[QStringLiteral("visible")] = rectangulo(l.visible);
        o[QStringLiteral("desplazable")] = l.desplazable;
        o[QStringLiteral("deLado")] = l.deLado;
        o[QStringLiteral("control")] = esControl(*w);
        o[QStringLiteral("flotante")] = flotante(*w);
        if (const auto tapa = capas.tapa(w, l.visible); !tapa.ruta.isEmpty())
            o[tapa.entera ? QStringLiteral("tapado") : QStringLiteral("tapadoEnParte")] = tapa.ruta;
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
            if (const auto renglon = renglonDe(*area)) {
                o[QStringLiteral("renglon")] = *renglon;
                o[QStringLiteral("vista")] = rectangulo(lugarDe(*area->viewport(), ventana).visible);
            }
        }
        o[QStringLiteral("id")] = e.id(w);
        o[QStringLiteral("padre")] = e.id(w->parentWidget());
        o[QStringLiteral("orden")] = e.ordenes.value(w);
        widgets.append(o);
    }
    // Texts the window holds without painting them now: tooltips and the commands of its
    // menus, for the checks that read every text a person can meet.
    QJsonArray leyendas;
    const auto leyenda = [&leyendas, &ventana](const QObject& o, QString texto) {
        texto = texto.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')).trimmed();
        if (texto.isEmpty())
            return;
        const auto* w = qobject_cast<const QWidget*>(&o);
        leyendas.append(QJsonObject{{QStringLiteral("ruta"), w ? rutaDe(*w, ventana) : o.metaObject()->className()},
                                    {QStringLiteral("texto"), texto}});
    };
    for (QWidget* w : ventana.findChildren<QWidget*>())
        if (w->isVisibleTo(&ventana) || qobject_cast<QMenu*>(w))
            leyenda(*w, w->toolTip());
    for (QAction* a : ventana.findChildren<QAction*>()) {
        leyenda(*a, a->text());
        leyenda(*a, a->toolTip() == a->text().remove(QLatin1Char('&')) ? QString() : a->toolTip());
    }
    if (QMenuBar* barra = ventana.findChild<QMenuBar*>())
        for (QAction* a : barra->actions()) {
            leyenda(*barra, a->text());
            if (QMenu* menu = a->menu())
                for (QAction* b : menu->actions())
                    leyenda(*menu, b->text());
        }
    QJsonObject linea;
    linea[QStringLiteral("estado")] = estado;
    linea[QStringLiteral("leyendas")] = leyendas;
    linea[QStringLiteral("ventana")] = QJsonArray{ventana.width(), ventana.height()};
    linea[QStringLiteral("textos")] = textos;
    linea[QStringLiteral("widgets")] = widgets;
    linea[QStringLiteral("botones")] = e.botones;

    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = QJsonDocument(linea).toJson(QJsonDocument::Compact) + '\n';
    return f.write(bytes) == bytes.size();
}

} // namespace RevisionDeTextos
