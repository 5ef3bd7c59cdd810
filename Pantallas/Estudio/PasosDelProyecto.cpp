/*
 * Shows the steps of a job twice, as a foldable, scrolling list and as a narrow strip of badges,
 * and turns clicks and keys on them into calls on the model. Painting drives both: the paint first
 * runs `colocar`, which reads the steps from the model and sets the zones, and then draws from
 * that result. The list also lays real button widgets over the rows that show an action. Its
 * scroll offset is shared by layout, paint, wheel and focus, and changing it ends in a new layout.
 * Signals of the model ask for a new size and a repaint.
 */
#include "Pantallas/Estudio/PasosDelProyecto.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Boton.h"

#include <QScopedValueRollback>
#include "SistemaDeDiseno/Componentes/FundidoDeResaltado.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/VistaDesplazada.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace {

// 207: the hinted width of 263, less the 42 where the text starts and the 14 kept free at the
// right.
constexpr double anchoTexto = 264 - 1 - 42 - 14;

QColor colorDeEstado(const EstadoDePaso& e)
{
    switch (e.caso) {
    case EstadoDePaso::Caso::hecho: return Fichas::verde().actual();
    case EstadoDePaso::Caso::aviso: return Fichas::ambar().actual();
    // A step in progress and one still missing share the muted colour; only the badge tells them
    // apart.
    default: return Fichas::texto3().actual();
    }
}

// A step that ended with a warning counts as done too, so it adds to the header's count.
bool hecho(const EstadoDePaso& e) { return e.caso == EstadoDePaso::Caso::hecho || e.caso == EstadoDePaso::Caso::aviso; }

QString numero(int n) { return QString::number(n); }

template <class S>
void seguirPasos(S* superficie, EstudioFacade& m)
{
    // The braced list needs all its signals to have one and the same pointer type. The surface is
    // the connection's context, so the connections end with it.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::vistaCambio,
                       &EstudioFacade::pasoActualCambio, &EstudioFacade::pasosPlegadosCambio,
                       &EstudioFacade::tomaEnCursoCambio, &EstudioFacade::midiendoProCambio})
        QObject::connect(&m, senal, superficie, [superficie] {
            // The height follows the rows, so the layout has to ask for the size hint again; a
            // repaint alone would keep the old height.
            superficie->updateGeometry();
            superficie->update();
        });
    // The steps read which screen the take is on, never its progress: the noise's beat
    // moves nothing here.
    QObject::connect(&m, &EstudioFacade::pantallaDeTomaCambio, superficie,
                     [superficie, &m, caso = std::optional<PantallaDeToma::Caso>()]() mutable {
                         const auto& t = m.pantallaDeToma();
                         const auto ahora = t ? std::optional(t->caso) : std::nullopt;
                         // Only a repeat of the noise screen is dropped. Entering it, leaving it
                         // or a repeat of another screen still refreshes.
                         if (ahora == caso && ahora == PantallaDeToma::Caso::ruido)
                             return;
                         caso = ahora;
                         superficie->updateGeometry();
                         superficie->update();
                     });
}

// A row's button while something is measured: off, and its tooltip says why.
void ponerOcupado(Boton& boton, bool ocupado)
{
    // Called for a button both from the signals and from the layout inside the paint, so the
    // tooltip is touched only when its text differs.
    boton.setActivo(!ocupado);
    const QString ayuda = ocupado ? Idioma::traducir(QStringLiteral("Espera a que termine lo que se está midiendo")) : QString();
    if (boton.toolTip() != ayuda)
        TextoPlano::ponerAyuda(boton, ayuda);
}

// The action under a row: a `Boton` of size s, accent when it is the primary action.
CaraDeBoton caraDeAccion(const EstudioFacade::AccionDePaso& accion, bool encima)
{
    return {accion.titulo, {}, accion.primaria ? Boton::Estilo::acento : Boton::Estilo::normal, Boton::Talla::s, encima};
}

} // namespace

