/*
 * Draws the room's plan on paper: outline, openings, pieces, speakers, listening point and
 * dimensions, in that order, so later items lie over earlier ones. Wall faces are first paired
 * with the edges of the floor polygon, and openings, wall pieces and dimension anchors are all
 * located through that list. Positions are worked out in metres and mapped by one shared
 * `Transformacion`, while clearances, pen widths and label sizes are in points. Labels come last
 * because each must avoid the walls, the dimension lines and the labels placed before it.
 */
#include "Pantallas/Informe/PlanoDePapel.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Transformacion.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The start and end follow the order of the vertices; distances along a wall are measured from
// `desde`.
struct Muro {
    QString cara;
    Punto desde;
    Punto hasta;
};

// The k-th wall face belongs to the edge from vertex k to vertex k + 1 (wrapping).
std::vector<Muro> muros(const Recinto& recinto)
{
    // Faces that are not walls are skipped without using up an edge. With four vertices, the
    // fourth wall joins vertex 3 to vertex 0. Wall faces beyond the number of vertices are left
    // out, so the list is never longer than the polygon.
    std::vector<Muro> resultado;
    const std::size_t n = recinto.vertices.size();
    if (n < 2)
        return resultado;
    std::size_t k = 0;
    for (const Cara& cara : recinto.caras) {
        if (cara.tipo != Cara::Tipo::muro)
            continue;
        if (k >= n)
            break;
        resultado.push_back({cara.id, recinto.vertices[k], recinto.vertices[(k + 1) % n]});
        ++k;
    }
    return resultado;
}

// The pointer refers into `lista` and holds only while that vector is unchanged. Null means that
// no wall has that face.
const Muro* muroDeCara(const std::vector<Muro>& lista, const QString& cara)
{
    for (const Muro& m : lista)
        if (m.cara == cara)
            return &m;
    return nullptr;
}

// Finds where an anchor stands in the room, in metres, or nothing when what it refers to does not
// exist. The first four kinds are tested in turn; what is left resolves to the listening point,
// which may itself be absent.
std::optional<Punto> punto(const Cota::Ancla& ancla, const Recinto& recinto, const std::vector<Muro>& lista)
{
    if (const auto* libre = std::get_if<Cota::Ancla::Libre>(&ancla.caso))
        return libre->punto;
    if (const auto* vertice = std::get_if<Cota::Ancla::Vertice>(&ancla.caso)) {
        if (vertice->indice < 0 || vertice->indice >= qint64(recinto.vertices.size()))
            return std::nullopt;
        return recinto.vertices[std::size_t(vertice->indice)];
    }
    if (const auto* deAbertura = std::get_if<Cota::Ancla::DeAbertura>(&ancla.caso)) {
        const auto abertura = std::find_if(recinto.aberturas.begin(), recinto.aberturas.end(),
                                           [&](const Abertura& a) { return a.id == deAbertura->id; });
        if (abertura == recinto.aberturas.end())
            return std::nullopt;
        const Muro* muro = muroDeCara(lista, abertura->cara);
        if (!muro)
            return std::nullopt;
        // The opening's distance is turned into a point on its wall. On a wall from (0,0) to
        // (4,0), an opening 1 m from the corner and 0.9 m wide gives (1,0) for its start and
        // (1.9,0) for its end. A wall without length has no direction, hence the check.
        const double dx = muro->hasta.x - muro->desde.x, dy = muro->hasta.y - muro->desde.y;
        const double largo = std::hypot(dx, dy);
        if (largo == 0)
            return std::nullopt;
        const double s = deAbertura->inicio ? abertura->aLaEsquina : abertura->aLaEsquina + abertura->ancho;
        return Punto{muro->desde.x + dx * s / largo, muro->desde.y + dy * s / largo};
    }
    if (const auto* deBocina = std::get_if<Cota::Ancla::DeBocina>(&ancla.caso)) {
        for (const Bocina& b : recinto.bocinas)
            if (b.letra == deBocina->letra)
                return Punto{b.x, b.y};
        return std::nullopt;
    }
    return recinto.escucha;
}

// Anchors that do not resolve are dropped, and their neighbours become consecutive: if the middle
// one of three is missing, a single line joins the first and the third.
std::vector<Punto> resueltos(const Cota& cota, const Recinto& recinto, const std::vector<Muro>& lista)
{
    std::vector<Punto> resultado;
    for (const Cota::Ancla& ancla : cota.puntos)
        if (const std::optional<Punto> p = punto(ancla, recinto, lista))
            resultado.push_back(*p);
    return resultado;
}

