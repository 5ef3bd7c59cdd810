/*
 * Checks how takes are filed into measurement sets and what the project then says should be
 * measured next. anotar is the way in: it puts a take into the open set, or starts a new set when
 * none is open, and adds an event to the history. cerrarBarrido and marcarInstalado end the open
 * set, after which the plan begins again from its first position. The queries derive their answers
 * from the stored sets, so the order of anotar and closing calls in each test decides the result.
 */
#include "Negocio/Medicion/Barridos.h"

#include <QTest>

using namespace Medicion;
using L = Bocina::Letra;

namespace {

// Marks the first validas of eight bands as valid. The count must not pass 8, as the index is not
// checked. Zero stands for a rejected take, which several queries treat differently from a missing
// one.
Toma toma(qint64 posicion, L letra, int validas)
{
    Toma t;
    t.posicion = posicion;
    t.bocina = letra;
    t.valida = std::vector<bool>(8, false);
    for (int i = 0; i < validas; ++i)
        t.valida[std::size_t(i)] = true;
    return t;
}

// Positions lie in a row at x = n, y = 2, and there are two loudspeakers, so a position is
// complete only with a take from both A and B.
Proyecto conPlan(int posiciones)
{
    Proyecto p;
    for (int n = 1; n <= posiciones; ++n) {
        Posicion pos;
        pos.numero = n;
        pos.x = n;
        pos.y = 2;
        p.plan.posiciones.push_back(pos);
    }
    Bocina a;
    a.letra = L::a;
    a.x = 0.5;
    a.y = 0.4;
    // B starts as a copy of A, so it keeps y = 0.4 and differs in letter and x.
    Bocina b = a;
    b.letra = L::b;
    b.x = 3.5;
    p.recinto().bocinas = {a, b};
    return p;
}

} // namespace

class PruebaBarridos : public QObject {
    Q_OBJECT
private slots:
    void primeraTomaAbreUnBarrido_data()
    {
        QTest::addColumn<int>("validas");
        QTest::addColumn<QString>("detalle");
        QTest::newRow("all bands") << 8 << "válida";
        // The band count is added only when some band is missing. Even with none valid, the
        // wording still begins with "válida".
        QTest::newRow("five bands") << 5 << "válida · 5 de 8 bandas";
        QTest::newRow("none") << 0 << "válida · 0 de 8 bandas";
    }
    void primeraTomaAbreUnBarrido()
    {
        QFETCH(int, validas);
        QFETCH(QString, detalle);
        Proyecto p = conPlan(3);
        const EventoDelHistorial e = anotar(p, toma(1, L::a, validas));
        QCOMPARE(p.barridos.size(), std::size_t(1));
        QVERIFY(p.barridos[0].vigente);  // the newest set is the current one at once
        QVERIFY(!p.barridos[0].cerrado);
        // Compared by address: the function must point at the set stored in the project, not at a
        // copy.
        QCOMPARE(barridoEnCurso(p), &p.barridos[0]);
        QCOMPARE(e.tipo, EventoDelHistorial::Tipo::toma);
        QCOMPARE(e.titulo, QStringLiteral("Toma 1 · posición 1 · bocina Izq"));
        QCOMPARE(e.detalle, detalle);
        QVERIFY(!e.instantanea && !e.recinto && !e.deshecho);
        QCOMPARE(p.historial.back(), e);
        // Where the microphone and the loudspeaker stood.
        QCOMPARE(p.barridos[0].tomas[0].lugar, std::optional<Punto>(Punto{1, 2}));
        QCOMPARE(p.barridos[0].tomas[0].bocinaEn, std::optional<Punto>(Punto{0.5, 0.4}));
    }