void pintarMarcaDePaso(QPainter& p, QPointF c, int n, const EstadoDePaso& estado, double lado)
{
    // Pen, brush, font and render hint change below; the caller gets its own back at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(c.x() - lado / 2, c.y() - lado / 2, lado, lado);
    switch (estado.caso) {
    case EstadoDePaso::Caso::hecho:
        p.setPen(Qt::NoPen);
        p.setBrush(Fichas::verde().actual());
        p.drawEllipse(caja);
        Pintura::icono(p, Icono::check, c, lado * 0.56, Qt::white);
        break;
    case EstadoDePaso::Caso::aviso:
        p.setPen(Qt::NoPen);
        p.setBrush(Fichas::ambar().actual());
        p.drawEllipse(caja);
        p.setFont(Dibujo::fuente(lado * 0.56, QFont::Black));
        // Cut out in the surface's colour: white on the dark amber of the light theme, near
        // black on the bright amber of the dark one.
        p.setPen(Fichas::panel().actual());
        p.drawText(caja, Qt::AlignCenter, QStringLiteral("!"));
        break;
    case EstadoDePaso::Caso::curso: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Fichas::control2().actual(), 2));
        p.drawEllipse(caja);
        // Kept between 0.08 and 1, so a step that has just begun still shows a bit of arc: an
        // `avance` of 0 draws 8 % of the ring and 1.3 draws it whole.
        const double f = std::max(std::min(estado.avance, 1.0), 0.08);
        p.setPen(QPen(Dibujo::acento(), 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, from three o'clock and anticlockwise. This one
        // starts at the top and the minus sign turns it clockwise: at 0.25 the span is -1440, a
        // quarter turn.
        p.drawArc(caja, 90 * 16, int(-360 * 16 * f));
        p.setFont(Dibujo::fuente(lado * 0.5, QFont::DemiBold));
        p.setPen(Fichas::acentoTexto().actual());
        p.drawText(caja, Qt::AlignCenter, numero(n));
        break;
    }
    case EstadoDePaso::Caso::falta: {
        QPen pluma(Fichas::texto3().actual(), 1.4);
        // Dash lengths are given in pen widths; dividing by 1.4 makes them 2.5 drawn and 2 left
        // open.
        pluma.setDashPattern({2.5 / 1.4, 2 / 1.4});
        p.setPen(pluma);
        p.setBrush(Qt::NoBrush);
        // Pulled in by half the pen's width, so the stroke stays within the badge's diameter.
        p.drawEllipse(caja.adjusted(0.7, 0.7, -0.7, -0.7));
        p.setFont(Dibujo::fuente(lado * 0.5, QFont::DemiBold));
        p.setPen(Fichas::texto3().actual());
        p.drawText(caja, Qt::AlignCenter, numero(n));
        break;
    }
    }
    p.restore();
}

PasosDelProyecto::PasosDelProyecto(EstudioFacade& modelo, QWidget* padre)
    : Tablero(padre), modelo(modelo), resalteDeCabeza_(new FundidoDeResaltado(this))
{
    setObjectName(QStringLiteral("PasosDelProyecto"));
    // The height is fixed to the size hint, so what changes the rows' height must also call
    // `updateGeometry`.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    seguirPasos(this, modelo);
    // A take that starts or ends turns the rows' buttons off or on as it does: changed in
    // this widget's paint, a button would ask the study window for one more frame.
    for (auto senal : {&EstudioFacade::tomaEnCursoCambio, &EstudioFacade::midiendoProCambio, &EstudioFacade::pantallaDeTomaCambio})
        connect(&modelo, senal, this, [this] {
            // The same test that `colocar` makes, so the next layout finds the buttons already in
            // the right state and changes nothing.
            const bool ocupado = this->modelo.midiendoAlgo();
            for (const auto& [fila, boton] : botones_)
                ponerOcupado(*boton, ocupado);
        });
}

// Measures the button a row will show, so that `filas` reserves the same height that `colocar`
// then gives it. Before the widget has a width, `anchoTexto` is used.
QSizeF PasosDelProyecto::tamanoDeAccion(const EstudioFacade::AccionDePaso& accion) const
{
    // Within the text's column: a longer title wraps and the row grows.
    return tamanoDeBoton(caraDeAccion(accion, false), width() > 0 ? width() - 42.0 - 14 : anchoTexto);
}

