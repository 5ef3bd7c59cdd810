#include "Pantallas/Tarjetas/Transiciones.h"

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>

#include <algorithm>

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

// Three box blurs in a row, on the alpha of a black picture: close to a Gaussian. Works on
// a plain copy of the alpha: a pixel access through the picture checks for sharing.
void desenfocar(QImage& imagen, int r)
{
    const int w = imagen.width(), h = imagen.height();
    std::vector<int> alfa(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alfa[size_t(y) * size_t(w) + size_t(x)] = qAlpha(fila[x]);
    }
    std::vector<int> linea(size_t(std::max(w, h)));
    const auto pasada = [&](bool horizontal) {
        const int largo = horizontal ? w : h, lineas = horizontal ? h : w;
        const size_t paso = horizontal ? 1 : size_t(w);
        for (int l = 0; l < lineas; ++l) {
            int* inicio = alfa.data() + (horizontal ? size_t(l) * size_t(w) : size_t(l));
            for (int i = 0; i < largo; ++i)
                linea[size_t(i)] = inicio[size_t(i) * paso];
            int suma = 0;
            for (int i = -r; i <= r; ++i)
                suma += i >= 0 && i < largo ? linea[size_t(i)] : 0;
            for (int i = 0; i < largo; ++i) {
                inicio[size_t(i) * paso] = suma / (2 * r + 1);
                const int sale = i - r, entra = i + r + 1;
                suma += (entra < largo ? linea[size_t(entra)] : 0) - (sale >= 0 ? linea[size_t(sale)] : 0);
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pasada(true);
        pasada(false);
    }
    for (int y = 0; y < h; ++y) {
        auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < w; ++x)
            fila[x] = qRgba(0, 0, 0, alfa[size_t(y) * size_t(w) + size_t(x)]);
    }
}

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
    desenfocar(sombra, desenfoque / 3);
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
// stretched from one pixel costs several times more to draw. Under 96 rows, a tile is drawn
// on the window's thread: taller, Qt's raster engine wakes its fill threads for it.
constexpr int azulejo = 64;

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
        m.aLoAlto = QImage(i.width(), azulejo, i.format());
        for (int y = 0; y < azulejo; ++y)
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
                    p.fillRect(QRect(a, QSize(x.largoA, y.largoA)), QColor::fromRgba(m.imagen.pixel(borde, borde)));
            } else if (x.repetido()) {
                for (int i = 0; i < x.largoA; i += azulejo)
                    p.drawImage(a + QPoint(i, 0), m.aLoAncho, QRect(0, y.desde, std::min(azulejo, x.largoA - i), y.largo));
            } else if (y.repetido()) {
                for (int i = 0; i < y.largoA; i += azulejo)
                    p.drawImage(a + QPoint(0, i), m.aLoAlto, QRect(x.desde, 0, x.largo, std::min(azulejo, y.largoA - i)));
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
    opacidad_ = valor;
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

void SombraDeTarjeta::paintEvent(QPaintEvent*)
{
    ++dibujos_;
    const QSize tamano = tarjeta_ ? tarjeta_->size() : QSize();
    if (tamano.isEmpty())
        return;
    QPainter p(this);
    p.setOpacity(opacidad_);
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

} // namespace Tarjetas
