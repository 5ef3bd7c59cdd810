// Room edits through the study model: undo and redo with their history entries, and the
// drags of the plan with their live writes, labels, titles and selection.

#include "Plano.h"

#include "Dominio/Comun/Formato.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Medicion/Aberturas.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Plano;
using Arrastre = EstudioFacade::Arrastre;

namespace {

// Sets just the number and the plan coordinates; the other fields of the position keep their
// defaults.
Posicion posicion(qint64 numero, double x, double y)
{
    Posicion p;
    p.numero = numero;
    p.x = x;
    p.y = y;
    return p;
}

// A project whose plan and proposal hold things that a whole-room move carries along.
Proyecto conPosicionesYPiezas()
{
    // The panel is placed by a distance along its wall and the cloud by a centre in room
    // coordinates. That is why a move of the whole room has to rewrite the cloud's centre and the
    // measuring positions, while the panel's distance can stay as it is.
    Proyecto p = proyecto(rectangulo());
    p.plan.posiciones = {posicion(1, 1, 1), posicion(2, 2.5, 1.5)};
    Pieza nube = Entorno::panel(0);
    nube.tipo = Pieza::Tipo::nube;
    nube.cara = QStringLiteral("techo");
    nube.centro = Punto{2, 1.5};
    Version v;
    v.nombre = QStringLiteral("v1");
    v.piezas = {Entorno::panel(1.0), nube};
    p.versiones = {v};
    return p;
}

const EventoDelHistorial* entrada(const EstudioFacade& e, const QString& titulo)
{
    for (const EventoDelHistorial& ev : e.proyecto()->historial)
        if (ev.titulo == titulo)
            return &ev;
    return nullptr;
}

// A full gesture: press, one live move for each point of the path, release. Tests that look at the
// label or at the room in the middle of a drag call the three steps themselves, because here the
// release has already happened when the call returns.
void arrastrar(EstudioFacade& e, const Arrastre& a, const std::vector<Punto>& camino)
{
    e.empezarArrastre(a);
    for (const Punto& p : camino)
        e.arrastrar(p);
    e.soltarArrastre();
}

} // namespace

