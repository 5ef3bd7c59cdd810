/*
 * Exercises the edits of a room's outline and ceiling, and what they do to the openings, speakers
 * and wall pieces that depend on them. An edit takes a room and returns a new one, so the tests
 * compare the result with the untouched original. A refused edit shows up either as a room equal
 * to the original or as an empty optional, depending on the function. Data slots hold the limits,
 * and the slot of the same name without the suffix runs once per row.
 */
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Edicion.h"
#include "Salas.h"

#include <QTest>

#include <cmath>
#include <limits>

using Puntos = std::vector<Punto>;
// Lets Qt's data tables carry an outline as a column value.
Q_DECLARE_METATYPE(Puntos)

namespace {
// Sets only the fields that place an opening along its wall; height and sill keep their defaults.
Abertura abertura(const QString& cara, double aLaEsquina, double ancho = 1)
{
    Abertura a;
    a.cara = cara;
    a.aLaEsquina = aLaEsquina;
    a.ancho = ancho;
    return a;
}
} // namespace

class Edicion : public QObject {
    Q_OBJECT
private slots:
    // An empty table leaves the built-in Spanish words, which insertarVertice checks in the name
    // "Muro 5".
    void initTestCase() { Idioma::ponerTabla({}); }
    void validez_data();
    void validez();
    void seCruza_data();
    void seCruza();
    void moverVerticeRectangulo();
    void moverVerticeAMano();
    void moverVerticeRechazado_data();
    void moverVerticeRechazado();
    void moverMuro();
    void insertarVertice();
    void insertarMasAllaDelExtremo();
    void quitarVertice();
    void quitarVerticeCero();
    void quitarVerticeRechazado();
    void ajustarAberturas_data();
    void ajustarAberturas();
    void aberturaQueNoCabeRechazaLaEdicion();
    void imantar();
    void reubicar();
    void sentidoYAngulo();
    void numerosNoFinitos_data();
    void numerosNoFinitos();
    void conAltoBajaLasAberturas_data();
    void conAltoBajaLasAberturas();
    void conAltoBajaLasBocinas();
    void bajoElTecho_data();
    void bajoElTecho();
    void altoAdmitido_data();
    void altoAdmitido();
};

// The two columns stand for a strict check and a tolerant one. An outline can fail the first and
// pass the second, as the small room and the notch do, but no row does the reverse.
void Edicion::validez_data()
{
    QTest::addColumn<Puntos>("puntos");
    QTest::addColumn<bool>("comodo");
    QTest::addColumn<bool>("tolerado");
    QTest::newRow("rectángulo de 4 x 3") << Puntos{{0, 0}, {4, 0}, {4, 3}, {0, 3}} << true << true;
    QTest::newRow("0.6 x 1.5 (0.9 m²)") << Puntos{{0, 0}, {0.6, 0}, {0.6, 1.5}, {0, 1.5}} << false << true;
    QTest::newRow("muesca de 0.4") << Puntos{{0, 0}, {1.6, 0}, {1.6, 0.4}, {2, 0.4}, {2, 2}, {0, 2}} << false << true;
    QTest::newRow("lado de 2 cm") << Puntos{{0, 0}, {1, 0}, {1, 1}, {0.02, 1}, {0, 1}} << false << false;
    // 0.5 × 0.1 is exactly 0.05 m², and the tolerant check refuses it too.
    QTest::newRow("0.05 m² justos") << Puntos{{0, 0}, {0.5, 0}, {0.5, 0.1}, {0, 0.1}} << false << false;
    QTest::newRow("dos puntos") << Puntos{{0, 0}, {4, 0}} << false << false;
    // A bow-tie with long edges and a large signed sum: its area and volume would be wrong.
    QTest::newRow("moño") << Puntos{{0, 0}, {6, 0}, {0, 3}, {2, 3}} << false << false;
    QTest::newRow("cruzado de lados largos") << Puntos{{0, 0}, {6, 0}, {6, 4}, {3, -2}, {0, 4}} << false << false;
}

void Edicion::validez()
{
    QFETCH(Puntos, puntos);
    QFETCH(bool, comodo);
    QFETCH(bool, tolerado);
    QCOMPARE(Geometria::esValido(puntos), comodo);
    // Passing a second outline, even an empty one, selects the tolerant limits.
    QCOMPARE(Geometria::esValido(puntos, Puntos{}), tolerado);
}