// The maximum counts the header and the rows together; `altoDeLasFilas` takes the header's 30 off
// it. Setting the same value again does nothing.
void PasosDelProyecto::ponerAltoMaximo(double alto)
{
    if (alto == altoMaximo_)
        return;
    altoMaximo_ = alto;
    refrescar();
}

// Stacks the rows in list coordinates, where 0 is the top of the first row, with neither the
// header nor the scroll offset. It changes no member, so the size hint can measure with it before
// any layout.
std::vector<PasosDelProyecto::Fila> PasosDelProyecto::filas(const std::vector<EstudioFacade::PasoConEstado>& pasos) const
{
    std::vector<Fila> r;
    const QFontMetricsF porqueM(Dibujo::fuente(11));
    double y = 0;
    for (const auto& pe : pasos) {
        Fila f;
        f.y = y;
        f.actual = modelo.esActual(pe.paso);
        const auto ayuda = modelo.ayudaDelPaso(pe.paso.vista, pe.estado);
        // 44 for the badge, the name and the state line; the paint places all three around its
        // middle.
        f.altoDeArriba = 5 + 34 + 5;
        if (f.actual && ayuda.porque) {
            f.porque = Idioma::traducir(*ayuda.porque);
            // The 10000 is only a height the wrapped text won't reach, so the box that comes back
            // has the text's real height.
            const QRectF caja = porqueM.boundingRect(QRectF(0, 0, anchoTexto, 10000), Qt::TextWordWrap, *f.porque);
            // One pixel above, and 1.5 more for each line after the first: three lines of 14 give
            // 1 + 42 + 3 = 46.
            f.altoDePorque = 1 + caja.height() + 1.5 * std::max(0.0, caja.height() / porqueM.lineSpacing() - 1);
        }
        // A primary action shows on whichever row has it, a secondary one only on the current row.
        if (ayuda.accion && (ayuda.accion->primaria || f.actual))
            f.accion = ayuda.accion;
        // An action adds its own height with 6 above and 6 below: a plain row is 44 high, and 80
        // with a button of 24.
        f.alto = f.altoDeArriba + f.altoDePorque + (f.accion ? 6 + tamanoDeAccion(*f.accion).height() + 6 : 0);
        y += f.alto;
        r.push_back(std::move(f));
    }
    return r;
}

// Measured from the model and not from `filas_`, which is empty before the first layout and while
// the list is folded. The 8 is free space under the last row.
double PasosDelProyecto::altoDeLaLista() const
{
    const auto fs = filas(modelo.pasos());
    return (fs.empty() ? 0 : fs.back().y + fs.back().alto + 8);
}

double PasosDelProyecto::altoDeLasFilas() const
{
    // The cap is the maximum less the header, but not under 60. A maximum of 300 leaves 270 for
    // the rows; one of 50 still leaves 60, so a long list then makes the widget 90 high, above its
    // maximum.
    const double tope = std::max(altoMaximo_ - 30, 60.0);
    return std::min(tope, altoDeLaLista());
}

QSize PasosDelProyecto::sizeHint() const
{
    // Rounded up, so a fraction of a pixel doesn't cut the last row. Folded, only the header's 30
    // remain.
    return QSize(263, int(std::ceil(30 + (modelo.pasosPlegados() ? 0 : altoDeLasFilas()))));
}

