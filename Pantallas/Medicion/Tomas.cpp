/*
 * Draws the dark screens of a take (the running sweep, its result, its failure) with the header,
 * footer, buttons and live chart they share. The study model holds the state: its signals lead the
 * sweep screen through `ponerCabecera`, which picks the excitation, and `ponerFase`, which turns
 * the progress into texts that `pintar` then paints. The result screen reads the last take's bands
 * from the model as it paints. Buttons and Esc call the model, which holds the take screen being
 * shown. Positions and heights are fixed numbers repeated in the layout, size and paint methods,
 * so they have to change together.
 */
#include "Pantallas/Medicion/Tomas.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "Negocio/Estudio/AvanceDeToma.h"

#include "Pantallas/Medicion/MedidoresDeToma.h"

#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Medicion/Plan.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/Medicion/Excitacion.h"
#include "Pantallas/Analisis/ElegirBocina.h"
#include "Pantallas/Graficas/Ejes.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/EnFranjas.h"
#include "SistemaDeDiseno/EqIcono.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <cmath>

namespace {

// Asked for again at each use instead of being kept by the screens, so a changed setting counts
// from the next call on.
const Ajustes::Datos& ajustes()
{
    return Ajustes::compartidos().d();
}

// The corner radius is half the height, which makes the ends half circles. A rectangle narrower
// than its height comes out as a thin oval, which is why `pintarMargenes` sets a minimum width.
void capsula(QPainter& p, const QRectF& r, const QColor& color)
{
    QPainterPath forma;
    forma.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(forma, color);
}

void texto(QPainter& p, const QString& t, QPointF en, double puntos, QFont::Weight peso, const QColor& color,
           TextoDeGrafica::Ancla ancla = TextoDeGrafica::Ancla::inicio)
{
    TextoDeGrafica::dibujar(p, t, en, Dibujo::fuente(puntos, peso), color, ancla);
}

// Markdown bold runs on one line from a point, leading edge.
void conNegritas(QPainter& p, const QString& md, QPointF en, double puntos, const QColor& color)
{
    // Splitting at the marks puts the bold runs at the odd indexes: "**No hables.** Faltan" gives
    // "", "No hables." and " Faltan", and index 1 is bold. A text that opens with a mark starts
    // with an empty piece, which keeps the count right.
    const QStringList partes = md.split(QStringLiteral("**"));
    double x = en.x();
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QFont f = Dibujo::fuente(puntos, i % 2 == 1 ? QFont::Bold : QFont::Normal);
        // What `dibujar` returns moves the pen, so each run starts where the one before it ended,
        // in its own weight.
        x += TextoDeGrafica::dibujar(p, partes[i], {x, en.y()}, f, color, TextoDeGrafica::Ancla::inicio);
    }
}

} // namespace

PieDeDialogo* pieDeToma(QWidget* pantalla, std::initializer_list<Boton*> botones)
{
    auto* pie = new PieDeDialogo(pantalla);
    pie->setObjectName(QStringLiteral("pie"));
    pie->setFondoPropio(false);
    pie->setFixedHeight(altoDelPieDeToma);
    // The footer and its note paint dark; the buttons already do.
    pintarOscuro(pie);
    // Added after `pintarOscuro`, which filters just the children present when it runs: the
    // buttons from `botonDeToma` carry their own filter and would otherwise get a second one.
    for (Boton* boton : botones)
        pie->agregarBoton(boton);
    // The take screens keep their small buttons inside the short footer.
    forzarTallaDeBoton(pie, Boton::Talla::s);
    return pie;
}

// Pins the footer to the bottom edge of its parent, which has to be the take screen itself, as
// `pieDeToma` sets it up. The screens call this again whenever their size changes, since no layout
// does it for them.
void colocarPieDeToma(PieDeDialogo* pie)
{
    const QWidget* pantalla = pie->parentWidget();
    pie->setGeometry(0, pantalla->height() - altoDelPieDeToma, pantalla->width(), altoDelPieDeToma);
}

double xDeRotuloDelMedidor(double v, double ancho)
{
    // The −60 … 0 dB scale is spread over the width: at 300 wide, −12 dB gives 300 · 48 / 60 =
    // 240. The ends are pulled in, to 8 and 296 here, so the label is not cut off. The inner
    // `std::max` keeps the upper limit from dropping under 8 on a tiny meter, where `std::clamp`
    // would be undefined.
    return std::clamp(ancho * (std::clamp(v, -60.0, 0.0) + 60) / 60, 8.0, std::max(8.0, ancho - 4));
}

// ---- Dark surface and buttons ----

void SuperficieOscura::paintEvent(QPaintEvent* evento)
{
    // Holds for the whole paint, `pintar` of the derived screen included, so colours resolved with
    // `actual()` in there come out dark whatever the theme.
    Apariencia::Forzado oscuro(Aspecto::oscuro);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In bands: a screen-tall fill would wake Qt's fill threads as each screen comes in.
    EnFranjas::rellenar(p, evento->rect(), Fichas::lcd().actual());
    // The region to repaint is kept just while `pintar` runs and emptied afterwards, so a later
    // call outside a paint does not work with a stale one.
    zona_ = evento->region();
    pintar(p);
    zona_ = QRegion();
}

namespace {

// Makes a ready-made widget paint dark without changing its class, by delivering its paint event
// inside a forced dark appearance.
class Oscurecedor : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::Paint)
            return false;
        Apariencia::Forzado oscuro(Aspecto::oscuro);
        // The filter delivers the event itself and hands back the result: once the widget has
        // handled it, Qt does not deliver it again, which would paint over it in the normal theme.
        // The cast is needed because `event` is protected in QWidget but public in QObject.
        return static_cast<QObject*>(objeto)->event(evento);
    }
};

} // namespace

// Covers the widget and the descendants it has at this moment. A child created later paints in the
// normal theme, so call this once the widget is built. Each filter is owned by the widget it
// watches and goes away with it.
void pintarOscuro(QWidget* componente)
{
    componente->installEventFilter(new Oscurecedor(componente));
    for (QWidget* hijo : componente->findChildren<QWidget*>())
        hijo->installEventFilter(new Oscurecedor(hijo));
}

