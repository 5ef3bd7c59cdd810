// What a screen reader finds in the program's windows, state by state: walking each
// window's accessible tree, every control the keyboard can reach (shown, taking Tab) and
// every part it can press says its name (its visible label, never the example text of an
// empty field) in the interface language, and a role that is not a filler; what is on or
// chosen says so as drawn (a tab its selection), a set of keys is called by what it
// chooses, controls alike in every row say which row is theirs, and every text a widget
// paints is read somewhere in its part of the tree.

#include "Muestras.h"

#include "../estudio/TomaDePrueba.h"

#include "App/Ventanas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Herramientas/Arranque/Arranque.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Estudio/VentanaDePaneles.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "tests/PantallaAmplia.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMultiHash>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

QString nombreDe(const QAccessibleInterface* i)
{
    const auto* w = qobject_cast<const QWidget*>(i->object());
    if (!w)
        return QStringLiteral("«%1» role %2").arg(i->text(QAccessible::Name)).arg(int(i->role()));
    return QStringLiteral("%1 «%2» in %3 role %4 read «%5»")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className()) : QString())
        .arg(int(i->role()))
        .arg(i->text(QAccessible::Name));
}

bool generico(QAccessible::Role rol)
{
    // What the accessibility bus shows as a filler.
    return rol == QAccessible::NoRole || rol == QAccessible::Client;
}

// Whether `nombre`, or a piece of it between " · ", is a Spanish text the table in use
// reads otherwise: a name that was never translated.
bool sinTraducir(const QString& nombre)
{
    QStringList piezas = nombre.split(QStringLiteral(" · "));
    if (piezas.size() > 1)
        piezas.prepend(nombre);
    for (const QString& pieza : piezas)
        if (const auto traducida = Idioma::buscar(pieza); traducida && *traducida != pieza)
            return true;
    return false;
}

// How many parents up from `w` lies the first ancestor it shares with `otro`.
int pasosHastaLoComun(const QWidget* w, const QWidget* otro)
{
    int pasos = 0;
    for (const QWidget* a = w; a; a = a->parentWidget(), ++pasos)
        if (a == otro || a->isAncestorOf(otro))
            return pasos;
    return pasos;
}

// Two controls a screen reader reads alike that stand alike near each other (in rows of
// one list, zones of one bar: as deep under what they share) cannot be told apart; the
// same command offered in two places of a window can.
bool confundibles(const QList<QAccessibleInterface*>& iguales)
{
    for (qsizetype a = 0; a < iguales.size(); ++a)
        for (qsizetype b = a + 1; b < iguales.size(); ++b) {
            const auto* uno = qobject_cast<const QWidget*>(iguales[a]->object());
            const auto* otro = qobject_cast<const QWidget*>(iguales[b]->object());
            if (!uno || !otro)
                continue;
            const int pasos = pasosHastaLoComun(uno, otro);
            if (pasos <= 4 && pasos == pasosHastaLoComun(otro, uno))
                return true;
        }
    return false;
}

