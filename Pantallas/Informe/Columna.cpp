/*
 * Stacks report blocks from top to bottom over one or more sheets and paints those that land on
 * one chosen sheet. A block is measured, reservar moves it to a new sheet if it does not fit, it
 * is painted if dibuja() holds, and y_ advances. Position and sheet number advance whether or not
 * anything is painted, so a measuring pass and a painting pass over the same content and metrics
 * break at the same places. Painting another sheet therefore means running the content again with
 * another hoja. The Papeleria functions supply the fonts and the wrapping that measuring and
 * drawing share.
 */
#include "Pantallas/Informe/Columna.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace Papeleria {

QFont sistema(double puntos, QFont::Weight peso)
{
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fuente.setPointSizeF(puntos);
    fuente.setWeight(peso);
    return fuente;
}

QFont monoespaciada(double puntos, QFont::Weight peso)
{
    QFont fuente = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fuente.setPointSizeF(puntos);
    fuente.setWeight(peso);
    return fuente;
}

// `formato` must consume exactly one double: 3.14159 with "%.1f" gives "3.1".
QString numeroO(std::optional<double> valor, const char* formato)
{
    if (!valor || !std::isfinite(*valor))
        return QStringLiteral("—");
    return QString::asprintf(formato, *valor);
}

namespace {

// Lays `texto` out in lines no wider than `ancho`; returns the height they take.
double disponer(QTextLayout& disposicion, double ancho, Qt::Alignment alineacion)
{
    QTextOption opcion(alineacion);
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    disposicion.setTextOption(opcion);
    double y = 0;
    disposicion.beginLayout();
    for (QTextLine linea = disposicion.createLine(); linea.isValid(); linea = disposicion.createLine()) {
        // The clamp keeps a column narrower than its gaps from asking for a negative width.
        linea.setLineWidth(std::max(0.0, ancho));
        linea.setPosition(QPointF(0, y));
        y += linea.height();
    }
    disposicion.endLayout();
    return y;
}

} // namespace

double altoEnvuelto(QPainter& pintor, const QFont& fuente, const QString& texto, double ancho)
{
    QTextLayout disposicion(texto, fuente, pintor.device());
    // Metrics of the painter's device turn point sizes into its own units; a painter without a
    // device falls back to the default metrics.
    const QFontMetricsF m = pintor.device() ? QFontMetricsF(fuente, pintor.device()) : QFontMetricsF(fuente);
    // The result is never below one line of the font, whatever the layout returns.
    return std::max(m.height(), disponer(disposicion, ancho, Qt::AlignLeft));
}

void dibujarEnvuelto(QPainter& pintor, const QFont& fuente, const QString& texto, const QRectF& caja,
                     Qt::Alignment alineacion)
{
    // Uses the same layout as altoEnvuelto, so the lines break where they were measured as long as
    // the width is the same. The height of `caja` is not looked at: a longer text runs past its
    // bottom.
    QTextLayout disposicion(texto, fuente, pintor.device());
    disponer(disposicion, caja.width(), alineacion);
    disposicion.draw(&pintor, caja.topLeft());
}

} // namespace Papeleria

using namespace Papeleria;

namespace {
// Space above the text of a row and again below it, so a text 12 high makes a row 22 high.
constexpr double alrededorDeLaFila = 5;
// Least horizontal gap between the label and the value.
constexpr double entreEtiquetaYValor = 8;
// A value never takes less than this share of a row that has to wrap.
constexpr double parteMinimaDelValor = 0.45;
}

// Sheets count up from 0, so soloMedir (-1) never equals the current one and nothing is painted.
Columna::Columna(QPainter& pintor, const QRectF& area, int hoja)
    : pintor_(pintor), area_(area), hoja_(hoja), y_(area.top()), inicioDeHoja_(area.top())
{
}

