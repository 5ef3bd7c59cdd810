/*
 * Measures and paints buttons from a plain description, CaraDeBoton, so that a button can be drawn
 * with or without a widget and both uses agree on size. Boton builds that description from its
 * state in cara(), and setters that can change its size end in ajustar(), which settles the
 * height, tells the layout and repaints. A title too long for its width is first set a little
 * smaller, then broken in two if the height allows, and elided last. BotonDeGrabar and Tocable do
 * their own painting and share only the helpers.
 */
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Resplandor.h"
#include "SistemaDeDiseno/TestigoDeDibujo.h"
#include "SistemaDeDiseno/Elision.h"
#include "SistemaDeDiseno/TextosCompuestos.h"

#include "SistemaDeDiseno/Componentes/VIcono.h"

#include "SistemaDeDiseno/Apariencia.h"

#include <QEvent>
#include <QPainter>
#include <QShortcut>

namespace {

// Written by forzarTallaDeBoton() on an ancestor and read by tallaEfectiva() from below.
const char* const propiedadDeTalla = "tallaDeBoton";

// Padding on each side, least width, height with one line, and font size, in the order medidas()
// fills them.
struct Medidas {
    double relleno, minimo, alto, letra;
};

Medidas medidas(Boton::Talla talla)
{
    return talla == Boton::Talla::s ? Medidas{12, 72, 28, 11.5} : Medidas{14, 88, 32, 12};
}

QFont letraDeBoton(Boton::Talla talla)
{
    return Dibujo::fuente(medidas(talla).letra, QFont::DemiBold, 0.2);
}

// An icon beside a title takes 13 + 8 = 21 of the width; alone it takes 13.
constexpr double ladoDelIcono = 13;
constexpr double separacion = 8;

// The title on one line when it fits `ancho`, else broken into two.
QStringList lineasDelTitulo(const QFont& letra, const QString& texto, double ancho)
{
    // Half a unit of slack keeps a title measured to fit exactly from breaking over rounding.
    if (QFontMetricsF(letra).horizontalAdvance(texto) <= ancho + 0.5)
        return {texto};
    return Elision::enLineas(texto, letra, std::max(1.0, ancho), 2);
}

// From one line of a title to the next: the font's spacing and a little air, so that an
// accent never meets the descender above.
double interlinea(Boton::Talla talla)
{
    return QFontMetricsF(letraDeBoton(talla)).lineSpacing() + 2;
}

// A second line adds its spacing to the button's height.
double altoPara(qsizetype lineas, Boton::Talla talla)
{
    return medidas(talla).alto + double(std::max<qsizetype>(0, lineas - 1)) * interlinea(talla);
}

QSizePolicy politicaDeAncho(const std::optional<double>& ancho)
{
    // An infinite width means stretch with the layout; a finite one, or none, keeps the button at
    // its size hint.
    const bool estira = ancho && std::isinf(*ancho);
    return QSizePolicy(estira ? QSizePolicy::MinimumExpanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A soft glow around the button in `color`; none (the effect removed) when not wanted.
void resplandor(Pulsable* boton, std::optional<QColor> color, double radio)
{
    if (!color) {
        // Only a glow is removed; another kind of effect on the button is left in place.
        if (qobject_cast<Resplandor*>(boton->graphicsEffect()))
            boton->setGraphicsEffect(nullptr);
        return;
    }
    auto* efecto = qobject_cast<Resplandor*>(boton->graphicsEffect());
    if (!efecto) {
        // The widget owns the effect and deletes it when it is replaced. The outline is asked for
        // through a function, so it is not frozen at the moment of creation.
        efecto = new Resplandor([boton] { return boton->contorno(); }, boton);
        boton->setGraphicsEffect(efecto);
    }
    efecto->ponerColor(*color);
    efecto->ponerRadio(radio);
}

// Each channel moved by `cuanto` (−0.05 darkens slightly), as a brightness adjustment does.
QColor brillo(QColor color, double cuanto)
{
    // Clamped so that a dark channel stops at 0: moving by −0.05 takes 0.80 to 0.75 and 0.03 to 0.
    // The opacity is kept.
    const auto canal = [&](float c) { return std::clamp(c + float(cuanto), 0.0f, 1.0f); };
    return QColor::fromRgbF(canal(color.redF()), canal(color.greenF()), canal(color.blueF()), color.alphaF());
}

} // namespace

Boton::Boton(const QString& titulo, QWidget* padre) : Boton(titulo, Estilo::normal, Talla::s, padre) {}

Boton::Boton(const QString& titulo, Estilo estilo, Talla talla, QWidget* padre)
    : Pulsable(padre), titulo_(titulo), estilo_(estilo), talla_(talla)
{
    setPresion(Presion::hundible);
    setSizePolicy(politicaDeAncho(ancho_));
    setAccessibleName(Dibujo::t(titulo_));
    // The glow is given a plain colour rather than a dynamic one, so it has to be worked out again
    // when the appearance changes.
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &Boton::ponerResplandor);
    ponerResplandor();
}

void Boton::ponerResplandor()
{
    std::optional<QColor> color;
    if (estilo_ == Estilo::acento)
        color = Dibujo::acento(0.14);
    resplandor(this, color, 11);
}

void Boton::setTitulo(const QString& titulo)
{
    if (titulo == titulo_)
        return;
    titulo_ = titulo;
    // The name goes through the same Dibujo::t() as the painted title, so what is read out matches
    // what is seen.
    setAccessibleName(Dibujo::t(titulo_));
    ajustar();
}

void Boton::setIcono(const QString& nombre)
{
    if (nombre == icono_)
        return;
    icono_ = nombre;
    ajustar();
}

void Boton::setEstilo(Estilo estilo)
{
    if (estilo == estilo_)
        return;
    estilo_ = estilo;
    ponerResplandor();
    ajustar();
}

void Boton::setTalla(Talla talla)
{
    if (talla == talla_)
        return;
    talla_ = talla;
    ajustar();
}

void Boton::setAncho(std::optional<double> ancho)
{
    // No value means the natural width, a finite value replaces it in sizeHint(), and infinity
    // stretches the button and lets its title take two lines.
    ancho_ = ancho;
    setSizePolicy(politicaDeAncho(ancho_));
    ajustar();
}

void Boton::setAlIzquierda(bool si)
{
    alIzquierda_ = si;
    update();
}

void Boton::setAtajo(const QKeySequence& tecla)
{
    // Each call adds a shortcut and leaves earlier ones working. It acts anywhere in the button's
    // window, without the button having focus.
    auto* atajo = new QShortcut(tecla, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(atajo, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible())
            Q_EMIT pulsado();
    });
}

