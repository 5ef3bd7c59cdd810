#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include "SistemaDeDiseno/Componentes/Reconstruccion.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <vector>

namespace {

constexpr double altoDeBarra = 28;
constexpr double altoDePie = 56;
constexpr double radioDeTarjeta = 11;

QColor hairline()
{
    return Fichas::filete().actual();
}

} // namespace

// The red close circle of the title bar; the cross shows while the pointer is on it.
class CirculoDeCierre : public Pulsable {
public:
    explicit CirculoDeCierre(QWidget* padre) : Pulsable(padre)
    {
        setFixedSize(22, 22);
        TextoPlano::ponerAyuda(*this, Dibujo::t(QStringLiteral("Cerrar (Esc)")));
        setAccessibleName(Dibujo::t(QStringLiteral("Cerrar")));
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void pintar(QPainter& pintor) override
    {
        const QPointF c = QRectF(rect()).center();
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(Fichas::semaforo()[0]);
        pintor.drawEllipse(c, 5.5, 5.5);
        if (encima() || hasFocus())
            pintarIcono(pintor, QStringLiteral("x"), c - QPointF(3.5, 3.5), 7, Fichas::rgb(0x000000, 0.55));
    }
    double radioDeFoco() const override { return 11; }
};

namespace {

QString nombreDeBarra(const BarraDeTitulo& barra)
{
    return Accesible::lecturas(&barra).value(0);
}

} // namespace

BarraDeTitulo::BarraDeTitulo(const QString& titulo, QWidget* padre)
    : Componente(padre), titulo_(titulo), cierre_(new CirculoDeCierre(this)), fila_(new QHBoxLayout(this))
{
    fila_->setContentsMargins(4, 0, 12, 0);
    fila_->setSpacing(8);
    fila_->addWidget(cierre_);
    fila_->addStretch(1);
    setFixedHeight(int(altoDeBarra));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(cierre_, &Pulsable::pulsado, this, &BarraDeTitulo::cerrar);
    // Its heading is read as a text of the bar, not only seen, and names the bar: a reader
    // that announces the bar by its name alone still says whose bar it is.
    Accesible::leerConLecturas<BarraDeTitulo, QAccessible::TitleBar, nombreDeBarra>();
    leer();
}

void BarraDeTitulo::setTitulo(const QString& titulo)
{
    titulo_ = titulo;
    tituloTalCual_ = false;
    leer();
    update();
}

void BarraDeTitulo::setTitulo(const TalCual& titulo)
{
    titulo_ = titulo.texto;
    tituloTalCual_ = true;
    leer();
    update();
}

QString BarraDeTitulo::tituloMostrado() const
{
    return tituloTalCual_ ? titulo_ : Dibujo::t(titulo_);
}

void BarraDeTitulo::setContexto(const QString& contexto)
{
    contexto_ = contexto;
    leer();
    update();
}

void BarraDeTitulo::setDato(const QString& dato)
{
    dato_ = dato;
    leer();
    update();
}

void BarraDeTitulo::leer()
{
    QStringList textos;
    if (!titulo_.isEmpty())
        textos << (contexto_.isEmpty() ? tituloMostrado() : tituloMostrado() + QStringLiteral(" · ") + Dibujo::t(contexto_));
    if (!dato_.isEmpty())
        textos << Dibujo::t(dato_);
    Accesible::ponerLecturas(this, textos);
}

void BarraDeTitulo::setGrabando(bool grabando)
{
    grabando_ = grabando;
    update();
}

void BarraDeTitulo::setAccesorio(QWidget* accesorio)
{
    if (accesorio_)
        accesorio_->deleteLater();
    accesorio_ = accesorio;
    if (accesorio)
        fila_->addWidget(accesorio);
    fila_->setContentsMargins(4, 0, accesorio ? 4 : 12, 0);
}

void BarraDeTitulo::setAtajoEsc(bool si)
{
    if (si && !esc_) {
        esc_ = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WindowShortcut);
        connect(esc_, &QShortcut::activated, this, &BarraDeTitulo::cerrar);
    }
    if (esc_)
        esc_->setEnabled(si);
}

void BarraDeTitulo::setFondoPropio(bool si)
{
    fondoPropio_ = si;
    update();
}

QWidget* BarraDeTitulo::botonDeCierre() const
{
    return cierre_;
}

