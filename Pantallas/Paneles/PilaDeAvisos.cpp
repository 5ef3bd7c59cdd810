/*
 * Shows notices as cards, either stacked or one at a time in a window's corner. The stack rebuilds
 * itself each time the model signals a change in its notices, and places its cards by hand from
 * top to bottom; the corner holder is handed its card by a caller and places it against the
 * window's bottom right. In both, a card's sideways offset is kept as a dynamic property on the
 * card: the animations write it and the placing functions read it, so placing again in mid slide
 * does not make a card jump. A card does not touch the model; its buttons run the callbacks given
 * at construction.
 */
#include "Pantallas/Paneles/PilaDeAvisos.h"

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Paneles/MarcoDePanel.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int relleno = 16;
constexpr int lado = 30;
// Room around the cards for their shadows.
constexpr int sombraIzquierda = 22;
constexpr int sombraArriba = 10;
constexpr int espacio = 10;
// How far right of its place a card is drawn while it slides in.
const char* const propiedadDesplazamiento = "desplazamiento";

// The tone badge: the tone's icon on a tinted rounded square.
class Insignia : public QWidget {
public:
    Insignia(Aviso::Tono tono, QWidget* padre) : QWidget(padre), tono_(tono) { setFixedSize(lado, lado); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tono = TarjetaDeAviso::colorDe(tono_);
        Dibujo::caja(p, QRectF(rect()), 7, Dibujo::conOpacidad(tono, 0.14), Dibujo::conOpacidad(tono, 0.45));
        // The 13 px icon is centred by backing off half its size: in the 30 px square the centre
        // is 15, so it starts at 8.5 and ends at 21.5.
        pintarIcono(p, TarjetaDeAviso::iconoDe(tono_), QRectF(rect()).center() - QPointF(6.5, 6.5), 13, tono);
    }

private:
    Aviso::Tono tono_;
};