void Edicion::seCruza_data()
{
    QTest::addColumn<Puntos>("puntos");
    QTest::addColumn<bool>("cruza");
    QTest::newRow("triángulo") << Puntos{{0, 0}, {4, 0}, {0, 3}} << false;
    QTest::newRow("cuadro") << Puntos{{0, 0}, {4, 0}, {4, 3}, {0, 3}} << false;
    // The same corners as the row above with two of them swapped, so the sides cross.
    QTest::newRow("moño") << Puntos{{0, 0}, {4, 3}, {4, 0}, {0, 3}} << true;
    QTest::newRow("L") << Puntos{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}} << false;
    // The corner at (2, 0) lies in line with its neighbours. Sides that only touch at a shared
    // corner do not count as crossing.
    QTest::newRow("vértice sobre un lado recto") << Puntos{{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}} << false;
}

void Edicion::seCruza()
{
    QFETCH(Puntos, puntos);
    QFETCH(bool, cruza);
    QCOMPARE(Geometria::seCruza(puntos), cruza);
}

void Edicion::moverVerticeRectangulo()
{
    const Recinto r = rectangulo(4, 3, 2.5);
    // In a rectangle the neighbours follow: corner 0 takes the new y and corner 2 the new x, so
    // the angles stay square.
    const Recinto movido = Geometria::moverVertice(r, 1, {5, -1});
    QCOMPARE(movido.vertices, (Puntos{{0, -1}, {5, -1}, {5, 3}, {0, 3}}));
    QCOMPARE(movido.caras, r.caras);
    // An index past the last corner or below zero changes nothing and is not an error.
    QCOMPARE(Geometria::moverVertice(r, 4, {5, -1}), r);
    QCOMPARE(Geometria::moverVertice(r, -1, {5, -1}), r);
}

void Edicion::moverVerticeAMano()
{
    Recinto r = rectangulo(4, 3, 2.5);
    // In a freehand outline only the dragged corner moves.
    r.forma = FormaDelRecinto::aMano;
    QCOMPARE(Geometria::moverVertice(r, 1, {5, -1}).vertices, (Puntos{{0, 0}, {5, -1}, {4, 3}, {0, 3}}));
}

void Edicion::moverVerticeRechazado_data()
{
    QTest::addColumn<qint64>("indice");
    QTest::addColumn<Punto>("a");
    // Corner 3 is at (0, 3), so the side between them would be 0.01 m. The index is written as
    // qint64 because the value must match the column type exactly.
    QTest::newRow("lado de 1 cm") << qint64(2) << Punto{0.01, 3};
    // Drags corner 1 across the opposite edge: every edge long, area large, but a bow-tie.
    QTest::newRow("cruza los lados") << qint64(1) << Punto{2, 6};
}

void Edicion::moverVerticeRechazado()
{
    QFETCH(qint64, indice);
    QFETCH(Punto, a);
    Recinto r = rectangulo(4, 3, 2.5);
    r.forma = FormaDelRecinto::aMano;
    // The refusal returns the room as it was, so a caller can detect it only by comparing.
    QCOMPARE(Geometria::moverVertice(r, indice, a), r);
}

void Edicion::moverMuro()
{
    Recinto r = rectangulo(4, 3, 2.5);
    r.aberturas = {abertura("muro-2", 2.5, 1)};
    // Wall 0 runs along +x: its normal points to +y, into the room.
    const Recinto adentro = Geometria::moverMuro(r, 0, 1);
    QCOMPARE(adentro.vertices, (Puntos{{0, 1}, {4, 1}, {4, 3}, {0, 3}}));
    QCOMPARE(adentro.forma, r.forma);
    // Wall 1 is now 2 m long: the opening slides back inside it.
    QVERIFY(cerca(adentro.aberturas[0].aLaEsquina, 0.95));
    // Moving the wall 2.99 m would leave side walls of 1 cm, so the room comes back unchanged, as
    // it does for a wall that does not exist.
    QCOMPARE(Geometria::moverMuro(r, 0, 2.99), r);
    QCOMPARE(Geometria::moverMuro(r, 7, 1), r);
}