Boton::Talla Boton::tallaEfectiva() const
{
    // The nearest ancestor with a forced size wins. A negative value counts as not forced, and the
    // search goes on upwards; the button's own size is the last resort.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        const QVariant forzada = w->property(propiedadDeTalla);
        if (forzada.isValid() && forzada.toInt() >= 0)
            return Talla(forzada.toInt());
    }
    return talla_;
}

void Boton::ajustar()
{
    // A title put into a shown key (a footer filled in place) may need two lines, or one.
    altoParaElAncho();
    // The hint depends on title, icon, style and size, so the layout has to ask for it again
    // before the repaint is of any use.
    updateGeometry();
    update();
}

void Boton::altoParaElAncho()
{
    // Stretched over a width too narrow for its title, the title goes on two lines: the
    // button holds the height they need for the width it was given.
    if (!ancho_ || std::isfinite(*ancho_) || !isVisible())
        return;
    // Measured against the width the button really has, and never lower than one line, so it also
    // shrinks back when the title fits again.
    const int alto = int(std::ceil(std::max(medidas(tallaEfectiva()).alto, tamanoDeBoton(cara(), width()).height())));
    // Fixing the height causes another resize event, which comes back here; the comparison ends
    // that loop.
    if (alto != minimumHeight())
        setFixedHeight(alto);
}

bool Boton::event(QEvent* evento)
{
    // A new parent can bring another forced size, which changes the hint.
    if (evento->type() == QEvent::ParentChange)
        updateGeometry();
    // While hidden the height is not touched, so the show event makes the first fit and later
    // resizes keep it.
    if (evento->type() == QEvent::Show || evento->type() == QEvent::Resize)
        altoParaElAncho();
    return Pulsable::event(evento);
}

CaraDeBoton Boton::cara() const
{
    // A disabled button never looks hovered, even with the pointer on it.
    return {titulo_, icono_, estilo_, tallaEfectiva(), encima() && isEnabled(), alIzquierda_};
}

