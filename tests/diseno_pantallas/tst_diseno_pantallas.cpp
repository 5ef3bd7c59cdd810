// The design view through its widgets: the canvas tabs and caption, the proposal chart,
// the design panel's sections and footer, the knob, and piece gestures on the plan,
// checked on the study model.

#include "Pantallas/Diseno/CurvasDeVersiones.h"
#include "Pantallas/Diseno/DespachoDeDiseno.h"
#include "Pantallas/Diseno/DialogosDePropuesta.h"
#include "Pantallas/Diseno/LienzoDiseno.h"
#include "Pantallas/Diseno/Propuestas.h"
#include "Pantallas/Diseno/SeccionesDeDiseno.h"
#include "Pantallas/Inspector/Inspector.h"
#include "Pantallas/Plano/Blanco.h"
#include "Pantallas/Plano/Plano.h"

#include "../estudio/Diseno.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Acustica/Medidas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Perilla.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using Pestana = EstudioFacade::PestanaDeDiseno;
using Que = BotonDeDiseno::Que;

// Each type used in a data column is declared here, so QFETCH can take it back out of a QVariant.
Q_DECLARE_METATYPE(Pestana)
Q_DECLARE_METATYPE(Herramienta::Caso)
Q_DECLARE_METATYPE(SeccionDeDiseno)
Q_DECLARE_METATYPE(EstadoDeDiseno)
Q_DECLARE_METATYPE(std::vector<Que>)
Q_DECLARE_METATYPE(Proyecto)
Q_DECLARE_METATYPE(Pieza::Tipo)

namespace {

// A 5 × 4 × 3 m concrete room with proposals of the given pieces.
Proyecto sala(std::vector<std::vector<Pieza>> versiones = {{}})
{
    Proyecto p = Diseno::sala(5, 4, 3);
    // Drops the versions that come with the room, so the project holds the requested ones and
    // nothing else. The default argument is one version without pieces, while sala({}) gives a
    // project with no version at all; several tests rely on that difference.
    p.versiones.clear();
    int n = 1;
    // Names run "v1 · prueba", "v2 · prueba" and so on. The part before the dot is the short name
    // that the tabs, the selector and the buttons show.
    for (auto& piezas : versiones)
        p.versiones.push_back(Diseno::version(QStringLiteral("v%1 · prueba").arg(n++), std::move(piezas)));
    return p;
}

// The study model in the design view, with the panel and the canvas side by side.
struct Banco {
    // Declaration order matters here: members are destroyed from last to first, so the canvas and
    // the panel, which are built on a reference to the model, go before it, and the temporary
    // folder goes last.
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<Inspector> panel;
    std::unique_ptr<LienzoDiseno> lienzo;

    explicit Banco(const Proyecto& p = sala())
    {
        // Set before the model is built, so that it starts with a folder of its own and a test
        // does not find the files of another.
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(p, std::nullopt);
        modelo->ponerVista(Vista::diseno);
        panel = std::make_unique<Inspector>(*modelo);
        panel->resize(300, 900);
        panel->show();
        lienzo = std::make_unique<LienzoDiseno>(*modelo);
        lienzo->resize(900, 640);
        lienzo->show();
        asentar();
    }
    // Refers to the model's live project, so values read through it change with each edit. A test
    // that needs the state before a gesture has to copy it first. A project must be open.
    const Proyecto& p() const { return *modelo->proyecto(); }
    // Returns a copy, which keeps its values after later edits. It needs an active version, so it
    // must not be called on a bench made with sala({}).
    Version activa() const { return *modelo->versionActiva(); }
    void asentar()
    {
        // Runs more than one round because handling an event may post another, as when a change of
        // the model leads to a later rebuild or layout.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Finds a widget of the panel by type and object name, after pending updates have run. It
    // returns null when there is none, which tests use to check that a section is absent. Look the
    // widget up again after a change of the model, since the panel may have replaced it.
    template <class T>
    T* enPanel(const QString& nombre)
    {
        asentar();
        return panel->findChild<T*>(nombre);
    }
    // The value of the panel's row with that label.
    QString renglon(const QString& etiqueta)
    {
        asentar();
        for (Renglon* r : panel->findChildren<Renglon*>()) {
            const auto [e, v] = r->mostrados(1000);
            if (e == etiqueta)
                return v;
        }
        // A visible text instead of an empty one, so a missing row shows up as such in the failed
        // comparison.
        return QStringLiteral("(sin renglón)");
    }
    Plano* plano() { return lienzo->plano(); }
    // Takes plan metres to a pixel of the plan widget. The plan exists only while its tab is
    // shown, so this must not be called on the other tabs, where plano() is null.
    QPoint enPantalla(const Punto& q) { return plano()->transformacion().enPantalla(q).toPoint(); }
};

// Drags in small moves, as a hand would, because the widgets tell a click from a drag by the
// distance travelled while pressed. The last move, with i equal to pasos, lands exactly on hasta,
// so the release adds no further displacement.
void arrastrar(QWidget* w, QPoint desde, QPoint hasta, int pasos = 8)
{
    QTest::mousePress(w, Qt::LeftButton, {}, desde);
    for (int i = 1; i <= pasos; ++i)
        QTest::mouseMove(w, desde + (hasta - desde) * i / pasos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, hasta);
}

// Builds the state by hand, so the rules that choose a section and a footer can be tested without
// a model. The short name "v2" is the one that piePorEstado() expects in the quote button.
EstadoDeDiseno estado(bool freno, Pestana pestana, Herramienta::Caso herramienta, bool version = true)
{
    EstadoDeDiseno e;
    e.hayFreno = freno;
    e.pestana = pestana;
    e.herramienta = herramienta;
    e.hayVersion = version;
    e.nombreCorto = QStringLiteral("v2");
    e.conPiezas = true;
    return e;
}

// The target whose need is exactly `cobertura` for the room measured at `medido` s.
double objetivoPara(const Recinto& r, double medido, double cobertura)
{
    // Sabine's formula solved backwards. The room now absorbs 0.161 V / medido, the wanted
    // coverage adds 0.98 per square metre over that share of s, and the target is 0.161 V over the
    // sum. With V = 60, medido = 1.2, s = 74 and a coverage of 0.6: 9.66 / (8.05 + 43.51) = 0.187
    // s.
    const double v = Acustica::volumen(r);
    double s = 0;
    for (const Cara& c : r.caras)
        if (c.tipo != Cara::Tipo::piso)
            s += Acustica::areaNeta(c, r);
    return 0.161 * v / (0.161 * v / medido + cobertura * 0.98 * s);
}

} // namespace

// Each slot with a twin ending in _data runs once per row of that twin; the others run once.
// fotos() is a plain private method and not a slot, so Qt Test does not pick it up as a test.
class PruebaDiseno : public QObject {
    Q_OBJECT

private slots:
    // Numbers are typed and compared as text below, with a decimal point, so the locale is fixed
    // before any widget exists.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // ---- Canvas ----
    void unaPestanaSeEligeConUnClic();
    void derecha_data();
    void derecha();

    // ---- Proposal chart ----
    void ejeVertical_data();
    void ejeVertical();
    void regionDeSchroeder_data();
    void regionDeSchroeder();
    void lecturaAlPasar_data();
    void lecturaAlPasar();
    void colorDeVersion();
    void elSelectorEligeLaVersion();

