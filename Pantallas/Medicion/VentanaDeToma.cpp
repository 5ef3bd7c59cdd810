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
#include <QThreadPool>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>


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

using Bytes = std::shared_ptr<std::vector<uchar>>;

} // namespace

struct VentanaDeToma::Reserva {
    std::mutex cerrojo;
    Bytes bytes[2];
};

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
    reserva_ = std::make_shared<Reserva>();
    connect(&modelo, &EstudioFacade::pantallaDeTomaCambio, this, &VentanaDeToma::seguir);
    seguir();
}

void VentanaDeToma::reservar()
{
    // Four bytes a pixel, as the window's picture has; enough for the window as it stands.
    const qreal escala = devicePixelRatioF();
    const QSize lado = size().expandedTo(sizeHint());
    const size_t bytes = size_t(std::ceil(lado.width() * escala)) * size_t(std::ceil(lado.height() * escala)) * 4;
    {
        const std::lock_guard<std::mutex> cerrado(reserva_->cerrojo);
        if (std::all_of(std::begin(reserva_->bytes), std::end(reserva_->bytes), [&](const Bytes& b) { return b && b->size() >= bytes; }))
            return;
    }
    QThreadPool::globalInstance()->start([reserva = reserva_, bytes] {
        Bytes nuevos[2] = {std::make_shared<std::vector<uchar>>(bytes), std::make_shared<std::vector<uchar>>(bytes)};
        const std::lock_guard<std::mutex> cerrado(reserva->cerrojo);
        for (int i = 0; i < 2; ++i)
            if (!reserva->bytes[i] || reserva->bytes[i]->size() < bytes)
                reserva->bytes[i] = std::move(nuevos[i]);
    });
}

QImage VentanaDeToma::copiar(int cual, const QImage& imagen, const QRect& pixeles) const
{
    const qsizetype linea = qsizetype(pixeles.width()) * 4;
    Bytes bytes;
    bool libres = false;
    {
        // Memory a picture still on show uses (held by its picture too) is not written
        // over. Counted under the lock: a worker that replaced the kept memory meanwhile
        // would hide a picture's hold on the old one.
        const std::lock_guard<std::mutex> cerrado(reserva_->cerrojo);
        bytes = reserva_->bytes[cual];
        libres = bytes && bytes.use_count() == 2;
    }
    if (imagen.depth() != 32 || !imagen.rect().contains(pixeles) || !libres || bytes->size() < size_t(linea) * size_t(pixeles.height()))
        return imagen.copy(pixeles);
    auto* dueno = new Bytes(bytes);
    QImage en(bytes->data(), pixeles.width(), pixeles.height(), linea, imagen.format(),
              [](void* d) { delete static_cast<Bytes*>(d); }, dueno);
    for (int y = 0; y < pixeles.height(); ++y)
        std::memcpy(en.scanLine(y), imagen.constScanLine(pixeles.y() + y) + qsizetype(pixeles.x()) * 4, size_t(linea));
    return en;
}

// The part `donde` of `w` as it stands in `imagen`, the window's backing store.
QImage VentanaDeToma::copiaDe(const QImage& imagen, const QWidget& w, const QRect& donde, int cual) const
{
    const qreal escala = imagen.devicePixelRatio();
    const QRect enLaVentana(w.mapTo(w.window(), donde.topLeft()), donde.size());
    const QRect pixeles((QPointF(enLaVentana.topLeft()) * escala).toPoint(), (QSizeF(enLaVentana.size()) * escala).toSize());
    QImage copia = copiar(cual, imagen, pixeles);
    copia.setDevicePixelRatio(escala);
    return copia;
}

// The part `donde` of this widget as its window last drew it: the picture on screen, without
// painting the widgets again. A window with no such image of its size yet is painted into
// a picture instead.
QImage VentanaDeToma::comoSeVe(const QRect& donde) const
{
    const QImage* imagen = almacenDe(*this);
    return imagen ? copiaDe(*imagen, *this, donde, 0) : const_cast<VentanaDeToma*>(this)->grab(donde).toImage();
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
    QImage saliente;
    QRect dondeEstaba;
    delete sale_;
    if (pantalla_ && isVisible()) {
        dondeEstaba = pantalla_->geometry();
        saliente = comoSeVe(dondeEstaba);
    }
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
    reservar();
    if (saliente.isNull())
        return;
    layout()->activate();
    const QRect donde = pantalla_->geometry();
    sale_ = new Saliente(*this, std::move(saliente), dondeEstaba.topLeft() - donde.topLeft());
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

VentanaDeToma::Saliente::Saliente(VentanaDeToma& ventana, QImage foto, QPoint donde)
    : QWidget(&ventana), ventana(ventana), foto(std::move(foto)), donde(donde)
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
            entrante = ventana.copiaDe(*almacen, *this, rect(), 1);
            // From now on it covers the screen whole, so that nothing under it repaints
            // with each frame, nor as the screen's parts change under it.
            setAttribute(Qt::WA_OpaquePaintEvent);
        }
    } else {
        // The window's own pixels: copied as they are, not blended.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        EnFranjas::dibujar(p, rect(), [&] { p.drawImage(0, 0, entrante); });
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setOpacity(opacidad);
    EnFranjas::dibujar(p, QRectF(donde, foto.deviceIndependentSize()), [&] { p.drawImage(donde, foto); });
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
