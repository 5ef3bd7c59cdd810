#include "Pantallas/Tarjetas/Transiciones.h"

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Desenfoque.h"
#include "SistemaDeDiseno/EnFranjas.h"
#include <QEvent>

#include <QGraphicsEffect>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>

#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace Tarjetas {

QVariantAnimation* animarCambio(QObject* duena, const QVariant& desde, const QVariant& hasta)
{
    auto* a = new QVariantAnimation(duena);
    a->setStartValue(desde);
    a->setEndValue(hasta);
    a->setDuration(int(cambio.duracion * 1000));
    a->setEasingCurve(cambio.tipo);
    return a;
}

namespace {

// The shadow of a card: black at 140/255, blurred over 18 points, 10 points below it.
constexpr int desenfoque = 18;
constexpr int caida = 10;
constexpr int alfa = 140;
constexpr double radio = 11;

// The card at an opacity below one: drawn from a picture of it taken once, not from a new
// picture of it and all its children on every frame of a fade (which an opacity effect
// takes). The picture is taken again only when the card or a child repaints for itself.
class Fundido : public QGraphicsEffect {
public:
    void ponerOpacidad(double valor)
    {
        if (valor == opacidad_)
            return;
        opacidad_ = valor;
        update();
    }

protected:
    void draw(QPainter* p) override
    {
        if (opacidad_ <= 0)
            return;
        if (foto_.isNull())
            foto_ = sourcePixmap(Qt::LogicalCoordinates, &desde_, QGraphicsEffect::NoPad);
        p->save();
        p->setOpacity(p->opacity() * opacidad_);
        p->drawPixmap(desde_, foto_);
        p->restore();
    }
    void sourceChanged(ChangeFlags) override { foto_ = QPixmap(); }

private:
    double opacidad_ = 1;
    QPixmap foto_;
    QPoint desde_;
};

} // namespace

QImage sombraEntera(QSize tamano)
{
    QImage sombra(tamano + QSize(2 * desenfoque, 2 * desenfoque), QImage::Format_ARGB32);
    sombra.fill(Qt::transparent);
    QPainter p(&sombra);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, alfa));
    p.drawRoundedRect(QRectF(QPointF(desenfoque, desenfoque), QSizeF(tamano)), radio, radio);
    p.end();
    Desenfoque::alfa(sombra, desenfoque / 3);
    return sombra;
}

QPoint SombrasDeTarjeta::esquina()
{
    return {-desenfoque, caida - desenfoque};
}

namespace {

// A pixel of the picture this far from its edge takes nothing from the card's rounded
// corners (a corner and the blur on either side of it, and a pixel to spare): the picture's
// middle row and column stand for all the rows and columns of a larger card.
constexpr int borde = 2 * desenfoque + int(radio) + 2;
constexpr int lado = 2 * borde - 2 * desenfoque + 2;
// The middle column and row laid side by side this many times, drawn as tiles: a picture
// stretched from one pixel costs several times more to draw. Rows are fewer: a tile of many
// rows is drawn on the raster engine's threads (see EnFranjas).
constexpr int azulejo = 128;
constexpr int filasDeAzulejo = 30;

} // namespace

SombrasDeTarjeta::Muestra SombrasDeTarjeta::muestra(QSize tamano)
{
    Muestra m{tamano, sombraEntera(tamano).convertToFormat(QImage::Format_ARGB32_Premultiplied), {}, {}};
    const QImage& i = m.imagen;
    if (i.width() > 2 * borde) {
        m.aLoAncho = QImage(azulejo, i.height(), i.format());
        for (int y = 0; y < i.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(m.aLoAncho.scanLine(y)), azulejo,
                        reinterpret_cast<const QRgb*>(i.constScanLine(y))[borde]);
    }
    if (i.height() > 2 * borde) {
        m.aLoAlto = QImage(i.width(), filasDeAzulejo, i.format());
        for (int y = 0; y < filasDeAzulejo; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(i.constScanLine(borde)), i.width(),
                        reinterpret_cast<QRgb*>(m.aLoAlto.scanLine(y)));
    }
    return m;
}

