/*
 * Tests the JSON form of a room's faces, of the mounting of their material and of the openings cut
 * in them. Two literals, one face and one opening, serve as the reference: they are compared with
 * objects built by hand, and the failure rows are made from them by removing or replacing one key
 * at a time. A failed reading has to mention that key in its reason. Names shown to the user are
 * checked apart from the stored texts, with and without a language table.
 */
#include "Ayudas.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Proyecto/Abertura.h"
#include "Dominio/Proyecto/Cara.h"

namespace {

// The same identifier appears inside kAbertura, so both must change together.
const QString kId = QStringLiteral("6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B");

// caraSeEscribeYLee builds this same face by hand, so a change here needs the same change there.
const QByteArray kCara =
    R"({"id":"techo","nombre":"Techo","tipo":"techo","material":"nube","montaje":{"camara":{"mm":200}}})";

// The line break and spaces inside do no harm: the tests parse this text before comparing it.
const QByteArray kAbertura = R"({"id":"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B","tipo":"vano","cara":"m2",
    "ancho":0.9,"alto":2.1,"alfeizar":0,"aLaEsquina":0.35,"material":"vidrio"})";

} // namespace

class CarasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void montajeLeido_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<std::optional<qint64>>("mm");  // absent: directo
        QTest::addColumn<QString>("error");             // empty: it reads
        // The reason expected when the object does not hold exactly one of the known keys, directo
        // or camara.
        const QString claves = QStringLiteral("Invalid number of keys found, expected one.");
        QTest::newRow("directo") << QByteArray(R"({"directo":{}})") << std::optional<qint64>() << QString();
        // What is inside directo is ignored: the mm given here does not turn it into a cavity.
        QTest::newRow("directo con claves de más")
            << QByteArray(R"({"directo":{"mm":40,"x":1}})") << std::optional<qint64>() << QString();
        // Only known keys are counted, so a foreign key beside directo does not make two.
        QTest::newRow("directo y una clave ajena")
            << QByteArray(R"({"directo":{},"otra":5})") << std::optional<qint64>() << QString();
        QTest::newRow("cámara 50") << QByteArray(R"({"camara":{"mm":50}})") << std::optional<qint64>(50) << QString();
        // A cavity of 0 mm holds a value and directo holds none; testing mm for zero instead of
        // for presence would mix them up.
        QTest::newRow("cámara 0 no es directo")
            << QByteArray(R"({"camara":{"mm":0}})") << std::optional<qint64>(0) << QString();
        QTest::newRow("los dos casos") << QByteArray(R"({"directo":{},"camara":{"mm":5}})") << std::optional<qint64>()
                                       << claves;
        QTest::newRow("vacío") << QByteArray(R"({})") << std::optional<qint64>() << claves;
        // The foreign key is not counted, which leaves zero known keys and the same reason as an
        // empty object.
        QTest::newRow("solo claves ajenas") << QByteArray(R"({"pegado":{}})") << std::optional<qint64>() << claves;
        QTest::newRow("cámara sin mm") << QByteArray(R"({"camara":{}})") << std::optional<qint64>() << "mm";
        // mm must be a whole number: 50.5 is refused, not rounded.
        QTest::newRow("mm fraccionario") << QByteArray(R"({"camara":{"mm":50.5}})") << std::optional<qint64>() << "mm";
        QTest::newRow("mm como texto") << QByteArray(R"({"camara":{"mm":"50"}})") << std::optional<qint64>() << "mm";
        QTest::newRow("directo no es objeto")
            << QByteArray(R"({"directo":true})") << std::optional<qint64>() << "directo";
    }
    void montajeLeido()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(std::optional<qint64>, mm);
        QFETCH(QString, error);
        // Declared outside the lambda so that the mounting can be checked after the reading has
        // ended.
        Montaje leido;
        const auto motivo = motivoDeFallo([&] { leido = Montaje::deJson(json(entrada)); });
        if (error.isEmpty()) {
            // Compared first so that an unexpected failure shows its reason, not just a wrong mm.
            QCOMPARE(motivo, QString());
            QCOMPARE(leido.mm, mm);
        } else {
            QVERIFY2(motivo.contains(error), qPrintable(motivo));
        }
    }

    void montajeEscrito_data()
    {
        QTest::addColumn<Montaje>("montaje");
        QTest::addColumn<QByteArray>("escrito");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("directo") << Montaje::directo() << QByteArray(R"({"directo":{}})") << "directo";
        // The stored key has no accent while the displayed name does; the two texts are
        // independent.
        QTest::newRow("cámara 0") << Montaje::camara(0) << QByteArray(R"({"camara":{"mm":0}})") << "cámara 0 mm";
        QTest::newRow("cámara 120") << Montaje::camara(120) << QByteArray(R"({"camara":{"mm":120}})")
                                    << "cámara 120 mm";
    }
    void montajeEscrito()
    {
        QFETCH(Montaje, montaje);
        QFETCH(QByteArray, escrito);
        QCOMPARE(texto(Montaje::aJson(montaje)), normal(escrito));
        QCOMPARE(idaYVuelta(montaje), montaje);
        QTEST(montaje.nombre(), "nombre");
    }

    void nombresEnOtroIdioma()
    {
        // The table is keyed by the pattern, not the finished text: "cámara %lld mm" becomes
        // "cavity %lld mm" and then 50 takes the place of %lld, so one entry serves all depths.
        Idioma::ponerTabla({{"cámara %lld mm", "cavity %lld mm"}, {"Hueco", "Opening"}, {"Ventana", "Window"}});
        QCOMPARE(Montaje::camara(50).nombre(), QStringLiteral("cavity 50 mm"));
        // directo has no entry in the table, so its source text comes back unchanged.
        QCOMPARE(Montaje::directo().nombre(), QStringLiteral("directo"));
        QCOMPARE(Abertura::nombre(Abertura::Tipo::vano), QStringLiteral("Opening"));
        // The other kinds are source texts that the screens translate.
        QCOMPARE(Abertura::nombre(Abertura::Tipo::ventana), QStringLiteral("Ventana"));
        // The table outlives this test; left filled, it would make tiposDeAbertura get "Opening"
        // where it expects "Hueco".
        Idioma::ponerTabla({});
    }

    void caraSeEscribeYLee()
    {
        const Cara c{"techo", "Techo", Cara::Tipo::techo, "nube", Montaje::camara(200)};
        // Writing and reading are checked separately against the literal, because a mistake made
        // alike in both would survive a round trip.
        QCOMPARE(texto(Cara::aJson(c)), normal(kCara));
        QVERIFY(Cara::deJson(json(kCara)) == c);
        QCOMPARE(qHash(Cara::deJson(json(kCara))), qHash(c));
    }

    void caraRequiereCadaClave_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nombrado");
        // Two rows per key, one without it and one with null: a face has no optional keys, so ten
        // readings must fail here.
        for (auto clave : {"id", "nombre", "tipo", "material", "montaje"}) {
            QTest::addRow("sin %s", clave) << texto(sinClave(json(kCara), clave)) << QString(clave);
            QTest::addRow("%s nulo", clave) << texto(conClave(json(kCara), clave, QJsonValue::Null)) << QString(clave);
        }
        // The key is present and is a text, but names no known kind of face.
        QTest::newRow("tipo desconocido") << texto(conClave(json(kCara), "tipo", "pared")) << "tipo";
        QTest::newRow("montaje como texto") << texto(conClave(json(kCara), "montaje", "directo")) << "montaje";
    }
    void caraRequiereCadaClave()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nombrado);
        const auto motivo = motivoDeFallo([&] { Cara::deJson(json(entrada)); });
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }

    void aberturaSeEscribeYLee()
    {
        Abertura a;
        // The identifier is parsed from lower case, yet the text expected below has it in
        // capitals. QUuid writes lower case by itself, so aJson has to raise it.
        a.id = QUuid::fromString(kId.toLower());
        a.tipo = Abertura::Tipo::vano;
        a.cara = "m2";
        a.ancho = 0.9;
        a.alto = 2.1;
        a.alfeizar = 0;
        a.aLaEsquina = 0.35;
        a.material = "vidrio";
        QCOMPARE(texto(Abertura::aJson(a)), normal(kAbertura));
        QVERIFY(Abertura::deJson(json(kAbertura)) == a);
        // Reading does not check the face against a room.
        const auto sinCara = conClave(json(kAbertura), "cara", "no-existe");
        QCOMPARE(texto(Abertura::aJson(Abertura::deJson(sinCara))), texto(sinCara));
    }

    void aberturaRequiereCadaClave_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nombrado");
        // sinClave works on a copy, so each row lacks just one key and the reason can only be
        // about that one.
        for (auto clave : {"id", "tipo", "cara", "ancho", "alto", "alfeizar", "aLaEsquina", "material"})
            QTest::addRow("sin %s", clave) << texto(sinClave(json(kAbertura), clave)) << QString(clave);
        // The stored text for this kind is "vano"; its displayed name, Hueco, is not accepted in
        // its place.
        QTest::newRow("tipo desconocido") << texto(conClave(json(kAbertura), "tipo", "hueco")) << "tipo";
        // "m2" is good as the name of a face, but an opening's own id must parse as a UUID.
        QTest::newRow("id que no es identificador") << texto(conClave(json(kAbertura), "id", "m2")) << "id";
    }
    void aberturaRequiereCadaClave()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nombrado);
        const auto motivo = motivoDeFallo([&] { Abertura::deJson(json(entrada)); });
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }

    void tiposDeAbertura()
    {
        // The order is part of the check: vano comes before domo.
        QCOMPARE(Json::todosLosCasos<Abertura::Tipo>(),
                 (std::vector{Abertura::Tipo::ventana, Abertura::Tipo::puerta, Abertura::Tipo::vano,
                              Abertura::Tipo::domo}));
        QCOMPARE(Abertura::nombre(Abertura::Tipo::ventana), QStringLiteral("Ventana"));
        QCOMPARE(Abertura::nombre(Abertura::Tipo::puerta), QStringLiteral("Puerta"));
        QCOMPARE(Abertura::nombre(Abertura::Tipo::domo), QStringLiteral("Domo"));
        QCOMPARE(Abertura::nombre(Abertura::Tipo::vano), QStringLiteral("Hueco"));
        QCOMPARE(Json::casoDeTexto<Cara::Tipo>("piso"), std::optional(Cara::Tipo::piso));
        // Stored kinds match exactly, so a capital letter is enough to find no case.
        QCOMPARE(Json::casoDeTexto<Cara::Tipo>("Piso"), std::nullopt);
    }

    void aberturasNuevasTienenIdentificadoresPropios()
    {
        // Each default-built opening gets a fresh identifier, so a test that compares against
        // fixed text must set id itself, as aberturaSeEscribeYLee does.
        QVERIFY(Abertura{}.id != Abertura{}.id);
        QVERIFY(!Abertura{}.id.isNull());
    }
};

// The class is declared in this source file, so the moc output has to be included after it, as the
// next line does.
QTEST_GUILESS_MAIN(CarasTest)
#include "tst_caras.moc"
