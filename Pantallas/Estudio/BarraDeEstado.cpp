/*
 * Works in two stages. colocar reads the model, measures the texts and stores the microphone's
 * state, the fixed width, the density and the one click zone; paintEvent then draws by those
 * stored values, fetching only light things such as texts and the level. Signals from the model
 * pass through alCambiarElModelo, which drops those that change nothing visible, while theme
 * changes go straight to recolocar. The sound level has a shorter path that repaints just the
 * microphone cell.
 */
#include "Pantallas/Estudio/BarraDeEstado.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/PantallaDeToma.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Estudio/Regiones.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Contraste.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr double alto = 28;

QFont fRotulo() { return Dibujo::fuente(10.5, QFont::Medium); }
QFont fValor() { return Dibujo::fuente(12, QFont::Medium); }
QFont fReferencia() { return Dibujo::fuente(10.5); }
QFont fFijo() { return Dibujo::fuente(10.5, QFont::Medium); }

// Gives the untranslated name; callers pass it through Idioma::traducir before measuring or
// drawing it, so that both use the same text.
QString nombreDeVista(Vista v)
{
    switch (v) {
    case Vista::recinto: return QStringLiteral("Recinto");
    case Vista::medicion: return QStringLiteral("Medición");
    case Vista::analisis: return QStringLiteral("Análisis");
    case Vista::diseno: return QStringLiteral("Diseño");
    case Vista::salidas: return QStringLiteral("Salidas");
    }
    return {};
}

QColor colorDelPunto(const EstadoDelMicrofono& m)
{
    switch (m.caso) {
    case EstadoDelMicrofono::conectado: return Fichas::verde().actual();
    case EstadoDelMicrofono::soloIntegrado: return Fichas::ambar().actual();
    case EstadoDelMicrofono::desconectado: return Fichas::rojo().actual();
    case EstadoDelMicrofono::ninguno: return Fichas::texto3().actual();
    }
    return {};
}

// A text colour of the bar made to read on the bar's own surface, plain or hovered; the
// tokens are set for the lighter panels.
QColor legibleEnLaBarra(const QColor& color)
{
    const QColor marco = Fichas::marco().actual();
    return Contraste::legible(color, {marco, Contraste::sobre(Fichas::tinta(0.05).actual(), marco)});
}

} // namespace

BarraDeEstado::BarraDeEstado(EstudioFacade& modelo, QWidget* padre) : Tablero(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("BarraDeEstado"));
    setFixedHeight(int(alto));
    // It fills all of itself: the meter's repaint paints nothing of the window under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Readings derive from most of the model; any of its topic signals may change them. The
    // bar lays itself out then (and on a resize, a theme or the pointer), never in a paint:
    // reading the microphone may ask the sound server.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::vistaCambio,
                       &EstudioFacade::pesoDelArchivoCambio, &EstudioFacade::trazoCambio,
                       &EstudioFacade::entradasConectadasCambio, &EstudioFacade::falloDelMicrofonoCambio,
                       &EstudioFacade::pantallaDeTomaCambio, &EstudioFacade::versionActivaIDCambio,
                       &EstudioFacade::barridoAbiertoCambio})
        connect(&modelo, senal, this, &BarraDeEstado::alCambiarElModelo);
    // Starting or stopping to listen changes the microphone cell's width, because the meter takes
    // room only while listening. These two therefore go through the layout check, unlike the level
    // below.
    Tomador* t = &modelo.tomador();
    connect(t, &Tomador::escuchandoCambio, this, &BarraDeEstado::alCambiarElModelo);
    connect(t, &Tomador::entradaIDCambio, this, &BarraDeEstado::alCambiarElModelo);
    // The level only moves the meter's bars: nothing to lay out again (the cell is where it
    // was last laid out), and nothing to paint while the bars stay as they are or while the
    // take window, which carries the meters then, is up.
    connect(t, &Tomador::nivelCambio, this, [this] {
        if (Medicion::muestraVentanaDeToma(this->modelo.pantallaDeToma()) || barrasDelMedidor() == barrasPintadas_)
            return;
        // Recorded here because this path skips recolocar; otherwise every later level signal
        // would look like a change. While the take window is up the figure is left as it was, so
        // the next check after it closes finds the difference.
        barrasPintadas_ = barrasDelMedidor();
        // The aligned rectangle rounds outwards, so the cell's fractional edges are repainted too.
        update(ya(microfono).toAlignedRect());
    });
    connect(&Apariencia::compartida(), &Apariencia::versionCambiada, this, &BarraDeEstado::recolocar);
    connect(&Apariencia::compartida(), &Apariencia::aspectoCambiado, this, &BarraDeEstado::recolocar);
    // The first layout, so that a paint has a microphone state, a width and a zone to draw from
    // before any signal arrives.
    colocar();
}