    // ---- Design panel ----
    void seccionPorEstado_data();
    void seccionPorEstado();
    void piePorEstado_data();
    void piePorEstado();
    void elFrenoEntraPasadoElSesenta_data();
    void elFrenoEntraPasadoElSesenta();
    void seguirDeTodosModosQuitaElFreno();
    void fraccionEnPalabras_data();
    void fraccionEnPalabras();
    void lasBandasDeHoyYLasPrometidasSonLasMismas();
    void ningunaVersionPrometeBajoSchroeder();
    void unClicEnUnaVersionLaActiva();
    void cuartoDeOnda_data();
    void cuartoDeOnda();
    void elEditorDePiezaAcota_data();
    void elEditorDePiezaAcota();
    void alturaPorOmision_data();
    void alturaPorOmision();

    // ---- Knob ----
    void perillaArrastrada_data();
    void perillaArrastrada();
    void perillaMuestraLaParteEntera_data();
    void perillaMuestraLaParteEntera();
    void perillaAvisaCadaPaso();
    void perillaReescalaDesdeLaPresion();
    void perillaDelEditorCambiaLaPieza();

    // ---- Pieces on the plan ----
    void ponerUnaPiezaConUnClic();
    void moverUnaPiezaEsUnPaso();
    void estirarUnaPieza();
    void quitarUnaPiezaConSuprimir();

    // ---- Proposal dialogs ----
    void otraPropuestaConNombre();
    void alTopeLaOtraPropuestaLimpia();
    void returnCreaLaPropuestaPeroNoBorra();
    void borrarLaUnicaNoSePuede();

    // Pictures to look at, not a test: written only when QUILVANO_FOTOS names a folder.
    void cleanupTestCase()
    {
        if (!qEnvironmentVariableIsEmpty("QUILVANO_FOTOS"))
            fotos();
    }

private:
    void fotos();
};

// ---- Canvas ----

void PruebaDiseno::unaPestanaSeEligeConUnClic()
{
    Banco b;
    BarraDeDiseno* barra = b.lienzo->barra();
    QSignalSpy cambio(b.modelo.get(), &EstudioFacade::pestanaDeDisenoCambio);
    // A click on the tab already chosen must not announce a change.
    PULSAR_EN(barra, barra->rectDe(Pestana::plano).center());
    QCOMPARE(cambio.count(), 0);
    PULSAR_EN(barra, barra->rectDe(Pestana::comparar).center());
    QCOMPARE(b.modelo->pestanaDeDiseno(), Pestana::comparar);
    // The canvas swaps its content while events are processed, so its pointers are read after
    // settling. The plan is gone on this tab, and the chart shows all the versions.
    b.asentar();
    QVERIFY(b.lienzo->curvas() && !b.lienzo->curvas()->soloActiva());
    QVERIFY(!b.lienzo->plano());
    PULSAR_EN(barra, barra->rectDe(Pestana::antesYDespues).center());
    b.asentar();
    // The same kind of chart serves both tabs; here it is limited to the active version.
    QVERIFY(b.lienzo->curvas() && b.lienzo->curvas()->soloActiva());
    QCOMPARE(cambio.count(), 2);
}

void PruebaDiseno::derecha_data()
{
    QTest::addColumn<Proyecto>("proyecto");
    QTest::addColumn<Pestana>("pestana");
    QTest::addColumn<QString>("esperada");
    Proyecto tres = sala({{}, {}, {}});
    // Only the part before " · " reaches the caption, so this long name must come out as "v3".
    tres.versiones[2].nombre = QStringLiteral("v3 · más trampas");
    QTest::newRow("comparar sin medición") << tres << Pestana::comparar << QStringLiteral("v1 · v2 · v3 sobre la estimación");
    Proyecto medida = tres;
    // One measured sweep changes the end of the caption from the estimate to the measurement with
    // its date.
    medida.barridos = {Diseno::barrido(QDateTime(QDate(2026, 5, 14), QTime(10, 0)), true,
                                       {Diseno::toma(1, Diseno::parejo(1.0))})};
    QTest::newRow("comparar medida") << medida << Pestana::comparar << QStringLiteral("v1 · v2 · v3 sobre la medición del 14 may");
    // With no versions the list of names is empty and the rest of the caption remains, leading
    // space included.
    QTest::newRow("sin versiones") << sala({}) << Pestana::comparar << QStringLiteral(" sobre la estimación");
    QTest::newRow("plano sin versiones") << sala({}) << Pestana::plano << QStringLiteral(" · $0");
    // A name without the separator is used whole. The version has no pieces, so its price is $0.
    Proyecto entero = sala({{}});
    entero.versiones[0].nombre = QStringLiteral("económica");
    QTest::newRow("nombre sin separador") << entero << Pestana::antesYDespues << QStringLiteral("económica · $0");
}

void PruebaDiseno::derecha()
{
    QFETCH(Proyecto, proyecto);
    QFETCH(Pestana, pestana);
    QFETCH(QString, esperada);
    Banco b(proyecto);
    b.modelo->ponerPestanaDeDiseno(pestana);
    // The caption is computed from the model alone, so no click or repaint is needed before
    // reading it.
    QCOMPARE(BarraDeDiseno::derecha(*b.modelo), esperada);
}

// ---- Proposal chart ----

void PruebaDiseno::ejeVertical_data()
{
    QTest::addColumn<double>("mayor");
    QTest::addColumn<double>("ymax");
    QTest::addColumn<double>("paso");
    // The axis does not shrink with small values: a highest time of 0.5 still gives 1.0. The other
    // rows end a tenth above the highest value, 2.0 × 1.1 = 2.2 and 4.0 × 1.1 = 4.4, and the step
    // grows with the axis.
    QTest::newRow("bajo el objetivo") << 0.5 << 1.0 << 0.2;
    QTest::newRow("2 s") << 2.0 << 2.2 << 0.5;
    QTest::newRow("4 s") << 4.0 << 4.4 << 1.0;
}

void PruebaDiseno::ejeVertical()
{
    QFETCH(double, mayor);
    QFETCH(double, ymax);
    QFETCH(double, paso);
    CurvasDeVersiones::Datos d;
    d.objetivo.t = 0.6;
    d.objetivo.tolerancia = 0.1;
    d.hoy = std::vector<std::optional<double>>(8, 0.3);
    // A band without a measurement must be skipped when the highest value is sought.
    d.hoy[2] = std::nullopt;
    d.curvas.push_back({QStringLiteral("v1"), std::vector<double>(8, 0.2), Qt::red, true});
    // The value under test sits in one band of a version's curve, above everything else in the
    // rows of 2 and 4 s, so the maximum has to be taken over the curves and not just over today's
    // values.
    d.curvas.back().tiempos[5] = mayor;
    QCOMPARE(CurvasDeVersiones::ymax(d), ymax);
    QCOMPARE(CurvasDeVersiones::paso(CurvasDeVersiones::ymax(d)), paso);
}

void PruebaDiseno::regionDeSchroeder_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<double>("mitad");  // in bands from the left edge; negative: none
    // The band centres sit at positions 0 for 63 Hz to 7 for 8 kHz. 142.7 Hz falls after 125 Hz,
    // at position 1, and before 250 Hz, at position 2, so the edge is drawn halfway, at 1.5.
    QTest::newRow("142.7 Hz") << 142.7 << 1.5;
    // A band exactly at the frequency is not below it: only 63 Hz is, so the edge is at 0.5. For
    // the same reason 63 Hz leaves no band below and gives no region.
    QTest::newRow("125 Hz exactos") << 125.0 << 0.5;
    QTest::newRow("63 Hz") << 63.0 << -1.0;
    QTest::newRow("sin volumen") << 0.0 << -1.0;
    // All eight bands lie below, so the edge goes half a band past the last centre.
    QTest::newRow("sobre 8 kHz") << 9000.0 << 7.5;
}

