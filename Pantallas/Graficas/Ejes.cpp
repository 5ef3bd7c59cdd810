/*
 * Turns chart values into pixels and draws what surrounds the curves: grid lines, their labels,
 * the units and the tinted frequency zones with their names. The axes hold a frame and two mapping
 * functions, which the grid methods call for each value. Text goes through one drawing function
 * that centres it on a height and anchors it sideways. The placement helpers work on plain boxes
 * and polylines: candidates come in order of preference and are tested against the frame, the
 * taken boxes and the curves. What they return is then drawn by the caller.
 */
#include "Pantallas/Graficas/Ejes.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Contraste.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/TextosCompuestos.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

Ejes Ejes::lineal(const QRectF& marco, double x0, double x1, double y0, double y1)
{
    // The frame's edges are copied into the functions, so these don't depend on the caller's
    // rectangle. The ends of each range must differ, since their difference divides.
    const double izq = marco.left(), ancho = marco.width(), abajo = marco.bottom(), alto = marco.height();
    return {marco, [=](double v) { return izq + (v - x0) / (x1 - x0) * ancho; },
            [=](double v) { return abajo - (v - y0) / (y1 - y0) * alto; }};
}

Ejes Ejes::log(const QRectF& marco, double f0, double f1, double db0, double db1)
{
    // Only the vertical mapping of the linear axes is kept; the horizontal one is replaced below.
    Ejes e = lineal(marco, 0, 1, db0, db1);
    // Both frequencies must be positive and different. From 20 to 20000 there are three decades,
    // so 200 falls a third of the way across.
    const double izq = marco.left(), ancho = marco.width(), decadas = std::log10(f1 / f0);
    e.x = [=](double f) { return izq + ancho * std::log10(f / f0) / decadas; };
    return e;
}

namespace {

// Qt's raster engine hands a translucent stroke of 96 spans or more (48 rows of an
// antialiased upright line) to its thread pool and waits for it: a tall grid line costs the
// window's thread more in waking those threads than in ink. Cut at whole rows into shorter
// pieces with flat ends, it is drawn on this thread, the same rows in the same shade.
constexpr double filasPorTramo = 40;

void linea(QPainter& p, QPointF a, QPointF b)
{
    QPen pluma(Fichas::tinta(0.05).actual(), 1);
    const QPaintEngine* motor = p.paintEngine();
    // Cutting needs an upright line and a transform that only moves: under scaling or rotation a
    // unit of height would no longer be one device row.
    const bool enTramos = a.x() == b.x() && std::abs(b.y() - a.y()) > filasPorTramo && motor
                          && motor->type() == QPaintEngine::Raster && p.transform().type() <= QTransform::TxTranslate;
    if (!enTramos) {
        p.setPen(pluma);
        p.drawLine(a, b);
        return;
    }
    pluma.setCapStyle(Qt::FlatCap);
    p.setPen(pluma);
    // The square ends the whole line has, and cuts on the device's rows.
    const double desde = std::min(a.y(), b.y()) - 0.5, hasta = std::max(a.y(), b.y()) + 0.5;
    const double dy = p.transform().dy();
    for (double y = desde; y < hasta;) {
        // Rounded in device coordinates and taken back to the painter's. With no offset, a line
        // starting at 9.5 is cut at 49, then 89; with an offset of 0.25 the first cut is at 48.75,
        // which is row 49 on the device. Cuts between rows would blend two translucent ends in one
        // row and show as a seam.
        const double corte = std::min(hasta, std::floor(y + dy + filasPorTramo) - dy);
        p.drawLine(QPointF(a.x(), y), QPointF(a.x(), corte));
        y = corte;
    }
}

} // namespace