// Rebuilds zones, rows and buttons from the model. It runs on each paint, so it keeps the button
// widgets it can and leaves alone what is already right.
void PasosDelProyecto::colocar()
{
    // Restored on the early return of the folded list as well.
    const QScopedValueRollback enCurso(colocando_, true);
    zonas_.clear();
    pasos_ = modelo.pasos();
    const bool plegado = modelo.pasosPlegados();
    zonas_.push_back({cabeza, QRectF(0, 0, width(), 30),
                      Idioma::traducir(plegado ? QStringLiteral("Desplegar los pasos") : QStringLiteral("Plegar los pasos")),
                      true, Idioma::traducir(QStringLiteral("Pasos")), true, true, 0});
    filas_.clear();
    // All buttons start as unused. The loop takes back those whose row still shows its action, and
    // `retirar` disposes of the rest.
    std::map<int, Boton*> sinUsar = std::move(botones_);
    // A moved-from map is valid but its content is unspecified, so it is emptied before it is
    // filled again.
    botones_.clear();
    const auto retirar = [&sinUsar] {
        for (auto& [i, boton] : sinUsar) {
            boton->hide();
            // Destroyed later, from the event loop, so a button that is still handling an event of
            // its own isn't deleted under it.
            boton->deleteLater();
        }
    };
    // Folded, `filas_` stays empty, and that alone makes `teclaEnZona` and `mostrarFila` do
    // nothing.
    if (plegado) {
        VistaDesplazada::anunciar(*this, {}, {});
        retirar();
        return;
    }
    const auto& pasos = pasos_;
    filas_ = filas(pasos);
    const auto& fs = filas_;
    // Where the list's 0 falls in the widget. The paint computes the same value, so drawing and
    // zones agree: scrolled by 50, the row at 44 lies at 24, partly under the header.
    const double arriba = 30 - desplazamiento_;
    // First the window the rows are seen through, then the whole content at its scrolled place,
    // with the same 8 at the foot that `altoDeLaLista` counts.
    VistaDesplazada::anunciar(*this, QRectF(0, 30, width(), height() - 30),
                              QRectF(0, arriba, width(), fs.empty() ? 0 : fs.back().y + fs.back().alto + 8));
    const bool ocupado = modelo.midiendoAlgo();
    for (size_t i = 0; i < fs.size(); ++i) {
        const Fila& f = fs[i];
        const QRectF linea(0, arriba + f.y, width(), f.altoDeArriba);
        // A row scrolled out of sight keeps its key stop: Tab still reaches it, and scrolls it in.
        Zona fila{renglon(int(i)), linea.intersected(QRectF(0, 30, width(), height() - 30)),
                  Idioma::traducir(pasos[i].paso.nombre) + QStringLiteral(" · ") + pasos[i].estado.texto};
        fila.lugarDeLaParada = linea;
        zonas_.push_back(fila);
        if (linea.bottom() <= 30 || linea.top() >= height())
            continue;
        if (f.accion) {
            // On whole pixels, as the button widget lies.
            const QSizeF tamano = tamanoDeAccion(*f.accion);
            const double y = std::round(arriba + f.y + f.altoDeArriba + f.altoDePorque + 6);
            const QRectF donde(QPointF(42, y), tamano);
            // The row gets back the widget it had, which keeps its focus and its pressed state
            // through the layout.
            if (auto quedo = sinUsar.find(int(i)); quedo != sinUsar.end()) {
                botones_[int(i)] = quedo->second;
                sinUsar.erase(quedo);
            }
            Zona z{accion(int(i)), donde, {}, true};
            z.control = botonDeAccion(int(i), *f.accion, donde, ocupado);
            zonas_.push_back(z);
        }
    }
    // Has to follow the loop: only now is it known which buttons have no row in sight that uses
    // them.
    retirar();
}

Boton* PasosDelProyecto::botonDeAccion(int i, const EstudioFacade::AccionDePaso& a, const QRectF& donde, bool ocupado)
{
    // For a row without a button this adds a null entry, which is filled just below.
    Boton* boton = botones_[i];
    if (!boton) {
        boton = new Boton(a.titulo, Boton::Estilo::normal, Boton::Talla::s, this);
        boton->setObjectName(QStringLiteral("accion del paso"));
        // `eventFilter` reads the row back from here when the button gains the focus.
        boton->setProperty("fila", i);
        boton->installEventFilter(this);
        // Only the row is captured. `clic` asks the model for the action at the moment of the
        // press, so a button kept through a change of steps doesn't run an old one.
        connect(boton, &Pulsable::pulsado, this, [this, i] { clic(accion(i), nullptr); });
        botones_[i] = boton;
    }
    // Title, style and geometry are set only when they differ, because this runs inside the paint
    // and changing a child there would ask for another.
    if (boton->titulo() != a.titulo)
        boton->setTitulo(a.titulo);
    const Boton::Estilo estilo = a.primaria ? Boton::Estilo::acento : Boton::Estilo::normal;
    if (boton->estilo() != estilo)
        boton->setEstilo(estilo);
    ponerOcupado(*boton, ocupado);
    // Grows outwards to whole pixels, so a fractional width doesn't trim the button.
    const QRect r = donde.toAlignedRect();
    if (boton->geometry() != r)
        boton->setGeometry(r);
    // Scrolled under the header, it shows only below it.
    const QRect visible = r.intersected(QRect(0, 30, width(), height() - 30));
    if (visible.isEmpty()) {
        boton->hide();
    } else {
        // The mask is in the button's own coordinates: with its top at 20 and a height of 24, it
        // shows its pixel rows 10 to 23.
        if (visible != r)
            boton->setMask(QRegion(visible.translated(-r.topLeft())));
        else if (!boton->mask().isEmpty())
            boton->clearMask();
        boton->show();
    }
    return boton;
}