void PruebaDiseno::regionDeSchroeder()
{
    QFETCH(double, hz);
    QFETCH(double, mitad);
    const QRectF r = CurvasDeVersiones::plot({744, 348});
    const auto x = CurvasDeVersiones::xDeSchroeder(hz, r);
    QCOMPARE(x.has_value(), mitad >= 0);
    // Eight centres leave seven gaps, hence the division by 7.
    if (x)
        QCOMPARE(*x, r.left() + mitad / 7 * r.width());
}

void PruebaDiseno::lecturaAlPasar_data()
{
    QTest::addColumn<double>("corrido");  // points from the plot's left edge
    QTest::addColumn<QString>("esperada");
    // The pointer may stray a little outside the plot and still read the nearest band: 5 points
    // are accepted and 15 are not.
    QTest::newRow("5 a la izquierda") << -5.0
                                      << QStringLiteral("**63 Hz** · bajo Schroeder\nmedido hoy —\n**v2** 0.70 s ✓\nv1 0.70 s\n"
                                                        "objetivo 0.60 ± 0.10 s");
    QTest::newRow("15 a la izquierda") << -15.0 << QString();
}

void PruebaDiseno::lecturaAlPasar()
{
    QFETCH(double, corrido);
    QFETCH(QString, esperada);
    CurvasDeVersiones::Datos d;
    d.objetivo.t = 0.6;
    d.objetivo.tolerancia = 0.1;
    d.medido = true;
    d.schroeder = 142;
    d.hoy = std::vector<std::optional<double>>(8, 0.9);
    // The first band has no measurement, so its line shows a dash where the time would be.
    d.hoy[0] = std::nullopt;
    // At the very edge of the tolerance earns the tick; a hair above does not.
    d.curvas.push_back({QStringLiteral("v2"), std::vector<double>(8, 0.6 + 0.1), Qt::red, true});
    d.curvas.push_back({QStringLiteral("v1"), std::vector<double>(8, 0.7 + 1e-9), Qt::blue, false});
    const QSizeF tamano(744, 348);
    const QRectF r = CurvasDeVersiones::plot(tamano);
    const auto l = CurvasDeVersiones::leer(d, {r.left() + corrido, 100}, tamano);
    QCOMPARE(l.has_value(), !esperada.isEmpty());
    if (l) {
        QCOMPARE(l->texto, esperada);
        // The reading is placed at the band, not at the pointer, so it stays at the left edge
        // although the pointer is 5 points outside.
        QCOMPARE(l->x, r.left());
    }
}

void PruebaDiseno::colorDeVersion()
{
    // Five colours are used in turn and then repeat: the sixth version, n = 5, gets the first
    // one's again.
    const std::vector<int> esperados{1, 4, 7, 2, 5, 1, 4};
    for (int n = 0; n < int(esperados.size()); ++n)
        QCOMPARE(Propuestas::indiceDeColor(n), esperados[size_t(n)]);
}

void PruebaDiseno::elSelectorEligeLaVersion()
{
    Banco b(sala({{}, {}, {}}));
    b.modelo->ponerPestanaDeDiseno(Pestana::antesYDespues);
    b.asentar();
    CurvasDeVersiones* curvas = b.lienzo->curvas();
    QVERIFY(curvas && curvas->selector());
    QStringList nombres;
    // The selector offers short names, without the " · prueba" that sala() adds.
    for (const Opcion& o : curvas->selector()->opciones())
        nombres << o.nombre;
    QCOMPARE(nombres, (QStringList{"v1", "v2", "v3"}));
    // Keys count from 0, so key 1 is the second version.
    PULSAR_EN(curvas->selector(), curvas->selector()->rectDeTecla(1).center().toPoint());
    QCOMPARE(b.activa().id, b.p().versiones[1].id);
    b.asentar();
    // The chart survives the change of version: the pointer taken before the click is still the
    // one whose header is read.
    QVERIFY(curvas->cabecera()->texto().contains(QStringLiteral("v2")));
}

// ---- Design panel ----

void PruebaDiseno::seccionPorEstado_data()
{
    QTest::addColumn<EstadoDeDiseno>("e");
    QTest::addColumn<SeccionDeDiseno>("seccion");
    using H = Herramienta;
    using S = SeccionDeDiseno;
    QTest::newRow("freno en el plano") << estado(true, Pestana::plano, H::elegir) << S::freno;
    // In the plan the brake comes before the chosen tool, which would otherwise show its own
    // section.
    QTest::newRow("freno gana a la pieza") << estado(true, Pestana::plano, H::pieza) << S::freno;
    // Outside the plan the brake gives way to the tab's own section.
    QTest::newRow("freno y comparar") << estado(true, Pestana::comparar, H::elegir) << S::lasVersiones;
    // The coverage tool comes before both the tab and the brake, as long as the tab is not the
    // plan.
    QTest::newRow("freno, comparar y cobertura") << estado(true, Pestana::comparar, H::cobertura) << S::coberturaPorCara;
    QTest::newRow("cobertura en antes") << estado(false, Pestana::antesYDespues, H::cobertura) << S::coberturaPorCara;
    QTest::newRow("antes") << estado(false, Pestana::antesYDespues, H::elegir) << S::loQuePromete;
    // The placing tools have a meaning in the plan only, so on this tab they do not change the
    // section.
    QTest::newRow("pieza en comparar") << estado(false, Pestana::comparar, H::trampa) << S::lasVersiones;
    QTest::newRow("difusor en el plano") << estado(false, Pestana::plano, H::difusor) << S::soltando;
    // Without a version the plan still shows the proposal section, while the footer for this same
    // state is empty, as piePorEstado() checks.
    QTest::newRow("sin versión") << estado(false, Pestana::plano, H::elegir, false) << S::propuesta;
}

void PruebaDiseno::seccionPorEstado()
{
    QFETCH(EstadoDeDiseno, e);
    QFETCH(SeccionDeDiseno, seccion);
    QCOMPARE(seccionDeDiseno(e), seccion);
}

void PruebaDiseno::piePorEstado_data()
{
    QTest::addColumn<EstadoDeDiseno>("e");
    QTest::addColumn<std::vector<Que>>("botones");
    // Read only when the footer has the quote button; rows without it carry true as filler.
    QTest::addColumn<bool>("cotizable");
    using H = Herramienta;
    EstadoDeDiseno aflojable = estado(true, Pestana::plano, H::elegir);
    // With a relaxed target at hand the footer offers it before the button to go on. The value
    // also gives the button's text: 0.8 becomes "0.80 s".
    aflojable.aflojarA = 0.8;
    QTest::newRow("freno con aflojar") << aflojable << std::vector<Que>{Que::aflojar, Que::seguir} << true;
    QTest::newRow("freno sin aflojar") << estado(true, Pestana::plano, H::pieza) << std::vector<Que>{Que::seguir} << true;
    // The brake's buttons belong to the plan; when comparing, the version can be quoted as usual.
    QTest::newRow("freno en comparar") << estado(true, Pestana::comparar, H::elegir) << std::vector<Que>{Que::cotizar} << true;
    QTest::newRow("cobertura") << estado(false, Pestana::antesYDespues, H::cobertura)
                               << std::vector<Que>{Que::verPiezaPorPieza} << true;
    QTest::newRow("sin versión") << estado(false, Pestana::plano, H::elegir, false) << std::vector<Que>{} << true;
    QTest::newRow("plano") << estado(false, Pestana::plano, H::elegir) << std::vector<Que>{Que::otraPropuesta, Que::cotizar}
                           << true;
    EstadoDeDiseno vacia = estado(false, Pestana::plano, H::elegir);
    // A version with no pieces keeps its quote button but leaves it inactive.
    vacia.conPiezas = false;
    QTest::newRow("versión vacía") << vacia << std::vector<Que>{Que::otraPropuesta, Que::cotizar} << false;
}