void Edicion::insertarVertice()
{
    Recinto r = rectangulo(4, 3, 2.5);
    // Renaming the walls shows that openings are matched by the id of the face and not by a name
    // built from the wall's position.
    for (Cara& c : r.caras)
        if (c.tipo == Cara::Tipo::muro)
            c.id = QStringLiteral("pared-") + c.id;
    r.aberturas = {abertura("pared-muro-1", 2.5, 1), abertura("pared-muro-1", 1, 0.5)};
    // The point is 0.3 m off the wall and is projected onto it, so the new corner is (2, 0).
    const auto partido = Geometria::insertarVertice(r, 0, {2, 0.3});
    QVERIFY(partido);
    QCOMPARE(partido->vertices, (Puntos{{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}}));
    // A fifth corner ends the rectangle, so from here on the corners move one by one.
    QCOMPARE(partido->forma, FormaDelRecinto::aMano);
    // The number comes from the new count of walls, not from the first free id: no face is called
    // muro-1 here any more.
    QCOMPARE(partido->caras[1].id, QStringLiteral("muro-5"));
    QCOMPARE(partido->caras[1].nombre, QStringLiteral("Muro 5"));
    QCOMPARE(partido->caras[1].material, r.caras[0].material);
    // The opening at 2.5 starts beyond the cut at 2, so it passes to the new face at 2.5 - 2 =
    // 0.5. The one at 1 ends at 1.5 and stays where it was.
    QCOMPARE(partido->aberturas[0].cara, QStringLiteral("muro-5"));
    QVERIFY(cerca(partido->aberturas[0].aLaEsquina, 0.5));
    QCOMPARE(partido->aberturas[1].cara, QStringLiteral("pared-muro-1"));
    QVERIFY(cerca(partido->aberturas[1].aLaEsquina, 1));
    QCOMPARE(Acustica::muros(*partido).size(), size_t(5));
    QVERIFY(!Geometria::insertarVertice(r, 4, {2, 0}));
}

void Edicion::insertarMasAllaDelExtremo()
{
    Recinto r = rectangulo(4, 3, 2.5);
    r.caras[5].id = QStringLiteral("muro-5");
    // The point lies 5 m past the end of the wall. It is held 0.05 m short of the corner, at 3.95,
    // so no piece of zero length appears.
    const auto partido = Geometria::insertarVertice(r, 0, {9, 0});
    QVERIFY(partido);
    QVERIFY(cerca(partido->vertices[1].x, 3.95));
    // An existing "muro-5" pushes the new face's number on.
    QCOMPARE(partido->caras[1].id, QStringLiteral("muro-6"));
}

void Edicion::quitarVertice()
{
    Recinto r = rectangulo(4, 3, 2.5);
    r.aberturas = {abertura("muro-3", 1, 0.5)};
    // Walls 1 and 2 merge into one from (4, 0) to (0, 3), 5 m long by the 3-4-5 triangle. The face
    // of the first survives and that of the second goes.
    const auto quitado = Geometria::quitarVertice(r, 2);
    QVERIFY(quitado);
    QCOMPARE(quitado->vertices, (Puntos{{0, 0}, {4, 0}, {0, 3}}));
    const auto muros = Acustica::muros(*quitado);
    QCOMPARE(muros.size(), size_t(3));
    QCOMPARE(muros[1].cara.id, QStringLiteral("muro-2"));
    QVERIFY(cerca(Acustica::largoDe(muros[1]), 5));
    QCOMPARE(quitado->aberturas[0].cara, QStringLiteral("muro-2"));
    // The opening was 1 m along muro-3. The 3 m of muro-2 now come before it, so it lands at 4
    // instead of being lost with its face.
    QVERIFY(cerca(quitado->aberturas[0].aLaEsquina, 4));
    QCOMPARE(quitado->forma, FormaDelRecinto::aMano);
}

void Edicion::quitarVerticeCero()
{
    Recinto r = sala({{0, 0}, {4, 0}, {4, 3}, {2, 4}, {0, 3}}, 2.5);
    // Removing the first corner has to wrap round: the wall before it is the last in the list, and
    // the wall after it is the first.
    const auto quitado = Geometria::quitarVertice(r, 0);
    QVERIFY(quitado);
    const auto muros = Acustica::muros(*quitado);
    QCOMPARE(muros.size(), size_t(4));
    // The last wall's face covers the new closing edge.
    QCOMPARE(muros.back().cara.id, QStringLiteral("muro-5"));
    QCOMPARE(muros.back().desde, (Punto{0, 3}));
    QCOMPARE(muros.back().hasta, (Punto{4, 0}));
}

