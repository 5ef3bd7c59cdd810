// What the study window shows stays whole and uncovered, at its default and at its
// smallest size: the controls, charts, room frames, plan points, plan legend and view
// controls of each view lie left of the docked selection card; a card beside a plan object
// leaves the legend, the view controls, hints and the plan's labels clear, its arrow off its
// bar's controls; and the export dialog's page names lie under their pages.
//
// With QUILVANO_FOTOS set, every state is also pictured there, light and dark.

#include "Banco.h"
#include "tests/Pulsar.h"

#include "Dominio/Bocinas/Colocacion.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Pantallas/Aislamiento/BandasPro.h"
#include "Pantallas/Aislamiento/CorteDelMuro.h"
#include "Pantallas/Aislamiento/DosRecintos.h"
#include "Pantallas/Aislamiento/GraficaPro.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Analisis/LienzoAnalisis.h"
#include "Pantallas/Diseno/CurvasDeVersiones.h"
#include "Pantallas/Diseno/LienzoDiseno.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Medicion/LienzoDeRuido.h"
#include "Pantallas/Plano/ControlesDeVista.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Plano/Vacio.h"
#include "Pantallas/Salidas/ModalExportar.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Apariencia.h"

#include "Dominio/Comun/Idioma.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPainter>
#include <QScrollArea>

#include <functional>

