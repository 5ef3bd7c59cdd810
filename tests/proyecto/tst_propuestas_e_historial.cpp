/*
 * Checks how Hallazgo, Pieza, Version and EventoDelHistorial are read from JSON and written back.
 * Tests start from a valid fixture, alter it key by key, and compare the result as values or as
 * text, so a lost or extra key shows up. The table-driven failures instead require that the error
 * names the key at fault. Only constant fixtures are shared, so no test depends on another having
 * run.
 */
#include "Ayudas.h"

#include "Dominio/Proyecto/EventoDelHistorial.h"
#include "Dominio/Proyecto/Hallazgo.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Dominio/Proyecto/Version.h"

namespace {

const QByteArray kHallazgo = R"({"id":"C0FFEE00-1111-4222-8333-444455556666","tipo":"modo","frecuencia":57.2,
    "magnitud":9.5,"causa":"modo axial 1-0-0","accion":"trampas de esquina en los muros de ese eje"})";

// Leaves out centro and elevacion, the two keys a Pieza may lack; tests that need them insert them
// into a copy.
const QByteArray kPieza = R"({"id":"C0FFEE00-1111-4222-8333-444455550001","tipo":"panel","material":"panel-50",
    "cara":"m1","posicion":0.6,"ancho":0.6,"alto":1.2,"espesorMM":50,"camaraMM":0})";

