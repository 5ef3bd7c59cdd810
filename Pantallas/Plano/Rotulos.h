#pragma once
// The labels of one frame of the plan, kept apart. A label with one right place (a
// loudspeaker's name, a dimension figure, a position's number) notes its box as it is
// drawn; a label that may move (a trace length, a zone caption, a piece's name, the
// coverage hint) is drawn after all of them, in the first of its places that is clear of
// every box noted before it and crosses none of the strokes noted (a wall, a window, a
// circle, an axis): a label across a stroke hides it under its plate, or is lost in it.
// One list per paint; nothing is kept between frames.

#include <QLineF>
#include <QPolygonF>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

class Rotulos {
public:
    // A label's or a mark's box: no other label may lie on it.
    void ocupar(const QRectF& caja);
    // A dimension line: a one-line label may sit on it, a block of text may not cross it.
    void ocupar(const QLineF& linea);
    // A stroke of the drawing, its curves flattened: no label may lie across it.
    void trazar(const QPainterPath& camino);
    void trazar(QPointF a, QPointF b);

    // `suLinea`: the one stroke a label sits on by design (a distance on its own line),
    // which its plate is meant to interrupt.
    bool libre(const QRectF& caja, bool sinCruzarLineas = false, std::optional<QLineF> suLinea = std::nullopt) const;
    // The first of `lugares` that is clear and lies inside `dentro`.
    std::optional<QRectF> primero(const std::vector<QRectF>& lugares, const QRectF& dentro,
                                  bool sinCruzarLineas = false, std::optional<QLineF> suLinea = std::nullopt) const;
    // `preferido` moved as little as it takes, and no more than `alcance` points, to be
    // clear and inside `dentro`.
    std::optional<QRectF> cerca(const QRectF& preferido, const QRectF& dentro, double alcance,
                                bool sinCruzarLineas = false, std::optional<QLineF> suLinea = std::nullopt) const;

    // Every box noted so far: what a card laid over the plan keeps clear of. A dimension
    // line is not among them: a card across it leaves it readable on both sides, while its
    // figure is a box.
    std::vector<QRectF> ocupado() const;

    // Draws `pintar` once every label with a fixed place has been noted.
    void despues(std::function<void(QPainter&)> pintar);
    // Runs what was left for later, in the order it was left.
    void pintarPendientes(QPainter& p);

private:
    static bool libreDe(const QRectF& caja, const std::vector<QRectF>& cajas, const std::vector<QLineF>& lineas,
                        const std::vector<QLineF>& tramos, const std::optional<QLineF>& suLinea);

    std::vector<QRectF> cajas;
    std::vector<QLineF> lineas;
    std::vector<QLineF> tramos;  // the strokes, segment by segment
    std::vector<std::function<void(QPainter&)>> pendientes;
};
