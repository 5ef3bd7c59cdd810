#include "Pantallas/Analisis/LienzoAnalisis.h"

#include "Pantallas/Tarjetas/Acoplada.h"

#include "Dominio/Comun/Idioma.h"
#include "Nucleo/Memoria/DevolverMemoria.h"
#include "Pantallas/Analisis/GraficaCascada.h"
#include "Pantallas/Analisis/GraficaClaridad.h"
#include "Pantallas/Analisis/GraficaComparar.h"
#include "Pantallas/Analisis/GraficaDecaimiento.h"
#include "Pantallas/Analisis/GraficaModos.h"
#include "Pantallas/Analisis/GraficaReflexiones.h"
#include "Pantallas/Analisis/GraficaRespuesta.h"
#include "Pantallas/Analisis/MapaSTI.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/EqIcono.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QEvent>
#include <QTimer>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

using Pestana = EstudioFacade::PestanaDeAnalisis;

namespace {

constexpr Pestana todas[] = {Pestana::decaimiento, Pestana::claridad, Pestana::sti,         Pestana::cascada,
                             Pestana::respuesta,   Pestana::modos,    Pestana::reflexiones, Pestana::comparar};
constexpr int altoDeTira = 30;

// A tab's ground, as the canvas paints it under the strip: the canvas and its rule at the foot.
void pintarTira(QPainter& p, const QRect& r)
{
    p.fillRect(r, Fichas::lienzo().actual());
    p.fillRect(QRectF(r.left(), r.top() + altoDeTira - 1, r.width(), 1), Fichas::filete().actual());
}

} // namespace

// ---- Tab ----

PestanaDeAnalisis::PestanaDeAnalisis(EstudioFacade& modelo, Pestana pestana, QWidget* padre)
    : Pulsable(padre), modelo_(modelo), pestana_(pestana), texto_(Idioma::traducir(EstudioFacade::valor(pestana)))
{
    setResaltado(6);
    // The pointer and the focus show only through the hover tint's fade, which repaints
    // at its own steps, and the keyboard's ring: a click on a tab repaints the tab left
    // and the tab chosen for the choice alone.
    repintarAlPasar(false);
    repintarAlEnfocar(false);
    // It paints the strip under it itself: its hover fade repaints it alone, not the
    // window under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(EstudioFacade::valor(pestana));
    setAccessibleName(texto_);
    connect(this, &Pulsable::pulsado, this, [this] { modelo_.ponerPestanaDeAnalisis(pestana_); });
    marcar();
}

void PestanaDeAnalisis::marcar()
{
    // Only the tab left and the tab chosen change.
    const bool cambia = Accesible::eleccion(this) != Accesible::Eleccion::pestana || Accesible::elegida(this) != marcada();
    Accesible::ponerEleccion(this, Accesible::Eleccion::pestana, marcada());
    if (cambia)
        update();
}

bool PestanaDeAnalisis::marcada() const
{
    return modelo_.pestanaDeAnalisis() == pestana_;
}

QSize PestanaDeAnalisis::sizeHint() const
{
    // Measured once per font: the strip is laid out again on every switch.
    const QFont fuente = Dibujo::fuente(11.5, QFont::Medium);
    if (!medida_ || medida_->first != fuente)
        medida_ = {fuente, int(std::ceil(QFontMetricsF(fuente).horizontalAdvance(texto_))) + 20};
    return {medida_->second, altoDeTira};
}

void PestanaDeAnalisis::pintar(QPainter& p)
{
    // The canvas and its rule under the strip, whole whatever the press or the state.
    p.save();
    p.resetTransform();
    p.setOpacity(1);
    pintarTira(p, rect());
    p.restore();
    const bool marcada = this->marcada();
    TextoDeGrafica::dibujar(p, texto_, QRectF(rect()).center(),
                            Dibujo::fuente(11.5, marcada ? QFont::Medium : QFont::Normal),
                            marcada ? Fichas::texto().actual() : Fichas::texto2().actual());
    if (marcada)
        p.fillRect(QRectF(0, height() - 2, width(), 2), colorDeAcento());
}

// ---- Banner ----

