// The settings record: factory values, its JSON form, strict and field-by-field reading.

#include "Negocio/Ajustes/Datos.h"

#include "Dominio/Json/LecturaJson.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

namespace {

using Datos = Ajustes::Datos;

// The keys that aJson leaves out while their value is absent. They are the 10 between the 70 known
// keys and the 60 written by factory settings; a new optional field has to be added here, or the
// tests will take it for a required one.
const QStringList opcionales{
    QStringLiteral("carpetaDeProyectos"), QStringLiteral("entradaNombre"),     QStringLiteral("salidaNombre"),
    QStringLiteral("latenciaMedidaMS"),   QStringLiteral("calibracion"),       QStringLiteral("calibracion90"),
    QStringLiteral("ultimaCalibracion"),  QStringLiteral("marcaLogo"),         QStringLiteral("marcaLogoOriginal"),
    QStringLiteral("carpetaDeCopia"),
};

Calibracion calibracion()
{
    Calibracion c;
    c.archivo = QStringLiteral("umik.txt");
    c.sensibilidad = -1.378;
    c.puntos = {{20, -1.5}, {1000, 0}};
    return c;
}

// Price 250 and no supplier, date or unit, so it is valid as it stands. Other tests spoil copies
// of it: one removes the mounting, another makes the price negative.
Material materialPropio()
{
    Material m;
    m.id = QStringLiteral("propio-espuma");
    m.nombre = QStringLiteral("Espuma");
    m.clase = Material::Clase::tratamiento;
    m.alfa = {0.1, 0.2, 0.3, 0.5, 0.7, 0.8, 0.8, 0.8};
    m.montaje = Montaje::directo();
    m.precio = 250;
    return m;
}

} // namespace

class PruebaDatos : public QObject {
    Q_OBJECT

private slots:
    // Ties three things together: the list of known keys, what aJson writes and what deJson
    // demands. Both counts have to be changed when a setting is added or removed.
    void fabricaTieneLasClavesRequeridas()
    {
        const auto o = Datos::aJson(Datos());
        QCOMPARE(Datos::claves().size(), 70);
        QCOMPARE(o.size(), 60);
        for (const auto& k : Datos::claves())
            QCOMPARE(o.contains(k), !opcionales.contains(k));
        QCOMPARE(Datos::deJson(o), Datos());
    }

    void fabricaValores()
    {
        const auto o = Datos::aJson(Datos());
        QCOMPARE(o.value(QStringLiteral("tema")).toString(), QStringLiteral("oscuro"));
        QCOMPARE(o.value(QStringLiteral("primario")).toString(), QStringLiteral("violeta"));
        QCOMPARE(o.value(QStringLiteral("nivelISO")).toString(), QStringLiteral("ingenieria"));
        QCOMPARE(o.value(QStringLiteral("familiaDeNormas")).toString(), QStringLiteral("iso"));
        QCOMPARE(o.value(QStringLiteral("siguienteFolio")).toDouble(), 14.0);
        QCOMPARE(o.value(QStringLiteral("topeDeSalida")).toDouble(), -12.0);
        QCOMPARE(o.value(QStringLiteral("exigencia")).toObject().value(QStringLiteral("r2Minimo")).toDouble(), 0.99);
        const Datos d;
        // The factory defaults leave one exclusion and one report section switched off, so the
        // sizes below are 4 and 6.
        QVERIFY(!d.exclusionesPorOmision.contains(QStringLiteral("Clima y ventilación")));
        QCOMPARE(d.exclusionesPorOmision.size(), 4);
        QVERIFY(!d.seccionesDelInforme.contains(QStringLiteral("Anexo ISO")));
        QCOMPARE(d.seccionesDelInforme.size(), 6);
        // problema() answers with a text, and an empty one means that the record is accepted.
        QVERIFY(d.problema().isEmpty());
    }