Boton* botonDeToma(const QString& titulo, Boton::Estilo estilo, QWidget* padre)
{
    auto* boton = new Boton(titulo, estilo, Boton::Talla::s, padre);
    pintarOscuro(boton);
    return boton;
}

// The way out of the result and failure screens: no take screen is left and the microphone is let
// go. The sweep screen does not use it, because a running take has to be cancelled through the
// model.
void cerrarPantallaDeToma(EstudioFacade& modelo)
{
    modelo.ponerPantallaDeToma(std::nullopt);
    modelo.soltarMicrofono();
}

// ---- Header ----

CabeceraDeToma::CabeceraDeToma(QString titulo, QString derecha, bool rojo, std::function<void()> cerrar, QWidget* padre)
    : BarraDeTitulo({}, padre)
{
    setGrabando(rojo);
    setMueveLaVentana(true);
    setAtajoEsc(true);
    ponerTextos(titulo, derecha);
    // `cerrar` must hold a function: calling an empty `std::function` throws. It is moved into the
    // connection, so it lives as long as the header does.
    connect(this, &BarraDeTitulo::cerrar, this, [cerrar = std::move(cerrar)] { cerrar(); });
    // On a take screen it is as dark as the screen, whatever the theme.
    if (qobject_cast<SuperficieOscura*>(padre))
        pintarOscuro(this);
}

// Cuts at the first separator only: "Posición 2 · lista" gives "Posición 2" and "lista", while in
// "Midiendo · posición 2 · bocina …" everything after "Midiendo" stays together as the context.
// Without a separator there is no context at all, which `ponerTextos` treats as a different case.
CabeceraDeToma::Partes CabeceraDeToma::partir(const QString& texto)
{
    const QString separador = QStringLiteral(" · ");
    const qsizetype donde = texto.indexOf(separador);
    if (donde < 0)
        return {texto, std::nullopt};
    return {texto.left(donde), texto.mid(donde + separador.size())};
}

void CabeceraDeToma::ponerTextos(const QString& titulo, const QString& derecha)
{
    const Partes partes = partir(titulo);
    // The window label joins both pieces again, so it reads as the full title even though the bar
    // shows them apart.
    rotuloDeVentana_ = Dibujo::t(partes.contexto ? Idioma::hecho(partes.titulo) : partes.titulo)
                       + (partes.contexto ? QStringLiteral(" · ") + *partes.contexto : QString());
    // A title in one piece goes in as it is, still to be translated. The context is emptied on
    // purpose, or the one from an earlier title would stay beside the new one.
    if (!partes.contexto) {
        setTitulo(partes.titulo);
        setContexto({});
    } else {
        // The two pieces of a title already translated whole are no texts of their own.
        setTitulo(Idioma::hecho(partes.titulo));
        setContexto(Idioma::hecho(*partes.contexto));
    }
    setDato(derecha);
}

// ---- Live curve ----

BarridoEnVivo::BarridoEnVivo(std::function<double()> frecuencia, std::function<std::vector<std::pair<double, double>>()> curva,
                             QWidget* padre)
    : LienzoDeGrafica([this, frecuencia, curva](QPainter& p, QSizeF t) { pintarConFondo(p, t, frecuencia(), curva()); },
                      [curva](QPointF q, QSizeF t) { return leer(q, t, curva()); }, padre)
{
    // The same 164 stands in the layout, size and paint sums of `Sonando`. The chart keeps no data
    // of its own: the two functions given to it are called afresh for each paint and each reading.
    setFixedHeight(164);
}

namespace {
// Plain average of the levels, the zero line of the chart and of its read-out. An empty curve
// gives 0 instead of a division by zero.
double media(const std::vector<std::pair<double, double>>& curva)
{
    double suma = 0;
    for (const auto& [f, l] : curva)
        suma += l;
    return curva.empty() ? 0 : suma / double(curva.size());
}
} // namespace

namespace {

// `pintarFondo` draws exactly five of these and finds the level labels from index 5 on, so adding
// or removing a frequency means changing both loops there.
constexpr double frecuenciasDelFondo[] = {63.0, 250.0, 1000.0, 4000.0, 16000.0};

// The frequency labels, then the level labels.
QStringList textosDelFondo()
{
    // These texts are also part of the key of the cached background: when the language changes
    // they differ, and the picture is painted again.
    QStringList t;
    for (double f : frecuenciasDelFondo)
        t << formatoHz(f);
    for (const char* rotulo : {"0", "−10", "−20"})
        t << Idioma::traducir(QString::fromUtf8(rotulo));
    return t;
}

} // namespace

void BarridoEnVivo::pintar(QPainter& p, QSizeF tamano, double F, const std::vector<std::pair<double, double>>& curva)
{
    pintarFondo(p, tamano);
    pintarCurva(p, tamano, F, curva);
}

// Keeps the frame, grid and labels in a picture and draws just the curve on each tick, since the
// background stays the same through a sweep.
void BarridoEnVivo::pintarConFondo(QPainter& p, QSizeF tamano, double F, const std::vector<std::pair<double, double>>& curva)
{
    // A painter that records or prints gets the drawing itself.
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster) {
        pintar(p, tamano, F, curva);
        return;
    }
    // The picture is made in device pixels so it stays sharp: a 720 × 164 chart at scale 2 needs
    // 1440 × 328.
    const qreal escala = p.device()->devicePixelRatioF();
    const QSize lado = (tamano * escala).toSize();
    QStringList textos = textosDelFondo();
    // Size, scale and texts are what the background depends on. The theme is left out of the key
    // because `pintarFondo` forces the dark appearance. The scale is compared on its own, as two
    // scales can give the same number of pixels.
    if (fondo_.size() != lado || fondo_.devicePixelRatio() != escala || textos != textosDelFondo_) {
        fondo_ = QImage(lado, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so `pintarFondo` can work in the chart's own units and Qt
        // scales them up to the pixels.
        fondo_.setDevicePixelRatio(escala);
        fondo_.fill(Qt::transparent);
        QPainter q(&fondo_);
        q.setRenderHint(QPainter::Antialiasing);
        pintarFondo(q, tamano);
        textosDelFondo_ = std::move(textos);
        ++fondosPintados_;
    }
    p.drawImage(QPointF(0, 0), fondo_);
    pintarCurva(p, tamano, F, curva);
}