void PasosDelProyecto::clic(int id, QMouseEvent*)
{
    if (id == cabeza) {
        modelo.ponerPasosPlegados(!modelo.pasosPlegados());
        return;
    }
    // Read again from the model, so an id left from an earlier layout is checked against the steps
    // there are now.
    const auto pasos = modelo.pasos();
    // 2003 is the action of row 3 and 1003 the row itself. A stray id under 1000 comes out
    // negative and is refused.
    const int i = id >= 2000 ? id - 2000 : id - 1000;
    if (i < 0 || i >= int(pasos.size()))
        return;
    if (id >= 2000) {
        // The button is off at such times as well; this holds the rule for whatever way the call
        // comes.
        if (modelo.midiendoAlgo())
            return;
        if (const auto a = modelo.ayudaDelPaso(pasos[size_t(i)].paso.vista, pasos[size_t(i)].estado).accion)
            modelo.hacer(*a);
        return;
    }
    modelo.irAlPaso(pasos[size_t(i)].paso);
}

bool PasosDelProyecto::teclaEnZona(int id, QKeyEvent* e)
{
    const int i = id - renglon(0);
    const int n = int(filas_.size());
    // Only plain keys on a row are handled. On the header, on an action or with a modifier, false
    // says that the key was not used.
    if (id < renglon(0) || id >= accion(0) || i >= n || e->modifiers() != Qt::NoModifier)
        return false;
    int hacia = i;
    switch (e->key()) {
    // The ends don't wrap: Up on the first row stays there, and the key still counts as used.
    case Qt::Key_Up: hacia = std::max(0, i - 1); break;
    case Qt::Key_Down: hacia = std::min(n - 1, i + 1); break;
    case Qt::Key_Home: hacia = 0; break;
    case Qt::Key_End: hacia = n - 1; break;
    default: return false;
    }
    // As Tab brings it: the row shows its ring.
    if (TeclaDeZona* t = teclaDe(renglon(hacia)))
        t->setFocus(Qt::TabFocusReason);
    return true;
}

void PasosDelProyecto::zonaEnfocada(int id)
{
    // The header doesn't scroll, and action buttons report their focus through `eventFilter`.
    if (id >= renglon(0) && id < accion(0))
        mostrarFila(id - renglon(0));
}

bool PasosDelProyecto::eventFilter(QObject* objeto, QEvent* e)
{
    // Only watches: the event goes on to the base class, so the button still gets its focus.
    if (e->type() == QEvent::FocusIn)
        if (const QVariant fila = objeto->property("fila"); fila.isValid())
            mostrarFila(fila.toInt());
    return Tablero::eventFilter(objeto, e);
}

void PasosDelProyecto::mostrarFila(int i)
{
    if (i < 0 || i >= int(filas_.size()))
        return;
    const Fila& f = filas_[size_t(i)];
    const double alto = height() - 30;
    double d = desplazamiento_;
    // Scrolls no further than needed. In an area of 200 at offset 0, a row at 190 and 80 high
    // moves it to 70, which brings its foot in. A row taller than the area shows from its top.
    if (f.y < d)
        d = f.y;
    else if (f.y + f.alto > d + alto)
        d = std::min(f.y, f.y + f.alto - alto);
    d = std::clamp(d, 0.0, std::max(0.0, altoDeLaLista() - altoDeLasFilas()));
    if (d == desplazamiento_)
        return;
    desplazamiento_ = d;
    // In the middle of a layout the refresh is queued, since a nested one would rebuild the zones
    // and buttons being walked through.
    if (colocando_)
        QMetaObject::invokeMethod(this, &PasosDelProyecto::refrescar, Qt::QueuedConnection);
    else
        refrescar();
}

