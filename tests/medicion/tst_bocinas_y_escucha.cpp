/*
 * Tests the functions that edit a room's speakers, its listening point and the material of its
 * faces. Each test builds a room with sala, hands it to one edit function and inspects the
 * optional that comes back: an edited copy of the room with a title and a detail, or nothing when
 * the edit is refused or changes nothing. The room passed in keeps its state, so a test that needs
 * several edits in a row feeds the returned room into the next call.
 */
#include "Negocio/Medicion/BocinasYEscucha.h"

#include <QTest>

using namespace Medicion;
using L = Bocina::Letra;

namespace {

// A room of 6 by 5 m whose only face is the floor. The materials test relies on both facts: the
// floor starts with a camara(50) mounting that must survive, and no other face can be found.
Recinto sala(SistemaDeBocinas sistema)
{
    Recinto r;
    r.vertices = {{0, 0}, {6, 0}, {6, 5}, {0, 5}};
    r.alto = 2.7;
    r.sistema = sistema;
    Cara piso;
    piso.id = QStringLiteral("piso");
    piso.nombre = QStringLiteral("Piso");
    piso.tipo = Cara::Tipo::piso;
    piso.material = QStringLiteral("duela");
    piso.montaje = Montaje::camara(50);
    r.caras = {piso};
    return r;
}

// Range, output and cutoff stay at their defaults; a test that depends on one of them sets it
// itself.
Bocina bocina(L letra, double x, double y)
{
    Bocina b;
    b.letra = letra;
    b.x = x;
    b.y = y;
    return b;
}

// Keeps the stored order, so comparing the result checks which speakers there are and also how
// they are sorted.
std::vector<L> letras(const Recinto& r)
{
    std::vector<L> v;
    for (const Bocina& b : r.bocinas)
        v.push_back(b.letra);
    return v;
}

} // namespace

class PruebaBocinasYEscucha : public QObject {
    Q_OBJECT
private slots:
    // Growing from 2.0 to 5.1 places no speakers, so the title carries no count. Shrinking drops
    // the roles the new system lacks: 5.1 to 2.1 loses only c (4 to 3, singular in the title), and
    // 7.1 to 2.0 goes from 8 to 2, hence the plural with 6.
    void sistemas_data()
    {
        QTest::addColumn<SistemaDeBocinas>("de");
        QTest::addColumn<std::vector<L>>("tiene");
        QTest::addColumn<SistemaDeBocinas>("a");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<std::vector<L>>("quedan");
        QTest::newRow("2.0 → 5.1") << SistemaDeBocinas::estereo << std::vector<L>{L::a, L::b} << SistemaDeBocinas::cincoUno
                                  << "Pasó a 5.1" << std::vector<L>{L::a, L::b};
        QTest::newRow("5.1 → 2.1") << SistemaDeBocinas::cincoUno << std::vector<L>{L::a, L::c, L::b, L::sub}
                                  << SistemaDeBocinas::dosUno << "Pasó a 2.1 · quitó 1 bocina"
                                  << std::vector<L>{L::a, L::b, L::sub};
        QTest::newRow("7.1 → 2.0") << SistemaDeBocinas::sieteUno
                                  << std::vector<L>{L::a, L::c, L::b, L::ei, L::ed, L::ti, L::td, L::sub}
                                  << SistemaDeBocinas::estereo << "Pasó a 2.0 · quitó 6 bocinas" << std::vector<L>{L::a, L::b};
    }
    void sistemas()
    {
        QFETCH(SistemaDeBocinas, de);
        QFETCH(std::vector<L>, tiene);
        QFETCH(SistemaDeBocinas, a);
        QFETCH(QString, titulo);
        QFETCH(std::vector<L>, quedan);
        Recinto r = sala(de);
        // All speakers share one point because only their letters matter here.
        for (L l : tiene)
            r.bocinas.push_back(bocina(l, 1, 1));
        const std::optional<EdicionDeRecinto> e = cambiarSistema(r, a);
        QVERIFY(e);
        QCOMPARE(e->titulo, titulo);
        QCOMPARE(e->detalle, QStringLiteral("bocinas"));
        QCOMPARE(letras(e->recinto), quedan);
        QCOMPARE(e->recinto.sistema, a);
        // The edit went into a copy, so r still has the system it began with, and asking for that
        // same system is no change.
        QVERIFY(!cambiarSistema(r, de));
    }