AvisoDeFalta::AvisoDeFalta(QWidget* padre) : QWidget(padre), texto_(new QLabel(this)), boton_(new Boton(QString(), Boton::Estilo::acento, Boton::Talla::m, this))
{
    texto_->setWordWrap(true);
    texto_->setTextFormat(Qt::PlainText);
    texto_->setFont(Dibujo::fuente(12));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(14 + 13 + 12, 10, 14, 10);
    fila->setSpacing(12);
    fila->addWidget(texto_, 1);
    fila->addWidget(boton_);
    connect(boton_, &Boton::pulsado, this, [this] {
        if (hacer_)
            hacer_();
    });
}

void AvisoDeFalta::poner(const EstudioFacade::Falta& falta)
{
    texto_->setText(Idioma::traducir(falta.texto));
    // Set again unchanged, a style sheet would still restyle the label on every tab switch.
    const QString hoja = QStringLiteral("color: %1").arg(Fichas::texto2().actual().name(QColor::HexArgb));
    if (texto_->styleSheet() != hoja)
        texto_->setStyleSheet(hoja);
    boton_->setTitulo(falta.boton);
    boton_->updateGeometry();
    hacer_ = falta.hacer;
}

QString AvisoDeFalta::texto() const
{
    return texto_->text();
}

void AvisoDeFalta::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(8, 4, -8, -12);
    QPainterPath forma;
    forma.addRoundedRect(caja, 10, 10);
    p.fillPath(forma.translated(0, 3), QColor(0, 0, 0, 40));
    p.fillPath(forma, Fichas::panel().actual());
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    EqIcono{Icono::info, 13}.dibujar(p, {caja.left() + 14, caja.center().y() - 6.5}, Fichas::ambar());
}

// ---- Canvas ----

LienzoAnalisis::LienzoAnalisis(EstudioFacade& modelo, QWidget* padre)
    : QWidget(padre), modelo_(modelo), aviso_(new AvisoDeFalta(this))
{
    // It fills all of itself with the canvas's opaque ground: a graph or the card changed on
    // it repaints from here, not the window's layers under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (Pestana p : todas)
        pestanas_.push_back(new PestanaDeAnalisis(modelo, p, this));
    const auto alCambiar = [this] {
        mostrarGrafica();
        ponerAviso();
        for (auto* p : pestanas_)
            p->marcar();
    };
    connect(&modelo, &EstudioFacade::pestanaDeAnalisisCambio, this, alCambiar);
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio,
                       &EstudioFacade::barridoAbiertoCambio, &EstudioFacade::opcionesDeAnalisisCambio})
        connect(&modelo, senal, this, &LienzoAnalisis::ponerAviso);
    for (auto senal : Tarjetas::senalesDeLaTarjeta())
        connect(&modelo, senal, this, &LienzoAnalisis::disponer);
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, [this] { update(); });
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, [this] { update(); });
    mostrarGrafica();
    ponerAviso();
}

QWidget* LienzoAnalisis::crearGrafica(Pestana pestana)
{
    switch (pestana) {
    case Pestana::decaimiento: return new GraficaDecaimiento(modelo_, this);
    case Pestana::claridad: return new GraficaClaridad(modelo_, this);
    case Pestana::sti: return new MapaSTI(modelo_, this);
    case Pestana::cascada: return new GraficaCascada(modelo_, this);
    case Pestana::respuesta: return new GraficaRespuesta(modelo_, this);
    case Pestana::modos: return new GraficaModos(modelo_, this);
    case Pestana::reflexiones: return new GraficaReflexiones(modelo_, this);
    case Pestana::comparar: return new GraficaComparar(modelo_, this);
    }
    return nullptr;
}

void LienzoAnalisis::mostrarGrafica()
{
    const Pestana elegida = modelo_.pestanaDeAnalisis().value_or(Pestana::decaimiento);
    if (grafica_ && mostrada_ == elegida)
        return;
    // A graph once built stays, hidden behind the others: coming back to its tab shows it
    // as new (its own choices start over), which fits in a frame where building it again
    // did not.
    QWidget*& grafica = graficas_[elegida];
    if (!grafica) {
        grafica = crearGrafica(elegida);
        // Made late, it would come after the status bar in the Tab order: right after the tabs.
        Foco::ponerTras(pestanas_.back(), grafica);
    } else if (auto* g = qobject_cast<Grafica*>(grafica))
        g->empezarDeNuevo();
    if (const auto espera = esperas_.find(elegida); espera != esperas_.end())
        espera->second->stop();
    if (grafica_) {
        grafica_->hide();
        // A graph hidden a while lets its picture and data go (each the canvas's size):
        // coming back soon shows it as it was; later, it is built once again.
        QTimer*& espera = esperas_[*mostrada_];
        if (!espera) {
            espera = new QTimer(grafica_);
            espera->setSingleShot(true);
            espera->setInterval(30000);
            connect(espera, &QTimer::timeout, this, [this, dejada = *mostrada_] { soltarSiSigueOculta(dejada); });
        }
        espera->start();
    }
    grafica_ = grafica;
    mostrada_ = elegida;
    disponer();
    grafica_->show();
    aviso_->raise();
}

