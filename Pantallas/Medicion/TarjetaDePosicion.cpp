/*
 * Draws what a measuring position shows about its takes: a compact microphone meter, a row per
 * loudspeaker with its take's state, the first broken placement rule, and the buttons that
 * measure, show or restore the position. Rows and buttons ask the study model for the state by
 * position number whenever they refresh or paint, so they hold no copy of it. Model signals lead
 * to refrescar, while level signals go straight to the meter. Heights depend on wrapped text, so
 * the height helpers, resizeEvent and paintEvent share the same offsets and have to change
 * together.
 */
#include "Pantallas/Medicion/TarjetaDePosicion.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Graficas/Ejes.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double cabeza = 14, barraY = 17, escala = 10;

// Passing the widget as the receiver ends both connections when it is destroyed. The overload has
// to be picked by hand because QWidget::update has several.
void alCambiarElAspecto(QWidget* w)
{
    QObject::connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, w, qOverload<>(&QWidget::update));
    QObject::connect(&Apariencia::compartida(), &Apariencia::versionCambiada, w, qOverload<>(&QWidget::update));
}

QColor colorDe(const EstadoDePosicion::DeBocina& e)
{
    using Caso = EstadoDePosicion::DeBocina::Caso;
    return e.caso == Caso::lista ? Fichas::verde() : e.caso == Caso::conRechazo ? Fichas::ambar() : Fichas::texto3();
}

} // namespace

// ---- Compact meter ----

MedidorCompacto::MedidorCompacto(QWidget* padre) : QWidget(padre), barra_(new MedidorDeNivel(this))
{
    barra_->setSegmentos(0);
    barra_->setAlto(4);
    barra_->setConEscala(false);
    // The same range as in lecturaVerde, so the band marked on the bar and the green of the
    // reading agree.
    barra_->setFranja(-24, -12);
    alCambiarElAspecto(this);
    barra_->setNivel(-90);
    barra_->setPico(-90);
}

void MedidorCompacto::ponerEstado(double nivel, double pico, bool escuchando, std::optional<QString> fallo)
{
    // Levels arrive often, so an unchanged state stops here, before the accessibility texts and
    // the repaint.
    if (nivel == nivel_ && pico == pico_ && escuchando == escuchando_ && fallo == fallo_)
        return;
    nivel_ = nivel;
    pico_ = pico;
    escuchando_ = escuchando;
    // Has to be worked out before fallo is moved into fallo_, or the old and new failures could no
    // longer be compared.
    const bool cambiaAlto = fallo_.has_value() != fallo.has_value();
    fallo_ = std::move(fallo);
    // While nothing is listening the bar is sent to -90, below the -60 where the labels begin,
    // though nivel_ keeps the value it was given.
    barra_->setNivel(escuchando ? nivel : -90);
    barra_->setPico(escuchando ? pico : -90);
    if (cambiaAlto)
        updateGeometry();
    // Read as it is painted: its caption, the level as read, and what failed.
    setAccessibleName(Idioma::traducir(QStringLiteral("Entrada del micrófono")));
    // lectura and conEnlace read the fields, so this has to come after they are stored.
    QStringList textos{lectura()};
    if (fallo_)
        textos << Idioma::traducir(*fallo_);
    Accesible::leerComo(this, QAccessible::Grouping, textos);
    update();
}

void MedidorCompacto::ponerEscuchar(std::function<void()> escuchar)
{
    escuchar_ = std::move(escuchar);
    update();
}

void MedidorCompacto::ponerAncho(std::optional<double> ancho)
{
    ancho_ = ancho;
    if (ancho)
        setFixedWidth(int(std::round(*ancho)));
    updateGeometry();
}

// The link takes the reading's place only while nothing is listening and a callback is set.
// Reading, colour, click area and painting all rest on this one test.
bool MedidorCompacto::conEnlace() const
{
    return !escuchando_ && escuchar_;
}

// Without the link the text is the level. With it, a failure turns the offer to listen into an
// offer to retry.
QString MedidorCompacto::lectura() const
{
    if (conEnlace())
        return Idioma::traducir(fallo_ ? QStringLiteral("no abrió · Reintentar") : QStringLiteral("sin escuchar · Escuchar"));
    return LecturaDeNivel::texto(nivel_, true);
}

