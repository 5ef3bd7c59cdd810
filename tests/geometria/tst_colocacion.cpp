/*
 * Tests which speakers of a project sound and how they should stand around the listener. Some
 * slots work on a whole project made by proyectoCon; others give a bare room a listener and place
 * speakers with aAngulo, so the angle and distance are known beforehand. The ideal spot builds on
 * the room's front direction and radius, which have checks of their own. The search for a
 * subwoofer spot is compared with a plain scan of the same grid.
 */
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Bocinas/Colocacion.h"
#include "Salas.h"

#include <QTest>

#include <cmath>

using Letras = std::vector<Bocina::Letra>;
// Qt's data tables store values by metatype, so the types used with addColumn and QFETCH are
// declared here.
Q_DECLARE_METATYPE(Letras)
Q_DECLARE_METATYPE(SistemaDeBocinas)
Q_DECLARE_METATYPE(Bocina::Letra)

namespace {
using L = Bocina::Letra;

Proyecto proyectoCon(SistemaDeBocinas sistema, std::vector<Bocina> bocinas)
{
    Proyecto p;
    // With a single room in the list, recinto() below reaches this one.
    p.recintos = {rectangulo(6, 5, 2.7)};
    p.recinto().sistema = sistema;
    p.recinto().bocinas = std::move(bocinas);
    return p;
}

// A loudspeaker at `grados` and `r` metres from the listener facing the top of the plan.
Bocina aAngulo(L letra, const Punto& escucha, double grados, double r)
{
    // Angles grow clockwise from straight up, and y grows downwards in the plan, hence the minus
    // on the cosine. For a listener at (3, 3.5), 30° and 2 m give about (4, 1.77).
    const double t = grados * M_PI / 180;
    return bocina(letra, escucha.x + r * std::sin(t), escucha.y - r * std::cos(t));
}
} // namespace

// The trailing underscore keeps the class apart from the name Colocacion, whose functions the
// tests call.
class Colocacion_ : public QObject {
    Q_OBJECT
private slots:
    void queSuenan_data();
    void queSuenan();
    void segundosPorPosicion();
    void primeraBocina();
    void angulos();
    void frente();
    void sinEscucha();
    void ideal();
    void idealSeAcercaSiNoCabe();
    void desviacion_data();
    void desviacion();
    void frecuenciasDeGraves();
    void subSugeridoIgualAlBarridoDirecto();
    void subEnSalaAngosta();
    void busquedaCancelada();
    void retrasos();
};

void Colocacion_::queSuenan_data()
{
    QTest::addColumn<SistemaDeBocinas>("sistema");
    QTest::addColumn<Letras>("colocadas");
    QTest::addColumn<Letras>("suenan");
    // The result follows the system's own order, not the order of placing, and leaves out letters
    // the system lacks, here the centre.
    QTest::newRow("estéreo con centro") << SistemaDeBocinas::estereo << Letras{L::c, L::b, L::a} << Letras{L::a, L::b};
    QTest::newRow("5.1 solo sub") << SistemaDeBocinas::cincoUno << Letras{L::sub} << Letras{L::sub};
    // With no usable speaker the answer falls back to a and b, even for 7.1. The last row gets the
    // same fallback because its only speaker is outside the system. A lone sub, as above, is
    // enough to prevent it.
    QTest::newRow("ninguna") << SistemaDeBocinas::sieteUno << Letras{} << Letras{L::a, L::b};
    // The repeated ed counts once.
    QTest::newRow("5.1 en orden") << SistemaDeBocinas::cincoUno << Letras{L::ed, L::b, L::a, L::c, L::ed}
                                  << Letras{L::a, L::c, L::b, L::ed};
    QTest::newRow("fuera del sistema") << SistemaDeBocinas::estereo << Letras{L::ti} << Letras{L::a, L::b};
}