void BarridoEnVivo::pintarFondo(QPainter& p, QSizeF tamano)
{
    // Forced here and again in `pintarCurva`, because each of them may run without the other when
    // the background comes from the cache.
    Apariencia::Forzado oscuro(Aspecto::oscuro);
    const double w = tamano.width(), h = tamano.height();
    QPainterPath fondo;
    // Half a unit of inset puts the one-wide border inside the chart; on the very edge half of the
    // line would be cut off.
    fondo.addRoundedRect(QRectF(0, 0, w, h).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(fondo, QColor(0, 0, 0, 89));
    p.setPen(QPen(Fichas::filete().actual(), 1));
    p.drawPath(fondo);
    const QPen rejilla(Fichas::tinta(0.05).actual(), 1);
    const QFont nueve = TextoDeGrafica::fuente(9);
    const QStringList textos = textosDelFondo();
    for (int i = 0; i < 5; ++i) {
        const double f = frecuenciasDelFondo[i];
        p.setPen(rejilla);
        p.drawLine(QPointF(x(f, w), 16), QPointF(x(f, w), h - 22));
        TextoDeGrafica::dibujar(p, textos[i], {x(f, w), h - 10}, nueve, Fichas::texto3());
    }
    for (int i = 0; i < 3; ++i) {
        p.setPen(rejilla);
        // The lines fall at 40, 72 and 104, so 32 units stand for 10 dB. `pintarCurva` uses the
        // same 40 and 32 and has to change with them.
        p.drawLine(QPointF(40, 40 + 32 * i), QPointF(w - 20, 40 + 32 * i));
        TextoDeGrafica::dibujar(p, textos[5 + i], {22, 40.0 + 32 * i}, nueve, Fichas::texto3());
    }
}

void BarridoEnVivo::pintarCurva(QPainter& p, QSizeF tamano, double F, const std::vector<std::pair<double, double>>& curva)
{
    Apariencia::Forzado oscuro(Aspecto::oscuro);
    const double w = tamano.width(), h = tamano.height();
    const QColor acento = colorDeAcento();
    // With three points or fewer no line is drawn; `leer` has the same limit, so it does not name
    // a point that is not on the chart.
    if (curva.size() > 3) {
        // The curve is drawn relative to its own mean, which sits on the 0 line, so it shifts a
        // little as new points move the mean. With a mean of −30, a level of −35 lands at 40 + 32
        // · 5 / 10 = 56. Outliers are held between 16 and h − 24, inside the grid.
        const double m = media(curva);
        QPolygonF linea;
        linea.reserve(qsizetype(curva.size()));
        for (const auto& [f, l] : curva)
            linea << QPointF(x(f, w), std::min(std::max(40 + 32 * (m - l) / 10, 16.0), h - 24));
        QPen pluma(acento, 1.6);
        pluma.setCapStyle(Qt::FlatCap);
        pluma.setJoinStyle(Qt::RoundJoin);
        p.setPen(pluma);
        p.drawPolyline(linea);
    }
    // Where the sweep stands now. At 20 Hz or less it is the left edge of the grid, and anything
    // over 20 kHz counts as 20 kHz, so the line stays on the chart.
    const double c = F <= 20 ? 40 : x(std::min(F, 20000.0), w);
    // In bands of rows, as the rest of the take window: the chart-tall fills would wake Qt's
    // fill threads at each frame.
    EnFranjas::rellenar(p, QRectF(c, 16, (w - 20) - c, h - 38), QColor(0, 0, 0, 102));
    // What has already sounded gets a faint accent tint, while the fill before this one darkens
    // what is still to come. The two meet at `c` and span the grid's height, from 16 to h − 22.
    EnFranjas::rellenar(p, QRectF(40, 16, c - 40, h - 38), conOpacidad(acento, 0.06));
    p.setPen(QPen(Fichas::rojo().actual(), 1.4));
    p.drawLine(QPointF(c, 12), QPointF(c, h - 22));
    // The frequency reads right of the line, or left of it once the line nears the chart's
    // end, where it would be cut off (at 20 kHz).
    const QString hz = Idioma::traducir(Formato::hz(F));
    const QFont fuente = TextoDeGrafica::fuente(10);
    const bool cabe = c + 6 + TextoDeGrafica::avance(p, hz, fuente) <= w - 2;
    TextoDeGrafica::dibujar(p, hz, {cabe ? c + 6 : c - 6, 20}, fuente, Fichas::rojo(),
                            cabe ? TextoDeGrafica::Ancla::inicio : TextoDeGrafica::Ancla::fin);
}

std::optional<LecturaDeGrafica> BarridoEnVivo::leer(QPointF punto, QSizeF tamano, const std::vector<std::pair<double, double>>& curva)
{
    const double w = tamano.width();
    // The margins left and right of the grid give no reading, because a frequency there would lie
    // outside 20 Hz … 20 kHz.
    if (punto.x() < 40 || punto.x() > w - 20)
        return std::nullopt;
    // Turns the pointer's place into a frequency on a scale of three decades: on a chart 720 wide,
    // x = 370 is half way and gives 20 · 1000^0.5, about 632 Hz.
    const double fp = 20 * std::pow(1000.0, (punto.x() - 40) / (w - 60));
    if (curva.size() > 3) {
        // Looks for the measured point nearest in log frequency, which matches distance on the
        // chart. It counts only within 0.05 decades, about 12 %: for a pointer at 1000 Hz, a point
        // at 1100 Hz is taken and one at 1200 Hz is not. The reading then stands at the point, not
        // at the pointer. Frequencies must be above zero for the logarithm.
        size_t k = 0;
        for (size_t i = 1; i < curva.size(); ++i)
            if (std::abs(std::log10(curva[i].first / fp)) < std::abs(std::log10(curva[k].first / fp)))
                k = i;
        if (std::abs(std::log10(curva[k].first / fp)) < 0.05)
            return LecturaDeGrafica{x(curva[k].first, w), QStringLiteral("**") + Formato::hz(curva[k].first) + QStringLiteral("** · ")
                                                              + traducidoCon("%+.1f dB contra la media", curva[k].second - media(curva))};
    }
    // No measured point close by: the reading follows the pointer and gives just its frequency.
    return LecturaDeGrafica{punto.x(), Idioma::formato(QStringLiteral("**%@** · todavía sin oír"), {Formato::hz(fp)})};
}

// ---- Sweep in progress ----

double ExcitacionTocada::frecuencia(double t) const
{
    // Exponential sweep, equal time per octave: from 20 Hz to 20 kHz, half the duration gives
    // about 632 Hz. Times before the start give `desde`, and times in the tail keep giving
    // `hasta`. `duracion` must be above zero, as it divides.
    return desde * std::pow(hasta / desde, std::min(duracion, std::max(t, 0.0)) / duracion);
}

ExcitacionTocada excitacionDe(const EstudioFacade& modelo, Bocina::Letra bocina)
{
    ExcitacionTocada e;
    e.cola = modelo.colaDeLaToma();
    // The sub has its own fixed duration and stops at 200 Hz; the other loudspeakers keep the
    // default end of the sweep and take their duration from the settings. The tail is the model's
    // for both.
    if (bocina == Bocina::Letra::sub) {
        e.duracion = Medicion::duracionDelSub;
        e.hasta = 200;
    } else {
        e.duracion = ajustes().duracionDelBarrido;
    }
    return e;
}

Sonando::Sonando(EstudioFacade& modelo, QWidget* padre)
    : SuperficieOscura(padre), modelo_(modelo),
      cabecera_(new CabeceraDeToma({}, {}, true, [this] { detener(); }, this)),
      curva_(new BarridoEnVivo(
          [this] {
              const auto& t = modelo_.pantallaDeToma();
              if (!t)
                  return 20.0;
              // `avance` runs over the sweep plus its tail, not the sweep alone: with 10 s and 2
              // s, 0.5 means 6 s into the sweep. From 10 s on the frequency stays at the top.
              return excitacion_.frecuencia((excitacion_.duracion + excitacion_.cola) * t->avance);
          },
          [this] { return modelo_.curvaEnVivo(); }, this)),
      parar_(botonDeToma(QStringLiteral("Parar"), Boton::Estilo::normal, this)), pie_(pieDeToma(this, {parar_}))
{
    pie_->setNota(QStringLiteral("Esc para cancelar · la toma no se guarda"));
    // The two labelled meters: the live input with its listening state, and where the
    // background measured for this project sits.
    auto* entrada = new MedidorConRotulo(
        QStringLiteral("Entrada del micrófono"), {-24, -12},
        QStringLiteral("El pico blanco es lo más alto que ha llegado en esta toma. **Si toca el rojo, la toma se repite.**"),
        &modelo, this);
    // `entrada()` and `ruido()` find the meters by these names, and the layout and paint code use
    // the result without checking it, so a renamed or missing meter would be a null pointer there.
    entrada->setObjectName(QStringLiteral("entrada"));
    entrada->ponerNiveles(modelo.tomador().nivel(), modelo.tomador().pico());
    auto* ruido = new MedidorConRotulo(
        QStringLiteral("Ruido de fondo medido"), {-60, -48},
        QStringLiteral("Lo que oyó el micrófono con todo callado. **Si alguien habla ahora, la toma se ensucia.**"), nullptr,
        this);
    ruido->setObjectName(QStringLiteral("ruido"));
    const auto ponerRuido = [this, ruido] {
        // Takes the loudest band of the last background measurement and moves it to the meter's
        // full-scale dB: with `splACeroDBFS` at 100, a band of 45 dB reads −55. With no project or
        // no measurement it stays at −90, under the bottom of the scale.
        double nivel = -90;
        if (const Proyecto* pr = modelo_.proyecto(); pr && !pr->ruidos.empty() && !pr->ruidos.back().dB.empty())
            nivel = *std::max_element(pr->ruidos.back().dB.begin(), pr->ruidos.back().dB.end()) - ajustes().splACeroDBFS;
        ruido->ponerNiveles(nivel, -90);
    };
    ponerRuido();
    // Both signals can change which project, and so which background, is shown. The meter is the
    // context of the connection, so the call ends with it and does not use a dead pointer.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, ruido, ponerRuido);
    connect(parar_, &Boton::pulsado, this, &Sonando::detener);
    // A sweep's ticks repaint what they move: the live curve, the meters (which follow the
    // level themselves), and of this surface the phase row and the reminder below.
    connect(&modelo, &EstudioFacade::curvaEnVivoCambio, curva_, [this] { curva_->update(); });
    // A change of take screen can bring another position, loudspeaker or attempt, so the header
    // and excitation are worked out again and the whole surface is repainted. A plain tick, below,
    // goes through `ponerFase` alone.
    connect(&modelo, &EstudioFacade::pantallaDeTomaCambio, this, [this] {
        ponerCabecera();
        update();
        curva_->update();
    });
    connect(&AvanceDeToma::de(modelo), &AvanceDeToma::cambio, this, [this] {
        ponerFase();
        curva_->update();
    });
    // The input meter's note grows when the microphone fails or stops listening after the
    // screen was laid out: the meters take the new height and the window is asked for it.
    const auto remedir = [this] {
        // Placed before the window is asked for its size: the reminder's strip is measured from
        // the meters' geometry, which has to be the new one by the time of the repaint.
        colocarMedidores();
        updateGeometry();
        update();
    };
    connect(&modelo, &EstudioFacade::falloDelMicrofonoCambio, this, remedir);
    connect(&modelo.tomador(), &Tomador::escuchandoCambio, this, remedir);
    // Without focus the screen would not receive the keys that `keyPressEvent` handles, Esc among
    // them.
    setFocusPolicy(Qt::StrongFocus);
    // The signals tell of later changes only, so the state at opening is read here, once the
    // header and the meters exist.
    ponerCabecera();
}

void Sonando::ponerCabecera()
{
    const auto& t = modelo_.pantallaDeToma();
    if (!t)
        return;
    // Comes before `ponerFase` and `textoDeToma`, which both read `excitacion_`; the other way
    // round they would show the times of the loudspeaker before.
    excitacion_ = excitacionDe(modelo_, t->bocina);
    ponerFase();
    QString titulo = Idioma::formato(QStringLiteral("Midiendo · posición %lld · bocina %@"),
                                     {t->posicion, Idioma::traducir(Bocina::nombre(t->bocina))});
    if (t->intento >= 2)
        titulo += Idioma::traducir(QStringLiteral(" · otra vez"));
    cabecera_->ponerTextos(titulo, textoDeToma());
}

// Children are placed here, never from a paint: moving them mid-paint repaints the screen
// while it is being painted, which the fade-in's off-screen picture cannot take.
void Sonando::resizeEvent(QResizeEvent*)
{
    cabecera_->setGeometry(0, 0, width(), 36);
    // The curve starts at 120: header 36, gap 20 and phase row 64. `filaDeFase` covers the strip
    // above it.
    curva_->setGeometry(20, 36 + 20 + 64, width() - 40, 164);
    colocarMedidores();
}

void Sonando::colocarMedidores()
{
    // Two equal columns with margins of 20 and a gap of 22: at 760 wide each takes 349, and the
    // second starts at 391. The curve ends at 284, so the meters start at 300.
    const int ancho = (width() - 40 - 22) / 2, y = 36 + 20 + 64 + 164 + 16;
    // Both take the height of the taller one, so they end level and the reminder can be placed
    // under either of them.
    const int alto = std::max(entrada()->alto(ancho), ruido()->alto(ancho));
    entrada()->setGeometry(20, y, ancho, alto);
    ruido()->setGeometry(20 + ancho + 22, y, ancho, alto);
    colocarPieDeToma(pie_);
}

// Between the header and the live curve: the phase, its note and the progress bar.
QRect Sonando::filaDeFase() const
{
    return {0, 36, width(), 20 + 64};
}

// Under the meters: the reminder and the seconds left, down to the footer.
QRect Sonando::filaDelAviso() const
{
    // `QRect::bottom()` is the last row inside the rectangle, so the strip starts one further
    // down. In a window too short for everything the height is held at 0 rather than going
    // negative.
    const int y = entrada()->geometry().bottom() + 1;
    return {0, y, width(), std::max(0, pie_->y() - y)};
}

MedidorConRotulo* Sonando::entrada() const
{
    return findChild<MedidorConRotulo*>(QStringLiteral("entrada"), Qt::FindDirectChildrenOnly);
}

MedidorConRotulo* Sonando::ruido() const
{
    return findChild<MedidorConRotulo*>(QStringLiteral("ruido"), Qt::FindDirectChildrenOnly);
}

QSize Sonando::sizeHint() const
{
    // Header, phase row, live curve, the meters with their notes, the reminder and the
    // footer; an even height keeps the window centred on a whole point.
    const int alto = 36 + 20 + 64 + 164 + 16 + altoDeLosMedidores(760) + 16 + 7 + 20 + 44;
    // Adds one unit to an odd height: meters 90 high give a sum of 477, and 478 is asked for.
    return {760, alto + alto % 2};
}

int Sonando::altoDeLosMedidores(int ancho) const
{
    int alto = 0;
    // Uses the same column width as `colocarMedidores`. The notes wrap by width, so a different
    // one here would ask for a height that does not fit them.
    for (const MedidorConRotulo* m : findChildren<MedidorConRotulo*>(QString(), Qt::FindDirectChildrenOnly))
        alto = std::max(alto, m->alto((ancho - 40 - 22) / 2));
    return alto;
}

// Stopping is the study model's own stop, never a cancel behind its back.
void Sonando::detener()
{
    modelo_.cancelarToma();
}

void Sonando::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        detener();
    else
        QWidget::keyPressEvent(e);
}