bool MedidorCompacto::lecturaVerde() const
{
    return !conEnlace() && LecturaDeNivel::enFranja(nivel_, {-24, -12});
}

// The click area of the link, flush right in the caption line, and empty when there is no link. It
// is measured with the font paintEvent uses for the link; a different size there would shift the
// text away from its area.
QRectF MedidorCompacto::enlace() const
{
    if (!conEnlace())
        return {};
    const double a = QFontMetricsF(Dibujo::fuente(10.5, QFont::Medium)).horizontalAdvance(lectura());
    return {width() - a, 0, a, cabeza};
}

double MedidorCompacto::xDeRotulo(double v, double ancho)
{
    // Maps -60..0 onto the width and clamps what lies outside. At a width of 220, -24 lands at 220
    // * 36 / 60 = 132 and -12 at 176.
    return ancho * (std::clamp(v, -60.0, 0.0) + 60) / 60;
}

int MedidorCompacto::heightForWidth(int ancho) const
{
    // Follows paintEvent from top to bottom. With a bar 4 high that is 14 + 3 + 4 + 3 + 10 = 34,
    // and a failure adds its wrapped note and 3 more, but only while nothing is listening.
    double h = cabeza + 3 + barra_->height() + 3 + escala;
    if (!escuchando_ && fallo_)
        h += altoDeNota(Idioma::traducir(*fallo_), ancho, 10) + 3;
    return int(std::ceil(h));
}

QSize MedidorCompacto::sizeHint() const
{
    const int w = ancho_ ? int(std::round(*ancho_)) : 220;
    return {w, heightForWidth(w)};
}

void MedidorCompacto::resizeEvent(QResizeEvent*)
{
    barra_->setGeometry(0, int(barraY), width(), barra_->height());
}

void MedidorCompacto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    TextoDeGrafica::dibujar(p, Idioma::traducir(QStringLiteral("Entrada del micrófono")), {0, cabeza / 2},
                            Dibujo::fuente(9.5, QFont::Medium), Fichas::texto3(), TextoDeGrafica::Ancla::inicio);
    if (conEnlace())
        TextoDeGrafica::dibujar(p, lectura(), {double(width()), cabeza / 2}, Dibujo::fuente(10.5, QFont::Medium),
                                fallo_ ? Fichas::rojo().actual() : Fichas::acentoTexto().actual(), TextoDeGrafica::Ancla::fin);
    else
        TextoDeGrafica::dibujar(p, lectura(), {double(width()), cabeza / 2}, Dibujo::fuente(11, QFont::Medium),
                                lecturaVerde() ? Fichas::verde().actual() : Fichas::texto2().actual(), TextoDeGrafica::Ancla::fin);
    double y = barraY + barra_->height() + 3;
    if (!escuchando_ && fallo_) {
        const QString f = Idioma::traducir(*fallo_);
        pintarNota(p, f, QRectF(0, y, width(), 200), 10, Fichas::rojo());
        // Pushes the scale labels below the note by the same amount heightForWidth reserves for
        // it.
        y += altoDeNota(f, width(), 10) + 3;
    }
    // The labels stand at their values on the bar's scale; the ends keep inside the bar.
    const QFont f = Dibujo::fuente(7.5);
    for (double v : {-60.0, -24.0, -12.0, 0.0}) {
        const auto ancla = v == -60 ? TextoDeGrafica::Ancla::inicio : v == 0 ? TextoDeGrafica::Ancla::fin : TextoDeGrafica::Ancla::centro;
        TextoDeGrafica::dibujar(p, Idioma::traducir(MedidorDeNivel::rotuloDeEscala(int(v))), {xDeRotulo(v, width()), y + escala / 2},
                                f, Fichas::texto3(), ancla);
    }
}

void MedidorCompacto::mousePressEvent(QMouseEvent* e)
{
    // conEnlace also guarantees that escuchar_ holds a function; calling an empty one would throw.
    if (conEnlace() && enlace().contains(e->position()))
        escuchar_();
}

// ---- Take list ----