void Colocacion_::queSuenan()
{
    QFETCH(SistemaDeBocinas, sistema);
    QFETCH(Letras, colocadas);
    QFETCH(Letras, suenan);
    std::vector<Bocina> bocinas;
    for (L letra : colocadas)
        bocinas.push_back(bocina(letra, 1, 1));
    QCOMPARE(Bocinas::bocinasQueSuenan(proyectoCon(sistema, bocinas)), suenan);
}

void Colocacion_::segundosPorPosicion()
{
    const auto p = proyectoCon(SistemaDeBocinas::dosUno, {bocina(L::a, 1, 1), bocina(L::b, 2, 1), bocina(L::sub, 3, 1)});
    // Three speakers sound for 10 s each, which makes 30 s; the expected total holds 1.5 s more.
    QCOMPARE(Bocinas::segundosPorPosicion(p, 10), 31.5);
}

void Colocacion_::primeraBocina()
{
    const auto p = proyectoCon(SistemaDeBocinas::estereo, {bocina(L::a, 1, 1), bocina(L::a, 2, 1)});
    QCOMPARE(Bocinas::bocina(p, L::a)->x, 1.0);
    QVERIFY(!Bocinas::bocina(p, L::b));
}

void Colocacion_::angulos()
{
    // The first number is the ideal angle and the other two are the ends of the accepted range.
    // Negative angles lie to the left. The same letter can have other values in another system.
    QCOMPARE(Bocinas::angulo(L::ei, SistemaDeBocinas::cincoUno), (Bocinas::Angulo{-110, -120, -100}));
    QCOMPARE(Bocinas::angulo(L::ei, SistemaDeBocinas::sieteUno), (Bocinas::Angulo{-100, -110, -90}));
    QCOMPARE(Bocinas::angulo(L::ed, SistemaDeBocinas::sieteUno), (Bocinas::Angulo{100, 90, 110}));
    // The system need not include the letter: stereo has no td, yet its angle is returned.
    QCOMPARE(Bocinas::angulo(L::td, SistemaDeBocinas::estereo), (Bocinas::Angulo{142, 135, 150}));
    QVERIFY(!Bocinas::angulo(L::sub, SistemaDeBocinas::sieteUno));
}

void Colocacion_::frente()
{
    Recinto r = rectangulo(6, 5, 2.7);
    r.escucha = Punto{3, 3};
    // One side speaker alone does not turn the front: this one is up and to the left, but the
    // answer is straight up.
    r.bocinas = {bocina(L::a, 1, 1)};
    QCOMPARE(Colocacion::frente(r), (Punto{0, -1}));
    r.bocinas.push_back(bocina(L::b, 1, 3));  // midpoint (1, 2): up and to the left
    const auto f = Colocacion::frente(r);
    QVERIFY(f && cerca(f->x, -2 / std::sqrt(5.0)) && cerca(f->y, -1 / std::sqrt(5.0)));
    // This speaker is only about 7 cm from the listener, too close to give a direction, so the
    // front is straight up again.
    r.bocinas = {bocina(L::c, 3.05, 3.05)};
    QCOMPARE(Colocacion::frente(r), (Punto{0, -1}));
}

void Colocacion_::sinEscucha()
{
    Recinto r = rectangulo(6, 5, 2.7);
    r.bocinas = {bocina(L::a, 1, 1), bocina(L::b, 5, 1)};
    // The radius has a value even without a listener; the calls below return nothing.
    QCOMPARE(Colocacion::radio(r), 2.0);
    QVERIFY(!Colocacion::frente(r));
    QVERIFY(!Colocacion::ideal(L::a, r));
    QVERIFY(!Colocacion::desviacion(r.bocinas[0], r));
    QVERIFY(!Colocacion::graves({1, 1}, r));
    QVERIFY(!Colocacion::subSugerido(r));
    QVERIFY(Colocacion::retrasos(r).empty());
}