// The bars light above -60, -46, -32 and -18, and above -12 they change colour. The count is
// doubled and the colour takes the lowest bit: a level of -40 lights two bars and gives 4, -15
// gives 8 and -10 gives 9. The thresholds must match those in paintEvent, or a visible change
// would go without a repaint.
int BarraDeEstado::barrasDelMedidor() const
{
    const Tomador& t = modelo.tomador();
    if (!t.escuchando())
        return -1;
    int encendidas = 0;
    for (int i = 0; i < 4; ++i)
        encendidas += t.nivel() > 14 * i - 60;
    return encendidas * 2 + (t.nivel() > -12);
}

// Lays out first, so the answer fits the present width and readings even if no signal has come
// yet.
BarraDeEstado::Forma BarraDeEstado::forma()
{
    colocar();
    return forma_;
}

void BarraDeEstado::recolocar()
{
    colocar();
    updateGeometry();
    barrasPintadas_ = barrasDelMedidor();
    update();
}

// Gathers what a layout depends on. Anything new that alters the bar's texts or widths belongs in
// here too, or alCambiarElModelo would take its change for none.
BarraDeEstado::Mostrado BarraDeEstado::mostrado() const
{
    return {modelo.lecturas(), modelo.microfono(), nombreDeVista(modelo.vista()), modelo.pesoDelArchivo(), width()};
}

void BarraDeEstado::alCambiarElModelo()
{
    // The background noise's beat signals five times a second and seldom changes what the
    // bar lays out from.
    if (mostrado() == mostrado_ && barrasDelMedidor() == barrasPintadas_)
        return;
    recolocar();
}

void BarraDeEstado::resizeEvent(QResizeEvent* e)
{
    Tablero::resizeEvent(e);
    colocar();
}

// Tries the densities from widest to narrowest, measuring with a null painter. In a bar of 800
// with 312 fixed, 488 are left: a full row of 520 does not fit, one of 470 without references
// does. The narrowest is returned unmeasured, since nothing shorter exists; paintEvent clips it if
// it is still too wide. anchoFijo relies on mic_, which must be current by now.
BarraDeEstado::Forma BarraDeEstado::forma(const std::vector<Lectura>& lecturas) const
{
    const double libre = width() - anchoFijo();
    if (pintarLecturas(nullptr, lecturas, Forma::completa, alto) <= libre)
        return Forma::completa;
    if (pintarLecturas(nullptr, lecturas, Forma::sinReferencia, alto) <= libre)
        return Forma::sinReferencia;
    return Forma::soloCifra;
}