QString BarraDeTitulo::rotuloMostrado() const
{
    if (titulo_.isEmpty())
        return {};
    QString rotulo = versalitas(tituloMostrado());
    if (!contexto_.isEmpty())
        rotulo += QStringLiteral(" · ") + versalitas(Dibujo::t(contexto_));
    return rotulo;
}

void BarraDeTitulo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    if (fondoPropio_)
        pintor.fillRect(rect(), Fichas::hondo().actual());
    pintor.fillRect(QRectF(0, height() - 1, width(), 1), hairline());

    const double derecha = accesorio_ ? accesorio_->geometry().left() - 8 : width() - 12;
    double finDelTitulo = derecha;
    if (!dato_.isEmpty()) {
        const QFont letra = Dibujo::fuente(10.5, QFont::Medium);
        const QString dato = Dibujo::t(dato_);
        const double ancho = QFontMetricsF(letra).horizontalAdvance(dato);
        double x = derecha - ancho;
        pintor.setFont(letra);
        pintor.setPen((grabando_ ? Fichas::rojo() : Fichas::texto3()).actual());
        pintor.drawText(QRectF(x, 0, ancho + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, dato);
        if (grabando_) {
            x -= 6 + 6;
            const QColor rojo = Fichas::rojo().actual();
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(Dibujo::conOpacidad(rojo, 0.25));
            pintor.drawEllipse(QRectF(x - 2, height() / 2.0 - 5, 10, 10));
            pintor.setBrush(rojo);
            pintor.drawEllipse(QRectF(x, height() / 2.0 - 3, 6, 6));
        }
        finDelTitulo = x - 8;
    }
    if (titulo_.isEmpty())
        return;
    const QFont letra = Dibujo::fuente(9.5, QFont::DemiBold, 0.85);
    const double x = cierre_->geometry().right() + 1 + 8;
    const QRectF zona(x, 0, std::max(0.0, finDelTitulo - x), height());
    const QFontMetricsF medida(letra);
    const QString titulo = versalitas(Dibujo::t(titulo_));
    const QString completo = rotuloMostrado();
    const QString visible = Elision::elidir(medida, completo, Qt::ElideRight, zona.width());
    pintor.setFont(letra);
    pintor.setPen(Fichas::texto2().actual());
    pintor.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter, visible.left(titulo.size()));
    if (visible.size() > titulo.size()) {
        pintor.setPen(Fichas::texto3().actual());
        const double dx = medida.horizontalAdvance(titulo);
        pintor.drawText(zona.adjusted(dx, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, visible.mid(titulo.size()));
    }
}

void BarraDeTitulo::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    if (mueveLaVentana_ && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        return;
    }
    inicio_ = evento->globalPosition();
    arrastrando_ = false;
}

void BarraDeTitulo::mouseMoveEvent(QMouseEvent* evento)
{
    if (!inicio_)
        return;
    const QPointF recorrido = evento->globalPosition() - *inicio_;
    if (!arrastrando_ && std::hypot(recorrido.x(), recorrido.y()) < 2)
        return;
    arrastrando_ = true;
    Q_EMIT arrastrado(recorrido);
}

void BarraDeTitulo::mouseReleaseEvent(QMouseEvent*)
{
    if (arrastrando_)
        Q_EMIT arrastreTerminado();
    inicio_.reset();
    arrastrando_ = false;
}

void BarraDeTitulo::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        Q_EMIT dobleClic();
}

PieDeDialogo::PieDeDialogo(QWidget* padre) : Componente(padre), nota_(new QLabel), fila_(new QHBoxLayout(this))
{
    fila_->setContentsMargins(18, 0, 18, 0);
    fila_->setSpacing(9);
    fila_->addWidget(nota_, 1);
    nota_->setFont(Dibujo::fuente(11));
    // Beside wide buttons the note takes a second line rather than losing its end.
    nota_->setWordWrap(true);
    // Without a note its room stays, so the buttons keep to the right.
    QSizePolicy politica(QSizePolicy::Ignored, QSizePolicy::Preferred);
    politica.setRetainSizeWhenHidden(true);
    nota_->setSizePolicy(politica);
    nota_->hide();
    fila_->addSpacing(8);
    setFixedHeight(int(altoDePie));
    forzarTallaDeBoton(this, Boton::Talla::m);
}

