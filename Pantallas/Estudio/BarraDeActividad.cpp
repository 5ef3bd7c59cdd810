/*
 * Paints and drives a narrow strip of 32-pixel buttons, with the compact steps at its foot.
 * colocar rebuilds the click zones from the model and paintEvent calls it first, so the drawing
 * follows the model's current list. A zone's id is the panel's enum value as an int, which the
 * click, the drag and the painting each turn back into a Panel. A press that travels far enough
 * becomes a drag carrying the panel's name as text.
 */
#include "Pantallas/Estudio/BarraDeActividad.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/EncabezadoDePanel.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "SistemaDeDiseno/BucleAnidado.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace {

Icono iconoDe(Panel p)
{
    switch (p) {
    case Panel::proyecto: return Icono::copy;
    case Panel::capas: return Icono::capas;
    case Panel::biblioteca: return Icono::caja;
    case Panel::historial: return Icono::clock;
    case Panel::inspector: return Icono::info;
    }
    return Icono::info;
}

} // namespace

BarraDeActividad::BarraDeActividad(EstudioFacade& modelo, QWidget* padre) : Tablero(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("BarraDeActividad"));
    setFixedWidth(41);
    pasos_ = new PasosCompactos(modelo, this);
    seguir(&modelo, &EstudioFacade::panelesDerechosCambio, &EstudioFacade::panelIzquierdoCambio,
           &EstudioFacade::activoIDCambio, &EstudioFacade::abiertosCambio, &EstudioFacade::panelesSueltosCambio);
    // acomodar depends on the right column's panels and on the steps' size hint, so these signals
    // place the steps again instead of only repainting.
    for (auto senal : {&EstudioFacade::panelesDerechosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::abiertosCambio,
                       &EstudioFacade::vistaCambio, &EstudioFacade::pasoActualCambio})
        connect(&modelo, senal, this, &BarraDeActividad::acomodar);
    acomodar();
}

QString BarraDeActividad::textoDeArrastre(int id) { return Panel(Panel::Caso(id)).valor(); }

// The steps end up at x = 1, clear of the line painted on the left edge, and 7 pixels above the
// bottom: in a bar 600 high, steps 200 high start at 600 - 7 - 200 = 393.
void BarraDeActividad::acomodar()
{
    pasos_->setVisible(modelo.panelesDerechos().empty());
    const int h = pasos_->sizeHint().height();
    pasos_->setGeometry(0, height() - 7 - h, width() - 1, h);
    pasos_->move(1, height() - 7 - h);
}

void BarraDeActividad::resizeEvent(QResizeEvent* e)
{
    Tablero::resizeEvent(e);
    acomodar();
}

void BarraDeActividad::colocar()
{
    // Zones are stacked from the top without gaps, so the third button spans y = 64 to 96.
    zonas_.clear();
    double y = 0;
    for (Panel p : modelo.pestanasDelTrabajo()) {
        zonas_.push_back({int(Panel::Caso(p)), QRectF(0, y, 41, 32), Idioma::traducir(tituloDePanel(p))});
        // On while its panel shows in this column, as the accent bar beside it draws.
        zonas_.back().eleccion = Accesible::Eleccion::conmutador;
        zonas_.back().elegida = modelo.donde(p) == EstudioFacade::DondeEsta::aqui;
        y += 32;
    }
}

void BarraDeActividad::clic(int id, QMouseEvent*) { modelo.tocar(Panel(Panel::Caso(id))); }

void BarraDeActividad::mousePressEvent(QMouseEvent* e)
{
    // Kept so that mouseMoveEvent measures the whole distance since the press, not the step since
    // the last move.
    desde_ = e->position();
    Tablero::mousePressEvent(e);
}

void BarraDeActividad::mouseMoveEvent(QMouseEvent* e)
{
    if (apretada_ >= 0 && (e->buttons() & Qt::LeftButton)
        && (e->position() - desde_).manhattanLength() >= QApplication::startDragDistance()) {
        const int id = apretada_;
        // Cleared before the drag runs, so a further move event cannot start a second one from the
        // same press.
        apretada_ = -1;
        auto* datos = new QMimeData;
        datos->setText(textoDeArrastre(id));
        // The drag image: the panel's icon on a small rounded card.
        QPixmap imagen(31 * devicePixelRatio(), 31 * devicePixelRatio());
        // The pixmap is sized in device pixels and drawn in logical ones: at a ratio of 2 it holds
        // 62 by 62 pixels, yet the code below still works on a 31 by 31 card.
        imagen.setDevicePixelRatio(devicePixelRatio());
        imagen.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap is handed to the drag.
            QPainter p(&imagen);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Fichas::panel().actual());
            p.drawRoundedRect(QRectF(0, 0, 31, 31), 6, 6);
            Pintura::icono(p, iconoDe(Panel(Panel::Caso(id))), QPointF(15.5, 15.5), 15, Fichas::acentoTexto().actual());
        }
        auto* arrastre = new QDrag(this);
        arrastre->setMimeData(datos);
        arrastre->setPixmap(imagen);
        // Lives until exec returns. exec runs an event loop of its own, so other events are
        // handled while this method is still on the stack.
        const BucleAnidado::Aplazamiento aplazamiento;
        arrastre->exec(Qt::MoveAction | Qt::CopyAction);
        return;
    }
    Tablero::mouseMoveEvent(e);
}

void BarraDeActividad::paintEvent(QPaintEvent*)
{
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::hondo().actual());
    for (const Zona& z : zonas_) {
        const Panel panel(Panel::Caso(z.id));
        const auto d = modelo.donde(panel);
        const bool sobre = z.id == encima_;
        pintarResalte(p, z.id, z.rect, 0);
        // Showing in this column wins over the pointer: a button under the pointer takes the hover
        // colour only if its panel is not here.
        const QColor color = d == EstudioFacade::DondeEsta::aqui ? Fichas::acentoTexto().actual()
                             : sobre                             ? Fichas::texto2().actual()
                                                                 : Fichas::texto3().actual();
        Pintura::icono(p, iconoDe(panel), z.rect.center(), 15, color);
        // A small dot in the corner marks a panel that sits on the other side.
        if (d == EstudioFacade::DondeEsta::otraOrilla) {
            p.setPen(Qt::NoPen);
            p.setBrush(Fichas::texto3().actual());
            p.drawEllipse(QRectF(z.rect.left() + 3, z.rect.top() + 3, 5, 5));
        }
        if (d == EstudioFacade::DondeEsta::aqui)
            p.fillRect(QRectF(z.rect.right() - 2, z.rect.top() + 0.5, 2, z.rect.height() - 1), Dibujo::acento());
    }
    Pintura::filete(p, rect(), Qt::LeftEdge, Fichas::filete().actual());
}
