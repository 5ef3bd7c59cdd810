/*
 * Paints the active project's wall as a row of layers with a numbered legend below it, or shows a
 * placeholder when it has none. Signals from the model end in revisar, which switches the
 * placeholder and asks for a repaint; paintEvent then reads the project again, so no layer data is
 * kept between paints. geometria turns thicknesses and a view size into rectangles and row
 * positions without touching the widget, and paintEvent puts colours, names and figures on them.
 * The placeholder and the painting both ask capasDe, so they agree on what counts as an empty
 * wall.
 */
#include "Pantallas/Aislamiento/CorteDelMuro.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Plano/Vacio.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double origenX = 56;
constexpr double origenY = 56;

// Null covers no project, no wall and a wall without layers alike. The pointer looks into the
// project itself, so callers fetch it for each use and do not store it.
const std::vector<Prediccion::Capa>* capasDe(const Proyecto* proyecto)
{
    if (!proyecto || !proyecto->muro || proyecto->muro->capas.empty())
        return nullptr;
    return &proyecto->muro->capas;
}

void pintarCapa(QPainter& p, const Prediccion::Capa& capa, const QRectF& r)
{
    using Tipo = Prediccion::Capa::Tipo;
    switch (capa.tipo) {
    case Tipo::panel:
        p.fillRect(r, conOpacidad(Fichas::texto2().actual(), 0.55));
        break;
    case Tipo::absorbente: {
        p.fillRect(r, conOpacidad(Fichas::ambar().actual(), 0.18));
        QPainterPath rayas;
        // Strokes start every 12 px and drop 6 px across the layer: a layer 30 px high gets three,
        // at 0, 12 and 24.
        for (double y = r.top(); y < r.bottom(); y += 12) {
            rayas.moveTo(r.left(), y);
            rayas.lineTo(r.right(), y + 6);
        }
        p.strokePath(rayas, QPen(conOpacidad(Fichas::ambar().actual(), 0.5), 1));
        break;
    }
    case Tipo::camara: {
        QPen raya(Fichas::filete2().actual(), 1);
        raya.setDashPattern({3, 3});
        p.setPen(raya);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        break;
    }
    case Tipo::bastidor:
        // Cutting 45 % off the top and the bottom leaves a tenth of the height in the middle: a 30
        // px bar in a section 300 px high.
        p.fillRect(r.adjusted(0, 0.45 * r.height(), 0, -0.45 * r.height()), Fichas::texto3().actual());
        break;
    }
}

} // namespace

CorteDelMuro::CorteDelMuro(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("CorteDelMuro"));
    vacio_ = new Vacio(QStringLiteral("Arma el muro por capas"),
                       QStringLiteral("En la tarjeta: yeso, lana, cámara, block… El número sale solo."), std::nullopt,
                       Vacio::Accion{QStringLiteral("Empezar con un muro de yeso"), [&modelo] { modelo.muroDeEjemplo(); }},
                       std::nullopt, this);
    // The action keeps a reference to the model and these slots read it, so the model has to
    // outlive the widget.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &CorteDelMuro::revisar);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
    // The signals only tell of later changes; this sets the placeholder for the project already
    // open.
    revisar();
}

CorteDelMuro::Geometria CorteDelMuro::geometria(const std::vector<Prediccion::Capa>& capas, QSizeF tamano)
{
    Geometria g;
    double total = 0;
    for (const auto& c : capas)
        total += c.espesorMM;
    // The floor of 1 mm keeps the division below defined when every thickness is zero.
    total = std::max(total, 1.0);
    // A view 800 px wide gives 336 px; at 1000 px the 42 % would be 420, so the cap of 380 holds.
    g.ancho = std::min(0.42 * tamano.width(), 380.0);
    const double escala = g.ancho / total;
    // Leaves 140 px for the margins and 22 px for each legend row. Four layers in a view 500 px
    // high get 500 - 140 - 88 = 272 px; from 528 px up the cap of 300 holds.
    g.alto = std::min(tamano.height() - 140 - 22 * double(capas.size()), 300.0);
    double x = origenX;
    for (size_t k = 0; k < capas.size(); ++k) {
        // A membrane too thin for the scale still gets 2 px, so the layers together can come out
        // slightly wider than g.ancho.
        const double w = std::max(escala * capas[k].espesorMM, 2.0);
        g.capas.emplace_back(x, origenY, w, g.alto);
        g.filas.push_back(origenY + g.alto + 26 + 22 * double(k));
        x += w;
    }
    return g;
}

