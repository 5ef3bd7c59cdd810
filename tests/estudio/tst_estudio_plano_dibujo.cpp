// Drawing the room through the study model: the trace, the shapes, corners, emptying
// the room and the Delete key; dimension lines; openings.

#include "Plano.h"

#include "Dominio/Geometria/Anclas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Medicion/Aberturas.h"

#include <QSignalSpy>
#include <QTest>

using namespace Plano;
using Seleccion = EstudioFacade::Seleccion;

namespace {

// Starts from the measures that Medicion::aberturaDeTipo gives the type, then sets the three
// things a test needs to control: identity, wall and distance to the corner. Each call makes a new
// id, so two openings of the same type in one room can still be told apart when a test changes or
// removes one by id.
Abertura abertura(Abertura::Tipo tipo, const QString& cara, double aLaEsquina)
{
    Abertura a = Medicion::aberturaDeTipo(tipo);
    a.id = QUuid::createUuid();
    a.cara = cara;
    a.aLaEsquina = aLaEsquina;
    return a;
}

// Feeds the clicks to the study in order, as a user drawing walls would. A trace must already be
// under way, begun by aplicarForma(aMano) or by ponerTrazo with an empty list. The clicks alone
// may end it: a click close to the first corner closes the room, so a test that wants to call
// terminarTrazo itself keeps its last click away from the start.
void trazar(EstudioFacade& e, const std::vector<Punto>& clics)
{
    for (const Punto& p : clics)
        e.clicDeTrazo(p, false);
}

} // namespace