bool finito(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QFont fuenteDeCota()
{
    return Fichas::Tipo::estilo(8);
}

// Room left between a label and what it must not touch, in points.
constexpr double holguraDeMuro = 3.5;   // a wall with a 6-pt piece on it
constexpr double holguraDeLinea = 1.5;  // a dimension line or its ticks
constexpr double holguraDeRotulo = 1;   // another label

// A line that labels must avoid, in page points, with the clearance it asks for.
struct Tramo {
    QPointF a, b;
    double holgura;
};

double distancia(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double largo2 = QPointF::dotProduct(ab, ab);
    // The foot of the perpendicular, held within the segment so that beyond an end the distance is
    // to that end. A segment of zero length is treated as its point `a`.
    const double t = largo2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / largo2, 0.0, 1.0) : 0.0;
    const QPointF cerca = a + t * ab;
    return std::hypot(p.x() - cerca.x(), p.y() - cerca.y());
}

double distancia(QPointF p, const QRectF& caja)
{
    // Zero on an axis where the point lies within the box, so a point inside it is at distance 0.
    const double dx = std::max({caja.left() - p.x(), 0.0, p.x() - caja.right()});
    const double dy = std::max({caja.top() - p.y(), 0.0, p.y() - caja.bottom()});
    return std::hypot(dx, dy);
}

// 0 when the segment meets the box.
double distancia(const Tramo& tramo, const QRectF& caja)
{
    if (caja.contains(tramo.a) || caja.contains(tramo.b))
        return 0;
    const QPointF esquinas[] = {caja.topLeft(), caja.topRight(), caja.bottomRight(), caja.bottomLeft()};
    const QLineF linea(tramo.a, tramo.b);
    // When segment and box do not meet, the shortest distance involves an end of the segment or a
    // corner of the box, so comparing those six distances is enough.
    double menor = std::min(distancia(tramo.a, caja), distancia(tramo.b, caja));
    for (int i = 0; i < 4; ++i) {
        // Catches a segment that crosses the box with both ends outside, which the first test
        // misses.
        if (linea.intersects(QLineF(esquinas[i], esquinas[(i + 1) % 4])) == QLineF::BoundedIntersection)
            return 0;
        menor = std::min(menor, distancia(esquinas[i], tramo.a, tramo.b));
    }
    return menor;
}

// Where a dimension label goes: beside the middle of its line on the side of `normal`,
// its near edge clear of the line, and, when that spot is taken by a wall, a piece,
// another line or an earlier label, the other side or a step further out.
QRectF lugarDelRotulo(QSizeF tamano, QPointF medio, QPointF normal, const std::vector<Tramo>& tramos,
                      const std::vector<QRectF>& rotulos)
{
    // How far the label reaches from its centre along the normal: half its height beside a
    // horizontal line, half its width beside a vertical one. `normal` must have length 1.
    const double apoyo = std::abs(normal.x()) * tamano.width() / 2 + std::abs(normal.y()) * tamano.height() / 2;
    // A 30 by 10 label beside a horizontal line reaches 5, so the minimum of 10.4 applies; beside
    // a vertical line it reaches 15 and its centre goes 19.5 points away.
    const double base = std::max(10.4, holguraDeMuro + 1 + apoyo);
    const auto caja = [&](double lado, int paso) {
        const QPointF centro = medio + normal * lado * (base + paso * (tamano.height() + 2));
        return QRectF(centro - QPointF(tamano.width(), tamano.height()) / 2, tamano);
    };
    const auto libre = [&](const QRectF& c) {
        for (const Tramo& t : tramos)
            if (distancia(t, c) < t.holgura)
                return false;
        for (const QRectF& r : rotulos)
            if (r.adjusted(-holguraDeRotulo, -holguraDeRotulo, holguraDeRotulo, holguraDeRotulo).intersects(c))
                return false;
        return true;
    };
    // Both sides are tried at each distance before moving out, so the label stays as near its line
    // as it can. Each step adds the label's height plus 2 points.
    for (int paso = 0; paso < 4; ++paso)
        for (const double lado : {1.0, -1.0})
            if (const QRectF c = caja(lado, paso); libre(c))
                return c;
    // With all eight places taken the first is used anyway: a label may overlap something but is
    // not dropped.
    return caja(1, 0);
}