void PieDeDialogo::setNota(const QString& nota)
{
    TextoPlano::ponerConMarcas(*nota_, Dibujo::t(nota));
    nota_->setVisible(!nota.isEmpty());
}

void PieDeDialogo::agregarBoton(QWidget* boton)
{
    fila_->addWidget(boton);
    forzarTallaDeBoton(this, Boton::Talla::m);
}

void PieDeDialogo::setFondoPropio(bool si)
{
    fondoPropio_ = si;
    update();
}

void PieDeDialogo::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    if (fondoPropio_)
        pintor.fillRect(rect(), Dibujo::conOpacidad(Fichas::hondo().actual(), 0.6));
    pintor.fillRect(QRectF(0, 0, width(), 1), hairline());
    // The note's colour follows the theme without rebuilding the label.
    QPalette paleta = nota_->palette();
    if (paleta.color(QPalette::WindowText) != Fichas::texto3().actual()) {
        paleta.setColor(QPalette::WindowText, Fichas::texto3().actual());
        nota_->setPalette(paleta);
    }
}

CajitaDeIcono::CajitaDeIcono(const QString& icono, double lado, QWidget* padre)
    : Componente(padre), icono_(icono), lado_(lado)
{
    setFixedSize(sizeHint());
}

QSize CajitaDeIcono::sizeHint() const
{
    const int l = int(std::ceil(lado_));
    return {l, l};
}

void CajitaDeIcono::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    Dibujo::caja(pintor, QRectF(rect()), 7, Dibujo::acento(0.12), Dibujo::acento(0.38));
    const double icono = lado_ * 0.47;
    pintarIcono(pintor, icono_, QRectF(rect()).center() - QPointF(icono / 2, icono / 2), icono, Dibujo::acento());
}

Modal::Modal(const QString& icono, const QString& titulo, const QString& subtitulo, double ancho, bool sombra,
             QWidget* padre)
    : Componente(padre), barra_(new BarraDeTitulo(titulo)), pie_(new PieDeDialogo), columna_(new QVBoxLayout(this)),
      ancho_(ancho), sombra_(sombra), recentrar_(new QVariantAnimation(this))
{
    // Read as a dialog, by its title.
    Accesible::leerConLecturas<Modal, QAccessible::Dialog>();
    setAccessibleName(Dibujo::t(titulo));
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    columna_->addWidget(barra_);
    barra_->setFondoPropio(false);
    barra_->setMueveLaVentana(!sombra);
    barra_->setAtajoEsc(true);
    connect(barra_, &BarraDeTitulo::cerrar, this, &Modal::cerrar);

    auto* cabeza = new QWidget;
    auto* fila = new QHBoxLayout(cabeza);
    fila->setContentsMargins(18, 14, 18, 14);
    fila->setSpacing(12);
    fila->addWidget(new CajitaDeIcono(icono, 30), 0, Qt::AlignVCenter);
    auto* texto = new Texto(subtitulo, 12.5);
    texto->setColor(Fichas::texto2());
    texto->setWordWrap(true);
    fila->addWidget(texto, 1);
    fila->addSpacing(8);
    columna_->addWidget(cabeza);
    auto* linea = new Filete;
    columna_->addWidget(linea);
    columna_->addWidget(pie_);
    pie_->setFondoPropio(false);
    setFixedWidth(int(std::ceil(ancho_)));

    recentrar_->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    recentrar_->setEasingCurve(Fichas::Movimiento::suave.tipo);
    connect(recentrar_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setDesplazamiento(v.toPointF()); });
    if (sombra_) {
        connect(barra_, &BarraDeTitulo::arrastrado, this, [this](QPointF recorrido) {
            if (recorrido.isNull() || recentrar_->state() == QAbstractAnimation::Running)
                recentrar_->stop();
            setDesplazamiento(alEmpezar_ + recorrido);
        });
        connect(barra_, &BarraDeTitulo::arrastreTerminado, this, [this] { alEmpezar_ = desplazamiento_; });
        connect(barra_, &BarraDeTitulo::dobleClic, this, [this] {
            recentrar_->stop();
            recentrar_->setStartValue(desplazamiento_);
            recentrar_->setEndValue(QPointF());
            recentrar_->start();
        });
        connect(recentrar_, &QVariantAnimation::finished, this, [this] { alEmpezar_ = desplazamiento_; });
    }
}