void Colocacion_::ideal()
{
    Recinto r = rectangulo(6, 5, 2.7);
    const Punto e{3, 3.5};
    r.escucha = e;
    // The speakers at -25° and 30° have their midpoint at 2.5°, so the front is turned by that
    // much. The ideal -30° for a is measured from this front, which is -27.5° on the plan. The
    // sub, about 3.9 m away, leaves the radius at 2.
    r.bocinas = {aAngulo(L::a, e, -25, 2), aAngulo(L::b, e, 30, 2), bocina(L::sub, 0.5, 0.5)};
    QVERIFY(cerca(Colocacion::radio(r), 2));
    const auto punto = Colocacion::ideal(L::a, r);
    QVERIFY(punto);
    const auto f = *Colocacion::frente(r);
    QVERIFY(cerca(Colocacion::anguloDe(*punto, e, f), -30));
    QVERIFY(cerca(std::hypot(punto->x - e.x, punto->y - e.y), 2));
    QVERIFY(!Colocacion::ideal(L::sub, r));
    // Two corners enclose no area, so no point can be inside the room.
    r.vertices.resize(2);
    QVERIFY(!Colocacion::ideal(L::a, r));
}

void Colocacion_::idealSeAcercaSiNoCabe()
{
    Recinto r = rectangulo(6, 5, 2.7);
    const Punto e{3, 1.5};  // 1.5 m from the front wall: the 2 m circle leaves the room
    r.escucha = e;
    r.bocinas = {aAngulo(L::c, e, 0, 2)};
    const auto punto = Colocacion::ideal(L::c, r);
    QVERIFY(punto);
    // The point moves towards the listener along the same direction, so x stays at 3. It must stop
    // between 0.25 and 0.3 m from the front wall.
    QVERIFY(cerca(punto->x, 3));
    QVERIFY(Acustica::distanciaAMuros(*punto, r) >= 0.25);
    QVERIFY(punto->y <= 0.3 + 1e-9);
    // A circle of 0.4 m or less gives nothing.
    r.bocinas = {aAngulo(L::c, e, 0, 0.35)};
    QVERIFY(!Colocacion::ideal(L::c, r));
}

void Colocacion_::desviacion_data()
{
    QTest::addColumn<Bocina::Letra>("letra");
    QTest::addColumn<double>("grados");
    QTest::addColumn<double>("esperada");
    // The deviation counts from the nearest end of the range, not from the ideal angle. For a that
    // end is -35°, so -40° is 5° out and -30° is none.
    QTest::newRow("a en su sitio") << L::a << -30.0 << 0.0;
    QTest::newRow("a muy abierta") << L::a << -40.0 << 5.0;
    QTest::newRow("b muy cerrada") << L::b << 20.0 << 5.0;
    QTest::newRow("td a 140") << L::td << 140.0 << 0.0;
    // −179° is 181°: 31° past the 150° end, not 314° before the 135° one.
    QTest::newRow("td a -179") << L::td << -179.0 << 31.0;
    // 170° is the same as -190°, which is 40° past the -150° end.
    QTest::newRow("ti a 170") << L::ti << 170.0 << 40.0;
    QTest::newRow("c detrás") << L::c << 180.0 << 175.0;
}

void Colocacion_::desviacion()
{
    QFETCH(Bocina::Letra, letra);
    QFETCH(double, grados);
    QFETCH(double, esperada);
    Recinto r = rectangulo(10, 10, 2.7);
    const Punto e{5, 5};
    r.escucha = e;
    r.sistema = SistemaDeBocinas::sieteUno;
    // The speaker is passed on its own and never added to the room. With none placed the front is
    // straight up, the direction aAngulo measures from.
    const Bocina b = aAngulo(letra, e, grados, 2);
    const auto d = Colocacion::desviacion(b, r);
    QVERIFY(d);
    QVERIFY2(cerca(*d, esperada, 1e-9), qPrintable(QString::number(*d)));
    QVERIFY(!Colocacion::desviacion(bocina(L::sub, 1, 1), r));
}

void Colocacion_::frecuenciasDeGraves()
{
    const auto f = Colocacion::frecuenciasDeGraves();
    // The count and both ends agree with steps of 1/24 octave: 30 × 2^(47/24) is about 116.6.
    QCOMPARE(f.size(), size_t(48));
    QCOMPARE(f.front(), 30.0);
    QVERIFY(cerca(f.back(), 116.6, 0.05));
}

