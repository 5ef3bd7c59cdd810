/*
 * Builds and drives the card that compares the reverberation measured after installation with what
 * was promised, and lets the user export the act or close the job. The static cuentas() turns the
 * model's state into one plain struct; refrescar() stores it in cuentas_, and the text functions,
 * the chart and its key all read from there, so no widget works out a figure of its own. Signals
 * of the model and of the settings reach programar(), which gathers them into one queued
 * refrescar(). User actions go straight to the model, and their effect comes back through those
 * same signals.
 */
#include "Pantallas/Salidas/ModalVerificacion.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Dominio/Tratamiento/Resultado.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Tratamiento/Schroeder.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Medicion/Tomas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/BucleAnidado.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// One replaceable function for the whole process, kept in a function-local static so it exists
// from its first use. It starts empty, and the export handler takes empty to mean the system's
// save panel.
ModalVerificacion::PedirRuta& pedirRuta()
{
    static ModalVerificacion::PedirRuta pedir;
    return pedir;
}

// An index past the end and a band without a value both give NaN, so the chart's vectors keep one
// entry per band and later bands don't slide into an earlier position.
double enBanda(const std::vector<std::optional<double>>& v, size_t i)
{
    return i < v.size() && v[i] ? *v[i] : std::numeric_limits<double>::quiet_NaN();
}

QString fechaOGuion(const std::optional<QDateTime>& fecha)
{
    return fecha ? Formato::fechaCorta(*fecha) : QStringLiteral("—");
}

// The label is created without a parent; adding it to a layout of the card gives it its owner.
Texto* texto(const QString& fuente, double puntos, const ColorDinamico& color, QFont::Weight peso = QFont::Normal)
{
    auto* t = new Texto(fuente, puntos, peso);
    t->setColor(color);
    return t;
}

// The black shade depends on the theme: alpha 12 of 255 (about 5 %) on light, 77 of 255 (about 30
// %) on dark.
const ColorDinamico& fondoDeLaGrafica()
{
    static const ColorDinamico color([](bool claro) { return claro ? QColor(0, 0, 0, 12) : QColor(0, 0, 0, 77); });
    return color;
}

} // namespace

// The replacement applies to every instance from its next export on; passing an empty function
// brings the system panel back.
void ModalVerificacion::ponerPedirRuta(PedirRuta pedir)
{
    pedirRuta() = std::move(pedir);
}