    void clicsSucesivosEn51()
    {
        Recinto r = sala(SistemaDeBocinas::cincoUno);
        const std::vector<L> orden{L::a, L::c, L::b, L::ei, L::ed, L::sub};
        for (std::size_t i = 0; i < orden.size(); ++i) {
            // No role and no range are given, so the function takes the next missing role and its
            // default range. The clicks run from x = 1.0 to 3.5, all inside the 6 m width.
            const std::optional<BocinaPuesta> p = ponerBocina(r, Punto{1.0 + double(i) * 0.5, 1}, std::nullopt, std::nullopt, true);
            QVERIFY(p);
            QCOMPARE(p->nueva, std::optional<L>(orden[i]));
            // Without carrying the result over, each click would see an empty room and place L::a
            // again.
            r = p->edicion.recinto;
        }
        QCOMPARE(letras(r), orden);
        // Index 3 is ei and index 5 the subwoofer. Their outputs are 5 and 4, so the output number
        // belongs to the role and must not be derived from the position in the list.
        QCOMPARE(r.bocinas[3].rango, Bocina::Rango::satelite);
        QCOMPARE(r.bocinas[3].salida, QStringLiteral("Salida 5"));
        QCOMPARE(r.bocinas[3].z, 1.2);
        QCOMPARE(r.bocinas[5].salida, QStringLiteral("Salida 4"));
        QCOMPARE(r.bocinas[5].rango, Bocina::Rango::sub);
        QVERIFY(papelesQueFaltan(r).empty());
    }

    void papelElegidoYOrden()
    {
        Recinto r = sala(SistemaDeBocinas::cincoUno);
        r.bocinas = {bocina(L::a, 1, 1)};
        // A requested role is honoured while it is still free.
        QCOMPARE(papelQueSigue(r, L::sub), std::optional<L>(L::sub));
        QCOMPARE(papelQueSigue(r, L::a), std::optional<L>(L::c));  // already placed: first missing
        // The explicit range wins over the role's default; a subwoofer placed without one gets
        // Rango::sub, as the successive clicks show.
        const std::optional<BocinaPuesta> p = ponerBocina(r, Punto{3, 3}, L::sub, Bocina::Rango::amplio, true);
        QVERIFY(p);
        QCOMPARE(p->edicion.recinto.bocinas.back().letra, L::sub);
        QCOMPARE(p->edicion.recinto.bocinas.back().rango, Bocina::Rango::amplio);
        QCOMPARE(p->edicion.titulo, QStringLiteral("Puso la bocina Sub"));
        // A later centre sorts before the subwoofer.
        const std::optional<BocinaPuesta> c = ponerBocina(p->edicion.recinto, Punto{2, 2}, std::nullopt, std::nullopt, true);
        QCOMPARE(letras(c->edicion.recinto), (std::vector<L>{L::a, L::c, L::sub}));
    }

    void conTodoPuestoMueveLaMasCercana()
    {
        // Stereo has two roles and both are taken, so a click can only move a speaker. The point
        // (2, 1) lies exactly 1 m from each, which forces the tie.
        Recinto r = sala(SistemaDeBocinas::estereo);
        r.bocinas = {bocina(L::a, 1, 1), bocina(L::b, 3, 1)};
        const std::optional<BocinaPuesta> p = ponerBocina(r, Punto{2, 1}, std::nullopt, std::nullopt, false);
        QVERIFY(p && !p->nueva);
        QCOMPARE(p->edicion.recinto.bocinas[0].x, 2.0);  // a tie: the earlier one moves
        QCOMPARE(p->edicion.recinto.bocinas[1].x, 3.0);
        QCOMPARE(p->edicion.titulo, QStringLiteral("Movió la bocina Izq"));
    }

    void clicFueraOEnLaRejilla()
    {
        const Recinto r = sala(SistemaDeBocinas::estereo);
        // The floor spans x from 0 to 6, so 7 and -1 both fall outside.
        QVERIFY(!ponerBocina(r, Punto{7, 1}, std::nullopt, std::nullopt, true));
        QVERIFY(!ponerEscucha(r, Punto{-1, 1}, true));
        // NaN makes every ordered comparison false, so a check that only looks for values beyond
        // the limits would let it through.
        QVERIFY(!ponerEscucha(r, Punto{qQNaN(), 1}, true));
        const std::optional<BocinaPuesta> p = ponerBocina(r, Punto{1.234, 2.25}, std::nullopt, std::nullopt, true);
        // The 0.1 m grid rounds to the nearest step, halves up: 1.234 is 12.34 steps and becomes
        // 12, 2.25 is 22.5 steps and becomes 23. The expected values are written as products
        // because 12 * 0.1 and the literal 1.2 differ in their last bit.
        QCOMPARE(p->edicion.recinto.bocinas[0].x, 12 * 0.1);
        QCOMPARE(p->edicion.recinto.bocinas[0].y, 23 * 0.1);
        QCOMPARE(p->edicion.detalle, QStringLiteral("1.20, 2.30 m"));
        const std::optional<EdicionDeRecinto> e = ponerEscucha(r, Punto{1.234, 2.25}, true);
        QCOMPARE(e->recinto.escucha, std::optional<Punto>(Punto{12 * 0.1, 23 * 0.1}));
        QCOMPARE(e->titulo, QStringLiteral("Movió la escucha"));
    }