// Without `envolver` the answer is one line of the font, and neither `texto` nor `ancho` matters;
// that is why callers can pass 0 or a placeholder text.
double Columna::altoDe(const QString& texto, const QFont& fuente, double ancho, bool envolver) const
{
    const QFontMetricsF m = pintor_.device() ? QFontMetricsF(fuente, pintor_.device()) : QFontMetricsF(fuente);
    if (!envolver)
        return m.height();
    return altoEnvuelto(pintor_, fuente, texto, ancho);
}

void Columna::reservar(double alto)
{
    // A block taller than a whole sheet stays where it is rather than leave a sheet empty.
    if (y_ + alto <= area_.bottom() + 0.01 || y_ <= inicioDeHoja_ + 0.01)
        return;
    // Counted before the title is repeated, so that dibuja() already answers for the new sheet.
    // With a bottom at 750, a block of 60 at y 700 would end at 760 and comes here.
    ++hojaActual_;
    y_ = area_.top();
    inicioDeHoja_ = y_;
    if (titulo_)
        ponerTitulo(*titulo_, true);
    // The title comes back through texto and reservar, so the start was first set to the bare top,
    // which keeps its first line from asking for yet another sheet. Now the start moves below the
    // title: an oversized block right after it is left there instead of opening sheets without
    // end.
    inicioDeHoja_ = y_;
}

void Columna::texto(const QString& texto, const QFont& fuente, const QColor& color)
{
    // Measured before reserving, while the rectangle is built afterwards, because reservar may
    // change y_.
    const double alto = altoDe(texto, fuente, ancho(), true);
    reservar(alto);
    if (dibuja()) {
        pintor_.save();
        pintor_.setFont(fuente);
        pintor_.setPen(color);
        dibujarEnvuelto(pintor_, fuente, texto, QRectF(izquierda(), y_, ancho(), alto));
        pintor_.restore();
    }
    y_ += alto;
}

void Columna::ponerTitulo(const Titulo& t, bool continuacion)
{
    // The stored title is the untranslated text, so the translation happens at each printing,
    // continuations included.
    QString texto = Idioma::traducir(t.titulo);
    if (continuacion)
        texto += Idioma::traducir(QStringLiteral(" (continuación)"));
    this->texto(texto, sistema(18, QFont::DemiBold), Fichas::Papel::tinta());
    if (t.subtitulo) {
        y_ += t.entre;
        this->texto(t.subtituloTalCual ? *t.subtitulo : Idioma::traducir(*t.subtitulo), sistema(10),
                    Fichas::Papel::tinta2());
    }
    y_ += 16;
}

void Columna::titulo(const QString& titulo, const std::optional<QString>& subtitulo, double entre)
{
    // Kept before it is printed, so that sheets opened from here on can repeat it.
    titulo_ = Titulo{titulo, subtitulo, entre};
    ponerTitulo(*titulo_, false);
}

void Columna::titulo(const QString& titulo, const TalCual& subtitulo, double entre)
{
    titulo_ = Titulo{titulo, subtitulo.texto, entre, true};
    ponerTitulo(*titulo_, false);
}

// Splits the row's width between label and value, with texts already translated. In a width of
// 400, a value of 150 beside a label of 300 does not fit on one line (458): the value keeps 150
// and the label wraps in 242. If the value measured 300 too, it would get 180, its minimum share,
// and the label 212.
Columna::Reparto Columna::repartir(const QString& etiqueta, const QString& valor, bool fuerte) const
{
    const QFont fuenteEtiqueta = sistema(10);
    const QFont fuenteValor = monoespaciada(10, fuerte ? QFont::DemiBold : QFont::Normal);
    const auto medidas = [&](const QFont& f) {
        return pintor_.device() ? QFontMetricsF(f, pintor_.device()) : QFontMetricsF(f);
    };
    const double natural = medidas(fuenteValor).horizontalAdvance(valor);
    const double etiquetaNatural = medidas(fuenteEtiqueta).horizontalAdvance(etiqueta);
    Reparto r{};
    if (natural + entreEtiquetaYValor + etiquetaNatural <= ancho()) {
        r.anchoValor = natural;
        r.anchoEtiqueta = ancho() - natural - entreEtiquetaYValor;
        r.alto = std::max(altoDe(etiqueta, fuenteEtiqueta, 0, false), altoDe(valor, fuenteValor, 0, false));
        r.unaLinea = true;
        return r;
    }
    // Too long for one line: the value keeps its width while the label can wrap beside
    // it, and both wrap when the value alone is long.
    r.anchoValor = std::min(natural, std::max(ancho() - etiquetaNatural - entreEtiquetaYValor,
                                              ancho() * parteMinimaDelValor));
    r.anchoEtiqueta = std::max(0.0, ancho() - r.anchoValor - entreEtiquetaYValor);
    // The value is measured with the extra 0.5 that filaMostrada gives its box; with different
    // widths the text could wrap into more lines than the height allows for.
    r.alto = std::max(altoDe(etiqueta, fuenteEtiqueta, r.anchoEtiqueta, true),
                      altoDe(valor, fuenteValor, r.anchoValor + 0.5, true));
    return r;
}