QSize Boton::sizeHint() const
{
    double ancho = tamanoDeBoton(cara()).width();
    if (ancho_ && std::isfinite(*ancho_))
        ancho = *ancho_;
    // The height is always that of one line; a second line comes through the fixed height set in
    // altoParaElAncho(), which overrides this hint.
    return {int(std::ceil(ancho)), int(medidas(tallaEfectiva()).alto)};
}

void Boton::pintar(QPainter& pintor)
{
    pintarBoton(pintor, QRectF(rect()), cara());
}

QSizeF tamanoDeBoton(const CaraDeBoton& cara)
{
    const Medidas m = medidas(cara.talla);
    // At size s, a title 30 wide needs 30 + 24 = 54 and is raised to the minimum of 72; with an
    // icon it needs 75. A fantasma button has no minimum and stays at 54.
    double ancho = QFontMetricsF(letraDeBoton(cara.talla)).horizontalAdvance(Dibujo::t(cara.titulo));
    if (!cara.icono.isEmpty())
        ancho += ladoDelIcono + (cara.titulo.isEmpty() ? 0 : separacion);
    ancho += 2 * m.relleno;
    if (cara.estilo != Boton::Estilo::fantasma)
        ancho = std::max(ancho, m.minimo);
    return {std::ceil(ancho), m.alto};
}

QSizeF tamanoDeBoton(const CaraDeBoton& cara, double anchoMaximo)
{
    const QSizeF natural = tamanoDeBoton(cara);
    if (natural.width() <= anchoMaximo)
        return natural;
    const Medidas m = medidas(cara.talla);
    const QFont letra = letraDeBoton(cara.talla);
    const double icono = cara.icono.isEmpty() ? 0 : ladoDelIcono + separacion;
    // The lines get what padding and icon leave: at size s without an icon, a limit of 100 leaves
    // 76.
    const QStringList lineas = lineasDelTitulo(letra, Dibujo::t(cara.titulo), anchoMaximo - 2 * m.relleno - icono);
    double ancho = 0;
    for (const QString& l : lineas)
        ancho = std::max(ancho, QFontMetricsF(letra).horizontalAdvance(l));
    // The button closes in on its widest line. The limit is applied last, so it wins even over the
    // minimum width.
    ancho = std::max(ancho + icono + 2 * m.relleno, cara.estilo == Boton::Estilo::fantasma ? 0.0 : m.minimo);
    return {std::min(std::ceil(ancho), std::floor(anchoMaximo)), std::ceil(altoPara(lineas.size(), cara.talla))};
}