void PruebaDiseno::piePorEstado()
{
    QFETCH(EstadoDeDiseno, e);
    QFETCH(std::vector<Que>, botones);
    QFETCH(bool, cotizable);
    const auto pie = pieDeDiseno(e);
    std::vector<Que> ques;
    for (const auto& b : pie) {
        ques.push_back(b.que);
        if (b.que == Que::cotizar) {
            QCOMPARE(b.titulo, QStringLiteral("Cotizar v2"));
            QCOMPARE(b.activo, cotizable);
        }
        if (b.que == Que::aflojar)
            QCOMPARE(b.titulo, QStringLiteral("Usar objetivo de 0.80 s"));
    }
    // Compares the kinds in order, so the position of each button in the footer is part of what is
    // checked.
    QCOMPARE(ques, botones);
}

void PruebaDiseno::elFrenoEntraPasadoElSesenta_data()
{
    QTest::addColumn<double>("cobertura");
    QTest::addColumn<bool>("frena");
    // The two rows surround the limit: a coverage of 60 % still passes and 61 % brakes.
    QTest::newRow("60 %") << 0.6 << false;
    QTest::newRow("61 %") << 0.61 << true;
}

void PruebaDiseno::elFrenoEntraPasadoElSesenta()
{
    QFETCH(double, cobertura);
    QFETCH(bool, frena);
    Proyecto p = sala();
    p.barridos = {Diseno::barrido(QDateTime::currentDateTimeUtc(), true, {Diseno::toma(1, Diseno::parejo(1.2))})};
    // The target is worked out from the coverage, so each row states the share it needs and not a
    // time that would depend on the size of the room.
    p.objetivoPropio = objetivoPara(p.recinto(), 1.2, cobertura);
    Banco b(p);
    // The brake and the proposal are alternatives: exactly one of the two sections is present.
    QCOMPARE(b.enPanel<QWidget>(QStringLiteral("frenoDeCobertura")) != nullptr, frena);
    QCOMPARE(b.enPanel<QWidget>(QStringLiteral("propuesta")) != nullptr, !frena);
    if (!frena)
        return;
    // The figure is the coverage in whole per cent, so 0.61 must read "61".
    QCOMPARE(b.enPanel<Texto>(QStringLiteral("cifra"))->fuente(), QString::asprintf("%.0f", cobertura * 100));
    QVERIFY(b.enPanel<Boton>(QStringLiteral("Seguir de todos modos")));
    // The relaxed target answers the brake: it is computed again and goes.
    const auto botones = b.panel->findChildren<Boton*>();
    // The button's name includes the computed target, which this test does not know, so it is
    // found by the start of its name.
    const auto aflojar = std::find_if(botones.begin(), botones.end(),
                                      [](Boton* x) { return x->objectName().startsWith(QStringLiteral("Usar objetivo de")); });
    QVERIFY(aflojar != botones.end());
    PULSAR(*aflojar);
    b.asentar();
    // The events are processed before these checks, and the section is looked up again because the
    // panel has changed in the meantime.
    QVERIFY(!b.modelo->frenoQueSeEnsena());
    QVERIFY(b.enPanel<QWidget>(QStringLiteral("propuesta")));
}

void PruebaDiseno::seguirDeTodosModosQuitaElFreno()
{
    Proyecto p = sala();
    p.barridos = {Diseno::barrido(QDateTime::currentDateTimeUtc(), true, {Diseno::toma(1, Diseno::parejo(1.2))})};
    p.objetivoPropio = objetivoPara(p.recinto(), 1.2, 0.8);
    Banco b(p);
    PULSAR(b.enPanel<Boton>(QStringLiteral("Seguir de todos modos")));
    b.asentar();
    // The brake itself is still there, since the room and the target have not changed; what ends
    // is showing it. The model keeps the two apart, and code that asks whether to stop the user
    // should not confuse freno() with frenoQueSeEnsena().
    QVERIFY(b.modelo->freno());
    QVERIFY(!b.modelo->frenoQueSeEnsena());
    QVERIFY(b.enPanel<QWidget>(QStringLiteral("propuesta")));
    QVERIFY(b.enPanel<Boton>(QStringLiteral("Otra propuesta…")));
}

void PruebaDiseno::fraccionEnPalabras_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("texto");
    // Values over 1 are accepted and read like those just below it. The rows 0.7 and 0.69 stand on
    // both sides of an edge: one is told in words and the other as a percentage.
    QTest::newRow("1.4") << 1.4 << QStringLiteral("prácticamente todas");
    QTest::newRow("0.95") << 0.95 << QStringLiteral("prácticamente todas");
    QTest::newRow("0.7") << 0.7 << QStringLiteral("tres cuartas partes");
    QTest::newRow("0.69") << 0.69 << QStringLiteral("el 69 %");
    QTest::newRow("0.62") << 0.62 << QStringLiteral("el 62 %");
}

void PruebaDiseno::fraccionEnPalabras()
{
    QFETCH(double, x);
    QFETCH(QString, texto);
    QCOMPARE(SeccionesDeDiseno::fraccion(x), texto);
}

void PruebaDiseno::lasBandasDeHoyYLasPrometidasSonLasMismas()
{
    // Measured everywhere at 0.65 s except 1 kHz: that band counts as 0 s today, and both
    // counts run over the bands above the Schroeder frequency only.
    Proyecto p = sala({{}});
    auto t20 = Diseno::parejo(0.65);
    // Index 4 is the 1 kHz band, one of the two averaged for the middle frequencies.
    t20[4] = std::nullopt;
    p.barridos = {Diseno::barrido(QDateTime::currentDateTimeUtc(), true, {Diseno::toma(1, t20)})};
    p.objetivoPropio = 0.6;
    // The settings are shared by the whole process, so the value this test needs is stated here
    // instead of relying on what an earlier test left.
    Ajustes::compartidos().cambiar([](Ajustes::Datos& d) { d.noPrometerBajoSchroeder = true; });
    Banco b(p);
    b.modelo->ponerPestanaDeDiseno(Pestana::antesYDespues);
    const auto pr = SeccionesDeDiseno::promesa(*b.modelo, b.p());
    const int m = SeccionesDeDiseno::bandasPrometidas(*b.modelo);
    // Makes sure that the setting has effect: if all eight bands were promised, the counts below
    // would not show whether the low ones are left out.
    QVERIFY(m < 8);
    QCOMPARE(pr.de, m);
    QCOMPARE(pr.antes, m - 1);  // every promised band in target but the missing one
    QVERIFY(pr.despues <= m);
    // The mean before falls back to the estimate when a middle band is missing.
    const auto estimado = Propuestas::estimado(b.p());
    // Indices 3 and 4 are 500 Hz and 1 kHz. Both values come from the estimate; the measured 0.65
    // s at 500 Hz is not mixed with an estimated one.
    QCOMPARE(pr.mediaHoy, (estimado[3] + estimado[4]) / 2);
    // The row in the panel must show the same numbers as the calculation, in the form "before →
    // after de total".
    QCOMPARE(b.renglon(QStringLiteral("Bandas dentro")),
             QStringLiteral("%1 → %2 de %3").arg(pr.antes).arg(pr.despues).arg(m));
}