void Modal::setCuerpo(QWidget* cuerpo)
{
    if (cuerpo_)
        cuerpo_->deleteLater();
    cuerpo_ = cuerpo;
    // After the header's hairline, before the footer.
    columna_->insertWidget(columna_->indexOf(pie_), cuerpo);
}

void Modal::agregarBoton(QWidget* boton)
{
    pie_->agregarBoton(boton);
}

void Modal::setNota(const QString& nota)
{
    pie_->setNota(nota);
}

void Modal::setContexto(const QString& contexto)
{
    barra_->setContexto(contexto);
}

void Modal::setDato(const QString& dato)
{
    barra_->setDato(dato);
}

void Modal::setDesplazamiento(QPointF desplazamiento)
{
    if (desplazamiento == desplazamiento_)
        return;
    desplazamiento_ = desplazamiento;
    Q_EMIT desplazamientoCambiado(desplazamiento_);
}

QSize Modal::sizeHint() const
{
    // Word-wrapped texts give their height at the card's own width, not the taller one of
    // their preferred width (which left a blank band under the subtitle).
    const int ancho = int(std::ceil(ancho_));
    const int alto = columna_->hasHeightForWidth() ? columna_->totalHeightForWidth(ancho) : columna_->sizeHint().height();
    return {ancho, alto};
}

void Modal::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF marco(rect());
    QPainterPath forma;
    forma.addRoundedRect(marco, radioDeTarjeta, radioDeTarjeta);
    pintor.fillPath(forma, Fichas::panel().actual());
    pintor.save();
    pintor.setClipPath(forma);
    pintor.fillRect(QRectF(0, 0, width(), altoDeBarra), Fichas::hondo().actual());
    pintor.fillRect(QRectF(0, height() - altoDePie, width(), altoDePie),
                    Dibujo::conOpacidad(Fichas::hondo().actual(), 0.6));
    pintor.restore();
    Dibujo::caja(pintor, marco, radioDeTarjeta, Qt::transparent, Fichas::filete2().actual());
}

namespace {

// How a dialog card comes and goes: from 98 % of its size and transparent to its full look.
class Aparicion : public QGraphicsEffect {
public:
    // Effects inside another effect's source paint into one device twice: the card's own
    // (the accent button's glow) rest while it comes or goes. A card that swaps one
    // appearance for another hands the resting effects over, so none wakes in between.
    explicit Aparicion(QWidget* vista) : QGraphicsEffect(vista)
    {
        const QVariant yo = QVariant::fromValue(quintptr(this));
        for (QWidget* w : vista->findChildren<QWidget*>()) {
            QGraphicsEffect* e = w->graphicsEffect();
            if (!e || (!e->isEnabled() && !e->property(dueno).isValid()))
                continue;
            e->setEnabled(false);
            e->setProperty(dueno, yo);
            enReposo_.push_back(e);
        }
    }
    ~Aparicion() override
    {
        for (const QPointer<QGraphicsEffect>& e : enReposo_)
            if (e && e->property(dueno).value<quintptr>() == quintptr(this)) {
                e->setProperty(dueno, QVariant());
                e->setEnabled(true);
            }
    }

    // Fading out: kept to the end.
    bool saliendo = false;