QString Sonando::textoDeToma() const
{
    const auto& t = modelo_.pantallaDeToma();
    const Proyecto* p = modelo_.proyecto();
    // Shown as "toma 1 de 6" while there is no project or no take screen to count from.
    qint64 n = 1, N = 6;
    if (p && t) {
        const auto suenan = Bocinas::bocinasQueSuenan(*p);
        const auto i = std::find(suenan.begin(), suenan.end(), t->bocina);
        const qint64 S = qint64(suenan.size());
        // Positions count from 1 and each one goes through all the sounding loudspeakers. With
        // three of them, the second one at position 2 is (2 − 1) · 3 + 1 + 1 = 5. A loudspeaker
        // missing from the list counts as the first.
        n = (t->posicion - 1) * S + (i == suenan.end() ? 0 : i - suenan.begin()) + 1;
        // The number of positions follows the plan's level: 1 for `control`, 3 for `ingenieria`
        // and 6 for the rest. With three loudspeakers, `ingenieria` makes 9 takes in all.
        const qint64 P = p->plan.nivel == NivelISO::control ? 1 : p->plan.nivel == NivelISO::ingenieria ? 3 : 6;
        N = P * S;
    }
    return Idioma::formato(QStringLiteral("toma %lld de %lld · barrido de %lld s"),
                           {n, N, qint64(t ? excitacion_.duracion : ajustes().duracionDelBarrido)});
}

