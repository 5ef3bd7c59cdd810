/*
 * Lays out the background-noise page: a header strip with the state, an introduction with the
 * air-conditioning switch, the chart, its legend and a start button floating on the chart. The
 * project's measurements, the switch and the model's live data are gathered into plain values that
 * the chart draws. Model signals take two routes: changes that alter the layout run a full
 * refresh, while the frequent beats of a measurement are compared with the last values shown and
 * repaint only what moved. The refresh records those values, so it has to run before the
 * comparisons mean anything.
 */
#include "Pantallas/Medicion/LienzoDeRuido.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Tarjetas/Acoplada.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Condicion = RuidoDeFondo::Condicion;

// Read from the settings on every call, so the texts and the count follow a change of length
// without keeping a copy.
double segundos()
{
    return Ajustes::compartidos().d().segundosDeRuido;
}


} // namespace

// The chart's callback reaches the button, which is created after the chart. That works because
// the chart calls it when it paints, not while it is being built.
LienzoDeRuido::LienzoDeRuido(EstudioFacade& modelo, QWidget* padre)
    : QWidget(padre), modelo_(modelo), introduccion_(new CabeceraDeGrafica(QStringLiteral("Qué tan callado está el recinto"), this)),
      teclas_(new Teclas({{0, QStringLiteral("Con clima")}, {1, QStringLiteral("Sin clima")}, {2, QStringLiteral("Las dos")}},
                         cual_, this)),
      grafica_(new GraficaDeRuido([this] { return entrada(); }, this)),
      leyenda_(new FilaDeClaves(
          [this] {
              // The measured curves get a key only when the switch lets them through, so the
              // legend matches the chart; the reference curves are always listed.
              const auto e = entrada();
              std::vector<Clave> c;
              if (e.con)
                  c.push_back({Fichas::ambar(), QStringLiteral("con el clima prendido")});
              if (e.sin)
                  c.push_back({Fichas::verde(), QStringLiteral("con el clima apagado")});
              c.push_back({Fichas::texto3(), QStringLiteral("curvas NC de referencia")});
              if (modelo_.ruidoEnVivo())
                  c.push_back({colorDeAcento(), QStringLiteral("en vivo · el último segundo")});
              return c;
          },
          this)),
      boton_(new Boton(QString(), Boton::Estilo::acento, Boton::Talla::m, grafica_))
{
    introduccion_->controles()->addWidget(teclas_, 0, Qt::AlignTop);
    teclas_->setAccessibleName(Idioma::traducir(QStringLiteral("Clima y ventilación")));
    connect(teclas_, &Teclas::elegida, this, [this](const QVariant& valor) {
        // Keeps the choice within the three keys: 0 with the air conditioning, 1 without it, 2
        // both.
        cual_ = std::clamp(valor.toInt(), 0, 2);
        refrescar();
    });
    columna_ = new QVBoxLayout(this);
    // The 30 at the top is the strip painted by hand with the title, its underline and the state,
    // so no child widget may cover it.
    columna_->setContentsMargins(0, 30, 0, 0);
    columna_->setSpacing(0);
    auto* intro = new QHBoxLayout;
    intro->setContentsMargins(16, 16, 16, 6);
    intro->addWidget(introduccion_);
    columna_->addLayout(intro);
    auto* centro = new QHBoxLayout;
    centro->setContentsMargins(16, 0, 16, 0);
    centro->addWidget(grafica_);
    columna_->addLayout(centro, 1);
    auto* pie = new QHBoxLayout;
    pie->setContentsMargins(16, 16, 16, 16);
    pie->addWidget(leyenda_);
    columna_->addLayout(pie);
    connect(boton_, &Boton::pulsado, this, [this] {
        // Asked again at the moment of the press, so the condition measured comes from the current
        // state and nothing starts if a measurement has begun meanwhile.
        if (const auto a = arranque())
            modelo_.empezarRuido(a->condicion);
    });
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &LienzoDeRuido::refrescar);
    for (auto senal : {&EstudioFacade::tomaEnCursoCambio, &EstudioFacade::midiendoProCambio})
        connect(&modelo, senal, this, &LienzoDeRuido::alCambiarLoQueSeMide);
    for (auto senal : {&EstudioFacade::pantallaDeTomaCambio, &EstudioFacade::ruidoEnVivoCambio})
        connect(&modelo, senal, this, &LienzoDeRuido::alLatir);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &LienzoDeRuido::refrescar);
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &LienzoDeRuido::refrescar);
    for (auto senal : Tarjetas::senalesDeLaTarjeta())
        connect(&modelo, senal, this, &LienzoDeRuido::dejarSitioALaTarjeta);
    // The card's margin is set before the first refresh.
    dejarSitioALaTarjeta();
    refrescar();
}

