// The allowed zone of the measurement plan, merged into rectangles: exactly the cells whose
// centre breaks no rule, no cell twice, and far fewer rectangles than cells.

#include "Sala.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Pantallas/Plano/ZonaPermitida.h"

#include <QtTest>

// Checks the merged rectangles of the allowed zone against a plain walk over the room's cells. For
// a room and a set of rules, the walk asks Acustica::faltas about a cell's centre and counts the
// rectangles that hold it: one for a permitted centre, none for the others. A second test changes
// the room and then the rules between calls to the kept zone and compares it with a fresh
// computation. The two metatypes let rooms and rules travel as data columns.
Q_DECLARE_METATYPE(Recinto)
Q_DECLARE_METATYPE(Acustica::ReglasDePosicion)

namespace {

// The centres of the room's 10 cm cells, walked as the plan always walked them.
template <class Hacer>
void cadaCelda(const Recinto& r, Hacer hacer)
{
    // The bounds grow from the first vertex, so the room must have at least one.
    double minX = r.vertices[0].x, maxX = minX, minY = r.vertices[0].y, maxY = minY;
    for (const Punto& v : r.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Starts half a cell in, so the points are centres. The walk covers the bounding box, not the
    // outline: enL() spans 7 by 6 m, giving 70 by 60 centres, including those in the notch it
    // leaves out.
    for (double x = minX + 0.05; x < maxX; x += 0.1)
        for (double y = minY + 0.05; y < maxY; y += 0.1)
            hacer(Punto{x, y});
}

Recinto enL()
{
    Recinto r = Sala::recinto();
    r.vertices = {{0, 0}, {7, 0}, {7, 3}, {3, 3}, {3, 6}, {0, 6}};
    // The list on the right copies the first loudspeaker before the assignment replaces the old
    // ones.
    r.bocinas = {r.bocinas.front()};
    return r;
}

} // namespace

class ZonaPermitidaTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lasCeldasSinFalta_data()
    {
        QTest::addColumn<Recinto>("recinto");
        QTest::addColumn<Acustica::ReglasDePosicion>("reglas");
        QTest::newRow("sala") << Sala::recinto() << Acustica::ReglasDePosicion{};
        QTest::newRow("en L, reglas cortas") << enL() << Acustica::ReglasDePosicion{0.5, 1, 0.6, 0.1};
        QTest::newRow("oficina") << EjemplosPro::oficina().recinto() << Acustica::ReglasDePosicion{};
        QTest::newRow("nada cabe") << Sala::recinto() << Acustica::ReglasDePosicion{3, 2, 1, 0.25};
    }
    void lasCeldasSinFalta()
    {
        QFETCH(Recinto, recinto);
        QFETCH(Acustica::ReglasDePosicion, reglas);
        const std::vector<QRectF> zona = ZonaPermitida::rectangulos(recinto, reglas);
        // permitidas sets the limit for the merge check at the end: with 100 permitted cells at
        // most 24 rectangles pass, and with none the list must be empty.
        int celdas = 0, permitidas = 0;
        cadaCelda(recinto, [&](const Punto& c) {
            ++celdas;
            const bool permitida = Acustica::faltas(c, recinto, reglas).empty();
            permitidas += permitida;
            const int dentro = int(std::count_if(zona.begin(), zona.end(),
                                                 [&](const QRectF& r) { return r.contains(QPointF(c.x, c.y)); }));
            // QFAIL leaves only this lambda, so the walk goes on to the next cell after a failure.
            if (dentro != (permitida ? 1 : 0))
                QFAIL(qPrintable(QStringLiteral("(%1, %2): en %3 rectángulos, %4")
                                     .arg(c.x)
                                     .arg(c.y)
                                     .arg(dentro)
                                     .arg(permitida ? QStringLiteral("permitida") : QStringLiteral("con falta"))));
        });
        // Without any cell the walk would compare nothing and the test would pass for no reason.
        QVERIFY(celdas > 0);
        // Merged: far fewer rectangles than cells.
        QVERIFY2(permitidas == 0 ? zona.empty() : int(zona.size()) * 4 < permitidas,
                 qPrintable(QStringLiteral("%1 rectángulos para %2 celdas").arg(zona.size()).arg(permitidas)));
    }

    // The kept zone follows the room: a moved loudspeaker gives the zone of the new room.
    void loGuardadoSigueAlRecinto()
    {
        Recinto r = Sala::recinto();
        const Acustica::ReglasDePosicion reglas;
        QCOMPARE(ZonaPermitida::guardados(r, reglas), ZonaPermitida::rectangulos(r, reglas));
        // Uses the same object on purpose: a kept result that ignored the loudspeakers would still
        // give the zone of the call above.
        r.bocinas.front().x += 0.7;
        QCOMPARE(ZonaPermitida::guardados(r, reglas), ZonaPermitida::rectangulos(r, reglas));
        // Now only the rules change, so the kept result has to depend on them as well as on the
        // room.
        const Acustica::ReglasDePosicion otras{0.6, 2, 1, 0.25};
        QCOMPARE(ZonaPermitida::guardados(r, otras), ZonaPermitida::rectangulos(r, otras));
    }
};

QTEST_MAIN(ZonaPermitidaTest)
#include "tst_zona_permitida.moc"