// Works only from the model and the settings, without any widget, so it can be called with no
// dialog open. With no project it returns the defaults: empty vectors, no sentence and no
// verification.
ModalVerificacion::Cuentas ModalVerificacion::cuentas(const EstudioFacade& m)
{
    Cuentas c;
    const Proyecto* p = m.proyecto();
    if (!p)
        return c;
    const Ajustes& ajustes = Ajustes::compartidos();
    // The target depends on the volume of the room as the project has it now, so both a change of
    // room and a change of settings can move the tolerance shown.
    c.grafica.objetivo = ajustes.objetivo(*p, Acustica::volumen(p->recinto()));
    // The job's promise: its bands and their limit, whatever set the analysis has open.
    const Tratamiento::PromesaDelTrabajo promesa = m.promesa();
    c.grafica.schroeder = promesa.desde;
    c.grafica.schroederEstimado = promesa.schroederEstimado;
    c.grafica.schroederDeOtroBarrido = promesa.schroederDeOtroBarrido;
    // These bands are the denominator of the headline count and the yardstick for the "all bands"
    // sentence below.
    c.contadas = promesa.bandas;
    c.otroRecinto = Tratamiento::textoDeOtroRecinto(promesa);
    if (promesa.deHoy) {
        std::vector<std::optional<double>> deHoy(promesa.deHoy->begin(), promesa.deHoy->end());
        c.promesaDeHoy = Tratamiento::mediaDeMedias(deHoy);
    }

    const std::optional<Verificacion> v = m.verificacionActual();
    c.hayVerificacion = v.has_value();
    // Everything that needs an after measurement stays in this block. Without one, the curves
    // after and promised stay empty, the means have no value and no warning is written.
    if (v) {
        const std::vector<Tratamiento::BandaVerificada> bandas = Cifras::bandasVerificadas(m);
        for (const Tratamiento::BandaVerificada& b : bandas)
            (b.dentro ? c.dentro : c.fuera).push_back(b.banda);
        // A band whose T20 every take rejected but that decayed cleanly enough for a T30
        // shows its T30, on the curve and in the headline, as the rows of the act do.
        std::vector<int> conT30;
        for (const Tratamiento::BandaVerificada& b : bandas)
            if (!b.medido && b.soloT30)
                conT30.push_back(b.banda);
        // The loop runs over the fixed number of result bands, not over the size of the measured
        // vector, so a short vector is filled up with NaN.
        for (size_t i = 0; i < size_t(Tratamiento::bandasDelResultado); ++i)
            c.grafica.despues.push_back(enBanda(v->medido, i));
        // Needs the Schroeder limit assigned further up; moving this line above that assignment
        // would work with an unset limit.
        c.grafica.prometido = Tratamiento::promesaQueCuenta(v->prometido, c.grafica.schroeder);
        const Tratamiento::Titular titular = Tratamiento::titular(m.resultado(m.barridoDespues()));
        c.medida = titular.segundos;
        c.medidaConT30 = titular.conT30;
        c.promesa = Tratamiento::mediaCentralPrometida(*v);
        // Only the first band outside, in the order the model gives them, gets its deviation
        // spelled out; the others show up in the count alone.
        const auto primera = std::find_if(bandas.begin(), bandas.end(),
                                          [](const Tratamiento::BandaVerificada& b) { return !b.dentro; });
        // The difference needs both figures. A band outside that lacks either one leaves the
        // warning to the T30 line below.
        if (primera != bandas.end() && primera->mostrado() && primera->prometido) {
            const double medido = *primera->mostrado();
            const double promesa = *primera->prometido;
            // The order of the replacements matters, because QString::replace changes every match.
            // "%@ Hz" goes first, unit included, so that the one "%@" left is the direction. With
            // 0.62 s measured and 0.50 s promised the text ends in "0.12 s arriba". A translation
            // has to keep "%@ Hz" together for this to work.
            c.aviso = Idioma::hecho(
                Idioma::traducir(QStringLiteral("%@ Hz quedó %.2f s %@"))
                    .replace(QStringLiteral("%.2f"), QString::asprintf("%.2f", std::fabs(medido - promesa)))
                    .replace(QStringLiteral("%@ Hz"), Bandas::nombre(primera->banda))
                    .replace(QStringLiteral("%@"), Idioma::traducir(medido > promesa ? QStringLiteral("arriba")
                                                                                      : QStringLiteral("abajo"))));
        }
        // Every band shown by its T30 is named: none may pass for a T20.
        if (!conT30.empty()) {
            const QString linea = Idioma::formato(QStringLiteral("Sin T20 válido en %@ · se muestra su T30"), {Bandas::lista(conT30)});
            // Joined to the deviation when there is one, otherwise it stands alone, so neither
            // message hides the other.
            c.aviso = c.aviso ? *c.aviso + QStringLiteral(" · ") + linea : linea;
        }
    }
    // Before: the measured reverberation the promise stands on.
    if (const std::optional<Tratamiento::Resultado> r = m.resultado(m.barridoAntes()))
        for (size_t i = 0; i < r->tiempo.size(); ++i)
            c.grafica.antes.push_back(enBanda(r->tiempo, i));

    const qint64 limite = Tratamiento::schroederEnHercios(c.grafica.schroeder);
    // Comparing sizes is enough to choose the sentence: with 6 counted bands and 6 inside it
    // speaks of all of them, with 5 inside it says "5 de 6". The asterisks are Markdown for bold.
    if (c.dentro.size() == c.contadas.size())
        c.frase = Idioma::formato(QStringLiteral("El recinto quedó **dentro de lo prometido en todas las bandas** que se "
                                                 "prometieron. Debajo de %lld Hz no se prometió una cifra."),
                                  {limite});
    else
        c.frase = Idioma::formato(QStringLiteral("El recinto quedó **dentro de lo prometido en %lld de %lld bandas**. "
                                                 "Debajo de %lld Hz no se prometió una cifra."),
                                  {qlonglong(c.dentro.size()), qlonglong(c.contadas.size()), limite});
    return c;
}

// Each date is replaced by a dash on its own, so a project with an installation date but no sweep
// afterwards reads "instalado el (date) · medido —".
QString ModalVerificacion::derecha(const EstudioFacade& m)
{
    const Proyecto* p = m.proyecto();
    const std::optional<Barrido> despues = m.barridoDespues();
    return Idioma::formato(QStringLiteral("instalado el %@ · medido %@"),
                           {fechaOGuion(p ? p->fechaDeInstalacion : std::nullopt),
                            fechaOGuion(despues ? std::optional(despues->fecha) : std::nullopt)});
}

