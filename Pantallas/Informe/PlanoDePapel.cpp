#include "Pantallas/Informe/PlanoDePapel.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Transformacion.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

struct Muro {
    QString cara;
    Punto desde;
    Punto hasta;
};

// The k-th wall face belongs to the edge from vertex k to vertex k + 1 (wrapping).
std::vector<Muro> muros(const Recinto& recinto)
{
    std::vector<Muro> resultado;
    const std::size_t n = recinto.vertices.size();
    if (n < 2)
        return resultado;
    std::size_t k = 0;
    for (const Cara& cara : recinto.caras) {
        if (cara.tipo != Cara::Tipo::muro)
            continue;
        if (k >= n)
            break;
        resultado.push_back({cara.id, recinto.vertices[k], recinto.vertices[(k + 1) % n]});
        ++k;
    }
    return resultado;
}

const Muro* muroDeCara(const std::vector<Muro>& lista, const QString& cara)
{
    for (const Muro& m : lista)
        if (m.cara == cara)
            return &m;
    return nullptr;
}

std::optional<Punto> punto(const Cota::Ancla& ancla, const Recinto& recinto, const std::vector<Muro>& lista)
{
    if (const auto* libre = std::get_if<Cota::Ancla::Libre>(&ancla.caso))
        return libre->punto;
    if (const auto* vertice = std::get_if<Cota::Ancla::Vertice>(&ancla.caso)) {
        if (vertice->indice < 0 || vertice->indice >= qint64(recinto.vertices.size()))
            return std::nullopt;
        return recinto.vertices[std::size_t(vertice->indice)];
    }
    if (const auto* deAbertura = std::get_if<Cota::Ancla::DeAbertura>(&ancla.caso)) {
        const auto abertura = std::find_if(recinto.aberturas.begin(), recinto.aberturas.end(),
                                           [&](const Abertura& a) { return a.id == deAbertura->id; });
        if (abertura == recinto.aberturas.end())
            return std::nullopt;
        const Muro* muro = muroDeCara(lista, abertura->cara);
        if (!muro)
            return std::nullopt;
        const double dx = muro->hasta.x - muro->desde.x, dy = muro->hasta.y - muro->desde.y;
        const double largo = std::hypot(dx, dy);
        if (largo == 0)
            return std::nullopt;
        const double s = deAbertura->inicio ? abertura->aLaEsquina : abertura->aLaEsquina + abertura->ancho;
        return Punto{muro->desde.x + dx * s / largo, muro->desde.y + dy * s / largo};
    }
    if (const auto* deBocina = std::get_if<Cota::Ancla::DeBocina>(&ancla.caso)) {
        for (const Bocina& b : recinto.bocinas)
            if (b.letra == deBocina->letra)
                return Punto{b.x, b.y};
        return std::nullopt;
    }
    return recinto.escucha;
}

std::vector<Punto> resueltos(const Cota& cota, const Recinto& recinto, const std::vector<Muro>& lista)
{
    std::vector<Punto> resultado;
    for (const Cota::Ancla& ancla : cota.puntos)
        if (const std::optional<Punto> p = punto(ancla, recinto, lista))
            resultado.push_back(*p);
    return resultado;
}

bool finito(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QFont fuenteDeCota()
{
    return Fichas::Tipo::estilo(8);
}

} // namespace

