#include "SistemaDeDiseno/Elision.h"

#include <QTextLayout>
#include <QTextOption>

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

QStringList enLineas(const QString& texto, const QFont& letra, double ancho, int tope)
{
    QTextLayout composicion(texto, letra);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    composicion.setTextOption(opcion);
    QStringList lineas;
    composicion.beginLayout();
    for (QTextLine l = composicion.createLine(); l.isValid(); l = composicion.createLine()) {
        l.setLineWidth(ancho);
        if (lineas.size() == tope - 1) {
            lineas << elidir(QFontMetricsF(letra), texto.mid(l.textStart()), Qt::ElideRight, ancho);
            break;
        }
        lineas << texto.mid(l.textStart(), l.textLength()).trimmed();
    }
    composicion.endLayout();
    return lineas;
}

} // namespace Elision
