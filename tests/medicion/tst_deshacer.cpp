/*
 * Tests undo and redo of room edits, which live in two stacks beside the project. Registering an
 * edit pushes the room as it was before onto the undo stack, empties the redo stack and adds a
 * history entry with a snapshot of the room as it is now, so the project must be written first and
 * registered afterwards. Undoing and redoing swap the room and flip the undone mark on the history
 * entry whose identifier the step carries. A step may also hold a displacement or the pieces that
 * a lower ceiling brought down, so that these travel with it.
 */
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Medicion/Deshacer.h"

#include <QTest>

#include <cmath>

using namespace Medicion;

namespace {

// The length tells the rooms apart: each test gives every edit its own.
Recinto rectangulo(double largo)
{
    Recinto r;
    r.vertices = {{0, 0}, {largo, 0}, {largo, 3}, {0, 3}};
    r.alto = 2.7;
    return r;
}

// Commits an edit of the active room as the study model does: write, then register.
EventoDelHistorial editar(Proyecto& p, PilasDeDeshacer& pilas, const Recinto& nuevo, const QString& titulo)
{
    // Has to be a copy taken before the write, since this is the state that undo brings back.
    const Recinto antes = p.recinto();
    reemplazarRecinto(p, nuevo);
    // Dereferencing relies on there being a project; with a null one registrar returns nothing.
    return *registrar(&p, pilas, antes, titulo, QStringLiteral("recinto"));
}

EventoDelHistorial otroEvento(EventoDelHistorial::Tipo tipo)
{
    EventoDelHistorial e;
    e.tipo = tipo;
    e.titulo = QStringLiteral("otra cosa");
    return e;
}

} // namespace

class PruebaDeshacer : public QObject {
    Q_OBJECT
private slots:
    void registrarGuardaLaInstantaneaDeDespues()
    {
        Proyecto p;
        p.recintoActivo = 0;
        PilasDeDeshacer pilas;
        const EventoDelHistorial e = editar(p, pilas, rectangulo(4), QStringLiteral("A"));
        QCOMPARE(e.tipo, EventoDelHistorial::Tipo::cambio);
        QCOMPARE(e.titulo, QStringLiteral("A"));
        QCOMPARE(e.detalle, QStringLiteral("recinto"));
        QCOMPARE(e.recinto, std::optional<qint64>(0));
        QVERIFY(e.instantanea);
        // The two records point in opposite directions: the history entry holds the room after the
        // edit, the undo step the room before it, here still the default one.
        QCOMPARE(Archivo::recinto(*e.instantanea), std::optional<Recinto>(rectangulo(4)));
        QCOMPARE(pilas.deshacer.size(), std::size_t(1));
        QCOMPARE(pilas.deshacer[0].recinto, Recinto{});
        // This identifier is how undo later finds the entry to mark.
        QCOMPARE(pilas.deshacer[0].evento, std::optional<QUuid>(e.id));
    }

    void deshacerYRehacerMarcanSuPropiaEntrada()
    {
        Proyecto p;
        PilasDeDeshacer pilas;
        const EventoDelHistorial a = editar(p, pilas, rectangulo(4), QStringLiteral("A"));
        const EventoDelHistorial b = editar(p, pilas, rectangulo(5), QStringLiteral("B"));
        // Entries written after the edit by others: a take and a position move.
        p.historial.push_back(otroEvento(EventoDelHistorial::Tipo::toma));
        // Same type as the room edits and newer than both. An undo that marked the latest entry,
        // or the latest change, would hit this one instead of B.
        p.historial.push_back(otroEvento(EventoDelHistorial::Tipo::cambio));

        QVERIFY(deshacer(&p, pilas));
        QCOMPARE(p.recinto(), rectangulo(4));
        QVERIFY(p.historial[1].id == b.id && p.historial[1].deshecho);
        QVERIFY(!p.historial[0].deshecho);
        QVERIFY(!p.historial[2].deshecho && !p.historial[3].deshecho);

        // The second undo reaches the room from before A; the third finds the stack empty and
        // reports false.
        QVERIFY(deshacer(&p, pilas));
        QCOMPARE(p.recinto(), Recinto{});
        QVERIFY(p.historial[0].deshecho && p.historial[1].deshecho);
        QVERIFY(!deshacer(&p, pilas));

        // Redo replays in the original order, A first and then B, clearing one mark at a time.
        QVERIFY(rehacer(&p, pilas));
        QCOMPARE(p.recinto(), rectangulo(4));
        QVERIFY(!p.historial[0].deshecho && p.historial[1].deshecho);
        QVERIFY(rehacer(&p, pilas));
        QCOMPARE(p.recinto(), rectangulo(5));
        QVERIFY(!p.historial[1].deshecho);
        QVERIFY(!rehacer(&p, pilas));
        QCOMPARE(p.historial.size(), std::size_t(4));  // undo and redo write no entries
        Q_UNUSED(a);
    }

