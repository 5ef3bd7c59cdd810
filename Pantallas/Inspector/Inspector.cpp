/*
 * Keeps the properties panel in step with the study model, the package readings and the settings.
 * Each rebuild takes a snapshot of the model, lets `contenido` and `pie` decide on it, and
 * replaces the scrolled sheet and the footer with new widgets, carrying over the scroll position
 * and the keyboard focus. A footer made only of keys can also be renewed in place. A press on a
 * footer key goes back to the model through `actuar`, and the model's change is what brings the
 * panel up to date.
 */
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Paneles/MarcoDePanel.h"

#include "Negocio/Estudio/LecturasDelPaquete.h"
#include "Pantallas/Diseno/SeccionesDeDiseno.h"
#include "Pantallas/Inspector/Secciones.h"
#include "Pantallas/Salidas/InspectorSalidas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/RelevoDeFoco.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Imprimir.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QApplication>
#include <QScrollBar>

namespace {
// The number of keys of a footer of keys only, set on the footer `construirPie` makes.
constexpr const char* formaDelPie = "formaDelPie";
} // namespace

using Seccion = Contenido::Seccion;
using Que = AccionDelPie::Que;

Inspector::Inspector(EstudioFacade& modelo, QWidget* padre)
    : QWidget(padre)
    , modelo_(modelo)
    , latido_(modelo)
{
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    desplazable_ = Paneles::areaDesplazable(this, Paneles::Barra::fina);
    columna_->addWidget(desplazable_, 1);

    // Every section may read any property, so any change of the model or the settings
    // rebuilds, once per turn of the event loop and never under a dragged knob.
    programador_ = new Programador(this, {&modelo_, &LecturasDelPaquete::de(modelo_), &Ajustes::compartidos()}, [this] { reconstruir(); });
    programador_->ponerRaiz([this] { return this; });
    // Lets `latido_` judge, from the signals that asked for it, whether a rebuild is superfluous.
    // The progress of a noise measurement is such a case, since the footer's bar follows it by
    // itself.
    programador_->ponerSobra([this](const std::vector<QMetaMethod>& causas) { return latido_.sobra(causas); });
    // The first build is made directly, so the panel has content before anything changes.
    reconstruir();
}

// Builds the new sheet whole before the old one is taken out, and notes the focus and the scroll
// position while the old widgets are still in place.
void Inspector::reconstruir()
{
    programador_->hecho();
    latido_.rehecho();
    const EstadoDelInspector estado = EstadoDelInspector::de(modelo_);
    contenido_ = contenido(estado);
    pie_ = pie(estado);
    // The footer's keys are made anew; one that had the focus hands it to its successor.
    const RelevoDeFoco relevoDelPie(pieArea_);

    auto* hoja = new QWidget;
    auto* pila = new QVBoxLayout(hoja);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    if (QWidget* s = seccion(modelo_, contenido_, modelo_.proyecto()))
        pila->addWidget(s);
    // Holds a section shorter than the panel at the top.
    pila->addStretch(1);
    // Read before the swap, because the bar's range and value follow the sheet it scrolls.
    const int desplazado = desplazable_->verticalScrollBar()->value();
    // A named control that had the keys (a knob stepped with the arrows) keeps them in the new sheet.
    QString enfocado;
    if (QWidget* foco = QApplication::focusWidget(); foco && desplazable_->widget() && desplazable_->widget()->isAncestorOf(foco))
        enfocado = foco->objectName();
    // Taken out first because `setWidget` would delete the old sheet at once. `deleteLater` lets a
    // control in it finish the event that may have led to this rebuild.
    if (QWidget* vieja = desplazable_->takeWidget())
        vieja->deleteLater();
    desplazable_->setWidget(hoja);
    // The check matters: `findChild` with a null name matches any widget, and the focus would jump
    // to the first one found. A control without a name therefore loses the focus.
    if (!enfocado.isEmpty())
        if (auto* nuevo = hoja->findChild<QWidget*>(enfocado))
            nuevo->setFocus(Qt::OtherFocusReason);
    hoja->setAutoFillBackground(false);  // the panel paints its own background
    desplazable_->verticalScrollBar()->setValue(desplazado);

    // Hidden right away because `deleteLater` waits for the event loop; until then the old footer
    // would still be visible beside the new one.
    if (pieArea_) {
        columna_->removeWidget(pieArea_);
        pieArea_->hide();
        pieArea_->deleteLater();
        pieArea_ = nullptr;
    }
    pieArea_ = pieActual(modelo_, this);
    if (pieArea_)
        columna_->addWidget(pieArea_);
    // The new footer must be shown before it gets the focus, since a hidden widget cannot take it
    // at once.
    if (pieArea_ && relevoDelPie.tenia()) {
        pieArea_->show();
        relevoDelPie.entregarA(pieArea_);
    }
}

