/*
 * Draws the design view's tab bar and caption, and hosts under it the plan or the chart of the
 * current tab, with a docked card laid over that content. A click on a tab just writes the choice
 * to the model; the model's signal then comes back to the canvas, which drops the old content and
 * builds the new one. The card is not updated in place but thrown away and built again when the
 * model, the settings or the size change. Margins and Tab order depend on which content and card
 * exist, so they are worked out again after either is replaced.
 */
#include "Pantallas/Diseno/LienzoDiseno.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Pantallas/Diseno/CurvasDeVersiones.h"
#include "Pantallas/Diseno/Propuestas.h"
#include "Pantallas/Diseno/SeccionesDeDiseno.h"
#include "Pantallas/Diseno/TarjetaDeDiseno.h"
#include "Pantallas/Estudio/Pintura.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Tarjetas/Acoplada.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using Pestana = EstudioFacade::PestanaDeDiseno;

namespace {

// The order here must match the enum's values: rectDe() uses a tab's value as an index into the
// rectangles that pestanas() builds from this list.
constexpr Pestana todas[] = {Pestana::plano, Pestana::comparar, Pestana::antesYDespues};
constexpr double altoDeBarra = 30;

// The current tab is set heavier and so takes another width; measuring and painting must both use
// this font, or the text would not match its rectangle.
QFont fuenteDePestana(bool actual)
{
    return Dibujo::fuente(11.5, actual ? QFont::Medium : QFont::Normal);
}

} // namespace

BarraDeDiseno::BarraDeDiseno(EstudioFacade& modelo, QWidget* padre) : Tablero(padre), modelo_(modelo)
{
    setObjectName(QStringLiteral("pestanasDeDiseno"));
    setFixedHeight(int(altoDeBarra));
    // Ignored lets the bar take whatever width the layout has, so its tabs and caption do not hold
    // the window wide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ponerGrupo(QAccessible::PageTabList, QStringLiteral("Vistas del diseño"));
    flechas_ = true;
    // The tabs' stops follow the current tab; the caption reads the tab, the proposals,
    // their pieces and prices and the sweep set.
    seguir(&modelo_, &EstudioFacade::pestanaDeDisenoCambio);
    // update() has several overloads; qOverload<>() picks the one without arguments, which queues
    // a repaint and drops whatever the signal carries.
    for (auto senal : {&EstudioFacade::activoIDCambio, &EstudioFacade::versionActivaIDCambio,
                       &EstudioFacade::barridoAbiertoCambio, &EstudioFacade::abiertosCambio})
        connect(&modelo_, senal, this, qOverload<>(&QWidget::update));
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, qOverload<>(&QWidget::update));
}

QString BarraDeDiseno::nombre(Pestana pestana)
{
    switch (pestana) {
    case Pestana::plano: return QStringLiteral("Plano");
    case Pestana::comparar: return QStringLiteral("Comparar");
    case Pestana::antesYDespues: return QStringLiteral("Antes y después");
    }
    return {};
}

// Comparing, it joins the short names and says what they are set against: "v1 · A" and "v2 · B"
// give "v1 · v2" and then the sweep's date, or the estimate when there is no sweep. The other tabs
// show the active proposal's short name and its cost.
QString BarraDeDiseno::derecha(const EstudioFacade& modelo)
{
    const Proyecto* p = modelo.proyecto();
    if (modelo.pestanaDeDiseno() == Pestana::comparar) {
        QStringList nombres;
        if (p)
            for (const Version& v : p->versiones)
                nombres << Propuestas::nombreCorto(v.nombre);
        const auto barrido = p ? modelo.barridoEnAnalisis() : std::nullopt;
        const QString contra = barrido
            ? Idioma::traducir(QStringLiteral(" sobre la medición del %1")).arg(Formato::fechaCorta(barrido->fecha))
            : Idioma::traducir(QStringLiteral(" sobre la estimación"));
        return nombres.join(QStringLiteral(" · ")) + contra;
    }
    const auto activa = p ? modelo.versionActiva() : std::nullopt;
    return (activa ? Propuestas::nombreCorto(activa->nombre) : QString()) + QStringLiteral(" · ")
        + Formato::pesos(modelo.costo(activa));
}

// Each tab is as wide as its translated text plus 20, side by side from x = 0. Nothing is kept
// between calls, because the widths change with the language and with which tab is current.
std::vector<QRectF> BarraDeDiseno::pestanas() const
{
    std::vector<QRectF> r;
    double x = 0;
    for (Pestana t : todas) {
        const bool actual = modelo_.pestanaDeDiseno() == t;
        const double ancho = Pintura::ancho(fuenteDePestana(actual), Idioma::traducir(nombre(t))) + 20;
        r.emplace_back(x, 0, ancho, altoDeBarra);
        x += ancho;
    }
    return r;
}