// What shows of a card on its way out: its picture, which takes no input.
class TarjetaQueSale : public QWidget {
public:
    TarjetaQueSale(QPixmap imagen, QWidget* padre) : QWidget(padre), imagen_(std::move(imagen))
    {
        setObjectName(QStringLiteral("aviso saliente"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    // Only stores the value and asks for a repaint; the picture itself is taken once and never
    // drawn again from the card, which may be gone by then.
    void ponerOpacidad(double opacidad)
    {
        opacidad_ = opacidad;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(opacidad_);
        p.drawPixmap(0, 0, imagen_);
    }

private:
    QPixmap imagen_;
    double opacidad_ = 1;
};

} // namespace

// A plain function because its address goes in as a template argument; it gives the accessible
// name of a card in the language shown.
static QString tituloDeAviso(const TarjetaDeAviso& tarjeta)
{
    return Dibujo::t(tarjeta.aviso().titulo);
}

// Either callback may be empty, in which case its clicks do nothing. The lambdas hold copies of
// the callbacks, since they run long after the constructor's arguments are gone.
TarjetaDeAviso::TarjetaDeAviso(const Aviso& aviso, Cerrar cerrar, Hacer hacer, QWidget* padre)
    : QWidget(padre), aviso_(aviso)
{
    // An alert to a screen reader, called by its title, said as it comes.
    Accesible::leerConLecturas<TarjetaDeAviso, QAccessible::AlertMessage, &tituloDeAviso>();
    setObjectName(QStringLiteral("aviso ") + aviso.titulo);
    setFixedWidth(ancho);
    setAttribute(Qt::WA_StyledBackground, false);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(relleno, relleno, relleno, relleno);
    fila->setSpacing(12);
    // Top alignment keeps the badge level with the title when a long body makes the card taller.
    fila->setAlignment(Qt::AlignTop);
    fila->addWidget(new Insignia(aviso.tono, this), 0, Qt::AlignTop);

    auto* columna = new QVBoxLayout;
    columna->setSpacing(6);
    columna->setContentsMargins(0, 0, 0, 0);
    fila->addLayout(columna, 1);

    auto* cabeza = new QHBoxLayout;
    cabeza->setSpacing(8);
    cabeza->setContentsMargins(0, 0, 0, 0);
    auto* titulo = new Texto(aviso.titulo, 12.5, QFont::DemiBold, this);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setColor(Fichas::texto());
    titulo->setWordWrap(true);
    cabeza->addWidget(titulo, 1, Qt::AlignTop);
    auto* cierre = new BotonDeCierre(13, 24, this);
    cierre->setObjectName(QStringLiteral("cerrar"));
    TextoPlano::ponerAyuda(*cierre, Dibujo::t(QStringLiteral("Cerrar el aviso")));
    cabeza->addWidget(cierre, 0, Qt::AlignTop);
    columna->addLayout(cabeza);
    connect(cierre, &BotonDeCierre::pulsado, this, [cerrar] {
        if (cerrar)
            cerrar();
    });

    // Without a body no label is added at all, so the column's 6 px spacing does not leave a gap
    // under the title.
    if (!aviso.cuerpo.isEmpty()) {
        auto* cuerpo = new Nota(aviso.cuerpo, this);
        cuerpo->setObjectName(QStringLiteral("cuerpo"));
        cuerpo->setEstilo(11.5);
        cuerpo->setColor(Fichas::texto2());
        cuerpo->setWordWrap(true);
        cuerpo->setContentsMargins(0, 0, 0, 0);
        columna->addWidget(cuerpo);
    }

    if (!aviso.acciones.empty()) {
        auto* botones = new QHBoxLayout;
        botones->setSpacing(8);
        botones->setContentsMargins(0, 8, 0, 0);
        // The stretch comes first, so it takes the spare width and the buttons sit at the right
        // edge.
        botones->addStretch(1);
        for (const Aviso::Accion& accion : aviso.acciones) {
            auto* boton = new Boton(accion.titulo, accion.primaria ? Boton::Estilo::acento : Boton::Estilo::normal,
                                    Boton::Talla::m, this);
            boton->setObjectName(accion.id);
            botones->addWidget(boton);
            // The action is captured by value because the loop's reference ends with the
            // constructor. The id "cerrar" is reserved: it closes the card just as the cross does
            // and never reaches the other callback.
            connect(boton, &Boton::pulsado, this, [accion, cerrar, hacer] {
                if (accion.id == QLatin1String("cerrar")) {
                    if (cerrar)
                        cerrar();
                } else if (hacer) {
                    hacer(accion);
                }
            });
        }
        columna->addLayout(botones);
    }
}

QString TarjetaDeAviso::iconoDe(Aviso::Tono tono)
{
    switch (tono) {
    case Aviso::Tono::cuidado: return QStringLiteral("info");
    case Aviso::Tono::mal: return QStringLiteral("x");
    // The good tone leaves the switch and shares the final return, which also covers a value
    // outside the enum. Having no default lets the compiler warn when a new tone is not handled
    // here.
    case Aviso::Tono::bien: break;
    }
    return QStringLiteral("check");
}

QColor TarjetaDeAviso::colorDe(Aviso::Tono tono)
{
    switch (tono) {
    case Aviso::Tono::cuidado: return Fichas::ambar().actual();
    case Aviso::Tono::mal: return Fichas::rojo().actual();
    case Aviso::Tono::bien: break;
    }
    return Dibujo::acento();
}

// The alert goes out when the card is shown, not when it is built. A card that is hidden and shown
// again announces itself again.
void TarjetaDeAviso::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    QAccessibleEvent alerta(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alerta);
}

void TarjetaDeAviso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Dibujo::caja(p, QRectF(rect()), 11, Fichas::panel().actual(), Fichas::filete2().actual());
}

PilaDeAvisos::PilaDeAvisos(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("avisos"));
    // At once, so the window places the stack by its new size; a card removed under its
    // own button's click is deleted later.
    connect(&modelo, &EstudioFacade::avisosCambio, this, &PilaDeAvisos::reconstruir);
    // Picks up the notices the model already holds, for which no change signal will come.
    reconstruir();
}

// The cards in stack order, leaving out those already destroyed, whose guarded pointers have
// turned null.
QList<TarjetaDeAviso*> PilaDeAvisos::tarjetas() const
{
    QList<TarjetaDeAviso*> lista;
    for (const QPointer<TarjetaDeAviso>& t : tarjetas_)
        if (t)
            lista << t;
    return lista;
}