void PasosDelProyecto::wheelEvent(QWheelEvent* e)
{
    const double sobra = altoDeLaLista() - altoDeLasFilas();
    if (sobra <= 0)
        return;
    // A usual wheel notch is 120 units, so it moves 30. Turning up gives a positive delta and
    // lowers the offset.
    desplazamiento_ = std::clamp(desplazamiento_ - e->angleDelta().y() / 4.0, 0.0, sobra);
    update();
}

void PasosDelProyecto::mouseMoveEvent(QMouseEvent* e)
{
    Tablero::mouseMoveEvent(e);
    // Read after the base class has handled the move, so `encima_` speaks of this position and not
    // the last one.
    resalteDeCabeza_->ponerEncima(encima_ == cabeza);
}

void PasosDelProyecto::leaveEvent(QEvent* e)
{
    Tablero::leaveEvent(e);
    resalteDeCabeza_->ponerEncima(false);
}

void PasosDelProyecto::paintEvent(QPaintEvent*)
{
    // Must come first: `pasos_` and `filas_` then belong to this same pass, and one index serves
    // both.
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::hondo().actual());
    const auto& pasos = pasos_;
    const bool plegado = modelo.pasosPlegados();
    int hechos = 0;
    for (const auto& pe : pasos)
        hechos += hecho(pe.estado);

    // Header: chevron, "PASOS", the folded badges and the count.
    Dibujo::pintarResaltado(p, QRectF(0, 0, width(), 30), 0, resalteDeCabeza_->fase(),
                            apretada_ == cabeza && encima_ == cabeza);
    Pintura::icono(p, Icono::chev, QPointF(10 + 5, 15), 10, Fichas::texto2().actual(), plegado ? -90 : 0);
    Pintura::versalitas(p, QRectF(10 + 10 + 7, 0, 80, 30), QStringLiteral("Pasos"), 10, Fichas::texto().actual(), 0.12);
    // With two steps done and one with a warning out of five, this reads "3 de 5".
    const QString cuenta = QString::number(hechos) + Idioma::traducir(QStringLiteral(" de ")) + QString::number(pasos.size());
    const QFont fc = Dibujo::fuente(10, QFont::DemiBold);
    const double wc = Pintura::ancho(fc, cuenta);
    p.setFont(fc);
    p.setPen(Fichas::acentoTexto().actual());
    p.drawText(QRectF(width() - 10 - wc, 0, wc + 1, 30), Qt::AlignVCenter | Qt::AlignRight, cuenta);
    if (plegado) {
        // Badges of 13 with gaps of 3, the last gap given back, end 7 before the count: five of
        // them take 5 * 16 - 3 = 77.
        double x = width() - 10 - wc - 7 - (13 + 3) * double(pasos.size()) + 3;
        for (size_t i = 0; i < pasos.size(); ++i, x += 16)
            pintarMarcaDePaso(p, QPointF(x + 6.5, 15), int(i) + 1, pasos[i].estado, 13);
    }

    if (!plegado) {
        p.save();
        // Keeps a half-scrolled row from being drawn over the header.
        p.setClipRect(QRectF(0, 30, width(), height() - 30));
        const auto& fs = filas_;
        const double arriba = 30 - desplazamiento_;
        for (size_t i = 0; i < fs.size(); ++i) {
            const Fila& f = fs[i];
            const QRectF fila(0, arriba + f.y, width(), f.alto);
            if (fila.bottom() < 30 || fila.top() > height())
                continue;
            const auto& pe = pasos[i];
            const bool sobre = encima_ == renglon(int(i));
            if (f.actual) {
                p.fillRect(fila, Dibujo::acento(0.16));
                p.fillRect(QRectF(0, fila.top(), 2, fila.height()), Dibujo::acento());
            } else if (const double fase = resalte(renglon(int(i))); fase > 0) {
                // Only the upper part lights up, because that is what the row's zone covers; the
                // action below has a button of its own.
                p.fillRect(QRectF(0, fila.top(), width(), f.altoDeArriba), Dibujo::conOpacidad(Fichas::resalte().actual(), fase));
            }
            const double cy = fila.top() + f.altoDeArriba / 2;
            pintarMarcaDePaso(p, QPointF(14 + 9, cy), int(i) + 1, pe.estado, 18);
            p.setFont(Dibujo::fuente(12.5, QFont::DemiBold));
            p.setPen(f.actual || sobre ? Fichas::texto().actual() : Fichas::texto2().actual());
            p.drawText(QRectF(42, cy - 17, width() - 42 - 14, 17), Qt::AlignBottom | Qt::AlignLeft,
                       Idioma::traducir(pe.paso.nombre));
            const QFont fe = Dibujo::fuente(10.5, QFont::Medium);
            p.setFont(fe);
            p.setPen(colorDeEstado(pe.estado));
            p.drawText(QRectF(42, cy + 1, width() - 42 - 14, 15), Qt::AlignTop | Qt::AlignLeft,
                       Pintura::recortar(fe, pe.estado.texto, width() - 42 - 14));
            if (f.porque) {
                p.setFont(Dibujo::fuente(11));
                p.setPen(Fichas::texto2().actual());
                // The width and font used to measure it in `filas`, so it breaks into the same
                // lines and fits the height reserved.
                p.drawText(QRectF(42, fila.top() + f.altoDeArriba + 1, anchoTexto, f.altoDePorque), Qt::TextWordWrap, *f.porque);
            }
        }
        p.restore();
    }
    Pintura::filete(p, rect(), Qt::TopEdge, Fichas::filete2().actual());
}