// Works out everything that changes with the progress and keeps it in `fase_`, so painting just
// reads it. Called on each tick and from `ponerCabecera`.
void Sonando::ponerFase()
{
    const auto& t = modelo_.pantallaDeToma();
    if (!t)
        return;
    const ExcitacionTocada& e = excitacion_;
    // With a sweep of 10 s and a tail of 2 s, an `avance` of 0.9 is 10.8 s: the sweep is over, the
    // title changes to the tail and the reminder says 1.2 seconds are left.
    const double T = e.duracion + e.cola, tiempo = T * t->avance, f = e.frecuencia(tiempo);
    const bool sonando = tiempo < e.duracion;
    Fase fase;
    fase.titulo = Idioma::traducir(sonando ? QStringLiteral("Suena el barrido") : QStringLiteral("Escuchando la cola"));
    fase.detalle = sonando ? Idioma::formato(QStringLiteral("Va por %@. La curva se dibuja mientras sube el tono."), {Formato::hz(f)})
                           : Idioma::traducir(QStringLiteral("La bocina ya calló: el micrófono oye cómo se apaga el recinto."));
    fase.avance = Idioma::traducir(QStringLiteral("Avance"));
    fase.cuanto = traducidoCon("%.1f de %.1f s", tiempo, T);
    fase.aviso = Idioma::traducir(QStringLiteral("**No hables ni te muevas.** Faltan "))
                 + QString::asprintf("%.1f", std::max(0.0, T - tiempo)) + Idioma::traducir(QStringLiteral(" segundos."));
    fase.fraccion = std::clamp(t->avance, 0.0, 1.0);
    // The texts carry one decimal, but the fraction is compared too, so an exact repeat is what
    // ends here, with no repaint and no new text for the screen reader.
    if (fase == fase_)
        return;
    // The fields are split by the strip that shows them, so a tick repaints just what changed. A
    // field added to `Fase` has to join one of these comparisons, or its changes would not reach
    // the screen.
    const bool filaDeFaseIgual = fase.titulo == fase_.titulo && fase.detalle == fase_.detalle
                                 && fase.avance == fase_.avance && fase.cuanto == fase_.cuanto
                                 && fase.fraccion == fase_.fraccion;
    const bool avisoIgual = fase.aviso == fase_.aviso;
    fase_ = std::move(fase);
    // What the screen says, for a screen reader too.
    Accesible::ponerLecturas(this, {fase_.titulo, fase_.detalle, fase_.avance + QStringLiteral(": ") + fase_.cuanto,
                                    QString(fase_.aviso).remove(QStringLiteral("**"))});
    if (!filaDeFaseIgual)
        update(filaDeFase());
    if (!avisoIgual)
        update(filaDelAviso());
}