void LienzoAnalisis::soltarSiSigueOculta(Pestana pestana)
{
    const auto it = graficas_.find(pestana);
    if (it == graficas_.end() || it->second == grafica_)
        return;
    QWidget* dejada = it->second;
    graficas_.erase(it);
    esperas_.erase(pestana);
    connect(dejada, &QObject::destroyed, [] { Memoria::devolverAlSistema(); });
    dejada->deleteLater();
}

void LienzoAnalisis::ponerAviso()
{
    const auto falta = modelo_.faltaEnAnalisis();
    aviso_->setVisible(falta.has_value());
    if (falta)
        aviso_->poner(*falta);
    disponer();
}

QRect LienzoAnalisis::areaDeGrafica() const
{
    // The graph, its header and read-outs stay clear of the docked card.
    return QRect(0, altoDeTira, std::max(0, width() - Tarjetas::anchoOcupado(modelo_)), height() - altoDeTira);
}

void LienzoAnalisis::disponer()
{
    int x = 0;
    for (auto* p : pestanas_) {
        const QSize s = p->sizeHint();
        p->setGeometry(x, 0, s.width(), altoDeTira);
        x += s.width();
    }
    const QRect area = areaDeGrafica();
    if (grafica_)
        grafica_->setGeometry(area.adjusted(16, 16, -16, -16));
    colocarAviso();
}

void LienzoAnalisis::colocarAviso()
{
    if (!aviso_->isVisible())
        return;
    const QRect area = areaDeGrafica();
    // A short text gives a narrower banner; a long one wraps inside 620 pt.
    const int natural = int(QFontMetricsF(Dibujo::fuente(12)).horizontalAdvance(aviso_->texto())) + 14 + 13 + 12
                        + 12 + aviso_->boton()->sizeHint().width() + 14 + 2;
    const int ancho = std::min({620, area.width() - 32, natural}) + 16;
    const int alto = aviso_->layout()->heightForWidth(ancho) + 16;
    QRect lugar(area.center().x() - ancho / 2, area.bottom() - 28 - alto + 12, ancho, std::max(alto, 56));
    // The graph's legend, at its foot, stays readable: the banner stands 8 pt above it.
    // (The banner's widget holds 8 pt of shadow around its box.)
    if (auto* g = qobject_cast<Grafica*>(grafica_); g && g->leyenda() && g->leyenda()->isVisibleTo(this)) {
        QWidget* leyenda = g->leyenda();
        if (!leyenda->property("vigiladaPorElLienzo").toBool()) {
            leyenda->setProperty("vigiladaPorElLienzo", true);
            leyenda->installEventFilter(this);
        }
        const QRect suya(leyenda->mapTo(this, QPoint(0, 0)), leyenda->size());
        if (lugar.adjusted(8, 8, -8, -8).intersects(suya))
            lugar.moveBottom(suya.top());
    }
    aviso_->setGeometry(lugar);
}

bool LienzoAnalisis::eventFilter(QObject* objeto, QEvent* evento)
{
    // The legend settles with its graph's layout, after the canvas placed the banner.
    if ((evento->type() == QEvent::Move || evento->type() == QEvent::Resize || evento->type() == QEvent::Show)
        && aviso_->isVisible())
        colocarAviso();
    return QWidget::eventFilter(objeto, evento);
}

void LienzoAnalisis::resizeEvent(QResizeEvent*)
{
    disponer();
}

void LienzoAnalisis::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Fichas::lienzo().actual());
    p.fillRect(QRectF(0, altoDeTira - 1, width(), 1), Fichas::filete().actual());
}
