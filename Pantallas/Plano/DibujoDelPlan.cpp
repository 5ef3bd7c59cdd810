// The measurement plan over the room, the progress ring of a position, the pressure of a
// room mode and the coverage of the walls.

#include "Pantallas/Plano/Capas.h"
#include "Pantallas/Plano/ZonaPermitida.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Modos.h"
#include "Dominio/Acustica/Posiciones.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Limites.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Capas {

namespace {

struct Caja {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

Caja cajaDe(const std::vector<Punto>& v)
{
    Caja c;
    if (v.empty())
        return c;
    c = {v[0].x, v[0].x, v[0].y, v[0].y};
    for (const auto& q : v) {
        c.minX = std::min(c.minX, q.x);
        c.maxX = std::max(c.maxX, q.x);
        c.minY = std::min(c.minY, q.y);
        c.maxY = std::max(c.maxY, q.y);
    }
    return c;
}

// `arriba` painted over `abajo` (source over).
QColor encima(const QColor& abajo, const QColor& arriba)
{
    const double a = arriba.alphaF(), b = abajo.alphaF() * (1 - a), alfa = a + b;
    if (!(alfa > 0))
        return Qt::transparent;
    const auto canal = [&](double deArriba, double deAbajo) { return (deArriba * a + deAbajo * b) / alfa; };
    return QColor::fromRgbF(float(canal(arriba.redF(), abajo.redF())), float(canal(arriba.greenF(), abajo.greenF())),
                            float(canal(arriba.blueF(), abajo.blueF())), float(alfa));
}

// Rising diagonals 1.5 points wide, 8 points apart, as a tile for a brush: stroking a few
// hundred lines through the floor as a clip path took most of a frame.
QBrush rayado(const QColor& color, double dpr)
{
    constexpr double paso = 8;
    const int lado = std::max(1, int(std::lround(paso * dpr)));
    QImage tesela(lado, lado, QImage::Format_ARGB32_Premultiplied);
    tesela.setDevicePixelRatio(lado / paso);
    tesela.fill(Qt::transparent);
    QPainter q(&tesela);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Capas::pluma(color, 1.5));
    for (double x : {-paso, 0.0, paso})
        q.drawLine(QPointF(x, paso), QPointF(x + paso, 0));
    q.end();
    return QBrush(tesela);
}

QPainterPath linea(QPointF a, QPointF b)
{
    QPainterPath c;
    c.moveTo(a);
    c.lineTo(b);
    return c;
}

// `camino` without what lies inside any of the circles around `centros`: the plan's lines
// stop at a position's disc instead of running hidden under it.
QPainterPath fueraDe(const QPainterPath& camino, const std::vector<QPointF>& centros, double radio)
{
    QPainterPath r;
    for (const QPolygonF& parte : camino.toSubpathPolygons()) {
        bool seguido = false;
        for (qsizetype i = 0; i + 1 < parte.size(); ++i) {
            const QPointF a = parte[i], d = parte[i + 1] - a;
            const double dd = QPointF::dotProduct(d, d);
            std::vector<std::pair<double, double>> fuera;
            for (const QPointF& c : centros) {
                if (!(dd > 0))
                    break;
                // |a + t d - c| = radio
                const QPointF f = a - c;
                const double b = QPointF::dotProduct(f, d), k = QPointF::dotProduct(f, f) - radio * radio;
                const double disc = b * b - dd * k;
                if (disc <= 0)
                    continue;
                const double t0 = std::max(0.0, (-b - std::sqrt(disc)) / dd), t1 = std::min(1.0, (-b + std::sqrt(disc)) / dd);
                if (t0 < t1)
                    fuera.emplace_back(t0, t1);
            }
            std::sort(fuera.begin(), fuera.end());
            double desde = 0;
            // Pieces that meet stay one subpath, so a dash pattern runs on across them.
            const auto tramo = [&](double t0, double t1) {
                if (t1 <= t0)
                    return;
                if (!seguido || r.currentPosition() != a + d * t0)
                    r.moveTo(a + d * t0);
                r.lineTo(a + d * t1);
                seguido = true;
            };
            for (const auto& [t0, t1] : fuera) {
                tramo(desde, t0);
                seguido = false;
                desde = std::max(desde, t1);
            }
            tramo(desde, 1);
        }
    }
    return r;
}

// A place a caption may take: on `ancla`, or moved up to `alcance` points, inside `dentro`.
struct Sitio {
    QPointF ancla;
    QRectF dentro;
    double alcance = 0;
};

// A caption of the allowed zone, drawn once the frame's fixed labels are placed, in the
// first of its sites with room clear of them; left out when none has room.
void leyendaAparte(const Escena& e, std::vector<Sitio> sitios, const QString& texto)
{
    e.rotulos.despues([&e, sitios = std::move(sitios), texto](QPainter& p) {
        for (const Sitio& s : sitios)
            if (const auto lugar = e.rotulos.cerca(cajaDeChip(s.ancla, texto), s.dentro, s.alcance)) {
                e.rotulos.ocupar(*lugar);
                chip(p, lugar->center(), texto, letra(10.5), Fichas::coral());
                return;
            }
    });
}

// The highlight of a marked position: what its ring and fault badge take, and more.
void pintarResalteDePosicion(QPainter& p, const Escena& e, QPointF c)
{
    p.setPen(pluma(Dibujo::conOpacidad(Fichas::acentoTexto(), 0.8), 1.4));
    p.setBrush(acento(0.16));
    p.drawEllipse(c, 22, 22);
    e.rotulos.ocupar(QRectF(c.x() - 23, c.y() - 23, 46, 46));
}

// A position of a plan still to accept: its number on a disc.
void pintarDiscoDePosicion(QPainter& p, QPointF c, qint64 n)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Fichas::rellenoDeAcento()));
    p.drawEllipse(c, 13, 13);
    texto(p, c, QString::number(n), letra(11, QFont::Bold), Qt::white);
}

} // namespace

