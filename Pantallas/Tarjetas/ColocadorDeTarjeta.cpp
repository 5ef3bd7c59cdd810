#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/FalloPro.h"
#include "Negocio/Estudio/LecturasDelPaquete.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"
#include "Pantallas/Paneles/PanelProyecto.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"
#include "Pantallas/Paneles/Renglones.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Tarjetas/Acoplada.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/TarjetaDeEleccion.h"
#include "Pantallas/Tarjetas/Transiciones.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/BarraFina.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/RelevoDeFoco.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>

namespace {

// The slide and fade of a card: stopped when the card is rebuilt.
const QString kCambio = QStringLiteral("cambioDeTarjeta");

// Lives with the card, so the card's rebuild finds and stops it.
QVariantAnimation* cambioDe(QWidget* tarjeta, const QVariant& desde, const QVariant& hasta)
{
    QVariantAnimation* a = Tarjetas::animarCambio(tarjeta, desde, hasta);
    a->setObjectName(kCambio);
    return a;
}

// Whether `causas` are all signals of the analysis tab chosen and of the way back through
// the places visited (none: a rebuild called directly, for any reason).
bool soloCambiaLaPestana(const std::vector<QMetaMethod>& causas)
{
    static const QMetaMethod eleccion[] = {QMetaMethod::fromSignal(&EstudioFacade::pestanaDeAnalisisCambio),
                                           QMetaMethod::fromSignal(&EstudioFacade::lugaresCambio)};
    return !causas.empty() && std::all_of(causas.begin(), causas.end(), [](const QMetaMethod& causa) {
        return std::find(std::begin(eleccion), std::end(eleccion), causa) != std::end(eleccion);
    });
}

} // namespace

namespace Tarjetas {

namespace {

const char* const kAncla = "anclaDeTarjeta";

} // namespace

void alFrente(QWidget* w)
{
    // Raising a widget already on top still repaints what it covers.
    const QObjectList& hermanos = w->parent()->children();
    for (auto i = hermanos.crbegin(); i != hermanos.crend(); ++i)
        if (auto* hermano = qobject_cast<QWidget*>(*i); hermano && !hermano->isWindow()) {
            if (hermano != w)
                w->raise();
            return;
        }
}

void publicarAncla(QWidget* vista, const QString& nombre)
{
    vista->setProperty(kAncla, nombre.isEmpty() ? QVariant() : QVariant(nombre));
}

Flechita::Flechita(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("flechita"));
    Accesible::soloDibujo(this);
    setFixedSize(lado, lado);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Flechita::ponerLado(bool izquierda)
{
    if (izquierda == izquierda_)
        return;
    izquierda_ = izquierda;
    update();
}

void Flechita::ponerOpacidad(double valor)
{
    if (valor == opacidad_)
        return;
    opacidad_ = valor;
    update();
}

void Flechita::paintEvent(QPaintEvent*)
{
    // An 11-point square turned a quarter of a right angle: its two outer edges outlined,
    // its inner half in the panel colour over the card's border.
    QPainter p(this);
    p.setOpacity(opacidad_);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(45);
    const QRectF cuadro(-5.5, -5.5, 11, 11);
    p.fillRect(cuadro, Fichas::panel().actual());
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    if (izquierda_) {
        p.drawLine(cuadro.bottomLeft(), cuadro.bottomRight());
        p.drawLine(cuadro.topLeft(), cuadro.bottomLeft());
    } else {
        p.drawLine(cuadro.topLeft(), cuadro.topRight());
        p.drawLine(cuadro.topRight(), cuadro.bottomRight());
    }
}

} // namespace Tarjetas