void Sonando::pintar(QPainter& p)
{
    if (!modelo_.pantallaDeToma())
        return;
    const double izq = 20, derecha = width() - 20.0;
    double y = 36 + 20;
    // Skipped when the strip is not in the repaint region. What is drawn here has to stay inside
    // `filaDeFase`, since `ponerFase` asks for no more than that to be repainted.
    if (porPintar(filaDeFase())) {
        texto(p, fase_.titulo, {izq, y + 14}, 26, QFont::DemiBold, Fichas::texto());
        texto(p, fase_.detalle, {izq, y + 42}, 12.5, QFont::Normal, Fichas::texto2());
        const double xa = derecha - 250;
        texto(p, fase_.avance, {xa, y + 6}, 10.5, QFont::Normal, Fichas::texto3());
        texto(p, fase_.cuanto, {derecha, y + 6}, 10.5, QFont::Normal, Fichas::texto(), TextoDeGrafica::Ancla::fin);
        capsula(p, QRectF(xa, y + 18, 250, 6), Fichas::control2().actual());
        capsula(p, QRectF(xa, y + 18, 250 * fase_.fraccion, 6), colorDeAcento());
    }
    if (!porPintar(filaDelAviso()))
        return;
    // Steps over the phase row and then the curve with its gap: 56 + 64 + 180 = 300, the same top
    // that `colocarMedidores` gives the meters.
    y += 64;
    y += 164 + 16;
    // The meters were laid out for this width: their notes are not measured again.
    y += entrada()->height() + 16 + 7;
    EqIcono{Icono::info, 14}.dibujar(p, {izq, y - 7}, Fichas::ambar());
    conNegritas(p, fase_.aviso, {izq + 22, y}, 12, Fichas::texto2());
}

// ---- Take result ----

QString listaDeBandas(const std::vector<int>& bandas)
{
    return Bandas::lista(bandas);
}

// Gathers the rejected bands by reason, in the order the reasons first appear. `claves` and
// `grupos` run in parallel: the bands in `grupos[g]` are there for `claves[g]`. Bands that are
// valid or carry no reason are left out.
std::vector<GrupoDeRechazo> gruposDeRechazo(const std::vector<Decaimiento::Banda>& bandas, double pide)
{
    std::vector<QString> claves;
    std::vector<std::vector<int>> grupos;
    for (size_t i = 0; i < bandas.size() && i < size_t(Bandas::cuantas); ++i) {
        if (bandas[i].valida || !bandas[i].motivo)
            continue;
        const QString& motivo = *bandas[i].motivo;
        // Reasons that start with "margen" become one group whatever follows; the others keep the
        // text before the first " · ". So "margen 20" and "margen 28" fall together, and "a · 1"
        // and "a · 2" both count as "a".
        const QString clave = motivo.startsWith(QLatin1String("margen")) ? QStringLiteral("margen")
                                                                         : motivo.section(QStringLiteral(" · "), 0, 0);
        const auto donde = std::find(claves.begin(), claves.end(), clave);
        if (donde == claves.end()) {
            claves.push_back(clave);
            grupos.push_back({int(i)});
        } else {
            grupos[size_t(donde - claves.begin())].push_back(int(i));
        }
    }
    std::vector<GrupoDeRechazo> resultado;
    // The margin group gets its text rebuilt from the required value, since its reasons were
    // merged under a bare key. `pide` is cut to whole decibels: 35.0 reads as 35.
    for (size_t g = 0; g < claves.size(); ++g)
        resultado.push_back({grupos[g], claves[g] == QLatin1String("margen")
                                            ? Idioma::formato(QStringLiteral("falta margen sobre el ruido (pide %lld dB)"),
                                                              {qint64(pide)})
                                            : claves[g]});
    return resultado;
}

std::vector<std::pair<QString, QString>> rechazos(const std::vector<Decaimiento::Banda>& bandas, double pide)
{
    std::vector<std::pair<QString, QString>> resultado;
    for (const GrupoDeRechazo& g : gruposDeRechazo(bandas, pide))
        resultado.emplace_back(listaDeBandas(g.bandas), g.motivo);
    return resultado;
}