// Where each opening stands along its wall, in metres from the wall's start, clamped to it.
struct Hueco {
    double desde = 0, hasta = 0;
    const Abertura* abertura = nullptr;
};

// One list per wall, in the order of `lista`, sorted by where each gap starts. The gaps point into
// `recinto.aberturas`, so the room must outlive them and stay unchanged.
std::vector<std::vector<Hueco>> huecosPorMuro(const Recinto& recinto, const std::vector<Muro>& lista)
{
    std::vector<std::vector<Hueco>> huecos(lista.size());
    for (std::size_t k = 0; k < lista.size(); ++k) {
        const double largo = std::hypot(lista[k].hasta.x - lista[k].desde.x, lista[k].hasta.y - lista[k].desde.y);
        for (const Abertura& a : recinto.aberturas) {
            if (a.cara != lista[k].cara || !std::isfinite(a.aLaEsquina) || !std::isfinite(a.ancho))
                continue;
            // On a 4 m wall an opening at 3.5 m and 1 m wide becomes a gap from 3.5 to 4. One
            // lying wholly beyond the wall shrinks to nothing and is left out below.
            const double desde = std::clamp(a.aLaEsquina, 0.0, largo), hasta = std::clamp(a.aLaEsquina + a.ancho, 0.0, largo);
            if (hasta > desde)
                huecos[k].push_back({desde, hasta, &a});
        }
        std::sort(huecos[k].begin(), huecos[k].end(), [](const Hueco& x, const Hueco& y) { return x.desde < y.desde; });
    }
    return huecos;
}

// The point `s` metres from the wall's start. A wall without length gives its start, which avoids
// dividing by zero.
Punto alLargo(const Muro& muro, double s)
{
    const double largo = std::hypot(muro.hasta.x - muro.desde.x, muro.hasta.y - muro.desde.y);
    const double f = largo > 0 ? s / largo : 0;
    return {muro.desde.x + (muro.hasta.x - muro.desde.x) * f, muro.desde.y + (muro.hasta.y - muro.desde.y) * f};
}

// The outline with a gap wherever an opening stands, as the screen draws it: one path
// that starts after the first gap so every corner keeps its join.
QPainterPath contorno(const Recinto& recinto, const std::vector<Muro>& lista, const Transformacion& t)
{
    const std::size_t n = recinto.vertices.size();
    const std::vector<std::vector<Hueco>> huecos = huecosPorMuro(recinto, lista);
    // Looks for the first wall with a gap. If there is none, the floor is one closed polygon,
    // which also covers a room without walls.
    std::size_t primero = 0;
    while (primero < huecos.size() && huecos[primero].empty())
        ++primero;
    QPainterPath camino;
    if (primero == huecos.size()) {
        QPolygonF piso;
        for (const Punto& v : recinto.vertices)
            piso << t.enPantalla(v);
        camino.addPolygon(piso);
        camino.closeSubpath();
        return camino;
    }
    camino.moveTo(t.enPantalla(alLargo(lista[primero], huecos[primero].front().hasta)));
    // If only wall 1 of four has a gap, the path starts at the gap's end, follows walls 2, 3 and
    // 0, and returns along wall 1 to the gap's start.
    for (std::size_t paso = 0; paso <= n; ++paso) {
        const std::size_t k = (primero + paso) % n;
        const std::vector<Hueco> sinHuecos;
        // There can be fewer walls than vertices; an edge without a wall face is drawn whole.
        const std::vector<Hueco>& aqui = k < huecos.size() ? huecos[k] : sinHuecos;
        // The first wall is walked twice: after its first gap at the start, up to it at the end.
        if (paso == n) {
            // `aqui` is the wall found above, so it has at least one gap and `front` is valid.
            camino.lineTo(t.enPantalla(alLargo(lista[k], aqui.front().desde)));
            break;
        }
        // The first gap of the starting wall is skipped because the path already began at its end.
        for (std::size_t h = paso == 0 ? 1 : 0; h < aqui.size(); ++h) {
            camino.lineTo(t.enPantalla(alLargo(lista[k], aqui[h].desde)));
            camino.moveTo(t.enPantalla(alLargo(lista[k], aqui[h].hasta)));
        }
        camino.lineTo(t.enPantalla(recinto.vertices[(k + 1) % n]));
    }
    return camino;
}