// Translates the texts as fila does, so the height is that of the row it will lay out; callers can
// add it to others and reserve the sum.
double Columna::altoDeFila(const QString& etiqueta, const QString& valor, bool fuerte) const
{
    return repartir(Idioma::traducir(etiqueta), Idioma::traducir(valor), fuerte).alto + 2 * alrededorDeLaFila;
}

double Columna::altoDeFila(const TalCual& etiqueta, const QString& valor, bool fuerte) const
{
    return repartir(etiqueta.texto, Idioma::traducir(valor), fuerte).alto + 2 * alrededorDeLaFila;
}

void Columna::fila(const QString& etiqueta, const QString& valor, bool fuerte)
{
    filaMostrada(Idioma::traducir(etiqueta), Idioma::traducir(valor), fuerte);
}

void Columna::fila(const QString& etiqueta, const TalCual& valor, bool fuerte)
{
    filaMostrada(Idioma::traducir(etiqueta), valor.texto, fuerte);
}

void Columna::fila(const TalCual& etiqueta, const QString& valor, bool fuerte)
{
    filaMostrada(etiqueta.texto, Idioma::traducir(valor), fuerte);
}

void Columna::filaMostrada(const QString& textoEtiqueta, const QString& textoValor, bool fuerte)
{
    const Reparto r = repartir(textoEtiqueta, textoValor, fuerte);
    // Must come before any coordinate is taken from y_, since the row may move to the next sheet.
    reservar(r.alto + 2 * alrededorDeLaFila);
    if (dibuja()) {
        const double arriba = y_ + alrededorDeLaFila;
        // The extra 0.5 is added on the left, so the right edge stays on the column's edge and
        // rounding does not force a wrap.
        const QRectF cajaDelValor(izquierda() + ancho() - r.anchoValor - 0.5, arriba, r.anchoValor + 0.5, r.alto);
        const QRectF cajaDeLaEtiqueta(izquierda(), arriba, r.anchoEtiqueta, r.alto);
        const QFont fuenteValor = monoespaciada(10, fuerte ? QFont::DemiBold : QFont::Normal);
        pintor_.save();
        pintor_.setPen(Fichas::Papel::tinta());
        if (r.unaLinea) {
            pintor_.setFont(fuenteValor);
            pintor_.drawText(cajaDelValor, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, textoValor);
        } else
            dibujarEnvuelto(pintor_, fuenteValor, textoValor, cajaDelValor, Qt::AlignRight);
        pintor_.setPen(Fichas::Papel::tinta2());
        if (r.unaLinea) {
            pintor_.setFont(sistema(10));
            pintor_.drawText(cajaDeLaEtiqueta, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, textoEtiqueta);
        } else
            dibujarEnvuelto(pintor_, sistema(10), textoEtiqueta, cajaDeLaEtiqueta);
        pintor_.restore();
    }
    y_ += r.alto + 2 * alrededorDeLaFila;
    // The hairline takes the last 0.5 of the height already reserved, so it cannot cross the
    // bottom by itself.
    if (dibuja())
        pintor_.fillRect(QRectF(izquierda(), y_ - 0.5, ancho(), 0.5), Fichas::Papel::filete());
}

