// The settings object: loading over the factory record, migrations, saving on every
// assignment, bounds, refusals, the key under QUILVANO_CARPETA and unreadable records.
// Every test works in a private settings folder, never the user's.

#include "Negocio/Ajustes/Ajustes.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Vocabulario.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

using Datos = Ajustes::Datos;
// Most tests store and load under this key. claveDePruebas expects llaveDelEntorno to give the
// same text when QUILVANO_CARPETA is unset or empty, so the two must change together.
const QString llave = QStringLiteral("ajustes.v2");

// A new QSettings per call picks up whichever path is set at that moment, which matters once
// guardarQueFallaSeAvisa moves it. An invalid QVariant means nothing is stored under the key, and
// that is how the tests prove that no save took place.
QVariant guardado(const QString& clave = llave) { return QSettings().value(clave); }
void guardar(const QVariant& valor, const QString& clave = llave)
{
    QSettings s;
    s.setValue(clave, valor);
    // The sync pushes the value out before the object under test reads it, so a load does not
    // depend on when QSettings would have written by itself.
    s.sync();
}

// A missing value or text that is not a JSON object gives an empty object here. Lookups in it then
// come out undefined, so a comparison with an expected value fails instead of crashing.
QJsonObject guardadoComoObjeto(const QString& clave = llave)
{
    return QJsonDocument::fromJson(guardado(clave).toByteArray()).object();
}

// Data rows can carry a string but not conveniently a member pointer, so this table turns one into
// the other. The strings double as the JSON keys of the stored record, which limites relies on
// when it reads the saved number back. A row naming a key that is not in the table makes at()
// throw.
const std::map<QString, double Datos::*>& reales()
{
    static const std::map<QString, double Datos::*> m{
        {QStringLiteral("duracionDelBarrido"), &Datos::duracionDelBarrido},
        {QStringLiteral("nivelDelBarrido"), &Datos::nivelDelBarrido},
        {QStringLiteral("segundosDeRuido"), &Datos::segundosDeRuido},
        {QStringLiteral("aMuro"), &Datos::aMuro},
        {QStringLiteral("entrePosiciones"), &Datos::entrePosiciones},
        {QStringLiteral("alturaDelMicrofono"), &Datos::alturaDelMicrofono},
        {QStringLiteral("topeDeSalida"), &Datos::topeDeSalida},
        {QStringLiteral("margen"), &Datos::margen},
        {QStringLiteral("iva"), &Datos::iva},
        {QStringLiteral("anticipo"), &Datos::anticipo},
        {QStringLiteral("manoDeObraPorDia"), &Datos::manoDeObraPorDia},
        {QStringLiteral("splACeroDBFS"), &Datos::splACeroDBFS},
    };
    return m;
}

} // namespace

// The tests share the settings store and the process-wide values behind Formato, Plantilla,
// Catalogo and Herramienta. init empties the store but leaves those values alone; they fall back
// in step when a test loads a record, because loading applies it.
class PruebaAjustes : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;

