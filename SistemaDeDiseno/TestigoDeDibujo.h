#pragma once
// What painted code draws that the layout check cannot tell from its strokes alone: a
// button painted among a list's rows. Without a witness (every normal run) nothing is
// reported.

#include <QRectF>
#include <QString>

class QPainter;

namespace TestigoDeDibujo {

// Told of every painted button; installed only by the layout check.
class Testigo {
public:
    virtual ~Testigo() = default;
    // `marco` in the painter's coordinates; `visible` the title as drawn.
    virtual void boton(const QPainter& pintor, const QRectF& marco, const QString& visible) = 0;
};

// The check owns the witness; nullptr takes it away.
void ponerTestigo(Testigo* testigo);

void boton(const QPainter& pintor, const QRectF& marco, const QString& visible);

} // namespace TestigoDeDibujo
