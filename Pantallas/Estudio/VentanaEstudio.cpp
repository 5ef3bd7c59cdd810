#include "Pantallas/Estudio/VentanaEstudio.h"

#include "Negocio/Estudio/AntesDeDejar.h"

#include "Pantallas/Estudio/BarraDeActividad.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Estudio/BarraSuperior.h"
#include "Pantallas/Estudio/CajaDeHerramientas.h"
#include "Pantallas/Estudio/ColumnaDePanel.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Estudio/Regiones.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Pantallas/Estudio/VentanaDePaneles.h"
#include "Pantallas/Inspector/Inspector.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Aparicion.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Reconstruccion.h"

#include <algorithm>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <optional>

namespace {

// A plain surface that fills with a token and draws hairlines on chosen edges.
class Fondo : public QWidget {
public:
    Fondo(const ColorDinamico& color, QWidget* padre) : QWidget(padre), color_(color) {}
    std::vector<std::pair<Qt::Edge, ColorDinamico>> bordes;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), color_.actual());
        for (const auto& [borde, color] : bordes)
            Pintura::filete(p, rect(), borde, color.actual());
    }

private:
    ColorDinamico color_;
};

// A 4-px strip along an edge of a frameless window: pressing it resizes the window.
class Borde : public QWidget {
public:
    Borde(Qt::Edges bordes, QWidget* padre) : QWidget(padre), bordes_(bordes)
    {
        setCursor(bordes == Qt::LeftEdge || bordes == Qt::RightEdge ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }
    Qt::Edges bordes() const { return bordes_; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QWidget* v = window();
        if (e->button() == Qt::LeftButton && (v->windowFlags() & Qt::FramelessWindowHint) && v->windowHandle())
            v->windowHandle()->startSystemResize(bordes_);
    }

private:
    Qt::Edges bordes_;
};

// The window height under which the open mixer shows as its strip under the analysis graphs.
constexpr int altoParaLaMezcladora = 720;

} // namespace

namespace {

QString tituloDeVentana(const VentanaEstudio& v)
{
    return v.window()->windowTitle();
}

} // namespace