// What a screen reader would read wrong under `raiz`.
QStringList faltasBajo(QAccessibleInterface* raiz)
{
    QStringList faltas;
    std::vector<QAccessibleInterface*> pendientes{raiz};
    int vistos = 0;
    // The stops by what a screen reader says of them: two alike cannot be told apart.
    QMultiHash<QString, QAccessibleInterface*> porLoDicho;
    while (!pendientes.empty()) {
        QAccessibleInterface* i = pendientes.back();
        pendientes.pop_back();
        if (!i || !i->isValid() || i->state().invisible)
            continue;
        for (int c = 0; c < i->childCount(); ++c)
            pendientes.push_back(i->child(c));
        if (i == raiz)
            continue;
        auto* w = qobject_cast<QWidget*>(i->object());
        // A title bar says whose it is, for a reader that announces a bar by its name.
        if (i->role() == QAccessible::TitleBar && w && w->isVisible() && i->text(QAccessible::Name).trimmed().isEmpty())
            faltas << QStringLiteral("title bar without a name: ") + nombreDe(i);
        // A part a widget draws (a key of a segmented control) is pressed through its action.
        const bool parte = !w && i->actionInterface() && !i->actionInterface()->actionNames().isEmpty();
        // What takes the focus, by Tab or by a click, the bus shows as focusable.
        const bool parada = w && w->isVisible() && w->focusPolicy() != Qt::NoFocus && !w->focusProxy();
        if (!parte && !parada)
            continue;
        ++vistos;
        const QString nombre = i->text(QAccessible::Name).trimmed();
        if (nombre.isEmpty())
            faltas << QStringLiteral("no name: ") + nombreDe(i);
        if (generico(i->role()))
            faltas << QStringLiteral("no role: ") + nombreDe(i);
        if (sinTraducir(nombre))
            faltas << QStringLiteral("named in Spanish: ") + nombreDe(i);
        if (parada && !nombre.isEmpty() && !i->state().disabled)
            porLoDicho.insert(nombre + QLatin1Char('\n') + i->text(QAccessible::Description) + QLatin1Char('\n')
                                  + QString::number(int(i->role())),
                              i);
        // A drop-down says the option it shows.
        if (i->role() == QAccessible::ComboBox && i->text(QAccessible::Value).trimmed().isEmpty())
            faltas << QStringLiteral("drop-down without its value: ") + nombreDe(i);
        if (const auto* campo = qobject_cast<const QLineEdit*>(w); campo && !campo->placeholderText().isEmpty()
                                                                  && nombre == campo->placeholderText().trimmed())
            faltas << QStringLiteral("named by its example text: ") + nombreDe(i);
        // On or off, chosen or not, as drawn.
        const QAccessible::State estado = i->state();
        if (const auto* casilla = qobject_cast<const Casilla*>(w); casilla && bool(estado.checked) != casilla->encendida())
            faltas << QStringLiteral("checked state not as drawn: ") + nombreDe(i);
        if (const auto* interruptor = qobject_cast<const Interruptor*>(w);
            interruptor && bool(estado.checked) != interruptor->encendido())
            faltas << QStringLiteral("checked state not as drawn: ") + nombreDe(i);
        if (w && Accesible::eleccion(w) == Accesible::Eleccion::pestana && bool(estado.selected) != Accesible::elegida(w))
            faltas << QStringLiteral("selected state not as drawn: ") + nombreDe(i);
        if (w && (Accesible::eleccion(w) == Accesible::Eleccion::opcion || Accesible::eleccion(w) == Accesible::Eleccion::conmutador)
            && bool(estado.checked) != Accesible::elegida(w))
            faltas << QStringLiteral("checked state not as drawn: ") + nombreDe(i);
        // A tab says whether it is the one shown; a tile drawn as the chosen one says so.
        if (i->role() == QAccessible::PageTab && !estado.selectable)
            faltas << QStringLiteral("tab without a selected state: ") + nombreDe(i);
        if (const auto* pestana = qobject_cast<const PestanaDeAnalisis*>(w);
            pestana && (i->role() != QAccessible::PageTab || bool(estado.selected) != pestana->marcada()))
            faltas << QStringLiteral("analysis tab not read as a tab as drawn: ") + nombreDe(i);
        if (const auto* tocable = qobject_cast<const Tocable*>(w);
            tocable && tocable->activo() && !estado.selected && !estado.checked)
            faltas << QStringLiteral("tile drawn chosen, read as not chosen: ") + nombreDe(i);
        if (auto* teclas = qobject_cast<Teclas*>(w)) {
            // Called by what they choose, not by the title of the chart they stand in.
            for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget())
                if (const auto* cabecera = qobject_cast<const CabeceraDeGrafica*>(a);
                    cabecera && nombre == cabecera->titulo().trimmed())
                    faltas << QStringLiteral("keys named by their chart's title: ") + nombreDe(i);
            if (i->childCount() != teclas->opciones().size())
                faltas << QStringLiteral("keys not each a child: ") + nombreDe(i);
            for (int c = 0; c < i->childCount(); ++c)
                if (QAccessibleInterface* k = i->child(c); k && bool(k->state().checked) != (c == teclas->indiceElegido()))
                    faltas << QStringLiteral("key %1 checked state not as drawn: ").arg(c) + nombreDe(i);
        }
    }
    for (const QString& dicho : porLoDicho.uniqueKeys())
        if (porLoDicho.count(dicho) > 1 && confundibles(porLoDicho.values(dicho)))
            faltas << QStringLiteral("%1 controls read alike: ").arg(porLoDicho.count(dicho))
                          + nombreDe(porLoDicho.value(dicho));
    if (vistos == 0)
        faltas << QStringLiteral("no control found at all");
    return faltas;
}