ColocadorDeTarjeta::ColocadorDeTarjeta(EstudioFacade& modelo, QWidget* fila)
    : QObject(fila), modelo_(modelo), fila_(fila), flechita_(new Tarjetas::Flechita(fila)),
      sombras_(std::make_shared<Tarjetas::SombrasDeTarjeta>()), latido_(modelo)
{
    setObjectName(QStringLiteral("colocadorDeTarjeta"));
    flechita_->hide();
    fila_->installEventFilter(this);
    programador_ = new Programador(
        this, {&modelo_, &LecturasDelPaquete::de(modelo_), &FalloPro::de(modelo_), &Ajustes::compartidos()},
        [this] { rehacer(); });
    programador_->ponerRaiz([this] { return tarjeta_.data(); });
    programador_->ponerSobra([this](const std::vector<QMetaMethod>& causas) { return latido_.sobra(causas); });
    programador_->programar();
    // The plan moves its object when it pans or zooms: the card follows the transform,
    // never the plan's paints (which the card itself would cause).
    for (auto senal : {&EstudioFacade::zoomDelPlanoCambio, &EstudioFacade::desplazamientoDelPlanoCambio})
        connect(&modelo_, senal, this, &ColocadorDeTarjeta::colocarLuego);
}

std::vector<QWidget*> ColocadorDeTarjeta::visibles() const
{
    std::vector<QWidget*> r;
    const std::function<void(const QWidget*)> recorrer = [&](const QWidget* padre) {
        for (QObject* hijo : padre->children()) {
            auto* w = qobject_cast<QWidget*>(hijo);
            if (!w || w->isHidden() || w->isWindow())
                continue;
            r.push_back(w);
            recorrer(w);
        }
    };
    recorrer(fila_);
    return r;
}

QList<Plano*> ColocadorDeTarjeta::planos() const
{
    // Plans live in the canvases, never inside a card, whose kept sections hold most of the
    // row's widgets: the card's branch is not walked, nor what is not a widget.
    QList<Plano*> r;
    const std::function<void(const QObject*)> recorrer = [&](const QObject* padre) {
        for (QObject* hijo : padre->children()) {
            if (!hijo->isWidgetType() || hijo == tarjeta_.data())
                continue;
            if (auto* plano = qobject_cast<Plano*>(hijo))
                r.push_back(plano);
            else
                recorrer(hijo);
        }
    };
    recorrer(fila_);
    return r;
}

QString ColocadorDeTarjeta::anclaDe(const QWidget* w)
{
    // Few widgets carry dynamic properties: looking at their names first spares every other
    // widget the search of its class's properties by name.
    const QList<QByteArray> nombres = w->dynamicPropertyNames();
    return nombres.contains(QByteArray(Tarjetas::kAncla)) ? w->property(Tarjetas::kAncla).toString() : QString();
}

std::map<QString, QRectF> ColocadorDeTarjeta::anclas() const
{
    std::map<QString, QRectF> r;
    for (QWidget* w : visibles()) {
        if (w->size().isEmpty())
            continue;
        const QString nombre = anclaDe(w);
        if (!nombre.isEmpty())
            r[nombre] = QRectF(w->mapTo(fila_, QPoint(0, 0)), w->size());
        if (auto* plano = qobject_cast<Plano*>(w)) {
            if (const auto punto = plano->anclaDelObjeto(); punto && QRectF(plano->rect()).contains(*punto))
                r[QStringLiteral("objeto")] = QRectF(plano->mapTo(fila_, punto->toPoint()) - QPointF(1, 1), QSizeF(2, 2));
        }
        if (auto* panel = qobject_cast<PanelProyecto*>(w)) {
            for (const QString& clave : panel->lista()->claves()) {
                const auto fila = panel->lista()->rectDe(clave);
                if (!fila || clave.startsWith(QLatin1String("grupo:")))
                    continue;
                r[QStringLiteral("renglon.") + clave] =
                    QRectF(panel->lista()->mapTo(fila_, fila->topLeft().toPoint()), fila->size());
            }
        }
    }
    return r;
}

bool ColocadorDeTarjeta::lienzoProALaVista() const
{
    for (const LienzoPro* lienzo : fila_->findChildren<LienzoPro*>())
        if (lienzo->isVisibleTo(fila_))
            return true;
    return false;
}

bool ColocadorDeTarjeta::tocaMostrar() const
{
    const auto cual = modelo_.tarjeta();
    // The design canvas shows its own card.
    if (!cual || cual->tipo.caso == Tarjeta::Tipo::Caso::diseno)
        return false;
    if (modelo_.arrastrandoAlgo())
        return false;
    return !(modelo_.tarjetaSuelta() && !modelo_.arrastrandoTarjeta());
}