QRect BarraDeDiseno::rectDe(Pestana pestana) const
{
    return pestanas()[size_t(pestana)].toAlignedRect();
}

void BarraDeDiseno::colocar()
{
    zonas_.clear();
    const auto rects = pestanas();
    for (size_t i = 0; i < rects.size(); ++i) {
        Zona z{int(todas[i]), rects[i], Idioma::traducir(nombre(todas[i]))};
        // The text moves from ayuda to nombre, so the zone keeps a name and an empty ayuda.
        z.nombre = z.ayuda;
        z.ayuda.clear();
        z.eleccion = Accesible::Eleccion::pestana;
        z.elegida = modelo_.pestanaDeDiseno() == todas[i];
        zonas_.push_back(z);
    }
}

// The id is the tab's enum value, as colocar() stored it. Nothing is repainted here: that follows
// from the model's signal.
void BarraDeDiseno::clic(int id, QMouseEvent*)
{
    if (modelo_.pestanaDeDiseno() != Pestana(id))
        modelo_.ponerPestanaDeDiseno(Pestana(id));
}

void BarraDeDiseno::paintEvent(QPaintEvent*)
{
    // Placing the zones at each paint keeps them in step with the rectangles drawn below.
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::lienzo().actual());
    const auto rects = pestanas();
    for (size_t i = 0; i < rects.size(); ++i) {
        const bool actual = modelo_.pestanaDeDiseno() == todas[i];
        // encima_ is compared with the tab's enum value, the id given to its zone, not with the
        // loop index.
        if (int(todas[i]) == encima_) {
            p.setPen(Qt::NoPen);
            p.setBrush(Fichas::resalte().actual());
            p.drawRoundedRect(rects[i], 6, 6);
        }
        p.setFont(fuenteDePestana(actual));
        p.setPen((actual ? Fichas::texto() : Fichas::texto2()).actual());
        p.drawText(rects[i], Qt::AlignCenter, Idioma::traducir(nombre(todas[i])));
        if (actual)
            p.fillRect(QRectF(rects[i].left(), altoDeBarra - 2, rects[i].width(), 2), colorDeAcento());
    }
    // The caption gives way first when the bar is narrow.
    const double desde = rects.back().right() + 8;
    // The caption gets what is left between 8 px after the last tab and 12 px before the right
    // edge: in a bar 400 wide with tabs ending at 250, it starts at 258 and has 130. With nothing
    // left it is not drawn.
    const QRectF caja(desde, 0, width() - 12 - desde, altoDeBarra);
    if (caja.width() > 0) {
        QFont f = Dibujo::fuente(10.5);
        p.setFont(f);
        p.setPen(Fichas::texto3().actual());
        p.drawText(caja, Qt::AlignVCenter | Qt::AlignRight,
                   Pintura::recortar(f, Idioma::traducir(derecha(modelo_)), caja.width()));
    }
    Pintura::filete(p, rect(), Qt::BottomEdge, Fichas::filete().actual());
}

LienzoDiseno::LienzoDiseno(EstudioFacade& modelo, QWidget* padre)
    : QWidget(padre), modelo_(modelo), barra_(new BarraDeDiseno(modelo, this)), area_(new QWidget(this))
{
    setObjectName(QStringLiteral("lienzoDiseno"));
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    pila->addWidget(barra_);
    pila->addWidget(area_, 1);
    auto* interior = new QVBoxLayout(area_);
    interior->setContentsMargins(0, 0, 0, 0);
    interior->setSpacing(0);
    connect(&modelo_, &EstudioFacade::pestanaDeDisenoCambio, this, &LienzoDiseno::seguirPestana);
    // The connection reports later changes only, so the first content is made by hand. There is no
    // card yet; the rehacerTarjeta() call below corrects the margins once there is one.
    seguirPestana();
    // The card shows design sections: any change of the model or the settings rebuilds it.
    programador_ = new Programador(this, {&modelo_, &Ajustes::compartidos()}, [this] {
        // The card under a tear-off drag stays until the drag ends.
        if (!(tarjeta_ && modelo_.arrastrandoTarjeta()))
            rehacerTarjeta();
    });
    // A function instead of a pointer, because each rebuild replaces the card and a stored pointer
    // would go stale.
    programador_->ponerRaiz([this]() -> QWidget* { return tarjeta_; });
    rehacerTarjeta();
}