// The texts a widget paints itself, its children left out.
class TextosPintados : public QPaintEngine {
public:
    TextosPintados() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        const QPainter* p = painter();
        // Lettering under 7 points is part of a picture (the maker's name on the drawn
        // microphone), not a text to read.
        if (p && p->opacity() > 0.01 && p->pen().style() != Qt::NoPen && p->pen().color().alpha() > 0
            && item.font().pointSizeF() >= 7)
            textos << item.text();
    }
    QStringList textos;
};

class LienzoQueAnota : public QPaintDevice {
public:
    explicit LienzoQueAnota(QSize tamano) : tamano_(tamano) {}
    QPaintEngine* paintEngine() const override { return &motor; }
    mutable TextosPintados motor;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return tamano_.width();
        case PdmHeight: return tamano_.height();
        case PdmWidthMM: return tamano_.width() * 254 / 960;
        case PdmHeightMM: return tamano_.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize tamano_;
};

QString sinEspacios(const QString& texto)
{
    return texto.simplified().toCaseFolded();
}

// Everything a screen reader says of `i` and what lies under it.
QString loDichoBajo(QAccessibleInterface* i)
{
    QString dicho;
    std::vector<QAccessibleInterface*> pendientes{i};
    while (!pendientes.empty()) {
        QAccessibleInterface* j = pendientes.back();
        pendientes.pop_back();
        if (!j || !j->isValid())
            continue;
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            dicho += QLatin1Char('\n') + sinEspacios(j->text(t));
        for (int c = 0; c < j->childCount(); ++c)
            pendientes.push_back(j->child(c));
    }
    return dicho;
}

// Widgets whose painted texts are read-outs a screen reader must find: the status bar's
// figures, the rows, badges, key caps and number boxes screens are built of, a position's
// takes and the take windows' meters.
bool lecturaJuzgada(const QWidget* w)
{
    return w->inherits("BarraDeEstado") || w->inherits("Renglon") || w->inherits("Estampa") || w->inherits("Tecla")
           || w->inherits("CajaNumero") || w->inherits("Mezcladora") || w->inherits("BarraDeTitulo")
           || w->inherits("Sonando") || w->inherits("ModoCampo") || w->inherits("FallaDeToma") || w->inherits("TomaTerminada")
           || w->inherits("AntesDeMedir") || w->inherits("TiraDeBandas") || w->inherits("TomasDePosicion")
           || w->inherits("MedidorConRotulo");
}