VentanaEstudio::VentanaEstudio(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("VentanaEstudio"));
    // It takes the focus on a click (its keys work with nothing else focused) but is no Tab
    // stop; a screen reader reads it as the window's pane, by the window's title.
    setFocusPolicy(Qt::ClickFocus);
    Accesible::leerConLecturas<VentanaEstudio, QAccessible::Pane, tituloDeVentana>();
    // The smallest the program lets the window be (also set where the window is made).
    setMinimumSize(1040, 640);
    construir();

    auto* m = &modelo;
    // An entry half-typed in any window goes to the project it was typed for, before that
    // project stops being the active one.
    connect(&AntesDeDejar::de(modelo), &AntesDeDejar::proyecto, this, [] { Reconstruccion::confirmarPendientes(); });
    connect(m, &EstudioFacade::panelIzquierdoCambio, this, &VentanaEstudio::actualizarColumnas);
    connect(m, &EstudioFacade::panelesDerechosCambio, this, &VentanaEstudio::actualizarColumnas);
    for (auto senal : {&EstudioFacade::mezcladoraPorVistaCambio, &EstudioFacade::vistaCambio,
                       &EstudioFacade::activoIDCambio, &EstudioFacade::abiertosCambio})
        connect(m, senal, this, &VentanaEstudio::actualizarMezcladora);
    for (auto senal : {&EstudioFacade::dialogosCambio, &EstudioFacade::busquedaCambio,
                       &EstudioFacade::opcionesDeDibujoCambio, &EstudioFacade::pantallaDeTomaCambio,
                       &EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(m, senal, this, &VentanaEstudio::actualizarModal);
    for (auto senal : {&EstudioFacade::vistaCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::pasoActualCambio,
                       &EstudioFacade::pestanaDeAnalisisCambio, &EstudioFacade::pestanaDeDisenoCambio,
                       &EstudioFacade::barridoAbiertoCambio, &EstudioFacade::mostrandoHallazgosCambio,
                       &EstudioFacade::seleccionCambio})
        connect(m, senal, this, &VentanaEstudio::alCambiarLugar);
    connect(m, &EstudioFacade::panelesSueltosCambio, this, [this] { VentanaDePaneles::compartida().sincronizar(this->modelo); });
    connect(m, &EstudioFacade::pantallaDeTomaCambio, this, [this] {
        if (const auto& actualizar = Regiones::ganchos().actualizarToma)
            actualizar();
        // The take window may have come or gone over the notices.
        QMetaObject::invokeMethod(this, &VentanaEstudio::colocarEncima, Qt::QueuedConnection);
    });

    // The noise measurement is stopped from its card or the inspector: as it starts, the
    // keys go to "Parar" once it is built (the take window that started it may still be
    // closing), unless the person is typing in this window.
    auto escuchaba = std::make_shared<bool>(false);
    connect(m, &EstudioFacade::pantallaDeTomaCambio, this, [this, escuchaba] {
        const bool escucha = escuchandoRuido();
        if (escucha && !*escuchaba)
            llevarElFocoAParar(50);
        *escuchaba = escucha;
    });

    // A control the person used that hides as the view changes under it (the design's
    // quote action) leaves the focus wherever the Tab chain goes next, or nowhere: once the
    // change has settled, the focus goes to the new canvas's first control instead.
    auto desplazado = std::make_shared<QPointer<QWidget>>();
    auto perdido = std::make_shared<bool>(false);
    connect(qApp, &QApplication::focusChanged, this, [this, desplazado, perdido](QWidget* antes, QWidget* ahora) {
        const bool seOculto = antes && !antes->isVisible() && isAncestorOf(antes);
        *desplazado = seOculto && ahora && isAncestorOf(ahora) ? ahora : nullptr;
        *perdido = antes && !ahora && isAncestorOf(antes);
    });
    connect(m, &EstudioFacade::vistaCambio, this, [this, desplazado, perdido] {
        QTimer::singleShot(0, this, [this, desplazado, perdido] {
            QWidget* foco = QApplication::focusWidget();
            const bool movido = (*desplazado && foco == *desplazado) || (*perdido && !foco && isActiveWindow());
            *desplazado = nullptr;
            *perdido = false;
            if (!movido || dialogo())
                return;
            if (QWidget* primero = Foco::primeroEn(lienzo_))
                primero->setFocus(Qt::OtherFocusReason);
        });
    });

    // The notice stack keeps its corner at the size of its notices.
    connect(m, &EstudioFacade::avisosCambio, this, &VentanaEstudio::colocarEncima, Qt::QueuedConnection);

    lugarPrevio_ = modelo.lugarActual();
    actualizarColumnas();
    actualizarMezcladora();
    actualizarModal();
}

void VentanaEstudio::construir()
{
    // The veil holds the layout under it and shows the dialog on top.
    velo_ = new ConVelo(this);
    marco_ = new Fondo(Fichas::region(), this);
    marco_->setObjectName(QStringLiteral("estudio"));
    velo_->setFondo(marco_);
    auto* filas = new QVBoxLayout(marco_);
    filas->setContentsMargins(0, 0, 0, 0);
    filas->setSpacing(0);

    barraSuperior_ = new BarraSuperior(modelo, marco_);
    pestanas_ = new PestanasDeProyecto(modelo, marco_);
    opciones_ = new BarraDeOpciones(modelo, marco_);
    filas->addWidget(barraSuperior_);
    filas->addWidget(pestanas_);
    filas->addWidget(opciones_);

    auto* media = new QWidget(marco_);
    media->setObjectName(QStringLiteral("filaMedia"));
    auto* columnas = new QHBoxLayout(media);
    columnas->setContentsMargins(0, 0, 0, 0);
    columnas->setSpacing(0);

    caja_ = new CajaDeHerramientas(modelo, marco_, media);
    auto* izquierdaMarco = new Fondo(Fichas::columna(), media);
    izquierdaMarco->bordes = {{Qt::RightEdge, Fichas::filete2()}};
    izquierdaMarco->setFixedWidth(222);
    auto* izquierdaCapa = new QVBoxLayout(izquierdaMarco);
    izquierdaCapa->setContentsMargins(0, 0, 1, 0);
    izquierda_ = new ColumnaDePanel(modelo, Orilla::izquierda, izquierdaMarco);
    izquierdaCapa->addWidget(izquierda_);
    izquierdaMarco_ = izquierdaMarco;

    lienzo_ = Regiones::crearLienzo(modelo, media);
    opciones_->ponerLienzo(lienzo_);
    lienzo_->setMinimumWidth(320);
    lienzo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    derecha_ = new ColumnaDerecha(modelo, media);
    actividad_ = new BarraDeActividad(modelo, media);

    columnas->addWidget(caja_);
    columnas->addWidget(izquierdaMarco_);
    columnas->addWidget(lienzo_, 1);
    columnas->addWidget(derecha_);
    columnas->addWidget(actividad_);
    filas->addWidget(media, 1);
    Regiones::crearColocadorDeTarjeta(modelo, media);

    mezcladora_ = Regiones::crearMezcladora(modelo, false, marco_);
    tira_ = Regiones::crearTiraDeBandas(modelo, marco_);
    filas->addWidget(mezcladora_);
    filas->addWidget(tira_);

    estado_ = new BarraDeEstado(modelo, marco_);
    filas->addWidget(estado_);

    // The tool box draws its popover over the canvas.
    caja_->raise();

    avisos_ = Regiones::crearPilaDeAvisos(modelo, this);
    // The steps list grows and shrinks with the run: the notices keep clear of it.
    derecha_->pasos()->installEventFilter(this);
    for (Qt::Edge borde : {Qt::LeftEdge, Qt::RightEdge, Qt::TopEdge, Qt::BottomEdge})
        bordes_.push_back(new Borde(borde, this));
}

QString VentanaEstudio::modalEncima() const
{
    const auto encima = modelo.modalEncima();
    return encima ? EstudioFacade::valor(*encima) : QString();
}

void VentanaEstudio::actualizarColumnas()
{
    Aparicion::ponerVisible(izquierdaMarco_, modelo.panelIzquierdo().has_value(), Qt::Horizontal);
    Aparicion::ponerVisible(derecha_, !modelo.panelesDerechos().empty(), Qt::Horizontal);
}

void VentanaEstudio::actualizarMezcladora()
{
    const bool muestra = modelo.muestraMezcladora();
    const auto estado = modelo.estadoDeMezcladora();
    // In a window too short for both, the open mixer gives way to its strip under the
    // analysis graphs so they keep a plot that reads; it stays open in the model and
    // returns as the window grows.
    const bool cede = modelo.vista() == Vista::analisis && height() < altoParaLaMezcladora;
    const bool abierta = estado == EstudioFacade::EstadoDeMezcladora::abierta && !cede;
    Aparicion::ponerVisible(mezcladora_, muestra && abierta, Qt::Vertical);
    Aparicion::ponerVisible(tira_, muestra && !abierta, Qt::Vertical);

    // The floating mixer exists only in room conditioning with a project open.
    std::optional<EstudioFacade::EstadoDeMezcladora> presentacion;
    if (const Proyecto* p = modelo.proyecto(); p && p->trabajo == Trabajo::acondicionamiento)
        presentacion = estado;
    if (mostrada_ && presentacion_ && *presentacion_ == presentacion)
        return;
    presentacion_ = presentacion;
    if (!mostrada_)
        return;
    VentanaDeBandas::compartida().mostrar(presentacion == EstudioFacade::EstadoDeMezcladora::suelta, modelo);
}

void VentanaEstudio::actualizarModal()
{
    const auto encima = modelo.modalEncima();
    if (!encima) {
        velo_->ocultar();
        return;
    }
    const QString clave = EstudioFacade::valor(*encima);
    if (!velo_->mostrando() || velo_->clave() != clave)
        velo_->mostrar(clave, Regiones::crearDialogo(*encima, modelo, nullptr));
    subirLoDeEncima();
}

QWidget* VentanaEstudio::dialogo() const { return velo_->mostrando() ? velo_->dialogo() : nullptr; }

void VentanaEstudio::alCambiarLugar()
{
    const LugarDelEstudio actual = modelo.lugarActual();
    if (actual == lugarPrevio_)
        return;
    const LugarDelEstudio previo = lugarPrevio_;
    lugarPrevio_ = actual;
    modelo.anotarLugar(previo);
}

void VentanaEstudio::colocarEncima()
{
    velo_->setGeometry(rect());
    const QSize pila = avisos_->sizeHint().isValid() ? avisos_->sizeHint() : QSize(340, 0);
    QRect donde(width() - 55 - pila.width(), height() - 44 - pila.height(), pila.width(), pila.height());
    // Nor over the window's own bars (the search field, the tabs, the tool's options): the
    // notices float over the content below them.
    int tope = 8;
    for (const QWidget* barra : {static_cast<QWidget*>(barraSuperior_), static_cast<QWidget*>(pestanas_),
                                 static_cast<QWidget*>(opciones_)})
        if (barra->isVisible())
            tope = std::max(tope, barra->mapTo(this, QPoint(0, barra->height())).y() + 8);
    // The notices stand above the steps list rather than over it: a notice's buttons must
    // never land on the step's own (a finished position's "Repetir" on "Medir en la posición").
    // Where the column has no room for them above the list, they stand beside it.
    for (const PasosDelProyecto* pasos : findChildren<PasosDelProyecto*>())
        if (pasos->isVisible()) {
            const QRect suyo(pasos->mapTo(this, QPoint(0, 0)), pasos->size());
            if (!suyo.intersects(donde))
                continue;
            donde.moveBottom(suyo.top() - 8);
            if (donde.top() < tope) {
                donde.moveBottom(height() - 44);
                donde.moveRight(suyo.left() - 8);
            }
        }
    if (donde.top() < tope)
        donde.moveTop(tope);
    // Nor under the take window, which floats over this one while a position is measured:
    // above it, else below it, else on its left; clear of the steps list in each case.
    std::optional<QRect> dePasos;
    for (const PasosDelProyecto* pasos : findChildren<PasosDelProyecto*>())
        if (pasos->isVisible())
            dePasos = QRect(pasos->mapTo(this, QPoint(0, 0)), pasos->size());
    for (QWidget* toma : QApplication::topLevelWidgets()) {
        if (toma == window() || !toma->isVisible() || !toma->findChild<VentanaDeToma*>())
            continue;
        toma->installEventFilter(this);
        const QRect suya(mapFromGlobal(toma->frameGeometry().topLeft()), toma->frameGeometry().size());
        if (!suya.intersects(donde))
            continue;
        QRect arriba = donde, abajo = donde, izquierda = donde;
        arriba.moveBottom(suya.top() - 8);
        abajo.moveTop(suya.bottom() + 8);
        izquierda.moveRight(suya.left() - 8);
        for (QRect* r : {&arriba, &abajo})
            if (dePasos && r->intersects(*dePasos))
                r->moveRight(dePasos->left() - 8);
        const auto cabe = [&](const QRect& r) {
            return r.top() >= 52 && r.bottom() <= height() - 8 && r.left() >= 8 && !r.intersects(suya)
                && !(dePasos && r.intersects(*dePasos));
        };
        for (const QRect& r : {arriba, abajo, izquierda})
            if (cabe(r)) {
                donde = r;
                break;
            }
    }
    avisos_->setGeometry(donde);
    // The edges resize the window only when it is frameless and takes the whole content.
    const bool sinMarco = window() == parentWidget() || window() == this;
    for (QWidget* b : bordes_) {
        const auto borde = static_cast<Borde*>(b)->bordes();
        QRect r;
        if (borde == Qt::LeftEdge) r = QRect(0, 0, 4, height());
        else if (borde == Qt::RightEdge) r = QRect(width() - 4, 0, 4, height());
        else if (borde == Qt::TopEdge) r = QRect(0, 0, width(), 3);
        else r = QRect(0, height() - 4, width(), 4);
        b->setGeometry(r);
        b->setVisible(sinMarco && (window()->windowFlags() & Qt::FramelessWindowHint));
    }
    subirLoDeEncima();
}

void VentanaEstudio::subirLoDeEncima()
{
    // Raised only when another child stands over them: a raise repaints what is raised, and
    // the edges together span the whole window (the noise measurement's beat places them
    // again five times a second; an outgoing notice's picture lands on top of them all).
    std::vector<QWidget*> encima{avisos_};
    encima.insert(encima.end(), bordes_.begin(), bordes_.end());
    const auto esDeEncima = [&](const QObject* o) { return std::find(encima.begin(), encima.end(), o) != encima.end(); };
    const QObjectList& hijos = children();
    for (QWidget* w : encima) {
        const QRect suyo = w->geometry();
        const auto tapa = [&](const QObject* o) {
            return o->isWidgetType() && !esDeEncima(o) && static_cast<const QWidget*>(o)->geometry().intersects(suyo);
        };
        if (std::any_of(hijos.begin() + hijos.indexOf(w) + 1, hijos.end(), tapa))
            w->raise();
    }
}

bool VentanaEstudio::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        colocarEncima();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaEstudio::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    colocarEncima();
    if ((e->oldSize().height() >= altoParaLaMezcladora) != (e->size().height() >= altoParaLaMezcladora))
        actualizarMezcladora();
}