// Under the measured Schroeder frequency nothing is promised: no version's line goes there
// (as in the report); with the setting off every band has its line.
void PruebaDiseno::ningunaVersionPrometeBajoSchroeder()
{
    Proyecto p = sala({{}, {}});
    p.barridos = {Diseno::barrido(QDateTime::currentDateTimeUtc(), true, {Diseno::toma(1, Diseno::parejo(1.1))})};
    Banco b(p);
    b.modelo->ponerPestanaDeDiseno(Pestana::comparar);
    for (const bool noPrometer : {true, false}) {
        // The curves are asked for again after each change of the setting, since they are computed
        // when requested.
        Ajustes::compartidos().cambiar([&](Ajustes::Datos& d) { d.noPrometerBajoSchroeder = noPrometer; });
        const auto d = CurvasDeVersiones::datos(*b.modelo, false);
        // A frequency above 125 Hz guarantees that at least 63 and 125 Hz lie below it, so the two
        // passes of the loop expect different results.
        QVERIFY(d && d->schroeder > 125);
        QCOMPARE(d->curvas.size(), size_t(2));
        for (const auto& curva : d->curvas)
            for (size_t i = 0; i < curva.tiempos.size(); ++i)
                QCOMPARE(std::isfinite(curva.tiempos[i]), !noPrometer || Bandas::centros[i] >= d->schroeder);
    }
    // Puts the shared setting back for the tests that follow.
    Ajustes::compartidos().cambiar([](Ajustes::Datos& d) { d.noPrometerBajoSchroeder = true; });
}

void PruebaDiseno::unClicEnUnaVersionLaActiva()
{
    Banco b(sala({{}, {}}));
    b.modelo->ponerPestanaDeDiseno(Pestana::comparar);
    // The id is copied before the click, and it also forms the row's object name, written without
    // braces.
    const QUuid primera = b.p().versiones[0].id;
    auto* fila = b.enPanel<Tocable>(QStringLiteral("version ") + primera.toString(QUuid::WithoutBraces));
    QVERIFY(fila);
    PULSAR(fila);
    QCOMPARE(b.activa().id, primera);
    // Once the version is active its row must agree with the model's prediction: bands within the
    // target, out of those that are promised.
    QCOMPARE(b.renglon(QStringLiteral("v1")), QStringLiteral("%1 de %2 bandas")
                                                  .arg(b.modelo->bandasDentro(b.modelo->prediccion()))
                                                  .arg(SeccionesDeDiseno::bandasPrometidas(*b.modelo)));
}

void PruebaDiseno::cuartoDeOnda_data()
{
    QTest::addColumn<qint64>("espesor");
    QTest::addColumn<qint64>("camara");
    QTest::addColumn<QString>("hz");
    // A quarter wave over the total depth, with sound at about 343 m/s: 343 / (4 × 0.1) is about
    // 858 Hz. Thickness and air gap add up, so 50 + 50 and 100 + 0 agree, and 25 + 200 gives 343 /
    // 0.9 = 381 Hz.
    QTest::newRow("50 + 50") << qint64(50) << qint64(50) << QStringLiteral("858");
    QTest::newRow("100 + 0") << qint64(100) << qint64(0) << QStringLiteral("858");
    QTest::newRow("25 + 200") << qint64(25) << qint64(200) << QStringLiteral("381");
}

void PruebaDiseno::cuartoDeOnda()
{
    QFETCH(qint64, espesor);
    QFETCH(qint64, camara);
    QFETCH(QString, hz);
    QCOMPARE(QString::asprintf("%.0f", SeccionesDeDiseno::cuartoDeOnda(double(espesor), double(camara))), hz);
    Pieza pieza = Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6);
    pieza.espesorMM = espesor;
    pieza.camaraMM = camara;
    Banco b(sala({{pieza}}));
    // The piece's id is read from the active version, and choosing it is what brings its editor,
    // with this note, into the panel.
    b.modelo->ponerPiezaElegida(b.activa().piezas[0].id);
    auto* nota = b.enPanel<Nota>(QStringLiteral("cuartoDeOnda"));
    QVERIFY(nota);
    QVERIFY2(nota->text().contains(hz + QStringLiteral(" Hz")), qPrintable(nota->text()));
}

void PruebaDiseno::elEditorDePiezaAcota_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("escrito");
    QTest::addColumn<double>("guardado");
    // Under 20 cm or past the wall the entry is refused and the piece keeps its size.
    QTest::newRow("largo 0.05") << QStringLiteral("largo") << QStringLiteral("0.05") << 1.2;
    // 0.2 is the smallest size accepted; the row before it falls under the limit.
    QTest::newRow("largo 0.2") << QStringLiteral("largo") << QStringLiteral("0.2") << 0.2;
    QTest::newRow("largo 0.25") << QStringLiteral("largo") << QStringLiteral("0.25") << 0.25;
    QTest::newRow("largo 120") << QStringLiteral("largo") << QStringLiteral("120") << 1.2;
    QTest::newRow("alto 0.1") << QStringLiteral("alto") << QStringLiteral("0.1") << 0.6;
    // The walls are 3 m high, so 3.1 is refused, as is a length of 120 on a wall of 5 m.
    QTest::newRow("alto más que el muro") << QStringLiteral("alto") << QStringLiteral("3.1") << 0.6;
}

void PruebaDiseno::elEditorDePiezaAcota()
{
    QFETCH(QString, campo);
    QFETCH(QString, escrito);
    QFETCH(double, guardado);
    Banco b(sala({{Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6)}}));
    b.modelo->ponerPiezaElegida(b.activa().piezas[0].id);
    auto* c = b.enPanel<CampoNumerico>(campo);
    QVERIFY(c);
    c->edicion()->setFocus();
    // The old value is selected so that the typing replaces it; otherwise the digits would be
    // added to it. Return is what hands the entry over.
    c->edicion()->selectAll();
    QTest::keyClicks(c->edicion(), escrito);
    QTest::keyClick(c->edicion(), Qt::Key_Return);
    const Pieza p = b.activa().piezas[0];
    // The field called "largo" is stored in the piece's ancho.
    QCOMPARE(campo == QLatin1String("largo") ? p.ancho : p.alto, guardado);
}

void PruebaDiseno::alturaPorOmision_data()
{
    QTest::addColumn<Pieza::Tipo>("tipo");
    QTest::addColumn<double>("alto");
    QTest::addColumn<double>("desde");  // negative: no height row
    // 0.9 m from the floor leaves the centre of a 0.6 m panel at 1.2 m. For a 3 m panel the same
    // centre would need a start of -0.3, and 0 is expected.
    QTest::newRow("panel 0.6") << Pieza::Tipo::panel << 0.6 << 0.9;
    QTest::newRow("panel 3 m") << Pieza::Tipo::panel << 3.0 << 0.0;
    QTest::newRow("trampa") << Pieza::Tipo::trampa << 0.6 << -1.0;
}

