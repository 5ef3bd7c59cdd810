/*
 * Exercises drawing and editing a room outline: placing corners by clicks, closing the trace into
 * a room, switching between shapes, and adding, removing or erasing corners. clicDeTrazo decides
 * what one click does, and cerrarTrazo then turns the collected corners into a Recinto or a
 * Rechazo with the reason. The editing functions return a new room, or no room or a Rechazo when
 * the edit is not possible, so the tests compare the result with the room they passed in. Much of
 * the checking is about what survives an edit: materials, loudspeakers, listening point, openings
 * and dimension anchors.
 */
#include "Negocio/Medicion/Trazo.h"

#include "Dominio/Geometria/Limites.h"

#include <QTest>

#include <cmath>

using namespace Medicion;

namespace {

// The corners run clockwise on screen, where y points down. The three materials go to the walls,
// the floor and the ceiling in that order, and later tests tell the faces apart by them.
Recinto rectangulo(double l, double w)
{
    Recinto r;
    r.vertices = {{0, 0}, {l, 0}, {l, w}, {0, w}};
    r.alto = 2.7;
    r.caras = carasDeRectangulo({QStringLiteral("ladrillo"), QStringLiteral("concreto"), QStringLiteral("yeso")});
    return r;
}

// Compares each axis within 1e-9, because corners that went through sines and cosines do not come
// back exact.
bool cerca(const Punto& a, const Punto& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

} // namespace

class PruebaTrazo : public QObject {
    Q_OBJECT
private slots:
    void clics_data()
    {
        QTest::addColumn<std::vector<Punto>>("trazo");
        QTest::addColumn<Punto>("clic");
        QTest::addColumn<bool>("mayus");
        QTest::addColumn<bool>("a15");
        QTest::addColumn<bool>("iman");
        QTest::addColumn<Punto>("esperado");
        const double g40 = 40 * M_PI / 180, g50 = 50 * M_PI / 180;
        // With the magnet on and no earlier corner, each coordinate snaps to 0.1 m: 1.234 goes to
        // 1.2 and 2.25 to 2.3.
        QTest::newRow("first corner on the grid") << std::vector<Punto>{} << Punto{1.234, 2.25} << false << false << true
                                                 << Punto{1.2, 2.3};
        QTest::newRow("first corner, no magnet") << std::vector<Punto>{} << Punto{1.234, 2.25} << false << false << false
                                                << Punto{1.234, 2.25};
        // Once there is an earlier corner, the magnet rounds the length of the segment: 1.26
        // becomes 1.3 along the same direction.
        QTest::newRow("segment length to 0.1 m") << std::vector<Punto>{{0, 0}} << Punto{1.26, 0} << false << false << true
                                                << Punto{1.3, 0};
        // 40 / 15 = 2.67 rounds to 3 steps, or 45°. The length stays 2 because the magnet is off.
        QTest::newRow("15° steps: 40° → 45°") << std::vector<Punto>{{0, 0}} << Punto{2 * std::cos(g40), 2 * std::sin(g40)}
                                             << false << true << false
                                             << Punto{2 * std::cos(M_PI / 4), 2 * std::sin(M_PI / 4)};
        // Shift wins over the 15° steps when both are on. It snaps to right angles: 40 / 90 = 0.44
        // rounds to 0, so the point lies flat at (2, 0).
        QTest::newRow("Shift: 40° → 0°") << std::vector<Punto>{{0, 0}} << Punto{2 * std::cos(g40), 2 * std::sin(g40)}
                                        << true << true << false << Punto{2, 0};
        // The angle is measured from the last corner, not from the origin: from (1, 1), 50° goes
        // to 90° and a length of 2 ends at (1, 3).
        QTest::newRow("Shift: 50° → 90°") << std::vector<Punto>{{1, 1}} << Punto{1 + 2 * std::cos(g50), 1 + 2 * std::sin(g50)}
                                         << true << false << false << Punto{1, 3};
        // Two corners cannot enclose a floor, so a click close to the first one adds a corner
        // instead of closing.
        QTest::newRow("two corners: a near click is added")
            << std::vector<Punto>{{0, 0}, {4, 0}} << Punto{0.1, 0.1} << false << false << false << Punto{0.1, 0.1};
    }
    void clics()
    {
        QFETCH(std::vector<Punto>, trazo);
        QFETCH(Punto, clic);
        QFETCH(bool, mayus);
        QFETCH(bool, a15);
        QFETCH(bool, iman);
        QFETCH(Punto, esperado);
        // The braces fill the options by position: the magnet first, then the 15° steps.
        const ClicDeTrazo r = clicDeTrazo(trazo, clic, mayus, {iman, a15});
        QVERIFY(!r.cerrar);
        QVERIFY(r.agregar);
        QVERIFY2(cerca(*r.agregar, esperado), qPrintable(QStringLiteral("%1, %2").arg(r.agregar->x).arg(r.agregar->y)));
    }