void LienzoDeRuido::dejarSitioALaTarjeta()
{
    // The header with its switch, the chart and the legend keep left of the docked card.
    const int ocupado = Tarjetas::anchoOcupado(modelo_);
    // Several signals lead here, and those that leave the card's width unchanged should cost no
    // new layout.
    if (columna_->contentsMargins().right() == ocupado)
        return;
    columna_->setContentsMargins(0, 30, ocupado, 0);
    // The state text in the header is painted against the card's edge, outside the layout, so it
    // needs its own repaint.
    update();
}

std::optional<RuidoDeFondo> LienzoDeRuido::ultimo(Condicion condicion) const
{
    const Proyecto* p = modelo_.proyecto();
    if (!p)
        return std::nullopt;
    // Searches from the end, so the last one stored for the condition wins: with, without, with
    // gives the third when asked for "with". The result is empty if there is no project or no
    // match.
    for (auto it = p->ruidos.rbegin(); it != p->ruidos.rend(); ++it)
        if (it->condicion == condicion)
            return *it;
    return std::nullopt;
}

bool LienzoDeRuido::escuchando() const
{
    const auto& t = modelo_.pantallaDeToma();
    return t && t->caso == PantallaDeToma::Caso::ruido;
}

QString LienzoDeRuido::estado() const
{
    // The progress is a fraction of the whole time: 0.5 of 10 s reads "5 de 10 s".
    if (escuchando())
        return traducidoCon("midiendo · %.0f de %.0f s", modelo_.pantallaDeToma()->avance * segundos(), segundos());
    const Proyecto* p = modelo_.proyecto();
    if (!p || p->ruidos.empty())
        return Idioma::traducir(QStringLiteral("sin medir"));
    // The age is that of the last measurement of either condition, whatever the switch shows. The
    // seconds are the current setting, not a length stored with that measurement.
    return Idioma::traducir(Formato::haceCuanto(p->ruidos.back().fecha) + QStringLiteral(" · ")
                            + QString::number(qint64(std::trunc(segundos()))) + QStringLiteral(" s"));
}

GraficaDeRuido::Entrada LienzoDeRuido::entrada() const
{
    // Both are looked up before the switch hides one, because the empty text below has to know
    // whether the hidden condition was measured.
    const auto con = ultimo(Condicion::conClima), sin = ultimo(Condicion::sinClima);
    GraficaDeRuido::Entrada e;
    e.con = cual_ == 1 ? std::nullopt : con;
    e.sin = cual_ == 0 ? std::nullopt : sin;
    if (escuchando())
        e.escuchando = traducidoCon("Escuchando · %.0f de %.0f s · no toques nada",
                                    modelo_.pantallaDeToma()->avance * segundos(), segundos());
    e.vivo = modelo_.ruidoEnVivo();
    // The first two texts cover a chosen condition that is missing while the other exists; saying
    // that nothing is measured yet would be untrue there.
    if (cual_ == 0 && !con && sin)
        e.vacio = QStringLiteral("Sin medición con el clima prendido: está la de sin clima (elige «Sin clima» o «Las dos»).");
    else if (cual_ == 1 && !sin && con)
        e.vacio = QStringLiteral("Sin medición con el clima apagado: «Apagar el clima y repetir» la hace.");
    else
        e.vacio = QStringLiteral("Todavía no se mide");
    if (arranque())
        e.bajoElVacio = 8 + boton_->sizeHint().height();
    return e;
}

// Decides whether a measurement is offered, with which label and for which condition; the button's
// visibility, label and action all come from here. Nothing is offered while anything is being
// measured.
std::optional<LienzoDeRuido::Arranque> LienzoDeRuido::arranque() const
{
    if (escuchando() || modelo_.midiendoAlgo())
        return std::nullopt;
    const bool con = ultimo(Condicion::conClima).has_value(), sin = ultimo(Condicion::sinClima).has_value();
    // With nothing measured the switch is ignored: even on "Sin clima" the first measurement
    // offered is the one with the air conditioning on.
    if (!con && !sin)
        return Arranque{QStringLiteral("Medir el ruido"), Condicion::conClima};
    if (cual_ == 0 && !con)
        return Arranque{QStringLiteral("Medir con el clima prendido"), Condicion::conClima};
    if (cual_ == 1 && !sin)
        return Arranque{QStringLiteral("Apagar el clima y medir"), Condicion::sinClima};
    // Reached when the chosen condition is already measured, or when both are shown and at least
    // one exists.
    return std::nullopt;
}