// Creates the widgets once and leaves most of the changing texts empty; the refrescar() at the end
// fills them, so it has to come after every member widget exists.
ModalVerificacion::ModalVerificacion(EstudioFacade& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo)
{
    setObjectName(QStringLiteral("verificacion"));
    setFixedWidth(780);
    // Without a focus policy the card could not take keyboard focus, and Escape would not reach
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    auto* columna = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the border that paintEvent() draws.
    columna->setContentsMargins(1, 1, 1, 1);
    columna->setSpacing(0);

    const Proyecto* p = modelo_.proyecto();
    cabecera_ = new CabeceraDeToma(Idioma::formato(QStringLiteral("Verificación · %@"), {p ? Nombres::delProyecto(*p) : QString()}),
                                   derecha(modelo_), false, [this] { modelo_.ponerMostrandoVerificacion(false); });
    // Dragging the header moves the card inside the window, not the window.
    cabecera_->installEventFilter(this);
    columna->addWidget(cabecera_);

    auto* contenido = new QVBoxLayout;
    contenido->setContentsMargins(20, 20, 20, 20);
    contenido->setSpacing(18);

    auto* bloque = new QWidget;
    bloque->setObjectName(QStringLiteral("bloqueDeGrafica"));
    auto* filaDeBloque = new QVBoxLayout(bloque);
    filaDeBloque->setContentsMargins(14, 14, 14, 14);
    filaDeBloque->setSpacing(8);
    // The chart is given a function, not a copy of the data: it asks for cuentas_.grafica when it
    // needs it, so a repaint is enough to show new figures.
    grafica_ = GraficaVerificacion::crear([this] { return cuentas_.grafica; });
    filaDeBloque->addWidget(grafica_);
    // The key is also built on demand, which keeps the accent colour and the tolerance in its last
    // entry current after a settings change.
    claves_ = new FilaDeClaves([this] {
        const QColor acento = colorDeAcento();
        return std::vector<Clave>{
            Clave(Fichas::texto2().actual(), Idioma::traducir(QStringLiteral("antes de tratar"))),
            Clave(acento, Idioma::traducir(QStringLiteral("después, medido"))),
            Clave(conOpacidad(acento, 0.7), Idioma::traducir(QStringLiteral("lo que se prometió")), true),
            Clave(conOpacidad(acento, 0.3),
                  traducidoCon("tolerancia ± %.2f s", cuentas_.grafica.objetivo.tolerancia), false, true)};
    });
    filaDeBloque->addWidget(claves_);
    bloque->installEventFilter(this);
    contenido->addWidget(bloque);

    auto* resumen = new QHBoxLayout;
    resumen->setSpacing(30);
    auto* reverberacion = new QVBoxLayout;
    reverberacion->setSpacing(4);
    medida_ = new Texto(QString(), 28, QFont::Medium);
    medida_->setObjectName(QStringLiteral("medida"));
    reverberacion->addWidget(medida_);
    reverberacion->addWidget(texto(QStringLiteral("reverberación medida"), 11, Fichas::texto3()));
    promesa_ = texto({}, 11, Fichas::texto2());
    reverberacion->addWidget(promesa_);
    otroRecinto_ = texto({}, 11, Fichas::ambar());
    otroRecinto_->setObjectName(QStringLiteral("otroRecinto"));
    otroRecinto_->setWordWrap(true);
    // As wide as the figures above it: the client's sentence keeps its column in every language.
    otroRecinto_->setMaximumWidth(240);
    reverberacion->addWidget(otroRecinto_);
    reverberacion->addStretch(1);
    resumen->addLayout(reverberacion);

    auto* columnaDeBandas = new QVBoxLayout;
    columnaDeBandas->setSpacing(4);
    bandas_ = texto({}, 28, Fichas::texto(), QFont::Medium);
    bandas_->setObjectName(QStringLiteral("bandas"));
    columnaDeBandas->addWidget(bandas_);
    columnaDeBandas->addWidget(texto(QStringLiteral("bandas dentro de lo prometido"), 11, Fichas::texto3()));
    aviso_ = texto({}, 11, Fichas::ambar());
    aviso_->setObjectName(QStringLiteral("aviso"));
    columnaDeBandas->addWidget(aviso_);
    columnaDeBandas->addStretch(1);
    resumen->addLayout(columnaDeBandas);

    auto* cliente = new QVBoxLayout;
    cliente->setSpacing(6);
    cliente->addWidget(new Versalitas(QStringLiteral("Lo que se le dice al cliente"), 9.5, Fichas::texto3(), 0.07));
    frase_ = new Nota;
    frase_->setObjectName(QStringLiteral("frase"));
    frase_->setEstilo(12);
    frase_->setColor(Fichas::texto2());
    frase_->setWordWrap(true);
    cliente->addWidget(frase_);
    cliente->addStretch(1);
    // The only column with a stretch factor: the client's sentence takes the width the two columns
    // of figures leave over.
    resumen->addLayout(cliente, 1);
    contenido->addLayout(resumen);
    columna->addLayout(contenido);

    auto* pie = new PieDeDialogo;
    pie->setFondoPropio(false);
    pie->setNota(QStringLiteral("El acta lleva las dos curvas y la firma del consultor."));
    ahoraNo_ = new Boton(QStringLiteral("Ahora no"), Boton::Estilo::normal, Boton::Talla::s);
    exportar_ = new Boton(QStringLiteral("Exportar el acta"), Boton::Estilo::normal, Boton::Talla::s);
    cerrar_ = new Boton(QStringLiteral("Cerrar el trabajo"), Boton::Estilo::acento, Boton::Talla::s);
    for (Boton* b : {ahoraNo_, exportar_, cerrar_})
        pie->agregarBoton(b);
    connect(ahoraNo_, &Boton::pulsado, this, [this] { modelo_.ponerMostrandoVerificacion(false); });
    connect(exportar_, &Boton::pulsado, this, [this] {
        if (!modelo_.proyecto())
            return;
        // With no act to write there is no destination to ask for: the model says why.
        if (Cifras::porQueNoHayActa(modelo_)) {
            modelo_.exportarActa(QString());
            return;
        }
        const QString propuesto = modelo_.nombreDelActa();
        // A function set through ponerPedirRuta() takes the place of the system panel and gets the
        // bare proposed name; the system panel gets that name placed in the home folder.
        const QString ruta = pedirRuta() ? pedirRuta()(this, propuesto)
                                         : BucleAnidado::archivoParaGuardar(
                                               this, Idioma::traducir(QStringLiteral("Exportar el acta")),
                                               Pedidos::enLaCarpetaDeInicio(propuesto),
                                               QStringLiteral("PDF (*.pdf)"));
        // An empty path means the user cancelled, and nothing is exported.
        if (!ruta.isEmpty())
            modelo_.exportarActa(ruta);
    });
    connect(cerrar_, &Boton::pulsado, this, [this] { modelo_.cerrarElTrabajo(); });
    columna->addWidget(pie);

    // The figures come from measurements, results and settings alike: any change of the
    // model or the settings looks again, once per turn of the event loop.
    const QMetaMethod programar = metaObject()->method(metaObject()->indexOfSlot("programar()"));
    for (QObject* fuente : {static_cast<QObject*>(&modelo_), static_cast<QObject*>(&Ajustes::compartidos())}) {
        const QMetaObject* meta = fuente->metaObject();
        // Starting after QObject's own methods skips destroyed() and objectNameChanged(). Signals
        // added later to the model or the settings are connected with no change here.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(fuente, meta->method(i), this, programar);
    }
    refrescar();
}