    // The editor never makes an outline that opening the project would refuse: no corner
    // beyond the most a room has, none that stretches the outline past a room's extent.
    void unTrazoNoPasaDeLoQueTieneUnaSala_data()
    {
        QTest::addColumn<std::vector<Punto>>("trazo");
        QTest::addColumn<Punto>("clic");
        QTest::addColumn<bool>("agregada");
        std::vector<Punto> lleno;
        // Makes the largest allowed number of distinct corners, eight to a row with the odd ones
        // half a metre lower. For example, i = 9 gives (1, 1.5).
        for (qsizetype i = 0; i < Geometria::verticesMaximos; ++i)
            lleno.push_back(Punto{double(i % 8), double(i / 8) + (i % 2) * 0.5});
        // The click at (20, 20) is far from the first corner at (0, 0), so it cannot be taken for
        // a closing click and the corner count decides.
        QTest::newRow("una esquina más que las de una sala") << lleno << Punto{20, 20} << false;
        // One corner fewer leaves room for exactly one more, so the same click is now accepted.
        lleno.pop_back();
        QTest::newRow("la última esquina que cabe") << lleno << Punto{20, 20} << true;
        QTest::newRow("a 300 m del resto") << std::vector<Punto>{{0, 0}, {4, 0}} << Punto{4, 300} << false;
        QTest::newRow("a 150 m del resto") << std::vector<Punto>{{0, 0}, {4, 0}} << Punto{4, 150} << true;
        // There is no outline to stretch yet, so a first corner is also limited by its own
        // coordinates.
        QTest::newRow("la primera, a 20 km") << std::vector<Punto>{} << Punto{20000, 0} << false;
    }
    void unTrazoNoPasaDeLoQueTieneUnaSala()
    {
        QFETCH(std::vector<Punto>, trazo);
        QFETCH(Punto, clic);
        QFETCH(bool, agregada);
        const ClicDeTrazo r = clicDeTrazo(trazo, clic, false, {false, false});
        // A refused click neither closes nor adds, so the trace stays as it was.
        QVERIFY(!r.cerrar);
        QCOMPARE(r.agregar.has_value(), agregada);
    }

    void clicCercaDelPrimeroCierra()
    {
        // With three corners down, a click about 0.14 m from the first one closes the trace, and
        // no extra corner is added.
        const ClicDeTrazo r = clicDeTrazo({{0, 0}, {4, 0}, {4, 3}}, Punto{0.1, 0.1}, false, {false, false});
        QVERIFY(r.cerrar);
        QVERIFY(!r.agregar);
    }