    void compacto()
    {
        const auto texto = QJsonDocument(Datos::aJson(Datos())).toJson(QJsonDocument::Compact);
        QVERIFY(!texto.contains('\n'));
        // Looks for the quote that closes a key followed by a colon and a blank, which the
        // indented form would contain.
        QVERIFY(!texto.contains("\": "));
    }

    // Fills nine of the ten optional fields and leaves calibracion90 out, so one pass checks both
    // that values survive and that an absent one stays absent instead of coming back empty.
    void idaYVueltaConTodo()
    {
        Datos d;
        d.carpetaDeProyectos = QStringLiteral("/home/ana/Proyectos");
        d.entradaNombre = QStringLiteral("UMIK-1");
        d.salidaNombre = QStringLiteral("Bocinas");
        d.latenciaMedidaMS = 12.5;
        d.calibracion = calibracion();
        d.ultimaCalibracion = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
        d.marcaLogo = QStringLiteral("/tmp/logotipo.png");
        d.marcaLogoOriginal = QStringLiteral("logo.png");
        d.carpetaDeCopia = QStringLiteral("/media/copia");
        d.tema = QStringLiteral("claro");
        d.primario = QStringLiteral("turquesa");
        d.objetivos[QStringLiteral("culto")] = {1.2, 0.15, 25, QStringLiteral("práctica")};
        d.preciosPropios[QStringLiteral("panel-50")] = {800, QStringLiteral("ene 2027"), {}, Material::UnidadDePrecio::m2};
        // The arrow in the key is not ASCII, so the trip through text at the end also checks that
        // such keys survive.
        d.tiposDeCambio[QStringLiteral("MXN→USD")] = 0.055;
        d.materialesPropios = {materialPropio()};
        d.proveedores = {{QUuid::createUuid(), QStringLiteral("Fibras"), {}, {}, {}, {}}};
        d.teclas[QStringLiteral("muro")] = QStringLiteral("W");
        Recinto sala;
        sala.alto = 2.6;
        d.plantillasPropias = {{QUuid::createUuid(), QStringLiteral("Estudio"), sala}};
        const auto o = Datos::aJson(d);
        QVERIFY(o.contains(QStringLiteral("calibracion")));
        QVERIFY(!o.contains(QStringLiteral("calibracion90")));
        QCOMPARE(Datos::deJson(o), d);
        // Equal records must have equal hashes. The next check asks for more than a hash promises
        // in general, but it would reveal one that ignores the fields.
        QCOMPARE(qHash(Datos::deJson(o)), qHash(d));
        QVERIFY(qHash(d) != qHash(Datos()));
        // The first round trip stayed within JSON objects; this one goes through bytes, where
        // numbers are written in decimal and parsed again.
        const auto texto = QJsonDocument(o).toJson(QJsonDocument::Compact);
        QCOMPARE(Datos::deJson(QJsonDocument::fromJson(texto).object()), d);
    }