void pintarBoton(QPainter& pintor, const QRectF& marco, const CaraDeBoton& cara, bool activo)
{
    using Estilo = Boton::Estilo;
    pintor.save();
    // Multiplied into the painter's opacity, so a fade set by the caller still counts.
    if (!activo)
        pintor.setOpacity(pintor.opacity() * Pulsable::opacidadInactiva);
    const bool sobre = cara.encima && activo;
    constexpr double radio = 7;
    switch (cara.estilo) {
    case Estilo::acento:
        Dibujo::caja(pintor, marco, radio, Fichas::rellenoDeAcento(sobre).actual());
        break;
    case Estilo::fantasma:
        // A fantasma button has no background until the pointer is over it.
        if (sobre)
            Dibujo::caja(pintor, marco, radio, Fichas::control().actual());
        break;
    case Estilo::peligro:
        Dibujo::caja(pintor, marco, radio, brillo(Fichas::rellenoDePeligro().actual(), sobre ? -0.05 : 0));
        break;
    case Estilo::normal:
    case Estilo::linea:
        Dibujo::caja(pintor, marco, radio, Fichas::tinta(sobre ? 0.05 : 0).actual(),
                     Fichas::tinta(sobre ? 0.2 : 0.13).actual());
        break;
    }

    QColor color = Fichas::texto().actual();
    if (cara.estilo == Estilo::acento || cara.estilo == Estilo::peligro)
        color = Qt::white;
    else if (cara.estilo == Estilo::fantasma && !sobre)
        color = Fichas::texto2().actual();

    const Medidas m = medidas(cara.talla);
    const QString texto = Dibujo::t(cara.titulo);
    const double disponible = marco.width() - 2 * m.relleno;
    const double delIcono = cara.icono.isEmpty() ? 0 : ladoDelIcono + (texto.isEmpty() ? 0 : separacion);
    // A title longer than a button that cannot grow (a longer translation in a fixed column)
    // steps down a little in size before anything is cut.
    const QFont letra = Elision::letraQueCabe(letraDeBoton(cara.talla), texto, disponible - delIcono, 0.875);
    // Measured again with the font that may have been reduced, or the title would sit off centre.
    const double anchoDelTexto = QFontMetricsF(letra).horizontalAdvance(texto);
    const double contenido = anchoDelTexto + delIcono;
    // At size s, 120 wide, with an icon and a title of 40: 96 is available and 61 used, so the
    // icon starts at 12 + 17.5 = 29.5 and the title at 50.5. Content that is too wide starts at
    // the padding instead of left of it.
    double x = marco.left() + m.relleno + (cara.alIzquierda ? 0 : std::max(0.0, (disponible - contenido) / 2));
    if (!cara.icono.isEmpty()) {
        pintarIcono(pintor, cara.icono, {x, marco.center().y() - ladoDelIcono / 2}, ladoDelIcono, color);
        x += ladoDelIcono + separacion;
    }
    pintor.setFont(letra);
    pintor.setPen(color);
    const QRectF caja(x, marco.top(), std::max(0.0, marco.right() - m.relleno - x), marco.height());
    // Given the height of two lines, a title too long for the width wraps instead of eliding.
    if (const QStringList lineas = lineasDelTitulo(letra, texto, caja.width());
        lineas.size() > 1 && marco.height() + 0.5 >= altoPara(lineas.size(), cara.talla)) {
        // The block of lines is centred on the button: with a centre at 22 and a step of 16, two
        // lines start at 6 and 22.
        const double paso = interlinea(cara.talla);
        double y = marco.center().y() - paso * double(lineas.size()) / 2;
        const int alineacion = (cara.alIzquierda ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
        for (const QString& linea : lineas) {
            TextosCompuestos::dibujarEnCaja(pintor, QRectF(caja.left(), y, caja.width(), paso),
                                            alineacion | Qt::TextSingleLine | Qt::TextDontClip, linea);
            y += paso;
        }
        // Passes on the text as painted, whole here and possibly elided below. This early exit
        // needs its own restore() to match the save() at the top.
        TestigoDeDibujo::boton(pintor, marco, lineas.join(QLatin1Char(' ')));
        pintor.restore();
        return;
    }
    // Reached by titles on one line and by long ones in a button too low for two; the slack
    // matches the one in lineasDelTitulo().
    const QString visible = Elision::elidir(QFontMetricsF(letra), texto, Qt::ElideRight, caja.width() + 0.5);
    // The elision has decided what fits; a glyph's overhang on a fractional origin must not be
    // shaved off by the text rectangle.
    TextosCompuestos::dibujarEnCaja(pintor, caja, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, visible);
    TestigoDeDibujo::boton(pintor, marco, visible);
    pintor.restore();
}

void forzarTallaDeBoton(QWidget* raiz, std::optional<Boton::Talla> talla)
{
    // Without a size, −1 is stored, which tallaEfectiva() skips. Since that search starts at the
    // parent, the size affects buttons below `raiz` and not `raiz` itself.
    raiz->setProperty(propiedadDeTalla, talla ? int(*talla) : -1);
    for (Boton* boton : raiz->findChildren<Boton*>())
        boton->updateGeometry();
}

BotonDeGrabar::BotonDeGrabar(const QString& titulo, QWidget* padre) : Pulsable(padre), titulo_(titulo)
{
    setPresion(Presion::hundible);
    cursorDeMano(false);
    setSizePolicy(politicaDeAncho(ancho_));
    setAccessibleName(Dibujo::t(titulo_));
    // The glow's red is fixed when it is set, so a change of appearance has to set it again.
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &BotonDeGrabar::ponerResplandor);
    ponerResplandor();
}

void BotonDeGrabar::ponerResplandor()
{
    // Only an active record button glows.
    resplandor(this, isEnabled() ? std::optional(Dibujo::conOpacidad(Fichas::rojo().actual(), 0.45)) : std::nullopt, 8);
}

void BotonDeGrabar::changeEvent(QEvent* evento)
{
    Pulsable::changeEvent(evento);
    // Enabling or disabling switches the glow on or off, which a repaint alone would not do.
    if (evento->type() == QEvent::EnabledChange)
        ponerResplandor();
}

void BotonDeGrabar::setTitulo(const QString& titulo)
{
    titulo_ = titulo;
    setAccessibleName(Dibujo::t(titulo_));
    updateGeometry();
    update();
}

