// Treatment pieces through the study model: the next piece, dropping, moving,
// stretching, raising and removing pieces, and taking a material into the hand.

#include "Diseno.h"
#include "Entorno.h"

#include "Dominio/Acustica/Piezas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QTest>

namespace {

// The 5 × 4 × 3 m room: "sur" runs 5 m along y = 0, "este" 4 m along x = 5.
Proyecto conPiezas(std::vector<Pieza> piezas, double alto = 3)
{
    // The project gets a version even when the list is empty, so tests may dereference
    // versionActiva() right after opening it. A test that needs a project without a proposal calls
    // Diseno::sala directly.
    Proyecto p = Diseno::sala(5, 4, alto);
    p.versiones = {Diseno::version(QStringLiteral("v1 · primera"), std::move(piezas))};
    return p;
}

Pieza panel(const QString& cara, double posicion, double ancho = 1.2)
{
    // The elevation is left unset, so the piece hangs at the model's default height.
    // subirSobreOtraSeRehusa relies on this to see that a refused move leaves it empty.
    return Diseno::pieza(Pieza::Tipo::panel, cara, posicion, ancho, 0.6);
}

// The whole wall taken by one piece, so that nothing else fits on it.
Pieza todoElMuro(const QString& cara)
{
    // Four by three metres fill "este" and "oeste" completely. On "norte", which is 5 m long, 1 m
    // stays free, still too little for a 1.2 m panel. The elevation is set to 0 because a piece as
    // tall as the room has to start at the floor.
    Pieza p = Diseno::pieza(Pieza::Tipo::panel, cara, 0, 4, 3);
    p.elevacion = 0;
    return p;
}

// Reads a piece back from the active version, so the tests see what the model stored and not their
// own copy. There must be an active version; an empty result means that it holds no piece with
// that id.
std::optional<Pieza> piezaCon(const EstudioFacade& e, const QUuid& id)
{
    const Version activa = *e.versionActiva();
    for (const Pieza& p : activa.piezas)
        if (p.id == id)
            return p;
    return std::nullopt;
}

// The thickness is the value under test: piezaNueva() should take 75 mm from this material.
Material propio(const QString& clave, std::optional<qint64> espesor, std::optional<QString> familia = std::nullopt)
{
    Material m;
    m.id = clave;
    m.nombre = clave;
    m.clase = Material::Clase::tratamiento;
    m.alfa = std::vector<double>(8, 0.9);
    m.espesorMM = espesor;
    m.familia = familia;
    m.propio = true;
    return m;
}

// The project open in the design view with that tool in hand.
void disenar(EstudioFacade& e, const Proyecto& p, Herramienta herramienta)
{
    // The project is opened first, as the view and the tool belong to working on it. Tests that
    // drag or stretch existing pieces skip this helper and call abrir() alone.
    e.abrir(p, std::nullopt);
    e.ponerVista(Vista::diseno);
    e.ponerHerramienta(herramienta);
}

} // namespace

