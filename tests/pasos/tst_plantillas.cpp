// Room templates: the factory rooms, the user's own, the size texts and preparing a job.

#include "Fabrica.h"

#include "Dominio/Aislamiento/Prediccion.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/LecturaJson.h"

#include <QTest>

using Puntos = std::vector<Punto>;
// vertices_data() puts an outline in a test column and vertices() fetches it back. QTest keeps
// column values in QVariants, so the vector type has to be declared as a metatype.
Q_DECLARE_METATYPE(Puntos)

namespace {

// Returns a reference into the list deFabrica() gives, so the result must not outlive that list.
// An unknown id ends the whole program through qFatal, which is why nothing is returned after it.
const Plantilla& fabrica(const QString& id)
{
    for (const Plantilla& t : Plantilla::deFabrica())
        if (t.id == id)
            return t;
    qFatal("no factory template %s", qPrintable(id));
}

// Writes the faces as one line, id:nombre:tipo:material joined by spaces, with :camara added when
// the mounting is not direct. Comparing this one string checks the number of faces, their order
// and these fields together.
QString caras(const Recinto& r)
{
    QStringList t;
    for (const Cara& c : r.caras)
        t << c.id + QLatin1Char(':') + c.nombre + QLatin1Char(':') + Json::textoDeCaso(c.tipo) + QLatin1Char(':')
                 + c.material + (c.montaje.esDirecto() ? QString() : QStringLiteral(":camara"));
    return t.join(QLatin1Char(' '));
}

// An L-shaped saved room with an opening and a loudspeaker, but no ceiling.
Recinto salaGuardada()
{
    Recinto r = fabrica(QStringLiteral("restaurante")).recinto();
    r.caras.pop_back();
    // Only the first wall changes material, and propias() expects this value as the template's
    // muros, so the summary has to come from the room's faces.
    r.caras[0].material = QStringLiteral("duela");
    Abertura a;
    a.cara = QStringLiteral("muro-1");
    r.aberturas = {a};
    Bocina b;
    b.x = 1;
    r.bocinas = {b};
    r.nombre = QStringLiteral("Comedor");
    return r;
}

} // namespace