void PilaDeAvisos::reconstruir()
{
    // A card whose notice is still there, unchanged, stays; the others go; a new notice
    // gets a new card that slides in from the right while it fades in.
    QList<QPointer<TarjetaDeAviso>> viejas = tarjetas_;
    // The list is refilled in the model's order, so a kept card moves to its notice's new
    // position.
    tarjetas_.clear();
    for (const Aviso& aviso : modelo.avisos()) {
        auto sigue = std::find_if(viejas.begin(), viejas.end(),
                                  [&](const QPointer<TarjetaDeAviso>& t) { return t && t->aviso() == aviso; });
        if (sigue != viejas.end()) {
            tarjetas_ << *sigue;
            // Taking the match out of the old list does two things: what is left at the end is
            // exactly what must leave, and two equal notices cannot both claim the same card.
            viejas.erase(sigue);
            continue;
        }
        const QUuid id = aviso.id;
        // The callbacks live as long as the card, so they hold a guarded pointer and do nothing
        // once the model is gone.
        QPointer<EstudioFacade> m(&modelo);
        auto* tarjeta = new TarjetaDeAviso(
            aviso,
            [m, id] {
                if (m)
                    m->cerrarAviso(id);
            },
            [m, aviso](const Aviso::Accion& accion) {
                if (m)
                    m->accionDeAviso(aviso, accion);
            },
            this);
        tarjetas_ << tarjeta;
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        tarjeta->show();
        entrar(tarjeta);
    }
    for (const QPointer<TarjetaDeAviso>& t : viejas)
        if (t) {
            // Must come before hiding the card and before the stack itself may hide below: it
            // gives up on a card that is not visible, and the card would vanish without its way
            // out.
            salir(t);
            t->hide();
            t->deleteLater();
        }
    setVisible(!tarjetas_.isEmpty());
    updateGeometry();
    resize(sizeHint());
    colocar();
}

// Starts the card transparent and one card width to the right, then brings both to rest together.
// At phase 0.25 the opacity is 0.25 and the card is still three quarters of its width away.
void PilaDeAvisos::entrar(TarjetaDeAviso* tarjeta)
{
    auto* efecto = new QGraphicsOpacityEffect(tarjeta);
    efecto->setOpacity(0);
    tarjeta->setGraphicsEffect(efecto);
    tarjeta->setProperty(propiedadDesplazamiento, double(TarjetaDeAviso::ancho));
    auto* animacion = new QVariantAnimation(tarjeta);
    animacion->setStartValue(0.0);
    animacion->setEndValue(1.0);
    animacion->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    animacion->setEasingCurve(Fichas::Movimiento::suave.tipo);
    connect(animacion, &QVariantAnimation::valueChanged, tarjeta, [this, tarjeta, efecto](const QVariant& v) {
        const double fase = v.toDouble();
        efecto->setOpacity(fase);
        tarjeta->setProperty(propiedadDesplazamiento, (1 - fase) * TarjetaDeAviso::ancho);
        colocar();
    });
    connect(animacion, &QVariantAnimation::finished, tarjeta, [this, tarjeta] {
        // Removing the effect also deletes it, which is fine here because the animation will send
        // no more values. It also marks the card as settled, and the placing that follows repaints
        // the stack, which now draws its shadow.
        tarjeta->setGraphicsEffect(nullptr);
        tarjeta->setProperty(propiedadDesplazamiento, 0.0);
        colocar();
    });
    animacion->start(QAbstractAnimation::DeleteWhenStopped);
}

