/*
 * Paints the layers of the room plan with `QPainter`, from the walls up to the handles, in screen
 * points. `pintarRecinto` is the conductor: it checks that the scene has a usable room and then
 * calls the painters of each layer from back to front, choosing them by view, tool, selection and
 * visible layers. Those painters rely on its check and use `e.recinto` directly. They share
 * `Escena`, which carries the model, the transform and the hover target found by `Blanco`, plus
 * `rotulos`, where shapes that labels must keep off are recorded as they are drawn. The grid and
 * the background image have painters of their own, and the text and dimension helpers come in
 * pairs, one drawing and one measuring the same box.
 */
#include "Pantallas/Plano/Capas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Edicion.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace Capas {

using Capa = EstudioFacade::Capa;
using Caso = Blanco::Encima::Caso;

// `guiones` comes in screen points. A pattern of {4, 4} with a width of 2 is stored as {2, 2}, so
// dashes keep their length whatever the width. With a width of 0 the division is skipped and the
// line stays solid.
QPen pluma(const QColor& color, double ancho, const QVector<qreal>& guiones, Qt::PenCapStyle remate)
{
    QPen pen(color, ancho, Qt::SolidLine, remate, Qt::MiterJoin);
    // Above Qt's default of 2, so the sharp corners of a room keep their point instead of being
    // cut flat.
    pen.setMiterLimit(10);
    if (!guiones.isEmpty() && ancho > 0) {
        // Qt measures dashes in pen widths.
        QVector<qreal> enAnchos;
        for (qreal g : guiones)
            enAnchos << g / ancho;
        pen.setDashPattern(enAnchos);
    }
    return pen;
}

QFont letra(double puntos, QFont::Weight peso)
{
    return Dibujo::fuente(puntos, peso);
}

// `drawText` takes the baseline, so the text is centred by moving it down by half the difference
// between ascent and descent: with 10 and 3 the baseline falls 3.5 below the centre. The text is
// drawn as given; callers translate it first. The painter keeps this font and pen afterwards.
void texto(QPainter& p, QPointF centro, const QString& t, const QFont& f, const QColor& color)
{
    p.setFont(f);
    p.setPen(color);
    const QFontMetricsF m(f);
    const double w = m.horizontalAdvance(t);
    p.drawText(QPointF(centro.x() - w / 2, centro.y() + (m.ascent() - m.descent()) / 2), t);
}

QRectF cajaDeTexto(QPointF centro, const QString& t, const QFont& f)
{
    const QFontMetricsF m(f);
    const double w = m.horizontalAdvance(t), h = m.ascent() + m.descent();
    const QRectF caja(centro.x() - w / 2, centro.y() - h / 2, w, h);
    // Glyphs a fallback font draws (Japanese, say) may reach past this font's ascent and
    // descent: the box holds their ink too, where `texto` puts it.
    const QRectF tinta = m.tightBoundingRect(t).translated(caja.left(), centro.y() + (m.ascent() - m.descent()) / 2);
    // Text without ink, such as a blank, has no tight rectangle and keeps the box of the font's
    // metrics.
    return tinta.isEmpty() ? caja : caja | tinta;
}

// Takes the text before translation, as `chip` does, and translates it to measure it; both must
// get the same string for the box to match what is drawn. A text 30 points wide gives a chip of 42
// by 16, with 6 points free at each side.
QRectF cajaDeChip(QPointF ancla, const QString& t, const QFont& f)
{
    // Measured, not counted: a script of wide glyphs would run off a counted chip.
    const double w = QFontMetricsF(f).horizontalAdvance(Idioma::traducir(t)) + 12;
    return {ancla.x() - w / 2, ancla.y() - 8, w, 16};
}

void chip(QPainter& p, QPointF ancla, const QString& t, const QFont& f, const QColor& color)
{
    QPainterPath caja;
    caja.addRoundedRect(cajaDeChip(ancla, t, f), 4, 4);
    p.fillPath(caja, QColor(Fichas::rotulo()));
    texto(p, ancla, Idioma::traducir(t), f, color);
}

QPainterPath piso(const Recinto& recinto, const Transformacion& t)
{
    QPainterPath camino;
    if (recinto.vertices.empty())
        return camino;
    camino.moveTo(t.enPantalla(recinto.vertices.front()));
    for (size_t i = 1; i < recinto.vertices.size(); ++i)
        camino.lineTo(t.enPantalla(recinto.vertices[i]));
    // Closing the path, rather than drawing a line back to the start, gives the first corner the
    // same mitred join as the others when the walls are stroked.
    camino.closeSubpath();
    return camino;
}