void PruebaDiseno::alturaPorOmision()
{
    QFETCH(Pieza::Tipo, tipo);
    QFETCH(double, alto);
    QFETCH(double, desde);
    Banco b(sala({{Diseno::pieza(tipo, QStringLiteral("sur"), 1, 1.2, alto)}}));
    b.modelo->ponerPiezaElegida(b.activa().piezas[0].id);
    auto* c = b.enPanel<CampoNumerico>(QStringLiteral("desdeElPiso"));
    // A trap has no such row, so a null pointer is the right answer there and the value is
    // compared only when the field exists.
    QCOMPARE(c != nullptr, desde >= 0);
    if (c)
        QCOMPARE(c->valor(), desde);
}

// ---- Knob ----

void PruebaDiseno::perillaArrastrada_data()
{
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("esperado");
    // Upwards is negative in y. The whole range of 60 takes 150 points, so 75 points add 30 to the
    // starting 20.
    QTest::newRow("arriba 75") << -75.0 << 50.0;
    // 300 points would add 120, and the result stops at the upper bound of 60.
    QTest::newRow("arriba 300") << -300.0 << 60.0;
    // 12 points down take off 4.8, and the 15.2 that results is given as 15.
    QTest::newRow("abajo 12") << 12.0 << 15.0;
    QTest::newRow("abajo mucho") << 500.0 << 0.0;
}

void PruebaDiseno::perillaArrastrada()
{
    QFETCH(double, dy);
    QFETCH(double, esperado);
    QCOMPARE(Perilla::arrastrado(20, dy, 0, 60), esperado);
}

void PruebaDiseno::perillaMuestraLaParteEntera_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    // 0.29 × 100 is just below 29 in binary arithmetic.
    QTest::newRow("margen 0.29") << 0.29 * 100 << QStringLiteral("28");
    // 0.35 × 100 does reach 35, so cutting the decimals loses nothing here.
    QTest::newRow("margen 0.35") << 0.35 * 100 << QStringLiteral("35");
    QTest::newRow("34.9") << 34.9 << QStringLiteral("34");
    QTest::newRow("-4.9 toward zero") << -4.9 << QStringLiteral("-4");
    // A value that is not a number shows a dash instead of being converted to an integer.
    QTest::newRow("no finito") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("—");
}

void PruebaDiseno::perillaMuestraLaParteEntera()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(Perilla::lectura(valor), texto);
}

// Once a drag has begun, each of its steps is reported, also one that lands on the value
// already shown; a wobble under the drag's threshold reports nothing.
void PruebaDiseno::perillaAvisaCadaPaso()
{
    std::vector<double> recibidos;
    Perilla perilla(0, 0, 60, QStringLiteral("%"), QStringLiteral("Margen"), [&](double v) { recibidos.push_back(v); });
    perilla.resize(100, 100);
    perilla.show();
    const QPoint centro = perilla.dial().center().toPoint();
    arrastrar(&perilla, centro, centro + QPoint(0, -6));
    // Six points stay under the distance that starts a drag, so the knob takes it for an unsteady
    // click.
    QVERIFY(recibidos.empty());
    // Down from the lower bound: every step past the threshold reports the bound.
    arrastrar(&perilla, centro, centro + QPoint(0, 40));
    QVERIFY(!recibidos.empty());
    // Going down from 0 would give negative values; each report is held at the lower bound.
    QVERIFY(std::all_of(recibidos.begin(), recibidos.end(), [](double v) { return v == 0; }));
    recibidos.clear();
    QTest::mousePress(&perilla, Qt::LeftButton, {}, centro);
    QTest::mouseMove(&perilla, centro + QPoint(0, -13));
    QTest::mouseMove(&perilla, centro + QPoint(0, -14));
    QTest::mouseRelease(&perilla, Qt::LeftButton, {}, centro + QPoint(0, -14));
    // 13 and 14 points give 5.2 and 5.6, and both are reported as 5. The second report shows that
    // an unchanged value is not filtered out.
    QCOMPARE(recibidos, (std::vector<double>{5, 5}));
    QCOMPARE(perilla.valor(), 5.0);
}

void PruebaDiseno::perillaReescalaDesdeLaPresion()
{
    std::vector<double> recibidos;
    // The callback needs the knob that is being constructed with it, so it goes through this
    // pointer, which is filled in right after. No drag can call it before then.
    Perilla* yo = nullptr;
    Perilla perilla(20, 0, 60, QStringLiteral("%"), QStringLiteral("Margen"), [&](double v) {
        recibidos.push_back(v);
        yo->setValor(v + 1);  // the model may store something else: the drag does not follow it
    });
    yo = &perilla;
    perilla.resize(100, 100);
    perilla.show();
    const QPoint centro = perilla.dial().center().toPoint();
    QTest::mousePress(&perilla, Qt::LeftButton, {}, centro);
    QTest::mouseMove(&perilla, centro + QPoint(0, -75));
    QTest::mouseMove(&perilla, centro + QPoint(0, -38));
    QTest::mouseMove(&perilla, centro);
    QTest::mouseRelease(&perilla, Qt::LeftButton, {}, centro);
    // Each value is worked out from the 20 held at the press and the total distance: 20 + 30 = 50,
    // 20 + 15.2 = 35.2 given as 35, and 20 on the way back. If the drag followed the value stored
    // by the callback, one more each time, the results would drift.
    QCOMPARE(recibidos, (std::vector<double>{50, 35, 20}));
}

void PruebaDiseno::perillaDelEditorCambiaLaPieza()
{
    Pieza pieza = Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6);
    pieza.camaraMM = 50;
    Banco b(sala({{pieza}}));
    b.modelo->ponerPiezaElegida(b.activa().piezas[0].id);
    auto* camara = b.enPanel<Perilla>(QStringLiteral("camara"));
    QVERIFY(camara);
    const QPoint centro = camara->dial().center().toPoint();
    QTest::mousePress(camara, Qt::LeftButton, {}, centro);
    QTest::mouseMove(camara, centro + QPoint(0, -40));
    QTest::mouseMove(camara, centro + QPoint(0, -75));
    // Settles with the button still down. The piece has already changed at this point, and an
    // editor replaced now would cut the drag short.
    b.asentar();
    QCOMPARE(b.enPanel<Perilla>(QStringLiteral("camara")), camara);  // not rebuilt under the pointer
    QTest::mouseRelease(camara, Qt::LeftButton, {}, centro + QPoint(0, -75));
    // The drag reaches the piece in the model as whole millimetres, and the note on the quarter
    // wave follows it.
    QCOMPARE(b.activa().piezas[0].camaraMM, qint64(150));
    QVERIFY(b.enPanel<Nota>(QStringLiteral("cuartoDeOnda"))->text().contains(QStringLiteral("150 mm")));
}

// ---- Pieces on the plan ----