    void repetirReemplaza()
    {
        Proyecto p = conPlan(3);
        anotar(p, toma(1, L::a, 8));
        anotar(p, toma(2, L::a, 3));
        const Toma nueva = toma(2, L::a, 8);
        // Position and loudspeaker together identify a take within the open set. The earlier one
        // with three bands goes, the new one ends up last, and the title still says 2 rather than
        // 3.
        const EventoDelHistorial e = anotar(p, nueva);
        QCOMPARE(p.barridos.back().tomas.size(), std::size_t(2));
        QCOMPARE(p.barridos.back().tomas.back().id, nueva.id);
        QCOMPARE(e.titulo, QStringLiteral("Toma 2 · posición 2 · bocina Izq"));
    }

    void posicionYBocinaQueYaNoEstan()
    {
        Proyecto p = conPlan(1);
        // Neither position 7 nor the SUB exists in this project. The take is kept all the same,
        // with its place and its loudspeaker's place left empty.
        anotar(p, toma(7, L::sub, 8));
        QVERIFY(!p.barridos[0].tomas[0].lugar);
        QVERIFY(!p.barridos[0].tomas[0].bocinaEn);
    }

    void cerrarYDespuesAbreOtro()
    {
        Proyecto p = conPlan(2);
        // Closing with no open set reports false and must not create an empty one as a side
        // effect.
        QVERIFY(!cerrarBarrido(p));  // nothing to close
        QVERIFY(p.barridos.empty());
        anotar(p, toma(1, L::a, 8));
        QVERIFY(cerrarBarrido(p));
        // Current and closed are separate flags: the set just closed is still the one in force.
        QVERIFY(p.barridos[0].vigente && p.barridos[0].cerrado);
        QCOMPARE(barridoEnCurso(p), nullptr);
        // Same position and loudspeaker as before, but a closed set takes no replacement, so the
        // first take survives and a second set opens.
        anotar(p, toma(1, L::a, 8));
        QCOMPARE(p.barridos.size(), std::size_t(2));
        QCOMPARE(p.barridos[0].tomas.size(), std::size_t(1));
        QCOMPARE(barridoEnCurso(p), &p.barridos[1]);
    }

    void dejarVigenteNoReabreUnBarridoCerrado()
    {
        Proyecto p = conPlan(2);
        anotar(p, toma(1, L::a, 8));
        cerrarBarrido(p);
        anotar(p, toma(1, L::a, 8));
        cerrarBarrido(p);
        // Choosing the first set takes the current mark from the second, and neither one's closed
        // flag changes.
        dejarVigente(p, p.barridos[0].id);
        QVERIFY(p.barridos[0].vigente);
        QVERIFY(!p.barridos[1].vigente);
        // The last set is not current but stays closed: the next take opens a third one.
        QCOMPARE(barridoEnCurso(p), nullptr);
        anotar(p, toma(2, L::b, 8));
        QCOMPARE(p.barridos.size(), std::size_t(3));
        QCOMPARE(p.barridos[1].tomas.size(), std::size_t(1));
        // A set stored before the closed flag existed reads it from `vigente`.
        Barrido viejo = Barrido::deJson([&] {
            // This set is closed but not current. With the key removed, the flag falls back to the
            // value of vigente, false here, so the set reads back as open.
            QJsonObject o = Barrido::aJson(p.barridos[1]);
            o.remove(QStringLiteral("cerrado"));
            return o;
        }());
        QVERIFY(!viejo.cerrado);
    }

    void dejarVigenteDesconocidoNoDejaNinguno()
    {
        Proyecto p = conPlan(1);
        anotar(p, toma(1, L::a, 8));
        cerrarBarrido(p);
        // An id that matches no set clears the mark everywhere instead of leaving the old choice
        // in place.
        dejarVigente(p, QUuid::createUuid());
        QVERIFY(!p.barridos[0].vigente);
        QVERIFY(p.barridos[0].cerrado);
    }