void ColocadorDeTarjeta::rehacer()
{
    programador_->hecho();
    latido_.rehecho();
    // The bodies the card keeps for the analysis tabs not on show still show what they
    // showed while nothing but the chosen tab (and the way back to it) has changed.
    if (tarjeta_ && !soloCambiaLaPestana(programador_->causas()))
        tarjeta_->olvidarApartados();
    // The card under a tear-off drag stays until the drag ends, all but invisible.
    if (tarjeta_ && modelo_.arrastrandoTarjeta()) {
        colocar();
        return;
    }
    // Another object or kind, or a drag on the plan starting or ending, is animated once
    // the window is on screen; any other rebuild (an edit, a new size) is not. Nor is the
    // card of another project: the whole window changes with it at once, and a fade there
    // would repaint everything under the card on each of its frames.
    const auto pedida = modelo_.tarjeta();
    const std::optional<Tarjeta::Tipo> tipo = pedida ? std::optional(pedida->tipo) : std::nullopt;
    const bool otroProyecto = modelo_.activoID() != proyectoPedido_;
    proyectoPedido_ = modelo_.activoID();
    const bool animar = fila_->window()->isVisible() && !otroProyecto
                     && (tipo != tipoPedido_ || modelo_.arrastrandoAlgo() != arrastrandoAlgo_);
    // The same card folded or unfolded grows or shrinks from where it stood.
    const bool plegada = modelo_.tarjetaPlegada();
    const int altoAntesDelPliegue =
        fila_->window()->isVisible() && tarjeta_ && !animar && plegada != plegadaPedida_ ? tarjeta_->height() : 0;
    plegadaPedida_ = plegada;
    tipoPedido_ = tipo;
    arrastrandoAlgo_ = modelo_.arrastrandoAlgo();
    // The same card with other content (another analysis tab, an edit) is filled anew where
    // it stands: its bar, its place and its shadow stay.
    if (tarjeta_ && tipoMostrado_ && !animar && altoAntesDelPliegue == 0 && tocaMostrar()) {
        const auto lienzo = anclas();
        if (lienzo.count(QStringLiteral("lienzo"))
            && TarjetaDeEleccion::rellenar(*tarjeta_, *tipoMostrado_, modelo_, std::nullopt,
                                           altoMaximo(lienzoPara(pedida, lienzo)), false)) {
            colocar();
            return;
        }
    }

    std::optional<QPoint> lugarAnterior;
    QString identidadAnterior;
    const QString pestanaEnfocada = CascaronDeTarjeta::pestanaEnfocada(tarjeta_);
    // A key of the card that goes (the one that made it go) hands the focus to the card
    // that comes, instead of to the window's next stop once it is hidden.
    const RelevoDeFoco relevo(tarjeta_);
    QPointer<Tarjetas::Estela> estela;
    if (tarjeta_) {
        if (animar) {
            lugarAnterior = tarjeta_->pos();
            identidadAnterior = Tarjetas::identidad(tipoMostrado_.value(), colocacion_.flecha.has_value());
            estela = new Tarjetas::Estela(fila_, {tarjeta_, flechita_}, sombras_);
        }
        // Its slide or fade stops here: they would move and fade whatever card comes next.
        for (QVariantAnimation* a : tarjeta_->findChildren<QVariantAnimation*>(kCambio, Qt::FindDirectChildrenOnly))
            a->stop();
        tarjeta_->hide();
        tarjeta_->deleteLater();
        tarjeta_ = nullptr;
    }
    avisarALosPlanos();
    flechita_->hide();
    flechita_->ponerOpacidad(1);
    tipoMostrado_.reset();
    // Whatever goes leaves its picture fading out, unless the same card slides on.
    const auto alFinal = qScopeGuard([&estela] {
        if (estela)
            estela->irse();
    });
    // A plan resized or moved by its layout moves its object with it.
    for (Plano* plano : planos())
        plano->installEventFilter(this);
    const auto lienzo = anclas();
    if (!tocaMostrar() || !lienzo.count(QStringLiteral("lienzo")))
        return;
    const double alto = altoMaximo(lienzoPara(pedida, lienzo));
    tarjeta_ = TarjetaDeEleccion::crear(modelo_, std::nullopt, alto, false, fila_);
    // The insulation cards dock in their own canvas; where it is not on screen (the
    // office job's plan views) they are placed here like any other card.
    if (!tarjeta_ && !lienzoProALaVista()) {
        tarjeta_ = TarjetasPro::tarjeta(modelo_, alto, false, fila_);
        if (tarjeta_)
            tarjeta_->alSacar = [this](QPointF inicio, QPointF pantalla, bool fin) {
                VentanaDeTarjeta::arrastrar(modelo_, inicio, pantalla, fin);
            };
    }
    if (!tarjeta_)
        return;
    tipoMostrado_ = modelo_.tarjeta()->tipo;
    tarjeta_->installEventFilter(this);
    new Tarjetas::SombraDeTarjeta(tarjeta_, sombras_);
    tarjeta_->show();
    // The scroll areas in its content take their thin bar now that it is shown, not a moment
    // later (as every scroll area does): placed after the first paint, a bar would have a
    // card fading in take its pictures again. (Its body came with its own.)
    BarraFina::ajustar(tarjeta_);
    // Its parts posted layout requests as they were put together: answered after the first
    // paint, they would lay the card out and paint it again, and a card fading in would
    // fade from a picture of it laid out half. A part laid out posts one for the part
    // around it (the body's scroll area places its bar last): a few rounds.
    for (int ronda = 0; ronda < 3; ++ronda)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    Tarjetas::alFrente(tarjeta_);
    // Made after the rest of the window, the card would come last in the Tab order; it
    // comes right after the plan it lies over, else after the canvas.
    QWidget* debajo = nullptr;
    for (QWidget* w : visibles())
        if (qobject_cast<Plano*>(w) || (!debajo && anclaDe(w) == QStringLiteral("lienzo")))
            debajo = w;
    Foco::ponerTras(debajo, tarjeta_);
    tarjeta_->enfocarPestana(pestanaEnfocada);
    relevo.entregarA(tarjeta_);
    // Placed once shown, so the arrow is laid over the card's border.
    colocar();
    if (altoAntesDelPliegue > 0)
        tarjeta_->plegarDesde(altoAntesDelPliegue, [this] { colocar(); });
    if (!animar)
        return;
    if (lugarAnterior && Tarjetas::identidad(*tipoMostrado_, colocacion_.flecha.has_value()) == identidadAnterior) {
        delete estela;
        deslizarDesde(*lugarAnterior);
    } else {
        aparecer(!estela.isNull());
    }
}