    void cerrarUnTrazoDeCincoEsquinas()
    {
        Recinto r = rectangulo(4, 3);
        Bocina b;
        // At x = 9 the loudspeaker lies outside the new outline, which is 5 m wide; closing has to
        // keep it all the same.
        b.x = 9;
        r.bocinas = {b};
        r.escucha = Punto{1, 1};
        r.aberturas.push_back(Abertura{});
        r.nombre = QStringLiteral("Sala");
        r.sistema = SistemaDeBocinas::cincoUno;
        // Counter-clockwise as clicked (y down): stored clockwise.
        const std::vector<Punto> trazo{{0, 0}, {0, 4}, {5, 4}, {5, 0}, {2.5, -1}};
        const auto hecho = cerrarTrazo(r, trazo);
        QVERIFY(std::holds_alternative<Recinto>(hecho));
        const Recinto& c = std::get<Recinto>(hecho);
        QCOMPARE(c.forma, FormaDelRecinto::aMano);
        QCOMPARE(c.vertices.size(), std::size_t(5));
        // Reversing the order to make it clockwise puts the last corner clicked at the front.
        QCOMPARE(c.vertices.front(), (Punto{2.5, -1}));
        // Five walls plus floor and ceiling make seven faces, in that order, so the floor is at
        // index 5 and the ceiling at 6.
        QCOMPARE(c.caras.size(), std::size_t(7));
        QCOMPARE(c.caras[0].id, QStringLiteral("muro-1"));
        QCOMPARE(c.caras[4].nombre, QStringLiteral("Muro 5"));
        // The old room had four walls; the fifth one takes the old wall material too.
        QCOMPARE(c.caras[4].material, QStringLiteral("ladrillo"));
        QCOMPARE(c.caras[5].id, QStringLiteral("piso"));
        QCOMPARE(c.caras[5].material, QStringLiteral("concreto"));
        QCOMPARE(c.caras[6].material, QStringLiteral("yeso"));
        QCOMPARE(c.bocinas, r.bocinas);  // all kept, even outside
        QCOMPARE(c.escucha, r.escucha);
        // Openings and dimensions referred to the old outline, so they are dropped, and the name
        // is cleared as well.
        QVERIFY(c.aberturas.empty() && c.cotas.empty() && !c.nombre);
        QCOMPARE(c.sistema, SistemaDeBocinas::estereo);
        QCOMPARE(c.alto, 2.7);
        QCOMPARE(tituloDeTrazoCerrado(5), QStringLiteral("Cerró el recinto · 5 muros"));
        // The 5 × 4 rectangle gives 20 m² and the triangle on top of it 5 × 1 / 2 = 2.5, together
        // 22.5.
        QCOMPARE(detalleDeTrazoCerrado(c), QStringLiteral("22.5 m²"));
    }

    void trazosQueNoSonUnPiso_data()
    {
        QTest::addColumn<std::vector<Punto>>("trazo");
        QTest::addColumn<QString>("motivo");
        const QString pocos = QStringLiteral("Un recinto necesita al menos tres puntos.");
        // The second side, (4, 0) to (0, 3), crosses the closing side, (4, 3) to (0, 0).
        QTest::newRow("bow tie") << std::vector<Punto>{{0, 0}, {4, 0}, {0, 3}, {4, 3}}
                                 << QStringLiteral("Los muros se cruzan: traza el contorno sin cruzarlo.");
        // The doubled (4, 0) counts once and the final (0, 0) repeats the start, so only two
        // distinct corners are left.
        QTest::newRow("repeated corners leave two") << std::vector<Punto>{{0, 0}, {4, 0}, {4, 0}, {0, 0}} << pocos;
    }
    void trazosQueNoSonUnPiso()
    {
        QFETCH(std::vector<Punto>, trazo);
        QFETCH(QString, motivo);
        const auto hecho = cerrarTrazo(rectangulo(4, 3), trazo);
        QVERIFY(std::holds_alternative<Rechazo>(hecho));
        QCOMPARE(std::get<Rechazo>(hecho).motivo, motivo);
    }

    void esquinasRepetidasCuentanUnaVez()
    {
        const auto hecho = cerrarTrazo(Recinto{}, {{0, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}});
        QVERIFY(std::holds_alternative<Recinto>(hecho));
        QCOMPARE(std::get<Recinto>(hecho).vertices.size(), std::size_t(4));
        // An empty room has no faces to copy materials from, so defaults apply: this one for the
        // walls and duela for the floor, which follows the four walls at index 4.
        QCOMPARE(std::get<Recinto>(hecho).caras[0].material, QStringLiteral("tablaroca-13"));
        QCOMPARE(std::get<Recinto>(hecho).caras[4].material, QStringLiteral("duela"));
    }

