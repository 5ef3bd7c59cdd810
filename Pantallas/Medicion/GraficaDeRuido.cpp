/*
 * Draws octave-band noise levels over NC reference curves and answers the pointer with the values
 * at the nearest band. On a plain raster target the axes, reference curves and stored measurements
 * are kept as an image, redrawn only when its Huella differs, and the live line and the floating
 * texts are painted over it each time; other targets get both passes directly. Both passes take
 * their scale from ncs and rango, so they line up. Texts are placed one after another and each box
 * joins the occupied ones, so the order of placement decides which text gets the free room.
 */
#include "Pantallas/Medicion/GraficaDeRuido.h"
#include "Dominio/Comun/ListaDeBandas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Pantallas/Analisis/ElegirBocina.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

// W and H are the whole canvas, w and h the plot inside it, lo and hi the levels at its bottom and
// top.
struct Geometria {
    double W, H, w, h, lo, hi;
    // Eight bands make seven steps: a canvas 424 wide has w = 350, a step of 50, and band 3 at x =
    // 180.
    double x(size_t i) const { return 30 + w * double(i) / 7; }
    // Screen y grows downwards, so lo sits at H - 30. With H = 240 and a range of 10 to 80, 45 dB
    // falls at 210 - 200 × 35 / 70 = 110.
    double y(double v) const { return (H - 30) - h * (v - lo) / (hi - lo); }
};

Geometria geometria(QSizeF t, std::pair<double, double> rango)
{
    // The margins are 30 left and 44 right, 10 above and 30 below. leer repeats the horizontal
    // ones and has to change with them.
    return {t.width(), t.height(), t.width() - 74, t.height() - 40, rango.first, rango.second};
}

QRectF bandasDe(const Geometria& g)
{
    // Half a step wider than the plot at each end, so the first and last bands get a tint as wide
    // as the others: w = 350 gives x = 5 and a width of 400.
    return QRectF(30 - g.w / 14, 10, g.w + g.w / 7, g.h);
}

std::vector<ZonasDeFrecuencia::Zona> zonasDe(const Geometria& g)
{
    return ZonasDeFrecuencia::zonas({Bandas::centros.begin(), Bandas::centros.end()}, [&](int i) {
        return std::pair(g.x(size_t(i)) - g.w / 14, g.x(size_t(i)) + g.w / 14);
    });
}

// The polyline of a measurement's levels, the missing ones at the bottom.
QPolygonF puntosDe(const Geometria& g, const std::vector<double>& niveles)
{
    QPolygonF linea;
    // NaN is tested apart because clamp would let it through and the point would have no position.
    // Levels outside the range are held at the edge of the plot.
    for (size_t i = 0; i < niveles.size() && i < 8; ++i)
        linea << QPointF(g.x(i), g.y(std::isnan(niveles[i]) ? g.lo : std::clamp(niveles[i], g.lo, g.hi)));
    return linea;
}

// The dashed reference curve of one rating.
QPolygonF curvaNC(const Geometria& g, int n)
{
    const auto c = CurvasNC::curva(n);
    QPolygonF linea;
    // No clamping is needed here, as rango already takes these curves into account.
    for (size_t i = 0; i < c.size() && i < 8; ++i)
        linea << QPointF(g.x(i), g.y(c[i]));
    return linea;
}