void LienzoDiseno::rehacerTarjeta()
{
    // Needs programador_ to exist, which is why the constructor creates it before its first call
    // here.
    programador_->hecho();
    // The card folded or unfolded grows or shrinks from where it stood.
    const bool plegada = modelo_.tarjetaPlegada();
    // Read before the old card goes and before plegadaMostrada_ is overwritten. It stays 0,
    // meaning no animation, unless a visible card has just changed its fold state.
    const int altoAntesDelPliegue = tarjeta_ && isVisible() && plegada != plegadaMostrada_ ? tarjeta_->height() : 0;
    plegadaMostrada_ = plegada;
    if (tarjeta_) {
        // Hidden at once so that it does not show beside its successor; deleteLater() keeps it
        // alive until control is back in the event loop, in case one of its own widgets led here.
        tarjeta_->hide();
        tarjeta_->deleteLater();
        tarjeta_ = nullptr;
    }
    // A drag on the plan keeps the card out of its way; a torn-off card floats elsewhere.
    if (modelo_.arrastrandoAlgo() || (modelo_.tarjetaSuelta() && !modelo_.arrastrandoTarjeta())) {
        dejarSitioALaTarjeta();
        return;
    }
    // The height passed is the canvas less the bar and 24 px, but at least 160: a canvas 600 high
    // gives 546, one 200 high gives 160 and not 146.
    tarjeta_ = tarjetaDeDiseno(modelo_, std::max(height() - altoDeBarra - 24, 160.0), false, this);
    dejarSitioALaTarjeta();
    if (!tarjeta_)
        return;
    colocarTarjeta();
    tarjeta_->show();
    tarjeta_->raise();
    ordenarParadas();
    if (altoAntesDelPliegue > 0)
        tarjeta_->plegarDesde(altoAntesDelPliegue, [this] { colocarTarjeta(); });
}

void LienzoDiseno::colocarTarjeta()
{
    if (!tarjeta_)
        return;
    // The size must be settled first, since the position is worked out from the card's height.
    tarjeta_->adjustSize();
    const auto c = Tarjetas::colocar(Tarjeta::Ancla::esquina(), QRectF(rect()), std::nullopt, true, tarjeta_->height());
    tarjeta_->move(int(c.x), int(c.y));
}

void LienzoDiseno::dejarSitioALaTarjeta()
{
    // The curves, their header with the proposal picker and their legend keep left of the
    // docked card; the plan fits the room beside it by itself.
    if (!curvas_)
        return;
    // The right margin depends on whether there is a card, so this must run after tarjeta_ has
    // been set or cleared.
    const QMargins margenes(16, 16, 16 + (tarjeta_ ? Tarjetas::anchoAcoplada : 0), 16);
    if (area_->layout()->contentsMargins() != margenes)
        area_->layout()->setContentsMargins(margenes);
}

void LienzoDiseno::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The card's height limit and place both come from the canvas size. The check covers a resize
    // that arrives before the constructor has made programador_.
    if (programador_)
        programador_->programar();
}

void LienzoDiseno::seguirPestana()
{
    const Pestana t = modelo_.pestanaDeDiseno();
    // mostrada_ starts empty, so the first call gets past this and builds the content.
    if (mostrada_ == t)
        return;
    mostrada_ = t;
    auto* interior = static_cast<QVBoxLayout*>(area_->layout());
    for (QWidget* viejo : {static_cast<QWidget*>(plano_), static_cast<QWidget*>(curvas_)})
        if (viejo) {
            interior->removeWidget(viejo);
            viejo->hide();
            viejo->deleteLater();
        }
    plano_ = nullptr;
    curvas_ = nullptr;
    if (t == Pestana::plano) {
        // Undoes the margins the chart may have left: the plan fills the area edge to edge.
        interior->setContentsMargins(0, 0, 0, 0);
        plano_ = new Plano(modelo_, area_);
        interior->addWidget(plano_);
    } else {
        // One widget serves both remaining tabs, told apart by the flag, and going from one to the
        // other still builds a new one.
        curvas_ = new CurvasDeVersiones(modelo_, t == Pestana::antesYDespues, area_);
        interior->addWidget(curvas_);
        dejarSitioALaTarjeta();
    }
    ordenarParadas();
}

void LienzoDiseno::ordenarParadas()
{
    // Made after the rest of the window, a tab's content and the card would come last in
    // the Tab order: the content comes right after the tabs, the card right after it.
    for (QWidget* contenido : {static_cast<QWidget*>(plano_), static_cast<QWidget*>(curvas_)})
        if (contenido)
            Foco::ponerTras(barra_, contenido);
    if (tarjeta_)
        Foco::ponerTras(area_, tarjeta_);
}

void LienzoDiseno::keyPressEvent(QKeyEvent* e)
{
    const auto& elegida = modelo_.piezaElegida();
    // Needs the plan on show: on the chart tabs a piece may still be selected in the model, and
    // the key then goes on to the base class.
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && elegida && plano_) {
        modelo_.quitarPieza(*elegida);
        return;
    }
    QWidget::keyPressEvent(e);
}
