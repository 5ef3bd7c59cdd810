#include "SistemaDeDiseno/TextosCompuestos.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// Texts that change with every frame (a running time) come and go: past this many the
// widget starts again from what its next paints draw.
constexpr size_t kTope = 192;

} // namespace

TextosCompuestos::TextosCompuestos(QWidget* widget) : QObject(widget), widget_(widget) {}

TextosCompuestos::~TextosCompuestos() = default;

size_t TextosCompuestos::Dispersion::operator()(const Clave& c) const
{
    return qHashMulti(0, c.texto, c.fuente, int(c.direccion));
}

TextosCompuestos* TextosCompuestos::delPintor(const QPainter& p)
{
    QPaintDevice* d = p.device();
    const QPaintEngine* motor = p.paintEngine();
    if (!d || d->devType() != QInternal::Widget || !motor || motor->type() != QPaintEngine::Raster)
        return nullptr;
    auto* w = static_cast<QWidget*>(d);
    if (auto* suyos = w->findChild<TextosCompuestos*>(QString(), Qt::FindDirectChildrenOnly))
        return suyos;
    return new TextosCompuestos(w);
}

int TextosCompuestos::composicionesDentroDe(const QWidget* raiz)
{
    int n = 0;
    for (const TextosCompuestos* t : raiz->findChildren<TextosCompuestos*>())
        n += t->composiciones_;
    return n;
}

int TextosCompuestos::dibujadosDentroDe(const QWidget* raiz, const std::vector<const QWidget*>& salvo)
{
    int n = 0;
    for (const TextosCompuestos* t : raiz->findChildren<TextosCompuestos*>()) {
        const bool fuera = std::any_of(salvo.begin(), salvo.end(), [t](const QWidget* w) {
            return w == t->widget_ || w->isAncestorOf(t->widget_);
        });
        if (!fuera)
            n += t->dibujados_;
    }
    return n;
}

const TextosCompuestos::Compuesto& TextosCompuestos::compuesto(const QString& texto, const QFont& fuente,
                                                               Qt::LayoutDirection direccion)
{
    ++dibujados_;
    Clave clave{texto, fuente, direccion};
    if (const auto hallado = textos_.find(clave); hallado != textos_.end())
        return hallado->second;
    if (textos_.size() >= kTope)
        textos_.clear();
    // Laid out as QPainter::drawText lays out a line from a point, for the widget's device.
    auto disposicion = std::make_shared<QTextLayout>(texto, fuente, widget_);
    QTextOption opcion;
    opcion.setTextDirection(direccion);
    opcion.setWrapMode(QTextOption::NoWrap);
    disposicion->setTextOption(opcion);
    disposicion->setCacheEnabled(true);
    disposicion->beginLayout();
    QTextLine linea = disposicion->createLine();
    linea.setLineWidth(std::numeric_limits<int>::max() / 256);
    linea.setPosition({0, 0});
    disposicion->endLayout();
    // Measured as the charts measure the texts they place.
    const QFontMetricsF m(fuente);
    Compuesto c{disposicion,   disposicion->glyphRuns(),        m.horizontalAdvance(texto),
                linea.ascent(), m.tightBoundingRect(texto),          m.ascent(),
                m.descent(),    linea.ascent() + linea.descent(), linea.horizontalAdvance()};
    ++composiciones_;
    return textos_.emplace(std::move(clave), std::move(c)).first->second;
}

void TextosCompuestos::dibujar(QPainter& p, const Compuesto& c, QPointF base)
{
    const QPointF arriba(base.x(), base.y() - c.ascenso);
    for (const QGlyphRun& glifos : c.glifos)
        p.drawGlyphRun(arriba, glifos);
}

namespace {

// What a box's text may ask for and still be drawn from a kept line.
constexpr int kBanderasSencillas = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextSingleLine | Qt::TextDontClip;

bool sencillo(const QPainter& p, int banderas, const QString& texto)
{
    if (texto.isEmpty() || (banderas & ~kBanderasSencillas) || (banderas & (Qt::AlignJustify | Qt::AlignAbsolute)))
        return false;
    // Scaled (a screen's pixel ratio too), Qt places a line's glyphs on the device a little
    // differently from its glyph runs.
    if (p.deviceTransform().type() > QTransform::TxTranslate)
        return false;
    // The box's left and right swap in a right-to-left painter.
    if (p.layoutDirection() != Qt::LeftToRight && (banderas & (Qt::AlignLeft | Qt::AlignRight)))
        return false;
    if (texto.front().isSpace() || texto.back().isSpace())
        return false;
    for (const QChar c : texto)
        if (c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    const QFont& f = p.font();
    return !f.underline() && !f.strikeOut() && !f.overline();
}

} // namespace

void TextosCompuestos::dibujarEnCaja(QPainter& p, const QRectF& caja, int banderas, const QString& texto)
{
    TextosCompuestos* compuestos = sencillo(p, banderas, texto) ? delPintor(p) : nullptr;
    if (!compuestos) {
        p.drawText(caja, banderas, texto);
        return;
    }
    const Compuesto& c = compuestos->compuesto(texto, p.font(), p.layoutDirection());
    // Placed as QPainter lays out a line in a box.
    double x = 0, y = 0;
    if (banderas & Qt::AlignBottom)
        y = caja.height() - c.altoDeLinea;
    else if (banderas & Qt::AlignVCenter)
        y = (caja.height() - c.altoDeLinea) / 2;
    if (banderas & Qt::AlignRight)
        x = caja.width() - c.avanceDeLinea;
    else if (banderas & Qt::AlignHCenter)
        x = (caja.width() - c.avanceDeLinea) / 2;
    const QPointF arriba(caja.x() + x, caja.y() + y);
    const bool recortar = !(banderas & Qt::TextDontClip) && !caja.contains(QRectF(arriba, QSizeF(c.avanceDeLinea, c.altoDeLinea)));
    if (recortar) {
        p.save();
        p.setClipRect(caja, Qt::IntersectClip);
    }
    dibujar(p, c, arriba + QPointF(0, c.ascenso));
    if (recortar)
        p.restore();
}