// Measures the row, and draws it too when given a painter.
double BarraDeEstado::pintarLecturas(QPainter* p, const std::vector<Lectura>& lecturas, Forma forma, double h) const
{
    // The same code measures and draws, so the chosen density and the painted row cannot drift
    // apart. Each advance of x must therefore happen with or without a painter.
    double x = 0;
    for (size_t i = 0; i < lecturas.size(); ++i) {
        const Lectura& l = lecturas[i];
        x += 12;
        const auto texto = [&](const QFont& f, const QString& t, const QColor& c) {
            const QString tr = Idioma::traducir(t);
            const double w = Pintura::ancho(f, tr);
            if (p) {
                p->setFont(f);
                p->setPen(c);
                p->drawText(QRectF(x, 0, w + 1, h), Qt::AlignVCenter | Qt::AlignLeft, tr);
            }
            x += w + 6;
        };
        if (forma != Forma::soloCifra)
            texto(fRotulo(), l.rotulo, legibleEnLaBarra(Fichas::texto3().actual()));
        texto(fValor(), l.valor, Fichas::texto().actual());
        if (forma == Forma::completa && !l.referencia.isEmpty())
            texto(fReferencia(), l.referencia, legibleEnLaBarra(Fichas::texto3().actual()));
        switch (l.estado.tipo) {
        case Lectura::Estado::Tipo::bien:
        case Lectura::Estado::Tipo::aviso:
        case Lectura::Estado::Tipo::acento: {
            const QColor tono = l.estado.tipo == Lectura::Estado::Tipo::bien    ? QColor(Fichas::verde().actual())
                                : l.estado.tipo == Lectura::Estado::Tipo::aviso ? QColor(Fichas::ambar().actual())
                                                                                : QColor(Fichas::acentoTexto().actual());
            // With a painter the stamp's own returned width moves x, without one the measured
            // width does; the two have to agree for the row to fit as planned.
            x += p ? Pintura::estampa(*p, QPointF(x, h / 2), l.estado.texto, tono) : Pintura::anchoDeEstampa(l.estado.texto);
            x += 6;
            break;
        }
        case Lectura::Estado::Tipo::progreso:
            if (p) {
                // A progress that is not finite counts as 0 and the rest is held between 0 and 1,
                // so the fill never leaves its 48-pixel track: 0.25 fills 12 pixels.
                const double f = std::clamp(std::isfinite(l.estado.avance) ? l.estado.avance : 0.0, 0.0, 1.0);
                p->setPen(Qt::NoPen);
                p->setBrush(Fichas::control2().actual());
                const QRectF barra(x, h / 2 + 2, 48, 3);
                p->drawRoundedRect(barra, 1.5, 1.5);
                if (f > 0) {
                    p->setBrush(Dibujo::acento());
                    p->drawRoundedRect(QRectF(x, barra.top(), 48 * f, 3), 1.5, 1.5);
                }
            }
            // Outside the painter check, so the track takes up its room when measuring as well.
            x += 48 + 6;
            break;
        case Lectura::Estado::Tipo::ninguno:
            break;
        }
        // Each piece has already left a gap of 6, so 6 more make the right margin 12, like the
        // left. A lone value 30 wide takes 12 + 30 + 6 + 6 = 54.
        x += 12 - 6;
        // The divider falls on the last pixel of a reading's own width and is left out after the
        // last one, where the fixed cells draw theirs.
        if (p && i + 1 < lecturas.size())
            p->fillRect(QRectF(x - 1, 0, 1, h), Fichas::filete().actual());
    }
    return x;
}

// Asks the model afresh instead of using mic_, so the text can be newer than the last layout.
QString BarraDeEstado::textoDelMicrofono() const { return texto(modelo.microfono()); }

QString BarraDeEstado::texto(const EstadoDelMicrofono& m)
{
    switch (m.caso) {
    case EstadoDelMicrofono::conectado:
    case EstadoDelMicrofono::soloIntegrado: return m.nombre;
    case EstadoDelMicrofono::desconectado: return Idioma::traducir(QStringLiteral("Desconectado"));
    case EstadoDelMicrofono::ninguno: return Idioma::traducir(QStringLiteral("Sin micrófono"));
    }
    return {};
}

QString BarraDeEstado::ayudaDelMicrofono() const
{
    return modelo.microfono().detalle() + Idioma::traducir(QStringLiteral(" Clic para elegir otro."));
}

// Adds up margin, icon, gap, meter, name, gap, arrow and margin. A name 80 wide gives 136, or
// 156.5 while listening, as the meter adds 20.5. Names stop at 150, the limit paintEvent shortens
// them to. The arrow's 9 pixels are counted even though it shows only under the pointer, so
// hovering moves nothing.
double BarraDeEstado::anchoDelMicrofono() const
{
    const double texto = std::min(150.0, Pintura::ancho(fFijo(), BarraDeEstado::texto(mic_)));
    const double medidor = modelo.tomador().escuchando() ? 4 * 2.5 + 3 * 1.5 + 6 : 0;
    return 12 + 11 + 6 + medidor + texto + 6 + 9 + 12;
}

// Microphone, view and size cells, plus 1 for the line before them. With 136 for the microphone, a
// view name 50 wide (74) and a size text 60 wide (101), the sum is 312. The paddings repeat those
// in paintEvent and must change together with them.
double BarraDeEstado::anchoFijo() const
{
    const double vista = 12 + Pintura::ancho(Dibujo::fuente(10.5, QFont::DemiBold), Idioma::traducir(nombreDeVista(modelo.vista()))) + 12;
    const double peso = 12 + 11 + 6 + Pintura::ancho(fFijo(), modelo.pesoDelArchivo()) + 12;
    return anchoDelMicrofono() + vista + peso + 1;
}