// The tests share the settings prepared once in initTestCase(). Each one opens its own
// EstudioFacade, so pieces, selection and history do not pass from one test to the next.
class PruebaPiezas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        // This one material serves the whole class, which has no init() to restore it, so a test
        // that replaced the list would affect those that run after it.
        Ajustes::compartidos().asignar(&Ajustes::Datos::materialesPropios,
                                       std::vector<Material>{propio(QStringLiteral("propio-75"), 75)});
    }

    // Tools and piece types travel as int and are cast back in the test. The chamber in hand is 80
    // mm in each row, so a different expected value shows that the piece ignores it.
    void piezaNueva_data()
    {
        QTest::addColumn<int>("herramienta");
        QTest::addColumn<QString>("material");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("cara");
        QTest::addColumn<qint64>("espesor");
        QTest::addColumn<qint64>("camara");
        const int pieza = Herramienta::pieza, trampa = Herramienta::trampa, difusor = Herramienta::difusor;
        // The tool wins over the material in hand: with the diffuser or the trap tool the piece
        // takes that tool's own material and thickness, and no chamber.
        QTest::newRow("difusor ignora el material") << difusor << "nube" << int(Pieza::Tipo::difusor) << "difusor" << "" << qint64(170) << qint64(0);
        QTest::newRow("trampa") << trampa << "panel-50" << int(Pieza::Tipo::trampa) << "trampa" << "" << qint64(300) << qint64(0);
        // A cloud already knows its face, the ceiling, and hangs with its own 200 mm in place of
        // the 80 in hand. The other pieces get their face when they are dropped.
        QTest::newRow("nube en el techo") << pieza << "nube" << int(Pieza::Tipo::nube) << "nube" << "techo" << qint64(50) << qint64(200);
        QTest::newRow("panel-50 sin espesor") << pieza << "panel-50" << int(Pieza::Tipo::panel) << "panel-50" << "" << qint64(50) << qint64(80);
        QTest::newRow("espesor del catálogo") << pieza << "propio-75" << int(Pieza::Tipo::panel) << "propio-75" << "" << qint64(75) << qint64(80);
        // A diffuser taken as a material with the piece tool is still a diffuser, but it follows
        // the rules of a piece: 100 mm thick with the chamber in hand, against 170 mm and none
        // with the diffuser tool.
        QTest::newRow("familia difusor") << pieza << "difusor" << int(Pieza::Tipo::difusor) << "difusor" << "" << qint64(100) << qint64(80);
    }

    void piezaNueva()
    {
        QFETCH(int, herramienta);
        QFETCH(QString, material);
        QFETCH(int, tipo);
        QFETCH(QString, clave);
        QFETCH(QString, cara);
        QFETCH(qint64, espesor);
        QFETCH(qint64, camara);
        EstudioFacade e;
        disenar(e, conPiezas({}), Herramienta::Caso(herramienta));
        e.ponerMaterialDePieza(material);
        e.ponerCamaraDePieza(80);
        const Pieza p = e.piezaNueva();
        QCOMPARE(int(p.tipo), tipo);
        QCOMPARE(p.material, clave);
        QCOMPARE(p.cara, cara);
        QCOMPARE(p.camaraMM, camara);
        QCOMPARE(p.espesorMM, espesor);
        // Each call makes a piece with a new id. Selection, dragging and removal find pieces by
        // id, so two that shared one could not be told apart.
        QVERIFY(e.piezaNueva().id != p.id);
    }

    void laPrimeraPiezaCreaLaPropuesta()
    {
        // The project starts with no version, so dropping the first piece also has to create the
        // proposal that holds it.
        Proyecto p = Diseno::sala(5, 4, 3);
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(50), std::chrono::milliseconds(8000)});
        disenar(e, p, Herramienta::pieza);
        // With the pull towards the reflection point off, the click alone decides the place.
        e.ponerImanALaReflexion(false);
        const std::vector<double> antes = e.prediccion();
        // The point is 0.1 m from the wall at x = 5, so the panel goes to "este". The prediction
        // from before the drop is kept as ultimaPrediccion(), which lets the two be compared.
        e.soltarPieza({4.9, 2.0});

        QCOMPARE(e.proyecto()->versiones.size(), size_t(1));
        const Version v = *e.versionActiva();
        QCOMPARE(v.nombre, QStringLiteral("v1 · primera"));
        QCOMPARE(v.piezas.size(), size_t(1));
        QCOMPARE(v.piezas.front().cara, QStringLiteral("este"));
        QCOMPARE(e.piezaElegida(), std::optional<QUuid>(v.piezas.front().id));
        QCOMPARE(e.ultimaPrediccion(), antes);
        QVERIFY(e.prediccion() != antes);
        // Creating the version and placing the panel make a single history entry, titled after the
        // panel, with the version's name as its detail.
        QCOMPARE(e.proyecto()->historial.size(), size_t(1));
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Panel en muro este"));
        QCOMPARE(e.proyecto()->historial.back().detalle, QStringLiteral("v1 · primera"));
        QVERIFY(e.activo()->sucio);
        QVERIFY(e.guardadoPendiente());
    }

    // A trap needs a corner closer than 1.2 m, that distance excluded: from (5, 0), x = 3.81 is
    // 1.19 m away and x = 3.8 is exactly 1.2. A cloud needs a point inside the floor plan, and x =
    // 5.04 is past the wall at 5.
    void trampasYNubes_data()
    {
        QTest::addColumn<bool>("trampa");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("puesta");
        QTest::newRow("trampa a 1.19 m de la esquina") << true << 3.81 << 0.0 << true;
        QTest::newRow("trampa a 1.2 m") << true << 3.8 << 0.0 << false;
        QTest::newRow("nube dentro") << false << 2.34 << 1.06 << true;
        QTest::newRow("nube fuera") << false << 5.04 << 1.0 << false;
    }

    void trampasYNubes()
    {
        QFETCH(bool, trampa);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, puesta);
        EstudioFacade e;
        disenar(e, conPiezas({}), trampa ? Herramienta::trampa : Herramienta::pieza);
        // The material makes the piece tool produce a cloud. It does not affect the trap rows, as
        // the trap tool ignores the material in hand.
        e.ponerMaterialDePieza(QStringLiteral("nube"));
        e.soltarPieza({x, y});
        QVERIFY(e.avisos().empty());  // traps and clouds fail silently
        QCOMPARE(e.versionActiva()->piezas.size(), size_t(puesta ? 1 : 0));
        if (!puesta)
            return;
        const Pieza p = e.versionActiva()->piezas.front();
        if (trampa) {
            QCOMPARE(p.cara, QStringLiteral("este"));  // the wall that starts at (5, 0)
            QCOMPARE(p.posicion, 0.0);
            QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Trampa en muro este"));
        } else {
            // The cloud's centre goes to the nearest 0.1 m on both axes: 2.34 becomes 2.3 and 1.06
            // becomes 1.1.
            QCOMPARE(p.centro->x, 2.3);
            QCOMPARE(p.centro->y, 1.1);
            QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Nube en techo"));
        }
    }

    // The two offsets lie on either side of the distance at which the panel is pulled to the
    // reflection point, and in opposite directions along the wall.
    void panelEnElPuntoDeReflexion_data()
    {
        QTest::addColumn<double>("desvio");
        QTest::addColumn<bool>("centrado");
        QTest::newRow("a 0.5 m se centra") << 0.5 << true;
        QTest::newRow("a 0.7 m se queda") << -0.7 << false;
    }

    void panelEnElPuntoDeReflexion()
    {
        QFETCH(double, desvio);
        QFETCH(bool, centrado);
        Proyecto p = conPiezas({});
        // A reflection point needs a speaker and a listening position, so the test places both.
        Bocina a;
        a.x = 1.5;
        a.y = 1.0;
        p.recinto().bocinas = {a};
        p.recinto().escucha = Punto{2.5, 2.5};
        EstudioFacade e;
        disenar(e, p, Herramienta::pieza);
        // The grid is off so that the panel which is not centred keeps the exact click position;
        // otherwise rounding would hide the difference.
        e.ponerImanARejilla(false);
        const std::optional<Punto> reflexion = e.primeraReflexion(QStringLiteral("este"));
        QVERIFY(reflexion);
        const double d = reflexion->y;  // along "este" from (5, 0)
        e.soltarPieza({4.9, d + desvio});
        const Pieza puesta = e.versionActiva()->piezas.front();
        // `posicion` is where the piece starts, not its middle, so half of the 1.2 m width is
        // taken off the point it is centred on.
        QCOMPARE(puesta.posicion, centrado ? d - 0.6 : d + desvio - 0.6);
        QCOMPARE(e.enLaReflexion(puesta), centrado);
        QVERIFY(!EstudioFacade().primeraReflexion(QStringLiteral("este")));
    }

    // A panel that finds no room leaves the proposal and the history as they were and tells the
    // user, unlike traps and clouds, which fail without a notice.
    void muroLlenoAvisa()
    {
        EstudioFacade e;
        disenar(e, conPiezas({todoElMuro(QStringLiteral("este"))}), Herramienta::pieza);
        e.soltarPieza({4.9, 2.0});
        QCOMPARE(e.versionActiva()->piezas.size(), size_t(1));
        QVERIFY(e.proyecto()->historial.empty());
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Ese muro ya no tiene lugar"));
        QCOMPARE(e.avisos().back().tono, Aviso::Tono::cuidado);
    }

    void simetricoEnUnaEntrada_data()
    {
        QTest::addColumn<bool>("oesteLleno");
        QTest::newRow("con su reflejo") << false;
        QTest::newRow("el muro de enfrente está lleno") << true;
    }

    // The click at y = 1.1 centres the panel on 0.5–1.7 m of "este". "oeste" runs the opposite
    // way, from y = 4 down to 0, so the reflection starts at 4 − 1.7 = 2.3 m. If that wall is
    // full, the first panel is still placed and the reflection is dropped.
    void simetricoEnUnaEntrada()
    {
        QFETCH(bool, oesteLleno);
        std::vector<Pieza> antes;
        if (oesteLleno)
            antes.push_back(todoElMuro(QStringLiteral("oeste")));
        EstudioFacade e;
        disenar(e, conPiezas(antes), Herramienta::pieza);
        e.ponerImanALaReflexion(false);
        e.ponerSimetrico(true);
        e.soltarPieza({4.9, 1.1});
        const auto version = e.versionActiva();
        QVERIFY(version);
        const std::vector<Pieza>& piezas = version->piezas;
        QCOMPARE(piezas.size(), antes.size() + (oesteLleno ? 1 : 2));
        // The pair counts as one action in the history. The new pieces go after the existing ones,
        // so the panel sits at index antes.size() and its reflection at the end.
        QCOMPARE(e.proyecto()->historial.size(), size_t(1));
        const Pieza& puesta = piezas[antes.size()];
        QCOMPARE(puesta.cara, QStringLiteral("este"));
        QCOMPARE(puesta.posicion, 0.5);
        if (!oesteLleno) {
            QCOMPARE(piezas.back().cara, QStringLiteral("oeste"));
            QCOMPARE(piezas.back().posicion, 2.3);
            // The reflection is a piece in its own right, with its own id, and not a second view
            // of the first.
            QVERIFY(piezas.back().id != puesta.id);
        }
    }

    void moverYSoltar()
    {
        const Pieza p = panel(QStringLiteral("este"), 0.5);
        EstudioFacade e;
        e.abrir(conPiezas({p, todoElMuro(QStringLiteral("norte"))}), std::nullopt);
        e.ponerImanALaReflexion(false);
        // The drag is announced before the piece moves, because soltarPiezaArrastrada() closes
        // that drag and writes its history entry.
        e.ponerPiezaArrastrada(p.id);
        e.moverPieza(p.id, {0.1, 2.0});
        QCOMPARE(piezaCon(e, p.id)->cara, QStringLiteral("oeste"));
        // Moves during a drag change the proposal and leave a save pending but write no history;
        // otherwise one drag would fill it with intermediate positions.
        QVERIFY(e.proyecto()->historial.empty());
        QVERIFY(e.guardadoPendiente());

        // Where it does not fit it stays where it was.
        e.moverPieza(p.id, {2.5, 3.9});
        QCOMPARE(piezaCon(e, p.id)->cara, QStringLiteral("oeste"));

        e.soltarPiezaArrastrada();
        QCOMPARE(e.piezaArrastrada(), std::nullopt);
        QCOMPARE(e.proyecto()->historial.size(), size_t(1));
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Movió panel al muro oeste"));
        QCOMPARE(e.piezaElegida(), std::optional<QUuid>(p.id));
        // With no drag under way the call does nothing, so a repeated release does not write the
        // entry twice.
        e.soltarPiezaArrastrada();
        QCOMPARE(e.proyecto()->historial.size(), size_t(1));
    }

    // The panel is 1.2 m wide and the dragged end moves in steps of 0.05 m: 0.024 goes to 0 and
    // 0.026 to 0.05. An end stops at the wall's limit, so x = 9 becomes 5 and the width 4.0. It
    // also stops 0.2 m short of the opposite end: with the far end at 2.2 m, the start gets no
    // further than 2.0.
    void estirar_data()
    {
        QTest::addColumn<double>("posicion");
        QTest::addColumn<bool>("inicio");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("nuevaPosicion");
        QTest::addColumn<double>("nuevoAncho");
        QTest::newRow("el extremo lejano") << 1.0 << false << 2.55 << 1.0 << 1.55;
        QTest::newRow("pasa el final del muro") << 1.0 << false << 9.0 << 1.0 << 4.0;
        QTest::newRow("el inicio pasa el otro extremo") << 1.0 << true << 3.0 << 2.0 << 0.2;
        QTest::newRow("0.024 m da 0") << 0.5 << true << 0.024 << 0.0 << 1.7;
        QTest::newRow("0.026 m da 0.05") << 0.5 << true << 0.026 << 0.05 << 1.65;
    }

    void estirar()
    {
        QFETCH(double, posicion);
        QFETCH(bool, inicio);
        QFETCH(double, x);
        QFETCH(double, nuevaPosicion);
        QFETCH(double, nuevoAncho);
        const Pieza p = panel(QStringLiteral("sur"), posicion);
        EstudioFacade e;
        e.abrir(conPiezas({p}), std::nullopt);
        // Which end moves is fixed here, once per stretch; estirarPieza() receives just the point.
        // On "sur" its x is the distance along the wall, and the 0.3 m away from it does not
        // count.
        e.ponerPiezaEstirada(EstudioFacade::PiezaEstirada{p.id, inicio});
        e.estirarPieza({x, 0.3});
        QCOMPARE(piezaCon(e, p.id)->posicion, nuevaPosicion);
        QCOMPARE(piezaCon(e, p.id)->ancho, nuevoAncho);
        QVERIFY(e.proyecto()->historial.empty());
        // As with dragging, the history entry waits for the release and gives the final width with
        // two decimals.
        e.soltarPiezaEstirada();
        QCOMPARE(e.piezaEstirada(), std::nullopt);
        QCOMPARE(e.proyecto()->historial.back().titulo,
                 QStringLiteral("Estiró panel a %1 m").arg(nuevoAncho, 0, 'f', 2));
    }

    void rotuloAlEstirar()
    {
        const Pieza p = panel(QStringLiteral("sur"), 1.0);
        EstudioFacade e;
        e.abrir(conPiezas({p}), std::nullopt);
        // The label exists only while a piece is being stretched or dragged, so an idle model
        // returns none.
        QCOMPARE(e.rotuloDelArrastre(), std::nullopt);
        e.ponerPiezaEstirada(EstudioFacade::PiezaEstirada{p.id, false});
        e.estirarPieza({2.55, 0.3});
        QCOMPARE(e.rotuloDelArrastre(), std::optional<QString>(QStringLiteral("Largo · ") + Formato::m(1.55, 2)));
        // A piece the active proposal does not hold has no label.
        e.ponerPiezaEstirada(EstudioFacade::PiezaEstirada{QUuid::createUuid(), false});
        QCOMPARE(e.rotuloDelArrastre(), std::nullopt);
    }

    void estirarNoSeEncimaConElVecino_data()
    {
        QTest::addColumn<bool>("inicio");
        QTest::addColumn<double>("x");
        QTest::addColumn<std::optional<double>>("elevacionDelVecino");
        QTest::addColumn<double>("nuevaPosicion");
        QTest::addColumn<double>("nuevoAncho");
        // The panel runs 2.0–3.2 m on "sur"; its neighbours end at 1.0 m and start at 4.0 m.
        QTest::newRow("hacia el de adelante") << false << 4.8 << std::optional<double>() << 2.0 << 2.0;
        // Backwards the limit is the neighbour's far end, 0.2 + 0.8 = 1.0 m. The panel's own end
        // stays at 3.2, so it becomes 2.2 m wide.
        QTest::newRow("hacia el de atrás") << true << 0.2 << std::optional<double>() << 1.0 << 2.2;
        // Neighbours raised to 2.0 m leave the space beneath them free, so the panel passes under
        // and reaches 4.8: sharing a stretch of wall is not enough to block it.
        QTest::newRow("el vecino está más arriba") << false << 4.8 << std::optional<double>(2.0) << 2.0 << 2.8;
    }

    void estirarNoSeEncimaConElVecino()
    {
        QFETCH(bool, inicio);
        QFETCH(double, x);
        QFETCH(std::optional<double>, elevacionDelVecino);
        QFETCH(double, nuevaPosicion);
        QFETCH(double, nuevoAncho);
        const Pieza p = panel(QStringLiteral("sur"), 2.0);
        Pieza atras = panel(QStringLiteral("sur"), 0.2, 0.8);
        Pieza adelante = panel(QStringLiteral("sur"), 4.0, 0.8);
        // An empty value leaves both neighbours at the default height, the same as the stretched
        // panel, so they do block it.
        atras.elevacion = adelante.elevacion = elevacionDelVecino;
        EstudioFacade e;
        e.abrir(conPiezas({atras, p, adelante}), std::nullopt);
        e.ponerPiezaEstirada(EstudioFacade::PiezaEstirada{p.id, inicio});
        e.estirarPieza({x, 0.3});
        const Pieza estirada = *piezaCon(e, p.id);
        QCOMPARE(estirada.posicion, nuevaPosicion);
        QCOMPARE(estirada.ancho, nuevoAncho);
        // The tolerance is 0, so pieces that touch at 4.0 m or 1.0 m do not count as overlapping.
        for (const Pieza& otra : {atras, adelante})
            QVERIFY(!Acustica::seEnciman(estirada, otra, 0));
    }

    // The height stays between the floor and the point where the piece touches the ceiling: 2.7 −
    // 0.6 = 2.1 m. Values in between are rounded to the centimetre.
    void subir_data()
    {
        QTest::addColumn<double>("pedida");
        QTest::addColumn<double>("elevacion");
        QTest::newRow("bajo el piso") << -1.0 << 0.0;
        QTest::newRow("sobre el techo") << 9.0 << 2.1;
        QTest::newRow("al centímetro") << 1.234 << 1.23;
    }

    void subir()
    {
        QFETCH(double, pedida);
        QFETCH(double, elevacion);
        const Pieza p = panel(QStringLiteral("sur"), 1.0);
        EstudioFacade e;
        e.abrir(conPiezas({p}, 2.7), std::nullopt);
        e.subirPieza(p.id, pedida);
        QCOMPARE(piezaCon(e, p.id)->elevacion, std::optional<double>(elevacion));
        // Raising marks the project as modified but writes no history entry.
        QVERIFY(e.proyecto()->historial.empty());
        QVERIFY(e.activo()->sucio);
    }

    void subirSobreOtraSeRehusa()
    {
        const Pieza p = panel(QStringLiteral("sur"), 1.0);
        Pieza arriba = panel(QStringLiteral("sur"), 1.5);
        // The upper panel takes 1.5–2.7 m of the wall at heights from 2.0 to 2.6. At 1.8 m the
        // other one, from 1.0 to 2.2 m along and up to 2.4 high, would cross it in both
        // directions.
        arriba.elevacion = 2.0;
        EstudioFacade e;
        e.abrir(conPiezas({p, arriba}), std::nullopt);
        e.subirPieza(p.id, 1.8);
        // The refusal leaves the elevation unset, and not at the nearest free height, and the
        // project unmodified.
        QCOMPARE(piezaCon(e, p.id)->elevacion, std::nullopt);
        QVERIFY(!e.activo()->sucio);
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Ahí ya hay otra pieza"));
        // A height that is not a number is ignored too; it must not reach the stored piece.
        e.subirPieza(p.id, qQNaN());
        QCOMPARE(piezaCon(e, p.id)->elevacion, std::nullopt);
    }

    void cambiarYQuitar()
    {
        const Pieza p = panel(QStringLiteral("sur"), 1.0);
        EstudioFacade e;
        e.abrir(conPiezas({p}), std::nullopt);
        // With an id the proposal does not hold, the change is not applied and the project stays
        // unmodified.
        e.cambiarPieza(QUuid::createUuid(), [](Pieza& q) { q.ancho = 3; });
        QVERIFY(!e.activo()->sucio);
        e.cambiarPieza(p.id, [](Pieza& q) { q.camaraMM = 120; });
        QCOMPARE(piezaCon(e, p.id)->camaraMM, qint64(120));
        QVERIFY(e.proyecto()->historial.empty());

        e.quitarPieza(QUuid::createUuid());
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Quitó una pieza"));
        // The piece is selected first to check that removing it also clears the selection, which
        // would otherwise point to a piece that no longer exists.
        e.ponerPiezaElegida(p.id);
        e.quitarPieza(p.id);
        QVERIFY(e.versionActiva()->piezas.empty());
        QCOMPARE(e.piezaElegida(), std::nullopt);
        // The two entries come from the two calls to quitarPieza(); the change made through
        // cambiarPieza() left none.
        QCOMPARE(e.proyecto()->historial.size(), size_t(2));
    }

    // The trap and the diffuser have tools of their own, so bringing them changes the tool and
    // "panel-100" stays in hand. Another material goes into the hand with the piece tool.
    void traerDeLaBiblioteca_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("herramienta");
        QTest::addColumn<QString>("enLaMano");
        QTest::newRow("trampa") << QStringLiteral("trampa") << int(Herramienta::trampa) << QStringLiteral("panel-100");
        QTest::newRow("difusor") << QStringLiteral("difusor") << int(Herramienta::difusor) << QStringLiteral("panel-100");
        QTest::newRow("otro material") << QStringLiteral("panel-50") << int(Herramienta::pieza) << QStringLiteral("panel-50");
    }

    void traerDeLaBiblioteca()
    {
        QFETCH(QString, clave);
        QFETCH(int, herramienta);
        QFETCH(QString, enLaMano);
        EstudioFacade e;
        // The project is opened without choosing the design view, so the check below shows that
        // taking a material switches to it.
        e.abrir(conPiezas({}), std::nullopt);
        // The key must exist in the catalogue, because the result is dereferenced without a check.
        const Material material = *Catalogo::material(clave);
        e.traerDeLaBiblioteca(material);
        QCOMPARE(Vista::Caso(e.vista()), Vista::diseno);
        QCOMPARE(int(e.herramienta()), herramienta);
        QCOMPARE(e.materialDePieza(), enLaMano);
        QCOMPARE(e.avisos().back().titulo, material.nombre + QStringLiteral(" en la mano"));
        QCOMPARE(e.avisos().back().cuerpo, QStringLiteral("Haz clic junto a un muro para ponerla."));
    }

    // With no project open, calls that change pieces do nothing and do not create a project.
    // Lookups fall back: a face's name is its own id, and there is neither a placement nor a
    // reflection.
    void sinProyecto()
    {
        EstudioFacade e;
        e.soltarPieza({1, 1});
        e.quitarPieza(QUuid::createUuid());
        QCOMPARE(e.nombreDeCara(QStringLiteral("techo")), QStringLiteral("techo"));
        QVERIFY(!e.colocacion(panel(QStringLiteral("sur"), 0), {1, 0.1}));
        QVERIFY(!e.simetrica(panel(QStringLiteral("este"), 0)));
        QVERIFY(e.abiertos().empty());
    }
};

// No window is needed: clicks and drags reach the model as plain points in metres.
QTEST_GUILESS_MAIN(PruebaPiezas)
#include "tst_estudio_tratamiento_piezas.moc"