void VentanaEstudio::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Opened (not restored from the taskbar), the window starts where a person works: the
    // dialog over the veil keeps its own field, else the canvas. Left to Qt, the first
    // stop of the Tab chain, the close button, would take Space.
    if (!e->spontaneous() && !dialogo()) {
        QWidget* inicio = Foco::primeroEn(lienzo_, Qt::ClickFocus);
        // An empty canvas still holds the focus, where a key does nothing.
        Foco::empezarEn(inicio ? inicio : lienzo_);
    }
    if (mostrada_)
        return;
    // The floating windows come in line with the model when the window first shows.
    mostrada_ = true;
    VentanaDePaneles::compartida().sincronizar(modelo);
    presentacion_.reset();
    actualizarMezcladora();
}

bool VentanaEstudio::escuchandoRuido() const
{
    const auto& t = modelo.pantallaDeToma();
    return t && t->caso == PantallaDeToma::Caso::ruido;
}

void VentanaEstudio::llevarElFocoAParar(int intentos)
{
    const QWidget* foco = QApplication::focusWidget();
    if (!escuchandoRuido() || (foco && foco->window() == this && foco->testAttribute(Qt::WA_InputMethodEnabled)))
        return;
    for (QWidget* w : findChildren<QWidget*>(Inspector::nombreDeBoton(AccionDelPie::Que::pararRuido)))
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (intentos > 0)
        QTimer::singleShot(20, this, [this, intentos] { llevarElFocoAParar(intentos - 1); });
}

void VentanaEstudio::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (!modelo.cerrarModalAbierto() && modelo.variantesAbiertas())
            modelo.ponerVariantesAbiertas(std::nullopt);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void VentanaEstudio::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::region().actual());
}