void PilaDeAvisos::salir(TarjetaDeAviso* tarjeta)
{
    // The picture lies over the window, since the stack shrinks (or hides) at once.
    QWidget* ventana = parentWidget();
    // With nothing on screen there is nothing to see leaving, so the card simply goes.
    if (!ventana || !isVisible() || !tarjeta->isVisible() || tarjeta->size().isEmpty())
        return;
    auto* salida = new TarjetaQueSale(tarjeta->grab(), ventana);
    // The position is turned into window coordinates, because the picture is a child of the window
    // and not of the stack.
    const QRect desde(tarjeta->mapTo(ventana, QPoint(0, 0)), tarjeta->size());
    salida->setGeometry(desde);
    salida->show();
    salida->raise();
    // The animation belongs to the picture, not to the card, so it runs on after the card is
    // deleted.
    auto* animacion = new QVariantAnimation(salida);
    animacion->setStartValue(0.0);
    animacion->setEndValue(1.0);
    animacion->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    animacion->setEasingCurve(Fichas::Movimiento::suave.tipo);
    connect(animacion, &QVariantAnimation::valueChanged, salida, [salida, desde](const QVariant& v) {
        const double fase = v.toDouble();
        salida->ponerOpacidad(1 - fase);
        salida->move(desde.x() + int(std::lround(fase * TarjetaDeAviso::ancho)), desde.y());
        // The window raises the stack when it places it again; the picture stays on top.
        salida->raise();
    });
    connect(animacion, &QVariantAnimation::finished, salida, [salida] {
        salida->hide();
        salida->deleteLater();
    });
    animacion->start(QAbstractAnimation::DeleteWhenStopped);
}

int PilaDeAvisos::altoDe(const TarjetaDeAviso* tarjeta)
{
    // The text wraps, so the height depends on the width. Qt answers -1 when a widget has no such
    // dependence, and then the plain size hint is used.
    const int alto = tarjeta->heightForWidth(TarjetaDeAviso::ancho);
    return alto > 0 ? alto : tarjeta->sizeHint().height();
}

void PilaDeAvisos::colocar()
{
    int y = sombraArriba;
    for (TarjetaDeAviso* t : tarjetas()) {
        const int alto = altoDe(t);
        // At full offset the card begins at the stack's own right edge, since the stack is one
        // card plus the left shadow room wide. It is therefore clipped away entirely and appears
        // from that edge.
        const int x = sombraIzquierda + int(std::lround(t->property(propiedadDesplazamiento).toDouble()));
        t->setGeometry(x, y, TarjetaDeAviso::ancho, alto);
        y += alto + espacio;
    }
    // The shadows are painted by the stack and not by the cards, so moving a card calls for
    // repainting the stack too.
    update();
}

QSize PilaDeAvisos::sizeHint() const
{
    const QList<TarjetaDeAviso*> lista = tarjetas();
    if (lista.isEmpty())
        return {TarjetaDeAviso::ancho, 0};
    // Must add up to what the placing function uses: room above, the cards, and gaps only between
    // them. Three cards take 10 + 2 * 10 = 30 px plus their own heights.
    int alto = sombraArriba + int(lista.size() - 1) * espacio;
    for (TarjetaDeAviso* t : lista)
        alto += altoDe(t);
    return {TarjetaDeAviso::ancho + sombraIzquierda, alto};
}

// A card cannot paint outside its own rectangle, so its shadow is drawn here, underneath. Cards
// that still carry an opacity effect are skipped, or a full shadow would show under a half
// transparent card.
void PilaDeAvisos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (TarjetaDeAviso* t : tarjetas())
        if (!t->graphicsEffect())
            Paneles::pintarSombra(p, QRectF(t->geometry()), 11, 5, 16, 0.3);
}

AvisoEnEsquina::AvisoEnEsquina(QWidget* ventana, int margen) : QObject(ventana), ventana_(ventana), margen_(margen) {}

// Sends the current card away first, so the two slides overlap. Changing a widget's parent hides
// it, hence the show after it.
void AvisoEnEsquina::venir(TarjetaDeAviso* tarjeta)
{
    irse();
    tarjeta_ = tarjeta;
    tarjeta->setParent(ventana_);
    tarjeta->show();
    deslizar(tarjeta, 0, 1);
}