    void cerrarEnUnProyectoInstalado()
    {
        Proyecto p = conPlan(1);
        // Only the flag is set, with no installation date. Each pass opens a set that takes the
        // current mark from the previous one, so after three passes only the last keeps it.
        p.instalado = true;
        for (int i = 0; i < 3; ++i) {
            anotar(p, toma(1, L::a, 8));
            cerrarBarrido(p);
        }
        QCOMPARE(p.barridos.size(), std::size_t(3));
        QVERIFY(!p.barridos[0].vigente && !p.barridos[1].vigente && p.barridos[2].vigente);
        QVERIFY(p.barridos[0].cerrado && p.barridos[1].cerrado);
    }

    // An incomplete run before the works: installing ends it, and the next take starts a
    // set dated after the installation, even within the same second.
    void instalarCierraElBarridoEnCurso()
    {
        Proyecto p = conPlan(3);
        // The same instant is used for the takes, the installation and the take after it, to force
        // a tie that the code must break.
        const QDateTime antes = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        anotar(p, toma(1, L::a, 8), antes);
        anotar(p, toma(1, L::b, 8), antes);
        // Position 1 has both loudspeakers by now, so the run has moved on to 2.
        QCOMPARE(Medicion::siguientePosicion(p), std::optional<qint64>(2));
        marcarInstalado(p, antes);
        QVERIFY(p.instalado);
        // Strictly later, although both were given the same instant: the installation date is
        // pushed past the set's, and further down the new set's date is pushed past the
        // installation's.
        QVERIFY(*p.fechaDeInstalacion > p.barridos[0].fecha);
        QVERIFY(p.barridos[0].cerrado);
        QCOMPARE(barridoEnCurso(p), nullptr);
        QCOMPARE(Medicion::siguientePosicion(p), std::optional<qint64>(1));  // the plan from the start
        // Repeats position 1 with A, yet must not replace the take from before the works.
        anotar(p, toma(1, L::a, 8), antes);
        QCOMPARE(p.barridos.size(), std::size_t(2));
        QCOMPARE(p.barridos[0].tomas.size(), std::size_t(2));
        QCOMPARE(p.barridos[1].tomas.size(), std::size_t(1));
        QVERIFY(p.barridos[1].fecha > *p.fechaDeInstalacion);

        // A file kept from before, with the set still open though the works came after it.
        Proyecto viejo = conPlan(3);
        anotar(viejo, toma(1, L::a, 8), antes);
        // The fields are written by hand instead of through marcarInstalado, so nothing closes the
        // set. It must be ruled out by its date alone, a day earlier than the installation.
        viejo.instalado = true;
        viejo.fechaDeInstalacion = antes.addDays(1);
        QCOMPARE(barridoEnCurso(viejo), nullptr);
        anotar(viejo, toma(1, L::a, 8), antes.addDays(2));
        QCOMPARE(viejo.barridos.size(), std::size_t(2));
        QCOMPARE(viejo.barridos[0].tomas.size(), std::size_t(1));
    }

    void siguientePosicion_data()
    {
        QTest::addColumn<std::vector<Toma>>("tomas");
        QTest::addColumn<std::optional<qint64>>("siguiente");
        QTest::newRow("nothing measured") << std::vector<Toma>{} << std::optional<qint64>(1);
        QTest::newRow("1A 1B 2A") << std::vector<Toma>{toma(1, L::a, 8), toma(1, L::b, 8), toma(2, L::a, 8)}
                                  << std::optional<qint64>(2);
        // A take without a valid band does not count as done, so 2 is still next though both
        // loudspeakers were tried.
        QTest::newRow("2B without a valid band")
            << std::vector<Toma>{toma(1, L::a, 8), toma(1, L::b, 8), toma(2, L::a, 8), toma(2, L::b, 0)}
            << std::optional<qint64>(2);
        // One valid band is enough: 1A has a single one and 2B has two, and no position is left.
        QTest::newRow("all done")
            << std::vector<Toma>{toma(1, L::a, 1), toma(1, L::b, 8), toma(2, L::a, 8), toma(2, L::b, 2),
                                 toma(3, L::a, 8), toma(3, L::b, 8)}
            << std::optional<qint64>();
    }
    void siguientePosicion()
    {
        QFETCH(std::vector<Toma>, tomas);
        QFETCH(std::optional<qint64>, siguiente);
        Proyecto p = conPlan(3);
        for (const Toma& t : tomas)
            anotar(p, t);
        // The namespace is spelled out because, inside the class, the test method of the same name
        // hides the function.
        QCOMPARE(Medicion::siguientePosicion(p), siguiente);
    }