// Where each zone's name goes: where no line runs, else near its place on the plate that
// hides least of them. Each box joins `ocupados`.
std::vector<TextoDeGrafica::Colocacion> lugaresDeZonas(const Geometria& g, const std::vector<ZonasDeFrecuencia::Zona>& zonas,
                                                      const std::vector<QPolygonF>& lineas, std::vector<QRectF>& ocupados)
{
    const QRectF bandas = bandasDe(g), lienzo(0, 0, g.W, g.H);
    std::vector<TextoDeGrafica::Colocacion> r;
    for (const auto& z : zonas) {
        const auto arriba = ZonasDeFrecuencia::cajaDelNombre(bandas, z.nombre, z.x0, z.x1);
        // A zone whose name gets no box still adds an empty entry, which keeps the result in step
        // with `zonas`; the painter uses one index for both and skips null boxes.
        if (!arriba) {
            r.push_back({});
            continue;
        }
        TextoDeGrafica::Colocacion lugar{QRectF(), false};
        // A box that is clear of the lines is taken first and needs no plate; only without one do
        // the places around the usual position compete.
        if (const auto libre = ZonasDeFrecuencia::cajaLibreDelNombre(bandas, lienzo, z.nombre, z.x0, z.x1, lineas))
            lugar.caja = *libre;
        else
            lugar = TextoDeGrafica::colocar(TextoDeGrafica::alrededor(*arriba, 4, 24), lienzo, lineas, ocupados);
        ocupados.push_back(lugar.caja);
        r.push_back(lugar);
    }
    return r;
}

// Candidates for a text over the plot, nearest its own place first, out to every corner of
// the plot on a grid of at most 41 × 41: a short chart has its free places far from the
// middle, and rarely on a diagonal from it.
std::vector<QRectF> entodaLaGrafica(const QRectF& caja, const Geometria& g)
{
    // Twenty steps to each side, but none under 4: w = 350 gives steps of 17.5 and 41 columns, w =
    // 60 gives steps of 4 and 31 columns.
    const double pasoX = std::max(4.0, g.w / 20), pasoY = std::max(4.0, g.h / 20);
    std::vector<std::pair<double, QRectF>> r;
    for (double dy = -std::floor(g.h / pasoY) * pasoY; dy <= g.h; dy += pasoY)
        for (double dx = -std::floor(g.w / pasoX) * pasoX; dx <= g.w; dx += pasoX)
            r.emplace_back(std::hypot(dx, dy), caja.translated(dx, dy));
    // Places at the same distance keep the scan order, so the upper one and then the left one is
    // tried first.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QRectF> cajas;
    cajas.reserve(r.size());
    for (const auto& [_, c] : r)
        cajas.push_back(c);
    return cajas;
}

// The empty state's text, in the middle where no curve runs, else at the first free place
// around it.
QRectF cajaDelVacio(const QString& texto, const Geometria& g)
{
    return TextoDeGrafica::caja(texto, {g.W / 2, g.H / 2}, TextoDeGrafica::fuente(12));
}

} // namespace

// The callback is asked again at every paint and every reading, so the chart keeps no copy of the
// data apart from its cached image and that image's key.
GraficaDeRuido::GraficaDeRuido(std::function<Entrada()> entrada, QWidget* padre)
    : LienzoDeGrafica([this, entrada](QPainter& p, QSizeF t) { pintarGuardando(p, t, entrada()); },
                      [entrada](QPointF q, QSizeF t) { return leer(entrada(), q, t); }, padre)
{
}

void GraficaDeRuido::pintarGuardando(QPainter& p, QSizeF tamano, const Entrada& e)
{
    // A recorder or a printer gets the drawing itself, and so does a scaled painter.
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster || p.transform().type() > QTransform::TxTranslate) {
        pintar(p, tamano, e);
        return;
    }
    const qreal escala = p.device()->devicePixelRatioF();
    // Has to hold whatever pintarQuieto depends on; an input added there and not here would leave
    // a stale image. The translated label stands in for the language. Live levels count only
    // through the range and the set of curves, so most of their changes leave the image alone.
    Huella ahora{tamano, escala, Apariencia::compartida().version(), Fichas::texto().actual().rgba(),
                 Idioma::traducir(QStringLiteral("octava · Hz")), rango(e), ncs(e), e.con ? std::optional(e.con->dB) : std::nullopt,
                 e.sin ? std::optional(e.sin->dB) : std::nullopt};
    if (ahora != huella_) {
        // The image is sized in device pixels, 400 × 200 becoming 800 × 400 at a ratio of 2. Its
        // ratio is set before the painter opens, so drawing goes on in logical units.
        quieto_ = QImage((tamano * escala).toSize(), QImage::Format_ARGB32_Premultiplied);
        quieto_.setDevicePixelRatio(escala);
        // A new QImage has undefined contents, and the cache must let the background show through.
        quieto_.fill(Qt::transparent);
        QPainter q(&quieto_);
        q.setRenderHint(QPainter::Antialiasing);
        pintarQuieto(q, tamano, e);
        huella_ = std::move(ahora);
    }
    p.drawImage(QPointF(0, 0), quieto_);
    pintarEncima(p, tamano, e);
}