private slots:
    void initTestCase()
    {
        // The names and the path have to be set before any QSettings is built, since setPath does
        // not affect objects that already exist. The temporary folder is a member, so it lasts as
        // long as the test object and is removed with it.
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("ajustes"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        // On a platform where setPath does not redirect the native format, this check fails. Qt
        // Test then skips the test functions along with init, whose clear() would otherwise empty
        // a real settings store.
        QVERIFY(QSettings().fileName().startsWith(carpeta_.path()));
    }

    // Qt Test runs this before each test function and again before each data row. Clearing the
    // whole store, rather than one key, also drops the originals that earlier rows kept under keys
    // of their own.
    void init()
    {
        QSettings s;
        s.clear();
        s.sync();
    }

    void sinNadaGuardado()
    {
        const auto a = Ajustes::cargar(llave);
        QCOMPARE(a->d(), Datos());
        // Loading with an empty store gives the factory record without writing it, so the store
        // stays empty until something changes.
        QVERIFY(!guardado().isValid());
        QVERIFY(a->aviso().isEmpty());
    }

    // Each row gives the stored text, the JSON key to look at and the value expected there after
    // loading. Comparing through JSON lets a single column hold strings, numbers and whole
    // objects.
    void cargaSobreLaFabrica_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QJsonValue>("esperado");
        QTest::newRow("moneda") << QByteArray(R"({"moneda":"USD"})") << "moneda" << QJsonValue(QStringLiteral("USD"));
        // The key asked for is absent from the text on purpose: a field that was not stored takes
        // its factory value, here 0.16, while the stored margen is kept.
        QTest::newRow("sin iva") << QByteArray(R"({"margen":0.3})") << "iva" << QJsonValue(0.16);
        QTest::newRow("margen") << QByteArray(R"({"margen":0.3})") << "margen" << QJsonValue(0.3);
        QTest::newRow("color viejo") << QByteArray(R"({"marcaColor":"1F5FC8"})") << "marcaColor"
                                     << QJsonValue(QStringLiteral("5A4DCF"));
        // The replacement of the old colour matches the exact upper-case text. 1F5FC8 becomes
        // 5A4DCF, but the same colour in lower case counts as the user's own choice and stays as
        // it is.
        QTest::newRow("color viejo en minúsculas") << QByteArray(R"({"marcaColor":"1f5fc8"})") << "marcaColor"
                                                   << QJsonValue(QStringLiteral("1f5fc8"));
        QTest::newRow("cuarto") << QByteArray(R"({"nombreDelArchivo":"{cuarto}"})") << "nombreDelArchivo"
                                << QJsonValue(QStringLiteral("{recinto}"));
        // Both occurrences must be replaced and the text around them kept, including the x that
        // touches the second one.
        QTest::newRow("cuarto dos veces")
            << QByteArray(R"({"nombreDelArchivo":"{cliente} · {cuarto} {cuarto}x"})") << "nombreDelArchivo"
            << QJsonValue(QStringLiteral("{cliente} · {recinto} {recinto}x"));
        // Keys this program does not know, whether list or object, must not raise a notice; the
        // test body checks that aviso() is empty for this row too.
        QTest::newRow("versión más nueva") << QByteArray(R"({"moneda":"EUR","algoNuevo":[1,2],"otro":{"a":1}})")
                                           << "moneda" << QJsonValue(QStringLiteral("EUR"));
        QTest::newRow("exigencia entera")
            << QByteArray(R"({"exigencia":{"margenT20":30,"margenT30":40,"r2Minimo":0.98,"dobleMaximo":0.2}})")
            << "exigencia"
            << QJsonValue(QJsonObject{{QStringLiteral("margenT20"), 30}, {QStringLiteral("margenT30"), 40},
                                      {QStringLiteral("r2Minimo"), 0.98}, {QStringLiteral("dobleMaximo"), 0.2}});
    }

    void cargaSobreLaFabrica()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, clave);
        QFETCH(QJsonValue, esperado);
        guardar(texto);
        const auto a = Ajustes::cargar(llave);
        QCOMPARE(Datos::aJson(a->d()).value(clave), esperado);
        QVERIFY(a->aviso().isEmpty());
        QCOMPARE(guardado().toByteArray(), texto);  // loading writes nothing back
    }

    void ilegible_data()
    {
        // The moneda column tells two degrees of damage apart. When the record as a whole cannot
        // be read, everything falls back to the factory and moneda is MXN; when a single field is
        // bad, the rest survives and moneda stays USD.
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("moneda");  // what survives
        QTest::newRow("no es JSON") << QVariant(QByteArray("{moneda: USD")) << "MXN";
        QTest::newRow("lista") << QVariant(QByteArray(R"(["moneda","USD"])")) << "MXN";
        QTest::newRow("número") << QVariant(42) << "MXN";
        QTest::newRow("lista de textos") << QVariant(QStringList{QStringLiteral("moneda"), QStringLiteral("USD")})
                                         << "MXN";
        // The group lacks dobleMaximo. An incomplete exigencia is reported as unreadable instead
        // of being filled in silently, while moneda beside it is kept.
        QTest::newRow("exigencia incompleta")
            << QVariant(QByteArray(R"({"moneda":"USD","exigencia":{"margenT20":30,"margenT30":40,"r2Minimo":0.98}})"))
            << "USD";
        QTest::newRow("iva como texto") << QVariant(QByteArray(R"({"moneda":"USD","iva":"16 %"})")) << "USD";
        QTest::newRow("precio negativo")
            << QVariant(QByteArray(R"({"moneda":"USD","preciosPropios":{"nube":{"precio":-1,"fecha":"ene 2027"}}})"))
            << "USD";
        // 1e999 does not fit in a double. Unlike a field of the wrong type, it costs the whole
        // record, so even the well-formed USD is lost and MXN is expected.
        QTest::newRow("número desbordado") << QVariant(QByteArray(R"({"moneda":"USD","aMuro":1e999})")) << "MXN";
    }

    void ilegible()
    {
        // The test follows one bad record through its life: loading copies it aside and raises a
        // notice, the first assignment replaces the main record but not the copy, and dismissing
        // the notice silences this same record from then on.
        QFETCH(QVariant, valor);
        QFETCH(QString, moneda);
        guardar(valor);
        const auto a = Ajustes::cargar(llave);
        QCOMPARE(a->d().moneda, moneda);
        QVERIFY(a->d().problema().isEmpty());
        QVERIFY(!a->aviso().isEmpty());
        QCOMPARE(guardado(), valor);  // untouched until the first change
        QCOMPARE(guardado(a->llaveDelOriginal()), valor);  // kept as stored, whatever its type
        QVERIFY(!Ajustes::cargar(llave)->aviso().isEmpty());  // told again until the user has seen it

        QVERIFY(a->asignar(&Datos::papel, QStringLiteral("A4")));
        QCOMPARE(guardado(a->llaveDelOriginal()), valor);
        // The saved record is read back with Datos::deJson, which shows that the save wrote both
        // the new papel and the moneda that survived, not just the field assigned.
        const auto nuevo = Datos::deJson(guardadoComoObjeto());
        QCOMPARE(nuevo.papel, QStringLiteral("A4"));
        QCOMPARE(nuevo.moneda, moneda);
        // The save made the stored record readable; the notice stays until dismissed.
        QCOMPARE(Ajustes::cargar(llave)->aviso(), a->aviso());

        QSignalSpy avisos(a.get(), &Ajustes::avisoCambio);
        a->descartarAviso();
        // The second dismissal has nothing left to clear, so the signal must be counted once and
        // not twice.
        a->descartarAviso();
        QVERIFY(a->aviso().isEmpty());
        QCOMPARE(avisos.count(), 1);

        guardar(valor);  // the same unreadable record once more: seen, so not told again
        QVERIFY(Ajustes::cargar(llave)->aviso().isEmpty());
    }

    // A second unreadable record before the user was told of the first keeps both; once
    // seen, an original may give way to the next one.
    void cadaOriginalIlegibleSeConserva()
    {
        // Three different texts are needed, since a record that was already seen is not reported
        // again. The first is copied to llaveDelOriginal(); loading the second moves that copy to
        // the suffix .anterior.1 and takes its place, because nobody has dismissed the notice yet.
        const QByteArray primero("{moneda: USD");
        const QByteArray segundo("{moneda: EUR");
        guardar(primero);
        const auto a = Ajustes::cargar(llave);
        QVERIFY(!a->aviso().isEmpty());
        guardar(segundo);
        const auto b = Ajustes::cargar(llave);
        QVERIFY(!b->aviso().isEmpty());
        QCOMPARE(guardado(b->llaveDelOriginal()).toByteArray(), segundo);
        QCOMPARE(guardado(b->llaveDelOriginal() + QStringLiteral(".anterior.1")).toByteArray(), primero);

        // Dismissing is what allows the overwrite: the third text takes the place of the second
        // under llaveDelOriginal(), and no .anterior.2 appears.
        b->descartarAviso();
        const QByteArray tercero("{moneda: MXN");
        guardar(tercero);
        QVERIFY(!Ajustes::cargar(llave)->aviso().isEmpty());
        QCOMPARE(guardado(b->llaveDelOriginal()).toByteArray(), tercero);
        QVERIFY(!guardado(b->llaveDelOriginal() + QStringLiteral(".anterior.2")).isValid());
    }

    // An own material that cannot be read costs only itself, also after the next save.
    void listaIlegibleSobreviveAlGuardado()
    {
        Material espuma;
        espuma.id = QStringLiteral("propio-espuma");
        espuma.nombre = QStringLiteral("Espuma");
        espuma.alfa = {0.1, 0.2, 0.3, 0.5, 0.7, 0.8, 0.8, 0.8};
        espuma.propio = true;
        const QJsonObject bueno = Material::aJson(espuma);
        // The broken entry starts as a copy of the good one and loses just montaje, so that
        // missing field is the cause of the failure. Its different id shows which of the two
        // survived.
        QJsonObject roto = bueno;
        roto.remove(QStringLiteral("montaje"));
        roto.insert(QStringLiteral("id"), QStringLiteral("propio-roto"));
        // The broken entry goes first in the list, so the reader has to carry on past it to reach
        // the good one.
        const QJsonObject registro{{QStringLiteral("moneda"), QStringLiteral("USD")},
                                   {QStringLiteral("materialesPropios"), QJsonArray{roto, bueno}}};
        guardar(QJsonDocument(registro).toJson(QJsonDocument::Compact));
        const auto a = Ajustes::cargar(llave);
        QVERIFY2(a->aviso().contains(QStringLiteral("materialesPropios")), qPrintable(a->aviso()));
        QCOMPARE(a->d().materialesPropios.size(), size_t(1));
        QCOMPARE(a->d().materialesPropios.front().id, QStringLiteral("propio-espuma"));

        QVERIFY(a->asignar(&Datos::papel, QStringLiteral("A4")));
        // The save wrote a list with the good material alone, so this load finds nothing wrong in
        // the record itself. The notice must still come back because it has not been dismissed.
        const auto otra = Ajustes::cargar(llave);
        QCOMPARE(otra->d().materialesPropios, a->d().materialesPropios);
        QCOMPARE(otra->d().moneda, QStringLiteral("USD"));
        QVERIFY(otra->aviso().contains(QStringLiteral("materialesPropios")));
    }

    void ilegibleNombraElCampo()
    {
        // The two fields fail in different ways: iva has the wrong type, while tema is a string
        // whose value is not accepted. Both must be named in the same notice, and both fall back
        // to the factory, 0.16 and oscuro.
        guardar(QByteArray(R"({"moneda":"USD","iva":"16 %","tema":"azul"})"));
        const auto a = Ajustes::cargar(llave);
        QVERIFY(a->aviso().contains(QStringLiteral("tema")));
        QVERIFY(a->aviso().contains(QStringLiteral("iva")));
        QCOMPARE(a->d().iva, 0.16);
        QCOMPARE(a->d().tema, QStringLiteral("oscuro"));
    }

    void claveDePruebas()
    {
        const auto antes = qgetenv("QUILVANO_CARPETA");
        // qgetenv returns an empty array both for an unset variable and for an empty one, so this
        // flag is needed to restore the right state afterwards.
        const bool estaba = qEnvironmentVariableIsSet("QUILVANO_CARPETA");
        qunsetenv("QUILVANO_CARPETA");
        QCOMPARE(Ajustes::llaveDelEntorno(), QStringLiteral("ajustes.v2"));
        // A variable that is set but empty counts as unset and must give the normal key.
        qputenv("QUILVANO_CARPETA", "");
        QCOMPARE(Ajustes::llaveDelEntorno(), QStringLiteral("ajustes.v2"));
        qputenv("QUILVANO_CARPETA", "/tmp/x");
        const auto pruebas = Ajustes::llaveDelEntorno();
        QCOMPARE(pruebas, QStringLiteral("ajustes.v2.pruebas"));
        if (estaba)
            qputenv("QUILVANO_CARPETA", antes);
        else
            qunsetenv("QUILVANO_CARPETA");

        // The key was computed above, so the environment can already be back to what it was. From
        // here the two records are checked for independence: a load under the test key does not
        // see EUR, and saving USD there leaves the normal record byte for byte as it was.
        guardar(QByteArray(R"({"moneda":"EUR"})"));
        const auto a = Ajustes::cargar(pruebas);
        QCOMPARE(a->d().moneda, QStringLiteral("MXN"));
        QVERIFY(a->asignar(&Datos::moneda, QStringLiteral("USD")));
        QCOMPARE(guardado().toByteArray(), QByteArray(R"({"moneda":"EUR"})"));
        QCOMPARE(guardadoComoObjeto(pruebas).value(QStringLiteral("moneda")).toString(), QStringLiteral("USD"));
    }

    void cadaAsignacionGuardaYAvisa()
    {
        const auto a = Ajustes::cargar(llave);
        QSignalSpy cambios(a.get(), &Ajustes::cambio);
        QVERIFY(a->asignar(&Datos::moneda, QStringLiteral("USD")));
        QCOMPARE(cambios.count(), 1);
        // A save writes the whole record, not just the field that changed. The number is the count
        // of top-level keys, so adding or removing a stored field means updating it here.
        QCOMPARE(guardadoComoObjeto().size(), 60);
        QCOMPARE(guardadoComoObjeto().value(QStringLiteral("moneda")).toString(), QStringLiteral("USD"));

        // With the stored record removed, a needless write would put it back. That makes the
        // absence of a save visible for an assignment of the value already held.
        QSettings().remove(llave);
        QVERIFY(a->asignar(&Datos::moneda, QStringLiteral("USD")));  // the same value: nothing to tell or write
        QCOMPARE(cambios.count(), 1);
        QVERIFY(!guardado().isValid());

        QVERIFY(a->cambiar([](Datos& d) { d.teclas[QStringLiteral("muro")] = QStringLiteral("W"); }));
        QCOMPARE(cambios.count(), 2);
        QCOMPARE(Ajustes::cargar(llave)->d(), a->d());
    }

    // Keys typed are told at once and written once the typing stops, or at once when asked
    // (a window closing, the session ending) or when the object goes; an assignment made
    // meanwhile writes them with it.
    void loTecleadoSeGuardaUnaVez_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("tras la pausa") << "pausa";
        QTest::newRow("al pedirlo") << "pedido";
        QTest::newRow("al irse") << "irse";
        QTest::newRow("con otra asignación") << "asignar";
    }
    void loTecleadoSeGuardaUnaVez()
    {
        QFETCH(QString, como);
        auto a = Ajustes::cargar(llave);
        QSignalSpy cambios(a.get(), &Ajustes::cambio);
        // Three keystrokes give three change signals and update d() at once, yet the store stays
        // empty and hayGuardadoPendiente() reports that a write is owed.
        for (const QString& parte : {QStringLiteral("E"), QStringLiteral("Ec"), QStringLiteral("Eco")})
            QVERIFY(a->asignarAlTeclear(&Datos::marcaNombre, parte));
        QCOMPARE(cambios.count(), 3);
        QCOMPARE(a->d().marcaNombre, QStringLiteral("Eco"));
        QVERIFY(!guardado().isValid());
        QVERIFY(a->hayGuardadoPendiente());
        if (como == u"pausa") {
            // The macro keeps running the event loop while it retries, which lets the delayed save
            // happen. A plain check would run before the pause had ended.
            QTRY_VERIFY(guardado().isValid());
        } else if (como == u"pedido") {
            QVERIFY(a->guardarLoPendiente());
        } else if (como == u"irse") {
            // Destroying the object must flush what is pending. The pointer is null afterwards,
            // which is why the last check of this test is guarded.
            a.reset();
        } else {
            // The immediate save carries the pending text along: the record ends up with both USD
            // and Eco, and nothing is left pending.
            QVERIFY(a->asignar(&Datos::moneda, QStringLiteral("USD")));
            QCOMPARE(guardadoComoObjeto().value(QStringLiteral("moneda")).toString(), QStringLiteral("USD"));
        }
        QCOMPARE(guardadoComoObjeto().value(QStringLiteral("marcaNombre")).toString(), QStringLiteral("Eco"));
        if (a)
            QVERIFY(!a->hayGuardadoPendiente());
    }

    // While a change is told, a reader can ask which fields it changed.
    void cadaCambioDiceQueCambio()
    {
        const auto a = Ajustes::cargar(llave);
        struct Visto {
            bool nombre, moneda, soloLaMarca;
        };
        std::vector<Visto> vistos;
        // The questions are asked inside the slot because they refer to the change being told at
        // that moment. The results are stored and checked later, outside the lambda.
        connect(a.get(), &Ajustes::cambio, this, [&] {
            vistos.push_back({a->cambiado(&Datos::marcaNombre), a->cambiado(&Datos::moneda),
                              a->soloCambiaron(&Datos::marcaNombre, &Datos::marcaColor)});
        });
        QVERIFY(a->asignarAlTeclear(&Datos::marcaNombre, QStringLiteral("Eco")));
        QVERIFY(a->asignar(&Datos::moneda, QStringLiteral("USD")));
        QVERIFY(a->cambiar([](Datos& d) {
            d.marcaNombre = QStringLiteral("Sur");
            d.marcaColor = QStringLiteral("112233");
        }));
        QCOMPARE(vistos.size(), size_t(3));
        // soloCambiaron accepts a subset of the fields it is given: here marcaNombre changed and
        // marcaColor did not, and the answer is still true. It turns false as soon as a field
        // outside the list changes, as moneda does in the second entry.
        QVERIFY(vistos[0].nombre && !vistos[0].moneda && vistos[0].soloLaMarca);
        // The name typed just before was still unsaved when moneda was assigned, so one write
        // covers both. The change told is nevertheless moneda alone, because changes are measured
        // against the record in memory and not against the stored one.
        QVERIFY(!vistos[1].nombre && vistos[1].moneda && !vistos[1].soloLaMarca);
        QVERIFY(vistos[2].nombre && !vistos[2].moneda && vistos[2].soloLaMarca);
    }

    void aplicarRefrescaLoCompartido()
    {
        const auto a = Ajustes::cargar(llave);
        Recinto sala;
        sala.vertices = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        sala.alto = 2.5;
        // One cambiar call edits several fields as a single change. On success the new record is
        // also applied to the process-wide values, so Formato and Plantilla answer with it without
        // being handed the settings object.
        QVERIFY(a->cambiar([&](Datos& d) {
            d.unidades = QStringLiteral("Pies");
            d.moneda = QStringLiteral("USD");
            d.plantillasPropias = {{QUuid::createUuid(), QStringLiteral("Mi estudio"), sala}};
        }));
        QVERIFY(Formato::enPies());
        QCOMPARE(Formato::moneda(), QStringLiteral("USD"));
        QCOMPARE(Plantilla::propias().size(), size_t(1));
        QCOMPARE(Plantilla::propias().front().nombre, QStringLiteral("Mi estudio"));

        // Going back to metres and no templates shows that applying replaces the shared values. If
        // it added to them, the template from the first half would still be listed.
        QVERIFY(a->cambiar([](Datos& d) {
            d.unidades = QStringLiteral("Metros");
            d.plantillasPropias.clear();
        }));
        QVERIFY(!Formato::enPies());
        QVERIFY(Plantilla::propias().empty());
    }

    void fijarDNoGuarda()
    {
        const auto a = Ajustes::cargar(llave);
        QSignalSpy cambios(a.get(), &Ajustes::cambio);
        // The record given equals the one loaded, so the call succeeds without a signal.
        QVERIFY(a->fijarD(Datos()));
        QCOMPARE(cambios.count(), 0);
        Datos otro;
        otro.materialesPropios = {Material{QStringLiteral("propio-x"), QStringLiteral("X"), Material::Clase::acabado,
                                           {0, 0, 0, 0, 0, 0, 0, 0}, Montaje::directo(), {}, {}, {}, true, {}, {}, {}, {}}};
        // fijarD replaces the record in memory, signals the change and refreshes the catalogue,
        // but writes nothing. Setting the factory record again takes the material back out of the
        // catalogue.
        QVERIFY(a->fijarD(otro));
        QCOMPARE(cambios.count(), 1);
        QVERIFY(!guardado().isValid());
        QVERIFY(Catalogo::material(QStringLiteral("propio-x")).has_value());
        QVERIFY(a->fijarD(Datos()));
        QVERIFY(!Catalogo::material(QStringLiteral("propio-x")).has_value());
        Datos roto;
        roto.iva = std::numeric_limits<double>::quiet_NaN();
        // The refusal covers the whole record: an error is set and d() keeps the record from the
        // last successful call.
        QVERIFY(!a->fijarD(roto));
        QVERIFY(!a->error().isEmpty());
        QCOMPARE(a->d(), Datos());
    }

    void calibracionVigente()
    {
        const auto a = Ajustes::cargar(llave);
        Calibracion cero;
        cero.archivo = QStringLiteral("0.txt");
        Calibracion noventa;
        noventa.archivo = QStringLiteral("90.txt");
        // With the factory orientation this lands in calibracion. After orientacion becomes 90°,
        // the same call writes to calibracion90, so the first file is left alone.
        QVERIFY(a->fijarCalibracionVigente(cero));
        QVERIFY(a->asignar(&Datos::orientacion, QStringLiteral("90°")));
        QVERIFY(a->fijarCalibracionVigente(noventa));
        QCOMPARE(a->d().calibracion, std::optional(cero));
        QCOMPARE(a->calibracionVigente(), std::optional(noventa));
        // Clearing affects the slot of the current orientation and no other: calibracion90 becomes
        // empty while calibracion still holds 0.txt.
        QVERIFY(a->fijarCalibracionVigente(std::nullopt));
        QVERIFY(!a->d().calibracion90);
        QCOMPARE(a->d().calibracion, std::optional(cero));
    }

    void noFinitoONegativoSeRechaza_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<double>("valor");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("iva NaN") << "iva" << nan;
        QTest::newRow("muro infinito") << "aMuro" << inf;
        QTest::newRow("tope -infinito") << "topeDeSalida" << -inf;
        QTest::newRow("mano de obra NaN") << "manoDeObraPorDia" << nan;
        // A negative day rate is refused outright, whereas limites expects a negative margen to be
        // raised to 0. The two fields follow different rules.
        QTest::newRow("mano de obra negativa") << "manoDeObraPorDia" << -1.0;
        // The value is finite and positive but still refused as too large. limites has the
        // counterpart, where 1.0e7 is accepted unchanged, so the bound lies between the two.
        QTest::newRow("mano de obra que ningún trabajo cuesta") << "manoDeObraPorDia" << 1e12;
        QTest::newRow("duración NaN") << "duracionDelBarrido" << nan;
        QTest::newRow("sensibilidad infinita") << "splACeroDBFS" << inf;
    }

    void noFinitoONegativoSeRechaza()
    {
        QFETCH(QString, clave);
        QFETCH(double, valor);
        const auto a = Ajustes::cargar(llave);
        QSignalSpy cambios(a.get(), &Ajustes::cambio);
        // A refused value must leave no trace: the record stays at the factory, no signal goes out
        // and nothing is stored. The error remains until the next assignment that succeeds, which
        // clears it.
        QVERIFY(!a->asignar(reales().at(clave), valor));
        QVERIFY(!a->error().isEmpty());
        QCOMPARE(a->d(), Datos());
        QCOMPARE(cambios.count(), 0);
        QVERIFY(!guardado().isValid());
        QVERIFY(a->asignar(&Datos::moneda, QStringLiteral("USD")));
        QVERIFY(a->error().isEmpty());
    }

    // The rows carry a number because the edits touch nested values that do not fit in a column.
    // Each number selects the case of the same value in the switch, so rows and cases must be kept
    // in step.
    void preciosNegativosSeRechazan_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("precio propio") << 0;
        QTest::newRow("material propio") << 1;
        QTest::newRow("tipo de cambio") << 2;
        QTest::newRow("precio propio NaN") << 3;
        QTest::newRow("latencia infinita") << 4;
        QTest::newRow("precio propio desmedido") << 5;
        QTest::newRow("tipo de cambio desmedido") << 6;
    }

    void preciosNegativosSeRechazan()
    {
        QFETCH(int, caso);
        const auto a = Ajustes::cargar(llave);
        // The lambda has already made its edit when the record is judged. cambiar then returns
        // false and d() still equals the factory record, so the edit is dropped as a whole.
        const bool hecho = a->cambiar([caso](Datos& d) {
            Material m{QStringLiteral("propio-x"), QStringLiteral("X"), Material::Clase::acabado,
                       {0, 0, 0, 0, 0, 0, 0, 0}, Montaje::directo(), -3.0, {}, {}, true, {}, {}, {}, {}};
            switch (caso) {
            case 0: d.preciosPropios[QStringLiteral("nube")] = {-1, QStringLiteral("ene 2027"), {}, {}}; break;
            case 1: d.materialesPropios.push_back(m); break;
            case 2: d.tiposDeCambio[QStringLiteral("MXN→USD")] = -0.05; break;
            case 3: d.preciosPropios[QStringLiteral("nube")] = {std::numeric_limits<double>::quiet_NaN(),
                                                               QStringLiteral("ene 2027"), {}, {}}; break;
            case 4: d.latenciaMedidaMS = std::numeric_limits<double>::infinity(); break;
            case 5: d.preciosPropios[QStringLiteral("nube")] = {1e15, QStringLiteral("ene 2027"), {}, {}}; break;
            case 6: d.tiposDeCambio[QStringLiteral("MXN→USD")] = 1e15; break;
            }
        });
        QVERIFY(!hecho);
        QVERIFY(!a->error().isEmpty());
        QCOMPARE(a->d(), Datos());
        QVERIFY(!guardado().isValid());
    }

    // Finite values outside a range are accepted and moved to the nearest bound, not refused. A
    // sweep of 1.0 is kept as 2.0 and one of 45.0 as 30.0, while 7.5 passes unchanged. The third
    // column is the value expected both in memory and in the store.
    void limites_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("guardado");
        QTest::newRow("barrido corto") << "duracionDelBarrido" << 1.0 << 2.0;
        QTest::newRow("barrido largo") << "duracionDelBarrido" << 45.0 << 30.0;
        QTest::newRow("barrido medio") << "duracionDelBarrido" << 7.5 << 7.5;
        QTest::newRow("nivel bajo") << "nivelDelBarrido" << 60.0 << 70.0;
        QTest::newRow("nivel alto") << "nivelDelBarrido" << 120.0 << 110.0;
        QTest::newRow("ruido corto") << "segundosDeRuido" << 5.0 << 10.0;
        QTest::newRow("ruido largo") << "segundosDeRuido" << 300.0 << 120.0;
        QTest::newRow("muro cerca") << "aMuro" << 0.1 << 0.3;
        // Paired with the next row, this fixes the upper bound for aMuro: 12.0 is left alone and
        // 1e9 comes down to 100.0.
        QTest::newRow("muro lejos") << "aMuro" << 12.0 << 12.0;
        QTest::newRow("muro más lejos que cualquier sala") << "aMuro" << 1e9 << 100.0;
        QTest::newRow("entre posiciones") << "entrePosiciones" << 0.2 << 0.5;
        QTest::newRow("entre posiciones más que cualquier sala") << "entrePosiciones" << 1e9 << 200.0;
        QTest::newRow("micrófono bajo") << "alturaDelMicrofono" << 0.1 << 0.3;
        QTest::newRow("micrófono alto") << "alturaDelMicrofono" << 3.0 << 2.5;
        QTest::newRow("tope positivo") << "topeDeSalida" << 5.0 << 0.0;
        QTest::newRow("tope muy bajo") << "topeDeSalida" << -60.0 << -40.0;
        QTest::newRow("margen negativo") << "margen" << -0.05 << 0.0;
        QTest::newRow("margen grande") << "margen" << 2.5 << 2.0;
        QTest::newRow("iva alto") << "iva" << 0.45 << 0.3;
        QTest::newRow("iva medio") << "iva" << 0.125 << 0.125;
        QTest::newRow("anticipo") << "anticipo" << 1.5 << 1.0;
        QTest::newRow("mano de obra sin tope") << "manoDeObraPorDia" << 1.0e7 << 1.0e7;
    }

    void limites()
    {
        QFETCH(QString, clave);
        QFETCH(double, valor);
        // This local hides the helper function of the same name, so the stored number is read
        // through guardadoComoObjeto instead.
        QFETCH(double, guardado);
        const auto a = Ajustes::cargar(llave);
        QVERIFY(a->asignar(reales().at(clave), valor));
        QCOMPARE(a->d().*reales().at(clave), guardado);
        QCOMPARE(guardadoComoObjeto().value(clave).toDouble(), guardado);
    }

    void limitesEnteros()
    {
        const auto a = Ajustes::cargar(llave);
        // Both ranges include their ends: vigenciaDias goes from 1 to 365 and siguienteFolio from
        // 1 to 99999. For instance, 0 and -3 both become 1, and 400 becomes 365.
        const std::tuple<qint64 Datos::*, qint64, qint64> casos[] = {
            {&Datos::vigenciaDias, 0, 1},           {&Datos::vigenciaDias, -3, 1},
            {&Datos::vigenciaDias, 400, 365},       {&Datos::siguienteFolio, 0, 1},
            {&Datos::siguienteFolio, 100000, 99999}, {&Datos::siguienteFolio, 7, 7},
        };
        for (const auto& [campo, valor, esperado] : casos) {
            QVERIFY(a->asignar(campo, valor));
            QCOMPARE(a->d().*campo, esperado);
        }
        // The prefix is put in upper case and cut to six characters, so estudiosur becomes ESTUDI.
        QVERIFY(a->asignar(&Datos::prefijoDeFolio, QStringLiteral("estudiosur")));
        QCOMPARE(a->d().prefijoDeFolio, QStringLiteral("ESTUDI"));
    }

    void limitesDeExigenciaYObjetivos()
    {
        const auto a = Ajustes::cargar(llave);
        // The bounds apply to each number of the group by itself. A margenT20 of 10 rises to 15
        // while margenT30 keeps its 45; later a margenT30 of 80 drops to 70 and margenT20 stays at
        // 15.
        QVERIFY(a->cambiar([](Datos& d) { d.exigencia.margenT20 = 10; }));
        auto e = a->d().exigencia;
        QCOMPARE(e.margenT20, 15.0);
        QCOMPARE(e.margenT30, 45.0);
        QCOMPARE(e.dobleMaximo, 0.1);
        QVERIFY(a->cambiar([](Datos& d) { d.exigencia.margenT30 = 80; }));
        e = a->d().exigencia;
        QCOMPARE(e.margenT30, 70.0);
        QCOMPARE(e.margenT20, 15.0);

        // Targets held in the map are bounded as well: a time of 9 comes down to 5.0 and a
        // tolerance of 0 goes up to 0.01.
        QVERIFY(a->cambiar([](Datos& d) { d.objetivos[QStringLiteral("aula")] = {9, 0, 30, QStringLiteral("x")}; }));
        QCOMPARE(a->d().objetivos.at(QStringLiteral("aula")).t, 5.0);
        QCOMPARE(a->d().objetivos.at(QStringLiteral("aula")).tolerancia, 0.01);
    }

    void valorViejoFueraDeRangoSeConserva()
    {
        // 40 is above the limit of 30 that limites expects when this field is assigned. Neither
        // loading nor saving another field may pull it down, so a stored value changes when the
        // user changes it.
        guardar(QByteArray(R"({"duracionDelBarrido":40})"));
        const auto a = Ajustes::cargar(llave);
        QVERIFY(a->asignar(&Datos::moneda, QStringLiteral("USD")));
        QCOMPARE(a->d().duracionDelBarrido, 40.0);
    }

    void guardarQueFallaSeAvisa()
    {
        QTemporaryDir otra;
        QVERIFY(otra.isValid());
        QFile tapon(otra.filePath(QStringLiteral("QuilvanoPruebas")));  // a file where the folder should go
        QVERIFY(tapon.open(QIODevice::WriteOnly));
        tapon.close();
        // The store now points to a folder that cannot be created, so every save fails until the
        // path is put back. The file name is taken while this path is in force, because the error
        // text must mention that file.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, otra.path());
        const QString archivo = QSettings().fileName();
        const auto a = Ajustes::cargar(llave);
        QSignalSpy errores(a.get(), &Ajustes::errorCambio);
        QVERIFY(!a->asignar(&Datos::moneda, QStringLiteral("USD")));  // not reported as saved
        QCOMPARE(a->d().moneda, QStringLiteral("USD"));  // kept in memory
        QVERIFY2(a->error().contains(archivo), qPrintable(a->error()));
        QCOMPARE(errores.count(), 1);
        // Retrying the save without a new change fails with the same cause, and the signal is
        // expected again even though the error has not changed.
        QVERIFY(!a->guardar());
        QCOMPARE(errores.count(), 2);  // told again
        // The same object saves correctly once the path is back, so the location is looked up at
        // the time of saving and not fixed when loading. The later tests also need this path
        // restored.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        QVERIFY(a->guardar());
        QVERIFY(a->error().isEmpty());
    }

    void marcaHex_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<quint32>("color");
        QTest::newRow("fábrica") << "5A4DCF" << quint32(0x5A4DCF);
        QTest::newRow("minúsculas") << "1f5fc8" << quint32(0x1F5FC8);
        QTest::newRow("más") << "+00FF00" << quint32(0x00FF00);
        // Text that cannot be read as a colour gives the factory colour 5A4DCF. That covers empty
        // text, a lone plus sign, a leading #, inner spaces and digits that are not hexadecimal.
        QTest::newRow("vacío") << "" << quint32(0x5A4DCF);
        QTest::newRow("solo más") << "+" << quint32(0x5A4DCF);
        QTest::newRow("gato") << "#112233" << quint32(0x5A4DCF);
        QTest::newRow("espacio") << "11 22 33" << quint32(0x5A4DCF);
        QTest::newRow("no hexadecimal") << "12345G" << quint32(0x5A4DCF);
        // Eight digits still fit in 32 bits and are returned whole. The next row is one more than
        // the largest value that fits, so it falls back to the factory colour.
        QTest::newRow("32 bits") << "FFFFFFFF" << quint32(0xFFFFFFFF);
        QTest::newRow("más de 32 bits") << "100000000" << quint32(0x5A4DCF);
    }

    void marcaHex()
    {
        QFETCH(QString, texto);
        QFETCH(quint32, color);
        QCOMPARE(Ajustes::marcaHex(texto), color);
    }

    void aplicarAvisaALasCapasDeArriba()
    {
        // The action stays registered for the rest of the run: it must outlive this test.
        const auto visto = std::make_shared<QString>();
        Ajustes::registrarAlAplicar([visto](const Datos& d) { *visto = d.marcaColor; });
        const auto a = Ajustes::cargar(llave);
        // The action runs on loading as well as on assignment. With nothing stored it receives the
        // factory colour, and after the assignment below it receives 112233.
        QCOMPARE(*visto, QStringLiteral("5A4DCF"));
        QVERIFY(a->asignar(&Datos::marcaColor, QStringLiteral("112233")));
        QCOMPARE(*visto, QStringLiteral("112233"));
    }

    void objetivoDeLosAjustes()
    {
        const auto a = Ajustes::cargar(llave);
        // With the factory settings the target depends on the volume, and 240 gives 0.8. The value
        // is computed, hence the tolerance; once ajustarAlVolumen is off, the fixed 0.6 is
        // compared directly.
        QVERIFY(qAbs(a->objetivo(UsoDelCuarto::aula, 240).t - 0.8) < 1e-9);
        QVERIFY(a->asignar(&Datos::ajustarAlVolumen, false));
        QCOMPARE(a->objetivo(UsoDelCuarto::aula, 240).t, 0.6);
        QVERIFY(a->cambiar([](Datos& d) {
            // ajustarAlVolumen is still off here, so the user's own target for aula comes back
            // exactly as it was entered.
            d.objetivos[QStringLiteral("aula")] = {0.5, 0.05, 25, QStringLiteral("propia")};
        }));
        QCOMPARE(a->objetivo(UsoDelCuarto::aula, 240), (Objetivo{0.5, 0.05, 25, QStringLiteral("propia")}));
    }

    void valoresDelProceso_data()
    {
        QTest::addColumn<QString>("unidades");
        QTest::addColumn<bool>("enPies");
        QTest::newRow("Pies") << "Pies" << true;
        // The unit name is matched with its exact case: pies is accepted as a value but does not
        // switch the format to feet.
        QTest::newRow("pies") << "pies" << false;
        QTest::newRow("Metros") << "Metros" << false;
    }

    void valoresDelProceso()
    {
        QFETCH(QString, unidades);
        QFETCH(bool, enPies);
        guardar(QByteArray(R"({"moneda":"USD"})"));
        const auto a = Ajustes::cargar(llave);
        QCOMPARE(Formato::moneda(), QStringLiteral("USD"));
        QVERIFY(a->asignar(&Datos::unidades, unidades));
        QCOMPARE(Formato::enPies(), enPies);
        QVERIFY(a->cambiar([](Datos& d) { d.teclas[QStringLiteral("muro")] = QStringLiteral("W"); }));
        QCOMPARE(Herramienta(Herramienta::muro).tecla(), QStringLiteral("W"));
        // Besides checking that fijarD resets currency, units and own shortcuts, this leaves the
        // process-wide values at the factory for the tests that follow.
        QVERIFY(a->fijarD(Datos()));
        QCOMPARE(Formato::moneda(), QStringLiteral("MXN"));
        QVERIFY(!Formato::enPies());
        QVERIFY(Herramienta::teclasPropias().isEmpty());
    }

    void objetivoDelProyecto()
    {
        const auto a = Ajustes::cargar(llave);
        Proyecto p;
        p.uso = UsoDelCuarto::aula;
        QVERIFY(qAbs(a->objetivo(p, 120).t - 0.7) < 1e-9);
        // The project's own time wins over the one derived from the volume: 240 would give 0.8,
        // yet 0.9 is returned. Tolerance, the 30 and the source text still come from the target of
        // the use, and the last check shows that no volume is needed.
        p.objetivoPropio = 0.9;
        const auto o = a->objetivo(p, 240);
        QCOMPARE(o, (Objetivo{0.9, 0.1, 30, QStringLiteral("DIN 18041")}));
        QCOMPARE(a->objetivo(p, std::nullopt).t, 0.9);
    }

    // The process-wide settings are one object kept in step with the record under this
    // run's key: what it assigns is seen through every call, stored, and read by a new load.
    void compartidosGuardaBajoLaLlaveDeLaCorrida()
    {
        Ajustes& a = Ajustes::compartidos();
        // init empties the store but does not touch this long-lived object. Assigning the value it
        // already holds would write nothing, so the test picks a prefix that differs from the
        // current one: QZ normally, or QY if QZ is already there.
        const QString prefijo = a.d().prefijoDeFolio == QStringLiteral("QZ") ? QStringLiteral("QY") : QStringLiteral("QZ");
        QVERIFY(a.asignar(&Datos::prefijoDeFolio, prefijo));
        QCOMPARE(Ajustes::compartidos().d().prefijoDeFolio, prefijo);
        // The key is taken from Ajustes::llave() and not from the constant above, because it
        // depends on the environment of the run.
        QCOMPARE(guardadoComoObjeto(Ajustes::llave()).value(QStringLiteral("prefijoDeFolio")).toString(), prefijo);
        QCOMPARE(Ajustes::cargar(Ajustes::llave())->d().prefijoDeFolio, prefijo);
    }
};

// This main creates a QCoreApplication, which supplies the event loop for the delayed save without
// needing a display. The moc include after it is required because a class with Q_OBJECT is defined
// in this source file.
QTEST_GUILESS_MAIN(PruebaAjustes)
#include "tst_ajustes.moc"