QString TomasDePosicion::resumen(const EstadoDePosicion& estado)
{
    const qint64 hechas = estado.hechas(), todas = qint64(estado.bocinas.size());
    // Tested before completeness, so a position with nothing measured reads as having no takes
    // even if its loudspeaker list is empty.
    if (hechas == 0)
        return Idioma::traducir(QStringLiteral("Sin tomas todavía"));
    if (estado.completa())
        return Idioma::formato(QStringLiteral("Completa · %lld de %lld bocinas"), {hechas, todas});
    QString texto = Idioma::formato(QStringLiteral("%lld de %lld bocinas medidas"), {hechas, todas});
    // Counts loudspeakers whose take has a rejected band, not the bands themselves. One done of
    // two, with a rejection, reads "1 de 2 bocinas medidas · 1 con banda rechazada".
    const qint64 K = std::count_if(estado.bocinas.begin(), estado.bocinas.end(), [](const auto& b) {
        return b.second.caso == EstadoDePosicion::DeBocina::Caso::conRechazo;
    });
    if (K > 0)
        texto += Idioma::formato(QStringLiteral(" · %lld con banda rechazada"), {K});
    return texto;
}

QString TomasDePosicion::textoDe(const EstadoDePosicion::DeBocina& e)
{
    using Caso = EstadoDePosicion::DeBocina::Caso;
    switch (e.caso) {
    // t20 is optional: a finished take without it reads just "lista", and one with 0.42 reads
    // "lista · T20 0.42 s".
    case Caso::lista: return e.t20 ? traducidoCon("lista · T20 %.2f s", *e.t20) : Idioma::traducir(QStringLiteral("lista"));
    case Caso::conRechazo: return Idioma::formato(QStringLiteral("%@ rechazada: %@"), {Formato::hz(e.banda), e.motivo});
    case Caso::falta: return Idioma::traducir(QStringLiteral("falta"));
    }
    return {};
}

TomasDePosicion::TomasDePosicion(EstudioFacade& modelo, qint64 numero, QWidget* padre)
    : QWidget(padre), modelo_(modelo), numero_(numero), medidor_(new MedidorCompacto(this))
{
    medidor_->ponerEscuchar([this] { modelo_.asegurarEscucha(); });
    // The change of take screen is among these signals so that the meter catches up once the
    // window goes, after the level handler below has been skipping updates.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::falloDelMicrofonoCambio,
                       &EstudioFacade::pantallaDeTomaCambio})
        connect(&modelo, senal, this, &TomasDePosicion::refrescar);
    Tomador& t = modelo.tomador();
    connect(&t, &Tomador::escuchandoCambio, this, &TomasDePosicion::refrescar);
    // The level moves the meter alone. While the take window is up it carries the meters,
    // and the card behind it holds still until the window goes.
    for (auto senal : {&Tomador::nivelCambio, &Tomador::picoCambio})
        connect(&t, senal, this, [this] {
            if (Medicion::muestraVentanaDeToma(modelo_.pantallaDeToma()))
                return;
            const Tomador& t = modelo_.tomador();
            medidor_->ponerEstado(t.nivel(), t.pico(), t.escuchando(), modelo_.falloDelMicrofono());
        });
    alCambiarElAspecto(this);
    refrescar();
}

void TomasDePosicion::refrescar()
{
    const Tomador& t = modelo_.tomador();
    medidor_->ponerEstado(t.nivel(), t.pico(), t.escuchando(), modelo_.falloDelMicrofono());
    // A screen reader finds the rows it paints, each a loudspeaker and its take, and the
    // broken rule under them.
    QStringList filas;
    for (const auto& [letra, e] : modelo_.estado(numero_).bocinas)
        filas << Idioma::traducir(Bocina::nombre(letra)) + QStringLiteral(" · ") + textoDe(e);
    if (const QString f = falta(); !f.isEmpty())
        filas << f;
    Accesible::leerComo(this, QAccessible::List, filas);
    updateGeometry();
    // New state texts can wrap to more or fewer lines without the card changing size, and Qt then
    // sends no resize. The direct call moves the meter under the rows again.
    resizeEvent(nullptr);
    update();
}

// Gives only the first broken rule, even if several are broken. An empty result means none, and
// refrescar, altoDeFalta and paintEvent then leave the whole block out.
QString TomasDePosicion::falta() const
{
    const auto f = modelo_.faltas(numero_);
    if (f.empty())
        return {};
    return Idioma::traducir(Idioma::traducir(QStringLiteral("Rompe una regla: ")) + f.front().texto());
}