    double fase() const { return fase_; }
    void setFase(double fase)
    {
        fase_ = fase;
        update();
        // Fully shown, the card paints directly again: effects of its own (the accent
        // button's glow) are not drawn inside another effect's source. Removed later,
        // since this runs inside the animation that owns the call.
        if (fase_ >= 1 && !saliendo)
            if (auto* vista = qobject_cast<QWidget*>(parent()))
                QMetaObject::invokeMethod(
                    vista,
                    [vista] {
                        auto* efecto = dynamic_cast<Aparicion*>(vista->graphicsEffect());
                        if (efecto && efecto->fase_ >= 1 && !efecto->saliendo)
                            vista->setGraphicsEffect(nullptr);
                    },
                    Qt::QueuedConnection);
    }

private:
    static constexpr const char* dueno = "quilvanoEnReposoPor";
    std::vector<QPointer<QGraphicsEffect>> enReposo_;

protected:
    void draw(QPainter* pintor) override
    {
        if (fase_ >= 1) {
            drawSource(pintor);
            return;
        }
        QPoint desplazamiento;
        const QPixmap imagen = sourcePixmap(Qt::LogicalCoordinates, &desplazamiento);
        const QRectF zona(desplazamiento, imagen.deviceIndependentSize());
        const double escala = 0.98 + 0.02 * fase_;
        pintor->save();
        pintor->setOpacity(pintor->opacity() * fase_);
        pintor->setRenderHint(QPainter::SmoothPixmapTransform);
        pintor->translate(zona.center());
        pintor->scale(escala, escala);
        pintor->translate(-zona.center());
        pintor->drawPixmap(zona.topLeft(), imagen);
        pintor->restore();
    }

private:
    double fase_ = 0;
};

// The content's picture softened once, as a light blur would: down to 40 % and back.
QPixmap suavizada(const QPixmap& foto)
{
    if (foto.isNull())
        return foto;
    const QImage imagen = foto.toImage();
    const QSize chica = (QSizeF(imagen.size()) * 0.4).toSize().expandedTo(QSize(1, 1));
    QPixmap r = QPixmap::fromImage(imagen.scaled(chica, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                       .scaled(imagen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    r.setDevicePixelRatio(foto.devicePixelRatio());
    return r;
}

// A card on its way out (closed, or replaced by another) is deaf to the pointer and the
// keys while it fades: a click on it then would start what it offers (a file dialog, whose
// nested loop the card would be deleted under once the fade ends). Clicks fall on the veil.
void ensordecer(QWidget& dialogo)
{
    if (auto* modal = qobject_cast<Modal*>(&dialogo))
        modal->barra()->setAtajoEsc(false);
    dialogo.setAttribute(Qt::WA_TransparentForMouseEvents);
    dialogo.setEnabled(false);
}

} // namespace

// The dimming layer: it takes every click under the dialog and does nothing with it. Over
// a still picture of the window's content taken when the dialog came up, it is opaque:
// whatever repaints inside the dialog costs the content behind it nothing. There is no
// live blur: the picture is taken again only after a resize or a change of theme.
class VeloDeDialogo : public QWidget {
public:
    explicit VeloDeDialogo(QWidget* padre) : QWidget(padre)
    {
        connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &VeloDeDialogo::otraFoto,
                Qt::QueuedConnection);
        connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &VeloDeDialogo::otraFoto,
                Qt::QueuedConnection);
    }

    double fase = 0;
    QPointer<QWidget> tarjeta;
    QPointer<QWidget> fondo;

    // Not yet on screen, the content may not be laid out: until the window shows, the veil
    // dims it live.
    void fotografiar() { ponerFoto(fondo && window()->isVisible() ? suavizada(fondo->grab()) : QPixmap()); }
    void soltarFoto() { ponerFoto({}); }
    bool tieneFoto() const { return !foto_.isNull(); }

protected:
    // A window shown with its dialog already up pictures its content once laid out.
    void showEvent(QShowEvent*) override
    {
        QMetaObject::invokeMethod(this, [this] { if (isVisible() && !tieneFoto()) fotografiar(); }, Qt::QueuedConnection);
    }
    void resizeEvent(QResizeEvent*) override { otraFoto(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        // At rest the picture, the dimming and the shadow are one image, made once.
        if (!foto_.isNull() && fase >= 1) {
            const QRect lugar = tarjeta ? tarjeta->geometry() : QRect();
            if (compuesto_.isNull() || compuesto_.deviceIndependentSize() != QSizeF(size()) || lugarDelCompuesto_ != lugar
                || tarjetaDelCompuesto_ != tarjeta) {
                const qreal escala = devicePixelRatioF();
                compuesto_ = QPixmap(size() * escala);
                compuesto_.setDevicePixelRatio(escala);
                QPainter dentro(&compuesto_);
                pintarTodo(dentro);
                lugarDelCompuesto_ = lugar;
                tarjetaDelCompuesto_ = tarjeta;
            }
            // Clipped to what is exposed: a blit of that part alone.
            pintor.drawPixmap(QPointF(0, 0), compuesto_);
            return;
        }
        pintarTodo(pintor);
    }
    void mousePressEvent(QMouseEvent* evento) override { evento->accept(); }
    void mouseReleaseEvent(QMouseEvent* evento) override { evento->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* evento) override { evento->accept(); }
    void wheelEvent(QWheelEvent* evento) override { evento->accept(); }

private:
    void pintarTodo(QPainter& pintor)
    {
        pintor.setRenderHint(QPainter::Antialiasing);
        if (!foto_.isNull())
            pintor.drawPixmap(QPointF(0, 0), foto_);
        pintor.fillRect(rect(), Dibujo::conOpacidad(Fichas::sombra(0.55).actual(), fase));
        auto* modal = qobject_cast<Modal*>(tarjeta.data());
        if (!modal || !modal->sombra() || !modal->isVisible())
            return;
        // A soft shadow below the card: stacked rounded rectangles, fading outwards.
        const QRectF base = QRectF(modal->geometry()).translated(0, 24);
        pintor.setPen(Qt::NoPen);
        constexpr int capas = 12;
        for (int i = capas; i >= 1; --i) {
            const double r = 40.0 * i / capas;
            pintor.setBrush(Fichas::sombra(0.35 * fase / capas).actual());
            pintor.drawRoundedRect(base.adjusted(-r / 2, -r / 2, r / 2, r / 2), radioDeTarjeta + r / 2,
                                   radioDeTarjeta + r / 2);
        }
    }

    void ponerFoto(const QPixmap& foto)
    {
        foto_ = foto;
        compuesto_ = QPixmap();
        setAttribute(Qt::WA_OpaquePaintEvent, !foto_.isNull());
        update();
    }
    // Once the content has settled at its new size or look.
    void otraFoto()
    {
        if (isVisible())
            QMetaObject::invokeMethod(this, [this] { if (isVisible()) fotografiar(); }, Qt::QueuedConnection);
    }

    QPixmap foto_;
    QPixmap compuesto_;
    QRect lugarDelCompuesto_;
    QPointer<QWidget> tarjetaDelCompuesto_;
};


ConVelo::ConVelo(QWidget* padre) : Componente(padre), velo_(new VeloDeDialogo(this)), fase_(new QVariantAnimation(this))
{
    repintarAlPasar(false);
    velo_->hide();
    fase_->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    fase_->setEasingCurve(Fichas::Movimiento::suave.tipo);
    connect(fase_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        velo_->fase = v.toDouble();
        velo_->update();
        if (dialogo_)
            if (auto* efecto = dynamic_cast<Aparicion*>(dialogo_->graphicsEffect()))
                efecto->setFase(v.toDouble());
    });
    // While a dialog is up, the keyboard stays in it: focus wandering (Tab) into the
    // veiled content is sent back to the dialog.
    alCambiarElFoco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (mostrando() && dialogo_ && fondo_ && ahora && fondo_->isAncestorOf(ahora))
            enfocarDialogo();
    });
    connect(fase_, &QVariantAnimation::finished, this, [this] {
        if (mostrando())
            return;
        velo_->hide();
        velo_->soltarFoto();
        soltar(dialogo_);
    });
}