void pintarMargenes(QPainter& p, const QRectF& marco, const std::vector<Decaimiento::Banda>& bandas, double pide)
{
    const double alto = 21;
    for (size_t i = 0; i < bandas.size() && i < size_t(Bandas::cuantas); ++i) {
        const double y = marco.top() + double(i) * (alto + 4);
        // A band turns amber for too little margin or for being rejected on other grounds, so an
        // amber bar may well reach past the mark.
        const bool corta = bandas[i].margen < pide || !bandas[i].valida;
        texto(p, Bandas::rotulo(int(i)), {marco.left(), y + alto / 2}, 10.5, QFont::Normal, Fichas::texto2());
        const QRectF barra(marco.left() + 44, y + alto / 2 - 3.5, marco.width() - 44 - 54, 7);
        capsula(p, barra, Fichas::control2().actual());
        // The bar covers 0 … 60 dB and stays full above that. In a frame 396 wide it measures 298,
        // so 30 dB fills 149.
        const double lleno = std::clamp(bandas[i].margen, 0.0, 60.0) / 60 * barra.width();
        // A margin of zero or less draws no fill. A small one gets at least 7, the bar's height,
        // so that it shows as a round dot.
        if (lleno > 0)
            capsula(p, QRectF(barra.left(), barra.top(), std::max(lleno, 7.0), 7), corta ? Fichas::ambar().actual() : colorDeAcento());
        // The required minimum on the same 60 dB scale, two units wide and centred on its value.
        // It is drawn after the fill so that it shows on top.
        p.fillRect(QRectF(barra.left() + pide / 60 * barra.width() - 1, y + alto / 2 - 5.5, 2, 11), Fichas::texto().actual());
        texto(p, Medicion::textoDeMargen(bandas[i].margen), {marco.right(), y + alto / 2}, 10.5, QFont::Normal,
              corta ? Fichas::ambar().actual() : Fichas::texto().actual(), TextoDeGrafica::Ancla::fin);
    }
}

// The pointer to member picks the figure, so T20, T30 and EDT share this code. Just valid bands
// that have the figure count: 0.40 and 0.50 valid with 0.90 rejected give "0.45 s". With none left
// it is a dash, not a division by zero.
QString TomaTerminada::medio(const std::vector<Decaimiento::Banda>& bandas, std::optional<double> Decaimiento::Banda::*campo)
{
    double suma = 0;
    int n = 0;
    for (const auto& b : bandas)
        if (b.valida && (b.*campo)) {
            suma += *(b.*campo);
            ++n;
        }
    return n ? QString::asprintf("%.2f s", suma / n) : QStringLiteral("—");
}

TomaTerminada::TomaTerminada(EstudioFacade& modelo, qint64 posicion, QWidget* padre)
    : SuperficieOscura(padre), modelo_(modelo), posicion_(posicion),
      repetir_(botonDeToma(Idioma::formato(QStringLiteral("Repetir la %lld"), {posicion}), Boton::Estilo::normal, this)),
      seguir_(botonDeToma(QString(), Boton::Estilo::acento, this)), pie_(pieDeToma(this, {repetir_, seguir_}))
{
    cabecera_ = new CabeceraDeToma({}, Formato::hora(QDateTime::currentDateTime()), false,
                                   [this] { cerrarPantallaDeToma(modelo_); }, this);
    // Runs at opening and whenever the last take changes, as the title depends on whether any band
    // turned out valid. The time is renewed with it.
    const auto ponerTitulo = [this] {
        const auto& bandas = modelo_.ultimaToma();
        const bool alguna = std::any_of(bandas.begin(), bandas.end(), [](const auto& b) { return b.valida; });
        cabecera_->ponerTextos(Idioma::formato(alguna ? QStringLiteral("Posición %lld · lista")
                                                      : QStringLiteral("Posición %lld · sin bandas válidas"),
                                               {posicion_}),
                               Formato::hora(QDateTime::currentDateTime()));
    };
    connect(&modelo, &EstudioFacade::ultimaTomaCambio, this, ponerTitulo);
    ponerTitulo();
    // A position left with rejected takes does not hold the run: it comes round again
    // once the others are measured.
    const auto siguiente = modelo.siguienteTras(posicion);
    // Keeps whether a position was left at opening, which decides whether the button ends the run
    // or goes on. The position itself is asked for again at the press, so it follows the plan as
    // it is then.
    habiaSiguiente_ = siguiente.has_value();
    // An empty `siguiente` does not equal any position, so the "volver a medir" label appears just
    // when the plan comes back to this same one.
    seguir_->setTitulo(siguiente == posicion ? QStringLiteral("Guardar y volver a medir") : QStringLiteral("Guardar y seguir"));
    seguir_->setAtajo(QKeySequence(Qt::Key_Return));
    connect(repetir_, &Boton::pulsado, this, [this] { modelo_.empezarToma(posicion_); });
    connect(seguir_, &Boton::pulsado, this, [this] {
        if (!habiaSiguiente_) {
            modelo_.cerrarBarrido();
            return;
        }
        if (const auto s = modelo_.siguienteTras(posicion_))
            modelo_.ponerPantallaDeToma(PantallaDeToma::campo(*s));
    });
}

void TomaTerminada::resizeEvent(QResizeEvent*)
{
    cabecera_->setGeometry(0, 0, width(), 36);
    colocarPieDeToma(pie_);
}

QString TomaTerminada::nota() const
{
    const auto& bandas = modelo_.ultimaToma();
    // Rejections come first and hide the double slope notice, which is looked for only when there
    // is no group to list. Each group takes one line, its bands in bold and then the reason. An
    // empty result means no note, and `pintar` then leaves its place blank.
    const auto grupos = rechazos(bandas, ajustes().exigencia.margenT20);
    if (!grupos.empty()) {
        QStringList lineas;
        for (const auto& [b, motivo] : grupos)
            lineas << QStringLiteral("**") + b + QStringLiteral(":** ") + motivo + QLatin1Char('.');
        return lineas.join(QLatin1Char('\n')) + Idioma::traducir(QStringLiteral("\nNo se promedia basura."));
    }
    if (std::any_of(bandas.begin(), bandas.end(), [](const auto& b) { return b.dobPendiente; }))
        return Idioma::traducir(QStringLiteral("Una banda enseña **doble pendiente**: T20 y T30 difieren más de 10 %. Se "
                                               "promedia, pero se avisa."));
    return {};
}