namespace {

// Built once and shared, so that measuring and painting use the same font; with two different ones
// the state text would start in the wrong place.
const QFont& fuenteDelNombre()
{
    static const QFont f = Dibujo::fuente(11.5, QFont::Medium);
    return f;
}

const QFont& fuenteDelEstado()
{
    static const QFont f = Dibujo::fuente(10.5);
    return f;
}

// Where a row's state text may run: from 10 pt after the loudspeaker's name to the right margin.
double izquierdaDelEstado(Bocina::Letra letra)
{
    // The left margin of 14, the dot of 7 and a gap of 8 put the name at 29; its width in the
    // current language and 10 more give the start of the state text.
    return 14 + 7 + 8 + QFontMetricsF(fuenteDelNombre()).horizontalAdvance(Idioma::traducir(Bocina::nombre(letra))) + 10;
}

// A row is one line high, or as many lines as its state text wraps to.
double altoDeRenglon(const QString& texto, double ancho)
{
    // The width is held to at least 1 because a narrow card can leave none or less for the text.
    // The huge height lets the text wrap freely, and the wrapping has to match the drawText call
    // in paintEvent.
    const QRectF caja = QFontMetricsF(fuenteDelEstado())
                            .boundingRect(QRectF(0, 0, std::max(ancho, 1.0), 1e5), Qt::AlignRight | Qt::TextWordWrap, texto);
    return std::max(16.0, caja.height());
}

} // namespace

// Rows with 7 between them and 10 above and below. Two rows of one line give 10 + 23 + 23 - 7 + 10
// = 59; the last row's gap is taken off, and with no rows there is none to take.
double TomasDePosicion::altoDeFilas() const
{
    const auto bocinas = modelo_.estado(numero_).bocinas;
    double alto = 10;
    for (const auto& [letra, e] : bocinas)
        alto += altoDeRenglon(textoDe(e), width() - 14 - izquierdaDelEstado(letra)) + 7;
    return alto - (bocinas.empty() ? 0 : 7) + 10;
}

double TomasDePosicion::altoDeFalta() const
{
    const QString f = falta();
    // A hairline of 1, then 9 above and below the taller of the badge (13) and the wrapped note,
    // so at least 32. The note loses 28 to the side margins and 20 to the badge and its gap.
    return f.isEmpty() ? 0 : 1 + 9 + std::max(13.0, altoDeNota(f, width() - 28 - 20, 11)) + 9;
}

QSize TomasDePosicion::sizeHint() const
{
    const int w = std::max(width(), 260);
    // Below the rows and the broken rule come the closing hairline, 10 of space, the meter and 10
    // more. resizeEvent places the meter by the same sum.
    return {260, int(std::ceil(altoDeFilas() + altoDeFalta() + 1 + 10 + medidor_->heightForWidth(w - 28) + 10))};
}

void TomasDePosicion::resizeEvent(QResizeEvent*)
{
    const int y = int(std::ceil(altoDeFilas() + altoDeFalta() + 1 + 10));
    medidor_->setGeometry(14, y, width() - 28, medidor_->heightForWidth(width() - 28));
}

void TomasDePosicion::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Selecting a position opens the microphone.
    modelo_.asegurarEscucha();
}

