#include "Pantallas/Medicion/VentanaDeToma.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/Tomas.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/EnFranjas.h"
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

// The window's backing store, where it is an image of the window's size.
const QImage* almacenDe(const QWidget& w)
{
    const QWidget* ventana = w.window();
    QBackingStore* almacen = ventana->backingStore();
    QPaintDevice* destino = almacen ? almacen->paintDevice() : nullptr;
    if (!destino || destino->devType() != QInternal::Image || !ventana->windowHandle()
        || !ventana->windowHandle()->isExposed())
        return nullptr;
    const auto* imagen = static_cast<const QImage*>(destino);
    return imagen->deviceIndependentSize().toSize() == ventana->size() ? imagen : nullptr;
}

// The part `donde` of `w` as it stands in `imagen`, the window's backing store.
QPixmap copiaDe(const QImage& imagen, const QWidget& w, const QRect& donde)
{
    const qreal escala = imagen.devicePixelRatio();
    const QRect enLaVentana(w.mapTo(w.window(), donde.topLeft()), donde.size());
    const QRect pixeles((QPointF(enLaVentana.topLeft()) * escala).toPoint(), (QSizeF(enLaVentana.size()) * escala).toSize());
    QImage copia = imagen.copy(pixeles);
    copia.setDevicePixelRatio(escala);
    return QPixmap::fromImage(std::move(copia), Qt::NoFormatConversion);
}

// The part `donde` of `w` as its window last drew it: the picture on screen, without
// painting the widgets again. A window with no such image of its size yet is painted into
// a picture instead.
QPixmap comoSeVe(QWidget& w, const QRect& donde)
{
    const QImage* imagen = almacenDe(w);
    return imagen ? copiaDe(*imagen, w, donde) : w.grab(donde);
}

} // namespace

VentanaDeToma::VentanaDeToma(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    // Each screen's heading and instructions are read as texts of the screen; a screen that
    // holds the focus itself (the sweep, stopped with Esc) is called by its heading.
    Accesible::leerConLecturas<SuperficieOscura, QAccessible::Pane, primeraLectura>();
    if (!padre)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // It fills all of itself: the frame that holds it never paints under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    // again) and fades out over a picture of the new screen: the screen's own first frame,
    // copied from the window as it was drawn there. No later frame of the fade paints the
    // new screen: painted under the fading picture in every frame, it cost tens of
    // milliseconds of the window's thread just as a take starts.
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
    sale_ = new Saliente(std::move(saliente), dondeEstaba.topLeft() - donde.topLeft(), this);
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

VentanaDeToma::Saliente::Saliente(QPixmap foto, QPoint donde, QWidget* padre)
    : QWidget(padre), foto(std::move(foto)), donde(donde)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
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

void VentanaDeToma::Saliente::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    // Until it holds the new screen's picture, the screen under it has just been drawn into
    // the window's backing store in this same pass (it is not opaque yet): that drawing,
    // copied, is the picture. A pass that drew only part of it, or into something else (a
    // grab), leaves the picture for a later frame and draws the leaving one over the screen.
    if (entrante.isNull()) {
        const QImage* almacen = almacenDe(*this);
        // What the window's mask cuts off (its rounded corners) is never drawn, nor shown.
        QRegion falta = QRegion(rect()) - evento->region();
        if (const QRegion mascara = window()->mask(); !mascara.isEmpty())
            falta &= mascara.translated(-mapTo(window(), QPoint(0, 0)));
        if (almacen && p.paintEngine() && p.paintEngine()->paintDevice() == almacen && falta.isEmpty()) {
            entrante = copiaDe(*almacen, *this, rect());
            // From now on it covers the screen whole, so that nothing under it repaints
            // with each frame, nor as the screen's parts change under it.
            setAttribute(Qt::WA_OpaquePaintEvent);
        }
    } else {
        EnFranjas::dibujar(p, rect(), [&] { p.drawPixmap(0, 0, entrante); });
    }
    p.setOpacity(opacidad);
    EnFranjas::dibujar(p, QRectF(donde, foto.deviceIndependentSize()), [&] { p.drawPixmap(donde, foto); });
}

void VentanaDeToma::paintEvent(QPaintEvent* evento)
{
    Apariencia::Forzado oscuro(Aspecto::oscuro);
    QPainter p(this);
    // In bands of rows, the window-tall sides too: Qt's fill threads stay asleep as the
    // window comes in or changes size.
    for (const QRect& parte : evento->region())
        EnFranjas::rellenar(p, parte, Fichas::lcd().actual());
    const QColor filete = Fichas::filete2().actual();
    const int ancho = width(), alto = height();
    // The line's ink is translucent: the corners are inked once, by the top and the foot.
    for (const QRect& lado : {QRect(0, 0, ancho, 1), QRect(0, alto - 1, ancho, 1), QRect(0, 1, 1, alto - 2),
                              QRect(ancho - 1, 1, 1, alto - 2)})
        EnFranjas::rellenar(p, lado, filete);
}