void PruebaDiseno::ponerUnaPiezaConUnClic()
{
    Banco b;
    b.modelo->ponerHerramienta(Herramienta::pieza);
    b.asentar();
    QVERIFY(b.plano());
    // Holds a copy of the predicted times, so they can be compared with those after the click.
    const auto antes = b.modelo->prediccion();
    const size_t pasos = b.p().historial.size();
    // Moving over the plan comes before the click, as with a real pointer, and the panel must
    // already show the section for placing.
    QTest::mouseMove(b.plano(), b.enPantalla({2.5, 0.2}));
    b.asentar();
    QVERIFY(b.enPanel<QWidget>(QStringLiteral("soltando")));
    PULSAR_EN(b.plano(), b.enPantalla({2.5, 0.2}));
    QCOMPARE(b.activa().piezas.size(), size_t(1));
    // The point is 20 cm from the wall along y = 0, which is the one called "sur", so the piece
    // goes to that wall.
    QCOMPARE(b.activa().piezas[0].cara, QStringLiteral("sur"));
    QCOMPARE(b.p().historial.size(), pasos + 1);
    // Band 4 is 1 kHz. A new panel absorbs sound, so the predicted time there must fall.
    QVERIFY(b.modelo->prediccion()[4] < antes[4]);
}

void PruebaDiseno::moverUnaPiezaEsUnPaso()
{
    Banco b(sala({{Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6)}}));
    // A copy, so the drag does not change the values that are compared afterwards.
    const Pieza antes = b.activa().piezas[0];
    const size_t pasos = b.p().historial.size();
    arrastrar(b.plano(), b.enPantalla({1.6, 0.05}), b.enPantalla({3.2, 0.05}));
    const Pieza despues = b.activa().piezas[0];
    QVERIFY2(despues.posicion > antes.posicion + 1, qPrintable(QString::number(despues.posicion)));
    // The drag moves eight times but must leave a single step in the history, so that one undo
    // takes the piece back to where it was.
    QCOMPARE(b.p().historial.size(), pasos + 1);
    QVERIFY(b.p().historial.back().titulo.startsWith(QStringLiteral("Movió")));
    // Dragging a piece also leaves it chosen.
    QCOMPARE(b.modelo->piezaElegida(), std::optional(antes.id));
}

void PruebaDiseno::estirarUnaPieza()
{
    Banco b(sala({{Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6)}}));
    b.modelo->ponerPiezaElegida(b.activa().piezas[0].id);
    b.asentar();
    const size_t pasos = b.p().historial.size();
    // Gives the two end points of the piece in plan metres, or nothing if they cannot be worked
    // out.
    const auto extremos = Blanco::extremosDePieza(b.activa().piezas[0], b.p().recinto());
    QVERIFY(extremos);
    const Punto fin = extremos->second;
    QPoint desde = b.enPantalla(fin);
    // Find the grabbable end on screen around the piece's end point.
    bool hallado = false;
    for (int dy = -8; dy <= 8 && !hallado; ++dy)
        for (int dx = -8; dx <= 8 && !hallado; ++dx)
            if (const auto punta = Blanco::puntaDePiezaBajo(*b.modelo, desde + QPoint(dx, dy), b.plano()->transformacion());
                punta && !punta->second) {
                // The offset is added once: hallado ends both loops at the same time, so desde
                // does not go on moving while it is being used as the search centre.
                desde += QPoint(dx, dy);
                hallado = true;
            }
    QVERIFY(hallado);
    // The horizontal distance is 0.8 m turned into pixels with the plan's own scale. From 1.2 m
    // the piece should reach about 2 m; asking for more than 1.6 leaves margin for rounding and
    // alignment.
    arrastrar(b.plano(), desde, desde + QPoint(int(std::lround(0.8 * b.plano()->transformacion().escala)), 0));
    QVERIFY2(b.activa().piezas[0].ancho > 1.6, qPrintable(QString::number(b.activa().piezas[0].ancho)));
    QCOMPARE(b.p().historial.size(), pasos + 1);
    QVERIFY(b.p().historial.back().titulo.startsWith(QStringLiteral("Estiró")));
}

void PruebaDiseno::quitarUnaPiezaConSuprimir()
{
    Banco b(sala({{Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6)}}));
    // A click without movement chooses the piece and does not move it, which the history count
    // would otherwise show.
    PULSAR_EN(b.plano(), b.enPantalla({1.6, 0.05}));
    QVERIFY(b.modelo->piezaElegida());
    b.asentar();
    QVERIFY(b.enPanel<QWidget>(QStringLiteral("editorDePieza")));
    // Counted after the click, so the step found at the end belongs to the deletion alone.
    const size_t pasos = b.p().historial.size();
    QTest::keyClick(b.plano(), Qt::Key_Delete);
    QVERIFY(b.activa().piezas.empty());
    // The choice has to go with the piece, or the model would keep the id of something that no
    // longer exists.
    QVERIFY(!b.modelo->piezaElegida());
    QCOMPARE(b.p().historial.size(), pasos + 1);
}

// ---- Proposal dialogs ----

namespace {

// The new-proposal dialog, made loose and then laid over its window, as the study window
// does.
struct SobreSuVentana {
    // The veil takes the window's address, so the window must be declared before it. Destruction
    // runs the other way round: the veil goes first and the window is still whole at that moment.
    QWidget ventana;
    ConVelo velo{&ventana};
    // Created without a parent and then given to the veil in the constructor. Nothing here deletes
    // it.
    ModalOtraVersion* dialogo;
    explicit SobreSuVentana(EstudioFacade& modelo) : dialogo(new ModalOtraVersion(modelo))
    {
        ventana.resize(900, 700);
        // The veil covers the whole window, as in the study window.
        velo.setGeometry(ventana.rect());
        velo.mostrar(QStringLiteral("version"), dialogo);
        ventana.show();
    }
};

} // namespace

void PruebaDiseno::otraPropuestaConNombre()
{
    Banco b(sala({{Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6)}}));
    // The model notes that the dialog has been asked for. Creating the version clears that note,
    // which the end of the test checks.
    b.modelo->ponerPidiendoOtraVersion(true);
    SobreSuVentana sobre(*b.modelo);
    auto* hecho = sobre.dialogo;
    b.asentar();
    ModalOtraVersion& dialogo = *hecho;
    QVERIFY(!dialogo.limpieza());
    QCOMPARE(dialogo.crear()->titulo(), QStringLiteral("Crear la v2"));
    // With the field empty the name tells where the copy comes from.
    QCOMPARE(dialogo.nombreQueQueda(), QStringLiteral("v2 · copia de v1"));
    // Spaces around the typed name are dropped and the number is put in front, so "  económica "
    // becomes "v2 · económica".
    dialogo.campo()->edicion()->insert(QStringLiteral("  económica "));
    QCOMPARE(dialogo.nombreQueQueda(), QStringLiteral("v2 · económica"));
    PULSAR(dialogo.crear());
    QCOMPARE(b.p().versiones.size(), size_t(2));
    QCOMPARE(b.p().versiones.back().nombre, QStringLiteral("v2 · económica"));
    // The new version starts with the pieces of the one it was copied from.
    QCOMPARE(b.p().versiones.back().piezas.size(), size_t(1));
    QVERIFY(!b.modelo->pidiendoOtraVersion());
}