    void unCambioNuevoVaciaRehacer()
    {
        Proyecto p;
        PilasDeDeshacer pilas;
        editar(p, pilas, rectangulo(4), QStringLiteral("A"));
        editar(p, pilas, rectangulo(5), QStringLiteral("B"));
        // Leaves B waiting in the redo stack, so that C has something to discard.
        deshacer(&p, pilas);
        editar(p, pilas, rectangulo(6), QStringLiteral("C"));
        QVERIFY(pilas.rehacer.empty());
        QVERIFY(!rehacer(&p, pilas));
        QCOMPARE(p.recinto(), rectangulo(6));
    }

    void sinProyecto()
    {
        PilasDeDeshacer pilas;
        // Planted so that the emptying of the redo stack can be seen.
        pilas.rehacer.push_back({rectangulo(9), std::nullopt});
        // Without a project there is no event to return, yet the step is still pushed and the redo
        // stack still cleared.
        QVERIFY(!registrar(nullptr, pilas, rectangulo(3), QStringLiteral("A"), QStringLiteral("recinto")));
        QCOMPARE(pilas.deshacer.size(), std::size_t(1));
        QVERIFY(pilas.rehacer.empty());
        // The step is taken off before the project is found missing, and it does not pass to the
        // redo stack.
        QVERIFY(!deshacer(nullptr, pilas));
        QVERIFY(pilas.deshacer.empty());  // the step is dropped
        QVERIFY(pilas.rehacer.empty());
    }

    void soloElRecintoActivo()
    {
        Proyecto p;
        p.recintos = {rectangulo(3), rectangulo(7)};
        p.recintoActivo = 5;  // out of range: the last room is the active one
        PilasDeDeshacer pilas;
        const EventoDelHistorial e = editar(p, pilas, rectangulo(8), QStringLiteral("A"));
        QCOMPARE(e.recinto, std::optional<qint64>(5));  // stored as it stands
        // Index 5 resolves to the last of the two rooms for both the edit and its undo; room 0
        // must stay untouched throughout.
        QCOMPARE(p.recintos[1], rectangulo(8));
        deshacer(&p, pilas);
        QCOMPARE(p.recintos[0], rectangulo(3));
        QCOMPARE(p.recintos[1], rectangulo(7));
    }

