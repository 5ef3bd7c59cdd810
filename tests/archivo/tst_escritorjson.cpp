/*
 * Checks that JSON written straight from a record comes out byte for byte as expected. Small
 * records drive the writer through a static escribir that opens objects, names keys and closes
 * what it opened; the test class feeds these records and whole projects through it. The same text
 * is reached by several routes and compared: the record itself, the tree built from it, a saved
 * package, and a writer that remembers its previous text. In the remembering test every round
 * hands its memory to the next, so the order of its changes matters.
 */
#include "tests/RutasDePruebas.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/TextoJson.h"
#include "Ejemplos.h"
#include "Paquetes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <charconv>
#include <functional>
#include <string_view>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// A file that cannot be opened gives an empty array, just as an empty file would; the caller
// checks for that before parsing, so a missing fixture fails as such and not as a JSON error.
QByteArray fixtura(const QString& nombre)
{
    QFile f(RutasDePruebas::fixturas() + QStringLiteral("/") + nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A record that names its keys out of order, nested, with texts that need escapes.
struct Desordenado {
    // The calls come in the order z, b, é, a, Z, while clavesEnOrden expects Z, a, b, z, é. The
    // nested objects are out of order too (y before x, q before p), so sorting has to work at each
    // depth and carry a key's whole value along with it.
    static void escribir(Json::Escritor& e, const Desordenado&)
    {
        e.abrirObjeto();
        e.clave("z").entero(1);
        e.clave("b").abrirObjeto();
        e.clave("y").texto(u"a/b");
        e.clave("x").abrirLista();
        e.cerrarLista();
        e.cerrarObjeto();
        // é is U+00E9, above z at U+007A, so it belongs last; an order that follows a language's
        // alphabet would put it near e.
        e.clave(QStringLiteral("é")).booleano(true);
        e.clave("a").abrirLista();
        e.abrirObjeto();
        e.clave("q").nulo();
        e.clave("p").numero(0.5);
        e.cerrarObjeto();
        e.abrirObjeto();
        e.cerrarObjeto();
        e.cerrarLista();
        e.clave("Z").texto(u"comillas \" y \\ y\nlínea\x01");
        e.cerrarObjeto();
    }
};

struct NoFinito {
    double valor;
    static void escribir(Json::Escritor& e, const NoFinito& n)
    {
        e.abrirObjeto();
        // A finite number goes first, so the failure comes with the object open and part of the
        // text already produced.
        e.clave("bien").numero(1.5);
        e.clave("mal").numero(n.valor);
        e.cerrarObjeto();
    }
};

} // namespace

// An element of a remembered list, and a record holding lists of them at two depths;
// `alReves` names its keys out of order, so that its object is put in order as it closes.
struct Elemento {
    int n = 0;
    QString texto;
    bool operator==(const Elemento&) const = default;
    static void escribir(Json::Escritor& e, const Elemento& x)
    {
        // The keys are already in order here. The remembering test looks for "n" in the text of a
        // copied element, so renaming that key means changing the check as well.
        e.abrirObjeto();
        e.clave("n").entero(x.n);
        e.clave("texto").texto(x.texto);
        e.cerrarObjeto();
    }
};

struct ConListas {
    std::vector<Elemento> arriba, abajo;
    bool alReves = false;
    static void escribir(Json::Escritor& e, const ConListas& c)
    {
        e.abrirObjeto();
        // "z" belongs after "arriba" and "dentro". Naming it first makes the finished object need
        // reordering, which moves list text that was already written; naming it last leaves the
        // text where it was first put.
        if (c.alReves)
            e.clave("z").entero(1);
        e.clave("arriba").registrosRecordados(c.arriba);
        e.clave("dentro").abrirObjeto();
        e.clave("abajo").registrosRecordados(c.abajo);
        e.cerrarObjeto();
        if (!c.alReves)
            e.clave("z").entero(1);
        e.cerrarObjeto();
    }
};

// Qt Test runs each private slot as a test, and a slot named with the suffix _data fills the rows
// for the slot without it. The column names given there must match the QFETCH names and types.
class EscritorJsonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Documents written by the earlier tree-and-text encoder: reading one and writing it
    // again gives the same bytes, also through a save.
    void documentosGuardados_data()
    {
        QTest::addColumn<QString>("archivo");
        for (const char* nombre : {"casaReforma", "aulaTlalpan", "cafeRoma", "aereo", "impacto", "oficina",
                                   "prediccion", "grande", "todo"})
            QTest::newRow(nombre) << QStringLiteral("guardado_%1.json").arg(QLatin1String(nombre));
    }
    void documentosGuardados()
    {
        QFETCH(QString, archivo);
        const QByteArray texto = fixtura(archivo);
        QVERIFY(!texto.isEmpty());
        QJsonParseError error;
        const auto documento = QJsonDocument::fromJson(texto, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const Proyecto proyecto = Proyecto::deJson(documento.object());
        // Both routes must give the file's bytes: the record written directly, and the tree from
        // aJson turned into text. A field lost by deJson would show up here as missing text.
        QCOMPARE(Json::textoDeRegistro(proyecto), texto);
        QCOMPARE(TextoJson::escribir(Proyecto::aJson(proyecto)), texto);

        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Copia.qlv"));
        Archivo::guardar(proyecto, paquete, Archivo::Paquete::nuevo);
        QCOMPARE(Paquetes::leer(paquete + QStringLiteral("/proyecto.json")), texto);
    }

    // The tree form callers use is the same document: written as a tree it gives the
    // records' own bytes.
    void formaDeArbol_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::newRow("casaReforma") << Ejemplos::casaReforma();
        QTest::newRow("cafeRoma") << Ejemplos::cafeRoma();
        QTest::newRow("aereo") << EjemplosPro::aereo();
        QTest::newRow("impacto") << EjemplosPro::impacto();
        QTest::newRow("oficina") << EjemplosPro::oficina();
        QTest::newRow("prediccion") << EjemplosPro::prediccion();
        QTest::newRow("completo") << Ejemplos::completo(3, 30);
    }
    void formaDeArbol()
    {
        QFETCH(Proyecto, proyecto);
        const QJsonObject arbol = Proyecto::aJson(proyecto);
        QCOMPARE(TextoJson::escribir(arbol), Json::textoDeRegistro(proyecto));
        QCOMPARE(Proyecto::deJson(arbol), proyecto);
    }

    void clavesEnOrden()
    {
        const QByteArray esperado = "{\n"
                                    "  \"Z\" : \"comillas \\\" y \\\\ y\\nl\xc3\xadnea\\u0001\",\n"
                                    "  \"a\" : [\n"
                                    "    {\n"
                                    "      \"p\" : 0.5,\n"
                                    "      \"q\" : null\n"
                                    "    },\n"
                                    "    {}\n"
                                    "  ],\n"
                                    "  \"b\" : {\n"
                                    "    \"x\" : [],\n"
                                    "    \"y\" : \"a\\/b\"\n"
                                    "  },\n"
                                    "  \"z\" : 1,\n"
                                    "  \"\xc3\xa9\" : true\n"
                                    "}";
        QCOMPARE(Json::textoDeRegistro(Desordenado{}), esperado);
    }

    void noFinito_data()
    {
        QTest::addColumn<double>("valor");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    }
    void noFinito()
    {
        QFETCH(double, valor);
        // Writing as text and building the tree must both refuse the value, so neither route can
        // let through a number that JSON has no form for.
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Json::textoDeRegistro(NoFinito{valor}));
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Json::aObjeto(NoFinito{valor}));
    }

    // Whole values in the 64-bit range keep all their digits; the rest are the shortest
    // text that reads back to the same double.
    void numeros_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("entero") << 42.0 << QByteArray("42");
        // The sign of a negative zero is dropped: as a whole number it is simply 0.
        QTest::newRow("cero negativo") << -0.0 << QByteArray("0");
        QTest::newRow("negativo") << -0.25 << QByteArray("-0.25");
        QTest::newRow("2^53 + 2") << 9007199254740994.0 << QByteArray("9007199254740994");
        QTest::newRow("1e17") << 1e17 << QByteArray("100000000000000000");
        // -2^63 would fit a signed 64-bit integer but is still expected in exponent form, like
        // 2^63. The reference in numerosAlAzar draws the same border.
        QTest::newRow("-2^63") << -9223372036854775808.0 << QByteArray("-9.223372036854776e+18");
        QTest::newRow("2^63") << 9223372036854775808.0 << QByteArray("9.223372036854776e+18");
        QTest::newRow("pequeno") << 0.0001 << QByteArray("0.0001");
        QTest::newRow("mas pequeno") << 0.00001234 << QByteArray("1.234e-05");
        QTest::newRow("muchas cifras") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        QTest::newRow("fraccion") << 123456.5 << QByteArray("123456.5");
        // The exponent form starts at a decimal exponent of 6 for values with a fraction: 123456.5
        // has exponent 5 and stays plain, 1234567.5 has 6. On the small side 0.0001, with exponent
        // -4, stays plain and 0.00001234, with -5, does not.
        QTest::newRow("fraccion grande") << 1234567.5 << QByteArray("1.2345675e+06");
        QTest::newRow("minimo") << std::numeric_limits<double>::denorm_min() << QByteArray("5e-324");
    }
    void numeros()
    {
        QFETCH(double, valor);
        QFETCH(QByteArray, esperado);
        QCOMPARE(Json::Escritor::textoDeNumero(valor), esperado);
        QCOMPARE(TextoJson::escribir(QJsonArray{valor}), "[\n  " + esperado + "\n]");
    }

    // The short way for figures of few digits gives the general shortest text, over
    // rounded figures of every magnitude and arbitrary doubles.
    // A writer that remembers its last write copies the elements that did not change and
    // writes the same text as one that remembers nothing, through every kind of change.
    void loRecordadoEscribeLoMismo_data()
    {
        QTest::addColumn<bool>("alReves");
        QTest::newRow("claves en orden") << false;
        QTest::newRow("claves al revés") << true;
    }
    void loRecordadoEscribeLoMismo()
    {
        QFETCH(bool, alReves);
        // The quotes and the slash need escapes and ñ takes two bytes in UTF-8, so positions
        // counted in characters of the source text would not match positions in the written bytes.
        const auto elemento = [](int n) { return Elemento{n, QStringLiteral("e%1 \"ñ\"/").arg(n)}; };
        ConListas c;
        c.alReves = alReves;
        for (int n = 0; n < 6; ++n)
            c.arriba.push_back(elemento(n));
        // The changes add up, each working on what the ones before it left. Starting from n = 0 to
        // 5, by the time the list is copied into abajo it runs 4, 2, 3, 0, 5, 9. That copy sits
        // one level deeper, so the same elements need a different indentation there.
        const std::vector<std::pair<const char*, std::function<void(ConListas&)>>> cambios = {
            {"nada", [](ConListas&) {}},
            {"uno cambia", [](ConListas& x) { x.arriba[2].texto = QStringLiteral("otro"); }},
            {"uno se añade", [&](ConListas& x) { x.arriba.push_back(elemento(9)); }},
            {"uno se quita de en medio", [](ConListas& x) { x.arriba.erase(x.arriba.begin() + 1); }},
            {"dos cambian de lugar", [](ConListas& x) { std::swap(x.arriba[0], x.arriba[3]); }},
            {"los mismos, más adentro", [](ConListas& x) { x.abajo = x.arriba; }},
            {"vuelve el de antes", [](ConListas& x) { x.arriba[2].texto = QStringLiteral("e2 \"ñ\"/"); }},
            {"todos de nuevo", [](ConListas& x) {
                 for (Elemento& e : x.arriba)
                     e.n += 100;
             }},
        };
        const Json::Recuerdo nada;
        Json::Escritor primero;
        // Even the first write is given a memory, an empty one, so that tomarConRecuerdo has a
        // memory to hand on to the first round.
        primero.recordarCon(nada);
        ConListas::escribir(primero, c);
        Json::Recuerdo recuerdo = primero.tomarConRecuerdo().second;
        for (const auto& [nombre, cambiar] : cambios) {
            cambiar(c);
            Json::Escritor e;
            e.recordarCon(recuerdo);
            ConListas::escribir(e, c);
            const auto copiados = e.copiados();
            auto [texto, nuevo] = e.tomarConRecuerdo();
            // textoDeRegistro writes the record afresh, without the memory of earlier rounds, and
            // so serves as the reference.
            QVERIFY2(texto == Json::textoDeRegistro(c), nombre);
            // Where the text says it copied, it holds a whole element.
            for (const auto& [desde, hasta] : copiados) {
                // The range is half open, from desde up to but not including hasta. A range off by
                // one byte would cut a brace or take in a comma, and would not parse as an object.
                const QJsonDocument elemento = QJsonDocument::fromJson(texto.mid(desde, hasta - desde));
                QVERIFY2(elemento.isObject() && elemento.object().contains(QStringLiteral("n")), nombre);
            }
            // With nothing changed and the keys in order, all six elements of arriba must be
            // copied; abajo is still empty. Without this check a writer that never copied anything
            // would pass too.
            if (!alReves && std::string_view(nombre) == "nada")
                QCOMPARE(copiados.size(), c.arriba.size());
            // Each round is measured against the text just before it, not against the first one.
            recuerdo = std::move(nuevo);
        }
    }

    void numerosAlAzar()
    {
        // Builds the expected text with std::to_chars alone. Whole values go through qint64 to
        // keep their digits, and the bound of 2^63 comes first because casting a larger double
        // would be undefined. to_chars adds no terminating zero, so the length comes from the end
        // pointer.
        const auto referencia = [](double valor) {
            char texto[40];
            char* fin;
            if (std::fabs(valor) < 9223372036854775808.0 && valor == std::trunc(valor) && valor != -9223372036854775808.0)
                fin = std::to_chars(texto, texto + sizeof texto, static_cast<qint64>(valor)).ptr;
            else
                fin = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::general).ptr;
            return QByteArray(texto, fin - texto);
        };
        // The fixed seed gives the same figures on each run, so a failure can be repeated.
        QRandomGenerator azar(20251214);
        for (int i = 0; i < 300000; ++i) {
            double valor;
            // A third of the rounds take 64 random bits as a double, which reaches extreme
            // exponents that the arithmetic below does not. NaN and infinities are skipped, since
            // they have no text.
            if (i % 3 == 2) {
                const quint64 bits = azar.generate64();
                std::memcpy(&valor, &bits, sizeof valor);
                if (!std::isfinite(valor))
                    continue;
            } else {
                // bounded leaves out its upper end, so escala runs from 10^-6 to 10^15 and cifras
                // is rounded from at most 16 digits. A round with i % 3 == 1 divides them, as 123
                // / 100 = 1.23, to get few digits; one with i % 3 == 0 scales an unrounded
                // fraction. Odd rounds are negative.
                const double escala = std::pow(10.0, azar.bounded(-6, 16));
                const double cifras = std::round(azar.generateDouble() * std::pow(10.0, azar.bounded(1, 17)));
                valor = (i % 2 ? -1 : 1) * (i % 3 ? cifras / escala : azar.generateDouble() * escala);
            }
            const QByteArray texto = Json::Escritor::textoDeNumero(valor);
            QCOMPARE(texto, referencia(valor));
        }
    }
};

// Makes a main with a QCoreApplication only, so no display is needed. The .moc include has to
// follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(EscritorJsonTest)
#include "tst_escritorjson.moc"