    // After the takes at a position the run goes on past it, wrapping round: a position
    // whose takes were all rejected comes back only when the others are done.
    void siguienteTras_data()
    {
        // The column siguiente is the answer of siguienteTras for the position in tras; porMedir
        // is the answer of the function of that name, which is given no position.
        QTest::addColumn<std::vector<Toma>>("tomas");
        QTest::addColumn<qint64>("tras");
        QTest::addColumn<std::optional<qint64>>("siguiente");
        QTest::addColumn<std::optional<qint64>>("porMedir");
        using O = std::optional<qint64>;
        QTest::newRow("nothing measured") << std::vector<Toma>{} << qint64(1) << O(2) << O(1);
        // Both takes at 1 were rejected, and both functions pass on to 2 instead of insisting on
        // 1.
        QTest::newRow("1 rejected") << std::vector<Toma>{toma(1, L::a, 0), toma(1, L::b, 0)} << qint64(1) << O(2) << O(2);
        // From 3 the search wraps round to 1, the only position still lacking a good take, as its
        // A was rejected.
        QTest::newRow("1 rejected, 2 and 3 done")
            << std::vector<Toma>{toma(1, L::a, 0), toma(1, L::b, 8), toma(2, L::a, 8), toma(2, L::b, 8), toma(3, L::a, 8),
                                 toma(3, L::b, 8)}
            << qint64(3) << O(1) << O(1);
        // The starting position is a candidate too, but the last one: with 2 and 3 done, the
        // search from 1 returns to 1.
        QTest::newRow("only the rejected one left")
            << std::vector<Toma>{toma(2, L::a, 8), toma(2, L::b, 8), toma(3, L::a, 8), toma(3, L::b, 8), toma(1, L::a, 0),
                                 toma(1, L::b, 8)}
            << qint64(1) << O(1) << O(1);
        // Here the two part ways: B was never tried at 1, so porMedir stays there while
        // siguienteTras goes on to 2.
        QTest::newRow("a run stopped half-way stays at its position")
            << std::vector<Toma>{toma(1, L::a, 8)} << qint64(1) << O(2) << O(1);
        QTest::newRow("all done")
            << std::vector<Toma>{toma(1, L::a, 8), toma(1, L::b, 8), toma(2, L::a, 8), toma(2, L::b, 8), toma(3, L::a, 8),
                                 toma(3, L::b, 8)}
            << qint64(2) << O() << O();
        // With no place in the plan to start from, the answer is the first unfinished position, 2.
        QTest::newRow("not in the plan") << std::vector<Toma>{toma(1, L::a, 8), toma(1, L::b, 8)} << qint64(9) << O(2) << O(2);
    }
    void siguienteTras()
    {
        QFETCH(std::vector<Toma>, tomas);
        QFETCH(qint64, tras);
        QFETCH(std::optional<qint64>, siguiente);
        QFETCH(std::optional<qint64>, porMedir);
        Proyecto p = conPlan(3);
        for (const Toma& t : tomas)
            anotar(p, t);
        QCOMPARE(Medicion::siguienteTras(p, tras), siguiente);
        QCOMPARE(Medicion::porMedir(p), porMedir);
    }