void Ejes::rejillaY(QPainter& p, const std::vector<double>& valores, const std::function<QString(double)>& rotulo) const
{
    const QFont fuente = TextoDeGrafica::fuente(9);
    for (double v : valores)
        linea(p, {marco.left(), y(v)}, {marco.right(), y(v)});
    // Pixels per unit, taken between 0 and 1, which holds along the whole axis only if it is
    // linear. It is absolute because y falls as the value grows.
    const double puntosPorUnidad = std::abs(y(1) - y(0));
    // Every value has its line, but only those that fit without crowding get a label.
    for (double v : conRotulo(valores, puntosPorUnidad, separacionDeRotulos()))
        TextoDeGrafica::dibujar(p, Idioma::traducir(rotulo(v)), {marco.left() - 14, y(v)}, fuente, Fichas::texto3());
}

double Ejes::separacionDeRotulos()
{
    constexpr double hueco = 4;
    // The height of the digits' ink rather than of the whole font, which would thin the labels out
    // sooner than needed.
    return QFontMetricsF(TextoDeGrafica::fuente(9)).tightBoundingRect(QStringLiteral("+-0123456789")).height() + hueco;
}

std::vector<double> Ejes::conRotulo(const std::vector<double>& valores, double puntosPorUnidad, double separacion)
{
    // Sorted in a copy, so that the labels come back in the caller's order.
    std::vector<double> orden = valores;
    std::sort(orden.begin(), orden.end());
    double paso = 0;
    // The smallest gap between neighbours is the base step; repeated values, with no gap between
    // them, are passed over.
    for (size_t i = 1; i < orden.size(); ++i)
        if (const double d = orden[i] - orden[i - 1]; d > 1e-12 && (paso == 0 || d < paso))
            paso = d;
    // Also the way out for an empty list, a single value or equal values, so the code below can
    // count on at least two different ones.
    if (paso == 0 || !(puntosPorUnidad > 0))
        return valores;
    const double tramo = orden.back() - orden.front();
    const auto multiplos = [&](double de) {
        std::vector<double> r;
        // Multiples are counted from zero, not from the first value, which keeps 0 labelled
        // whenever it is in the list. The tolerance absorbs the rounding of steps such as 0.1.
        for (double v : valores)
            if (std::abs(v / de - std::round(v / de)) < 1e-6)
                r.push_back(v);
        return r;
    };
    // Tries 1, 2, 5, 10, 20, 50 times the step and takes the first that leaves enough room. For
    // values from -60 to 0 every 10, at 0.5 pixels per unit and a separation of 12, steps of 10
    // and 20 give 5 and 10 pixels; 50 gives 25, so -50 and 0 are labelled.
    for (double decada = 1; decada * paso <= tramo + 1e-9; decada *= 10)
        for (double factor : {1.0, 2.0, 5.0}) {
            const double de = paso * decada * factor;
            if (de * puntosPorUnidad < separacion)
                continue;
            if (auto r = multiplos(de); !r.empty())
                return r;
        }
    // Not even two labels fit: the one nearest zero, where most axes start reading.
    const auto cero = std::min_element(valores.begin(), valores.end(),
                                       [](double a, double b) { return std::abs(a) < std::abs(b); });
    return {*cero};
}

void Ejes::rejillaX(QPainter& p, const std::vector<double>& valores, const std::function<QString(double)>& rotulo) const
{
    const QFont fuente = TextoDeGrafica::fuente(9);
    // Unlike the vertical grid, every value is labelled here: the caller must pass values far
    // enough apart.
    for (double v : valores) {
        linea(p, {x(v), marco.top()}, {x(v), marco.bottom()});
        TextoDeGrafica::dibujar(p, Idioma::traducir(rotulo(v)), {x(v), marco.bottom() + 12}, fuente, Fichas::texto3());
    }
}

void Ejes::unidades(QPainter& p, const QString& x, const QString& y) const
{
    const QFont fuente = TextoDeGrafica::fuente(9, QFont::DemiBold);
    if (!y.isEmpty())
        TextoDeGrafica::dibujar(p, Idioma::traducir(y), {marco.left() - 14, marco.top() - 12}, fuente, Fichas::texto3());
    // Lower than the grid's labels, which sit 12 under the frame, so the two rows don't collide.
    if (!x.isEmpty())
        TextoDeGrafica::dibujar(p, Idioma::traducir(x), {marco.right(), marco.bottom() + 25}, fuente, Fichas::texto3(),
                                TextoDeGrafica::Ancla::fin);
}