// Derived from the action's place in the enum, so `deshacer` gives "accion1". Reordering `Que`
// changes the names.
QString Inspector::nombreDeBoton(AccionDelPie::Que que)
{
    return QStringLiteral("accion%1").arg(int(que));
}

// Returns the model's present footer, or null when there is none. The footer decided by `pie` goes
// first; only an empty one marked `ajeno` is asked of the design or outputs view.
QWidget* Inspector::pieActual(EstudioFacade& modelo, QWidget* padre)
{
    const Pie p = pie(EstadoDelInspector::de(modelo));
    if (!p.vacio())
        return construirPie(modelo, p, padre);
    if (p.ajeno && modelo.vista() == Vista::diseno && modelo.proyecto())
        return SeccionesDeDiseno::pie(modelo);
    // The outputs footer comes bare, so it is wrapped in an area with the same name and margins as
    // the one `construirPie` makes. If that view offers none, the result is null.
    if (p.ajeno && modelo.vista() == Vista::salidas) {
        if (QWidget* propio = Salidas::pie(modelo)) {
            auto* area = new QWidget(padre);
            area->setObjectName(QStringLiteral("pie"));
            auto* margen = new QVBoxLayout(area);
            margen->setContentsMargins(13, 12, 13, 12);
            margen->addWidget(propio);
            return area;
        }
    }
    return nullptr;
}

// The project is checked before the switch because most cases dereference it, whatever section `c`
// asks for.
QWidget* Inspector::seccion(EstudioFacade& modelo, const Contenido& c, const Proyecto* proyecto)
{
    if (!proyecto)
        return Secciones::sinProyecto();
    switch (c.seccion) {
    case Seccion::sinProyecto: return Secciones::sinProyecto();
    case Seccion::bocina: return Secciones::bocina(modelo, *proyecto, c.letra);
    case Seccion::superficies: return Secciones::superficies(modelo, *proyecto);
    case Seccion::plan: return Secciones::plan(modelo, *proyecto);
    case Seccion::posicion: return Secciones::posicion(modelo, *proyecto, c.numero);
    case Seccion::recienAbierto: return Secciones::recienAbierto(*proyecto);
    // Without a trace the section gets an empty list of points instead of a read of an unset
    // optional.
    case Seccion::trazando: return Secciones::trazando(modelo, modelo.trazo().value_or(std::vector<Punto>{}));
    case Seccion::alSoltar: return Secciones::alSoltar(modelo, *proyecto);
    case Seccion::resumen: return Secciones::resumen(modelo, *proyecto);
    case Seccion::abertura: return Secciones::abertura(modelo, *proyecto, c.nueva, c.id);
    case Seccion::analisis: return Secciones::analisis(modelo, *proyecto);
    case Seccion::diseno: return SeccionesDeDiseno::diseno(modelo, *proyecto);
    case Seccion::salidas: return Salidas::secciones(modelo, *proyecto);
    case Seccion::ruido: return Secciones::ruido(modelo, *proyecto);
    case Seccion::comoSeEligieron: return Secciones::comoSeEligieron(modelo, *proyecto);
    case Seccion::geometria: return Secciones::geometria(modelo, *proyecto);
    case Seccion::punto: return Secciones::punto(modelo, *proyecto, c.numero);
    case Seccion::cota: return Secciones::cota(*proyecto, c.id, c.punta);
    case Seccion::posiciones: return Secciones::posiciones(modelo, *proyecto);
    }
    return nullptr;
}