// The texts painted under `raiz` that no one reads: a read-out's own painted text must be
// said by it or by what lies under it in the tree. A chart's marks are read through its
// read-out; an empty field's example text is no content.
QStringList pintadosSinLeer(QAccessibleInterface* raiz)
{
    QStringList faltas;
    std::vector<QAccessibleInterface*> pendientes{raiz};
    while (!pendientes.empty()) {
        QAccessibleInterface* i = pendientes.back();
        pendientes.pop_back();
        if (!i || !i->isValid() || i->state().invisible || i->role() == QAccessible::Chart)
            continue;
        for (int c = 0; c < i->childCount(); ++c)
            pendientes.push_back(i->child(c));
        auto* w = qobject_cast<QWidget*>(i->object());
        if (!w || !w->isVisible() || w->size().isEmpty() || !lecturaJuzgada(w))
            continue;
        LienzoQueAnota lienzo(w->size());
        w->render(&lienzo, QPoint(), QRegion(), QWidget::RenderFlags());
        const QString dicho = loDichoBajo(i);
        const auto* campo = qobject_cast<const QLineEdit*>(w);
        for (const QString& texto : std::as_const(lienzo.motor.textos)) {
            const QString buscado = sinEspacios(texto);
            if (std::none_of(buscado.cbegin(), buscado.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
                continue;
            if (campo && campo->text().isEmpty() && texto.trimmed() == campo->placeholderText().trimmed())
                continue;
            // An elided text is read whole: what shows either side of its "…" is said.
            const QStringList trozos = buscado.split(QChar(0x2026), Qt::SkipEmptyParts);
            if (!std::all_of(trozos.cbegin(), trozos.cend(), [&](const QString& t) { return dicho.contains(t.trimmed()); }))
                faltas << QStringLiteral("painted, not read: «%1» by ").arg(texto) + nombreDe(i);
        }
    }
    return faltas;
}

// The parts under `raiz` that show the pointing hand, so act on a click, and that no key
// reaches: neither they nor what holds them (a row of keys moved through with the arrows)
// take the focus by Tab. A window's circles and its bar answer the window's own keys.
QStringList soloConElRaton(QAccessibleInterface* raiz)
{
    QStringList faltas;
    auto* ventana = qobject_cast<QWidget*>(raiz->object());
    if (!ventana)
        return faltas;
    const auto conTab = [ventana](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(ventana);
    };
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !w->testAttribute(Qt::WA_SetCursor)
            || w->cursor().shape() != Qt::PointingHandCursor)
            continue;
        bool llega = false;
        for (const QWidget* a = w; a && !llega; a = a->parentWidget()) {
            llega = conTab(a) || (a->focusProxy() && conTab(a->focusProxy())) || a->inherits("Semaforos")
                    || a->inherits("BarraDeTitulo");
            if (a == ventana)
                break;
        }
        // A strip whose click does what a key inside it does (a bar and its "open" key).
        const QList<QWidget*> dentro = w->findChildren<QWidget*>();
        llega = llega || std::any_of(dentro.cbegin(), dentro.cend(), [&](const QWidget* h) { return conTab(h) && h->isVisible(); });
        if (!llega)
            faltas << QStringLiteral("acts on a click, no key reaches it: %1 «%2» in %3")
                          .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               w->parentWidget() ? QString::fromLatin1(w->parentWidget()->metaObject()->className())
                                                 : QString());
    }
    return faltas;
}

// A state of the program: what to do to a fresh controller, and the window it shows.
using Estado = std::function<QWidget*(Ventanas&, EstudioFacade&, InicioFacade&)>;

Estado estudioCon(QStringList opciones)
{
    return [opciones](Ventanas& v, EstudioFacade& e, InicioFacade&) {
        v.abrirEstudio();
        Arranque::aplicar(Arranque::leer(QStringList{QStringLiteral("quilvano")} + opciones), e);
        return v.ventanaEstudio();
    };
}

Estado inicioEn(const QString& paso)
{
    return [paso](Ventanas& v, EstudioFacade&, InicioFacade& i) {
        v.abrirInicio();
        if (!paso.isEmpty())
            i.irAlPaso(paso);
        return v.ventanaInicio();
    };
}

// The study window in the measurement view with the take window on `pantalla`, its takes
// played by a scripted engine.
Estado enLaToma(const PantallaDeToma& pantalla)
{
    return [pantalla](Ventanas& v, EstudioFacade& e, InicioFacade&) {
        e.ponerTurnos(std::make_unique<TurnosDePrueba>());
        v.abrirEstudio();
        e.ponerVista(Vista::medicion);
        e.ponerPantallaDeToma(pantalla);
        return v.ventanaDeToma();
    };
}

} // namespace

Q_DECLARE_METATYPE(Estado)