namespace {

// What must stay uncovered and whole, by name, in the window's coordinates.
using Zonas = std::vector<std::pair<QString, QRectF>>;

// One row of the table in estados(). preparar puts the facade in the state to judge, nombre labels
// the test row and its pictures, and zonas is asked only after the window has had time to settle.
// A zonas function that cannot find its view returns one named, empty rectangle: the check for
// empty zones then fails with that name, where an empty list would only say that nothing was
// found.
struct EstadoDeLaTarjeta {
    QString nombre;
    std::function<void(EstudioFacade&)> preparar;
    std::function<Zonas(VentanaEstudio&, EstudioFacade&)> zonas;
};

// The widget's whole rectangle, with no clipping: its own corner (0, 0) mapped up to its window,
// with its own size. A widget at (10, 20) in a panel at (300, 40) of the window gives (310, 60).
QRectF enLaVentana(const QWidget* w)
{
    return QRectF(w->mapTo(w->window(), QPoint()), w->size());
}

// What shows of a widget: its rectangle clipped by every ancestor's, in the window.
QRectF loQueSeVe(const QWidget* w)
{
    // Starts from the whole rectangle and narrows it at each parent. The walk stops before the
    // window itself, so a part beyond the window's edge still counts as showing; the tests that
    // care ask separately whether the window contains the zone. Content 900 wide in a viewport 400
    // wide comes out at most 400 wide.
    QRectF r = enLaVentana(w);
    for (const QWidget* a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget())
        r &= enLaVentana(a);
    return r;
}

// A widget as a zone: its rectangle when all of it shows, an empty one when its parents
// cut it.
QRectF entero(const QWidget* w)
{
    // Both rectangles come from whole-pixel positions, so a clip that cuts nothing gives back an
    // equal one, and a cut of a single pixel makes the result empty. Only geometry is judged:
    // whether the widget is shown is for the caller to ask, as the empty wall state does.
    const QRectF r = enLaVentana(w);
    return loQueSeVe(w) == r ? r : QRectF();
}

// A legend's keys, each where it is painted.
void agregarClaves(Zonas& z, const FilaDeClaves* leyenda)
{
    // Keys are painted by the legend and are not widgets, so rectDe gives them in the legend's own
    // coordinates and each must be mapped to the window. A key that runs past the legend's
    // rectangle, as when the row is too narrow for it, becomes an empty zone and so fails under
    // its own number.
    const QRectF dentro = enLaVentana(leyenda);
    for (int i = 0; i < int(leyenda->claves().size()); ++i) {
        const QRectF r(leyenda->mapTo(leyenda->window(), leyenda->rectDe(i).topLeft()), leyenda->rectDe(i).size());
        z.emplace_back(QStringLiteral("legend key %1").arg(i), dentro.contains(r) ? r : QRectF());
    }
}

// A point of a widget, as a one-point zone of the window.
QRectF puntoEnLaVentana(const QWidget* w, QPointF p)
{
    // The zone is 1 × 1 because a rectangle without size counts as empty and would be taken for a
    // missing one. The point is rounded to the nearest pixel, (12.6, 40.2) to (13, 40), and is not
    // clipped to the widget: the checks against the card and the window decide on it.
    return QRectF(w->mapTo(w->window(), p.toPoint()), QSizeF(1, 1));
}

// Searches the whole tree under the window and takes the first T that is shown. A widget under a
// hidden parent is not visible either, so a view that exists but is not the current one is passed
// over. The result is null when none shows, and callers must turn that into a named empty zone or
// a failed check before using it.
template <typename T>
T* visibleEnLaVentana(QWidget& ventana)
{
    for (T* w : ventana.findChildren<T*>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// The docked card on screen (a card on its way out is hidden first).
// The plan as it paints itself, without the widgets over it.
QImage pintado(Plano& plano)
{
    // The image has the plan's size in points, so its pixel (x, y) is the plan's point (x, y),
    // which lets the tests turn a card's edge into a range of pixels. A new QImage holds undefined
    // pixels: without the transparent fill, two pictures of the same plan could differ where
    // nothing was painted.
    QImage imagen(plano.size(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    plano.pintar(p, plano.size());
    return imagen;
}

// Finds the card showing in this window, docked or beside an object, or null. The search also
// reaches child widgets that are windows of their own; a card in one of those is left out, since
// its rectangle would be in the coordinates of another window and could not be compared with the
// zones.
const CascaronDeTarjeta* tarjetaVisible(QWidget& ventana)
{
    for (const CascaronDeTarjeta* t : ventana.findChildren<CascaronDeTarjeta*>())
        if (t->isVisible() && t->window() == &ventana)
            return t;
    return nullptr;
}

void abrirSolo(EstudioFacade& m, Proyecto p)
{
    // The project is a copy, so the new id does not touch the caller's. It must be set before
    // opening, because ponerActivoID then picks the project by that same id. Ids inside the
    // project, such as a sweep's, stay as they were and can still be used afterwards.
    p.id = QUuid::createUuid();
    m.abrir(p, std::nullopt);
    m.ponerActivoID(p.id);
}

// Serves the three states that show two rooms, and needs an open project, which abrirSolo has
// left. The second frame comes in the widget's coordinates and is moved to the window's, then
// grown by 24 at the top and at the bottom for the title: a frame from y 200 to 350 is judged from
// 176 to 374.
Zonas dosRecintos(VentanaEstudio& v, EstudioFacade& m)
{
    Zonas z;
    auto* dos = visibleEnLaVentana<DosRecintos>(v);
    if (!dos)
        return {{QStringLiteral("no two-room plan"), QRectF()}};
    z.emplace_back(QStringLiteral("two-room plan"), entero(dos));
    // The receiver (or the lower room) with its title above or below it.
    if (const auto marcos = DosRecintos::marcos(*m.proyecto(), dos->size()))
        z.emplace_back(QStringLiteral("second room"), QRectF(dos->mapTo(&v, (*marcos)[1].topLeft().toPoint()),
                                                             (*marcos)[1].size()).adjusted(0, -24, 0, 24));
    // The band view has a chart and a button that leads to measuring; when the chart is hidden,
    // the button is the one judged. The casts give both branches one common type. When no band
    // view shows at all, nothing is added, so a state without one is not failed for it.
    if (auto* bandas = visibleEnLaVentana<BandasPro>(v))
        z.emplace_back(QStringLiteral("band chart"),
                       entero(bandas->grafica()->isVisible() ? static_cast<QWidget*>(bandas->grafica())
                                                             : static_cast<QWidget*>(bandas->irAMedir())));
    return z;
}

// The facade goes unused, but the parameter stays so that the function fits the zonas field.
// Besides the chart as a whole, the keys of its legends are judged one by one, so that a failure
// names the key and not only the chart.
Zonas graficaPro(VentanaEstudio& v, EstudioFacade&)
{
    auto* grafica = visibleEnLaVentana<GraficaPro>(v);
    if (!grafica)
        return {{QStringLiteral("no result chart"), QRectF()}};
    Zonas z{{QStringLiteral("result chart"), entero(grafica)}};
    for (const FilaDeClaves* leyenda : grafica->findChildren<FilaDeClaves*>())
        agregarClaves(z, leyenda);
    return z;
}

// The plan's legend items and its view controls, each where it is drawn.
void agregarSobrepuestos(Zonas& z, const Plano* plano, const EstudioFacade& m)
{
    // The legend is drawn by the plan, so its items are worked out from the facade and the plan's
    // size, in the plan's coordinates. With the plan at (220, 48), an item at (12, 500) is judged
    // at (232, 548). A plan without a legend adds no items, but the view controls are added in any
    // case, so one zone alone means that there was no legend.
    const QRectF dentro = enLaVentana(plano);
    for (const QRectF& clave : Plano::clavesDeLeyenda(m, plano->size())) {
        const QRectF r = clave.translated(dentro.topLeft());
        z.emplace_back(QStringLiteral("plan legend item at %1, %2").arg(r.x()).arg(r.y()), dentro.contains(r) ? r : QRectF());
    }
    z.emplace_back(QStringLiteral("view controls"), entero(plano->controlesDeVista()));
}

// Takes points in the project's coordinates and judges each where the plan draws it. The
// transformation belongs to the plan's present size and zoom, so this must run once the layout has
// settled. With no points the legend and the view controls are still judged, so the list is not
// empty.
Zonas delPlano(VentanaEstudio& v, const EstudioFacade& m, const std::vector<Punto>& puntos)
{
    auto* plano = visibleEnLaVentana<Plano>(v);
    if (!plano)
        return {{QStringLiteral("no plan"), QRectF()}};
    const Transformacion t = plano->transformacion();
    Zonas z;
    for (const Punto& p : puntos)
        z.emplace_back(QStringLiteral("plan point %1, %2").arg(p.x).arg(p.y), puntoEnLaVentana(plano, t.enPantalla(p)));
    agregarSobrepuestos(z, plano, m);
    return z;
}

// The corners of the open project's room. A project must be open, since the result of proyecto()
// is followed without a check; the states that use this rely on the one the bench starts with.
std::vector<Punto> vertices(const EstudioFacade& m)
{
    return m.proyecto()->recinto().vertices;
}

// The table is built once and kept, so the index that the data function writes into a row names
// the same state when the test reads it. The functions capture nothing and get the window and the
// facade of their own run. A state added here is tested at both sizes with no other change.
const std::vector<EstadoDeLaTarjeta>& estados()
{
    static const std::vector<EstadoDeLaTarjeta> lista{
        {QStringLiteral("ruido"),
         [](EstudioFacade& m) {
             m.ponerVista(Vista::medicion);
             m.ponerMostrandoRuido(true);
         },
         [](VentanaEstudio& v, EstudioFacade&) -> Zonas {
             auto* ruido = visibleEnLaVentana<LienzoDeRuido>(v);
             if (!ruido)
                 return {{QStringLiteral("no noise view"), QRectF()}};
             // The switch, the chart and the legend are required here, while the start button is
             // judged only when it is visible, so a noise view that has put it away still passes.
             Zonas z{{QStringLiteral("climate switch"), entero(ruido->teclas())},
                     {QStringLiteral("noise chart"), entero(ruido->grafica())},
                     {QStringLiteral("noise legend"), entero(ruido->leyenda())}};
             agregarClaves(z, ruido->leyenda());
             if (ruido->boton()->isVisible())
                 z.emplace_back(QStringLiteral("start button"), entero(ruido->boton()));
             return z;
         }},
        {QStringLiteral("analisis"),
         [](EstudioFacade& m) {
             // A sweep with only vigente set is enough to bring up the analysis graph. The list
             // keeps a copy of it, with the same id, so barrido.id still opens it after the
             // project has been handed over. abrirMedicion comes last, when the project that holds
             // the sweep is the active one.
             Proyecto medido = Ejemplos::casaReforma();
             Barrido barrido;
             barrido.vigente = true;
             medido.barridos.push_back(barrido);
             abrirSolo(m, medido);
             m.ponerVista(Vista::analisis);
             m.abrirMedicion(barrido.id);
         },
         [](VentanaEstudio& v, EstudioFacade&) -> Zonas {
             auto* lienzo = visibleEnLaVentana<LienzoAnalisis>(v);
             if (!lienzo || !lienzo->grafica())
                 return {{QStringLiteral("no analysis graph"), QRectF()}};
             Zonas z{{QStringLiteral("analysis graph"), entero(lienzo->grafica())}};
             for (const FilaDeClaves* leyenda : lienzo->grafica()->findChildren<FilaDeClaves*>())
                 if (leyenda->isVisible())
                     agregarClaves(z, leyenda);
             return z;
         }},
        {QStringLiteral("antes y despues"),
         [](EstudioFacade& m) {
             m.sembrarVersiones();
             m.ponerVista(Vista::diseno);
             m.ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::antesYDespues);
         },
         [](VentanaEstudio& v, EstudioFacade&) -> Zonas {
             // The same widget serves this tab and the comparison tab. Only here is its picker
             // required, so a null selector() is reported as a missing chart; the comparison state
             // below asks for the curves and their legend alone.
             auto* curvas = visibleEnLaVentana<CurvasDeVersiones>(v);
             if (!curvas || !curvas->selector())
                 return {{QStringLiteral("no before and after chart"), QRectF()}};
             Zonas z{{QStringLiteral("proposal picker"), entero(curvas->selector())},
                     {QStringLiteral("curves"), entero(curvas->lienzo())}};
             agregarClaves(z, curvas->leyenda());
             return z;
         }},
        {QStringLiteral("comparar"),
         [](EstudioFacade& m) {
             m.sembrarVersiones();
             m.ponerVista(Vista::diseno);
             m.ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::comparar);
         },
         [](VentanaEstudio& v, EstudioFacade&) -> Zonas {
             auto* curvas = visibleEnLaVentana<CurvasDeVersiones>(v);
             if (!curvas)
                 return {{QStringLiteral("no comparison chart"), QRectF()}};
             Zonas z{{QStringLiteral("curves"), entero(curvas->lienzo())}};
             agregarClaves(z, curvas->leyenda());
             return z;
         }},
        {QStringLiteral("aereo medicion"),
         [](EstudioFacade& m) {
             abrirSolo(m, EjemplosPro::aereo());
             m.ponerVista(Vista::medicion);
         },
         dosRecintos},
        {QStringLiteral("impacto medicion"),
         [](EstudioFacade& m) {
             abrirSolo(m, EjemplosPro::impacto());
             m.ponerVista(Vista::medicion);
         },
         dosRecintos},
        {QStringLiteral("impacto recintos"),
         [](EstudioFacade& m) {
             abrirSolo(m, EjemplosPro::impacto());
             m.ponerVista(Vista::recinto);
             m.ponerVerLosDosRecintos(true);
         },
         dosRecintos},
        {QStringLiteral("aereo resultado"),
         [](EstudioFacade& m) {
             abrirSolo(m, EjemplosPro::aereo());
             m.ponerVista(Vista::analisis);
         },
         graficaPro},
        {QStringLiteral("impacto resultado"),
         [](EstudioFacade& m) {
             abrirSolo(m, EjemplosPro::impacto());
             m.ponerVista(Vista::analisis);
         },
         graficaPro},
        {QStringLiteral("muro vacio"),
         [](EstudioFacade& m) {
             // The prediction sample comes with a wall; taking it out of the copy before opening
             // is what makes the section show its text for an empty wall, which the zones below
             // insist on.
             Proyecto p = EjemplosPro::prediccion();
             p.muro.reset();
             abrirSolo(m, p);
             m.ponerVista(Vista::diseno);
         },
         [](VentanaEstudio& v, EstudioFacade&) -> Zonas {
             auto* corte = visibleEnLaVentana<CorteDelMuro>(v);
             if (!corte || !corte->vacio()->isVisible())
                 return {{QStringLiteral("no empty wall"), QRectF()}};
             return {{QStringLiteral("empty wall text"), entero(corte->vacio())}};
         }},
        {QStringLiteral("entrega de un muro"),
         [](EstudioFacade& m) {
             abrirSolo(m, EjemplosPro::prediccion());
             m.ponerVista(Vista::salidas);
         },
         [](VentanaEstudio& v, EstudioFacade&) -> Zonas {
             auto* paginas = v.findChild<QScrollArea*>(QStringLiteral("paginas"));
             if (!paginas || !paginas->isVisible() || !paginas->widget())
                 return {{QStringLiteral("no report pages"), QRectF()}};
             // Pages go down in rows, and may be scrolled to; none runs past the right.
             Zonas z;
             // Only the direct children of the scrolled widget are pages; a deeper search would
             // take each page's own contents for pages too and find them lying on one another.
             for (QWidget* pagina : paginas->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                 // A page scrolled out of sight has nothing left after clipping and is passed
                 // over. If that were so of all the pages, the list would stay empty and the test
                 // would fail on that.
                 const QRectF visto = loQueSeVe(pagina);
                 if (visto.isEmpty())
                     continue;
                 // Only the width is compared, because a page may be cut by the bottom of the
                 // viewport and reached by scrolling. A page of 200 × 280 that shows 200 × 90 is
                 // kept with what shows of it, while one that shows 180 × 280 gives an empty zone
                 // and fails.
                 z.emplace_back(QStringLiteral("page ") + pagina->objectName(),
                                visto.width() == pagina->width() ? visto : QRectF());
             }
             // Nor lies on another.
             for (size_t i = 0; i < z.size(); ++i)
                 for (size_t j = i + 1; j < z.size(); ++j)
                     if (z[i].second.intersects(z[j].second))
                         return {{z[i].first + QStringLiteral(" on ") + z[j].first, QRectF()}};
             return z;
         }},
        {QStringLiteral("trazo"),
         [](EstudioFacade& m) {
             // A room half drawn by hand: five corners set, and the cursor almost above or below
             // the first one, at x 0.02 against 0. The points judged are read back from the
             // facade, so they are the ones it really holds; without a trace the list is empty and
             // only the legend and view controls remain.
             m.aplicarForma(FormaDelRecinto::aMano);
             m.ponerTrazo(std::vector<Punto>{{0, 0}, {5.4, 0}, {5.4, 2.6}, {3.4, 2.6}, {3.4, 4.1}});
             m.ponerCursor(Punto{0.02, 4.1});
         },
         [](VentanaEstudio& v, EstudioFacade& m) { return delPlano(v, m, m.trazo().value_or(std::vector<Punto>{})); }},
        {QStringLiteral("abertura"),
         [](EstudioFacade& m) {
             m.ponerHerramienta(Herramienta::abertura);
             m.ponerCursor(Punto{5.35, 1.6});
         },
         [](VentanaEstudio& v, EstudioFacade& m) {
             // Judges the room's corners and the place of the opening under the cursor. The cursor
             // is asked of the facade and not repeated from above, so the judged point is the one
             // the plan works with. It may be followed without a check only because preparar has
             // just set it.
             std::vector<Punto> puntos = m.proyecto()->recinto().vertices;
             puntos.push_back(*m.cursor());
             return delPlano(v, m, puntos);
         }},
        // The plan's legend is widest here: in the part the card leaves it takes two rows.
        {QStringLiteral("plan de medicion"),
         [](EstudioFacade& m) {
             // The plan must be proposed before it can be accepted, and the guide is put away last
             // because accepting is what opens it. The next state stops after the proposal, so the
             // plan is judged both before and after accepting.
             m.ponerVista(Vista::medicion);
             m.planearLaMedicion();
             m.aceptarPlan();
             m.ponerMostrandoGuia(false);
         },
         [](VentanaEstudio& v, EstudioFacade& m) { return delPlano(v, m, vertices(m)); }},
        {QStringLiteral("plan propuesto"),
         [](EstudioFacade& m) {
             m.ponerVista(Vista::medicion);
             m.planearLaMedicion();
         },
         [](VentanaEstudio& v, EstudioFacade& m) { return delPlano(v, m, vertices(m)); }},
        {QStringLiteral("plano del diseno"),
         [](EstudioFacade& m) {
             m.ponerVista(Vista::diseno);
             m.ponerPestanaDeDiseno(EstudioFacade::PestanaDeDiseno::plano);
         },
         [](VentanaEstudio& v, EstudioFacade& m) { return delPlano(v, m, vertices(m)); }},
    };
    return lista;
}

// Does nothing unless the folder is named in the environment, so ordinary runs are neither slowed
// nor repainted. The appearance is shared by the whole process: the theme found on entry is put
// back at the end, or later tests would run in the dark one. The short wait lets the window
// repaint in the new theme before it is grabbed.
void fotografiar(QWidget& ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("QUILVANO_FOTOS");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    const Tema antes = Apariencia::compartida().tema();
    const Primario primario = Apariencia::compartida().primario();
    for (Tema tema : {Tema(Tema::claro), Tema(Tema::oscuro)}) {
        Apariencia::compartida().aplicar(tema, primario);
        QTest::qWait(80);
        // Spaces become hyphens: "muro vacio-1180" in the light theme is saved as
        // "muro-vacio-1180-claro.png". All three texts go into one arg call, which fills the
        // places in a single pass, so a percent sign in the folder's name is not taken for a place
        // to fill.
        const QString archivo = QStringLiteral("%1/%2-%3.png")
                                    .arg(carpeta, QString(nombre).replace(QLatin1Char(' '), QLatin1Char('-')),
                                         tema == Tema::claro ? QStringLiteral("claro") : QStringLiteral("oscuro"));
        QVERIFY(ventana.grab().save(archivo));
    }
    Apariencia::compartida().aplicar(antes, primario);
}

} // namespace

// Each test makes its own bench, so no window, project or selection passes from one row to the
// next; what the rows do share is the process, with its appearance and its language. The tests
// follow one pattern: size the window, set a state through the facade, let the layout settle, then
// compare rectangles or pixels. Most of them first prove that the thing judged is really there, so
// that a check cannot pass on nothing.
class PruebaTarjetaAcoplada : public QObject {
    Q_OBJECT

private slots:
    // Crosses each state with both sizes, giving rows such as "ruido 1180x760". The row carries
    // the state's index, because the state itself holds functions and is not a type that a test
    // column knows.
    void nadaQuedaBajoLaTarjeta_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QSize>("tamano");
        for (int i = 0; i < int(estados().size()); ++i)
            for (QSize tamano : {QSize(1180, 760), QSize(1040, 640)})
                QTest::addRow("%s %dx%d", qPrintable(estados()[size_t(i)].nombre), tamano.width(), tamano.height())
                    << i << tamano;
    }

    void nadaQuedaBajoLaTarjeta()
    {
        QFETCH(int, estado);
        QFETCH(QSize, tamano);
        const EstadoDeLaTarjeta& e = estados()[size_t(estado)];
        Banco b;
        b.ventana->resize(tamano);
        e.preparar(b.m());
        QTest::qWait(120);
        // A window whose contents ask for more room may refuse the size or grow after the state is
        // set. Checked after the wait, this makes sure that the small rows are really judged at
        // the small size.
        QCOMPARE(b.ventana->size(), tamano);
        fotografiar(*b.ventana, QStringLiteral("%1-%2").arg(e.nombre).arg(tamano.width()));
        const CascaronDeTarjeta* tarjeta = tarjetaVisible(*b.ventana);
        QVERIFY2(tarjeta, "no docked card shows");
        // The card's frame and the zones are both read after the pictures are taken, since those
        // switch the theme twice and back; read before and after, they could belong to two
        // different layouts.
        const QRectF marco = enLaVentana(tarjeta);
        const Zonas zonas = e.zonas(*b.ventana, b.m());
        QVERIFY(!zonas.empty());
        for (const auto& [nombre, zona] : zonas) {
            // Emptiness must be asked first: an empty rectangle intersects nothing, so a missing
            // or cut widget would pass the check against the card. The window's check comes last
            // and catches what the clipping leaves aside, a zone beyond the window's own edge.
            QVERIFY2(!zona.isEmpty(), qPrintable(nombre + QStringLiteral(" is missing or cut")));
            QVERIFY2(!zona.intersects(marco),
                     qPrintable(QStringLiteral("%1 (%2, %3, %4 × %5) lies under the card at x %6")
                                    .arg(nombre)
                                    .arg(zona.x())
                                    .arg(zona.y())
                                    .arg(zona.width())
                                    .arg(zona.height())
                                    .arg(marco.x())));
            QVERIFY2(QRectF(b.ventana->rect()).contains(zona), qPrintable(nombre + QStringLiteral(" leaves the window")));
        }
    }

    // A hint balloon over the plan (here: a new window dropped where there is one) is
    // drawn whole left of the docked card: the plan painted with the hint differs from the
    // plan painted without it nowhere under the card.
    void losGlobosNoQuedanBajoLaTarjeta_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("1180x760") << QSize(1180, 760);
        QTest::newRow("1040x640") << QSize(1040, 640);
    }