QString formatoHz(double hz)
{
    if (!std::isfinite(hz))
        return {};
    // Truncated, not rounded: 12500 reads "12k" and 999.9 reads "999". A value that is not finite
    // gives no text, as it can't be converted to an integer.
    if (hz >= 1000)
        return QString::number(qint64(std::trunc(hz / 1000))) + QLatin1Char('k');
    return QString::number(qint64(std::trunc(hz)));
}

namespace ZonasDeFrecuencia {

QString zona(double centro)
{
    // The limits belong to the upper zone: a centre of exactly 250 is already "medios" and one of
    // 4000 is "agudos".
    if (centro < 250)
        return QStringLiteral("graves");
    if (centro < 4000)
        return QStringLiteral("medios");
    return QStringLiteral("agudos");
}

QColor color(const QString& zona)
{
    const auto& bandas = Fichas::bandas();
    if (zona == QLatin1String("graves"))
        return bandas[0].actual();
    if (zona == QLatin1String("medios"))
        return bandas[3].actual();
    // Any other name also ends here. The names compared are the untranslated ones, so translate
    // only when drawing.
    return bandas[5].actual();
}

std::vector<Zona> zonas(const std::vector<double>& centros, const std::function<std::pair<double, double>(int)>& celda)
{
    std::vector<Zona> resultado;
    for (size_t i = 0; i < centros.size(); ++i) {
        const QString nombre = zona(centros[i]);
        const auto [x0, x1] = celda(int(i));
        // Neighbouring bands of one zone are joined by moving its right end. Centres of 125, 200
        // and 500 give two zones, the first running from the start of band 0 to the end of band 1.
        // The centres must be in order, or a zone would appear more than once.
        if (!resultado.empty() && resultado.back().nombre == nombre)
            resultado.back().x1 = x1;
        else
            resultado.push_back({nombre, x0, x1});
    }
    return resultado;
}

namespace {

QFont fuenteDelNombre()
{
    // Measuring and drawing both take the font from here; with another letter spacing the box
    // would not match the name drawn.
    QFont fuente = TextoDeGrafica::fuente(8, QFont::DemiBold);
    fuente.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return fuente;
}

// The span of the plot a zone covers, none when it is empty there.
std::optional<std::pair<double, double>> recortada(const QRectF& marco, double x0, double x1)
{
    x0 = std::max(x0, marco.left());
    x1 = std::min(x1, marco.right());
    return x0 < x1 ? std::optional(std::pair(x0, x1)) : std::nullopt;
}

// The centre of the zone's name: over its zone, moved in to stay whole at an end of the
// chart; none where a zone narrower than half its name, in a narrow chart, would run into
// its neighbour's.
std::optional<QPointF> centroDelNombre(const QRectF& marco, const QString& texto, double x0, double x1)
{
    const double mitad = QFontMetricsF(fuenteDelNombre()).horizontalAdvance(texto) / 2 + 2;
    // The check on the frame's width also keeps the limits of the clamp below in order, which it
    // requires.
    if (x1 - x0 < mitad || marco.width() < 2 * mitad)
        return std::nullopt;
    // With a frame from 0 to 300 and a half width of 22, a zone from 0 to 30 has its centre at 15,
    // and the name moves to 22.
    return QPointF(std::clamp((x0 + x1) / 2, marco.left() + mitad, marco.right() - mitad), marco.top() + 8);
}

} // namespace

void dibujarFondo(QPainter& p, const QRectF& marco, const QString& nombre, double x0, double x1)
{
    const auto tramo = recortada(marco, x0, x1);
    if (!tramo)
        return;
    QColor fondo = color(nombre);
    fondo.setAlphaF(0.045);
    p.fillRect(QRectF(tramo->first, marco.top(), tramo->second - tramo->first, marco.height()), fondo);
}

void dibujarNombre(QPainter& p, const QString& nombre, const QRectF& caja)
{
    // Only the centre of `caja` is used; the text is measured again when drawn.
    QColor tinta = color(nombre);
    tinta.setAlphaF(0.75);
    // The name lies on its zone's tint and whatever a chart fills along its top: read on the
    // zone's colour at 10 % over the canvas, which is darker than both.
    QColor bajo = color(nombre);
    bajo.setAlphaF(0.1);
    bajo = Contraste::sobre(bajo, Fichas::lienzo().actual());
    // Adjusted twice: first for the chart's usual surfaces, then for the zone's own tint.
    TextoDeGrafica::dibujar(p, Idioma::traducir(nombre).toUpper(), caja.center(), fuenteDelNombre(),
                            Contraste::legible(TextoDeGrafica::legible(tinta), {bajo}, Contraste::minimoDeTexto + 0.1));
}

void dibujarZona(QPainter& p, const QRectF& marco, const QString& nombre, double x0, double x1)
{
    dibujarFondo(p, marco, nombre, x0, x1);
    if (const auto caja = cajaDelNombre(marco, nombre, x0, x1))
        dibujarNombre(p, nombre, *caja);
}

std::optional<QRectF> cajaLibreDelNombre(const QRectF& marco, const QRectF& lienzo, const QString& nombre, double x0,
                                         double x1, const std::vector<QPolygonF>& lineas)
{
    const auto arriba = cajaDelNombre(marco, nombre, x0, x1);
    if (!arriba)
        return std::nullopt;
    // Mirrors the box to the frame's foot: its centre is 8 under the top, so in a frame 100 high
    // it goes down 84, to 8 above the bottom.
    const double bajada = marco.height() - 2 * (arriba->center().y() - marco.top());
    // Lifts the box until its lower edge is 3 above the frame. That place can be taken only where
    // `lienzo` reaches beyond `marco`.
    const double subida = arriba->center().y() - marco.top() + arriba->height() / 2 + 3;
    const std::vector<QRectF> lugares{*arriba, arriba->translated(0, bajada), arriba->translated(0, -subida)};
    return TextoDeGrafica::libreDeLineas(lugares, lienzo, lineas, {}, 1);
}

std::optional<QRectF> cajaDelNombre(const QRectF& marco, const QString& nombre, double x0, double x1)
{
    const auto tramo = recortada(marco, x0, x1);
    // Measured translated and in capitals, as it is drawn, since both change the width.
    const QString texto = Idioma::traducir(nombre).toUpper();
    const auto centro = tramo ? centroDelNombre(marco, texto, tramo->first, tramo->second) : std::nullopt;
    return centro ? std::optional(TextoDeGrafica::caja(texto, *centro, fuenteDelNombre())) : std::nullopt;
}

void dibujarPorBanda(QPainter& p, const QRectF& marco, const std::vector<double>& centros,
                     const std::function<std::pair<double, double>(int)>& celda)
{
    for (const Zona& z : zonas(centros, celda))
        dibujarZona(p, marco, z.nombre, z.x0, z.x1);
}

} // namespace ZonasDeFrecuencia