    // Moving the whole room keeps the pieces where they stand on their walls; any other
    // change of the corners places them on the edited walls.
    void unRecintoTrasladadoNoMueveLasPiezas_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("largo");
        QTest::addColumn<double>("posicion");
        // A pure shift of (1, 0.5) leaves the piece at 1.0 along its wall. In the second row the
        // wall goes from 4 to 2: a piece 1.2 wide at 1.0 would end at 2.2, so it slides back to 2
        // - 1.2 = 0.8.
        QTest::newRow("trasladado") << 1.0 << 0.5 << 4.0 << 1.0;
        QTest::newRow("más largo") << 0.0 << 0.0 << 2.0 << 0.8;
    }

    void unRecintoTrasladadoNoMueveLasPiezas()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(double, largo);
        QFETCH(double, posicion);
        Proyecto p;
        p.recintos = {rectangulo(4)};
        p.recintos[0].caras = {Cara{}};
        p.recintos[0].caras[0].id = QStringLiteral("norte");
        Pieza pieza;
        pieza.cara = QStringLiteral("norte");
        pieza.posicion = 1.0;
        pieza.ancho = 1.2;
        p.versiones = {Version{}};
        p.versiones[0].piezas = {pieza};
        Recinto nuevo = rectangulo(largo);
        // rectangulo creates no faces, so they are carried over; the piece refers to its wall by
        // the face's identifier.
        nuevo.caras = p.recintos[0].caras;
        for (Punto& v : nuevo.vertices)
            v = Punto{v.x + dx, v.y + dy};
        reemplazarRecinto(p, nuevo);
        QCOMPARE(p.versiones[0].piezas[0].cara, QStringLiteral("norte"));
        // Compared with a tolerance because 2 - 1.2 is not exactly 0.8 in floating point.
        QVERIFY(std::abs(p.versiones[0].piezas[0].posicion - posicion) < 1e-9);
    }

    void elDesplazamientoVaYVuelveConElPaso()
    {
        Proyecto p;
        p.recintos = {rectangulo(4)};
        Posicion pos;
        pos.x = 1;
        pos.y = 1;
        p.plan.posiciones = {pos};
        PilasDeDeshacer pilas;
        const Recinto antes = p.recinto();
        Recinto movido = antes;
        for (Punto& v : movido.vertices)
            v.x += 2;
        reemplazarRecinto(p, movido);
        // The measuring positions move in a call of their own, separate from the room. Registering
        // the same (2, 0) with the step lets undo take it back: x goes 1, 3, 1 and then 3 again on
        // redo.
        desplazarConElRecinto(p, {2, 0});
        registrar(&p, pilas, antes, QStringLiteral("Movió el recinto"), QStringLiteral("recinto"), Punto{2, 0});
        QCOMPARE(p.plan.posiciones[0].x, 3.0);
        QVERIFY(deshacer(&p, pilas));
        QCOMPARE(p.plan.posiciones[0].x, 1.0);
        QCOMPARE(p.recinto(), antes);
        QVERIFY(rehacer(&p, pilas));
        QCOMPARE(p.plan.posiciones[0].x, 3.0);
        QCOMPARE(p.recinto(), movido);
    }

    // The pieces a height change brought down go back up with its undo and down again with
    // its redo, found by identifier: a piece added in between, or edited elsewhere, keeps
    // what it has.
    void losPiezasBajadasVuelvenConElPaso()
    {
        Proyecto p;
        p.recintos = {rectangulo(4)};
        p.recintos[0].caras = {Cara{}};
        p.recintos[0].caras[0].id = QStringLiteral("norte");
        Pieza alta;
        alta.cara = QStringLiteral("norte");
        alta.ancho = 1.0;
        alta.alto = 0.6;
        // Its top is at 2.0 + 0.6 = 2.6, which fits under 2.7 but not under the 2.2 set below.
        alta.elevacion = 2.0;
        Pieza baja = alta;
        // baja starts as a copy of alta, and pieces are matched by identifier, so it needs one of
        // its own. Its top at 0.8 clears the lower ceiling.
        baja.id = QUuid::createUuid();
        baja.posicion = 2.0;
        baja.elevacion = 0.2;
        // One piece in each version, because the height change has to reach the pieces of all
        // versions and not just the first.
        p.versiones = {Version{}, Version{}};
        p.versiones[0].piezas = {alta};
        p.versiones[1].piezas = {baja};
        PilasDeDeshacer pilas;
        const Recinto antes = p.recinto();

        const BajoElTecho bajado = ponerAlto(p, 2.2);
        registrar(&p, pilas, antes, QStringLiteral("Cambió el alto"), QStringLiteral("recinto"));
        // registrar does not receive the lowered pieces, so they are attached to the step it has
        // just pushed. They are kept as they were before the change, with alta still at 2.0.
        pilas.deshacer.back().piezas = bajado.piezas;
        QCOMPARE(bajado.piezas, std::vector<Pieza>{alta});
        QCOMPARE(bajado.posiciones, std::nullopt);
        QCOMPARE(p.recinto().alto, 2.2);
        // Lowered just enough for its top to touch the ceiling: 2.2 - 0.6 = 1.6.
        QCOMPARE(p.versiones[0].piezas[0].elevacion, std::optional<double>(1.6));
        QCOMPARE(p.versiones[1].piezas[0], baja);

        Pieza nueva;
        nueva.cara = QStringLiteral("norte");
        p.versiones[0].piezas.push_back(nueva);
        QVERIFY(deshacer(&p, pilas));
        QCOMPARE(p.recinto(), antes);
        // Undo restores alta alone; putting back the whole list of pieces would have lost nueva.
        QCOMPARE(p.versiones[0].piezas, (std::vector<Pieza>{alta, nueva}));
        QCOMPARE(p.versiones[1].piezas[0], baja);
        QVERIFY(rehacer(&p, pilas));
        QCOMPARE(p.recinto().alto, 2.2);
        QCOMPARE(p.versiones[0].piezas[0].elevacion, std::optional<double>(1.6));
        QCOMPARE(p.versiones[0].piezas[1], nueva);
    }

    void puedeDeshacerConTrazo()
    {
        PilasDeDeshacer pilas;
        QVERIFY(!puedeDeshacer(pilas, std::nullopt));
        // A stroke in progress counts as something to undo only once it has a point; an empty one
        // is the same as none.
        QVERIFY(!puedeDeshacer(pilas, std::vector<Punto>{}));
        QVERIFY(puedeDeshacer(pilas, std::vector<Punto>{{1, 1}}));
        pilas.deshacer.push_back({Recinto{}, std::nullopt});
        QVERIFY(puedeDeshacer(pilas, std::nullopt));
    }
};

QTEST_GUILESS_MAIN(PruebaDeshacer)
#include "tst_deshacer.moc"