// Merges bursts: if one action emits five signals, the first queues a refresh and the other four
// return at the flag. The queued call is bound to this widget, so Qt drops it if the card is
// destroyed first.
void ModalVerificacion::programar()
{
    if (programado_)
        return;
    programado_ = true;
    QMetaObject::invokeMethod(this, [this] {
        // Cleared before refreshing, so a change signalled during refrescar() queues another pass
        // and is not lost.
        programado_ = false;
        refrescar();
    }, Qt::QueuedConnection);
}

void ModalVerificacion::refrescar()
{
    // Must come first: the text functions called below read cuentas_, not the model.
    cuentas_ = cuentas(modelo_);
    const Proyecto* p = modelo_.proyecto();
    cabecera_->ponerTextos(Idioma::formato(QStringLiteral("Verificación · %@"), {p ? Nombres::delProyecto(*p) : QString()}),
                           derecha(modelo_));
    medida_->setTexto(textoDeMedida());
    medida_->setColor(ColorDinamico([](bool) { return colorDeAcento(); }));
    promesa_->setTexto(textoDePromesa());
    // Hidden rather than just emptied, so the layout keeps no blank row for it; the warning below
    // is treated the same way.
    otroRecinto_->setVisible(cuentas_.otroRecinto.has_value());
    otroRecinto_->setTexto(textoDeOtroRecinto());
    bandas_->setTexto(textoDeBandas());
    aviso_->setVisible(cuentas_.aviso.has_value());
    aviso_->setTexto(cuentas_.aviso.value_or(QString()));
    frase_->setTexto(cuentas_.frase);
    // The job can be closed only while there is a project that holds no verification yet.
    cerrar_->setActivo(p && !p->verificacion);
    // Both draw from cuentas_ through the functions given to them in the constructor, so they need
    // a repaint and no new data.
    grafica_->update();
    claves_->update();
}