void LienzoDeRuido::refrescar()
{
    introduccion_->ponerTexto(QStringLiteral("Se mide **sin tocar nada**, ") + QString::number(qint64(std::trunc(segundos())))
                              + QStringLiteral(" s, por banda. Las curvas punteadas son las de referencia NC: más abajo, "
                                               "más silencioso."));
    introduccion_->tematizar();
    const auto a = arranque();
    boton_->setVisible(a.has_value());
    if (a) {
        // The label goes first because the size asked for next depends on it.
        boton_->setTitulo(a->titulo);
        // Under the empty state's text, wherever the chart found it a place clear of the curves.
        const QSize s = boton_->sizeHint();
        // Fallback centre, used when the chart gives no place for the empty text.
        QPointF centro(grafica_->width() / 2.0, grafica_->height() / 2.0 + 30);
        if (const auto lugar = GraficaDeRuido::lugarDelVacio(entrada(), QSizeF(grafica_->size())))
            centro = QPointF(lugar->caja.center().x(), lugar->caja.bottom() + 8 + s.height() / 2.0);
        // Example: a text box centred at 300 and ending at 200, with a 120 × 28 button, gives x =
        // 240 and y = 208, that is 8 below the text. The inner maximum keeps the upper limit from
        // going negative when the chart is smaller than the button, which std::clamp does not
        // allow.
        const int x = std::clamp(int(std::lround(centro.x() - s.width() / 2.0)), 0, std::max(0, grafica_->width() - s.width()));
        const int y = std::clamp(int(std::lround(centro.y() - s.height() / 2.0)), 0, std::max(0, grafica_->height() - s.height()));
        boton_->setGeometry(x, y, s.width(), s.height());
    }
    teclas_->setValor(cual_);
    // From here on, what is now on screen is remembered; the two lighter handlers compare against
    // it to decide whether a refresh is needed.
    arranque_ = a ? std::optional(a->titulo) : std::nullopt;
    escuchaba_ = escuchando();
    const auto e = entrada();
    latido_ = {estado(), e.escuchando, e.vivo};
    grafica_->update();
    leyenda_->update();
    update();
}

void LienzoDeRuido::alCambiarLoQueSeMide()
{
    // A take or an insulation step starting or ending changes only whether the start
    // button shows: the chart behind the take window stays as it is drawn.
    const auto a = arranque();
    // Comparing labels is enough, as each of the three offers has its own.
    if ((a ? std::optional(a->titulo) : std::nullopt) != arranque_)
        refrescar();
}

void LienzoDeRuido::alLatir()
{
    // While it listens, the beat moves the header's count and the chart's count and live
    // levels: those repaint, and nothing is laid out. A start or an end is a refresh. The
    // beats of a take (not a noise measurement) change at most whether the start button shows.
    const bool escucha = escuchando();
    // Compares only whether live levels are present, because their arrival or end changes the
    // legend; a change in their values is handled further down.
    const bool vivoIgual = modelo_.ruidoEnVivo().has_value() == latido_.vivo.has_value();
    if (!escucha && !escuchaba_ && vivoIgual) {
        alCambiarLoQueSeMide();
        return;
    }
    if (!escucha || !escuchaba_ || !vivoIgual) {
        refrescar();
        return;
    }
    // The text shows whole seconds, so beats within the same second leave it equal and the header
    // is not repainted.
    if (const QString e = estado(); e != latido_.estado) {
        latido_.estado = e;
        update(QRect(0, 0, width(), 29));
    }
    const auto e = entrada();
    // The stored values are updated along with the repaint; otherwise every later beat would still
    // look like a change.
    if (e.escuchando != latido_.escuchando || e.vivo != latido_.vivo) {
        latido_.escuchando = e.escuchando;
        latido_.vivo = e.vivo;
        grafica_->update();
    }
}

void LienzoDeRuido::resizeEvent(QResizeEvent*)
{
    // The button is positioned by hand inside the chart, not by a layout, so a new size means
    // placing it again.
    refrescar();
}

void LienzoDeRuido::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::lienzo().actual());
    const QString titulo = Idioma::traducir(QStringLiteral("Ruido de fondo"));
    const QFont fuente = Dibujo::fuente(12, QFont::Medium);
    // The underline is the title's width plus 12 on each side, matching the title's start at 12.
    const double ancho = QFontMetricsF(fuente).horizontalAdvance(titulo) + 24;
    TextoDeGrafica::dibujar(p, titulo, {12, 15}, fuente, Fichas::texto(), TextoDeGrafica::Ancla::inicio);
    p.fillRect(QRectF(0, 28, ancho, 2), colorDeAcento());
    TextoDeGrafica::dibujar(p, estado(), {width() - Tarjetas::anchoOcupado(modelo_) - 12.0, 15}, TextoDeGrafica::fuente(10.5), Fichas::texto3(),
                            TextoDeGrafica::Ancla::fin);
    // Drawn last, so the dividing line runs across the full width and over the lower row of the
    // underline.
    p.fillRect(QRectF(0, 29, width(), 1), Fichas::filete().actual());
}
