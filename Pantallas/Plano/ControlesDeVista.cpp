/*
 * Paints the zoom bar and turns presses on it into zoom calls on the study model. colocar() and
 * paintEvent() take their rectangles from the same zona(), so what is drawn and what is hit
 * coincide. A zone's id is its Boton value, which clic() casts back and hands to pulsar(). The bar
 * stores no zoom of its own: lectura() reads it from the model each time.
 */
#include "Pantallas/Plano/ControlesDeVista.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Plano/Capas.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// In points, and together they fix the layout: zoom out spans x 3 to 29, the read-out 29 to 75,
// zoom in 75 to 101, and fit 106 to 132 after the gap.
constexpr double lado = 26, anchoDeLectura = 46, margen = 3, separador = 5;

// Left to right as on screen; both the zone list and the hover tints loop over this, so a button
// left out here gets neither.
constexpr ControlesDeVista::Boton botones[] = {ControlesDeVista::Boton::alejar, ControlesDeVista::Boton::lectura,
                                               ControlesDeVista::Boton::acercar, ControlesDeVista::Boton::encuadrar};

} // namespace

ControlesDeVista::ControlesDeVista(EstudioFacade& modelo, QWidget* padre) : Tablero(padre), modelo(modelo)
{
    // Lets the plan show around the rounded corners and through the slightly transparent panel.
    setAttribute(Qt::WA_TranslucentBackground);
    ponerGrupo(QAccessible::ToolBar, QStringLiteral("Zoom"));
    flechas_ = true;
    seguir(&modelo, &EstudioFacade::zoomDelPlanoCambio);
}

QSize ControlesDeVista::sizeHint() const
{
    // 2 * 3 + 3 * 26 + 46 + 5 = 135 wide; zona() adds up the same constants, so a change to one
    // formula needs the other.
    return QSize(int(std::ceil(2 * margen + 3 * lado + anchoDeLectura + separador)), int(lado));
}

QRectF ControlesDeVista::zona(Boton boton) const
{
    switch (boton) {
    case Boton::alejar: return {margen, 0, lado, lado};
    case Boton::lectura: return {margen + lado, 0, anchoDeLectura, lado};
    case Boton::acercar: return {margen + lado + anchoDeLectura, 0, lado, lado};
    case Boton::encuadrar: return {margen + 2 * lado + anchoDeLectura + separador, 0, lado, lado};
    }
    // Reached only by a value outside the enum, which gets an empty rectangle.
    return {};
}

QString ControlesDeVista::lectura() const
{
    // A factor of 1.256 reads "126 %".
    return QString::number(std::llround(modelo.zoomDelPlano() * 100)) + QStringLiteral(" %");
}

void ControlesDeVista::colocar()
{
    zonas_.clear();
    for (Boton b : botones) {
        Zona z{int(b), zona(b)};
        switch (b) {
        case Boton::alejar:
            z.nombre = QStringLiteral("Alejar");
            z.ayuda = QStringLiteral("Alejar (Ctrl+−)");
            break;
        case Boton::lectura:
            // Read by what it shows; what it does is its description.
            z.nombre = lectura();
            z.ayuda = QStringLiteral("Volver al 100 %");
            break;
        case Boton::acercar:
            z.nombre = QStringLiteral("Acercar");
            z.ayuda = QStringLiteral("Acercar (Ctrl++)");
            break;
        case Boton::encuadrar:
            z.nombre = QStringLiteral("Encuadrar el recinto");
            z.ayuda = QStringLiteral("Encuadrar el recinto (Ctrl+0)");
            break;
        }
        // The read-out is a figure rather than a phrase, so it skips the translation.
        if (b != Boton::lectura)
            z.nombre = Idioma::traducir(z.nombre);
        z.ayuda = Idioma::traducir(z.ayuda);
        zonas_.push_back(z);
    }
}

void ControlesDeVista::clic(int id, QMouseEvent*)
{
    pulsar(Boton(id));
}

void ControlesDeVista::mousePressEvent(QMouseEvent* evento)
{
    Tablero::mousePressEvent(evento);
    // A press between the buttons is the bar's, not the plan's under it.
    evento->accept();
}

void ControlesDeVista::pulsar(Boton boton)
{
    // About the middle of the part of the plan a docked card leaves, where the room is.
    const QSizeF lienzo = parentWidget() ? Plano::libre(modelo, parentWidget()->size()) : QSizeF();
    // Without a parent widget the size is empty and the centre falls on the corner.
    const QPointF centro(lienzo.width() / 2, lienzo.height() / 2);
    switch (boton) {
    // 0.8 and 1.25 are reciprocals, so a step out followed by a step in multiplies back to the
    // same zoom.
    case Boton::alejar: return modelo.acercar(0.8, centro, lienzo);
    case Boton::acercar: return modelo.acercar(1.25, centro, lienzo);
    case Boton::lectura:
    case Boton::encuadrar: return modelo.encuadrar();
    }
}

void ControlesDeVista::paintEvent(QPaintEvent*)
{
    // Rebuilt on each paint, because the read-out zone's name changes with the zoom.
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the 1-pt outline whole inside the widget instead of clipped at
    // its edge.
    const QRectF todo = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath fondo;
    fondo.addRoundedRect(todo, 7, 7);
    QColor panel = Fichas::panel();
    panel.setAlphaF(0.94);
    p.fillPath(fondo, panel);
    p.strokePath(fondo, Capas::pluma(Fichas::filete2(), 1));
    // Each button is a borderless one: the shared hover tint, radius 6, no inset.
    for (Boton b : botones)
        Dibujo::pintarResaltado(p, zona(b), 6, resalte(int(b)), apretada_ == int(b) && encima_ == int(b));
    const QColor tinta = Fichas::texto2();
    pintarIcono(p, QStringLiteral("minus"), zona(Boton::alejar).center() - QPointF(6.5, 6.5), 13, tinta);
    pintarIcono(p, QStringLiteral("plus"), zona(Boton::acercar).center() - QPointF(6.5, 6.5), 13, tinta);
    pintarIcono(p, QStringLiteral("expandir"), zona(Boton::encuadrar).center() - QPointF(6.5, 6.5), 13, tinta);
    Capas::texto(p, zona(Boton::lectura).center(), lectura(), Capas::letra(10.5, QFont::Medium), tinta);
    // The middle of the gap before the fit button: 101 + 2.5 = 103.5, so the hairline covers 103
    // to 104.
    const double x = zona(Boton::acercar).right() + separador / 2;
    p.fillRect(QRectF(x - 0.5, (lado - 16) / 2, 1, 16), QColor(Fichas::filete2()));
}
