#include "Pantallas/Informe/Columna.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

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

QString numeroO(std::optional<double> valor, const char* formato)
{
    if (!valor || !std::isfinite(*valor))
        return QStringLiteral("—");
    return QString::asprintf(formato, *valor);
}

} // namespace Papeleria

using namespace Papeleria;

namespace {
constexpr double alrededorDeLaFila = 5;
}

Columna::Columna(QPainter& pintor, const QRectF& area) : pintor_(pintor), area_(area), y_(area.top()) {}

double Columna::altoDe(const QString& texto, const QFont& fuente, double ancho, bool envolver) const
{
    const QFontMetricsF m = pintor_.device() ? QFontMetricsF(fuente, pintor_.device()) : QFontMetricsF(fuente);
    if (!envolver)
        return m.height();
    return std::max(m.height(), m.boundingRect(QRectF(0, 0, ancho, 1e6), Qt::TextWordWrap | Qt::AlignLeft, texto).height());
}

void Columna::texto(const QString& texto, const QFont& fuente, const QColor& color)
{
    const double alto = altoDe(texto, fuente, ancho(), true);
    pintor_.save();
    pintor_.setFont(fuente);
    pintor_.setPen(color);
    pintor_.drawText(QRectF(izquierda(), y_, ancho(), alto), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
    pintor_.restore();
    y_ += alto;
}

void Columna::titulo(const QString& titulo, const std::optional<QString>& subtitulo, double entre)
{
    texto(Idioma::traducir(titulo), sistema(18, QFont::DemiBold), Fichas::Papel::tinta());
    if (subtitulo) {
        y_ += entre;
        texto(Idioma::traducir(*subtitulo), sistema(10), Fichas::Papel::tinta2());
    }
    y_ += 16;
}

void Columna::fila(const QString& etiqueta, const QString& valor, bool fuerte)
{
    const QFont fuenteEtiqueta = sistema(10);
    const QFont fuenteValor = monoespaciada(10, fuerte ? QFont::DemiBold : QFont::Normal);
    const double alto = std::max(altoDe(etiqueta, fuenteEtiqueta, 0, false), altoDe(valor, fuenteValor, 0, false));
    const QRectF renglon(izquierda(), y_ + alrededorDeLaFila, ancho(), alto);
    pintor_.save();
    const QString textoValor = Idioma::traducir(valor);
    const QFontMetricsF medidas = pintor_.device() ? QFontMetricsF(fuenteValor, pintor_.device()) : QFontMetricsF(fuenteValor);
    const double anchoValor = std::min(ancho(), medidas.horizontalAdvance(textoValor));
    pintor_.setFont(fuenteValor);
    pintor_.setPen(Fichas::Papel::tinta());
    pintor_.drawText(renglon, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, textoValor);
    pintor_.setFont(fuenteEtiqueta);
    pintor_.setPen(Fichas::Papel::tinta2());
    QRectF caja = renglon;
    caja.setWidth(std::max(0.0, ancho() - anchoValor - 8));
    const QFontMetricsF medidasEtiqueta =
        pintor_.device() ? QFontMetricsF(fuenteEtiqueta, pintor_.device()) : QFontMetricsF(fuenteEtiqueta);
    pintor_.drawText(caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     medidasEtiqueta.elidedText(Idioma::traducir(etiqueta), Qt::ElideRight, caja.width()));
    y_ += alto + 2 * alrededorDeLaFila;
    pintor_.fillRect(QRectF(izquierda(), y_ - 0.5, ancho(), 0.5), Fichas::Papel::filete());
    pintor_.restore();
}

void Columna::nota(const QString& contenido, double arriba, double puntos, bool mono)
{
    y_ += arriba;
    texto(Idioma::traducir(contenido), mono ? monoespaciada(puntos) : sistema(puntos),
          mono ? Fichas::Papel::tinta3() : Fichas::Papel::tinta2());
}

void Columna::espacio(double alto)
{
    y_ += alto;
}

void Columna::dibujo(double alto, const std::function<void(QPainter&, QSizeF)>& dibujar)
{
    pintor_.save();
    pintor_.translate(izquierda(), y_);
    dibujar(pintor_, QSizeF(ancho(), alto));
    pintor_.restore();
    y_ += alto;
}

void Columna::cifras(const std::vector<Cifra>& cifras)
{
    if (cifras.empty())
        return;
    const QFont rotulo = sistema(9, QFont::DemiBold);
    const QFont valor = sistema(40, QFont::DemiBold);
    const QFont simbolo = monoespaciada(10);
    const double altoRotulo = altoDe(QStringLiteral("X"), rotulo, 0, false);
    const double altoValor = altoDe(QStringLiteral("X"), valor, 0, false);
    const double altoSimbolo = altoDe(QStringLiteral("X"), simbolo, 0, false);
    const double separacion = 8;
    const double cada = (ancho() - separacion * double(cifras.size() - 1)) / double(cifras.size());
    pintor_.save();
    for (size_t i = 0; i < cifras.size(); ++i) {
        const double x = izquierda() + double(i) * (cada + separacion);
        double y = y_;
        const auto escribir = [&](const QString& t, const QFont& f, const QColor& c, double alto) {
            pintor_.setFont(f);
            pintor_.setPen(c);
            pintor_.drawText(QRectF(x, y, cada, alto), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             Idioma::traducir(t));
            y += alto + 2;
        };
        escribir(cifras[i].rotulo, rotulo, Fichas::Papel::tinta2(), altoRotulo);
        escribir(cifras[i].valor, valor, Fichas::Papel::tinta(), altoValor);
        escribir(cifras[i].simbolo, simbolo, Fichas::Papel::tinta2(), altoSimbolo);
    }
    pintor_.restore();
    y_ += altoRotulo + altoValor + altoSimbolo + 4 + 14;
}