void Edicion::quitarVerticeRechazado()
{
    // Three corners are the minimum, so a triangle cannot lose one.
    QVERIFY(!Geometria::quitarVertice(sala({{0, 0}, {4, 0}, {0, 3}}, 2.5), 1));
    QVERIFY(!Geometria::quitarVertice(rectangulo(4, 3, 2.5), 4));
    // Removing corner 2 of this outline would leave a bow-tie.
    const Recinto flecha = sala({{0, 0}, {6, 0}, {6, 5}, {0, 3}, {2, 3}}, 2.5);
    QVERIFY(Geometria::seCruza({{0, 0}, {6, 0}, {0, 3}, {2, 3}}));
    QVERIFY(!Geometria::quitarVertice(flecha, 2));
    // The same outline without corner 3 does not cross itself, so the refusal above depends on the
    // result and not on the starting shape.
    QVERIFY(Geometria::quitarVertice(flecha, 3));
}

void Edicion::ajustarAberturas_data()
{
    QTest::addColumn<double>("largo");
    QTest::addColumn<double>("ancho");
    QTest::addColumn<double>("aLaEsquina");
    QTest::addColumn<double>("anchoFinal");
    QTest::addColumn<double>("esquinaFinal");
    QTest::newRow("cabe") << 4.0 << 1.0 << 1.0 << 1.0 << 1.0;
    QTest::newRow("pegada al inicio") << 4.0 << 1.0 << 0.0 << 1.0 << 0.05;
    // An opening keeps 0.05 m from both corners: 4 - 1 - 0.05 gives 2.95 as the last start.
    QTest::newRow("salida por el final") << 4.0 << 1.0 << 3.5 << 1.0 << 2.95;
    // Sliding is not enough here, so the opening is narrowed to what the wall leaves between its
    // gaps, 1 - 2 × 0.05 = 0.9.
    QTest::newRow("ventana de 1.2 en muro de 1") << 1.0 << 1.2 << 0.5 << 0.9 << 0.05;
    // 0.3 m is the narrowest width, and with two gaps of 0.05 m it needs a wall of 0.4 m.
    QTest::newRow("mínimo de 0.3 justo") << 0.4 << 0.5 << 0.0 << 0.3 << 0.05;
    // Too short for even the narrowest width with its two gaps: left as it is.
    QTest::newRow("no cabe") << 0.3 << 0.5 << 0.0 << 0.5 << 0.0;
}

void Edicion::ajustarAberturas()
{
    QFETCH(double, largo);
    QFETCH(double, ancho);
    QFETCH(double, aLaEsquina);
    QFETCH(double, anchoFinal);
    QFETCH(double, esquinaFinal);
    Recinto r = rectangulo(largo, 3, 2.5);
    // The second opening is on no known face: it must come back untouched, whatever its size, and
    // is not counted among those that do not fit.
    r.aberturas = {abertura("muro-1", aLaEsquina, ancho), abertura("nadie", 7, 9)};
    const Recinto ajustado = Geometria::ajustarAberturas(r);
    QVERIFY(cerca(ajustado.aberturas[0].ancho, anchoFinal));
    QVERIFY(cerca(ajustado.aberturas[0].aLaEsquina, esquinaFinal));
    QCOMPARE(ajustado.aberturas[1], r.aberturas[1]);
    // An opening counts as not fitting only when narrowing cannot help, so 1.2 m on a 1 m wall is
    // not reported. Of these rows only the 0.3 m wall is.
    QCOMPARE(Geometria::aberturasQueNoCaben(r).size(), size_t(largo < 0.4 ? 1 : 0));
}

void Edicion::aberturaQueNoCabeRechazaLaEdicion()
{
    Recinto r = rectangulo(4, 3, 2.5);
    r.forma = FormaDelRecinto::aMano;
    r.aberturas = {abertura("muro-2", 1, 0.5)};
    // Wall 1 (3 m) shrinks to 0.35 m: the opening would overhang it.
    QCOMPARE(Geometria::moverVertice(r, 1, {4, 2.65}), r);
    // To 0.5 m it still fits, narrowed.
    const Recinto corto = Geometria::moverVertice(r, 1, {4, 2.5});
    QVERIFY(corto != r);
    // 0.5 m of wall less two gaps of 0.05 m leaves 0.4 m.
    QVERIFY(cerca(corto.aberturas[0].ancho, 0.4));
    QVERIFY(cerca(corto.aberturas[0].aLaEsquina, 0.05));
    // Splitting the wall right at the opening leaves it a 0.2 m piece.
    r.aberturas = {abertura("muro-2", 2.75, 0.5)};
    QVERIFY(!Geometria::insertarVertice(r, 1, {4, 2.75}));
}