class PruebaAccesible : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        // No sound server: the checks before measuring stop the start, whatever the
        // machine has.
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    void cadaControlSeLeeComoSeVe_data()
    {
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<QString>("idioma");  // empty: the source language
        const auto fila = [](const QString& nombre, const Estado& estado, const QString& idioma = {}) {
            QTest::newRow(qPrintable(idioma.isEmpty() ? nombre : idioma + QStringLiteral(": ") + nombre)) << estado << idioma;
        };
        const auto vista = [](const char* v) { return estudioCon({QStringLiteral("--vista"), QString::fromLatin1(v)}); };
        fila(QStringLiteral("recinto"), vista("recinto"));
        fila(QStringLiteral("medición"), vista("medicion"));
        for (const char* pestana : {"decaimiento", "claridad", "sti", "cascada", "respuesta", "modos", "reflexiones", "comparar"})
            fila(QStringLiteral("análisis: ") + QString::fromLatin1(pestana),
                 estudioCon({QStringLiteral("--vista"), QStringLiteral("analisis"), QStringLiteral("--pestana"),
                             QString::fromLatin1(pestana)}));
        for (const char* lienzo : {"plano", "comparar", "antes"})
            fila(QStringLiteral("diseño: ") + QString::fromLatin1(lienzo),
                 estudioCon({QStringLiteral("--diseno"), QString::fromLatin1(lienzo)}));
        // The insulation canvases: the two rooms, the band panel under them, the results charts.
        for (const auto& [pro, vista] : {std::pair{"aereo", "medicion"}, std::pair{"aereo", "analisis"},
                                         std::pair{"impacto", "medicion"}, std::pair{"oficina", "analisis"}})
            fila(QStringLiteral("aislamiento: %1, %2").arg(QString::fromLatin1(pro), QString::fromLatin1(vista)),
                 estudioCon({QStringLiteral("--pro"), QString::fromLatin1(pro), QStringLiteral("--vista"), QString::fromLatin1(vista)}));
        // The take window's screens, the measurement guide and the live noise measurement.
        fila(QStringLiteral("toma: antes de medir"), enLaToma(PantallaDeToma::antesDeMedir()));
        fila(QStringLiteral("toma: modo campo"), enLaToma(PantallaDeToma::campo(1)));
        fila(QStringLiteral("toma: sonando"), enLaToma(PantallaDeToma::sonando(1, Bocina::Letra::a, 0.2, 1)));
        fila(QStringLiteral("toma: terminada"), enLaToma(PantallaDeToma::terminada(1)));
        fila(QStringLiteral("toma: fallida"), enLaToma(PantallaDeToma::falla(QStringLiteral("La salida no arrancó."))));
        fila(QStringLiteral("guía de la medición"), Estado([](Ventanas& v, EstudioFacade& e, InicioFacade&) {
                 v.abrirEstudio();
                 e.ponerMostrandoGuia(true);
                 return v.ventanaEstudio();
             }));
        fila(QStringLiteral("ruido en vivo"), Estado([](Ventanas& v, EstudioFacade& e, InicioFacade&) {
                 v.abrirEstudio();
                 e.ponerVista(Vista::medicion);
                 e.ponerPantallaDeToma(PantallaDeToma::ruido(0.4));
                 return v.ventanaEstudio();
             }));
        fila(QStringLiteral("cotización"), estudioCon({QStringLiteral("--salidas"), QStringLiteral("cotizacion")}));
        // Selection cards with tabs, and the position card with its takes and meter.
        for (const char* s : {"bocina-A", "superficies", "posicion1"})
            fila(QStringLiteral("selección: ") + QString::fromLatin1(s),
                 estudioCon({QStringLiteral("--medido"), QStringLiteral("--vista"), QStringLiteral("recinto"),
                             QStringLiteral("--seleccion"), QString::fromLatin1(s)}));
        fila(QStringLiteral("exportar"), estudioCon({QStringLiteral("--salidas"), QStringLiteral("exportar")}));
        fila(QStringLiteral("un formulario"), estudioCon({QStringLiteral("--modal"), QStringLiteral("forma")}));
        fila(QStringLiteral("catálogo"), estudioCon({QStringLiteral("--catalogo")}));
        fila(QStringLiteral("material de una cara"), estudioCon({QStringLiteral("--modal"), QStringLiteral("catalogo")}));
        for (const auto& [nombre, panel] : {std::pair("proyecto", Panel(Panel::proyecto)), std::pair("capas", Panel(Panel::capas)),
                                            std::pair("biblioteca", Panel(Panel::biblioteca)),
                                            std::pair("historial", Panel(Panel::historial))})
            fila(QStringLiteral("panel suelto: ") + QString::fromLatin1(nombre),
                 Estado([panel = panel](Ventanas& v, EstudioFacade& e, InicioFacade&) {
                     v.abrirEstudio();
                     e.soltarPanel(panel);
                     return VentanaDePaneles::compartida().ventana(panel);
                 }));
        fila(QStringLiteral("inicio"), inicioEn(QString()));
        for (const char* paso : {"trabajo", "nuevo", "plantilla", "importar"})
            fila(QStringLiteral("proyecto nuevo: ") + QString::fromLatin1(paso), inicioEn(QString::fromLatin1(paso)));
        // The name step as it first comes, its fields empty: each read by its caption, not
        // by the example it shows.
        fila(QStringLiteral("proyecto nuevo: nuevo, vacío"), Estado([](Ventanas& v, EstudioFacade&, InicioFacade& i) {
                 v.abrirInicio();
                 i.empezarNuevo();
                 i.ponerPaso(InicioFacade::Paso::nuevo);
                 return v.ventanaInicio();
             }));
        fila(QStringLiteral("primera vez"), Estado([](Ventanas& v, EstudioFacade&, InicioFacade&) {
                 v.abrirPrimeraVez();
                 return v.ventanaPrimeraVez();
             }));
        for (AjustesFacade::Seccion s : AjustesFacade::todas())
            fila(QStringLiteral("ajustes: ") + AjustesFacade::id(s),
                 Estado([id = AjustesFacade::id(s)](Ventanas& v, EstudioFacade&, InicioFacade&) {
                     v.abrirAjustes(id);
                     return v.ventanaAjustes();
                 }));
        fila(QStringLiteral("catálogo de ajustes"), Estado([](Ventanas& v, EstudioFacade&, InicioFacade&) {
                 v.abrirAjustes();
                 v.ajustes().fijarMostrandoCatalogo(true);
                 return v.ventanaAjustes();
             }));
        // The same in English: no name left in Spanish where the table reads otherwise.
        const QString ingles = QStringLiteral("en");
        fila(QStringLiteral("recinto"), vista("recinto"), ingles);
        fila(QStringLiteral("diseño: plano"), estudioCon({QStringLiteral("--diseno"), QStringLiteral("plano")}), ingles);
        fila(QStringLiteral("aislamiento: aereo, medicion"),
             estudioCon({QStringLiteral("--pro"), QStringLiteral("aereo"), QStringLiteral("--vista"), QStringLiteral("medicion")}), ingles);
        fila(QStringLiteral("cotización"), estudioCon({QStringLiteral("--salidas"), QStringLiteral("cotizacion")}), ingles);
        fila(QStringLiteral("catálogo de ajustes"), Estado([](Ventanas& v, EstudioFacade&, InicioFacade&) {
                 v.abrirAjustes();
                 v.ajustes().fijarMostrandoCatalogo(true);
                 return v.ventanaAjustes();
             }), ingles);
    }

    void cadaControlSeLeeComoSeVe()
    {
        abrirYRevisar(faltasBajo);
    }

    // What a sighted person reads (a card's rows, the status bar's figures, a mixer's
    // values) a screen reader finds too.
    void cadaTextoPintadoSeLee_data() { cadaControlSeLeeComoSeVe_data(); }
    void cadaTextoPintadoSeLee()
    {
        abrirYRevisar(pintadosSinLeer);
    }

    // A part a person clicks is one the keys reach too.
    void cadaParteConElRatonLlegaConTeclas_data() { cadaControlSeLeeComoSeVe_data(); }
    void cadaParteConElRatonLlegaConTeclas()
    {
        abrirYRevisar(soloConElRaton);
    }

private:
    void abrirYRevisar(const std::function<QStringList(QAccessibleInterface*)>& revisar)
    {
        QFETCH(Estado, estado);
        QFETCH(QString, idioma);
        struct Restaurar {
            ~Restaurar() { Idioma::ponerTabla({}); }
        } restaurar;
        if (!idioma.isEmpty())
            Idioma::ponerTabla(Idioma::tablaEnviada(idioma));
        EstudioFacade e;
        Muestras::abrir(e);
        InicioFacade i;
        Ventanas v(e, i);
        QWidget* w = estado(v, e, i);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        QAccessibleInterface* raiz = QAccessible::queryAccessibleInterface(w);
        QVERIFY(raiz);
        QVERIFY2(!generico(raiz->role()), "the window is read as a filler");
        const QStringList faltas = revisar(raiz);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(PruebaAccesible)
#include "tst_arranque_accesible.moc"