namespace TextoDeGrafica {

QFont fuente(double puntos, QFont::Weight peso)
{
    return Dibujo::fuente(puntos, peso);
}

QColor legible(const QColor& color)
{
    const QColor fondo = Fichas::lienzo().actual();
    // Contrast is worked out on the colour as seen, so a translucent one is first laid over the
    // canvas.
    const QColor opaco = color.alphaF() < 1 ? Contraste::sobre(color, fondo) : color;
    // A little over the minimum: a zone's faint tint lies under its name.
    return Contraste::legible(opaco,
                              {fondo, Fichas::panel().actual(), Fichas::region().actual(), Fichas::inset().actual(),
                               Fichas::hondo().actual()},
                              Contraste::minimoDeTexto + 0.1);
}

QRectF caja(const QString& texto, QPointF en, const QFont& fuente, Ancla ancla)
{
    const QFontMetricsF m(fuente);
    const double ancho = m.horizontalAdvance(texto);
    double x = en.x();
    if (ancla == Ancla::centro)
        x -= ancho / 2;
    else if (ancla == Ancla::fin)
        x -= ancho;
    // The anchor only acts sideways; `en` is always at half the height, as in `dibujar`.
    return {x, en.y() - m.height() / 2, ancho, m.height()};
}

std::optional<QRectF> primeraLibre(const std::vector<QRectF>& candidatas, const QRectF& marco,
                                   const std::vector<QRectF>& ocupados, double separacion)
{
    for (const QRectF& c : candidatas) {
        const bool libre = std::none_of(ocupados.begin(), ocupados.end(), [&](const QRectF& o) {
            // Boxes that just touch don't intersect: with a separation of 4 and a box ending at
            // 100, a candidate beside it may start at 104 but not at 103.
            return o.adjusted(-separacion, -separacion, separacion, separacion).intersects(c);
        });
        if (libre && marco.contains(c))
            return c;
    }
    return std::nullopt;
}

bool cruza(const QPolygonF& linea, const QRectF& caja)
{
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QPointF a = linea[i];
        // Catches segments that end inside the box, which may cross no edge, and lines of a single
        // point. The polyline is taken as open: its last point is not joined to its first.
        if (caja.contains(a))
            return true;
        if (i == 0)
            continue;
        const QPointF b = linea[i - 1];
        // A segment wholly beside the box misses it; one that spans it crosses an edge.
        if (std::max(a.x(), b.x()) < caja.left() || std::min(a.x(), b.x()) > caja.right()
            || std::max(a.y(), b.y()) < caja.top() || std::min(a.y(), b.y()) > caja.bottom())
            continue;
        const QLineF tramo(a, b);
        const QLineF lados[] = {{caja.topLeft(), caja.topRight()}, {caja.topRight(), caja.bottomRight()},
                                {caja.bottomRight(), caja.bottomLeft()}, {caja.bottomLeft(), caja.topLeft()}};
        for (const QLineF& lado : lados)
            if (tramo.intersects(lado, nullptr) == QLineF::BoundedIntersection)
                return true;
    }
    return false;
}

