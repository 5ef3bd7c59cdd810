/*
 * Builds the frame of a side panel: a header above, a scrolling list of rows that takes the
 * remaining height, and a footer below. The rows come from `armar()` and are handed whole to the
 * list, either at once when the panel shows or through `programar()`, which gathers several
 * requests into one rebuild on the next turn of the event loop. `PieDePanel` is a footer whose
 * height follows its wrapped text. The `Paneles` functions make the shared pieces: the scroll area
 * with its column and list, the search row, the soft shadow and the small-caps headings.
 */
#include "Pantallas/Paneles/MarcoDePanel.h"

#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double altoDelPie = 30;
constexpr double orillaDelPie = 12;

// Measuring and painting both take this font: with a different one in either, the wrapped text
// would no longer fit the computed height.
QFont letraDelPie()
{
    return Dibujo::fuente(10, QFont::Medium);
}

} // namespace

PieDePanel::PieDePanel(const QString& icono, const QString& texto, QWidget* padre)
    : QWidget(padre), icono_(icono), texto_(texto)
{
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The layout asks for `heightForWidth` only when the policy says so.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void PieDePanel::setTexto(const QString& texto)
{
    if (texto == texto_)
        return;
    texto_ = texto;
    // New text may wrap to another number of lines, so the layout has to ask for the height again.
    updateGeometry();
    update();
}

QRectF PieDePanel::zonaDelTexto(double ancho) const
{
    // With an icon the text starts at 12 + 12 + 8 = 32, without one at 12. In a footer 200 wide
    // that leaves 156 or 176 for the text.
    const double x = orillaDelPie + (icono_.isEmpty() ? 0 : 12 + 8);
    return QRectF(x, 0, std::max(1.0, ancho - x - orillaDelPie), altoDelPie);
}

int PieDePanel::heightForWidth(int ancho) const
{
    // One line keeps the footer's height; more lines add their own height.
    const QRectF zona = zonaDelTexto(ancho);
    const QRectF caja = QFontMetricsF(letraDelPie())
                            .boundingRect(QRectF(0, 0, zona.width(), 1000), Qt::TextWordWrap, Dibujo::t(texto_));
    const double linea = QFontMetricsF(letraDelPie()).lineSpacing();
    return int(std::ceil(std::max(altoDelPie, altoDelPie + caja.height() - linea)));
}

void PieDePanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 0, width(), 1), Fichas::filete().actual());
    if (!icono_.isEmpty())
        pintarIcono(p, icono_, QPointF(orillaDelPie, height() / 2.0 - 6), 12, Fichas::texto3().actual());
    p.setFont(letraDelPie());
    p.setPen(Fichas::texto3().actual());
    QRectF zona = zonaDelTexto(width());
    // The zone comes one line high; stretched to the real height, wrapped text is centred as a
    // block.
    zona.setHeight(height());
    p.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Dibujo::t(texto_));
}

MarcoDePanel::MarcoDePanel(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);

    const Paneles::Desplazable d = Paneles::desplazable(this);
    desplazable_ = d.area;
    contenido_ = d.columna;
    lista_ = d.lista;
    // In a short column the rows scroll in what is left: the header and the footer keep
    // their heights rather than be squeezed together with the list.
    desplazable_->setSizePolicy(desplazable_->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    columna_->addWidget(desplazable_, 1);
}

void MarcoDePanel::ponerEncabezado(QWidget* encabezado)
{
    // Index 0 is above the scroll area; a second header would land above the first.
    columna_->insertWidget(0, encabezado);
}

void MarcoDePanel::ponerPie(QWidget* pie)
{
    columna_->addWidget(pie);
}

void MarcoDePanel::programar()
{
    if (programado_)
        return;
    programado_ = true;
    QTimer::singleShot(0, this, [this] {
        // A direct `reconstruir()` in the meantime has already cleared the flag, and this pending
        // call then does nothing.
        if (programado_)
            reconstruir();
    });
}

void MarcoDePanel::reconstruir()
{
    // Cleared before `armar()`, so that a request made while the rows are being built schedules
    // another pass instead of being lost.
    programado_ = false;
    lista_->setRenglones(armar());
}

void MarcoDePanel::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    reconstruir();
}