void TomaTerminada::pintar(QPainter& p)
{
    const auto& bandas = modelo_.ultimaToma();
    const auto validas = std::count_if(bandas.begin(), bandas.end(), [](const auto& b) { return b.valida; });
    const double pide = ajustes().exigencia.margenT20;
    const double izq = 20;
    double y = 36 + 20;
    texto(p, Idioma::traducir(QStringLiteral("Margen sobre el ruido, por banda")).toUpper(), {izq, y + 6}, 9.5, QFont::DemiBold,
          Fichas::texto3());
    // Eight rows of 25, the row step of `pintarMargenes`; the caption below is placed with the
    // same product.
    pintarMargenes(p, QRectF(izq, y + 20, 396, 8 * 25), bandas, pide);
    texto(p, Idioma::formato(QStringLiteral("la raya es el mínimo de la norma · %lld dB para T20"), {qint64(pide)}).toUpper(),
          {izq + 198, y + 20 + 8 * 25 + 10}, 8.5, QFont::DemiBold, Fichas::texto3(), TextoDeGrafica::Ancla::centro);
    // The right column takes what the margins leave: at 760 wide it starts at 442 and is 298 wide.
    const double xr = izq + 396 + 26, ancho = width() - 20 - xr;
    texto(p, Idioma::traducir(QStringLiteral("Lo que salió")).toUpper(), {xr, y + 6}, 9.5, QFont::DemiBold, Fichas::texto3());
    const std::pair<QString, QString> filas[] = {
        {QStringLiteral("T20"), medio(bandas, &Decaimiento::Banda::t20)},
        {QStringLiteral("T30"), medio(bandas, &Decaimiento::Banda::t30)},
        {QStringLiteral("EDT"), medio(bandas, &Decaimiento::Banda::edt)},
        {QStringLiteral("Bandas válidas"), Idioma::formato(QStringLiteral("%lld de %lld"), {qlonglong(validas), qlonglong(bandas.size())})},
    };
    // What the screen says, for a screen reader too: each band's margin, then the figures.
    QStringList lecturas{Idioma::traducir(QStringLiteral("Margen sobre el ruido, por banda")),
                         Idioma::formato(QStringLiteral("la raya es el mínimo de la norma · %lld dB para T20"), {qint64(pide)})};
    for (size_t i = 0; i < bandas.size(); ++i)
        lecturas << Bandas::rotulo(int(i)) + QStringLiteral(": ") + Medicion::textoDeMargen(bandas[i].margen);
    lecturas << Idioma::traducir(QStringLiteral("Lo que salió"));
    for (const auto& [rotulo, valor] : filas)
        lecturas << Idioma::traducir(rotulo) + QStringLiteral(": ") + valor;
    if (const QString n = nota(); !n.isEmpty())
        lecturas << QString(n).remove(QStringLiteral("**"));
    Accesible::ponerLecturas(this, lecturas);
    double yf = y + 22;
    for (size_t i = 0; i < 4; ++i) {
        texto(p, Idioma::traducir(filas[i].first), {xr, yf + 14}, 12, QFont::Normal, Fichas::texto2());
        texto(p, filas[i].second, {xr + ancho, yf + 14}, 12, QFont::Medium, i == 3 ? colorDeAcento() : Fichas::texto().actual(),
              TextoDeGrafica::Ancla::fin);
        yf += 28;
        if (i < 3)
            p.fillRect(QRectF(xr, yf, ancho, 1), Fichas::filete().actual());
    }
    const QString n = nota();
    if (!n.isEmpty()) {
        p.setFont(Dibujo::fuente(11.5));
        p.setPen(Fichas::ambar().actual());
        QString plano = n;
        // `drawText` draws the note in a single font and would show the bold marks as asterisks,
        // so they are taken out.
        plano.remove(QStringLiteral("**"));
        p.drawText(QRectF(xr, yf + 14, ancho, 140), Qt::TextWordWrap, plano);
    }
}

// ---- Failure ----

FallaDeToma::FallaDeToma(EstudioFacade& modelo, QString texto, QWidget* padre)
    : SuperficieOscura(padre), texto_(std::move(texto)), cerrar_(botonDeToma(QStringLiteral("Cerrar"), Boton::Estilo::normal, this)),
      revisar_(botonDeToma(QStringLiteral("Volver a revisar"), Boton::Estilo::acento, this)),
      pie_(pieDeToma(this, {cerrar_, revisar_}))
{
    cabecera_ = new CabeceraDeToma(QStringLiteral("No se pudo medir"), {}, false, [&modelo] { cerrarPantallaDeToma(modelo); }, this);
    connect(cerrar_, &Boton::pulsado, this, [&modelo] { cerrarPantallaDeToma(modelo); });
    connect(revisar_, &Boton::pulsado, this, [&modelo] {
        // Back to the checks forgets the position asked for: measuring then follows the plan,
        // except that a take cut short is taken again at its own position, not the next one.
        const auto& pantalla = modelo.pantallaDeToma();
        // Read before the screen is replaced below, while the failure still tells its position.
        // Zero stands for none: a take cut short at position 4 asks for 4 again, and any other
        // case clears the request.
        const qint64 cortada = pantalla && pantalla->caso == PantallaDeToma::Caso::falla ? pantalla->posicion : 0;
        modelo.ponerPosicionPedida(cortada > 0 ? std::optional<qint64>(cortada) : std::nullopt);
        modelo.ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
        // The checks need a live input, so listening is ensured once their screen is set.
        modelo.asegurarEscucha();
    });
}

void FallaDeToma::resizeEvent(QResizeEvent*)
{
    cabecera_->setGeometry(0, 0, width(), 36);
    colocarPieDeToma(pie_);
}

void FallaDeToma::pintar(QPainter& p)
{
    Accesible::ponerLecturas(this, {Idioma::traducir(texto_)});
    p.setFont(Dibujo::fuente(13));
    p.setPen(Fichas::texto().actual());
    // Wrapped between the header and the footer: the 128 taken off the height are the header's 36,
    // two gaps of 24 and 44 for the footer. The text is translated at each paint, so it follows a
    // change of language.
    p.drawText(QRectF(24, 36 + 24, width() - 48, height() - 36 - 48 - 44), Qt::TextWordWrap, Idioma::traducir(texto_));
}