const QByteArray kEvento = R"({"id":"C0FFEE00-1111-4222-8333-444455550002","tipo":"toma",
    "titulo":"Toma 3 · posición 2 · bocina Izq","detalle":"válida · 6 de 8 bandas",
    "fecha":"2026-05-06T07:08:09Z","deshecho":false})";

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name.
class DisenoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hallazgoSinFrecuencia()
    {
        // An absent key and a null one must both give an empty optional, and writing must drop the
        // key instead of emitting null.
        const auto h = Hallazgo::deJson(sinClave(json(kHallazgo), "frecuencia"));
        QVERIFY(!h.frecuencia);
        QVERIFY(!Hallazgo::aJson(h).contains("frecuencia"));
        QVERIFY(Hallazgo::deJson(conClave(json(kHallazgo), "frecuencia", QJsonValue::Null)) == h);
        const auto conFrecuencia = Hallazgo::deJson(json(kHallazgo));
        QCOMPARE(conFrecuencia.frecuencia, std::optional(57.2));
        QCOMPARE(texto(Hallazgo::aJson(conFrecuencia)), normal(kHallazgo));
    }

    void piezaSeEscribeYLee()
    {
        const auto p = Pieza::deJson(json(kPieza));
        QVERIFY(!p.centro && !p.elevacion);
        QCOMPARE(p.espesorMM, qint64(50));
        QCOMPARE(texto(Pieza::aJson(p)), normal(kPieza));
        // The same piece with both optionals filled. Comparing against the altered object, not the
        // fixture, proves that centro and elevacion are written as well as read.
        auto nube = json(kPieza);
        nube.insert("tipo", "nube");
        nube.insert("cara", "techo");
        nube.insert("centro", QJsonObject{{"x", 2}, {"y", 1.5}});
        nube.insert("elevacion", 2.4);
        const auto n = Pieza::deJson(nube);
        QCOMPARE(n.centro, std::optional(Punto{2, 1.5}));
        QCOMPARE(n.elevacion, std::optional(2.4));
        QCOMPARE(texto(Pieza::aJson(n)), texto(nube));
    }

    void versionSinPiezas()
    {
        const auto v = Version::deJson(json(R"({"id":"C0FFEE00-1111-4222-8333-444455550003","nombre":"A","piezas":[]})"));
        QVERIFY(v.piezas.empty());
        QCOMPARE(v.nombre, QStringLiteral("A"));
        // Filled by position: id, nombre, piezas. Equal versions must also hash equally, so a
        // field that changed on the way through JSON would break either check.
        Version conPiezas{v.id, "B", {Pieza::deJson(json(kPieza))}};
        QVERIFY(idaYVuelta(conPiezas) == conPiezas);
        QCOMPARE(qHash(idaYVuelta(conPiezas)), qHash(conPiezas));
    }

    void eventoSeGuardaSinReescribir()
    {
        const auto e = EventoDelHistorial::deJson(json(kEvento));
        QCOMPARE(e.tipo, EventoDelHistorial::Tipo::toma);
        QCOMPARE(e.detalle, QStringLiteral("válida · 6 de 8 bandas"));
        QVERIFY(!e.instantanea && !e.recinto);
        QCOMPARE(texto(EventoDelHistorial::aJson(e)), normal(kEvento));
    }

    // A snapshot that is not a room stays text: only reading it back as a room fails.
    void instantaneaQueNoEsRecintoSeConserva()
    {
        auto o = json(kEvento);
        o.insert("tipo", "cambio");
        // Neither the text nor the index is checked on reading: broken JSON and -1 both come back
        // exactly as stored.
        o.insert("instantanea", "{esto no es JSON");
        o.insert("recinto", -1);
        const auto e = EventoDelHistorial::deJson(o);
        QCOMPARE(e.instantanea, std::optional(QStringLiteral("{esto no es JSON")));
        QCOMPARE(e.recinto, std::optional(qint64(-1)));
        QCOMPARE(texto(EventoDelHistorial::aJson(e)), texto(o));
    }

    void instantaneaDeUnRecintoVuelveAlRecinto()
    {
        Recinto r;
        r.vertices = {{0, 0}, {3, 0}, {3, 3}};
        r.alto = 2.4;
        r.nombre = QStringLiteral("Cabina");
        EventoDelHistorial e;
        e.fecha = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC);
        // The room travels as a string inside the event, so its quotes and line breaks must
        // survive escaping. The last check parses that string again and compares rooms, not text.
        e.instantanea = QString::fromUtf8(QJsonDocument(Recinto::aJson(r)).toJson());
        // Index 0 is a real value and must not be confused with an empty optional.
        e.recinto = 0;
        const auto leido = idaYVuelta(e);
        QVERIFY(leido == e);
        QVERIFY(Recinto::deJson(QJsonDocument::fromJson(leido.instantanea->toUtf8()).object()) == r);
    }

    void fallos_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nombrado");
        // frecuencia is missing from this list because a finding may be read without it.
        for (auto clave : {"id", "tipo", "magnitud", "causa", "accion"})
            QTest::addRow("hallazgo sin %s", clave) << "hallazgo" << texto(sinClave(json(kHallazgo), clave)) << clave;
        QTest::newRow("hallazgo de tipo desconocido")
            << "hallazgo" << texto(conClave(json(kHallazgo), "tipo", "eco")) << "tipo";
        for (auto clave : {"id", "tipo", "material", "cara", "posicion", "ancho", "alto", "espesorMM", "camaraMM"})
            QTest::addRow("pieza sin %s", clave) << "pieza" << texto(sinClave(json(kPieza), clave)) << clave;
        // Whole millimetres are required: 50.5 must be refused, not rounded or cut to 50.
        QTest::newRow("pieza con espesor fraccionario")
            << "pieza" << texto(conClave(json(kPieza), "espesorMM", 50.5)) << "espesorMM";
        QTest::newRow("pieza con elevación de texto")
            << "pieza" << texto(conClave(json(kPieza), "elevacion", "2")) << "elevacion";
        QTest::newRow("versión sin piezas")
            << "version" << QByteArray(R"({"id":"C0FFEE00-1111-4222-8333-444455550003","nombre":"A"})") << "piezas";
        // The missing key sits inside a piece, and the error must name camaraMM, the inner key,
        // not just piezas.
        QTest::newRow("versión con una pieza sin cámara")
            << "version"
            << texto(QJsonObject{{"id", "C0FFEE00-1111-4222-8333-444455550003"}, {"nombre", "A"},
                                 {"piezas", QJsonArray{sinClave(json(kPieza), "camaraMM")}}})
            << "camaraMM";
        for (auto clave : {"id", "tipo", "titulo", "detalle", "fecha", "deshecho"})
            QTest::addRow("evento sin %s", clave) << "evento" << texto(sinClave(json(kEvento), clave)) << clave;
        QTest::newRow("evento de tipo desconocido")
            << "evento" << texto(conClave(json(kEvento), "tipo", "deshacer")) << "tipo";
        // An index of 0.5 is refused although -1 is accepted: the value must be whole, but its
        // range is not checked.
        QTest::newRow("evento con índice fraccionario")
            << "evento" << texto(conClave(json(kEvento), "recinto", 0.5)) << "recinto";
    }
    void fallos()
    {
        QFETCH(QString, registro);
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nombrado);
        const auto o = json(entrada);
        // The record read is discarded; only the failure text matters. A registro other than the
        // three named falls through to the event reader, so a new kind of row needs its own
        // branch.
        const auto motivo = motivoDeFallo([&] {
            if (registro == "hallazgo")
                Hallazgo::deJson(o);
            else if (registro == "pieza")
                Pieza::deJson(o);
            else if (registro == "version")
                Version::deJson(o);
            else
                EventoDelHistorial::deJson(o);
        });
        // nombrado is never empty in the rows, so a read that succeeds and yields an empty motivo
        // fails here too.
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }

    void tiposDePieza()
    {
        // The comparison is between vectors, so reordering the enumeration's cases fails as surely
        // as adding one.
        QCOMPARE(Json::todosLosCasos<Pieza::Tipo>(),
                 (std::vector{Pieza::Tipo::panel, Pieza::Tipo::trampa, Pieza::Tipo::nube, Pieza::Tipo::difusor}));
        QCOMPARE(Pieza::nombre(Pieza::Tipo::difusor), QStringLiteral("Difusor"));
    }
};

// Starts the tests without a GUI application. The .moc include after it is needed because a
// Q_OBJECT class is defined in this source file itself.
QTEST_GUILESS_MAIN(DisenoTest)
#include "tst_propuestas_e_historial.moc"
