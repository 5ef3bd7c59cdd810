/*
 * Pins how the program picks a language, looks up translations, fills formats and records texts
 * that have no translation. Misses go to a file named by an environment variable, and contenido()
 * reads it back after each step. The active table and the list of misses belong to the whole
 * process and outlive a single test, so the slots depend on their declared order: some count lines
 * left by earlier ones. Tests that install a table of their own empty it again at the end. The
 * shipped tables are read separately through tablaEnviada(), without becoming the active one.
 */
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Dominio/Comun/Imprimir.h"
#include "tests/TopeDeEscritura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

class IdiomaTest : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;
    // Path of the list of misses inside the temporary folder; empty until initTestCase fills it.
    QString faltan;

    // Returns a marker when the file cannot be opened, so that "nothing was ever written" differs
    // from an empty list.
    QString contenido() const
    {
        QFile f(faltan);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<sin archivo>");
        return QString::fromUtf8(f.readAll());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Read once, at the first miss: it must be set before anything is translated.
        faltan = carpeta.filePath(QStringLiteral("faltan.txt"));
        qputenv("QUILVANO_FALTAN", faltan.toUtf8());
        // "Igual" maps to itself on purpose: it lets aciertosYFaltas() tell a found translation
        // from a text returned for lack of one.
        Idioma::ponerTabla({{QStringLiteral("Hola"), QStringLiteral("Hello")},
                            {QStringLiteral("Igual"), QStringLiteral("Igual")}});
    }

    void sinTablaElIdiomaEsEspanol()
    {
        QCOMPARE(Idioma::localizaciones().value(0), QStringLiteral("es"));
        // Installing a table by hand does not change the locale, which stays Spanish.
        QCOMPARE(QLocale::languageToCode(Idioma::locale().language()), QStringLiteral("es"));
    }

    void elegir_data()
    {
        QTest::addColumn<QStringList>("preferidas");
        QTest::addColumn<QStringList>("enviadas");
        QTest::addColumn<QString>("idioma");
        QTest::newRow("nada enviado") << QStringList{"en-US", "fr"} << QStringList{"es"} << "es";
        // Preferences are tried in order: fr-FR is not shipped, en-GB is served by "en", and "es"
        // is never reached.
        QTest::newRow("primera enviada") << QStringList{"fr-FR", "en-GB", "es"} << QStringList{"es", "en"} << "en";
        // With nothing to match, the choice falls back to Spanish.
        QTest::newRow("sin preferencias") << QStringList{} << QStringList{"es", "en"} << "es";
        QTest::newRow("C no cuenta") << QStringList{"C", "en"} << QStringList{"es", "en"} << "en";
    }
    void elegir()
    {
        QFETCH(QStringList, preferidas);
        QFETCH(QStringList, enviadas);
        QFETCH(QString, idioma);
        QCOMPARE(QLocale::languageToCode(Idioma::elegir(preferidas, enviadas).language()), idioma);
    }

    void enviadoPara_data()
    {
        QTest::addColumn<QString>("preferida");
        QTest::addColumn<QString>("enviado");
        QTest::newRow("región exacta") << "pt-BR" << "pt-BR";
        QTest::newRow("solo el idioma") << "pt" << "pt-BR";
        // With neither pt-PT nor a plain "pt" shipped, another region of the same language is
        // better than none.
        QTest::newRow("otra región, la enviada") << "pt-PT" << "pt-BR";
        QTest::newRow("idioma sin región enviada") << "de-AT" << "de";
        QTest::newRow("español de México") << "es-MX" << "es";
        QTest::newRow("no enviado") << "fr-FR" << "";
        QTest::newRow("C no cuenta") << "C" << "";
    }
    void enviadoPara()
    {
        QFETCH(QString, preferida);
        QFETCH(QString, enviado);
        const QStringList enviadas{"es", "de", "en", "pt-BR"};
        // No match is nullopt, turned into an empty text here so that the rows can express it.
        QCOMPARE(Idioma::enviadoPara(QLocale(preferida), enviadas).value_or(QString()), enviado);
    }

    // A room's use run into a sentence, from each shipped table: lower case where the
    // language writes nouns so, German's capital kept, scripts without case untouched.
    void enMedioDeFrase_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("enFrase");
        const QString sala = QStringLiteral("Sala de control");
        QTest::newRow("español") << "es" << sala << "sala de control";
        QTest::newRow("inglés") << "en" << sala << "control room";
        QTest::newRow("portugués") << "pt-BR" << sala << "sala técnica";
        QTest::newRow("alemán") << "de" << sala << "Regieraum";
        QTest::newRow("alemán de Austria") << "de-AT" << sala << "Regieraum";
        // The article goes to lower case inside a sentence, while the noun Raum keeps its capital.
        QTest::newRow("alemán con artículo") << "de" << "Acondicionar un recinto" << "einen Raum behandeln";
        QTest::newRow("japonés") << "ja" << sala << "調整室";
        QTest::newRow("coreano") << "ko" << sala << "컨트롤 룸";
    }
    void enMedioDeFrase()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, clave);
        QFETCH(QString, enFrase);
        const QLocale locale(idioma);
        const QString codigo = Idioma::enviadoPara(locale, Idioma::localizaciones()).value_or(QString());
        // Without this, a language with no table would go on with an empty code and fail below
        // with a less telling message.
        QVERIFY2(!codigo.isEmpty(), qPrintable(idioma));
        // Falls back to the key. Spanish relies on it: its table is empty, because the keys
        // themselves are the Spanish texts.
        const QString traducido = Idioma::tablaEnviada(codigo).value(clave, clave);
        QCOMPARE(Idioma::enMedioDeFrase(traducido, locale), enFrase);
    }

    void unaRegionEnviadaSeElige()
    {
        // A table shipped for a region only must still be chosen for its language.
        const QLocale elegido = Idioma::elegir({"pt-BR", "en"}, {"es", "en", "pt-BR"});
        QCOMPARE(elegido.language(), QLocale::Portuguese);
        // The chosen locale must lead back to the table it was chosen for, or the language would
        // be right and its texts missing.
        QCOMPARE(Idioma::enviadoPara(elegido, {"es", "en", "pt-BR"}), std::optional<QString>("pt-BR"));
    }

    void lasTablasEnviadasTraducen()
    {
        const QStringList enviadas = Idioma::localizaciones();
        for (const QString& codigo : {"en", "pt-BR", "de", "ja", "ko"}) {
            QVERIFY2(enviadas.contains(codigo), qPrintable(enviadas.join(',')));
            const auto tabla = Idioma::tablaEnviada(codigo);
            // Checked before the comparison below, which a missing entry would pass: an empty text
            // also differs from "Guardar".
            QVERIFY2(!tabla.value(QStringLiteral("Guardar")).isEmpty(), qPrintable(codigo));
            QVERIFY2(tabla.value(QStringLiteral("Guardar")) != QStringLiteral("Guardar"), qPrintable(codigo));
        }
        QCOMPARE(Idioma::tablaEnviada(QStringLiteral("en")).value(QStringLiteral("Guardar")), QStringLiteral("Save"));
        // Spanish counts as shipped yet has no table; a language that is not shipped gives an
        // empty table as well, not an error.
        QVERIFY(Idioma::tablaEnviada(QStringLiteral("es")).isEmpty());
        QVERIFY(Idioma::tablaEnviada(QStringLiteral("fr")).isEmpty());
    }

    void aciertosYFaltas()
    {
        QCOMPARE(Idioma::traducir(QStringLiteral("Hola")), QStringLiteral("Hello"));
        QCOMPARE(Idioma::traducir(QString()), QString());
        // A translation equal to its key is a hit, not a miss.
        QCOMPARE(Idioma::buscar(QStringLiteral("Igual")), std::optional<QString>(QStringLiteral("Igual")));
        // buscar() only reports the absence. It records nothing, as the file that still does not
        // exist two lines below shows.
        QCOMPARE(Idioma::buscar(QStringLiteral("Nada")), std::nullopt);
        QCOMPARE(Idioma::traducir(QStringLiteral("Igual")), QStringLiteral("Igual"));
        // Holds only while no earlier test has translated an unknown text.
        QCOMPARE(contenido(), QStringLiteral("<sin archivo>"));

        QCOMPARE(Idioma::traducir(QStringLiteral("b")), QStringLiteral("b"));
        QCOMPARE(Idioma::traducir(QStringLiteral("a")), QStringLiteral("a"));
        // "b" was missed first, yet the list comes out sorted, with no newline at the end.
        QCOMPARE(contenido(), QStringLiteral("a\nb"));
        Idioma::traducir(QStringLiteral("a"));
        Idioma::traducir(QStringLiteral("12 %"));
        Idioma::traducir(QStringLiteral("12 dB"));
        Idioma::traducir(QStringLiteral("Ñandú"));
        // The repeated "a" appears once, and "12 %", which has no letters to translate, is left
        // out, while "12 dB" is kept.
        QCOMPARE(contenido(), QStringLiteral("12 dB\na\nb\nÑandú"));
    }

    void faltasDesdeVariosHilos()
    {
        std::vector<std::unique_ptr<QThread>> hilos;
        for (int h = 0; h < 4; ++h) {
            // h is captured by value: the loop goes on changing it while the thread runs.
            hilos.emplace_back(QThread::create([h] {
                for (int i = 0; i < 200; ++i)
                    Idioma::traducir(QStringLiteral("hilo %1 texto %2").arg(h).arg(i % 50));
            }));
            hilos.back()->start();
        }
        // All threads must end before the file is read, and before their QThread objects are
        // destroyed.
        for (auto& hilo : hilos)
            hilo->wait();
        const auto lineas = contenido().split(QLatin1Char('\n'));
        // The first 4 are the lines left by aciertosYFaltas(). Each thread asks for 200 texts, but
        // i % 50 makes only 50 of them distinct, so 4 + 200 = 204 lines show that none was lost or
        // doubled.
        QCOMPARE(lineas.size(), 4 + 4 * 50);
        QVERIFY(lineas.contains(QStringLiteral("hilo 3 texto 49")));
    }

    void unaListaQueNoCabeDejaLaAnteriorEntera()
    {
        Idioma::traducir(QStringLiteral("cabe"));
        const QString antes = contenido();
        // 4097 characters, far beyond the 100 bytes of growth allowed below.
        const QString largo = QStringLiteral("z") + QString(4096, QLatin1Char('x'));
        {
            // Lives in its own block so that it is gone before the later miss, which has to be
            // written in full.
            const TopeDeEscritura tope(QFile(faltan).size() + 100);
            QVERIFY(tope.puesto());
            Idioma::traducir(largo);
        }
        QCOMPARE(contenido(), antes); // never a list cut short
        // A failed write must not leave a temporary file with a suffix after the list's name
        // either.
        QVERIFY(!QDir(carpeta.path()).entryList(QDir::Files).join(QLatin1Char(' ')).contains(QStringLiteral("faltan.txt.")));
        // The next miss, with room on the disk, writes the whole list again.
        Idioma::traducir(QStringLiteral("despues"));
        // The text that did not fit was kept in memory, so it reaches the file with the next
        // write.
        QVERIFY(contenido().contains(largo));
        QVERIFY(contenido().contains(QStringLiteral("despues")));
    }

    // A caption on two lines is one text for the translators, not two.
    void unTextoDeDosRenglonesQuedaEnUnaLinea()
    {
        Idioma::traducir(QStringLiteral("DENTRO DE\nTOLERANCIA"));
        const auto lineas = contenido().split(QLatin1Char('\n'));
        // The line break is stored as a backslash followed by n, because the file uses real line
        // breaks to separate texts.
        QVERIFY(lineas.contains(QStringLiteral("DENTRO DE\\nTOLERANCIA")));
        QVERIFY(!lineas.contains(QStringLiteral("TOLERANCIA")));
    }

    // A label translates what it is given, a filled-in format too: the format was the miss,
    // the filled text is none. A text merely equal to nothing filled is still a miss.
    void loRellenadoNoEsOtraFalta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("falta");
        // Gives "quedan 7 tomas", already filled when the row is built. The last row has the same
        // shape with an 8, but no call produced it, so it is recorded.
        QTest::newRow("formato") << Idioma::formato(QStringLiteral("quedan %lld tomas"), {qlonglong(7)}) << false;
        QTest::newRow("imprimir") << Idioma::imprimir(QStringLiteral("pasa en %.1f s · %@"), 2.5, QStringLiteral("Sala A")) << false;
        QTest::newRow("marcado") << Idioma::hecho(QStringLiteral("13 dic 2026")) << false;
        QTest::newRow("no rellenado") << QStringLiteral("quedan 8 tomas") << true;
    }
    void loRellenadoNoEsOtraFalta()
    {
        QFETCH(QString, texto);
        QFETCH(bool, falta);
        // The text comes back unchanged in both cases; only the list tells them apart.
        QCOMPARE(Idioma::traducir(texto), texto);
        const auto lineas = contenido().split(QLatin1Char('\n'));
        QCOMPARE(lineas.contains(texto), falta);
    }

    void formatos_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("entero") << "hace %lld min" << QVariantList{qint64(2)} << "hace 2 min";
        QTest::newRow("texto") << "%@ no está conectado." << QVariantList{"Mic"} << "Mic no está conectado.";
        // Numbered marks pick values by position, so a translation may reorder them: the second
        // value is printed first.
        QTest::newRow("posicionales") << "%2$@ · %1$lld" << QVariantList{qint64(3), "Sala"} << "Sala · 3";
        QTest::newRow("porciento") << "%lld %%" << QVariantList{qint64(40)} << "40 %";
        // A mark with no value left stays as written instead of reading past the list.
        QTest::newRow("falta un valor") << "%@ y %@" << QVariantList{"uno"} << "uno y %@";
        // The value is itself a mark. It must not be filled again, so the result is scanned only
        // once.
        QTest::newRow("valor con marca") << "%@!" << QVariantList{"%@"} << "%@!";
    }
    void formatos()
    {
        QFETCH(QString, formato);
        QFETCH(QVariantList, valores);
        QFETCH(QString, esperado);
        QCOMPARE(Idioma::rellenar(formato, valores), esperado);
    }

    void formatoTraducido()
    {
        Idioma::ponerTabla({{QStringLiteral("hace %lld min"), QStringLiteral("%lld min ago")}});
        // The lookup uses the unfilled format as the key, and the number goes into the translation
        // afterwards.
        QCOMPARE(Idioma::formato(QStringLiteral("hace %lld min"), {qint64(5)}), QStringLiteral("5 min ago"));
        // The tests that follow expect their texts to come back untranslated.
        Idioma::ponerTabla({});
    }

    // A text is an argument of the format, never part of it: conversions in it stay as
    // written (and "%s" or "%n" would read or write through a missing argument).
    void imprimirConTextos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("conversiones") << QStringLiteral("Sala 100%s%s%s%s%n");
        // %1 and %2 are the place marks of QString::arg, which would replace them if the text were
        // ever used as a pattern.
        QTest::newRow("posicionales y marcas") << QStringLiteral("%1%2 *_[x](y)<b> %%");
        QTest::newRow("vacío") << QString();
    }
    void imprimirConTextos()
    {
        QFETCH(QString, texto);
        QCOMPARE(Idioma::imprimir(QStringLiteral("rebote %d · %@ · %.1f dB"), 2, texto, 3.5),
                 QStringLiteral("rebote 2 · ") + texto + QStringLiteral(" · 3.5 dB"));
        // Same check through a translated format, where the text must also survive the lookup.
        Idioma::ponerTabla({{QStringLiteral("del %@ a %.0f"), QStringLiteral("from %@ at %.0f")}});
        QCOMPARE(Idioma::imprimir(QStringLiteral("del %@ a %.0f"), texto, 40.0),
                 QStringLiteral("from ") + texto + QStringLiteral(" at 40"));
        Idioma::ponerTabla({});
    }

    void leerTabla()
    {
        const QString ruta = carpeta.filePath(QStringLiteral("en.json"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"Sala": "Room", "n": 3})");
        // Writes out what QFile still holds in its buffer before the table is read by path.
        f.close();
        const auto tabla = Idioma::leerTabla(ruta);
        // Only "Sala" is kept: the value of "n" is a number, not a text, and its entry is dropped
        // without losing the rest.
        QCOMPARE(tabla.size(), 1);
        QCOMPARE(tabla.value(QStringLiteral("Sala")), QStringLiteral("Room"));
        // A file that does not exist gives an empty table.
        QVERIFY(Idioma::leerTabla(carpeta.filePath(QStringLiteral("no.json"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(IdiomaTest)
#include "tst_idioma.moc"