// In each gap: a window or skylight its glass line, a door its swing, as on screen.
void pintarAberturas(QPainter& pintor, const Recinto& recinto, const std::vector<Muro>& lista, const Transformacion& t)
{
    const std::vector<std::vector<Hueco>> huecos = huecosPorMuro(recinto, lista);
    for (std::size_t k = 0; k < huecos.size(); ++k)
        for (const Hueco& h : huecos[k]) {
            const QPointF a = t.enPantalla(alLargo(lista[k], h.desde)), b = t.enPantalla(alLargo(lista[k], h.hasta));
            if (!finito(a) || !finito(b))
                continue;
            const Abertura::Tipo tipo = h.abertura->tipo;
            if (tipo == Abertura::Tipo::ventana || tipo == Abertura::Tipo::domo) {
                QPainterPath vidrio(a);
                vidrio.lineTo(b);
                pintor.strokePath(vidrio, QPen(Fichas::Papel::tinta2(), 1, Qt::SolidLine, Qt::FlatCap));
                continue;
            }
            // The door's leaf is as long as its gap, which gives the radius of the swing around
            // `a`.
            const double radio = QLineF(a, b).length();
            if (tipo != Abertura::Tipo::puerta || !(radio > 0))
                continue;
            // The angle from hinge to far end in page coordinates. It is negated for Qt, whose
            // angles grow counter-clockwise: with the hinge at (0,0) and the end at (10,0), the
            // arc runs from (10,0) to (0,10).
            const double desde = std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / M_PI;
            const QRectF caja(a.x() - radio, a.y() - radio, 2 * radio, 2 * radio);
            QPainterPath arco;
            arco.arcMoveTo(caja, -desde);
            // y grows down on the page, so a sweep toward larger angles is negative in Qt.
            arco.arcTo(caja, -desde, -90);
            pintor.strokePath(arco, QPen(Fichas::Papel::tinta2(), 0.8, Qt::DashLine, Qt::FlatCap));
        }
}

} // namespace