namespace {

// A dimension figure reads left to right or bottom to top, never upside down.
double anguloDeCota(QPointF d)
{
    // Turning by half a circle keeps the text on the same line but upright: a dimension drawn from
    // right to left gives 180 degrees and becomes 0, and -135 becomes 45.
    double theta = std::atan2(d.y(), d.x());
    if (theta > M_PI / 2)
        theta -= M_PI;
    else if (theta < -M_PI / 2)
        theta += M_PI;
    return theta;
}

// Counts characters instead of measuring: six of them give 48.4 points. `cota` and `cajaDeCota`
// both use it, so the box reported for a figure is the box painted.
double anchoDeCota(const QString& t)
{
    return t.size() * 6.4 + 10;
}

} // namespace

void cota(QPainter& p, QPointF a, QPointF b, const QString& t, std::optional<QColor> tono,
          std::optional<QColor> linea)
{
    // `linea` colours only the line and its ticks, `tono` colours the figure and also the line
    // when no `linea` is given; each has its own default.
    const QColor colorDeLinea = linea ? *linea : tono ? *tono : QColor(Fichas::Plano::cota());
    const QColor colorDeTexto = tono ? *tono : QColor(Fichas::texto2());
    const QPointF d = b - a;
    const double largo = std::hypot(d.x(), d.y());
    // Ends this close leave nothing readable, and the test also guards the divisions by `largo`
    // below. `cajaDeCota` uses the same limit, so it reports an empty box for what is not drawn.
    if (largo <= 2)
        return;
    // The unit vector turned a quarter and made 4 points long: each end gets a tick of 8 points
    // across the line.
    const QPointF m = QPointF(-d.y(), d.x()) / largo * 4;
    const double w = anchoDeCota(t);
    QPainterPath camino;
    // The figure sits in a gap of its line, as on a drawing; a line shorter than its
    // figure runs whole under it.
    if (largo > w + 8) {
        // The gap is as wide as the figure: on a line of 100 with a figure of 48.4 it runs 24.2 to
        // each side of the middle. The 8 points of margin in the test leave more than 4 points of
        // line at each end.
        const QPointF medio = (a + b) / 2, mitad = d / largo * (w / 2);
        camino.moveTo(a);
        camino.lineTo(medio - mitad);
        camino.moveTo(medio + mitad);
        camino.lineTo(b);
    } else {
        camino.moveTo(a);
        camino.lineTo(b);
    }
    camino.moveTo(a - m);
    camino.lineTo(a + m);
    camino.moveTo(b - m);
    camino.lineTo(b + m);
    p.strokePath(camino, pluma(colorDeLinea, 1));

    p.save();
    // Moves first and turns after, so the box and the text can be laid out around (0, 0) as if the
    // dimension were level.
    p.translate((a + b) / 2);
    p.rotate(anguloDeCota(d) * 180 / M_PI);
    QPainterPath caja;
    caja.addRoundedRect(QRectF(-w / 2, -8, w, 16), 3, 3);
    QColor fondo = Fichas::inset();
    fondo.setAlphaF(0.92);
    p.fillPath(caja, fondo);
    texto(p, QPointF(0, 0), Idioma::traducir(t), letra(10), colorDeTexto);
    p.restore();
}

QRectF cajaDeCota(QPointF a, QPointF b, const QString& t)
{
    const QPointF d = b - a;
    if (std::hypot(d.x(), d.y()) <= 2)
        return {};
    QTransform giro;
    giro.translate(((a + b) / 2).x(), ((a + b) / 2).y());
    giro.rotateRadians(anguloDeCota(d));
    const double w = anchoDeCota(t);
    // The result is the upright rectangle around the turned box: a figure of 48.4 by 16 on a
    // vertical line gives 16 by 48.4. The line and its ticks are not included.
    return giro.mapRect(QRectF(-w / 2, -8, w, 16));
}