void ConVelo::enfocarDialogo()
{
    // A card that names where its keyboard starts (a focus proxy) starts there; another
    // on its first control, never on the card itself or its close circle.
    QWidget* donde = dialogo_;
    if (dialogo_ && !dialogo_->focusProxy())
        if (QWidget* primero = Foco::primeroParaTrabajar(dialogo_))
            donde = primero;
    if (donde)
        donde->setFocus(Qt::OtherFocusReason);
}

ConVelo::~ConVelo()
{
    // The children go in QWidget's destructor and move the focus as they go: by then
    // this is no longer a ConVelo, so the focus handler must already be gone.
    disconnect(alCambiarElFoco_);
}

void ConVelo::setFondo(QWidget* fondo)
{
    if (fondo_)
        fondo_->deleteLater();
    fondo_ = fondo;
    fondo->setParent(this);
    fondo->setGeometry(rect());
    fondo->lower();
    fondo->show();
}

void ConVelo::soltar(QWidget* dialogo)
{
    if (!dialogo)
        return;
    dialogo->removeEventFilter(this);
    dialogo->hide();
    dialogo->deleteLater();
    if (dialogo == dialogo_)
        dialogo_ = nullptr;
}

void ConVelo::despedir(QWidget* dialogo)
{
    dialogo->removeEventFilter(this);
    if (dialogo == dialogo_)
        dialogo_ = nullptr;
    if (auto* modal = qobject_cast<Modal*>(dialogo))
        disconnect(modal, &Modal::desplazamientoCambiado, this, &ConVelo::colocar);
    // Its Esc must not compete with the new dialog's.
    ensordecer(*dialogo);
    auto* efecto = dynamic_cast<Aparicion*>(dialogo->graphicsEffect());
    if (!efecto && !dialogo->graphicsEffect()) {
        efecto = new Aparicion(dialogo);
        efecto->setFase(1);
        dialogo->setGraphicsEffect(efecto);
    }
    if (!efecto || !dialogo->isVisible()) {
        soltar(dialogo);
        return;
    }
    efecto->saliendo = true;
    auto* salida = new QVariantAnimation(dialogo);
    salida->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    salida->setEasingCurve(Fichas::Movimiento::suave.tipo);
    salida->setStartValue(efecto->fase());
    salida->setEndValue(0.0);
    connect(salida, &QVariantAnimation::valueChanged, efecto, [efecto](const QVariant& v) { efecto->setFase(v.toDouble()); });
    connect(salida, &QVariantAnimation::finished, dialogo, [dialogo] {
        dialogo->hide();
        dialogo->deleteLater();
    });
    salida->start(QAbstractAnimation::DeleteWhenStopped);
}