void Edicion::imantar()
{
    const Recinto r = rectangulo(4, 3, 2.5);
    const auto puerta = Geometria::imantarAbertura({2, 0.2}, 0.9, r);
    QVERIFY(puerta);
    QCOMPARE(puerta->cara, QStringLiteral("muro-1"));
    // The opening is centred on the pointer: 2 - 0.9 / 2 = 1.55.
    QVERIFY(cerca(puerta->aLaEsquina, 1.55));
    QVERIFY(cerca(puerta->largoDelMuro, 4));
    const auto conPaso = Geometria::imantarAbertura({2, 0.2}, 0.9, r, 0.1);
    // With a step of 0.1 the start 1.55 is rounded to 1.6.
    QVERIFY(cerca(conPaso->aLaEsquina, 1.6));
    const auto alFinal = Geometria::imantarAbertura({3.9, 0.05}, 0.9, r, 0.1);
    // The limit is applied after the step: 3.45 is held at 4 - 0.9 - 0.05 = 3.05, although that is
    // no multiple of 0.1.
    QVERIFY(cerca(alFinal->aLaEsquina, 3.05));
    // The nearest wall is 0.95 m long, and a 0.9 m door needs 1 m with its gaps. The longer walls
    // are not tried instead.
    const Recinto angosto = rectangulo(4, 0.95, 2.5);
    QVERIFY(!Geometria::imantarAbertura({4.1, 0.5}, 0.9, angosto));
    Recinto sinMuros = r;
    sinMuros.caras.clear();
    QVERIFY(!Geometria::imantarAbertura({2, 0}, 0.9, sinMuros));
}

void Edicion::reubicar()
{
    const Recinto antes = rectangulo(4, 3, 2.5);
    Pieza p;
    p.cara = "muro-1";
    p.posicion = 3;
    p.ancho = 0.6;
    const Recinto despues = Geometria::moverVertice(antes, 1, {3, 0});  // wall 0 now 3 m
    const Pieza movida = Geometria::reubicar(p, antes, despues);
    QCOMPARE(movida.cara, QStringLiteral("muro-1"));
    // The piece is held inside the shorter wall at 3 - 0.6 = 2.4. It is not scaled with the wall,
    // which would give 2.25, and needs no gap to the corner.
    QVERIFY(cerca(movida.posicion, 2.4));
    Pieza perdida = p;
    // A piece on an unknown face has no wall to follow, so it comes back as it was.
    perdida.cara = "nadie";
    QCOMPARE(Geometria::reubicar(perdida, antes, despues), perdida);
}

