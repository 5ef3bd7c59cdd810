#include "Pantallas/Medicion/VentanaDeToma.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/Tomas.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QBackingStore>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>


namespace {

QString primeraLectura(const SuperficieOscura& pantalla)
{
    return Accesible::lecturas(&pantalla).value(0);
}

// The part `donde` of `w` as its window last drew it, copied from the window's backing
// store: the picture on screen, without painting the widgets again. A window with no
// such image of its size yet is painted into a picture instead.
QPixmap comoSeVe(QWidget& w, const QRect& donde)
{
    QWidget* ventana = w.window();
    QBackingStore* almacen = ventana->backingStore();
    QPaintDevice* destino = almacen ? almacen->paintDevice() : nullptr;
    if (!destino || destino->devType() != QInternal::Image || !ventana->windowHandle()
        || !ventana->windowHandle()->isExposed())
        return w.grab(donde);
    const auto& imagen = *static_cast<const QImage*>(destino);
    const qreal escala = imagen.devicePixelRatio();
    if (imagen.deviceIndependentSize().toSize() != ventana->size())
        return w.grab(donde);
    const QRect enLaVentana(w.mapTo(ventana, donde.topLeft()), donde.size());
    const QRect pixeles((QPointF(enLaVentana.topLeft()) * escala).toPoint(), (QSizeF(enLaVentana.size()) * escala).toSize());
    QImage copia = imagen.copy(pixeles);
    copia.setDevicePixelRatio(escala);
    return QPixmap::fromImage(std::move(copia), Qt::NoFormatConversion);
}

} // namespace

VentanaDeToma::VentanaDeToma(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    // Each screen's heading and instructions are read as texts of the screen; a screen that
    // holds the focus itself (the sweep, stopped with Esc) is called by its heading.
    Accesible::leerConLecturas<SuperficieOscura, QAccessible::Pane, primeraLectura>();
    if (!padre)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(1, 1, 1, 1);
    capa->setSizeConstraint(QLayout::SetFixedSize);
    connect(&modelo, &EstudioFacade::pantallaDeTomaCambio, this, &VentanaDeToma::seguir);
    seguir();
}

QString VentanaDeToma::clase() const
{
    const auto& t = modelo.pantallaDeToma();
    if (!t)
        return {};
    using Caso = PantallaDeToma::Caso;
    switch (t->caso) {
    case Caso::antesDeMedir: return QStringLiteral("antes");
    case Caso::campo: return QStringLiteral("campo%1").arg(t->posicion);
    case Caso::sonando: return QStringLiteral("sonando%1").arg(t->posicion);
    case Caso::terminada: return QStringLiteral("terminada%1").arg(t->posicion);
    case Caso::falla: return QStringLiteral("falla");
    case Caso::ruido:
    case Caso::ruidoNoDa: return {};
    }
    return {};
}

void VentanaDeToma::seguir()
{
    const QString clase = this->clase();
    if (clase == clase_ && (pantalla_ || clase.isEmpty())) {
        if (pantalla_)
            pantalla_->update();
        return;
    }
    clase_ = clase;
    // What the window shows now leaves as a picture (the one on screen, copied, not painted
    // again) and fades out over a picture of the new screen, taken once as it comes. No
    // frame of the fade paints the new screen: painted under the fading picture in every
    // frame, it cost tens of milliseconds of the window's thread just as a take starts.
    QPixmap saliente;
    QRect dondeEstaba;
    if (pantalla_ && isVisible()) {
        dondeEstaba = pantalla_->geometry();
        saliente = comoSeVe(*this, dondeEstaba);
    }
    delete sale_;
    if (pantalla_) {
        // The state is often changed by a slot of the screen shown, which still runs: the
        // old screen leaves the window now and is destroyed once control is back in the loop.
        layout()->removeWidget(pantalla_);
        pantalla_->hide();
        pantalla_->deleteLater();
        pantalla_ = nullptr;
    }
    const auto& t = modelo.pantallaDeToma();
    if (t) {
        using Caso = PantallaDeToma::Caso;
        switch (t->caso) {
        case Caso::campo: pantalla_ = new ModoCampo(modelo, t->posicion, this); break;
        case Caso::sonando: pantalla_ = new Sonando(modelo, this); break;
        case Caso::terminada: pantalla_ = new TomaTerminada(modelo, t->posicion, this); break;
        case Caso::falla: pantalla_ = new FallaDeToma(modelo, t->texto, this); break;
        case Caso::antesDeMedir: pantalla_ = new AntesDeMedir(modelo, this); break;
        default: break;
        }
    }
    if (!pantalla_)
        return;
    layout()->addWidget(pantalla_);
    pantalla_->show();
    enfocar();
    if (saliente.isNull())
        return;
    layout()->activate();
    const QRect donde = pantalla_->geometry();
    sale_ = new Saliente(pantalla_->grab(), std::move(saliente), dondeEstaba.topLeft() - donde.topLeft(), this);
    sale_->setGeometry(donde);
    sale_->show();
    sale_->raise();
}

void VentanaDeToma::enfocar()
{
    // The keyboard starts on what the screen is for, never on its close circle, and
    // stays in the window as one screen follows another.
    if (!pantalla_)
        return;
    // The window is named by what its screen is for, as its header reads.
    if (auto* cabecera = pantalla_->findChild<CabeceraDeToma*>(); cabecera && window() != this)
        if (const QString titulo = cabecera->rotuloDeVentana(); !titulo.isEmpty())
            window()->setWindowTitle(titulo);
    QWidget* accion = nullptr;
    if (auto* superficie = qobject_cast<SuperficieOscura*>(pantalla_))
        accion = superficie->accionPrincipal();
    if (!accion || !accion->isEnabled() || !accion->isVisibleTo(window()))
        accion = Foco::primeroParaTrabajar(pantalla_);
    if (accion)
        accion->setFocus(Qt::OtherFocusReason);
}

void VentanaDeToma::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Put in its frame after it was built, it takes the focus again as the window opens.
    enfocar();
}

VentanaDeToma::Saliente::Saliente(QPixmap entrante, QPixmap foto, QPoint donde, QWidget* padre)
    : QWidget(padre), entrante(std::move(entrante)), foto(std::move(foto)), donde(donde)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It covers the new screen whole, so that nothing under it repaints with each frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* animacion = new QVariantAnimation(this);
    animacion->setStartValue(1.0);
    animacion->setEndValue(0.0);
    animacion->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    animacion->setEasingCurve(Fichas::Movimiento::suave.tipo);
    connect(animacion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        opacidad = v.toDouble();
        update();
    });
    connect(animacion, &QVariantAnimation::finished, this, &QObject::deleteLater);
    animacion->start(QAbstractAnimation::DeleteWhenStopped);
}

void VentanaDeToma::Saliente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, entrante);
    p.setOpacity(opacidad);
    p.drawPixmap(donde, foto);
}

void VentanaDeToma::paintEvent(QPaintEvent*)
{
    Apariencia::Forzado oscuro(Aspecto::oscuro);
    QPainter p(this);
    p.fillRect(rect(), Fichas::lcd().actual());
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