void ConVelo::mostrar(const QString& clave, QWidget* dialogo)
{
    if (clave.isEmpty() || !dialogo)
        return ocultar();
    if (clave == clave_ && dialogo == dialogo_)
        return;
    const bool yaMostraba = mostrando();
    // Where the keyboard was when the first dialog came: it goes back there when the last
    // one leaves, rather than on to whatever follows the dialog in the window's chain.
    if (!yaMostraba) {
        QWidget* foco = QApplication::focusWidget();
        volverA_ = foco && fondo_ && fondo_->isAncestorOf(foco) ? foco : nullptr;
        // A host may rebuild it meanwhile: its equivalent in the new tree then.
        lugarDeVuelta_ = volverA_ ? std::make_unique<Reconstruccion::Lugar>(Reconstruccion::lugarDe(fondo_, volverA_)) : nullptr;
    }
    // The dialog being replaced fades out under the new one, deaf to keys and pointer.
    if (dialogo_ && dialogo_ != dialogo)
        despedir(dialogo_);
    clave_ = clave;
    dialogo_ = dialogo;
    dialogo->setParent(this);
    auto* efecto = new Aparicion(dialogo);
    efecto->setFase(yaMostraba ? 0 : velo_->fase);
    dialogo->setGraphicsEffect(efecto);
    if (auto* modal = qobject_cast<Modal*>(dialogo))
        connect(modal, &Modal::desplazamientoCambiado, this, &ConVelo::colocar);
    // A card whose content grows or shrinks while shown takes its new size.
    dialogo->installEventFilter(this);
    velo_->tarjeta = dialogo;
    velo_->show();
    velo_->raise();
    dialogo->show();
    dialogo->raise();
    velo_->fondo = fondo_;
    colocar();
    if (!yaMostraba || !velo_->tieneFoto())
        velo_->fotografiar();
    enfocarDialogo();
    if (yaMostraba) {
        // Only the card changes: fade the new one in over the standing veil.
        auto* entrada = new QVariantAnimation(dialogo);
        entrada->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
        entrada->setStartValue(0.0);
        entrada->setEndValue(1.0);
        connect(entrada, &QVariantAnimation::valueChanged, efecto, [efecto](const QVariant& v) {
            efecto->setFase(v.toDouble());
        });
        entrada->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        animar(1);
    }
}

QWidget* ConVelo::dondeVolver() const
{
    const auto sirve = [](const QWidget* w) { return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); };
    if (sirve(volverA_))
        return volverA_;
    if (!lugarDeVuelta_ || !fondo_)
        return nullptr;
    if (QWidget* igual = Reconstruccion::enLugar(fondo_, *lugarDeVuelta_); sirve(igual))
        return igual;
    // What opened the dialog went meanwhile (the dialog's own action replaced it): the
    // first control of the nearest part still standing where it stood, so the keyboard
    // stays there rather than falling out of the window.
    Reconstruccion::Lugar lugar = *lugarDeVuelta_;
    while (lugar.pasos.size() > 1) {
        lugar.pasos.pop_back();
        if (QWidget* parte = Reconstruccion::enLugar(fondo_, lugar); parte && parte->isVisible())
            if (QWidget* primero = Foco::primeroParaTrabajar(parte))
                return primero;
    }
    return nullptr;
}