std::optional<QRectF> libreDeLineas(const std::vector<QRectF>& candidatas, const QRectF& marco,
                                    const std::vector<QPolygonF>& lineas, const std::vector<QRectF>& ocupados,
                                    double separacion)
{
    for (const QRectF& c : candidatas) {
        if (!marco.contains(c))
            continue;
        // The margin applies to lines and taken boxes, not to the frame, which the bare box may
        // touch.
        const QRectF holgada = c.adjusted(-separacion, -separacion, separacion, separacion);
        const bool tapada = std::any_of(ocupados.begin(), ocupados.end(), [&](const QRectF& o) { return o.intersects(holgada); });
        if (!tapada && std::none_of(lineas.begin(), lineas.end(), [&](const QPolygonF& l) { return cruza(l, holgada); }))
            return c;
    }
    return std::nullopt;
}

std::vector<QRectF> alrededor(const QRectF& caja, double paso, double alcance)
{
    std::vector<QRectF> r{caja};
    // A step of zero or less would keep the loop below from ending; written this way, the test
    // stops a NaN as well.
    if (!(paso > 0))
        return r;
    static constexpr QPointF direcciones[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // Rings of eight boxes, nearest first, so that the first free one is also among the closest. A
    // step of 4 and a reach of 10 give rings at 4 and 8, 17 boxes with the original.
    for (double d = paso; d <= alcance + 1e-9; d += paso)
        for (const QPointF& u : direcciones)
            r.push_back(caja.translated(u * d));
    return r;
}

namespace {

// The plate `placa` lays under a label's box.
QRectF cajaDeLaPlaca(const QRectF& caja)
{
    return caja.adjusted(-4, -2, 4, 2);
}

} // namespace

double oculto(const std::vector<QPolygonF>& lineas, const QRectF& caja)
{
    double largo = 0;
    for (const QPolygonF& l : lineas)
        for (qsizetype i = 1; i < l.size(); ++i) {
            // The part of the segment inside the box (Liang–Barsky).
            const QPointF a = l[i - 1], b = l[i];
            const double dx = b.x() - a.x(), dy = b.y() - a.y();
            const double p[] = {-dx, dx, -dy, dy};
            // Each side of the box is a limit p·t ≤ q on the position t along the segment. From
            // (0, 5) to (20, 5) through a box spanning 5 to 15 across and 0 to 10 down, t runs
            // from 0.25 to 0.75, which adds 10.
            const double q[] = {a.x() - caja.left(), caja.right() - a.x(), a.y() - caja.top(), caja.bottom() - a.y()};
            double t0 = 0, t1 = 1;
            bool fuera = false;
            for (int k = 0; k < 4 && !fuera; ++k) {
                // Parallel to this side: the segment is either wholly beyond it or not limited by
                // it, and dividing by zero is avoided.
                if (p[k] == 0)
                    fuera = q[k] < 0;
                else if (p[k] < 0)
                    t0 = std::max(t0, q[k] / p[k]);
                else
                    t1 = std::min(t1, q[k] / p[k]);
            }
            if (!fuera && t0 < t1)
                largo += (t1 - t0) * std::hypot(dx, dy);
        }
    return largo;
}

Colocacion colocar(const std::vector<QRectF>& candidatas, const QRectF& marco, const std::vector<QPolygonF>& lineas,
                   const std::vector<QRectF>& ocupados, double separacion)
{
    // The second value returned tells whether the label needs a plate under it; a place clear of
    // lines does not.
    if (const auto libre = libreDeLineas(candidatas, marco, lineas, ocupados, separacion))
        return {*libre, false};
    if (candidatas.empty())
        return {QRectF(), true};
    // Crossed wherever it may go: on a plate where the plate hides least of the lines, clear
    // of the taken boxes; the first place inside the frame when every place is taken.
    std::optional<QRectF> mejor;
    double menos = std::numeric_limits<double>::infinity();
    for (const QRectF& c : candidatas) {
        if (!marco.contains(c))
            continue;
        const QRectF holgada = c.adjusted(-separacion, -separacion, separacion, separacion);
        if (std::any_of(ocupados.begin(), ocupados.end(), [&](const QRectF& o) { return o.intersects(holgada); }))
            continue;
        // Measured on the plate's box, larger than the label's, since that is what covers the
        // lines. The small margin leaves ties with the earlier candidate.
        if (const double o = oculto(lineas, cajaDeLaPlaca(c)); o < menos - 1e-9) {
            menos = o;
            mejor = c;
        }
    }
    if (mejor)
        return {*mejor, true};
    const auto dentro = std::find_if(candidatas.begin(), candidatas.end(), [&](const QRectF& c) { return marco.contains(c); });
    return {dentro != candidatas.end() ? *dentro : candidatas.front(), true};
}

void placa(QPainter& p, const QRectF& caja)
{
    QPainterPath fondo;
    // Opaque, so it has to be painted after the lines and before the label.
    fondo.addRoundedRect(cajaDeLaPlaca(caja), 3, 3);
    p.fillPath(fondo, Fichas::lienzo().actual());
}

QPointF anclaDe(const QRectF& caja, Ancla ancla)
{
    // The reverse of `caja`: drawing at this point with the same anchor puts the text back in the
    // box.
    const double x = ancla == Ancla::inicio ? caja.left() : ancla == Ancla::fin ? caja.right() : caja.center().x();
    return {x, caja.center().y()};
}

namespace {

const TextosCompuestos::Compuesto* compuestoPara(const QPainter& p, const QString& texto, const QFont& fuente)
{
    // Null for a text with line breaks or a painter without a store; callers then measure and draw
    // with the font itself.
    TextosCompuestos* compuestos = texto.contains(QLatin1Char('\n')) ? nullptr : TextosCompuestos::delPintor(p);
    return compuestos ? &compuestos->compuesto(texto, fuente, p.layoutDirection()) : nullptr;
}

} // namespace

double avance(const QPainter& p, const QString& texto, const QFont& fuente)
{
    if (texto.isEmpty())
        return 0;
    const TextosCompuestos::Compuesto* compuesto = compuestoPara(p, texto, fuente);
    // Takes the width from the same source as `dibujar`, so that room reserved with it matches
    // what is drawn.
    return compuesto ? compuesto->avance : QFontMetricsF(fuente).horizontalAdvance(texto);
}

double dibujar(QPainter& p, const QString& texto, QPointF en, const QFont& fuente, const QColor& color, Ancla ancla)
{
    if (texto.isEmpty())
        return 0;
    p.setFont(fuente);
    p.setPen(color);
    const TextosCompuestos::Compuesto* compuesto = compuestoPara(p, texto, fuente);
    // Font metrics are made only for a text not kept: making them is dear on every repaint.
    std::optional<QFontMetricsF> metricas;
    const auto m = [&]() -> const QFontMetricsF& {
        if (!metricas)
            metricas.emplace(fuente);
        return *metricas;
    };
    const double ancho = compuesto ? compuesto->avance : m().horizontalAdvance(texto);
    const double x = ancla == Ancla::centro ? en.x() - ancho / 2 : ancla == Ancla::fin ? en.x() - ancho : en.x();
    // From the middle of the text to its baseline: an ascent of 9 and a descent of 3 put the
    // baseline 3 below the centre, with 6 of the font's height on either side.
    const double centrado = compuesto ? (compuesto->ascensoDeLaFuente - compuesto->descensoDeLaFuente) / 2
                                      : (m().ascent() - m().descent()) / 2;
    QPointF base(x, en.y() + centrado);
    // A caption at the edge of what it is painted on stays on it: a script drawn in a
    // fallback font (Japanese) inks taller than the box this font measures.
    if (const QPaintDevice* d = p.device(); d && p.transform().type() <= QTransform::TxScale) {
        const double escala = d->devicePixelRatioF();
        const QRectF lienzo = p.transform().inverted().mapRect(QRectF(0, 0, d->width() / escala, d->height() / escala));
        const QRectF tinta = (compuesto ? compuesto->tinta : m().tightBoundingRect(texto)).translated(base);
        // Ink taller than the canvas stays where it is, since moving it would only cut the other
        // side. The shift is vertical; x is not corrected.
        if (tinta.height() <= lienzo.height()) {
            if (tinta.bottom() > lienzo.bottom())
                base.ry() -= tinta.bottom() - lienzo.bottom();
            else if (tinta.top() < lienzo.top())
                base.ry() += lienzo.top() - tinta.top();
        }
    }
    if (compuesto)
        TextosCompuestos::dibujar(p, *compuesto, base);
    else
        p.drawText(base, texto);
    return ancho;
}

std::vector<std::optional<QRectF>> apilar(const std::vector<QRectF>& pedidos, const QRectF& marco,
                                          std::vector<QRectF> ocupados, double separacion)
{
    std::vector<std::optional<QRectF>> r;
    // Earlier requests win: each box placed is an obstacle for the following ones. `ocupados` is a
    // copy, so the caller's list doesn't grow.
    for (QRectF caja : pedidos) {
        // Each step only goes up, so the search ends at the frame's top.
        bool libre = false;
        while (caja.top() >= marco.top() - 1e-9) {
            const auto tapa = std::find_if(ocupados.begin(), ocupados.end(), [&](const QRectF& o) {
                return o.adjusted(-separacion, -separacion, separacion, separacion).intersects(caja);
            });
            if (tapa == ocupados.end()) {
                libre = marco.contains(caja);
                break;
            }
            // With a separation of 2 and an obstacle whose top is at 50, the box's foot goes to
            // 48. The loop then looks at all the obstacles again, as the new place may meet
            // another.
            caja.moveBottom(tapa->top() - separacion);
        }
        if (libre) {
            ocupados.push_back(caja);
            r.emplace_back(caja);
        } else {
            // A request without room keeps its position in the result, so that results and
            // requests match by index.
            r.emplace_back(std::nullopt);
        }
    }
    return r;
}

} // namespace EscritoDeGrafica