void BarraDeEstado::colocar()
{
    // Order matters: anchoFijo measures the name in mic_, and the density depends on the fixed
    // width.
    mic_ = modelo.microfono();
    fijo_ = anchoFijo();
    forma_ = forma(modelo.lecturas());
    zonas_.clear();
    // Each figure as drawn, then the microphone, the view and the package size.
    QStringList lecturas;
    for (const Lectura& l : modelo.lecturas()) {
        QStringList partes;
        for (const QString& parte : {l.rotulo, l.valor, l.referencia, l.estado.texto})
            if (!parte.isEmpty())
                partes << Idioma::traducir(parte);
        lecturas << partes.join(QLatin1Char(' '));
    }
    lecturas << texto(mic_) << Idioma::traducir(nombreDeVista(modelo.vista())) << modelo.pesoDelArchivo();
    Accesible::ponerLecturas(this, lecturas);
    // Taken at every layout, so later signals are compared with what the bar now shows, whatever
    // caused the layout.
    mostrado_ = mostrado();
    // One pixel past the divider, the same place where paintEvent starts the microphone cell.
    const double x = width() - fijo_ + 1;
    zonas_.push_back({microfono, QRectF(x, 0, anchoDelMicrofono(), alto),
                      mic_.detalle() + Idioma::traducir(QStringLiteral(" Clic para elegir otro.")), true,
                      Idioma::traducir(QStringLiteral("Micrófono")), true, true, 0});
}

QMenu* BarraDeEstado::menuDelMicrofono(QWidget* padre)
{
    auto* menu = new QMenu(padre);
    const auto enUso = modelo.entradaEnUso();
    const auto entradas = modelo.entradasConectadas();
    if (entradas.empty()) {
        // A disabled entry tells why the list is empty; the audio settings below stay reachable.
        menu->addAction(Idioma::traducir(QStringLiteral("No hay micrófonos conectados")))->setEnabled(false);
    }
    for (const Dispositivo& d : entradas) {
        // The device's name is its own; its transport ("USB", "otro") is the program's word.
        QAction* a = menu->addAction(Idioma::hecho(d.nombre + QStringLiteral(" · ") + Idioma::traducir(d.transporte)));
        a->setCheckable(true);
        // With no input in use, nothing is ticked.
        a->setChecked(enUso && *enUso == d.id);
        // Any toggle, on or off, chooses that input; the model decides what it shows.
        connect(a, &QAction::triggered, this, [this, d] { modelo.elegirEntrada(d); });
    }
    menu->addSeparator();
    // Does nothing while no hook for opening the settings has been set.
    menu->addAction(Idioma::traducir(QStringLiteral("Ajustes de audio…")), this, [] {
        if (const auto& abrir = Regiones::ganchos().abrirAjustes)
            abrir(QStringLiteral("audio"));
    });
    return menu;
}

void BarraDeEstado::clic(int id, QMouseEvent*)
{
    if (id != microfono)
        return;
    QMenu* menu = menuDelMicrofono(this);
    // popup returns at once, so the menu has to outlive this method. It deletes itself on closing;
    // otherwise each click would leave one more menu behind as a child of the bar.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(zona(microfono).topLeft().toPoint()));
}