void BotonDeGrabar::setAncho(std::optional<double> ancho)
{
    ancho_ = ancho;
    setSizePolicy(politicaDeAncho(ancho_));
    updateGeometry();
}

QSize BotonDeGrabar::sizeHint() const
{
    const QFont letra = Dibujo::fuente(11.5, QFont::DemiBold);
    // Padding, dot, gap, title and padding: a title of 60 gives 99. A finite width only caps this,
    // where in Boton it replaces the natural width; infinity leaves it as it is.
    double ancho = 12 + 8 + 7 + QFontMetricsF(letra).horizontalAdvance(Dibujo::t(titulo_)) + 12;
    if (ancho_ && std::isfinite(*ancho_))
        ancho = std::min(ancho, *ancho_);
    return {int(std::ceil(ancho)), 28};
}

void BotonDeGrabar::pintar(QPainter& pintor)
{
    const QRectF marco(rect());
    // White sits on the red's darker fill, as on every button of danger: on the dark
    // theme's red itself it would not read.
    Dibujo::caja(pintor, marco, 7, brillo(Fichas::rellenoDePeligro().actual(), encima() && isEnabled() ? -0.05 : 0));
    const QFont letra = Dibujo::fuente(11.5, QFont::DemiBold);
    const QString texto = Dibujo::t(titulo_);
    const double anchoDelTexto = QFontMetricsF(letra).horizontalAdvance(texto);
    // Dot, gap and title are centred as one group, held to the width inside the padding. At 120
    // wide with a title of 60 the group is 75, so the dot starts at 22.5 and the title at 37.5.
    const double contenido = std::min(8 + 7 + anchoDelTexto, marco.width() - 24);
    double x = marco.center().x() - contenido / 2;
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Qt::white);
    pintor.drawEllipse(QRectF(x, marco.center().y() - 4, 8, 8));
    x += 8 + 7;
    pintor.setFont(letra);
    pintor.setPen(Qt::white);
    const QRectF caja(x, 0, std::max(0.0, marco.right() - 12 - x), marco.height());
    pintor.drawText(caja, Qt::AlignLeft | Qt::AlignVCenter,
                    Elision::elidir(QFontMetricsF(letra), texto, Qt::ElideRight, caja.width() + 0.5));
}

Tocable::Tocable(QWidget* padre, QBoxLayout::Direction direccion)
    : Pulsable(padre), disposicion_(new QBoxLayout(direccion, this)), fondoActivo_(Fichas::control2()),
      fondoEncima_(Fichas::resalte())
{
    setPresion(Presion::apretable);
    // The layout belongs to the widget and starts without margins, so the content reaches the
    // edges unless margins are set.
    disposicion_->setContentsMargins(0, 0, 0, 0);
}

void Tocable::setRadio(double radio)
{
    radio_ = radio;
    update();
}

void Tocable::setActivo(bool activo)
{
    if (activo == activo_)
        return;
    activo_ = activo;
    update();
}

void Tocable::setFondos(const ColorDinamico& activo, const ColorDinamico& encima)
{
    fondoActivo_ = activo;
    fondoEncima_ = encima;
    update();
}

void Tocable::setFondoEnReposo(std::optional<ColorDinamico> fondo)
{
    // Without a value, nothing is painted behind the content at rest.
    fondoEnReposo_ = std::move(fondo);
    update();
}

void Tocable::setBordeActivo(std::optional<ColorDinamico> borde)
{
    bordeActivo_ = std::move(borde);
    update();
}

void Tocable::pintar(QPainter& pintor)
{
    // One background at most is painted: active wins over hover, and hover over rest, so an active
    // item does not change under the pointer.
    if (activo_)
        Dibujo::caja(pintor, QRectF(rect()), radio_, fondoActivo_.actual());
    else if (encima())
        Dibujo::caja(pintor, QRectF(rect()), radio_, fondoEncima_.actual());
    else if (fondoEnReposo_)
        Dibujo::caja(pintor, QRectF(rect()), radio_, fondoEnReposo_->actual());
    if (activo_ && bordeActivo_) {
        pintor.save();
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(QPen(bordeActivo_->actual(), 1));
        pintor.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, so the line of 1 lies wholly inside the widget instead of
        // being cut at its edge.
        pintor.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radio_, radio_);
        pintor.restore();
    }
}