// Stacks, from top to bottom, the listening group, the notice and the keys, each only if the
// footer has it.
QWidget* Inspector::construirPie(EstudioFacade& modelo, const Pie& p, QWidget* padre)
{
    auto* area = new QWidget(padre);
    area->setObjectName(QStringLiteral("pie"));
    auto* pila = new QVBoxLayout(area);
    pila->setContentsMargins(13, 12, 13, 12);
    pila->setSpacing(8);
    if (p.escuchando) {
        const double total = Ajustes::compartidos().d().segundosDeRuido;
        auto* renglon = new QHBoxLayout;
        auto* izquierda = new Texto(QStringLiteral("Escuchando · no toques nada"), 11.5);
        izquierda->setColor(Fichas::texto2());
        // The progress is a fraction of the configured duration: with 20 seconds, 0.25 reads "5 de
        // 20 s". The duration is captured once, so the count keeps the total it started with.
        const auto cuenta = [total](double avance) { return Idioma::imprimir(QStringLiteral("%.0f de %.0f s"), avance * total, total); };
        auto* derecha = new Texto(cuenta(*p.escuchando), 11);
        renglon->addWidget(izquierda);
        renglon->addStretch(1);
        renglon->addWidget(derecha);
        pila->addLayout(renglon);
        auto* barra = new BarraDeAvance(*p.escuchando);
        // On the card's surface: each beat repaints the bar alone, not the card under it.
        barra->setFondo(&Fichas::panel());
        pila->addWidget(barra);
        // The progress moves without a rebuild (LatidoDelRuido): the count and the bar follow it.
        connect(&modelo, &EstudioFacade::pantallaDeTomaCambio, barra, [&modelo, derecha, barra, cuenta] {
            // The bar is the connection's context, so the connection ends when the bar is deleted
            // along with its footer.
            const auto& t = modelo.pantallaDeToma();
            // Once the noise measurement is over, or the screen holds another case, there is no
            // progress to read and the last count stays.
            if (!t || t->caso != PantallaDeToma::Caso::ruido)
                return;
            derecha->setTexto(cuenta(t->avance));
            barra->setAvance(t->avance);
        });
    }
    if (!p.aviso.isEmpty()) {
        auto* aviso = new Texto(p.aviso, 11.5);
        aviso->setColor(Fichas::ambar());
        aviso->setWordWrap(true);
        aviso->setAlignment(Qt::AlignHCenter);
        pila->addWidget(aviso);
    }
    for (const AccionDelPie& a : p.botones) {
        auto* b = new Boton(a.titulo, a.estilo, Boton::Talla::s);
        b->setAncho(Boton::estirar);
        // Shared with `renovarPie`, so a new key and a renewed one are set up the same way.
        ponerAccion(b, modelo, a);
        pila->addWidget(b);
    }
    // Only keys: another footer of as many keys can be put into this one (`renovarPie`).
    if (!p.escuchando && p.aviso.isEmpty())
        area->setProperty(formaDelPie, int(p.botones.size()));
    return area;
}

void Inspector::ponerAccion(Boton* b, EstudioFacade& modelo, const AccionDelPie& a)
{
    b->setTitulo(a.titulo);
    b->setEstilo(a.estilo);
    b->setActivo(a.activo);
    b->setIcono(a.icono);
    b->setObjectName(nombreDeBoton(a.que));
    // The key's earlier action goes: a press does only what it now reads.
    QObject::disconnect(b, &Boton::pulsado, &modelo, nullptr);
    // The action is copied into the lambda because the `Pie` it comes from is gone by the time of
    // the press. The model is the receiver, which is what lets the line above remove just this
    // kind of connection.
    connect(b, &Boton::pulsado, &modelo, [&modelo, a] { actuar(modelo, a); });
}