void PlanoDePapel::dibujar(QPainter& pintor, QSizeF tamano) const
{
    // Everything below uses this one mapping, so all the parts of the plan line up.
    const Transformacion t(recinto, tamano, margen);
    const QColor marca = Fichas::Papel::marca();
    const std::vector<Muro> lista = muros(recinto);

    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);

    if (!recinto.vertices.empty()) {
        // Flat caps end the wall exactly at the edge of a gap; any other cap would reach into the
        // opening.
        QPen muro(Fichas::Papel::tinta(), 3);
        muro.setCapStyle(Qt::FlatCap);
        muro.setJoinStyle(Qt::MiterJoin);
        pintor.strokePath(contorno(recinto, lista, t), muro);
    }
    pintarAberturas(pintor, recinto, lista, t);

    for (const Pieza& pieza : piezas) {
        // A piece with a centre is drawn as a dashed rectangle around it; one without is a thick
        // stroke along its wall.
        if (pieza.centro) {
            const QPointF a = t.enPantalla(Punto{pieza.centro->x - pieza.ancho / 2, pieza.centro->y - pieza.alto / 2});
            const QPointF b = t.enPantalla(Punto{pieza.centro->x + pieza.ancho / 2, pieza.centro->y + pieza.alto / 2});
            if (!finito(a) || !finito(b))
                continue;
            QPen pluma(marca, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pluma.setMiterLimit(10);
            pluma.setDashPattern({3, 2});  // in units of the 1-pt width
            pintor.setPen(pluma);
            pintor.setBrush(Qt::NoBrush);
            // The mapped corners may come in any order, and normalizing gives the rectangle a
            // positive width and height.
            pintor.drawRect(QRectF(a, b).normalized());
            continue;
        }
        const Muro* muro = muroDeCara(lista, pieza.cara);
        if (!muro)
            continue;
        // The unit vector along the wall turns `posicion` and `ancho`, both in metres from the
        // wall's start, into the ends of the stroke.
        const double dx = muro->hasta.x - muro->desde.x, dy = muro->hasta.y - muro->desde.y;
        const double largo = std::hypot(dx, dy);
        if (!(largo > 0))
            continue;
        const double ux = dx / largo, uy = dy / largo;
        const QPointF a = t.enPantalla(Punto{muro->desde.x + ux * pieza.posicion, muro->desde.y + uy * pieza.posicion});
        const double fin = pieza.posicion + pieza.ancho;
        const QPointF b = t.enPantalla(Punto{muro->desde.x + ux * fin, muro->desde.y + uy * fin});
        if (!finito(a) || !finito(b))
            continue;
        QPainterPath tramo(a);
        tramo.lineTo(b);
        pintor.strokePath(tramo, QPen(pieza.tipo == Pieza::Tipo::trampa ? colorDeTrampa : marca, 6));
    }

    for (const Bocina& bocina : recinto.bocinas) {
        const QPointF p = t.enPantalla(Punto{bocina.x, bocina.y});
        if (!finito(p))
            continue;
        QPainterPath caja;
        caja.addRoundedRect(QRectF(p.x() - 7, p.y() - 5, 14, 10), 2, 2);
        pintor.fillPath(caja, Fichas::Papel::tinta2());
    }

    if (recinto.escucha) {
        const QPointF p = t.enPantalla(*recinto.escucha);
        if (finito(p)) {
            pintor.setPen(QPen(marca, 1.4));
            pintor.setBrush(Qt::NoBrush);
            pintor.drawEllipse(p, 6, 6);
        }
    }

    // Dimension lines first, then their labels, each kept clear of walls, pieces, lines
    // and the labels already placed.
    struct Segmento {
        // The ends of a dimension line and `n`, the offset from an end to the tip of its tick.
        QPointF a, b, n;
    };
    std::vector<Segmento> segmentos;
    for (const Cota& cota : recinto.cotas) {
        const std::vector<Punto> puntos = resueltos(cota, recinto, lista);
        for (std::size_t i = 1; i < puntos.size(); ++i) {
            const QPointF a = t.enPantalla(puntos[i - 1]), b = t.enPantalla(puntos[i]);
            const double d = QLineF(a, b).length();
            // Lines of 2 points or less are not drawn. The test also keeps the division below away
            // from zero and from values that are not finite.
            if (!std::isfinite(d) || d <= 2)
                continue;
            // The perpendicular of the line scaled to 4 points: from (0,0) to (100,0) it is (0,4),
            // and each tick is 8 points long in all.
            segmentos.push_back({a, b, QPointF(-(b.y() - a.y()), b.x() - a.x()) / d * 4});
        }
    }
    // Gathers what labels must avoid. Walls go in whole, gaps included, and every dimension line
    // must be in the list before the first label is placed.
    std::vector<Tramo> tramos;
    for (std::size_t i = 0; i < recinto.vertices.size(); ++i)
        tramos.push_back({t.enPantalla(recinto.vertices[i]),
                          t.enPantalla(recinto.vertices[(i + 1) % recinto.vertices.size()]), holguraDeMuro});
    for (const Segmento& s : segmentos) {
        QPainterPath linea(s.a);
        linea.lineTo(s.b);
        linea.moveTo(s.a - s.n);
        linea.lineTo(s.a + s.n);
        linea.moveTo(s.b - s.n);
        linea.lineTo(s.b + s.n);
        pintor.strokePath(linea, QPen(Fichas::Papel::tinta2(), 0.8));
        tramos.push_back({s.a, s.b, holguraDeLinea});
        tramos.push_back({s.a - s.n, s.a + s.n, holguraDeLinea});
        tramos.push_back({s.b - s.n, s.b + s.n, holguraDeLinea});
    }

    const QFont fuente = fuenteDeCota();
    // Measured for the device being drawn on, so that the boxes fit the text as it comes out
    // there; without a device the default metrics serve.
    const QFontMetricsF medidas = pintor.device() ? QFontMetricsF(fuente, pintor.device()) : QFontMetricsF(fuente);
    pintor.setFont(fuente);
    pintor.setPen(Fichas::Papel::tinta2());
    std::vector<QRectF> rotulos;
    for (const Segmento& s : segmentos) {
        // The length is taken back from the page: 160 points at a scale of 40 points per metre
        // read as 4 m. What is written therefore matches the line drawn.
        const QString texto = Idioma::traducir(Formato::m(QLineF(s.a, s.b).length() / t.escala, 2));
        const QSizeF tamanoDelTexto(medidas.horizontalAdvance(texto), medidas.height());
        // `n` is 4 points long and dividing by 4 gives the unit normal that `lugarDelRotulo`
        // needs.
        const QRectF caja = lugarDelRotulo(tamanoDelTexto, (s.a + s.b) / 2, s.n / 4, tramos, rotulos);
        pintor.drawText(caja, Qt::AlignCenter | Qt::TextSingleLine, texto);
        // Earlier labels keep their place, so the order of the dimensions decides which one has to
        // move.
        rotulos.push_back(caja);
    }
    pintor.restore();
}