// The fast search must pick what scanning the grid with `graves` picks.
void Colocacion_::subSugeridoIgualAlBarridoDirecto()
{
    // An L-shaped room, so that the bounding box of the grid holds points outside the outline and
    // walls that meet at an inner corner.
    Recinto r = sala({{0, 0}, {5.3, 0}, {5.3, 2.6}, {2.9, 2.6}, {2.9, 4.1}, {0, 4.1}}, 2.6);
    r.escucha = Punto{1.7, 2.9};
    const auto busqueda = Colocacion::buscarSub(r);
    QVERIFY(busqueda.sugerido);
    std::optional<Punto> mejor;
    double menor = qInf();
    qint64 visitados = 0;
    const auto muros = Acustica::muros(r);
    for (double y = 0.3; y <= 4.1 - 0.3; y += 0.25)
        for (double x = 0.3; x <= 5.3 - 0.3; x += 0.25) {
            const Punto p{x, y};
            if (!Acustica::adentro(p, r.vertices))
                continue;
            bool lejos = true;
            for (const auto& m : muros)
                lejos = lejos && Acustica::distanciaASegmento(p, m.desde, m.hasta) >= 0.3;
            if (!lejos)
                continue;
            ++visitados;
            // Can be dereferenced because the room has a listener; without one graves returns
            // nothing.
            const double g = *Colocacion::graves(p, r);
            // The strict comparison keeps the first of two equal points, so the scan order, x
            // inside y, is part of the expected result.
            if (g < menor) {
                menor = g;
                mejor = p;
            }
        }
    // Equal counts show that the search skips the same points as the scan, not just that it ends
    // at the same place.
    QCOMPARE(busqueda.visitados, visitados);
    QCOMPARE(busqueda.sugerido->punto, *mejor);
    QVERIFY(cerca(busqueda.sugerido->graves, menor));
    QCOMPARE(Colocacion::subSugerido(r), busqueda.sugerido);
}

void Colocacion_::subEnSalaAngosta()
{
    // Keeping 0.3 m from both long walls needs a width of 0.6 m, so no spot qualifies at 0.5 m. A
    // given point can still be evaluated.
    Recinto r = rectangulo(0.5, 3, 2.5);
    r.escucha = Punto{0.25, 1.5};
    QVERIFY(!Colocacion::subSugerido(r));
    QVERIFY(Colocacion::graves({0.25, 1}, r));
}

void Colocacion_::busquedaCancelada()
{
    Recinto r = rectangulo(6, 5, 2.7);
    r.escucha = Punto{3, 3};
    // The flag is set before the search starts, so the outcome does not depend on timing or a
    // second thread.
    std::atomic<bool> cancelar{true};
    const auto busqueda = Colocacion::buscarSub(r, &cancelar);
    QVERIFY(busqueda.cancelada);
    QVERIFY(!busqueda.sugerido);
}

void Colocacion_::retrasos()
{
    Recinto r = rectangulo(10, 10, 2.7);
    const Punto e{5, 5};
    r.escucha = e;
    r.bocinas = {aAngulo(L::a, e, -30, 3.0), aAngulo(L::b, e, 30, 2.5), aAngulo(L::c, e, 0, 2.75),
                 aAngulo(L::sub, e, 0, 0.5)};
    const auto lista = Colocacion::retrasos(r);
    // Delays are relative to the farthest speaker, a at 3 m. Only b is listed: it is 0.5 m nearer,
    // which at 343 m/s is about 1.46 ms. The centre, 0.25 m nearer, is left out, and so is the
    // sub.
    QCOMPARE(lista.size(), size_t(1));
    QCOMPARE(lista[0].first, L::b);
    QVERIFY(cerca(lista[0].second, 0.5 / 343 * 1000));
}

QTEST_APPLESS_MAIN(Colocacion_)
#include "tst_colocacion.moc"