    void formas_data()
    {
        QTest::addColumn<Recinto>("de");
        QTest::addColumn<FormaDelRecinto>("forma");
        QTest::addColumn<std::vector<Punto>>("vertices");
        QTest::addColumn<int>("caras");
        Recinto vacio;
        // The starting shape has to differ from the target, because asking for the shape a room
        // already has returns nothing.
        vacio.forma = FormaDelRecinto::aMano;
        QTest::newRow("empty → rectangle 2 × 2") << vacio << FormaDelRecinto::rectangulo
                                                << std::vector<Punto>{{0, 0}, {2, 0}, {2, 2}, {0, 2}} << 6;
        QTest::newRow("empty → L 3 × 3") << vacio << FormaDelRecinto::enL
                                        << std::vector<Punto>{{0, 0}, {3, 0}, {3, 1.8}, {1.8, 1.8}, {1.8, 3}, {0, 3}} << 8;
        // The inner corner of the L sits at 60 % of each side: 5 × 0.6 = 3 and 4 × 0.6 = 2.4. Six
        // walls plus floor and ceiling give 8 faces.
        QTest::newRow("5 × 4 → L") << rectangulo(5, 4) << FormaDelRecinto::enL
                                  << std::vector<Punto>{{0, 0}, {5, 0}, {5, 2.4}, {3, 2.4}, {3, 4}, {0, 4}} << 8;
        // Free hand clears the outline so that it can be drawn anew, which leaves just the floor
        // and ceiling faces.
        QTest::newRow("rectangle → free hand") << rectangulo(5, 4) << FormaDelRecinto::aMano << std::vector<Punto>{} << 2;
    }
    void formas()
    {
        QFETCH(Recinto, de);
        QFETCH(FormaDelRecinto, forma);
        QFETCH(std::vector<Punto>, vertices);
        QFETCH(int, caras);
        const std::optional<Recinto> r = aplicarForma(de, forma);
        QVERIFY(r);
        QCOMPARE(r->forma, forma);
        QCOMPARE(r->vertices.size(), vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i)
            QVERIFY(cerca(r->vertices[i], vertices[i]));
        QCOMPARE(int(r->caras.size()), caras);
        QCOMPARE(r->caras[std::size_t(caras - 1)].id, QStringLiteral("techo"));
    }

    void formaIgualNoCambia()
    {
        QVERIFY(!aplicarForma(rectangulo(4, 3), FormaDelRecinto::rectangulo));
    }

    void bocinasFueraDeLaNuevaFormaSeQuitan()
    {
        Recinto r;
        r.forma = FormaDelRecinto::aMano;
        r.vertices = {{0, 0}, {6, 0}, {6, 5}, {0, 5}};
        Bocina dentro, fuera;
        dentro.x = 1, dentro.y = 1;
        // The point (5.5, 4.5) fits the 6 × 5 rectangle but falls in the notch of the L, beyond
        // (3.6, 3).
        fuera.letra = Bocina::Letra::b, fuera.x = 5.5, fuera.y = 4.5;
        r.bocinas = {dentro, fuera};
        r.escucha = Punto{5.8, 4.8};
        const std::optional<Recinto> nuevo = aplicarForma(r, FormaDelRecinto::enL);  // inner corner at (3.6, 3)
        QVERIFY(nuevo);
        QCOMPARE(nuevo->bocinas, std::vector<Bocina>{dentro});
        // The listening point (5.8, 4.8) lies in the notch too, yet it is kept; only loudspeakers
        // are filtered by the new outline.
        QCOMPARE(nuevo->escucha, r.escucha);
        r.forma = FormaDelRecinto::rectangulo;
        // Going to free hand leaves no outline to test against, so both loudspeakers stay.
        QCOMPARE(aplicarForma(r, FormaDelRecinto::aMano)->bocinas.size(), std::size_t(2));
        QCOMPARE(tituloDeForma(FormaDelRecinto::enL), QStringLiteral("Forma: En L"));
    }

