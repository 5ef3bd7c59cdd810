#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"

#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace {
const char* const propiedadVisible = "menuDeRenglonVisible";
} // namespace

// The 24 × 22 dots button; it adds no hover tint of its own.
class BotonDePuntos : public Pulsable {
public:
    explicit BotonDePuntos(QWidget* padre) : Pulsable(padre), fondo_(Fichas::control())
    {
        setFixedSize(24, 22);
        setToolTip(Dibujo::t(QStringLiteral("Más acciones")));
        setAccessibleName(Dibujo::t(QStringLiteral("Más acciones")));
        setFocusPolicy(Qt::TabFocus);
    }
    void setFondo(const ColorDinamico& fondo)
    {
        fondo_ = fondo;
        update();
    }

protected:
    void pintar(QPainter& pintor) override
    {
        Dibujo::caja(pintor, QRectF(rect()), 7, fondo_.actual(), Fichas::filete().actual());
        pintarIcono(pintor, QStringLiteral("dots"), QRectF(rect()).center() - QPointF(6.5, 6.5), 13,
                    Fichas::texto2().actual());
    }
    double radioDeFoco() const override { return 7; }

private:
    ColorDinamico fondo_;
};

MenuDeRenglon::MenuDeRenglon(QWidget* renglon, Armar armar, bool siempre)
    : QObject(renglon), renglon_(renglon), armar_(std::move(armar)), siempre_(siempre),
      boton_(new BotonDePuntos(renglon))
{
    renglon_->installEventFilter(this);
    renglon_->setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(boton_, &Pulsable::pulsado, this,
            [this] { abrir(boton_->mapToGlobal(QPoint(0, boton_->height() + 2))); });
    actualizar();
}

void MenuDeRenglon::setSiempre(bool siempre)
{
    siempre_ = siempre;
    actualizar();
}

void MenuDeRenglon::setFondo(const ColorDinamico& fondo)
{
    boton_->setFondo(fondo);
}

QWidget* MenuDeRenglon::boton() const
{
    return boton_;
}

bool MenuDeRenglon::visibleEn(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(propiedadVisible);
        if (v.isValid())
            return v.toBool();
    }
    return false;
}

void MenuDeRenglon::actualizar()
{
    const bool visible = encima_ || siempre_;
    colocar();
    boton_->setVisible(visible);
    if (visible)
        boton_->raise();
    renglon_->setProperty(propiedadVisible, visible);
    if (visible == visible_)
        return;
    visible_ = visible;
    Q_EMIT visibleCambiado(visible);
}

void MenuDeRenglon::colocar()
{
    boton_->move(renglon_->width() - 6 - boton_->width(), (renglon_->height() - boton_->height()) / 2);
}

void MenuDeRenglon::abrir(QPoint global)
{
    if (menu_)
        menu_->close();
    auto* menu = new QMenu(renglon_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    armar_(*menu);
    menu_ = menu;
    menu->popup(global);
}

bool MenuDeRenglon::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != renglon_)
        return QObject::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::Enter:
        encima_ = true;
        actualizar();
        break;
    case QEvent::Leave:
        encima_ = false;
        actualizar();
        break;
    case QEvent::Resize:
        colocar();
        break;
    case QEvent::ContextMenu:
        abrir(static_cast<QContextMenuEvent*>(evento)->globalPos());
        return true;
    default:
        break;
    }
    return QObject::eventFilter(objeto, evento);
}