    void losGlobosNoQuedanBajoLaTarjeta()
    {
        QFETCH(QSize, tamano);
        Banco b;
        b.ventana->resize(tamano);
        b.m().ponerHerramienta(Herramienta::abertura);
        QTest::qWait(120);
        auto* plano = visibleEnLaVentana<Plano>(*b.ventana);
        const CascaronDeTarjeta* tarjeta = tarjetaVisible(*b.ventana);
        QVERIFY(plano && tarjeta);
        // The card's left edge in the plan's own x: a card at 860 in the window, over a plan that
        // starts at 220, gives 640. From that column to the right the two pictures must agree. The
        // check below keeps the edge inside the plan; otherwise there would be no columns to
        // compare, or the whole plan.
        const int borde = plano->mapFrom(b.ventana.get(), tarjeta->mapTo(b.ventana.get(), QPoint())).x();
        QVERIFY(borde > 0 && borde < plano->width());
        // The two pictures may differ in nothing but the cursor, so it is removed for the first
        // and set for the second, with no other change between them. Any pixel that differs then
        // belongs to the hint or to what else follows the cursor.
        b.m().ponerCursor(std::nullopt);
        const QImage sin = pintado(*plano);
        // On the east wall, over the sample's window, near the card.
        QVERIFY(!b.m().proyecto()->recinto().aberturas.empty());
        b.m().ponerCursor(Punto{5.35, 1.6});
        QVERIFY(b.m().cursor());
        const QImage con = pintado(*plano);
        // Without this, a hint that is not drawn at all would pass the comparison below, as the
        // two pictures would be equal everywhere.
        QVERIFY2(sin != con, "the hint is not drawn");
        for (int y = 0; y < con.height(); ++y)
            for (int x = borde; x < con.width(); ++x)
                QVERIFY2(sin.pixel(x, y) == con.pixel(x, y),
                         qPrintable(QStringLiteral("the hint is drawn under the card at %1, %2").arg(x).arg(y)));
    }