std::vector<int> GraficaDeRuido::ncs(const Entrada& e)
{
    std::vector<qint64> notas;
    if (e.con)
        notas.push_back(e.con->nc);
    if (e.sin)
        notas.push_back(e.sin->nc);
    if (e.vivo)
        notas.push_back(CurvasNC::nc(*e.vivo));
    if (notas.empty())
        return {30, 40};
    // Each rating brings the curve at or below it and the next one: 34 gives 30 and 40, 67 gives
    // 60 and 65 because of the caps. The set sorts them and merges repeats, so 34 and 38 still
    // give two curves.
    std::set<int> curvas;
    for (qint64 n : notas) {
        const qint64 d = 10 * (n / 10);
        curvas.insert(int(std::min<qint64>(d, 60)));
        curvas.insert(int(std::min<qint64>(d + 10, 65)));
    }
    return {curvas.begin(), curvas.end()};
}

std::pair<double, double> GraficaDeRuido::rango(const Entrada& e)
{
    std::vector<double> valores;
    for (const auto* r : {&e.con, &e.sin})
        if (*r)
            valores.insert(valores.end(), (*r)->dB.begin(), (*r)->dB.end());
    if (e.vivo)
        valores.insert(valores.end(), e.vivo->begin(), e.vivo->end());
    for (int n : ncs(e)) {
        const auto c = CurvasNC::curva(n);
        valores.insert(valores.end(), c.begin(), c.end());
    }
    // minmax_element needs a consistent order, which NaN breaks, so values that are not finite go
    // first.
    std::erase_if(valores, [](double v) { return !std::isfinite(v); });
    if (valores.empty())
        return {10, 80};
    const auto [m, M] = std::minmax_element(valores.begin(), valores.end());
    // The range spans at least 15 to 75 and moves in steps of 5, which keeps the axis still under
    // small live changes. Values from 22 to 71 give 15 to 75; values from 12 to 80 give 5 to 85.
    return {5 * std::floor(std::min(*m - 3, 15.0) / 5), 5 * std::ceil(std::max(*M + 3, 75.0) / 5)};
}

void GraficaDeRuido::pintar(QPainter& p, QSizeF tamano, const Entrada& e)
{
    pintarQuieto(p, tamano, e);
    pintarEncima(p, tamano, e);
}