void MarcoDePanel::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Wrapped texts and the library's cards take their height from the width.
    if (evento->oldSize().width() != width())
        programar();
}

void MarcoDePanel::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Fichas::columna().actual());
}

namespace Paneles {

QScrollArea* areaDesplazable(QWidget* padre, Barra barra)
{
    auto* area = new QScrollArea(padre);
    // The vertical bar stays off until `BarraFina` puts the slim one in; the name keeps it out.
    if (barra == Barra::ninguna)
        area->setObjectName(QStringLiteral("sin-barra"));
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so texts wrap instead of running off sideways,
    // where there is no bar.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

Desplazable desplazable(QWidget* padre, int abajo)
{
    auto* area = areaDesplazable(padre, Barra::ninguna);
    auto* interior = new QWidget(area);
    interior->setAutoFillBackground(false);
    auto* columna = new QVBoxLayout(interior);
    columna->setContentsMargins(0, 0, 0, abajo);
    columna->setSpacing(0);
    auto* lista = new ListaDeRenglones(interior);
    columna->addWidget(lista);
    // Keeps a list shorter than the area at the top. Whatever a caller appends to the returned
    // column falls below this stretch.
    columna->addStretch(1);
    area->setWidget(interior);
    return {area, columna, lista};
}

QLineEdit* campoDeBusqueda(QWidget* caja, QBoxLayout* fila, const Busqueda& como)
{
    auto* lupa = new VIcono(QStringLiteral("search"), como.icono, caja);
    lupa->setColor(como.colorDelIcono);
    fila->addWidget(lupa);
    auto* campo = new QLineEdit(caja);
    campo->setFrame(false);
    campo->setFont(Dibujo::fuente(como.puntos));
    Dibujo::temaDeEdicion(campo);
    new MarcadorDeCampo(campo, como.marcador, como.puntosDelMarcador);
    // The field alone stretches, so the icon and the clear button stay at its ends.
    fila->addWidget(campo, 1);
    auto* borrar = new BorrarBusqueda(como.ladoDeBorrar, caja);
    borrar->seguir(campo);
    fila->addWidget(borrar);
    return campo;
}

// Imitates a blur with ten translucent rounded rectangles, widest first, whose overlap darkens
// inwards. With `desenfoque` 20 the outermost reaches 10 beyond the card and the innermost 1. The
// inside is filled too, so the card must be painted after its shadow.
void pintarSombra(QPainter& p, const QRectF& tarjeta, double radio, double abajo, double desenfoque, double opacidad)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF base = tarjeta.translated(0, abajo);
    constexpr int capas = 10;
    for (int i = capas; i >= 1; --i) {
        const double r = desenfoque * i / capas;
        p.setBrush(Fichas::sombra(opacidad / capas).actual());
        p.drawRoundedRect(base.adjusted(-r / 2, -r / 2, r / 2, r / 2), radio + r / 2, radio + r / 2);
    }
    p.restore();
}

void pintarVersalitas(QPainter& p, const QRectF& rect, const QString& texto, double tamano, double espacio,
                      const QColor& color)
{
    // The spacing is a fraction of the size: 0.1 at size 10 gives 1. The painter keeps this font
    // and pen afterwards.
    p.setFont(Dibujo::fuente(tamano, QFont::DemiBold, espacio * tamano));
    p.setPen(color);
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, versalitas(Dibujo::t(texto)));
}

RenglonDeLista titulo(const QString& texto, double tamano, double espacio, double margen, double arriba, double abajo,
               const ColorDinamico& color)
{
    RenglonDeLista r;
    // The key comes from the text alone, so two headings with the same text share it.
    r.clave = QStringLiteral("titulo:") + texto;
    // Size 11 gives 15.4, rounded up to 16; with 8 above and 4 below the row is 28 high.
    const double linea = std::ceil(tamano * 1.4);
    r.alto = arriba + linea + abajo;
    // Captured by copy, since the list paints after this function has returned; the colour is
    // resolved at each paint.
    r.pintar = [=](QPainter& p, const QRectF& rect, bool) {
        pintarVersalitas(p, QRectF(rect.left() + margen, rect.top() + arriba, rect.width() - 2 * margen, linea), texto,
                         tamano, espacio, color.actual());
    };
    return r;
}

} // namespace Paneles