    void cambiarDeFormaPierde_data()
    {
        QTest::addColumn<Recinto>("recinto");
        QTest::addColumn<bool>("pierde");
        Recinto conAbertura = rectangulo(4, 3);
        conAbertura.aberturas.push_back(Abertura{});
        // The extra corner lies on the wall from (0, 0) to (4, 0), so the floor is unchanged;
        // having five corners is enough to count as edited.
        Recinto cinco = *agregarPunto(rectangulo(4, 3), 0, Punto{2, 0});
        Recinto aMano = rectangulo(4, 3);
        // The corners still form the same rectangle, but a room marked as drawn by hand has a
        // shape that a switch would lose.
        aMano.forma = FormaDelRecinto::aMano;
        QTest::newRow("untouched rectangle") << rectangulo(4, 3) << false;
        QTest::newRow("untouched L") << *aplicarForma(rectangulo(4, 3), FormaDelRecinto::enL) << false;
        QTest::newRow("with an opening") << conAbertura << true;
        QTest::newRow("corner inserted") << cinco << true;
        QTest::newRow("free hand") << aMano << true;
        QTest::newRow("fewer than three corners") << Recinto{} << false;
    }
    void cambiarDeFormaPierde()
    {
        QFETCH(Recinto, recinto);
        QFETCH(bool, pierde);
        // Qualified with the namespace because the slot of the same name hides the function here.
        QCOMPARE(Medicion::cambiarDeFormaPierde(recinto), pierde);
    }

    void esquinasYCotas()
    {
        Recinto r = rectangulo(4, 3);
        Cota cota;
        cota.puntos = {Cota::Ancla::vertice(1), Cota::Ancla::vertice(2), Cota::Ancla::vertice(3)};
        r.cotas = {cota};
        // The new corner goes after index 1 and becomes vertex 2, so anchors on later corners move
        // up by one: 2 becomes 3 and 3 becomes 4, while 1 stays.
        const std::optional<Recinto> con = agregarPunto(r, 1, Punto{4.2, 1.5});  // on the east wall
        QVERIFY(con);
        QCOMPARE(con->vertices.size(), std::size_t(5));
        QCOMPARE(con->cotas[0].puntos,
                 (std::vector<Cota::Ancla>{Cota::Ancla::vertice(1), Cota::Ancla::vertice(3), Cota::Ancla::vertice(4)}));
        QCOMPARE(tituloDePuntoAgregado(5), QStringLiteral("Agregó un punto · 5 muros"));

        // Removing vertex 3 turns its anchor into a free point at the same coordinates, so the
        // dimension keeps its place, and the anchor on 4 moves down to 3.
        const auto sin = quitarPunto(*con, 3);
        QVERIFY(std::holds_alternative<Recinto>(sin));
        QCOMPARE(std::get<Recinto>(sin).cotas[0].puntos,
                 (std::vector<Cota::Ancla>{Cota::Ancla::vertice(1), Cota::Ancla::libre(con->vertices[3]),
                                           Cota::Ancla::vertice(3)}));
        // There is no wall 9 in a room of four, so nothing is returned.
        QVERIFY(!agregarPunto(r, 9, Punto{0, 0}));
    }

    void quitarUnaEsquinaDeUnTriangulo()
    {
        Recinto r;
        r.vertices = {{0, 0}, {4, 0}, {0, 3}};
        // Taking one corner from a triangle would leave two, so the edit is refused with the same
        // reason as a trace that is too short.
        const auto hecho = quitarPunto(r, 1);
        QVERIFY(std::holds_alternative<Rechazo>(hecho));
        QCOMPARE(std::get<Rechazo>(hecho).motivo, QStringLiteral("Un recinto necesita al menos tres puntos."));
    }

    void borrar()
    {
        Recinto r = rectangulo(4, 3);
        r.bocinas = {Bocina{}};
        r.escucha = Punto{1, 1};
        r.nombre = QStringLiteral("Sala");
        // Erasing clears the outline, the loudspeakers and the listening point, but keeps the
        // faces with their materials and the name, unlike closing a new trace, which drops the
        // name.
        const Recinto b = borrarRecinto(r);
        QVERIFY(b.vertices.empty() && b.bocinas.empty() && !b.escucha);
        QCOMPARE(b.caras, r.caras);
        QCOMPARE(b.nombre, r.nombre);
    }
};

QTEST_GUILESS_MAIN(PruebaTrazo)
#include "tst_trazo.moc"