    // A noise measured for this run is measured once: the same day, while no run closed
    // after it.
    void ruidoVigente_data()
    {
        QTest::addColumn<QDateTime>("medido");
        QTest::addColumn<int>("barrido");  // 0: none, 1: open, 2: closed after the noise, 3: closed before it
        QTest::addColumn<bool>("vigente");
        // Local time, because "the same day" is a calendar day. At 15:00 the offsets of up to 50
        // minutes stay within it, so only the "yesterday" row changes the date. ruidoVigente
        // repeats this moment and must keep the same value.
        const QDateTime ahora(QDate(2026, 5, 4), QTime(15, 0), Qt::LocalTime);
        QTest::newRow("minutes ago") << ahora.addSecs(-600) << 0 << true;
        QTest::newRow("during an open run") << ahora.addSecs(-3000) << 1 << true;
        QTest::newRow("yesterday") << ahora.addDays(-1) << 0 << false;
        // The noise is from 14:10 and the run from 14:30. The same times pass in the row for an
        // open run, so it is the closing that makes the noise stale.
        QTest::newRow("before a run that closed") << ahora.addSecs(-3000) << 2 << false;
        QTest::newRow("after a run that closed") << ahora.addSecs(-600) << 3 << true;
        // A time later than now is refused even though it falls on the same day.
        QTest::newRow("in the future") << ahora.addSecs(600) << 0 << false;
    }
    void ruidoVigente()
    {
        QFETCH(QDateTime, medido);
        QFETCH(int, barrido);
        QFETCH(bool, vigente);
        const QDateTime ahora(QDate(2026, 5, 4), QTime(15, 0), Qt::LocalTime);
        Proyecto p = conPlan(1);
        QVERIFY(!Medicion::ruidoVigente(p, ahora));
        RuidoDeFondo r;
        r.fecha = medido;
        p.ruidos = {r};
        if (barrido > 0) {
            // The run is dated 14:40 in case 3, ten minutes after which the noise was taken, and
            // 14:30 in the other cases.
            anotar(p, toma(1, L::a, 8), barrido == 3 ? ahora.addSecs(-1200) : ahora.addSecs(-1800));
            if (barrido >= 2)
                cerrarBarrido(p);
        }
        QCOMPARE(Medicion::ruidoVigente(p, ahora), vigente);
    }

    void siguienteIgnoraUnBarridoCerrado()
    {
        Proyecto p = conPlan(1);
        anotar(p, toma(1, L::a, 8));
        anotar(p, toma(1, L::b, 8));
        QCOMPARE(Medicion::siguientePosicion(p), std::optional<qint64>());
        cerrarBarrido(p);
        // Once the complete set is closed it no longer counts, and the plan starts over at 1
        // instead of giving no position.
        QCOMPARE(Medicion::siguientePosicion(p), std::optional<qint64>(1));
    }

    void medidaYAnterior()
    {
        Proyecto p = conPlan(2);
        QVERIFY(!medida(p, 1));
        QCOMPARE(posicionAnterior(p), std::optional<qint64>());
        anotar(p, toma(1, L::a, 0));
        // One loudspeaker is not enough for a position to count as measured. Validity does not
        // matter here, unlike in siguientePosicion, which asks for a valid band.
        QVERIFY(!medida(p, 1));
        anotar(p, toma(1, L::b, 0));  // measured though no band is valid
        QVERIFY(medida(p, 1));
        anotar(p, toma(2, L::a, 8));
        // Follows the latest take, although position 2 still lacks loudspeaker B.
        QCOMPARE(posicionAnterior(p), std::optional<qint64>(2));
        cerrarBarrido(p);  // read-outs use the closed set when none is open
        QVERIFY(medida(p, 1));
        // A single take suffices here, where medida wants one from each loudspeaker.
        QVERIFY(tieneTomas(p, 2));
        QVERIFY(!tieneTomas(p, 3));
    }
};

QTEST_GUILESS_MAIN(PruebaBarridos)
#include "tst_barridos.moc"