// Puts the present footer into an existing area without making new widgets. False means that
// nothing was touched and the footer has to be built anew.
bool Inspector::renovarPie(QWidget* area, EstudioFacade& modelo)
{
    // A null area and one without the mark, such as a footer with a notice or one of another view,
    // both end up as an invalid value.
    const QVariant forma = area ? area->property(formaDelPie) : QVariant();
    if (!forma.isValid())
        return false;
    const Pie p = pie(EstadoDelInspector::de(modelo));
    // Two keys cannot become one, and a listening group or a notice has no place in an area of
    // keys only.
    if (p.escuchando || !p.aviso.isEmpty() || p.botones.empty() || forma.toInt() != int(p.botones.size()))
        return false;
    // Direct children come in the order they were added, so key i takes action i.
    const auto botones = area->findChildren<Boton*>(QString(), Qt::FindDirectChildrenOnly);
    if (botones.size() != qsizetype(p.botones.size()))
        return false;
    for (size_t i = 0; i < p.botones.size(); ++i)
        ponerAccion(botones[qsizetype(i)], modelo, p.botones[i]);
    return true;
}

// Carries out an action on the model's state at the time of the press, which may be later than the
// state the footer was built from; the selection and the cursor are therefore read again here.
void Inspector::actuar(EstudioFacade& modelo, const AccionDelPie& accion)
{
    const EstudioFacade::Seleccion sel = modelo.seleccion();
    switch (accion.que) {
    case Que::empezarPorLasMedidas: modelo.empezarPorLasMedidas(); break;
    case Que::deshacer: modelo.deshacer(); break;
    case Que::soltarAbertura: {
        const auto punto = modelo.cursor() ? modelo.cursor() : modelo.ultimoCursor();
        if (punto)
            modelo.soltarAbertura(*punto);
        break;
    }
    case Que::planearLaMedicion: modelo.planearLaMedicion(); break;
    case Que::medirRuido: modelo.empezarRuido(RuidoDeFondo::Condicion::conClima); break;
    case Que::seguirConElPlan:
        // Leaves the noise screen first, as its footer and section would otherwise keep their
        // priority over the plan's.
        modelo.ponerMostrandoRuido(false);
        modelo.seguirConLaToma();
        break;
    case Que::pararRuido: modelo.pararRuido(); break;
    // The footer offers this only with a position selected, so `indice` is its number here.
    case Que::devolverPosicion: modelo.devolverPosicion(sel.indice); break;
    case Que::verGuia: modelo.ponerMostrandoGuia(true); break;
    case Que::aceptarPlan: modelo.aceptarPlan(); break;
    case Que::proponerPosiciones: modelo.proponerPosiciones(); break;
    case Que::cambiarMaterial:
        // Only a selected face has a `cara` to open in the catalogue; with another selection the
        // press does nothing.
        if (sel.caso == EstudioFacade::Seleccion::Caso::cara)
            modelo.ponerCaraEnCatalogo(sel.cara);
        break;
    case Que::sacarHallazgos:
        // Works the findings out before showing them. `volverASacarlos` only repeats the first
        // step, because it is offered with the list already on show.
        modelo.sacarHallazgos();
        modelo.ponerMostrandoHallazgos(true);
        break;
    case Que::volverASacarlos: modelo.sacarHallazgos(); break;
    case Que::proponerTratamiento: modelo.proponerTratamiento(); break;
    case Que::verModosEnPlano: Secciones::verModosEnPlano(modelo); break;
    case Que::dejarVigente: modelo.dejarVigente(accion.barrido); break;
    case Que::ninguna: break;
    }
}

void Inspector::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), QColor(Fichas::panel()));
    // The panel paints the footer's background and the one-pixel line along its top. The footer is
    // a direct child, so its geometry is already in the panel's coordinates.
    if (pieArea_) {
        const QRect r = pieArea_->geometry();
        pintor.fillRect(r, QColor(Fichas::hondo()));
        pintor.fillRect(QRect(r.left(), r.top(), r.width(), 1), QColor(Fichas::filete()));
    }
}

void Inspector::changeEvent(QEvent* evento)
{
    // The colours are read from `Fichas` on each paint, so a repaint is enough to pick up new ones
    // here.
    if (evento->type() == QEvent::PaletteChange || evento->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(evento);
}