    // A card beside a plan object keeps clear of the plan's legend and view controls, which
    // stay inside the window and answer a click: "+" zooms in.
    void laTarjetaJuntoAlObjetoDejaLosControles_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QSize>("tamano");
        for (QSize tamano : {QSize(1180, 760), QSize(1040, 640)}) {
            QTest::addRow("ventana %dx%d", tamano.width(), tamano.height()) << QStringLiteral("ventana") << tamano;
            QTest::addRow("posicion %dx%d", tamano.width(), tamano.height()) << QStringLiteral("posicion") << tamano;
        }
    }

    void laTarjetaJuntoAlObjetoDejaLosControles()
    {
        QFETCH(QString, objeto);
        QFETCH(QSize, tamano);
        Banco b;
        b.ventana->resize(tamano);
        // The opening can be selected in the sample as it is. A measuring position exists only
        // after a plan has been proposed and accepted, so that branch goes through the whole
        // sequence and then takes the last position of the plan.
        if (objeto == QStringLiteral("ventana")) {
            QVERIFY(!b.m().proyecto()->recinto().aberturas.empty());
            b.m().ponerSeleccion(EstudioFacade::Seleccion::deAbertura(b.m().proyecto()->recinto().aberturas.front().id));
        } else {
            b.m().ponerVista(Vista::medicion);
            b.m().planearLaMedicion();
            b.m().aceptarPlan();
            b.m().ponerMostrandoGuia(false);
            QVERIFY(!b.m().proyecto()->plan.posiciones.empty());
            b.m().ponerSeleccion(EstudioFacade::Seleccion::dePosicion(b.m().proyecto()->plan.posiciones.back().numero));
        }
        QTest::qWait(150);
        // The card must be tied to the object here. If the facade had docked it, the checks below
        // would pass or fail for a case that another test already covers.
        QVERIFY(b.m().tarjeta() && b.m().tarjeta()->ancla.caso == Tarjeta::Ancla::Caso::objeto);
        const CascaronDeTarjeta* tarjeta = tarjetaVisible(*b.ventana);
        auto* plano = visibleEnLaVentana<Plano>(*b.ventana);
        QVERIFY(tarjeta && plano);
        ControlesDeVista* controles = plano->controlesDeVista();
        // The middle of the "+" zone, in the controls' own coordinates, which is what both the
        // reachability check and the click at the end expect. The check is repeated until nothing
        // stands in the way, and its message says what still does.
        const QPoint mas = controles->zona(ControlesDeVista::Boton::acercar).center().toPoint();
        // The measuring guide that accepting the plan opened fades out first.
        QTRY_VERIFY2(Pulsar::porQueNo(controles, mas).isEmpty(), qPrintable(Pulsar::porQueNo(controles, mas)));
        fotografiar(*b.ventana, QStringLiteral("junto-%1-%2").arg(objeto).arg(tamano.width()));
        const QRectF marco = enLaVentana(tarjeta);
        Zonas zonas;
        agregarSobrepuestos(zonas, plano, b.m());
        if (objeto == QStringLiteral("posicion"))
            QVERIFY2(zonas.size() > 1, "the measurement plan shows no legend");
        for (const auto& [nombre, zona] : zonas) {
            QVERIFY2(!zona.isEmpty(), qPrintable(nombre + QStringLiteral(" is missing or cut")));
            QVERIFY2(!zona.intersects(marco), qPrintable(QStringLiteral("%1 (%2, %3) lies under the card (%4, %5, %6 × %7)")
                                                             .arg(nombre)
                                                             .arg(zona.x())
                                                             .arg(zona.y())
                                                             .arg(marco.x())
                                                             .arg(marco.y())
                                                             .arg(marco.width())
                                                             .arg(marco.height())));
            QVERIFY2(QRectF(b.ventana->rect()).contains(zona), qPrintable(nombre + QStringLiteral(" leaves the window")));
        }
        // The first-use hint of the selection tool ("Jala una esquina…") keeps out of the
        // card: the plan painted with it differs from the plan painted once the project has
        // a history (which hides it) nowhere under the card.
        if (objeto == QStringLiteral("ventana")) {
            // The card's rectangle in the plan's coordinates, cut to the plan, because a card may
            // reach past it and reading a pixel outside the image is not valid. It must not end up
            // empty, or the loops below would compare nothing.
            const QRect bajo = QRect(plano->mapFrom(b.ventana.get(), tarjeta->mapTo(b.ventana.get(), QPoint())), tarjeta->size())
                                   .intersected(plano->rect());
            QVERIFY(!bajo.isEmpty());
            b.m().ponerCursor(std::nullopt);
            const QImage con = pintado(*plano);
            // Records the room unchanged: the drawing stays the same and only the history grows,
            // so the two pictures can differ only by the hint that the history hides. The cursor
            // was removed before the first picture so that it adds no difference of its own.
            b.m().registrar(b.m().proyecto()->recinto(), QStringLiteral("Nada"), QString());
            QVERIFY(!b.m().proyecto()->historial.empty());
            const QImage sin = pintado(*plano);
            // Where no place beside the card is wide enough, the hint waits.
            if (tamano.width() >= 1180)
                QVERIFY2(con != sin, "the hint is not drawn");
            // The last row and column are included because QRect counts its edges by pixel: one
            // that starts at 100 and is 50 wide has its right at 149.
            for (int y = bajo.top(); y <= bajo.bottom(); ++y)
                for (int x = bajo.left(); x <= bajo.right(); ++x)
                    QVERIFY2(con.pixel(x, y) == sin.pixel(x, y),
                             qPrintable(QStringLiteral("the hint is drawn under the card at %1, %2").arg(x).arg(y)));
        }
        // The click comes last because it changes the zoom, and with it the plan that all the
        // earlier checks looked at.
        const double antes = b.m().zoomDelPlano();
        PULSAR_EN(controles, mas);
        QVERIFY2(b.m().zoomDelPlano() > antes, "the zoom-in button did not zoom in");
    }

    // In the measured sample, a card beside a loudspeaker or a measuring position covers
    // nothing the plan notes as drawn (the other loudspeaker, the angle between the two,
    // names and numbers): it floats where it covers none, or docks. Its arrow meets it
    // clear of the controls on its title bar.
    void laTarjetaJuntoAlObjetoNoTapaElPlano_data()
    {
        QTest::addColumn<QString>("objeto");
        QTest::addColumn<QSize>("tamano");
        for (QSize tamano : {QSize(1180, 760), QSize(1040, 640)})
            for (const char* objeto : {"bocina A", "bocina B", "posicion 1"})
                QTest::addRow("%s %dx%d", objeto, tamano.width(), tamano.height()) << QString::fromLatin1(objeto) << tamano;
    }

    void laTarjetaJuntoAlObjetoNoTapaElPlano()
    {
        QFETCH(QString, objeto);
        QFETCH(QSize, tamano);
        Banco b;
        b.ventana->resize(tamano);
        // The sample is measured first, so that the plan has positions and names to draw, and only
        // then is the room's view chosen and the object selected. Position 1 is asked for by its
        // number, so it has to exist by now.
        Herramientas::medirMuestra(b.m());
        b.m().ponerVista(Vista::recinto);
        if (objeto == QStringLiteral("posicion 1"))
            b.m().ponerSeleccion(EstudioFacade::Seleccion::dePosicion(1));
        else
            b.m().ponerSeleccion(
                EstudioFacade::Seleccion::deBocina(objeto == QStringLiteral("bocina A") ? Bocina::Letra::a : Bocina::Letra::b));
        QTest::qWait(150);
        QVERIFY(b.m().tarjeta() && b.m().tarjeta()->ancla.caso == Tarjeta::Ancla::Caso::objeto);
        const CascaronDeTarjeta* tarjeta = tarjetaVisible(*b.ventana);
        auto* plano = visibleEnLaVentana<Plano>(*b.ventana);
        QVERIFY(tarjeta && plano);
        fotografiar(*b.ventana, QStringLiteral("sin-tapar-%1-%2").arg(objeto).arg(tamano.width()));
        // The arrow is looked for in the whole window by its name, and must exist even when it is
        // hidden, as it may be with a docked card. That is why the loop below compares it with the
        // bar's controls only when both are visible.
        const auto* flechita = b.ventana->findChild<Tarjetas::Flechita*>(QStringLiteral("flechita"));
        QVERIFY(flechita);
        const QList<Pulsable*> controles = tarjeta->barra()->findChildren<Pulsable*>();
        QVERIFY(!controles.isEmpty());
        for (const Pulsable* control : controles)
            if (flechita->isVisible() && control->isVisible())
                QVERIFY2(!enLaVentana(flechita).intersects(enLaVentana(control)),
                         qPrintable(QStringLiteral("the arrow (%1, %2) lies on the bar's control at (%3, %4)")
                                        .arg(enLaVentana(flechita).x())
                                        .arg(enLaVentana(flechita).y())
                                        .arg(enLaVentana(control).x())
                                        .arg(enLaVentana(control).y())));
        // The plan keeps its boxes in its own coordinates, so the card is brought there: a card at
        // (620, 200) over a plan at (220, 48) is compared at (400, 152).
        const QRectF marco = enLaVentana(tarjeta).translated(-enLaVentana(plano).topLeft());
        const std::vector<QRectF> estorbos = plano->estorbos();
        // The boxes are noted while the plan paints, so they are read after the wait. Asking for
        // at least five makes sure that a plan that noted almost nothing does not pass for want of
        // boxes.
        QVERIFY(estorbos.size() > 4);
        for (const QRectF& caja : estorbos) {
            const QRectF comun = marco.intersected(caja);
            // Half a point of overlap is allowed in either direction, for edges that merely touch
            // after rounding: a common strip of 0.4 × 30 passes, while one of 3 × 3 fails.
            QVERIFY2(comun.width() <= 0.5 || comun.height() <= 0.5,
                     qPrintable(QStringLiteral("the plan's box (%1, %2, %3 × %4) lies under the card (%5, %6, %7 × %8)")
                                    .arg(caja.x())
                                    .arg(caja.y())
                                    .arg(caja.width())
                                    .arg(caja.height())
                                    .arg(marco.x())
                                    .arg(marco.y())
                                    .arg(marco.width())
                                    .arg(marco.height())));
        }
    }

    // The export dialog's page thumbnails, with the annex's seventh page, each with its
    // name under it: no name lies on another thumbnail or outside the dialog.
    void lasMiniaturasNoSeEnciman_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("1180x760") << QSize(1180, 760);
        QTest::newRow("1040x640") << QSize(1040, 640);
    }

    void lasMiniaturasNoSeEnciman()
    {
        QFETCH(QSize, tamano);
        Banco b;
        b.ventana->resize(tamano);
        b.m().ponerVista(Vista::salidas);
        b.m().ponerMostrandoExportar(true);
        // The options are read, changed and put back as a whole, so only the annex differs from
        // what the report already had.
        auto opciones = b.m().opcionesDelInforme();
        opciones.anexo = true;
        b.m().ponerOpcionesDelInforme(opciones);
        // The dialog grows as its sections come in: judge its steady layout, which a loaded
        // machine may take longer than a fixed wait to reach.
        const auto asentado = [&] {
            // The dialog is looked up again at each try, since it may not exist yet at the first
            // one. The layout counts as steady when every visible thumbnail has at least the
            // height it asks for and there are as many as the report has pages; until then the
            // answer is false and the wait goes on, up to ten seconds.
            auto* d = visibleEnLaVentana<ModalExportar>(*b.ventana);
            auto* r = d ? d->findChild<QWidget*>(QStringLiteral("miniaturas")) : nullptr;
            if (!r)
                return false;
            int vistas = 0;
            for (QWidget* m : r->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!m->isVisible())
                    continue;
                if (m->height() < m->minimumSizeHint().height())
                    return false;
                ++vistas;
            }
            return vistas == b.m().paginasDelInforme().size();
        };
        QTRY_VERIFY_WITH_TIMEOUT(asentado(), 10000);
        auto* dialogo = visibleEnLaVentana<ModalExportar>(*b.ventana);
        QVERIFY(dialogo);
        fotografiar(*b.ventana, QStringLiteral("exportar-%1").arg(tamano.width()));
        auto* rejilla = dialogo->findChild<QWidget*>(QStringLiteral("miniaturas"));
        QVERIFY(rejilla);
        // Two lists with the same keys: the whole thumbnail and what shows of its name label. The
        // object's name joins them later, so that a name is not compared with its own thumbnail,
        // inside which it lies.
        std::vector<std::pair<QString, QRectF>> paginas, nombres;
        for (QWidget* m : rejilla->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!m->isVisible())
                continue;
            auto* rotulo = m->findChild<QLabel*>();
            QVERIFY(rotulo);
            paginas.emplace_back(m->objectName(), enLaVentana(m));
            nombres.emplace_back(m->objectName(), loQueSeVe(rotulo));
            QVERIFY2(loQueSeVe(rotulo) == enLaVentana(rotulo), qPrintable(m->objectName() + QStringLiteral("'s name is cut")));
            // Squeezed shorter than it asks, the name lies on the page drawn above it.
            QVERIFY2(m->height() >= m->minimumSizeHint().height(),
                     qPrintable(QStringLiteral("%1 is %2 tall of %3").arg(m->objectName()).arg(m->height()).arg(m->minimumSizeHint().height())));
        }
        // Every page of the report must have its thumbnail, and with the annex there must be at
        // least seven; fewer would leave the crowded arrangement untested.
        QCOMPARE(int(paginas.size()), b.m().paginasDelInforme().size());
        QVERIFY(b.m().paginasDelInforme().size() >= 7);
        for (const auto& [nombre, rect] : nombres)
            for (const auto& [pagina, marco] : paginas)
                if (nombre != pagina)
                    QVERIFY2(!rect.intersects(marco), qPrintable(nombre + QStringLiteral(" lies on ") + pagina));
    }

    // With one sweep set, the comparison graph lays the "Para comparar hace falta otro
    // barrido" banner over itself: the banner stands above the legend, whose keys stay
    // readable, and within the graph.
    // In German the export dialog's sentence keeps the noun's capital ("einen Raum
    // behandeln", never "raum"), and a page name longer than its thumbnail breaks at the
    // compound's joint under it. The language is chosen once per process, from the system's:
    // the test runs again in a program of its own, in German.
    void exportarEnAleman()
    {
        // The first run only starts the same program again, limited to this one test and with the
        // language set, and judges its output. The variable tells the second run that it is the
        // child; without it each run would start another. Both output channels are merged so that
        // a failure shows the child's whole report.
        if (qEnvironmentVariable("QUILVANO_PRUEBA_EN_IDIOMA") != QLatin1String("de")) {
            QProcess hijo;
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QStringLiteral("QUILVANO_PRUEBA_EN_IDIOMA"), QStringLiteral("de"));
            entorno.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
            hijo.setProcessEnvironment(entorno);
            hijo.setProcessChannelMode(QProcess::MergedChannels);
            hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("exportarEnAleman")});
            QVERIFY(hijo.waitForFinished(50000));
            const QString salida = QString::fromUtf8(hijo.readAll());
            QVERIFY2(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0, qPrintable(salida));
            // A good exit code alone does not prove that the test ran, since a skipped one also
            // ends with zero. The line with its name and PASS does.
            QVERIFY2(salida.contains(QStringLiteral("PASS   : PruebaTarjetaAcoplada::exportarEnAleman()")), qPrintable(salida));
            return;
        }
        // From here on only the child runs. If the language had not taken hold, the comparisons
        // below would fail for a reason that is hard to see, so it is checked first.
        QCOMPARE(Idioma::locale().language(), QLocale::German);
        Banco b;
        b.ventana->resize(1040, 640);
        b.m().ponerVista(Vista::salidas);
        b.m().ponerMostrandoExportar(true);
        QTRY_VERIFY_WITH_TIMEOUT(visibleEnLaVentana<ModalExportar>(*b.ventana), 10000);
        auto* dialogo = visibleEnLaVentana<ModalExportar>(*b.ventana);
        // Collects the text of each visible label. The sentence is then looked for as a whole
        // entry, so a label that merely contains it, or writes it with another capital, does not
        // count; on failure all the texts are printed.
        QStringList textos;
        for (const QLabel* l : dialogo->findChildren<QLabel*>())
            if (l->isVisible())
                textos << l->text();
        // The sample's name is the program's, so it reads in German as its tab does.
        const QString frase = QStringLiteral("Haus Reforma · einen Raum behandeln und wie gemessen wurde.");
        QVERIFY2(textos.contains(frase), qPrintable(textos.join(QStringLiteral(" | "))));

        QWidget* resumen = nullptr;
        // The thumbnail is found by its object's name, which stays "Resumen" while the label under
        // it is translated. The assignment sits inside the condition so that each try searches
        // again.
        QTRY_VERIFY_WITH_TIMEOUT((resumen = dialogo->findChild<QWidget*>(QStringLiteral("Resumen"))) && resumen->isVisible(),
                                 10000);
        auto* rotulo = resumen->findChild<QLabel*>();
        QVERIFY(rotulo);
        QCOMPARE(rotulo->text(), QStringLiteral("Zusammen-\nfassung"));
        QVERIFY2(loQueSeVe(rotulo) == enLaVentana(rotulo), "the page's name is cut");
        // The lines are measured one at a time, because the font's advance treats a text as a
        // single line and would add "Zusammen-" and "fassung" together.
        for (const QString& linea : rotulo->text().split(QLatin1Char('\n')))
            QVERIFY2(rotulo->fontMetrics().horizontalAdvance(linea) <= resumen->width(), qPrintable(linea));
    }

    void elAvisoDeCompararDejaLaLeyenda_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("1180x760") << QSize(1180, 760);
        QTest::newRow("1040x640") << QSize(1040, 640);
    }
    void elAvisoDeCompararDejaLaLeyenda()
    {
        QFETCH(QSize, tamano);
        Banco b;
        b.ventana->resize(tamano);
        // The same project as in the analysis state, with a single sweep, but opened on the
        // comparison tab, where one sweep is not enough and the banner appears.
        Proyecto medido = Ejemplos::casaReforma();
        Barrido barrido;
        barrido.vigente = true;
        medido.barridos.push_back(barrido);
        abrirSolo(b.m(), medido);
        b.m().ponerVista(Vista::analisis);
        b.m().abrirMedicion(barrido.id);
        b.m().ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::comparar);
        auto* lienzo = visibleEnLaVentana<LienzoAnalisis>(*b.ventana);
        QVERIFY(lienzo);
        QTRY_VERIFY(lienzo->aviso()->isVisible());
        QVERIFY(lienzo->aviso()->texto().startsWith(QStringLiteral("Para comparar hace falta otro barrido")));
        // The graph may hold legends that are not shown; the loop keeps a visible one, and the
        // check after it makes sure that there was one.
        const FilaDeClaves* leyenda = nullptr;
        for (const FilaDeClaves* l : lienzo->grafica()->findChildren<FilaDeClaves*>())
            if (l->isVisible())
                leyenda = l;
        QVERIFY(leyenda);
        fotografiar(*b.ventana, QStringLiteral("comparar-sin-otro-%1").arg(tamano.width()));
        // The banner's box, inside its 8 pt of shadow.
        const QRectF caja = enLaVentana(lienzo->aviso()).adjusted(8, 8, -8, -8);
        // The box is the banner's widget without 8 on each side: at (300, 100) with 400 × 60, it
        // is judged as (308, 108) with 384 × 44. Its shadow may therefore fall on a key, but its
        // body may not.
        QVERIFY2(enLaVentana(lienzo->grafica()).contains(caja), "the banner leaves the graph");
        Zonas claves;
        agregarClaves(claves, leyenda);
        QVERIFY(!claves.empty());
        for (const auto& [nombre, zona] : claves) {
            QVERIFY2(!zona.isEmpty(), qPrintable(nombre + QStringLiteral(" is cut")));
            QVERIFY2(!zona.intersects(caja), qPrintable(nombre + QStringLiteral(" lies under the banner")));
        }
    }

    // Two loudspeakers put on the plan by two clicks, each where the plan shows the next one
    // is expected, as a person does with the loudspeaker tool: after the first, its card
    // keeps off the place of the second, so the second click reaches the plan.
    void laSegundaBocinaSePoneConUnClic_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("1180x760") << QSize(1180, 760);
        QTest::newRow("1040x640") << QSize(1040, 640);
    }
    void laSegundaBocinaSePoneConUnClic()
    {
        QFETCH(QSize, tamano);
        Banco b(false);
        // The sample is opened without its loudspeakers, so that the facade expects the first one
        // and then, after a click, the second.
        Proyecto p = Ejemplos::casaReforma();
        p.recinto().bocinas.clear();
        b.m().abrir(p, std::nullopt);
        b.ventana->resize(tamano);
        b.m().ponerVista(Vista::recinto);
        b.m().ponerHerramienta(Herramienta::bocina);
        for (std::size_t puestas = 0; puestas < 2; ++puestas) {
            QTest::qWait(300);  // the card and the plan settle where they go
            // Asked again at each turn, since the first click changes which loudspeaker is next
            // and where it should go. Both answers may be missing, so they are checked before they
            // are used.
            const auto papel = b.m().papelQueSigue();
            QVERIFY(papel);
            const auto ideal = Colocacion::ideal(*papel, b.m().proyecto()->recinto());
            QVERIFY(ideal);
            Plano* plano = nullptr;
            for (Plano* x : b.ventana->findChildren<Plano*>())
                if (x->isVisible())
                    plano = x;
            QVERIFY(plano);
            // From the project's coordinates to the plan's by its transformation, and from there
            // to the window's. The plan is looked up and the point worked out anew each time, as
            // the card that opens after the first click may have moved the drawing.
            const QPoint punto = plano->mapTo(b.ventana.get(), plano->transformacion().enPantalla(QPointF(ideal->x, ideal->y)).toPoint());
            fotografiar(*b.ventana, QStringLiteral("bocina-%1-%2").arg(puestas + 1).arg(tamano.width()));
            // childAt gives the topmost widget at the point, as a real click would find it. A card
            // lying there would be returned in place of the plan, and the message names it; a null
            // result is neither the plan nor inside it and fails too.
            QWidget* ahi = b.ventana->childAt(punto);
            QVERIFY2(ahi == plano || plano->isAncestorOf(ahi),
                     qPrintable(QStringLiteral("loudspeaker %1's click meets ").arg(puestas + 1)
                                + (ahi ? Pulsar::nombreDe(ahi) : QStringLiteral("nothing"))));
            // The pointer moves there before it presses, as a person's does, and the widget found
            // above receives both events. After each turn there must be exactly one loudspeaker
            // more: 1, then 2.
            QTest::mouseMove(ahi, ahi->mapFrom(b.ventana.get(), punto));
            PULSAR_EN(ahi, ahi->mapFrom(b.ventana.get(), punto));
            QCOMPARE(b.m().proyecto()->recinto().bocinas.size(), puestas + 1);
        }
    }

    // Switching the annex on and off, clicked twice at the same place as a person does:
    // the export dialog keeps room for the annex's page, so neither the switch under the
    // pointer nor the main button moves, and the second click turns the annex off again.
    void elAnexoYElBotonDeExportarNoSeMueven_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("1180x760") << QSize(1180, 760);
        QTest::newRow("1040x640") << QSize(1040, 640);
    }
    void elAnexoYElBotonDeExportarNoSeMueven()
    {
        QFETCH(QSize, tamano);
        Banco b;
        b.ventana->resize(tamano);
        b.m().ponerVista(Vista::salidas);
        // The annex is switched off before the dialog opens, so that the first click below turns
        // it on whatever the options were.
        auto opciones = b.m().opcionesDelInforme();
        opciones.anexo = false;
        b.m().ponerOpcionesDelInforme(opciones);
        b.m().ponerMostrandoExportar(true);
        ModalExportar* dialogo = nullptr;
        // A graphics effect still on the dialog means that it is coming in; the places are read
        // only when it is gone.
        QTRY_VERIFY((dialogo = visibleEnLaVentana<ModalExportar>(*b.ventana)) && !dialogo->graphicsEffect());
        auto* guardar = dialogo->findChild<QWidget*>(QStringLiteral("guardar"));
        auto* anexo = dialogo->findChild<QWidget*>(QStringLiteral("anexo"));
        QVERIFY(guardar && anexo);
        // Pending events are handled first, so that a layout already asked for is done. The dialog
        // is steady at the height it asks for, or at its parent's height when there is no room for
        // more.
        const auto asentado = [&] {
            QCoreApplication::processEvents();
            return dialogo->height() == dialogo->sizeHint().height()
                || dialogo->height() == dialogo->parentWidget()->height();
        };
        QTRY_VERIFY(asentado());
        // The places before any click, which both turns of the loop are compared with. The point
        // of the click is also fixed here, once: had the switch moved after the first click, the
        // second would meet something else and fail.
        const QRectF antes = enLaVentana(guardar);
        const QRectF marco = enLaVentana(dialogo);
        const QPoint punto = anexo->mapTo(b.ventana.get(), Pulsar::centro(anexo));
        for (const bool encendido : {true, false}) {
            QWidget* ahi = b.ventana->childAt(punto);
            QVERIFY2(ahi == anexo || anexo->isAncestorOf(ahi),
                     qPrintable(QStringLiteral("the click meets ") + (ahi ? Pulsar::nombreDe(ahi) : QStringLiteral("nothing"))));
            PULSAR_EN(ahi, ahi->mapFrom(b.ventana.get(), punto));
            QCOMPARE(b.m().opcionesDelInforme().anexo, encendido);
            // Waits until the list of pages agrees with the switch and the dialog is steady. The
            // short pause and the second look catch a change of layout that arrives late, which a
            // wait that ends at the first good moment would miss.
            QTRY_VERIFY(b.m().paginasDelInforme().contains(QStringLiteral("Anexo ISO")) == encendido && asentado());
            QTest::qWait(50);
            QVERIFY(asentado());
            fotografiar(*b.ventana, QStringLiteral("exportar-anexo-%1-%2").arg(encendido).arg(tamano.width()));
            QCOMPARE(enLaVentana(dialogo), marco);
            QCOMPARE(enLaVentana(guardar), antes);
            // With QRectF the bottom is the top plus the height, so a dialog as tall as the
            // window, from 0 to 640, still passes.
            QVERIFY(marco.top() >= 0 && marco.bottom() <= b.ventana->height());
        }
    }
};

// Makes the program's main with its application object and runs the private slots as tests, each
// once per row of its data function. The class is declared in a source file, so the code that moc
// generates for it has to be included after it.
QTEST_MAIN(PruebaTarjetaAcoplada)
#include "tst_estudio_ventana_tarjeta.moc"