void ConVelo::ocultar()
{
    if (!mostrando())
        return;
    clave_.clear();
    QWidget* foco = QApplication::focusWidget();
    const bool enElDialogo = !foco || (dialogo_ && (foco == dialogo_ || dialogo_->isAncestorOf(foco)));
    if (QWidget* vuelta = enElDialogo ? dondeVolver() : nullptr)
        vuelta->setFocus(Qt::OtherFocusReason);
    volverA_ = nullptr;
    lugarDeVuelta_.reset();
    if (dialogo_)
        ensordecer(*dialogo_);
    // The card that dropped its appearing effect once shown takes one again to fade out.
    if (dialogo_) {
        auto* efecto = dynamic_cast<Aparicion*>(dialogo_->graphicsEffect());
        if (!efecto && !dialogo_->graphicsEffect()) {
            efecto = new Aparicion(dialogo_);
            dialogo_->setGraphicsEffect(efecto);
        }
        if (efecto) {
            efecto->saliendo = true;
            efecto->setFase(velo_->fase);
        }
    }
    animar(0);
}

void ConVelo::animar(double hacia)
{
    fase_->stop();
    fase_->setStartValue(velo_->fase);
    fase_->setEndValue(hacia);
    fase_->start();
}

void ConVelo::colocar()
{
    if (fondo_)
        fondo_->setGeometry(rect());
    velo_->setGeometry(rect());
    if (!dialogo_)
        return;
    const QSize tamano = dialogo_->sizeHint().boundedTo(size()).expandedTo(dialogo_->minimumSizeHint());
    QPointF esquina = QRectF(rect()).center() - QPointF(tamano.width() / 2.0, tamano.height() / 2.0);
    if (auto* modal = qobject_cast<Modal*>(dialogo_.data()))
        esquina += modal->desplazamiento();
    // A card opens centred; one that grows or shrinks while shown (a switch that adds a
    // section) keeps its bottom edge, so the button the pointer is on stays under it.
    // While it still fades in it is settling into its first size, and stays centred.
    if (colocado_ != dialogo_ || dynamic_cast<Aparicion*>(dialogo_->graphicsEffect())) {
        colocado_ = dialogo_;
        subida_ = 0;
    } else if (altoColocado_ > 0 && tamano.height() != altoColocado_) {
        subida_ += (tamano.height() - altoColocado_) / 2.0;
    }
    altoColocado_ = tamano.height();
    if (subida_ != 0)
        esquina.ry() = std::max(0.0, std::min(esquina.y() - subida_, double(height() - tamano.height())));
    dialogo_->setGeometry(QRect(esquina.toPoint(), tamano));
    velo_->update();
}

bool ConVelo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == dialogo_ && evento->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &ConVelo::colocar, Qt::QueuedConnection);
    return Componente::eventFilter(objeto, evento);
}

bool ConVelo::focusNextPrevChild(bool siguiente)
{
    if (!mostrando() || !dialogo_)
        return Componente::focusNextPrevChild(siguiente);
    // The window's focus chain runs on past the dialog into the veiled content; walk it
    // from the control that has the focus and stop only at one inside the dialog.
    QWidget* desde = QApplication::focusWidget();
    if (!desde || !dialogo_->isAncestorOf(desde))
        desde = dialogo_;
    const auto admite = [this](QWidget* w) {
        return dialogo_->isAncestorOf(w) && w->isVisibleTo(dialogo_) && w->isEnabled() && !w->focusProxy()
               && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    };
    QWidget* w = desde;
    do {
        w = siguiente ? w->nextInFocusChain() : w->previousInFocusChain();
        if (admite(w)) {
            w->setFocus(siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w && w != desde);
    // Nothing in it takes the focus: the keyboard still stays with the dialog.
    return true;
}

void ConVelo::resizeEvent(QResizeEvent* evento)
{
    Componente::resizeEvent(evento);
    colocar();
}
