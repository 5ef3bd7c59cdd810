#include "SistemaDeDiseno/Elision.h"

namespace Elision {

namespace {

Testigo*& testigo()
{
    static Testigo* t = nullptr;
    return t;
}

QString anotar(const QString& completo, QString visible)
{
    if (Testigo* t = testigo(); t && visible != completo)
        t->elidido(completo, visible);
    return visible;
}

} // namespace

void ponerTestigo(Testigo* t)
{
    testigo() = t;
}

QString elidir(const QFontMetricsF& medida, const QString& texto, Qt::TextElideMode modo, qreal ancho, int banderas)
{
    return anotar(texto, medida.elidedText(texto, modo, ancho, banderas));
}

QString elidir(const QFontMetrics& medida, const QString& texto, Qt::TextElideMode modo, int ancho, int banderas)
{
    return anotar(texto, medida.elidedText(texto, modo, ancho, banderas));
}

} // namespace Elision
