#include "Pantallas/Plano/ControlesDeVista.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Plano/Capas.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr double lado = 26, anchoDeLectura = 46, margen = 3, separador = 5;

QString nombre(ControlesDeVista::Boton boton)
{
    return QString::number(int(boton));
}

} // namespace

ControlesDeVista::ControlesDeVista(EstudioFacade& modelo, QWidget* padre)
    : QWidget(padre), modelo(modelo), resalte(new FundidoDeResaltado(this))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&modelo, &EstudioFacade::zoomDelPlanoCambio, this, qOverload<>(&QWidget::update));
}

QSize ControlesDeVista::sizeHint() const
{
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
    return {};
}

QString ControlesDeVista::lectura() const
{
    return QString::number(std::llround(modelo.zoomDelPlano() * 100)) + QStringLiteral(" %");
}

std::optional<ControlesDeVista::Boton> ControlesDeVista::botonEn(QPointF p) const
{
    for (Boton b : {Boton::alejar, Boton::lectura, Boton::acercar, Boton::encuadrar})
        if (zona(b).contains(p))
            return b;
    return std::nullopt;
}

void ControlesDeVista::pulsar(Boton boton)
{
    // About the middle of the part of the plan a docked card leaves, where the room is.
    const QSizeF lienzo = parentWidget() ? Plano::libre(modelo, parentWidget()->size()) : QSizeF();
    const QPointF centro(lienzo.width() / 2, lienzo.height() / 2);
    switch (boton) {
    case Boton::alejar: return modelo.acercar(0.8, centro, lienzo);
    case Boton::acercar: return modelo.acercar(1.25, centro, lienzo);
    case Boton::lectura:
    case Boton::encuadrar: return modelo.encuadrar();
    }
}

void ControlesDeVista::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF todo = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath fondo;
    fondo.addRoundedRect(todo, 7, 7);
    QColor panel = Fichas::panel();
    panel.setAlphaF(0.94);
    p.fillPath(fondo, panel);
    p.strokePath(fondo, Capas::pluma(Fichas::filete2(), 1));
    // Each button is a borderless one: the shared hover tint, radius 6, no inset.
    for (Boton b : {Boton::alejar, Boton::lectura, Boton::acercar, Boton::encuadrar})
        Dibujo::pintarResaltado(p, zona(b), 6, resalte->fase(nombre(b)), apretado == b && encima == b);
    const QColor tinta = Fichas::texto2();
    pintarIcono(p, QStringLiteral("minus"), zona(Boton::alejar).center() - QPointF(6.5, 6.5), 13, tinta);
    pintarIcono(p, QStringLiteral("plus"), zona(Boton::acercar).center() - QPointF(6.5, 6.5), 13, tinta);
    pintarIcono(p, QStringLiteral("expandir"), zona(Boton::encuadrar).center() - QPointF(6.5, 6.5), 13, tinta);
    Capas::texto(p, zona(Boton::lectura).center(), lectura(), Capas::letra(10.5, QFont::Medium), tinta);
    const double x = zona(Boton::acercar).right() + separador / 2;
    p.fillRect(QRectF(x - 0.5, (lado - 16) / 2, 1, 16), QColor(Fichas::filete2()));
}

void ControlesDeVista::mouseMoveEvent(QMouseEvent* evento)
{
    const auto b = botonEn(evento->position());
    ponerEncima(b);
    setCursor(b ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ControlesDeVista::ponerEncima(std::optional<Boton> boton)
{
    if (boton == encima)
        return;
    encima = boton;
    resalte->ponerEncima(boton ? nombre(*boton) : QString());
    update();
}

void ControlesDeVista::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        apretado = botonEn(evento->position());
    update();
}

void ControlesDeVista::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    const auto desde = apretado;
    apretado.reset();
    update();
    // Only a press that began on the same button counts, as with any button.
    if (const auto b = botonEn(evento->position()); b && b == desde)
        pulsar(*b);
}

void ControlesDeVista::leaveEvent(QEvent*)
{
    ponerEncima(std::nullopt);
}

bool ControlesDeVista::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const auto b = botonEn(ayuda->pos());
        QString texto;
        if (b == Boton::alejar)
            texto = QStringLiteral("Alejar (Ctrl+−)");
        else if (b == Boton::lectura)
            texto = QStringLiteral("Volver al 100 %");
        else if (b == Boton::acercar)
            texto = QStringLiteral("Acercar (Ctrl++)");
        else if (b == Boton::encuadrar)
            texto = QStringLiteral("Encuadrar el recinto (Ctrl+0)");
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            TextoPlano::mostrarAyuda(ayuda->globalPos(), Idioma::traducir(texto), this);
        return true;
    }
    return QWidget::event(evento);
}