void GraficaDeRuido::pintarQuieto(QPainter& p, QSizeF tamano, const Entrada& e)
{
    const Geometria g = geometria(tamano, rango(e));
    const QRectF plot(30, 10, g.w, g.h);
    // The zones' tints first; their names once the curves are known, where none runs.
    const QRectF bandas = bandasDe(g);
    for (const auto& z : zonasDe(g))
        ZonasDeFrecuencia::dibujarFondo(p, bandas, z.nombre, z.x0, z.x1);
    const QPen rejilla(Fichas::tinta(0.05).actual(), 1);
    const QFont nueve = TextoDeGrafica::fuente(9);
    // Lines fall on whole tens and stop 5 dB below the top, where the unit label stands: a range
    // of 15 to 75 draws 20 to 70.
    for (double v = 10 * std::ceil(g.lo / 10); v <= g.hi - 5; v += 10) {
        p.setPen(rejilla);
        p.drawLine(QPointF(30, g.y(v)), QPointF(g.W - 44, g.y(v)));
        TextoDeGrafica::dibujar(p, QString::number(qint64(v)), {14, g.y(v)}, nueve, Fichas::texto3());
    }
    for (size_t i = 0; i < Bandas::centros.size(); ++i) {
        p.setPen(rejilla);
        p.drawLine(QPointF(g.x(i), 10), QPointF(g.x(i), g.H - 30));
        TextoDeGrafica::dibujar(p, Idioma::traducir(Bandas::rotulo(int(i))), {g.x(i), g.H - 16}, nueve, Fichas::texto3());
    }
    TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("dB")), {14, 8}, nueve, Fichas::texto3());
    TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("octava · Hz")), {g.W - 44, g.H - 4},
                            TextoDeGrafica::fuente(9, QFont::DemiBold), Fichas::texto3(), TextoDeGrafica::Ancla::fin);
    p.save();
    // The clip is 60 wider at each side so that the NC labels in the right margin are not cut.
    p.setClipRect(plot.adjusted(-60, -2, 60, 2));
    for (int n : ncs(e)) {
        const auto c = CurvasNC::curva(n);
        QPen pluma(Fichas::tinta(0.25).actual(), 1);
        pluma.setDashPattern({3, 3});
        pluma.setCapStyle(Qt::FlatCap);
        pluma.setJoinStyle(Qt::MiterJoin);
        p.setPen(pluma);
        p.drawPolyline(curvaNC(g, n));
        // The label stands level with the curve's eighth point, so a shorter curve goes without
        // one.
        if (c.size() >= 8)
            TextoDeGrafica::dibujar(p, QStringLiteral("NC-%1").arg(n), {g.W - 44 + 6, g.y(c[7])}, nueve, Fichas::texto3(),
                                    TextoDeGrafica::Ancla::inicio);
    }
    const auto serie = [&](const std::vector<double>& niveles, const QColor& color) {
        const QPolygonF linea = puntosDe(g, niveles);
        p.setPen(QPen(color, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(linea);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (const QPointF& q : linea)
            p.drawEllipse(q, 2.5, 2.5);
    };
    if (e.con)
        serie(e.con->dB, Fichas::ambar());
    // Drawn after the amber series, so the green one lies on top where they meet.
    if (e.sin)
        serie(e.sin->dB, Fichas::verde());
    p.restore();
}

void GraficaDeRuido::pintarEncima(QPainter& p, QSizeF tamano, const Entrada& e)
{
    const Geometria g = geometria(tamano, rango(e));
    const QRectF plot(30, 10, g.w, g.h);
    const auto zonas = zonasDe(g);
    // The curves and their points, which the texts drawn over the plot keep clear of.
    std::vector<QPolygonF> lineas;
    std::vector<QRectF> ocupados;
    // Lines and points are noted apart: the line goes to the list of strokes to avoid, and each
    // point becomes a small square among the occupied boxes.
    const auto anotar = [&](const QPolygonF& linea, double radio) {
        lineas.push_back(linea);
        for (const QPointF& q : linea)
            ocupados.emplace_back(q.x() - radio, q.y() - radio, 2 * radio, 2 * radio);
    };
    // These curves are already in the picture by now; they are rebuilt only so that the texts can
    // avoid them.
    for (int n : ncs(e))
        lineas.push_back(curvaNC(g, n));
    if (e.con)
        anotar(puntosDe(g, e.con->dB), 2.5);
    if (e.sin)
        anotar(puntosDe(g, e.sin->dB), 2.5);
    p.save();
    p.setClipRect(plot.adjusted(-60, -2, 60, 2));
    std::optional<std::pair<QString, QPointF>> vivo;
    if (e.vivo) {
        const QColor acento = colorDeAcento();
        const QPolygonF linea = puntosDe(g, *e.vivo);
        p.setBrush(Qt::NoBrush);
        // A wide, faint stroke under the narrow one makes the live line stand out from the stored
        // ones.
        p.setPen(QPen(conOpacidad(acento, 0.25), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(linea);
        p.setPen(QPen(acento, 2));
        p.drawPolyline(linea);
        p.setPen(Qt::NoPen);
        p.setBrush(acento);
        for (const QPointF& q : linea)
            p.drawEllipse(q, 3, 3);
        anotar(linea, 3.5);
        // The label hangs 14 above the last band's point, so it needs all eight. It is only
        // prepared here and drawn once the clip is lifted and the zone names have their places.
        if (linea.size() == 8)
            vivo = std::pair(Idioma::traducir(QStringLiteral("en vivo · NC-%1")).arg(CurvasNC::nc(*e.vivo)),
                             QPointF(g.W - 48, linea[7].y() - 14));
    }
    p.restore();
    // The zone names choose first; their boxes join `ocupados`, and the texts that follow keep off
    // them.
    const auto lugares = lugaresDeZonas(g, zonas, lineas, ocupados);
    for (size_t i = 0; i < zonas.size(); ++i) {
        if (lugares[i].caja.isNull())
            continue;
        if (lugares[i].conPlaca)
            TextoDeGrafica::placa(p, lugares[i].caja);
        ZonasDeFrecuencia::dibujarNombre(p, zonas[i].nombre, lugares[i].caja);
    }
    // Each text where no curve runs, else on the plate that hides least of the curves.
    const auto rotular = [&](const QString& texto, QPointF en, const QFont& fuente, const QColor& color,
                             TextoDeGrafica::Ancla ancla, std::vector<QRectF> lugares) {
        if (texto.isEmpty())
            return;
        // An empty list means that the text has a place of its own and looks only around it.
        if (lugares.empty())
            lugares = TextoDeGrafica::alrededor(TextoDeGrafica::caja(texto, en, fuente, ancla), 6, 60);
        const auto lugar = TextoDeGrafica::colocar(lugares, plot, lineas, ocupados);
        if (lugar.conPlaca)
            TextoDeGrafica::placa(p, lugar.caja);
        // The box that was found is turned back into the anchor point the drawing call expects.
        TextoDeGrafica::dibujar(p, texto, TextoDeGrafica::anclaDe(lugar.caja, ancla), fuente, color, ancla);
        ocupados.push_back(lugar.caja);
    };
    if (vivo)
        rotular(vivo->first, vivo->second, TextoDeGrafica::fuente(10, QFont::DemiBold), Fichas::acentoTexto(),
                TextoDeGrafica::Ancla::fin, {});
    const bool hayAlgo = e.con || e.sin || e.vivo;
    // Under the zone names along the top, not on them; in a short chart, wherever the curves
    // leave it room.
    if (e.escuchando) {
        const QString texto = Idioma::traducir(*e.escuchando);
        const QFont fuente = TextoDeGrafica::fuente(12, QFont::Medium);
        const QPointF centro = hayAlgo ? QPointF(g.W / 2, 38) : QPointF(g.W / 2, g.H / 2);
        const QRectF suya = TextoDeGrafica::caja(texto, centro, fuente);
        // Too long for any free place on one line: two, broken at its last " · ", where they
        // find one together.
        const qsizetype corte = texto.lastIndexOf(QStringLiteral(" · "));
        // Only a trial: a result with a plate means that no place in the plot is free for the
        // whole line.
        const bool libre = !TextoDeGrafica::colocar(entodaLaGrafica(suya, g), plot, lineas, ocupados).conPlaca;
        std::optional<QRectF> enDos;
        QRectF arriba, abajo;
        // In the shortest charts the two lines step down by an eighth.
        for (const double puntos : {12.0, 10.5}) {
            if (libre || corte <= 0 || enDos)
                break;
            const QFont letra = TextoDeGrafica::fuente(puntos, QFont::Medium);
            arriba = TextoDeGrafica::caja(texto.left(corte), centro, letra);
            // Skips the three characters of the separator. "A · B · C" becomes "A · B" with "C"
            // below it, moved down by the height of the first line.
            abajo = TextoDeGrafica::caja(texto.mid(corte + 3), centro, letra).translated(0, arriba.height());
            const QRectF bloque = arriba.united(abajo);
            if (const auto lugar = TextoDeGrafica::colocar(entodaLaGrafica(bloque, g), plot, lineas, ocupados); !lugar.conPlaca)
                enDos = lugar.caja;
            if (enDos) {
                // Both lines move by the same offset, so they stay together as they were measured.
                const QPointF mover = enDos->topLeft() - bloque.topLeft();
                TextoDeGrafica::dibujar(p, texto.left(corte), arriba.translated(mover).center(), letra, Fichas::acentoTexto());
                TextoDeGrafica::dibujar(p, texto.mid(corte + 3), abajo.translated(mover).center(), letra, Fichas::acentoTexto());
                ocupados.push_back(*enDos);
            }
        }
        // Neither size found room, or none was needed: the text goes on one line, on a plate if it
        // must.
        if (!enDos)
            rotular(texto, suya.center(), fuente, Fichas::acentoTexto(), TextoDeGrafica::Ancla::centro, entodaLaGrafica(suya, g));
    } else if (const auto lugar = lugarDelVacio(e, tamano)) {
        if (lugar->conPlaca)
            TextoDeGrafica::placa(p, lugar->caja);
        TextoDeGrafica::dibujar(p, Idioma::traducir(e.vacio), lugar->caja.center(), TextoDeGrafica::fuente(12), Fichas::texto3());
    }
}

std::optional<TextoDeGrafica::Colocacion> GraficaDeRuido::lugarDelVacio(const Entrada& e, QSizeF tamano)
{
    // The empty text belongs only to a chart with no measurement, no live levels and no listening
    // message.
    if (e.escuchando || e.con || e.sin || e.vivo)
        return std::nullopt;
    const Geometria g = geometria(tamano, rango(e));
    std::vector<QPolygonF> lineas;
    for (int n : ncs(e))
        lineas.push_back(curvaNC(g, n));
    std::vector<QRectF> ocupados;
    // Called for what it adds to `ocupados`; the places themselves are not needed here.
    lugaresDeZonas(g, zonasDe(g), lineas, ocupados);
    // Keeps the lowest `bajoElVacio` units free of the text. With H = 240 a value of 60 cuts the
    // height from 200 to 170; up to 30 nothing changes, as the axis margin already covers it.
    const QRectF marco(30, 10, g.w, std::min(g.h, g.H - e.bajoElVacio - 10));
    return TextoDeGrafica::colocar(entodaLaGrafica(cajaDelVacio(Idioma::traducir(e.vacio), g), g), marco, lineas, ocupados);
}

std::optional<LecturaDeGrafica> GraficaDeRuido::leer(const Entrada& e, QPointF punto, QSizeF tamano)
{
    const double W = tamano.width(), w = W - 74;
    // The pointer is accepted up to 20 beyond either end of the plot, and the clamp below then
    // gives the first or last band.
    if (punto.x() < 10 || punto.x() > W - 24)
        return std::nullopt;
    // Rounds to the nearest band: on a canvas 424 wide, x = 190 gives 160 / 350 × 7 = 3.2, so band
    // 3, and the returned mark snaps to its x of 180.
    const auto i = size_t(std::clamp<long long>(std::llround((punto.x() - 30) / w * 7), 0, 7));
    QString texto = QStringLiteral("**") + Bandas::nombre(int(i)) + QStringLiteral("** · ") + ZonasDeFrecuencia::zona(Bandas::centros[i]);
    // A list shorter than the band index yields NaN instead of a read past its end.
    const auto nivel = [&](const std::vector<double>& v) { return i < v.size() ? v[i] : NAN; };
    if (e.con)
        texto += QLatin1Char('\n') + traducidoCon("con clima %.1f dB", nivel(e.con->dB));
    if (e.sin)
        texto += QLatin1Char('\n') + traducidoCon("sin clima %.1f dB", nivel(e.sin->dB));
    if (e.vivo)
        texto += QLatin1Char('\n') + traducidoCon("en vivo %.1f dB", nivel(*e.vivo));
    for (int n : ncs(e))
        texto += QLatin1Char('\n') + traducidoCon("NC-%d permite %.0f dB", n, nivel(CurvasNC::curva(n)));
    return LecturaDeGrafica{30 + w * double(i) / 7, texto};
}