void PruebaDiseno::alTopeLaOtraPropuestaLimpia()
{
    // Eight versions are the most a project takes, so the dialog opens in its clean-up form and
    // offers no new one.
    Banco b(sala(std::vector<std::vector<Pieza>>(8)));
    b.modelo->ponerPidiendoOtraVersion(true);
    ModalOtraVersion dialogo(*b.modelo);
    dialogo.show();
    b.asentar();
    QVERIFY(dialogo.limpieza());
    QCOMPARE(dialogo.crear()->titulo(), QStringLiteral("Borrar las marcadas"));
    // With nothing marked there is nothing to delete, so the button waits for the first mark.
    QVERIFY(!dialogo.crear()->isEnabled());
    // Copied before the deletion, because the version it belongs to is about to go.
    const QUuid ultima = b.p().versiones.back().id;
    auto* casilla = dialogo.findChild<Casilla*>(QStringLiteral("marca ") + ultima.toString(QUuid::WithoutBraces));
    QVERIFY(casilla);
    PULSAR(casilla);
    QCOMPARE(dialogo.marcadas(), QSet<QUuid>{ultima});
    QCOMPARE(dialogo.crear()->titulo(), QStringLiteral("Borrar 1"));
    PULSAR(dialogo.crear());
    b.asentar();
    QCOMPARE(b.p().versiones.size(), size_t(7));
    QVERIFY(!dialogo.limpieza());
    // With seven left there is room again, and the same dialog turns into the creating form. The
    // request stays open, so the user can go on to the new version without asking again.
    QCOMPARE(dialogo.crear()->titulo(), QStringLiteral("Crear la v8"));
    QVERIFY(b.modelo->pidiendoOtraVersion());
}

// Return is the dialog's default action while it creates; in the clean-up form it deletes
// nothing.
void PruebaDiseno::returnCreaLaPropuestaPeroNoBorra()
{
    Banco b(sala(std::vector<std::vector<Pieza>>(1)));
    b.modelo->ponerPidiendoOtraVersion(true);
    SobreSuVentana sobre(*b.modelo);
    ModalOtraVersion* hecho = sobre.dialogo;
    QApplication::setActiveWindow(&sobre.ventana);
    // Focus and key handling depend on the window being active, and activation is asynchronous, so
    // the test waits for it before typing.
    QVERIFY(QTest::qWaitForWindowActive(&sobre.ventana));
    b.asentar();
    QLineEdit* edicion = hecho->campo()->edicion();
    edicion->setFocus();
    QTest::keyClicks(edicion, QStringLiteral("sin techo"));
    QTest::keyClick(edicion, Qt::Key_Return);
    QCOMPARE(b.p().versiones.size(), size_t(2));
    QCOMPARE(b.p().versiones.back().nombre, QStringLiteral("v2 · sin techo"));

    // A second bench, full from the start, to test the clean-up form with the same key.
    Banco lleno(sala(std::vector<std::vector<Pieza>>(8)));
    lleno.modelo->ponerPidiendoOtraVersion(true);
    ModalOtraVersion limpieza(*lleno.modelo);
    limpieza.show();
    QApplication::setActiveWindow(&limpieza);
    QVERIFY(QTest::qWaitForWindowActive(&limpieza));
    lleno.asentar();
    QVERIFY(limpieza.limpieza());
    // One version is marked, so the button would delete it if pressed. Return must have no effect
    // even then.
    limpieza.marcar(lleno.p().versiones.back().id, true);
    // The focus goes to the dialog itself, so the key does not reach a button or a box that could
    // react to it.
    limpieza.setFocus();
    QTest::keyClick(&limpieza, Qt::Key_Return);
    QCOMPARE(lleno.p().versiones.size(), size_t(8));
}

void PruebaDiseno::borrarLaUnicaNoSePuede()
{
    Banco b;
    const QUuid id = b.p().versiones.front().id;
    b.modelo->ponerPidiendoBorrarVersion(id);
    ModalBorrarVersion dialogo(*b.modelo, id);
    dialogo.show();
    b.asentar();
    // The last version cannot go, so the dialog explains it and hides the confirming button
    // instead of disabling it.
    QVERIFY(!dialogo.confirmar()->isVisible());
    QVERIFY(dialogo.findChild<Nota*>(QStringLiteral("cuerpo"))->fuente().startsWith(QStringLiteral("No se puede: ")));
    QCOMPARE(b.p().versiones.size(), size_t(1));
}

// Pictures of the canvas beside the panel in both themes, when QUILVANO_FOTOS names a folder.
void PruebaDiseno::fotos()
{
    const QString carpeta = qEnvironmentVariable("QUILVANO_FOTOS");
    QDir().mkpath(carpeta);
    Proyecto medido = Ejemplos::casaReforma();
    // The name becomes part of the file name, poner takes the model to the state to be shown, and
    // otro replaces the example project when it is given.
    struct Caso_ {
        QString nombre;
        std::function<void(EstudioFacade&)> poner;
        std::optional<Proyecto> otro;
    };
    Proyecto frenado = sala({{Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6)}});
    frenado.barridos = {Diseno::barrido(QDateTime::currentDateTimeUtc(), true, {Diseno::toma(1, Diseno::parejo(1.2))})};
    frenado.objetivoPropio = objetivoPara(frenado.recinto(), 1.2, 0.8);
    // Seeds the proposals and makes the first one active, so the cases that use it start from the
    // same version.
    auto conVersiones = [](EstudioFacade& m) {
        m.sembrarVersiones();
        m.ponerVersionActivaID(m.proyecto()->versiones.front().id);
    };
    const std::vector<Caso_> casos{
        {"plano", [&](EstudioFacade& m) {
             conVersiones(m);
             // Takes the first piece of the active version, so it needs the seeded versions in
             // place.
             m.ponerPiezaElegida(m.versionActiva()->piezas.front().id);
         }},
        {"comparar", [&](EstudioFacade& m) {
             conVersiones(m);
             m.ponerPestanaDeDiseno(Pestana::comparar);
         }},
        {"antes", [&](EstudioFacade& m) {
             conVersiones(m);
             m.ponerPestanaDeDiseno(Pestana::antesYDespues);
         }},
        {"cobertura", [&](EstudioFacade& m) {
             conVersiones(m);
             m.ponerHerramienta(Herramienta::cobertura);
         }},
        {"pieza", [&](EstudioFacade& m) {
             conVersiones(m);
             m.ponerHerramienta(Herramienta::pieza);
             // Sets the cursor in plan metres directly, because no mouse moves over the plan here.
             m.ponerCursor(Punto{0.2, 1.4});
         }},
        {"freno", [](EstudioFacade&) {}, frenado},
        {"vacia", [&](EstudioFacade&) {}},
    };
    for (const Caso_& c : casos) {
        // Each case has its own bench, so a tool or tab chosen for one picture does not carry over
        // to the next.
        Banco b(c.otro.value_or(medido));
        c.poner(*b.modelo);
        b.asentar();
        for (Aspecto a : {Aspecto::claro, Aspecto::oscuro}) {
            // Holds the aspect for one turn of the loop; the object's lifetime is what limits it.
            Apariencia::Forzado forzado(a);
            // The panel is built again under the forced aspect, so that what was created for the
            // previous one does not remain in the picture.
            b.panel->reconstruir();
            b.asentar();
            // The canvas is 900 wide and the panel 300, so together they fill the 1200 exactly.
            // The canvas is 640 high, and the area below it keeps the background colour.
            QImage foto(1200, 900, QImage::Format_ARGB32);
            foto.fill(Fichas::lienzo().actual());
            QPainter p(&foto);
            p.drawPixmap(0, 0, b.lienzo->grab());
            p.drawPixmap(900, 0, b.panel->grab());
            // Painting has to end before the image is saved.
            p.end();
            // Seven cases in two aspects give fourteen files, named like "plano-claro.png".
            QVERIFY(foto.save(QStringLiteral("%1/%2-%3.png").arg(carpeta, c.nombre, a == Aspecto::claro ? "claro" : "oscuro")));
        }
    }
}

QTEST_MAIN(PruebaDiseno)
#include "tst_diseno_pantallas.moc"
