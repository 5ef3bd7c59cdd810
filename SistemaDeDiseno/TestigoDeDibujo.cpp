/*
 * Forwards each reported button to the witness held in one shared, non-owning pointer, and does
 * nothing while it is null.
 */
#include "SistemaDeDiseno/TestigoDeDibujo.h"

namespace TestigoDeDibujo {

namespace {
Testigo* testigo_ = nullptr;
}

void ponerTestigo(Testigo* testigo)
{
    testigo_ = testigo;
}

void boton(const QPainter& pintor, const QRectF& marco, const QString& visible)
{
    if (testigo_)
        testigo_->boton(pintor, marco, visible);
}

} // namespace TestigoDeDibujo