// Every test builds its own model, mostly through `abierto`, so no undo stack, selection or drag
// leaks from one test to the next. They share just the temporary folder, which is removed with the
// object.
class PruebaPlano : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    // Qt Test runs this once before the other slots, and a failure here keeps them from running.
    // The folder is checked first because the environment is prepared on it.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Undo marks the entry of the edit it reverts, whatever was written after it, and
    // redo clears that mark again.
    void deshacerYRehacerMarcanSuPropiaEntrada()
    {
        // Three edits give three history entries, in this order: listening point at 0, loudspeaker
        // system at 1, project data at 2. Just the first two are room edits with an undo step.
        auto e = abierto(proyecto(rectangulo()));
        e->ponerEscucha({2, 1.5});
        e->cambiarSistema(SistemaDeBocinas::cincoUno);
        // A copy, taken before the data change, of the room that two undos followed by two redos
        // must bring back.
        const Recinto despuesDeB = recinto(*e);
        e->cambiarDatos(QStringLiteral("Otro nombre"), {}, e->proyecto()->uso, {}, {});
        QCOMPARE(e->proyecto()->historial.size(), std::size_t(3));
        // Created after the edits, so the count further down belongs to the first undo alone.
        QSignalSpy pilas(e.get(), &EstudioFacade::pilasCambio);

        e->deshacer();
        const auto& h = e->proyecto()->historial;
        QVERIFY(!h[0].deshecho);
        QVERIFY(h[1].deshecho);   // "Pasó a 5.1"
        QVERIFY(!h[2].deshecho);  // the newer project data entry stays as it was
        QCOMPARE(recinto(*e).sistema, SistemaDeBocinas::estereo);
        QCOMPARE(pilas.count(), 1);

        e->deshacer();
        QVERIFY(e->proyecto()->historial[0].deshecho);
        QVERIFY(!recinto(*e).escucha);
        // Two undos empty the stack although the history has three entries: changing the project's
        // data writes an entry but leaves no step to undo.
        QVERIFY(!e->puedeDeshacer());

        e->rehacer();
        e->rehacer();
        QCOMPARE(recinto(*e), despuesDeB);
        for (const EventoDelHistorial& ev : e->proyecto()->historial)
            QVERIFY2(!ev.deshecho, qPrintable(ev.titulo));
        // Undoing and redoing flip the mark on existing entries and never append new ones, so the
        // size is still three.
        QCOMPARE(e->proyecto()->historial.size(), std::size_t(3));
        QCOMPARE(e->pilaDeDeshacer().size(), std::size_t(2));
        // A step that comes back through redo still carries the id of the entry it was born with.
        // Without that link, the next undo could not mark the system change at index 1 while the
        // newer data entry sits at the end.
        QCOMPARE(e->pilaDeDeshacer().back().evento, std::optional<QUuid>(e->proyecto()->historial[1].id));
    }

    // The undo takes the listening point from (2, 2) back to (1, 1) and leaves one step to redo.
    // The edit to (3, 1) discards that step, so the redo that follows finds nothing and the point
    // stays at (3, 1).
    void unCambioNuevoVaciaRehacer()
    {
        auto e = abierto(proyecto(rectangulo()));
        e->ponerEscucha({1, 1});
        e->ponerEscucha({2, 2});
        e->deshacer();
        e->ponerEscucha({3, 1});
        QVERIFY(e->pilaDeRehacer().empty());
        e->rehacer();
        QCOMPARE(recinto(*e).escucha, std::optional<Punto>(Punto{3, 1}));
    }

    // The history entry and the undo step keep opposite sides of the same edit: the entry stores
    // the room as it became, the step stores the room as it was. Swapping them would make undo a
    // no-op and the history show stale rooms.
    void laInstantaneaEsElRecintoDespues()
    {
        auto e = abierto(proyecto(rectangulo()));
        const Recinto antes = recinto(*e);
        e->ponerEscucha({1.5, 1.5});
        const EventoDelHistorial& ev = ultimo(*e);
        QCOMPARE(ev.tipo, EventoDelHistorial::Tipo::cambio);
        QVERIFY(ev.instantanea);
        // The snapshot is decoded through the archive code and compared whole, so a field of this
        // room lost in either direction would show up here.
        QCOMPARE(Archivo::recinto(*ev.instantanea), std::optional<Recinto>(recinto(*e)));
        QCOMPARE(e->pilaDeDeshacer().back().recinto, antes);
    }

    // While a trace is being drawn, undo takes off its last point and leaves the room alone. With
    // three points, the first three undos leave 2, 1 and 0 points and the listening point still
    // set; the fourth one reverts the listening point.
    void deshacerQuitaPrimeroLosPuntosDelTrazo()
    {
        auto e = abierto(proyecto(rectangulo()));
        e->ponerEscucha({1, 1});
        e->ponerTrazo(std::vector<Punto>{{0, 0}, {3, 0}, {3, 3}});
        for (qsizetype quedan : {2, 1, 0}) {
            QVERIFY(e->puedeDeshacer());
            e->deshacer();
            // With no points left the trace is empty but still present, which is why it can be
            // dereferenced in the last round too.
            QCOMPARE(e->trazo()->size(), std::size_t(quedan));
            QVERIFY(recinto(*e).escucha);
        }
        // An empty trace no longer holds undo back: what remains is the room step made before the
        // trace.
        QVERIFY(e->puedeDeshacer());
        e->deshacer();
        QVERIFY(!recinto(*e).escucha);
        QVERIFY(!e->puedeDeshacer());
    }

    // The stacks and the drag belong to the tab on screen. Opening another one in the middle of a
    // drag drops them, together with the room kept from before the drag, and returning to the
    // first tab does not bring them back.
    void otraPestanaVaciaLasPilasYDejaElArrastre()
    {
        EstudioFacade e;
        e.abrir(proyecto(rectangulo(), QStringLiteral("Uno")), std::nullopt);
        // Kept now because opening the second project makes that one active, and the test needs
        // this id to come back.
        const QUuid uno = *e.activoID();
        e.ponerEscucha({1, 1});
        e.empezarArrastre(Arrastre::deVertice(2));
        e.arrastrar({5, 4});
        e.abrir(proyecto(rectangulo(), QStringLiteral("Dos")), std::nullopt);
        QVERIFY(e.pilaDeDeshacer().empty());
        QVERIFY(!e.arrastre());
        QVERIFY(!e.recintoAntesDelArrastre());
        e.ponerActivoID(uno);
        QVERIFY(e.pilaDeDeshacer().empty());
        // The live room keeps its last state, changed and without an undo step.
        QCOMPARE(recinto(e).vertices[2], (Punto{5, 4}));
        QVERIFY(e.activo()->sucio);
        // With no drag under way the release records nothing; the single entry is the listening
        // point placed at the start.
        e.soltarArrastre();
        QCOMPARE(e.proyecto()->historial.size(), std::size_t(1));
    }

    // Another room of the same project: the stacks and the drag belong to the room left.
    void otroRecintoVaciaLasPilas()
    {
        // The second room is 6 × 5 m, so its corner 2 is at (6, 5). If the drag begun on corner 2
        // of the first room survived the switch, the later move to (7, 6) would deform this one.
        Proyecto p = proyecto(rectangulo());
        p.recintos.push_back(rectangulo(6, 5));
        auto e = abierto(p);
        e->ponerEscucha({1, 1});
        e->empezarArrastre(Arrastre::deVertice(2));
        e->elegirRecinto(1);
        QVERIFY(e->pilaDeDeshacer().empty());
        QVERIFY(!e->arrastre());
        e->arrastrar({7, 6});
        e->soltarArrastre();
        QCOMPARE(recinto(*e), rectangulo(6, 5));
    }

    // With no project open, a step can still be registered and undo takes it off the stack, but
    // nothing goes to the redo stack. A drag does not start either, so there is no label to show.
    void sinProyecto()
    {
        EstudioFacade e;
        e.registrar(rectangulo(), QStringLiteral("A"), QStringLiteral("recinto"));
        QCOMPARE(e.pilaDeDeshacer().size(), std::size_t(1));
        e.deshacer();
        QVERIFY(e.pilaDeDeshacer().empty());
        QVERIFY(e.pilaDeRehacer().empty());
        e.empezarArrastre(Arrastre::deEscucha());
        QVERIFY(!e.arrastre());
        QVERIFY(!e.rotuloDelArrastre());
    }

    // Live writes mark the tab changed and schedule nothing; the release schedules the save.
    void elArrastreGuardaAlSoltar()
    {
        // The spy is set after opening, so it counts the saves asked for by the drag alone: none
        // during the two moves and one at the release. Both moves end up in a single history entry
        // and a single undo step.
        auto e = abierto(proyecto(rectangulo()));
        QSignalSpy pendiente(e.get(), &EstudioFacade::guardadoPendienteCambio);
        e->empezarArrastre(Arrastre::deVertice(1));
        e->arrastrar({4.5, 0});
        e->arrastrar({4.6, 0});
        QVERIFY(e->activo()->sucio);
        QCOMPARE(pendiente.count(), 0);
        QVERIFY(e->proyecto()->historial.empty());
        e->soltarArrastre();
        QCOMPARE(pendiente.count(), 1);
        QVERIFY(e->guardadoPendiente());
        QCOMPARE(e->proyecto()->historial.size(), std::size_t(1));
        QCOMPARE(e->pilaDeDeshacer().size(), std::size_t(1));
    }

    // Corner 2 starts at (4, 3). The path wanders through (5, 4) and (4.7, 3.6), which are written
    // live, and ends where it began, so the release finds the room equal to the one before the
    // drag and leaves no entry and no step.
    void volverAlPuntoDePartidaNoDejaNada()
    {
        auto e = abierto(proyecto(rectangulo()));
        // A corner drag that changes the room selects that corner at its release. Starting from
        // another selection lets the test see that this one does not.
        e->ponerSeleccion(EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::resumen));
        arrastrar(*e, Arrastre::deVertice(2), {{5, 4}, {4.7, 3.6}, {4, 3}});
        QCOMPARE(recinto(*e), rectangulo());
        QVERIFY(e->proyecto()->historial.empty());
        QVERIFY(e->pilaDeDeshacer().empty());
        QCOMPARE(e->seleccion().caso, EstudioFacade::Seleccion::Caso::resumen);
    }

    // The same pointer, (1.26, 2.04), with the magnet on and off: the 0.1 m grid takes it to (1.3,
    // 2.0), and without the grid the corner stays exactly under the pointer.
    void esquina_data()
    {
        QTest::addColumn<bool>("iman");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("rejilla") << true << 1.3 << 2.0;
        QTest::newRow("libre") << false << 1.26 << 2.04;
    }

    // A corner of a free-hand room dragged to (1.26, 2.04).
    void esquina()
    {
        QFETCH(bool, iman);
        QFETCH(double, x);
        QFETCH(double, y);
        Recinto r = rectangulo();
        r.forma = FormaDelRecinto::aMano;
        auto e = abierto(proyecto(r));
        e->ponerImanARejilla(iman);
        QSignalSpy elegida(e.get(), &EstudioFacade::seleccionCambio);
        arrastrar(*e, Arrastre::deVertice(3), {{1.26, 2.04}});
        QVERIFY(cerca(recinto(*e).vertices[3], Punto{x, y}));
        QCOMPARE(e->seleccion(), EstudioFacade::Seleccion::deVertice(3));
        QVERIFY(e->justoSolto());
        // The whole gesture changes the selection once, however many live moves it has.
        QCOMPARE(elegida.count(), 1);
        QVERIFY(ultimo(*e).titulo.startsWith(QStringLiteral("Jaló una esquina · ")));
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("recinto"));
    }

    // The label holds the signed shift of the wall and then the new size of the room. Just the
    // part of the movement that is perpendicular to the wall counts, so sliding 1.2 m along it
    // gives +0.00, and 0.43 m outwards lands on the grid at 0.40.
    void muro_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("largo");
        QTest::addColumn<QString>("rotulo");
        // The east wall of a 4 × 3 m rectangle, pressed at (4, 1.5).
        QTest::newRow("afuera") << 0.3 << 0.0 << 4.3 << QStringLiteral("+0.30 m · 4.30 × 3.00 m");
        // The sign is the typographic minus, U+2212, not the keyboard hyphen; a label built with a
        // hyphen would not compare equal.
        QTest::newRow("adentro") << -0.3 << 0.0 << 3.7 << QStringLiteral("\u22120.30 m · 3.70 × 3.00 m");
        QTest::newRow("a la rejilla") << 0.43 << 0.0 << 4.4 << QStringLiteral("+0.40 m · 4.40 × 3.00 m");
        QTest::newRow("a lo largo") << 0.0 << 1.2 << 4.0 << QStringLiteral("+0.00 m · 4.00 × 3.00 m");
    }

    void muro()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, largo);
        QFETCH(QString, rotulo);
        auto e = abierto(proyecto(rectangulo()));
        e->empezarArrastre(Arrastre::deMuro(1, {4, 1.5}));
        e->arrastrar({4 + dx, 1.5 + dy});
        // Read before the release, since the label belongs to the drag under way.
        QCOMPARE(*e->rotuloDelArrastre(), rotulo);
        e->soltarArrastre();
        QVERIFY(cerca(recinto(*e).largo(), largo));
        // In the row that slides along the wall the room ends as it was, so there is no entry, and
        // no title or selection to look at.
        if (cerca(largo, 4)) {
            QVERIFY(e->proyecto()->historial.empty());
            return;
        }
        QCOMPARE(e->seleccion(), EstudioFacade::Seleccion::deCara(QStringLiteral("este")));
        QVERIFY(e->justoSolto());
        // The title keeps the size and drops the shift: from "+0.30 m · 4.30 × 3.00 m" the part
        // after the separator is "4.30 × 3.00 m".
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Movió el muro este · ") + rotulo.section(QStringLiteral(" · "), 1));
    }

    // The door covers 0.5 to 1.4 m of the wall. The end being dragged stops 0.05 m short of the
    // wall's corner, so the far end reaches at most 2.95 and the width 2.95 - 0.5 = 2.45 m.
    void extremo_data()
    {
        QTest::addColumn<bool>("inicio");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("aLaEsquina");
        QTest::addColumn<double>("ancho");
        // A 0.9 m door 0.5 m from the corner of a 3 m wall; the pointer runs along it.
        QTest::newRow("fin pasado el muro") << false << 3.6 << 0.5 << 2.45;
        // The pointer goes behind the door's start, but the width never falls under 0.3 m and the
        // start does not move.
        QTest::newRow("fin antes del inicio") << false << 0.2 << 0.5 << 0.3;
        // The start cannot pass the end at 1.4 m either: it stops at 1.4 - 0.3 = 1.1 m.
        QTest::newRow("inicio pasado el fin") << true << 2.5 << 1.1 << 0.3;
        // The start stops at 0.05 m from the corner and the end stays at 1.4 m, which leaves 1.35
        // m.
        QTest::newRow("inicio antes de la esquina") << true << -1.0 << 0.05 << 1.35;
    }

    void extremo()
    {
        QFETCH(bool, inicio);
        QFETCH(double, x);
        QFETCH(double, aLaEsquina);
        QFETCH(double, ancho);
        Recinto r = rectangulo(3, 3);
        Abertura puerta = Medicion::aberturaDeTipo(Abertura::Tipo::puerta);
        // The drag finds its opening by this id, so it has to be set before the door goes into the
        // room.
        puerta.id = QUuid::createUuid();
        puerta.cara = QStringLiteral("norte");
        puerta.aLaEsquina = 0.5;
        r.aberturas = {puerta};
        auto e = abierto(proyecto(r));
        e->empezarArrastre(Arrastre::deExtremo(puerta.id, inicio));
        // The pointer is 0.2 m off the wall; just its place along the wall matters.
        e->arrastrar({x, 0.2});
        const Abertura& a = recinto(*e).aberturas[0];
        QVERIFY(cerca(a.aLaEsquina, aLaEsquina));
        QVERIFY(cerca(a.ancho, ancho));
        QCOMPARE(*e->rotuloDelArrastre(), QStringLiteral("Ancho · ") + Formato::m(ancho, 2));
        e->soltarArrastre();
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Cambió el ancho de la puerta · ") + Formato::m(ancho, 2));
        QCOMPARE(e->seleccion(), EstudioFacade::Seleccion::deAbertura(puerta.id));
        // Unlike the release of a corner or a wall, the release of a door's end does not raise
        // this flag.
        QVERIFY(!e->justoSolto());
    }

    // A move that would put one window over another is refused, and the window keeps the last
    // place that was free, 1.5 m, instead of jumping back to where the drag began.
    void unaAberturaNoSeMontaEnOtra()
    {
        Recinto r = rectangulo(6, 3);
        Abertura a = Medicion::aberturaDeTipo(Abertura::Tipo::ventana);
        a.id = QUuid::createUuid();
        a.cara = QStringLiteral("norte");
        a.aLaEsquina = 0.5;
        Abertura b = a;
        // The second window is a copy of the first, so without an id of its own both would answer
        // to the same drag.
        b.id = QUuid::createUuid();
        b.aLaEsquina = 4.0;
        r.aberturas = {a, b};
        auto e = abierto(proyecto(r));
        e->empezarArrastre(Arrastre::deAbertura(a.id, a.aLaEsquina));
        e->arrastrar({2.1, 0.1});  // starts at 1.5
        e->arrastrar({4.0, 0.1});  // would cover the other window
        QVERIFY(cerca(recinto(*e).aberturas[0].aLaEsquina, 1.5));
        e->soltarArrastre();
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Movió una abertura"));
        QCOMPARE(e->seleccion(), EstudioFacade::Seleccion::deAbertura(a.id));
    }

    // The first move lands on the grid at (2.0, 1.5). The second one points at x = 7, outside a
    // room 4 m long, and is ignored, so the release records the last place inside.
    void bocinaFueraSeQuedaDentro()
    {
        Recinto r = rectangulo();
        r.bocinas = {bocina(Bocina::Letra::a, 1, 1)};
        Proyecto p = proyecto(r);
        p.versiones = {Version{}};
        p.versiones[0].piezas = {Entorno::panel(1.0)};
        auto e = abierto(p);
        e->empezarArrastre(Arrastre::deBocina(Bocina::Letra::a));
        e->arrastrar({2.04, 1.46});
        e->arrastrar({7, 1});
        // A loudspeaker's drag moves no wall, so the label shows a zero shift and the unchanged
        // size of the room.
        QCOMPARE(*e->rotuloDelArrastre(), QStringLiteral("+0.00 m · 4.00 × 3.00 m"));
        e->soltarArrastre();
        QVERIFY(cerca(recinto(*e).bocinas[0].x, 2.0));
        QVERIFY(cerca(recinto(*e).bocinas[0].y, 1.5));
        // The proposal holds a panel just for this check: dragging a loudspeaker must not place
        // the pieces again.
        QCOMPARE(e->proyecto()->versiones, p.versiones);
        QCOMPARE(e->seleccion(), EstudioFacade::Seleccion::deBocina(Bocina::Letra::a));
        QVERIFY(!e->justoSolto());
        QVERIFY(ultimo(*e).titulo.startsWith(QStringLiteral("Movió la bocina Izq · ")));
    }

    // Pieces on a wall whose corner moves are placed again on the edited wall, live.
    void unaEsquinaReubicaLasPiezas()
    {
        // Moving corner 1 to (3, 0) shortens the north wall from 4 to 3 m. The panel at 2.5 m no
        // longer fits and is pulled back to 3 - 1.2 = 1.8 m. The release must not shift it a
        // second time.
        Proyecto p = proyecto(rectangulo());
        p.versiones = {Version{}};
        p.versiones[0].piezas = {Entorno::panel(2.5)};
        auto e = abierto(p);
        e->empezarArrastre(Arrastre::deVertice(1));
        e->arrastrar({3, 0});
        const Pieza& pieza = e->proyecto()->versiones[0].piezas[0];
        QCOMPARE(pieza.cara, QStringLiteral("norte"));
        QVERIFY(cerca(pieza.posicion, 3 - 1.2));
        e->soltarArrastre();
        QVERIFY(cerca(e->proyecto()->versiones[0].piezas[0].posicion, 1.8));
    }

    // The positions of the plan and the pieces' centres move with the room in the same
    // undo step: undo and redo carry them back and forth with the walls.
    void moverTodoLlevaPosicionesYPiezas()
    {
        // Pressed at (1, 1) and taken to (2.04, 1.46), the pointer has moved (1.04, 0.46), which
        // the grid turns into (1.00, 0.50). That offset is added to the walls, the listening
        // point, the positions and the cloud's centre: the listening point goes from (2, 1.5) to
        // (3, 2).
        const Proyecto p = conPosicionesYPiezas();
        auto e = abierto(p);
        e->ponerEscucha({2, 1.5});
        e->empezarArrastre(Arrastre::deTodo({1, 1}));
        e->arrastrar({2.04, 1.46});
        QCOMPARE(*e->rotuloDelArrastre(), QStringLiteral("Mover · 1.00 m, 0.50 m"));
        // Nothing outside the room moves before the release.
        QCOMPARE(e->proyecto()->plan, p.plan);
        e->soltarArrastre();

        const Proyecto& q = *e->proyecto();
        QVERIFY(cerca(q.recinto().vertices[0], Punto{1, 0.5}));
        QVERIFY(cerca(*q.recinto().escucha, Punto{3, 2}));
        QVERIFY(cerca(Punto{q.plan.posiciones[1].x, q.plan.posiciones[1].y}, Punto{3.5, 2}));
        QVERIFY(cerca(*q.versiones[0].piezas[1].centro, Punto{3, 2}));
        QCOMPARE(q.versiones[0].piezas[0].posicion, 1.0);  // on its wall, which moved with it
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Movió el recinto"));
        // One entry for the listening point and one for the move: the plan and the pieces that
        // travel with the room add none of their own.
        QCOMPARE(q.historial.size(), std::size_t(2));

        e->deshacer();
        // Compared exactly, not within a tolerance: undo restores the plan as it was rather than
        // subtracting the offset.
        QCOMPARE(e->proyecto()->plan, p.plan);
        QVERIFY(cerca(*e->proyecto()->versiones[0].piezas[1].centro, Punto{2, 1.5}));
        QCOMPARE(recinto(*e).vertices, rectangulo().vertices);
        e->rehacer();
        QVERIFY(cerca(Punto{e->proyecto()->plan.posiciones[0].x, e->proyecto()->plan.posiciones[0].y}, Punto{2, 1.5}));
        QVERIFY(cerca(*e->proyecto()->versiones[0].piezas[1].centro, Punto{3, 2}));
    }

    // The free tip of the dimension, let go at (3.9, 0.1), is about 0.14 m from the corner at (4,
    // 0). That is within the 0.2 given to the drag, so the tip anchors to corner 1 and the
    // dimension measures the full 4.00 m.
    void puntaDeCotaYEscucha()
    {
        Recinto r = rectangulo();
        Cota c;
        c.puntos = {Cota::Ancla::vertice(0), Cota::Ancla::libre({2, 0})};
        r.cotas = {c};
        r.escucha = Punto{2, 2};
        auto e = abierto(proyecto(r));
        arrastrar(*e, Arrastre::dePuntoDeCota(c.id, 1, 0.2), {{3.9, 0.1}});
        QCOMPARE(recinto(*e).cotas[0].puntos[1], Cota::Ancla::vertice(1));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Movió la punta de una cota · 4.00 m"));
        QCOMPARE(e->seleccion(), EstudioFacade::Seleccion::dePuntoDeCota(c.id, 1));

        const EstudioFacade::Seleccion antes = e->seleccion();
        // The first point snaps to (1.0, 2.5) and the second is outside the room, so the first one
        // stands. Dragging the listening point leaves the selection as it was.
        arrastrar(*e, Arrastre::deEscucha(), {{1.04, 2.46}, {9, 9}});
        QVERIFY(cerca(*recinto(*e).escucha, Punto{1, 2.5}));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Movió la escucha"));
        QCOMPARE(e->seleccion(), antes);
    }

    // Points that are not numbers change nothing and are never stored.
    void entradasQueNoSonNumeros()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        Recinto r = rectangulo();
        r.bocinas = {bocina(Bocina::Letra::a, 1, 1)};
        auto e = abierto(proyecto(r));
        // Here the press itself is not a finite point, so there is no valid origin to measure a
        // movement from.
        for (const Arrastre& a : {Arrastre::deTodo({nan, 0}), Arrastre::deMuro(1, {4, inf})}) {
            arrastrar(*e, a, {{2, 1}});
            QVERIFY(!e->arrastre());
        }
        // These drags begin at a valid place and then get moves that are not finite. The moves
        // must be dropped, and the release must find nothing changed.
        for (const Arrastre& a : {Arrastre::deTodo({1, 1}), Arrastre::deVertice(2), Arrastre::deBocina(Bocina::Letra::a),
                                  Arrastre::deEscucha()})
            arrastrar(*e, a, {{nan, 1}, {2, -inf}});
        e->ponerBocina({nan, 1});
        e->ponerEscucha({1, inf});
        e->soltarAbertura({nan, nan});
        QVERIFY(!e->agregarPunto(0, {nan, 0}));
        e->clicDeCota({nan, 1}, 0.14, false);
        e->ponerTrazo(std::vector<Punto>{{0, 0}});
        e->clicDeTrazo({inf, 1}, false);
        QCOMPARE(e->trazo()->size(), std::size_t(1));
        QVERIFY(!e->cotaEnCurso());
        // NaN is not equal even to itself, so comparing the whole room also exposes a bad
        // coordinate that had slipped into it.
        QCOMPARE(recinto(*e), r);
        QVERIFY(e->proyecto()->historial.empty());
    }

    // An equal drag is stored without telling the screens.
    void arrastreIgualNoAvisa()
    {
        // Starting the drag gives the first signal. Setting an equal drag leaves the count at one,
        // and a drag that differs just in the pointer's y brings it to two.
        auto e = abierto(proyecto(rectangulo()));
        QSignalSpy cambio(e.get(), &EstudioFacade::arrastreCambio);
        e->empezarArrastre(Arrastre::deMuro(0, {1, 0}));
        e->ponerArrastre(Arrastre::deMuro(0, {1, 0}));
        QCOMPARE(cambio.count(), 1);
        e->ponerArrastre(Arrastre::deMuro(0, {1, 0.5}));
        QCOMPARE(cambio.count(), 2);
    }
};

// Creates the Qt application and runs the private slots in the order they are declared. The class
// lives in this source file, so its moc output has to be included after it.
QTEST_MAIN(PruebaPlano)
#include "tst_estudio_plano.moc"