    void corteYRango()
    {
        Recinto r = sala(SistemaDeBocinas::dosUno);
        r.bocinas = {bocina(L::sub, 1, 1)};
        // Pairs of requested and stored cutoff: values are held between 30 and 250 Hz, and 80
        // passes untouched.
        for (auto [pedido, queda] : {std::pair{20.0, 30.0}, {300.0, 250.0}, {80.0, 80.0}}) {
            // A plain copy for the lambda to capture; C++17 does not allow capturing a structured
            // binding.
            const double hz = pedido;
            const auto e = cambiarBocina(r, L::sub, QStringLiteral("corte"), [&](Bocina& b) { ponerCorte(b, hz); });
            QCOMPARE(e->recinto.bocinas[0].corte, std::optional<double>(queda));
            QCOMPARE(e->detalle, QStringLiteral("bocinas"));
        }
        // A speaker turned into a subwoofer by range must lose its cutoff, so one is set first to
        // see it cleared.
        r.bocinas[0].corte = 80;
        const auto rango = cambiarRango(r, L::sub, Bocina::Rango::sub);
        QVERIFY(rango);
        QVERIFY(!rango->recinto.bocinas[0].corte);
        QCOMPARE(rango->titulo, QStringLiteral("La bocina Sub es subwoofer"));
        // With the cutoff gone and the range already sub, the same request yields an identical
        // room and so no edit.
        r.bocinas[0].corte.reset();
        r.bocinas[0].rango = Bocina::Rango::sub;
        QVERIFY(!cambiarRango(r, L::sub, Bocina::Rango::sub));  // nothing changes
        QVERIFY(!cambiarRango(r, L::a, Bocina::Rango::sub));    // not placed
    }

    void quitar()
    {
        Recinto r = sala(SistemaDeBocinas::estereo);
        r.bocinas = {bocina(L::a, 1, 1), bocina(L::b, 3, 1)};
        const auto e = quitarBocina(r, L::a);
        QCOMPARE(letras(e->recinto), std::vector<L>{L::b});
        QCOMPARE(e->titulo, QStringLiteral("Quitó la bocina Izq"));
        QVERIFY(!quitarBocina(r, L::sub));
    }

    void lugarIdealSinEscucha()
    {
        const Recinto r = sala(SistemaDeBocinas::dosUno);
        // sala sets no listening point, and without one neither a main speaker nor the subwoofer
        // has an ideal place.
        QVERIFY(!lugarIdeal(r, L::a));
        QVERIFY(!lugarIdeal(r, L::sub));
    }

    void materiales()
    {
        const Recinto r = sala(SistemaDeBocinas::estereo);
        // With no Material supplied, the identifier is stored as given and doubles as the name in
        // the title, while the face keeps its old mounting.
        const auto desconocido = asignarMaterial(r, QStringLiteral("piso"), QStringLiteral("raro"), std::nullopt);
        QCOMPARE(desconocido->recinto.caras[0].material, QStringLiteral("raro"));
        QCOMPARE(desconocido->recinto.caras[0].montaje, Montaje::camara(50));
        QCOMPARE(desconocido->titulo, QStringLiteral("raro en el piso"));
        QCOMPARE(desconocido->detalle, QStringLiteral("material"));
        Material alfombra;
        alfombra.nombre = QStringLiteral("Alfombra sobre firme");
        alfombra.montaje = Montaje::directo();
        // A supplied Material brings its own mounting, which replaces camara(50), and its name
        // goes in the title instead of the identifier.
        const auto conocido = asignarMaterial(r, QStringLiteral("piso"), QStringLiteral("alfombra"), alfombra);
        QCOMPARE(conocido->recinto.caras[0].montaje, Montaje::directo());
        QCOMPARE(conocido->titulo, QStringLiteral("Alfombra sobre firme en el piso"));
        QVERIFY(!asignarMaterial(r, QStringLiteral("techo"), QStringLiteral("x"), std::nullopt));
    }
};

QTEST_GUILESS_MAIN(PruebaBocinasYEscucha)
#include "tst_bocinas_y_escucha.moc"