// Painted as last laid out (on a followed signal, a resize or the pointer): a paint
// measures nothing and asks no device. A cell the repaint does not reach is not drawn: the
// meter's bars repaint their cell alone, and the readings' texts cost more than the bars.
void BarraDeEstado::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::marco().actual());
    const auto alcanza = [e](double x0, double x1) { return e->rect().intersects(QRectF(x0, 0, x1 - x0, alto).toAlignedRect()); };

    const double fijo = fijo_;
    if (alcanza(0, width() - fijo)) {
        p.save();
        // The narrowest density may still be too wide; the clip keeps it from running under the
        // fixed cells.
        p.setClipRect(QRectF(0, 0, width() - fijo, alto));
        pintarLecturas(&p, modelo.lecturas(), forma_, alto);
        p.restore();
    }

    double x = width() - fijo;
    p.fillRect(QRectF(x, 0, 1, alto), Fichas::filete().actual());
    x += 1;
    // Microphone cell.
    const EstadoDelMicrofono& m = mic_;
    const bool sobre = encima_ == microfono;
    const double wm = ya(microfono).width();
    pintarResalte(p, microfono, QRectF(x, 0, wm, alto), 0);
    double cx = x + 12;
    const QColor icono = sobre ? Fichas::texto().actual()
                         : m.caso == EstadoDelMicrofono::ninguno ? Fichas::texto3().actual()
                                                                 : Fichas::texto2().actual();
    Pintura::icono(p, Icono::mic, QPointF(cx + 5.5, alto / 2), 11, icono);
    // Places the dot on the icon's lower right corner. The outline in the bar's own colour cuts a
    // thin ring between the two.
    const QPointF punto(cx + 11 - 3 + 2, alto / 2 + 5.5 - 3 + 1);
    p.setPen(QPen(Fichas::marco().actual(), 1.5));
    p.setBrush(colorDelPunto(m));
    p.drawEllipse(punto, 3.75, 3.75);
    cx += 11 + 6;
    if (modelo.tomador().escuchando()) {
        const double nivel = modelo.tomador().nivel();
        const bool claro = Apariencia::compartida().aspecto() == Aspecto::claro;
        for (int i = 0; i < 4; ++i) {
            // The bars are 4, 6, 8 and 10 high and share a bottom edge at y = 19. Their step of 4
            // is the 2.5 width plus the 1.5 gap counted in anchoDelMicrofono.
            const double h = 4 + 2 * i;
            const bool encendida = nivel > 14 * i - 60;
            // Above -12 all the bars turn amber together, not just the tallest. Unlit ones are a
            // faint black or white, depending on the theme.
            const QColor c = !encendida ? (claro ? QColor(0, 0, 0, 38) : QColor(255, 255, 255, 38))
                             : nivel > -12 ? QColor(Fichas::ambar().actual())
                                           : QColor(Fichas::verde().actual());
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(cx + i * 4, alto / 2 + 5 - h, 2.5, h), 1, 1);
        }
        cx += 4 * 2.5 + 3 * 1.5 + 6;
    }
    p.setFont(fFijo());
    p.setPen(legibleEnLaBarra(sobre ? Fichas::texto2().actual() : Fichas::texto3().actual()));
    // A long name is shortened in the middle, so its beginning and end stay readable.
    const QString tm = Pintura::recortar(fFijo(), texto(m), 150, Qt::ElideMiddle);
    p.drawText(QRectF(cx, 0, 151, alto), Qt::AlignVCenter | Qt::AlignLeft, tm);
    cx += std::min(150.0, Pintura::ancho(fFijo(), texto(m))) + 6;
    if (sobre)
        Pintura::icono(p, Icono::chev, QPointF(cx + 4.5, alto / 2), 9, Fichas::texto3().actual());
    // Advances by the laid-out cell's width rather than by cx, so the next cells start where the
    // click zone ends.
    x += wm;
    p.fillRect(QRectF(x - 1, 0, 1, alto), Fichas::filete().actual());
    // View name, then the package size.
    if (alcanza(x, width())) {
        const QFont fv = Dibujo::fuente(10.5, QFont::DemiBold);
        const QString vista = Idioma::traducir(nombreDeVista(modelo.vista()));
        p.setFont(fv);
        p.setPen(legibleEnLaBarra(Fichas::acentoTexto().actual()));
        const double wv = Pintura::ancho(fv, vista);
        p.drawText(QRectF(x + 12, 0, wv + 1, alto), Qt::AlignVCenter | Qt::AlignLeft, vista);
        x += 12 + wv + 12;
        p.fillRect(QRectF(x - 1, 0, 1, alto), Fichas::filete().actual());
        Pintura::icono(p, Icono::shield, QPointF(x + 12 + 5.5, alto / 2), 11, Fichas::texto3().actual());
        p.setFont(fFijo());
        p.setPen(legibleEnLaBarra(Fichas::texto3().actual()));
        p.drawText(QRectF(x + 12 + 11 + 6, 0, width() - x, alto), Qt::AlignVCenter | Qt::AlignLeft,
                   modelo.pesoDelArchivo());
    }
    // Drawn last, so the cells' backgrounds and dividers do not cover the top line.
    Pintura::filete(p, rect(), Qt::TopEdge, Fichas::filete2().actual());
}