// Each slot asks Plantilla or Fabrica for a template, room or project and compares it with literal
// values. The language table and the list of the user's templates live outside this object, so the
// first is set before the tests and propias() empties the second again.
class PruebaPlantillas : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before the other slots. The expected texts are the Spanish ones, such as
    // "Piso" and "lo dibujas tú", so no translation may be in force when they are compared.
    void initTestCase() { Idioma::ponerTabla({}); }

    void deFabrica()
    {
        QStringList ids;
        for (const Plantilla& t : Plantilla::deFabrica()) {
            ids << t.id;
            QVERIFY(!t.propio);
        }
        // List equality covers order as well as content. The extra parentheses keep the commas
        // inside the braces from splitting the macro's arguments.
        QCOMPARE(ids, (QStringList{"control", "aula", "restaurante", "cine", "grabacion", "mano"}));
        const Plantilla& grabacion = fabrica(QStringLiteral("grabacion"));
        QCOMPARE(grabacion.nombre, QStringLiteral("Estudio de grabación"));
        QCOMPARE(grabacion.uso, std::optional(UsoDelCuarto::grabacion));
        QCOMPARE(grabacion.muros, QStringLiteral("tablaroca-doble"));
        QCOMPARE(fabrica(QStringLiteral("mano")).uso, std::optional<UsoDelCuarto>());
    }

    void vertices_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<Puntos>("vertices");
        QTest::newRow("control") << "control" << Puntos{{0, 0}, {5.4, 0}, {5.4, 4.1}, {0, 4.1}};
        // Both L outlines have their inner corner at 60 % of the width and depth: 14 × 0.6 = 8.4
        // and 9 × 0.6 = 5.4 here, 6 × 0.6 = 3.6 and 5 × 0.6 = 3 in the recording studio.
        QTest::newRow("restaurante") << "restaurante" << Puntos{{0, 0}, {14, 0}, {14, 5.4}, {8.4, 5.4}, {8.4, 9}, {0, 9}};
        QTest::newRow("grabación") << "grabacion" << Puntos{{0, 0}, {6, 0}, {6, 3}, {3.6, 3}, {3.6, 5}, {0, 5}};
        QTest::newRow("a mano") << "mano" << Puntos{};
    }
    void vertices()
    {
        QFETCH(QString, id);
        QFETCH(Puntos, vertices);
        const Recinto r = fabrica(id).recinto();
        // A failed QCOMPARE leaves the slot, so the loop below cannot index past the end of a
        // shorter outline.
        QCOMPARE(r.vertices.size(), vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // The tolerance allows for rounding when a corner such as 8.4 is computed. The message
            // gives the index of the wrong corner.
            QVERIFY2(std::fabs(r.vertices[i].x - vertices[i].x) < 1e-9, qPrintable(QString::number(i)));
            QVERIFY2(std::fabs(r.vertices[i].y - vertices[i].y) < 1e-9, qPrintable(QString::number(i)));
        }
        QVERIFY(r.aberturas.empty() && r.bocinas.empty() && r.cotas.empty());
        QVERIFY(!r.escucha && !r.nombre);
        QCOMPARE(r.sistema, SistemaDeBocinas::estereo);
        QCOMPARE(r.forma, fabrica(id).forma);
        QCOMPARE(r.alto, fabrica(id).alto);
    }

    void caras_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("lista");
        // There is one wall per corner: four named by compass point in the rectangle, six numbered
        // ones in the L, and none in the room still to be drawn, which has just floor and ceiling.
        QTest::newRow("control") << "control"
            << "norte:Muro norte:muro:tablaroca-13 este:Muro este:muro:tablaroca-13 sur:Muro sur:muro:tablaroca-13 "
               "oeste:Muro oeste:muro:tablaroca-13 piso:Piso:piso:alfombra techo:Techo:techo:tablaroca-13";
        QTest::newRow("grabación") << "grabacion"
            << "muro-1:Muro 1:muro:tablaroca-doble muro-2:Muro 2:muro:tablaroca-doble muro-3:Muro 3:muro:tablaroca-doble "
               "muro-4:Muro 4:muro:tablaroca-doble muro-5:Muro 5:muro:tablaroca-doble muro-6:Muro 6:muro:tablaroca-doble "
               "piso:Piso:piso:duela techo:Techo:techo:tablaroca-13";
        QTest::newRow("a mano") << "mano" << "piso:Piso:piso:duela techo:Techo:techo:tablaroca-13";
    }
    void caras()
    {
        QFETCH(QString, id);
        QFETCH(QString, lista);
        // The :: is needed because this slot has the same name as the helper and hides it.
        QCOMPARE(::caras(fabrica(id).recinto()), lista);
    }

    void medidas_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("texto");
        // The L is measured by its whole extent, cut-out included. Its 14 m appear without
        // decimals while 9 m and 3.6 m keep one.
        QTest::newRow("restaurante") << "restaurante" << "14 × 9.0 × 3.6";
        QTest::newRow("control") << "control" << "5.4 × 4.1 × 2.7";
        QTest::newRow("grabación") << "grabacion" << "6.0 × 5.0 × 3.0";
        QTest::newRow("a mano") << "mano" << "lo dibujas tú";
    }
    void medidas()
    {
        QFETCH(QString, id);
        QFETCH(QString, texto);
        QCOMPARE(fabrica(id).medidas(), texto);
    }

    void propias()
    {
        const QUuid id = QUuid::createUuid();
        const Recinto sala = salaGuardada();
        const Plantilla propia = Plantilla::dePropia(id, QStringLiteral("Mi comedor"), sala);
        QCOMPARE(propia.id, Json::textoDeUuid(id));
        QVERIFY(propia.id == propia.id.toUpper() && propia.id.size() == 36);
        QCOMPARE(propia.uso, std::optional<UsoDelCuarto>());
        QCOMPARE(propia.forma, FormaDelRecinto::enL);
        QCOMPARE(propia.medidas(), QStringLiteral("14 × 9.0 × 3.6"));
        QCOMPARE(propia.muros, QStringLiteral("duela"));
        QCOMPARE(propia.piso, QStringLiteral("loseta"));
        QCOMPARE(propia.techo, QString());
        // A user's template gives back the saved room whole, opening, loudspeaker and name
        // included: the room is still "Comedor" although the template is called "Mi comedor".
        QCOMPARE(propia.recinto(), sala);

        // A hand-drawn saved room shows its extent, not the hand-drawn text.
        Recinto aMano = sala;
        aMano.forma = FormaDelRecinto::aMano;
        QCOMPARE(Plantilla::dePropia(id, QStringLiteral("x"), aMano).medidas(), QStringLiteral("14 × 9.0 × 3.6"));
        QCOMPARE(Plantilla::dePropia(id, QStringLiteral("vacía"), Recinto{}).medidas(), QStringLiteral("0.0 × 0.0 × 0.0"));

        // The list outlives this test, so it has to be empty on entry, and the last
        // ponerPropias({}) clears it for whatever runs later.
        QVERIFY(Plantilla::propias().empty());
        Plantilla::ponerPropias({propia});
        QCOMPARE(Plantilla::propias().size(), 1u);
        QCOMPARE(Plantilla::propias().front(), propia);
        Plantilla::ponerPropias({});
        QVERIFY(Plantilla::propias().empty());
    }

    void aereo()
    {
        const Proyecto p = Fabrica::de(Trabajo::aislamientoAereo, QStringLiteral("aula"));
        QCOMPARE(p.trabajo, Trabajo::aislamientoAereo);
        QCOMPARE(p.recintos.size(), 2u);
        QCOMPARE(p.recintos[0].nombre, std::optional<QString>(QStringLiteral("Sala 201")));
        QCOMPARE(p.recintos[1].nombre, std::optional<QString>(QStringLiteral("Sala 202")));
        // Preparing the job adds a second room and names both, but leaves the faces of the chosen
        // one as the template made them.
        QCOMPARE(p.recintos[0].caras, fabrica(QStringLiteral("aula")).recinto().caras);
        QVERIFY(p.elemento);
        QCOMPARE(*p.elemento, (ElementoSeparador{"Muro divisorio", "Tabique 14 cm aplanado dos caras", 22.4, 248.0, 3.2,
                                                 true, true, false}));
        QVERIFY(p.aislamiento);
        QCOMPARE(p.aislamiento->cuantas(), 0);
        QCOMPARE(p.aislamiento->posicionesEmisor, qint64(3));
        QCOMPARE(p.aislamiento->posicionesReceptor, qint64(5));
        QCOMPARE(p.recintoActivo, qint64(0));
    }

    void impacto()
    {
        Proyecto p;
        // The project starts with three rooms, the last one active, and an impact measurement that
        // already holds a level. The job works with two rooms, so the third must go, the active
        // index 2 must come back into range and the old level must be dropped.
        p.recintos = {fabrica(QStringLiteral("aula")).recinto(), Recinto{}, Recinto{}};
        p.recintoActivo = 2;
        p.impacto = MedicionDeImpacto{};
        p.impacto->golpes = {Fabrica::nivel(1)};
        Plantilla::prepararTrabajo(p, Trabajo::impacto);
        QCOMPARE(p.recintos.size(), 2u);
        QCOMPARE(p.recintos[0].nombre, std::optional<QString>(QStringLiteral("Depto 301")));
        QCOMPARE(p.recintos[1].nombre, std::optional<QString>(QStringLiteral("Depto 201")));
        QCOMPARE(*p.elemento, (ElementoSeparador{"Losa", "Losa de concreto 12 cm", 63.0, 288.0, std::nullopt, true,
                                                 false, false}));
        QVERIFY(p.impacto->golpes.empty());
        QCOMPARE(p.impacto->posicionesDeMaquina, qint64(4));
        QCOMPARE(p.recintoActivo, qint64(0));
    }

    // Every job from every factory template, a room still to be drawn included, gives a
    // separating element the project reader takes back.
    void cadaTrabajoSeVuelveAAbrir_data()
    {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<Trabajo>("trabajo");
        for (const char* plantilla : {"mano", "aula", "cine"})
            for (Trabajo t : {Trabajo::aislamientoAereo, Trabajo::impacto, Trabajo::prediccion})
                QTest::addRow("%s, %d", plantilla, int(t)) << QString::fromLatin1(plantilla) << t;
    }
    void cadaTrabajoSeVuelveAAbrir()
    {
        QFETCH(QString, plantilla);
        QFETCH(Trabajo, trabajo);
        const Proyecto p = Fabrica::de(trabajo, plantilla);
        QVERIFY(p.elemento);
        // deJson reports a value it rejects by throwing. Catching it turns the reason into this
        // row's failure message instead of letting the exception leave the slot.
        try {
            QCOMPARE(ElementoSeparador::deJson(ElementoSeparador::aJson(*p.elemento)), *p.elemento);
        } catch (const Json::ErrorDeLectura& e) {
            QFAIL(qPrintable(e.motivo));
        }
    }

    void oficina()
    {
        Proyecto p;
        p.recintos = {fabrica(QStringLiteral("control")).recinto(), fabrica(QStringLiteral("aula")).recinto()};
        p.recintoActivo = 1;
        Plantilla::prepararTrabajo(p, Trabajo::oficinaAbierta);
        QCOMPARE(p.recintos.size(), 2u);
        QCOMPARE(p.recintos[0].nombre, std::optional<QString>(QStringLiteral("Planta abierta")));
        // The office uses the first room, and the second is neither renamed nor removed, unlike
        // the rooms after the first in impacto().
        QCOMPARE(p.recintos[1], fabrica(QStringLiteral("aula")).recinto());
        QCOMPARE(p.oficina, std::optional(MedicionDeOficina{}));
        QVERIFY(!p.elemento);
        QCOMPARE(p.recintoActivo, qint64(0));
    }

    void prediccion()
    {
        Proyecto p;
        p.recintos = {fabrica(QStringLiteral("cine")).recinto()};
        const auto antes = p.recintos;
        Plantilla::prepararTrabajo(p, Trabajo::prediccion);
        QCOMPARE(p.recintos, antes);
        QCOMPARE(*p.elemento, (ElementoSeparador{"Muro M-1", "Muro doble de yeso", 10.0, std::nullopt, 2.6, true, true,
                                                 false}));
        QVERIFY(p.muro);
        const auto muro = *p.muro;
        QCOMPARE(muro.nombre, QStringLiteral("Muro M-1"));
        QVERIFY(muro.bastidoresDesacoplados);
        QStringList nombres;
        for (const auto& c : muro.capas)
            nombres << c.nombre;
        QCOMPARE(nombres, (QStringList{"Yeso 13 mm", "Lana mineral 90 mm", "Cámara de aire", "Lana mineral 90 mm",
                                       "Yeso 13 mm"}));
        // Copies of the catalogue entries, identifiers included.
        QCOMPARE(muro.capas[0], Prediccion::catalogo()[0]);
    }

    void acondicionamiento()
    {
        // Starting from an impact project gives the switch something to lose. Once the job is put
        // back by hand, equality of the whole project shows that the preparation touched nothing
        // but trabajo.
        Proyecto p = Fabrica::de(Trabajo::impacto);
        const Proyecto antes = p;
        Plantilla::prepararTrabajo(p, Trabajo::acondicionamiento);
        QCOMPARE(p.trabajo, Trabajo::acondicionamiento);
        p.trabajo = antes.trabajo;
        QCOMPARE(p, antes);
    }
};

QTEST_GUILESS_MAIN(PruebaPlantillas)
#include "tst_plantillas.moc"