void AvisoEnEsquina::irse()
{
    TarjetaDeAviso* saliente = tarjeta_;
    // Forgotten at once, though the card lives on until its slide ends; a second call meanwhile
    // finds nothing to send away.
    tarjeta_ = nullptr;
    if (!saliente)
        return;
    saliente->setAttribute(Qt::WA_TransparentForMouseEvents);
    // From wherever its own slide in had got to.
    const double fuera = saliente->property(propiedadDesplazamiento).toDouble();
    // Turns the offset back into a phase, the inverse of what the slide does with it. A card
    // halfway in gives 1 - 0.5 = 0.5 and leaves from there; one at rest has offset 0 and starts at
    // 1.
    deslizar(saliente, 1 - fuera / (TarjetaDeAviso::ancho + margen_), 0);
}

// Phase 1 is in place and opaque, phase 0 is out of the window and transparent. The same code
// serves both directions, and the end value decides what happens to the card afterwards.
void AvisoEnEsquina::deslizar(TarjetaDeAviso* tarjeta, double desde, double hasta)
{
    // A slide under way stops where it is; the new one starts from there.
    for (auto* a : tarjeta->findChildren<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        a->stop();
    // A card caught in mid slide still has its effect and keeps it; one at rest had it removed and
    // needs a new one.
    auto* efecto = qobject_cast<QGraphicsOpacityEffect*>(tarjeta->graphicsEffect());
    if (!efecto) {
        efecto = new QGraphicsOpacityEffect(tarjeta);
        tarjeta->setGraphicsEffect(efecto);
    }
    // The margin is included so that phase 0 puts the left edge exactly at the window's width,
    // just out of sight.
    const double fuera = TarjetaDeAviso::ancho + margen_;
    const auto poner = [this, tarjeta, efecto, fuera](double fase) {
        efecto->setOpacity(fase);
        tarjeta->setProperty(propiedadDesplazamiento, (1 - fase) * fuera);
        colocar(tarjeta);
    };
    // Applied before the animation starts, so the card is never painted at an old place or at full
    // opacity.
    poner(desde);
    auto* animacion = new QVariantAnimation(tarjeta);
    animacion->setStartValue(desde);
    animacion->setEndValue(hasta);
    animacion->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    animacion->setEasingCurve(Fichas::Movimiento::suave.tipo);
    connect(animacion, &QVariantAnimation::valueChanged, tarjeta, [poner](const QVariant& v) { poner(v.toDouble()); });
    // Stopping an animation halfway does not emit finished, so a slide that was replaced does not
    // run this end step. Otherwise an interrupted entry could strip the effect the exit is using.
    connect(animacion, &QVariantAnimation::finished, tarjeta, [tarjeta, hasta] {
        if (hasta > 0) {
            // In place, the card paints directly again.
            tarjeta->setGraphicsEffect(nullptr);
        } else {
            tarjeta->hide();
            tarjeta->deleteLater();
        }
    });
    animacion->start(QAbstractAnimation::DeleteWhenStopped);
}

void AvisoEnEsquina::colocar(TarjetaDeAviso* tarjeta)
{
    const int alto = tarjeta->heightForWidth(TarjetaDeAviso::ancho) > 0 ? tarjeta->heightForWidth(TarjetaDeAviso::ancho)
                                                                         : tarjeta->sizeHint().height();
    // Measured from the window's right edge, with the current offset added, so a resize during a
    // slide keeps the card on its path.
    const int x = ventana_->width() - margen_ - TarjetaDeAviso::ancho
                + int(std::lround(tarjeta->property(propiedadDesplazamiento).toDouble()));
    tarjeta->setGeometry(x, ventana_->height() - margen_ - alto, TarjetaDeAviso::ancho, alto);
    tarjeta->raise();
}

void AvisoEnEsquina::colocar()
{
    // Goes through the window's direct children and not just the current card, so that cards still
    // leaving follow a resize as well. Cards inside a stack are not direct children of the window
    // and are left alone.
    for (auto* t : ventana_->findChildren<TarjetaDeAviso*>(QString(), Qt::FindDirectChildrenOnly))
        colocar(t);
}

void AvisoEnEsquina::alFrente()
{
    for (auto* t : ventana_->findChildren<TarjetaDeAviso*>(QString(), Qt::FindDirectChildrenOnly))
        t->raise();
    // Raised last, so the current card ends up above any that is still sliding out.
    if (tarjeta_)
        tarjeta_->raise();
}