QString ModalVerificacion::textoDeBandas() const
{
    return Idioma::formato(QStringLiteral("%lld de %lld"),
                           {qlonglong(cuentas_.dentro.size()), qlonglong(cuentas_.contadas.size())});
}

QString ModalVerificacion::textoDeMedida() const
{
    // A mean that has no value reads as a dash, never as 0.00 s.
    return Cifras::textoDeReverberacion({cuentas_.medida, cuentas_.medidaConT30});
}

// Without a promised mean the figure becomes a dash but the tolerance stays, as in "se prometió —
// ± 0.05".
QString ModalVerificacion::textoDePromesa() const
{
    const double tolerancia = cuentas_.grafica.objetivo.tolerancia;
    if (cuentas_.promesa)
        return traducidoCon("se prometió %.2f ± %.2f", *cuentas_.promesa, tolerancia);
    return Idioma::formato(QStringLiteral("se prometió %@ ± %@"), {QStringLiteral("—"), QString::asprintf("%.2f", tolerancia)});
}

QString ModalVerificacion::textoDeOtroRecinto() const
{
    if (!cuentas_.otroRecinto)
        return {};
    // Both figures, the one promised first: the room as it is now is never promised anew.
    QString texto = *cuentas_.otroRecinto;
    // Today's figure only follows the explanation and never appears by itself, since the function
    // has already returned when the promise fits the current room.
    if (cuentas_.promesaDeHoy)
        texto += QLatin1Char(' ')
               + traducidoCon("Hoy se prometería %.2f ± %.2f.", *cuentas_.promesaDeHoy, cuentas_.grafica.objetivo.tolerancia);
    return Idioma::hecho(texto);
}

QString ModalVerificacion::frase() const
{
    return cuentas_.frase;
}

// The width repeats the fixed one of the constructor; the height comes from the layout and so
// changes when the optional lines show or hide.
QSize ModalVerificacion::sizeHint() const
{
    return {780, layout()->sizeHint().height()};
}

void ModalVerificacion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Dibujo::caja(p, QRectF(rect()), 11, Fichas::lcd().actual(), Fichas::filete2().actual());
    // The chart's block is a direct child of the card, so its geometry is already in the card's
    // coordinates. It is found by object name: changing the name in the constructor would make the
    // well vanish without an error. The parent paints before its children, so the chart ends up on
    // top.
    if (QWidget* bloque = findChild<QWidget*>(QStringLiteral("bloqueDeGrafica")))
        // A darkened well on the dark card; on a light card the same shade would be a grey slab.
        Dibujo::caja(p, QRectF(bloque->geometry()), 8, fondoDeLaGrafica().actual(), Fichas::filete().actual());
}

void ModalVerificacion::keyPressEvent(QKeyEvent* evento)
{
    // Escape hides the act through the model, as "Ahora no" does; other keys go on to the base
    // class.
    if (evento->key() == Qt::Key_Escape) {
        modelo_.ponerMostrandoVerificacion(false);
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Moves the card by its header. Returning true consumes the event, so the header itself doesn't
// see the press, the moves or the release of a drag; everything else passes through.
bool ModalVerificacion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == cabecera_) {
        // Only the mouse events below are mouse events; the cast waits for the type.
        const auto raton = [evento] { return static_cast<QMouseEvent*>(evento); };
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            if (raton()->button() != Qt::LeftButton)
                break;
            // Keeps the distance between the pointer and the card's corner. Pressing at global
            // (500, 300) with the card at (200, 100) stores (300, 200); moving to (520, 310) then
            // puts the card at (220, 110). pos() is relative to the parent, but that constant
            // offset cancels out between press and move.
            arrastre_ = raton()->globalPosition().toPoint() - pos();
            return true;
        case QEvent::MouseMove:
            // Moves count only after a left press on the header has stored the offset; hovering
            // over it leaves the card in place.
            if (arrastre_) {
                move(raton()->globalPosition().toPoint() - *arrastre_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (arrastre_) {
                // An empty optional is the "not dragging" state, so clearing it ends the drag.
                arrastre_.reset();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