void ColocadorDeTarjeta::deslizarDesde(QPoint lugar)
{
    const QPoint destino = tarjeta_->pos();
    if (destino == lugar)
        return;
    auto* a = cambioDe(tarjeta_, QPointF(lugar), QPointF(destino));
    connect(a, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (!tarjeta_)
            return;
        tarjeta_->move(v.toPointF().toPoint());
        moverFlechita();
    });
    deslizamiento_ = a;
    tarjeta_->move(lugar);
    moverFlechita();
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void ColocadorDeTarjeta::aparecer(bool tras)
{
    auto* sombra = Tarjetas::SombraDeTarjeta::de(tarjeta_);
    if (!sombra)
        return;
    auto* a = cambioDe(tarjeta_, 0.0, 1.0);
    // Over the picture of the card that went, which fades out meanwhile, the card fades by
    // itself; elsewhere from pictures of the window's frame, arrow and all.
    const bool conLaFlechita = !tras && sombra->aparecer({flechita_});
    connect(a, &QVariantAnimation::valueChanged, sombra, [this, sombra, conLaFlechita](const QVariant& v) {
        // A tear-off drag that began meanwhile keeps the card all but invisible.
        if (modelo_.arrastrandoTarjeta())
            return;
        sombra->ponerOpacidad(v.toDouble());
        if (!conLaFlechita)
            flechita_->ponerOpacidad(v.toDouble());
    });
    if (!conLaFlechita) {
        sombra->ponerOpacidad(0);
        flechita_->ponerOpacidad(0);
    }
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

QRectF ColocadorDeTarjeta::lienzoPara(const std::optional<Tarjeta>& cual, const std::map<QString, QRectF>& lista) const
{
    QRectF lienzo = lista.at(QStringLiteral("lienzo"));
    if (!cual || cual->ancla.caso != Tarjeta::Ancla::Caso::objeto)
        return lienzo;
    for (const Plano* plano : planos()) {
        if (!plano->isVisibleTo(fila_))
            continue;
        const QRectF marco(plano->mapTo(fila_, QPoint(0, 0)), plano->size());
        const QMarginsF franjas = plano->franjas();
        lienzo.setTop(std::max(lienzo.top(), marco.top() + franjas.top()));
        lienzo.setBottom(std::min(lienzo.bottom(), marco.bottom() - franjas.bottom()));
    }
    return lienzo;
}

std::vector<QRectF> ColocadorDeTarjeta::estorbos(const Tarjeta& cual) const
{
    std::vector<QRectF> r;
    if (cual.ancla.caso != Tarjeta::Ancla::Caso::objeto)
        return r;
    for (Plano* plano : planos()) {
        if (!plano->isVisibleTo(fila_))
            continue;
        const QPointF esquina = plano->mapTo(fila_, QPoint(0, 0));
        for (const QRectF& caja : plano->estorbos())
            r.push_back(caja.translated(esquina));
    }
    return r;
}

void ColocadorDeTarjeta::avisarALosPlanos()
{
    avisarALosPlanos(planos());
}

void ColocadorDeTarjeta::avisarALosPlanos(const QList<Plano*>& planos)
{
    // A card under its tear-off drag is all but invisible: hints need not keep out of it.
    const bool encima = tarjeta_ && tarjeta_->isVisibleTo(fila_) && !modelo_.arrastrandoTarjeta();
    for (Plano* plano : planos) {
        if (!encima) {
            plano->ponerTarjetaEncima(std::nullopt);
            continue;
        }
        // Where the card is headed, not where its slide has got to.
        const QRectF donde(QPointF(colocacion_.x, colocacion_.y), QSizeF(tarjeta_->size()));
        plano->ponerTarjetaEncima(donde.translated(-QPointF(plano->mapTo(fila_, QPoint(0, 0)))));
    }
}

double ColocadorDeTarjeta::altoMaximo(const QRectF& lienzo) const
{
    return Tarjetas::altoMaximo(lienzo, modelo_.lienzoConPestanas());
}

void ColocadorDeTarjeta::colocar()
{
    if (!tarjeta_ || colocando_)
        return;
    // Placed now, it need not be placed again for what asked before.
    colocacionPendiente_ = false;
    colocando_ = true;
    const auto cual = modelo_.tarjeta();
    // Whether an object's card docks is judged on the plans as they lie without it, so
    // the room the plan makes for a docked card never undoes the reason it docked.
    const auto enLaFila = planos();
    for (Plano* plano : enLaFila)
        plano->ponerComoSinTarjetaAcoplada(true);
    auto lista = anclas();
    const auto comoEstan = qScopeGuard([&enLaFila] {
        for (Plano* plano : enLaFila)
            plano->ponerComoSinTarjetaAcoplada(false);
    });
    if (!cual || !lista.count(QStringLiteral("lienzo")))
        modelo_.ponerTarjetaDeObjetoAcoplada(false);
    if (cual && lista.count(QStringLiteral("lienzo"))) {
        const QRectF lienzo = lienzoPara(cual, lista);
        const QString nombre = cual->ancla.caso == Tarjeta::Ancla::Caso::objeto ? QStringLiteral("objeto")
                             : cual->ancla.caso == Tarjeta::Ancla::Caso::renglon ? QStringLiteral("renglon.") + cual->ancla.renglon
                                                                                : QString();
        const auto anclajeEn = [&nombre](const std::map<QString, QRectF>& l) {
            return !nombre.isEmpty() && l.count(nombre) ? std::optional(l.at(nombre)) : std::nullopt;
        };
        const std::optional<QRectF> anclaje = anclajeEn(lista);
        // The canvas may have shrunk since the card was built (the mixer opened under it):
        // the card keeps within it, scrolling its body.
        tarjeta_->ponerAltoMaximo(altoMaximo(lienzo));
        tarjeta_->adjustSize();
        colocacion_ = Tarjetas::colocar(cual->ancla, lienzo, anclaje, modelo_.lienzoConPestanas(), tarjeta_->height(),
                                        Tarjetas::ancho, anclaje ? estorbos(*cual) : std::vector<QRectF>{});
        for (Plano* plano : enLaFila)
            plano->ponerComoSinTarjetaAcoplada(false);
        modelo_.ponerTarjetaDeObjetoAcoplada(colocacion_.acoplada);
        if (colocacion_.acoplada) {
            // The plan has moved its object into the part the card leaves: the arrow
            // points at it there.
            lista = anclas();
            colocacion_ = Tarjetas::acoplar(lienzo, anclajeEn(lista), modelo_.lienzoConPestanas(), tarjeta_->height());
        }
        const QPoint destino(int(colocacion_.x), int(colocacion_.y));
        // A slide under way heads for the new place instead of jumping there.
        if (deslizamiento_ && deslizamiento_->parent() == tarjeta_)
            deslizamiento_->setEndValue(QPointF(destino));
        else
            tarjeta_->move(destino);
        // Under its tear-off drag the docked card stays, all but invisible, so the drag
        // that started on its bar goes on reaching it.
        if (modelo_.arrastrandoTarjeta())
            if (auto* sombra = Tarjetas::SombraDeTarjeta::de(tarjeta_))
                sombra->ponerOpacidad(0.001);
        moverFlechita();
        avisarALosPlanos(enLaFila);
    }
    colocando_ = false;
}

void ColocadorDeTarjeta::moverFlechita()
{
    const auto f = colocacion_.flecha;
    if (!tarjeta_ || !f) {
        flechita_->hide();
        return;
    }
    flechita_->ponerLado(f->izquierda);
    const double borde = f->izquierda ? tarjeta_->x() : tarjeta_->x() + Tarjetas::ancho;
    flechita_->move(int(std::round(borde - Tarjetas::Flechita::lado / 2.0)),
                    int(std::round(tarjeta_->y() + f->y - Tarjetas::Flechita::lado / 2.0)));
    flechita_->setVisible(!modelo_.arrastrandoTarjeta());
    // Over the card it hides the border where it meets it; on the card's bar it would hide
    // the bar's controls instead, and goes under the card and its shadow.
    if (f->y < Tarjetas::flechaDesdeArriba) {
        auto* sombra = Tarjetas::SombraDeTarjeta::de(tarjeta_);
        flechita_->stackUnder(sombra ? static_cast<QWidget*>(sombra) : tarjeta_.data());
    }
    else
        Tarjetas::alFrente(flechita_);
}

void ColocadorDeTarjeta::colocarLuego()
{
    if (colocacionPendiente_)
        return;
    colocacionPendiente_ = true;
    QMetaObject::invokeMethod(this, [this] {
        if (colocacionPendiente_)
            colocar();
    }, Qt::QueuedConnection);
}

bool ColocadorDeTarjeta::eventFilter(QObject* objeto, QEvent* evento)
{
    // The row's layout moves the canvas and the plan's own view moves the object: the
    // card follows once the change is laid out.
    const auto tipo = evento->type();
    // The card's own content changed its size (a part laid out after it showed): placed
    // again at its new height, so that its foot stays within the row.
    if (objeto == tarjeta_) {
        if (tipo == QEvent::LayoutRequest)
            colocarLuego();
        return QObject::eventFilter(objeto, evento);
    }
    if ((objeto == fila_ && (tipo == QEvent::Resize || tipo == QEvent::LayoutRequest))
        || (objeto != fila_ && (tipo == QEvent::Move || tipo == QEvent::Resize)))
        colocarLuego();
    return QObject::eventFilter(objeto, evento);
}

int ColocadorDeTarjeta::rehechas() const
{
    return programador_->veces();
}