void PlanoDePapel::dibujar(QPainter& pintor, QSizeF tamano) const
{
    const Transformacion t(recinto, tamano, margen);
    const QColor marca = Fichas::Papel::marca();
    const std::vector<Muro> lista = muros(recinto);

    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);

    if (!recinto.vertices.empty()) {
        QPolygonF piso;
        for (const Punto& v : recinto.vertices)
            piso << t.enPantalla(v);
        QPainterPath contorno;
        contorno.addPolygon(piso);
        contorno.closeSubpath();
        pintor.strokePath(contorno, QPen(Fichas::Papel::tinta(), 3));
    }

    for (const Pieza& pieza : piezas) {
        if (pieza.centro) {
            const QPointF a = t.enPantalla(Punto{pieza.centro->x - pieza.ancho / 2, pieza.centro->y - pieza.alto / 2});
            const QPointF b = t.enPantalla(Punto{pieza.centro->x + pieza.ancho / 2, pieza.centro->y + pieza.alto / 2});
            if (!finito(a) || !finito(b))
                continue;
            QPen pluma(marca, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pluma.setMiterLimit(10);
            pluma.setDashPattern({3, 2});  // in units of the 1-pt width
            pintor.setPen(pluma);
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(QRectF(a, b).normalized());
            continue;
        }
        const Muro* muro = muroDeCara(lista, pieza.cara);
        if (!muro)
            continue;
        const double dx = muro->hasta.x - muro->desde.x, dy = muro->hasta.y - muro->desde.y;
        const double largo = std::hypot(dx, dy);
        if (!(largo > 0))
            continue;
        const double ux = dx / largo, uy = dy / largo;
        const QPointF a = t.enPantalla(Punto{muro->desde.x + ux * pieza.posicion, muro->desde.y + uy * pieza.posicion});
        const double fin = pieza.posicion + pieza.ancho;
        const QPointF b = t.enPantalla(Punto{muro->desde.x + ux * fin, muro->desde.y + uy * fin});
        if (!finito(a) || !finito(b))
            continue;
        QPainterPath tramo(a);
        tramo.lineTo(b);
        pintor.strokePath(tramo, QPen(pieza.tipo == Pieza::Tipo::trampa ? colorDeTrampa : marca, 6));
    }

    for (const Bocina& bocina : recinto.bocinas) {
        const QPointF p = t.enPantalla(Punto{bocina.x, bocina.y});
        if (!finito(p))
            continue;
        QPainterPath caja;
        caja.addRoundedRect(QRectF(p.x() - 7, p.y() - 5, 14, 10), 2, 2);
        pintor.fillPath(caja, Fichas::Papel::tinta2());
    }

    if (recinto.escucha) {
        const QPointF p = t.enPantalla(*recinto.escucha);
        if (finito(p)) {
            pintor.setPen(QPen(marca, 1.4));
            pintor.setBrush(Qt::NoBrush);
            pintor.drawEllipse(p, 6, 6);
        }
    }

    const QFont fuente = fuenteDeCota();
    const QFontMetricsF medidas = pintor.device() ? QFontMetricsF(fuente, pintor.device()) : QFontMetricsF(fuente);
    pintor.setFont(fuente);
    for (const Cota& cota : recinto.cotas) {
        const std::vector<Punto> puntos = resueltos(cota, recinto, lista);
        for (std::size_t i = 1; i < puntos.size(); ++i) {
            const QPointF a = t.enPantalla(puntos[i - 1]), b = t.enPantalla(puntos[i]);
            const double d = QLineF(a, b).length();
            if (!std::isfinite(d) || d <= 2)
                continue;
            const QPointF n = QPointF(-(b.y() - a.y()), b.x() - a.x()) / d * 4;
            QPainterPath linea(a);
            linea.lineTo(b);
            linea.moveTo(a - n);
            linea.lineTo(a + n);
            linea.moveTo(b - n);
            linea.lineTo(b + n);
            pintor.strokePath(linea, QPen(Fichas::Papel::tinta2(), 0.8));
            const QString texto = Idioma::traducir(Formato::m(d / t.escala, 2));
            const QPointF centro = (a + b) / 2 + 2.6 * n;
            const double ancho = medidas.horizontalAdvance(texto), alto = medidas.height();
            pintor.setPen(Fichas::Papel::tinta2());
            pintor.drawText(QRectF(centro.x() - ancho / 2, centro.y() - alto / 2, ancho, alto),
                            Qt::AlignCenter | Qt::TextSingleLine, texto);
        }
    }
    pintor.restore();
}