void TomasDePosicion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const EstadoDePosicion estado = modelo_.estado(numero_);
    double y = 10;
    const QFont& nombre = fuenteDelNombre();
    const QFont& fino = fuenteDelEstado();
    for (const auto& [letra, e] : estado.bocinas) {
        // A missing take gets a fainter dot than its text, which still takes its colour from
        // colorDe.
        const QColor color = e.caso == EstadoDePosicion::DeBocina::Caso::falta ? Fichas::control2().actual() : colorDe(e);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(14, y + 8 - 3.5, 7, 7));
        TextoDeGrafica::dibujar(p, Idioma::traducir(Bocina::nombre(letra)), {14 + 7 + 8, y + 8}, nombre, Fichas::texto2(),
                                TextoDeGrafica::Ancla::inicio);
        // A long reason wraps, right-aligned, its first line on the name's: the band it
        // names is never cut away.
        const double izquierda = izquierdaDelEstado(letra), ancho = width() - 14 - izquierda;
        const QString texto = textoDe(e);
        const double alto = altoDeRenglon(texto, ancho);
        const double linea = QFontMetricsF(fino).height();
        p.setFont(fino);
        p.setPen(colorDe(e));
        // Starting half a line above y + 8 centres the first line on the name and the dot; further
        // lines grow downwards into the height altoDeRenglon reserved.
        p.drawText(QRectF(izquierda, y + 8 - linea / 2, ancho, alto), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, texto);
        y += alto + 7;
    }
    // The loop leaves y one row gap past the last row and without the bottom padding. altoDeFilas
    // corrects both: for two rows of one line, from 56 to 59.
    y = altoDeFilas();
    if (const QString f = falta(); !f.isEmpty()) {
        p.fillRect(QRectF(0, y, width(), 1), Fichas::filete().actual());
        const QPointF insignia(14 + 6.5, y + 1 + 9 + 6.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Fichas::rojo().actual());
        p.drawEllipse(insignia, 6.5, 6.5);
        TextoDeGrafica::dibujar(p, QStringLiteral("!"), insignia, Dibujo::fuente(9, QFont::Bold), Qt::white);
        pintarNota(p, f, QRectF(14 + 13 + 7, y + 1 + 9, width() - 28 - 20, 200), 11, Fichas::rojo());
        y += altoDeFalta();
    }
    // Closes the block above the meter. y is now the rows plus the broken rule, if there is one,
    // which is where resizeEvent starts counting.
    p.fillRect(QRectF(0, y, width(), 1), Fichas::filete().actual());
}

// ---- Action buttons ----

AccionesDePosicion::AccionesDePosicion(EstudioFacade& modelo, qint64 numero, QWidget* padre)
    : QWidget(padre), modelo_(modelo), numero_(numero),
      medir_(new BotonDeGrabar(Idioma::formato(QStringLiteral("Medir en la %lld"), {numero}), this)),
      ver_(new Boton(QStringLiteral("Ver en Análisis"), Boton::Estilo::normal, Boton::Talla::s, this)),
      repetir_(new Boton(Idioma::formato(QStringLiteral("Repetir la %lld"), {numero}), Boton::Estilo::linea, Boton::Talla::s, this)),
      devolver_(new Boton(QStringLiteral("Devolverla a su sitio"), Boton::Estilo::fantasma, Boton::Talla::s, this))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    medir_->setAncho(Boton::estirar);
    for (Boton* b : {ver_, repetir_, devolver_})
        b->setAncho(Boton::estirar);
    for (QWidget* w : std::initializer_list<QWidget*>{medir_, ver_, repetir_, devolver_})
        columna->addWidget(w);
    // Measuring and repeating make the same call; only the label and the moment they show differ.
    connect(medir_, &BotonDeGrabar::pulsado, this, [this] { modelo_.medirEn(numero_); });
    connect(ver_, &Boton::pulsado, this, [this] { modelo_.verEnAnalisis(numero_); });
    connect(repetir_, &Boton::pulsado, this, [this] { modelo_.medirEn(numero_); });
    connect(devolver_, &Boton::pulsado, this, [this] { modelo_.devolverPosicion(numero_); });
    // The take in progress is watched as well, because refrescar turns measuring and repeating off
    // while anything is being measured.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::pantallaDeTomaCambio,
                       &EstudioFacade::tomaEnCursoCambio})
        connect(&modelo, senal, this, &AccionesDePosicion::refrescar);
    refrescar();
}

// Completeness decides which of the measure and repeat buttons shows, so the two are never offered
// together. Viewing in the analysis needs at least one finished take.
void AccionesDePosicion::refrescar()
{
    const EstadoDePosicion estado = modelo_.estado(numero_);
    const bool ocupado = modelo_.midiendoAlgo();
    medir_->setVisible(!estado.completa());
    medir_->setActivo(!ocupado);
    TextoPlano::ponerAyuda(*medir_, ocupado ? Idioma::traducir(QStringLiteral("Espera a que termine lo que se está midiendo")) : QString());
    ver_->setVisible(estado.hechas() > 0);
    repetir_->setVisible(estado.completa());
    repetir_->setActivo(!ocupado);
    // Restoring is offered only for a position whose origin in the plan says it was moved. Without
    // a project, or if the number isn't in the plan, the button stays hidden.
    bool movida = false;
    if (const Proyecto* p = modelo_.proyecto())
        for (const Posicion& q : p->plan.posiciones)
            if (q.numero == numero_) {
                movida = q.origen == Posicion::Origen::movida;
                break;
            }
    devolver_->setVisible(movida);
}