// Every test opens its own study on a fresh project, drives it through the same calls the drawing
// view would make, and then reads back the room, the history, the notices and the selection. A
// refused or empty action is checked by what did not change, above all the number of history
// entries. Functions ending in _data supply the rows for the test of the same name; Qt Test runs
// that test once per row. The temporary folder is a member, so it outlives all the tests and is
// removed with the object.
class PruebaDibujo : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    // Qt Test runs this once, before the other slots. If the folder cannot be created the check
    // fails here and the remaining tests are not run, so none of them starts without a prepared
    // environment.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // ---- Trace and shapes ----

    void aManoYCerrarCercaDelPrimero()
    {
        // Choosing the freehand shape empties the room at once but keeps the old one aside in
        // recintoAntesDelTrazo, so that an abandoned trace can bring it back. The trace is then
        // present but empty, which is different from having no trace at all.
        auto e = abierto(proyecto(rectangulo()));
        e->aplicarForma(FormaDelRecinto::aMano);
        QCOMPARE(e->recintoAntesDelTrazo(), std::optional<Recinto>(rectangulo()));
        QCOMPARE(e->trazo(), std::optional<std::vector<Punto>>(std::vector<Punto>{}));
        // QCOMPARE needs the same type on both sides, so the bare enumerator is wrapped. The same
        // reason explains the std::size_t and std::optional wrappers around other expected values.
        QCOMPARE(e->herramienta(), Herramienta(Herramienta::muro));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Forma: A mano"));
        QVERIFY(recinto(*e).vertices.empty());

        // The clicks are slightly off on purpose. The fourth falls about 0.14 m from the origin,
        // near enough to the first corner to close the room without adding a corner, so three
        // vertices remain and terminarTrazo is not needed.
        trazar(*e, {{0.02, 0.01}, {4.03, 0}, {4, 3.04}, {0.1, 0.1}});
        QVERIFY(!e->trazo());
        QVERIFY(!e->recintoAntesDelTrazo());
        QCOMPARE(e->herramienta(), Herramienta(Herramienta::elegir));
        QCOMPARE(e->seleccion(), Seleccion::de(Seleccion::Caso::geometria));
        const Recinto& r = recinto(*e);
        QCOMPARE(r.vertices.size(), std::size_t(3));
        // Three walls plus two more faces. The walls come first in the list, which is why caras[0]
        // is muro-1.
        QCOMPARE(r.caras.size(), std::size_t(5));
        QCOMPARE(r.caras[0].id, QStringLiteral("muro-1"));
        QCOMPARE(r.caras[0].material, QStringLiteral("tablaroca-13"));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Cerró el recinto · 3 muros"));
        // The area shows that the clicks were rounded: corners (0, 0), (4, 0) and (4, 3) give 4 ×
        // 3 / 2 = 6.0, while the raw clicks would give about 6.1.
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("6.0 m²"));
        // One entry for choosing the shape and one for closing the room; the separate clicks leave
        // none.
        QCOMPARE(e->proyecto()->historial.size(), std::size_t(2));
    }

    // A crossing outline is refused with a notice; the trace stays to be corrected.
    void unTrazoQueSeCruzaNoCierra()
    {
        // The wall from (4, 0) to (0, 3) and the closing wall from (4, 3) back to (0, 0) meet at
        // (2, 1.5). The crossing appears only once the outline is closed, so terminarTrazo is the
        // call that has to find it.
        const std::vector<Punto> clics{{0, 0}, {4, 0}, {0, 3}, {4, 3}};
        const QString aviso = QStringLiteral("Los muros se cruzan: traza el contorno sin cruzarlo.");
        auto e = abierto(proyecto(Recinto{}));
        e->ponerTrazo(std::vector<Punto>{});
        trazar(*e, clics);
        e->terminarTrazo();
        QCOMPARE(e->trazo()->size(), clics.size());
        QVERIFY(recinto(*e).vertices.empty());
        QVERIFY(e->proyecto()->historial.empty());
        QCOMPARE(e->avisos().back().titulo, aviso);
        QCOMPARE(e->avisos().back().tono, Aviso::Tono::mal);
    }

    // Repeated clicks stay in the trace while it is being drawn and are merged only when it ends.
    // The five clicks here hold three distinct corners, so the room closes as a triangle. Counting
    // the raw clicks instead would let walls of zero length through.
    void esquinasRepetidasCuentanUnaVez()
    {
        auto e = abierto(proyecto(Recinto{}));
        e->ponerTrazo(std::vector<Punto>{});
        trazar(*e, {{0, 0}, {0, 0}, {4, 0}, {4, 3}, {4, 3}});
        QCOMPARE(e->trazo()->size(), std::size_t(5));
        e->terminarTrazo();
        QVERIFY(!e->trazo());
        QCOMPARE(recinto(*e).vertices.size(), std::size_t(3));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Cerró el recinto · 3 muros"));
        // Two distinct corners are abandoned like a short trace, without a notice.
        e->ponerTrazo(std::vector<Punto>{});
        trazar(*e, {{0, 0}, {4, 0}, {4, 0}});
        e->terminarTrazo();
        QVERIFY(!e->trazo());
        // The triangle from the first half is still there: ponerTrazo starts a trace without
        // emptying the room, and giving that trace up does not touch it.
        QCOMPARE(recinto(*e).vertices.size(), std::size_t(3));
    }

    // The two rows reach the same end by different routes: after aplicarForma the room was emptied
    // and must be restored from the saved copy, while after ponerTrazo it was never emptied and
    // there is no copy to restore.
    void terminarConDosEsquinas_data()
    {
        QTest::addColumn<bool>("desdeLaForma");
        QTest::newRow("vuelve el recinto de antes") << true;
        QTest::newRow("sin recinto guardado") << false;
    }

    // Two corners cannot enclose a room, so ending the trace drops it and leaves the rectangle as
    // it was, with the tool back on choosing.
    void terminarConDosEsquinas()
    {
        QFETCH(bool, desdeLaForma);
        auto e = abierto(proyecto(rectangulo()));
        if (desdeLaForma)
            e->aplicarForma(FormaDelRecinto::aMano);
        else
            e->ponerTrazo(std::vector<Punto>{});
        // Counted after the trace has started, because aplicarForma writes its own entry. Giving
        // up the trace must neither add an entry nor take that one away.
        const std::size_t entradas = e->proyecto()->historial.size();
        trazar(*e, {{0, 0}, {2, 0}});
        e->terminarTrazo();
        QVERIFY(!e->trazo());
        QCOMPARE(e->herramienta(), Herramienta(Herramienta::elegir));
        QCOMPARE(recinto(*e), rectangulo());
        QCOMPARE(e->proyecto()->historial.size(), entradas);
        QVERIFY(!e->recintoAntesDelTrazo());
    }

    // Each row gives a starting room, the shape asked for, the corners expected and the history
    // title. An empty room gets a default size, 2 × 2 for the rectangle and 3 × 3 for the L. The
    // inner corner of the L lies at 60 % of each side: 3 × 0.6 = 1.8 for the default, and 5 × 0.6
    // = 3 by 4 × 0.6 = 2.4 for the 5 × 4 room. An empty title marks the row where nothing should
    // change.
    void formas_data()
    {
        QTest::addColumn<Recinto>("de");
        QTest::addColumn<int>("forma");
        QTest::addColumn<std::vector<Punto>>("vertices");
        QTest::addColumn<QString>("titulo");
        Recinto vacio;
        vacio.forma = FormaDelRecinto::aMano;
        QTest::newRow("vacío a rectángulo") << vacio << int(FormaDelRecinto::rectangulo)
                                            << std::vector<Punto>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}
                                            << QStringLiteral("Forma: Rectángulo");
        QTest::newRow("vacío a L") << vacio << int(FormaDelRecinto::enL)
                                   << std::vector<Punto>{{0, 0}, {3, 0}, {3, 1.8}, {1.8, 1.8}, {1.8, 3}, {0, 3}}
                                   << QStringLiteral("Forma: En L");
        QTest::newRow("5 × 4 a L") << rectangulo(5, 4) << int(FormaDelRecinto::enL)
                                   << std::vector<Punto>{{0, 0}, {5, 0}, {5, 2.4}, {3, 2.4}, {3, 4}, {0, 4}}
                                   << QStringLiteral("Forma: En L");
        QTest::newRow("la misma") << rectangulo(5, 4) << int(FormaDelRecinto::rectangulo)
                                  << rectangulo(5, 4).vertices << QString();
    }

    // The corners are compared one by one with a tolerance, since the L's are computed fractions,
    // and the failing index is printed. Sizes are compared first so the loop cannot read past the
    // end.
    void formas()
    {
        QFETCH(Recinto, de);
        QFETCH(int, forma);
        QFETCH(std::vector<Punto>, vertices);
        QFETCH(QString, titulo);
        auto e = abierto(proyecto(de));
        e->aplicarForma(FormaDelRecinto(forma));
        const Recinto& r = recinto(*e);
        QCOMPARE(r.vertices.size(), vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i)
            QVERIFY2(cerca(r.vertices[i], vertices[i]), qPrintable(QString::number(i)));
        // Asking for the shape the room already has must be a true no-op: no history entry and no
        // undo step. Otherwise the undo stack must hold the room as it was before the change.
        if (titulo.isEmpty()) {
            QVERIFY(e->proyecto()->historial.empty());
            QVERIFY(e->pilaDeDeshacer().empty());
        } else {
            QCOMPARE(ultimo(*e).titulo, titulo);
            QCOMPARE(e->pilaDeDeshacer().back().recinto, de);
        }
        QVERIFY(!e->trazo());
    }

    // Dimension lines name corners by index, so inserting or removing a corner has to renumber
    // their anchors. Here a point goes in after corner 0 and becomes corner 1, which moves the
    // line's start from corner 1 to corner 2, still the same place in the room.
    void agregarYQuitarPuntos()
    {
        Recinto r = rectangulo();
        Cota c;
        c.puntos = {Cota::Ancla::vertice(1), Cota::Ancla::vertice(2)};
        r.cotas = {c};
        auto e = abierto(proyecto(r));
        QVERIFY(!e->cambiarDeFormaPierde());
        QCOMPARE(e->agregarPunto(0, {2, 0.1}), std::optional<qint64>(1));
        QCOMPARE(recinto(*e).vertices.size(), std::size_t(5));
        QCOMPARE(recinto(*e).cotas[0].puntos[0], Cota::Ancla::vertice(2));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Agregó un punto · 5 muros"));
        QCOMPARE(e->seleccion(), Seleccion::deVertice(1));
        // The rectangle could change shape without loss, but a point added by hand would be lost,
        // so the answer turns true. An index outside the outline, such as 9, returns nothing and
        // inserts nothing.
        QVERIFY(e->cambiarDeFormaPierde());
        QVERIFY(!e->agregarPunto(9, {2, 0.1}));

        e->quitarPunto(2);  // the corner the line starts on
        QCOMPARE(recinto(*e).vertices.size(), std::size_t(4));
        // The corner that held the anchor is gone, so the end becomes a free point at its old
        // position, (4, 0). The line keeps its place instead of jumping to a neighbouring corner
        // or disappearing.
        QCOMPARE(recinto(*e).cotas[0].puntos[0], Cota::Ancla::libre({4, 0}));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Quitó un punto · 4 muros"));
        QCOMPARE(e->seleccion(), Seleccion::de(Seleccion::Caso::geometria));
    }

    // Three corners are the minimum for a room, so the removal is refused whole: the room stays
    // equal to the original, no history is written, and the same sentence reaches both ultimoError
    // and the notices.
    void unTrianguloNoPierdeEsquinas()
    {
        Recinto r = rectangulo();
        r.forma = FormaDelRecinto::aMano;
        r.vertices = {{0, 0}, {4, 0}, {0, 3}};
        auto e = abierto(proyecto(r));
        e->quitarPunto(1);
        QCOMPARE(recinto(*e), r);
        QCOMPARE(e->ultimoError(), std::optional<QString>(QStringLiteral("Un recinto necesita al menos tres puntos.")));
        QCOMPARE(e->avisos().back().titulo, QStringLiteral("Un recinto necesita al menos tres puntos."));
        QVERIFY(e->proyecto()->historial.empty());
    }

    // Emptying the room removes what depends on its outline, namely corners, openings and
    // listening point, but keeps the faces and the name. The selection is cleared too, as what it
    // pointed at may no longer exist.
    void borrarRecinto()
    {
        Recinto r = rectangulo();
        r.escucha = Punto{1, 1};
        r.aberturas = {abertura(Abertura::Tipo::puerta, QStringLiteral("sur"), 1)};
        r.nombre = QStringLiteral("Sala");
        auto e = abierto(proyecto(r));
        e->borrarRecinto();
        const Recinto& b = recinto(*e);
        QVERIFY(b.vertices.empty() && b.aberturas.empty() && !b.escucha);
        QCOMPARE(b.caras, r.caras);
        QCOMPARE(b.nombre, r.nombre);
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Borró el recinto"));
        QCOMPARE(e->seleccion(), Seleccion{});
    }

    // The column atendida says whether the Delete key was used up; false lets it pass on to other
    // uses. The column pide says whether the study asks for confirmation first, in which case
    // nothing has been deleted yet, so the summary and geometry rows still expect four corners and
    // one line. Deleting one end of a two-point line leaves too little to measure, so the whole
    // line goes.
    void borrarLoElegido_data()
    {
        QTest::addColumn<Seleccion>("elegida");
        QTest::addColumn<bool>("atendida");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<int>("cotas");
        QTest::addColumn<bool>("pide");
        const QUuid cota = QUuid::createUuid();
        QTest::newRow("cara") << Seleccion::deCara(QStringLiteral("norte")) << false << 4 << 1 << false;
        QTest::newRow("ninguna") << Seleccion{} << false << 4 << 1 << false;
        QTest::newRow("vértice") << Seleccion::deVertice(0) << true << 3 << 1 << false;
        QTest::newRow("resumen") << Seleccion::de(Seleccion::Caso::resumen) << true << 4 << 1 << true;
        QTest::newRow("geometría") << Seleccion::de(Seleccion::Caso::geometria) << true << 4 << 1 << true;
        QTest::newRow("cota") << Seleccion::deCota(cota) << true << 4 << 0 << false;
        QTest::newRow("punta de cota") << Seleccion::dePuntoDeCota(cota, 0) << true << 4 << 0 << false;
    }

    void borrarLoElegido()
    {
        QFETCH(Seleccion, elegida);
        QFETCH(bool, atendida);
        QFETCH(int, vertices);
        QFETCH(int, cotas);
        QFETCH(bool, pide);
        Recinto r = rectangulo();
        r.forma = FormaDelRecinto::aMano;
        Cota c;
        // A selection that carries an id must point at this line, so the line takes that id; the
        // other rows get a random one. The line hangs on corners 1 and 2, so the row that deletes
        // corner 0 does not remove a corner it is fixed to.
        c.id = elegida.id.isNull() ? QUuid::createUuid() : elegida.id;
        c.puntos = {Cota::Ancla::vertice(1), Cota::Ancla::vertice(2)};
        r.cotas = {c};
        auto e = abierto(proyecto(r));
        e->ponerSeleccion(elegida);
        QCOMPARE(e->borrarLoElegido(), atendida);
        QCOMPARE(int(recinto(*e).vertices.size()), vertices);
        QCOMPARE(int(recinto(*e).cotas.size()), cotas);
        QCOMPARE(e->pidiendoBorrarRecinto(), pide);
    }

    // The key counts as handled even though nothing is deleted: the user gets a warning and the
    // room stays the same. Returning false would let the key press go on to something else.
    void borrarPosicionSoloAvisa()
    {
        Proyecto p = proyecto(rectangulo());
        auto e = abierto(p);
        e->ponerVista(Vista::medicion);
        e->ponerSeleccion(Seleccion::dePosicion(1));
        QVERIFY(e->borrarLoElegido());
        QCOMPARE(e->avisos().back().titulo, QStringLiteral("Las posiciones no se borran"));
        QCOMPARE(e->avisos().back().tono, Aviso::Tono::cuidado);
        QCOMPARE(recinto(*e), rectangulo());
        // Too small a room: the key goes on to its other uses.
        auto f = abierto(proyecto(Recinto{}));
        f->ponerSeleccion(Seleccion::de(Seleccion::Caso::resumen));
        QVERIFY(!f->borrarLoElegido());
    }

    // The plan starts with a grade and a height of its own, so the test can see both replaced by
    // the settings when a plan without positions is drawn up.
    void planearLaMedicion()
    {
        Proyecto p = proyecto(rectangulo(6, 5));
        p.plan.nivel = NivelISO::control;
        p.plan.altura = 1.7;
        auto e = abierto(p);
        e->planearLaMedicion();
        QVERIFY(!e->proyecto()->plan.posiciones.empty());
        // The settings' grade and height, and the same proposal the plan's own command makes.
        const auto& ajustes = Ajustes::compartidos().d();
        QCOMPARE(e->proyecto()->plan.nivel, ajustes.nivelISO);
        QCOMPARE(e->proyecto()->plan.altura, ajustes.alturaDelMicrofono);
        // Copied by value before proponerPosiciones runs, since that call rewrites the plan and
        // the comparison needs the earlier state. Equality shows that both commands arrive at the
        // same positions.
        const PlanDeMedicion planeado = e->proyecto()->plan;
        e->proponerPosiciones();
        QCOMPARE(e->proyecto()->plan, planeado);
        QCOMPARE(e->vista(), Vista(Vista::medicion));
        QCOMPARE(e->herramienta(), Herramienta(Herramienta::posicion));
        QCOMPARE(e->seleccion(), Seleccion::de(Seleccion::Caso::posiciones));
        // A plan that has positions keeps them.
        const PlanDeMedicion plan = e->proyecto()->plan;
        e->ponerVista(Vista::recinto);
        e->planearLaMedicion();
        QCOMPARE(e->proyecto()->plan, plan);
    }

    // ---- Dimension lines ----

    void cotaLinealConDosClics()
    {
        auto e = abierto(proyecto(rectangulo()));
        e->elegirTipoDeCota(Cota::Tipo::lineal);
        QCOMPARE(e->herramienta(), Herramienta(Herramienta::cota));
        // Created after the type is chosen, so the count of three covers only what the two clicks
        // emit.
        QSignalSpy enCurso(e.get(), &EstudioFacade::cotaEnCursoCambio);
        e->clicDeCota({0.1, 0.05}, 0.14, false);
        e->clicDeCota({2.03, 1.02}, 0.14, false);
        QVERIFY(!e->cotaEnCurso());
        QCOMPARE(enCurso.count(), 3);
        const Cota& c = recinto(*e).cotas.at(0);
        QCOMPARE(c.puntos.size(), std::size_t(2));
        QCOMPARE(c.puntos[0], Cota::Ancla::vertice(0));
        QVERIFY(cerca(*Geometria::punto(c.puntos[1], recinto(*e)), Punto{2, 1}));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Puso una cota · 2.24 m"));
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("cotas"));
        QCOMPARE(e->seleccion(), Seleccion::deCota(c.id));
        // The tool stays active after a line is finished, so the next click opens a new line with
        // one point.
        e->clicDeCota({3, 2}, 0.14, false);
        QCOMPARE(e->cotaEnCurso()->size(), std::size_t(1));
    }

    // The reach is a strict limit: at 0.12 m the corner takes the click, at exactly 0.14 m it does
    // not, and the free point is rounded to -0.1. In the tie the click at 0.125 is equally far
    // from the corner at 0 and the door's edge at 0.25, and the corner wins. These values are
    // exact in binary, so the tie is a real one.
    void anclaCerca_data()
    {
        QTest::addColumn<Punto>("clic");
        QTest::addColumn<Cota::Ancla>("ancla");
        // Corner (0, 0); a door on the north wall starting at 0.25.
        QTest::newRow("esquina a 0.12") << Punto{0, 0.12} << Cota::Ancla::vertice(0);
        QTest::newRow("esquina a 0.14: punto libre") << Punto{-0.14, 0} << Cota::Ancla::libre({-0.1, 0});
        QTest::newRow("empate: gana la esquina") << Punto{0.125, 0} << Cota::Ancla::vertice(0);
        QTest::newRow("la puerta") << Punto{0.25, 0.1} << Cota::Ancla::abertura(QUuid(), true);
    }

    // The anchor in the table was built before the door existed, so the door is given the null id
    // to match it. With the magnet off the same clicks must all give free points, even those right
    // beside a corner or a door.
    void anclaCerca()
    {
        QFETCH(Punto, clic);
        QFETCH(Cota::Ancla, ancla);
        Recinto r = rectangulo();
        Abertura puerta = abertura(Abertura::Tipo::puerta, QStringLiteral("norte"), 0.25);
        puerta.id = QUuid();  // the table's anchor names it
        r.aberturas = {puerta};
        auto e = abierto(proyecto(r));
        QCOMPARE(e->anclaCerca(clic, 0.14), ancla);
        e->ponerImanDeCotas(false);
        QVERIFY(std::holds_alternative<Cota::Ancla::Libre>(e->anclaCerca(clic, 0.14).caso));
    }

    // The last argument true forces the line onto an axis. From (1, 1) to (3, 1.3) the horizontal
    // run is the longer, so the end drops to (3, 1) and the line measures 2.00 m; left slanted it
    // would read 2.02 m.
    void conMayusculaSeAlinea()
    {
        auto e = abierto(proyecto(rectangulo()));
        e->clicDeCota({1, 1}, 0.14, false);
        e->clicDeCota({3, 1.3}, 0.14, true);
        const Cota& c = recinto(*e).cotas.at(0);
        QVERIFY(std::holds_alternative<Cota::Ancla::Libre>(c.puntos[1].caso));
        QVERIFY(cerca(*Geometria::punto(c.puntos[1], recinto(*e)), Punto{3, 1}));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Puso una cota · 2.00 m"));
    }

    void clicSobreElUltimoPunto_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("sigue");
        QTest::newRow("lineal: se ignora") << int(Cota::Tipo::lineal) << true;
        QTest::newRow("encadenada: termina y se descarta") << int(Cota::Tipo::encadenada) << false;
    }

    // The second click is about 0.014 m from the first. Grid rounding is switched off so that the
    // two stay different points and the outcome rests on their closeness. A linear line takes it
    // as an accidental double click and waits for a real second point; a chain takes it as the
    // signal to finish and, having one point, is thrown away without history.
    void clicSobreElUltimoPunto()
    {
        QFETCH(int, tipo);
        QFETCH(bool, sigue);
        auto e = abierto(proyecto(rectangulo()));
        e->ponerImanARejilla(false);
        e->elegirTipoDeCota(Cota::Tipo(tipo));
        e->clicDeCota({1, 1}, 0.14, false);
        e->clicDeCota({1.01, 1.01}, 0.14, false);
        QCOMPARE(e->cotaEnCurso().has_value(), sigue);
        if (sigue)
            QCOMPARE(e->cotaEnCurso()->size(), std::size_t(1));
        QVERIFY(recinto(*e).cotas.empty());
        QVERIFY(e->proyecto()->historial.empty());
    }

    // A chain has no fixed number of points, so terminarCota has to end it. Its title gives the
    // total, 2 + 2 = 4.00 m. Removing the last point leaves 2.00 m, and removing another would
    // leave a single point, so the whole line goes and the title quotes the length it had before.
    // Undo then brings back the two-point line, not the original three.
    void cadenaYQuitarPuntas()
    {
        auto e = abierto(proyecto(rectangulo()));
        e->elegirTipoDeCota(Cota::Tipo::encadenada);
        for (Punto p : {Punto{0, 0}, Punto{2, 0}, Punto{4, 0}})
            e->clicDeCota(p, 0.14, false);
        e->terminarCota();
        const QUuid id = recinto(*e).cotas.at(0).id;
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Puso una cota · 4.00 m"));
        e->quitarPuntoDeCota(id, 2);
        QCOMPARE(recinto(*e).cotas.at(0).puntos.size(), std::size_t(2));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Quitó una punta de la cota · 2.00 m"));
        QCOMPARE(e->seleccion(), Seleccion::deCota(id));
        e->quitarPuntoDeCota(id, 0);
        QVERIFY(recinto(*e).cotas.empty());
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Quitó una cota · 2.00 m"));
        QCOMPARE(e->seleccion(), Seleccion{});
        e->deshacer();
        QCOMPARE(recinto(*e).cotas.at(0).puntos.size(), std::size_t(2));
    }

    // A half-made line of one point cannot be turned into another type or saved, so changing the
    // type drops it without leaving a line in the room.
    void otroTipoDescartaUnaLineaDeUnPunto()
    {
        auto e = abierto(proyecto(rectangulo()));
        e->clicDeCota({1, 1}, 0.14, false);
        e->elegirTipoDeCota(Cota::Tipo::encadenada);
        QVERIFY(!e->cotaEnCurso());
        QCOMPARE(e->tipoDeCota(), Cota::Tipo::encadenada);
        QVERIFY(recinto(*e).cotas.empty());
    }

    // ---- Openings ----

    void ventanaEnMuroCorto_data()
    {
        QTest::addColumn<double>("largo");
        QTest::addColumn<bool>("cabe");
        QTest::newRow("1.25 m") << 1.25 << false;
        QTest::newRow("1.31 m") << 1.31 << true;
    }

    // aberturaCabe answers beforehand what soltarAbertura will do, so both are asked about the
    // same spot. A wall that is too short is refused silently, unlike a height that does not fit,
    // which raises a notice.
    void ventanaEnMuroCorto()
    {
        QFETCH(double, largo);
        QFETCH(bool, cabe);
        auto e = abierto(proyecto(rectangulo(largo, 3)));
        QCOMPARE(e->aberturaCabe({0.9, 0.05}), cabe);
        e->soltarAbertura({0.9, 0.05});
        QCOMPARE(recinto(*e).aberturas.size(), std::size_t(cabe ? 1 : 0));
        QVERIFY(e->avisos().empty());
        if (!cabe) {
            QVERIFY(e->proyecto()->historial.empty());
            return;
        }
        const Abertura& a = recinto(*e).aberturas[0];
        // On 1.31 m of wall there is 0.11 m to spare; taking 0.05 m at each end leaves a start
        // between 0.05 and 0.06. The window slides into that gap instead of centring on the click
        // at 0.9. The 1e-9 allows for rounding in the arithmetic.
        QVERIFY(a.aLaEsquina >= 0.05 - 1e-9 && a.aLaEsquina <= 0.06 + 1e-9);
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Ventana en el muro norte"));
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("1.20 × 1.50 m"));
        QCOMPARE(e->seleccion(), Seleccion::deAbertura(a.id));
    }

    // A height that is not positive, or a wall opening's top above the ceiling, is refused
    // and said; a skylight rises to the ceiling instead.
    void alturaQueNoCabe()
    {
        // The third argument is the ceiling height. A sill of 1.5 plus the window's own 1.5 makes
        // 3.0, above 2.5, so both the question and the drop must refuse it.
        auto e = abierto(proyecto(rectangulo(4, 3, 2.5)));
        Abertura alta = Medicion::aberturaDeTipo(Abertura::Tipo::ventana);
        alta.alfeizar = 1.5;
        e->ponerAberturaNueva(alta);
        QVERIFY(!e->aberturaCabe({2, 0.05}));
        e->soltarAbertura({2, 0.05});
        QVERIFY(recinto(*e).aberturas.empty());
        QCOMPARE(e->avisos().back().titulo, QStringLiteral("El alféizar más la altura pasan del techo (2.50 m)."));

        // ponerAberturaNueva sets what later drops will place, so it has to be called again before
        // each change of type.
        e->ponerAberturaNueva(Medicion::aberturaDeTipo(Abertura::Tipo::domo));
        QVERIFY(e->aberturaCabe({2, 3 - 0.05}));
        e->soltarAbertura({2, 3 - 0.05});
        QCOMPARE(recinto(*e).aberturas.size(), std::size_t(1));
        QCOMPARE(recinto(*e).aberturas[0].alfeizar + recinto(*e).aberturas[0].alto, 2.5);
        e->quitarAbertura(recinto(*e).aberturas[0].id);
        QVERIFY(recinto(*e).aberturas.empty());

        e->ponerAberturaNueva(Medicion::aberturaDeTipo(Abertura::Tipo::ventana));
        e->soltarAbertura({2, 0.05});
        const QUuid id = recinto(*e).aberturas.at(0).id;
        const std::size_t entradas = e->proyecto()->historial.size();
        // Edits go through the same height rules as new openings. The change is tried and rejected
        // as a whole: the window keeps its 1.5 m, which fitted under the ceiling, and the history
        // count stays where it was.
        e->cambiarAbertura(id, QStringLiteral("Alto"), [](Abertura& a) { a.alto = 0; });
        QCOMPARE(e->avisos().back().titulo, QStringLiteral("La abertura necesita una altura mayor que cero."));
        e->cambiarAbertura(id, QStringLiteral("Alto"), [](Abertura& a) { a.alto = 1.7; });
        QCOMPARE(e->avisos().back().titulo, QStringLiteral("El alféizar más la altura pasan del techo (2.50 m)."));
        QCOMPARE(recinto(*e).aberturas[0].alto, 1.5);
        QCOMPARE(e->proyecto()->historial.size(), entradas);
    }

    // Turning a window into a door changes the height and brings the sill to the floor, but keeps
    // the width and the id, so ventana.id still finds the opening after it has become a door.
    void cambiarYQuitarUnaPuerta()
    {
        Recinto r = rectangulo();
        const Abertura ventana = abertura(Abertura::Tipo::ventana, QStringLiteral("norte"), 0.5);
        const Abertura vecina = abertura(Abertura::Tipo::ventana, QStringLiteral("norte"), 2.0);
        r.aberturas = {ventana, vecina};
        auto e = abierto(proyecto(r));
        e->cambiarAbertura(ventana.id, QStringLiteral("Ahora es puerta"),
                           [](Abertura& a) { a = Medicion::conTipo(a, Abertura::Tipo::puerta); });
        const Abertura& puerta = recinto(*e).aberturas[0];
        QCOMPARE(puerta.alto, 2.1);
        QCOMPARE(puerta.alfeizar, 0.0);
        QCOMPARE(puerta.ancho, 1.2);
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Ahora es puerta"));
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("abertura"));

        // The opening starts at 0.5, so a width of 2.0 would reach 2.5 and overlap the neighbour
        // that starts at 2.0. That edit is dropped without a notice, and an edit that changes
        // nothing is not recorded either.
        const std::size_t entradas = e->proyecto()->historial.size();
        e->cambiarAbertura(ventana.id, QStringLiteral("Ancho"), [](Abertura& a) { a.ancho = 2.0; });  // over its neighbour
        e->cambiarAbertura(ventana.id, QStringLiteral("Igual"), [](Abertura&) {});
        QCOMPARE(e->proyecto()->historial.size(), entradas);
        QVERIFY(e->avisos().empty());

        e->quitarAbertura(ventana.id);
        QCOMPARE(recinto(*e).aberturas.size(), std::size_t(1));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Quitó la puerta"));
        QCOMPARE(e->seleccion(), Seleccion::de(Seleccion::Caso::superficies));
        // Removing an id that is already gone is harmless: the history has grown by one entry in
        // all, from the first removal.
        e->quitarAbertura(ventana.id);
        QCOMPARE(e->proyecto()->historial.size(), entradas + 1);
    }
};

// Supplies main(), creates the application object and runs the slots. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PruebaDibujo)
#include "tst_estudio_plano_dibujo.moc"