void Columna::nota(const QString& contenido, double arriba, double puntos, bool mono)
{
    // Added before the paragraph reserves its place: if that opens a new sheet, y_ is reset and
    // the gap is dropped.
    y_ += arriba;
    texto(Idioma::traducir(contenido), mono ? monoespaciada(puntos) : sistema(puntos),
          mono ? Fichas::Papel::tinta3() : Fichas::Papel::tinta2());
}

double Columna::altoDeNota(const QString& contenido, double arriba, double puntos, bool mono) const
{
    return arriba + altoDe(Idioma::traducir(contenido), mono ? monoespaciada(puntos) : sistema(puntos), ancho(), true);
}

void Columna::espacio(double alto)
{
    // Reserves nothing, so y_ may pass the bottom; the next block that reserves then moves on to a
    // new sheet.
    y_ += alto;
}

void Columna::dibujo(double alto, const std::function<void(QPainter&, QSizeF)>& dibujar)
{
    reservar(alto);
    if (dibuja()) {
        pintor_.save();
        // The callback draws from (0, 0); restore undoes the shift and whatever painter state it
        // changed. It is not called for other sheets, so the layout must not depend on its
        // effects.
        pintor_.translate(izquierda(), y_);
        dibujar(pintor_, QSizeF(ancho(), alto));
        pintor_.restore();
    }
    y_ += alto;
}

void Columna::bloque(double alto, const std::function<void(QPainter&, QPointF)>& dibujar)
{
    reservar(alto);
    if (dibuja()) {
        pintor_.save();
        // Unlike dibujo, the origin is not moved: the callback gets the corner in the painter's
        // coordinates and has to add it itself.
        dibujar(pintor_, QPointF(izquierda(), y_));
        pintor_.restore();
    }
    y_ += alto;
}

void Columna::cifras(const std::vector<Cifra>& cifras)
{
    // Besides having nothing to show, an empty list would wrap the unsigned size() - 1 and divide
    // by zero below.
    if (cifras.empty())
        return;
    const QFont rotulo = sistema(9, QFont::DemiBold);
    const QFont valor = sistema(40, QFont::DemiBold);
    const QFont simbolo = monoespaciada(10);
    const double altoRotulo = altoDe(QStringLiteral("X"), rotulo, 0, false);
    const double altoValor = altoDe(QStringLiteral("X"), valor, 0, false);
    const double altoSimbolo = altoDe(QStringLiteral("X"), simbolo, 0, false);
    const double separacion = 8;
    // Three figures in a width of 400 leave (400 - 16) / 3 = 128 each, starting at 0, 136 and 272.
    const double cada = (ancho() - separacion * double(cifras.size() - 1)) / double(cifras.size());
    // The 4 covers the two gaps of 2 between the three lines. The 14 of space below is left out,
    // so a row that just fits is not pushed to the next sheet for the sake of blank space.
    reservar(altoRotulo + altoValor + altoSimbolo + 4);
    if (dibuja()) {
        pintor_.save();
        for (size_t i = 0; i < cifras.size(); ++i) {
            const double x = izquierda() + double(i) * (cada + separacion);
            double y = y_;
            const auto escribir = [&](const QString& t, const QFont& f, const QColor& c, double alto) {
                pintor_.setFont(f);
                pintor_.setPen(c);
                pintor_.drawText(QRectF(x, y, cada, alto), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                 Idioma::traducir(t));
                // `y` is captured by reference, so each call leaves it ready for the next line of
                // the same figure.
                y += alto + 2;
            };
            escribir(cifras[i].rotulo, rotulo, Fichas::Papel::tinta2(), altoRotulo);
            escribir(cifras[i].valor, valor, Fichas::Papel::tinta(), altoValor);
            escribir(cifras[i].simbolo, simbolo, Fichas::Papel::tinta2(), altoSimbolo);
        }
        pintor_.restore();
    }
    y_ += altoRotulo + altoValor + altoSimbolo + 4 + 14;
}
