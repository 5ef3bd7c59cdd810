/*
 * Keeps one child widget in the canvas area and replaces it as the study model changes. The listed
 * model signals lead to revisar(), which asks elegir() for the content that applies, has crear()
 * build it and colocar() place it. Choosing reads only the model, so it can be done without a
 * widget. The content, the child and the centring flag change together, and a resize only places
 * the child again.
 */
#include "Pantallas/Plano/Lienzo.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Diseno/LienzoDiseno.h"
#include "Pantallas/Salidas/LienzoSalidas.h"
#include "Pantallas/Medicion/LienzoDeRuido.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Plano/Vacio.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

Lienzo::Lienzo(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
{
    setAutoFillBackground(false);
    for (auto senal : {&EstudioFacade::vistaCambio, &EstudioFacade::herramientaPorVistaCambio,
                       &EstudioFacade::mostrandoRuidoCambio, &EstudioFacade::mostrandoHallazgosCambio,
                       &EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio,
                       &EstudioFacade::barridoAbiertoCambio})
        connect(&modelo, senal, this, &Lienzo::revisar);
    // The background colour is read while painting, so a change of appearance needs only a repaint
    // here, not a new child.
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, qOverload<>(&QWidget::update));
    // Picks the first canvas, since no signal has arrived yet.
    revisar();
}

// Without a project, for conditioning work and in the outputs view the answer is no. An open
// office also keeps the ordinary canvases in the room and measurement views, but not in analysis
// or design.
bool Lienzo::tocaPro(const Proyecto* proyecto, Vista vista)
{
    if (!proyecto || proyecto->trabajo == Trabajo::acondicionamiento || vista == Vista::salidas)
        return false;
    return !(proyecto->trabajo == Trabajo::oficinaAbierta && (vista == Vista::recinto || vista == Vista::medicion));
}

std::optional<Barrido> Lienzo::barridoQueSeOfrece(const Proyecto& proyecto)
{
    // Walks from the newest end of the list: with sweeps current, current, not current, it returns
    // the second. The result is a copy, so it does not depend on the project's list afterwards.
    for (auto b = proyecto.barridos.rbegin(); b != proyecto.barridos.rend(); ++b)
        if (b->vigente)
            return *b;
    if (proyecto.barridos.empty())
        return std::nullopt;
    return proyecto.barridos.back();
}

Lienzo::Contenido Lienzo::elegir(const EstudioFacade& modelo)
{
    const Proyecto* proyecto = modelo.proyecto();
    const Vista v = modelo.vista();
    if (tocaPro(proyecto, v))
        return Contenido::pro;
    // Has to come before the switch, where the measurement view would already settle for the plan.
    if (v == Vista::medicion && modelo.mostrandoRuido())
        return Contenido::ruido;
    switch (Vista::Caso(v)) {
    case Vista::recinto:
    case Vista::medicion:
        return proyecto ? Contenido::plano : Contenido::nada;
    case Vista::analisis:
        // The probe and the findings are shown on the plan, so they win even over a sweep open in
        // the analysis.
        if ((modelo.herramienta() == Herramienta::sonda || modelo.mostrandoHallazgos()) && proyecto)
            return Contenido::plano;
        if (modelo.barridoEnAnalisis())
            return Contenido::analisis;
        return proyecto && !proyecto->barridos.empty() ? Contenido::abrirMedicion : Contenido::sinMediciones;
    case Vista::diseno:
        return proyecto ? Contenido::diseno : Contenido::nada;
    case Vista::salidas:
        return Contenido::salidas;
    }
    return Contenido::nada;
}


QWidget* Lienzo::crear(Contenido contenido)
{
    // colocar() reads this flag, so it is cleared for canvases that fill the area; the two empty
    // states set it again.
    centrado_ = false;
    switch (contenido) {
    case Contenido::pro:
        return new LienzoPro(modelo, this);
    case Contenido::analisis:
        return new LienzoAnalisis(modelo, this);
    case Contenido::ruido:
        return new LienzoDeRuido(modelo, this);
    case Contenido::plano:
        return new Plano(modelo, this);
    case Contenido::diseno:
        return new LienzoDiseno(modelo, this);
    case Contenido::salidas:
        return new LienzoSalidas(modelo, this);
    case Contenido::abrirMedicion: {
        // Both dereferences rest on elegir(), which gives this case only when there is a project
        // with at least one sweep. Calling crear() with it in another state would break that.
        const auto barrido = barridoQueSeOfrece(*modelo.proyecto());
        const QUuid id = barrido->id;
        centrado_ = true;
        return new Vacio(QStringLiteral("Abre una medición"),
                         QStringLiteral("Clic en un barrido del árbol, o abre el más reciente: ocupa el lienzo "
                                        "con sus propias pestañas."),
                         std::nullopt,
                         Vacio::Accion{Idioma::traducir(QStringLiteral("Abrir el barrido del %1"))
                                           .arg(Formato::fechaCorta(barrido->fecha)),
                                       [this, id] { modelo.abrirMedicion(id); }},
                         std::nullopt, this);
    }
    case Contenido::sinMediciones:
        centrado_ = true;
        return new Vacio(QStringLiteral("Todavía no hay mediciones"),
                         QStringLiteral("El análisis sale de un barrido: se planean las posiciones y se mide en "
                                        "cada una."),
                         std::nullopt,
                         Vacio::Accion{QStringLiteral("Ir a medir"), [this] { modelo.irAlPaso(Vista(Vista::medicion)); }},
                         std::nullopt, this);
    default:
        // With no child, only the background from paintEvent() is seen.
        return nullptr;
    }
}

void Lienzo::revisar()
{
    // When the content is nada there is no child, so the early return is not taken and the steps
    // below simply leave the area empty again.
    const Contenido nuevo = elegir(modelo);
    // The offered sweep set may change without the case changing: rebuild the card too.
    if (nuevo == contenido_ && actual_ && nuevo != Contenido::abrirMedicion)
        return;
    contenido_ = nuevo;
    // The change may come from a click inside the canvas being replaced: let that
    // click finish before the canvas goes.
    if (actual_) {
        actual_->hide();
        actual_->deleteLater();
    }
    // The pointer moves to the new child at once, so a resize before the old one is deleted no
    // longer reaches it.
    actual_ = crear(nuevo);
    if (actual_) {
        // Made after the rest of the window, the new canvas would come after the status
        // bar in the Tab order: it takes the canvas area's place, between the columns.
        Foco::ponerEn(this, actual_);
        colocar();
        // A child added to a window already on screen stays hidden until shown; placing it first
        // means it appears at its final size.
        actual_->show();
    }
    update();
}

void Lienzo::colocar()
{
    if (!actual_)
        return;
    if (!centrado_)
        return actual_->setGeometry(rect());
    // A card asking for 400 by 200 in an area of 300 by 500 is cut to 300 by 200 and placed at (0,
    // 150).
    const QSize s = actual_->sizeHint().boundedTo(size());
    actual_->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}

void Lienzo::resizeEvent(QResizeEvent*)
{
    colocar();
}

void Lienzo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(Fichas::lienzo()));
}