QString CorteDelMuro::detalle(const Prediccion::Capa& capa)
{
    // One decimal for thin layers, none from 20 mm up, as the layer list shows them.
    QString texto = QString::asprintf(capa.espesorMM < 20 ? "%.1f mm" : "%.0f mm", capa.espesorMM);
    if (capa.masaSuperficial > 0)
        texto += QString::asprintf(" · %.1f kg/m²", capa.masaSuperficial);
    return Idioma::traducir(texto);
}

void CorteDelMuro::revisar()
{
    // Uses the same test as paintEvent, so the placeholder never lies over a drawn section.
    vacio_->setVisible(!capasDe(modelo.proyecto()));
    update();
}

void CorteDelMuro::resizeEvent(QResizeEvent*)
{
    // Bounding the hint by the widget's size keeps the offsets below from going negative on a
    // small canvas.
    const QSize s = vacio_->sizeHint().boundedTo(size());
    vacio_->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}

void CorteDelMuro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::lienzo().actual());
    const auto* capas = capasDe(modelo.proyecto());
    if (!capas)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const Geometria g = geometria(*capas, size());
    double total = 0;
    for (const auto& c : *capas)
        total += c.espesorMM;
    // Repeats the 1 mm floor of geometria. Millimetres over 10 give centimetres: 125 mm reads 12.5
    // cm.
    TextoDeGrafica::dibujar(p, traducidoCon("corte del muro · %.1f cm", std::max(total, 1.0) / 10), {origenX, origenY - 32},
                            TextoDeGrafica::fuente(10.5), Fichas::texto3().actual(), TextoDeGrafica::Ancla::inicio);
    const QFont numero = TextoDeGrafica::fuente(10, QFont::DemiBold);
    const QFont letraNombre = TextoDeGrafica::fuente(12), letraCifras = TextoDeGrafica::fuente(10.5);
    // The rows reach past the section when a name and its figures need it (a narrow canvas
    // beside the card), up to the canvas edge; the figures keep one right edge.
    double necesario = g.ancho;
    for (const auto& capa : *capas)
        necesario = std::max(necesario, 22 + QFontMetricsF(letraNombre).horizontalAdvance(Idioma::traducir(capa.nombre)) + 12
                                            + QFontMetricsF(letraCifras).horizontalAdvance(detalle(capa)));
    // Each row needs 22 px for its number, the name, 12 px of air and the figures; the widest row
    // sets the common right edge, kept 16 px inside the canvas.
    const double derecha = std::min(double(width()) - 16, origenX + necesario);
    for (size_t k = 0; k < capas->size(); ++k) {
        const auto& capa = (*capas)[k];
        // g.capas and g.filas were built from this same list, one entry per layer, so k is valid
        // in all three.
        const QRectF& r = g.capas[k];
        pintarCapa(p, capa, r);
        const QString n = QString::asprintf("%lld", qint64(k + 1));
        TextoDeGrafica::dibujar(p, n, {r.center().x(), origenY - 10}, numero, Fichas::texto2().actual());
        const double y = g.filas[k];
        TextoDeGrafica::dibujar(p, n, {origenX + 6, y}, numero, Fichas::texto3().actual());
        const QString cifras = detalle(capa);
        // Only on a canvas too narrow for both does the name give way.
        const double libre = derecha - origenX - 22 - 12 - QFontMetricsF(letraCifras).horizontalAdvance(cifras);
        QString nombre = Idioma::traducir(capa.nombre);
        // libre can be negative when the figures alone fill the row, hence the floor of zero for
        // the cut.
        if (QFontMetricsF(letraNombre).horizontalAdvance(nombre) > libre)
            nombre = Pintura::recortar(letraNombre, nombre, std::max(libre, 0.0));
        TextoDeGrafica::dibujar(p, nombre, {origenX + 22, y}, letraNombre, Fichas::texto().actual(),
                                TextoDeGrafica::Ancla::inicio);
        TextoDeGrafica::dibujar(p, cifras, {derecha, y}, letraCifras, Fichas::texto3().actual(), TextoDeGrafica::Ancla::fin);
    }
}