// ---- PasosCompactos ----

PasosCompactos::PasosCompactos(EstudioFacade& modelo, QWidget* padre) : Tablero(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("PasosCompactos"));
    seguirPasos(this, modelo);
}

QSize PasosCompactos::sizeHint() const
{
    const int n = int(modelo.pasos().size());
    // 6 above and below, 32 for each badge and 4 between them: five steps give 188. Without steps
    // the formula would give 8, less than the margins, hence the separate case.
    return QSize(41, n == 0 ? 12 : 12 + n * 32 + (n - 1) * 4);
}

void PasosCompactos::colocar()
{
    zonas_.clear();
    const auto pasos = modelo.pasos();
    double y = 6;
    for (size_t i = 0; i < pasos.size(); ++i) {
        // The zone id is the step's index with nothing added, which `clic` and the paint rely on.
        // A strip wider than 41 keeps the badges centred.
        zonas_.push_back({int(i), QRectF((width() - 41) / 2.0, y, 41, 32),
                          QString::number(i + 1) + QStringLiteral(" · ") + Idioma::traducir(pasos[i].paso.nombre) +
                              QStringLiteral(" · ") + pasos[i].estado.texto});
        y += 32 + 4;
    }
}

void PasosCompactos::clic(int id, QMouseEvent*)
{
    const auto pasos = modelo.pasos();
    if (id >= 0 && id < int(pasos.size()))
        modelo.irAlPaso(pasos[size_t(id)].paso);
}

void PasosCompactos::paintEvent(QPaintEvent*)
{
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto pasos = modelo.pasos();
    for (const Zona& z : zonas_) {
        pintarResalte(p, z.id, z.rect, 7);
        // The id is a valid index because `colocar` has just made the zones from the model's
        // steps.
        const auto& pe = pasos[size_t(z.id)];
        if (modelo.esActual(pe.paso)) {
            p.setPen(Qt::NoPen);
            p.setBrush(Dibujo::acento(0.12));
            // A disc of 28 behind a badge of 22, so 3 show around it.
            p.drawEllipse(z.rect.center(), 14, 14);
        }
        pintarMarcaDePaso(p, z.rect.center(), z.id + 1, pe.estado, 22);
    }
    Pintura::filete(p, rect(), Qt::TopEdge, Fichas::filete2().actual());
}