// `pixeles` counts device pixels and `t` is in points. The image must start transparent because
// `rejillaEn` writes only the pixels of the lines.
QImage imagenDeRejilla(QSize pixeles, double dpr, const Transformacion& t, QColor fina, QColor metro)
{
    QImage imagen(pixeles, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    imagen.setDevicePixelRatio(dpr);
    rejillaEn(imagen, t, fina, metro);
    return imagen;
}

// Writes premultiplied 32-bit pixels straight into the image, so it needs the format
// `imagenDeRejilla` uses and the pixel ratio set beforehand. It does not clear the image: what was
// between the lines stays.
void rejillaEn(QImage& imagen, const Transformacion& t, QColor fina, QColor metro)
{
    const QSize pixeles = imagen.size();
    const double dpr = imagen.devicePixelRatio();
    if (!(t.escala > 0) || pixeles.isEmpty())
        return;
    const int W = pixeles.width(), H = pixeles.height();
    // From here on the scale and the origin are in device pixels; only the density test below
    // keeps using points, so it gives the same answer on any screen.
    const double escala = t.escala * dpr;
    const QPointF origen = t.origen * dpr;
    // Pixel by pixel: Qt's fills of thin full-height bars are far slower than the writes.
    // Row by row, each row written once: the metre lines over the fine ones, and a line
    // across over a line down, as drawing all the fine lines and then the metre lines would.
    struct Lineas {
        std::vector<int> x, y;
    };
    // Returns the pixel columns and rows of the lines `paso` metres apart. The 2-point limit drops
    // the 0.25 m lines below a scale of 8 points per metre, and the metre lines below 2.
    auto lineas = [&](double paso) {
        Lineas r;
        if (paso * t.escala < 2)
            return r;  // below a few points per step the lines would only grey the canvas
        // The visible range in metres. With the origin at pixel 100, 50 pixels per metre and a
        // width of 400 it runs from -2 to 6.
        const double x0 = -origen.x() / escala, x1 = (W - origen.x()) / escala;
        const double y0 = -origen.y() / escala, y1 = (H - origen.y()) / escala;
        // Each position is computed from the whole number `k`, so no rounding error builds up
        // along the canvas. Starting at the floor may give a line just outside, and the upper end
        // may round to `W`; the bounds test drops both, which the unchecked writes below depend
        // on.
        for (double k = std::floor(x0 / paso); k * paso <= x1; k += 1)
            if (const long x = std::lround(origen.x() + escala * k * paso); x >= 0 && x < W)
                r.x.push_back(int(x));
        for (double k = std::floor(y0 / paso); k * paso <= y1; k += 1)
            if (const long y = std::lround(origen.y() + escala * k * paso); y >= 0 && y < H)
                r.y.push_back(int(y));
        return r;
    };
    const Lineas finas = lineas(0.25), metros = lineas(1.0);
    const QRgb fino = qPremultiply(fina.rgba()), deMetro = qPremultiply(metro.rgba());
    std::vector<char> cruza(size_t(H), 0);  // 1: a fine line across, 2: a metre line across
    for (int y : finas.y)
        cruza[size_t(y)] = 1;
    // Must follow the fine rows: a metre row is also a fine one, and the later mark is the one
    // that counts.
    for (int y : metros.y)
        cruza[size_t(y)] = 2;
    for (int y = 0; y < H; ++y) {
        QRgb* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        // A metre row covers all its pixels, so nothing drawn down may touch it afterwards.
        // Colours are written over rather than blended, which keeps crossings of translucent lines
        // from turning darker.
        if (cruza[size_t(y)] == 2) {
            std::fill(fila, fila + W, deMetro);
            continue;
        }
        if (cruza[size_t(y)] == 1)
            std::fill(fila, fila + W, fino);
        else
            for (int x : finas.x)
                fila[x] = fino;
        // Metre columns go over both a fine row and the fine columns, so they run unbroken except
        // where a metre row crosses.
        for (int x : metros.x)
            fila[x] = deMetro;
    }
}

// A stroke in progress answers yes in whatever view; without one, a tool counts only in its own
// view, so the dimension tool gives false outside the room view.
bool siguenAlCursor(const EstudioFacade& modelo)
{
    if (modelo.trazo())
        return true;
    const Vista v = modelo.vista();
    const Herramienta h = modelo.herramienta();
    if (v == Vista::recinto)
        return h == Herramienta::abertura || h == Herramienta::cota || h == Herramienta::puntos;
    return v == Vista::diseno && (h == Herramienta::pieza || h == Herramienta::trampa || h == Herramienta::difusor);
}

void pintarRejilla(QPainter& p, const Escena& e)
{
    if (!e.modelo.capasVisibles().count(Capa::rejilla))
        return;
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // The image is made at device resolution and drawn at its size in points: a canvas of 800 by
    // 600 with a ratio of 2 gives 1600 by 1200 pixels that cover 800 by 600. The painter's origin
    // must be the canvas corner.
    p.drawImage(QPointF(0, 0), imagenDeRejilla((e.lienzo * dpr).toSize(), dpr, e.t, Fichas::Plano::rejillaFina(),
                                               Fichas::Plano::rejillaMetro()));
}

void pintarFondo(QPainter& p, const Escena& e)
{
    if (!e.proyecto || !e.proyecto->fondo || !e.fondo || e.fondo->isNull())
        return;
    const PlanoDeFondo& f = *e.proyecto->fondo;
    // `puntoA` and `puntoB` are fractions of the image, so this is their distance in image pixels,
    // and `metros` is the real distance between them. On an image 2000 wide, points at 0.1 and 0.6
    // on one level are 1000 pixels apart; 5 metres then make 0.005 metres per pixel.
    const double referencia =
        std::hypot(f.anchoImagen * (f.puntoB.x - f.puntoA.x), f.altoImagen * (f.puntoB.y - f.puntoA.y));
    // Coinciding reference points give no scale, so the image is left out.
    if (!(referencia > 0))
        return;
    const double m = f.metros / referencia;
    if (!(m > 0) || !std::isfinite(m))
        return;
    p.save();
    p.translate(e.t.origen);
    p.rotate(f.giroGrados);
    p.setOpacity(f.opacidad);
    const double w = e.t.escala * m * f.anchoImagen, h = e.t.escala * m * f.altoImagen;
    // Places the image so that `puntoA` falls on the plan's origin, which is also the point it was
    // turned around: `giroGrados` can change without moving that point.
    p.drawImage(QRectF(-w * f.puntoA.x, -h * f.puntoA.y, w, h), *e.fondo);
    p.restore();
}

void pintarMuros(QPainter& p, const Transformacion& t, const Recinto& recinto)
{
    const QPainterPath camino = piso(recinto, t);
    // Two strokes on the same outline leave a 1-point border at each side of the wall. The fill
    // goes last and covers the inner half, so the wall shows 8 points outside the outline and the
    // floor reaches its exact line.
    p.strokePath(camino, pluma(Fichas::Plano::muroBorde(), 16));
    p.strokePath(camino, pluma(Fichas::Plano::muro(), 14));
    p.fillPath(camino, QColor(Fichas::lienzo()));
}

void pintarResaltes(QPainter& p, const Escena& e, const QPainterPath& camino)
{
    const Recinto& r = *e.recinto;
    const auto& s = e.modelo.seleccion();
    using S = EstudioFacade::Seleccion::Caso;
    const auto& arrastre = e.modelo.arrastre();
    const size_t n = r.vertices.size();
    // The wall from corner `i` to the next, the last one closing on corner 0. It indexes without
    // checking, so each use below first makes sure that the index is under `n`.
    auto borde = [&](size_t i) {
        QPainterPath c;
        c.moveTo(e.t.enPantalla(r.vertices[i]));
        c.lineTo(e.t.enPantalla(r.vertices[(i + 1) % n]));
        return c;
    };

    if (e.modelo.vista() == Vista::recinto) {
        // A selected room gets the stronger tint, and hovering adds nothing to it. Hover tints
        // wait while something is dragged.
        const bool elegido = s.caso == S::resumen || s.caso == S::geometria;
        const bool encima = e.encima && e.encima->caso == Caso::piso && !arrastre;
        if (elegido || encima)
            p.fillPath(camino, acento(elegido ? 0.10 : 0.05));
    }
    if (s.caso == S::cara)
        if (const auto i = Blanco::muroDeCara(r, s.cara); i && size_t(*i) < n) {
            p.strokePath(borde(size_t(*i)), pluma(acento(0.75), 14));
            p.strokePath(borde(size_t(*i)), pluma(Fichas::acentoTexto(), 2));
        }
    if (!arrastre && e.encima && e.encima->caso == Caso::muro && e.encima->indice >= 0
        && size_t(e.encima->indice) < n) {
        p.strokePath(borde(size_t(e.encima->indice)), pluma(acento(0.55), 14));
        p.strokePath(borde(size_t(e.encima->indice)), pluma(acento(), 2));
    }
    // During a drag the room as it was stays visible as a dashed outline under the new shape, and
    // the dragged wall itself gets a heavier line.
    if (arrastre && e.modelo.recintoAntesDelArrastre()) {
        p.strokePath(piso(*e.modelo.recintoAntesDelArrastre(), e.t), pluma(Fichas::tinta(0.18), 1, {3, 4}));
        if (arrastre->caso == EstudioFacade::Arrastre::Caso::muro && arrastre->indice >= 0
            && size_t(arrastre->indice) < n)
            p.strokePath(borde(size_t(arrastre->indice)), pluma(acento(), 3));
    }
}

void pintarRecinto(QPainter& p, const Escena& e)
{
    // The checks the painters below count on: they use `e.recinto` without asking again, and fewer
    // than three corners enclose no floor.
    if (!e.recinto || e.recinto->vertices.size() < 3)
        return;
    const Recinto& r = *e.recinto;
    const auto& modelo = e.modelo;
    const auto& capas = modelo.capasVisibles();
    const Vista v = modelo.vista();
    const QPainterPath camino = piso(r, e.t);

    // The opaque floor is filled along with the walls, so it must come before the other layers;
    // with this layer off only the faint gradient marks the floor.
    if (capas.count(Capa::muros)) {
        pintarMuros(p, e.t, r);
        // Openings lie on the walls' middle lines: keeping off those keeps off them too.
        e.rotulos.trazar(camino);
    }
    const QRectF caja = camino.boundingRect();
    QLinearGradient degradado(caja.topLeft(), caja.bottomLeft());
    degradado.setColorAt(0, Fichas::tinta(0.04));
    degradado.setColorAt(1, Fichas::tinta(0.012));
    p.fillPath(camino, degradado);
    pintarResaltes(p, e, camino);

    if (v == Vista::analisis && capas.count(Capa::presionDelModo))
        pintarPresion(p, e, camino);
    if (v == Vista::diseno) {
        if (modelo.herramienta() == Herramienta::cobertura && capas.count(Capa::cobertura))
            pintarCobertura(p, e);
        if (capas.count(Capa::piezas))
            pintarPiezas(p, e);
    }
    // 7 is half the 14 points of the wall's body, so an opening covers its full thickness.
    if (capas.count(Capa::aberturas))
        pintarAberturas(p, e, 7);
    // Does not depend on the openings layer: a selected opening keeps its handles even when the
    // others are hidden.
    if (v == Vista::recinto)
        pintarAberturaElegida(p, e);
    if (capas.count(Capa::cotas)) {
        pintarCotas(p, e);
        pintarCotasMias(p, e);
    }
    if (v == Vista::recinto && modelo.herramienta() == Herramienta::cota)
        pintarCotaEnCurso(p, e);
    if ((v == Vista::recinto && modelo.seleccion().caso == EstudioFacade::Seleccion::Caso::resumen)
        || v == Vista::analisis || capas.count(Capa::reflexiones))
        pintarReflexiones(p, e);
    // The guides go first so that the loudspeakers lie over them.
    if (Blanco::bocinasVisibles(modelo)) {
        if (v == Vista::recinto && guiasDeBocinas(modelo))
            pintarGuiasDeBocinas(p, e);
        pintarBocinas(p, e);
    }
    // In the measurement view with the positions layer off neither branch runs: the chosen
    // position is drawn only in the other views.
    if (v == Vista::medicion && capas.count(Capa::posiciones))
        pintarPlan(p, e, e.proyecto->plan, camino);
    else if (v != Vista::medicion)
        pintarPosicionElegida(p, e);
    // Over the plan's zones: its points and their values stay readable.
    if (e.proyecto->trabajo == Trabajo::oficinaAbierta)
        pintarRecorrido(p, e);
    // Hover outlines and corner handles go last so that no layer covers what the pointer can take
    // hold of.
    pintarContornos(p, e);
    if (v == Vista::recinto)
        pintarTiradores(p, e);
}

// `g` is half the thickness of the wall in screen points. Windows and skylights are painted as
// glass over the wall; the other types cut a gap in it, and doors add their swing.
void pintarAberturas(QPainter& p, const Escena& e, double g)
{
    const auto& s = e.modelo.seleccion();
    for (const auto& a : e.recinto->aberturas) {
        const auto tramo = Blanco::extremos(a, *e.recinto);
        if (!tramo)
            continue;
        const QPointF A = e.t.enPantalla(tramo->first), B = e.t.enPantalla(tramo->second);
        const bool elegida = s.caso == EstudioFacade::Seleccion::Caso::abertura && s.id == a.id;
        QPainterPath linea;
        linea.moveTo(A);
        linea.lineTo(B);
        if (a.tipo == Abertura::Tipo::ventana || a.tipo == Abertura::Tipo::domo) {
            p.strokePath(linea, pluma(Fichas::Plano::vidrio(), 2 * g));
            p.strokePath(linea, elegida ? pluma(acento(), 2.4) : pluma(Fichas::Plano::vidrioLinea(), 1.6));
            continue;
        }
        // Two points wider than the wall's body, 16 for a `g` of 7, so the cut also removes the
        // border at both sides.
        p.strokePath(linea, pluma(Fichas::inset(), 2 * g + 2));
        if (elegida)
            p.strokePath(linea, pluma(acento(), 1.6));
        const double radio = std::hypot(B.x() - A.x(), B.y() - A.y());
        if (a.tipo == Abertura::Tipo::puerta && radio > 0) {
            const double desde = std::atan2(B.y() - A.y(), B.x() - A.x());
            QPainterPath arco;
            // Qt's angles grow against the clock and `atan2` on screen coordinates grows with it,
            // hence the minus sign. The arc is centred on A and starts at B: with A at (100, 100)
            // and B at (145, 100) it ends at (100, 145). `arcMoveTo` keeps a stray line from being
            // drawn to its start.
            arco.arcMoveTo(QRectF(A.x() - radio, A.y() - radio, 2 * radio, 2 * radio), -desde * 180 / M_PI);
            // Screen y grows down, so a sweep toward larger angles is negative in Qt.
            arco.arcTo(QRectF(A.x() - radio, A.y() - radio, 2 * radio, 2 * radio), -desde * 180 / M_PI, -90);
            p.strokePath(arco, pluma(Fichas::tinta(0.16), 1, {4, 4}));
        }
    }
}

void pintarAberturaElegida(QPainter& p, const Escena& e)
{
    const auto& s = e.modelo.seleccion();
    if (s.caso != EstudioFacade::Seleccion::Caso::abertura)
        return;
    for (const auto& a : e.recinto->aberturas) {
        if (a.id != s.id)
            continue;
        const auto tramo = Blanco::extremos(a, *e.recinto);
        if (!tramo)
            return;
        QPainterPath linea;
        linea.moveTo(e.t.enPantalla(tramo->first));
        linea.lineTo(e.t.enPantalla(tramo->second));
        p.strokePath(linea, pluma(acento(0.45), 18));
        const auto& arrastre = e.modelo.arrastre();
        for (bool inicio : {true, false}) {
            const QPointF c = e.t.enPantalla(inicio ? tramo->first : tramo->second);
            // The hover is compared as a whole value, so the target must be built as `queHay`
            // builds it, with the index left at 0. The drag is tested too, so the handle stays
            // filled while it is being pulled.
            const bool activo =
                (e.encima && *e.encima == Blanco::Encima::conId(Caso::extremo, a.id, inicio))
                || (arrastre && arrastre->caso == EstudioFacade::Arrastre::Caso::extremo && arrastre->id == a.id
                    && arrastre->inicio == inicio);
            QPainterPath tirador;
            tirador.addRoundedRect(QRectF(c.x() - 5, c.y() - 5, 10, 10), 2, 2);
            p.fillPath(tirador, activo ? acento() : QColor(Qt::white));
            p.strokePath(tirador, pluma(acento(), 1.5));
        }
        return;
    }
}

void pintarContornos(QPainter& p, const Escena& e)
{
    const auto& modelo = e.modelo;
    // While something is being dragged the hover outline would only compete with it, so nothing is
    // drawn.
    if (modelo.arrastre() || modelo.posicionArrastrada() || !e.encima)
        return;
    const Recinto& r = *e.recinto;
    const Blanco::Encima& en = *e.encima;
    auto tramo = [&](const Blanco::Extremos& x, const QPen& pen) {
        QPainterPath c;
        c.moveTo(e.t.enPantalla(x.first));
        c.lineTo(e.t.enPantalla(x.second));
        p.strokePath(c, pen);
    };
    switch (en.caso) {
    case Caso::posicion:
        // For a position the target's `indice` holds its number, as `posicionBajo` returns it, so
        // it is searched for and not used as an index.
        for (const auto& pos : e.proyecto->plan.posiciones)
            if (pos.numero == en.indice) {
                p.setPen(pluma(acento(0.5), 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(e.t.enPantalla(QPointF(pos.x, pos.y)), 19, 19);
                break;
            }
        break;
    case Caso::abertura:
        for (const auto& a : r.aberturas)
            if (a.id == en.id) {
                if (const auto x = Blanco::extremos(a, r))
                    tramo(*x, pluma(acento(0.35), 18));
                break;
            }
        break;
    case Caso::pieza:
        if (const auto version = modelo.versionActiva())
            for (const auto& pieza : version->piezas)
                if (pieza.id == en.id) {
                    if (!pieza.centro) {
                        if (const auto x = Blanco::extremosDePieza(pieza, r))
                            tramo(*x, pluma(acento(0.35), 16));
                    } else {
                        // The piece's size on screen plus 3 points at each side: 0.6 m at 50
                        // points per metre gives 36.
                        const double w = e.t.escala * pieza.ancho + 6, h = e.t.escala * pieza.alto + 6;
                        const QPointF c = e.t.enPantalla(*pieza.centro);
                        QPainterPath caja;
                        caja.addRoundedRect(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), 4, 4);
                        p.strokePath(caja, pluma(acento(0.6), 1.5));
                    }
                    break;
                }
        break;
    default:
        break;
    }
    // With the points tool, a plus sign on the hovered wall shows where the new corner would go.
    // `puntoDeCorte` keeps it 5 cm from the ends, so it can stand a little away from the cursor,
    // and a wall too short to cut gets no sign.
    if (modelo.vista() == Vista::recinto && modelo.herramienta() == Herramienta::puntos
        && en.caso == Caso::muro && modelo.cursor())
        if (const auto q = Blanco::puntoDeCorte(int(en.indice), *modelo.cursor(), r)) {
            const QPointF c = e.t.enPantalla(*q);
            p.setPen(pluma(Fichas::acentoTexto(), 1.2));
            p.setBrush(acento());
            p.drawEllipse(c, 7, 7);
            QPainterPath mas;
            mas.moveTo(c.x() - 3.5, c.y());
            mas.lineTo(c.x() + 3.5, c.y());
            mas.moveTo(c.x(), c.y() - 3.5);
            mas.lineTo(c.x(), c.y() + 3.5);
            p.strokePath(mas, pluma(Qt::white, 1.6, {}, Qt::RoundCap));
        }
}

void pintarTiradores(QPainter& p, const Escena& e)
{
    const auto& arrastre = e.modelo.arrastre();
    const auto& s = e.modelo.seleccion();
    for (size_t i = 0; i < e.recinto->vertices.size(); ++i) {
        const QPointF c = e.t.enPantalla(e.recinto->vertices[i]);
        const bool arrastrado = arrastre && arrastre->caso == EstudioFacade::Arrastre::Caso::vertice
                                && arrastre->indice == qint64(i);
        // Hovered or selected corners grow from 8 to 10 points and get a halo. A dragged one grows
        // too but goes without the halo and is filled with the accent colour instead.
        const bool marcado = (e.encima && *e.encima == Blanco::Encima::de(Caso::vertice, qint64(i)))
                             || (s.caso == EstudioFacade::Seleccion::Caso::vertice && s.indice == int(i));
        if (marcado && !arrastrado) {
            p.setPen(Qt::NoPen);
            p.setBrush(acento(0.18));
            p.drawEllipse(c, 11, 11);
        }
        const double lado = marcado || arrastrado ? 10 : 8;
        QPainterPath tirador;
        tirador.addRoundedRect(QRectF(c.x() - lado / 2, c.y() - lado / 2, lado, lado), 1.5, 1.5);
        p.fillPath(tirador, arrastrado ? acento() : QColor(Fichas::Plano::tirador()));
        p.strokePath(tirador, pluma(arrastrado || marcado ? acento() : QColor(Fichas::Plano::tiradorBorde()), 1.4));
        // A handle is for grabbing: no label lies on it.
        QPainterPath alcance;
        alcance.addRect(QRectF(c.x() - 8, c.y() - 8, 16, 16));
        e.rotulos.trazar(alcance);
    }
}

} // namespace Capas