void pintarAnillo(QPainter& p, const EstadoDePosicion& estado, QPointF c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Fichas::inset()));
    p.drawEllipse(c, 13, 13);
    if (estado.hechas() == 0) {
        p.setPen(pluma(acento(), 1.4, {3, 3}));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 13, 13);
        return;
    }
    const QRectF caja(c.x() - 11.4, c.y() - 11.4, 22.8, 22.8);
    if (estado.completa()) {
        p.setPen(pluma(Fichas::verde(), 3.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(caja);
        QPainterPath marca;
        marca.moveTo(c.x() - 4.5, c.y() + 0.2);
        marca.lineTo(c.x() - 1.5, c.y() + 3.2);
        marca.lineTo(c.x() + 4.5, c.y() - 3);
        QPen pen = pluma(Fichas::verde(), 2, {}, Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.strokePath(marca, pen);
        return;
    }
    const size_t n = estado.bocinas.size();
    const double s = n == 1 ? 2 * M_PI : 2 * M_PI / double(n), g = n == 1 ? 0 : 0.16;
    for (size_t k = 0; k < n; ++k) {
        using C = EstadoDePosicion::DeBocina::Caso;
        const auto caso = estado.bocinas[k].second.caso;
        const QColor color = caso == C::lista        ? QColor(Fichas::verde())
                             : caso == C::conRechazo ? QColor(Fichas::ambar())
                                                     : QColor(Fichas::control2());
        const double desde = g / 2 + s * double(k) - M_PI / 2;
        QPainterPath arco;
        arco.arcMoveTo(caja, -desde * 180 / M_PI);
        arco.arcTo(caja, -desde * 180 / M_PI, -(s - g) * 180 / M_PI);
        p.strokePath(arco, pluma(color, 3.2));
    }
}

void pintarPlan(QPainter& p, const Escena& e, const PlanDeMedicion& plan, const QPainterPath& piso)
{
    const Recinto& r = *e.recinto;
    const auto& modelo = e.modelo;
    const Transformacion& t = e.t;
    const auto reglas = modelo.reglasDePosicion();
    const Caja caja = cajaDe(r.vertices);

    const QPainterPath zona = ZonaPermitida::enPantalla(ZonaPermitida::guardados(r, reglas), t);
    // The positions' discs hide nothing: the lines drawn before them stop at their edge.
    std::vector<QPointF> discos;
    for (const auto& pos : plan.posiciones)
        discos.push_back(t.enPantalla(QPointF(pos.x, pos.y)));
    // The office walk's points, drawn over the plan, as well.
    if (e.proyecto->oficina)
        for (const Punto& q : e.proyecto->oficina->recorrido)
            discos.push_back(t.enPantalla(q));
    const auto sinDiscos = [&](const QPainterPath& camino) { return fueraDe(camino, discos, 14); };

    const QColor rojo = Fichas::rojo();
    if (plan.aceptado || !modelo.capasVisibles().count(EstudioFacade::Capa::zonaPermitida)) {
        if (!zona.isEmpty()) {
            QPainterPath rectangulo;
            rectangulo.addRect(zona.boundingRect());
            p.strokePath(rectangulo, pluma(acento(0.7), 1.2, {4, 3}));
            e.rotulos.trazar(rectangulo);
        }
    } else {
        const QRectF b = piso.boundingRect();
        p.save();
        // Diagonals 8 points apart, the first through the floor's bottom-left corner.
        p.setBrushOrigin(QPointF(std::fmod(b.left() + b.top(), 8.0), 0));
        p.fillPath(piso, rayado(Dibujo::conOpacidad(rojo, 0.3), p.device() ? p.device()->devicePixelRatioF() : 1));
        p.restore();
        // The canvas colour under a faint green, as one colour: one fill instead of two.
        p.fillPath(zona, encima(QColor(Fichas::lienzo()), Dibujo::conOpacidad(Fichas::verde(), 0.14)));
        p.setBrush(Qt::NoBrush);
        p.setPen(pluma(Dibujo::conOpacidad(rojo, 0.6), 1, {4, 3}));
        for (const auto& bocina : r.bocinas) {
            const double radio = t.escala * reglas.aBocina;
            const QPointF c = t.enPantalla(QPointF(bocina.x, bocina.y));
            QPainterPath circulo;
            circulo.addEllipse(c, radio, radio);
            p.drawPath(sinDiscos(circulo));
            e.rotulos.trazar(circulo);
        }
        QPainterPath ejes;
        const double mx = (caja.minX + caja.maxX) / 2, my = (caja.minY + caja.maxY) / 2;
        ejes.addPath(linea(t.enPantalla(Punto{mx, caja.minY}), t.enPantalla(Punto{mx, caja.maxY})));
        ejes.addPath(linea(t.enPantalla(Punto{caja.minX, my}), t.enPantalla(Punto{caja.maxX, my})));
        p.strokePath(sinDiscos(ejes), pluma(Dibujo::conOpacidad(rojo, 0.75), 1.3, {6, 4}));
        e.rotulos.trazar(ejes);
        const auto& posiciones = plan.posiciones;
        for (size_t i = 0; i < posiciones.size(); ++i)
            for (size_t j = i + 1; j < posiciones.size(); ++j) {
                const QPointF a = t.enPantalla(QPointF(posiciones[i].x, posiciones[i].y));
                const QPointF c = t.enPantalla(QPointF(posiciones[j].x, posiciones[j].y));
                p.strokePath(sinDiscos(linea(a, c)), pluma(Fichas::tinta(0.28), 1, {2, 3}));
                e.rotulos.trazar(a, c);
                const QString largo =
                    Formato::m(std::hypot(posiciones[i].x - posiciones[j].x, posiciones[i].y - posiciones[j].y), 2);
                // On its own line, as near its middle as it is clear of the loudspeakers,
                // the listening point, the other lines and the labels placed so far; its
                // chip interrupts only its own line. Where the line has no such place, the
                // nearest clear place off it.
                e.rotulos.despues([&e, a, c, largo](QPainter& p) {
                    const QRectF lienzo(QPointF(0, 0), e.lienzo);
                    const QLineF suya(a, c);
                    std::vector<QRectF> lugares;
                    for (const double f : {0.5, 0.42, 0.58, 0.34, 0.66, 0.26, 0.74})
                        lugares.push_back(cajaDeChip(a + (c - a) * f, largo));
                    auto lugar = e.rotulos.primero(lugares, lienzo, false, suya);
                    if (!lugar)
                        lugar = e.rotulos.cerca(lugares.front(), lienzo, 60);
                    const QRectF donde = lugar.value_or(lugares.front());
                    e.rotulos.ocupar(donde);
                    chip(p, donde.center(), largo, letra(10.5), Fichas::texto());
                });
            }
        // The captions keep inside the floor (its fill covers the walls' inner half, so
        // up to their centre lines), each where a roomy plan has it or as near there as the
        // plan's other labels allow.
        // The wall distance reads in the units of the settings, like every plan length.
        // Where the floor has no room clear of the plan's lines, above the room.
        const QRectF fuera(QPointF(0, 0), e.libre);
        leyendaAparte(e,
                      {{QPointF(b.left() + 90, b.bottom() - 18), b, 120},
                       {QPointF(b.left() + 90, b.top() - 18), fuera, 120}},
                      Idioma::traducir(QStringLiteral("a menos de %1 del muro")).arg(Formato::m(reglas.aMuro, 2)));
        if (!r.bocinas.empty()) {
            const auto& b0 = r.bocinas.front();
            const QPointF c = t.enPantalla(QPointF(b0.x, b0.y));
            // Inside the keep-away circle, below the loudspeaker's name.
            leyendaAparte(e,
                          {{QPointF(c.x(), c.y() + std::max(t.escala * reglas.aBocina * 0.72, 42.0)), b, 120},
                           {QPointF(c.x(), b.top() - 18), fuera, 120}},
                          Idioma::traducir(QStringLiteral("cerca de la bocina %1"))
                              .arg(Idioma::traducir(Bocina::nombre(b0.letra))));
        }
        // Last, as it reads anywhere along an axis: in a crowded floor, just outside the
        // wall where the lengthwise axis meets it.
        const double ejeX = t.enPantalla(Punto{mx, 0}).x();
        leyendaAparte(e,
                      {{QPointF(ejeX + 55, b.bottom() - 18), b, 120},
                       {QPointF(ejeX, b.top() - 18), fuera, 120}},
                      QStringLiteral("eje del recinto"));
    }

    pintarBocinas(p, e);

    const auto& arrastrada = modelo.posicionArrastrada();
    if (arrastrada)
        for (const auto& pos : plan.posiciones)
            if (pos.numero == *arrastrada) {
                const auto faltas = modelo.faltas(pos.numero);
                if (faltas.empty())
                    break;
                const QPointF c = t.enPantalla(QPointF(pos.x, pos.y));
                p.setPen(pluma(Dibujo::conOpacidad(rojo, 0.6), 1, {4, 3}));
                p.setBrush(Dibujo::conOpacidad(rojo, 0.12));
                p.drawEllipse(c, t.escala * reglas.aMuro, t.escala * reglas.aMuro);
                chip(p, c + QPointF(-110, 20), faltas.front().texto(), letra(10.5), Fichas::acentoTexto());
                e.rotulos.ocupar(cajaDeChip(c + QPointF(-110, 20), faltas.front().texto()));
                break;
            }

    const auto& s = modelo.seleccion();
    for (const auto& pos : plan.posiciones) {
        const QPointF c = t.enPantalla(QPointF(pos.x, pos.y));
        const qint64 n = pos.numero;
        const bool marcada = (s.caso == EstudioFacade::Seleccion::Caso::posicion && s.indice == n)
                             || (e.encima && *e.encima == Blanco::Encima::de(Blanco::Encima::Caso::posicion, n))
                             || (arrastrada && *arrastrada == n);
        if (marcada)
            pintarResalteDePosicion(p, e, c);
        else
            e.rotulos.ocupar(QRectF(c.x() - 16, c.y() - 16, 32, 32));
        if (plan.aceptado) {
            const EstadoDePosicion estado = modelo.estado(n);
            pintarAnillo(p, estado, c);
            if (!modelo.faltas(n).empty()) {
                const QPointF b = c + QPointF(10, -10);
                p.setPen(pluma(Fichas::lienzo(), 1.5));
                // The fill that keeps the white mark readable.
                p.setBrush(QColor(Fichas::rellenoDePeligro()));
                p.drawEllipse(b, 5.5, 5.5);
                texto(p, b, Idioma::traducir(QStringLiteral("!")), letra(8, QFont::Bold), Qt::white);
            }
            const bool rechazo = std::any_of(estado.bocinas.begin(), estado.bocinas.end(), [](const auto& b) {
                return b.second.caso == EstadoDePosicion::DeBocina::Caso::conRechazo;
            });
            const QColor color = estado.completa() ? QColor(Fichas::verde())
                                 : rechazo         ? QColor(Fichas::ambar())
                                                   : QColor(Fichas::acentoTexto());
            texto(p, c + QPointF(0, 24), QString::number(n), letra(12, QFont::DemiBold), color);
            e.rotulos.ocupar(cajaDeTexto(c + QPointF(0, 24), QString::number(n), letra(12, QFont::DemiBold)));
        } else {
            pintarDiscoDePosicion(p, c, n);
        }
    }
}

void pintarPosicionElegida(QPainter& p, const Escena& e)
{
    const auto& s = e.modelo.seleccion();
    if (s.caso != EstudioFacade::Seleccion::Caso::posicion || !e.proyecto)
        return;
    for (const auto& pos : e.proyecto->plan.posiciones)
        if (pos.numero == s.indice) {
            const QPointF c = e.t.enPantalla(QPointF(pos.x, pos.y));
            pintarResalteDePosicion(p, e, c);
            pintarDiscoDePosicion(p, c, pos.numero);
            return;
        }
}

std::optional<ModoEnPlano> modoEnPlano(const Escena& e)
{
    const Recinto& r = *e.recinto;
    const double L = r.largo(), W = r.ancho();
    std::vector<Acustica::Modo> planos;
    for (const auto& m : Acustica::modos(L, W, r.alto, 80))
        if (m.n[2] == 0)
            planos.push_back(m);
    if (planos.empty() || !(L > 0) || !(W > 0))
        return std::nullopt;
    double f = planos.front().f;
    if (const auto& elegido = e.modelo.modoEnPlano())
        f = *elegido;
    else if (const auto picos = e.modelo.picosConModo(); !picos.empty() && picos.front().modo)
        f = picos.front().modo->f;
    const Acustica::Modo* modo = &planos.front();
    for (const auto& m : planos)
        if (std::abs(m.f - f) < std::abs(modo->f - f))
            modo = &m;
    return ModoEnPlano{int(modo->n[0]), int(modo->n[1])};
}

QImage imagenDePresion(QSize pixeles, double dpr, const Transformacion& t, const Recinto& r, ModoEnPlano modo,
                       QColor rojo)
{
    QImage imagen(pixeles, QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(dpr);
    imagen.fill(Qt::transparent);
    const double L = r.largo(), W = r.ancho();
    if (!(L > 0) || !(W > 0))
        return imagen;
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(piso(r, t));
    // Cells meet on whole pixels, so neighbours neither overlap nor leave seams.
    p.setRenderHint(QPainter::Antialiasing, false);
    const Caja caja = cajaDe(r.vertices);
    // A 0.1 m grid, coarser where a room is so large that it would hold too many cells.
    const double paso = Geometria::pasoLimitado(L, W, 0.1, Geometria::celdasMaximas);
    for (double x = caja.minX; x < caja.minX + L; x += paso)
        for (double y = caja.minY; y < caja.minY + W; y += paso) {
            const double H = std::abs(std::cos(modo.i * M_PI * (x + paso / 2 - caja.minX) / L)
                                      * std::cos(modo.j * M_PI * (y + paso / 2 - caja.minY) / W));
            if (!(H > 0.35))
                continue;
            const QPointF a = t.enPantalla(Punto{x, y}), b = t.enPantalla(Punto{x + paso, y + paso});
            const QPoint desde(int(std::lround(a.x())), int(std::lround(a.y())));
            const QPoint hasta(int(std::lround(b.x())), int(std::lround(b.y())));
            p.fillRect(QRect(desde, QSize(hasta.x() - desde.x(), hasta.y() - desde.y())),
                       Dibujo::conOpacidad(rojo, (H - 0.35) * 0.22 / 0.65));
        }
    return imagen;
}

void pintarPresion(QPainter& p, const Escena& e, const QPainterPath& piso)
{
    const auto modo = modoEnPlano(e);
    if (!modo)
        return;
    const Recinto& r = *e.recinto;
    const Transformacion& t = e.t;
    if (e.presion) {
        p.drawImage(QPointF(0, 0), *e.presion);
    } else {
        const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        p.drawImage(QPointF(0, 0), imagenDePresion((e.lienzo * dpr).toSize(), dpr, t, r, *modo, Fichas::rojo()));
    }
    const double L = r.largo(), W = r.ancho();
    const Caja caja = cajaDe(r.vertices);
    p.save();
    p.setClipPath(piso);
    QPainterPath nodos;
    for (int k = 0; k < modo->i; ++k) {
        const double x = caja.minX + L * (k + 0.5) / modo->i;
        nodos.addPath(linea(t.enPantalla(Punto{x, caja.minY}), t.enPantalla(Punto{x, caja.minY + W})));
    }
    for (int k = 0; k < modo->j; ++k) {
        const double y = caja.minY + W * (k + 0.5) / modo->j;
        nodos.addPath(linea(t.enPantalla(Punto{caja.minX, y}), t.enPantalla(Punto{caja.minX + L, y})));
    }
    p.strokePath(nodos, pluma(Fichas::tinta(0.18), 1, {2, 4}));
    p.restore();
}

namespace {

// The hint of a proposal without pieces, wrapped inside the floor where it fits clear of
// the loudspeakers, the listening point and the labels; else under the room or at the top
// of the free canvas, wrapped to the width there, never across a dimension line.
void pintarAvisoSinPiezas(QPainter& p, const Escena& e, QPointF centro)
{
    const QString aviso = Idioma::traducir(
        QStringLiteral("Sin piezas: todos los muros en 0 %. Pon piezas con Pieza (B), Trampa o Difusor."));
    const QFont f = letra(11.5);
    const QFontMetricsF m(f);
    constexpr double aire = 4;
    const QRectF suelo = piso(*e.recinto, e.t).boundingRect();
    const QRectF libre = QRectF(QPointF(0, 0), e.libre).adjusted(8, 8, -8, -8);
    // A layout frame and the box its text fills, with a little air around it.
    struct Marco {
        QRectF marco;
        int banderas;
        QRectF caja;
    };
    const auto marco = [&](QRectF r, int banderas) {
        return Marco{r, banderas, m.boundingRect(r, banderas, aviso).adjusted(-aire, -aire, aire, aire)};
    };
    const double ancho = std::clamp(suelo.width() - 40, 160.0, 360.0);
    const Marco dentro = marco(QRectF(centro.x() - ancho / 2, centro.y() - 60, ancho, 120),
                               Qt::AlignCenter | Qt::TextWordWrap);
    const double anchoFuera = std::clamp(libre.width(), 0.0, 360.0);
    const double x = std::max(libre.left(), std::min(centro.x() - anchoFuera / 2, libre.right() - anchoFuera));
    const int arriba = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const Marco debajo = marco(QRectF(x, suelo.bottom() + 40, anchoFuera, 400), arriba);
    const Marco encima = marco(QRectF(x, libre.top(), anchoFuera, 400), arriba);

    const Marco* elegido = &dentro;
    // The floor's fill covers the inner half of the walls: it shows up to their centre lines.
    std::optional<QRectF> lugar = e.rotulos.cerca(dentro.caja, suelo, 240, true);
    for (const Marco* fuera : {&debajo, &encima})
        if (!lugar) {
            elegido = fuera;
            lugar = e.rotulos.primero({fuera->caja}, libre, true);
        }
    if (!lugar) {
        elegido = &encima;
        lugar = e.rotulos.cerca(encima.caja, libre, 240, true);
    }
    if (!lugar)
        return;
    e.rotulos.ocupar(*lugar);
    p.setFont(f);
    p.setPen(QColor(Fichas::texto2()));
    p.drawText(elegido->marco.translated(lugar->topLeft() - elegido->caja.topLeft()), elegido->banderas, aviso);
}

} // namespace

void pintarCobertura(QPainter& p, const Escena& e)
{
    const Recinto& r = *e.recinto;
    const auto version = e.modelo.versionActiva();
    const auto cobertura = e.modelo.cobertura(version);
    const Transformacion& t = e.t;
    const QPointF C = t.enPantalla(Blanco::centro(r.vertices));
    for (const auto& m : Acustica::muros(r)) {
        const QPointF a = t.enPantalla(m.desde), b = t.enPantalla(m.hasta);
        double c = 0;
        for (const auto& cc : cobertura.porCara)
            if (cc.cara.id == m.cara.id) {
                c = std::min(cc.fraccion, 1.0);
                break;
            }
        p.strokePath(linea(a, b), pluma(Fichas::tinta(0.14), 10));
        const QColor color = c >= 0.6 ? QColor(Fichas::rojo()) : c >= 0.5 ? QColor(Fichas::ambar()) : acento();
        if (c > 0)
            p.strokePath(linea(a, a + (b - a) * c), pluma(color, 10));
        const QString corto = m.cara.id.section(QRegularExpression(QStringLiteral("[- ]")), 0, 0);
        // The template's wall ids ("norte", "este") are words of the interface.
        const QString rotulo =
            Idioma::formato(QStringLiteral("%@ %lld %%"), {Idioma::traducir(corto), qlonglong(std::lround(c * 100))});
        const QPointF D = (a + b) / 2 - C;
        const double d = std::max(std::hypot(D.x(), D.y()), 1.0);
        const QPointF u = D / d;
        const double w = QFontMetricsF(letra(10.5)).horizontalAdvance(rotulo) + 12;
        const double R = 12 + std::abs(u.x()) * w / 2 + std::abs(u.y()) * 9;
        const bool aPrimero = a.x() < b.x() || (a.x() == b.x() && a.y() <= b.y());
        const QPointF primero = aPrimero ? a : b, otro = aPrimero ? b : a;
        // A third of the way along the wall, or further along where that is taken.
        std::vector<QRectF> lugares;
        for (double k : {0.3, 0.7, 0.5, 0.15, 0.85}) {
            const QPointF P = primero + (otro - primero) * k + u * R;
            lugares.emplace_back(P.x() - w / 2, P.y() - 9, w, 18);
        }
        const QColor tono =
            c >= 0.6 ? QColor(Fichas::rojo()) : c >= 0.5 ? QColor(Fichas::ambar()) : QColor(Fichas::texto());
        e.rotulos.despues([&e, lugares, rotulo, tono](QPainter& p) {
            const auto lugar = e.rotulos.primero(lugares, QRectF(QPointF(0, 0), e.libre));
            if (!lugar)
                return;
            e.rotulos.ocupar(*lugar);
            QPainterPath caja;
            caja.addRoundedRect(*lugar, 4, 4);
            p.fillPath(caja, QColor(Fichas::rotulo()));
            texto(p, lugar->center(), rotulo, letra(10.5), tono);
        });
    }
    if (!version || version->piezas.empty())
        e.rotulos.despues([&e, C](QPainter& p) { pintarAvisoSinPiezas(p, e, C); });
}

} // namespace Capas