void Edicion::sentidoYAngulo()
{
    const Puntos horario{{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    // Clockwise is as seen on the plan, where y grows downwards. An outline already in that order
    // keeps its first corner; the other is reversed as a list.
    QCOMPARE(Geometria::enSentidoDelReloj(horario), horario);
    const Puntos contrario{{0, 3}, {4, 3}, {4, 0}, {0, 0}};
    QCOMPARE(Geometria::enSentidoDelReloj(contrario), (Puntos{{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    QVERIFY(Geometria::enSentidoDelReloj({}).empty());
    QVERIFY(cerca(Geometria::angulo({1, 0}, {0, 0}, {0, 1}), 90));
    QVERIFY(cerca(Geometria::angulo({1, 0}, {0, 0}, {-1, 0}), 180));
    // One arm has zero length, so there is no real angle; 90 is returned instead of NaN.
    QVERIFY(cerca(Geometria::angulo({0, 0}, {0, 0}, {-1, 0}), 90));
}

void Edicion::numerosNoFinitos_data()
{
    QTest::addColumn<Punto>("p");
    QTest::newRow("infinito") << Punto{qInf(), 0};
    QTest::newRow("NaN") << Punto{2, qQNaN()};
}

// Nothing non-finite ever reaches a stored room.
void Edicion::numerosNoFinitos()
{
    QFETCH(Punto, p);
    Recinto r = rectangulo(4, 3, 2.5);
    r.forma = FormaDelRecinto::aMano;
    QVERIFY(!Geometria::esValido(Puntos{{0, 0}, p, {4, 3}, {0, 3}}, Puntos{}));
    QCOMPARE(Geometria::moverVertice(r, 1, p), r);
    // The sum is infinite or NaN in these rows, which also makes the distance non-finite.
    QCOMPARE(Geometria::moverMuro(r, 1, p.x + p.y), r);
    QVERIFY(!Geometria::insertarVertice(r, 0, p));
    QVERIFY(!Geometria::imantarAbertura(p, 0.9, r));
}

// An opening whose top passes the new ceiling comes down by its sill before it is made
// shorter; one that fits is not touched, also when the ceiling goes up.
void Edicion::conAltoBajaLasAberturas_data()
{
    QTest::addColumn<double>("alto");
    QTest::addColumn<double>("alfeizar");
    QTest::addColumn<double>("techo");
    QTest::addColumn<double>("altoEsperado");
    QTest::addColumn<double>("alfeizarEsperado");
    QTest::newRow("cabe") << 1.2 << 0.9 << 2.5 << 1.2 << 0.9;
    QTest::newRow("justo al techo") << 1.5 << 1.0 << 2.5 << 1.5 << 1.0;
    // The top would be at 0.9 + 1.5 = 2.4 under a 2.2 m ceiling. Lowering the sill to 2.2 - 1.5 =
    // 0.7 is enough, so the height stays.
    QTest::newRow("baja el alféizar") << 1.5 << 0.9 << 2.2 << 1.5 << 0.7;
    QTest::newRow("puerta más alta que el cuarto") << 2.1 << 0.0 << 2.0 << 2.0 << 0.0;
    // Even with the sill at 0 a 2.4 m window passes 2 m, so both change: the sill goes to the
    // floor and the height to 2.
    QTest::newRow("ventana más alta que el cuarto") << 2.4 << 0.5 << 2.0 << 2.0 << 0.0;
    QTest::newRow("sube el techo") << 1.5 << 0.9 << 6.0 << 1.5 << 0.9;
    QTest::newRow("a milímetros") << 1.2 << 1.7 << 2.85 << 1.2 << 1.65;
}

void Edicion::conAltoBajaLasAberturas()
{
    QFETCH(double, alto);
    QFETCH(double, alfeizar);
    QFETCH(double, techo);
    QFETCH(double, altoEsperado);
    QFETCH(double, alfeizarEsperado);
    Recinto r = rectangulo(5, 4, 3.2);
    Abertura a = abertura(QStringLiteral("muro-1"), 1, 1.2);
    a.alto = alto;
    a.alfeizar = alfeizar;
    // Must fit under the lowest ceiling in the rows, 2.0 m, because it is expected back unchanged
    // in each of them. With its sill at 0.5, that leaves up to 1.5 m for the default height.
    Abertura baja = abertura(QStringLiteral("muro-2"), 0.5);
    baja.alfeizar = 0.5;
    r.aberturas = {a, baja};
    const Recinto nuevo = Geometria::conAlto(r, techo);
    QCOMPARE(nuevo.alto, techo);
    QVERIFY2(cerca(nuevo.aberturas[0].alto, altoEsperado), qPrintable(QString::number(nuevo.aberturas[0].alto)));
    QVERIFY2(cerca(nuevo.aberturas[0].alfeizar, alfeizarEsperado), qPrintable(QString::number(nuevo.aberturas[0].alfeizar)));
    // The small margin absorbs rounding in the sum of sill and height.
    QVERIFY(nuevo.aberturas[0].alfeizar + nuevo.aberturas[0].alto <= techo + 1e-9);
    // Width, place and the other opening stay as they were.
    QCOMPARE(nuevo.aberturas[0].ancho, a.ancho);
    QCOMPARE(nuevo.aberturas[0].aLaEsquina, a.aLaEsquina);
    QCOMPARE(nuevo.aberturas[1], r.aberturas[1]);
    QCOMPARE(nuevo.vertices, r.vertices);
    QCOMPARE(nuevo.caras, r.caras);
}

void Edicion::conAltoBajaLasBocinas()
{
    Recinto r = rectangulo(5, 4, 3.2);
    Bocina baja;
    baja.z = 1.2;
    Bocina alta;
    alta.letra = Bocina::Letra::b;
    alta.z = 2.9;
    r.bocinas = {baja, alta};
    const Recinto nuevo = Geometria::conAlto(r, 2.5);
    QCOMPARE(nuevo.bocinas[0], baja);
    // A speaker above the ceiling is set exactly at ceiling height, with no gap, and its plan
    // position is kept.
    QCOMPARE(nuevo.bocinas[1].z, 2.5);
    QCOMPARE(nuevo.bocinas[1].x, alta.x);
}

// A wall piece keeps its place along the wall; only its height on it changes, and only
// when it would reach above the ceiling. Pieces not on a wall of this room stay.
void Edicion::bajoElTecho_data()
{
    QTest::addColumn<QString>("cara");
    QTest::addColumn<double>("alto");
    QTest::addColumn<std::optional<double>>("elevacion");
    QTest::addColumn<double>("altoEsperado");
    QTest::addColumn<std::optional<double>>("elevacionEsperada");
    // Typed helpers, because the value streamed into a row must have exactly the column's type,
    // std::optional<double>.
    const auto nada = std::optional<double>();
    const auto en = [](double v) { return std::optional<double>(v); };
    QTest::newRow("cabe") << "muro-1" << 1.2 << en(0.5) << 1.2 << en(0.5);
    // A piece that fits keeps its missing elevation; it is not given a number it never had.
    QTest::newRow("cabe sin elevación") << "muro-1" << 1.2 << nada << 1.2 << nada;
    // The ceiling is at 2 m in these rows, so a 1.2 m piece can start no higher than 0.8.
    QTest::newRow("baja") << "muro-1" << 1.2 << en(1.5) << 1.2 << en(0.8);
    // Without an elevation of its own, 1.8 m sits from 0.3 to 2.1 m: it comes down to 0.2.
    QTest::newRow("baja sin elevación") << "muro-1" << 1.8 << nada << 1.8 << en(0.2);
    // Taller than the wall: the height is cut to 2 m and the piece stands on the floor.
    QTest::newRow("más alta que el muro") << "muro-2" << 2.4 << en(0.0) << 2.0 << en(0.0);
    // A height of 3 m would not fit on a wall, but on the ceiling this measure does not run
    // upwards, so it is kept.
    QTest::newRow("en el techo") << "techo" << 3.0 << nada << 3.0 << nada;
    QTest::newRow("en otro recinto") << "norte" << 1.2 << en(1.5) << 1.2 << en(1.5);
}

void Edicion::bajoElTecho()
{
    QFETCH(QString, cara);
    QFETCH(double, alto);
    QFETCH(std::optional<double>, elevacion);
    QFETCH(double, altoEsperado);
    QFETCH(std::optional<double>, elevacionEsperada);
    Recinto r = rectangulo(5, 4, 2.0);
    Pieza p;
    p.cara = cara;
    p.posicion = 1.5;
    p.ancho = 0.6;
    p.alto = alto;
    p.elevacion = elevacion;
    const Pieza bajada = Geometria::bajoElTecho(p, r);
    QVERIFY2(cerca(bajada.alto, altoEsperado), qPrintable(QString::number(bajada.alto)));
    // Comparing presence first matters: QCOMPARE leaves the slot on failure, so the dereference
    // below cannot meet an empty optional.
    QCOMPARE(bajada.elevacion.has_value(), elevacionEsperada.has_value());
    if (elevacionEsperada)
        QVERIFY2(cerca(*bajada.elevacion, *elevacionEsperada), qPrintable(QString::number(*bajada.elevacion)));
    QCOMPARE(bajada.posicion, p.posicion);
    QCOMPARE(bajada.ancho, p.ancho);
    QCOMPARE(bajada.cara, p.cara);
}

void Edicion::altoAdmitido_data()
{
    QTest::addColumn<double>("alto");
    QTest::addColumn<bool>("admitido");
    // Both ends of the range, 2 and 20 m, are accepted; a centimetre beyond either is not.
    QTest::newRow("mínimo") << 2.0 << true;
    QTest::newRow("máximo") << 20.0 << true;
    QTest::newRow("habitual") << 2.85 << true;
    QTest::newRow("bajo") << 1.99 << false;
    QTest::newRow("alto") << 20.01 << false;
    QTest::newRow("cero") << 0.0 << false;
    // Comparisons with NaN are false, so a check that only rejects values below 2 or above 20
    // would let it through.
    QTest::newRow("no es número") << std::nan("") << false;
    QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << false;
}

void Edicion::altoAdmitido()
{
    QFETCH(double, alto);
    QFETCH(bool, admitido);
    QCOMPARE(Geometria::altoAdmitido(alto), admitido);
}

QTEST_APPLESS_MAIN(Edicion)
#include "tst_edicion.moc"