bool SombrasDeTarjeta::dibujar(QPainter& p, QPoint tarjeta, QSize tamano, bool medio)
{
    const QSize cual(std::min(tamano.width(), lado), std::min(tamano.height(), lado));
    bool hecha = false;
    auto esa = std::find_if(sombras_.begin(), sombras_.end(), [&](const Muestra& m) { return m.tamano == cual; });
    if (esa == sombras_.end()) {
        constexpr size_t cuantas = 6;
        if (sombras_.size() == cuantas)
            sombras_.erase(sombras_.begin());
        sombras_.push_back(muestra(cual));
        esa = sombras_.end() - 1;
        hecha = true;
    }
    std::rotate(esa, esa + 1, sombras_.end());
    const Muestra& m = sombras_.back();
    // Along each side: the whole picture when the card is no larger than the sample, else
    // its start, its middle line repeated, and its end.
    struct Tramo {
        int desde, largo, a, largoA;
        bool repetido() const { return largo == 0; }
    };
    const auto tramos = [](int largoDeLaMuestra, int largo) {
        if (largo == largoDeLaMuestra)
            return std::vector<Tramo>{{0, largo, 0, largo}};
        return std::vector<Tramo>{{0, borde, 0, borde},
                                  {0, 0, borde, largo - 2 * borde},
                                  {largoDeLaMuestra - borde, borde, largo - borde, borde}};
    };
    const QPoint origen = tarjeta + esquina();
    for (const Tramo& x : tramos(m.imagen.width(), tamano.width() + 2 * desenfoque))
        for (const Tramo& y : tramos(m.imagen.height(), tamano.height() + 2 * desenfoque)) {
            const QPoint a = origen + QPoint(x.a, y.a);
            if (x.repetido() && y.repetido()) {
                // The middle is one colour.
                if (medio)
                    EnFranjas::rellenar(p, QRect(a, QSize(x.largoA, y.largoA)), QColor::fromRgba(m.imagen.pixel(borde, borde)));
            } else if (x.repetido()) {
                for (int i = 0; i < x.largoA; i += azulejo)
                    p.drawImage(a + QPoint(i, 0), m.aLoAncho, QRect(0, y.desde, std::min(azulejo, x.largoA - i), y.largo));
            } else if (y.repetido()) {
                for (int i = 0; i < y.largoA; i += filasDeAzulejo)
                    p.drawImage(a + QPoint(0, i), m.aLoAlto,
                                QRect(x.desde, 0, x.largo, std::min(filasDeAzulejo, y.largoA - i)));
            } else {
                p.drawImage(a, m.imagen, QRect(x.desde, y.desde, x.largo, y.largo));
            }
        }
    return hecha;
}

