#include "SistemaDeDiseno/Elision.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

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

// Laying out a whole name of thousands of characters to show the few that fit costs
// milliseconds a row. Only the ends the mode keeps are laid out, each several times as
// many characters as fit, with a gap between them that the elision removes; when what is
// kept reaches the gap (characters far narrower than the font's average), the whole text
// is laid out.
template <class Medida>
QString elidido(const Medida& medida, const QString& texto, Qt::TextElideMode modo, qreal ancho, int banderas)
{
    const qreal promedio = std::max<qreal>(1, medida.averageCharWidth());
    const qsizetype extremo = qsizetype(std::clamp<qreal>(4 * ancho / promedio, 0, 1 << 20)) + 16;
    if (modo == Qt::ElideNone || texto.size() <= 2 * extremo + 16)
        return medida.elidedText(texto, modo, ancho, banderas);
    const QString hueco(16, QLatin1Char('M'));
    QString corto;
    if (modo == Qt::ElideRight)
        corto = texto.left(extremo) + hueco;
    else if (modo == Qt::ElideLeft)
        corto = hueco + texto.right(extremo);
    else
        corto = texto.left(extremo) + hueco + texto.right(extremo);
    // What is kept from either end must stop short of the gap for the result to be the
    // whole text's.
    const QString visible = medida.elidedText(corto, modo, ancho, banderas);
    if (visible.size() >= extremo)
        return medida.elidedText(texto, modo, ancho, banderas);
    return visible;
}

} // namespace

void ponerTestigo(Testigo* t)
{
    testigo() = t;
}

QString elidir(const QFontMetricsF& medida, const QString& texto, Qt::TextElideMode modo, qreal ancho, int banderas)
{
    return anotar(texto, elidido(medida, texto, modo, ancho, banderas));
}

QString elidir(const QFontMetrics& medida, const QString& texto, Qt::TextElideMode modo, int ancho, int banderas)
{
    return anotar(texto, elidido(medida, texto, modo, qreal(ancho), banderas));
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