    // Dates are stored as a number of seconds counted from 1 January 2001 in UTC, so one day later
    // is 86400 and one day earlier is -86400.
    void fechasDesde2001_data()
    {
        QTest::addColumn<QDateTime>("fecha");
        QTest::addColumn<double>("segundos");
        QTest::newRow("origen") << QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC) << 0.0;
        QTest::newRow("un día") << QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC) << 86400.0;
        QTest::newRow("antes") << QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC) << -86400.0;
    }

    void fechasDesde2001()
    {
        QFETCH(QDateTime, fecha);
        QFETCH(double, segundos);
        Datos d;
        d.ultimaCalibracion = fecha;
        const auto o = Datos::aJson(d);
        QCOMPARE(o.value(QStringLiteral("ultimaCalibracion")).toDouble(), segundos);
        QCOMPARE(Datos::deJson(o).ultimaCalibracion, std::optional(fecha));
    }

    // Rows come from claves(), so a new required key is tested without touching this function.
    void faltaUnaClaveRequerida_data()
    {
        QTest::addColumn<QString>("clave");
        for (const auto& k : Datos::claves())
            if (!opcionales.contains(k))
                QTest::newRow(qPrintable(k)) << k;
    }

    // The two readers differ here. The strict one throws; the one that goes field by field puts
    // the factory value in place and does not name the key, because absent is not the same as
    // unreadable.
    void faltaUnaClaveRequerida()
    {
        QFETCH(QString, clave);
        auto o = Datos::aJson(Datos());
        o.remove(clave);
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Datos::deJson(o));
        QStringList ilegibles;
        QCOMPARE(Datos::deJsonCampoACampo(o, &ilegibles), Datos());
        QVERIFY(ilegibles.isEmpty());
    }

    // Even the strict reader passes over a key it does not know, whatever its value.
    void claveDesconocidaSeIgnora()
    {
        auto o = Datos::aJson(Datos());
        o.insert(QStringLiteral("modoFuturo"), QJsonObject{{QStringLiteral("x"), 1}});
        QCOMPARE(Datos::deJson(o), Datos());
    }

    // These values are well-formed JSON that does not fit the field: another type, a word outside
    // the list, or an object that lacks a part. 14.5 for a whole number is refused and not cut to
    // 14.
    void valorIlegible_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QJsonValue>("valor");
        QTest::newRow("texto por número") << QStringLiteral("iva") << QJsonValue(QStringLiteral("16"));
        QTest::newRow("entero fraccionario") << QStringLiteral("siguienteFolio") << QJsonValue(14.5);
        QTest::newRow("tema desconocido") << QStringLiteral("tema") << QJsonValue(QStringLiteral("azul"));
        QTest::newRow("nivel desconocido") << QStringLiteral("nivelISO") << QJsonValue(QStringLiteral("extremo"));
        QTest::newRow("familia desconocida") << QStringLiteral("familiaDeNormas") << QJsonValue(QStringLiteral("din"));
        QTest::newRow("exigencia incompleta")
            << QStringLiteral("exigencia")
            << QJsonValue(QJsonObject{{QStringLiteral("margenT20"), 35}, {QStringLiteral("margenT30"), 45},
                                      {QStringLiteral("r2Minimo"), 0.99}});
        QTest::newRow("objetivo sin nc")
            << QStringLiteral("objetivos")
            << QJsonValue(QJsonObject{{QStringLiteral("aula"),
                                       QJsonObject{{QStringLiteral("t"), 0.5}, {QStringLiteral("tolerancia"), 0.1},
                                                   {QStringLiteral("referencia"), QStringLiteral("x")}}}});
        QTest::newRow("plantilla con id inválido")
            << QStringLiteral("plantillasPropias")
            << QJsonValue(QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("no-es-uuid")},
                                                 {QStringLiteral("nombre"), QStringLiteral("x")},
                                                 {QStringLiteral("recinto"), QJsonObject{}}}});
        QTest::newRow("calibración sin puntos")
            << QStringLiteral("calibracion") << QJsonValue(QJsonObject{{QStringLiteral("archivo"), QStringLiteral("a")}});
        // No element of this list is readable, and the result expected by valorIlegible is then
        // the factory list of four, not an empty one.
        QTest::newRow("lista con un número") << QStringLiteral("exclusionesPorOmision") << QJsonValue(QJsonArray{1});
        QTest::newRow("fecha como texto") << QStringLiteral("ultimaCalibracion")
                                          << QJsonValue(QStringLiteral("2026-01-01T00:00:00Z"));
    }

    // The spoiled field must go back to its factory value and be the only one named.
    void valorIlegible()
    {
        QFETCH(QString, clave);
        QFETCH(QJsonValue, valor);
        auto o = Datos::aJson(Datos());
        o.insert(clave, valor);
        // A good change beside the bad one: USD has to arrive, which shows that one unreadable
        // field does not make the reader give up the rest.
        o.insert(QStringLiteral("moneda"), QStringLiteral("USD"));
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeLectura, Datos::deJson(o));
        QStringList ilegibles;
        const auto d = Datos::deJsonCampoACampo(o, &ilegibles);
        QCOMPARE(ilegibles, QStringList{clave});
        QCOMPARE(d.moneda, QStringLiteral("USD"));
        auto esperado = Datos();
        esperado.moneda = QStringLiteral("USD");
        QCOMPARE(d, esperado);
    }

    // One unreadable element costs only itself: the readable ones of the list or
    // dictionary are kept, and the field is named.
    void listaConUnElementoIlegible_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<QStringList>("quedan"); // ids, keys or texts kept, in order

        QJsonObject bueno = Material::aJson(materialPropio());
        QJsonObject otro = bueno;
        otro.insert(QStringLiteral("id"), QStringLiteral("propio-lana"));
        // Has its own id, so that if it is dropped the cause is the missing mounting and not a
        // repeated key. It goes between two good ones to show that reading continues after it.
        QJsonObject sinMontaje = bueno;
        sinMontaje.insert(QStringLiteral("id"), QStringLiteral("propio-roto"));
        sinMontaje.remove(QStringLiteral("montaje"));
        QTest::newRow("material sin montaje")
            << QStringLiteral("materialesPropios") << QJsonValue(QJsonArray{bueno, sinMontaje, otro})
            << QStringList{"propio-espuma", "propio-lana"};

        // Builds a price with just the two required keys. It takes a QJsonValue so that a row can
        // pass a text where a number belongs.
        const auto precio = [](const QJsonValue& p) {
            return QJsonObject{{QStringLiteral("precio"), p}, {QStringLiteral("fecha"), QStringLiteral("ene 2027")}};
        };
        // Two entries fail, one for its type and one for being negative, yet the field is expected
        // to be named once.
        QTest::newRow("precio como texto")
            << QStringLiteral("preciosPropios")
            << QJsonValue(QJsonObject{{QStringLiteral("panel-50"), precio(120)},
                                      {QStringLiteral("panel-100"), precio(QStringLiteral("caro"))},
                                      {QStringLiteral("nube"), precio(-3)},
                                      {QStringLiteral("trampa"), precio(80)}})
            << QStringList{"panel-50", "trampa"};

        Ajustes::PlantillaPropia plantilla;
        plantilla.id = QUuid::createUuid();
        plantilla.nombre = QStringLiteral("Estudio");
        QJsonObject malId = Ajustes::PlantillaPropia::aJson(plantilla);
        malId.insert(QStringLiteral("id"), QStringLiteral("no-es-uuid"));
        // The bad template goes first, so the good one must be reached after a failure. Ids are
        // written in upper case and without braces, which is the form expected here.
        QTest::newRow("plantilla con id inválido")
            << QStringLiteral("plantillasPropias")
            << QJsonValue(QJsonArray{malId, Ajustes::PlantillaPropia::aJson(plantilla)})
            << QStringList{plantilla.id.toString(QUuid::WithoutBraces).toUpper()};

        QTest::newRow("tipo de cambio como texto")
            << QStringLiteral("tiposDeCambio")
            << QJsonValue(QJsonObject{{QStringLiteral("USD"), 17.5}, {QStringLiteral("EUR"), QStringLiteral("x")}})
            << QStringList{"USD"};
        QTest::newRow("texto entre números")
            << QStringLiteral("exclusionesPorOmision") << QJsonValue(QJsonArray{QStringLiteral("a"), 1, QStringLiteral("b")})
            << QStringList{"a", "b"};
    }
    // What was kept is seen by writing the record again: keys for a dictionary, ids for a list of
    // objects, and the texts themselves for a list of texts.
    void listaConUnElementoIlegible()
    {
        QFETCH(QString, clave);
        QFETCH(QJsonValue, valor);
        QFETCH(QStringList, quedan);
        auto o = Datos::aJson(Datos());
        o.insert(clave, valor);
        QStringList ilegibles;
        const auto d = Datos::deJsonCampoACampo(o, &ilegibles);
        QCOMPARE(ilegibles, QStringList{clave});
        // What remains after dropping elements must be a record that problema() accepts, so the
        // negative price cannot have slipped in.
        QVERIFY(d.problema().isEmpty());

        QStringList guardados;
        const QJsonValue escrito = Datos::aJson(d).value(clave);
        if (escrito.isObject()) {
            guardados = escrito.toObject().keys();
        } else {
            for (const QJsonValue& e : escrito.toArray())
                guardados.append(e.isObject() ? e.toObject().value(QStringLiteral("id")).toString() : e.toString());
        }
        // QJsonObject sorts its keys, so the order of the row is lost and the expected keys are
        // sorted to match. Lists keep their order and are compared as written.
        if (escrito.isObject())
            std::sort(quedan.begin(), quedan.end());
        QCOMPARE(guardados, quedan);
    }

    // -5 is a good JSON number, so type alone does not stop it; reading applies the same rule as
    // problema(). With its only entry refused the dictionary is left empty, while the margin
    // beside it is still read.
    void precioNegativoGuardadoEsIlegible()
    {
        auto o = Datos::aJson(Datos());
        o.insert(QStringLiteral("preciosPropios"),
                 QJsonObject{{QStringLiteral("panel-50"),
                              QJsonObject{{QStringLiteral("precio"), -5}, {QStringLiteral("fecha"), QStringLiteral("ene 2027")}}}});
        o.insert(QStringLiteral("margen"), 0.3);
        QStringList ilegibles;
        const auto d = Datos::deJsonCampoACampo(o, &ilegibles);
        QCOMPARE(ilegibles, QStringList{QStringLiteral("preciosPropios")});
        QVERIFY(d.preciosPropios.empty());
        QCOMPARE(d.margen, 0.3);
    }

    void problema_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("refusado");
        // Only case 8 is valid. The limit must grow with the switch below: a number without a case
        // would leave factory settings, which are accepted, and its row would fail.
        for (int i = 0; i < 11; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i << (i != 8);
    }

    // Each case spoils one field of a valid record. Between them they cover plain numbers, an
    // optional one and values inside dictionaries and lists, since problema() has to look into
    // those too.
    void problema()
    {
        QFETCH(int, caso);
        QFETCH(bool, refusado);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        Datos d;
        switch (caso) {
        // NaN needs a check of its own: a comparison such as NaN < 0 is false, so a test for
        // negative values would let it pass.
        case 0: d.iva = nan; break;
        case 1: d.aMuro = inf; break;
        case 2: d.manoDeObraPorDia = -inf; break;
        case 3: d.manoDeObraPorDia = -1; break;
        case 4: d.preciosPropios[QStringLiteral("trampa")] = {-10, QStringLiteral("ene 2027"), {}, {}}; break;
        case 5: d.materialesPropios = {materialPropio()}; d.materialesPropios[0].precio = -1; break;
        case 6: d.latenciaMedidaMS = nan; break;
        case 7: d.objetivos[QStringLiteral("aula")] = {inf, 0.1, 30, {}}; break;
        // The limit itself: 0 per day is accepted, while -1 in case 3 is refused.
        case 8: d.manoDeObraPorDia = 0; break;
        // Theme names are compared with their case: the factory value is oscuro, and Oscuro is
        // refused.
        case 9: d.tema = QStringLiteral("Oscuro"); break;
        case 10: d.primario = QStringLiteral("azul"); break;
        }
        QCOMPARE(!d.problema().isEmpty(), refusado);
    }
};

QTEST_GUILESS_MAIN(PruebaDatos)
#include "tst_datos.moc"