SombraDeTarjeta::SombraDeTarjeta(QWidget* tarjeta, std::shared_ptr<SombrasDeTarjeta> sombras)
    : QWidget(tarjeta->parentWidget()), tarjeta_(tarjeta),
      sombras_(sombras ? std::move(sombras) : std::make_shared<SombrasDeTarjeta>())
{
    setObjectName(QStringLiteral("sombraDeTarjeta"));
    Accesible::soloDibujo(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A card that changes height (another analysis tab) repaints of its shadow only the foot
    // that moves (see `seguir`), not its sides over what lies beside the card.
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::NoFocus);
    tarjeta_->installEventFilter(this);
    connect(tarjeta_, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
    seguir();
}

SombraDeTarjeta* SombraDeTarjeta::de(const QWidget* tarjeta)
{
    if (!tarjeta || !tarjeta->parentWidget())
        return nullptr;
    for (auto* s : tarjeta->parentWidget()->findChildren<SombraDeTarjeta*>(QString(), Qt::FindDirectChildrenOnly))
        if (s->tarjeta_ == tarjeta)
            return s;
    return nullptr;
}

void SombraDeTarjeta::seguir()
{
    if (!tarjeta_)
        return;
    // Each of these repaints all the shadow covers, even when it changes nothing.
    const QRect r = tarjeta_->geometry();
    const QRect marco = r.united(r.translated(0, caida).adjusted(-desenfoque, -desenfoque, desenfoque, desenfoque));
    if (const QRect antes = geometry(); antes != marco) {
        setGeometry(marco);
        // Taller or shorter in place, the shadow differs only in its foot: the rows of its
        // bottom corners, where they were and where they are. (Rows it gains are painted
        // anyway; those it loses are the parent's to paint.)
        if (antes.topLeft() == marco.topLeft() && antes.width() == marco.width())
            update(QRect(0, std::min(antes.height(), marco.height()) - borde, width(), borde));
    }
    if (isHidden() != tarjeta_->isHidden())
        setVisible(!tarjeta_->isHidden());
    const QObjectList& hermanos = parentWidget()->children();
    const qsizetype suya = hermanos.indexOf(tarjeta_);
    QObject* debajo = nullptr;
    for (qsizetype i = suya - 1; i >= 0 && !debajo; --i)
        if (auto* w = qobject_cast<QWidget*>(hermanos.at(i)); w && !w->isWindow())
            debajo = w;
    if (debajo != this)
        stackUnder(tarjeta_);
}

bool SombraDeTarjeta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == tarjeta_) {
        switch (evento->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            seguir();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void SombraDeTarjeta::ponerOpacidad(double valor)
{
    if (valor == opacidad_)
        return;
    const bool sube = valor > opacidad_;
    opacidad_ = valor;
    if (llegada_) {
        if (sube) {
            llegada_->ponerOpacidad(valor);
            return;
        }
        llegada_->irse();
        llegada_ = nullptr;
    }
    update();
    if (!tarjeta_)
        return;
    auto* fundido = dynamic_cast<Fundido*>(tarjeta_->graphicsEffect());
    if (valor >= 1) {
        if (fundido)
            tarjeta_->setGraphicsEffect(nullptr);
        return;
    }
    if (!fundido) {
        fundido = new Fundido;
        tarjeta_->setGraphicsEffect(fundido);
    }
    fundido->ponerOpacidad(valor);
}

bool SombraDeTarjeta::aparecer(const QList<QWidget*>& tambien)
{
    if (llegada_)
        llegada_->irse();
    if (!tarjeta_ || !Llegada::posible(parentWidget())) {
        ponerOpacidad(0);
        return false;
    }
    ponerOpacidad(1);
    opacidad_ = 0;
    QList<QWidget*> partes = tambien;
    partes << this << tarjeta_.data();
    llegada_ = new Llegada(parentWidget(), partes);
    return true;
}

void SombraDeTarjeta::paintEvent(QPaintEvent*)
{
    ++dibujos_;
    const QSize tamano = tarjeta_ ? tarjeta_->size() : QSize();
    if (tamano.isEmpty())
        return;
    QPainter p(this);
    // Under an appearance the shadow is drawn whole: its picture fades it.
    p.setOpacity(llegada_ ? 1.0 : opacidad_);
    // The cards shadowed here (and their pictures) are opaque panels but while they fade.
    const bool tapado = !tarjeta_->graphicsEffect() && Fichas::panel().actual().alpha() == 255;
    hechas_ += sombras_->dibujar(p, tarjeta_->pos() - pos(), tamano, !tapado) ? 1 : 0;
}

Estela::Estela(QWidget* padre, const QList<QWidget*>& partes, std::shared_ptr<SombrasDeTarjeta> sombras)
    : QWidget(padre)
{
    setObjectName(QStringLiteral("estelaDeTarjeta"));
    Accesible::soloDibujo(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QRect marco;
    for (const QWidget* w : partes)
        if (w && w->isVisible())
            marco |= w->geometry();
    const qreal escala = padre->devicePixelRatioF();
    foto_ = QPixmap(marco.size() * escala);
    foto_.setDevicePixelRatio(escala);
    foto_.fill(Qt::transparent);
    for (QWidget* w : partes) {
        if (!w || !w->isVisible())
            continue;
        // The card's own shadow is drawn again around the picture, not baked into it.
        QGraphicsEffect* efecto = w->graphicsEffect();
        const bool activo = efecto && efecto->isEnabled();
        if (efecto)
            efecto->setEnabled(false);
        w->render(&foto_, w->pos() - marco.topLeft(), QRegion(), QWidget::DrawChildren);
        if (efecto)
            efecto->setEnabled(activo);
    }
    setGeometry(marco);
    show();
    raise();
    sombra_ = new SombraDeTarjeta(this, std::move(sombras));
}

void Estela::irse()
{
    QVariantAnimation* a = animarCambio(this, 1.0, 0.0);
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { sombra_->ponerOpacidad(v.toDouble()); });
    connect(a, &QVariantAnimation::finished, this, &QObject::deleteLater);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void Estela::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, foto_);
}

// The memory of the two pictures, touched once by a worker as the card comes: fresh memory
// costs the thread that first writes it a fault a page (tens of microseconds each on some
// machines), which the window's thread then does not pay.
struct Llegada::Reserva {
    std::mutex cerrojo;
    std::vector<uchar> bytes[2];
    bool lista = false;
};

// Right under the parts: takes the picture of what lies under them.
class Llegada::Calco : public QWidget {
public:
    Calco(QWidget* padre, Llegada& llegada) : QWidget(padre), llegada_(llegada)
    {
        setObjectName(QStringLiteral("calcoDeLlegada"));
        Accesible::soloDibujo(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    bool hecho = false;

protected:
    void paintEvent(QPaintEvent* evento) override
    {
        if (hecho)
            return;
        QPainter p(this);
        hecho = llegada_.calcar(p, evento->region(), 0);
    }

private:
    Llegada& llegada_;
};

bool Llegada::posible(const QWidget* padre)
{
    if (!padre || !padre->window()->isVisible())
        return false;
    const qreal escala = padre->devicePixelRatioF();
    return escala == std::floor(escala);
}

Llegada::Llegada(QWidget* padre, const QList<QWidget*>& partes) : QWidget(padre)
{
    setObjectName(QStringLiteral("llegadaDeTarjeta"));
    Accesible::soloDibujo(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : partes) {
        if (!w || w->parentWidget() != padre || w->isHidden())
            continue;
        partes_ << w;
        w->installEventFilter(this);
        for (QWidget* dentro : w->findChildren<QWidget*>())
            dentro->installEventFilter(this);
    }
    calcarOtraVez();
    // Four bytes a pixel, as the window's picture has at a whole scale.
    const qreal escala = padre->devicePixelRatioF();
    const size_t bytes = size_t(std::ceil(width() * escala)) * size_t(std::ceil(height() * escala)) * 4;
    reserva_ = std::make_shared<Reserva>();
    QThreadPool::globalInstance()->start([reserva = reserva_, bytes] {
        std::vector<uchar> a(bytes), b(bytes);
        const std::lock_guard<std::mutex> cerrado(reserva->cerrojo);
        reserva->bytes[0] = std::move(a);
        reserva->bytes[1] = std::move(b);
        reserva->lista = true;
    });
    show();
    raise();
}

void Llegada::calcarOtraVez()
{
    QRect marco;
    QWidget* abajo = nullptr;
    const QObjectList& hermanos = parentWidget()->children();
    for (const QPointer<QWidget>& w : partes_)
        if (w) {
            marco |= w->geometry();
            if (!abajo || hermanos.indexOf(w) < hermanos.indexOf(abajo))
                abajo = w;
        }
    setGeometry(marco);
    // Until the pictures are taken again the window draws what lies under, then the parts.
    fundiendo_ = false;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (!calco_)
        calco_ = new Calco(parentWidget(), *this);
    calco_->hecho = false;
    calco_->setGeometry(marco);
    if (abajo)
        calco_->stackUnder(abajo);
    calco_->show();
    calco_->update();
    update();
}

bool Llegada::calcar(QPainter& p, const QRegion& pintada, int cual)
{
    // Only a frame that drew all of it gives a whole picture.
    if (!QRegion(rect()).subtracted(pintada).isEmpty())
        return false;
    const QPaintEngine* motor = p.paintEngine();
    const QPaintDevice* lienzo = motor ? motor->paintDevice() : nullptr;
    if (!lienzo || lienzo->devType() != QInternal::Image)
        return false;
    const auto* imagen = static_cast<const QImage*>(lienzo);
    const QRect donde = p.deviceTransform().mapRect(QRectF(rect())).toAlignedRect();
    if (!imagen->rect().contains(donde))
        return false;
    QImage& en = fotos_[cual];
    {
        const std::lock_guard<std::mutex> cerrado(reserva_->cerrojo);
        std::vector<uchar>& bytes = reserva_->bytes[cual];
        const qsizetype linea = qsizetype(donde.width()) * 4;
        if (reserva_->lista && imagen->depth() == 32 && bytes.size() >= size_t(linea) * size_t(donde.height())) {
            en = QImage(bytes.data(), donde.width(), donde.height(), linea, imagen->format());
            for (int y = 0; y < donde.height(); ++y)
                std::memcpy(en.scanLine(y), imagen->constScanLine(donde.y() + y) + qsizetype(donde.x()) * 4, size_t(linea));
        } else {
            en = imagen->copy(donde);
        }
    }
    en.setDevicePixelRatio(imagen->devicePixelRatio());
    return true;
}

void Llegada::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    if (!fundiendo_) {
        // The first whole frame with the parts on it: what it drew under them and with
        // them; from then on the parts fade in over what lay under them.
        if (!calco_ || !calco_->hecho || !calcar(p, evento->region(), 1))
            return;
        fundiendo_ = true;
        ++tomas_;
        setAttribute(Qt::WA_OpaquePaintEvent);
        calco_->deleteLater();
        calco_ = nullptr;
    }
    // What lies under is copied as it is, not blended.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(), fotos_[0]);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(opacidad_);
    p.drawImage(QPoint(), fotos_[1]);
}

void Llegada::ponerOpacidad(double valor)
{
    if (valor == opacidad_)
        return;
    opacidad_ = valor;
    if (opacidad_ >= 1) {
        irse();
        return;
    }
    if (fundiendo_)
        update();
}

void Llegada::irse()
{
    if (calco_) {
        calco_->deleteLater();
        calco_ = nullptr;
    }
    for (const QPointer<QWidget>& w : partes_)
        if (w) {
            w->removeEventFilter(this);
            for (QWidget* dentro : w->findChildren<QWidget*>())
                dentro->removeEventFilter(this);
        }
    hide();
    deleteLater();
}

bool Llegada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (isHidden())
        return false;
    const bool parte = std::any_of(partes_.begin(), partes_.end(), [objeto](const QPointer<QWidget>& w) { return w == objeto; });
    switch (evento->type()) {
    case QEvent::Hide:
        if (parte) {
            irse();
            break;
        }
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The pictures no longer show the parts as they are: taken again with the next frame.
        if (parte || fundiendo_)
            calcarOtraVez();
        break;
    case QEvent::ZOrderChange:
        // A part raised over it would show through whole.
        if (parte && parentWidget()->children().indexOf(objeto) > parentWidget()->children().indexOf(this))
            raise();
        break;
    default:
        break;
    }
    return false;
}

} // namespace Tarjetas
