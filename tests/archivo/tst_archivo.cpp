/*
 * Exercises the package store on real folders: where a package goes and how it is named, how its
 * document is saved, read and refused, how backups are made, replaced and cleaned, and how files
 * enter a package or are pruned from it. Most tests build a temporary folder, call the store and
 * then compare bytes and whole folder listings, hidden entries included, so a leftover file fails
 * a test as surely as wrong content does. Saves of an open project carry the procedencia that the
 * read returned; the same object has to go from one save to the next, because the saves keep their
 * state in it.
 */
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/MiembrosAjenos.h"
#include "Negocio/Archivo/Procedencia.h"
#include "Negocio/Archivo/RestosDeCopia.h"
#include "Negocio/Archivo/TextoJson.h"
#include "Negocio/Archivo/Topes.h"
#include "Dominio/Comun/MotivoDelSistema.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Json/LecturaJson.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Json/Sintaxis.h"
#include "Ejemplos.h"
#include "Paquetes.h"
#include "tests/Aperturas.h"
#include "tests/SinPrivilegios.h"
#include "tests/TopeDeEscritura.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace Paquetes;

// Lets a whole Proyecto be a column of a test table: addColumn and QFETCH carry their values as
// meta types, and this declares the type to them.
Q_DECLARE_METATYPE(Proyecto)

class ArchivoTest : public QObject {
    Q_OBJECT
    QTemporaryDir raiz;

    // One folder serves the whole run, not each test, so names used under it must not meet:
    // guardarCreaElPaquete expects that no other test has made «nuevo». Tests that need a clean
    // folder make their own QTemporaryDir.
    QString en(const QString& relativa) const { return raiz.filePath(relativa); }

private Q_SLOTS:
    // QTest calls this before every test function and every data row. Three tests set the
    // variable, and it belongs to the process, so without this a value left by one would decide
    // the folder in the next; the first check below needs it unset.
    void init() { qunsetenv("QUILVANO_CARPETA"); }

    // Goes up the order of precedence and down again: with nothing set, a folder in the user's
    // home; the setting beats that; the variable beats the setting. Then each is emptied in turn,
    // and the answer falls back to the one below it.
    void carpetaPorOmision()
    {
        Archivo::Opciones opciones;
        QCOMPARE(Archivo::carpetaPorOmision(opciones), QDir::homePath() + QStringLiteral("/Quilvano"));
        opciones.carpetaDeProyectos = QStringLiteral("/datos/proyectos");
        QCOMPARE(Archivo::carpetaPorOmision(opciones), QStringLiteral("/datos/proyectos"));
        qputenv("QUILVANO_CARPETA", "/tmp/pruebas");
        QCOMPARE(Archivo::carpetaPorOmision(opciones), QStringLiteral("/tmp/pruebas"));
        // An empty variable or setting never sends packages to the root folder.
        qputenv("QUILVANO_CARPETA", "");
        QCOMPARE(Archivo::carpetaPorOmision(opciones), QStringLiteral("/datos/proyectos"));
        // With the variable still set but empty, a null setting counts as none as well, so the
        // answer is the home folder again.
        opciones.carpetaDeProyectos = QString();
        QCOMPARE(Archivo::carpetaPorOmision(opciones), QDir::homePath() + QStringLiteral("/Quilvano"));
    }

    // Each row gives a template, a room name and a client, and the file name they must produce.
    // The rows fix what is replaced, what is trimmed and what is left as typed, since a change in
    // any of them would give existing users other file names.
    void nombreDelPaquete_data()
    {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("esperado");
        const QString conCliente = QString::fromUtf8("{cliente} · {recinto}");
        QTest::newRow("cliente y recinto") << conCliente << "Sala A" << "Foro Sur" << QString::fromUtf8("Foro Sur · Sala A.qlv");
        QTest::newRow("sin cliente") << conCliente << "Sala A" << "" << "Sala A.qlv";
        // Blank means any white space: a tab and the wide space U+2003 count too. A blank client
        // takes the separator away with it, so the name does not begin with « · ».
        QTest::newRow("cliente en blanco") << conCliente << "Sala" << QString::fromUtf8(" \t\u2003 ") << "Sala.qlv";
        // A slash would split the name into a folder and a file, so it becomes a hyphen, in the
        // room's name here and in the client's in the next row.
        QTest::newRow("barra en el nombre") << "{recinto}" << "Cuarto 2/3" << "Foro Sur" << "Cuarto 2-3.qlv";
        QTest::newRow("barra en el cliente") << conCliente << "Sala" << "A/B" << QString::fromUtf8("A-B · Sala.qlv");
        QTest::newRow("blancos alrededor") << "{recinto}" << "  Sala  " << "" << "Sala.qlv";
        QTest::newRow("solo blancos") << "{recinto}" << "   " << "" << "Sin nombre.qlv";
        // The placeholder {cuarto} gives the room's name just as {recinto} does, so a template
        // that holds it goes on working.
        QTest::newRow("plantilla vieja") << "{cuarto}" << "Sala" << "" << "Sala.qlv";
        // A client that is not wholly blank goes in untouched: its trailing space stays, and with
        // the separator's own space there are two before the dot. The room's name, in contrast,
        // loses the spaces around it.
        QTest::newRow("cliente sin recortar") << conCliente << "Sala" << "Foro " << QString::fromUtf8("Foro  · Sala.qlv");
        // Only the spaces around a room's name are trimmed; a line break at its end is kept and
        // stands before the extension.
        QTest::newRow("salto de linea queda") << "{recinto}" << "Sala\n" << "" << "Sala\n.qlv";
    }
    void nombreDelPaquete()
    {
        QFETCH(QString, plantilla);
        QFETCH(QString, nombre);
        QFETCH(QString, cliente);
        QFETCH(QString, esperado);
        // The variable wins over every other source, so the folder is known and the user's own is
        // never touched. Nothing here creates it: a proposed path does not need its folder to
        // exist.
        qputenv("QUILVANO_CARPETA", en(QStringLiteral("nombres")).toUtf8());
        Archivo::Opciones opciones;
        opciones.nombreDelArchivo = plantilla;
        QCOMPARE(Archivo::rutaPropuesta(nombre, cliente, opciones), en(QStringLiteral("nombres/")) + esperado);
    }

    // Each row lists what already stands in the folder and the first free name expected. Numbering
    // begins at 2, since the name without a number counts as the first.
    void rutaLibre_data()
    {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("ocupados"); // a leading "*" makes a plain file
        QTest::addColumn<QString>("esperado");
        const QString conCliente = QString::fromUtf8("{cliente} · {recinto}");
        QTest::newRow("libre") << "{recinto}" << "Sala" << QStringList{} << "Sala.qlv";
        // Whatever holds the name makes it taken, be it a plain file or a package folder: Sala.qlv
        // is a file here and Sala 2.qlv a folder, so the answer is 3.
        QTest::newRow("dos ocupados, uno archivo") << "{recinto}" << "Sala" << QStringList{"*Sala.qlv", "Sala 2.qlv"} << "Sala 3.qlv";
        QTest::newRow("numero tras el recinto") << conCliente << "Sala A" << QStringList{QString::fromUtf8("Foro Sur · Sala A.qlv")}
                                                << QString::fromUtf8("Foro Sur · Sala A 2.qlv");
        // A template that never mentions the room still gives distinct files, because the number
        // is added to the resulting name: Fijo, then Fijo 2.
        QTest::newRow("plantilla sin nombre") << "Fijo" << "Sala" << QStringList{"Fijo.qlv"} << "Fijo 2.qlv";
        // The blank name is replaced first and numbered afterwards, so the result is «Sin nombre
        // 2» and not a bare number.
        QTest::newRow("sin nombre numerado") << "{recinto}" << " " << QStringList{"Sin nombre.qlv"} << "Sin nombre 2.qlv";
    }
    void rutaLibre()
    {
        QFETCH(QString, plantilla);
        QFETCH(QString, nombre);
        QFETCH(QStringList, ocupados);
        QFETCH(QString, esperado);
        QTemporaryDir carpeta;
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        // Lays out the occupied names: a star asks for a plain file and is cut off by mid(1); any
        // other entry becomes a folder, as a package is.
        for (const QString& o : ocupados) {
            if (o.startsWith(QLatin1Char('*')))
                QVERIFY(escribir(carpeta.filePath(o.mid(1)), "x"));
            else
                QVERIFY(QDir().mkpath(carpeta.filePath(o)));
        }
        Archivo::Opciones opciones;
        opciones.nombreDelArchivo = plantilla;
        QCOMPARE(Archivo::rutaLibre(nombre, QStringLiteral("Foro Sur"), opciones), carpeta.filePath(esperado));
    }

    // Covers the two modes of a save. With existente a missing package is an error; with nuevo the
    // package and the folders above it are made. An existing package gets back any of its own
    // folders that has gone missing.
    void guardarCreaElPaquete()
    {
        const QString paquete = en(QStringLiteral("nuevo/Proyectos/Sala.qlv"));
        const QJsonObject documento{{"nombre", "Sala"}, {"fondo", "fondo/plano.png"}};
        // A package that is not there yet is not made by the save of an open project.
        QVERIFY_THROWS_EXCEPTION(Archivo::Error, Archivo::guardarDocumento(documento, paquete, Archivo::Paquete::existente));
        // The refused save must not leave even the parent folders, or a project whose disk is
        // unplugged would come back as an empty package somewhere else.
        QVERIFY(!QFileInfo::exists(en(QStringLiteral("nuevo"))));

        Archivo::guardarDocumento(documento, paquete, Archivo::Paquete::nuevo);
        QCOMPARE(entradas(paquete), (QStringList{"audio", "fondo", "proyecto.json", "salidas", "versiones"}));
        // The file holds exactly the text TextoJson gives, byte for byte; the next check reads it
        // back to the same object, so writing and reading agree.
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), TextoJson::escribir(documento));
        QCOMPARE(Archivo::leerDocumento(paquete), documento);

        // Takes away one of the package's folders to show that a later save, with existente, puts
        // it back beside the document.
        QVERIFY(QDir(paquete + QStringLiteral("/fondo")).removeRecursively());
        Archivo::guardarDocumento(documento, paquete, Archivo::Paquete::existente);
        QVERIFY(QFileInfo(paquete + QStringLiteral("/fondo")).isDir());
    }

    // Ways in which a save can fail, each by a different cause. The body picks what to do by this
    // text, and its last branch takes whatever no other branch names, here «imposible».
    void guardarFalla_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("numero no finito") << "nan";
        QTest::newRow("paquete desaparecido") << "desaparecido";
        QTest::newRow("paquete de solo lectura") << "soloLectura";
        QTest::newRow("carpeta imposible") << "imposible";
        QTest::newRow("el documento no se puede reemplazar") << "bloqueado";
    }
    // Starts from a good saved package, tries a save that has to fail, and ends by checking that
    // the old document and the folder listing are as they were. Only the case of the vanished
    // package returns early, as it has no document left to compare.
    void guardarFalla()
    {
        QFETCH(QString, caso);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QJsonObject viejo{{"nombre", "Sala"}};
        Archivo::guardarDocumento(viejo, paquete, Archivo::Paquete::nuevo);
        const QByteArray antes = leer(paquete + QStringLiteral("/proyecto.json"));
        QJsonObject nuevo{{"nombre", "Sala nueva"}};

        if (caso == QLatin1String("nan")) {
            // JSON has no way to write a NaN, so the text cannot be made at all. The error comes
            // from the writer with its own type, not Archivo::Error, and must come before the file
            // on disk is touched.
            nuevo.insert(QStringLiteral("t20"), QJsonArray{1.0, std::numeric_limits<double>::quiet_NaN()});
            QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura,
                                     Archivo::guardarDocumento(nuevo, paquete, Archivo::Paquete::existente));
        } else if (caso == QLatin1String("desaparecido")) {
            QVERIFY(QDir(paquete).removeRecursively());
            QVERIFY_THROWS_EXCEPTION(Archivo::Error, Archivo::guardarDocumento(nuevo, paquete, Archivo::Paquete::existente));
            // Saving must not bring the package back: with existente a folder that was removed
            // stays removed.
            QVERIFY(!QFileInfo::exists(paquete));
            return;
        } else if (caso == QLatin1String("soloLectura")) {
            // Saved as an ordinary user's program saves, also when the tests run as root.
            QFile::setPermissions(paquete, QFile::ReadOwner | QFile::ExeOwner);
            bool soltadas = false;
            // Root is not stopped by permission bits, so the save runs through SinPrivilegios. The
            // reason comes out as an optional: none means the save went through, which is the
            // failure here. soltadas is checked afterwards, so a run that kept its privileges does
            // not pass unnoticed.
            const std::optional<QString> motivo = SinPrivilegios::correr(
                [&]() -> std::optional<QString> {
                    try {
                        Archivo::guardarDocumento(nuevo, paquete, Archivo::Paquete::existente);
                        return std::nullopt;
                    } catch (const Archivo::Error& e) {
                        return e.motivo;
                    }
                },
                soltadas);
            // Write permission returns before any check, because a failed check leaves the
            // function at once and the temporary folder could not then be emptied.
            QFile::setPermissions(paquete, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(soltadas);
            QVERIFY2(motivo, "a read-only package was written");
            QVERIFY2(motivo->contains(QStringLiteral("proyecto.json")) && motivo->contains(motivoDelSistema(EACCES)),
                     qPrintable(*motivo));
        } else if (caso == QLatin1String("bloqueado")) {
            // Works for every user: nothing can be renamed over a non-empty folder.
            const QString otro = carpeta.filePath(QStringLiteral("Otro.qlv"));
            QVERIFY(escribir(otro + QStringLiteral("/proyecto.json/x"), "x"));
            QVERIFY_THROWS_EXCEPTION(Archivo::Error, Archivo::guardarDocumento(nuevo, otro, Archivo::Paquete::existente));
            QCOMPARE(leer(otro + QStringLiteral("/proyecto.json/x")), QByteArray("x"));
        } else {
            // A plain file stands where a parent folder would have to be, so no folder can be made
            // below it, whoever runs the test.
            QVERIFY(escribir(carpeta.filePath(QStringLiteral("archivo")), "x"));
            QVERIFY_THROWS_EXCEPTION(Archivo::Error,
                                     Archivo::guardarDocumento(nuevo, carpeta.filePath(QStringLiteral("archivo/Sala.qlv")),
                                                               Archivo::Paquete::nuevo));
        }
        // Shared by the branches that did not return. Where the attempt went to another path, it
        // shows that the first package was left alone; the listing would reveal a temporary
        // document left beside the real one.
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), antes);
        QCOMPARE(entradas(paquete), (QStringList{"audio", "fondo", "proyecto.json", "salidas", "versiones"}));
    }

    // A package the person opened through a link is theirs to keep there; a document that
    // is itself a link, in a package received from elsewhere, leads wherever its sender
    // wanted: the save refuses it by name and the file it leads to stays as it was.
    void guardarNoEscribePorUnEnlaceDelPaquete_data()
    {
        // Chooses which of two things is the link: the package folder, where the save must follow
        // it, or the document inside, where it must refuse.
        QTest::addColumn<bool>("documentoEnlazado");
        QTest::newRow("el paquete es un enlace") << false;
        QTest::newRow("el documento es un enlace") << true;
    }
    void guardarNoEscribePorUnEnlaceDelPaquete()
    {
        QFETCH(bool, documentoEnlazado);
        QTemporaryDir carpeta;
        // The true package lies one folder down and is opened through a link of the same name
        // above, so both rows go through a linked package; only the second also has a linked
        // document.
        const QString real = carpeta.filePath(QStringLiteral("discos/Sala.qlv"));
        Archivo::guardarDocumento({{"nombre", "Sala"}}, real, Archivo::Paquete::nuevo);
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        QVERIFY(QFile::link(real, paquete));
        const QString ajeno = carpeta.filePath(QStringLiteral("ajeno.json"));
        QVERIFY(escribir(ajeno, "{\"nombre\": \"ajeno\"}"));
        // Puts in place of the document a link to a file outside the package. Writing through it
        // would change ajeno.json; replacing it without a word would hide from the person that the
        // package was made so.
        if (documentoEnlazado) {
            QVERIFY(QFile::remove(real + QStringLiteral("/proyecto.json")));
            QVERIFY(QFile::link(ajeno, real + QStringLiteral("/proyecto.json")));
        }
        const QJsonObject nuevo{{"nombre", "Sala nueva"}};
        if (!documentoEnlazado) {
            Archivo::guardarDocumento(nuevo, paquete, Archivo::Paquete::existente);
            // The save went to the real folder and left the link a link. Had the package itself
            // been renamed into place, the link would now be a folder and the real one would keep
            // the old document.
            QVERIFY(QFileInfo(paquete).isSymLink());
            QCOMPARE(Archivo::leerDocumento(real), nuevo);
            return;
        }
        try {
            Archivo::guardarDocumento(nuevo, paquete, Archivo::Paquete::existente);
            QFAIL("the document was written through its link");
        } catch (const Archivo::Error& e) {
            // The reason gives the path as the person opened it, through the link, and not the
            // resolved one, so that it can be recognised.
            QVERIFY2(e.motivo.contains(paquete + QStringLiteral("/proyecto.json")) && e.motivo.contains(QStringLiteral("enlace")),
                     qPrintable(e.motivo));
        }
        // Three things have to hold after the refusal: the outside file keeps its bytes, the
        // document is still a link, and no temporary file is left in the real folder.
        QCOMPARE(leer(ajeno), QByteArray("{\"nombre\": \"ajeno\"}"));
        QVERIFY(QFileInfo(real + QStringLiteral("/proyecto.json")).isSymLink());
        QCOMPARE(entradas(real), (QStringList{"audio", "fondo", "proyecto.json", "salidas", "versiones"}));
    }

    void leerDocumentoMalo_data()
    {
        QTest::addColumn<QByteArray>("contenido"); // empty: no file at all
        QTest::newRow("no es JSON") << QByteArray("{\"nombre\" : ");
        // This is valid JSON, but a document must be an object at the top, so a list is refused as
        // well.
        QTest::newRow("no es un objeto") << QByteArray("[1, 2]");
        QTest::newRow("sin archivo") << QByteArray();
    }
    void leerDocumentoMalo()
    {
        QFETCH(QByteArray, contenido);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        QVERIFY(QDir().mkpath(paquete));
        // An empty content stands for no file, so that row has a package folder with nothing in
        // it.
        if (!contenido.isEmpty())
            QVERIFY(escribir(paquete + QStringLiteral("/proyecto.json"), contenido));
        try {
            Archivo::leerDocumento(paquete);
            QFAIL("read a bad document");
        } catch (const Archivo::Error& e) {
            QVERIFY(!e.motivo.isEmpty());
        }
        // Reading must change nothing: a failed read neither creates a missing document nor
        // removes or rewrites a bad one, which the person may still want to repair by hand.
        const QStringList esperadas = contenido.isEmpty() ? QStringList{} : QStringList{"proyecto.json"};
        QCOMPARE(entradas(paquete), esperadas);
        if (!contenido.isEmpty())
            QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), contenido);
    }

    // The parser's reason reaches the user in Spanish, with where it stopped reading.
    void leerDocumentoMaloDiceLaCausa_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("objeto abierto") << QByteArray("{\"nombre\" : ") << "un objeto no se cierra (carácter 12)";
        QTest::newRow("sin dos puntos") << QByteArray("{\"a\" 1}") << "falta «:» después de una clave (carácter 6)";
        // The position points at the start of the bad value: in this text the t of tru is the
        // seventh character, counting from one.
        QTest::newRow("valor") << QByteArray("{\"a\": tru}") << "hay un valor que no es válido (carácter 7)";
        QTest::newRow("número") << QByteArray("{\"a\": 1e}") << "hay un número que no es válido (carácter 8)";
        QTest::newRow("termina en número") << QByteArray("[1, 2") << "el texto termina a la mitad de un número (carácter 5)";
        QTest::newRow("UTF-8") << QByteArray("{\"a\": \"\xff\"}") << "hay un texto que no es UTF-8 válido (carácter 7)";
        QTest::newRow("texto abierto") << QByteArray("{\"a\": \"abc") << "un texto no se cierra (carácter 11)";
        // An object that closes must end the text, blanks aside; the complete «{}» before the
        // extra letter does not save it.
        QTest::newRow("sobra") << QByteArray("{} x") << "sobra texto después del final (carácter 3)";
        // Each bracket opens one more level, so the position equals the depth reached: 1024 levels
        // are taken and the 1025th stops the reading, well before the 2000 given here.
        QTest::newRow("anidado") << QByteArray(2000, '[') << "tiene demasiados niveles anidados (carácter 1025)";
    }
    void leerDocumentoMaloDiceLaCausa()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, motivo);
        try {
            // Takes the bytes alone, with no package. The message names proyecto.json all the
            // same, since that is the only text this is used for in these tests.
            Archivo::objetoDeTexto(contenido);
            QFAIL("read a bad document");
        } catch (const Archivo::Error& e) {
            QCOMPARE(e.motivo, QStringLiteral("«proyecto.json» no es JSON válido: ") + motivo + QLatin1Char('.'));
        }
    }

    // What a newer version wrote goes back into the record it belonged to: found by its
    // identifier after the list changed, never over what this version wrote, and gone
    // with a record the user removed.
    void miembrosAjenosSiguenASuRegistro()
    {
        const auto objeto = [](const char* texto) { return QJsonDocument::fromJson(texto).object(); };
        // Four members of this text count as foreign: nuevo inside x, the extra of each of the two
        // list entries, and z inside p. The member viejo does not, because the call names it as
        // known, nor does nulo, whose value is null.
        const QJsonObject leido = objeto(R"({"a": 1, "viejo": 2, "nulo": null, "x": {"nuevo": true, "otro": 1},
            "lista": [{"id": "abc", "extra": 1}, {"id": "def", "extra": 2}], "p": [{"q": 1, "z": 3}]})");
        // What this version writes for the same data. Its identifiers are in capitals while those
        // read are not, so records must be matched without regard to case, or both extras would
        // lose their owner.
        const QJsonObject escrito = objeto(R"({"a": 1, "x": {"otro": 1}, "lista": [{"id": "ABC"}, {"id": "DEF"}],
            "p": [{"q": 1}]})");
        // Foreign is whatever was read and is absent from what the given function writes, less the
        // names in the last list. That comparison is why no table of known keys has to be kept for
        // the rest.
        const auto ajenos =
            Archivo::miembrosAjenos(leido, [&](Json::Escritor& e) { e.valor(escrito); }, {QStringLiteral("viejo")});
        QCOMPARE(ajenos.size(), size_t(4));

        // The document after some edits: entry ABC is gone and DEF has moved from second to first;
        // x now has a nuevo of its own; p has no identifier to go by.
        QJsonObject documento = objeto(R"({"a": 2, "x": {"otro": 5, "nuevo": false}, "lista": [{"id": "DEF"}],
            "p": [{"q": 5}]})");
        Archivo::devolverAjenos(documento, ajenos);
        // DEF gets back its extra 2 though it now stands first, and ABC's extra 1 is dropped with
        // it. The nuevo already present stays false. The entry of p, having no identifier, is
        // found by its place and recovers z.
        QCOMPARE(documento, objeto(R"({"a": 2, "x": {"otro": 5, "nuevo": false},
            "lista": [{"id": "DEF", "extra": 2}], "p": [{"q": 5, "z": 3}]})"));
    }

    // Nothing this version writes is taken for a newer version's: a member counted as
    // foreign would come back after the person removed it. Every kind of project.
    void ningunaClavePropiaEsAjena_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::newRow("completo") << Ejemplos::completo(2, 3);
        QTest::newRow("casa") << Ejemplos::casaReforma();
        QTest::newRow("aula") << Ejemplos::aulaTlalpan();
        QTest::newRow("café") << Ejemplos::cafeRoma();
        QTest::newRow("aéreo") << EjemplosPro::aereo();
        QTest::newRow("impacto") << EjemplosPro::impacto();
        QTest::newRow("oficina") << EjemplosPro::oficina();
        QTest::newRow("predicción") << EjemplosPro::prediccion();
    }
    void ningunaClavePropiaEsAjena()
    {
        QFETCH(Proyecto, proyecto);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Propio.qlv"));
        // Saves and reads back with the same version, so the list of foreign members must come out
        // empty. A key that is written but not recognised on reading would appear in it.
        Archivo::guardar(proyecto, paquete, Archivo::Paquete::nuevo);
        const Archivo::Leido leido = Archivo::leer(paquete);
        QStringList claves;
        // Gathers the names so that a failure says which keys were taken for foreign, not just how
        // many.
        for (const Archivo::MiembroAjeno& a : leido.procedencia.ajenos)
            claves << a.clave;
        QVERIFY2(claves.isEmpty(), qPrintable(claves.join(QStringLiteral(", "))));
    }

    // A newer version's member at any depth of the document is found as the package is read
    // and goes back to its own record when it is saved.
    void unMiembroAjenoVuelveASuLugar_data()
    {
        // Each path is a list of steps from the top of the document: a key for an object, an index
        // written as text for a list. «recintos, 0, caras, 3» is thus the fourth face of the first
        // room. An empty path is the document itself.
        QTest::addColumn<QStringList>("camino");
        QTest::newRow("arriba") << QStringList{};
        QTest::newRow("en un recinto") << QStringList{"recintos", "1"};
        QTest::newRow("en una cara de un recinto") << QStringList{"recintos", "0", "caras", "3"};
        QTest::newRow("en una toma") << QStringList{"barridos", "0", "tomas", "2"};
        QTest::newRow("en el lugar de una toma") << QStringList{"barridos", "0", "tomas", "1", "lugar"};
        QTest::newRow("en el fondo") << QStringList{"fondo"};
    }
    void unMiembroAjenoVuelveASuLugar()
    {
        QFETCH(QStringList, camino);
        // The object at the end of `camino` inside `valor`, changed by `cambiar`.
        const std::function<bool(QJsonValue&, qsizetype, const std::function<void(QJsonObject&)>&)> en =
            [&](QJsonValue& valor, qsizetype paso, const std::function<void(QJsonObject&)>& cambiar) {
                // The path is used up: this is the object to change. Qt's JSON values are copies,
                // so the change is made on one and stored in the reference, for the caller one
                // level up to put in its place.
                if (paso == camino.size()) {
                    if (!valor.isObject())
                        return false;
                    QJsonObject o = valor.toObject();
                    cambiar(o);
                    valor = o;
                    return true;
                }
                // Takes a copy of the next value down. A key or an index that is not there gives
                // an undefined value, which is no object, so a wrong path ends in false rather
                // than in a silent insertion.
                QJsonValue dentro;
                if (valor.isArray())
                    dentro = valor.toArray().at(camino[paso].toInt());
                else
                    dentro = valor.toObject().value(camino[paso]);
                if (!en(dentro, paso + 1, cambiar))
                    return false;
                // On the way back each level puts the changed copy into its own list or object.
                // Without this step the change would be lost, since the copy shares nothing with
                // the document above it.
                if (valor.isArray()) {
                    QJsonArray a = valor.toArray();
                    a.replace(camino[paso].toInt(), dentro);
                    valor = a;
                } else {
                    QJsonObject o = valor.toObject();
                    o.insert(camino[paso], dentro);
                    valor = o;
                }
                return true;
            };
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Futuro.qlv"));
        Archivo::guardar(Ejemplos::completo(2, 3), paquete, Archivo::Paquete::nuevo);
        QJsonValue documento = Archivo::leerDocumento(paquete);
        // The foreign value has a list and an id of its own. It must travel as one piece, and that
        // inner id must not be mistaken for the identifier of the record it sits in.
        const QJsonObject futuro{{"capas", QJsonArray{1, 2}}, {"id", "interno"}};
        QVERIFY(en(documento, 0, [&](QJsonObject& o) { o.insert(QStringLiteral("zFuturo"), futuro); }));
        Archivo::guardarDocumento(documento.toObject(), paquete, Archivo::Paquete::existente);

        Archivo::Leido leido = Archivo::leer(paquete);
        // One member, although it holds others: a foreign object is kept whole and its contents
        // are not counted one by one.
        QCOMPARE(leido.procedencia.ajenos.size(), size_t(1));
        // An ordinary edit between reading and saving, so the test sees both that the edit is
        // written and that the foreign member survives it.
        leido.proyecto.nombre = QStringLiteral("Otro nombre");
        Archivo::guardar(leido.proyecto, paquete, leido.procedencia);
        QJsonValue guardado = Archivo::leerDocumento(paquete);
        QJsonValue hallado;
        // The same walk serves to read: the function passed only copies the member out. Had the
        // member landed in another record, the value found here would be undefined.
        QVERIFY(en(guardado, 0, [&](QJsonObject& o) { hallado = o.value(QStringLiteral("zFuturo")); }));
        QCOMPARE(hallado, QJsonValue(futuro));
        QCOMPARE(guardado.toObject().value(QStringLiteral("nombre")).toString(), QStringLiteral("Otro nombre"));
    }

    void respaldo()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("proyectos/Sala.qlv"));
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copias));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);
        QVERIFY(escribir(paquete + QStringLiteral("/audio/p1-A-100.caf"), "audio"));
        QVERIFY(escribir(paquete + QStringLiteral("/.oculto"), "oculto"));

        // No backup folder chosen is not a failure. The call answers with a reason only when
        // something went wrong, so an empty optional means all is well throughout these tests.
        QCOMPARE(Archivo::copiarAlRespaldo(paquete, std::nullopt), std::nullopt);
        QCOMPARE(Archivo::copiarAlRespaldo(paquete, copias), std::nullopt);
        const QString copia = copias + QStringLiteral("/Sala.qlv");
        QCOMPARE(leer(copia + QStringLiteral("/audio/p1-A-100.caf")), QByteArray("audio"));
        QCOMPARE(leer(copia + QStringLiteral("/.oculto")), QByteArray("oculto"));

        // The next copy replaces the old one whole and leaves nothing else behind; a file
        // that did not change is not read again.
        const auto inodo = [](const QString& ruta) {
            // The inode tells whether a file is still the same one on disk, which comparing bytes
            // cannot. It gives 0 when the file cannot be looked at; the audio was read just above,
            // so it is there.
            struct stat datos {};
            return ::stat(QFile::encodeName(ruta).constData(), &datos) == 0 ? datos.st_ino : ino_t(0);
        };
        const ino_t audio = inodo(copia + QStringLiteral("/audio/p1-A-100.caf"));
        Archivo::guardarDocumento({{"n", 2}}, paquete, Archivo::Paquete::existente);
        // Something deleted in the package has to vanish from the backup as well: the copy mirrors
        // the package and does not pile up what it once held.
        QVERIFY(QFile::remove(paquete + QStringLiteral("/.oculto")));
        QCOMPARE(Archivo::copiarAlRespaldo(paquete, copias), std::nullopt);
        // Same inode after the second copy: the unchanged recording was carried over from the old
        // backup. A fresh copy of it would be another file.
        QCOMPARE(inodo(copia + QStringLiteral("/audio/p1-A-100.caf")), audio);
        QCOMPARE(leer(copia + QStringLiteral("/audio/p1-A-100.caf")), QByteArray("audio"));
        QCOMPARE(leer(copia + QStringLiteral("/proyecto.json")), leer(paquete + QStringLiteral("/proyecto.json")));
        QVERIFY(!QFileInfo::exists(copia + QStringLiteral("/.oculto")));
        // The listing includes hidden entries, so it would show a half-made copy or an old backup
        // put aside and never cleared.
        QCOMPARE(entradas(copias), QStringList{"Sala.qlv"});

        // A backup folder that does not exist, as with an unplugged disk, is answered with a
        // reason in words and not with an exception.
        const auto sinCarpeta = Archivo::copiarAlRespaldo(paquete, carpeta.filePath(QStringLiteral("no-existe")));
        QVERIFY(sinCarpeta && sinCarpeta->contains(QStringLiteral("no existe")));
    }

    // Only a copy that would write into the live package or replace it is refused, with
    // its reason; any other folder, an ancestor of the package included, gets the copy.
    void respaldoSoloRehusaLoPeligroso_data()
    {
        QTest::addColumn<QString>("copias"); // relative to the temporary folder
        QTest::addColumn<QString>("motivo"); // empty: the copy is made
        QTest::newRow("el paquete mismo") << "proyectos/Sala.qlv" << "dentro del proyecto";
        QTest::newRow("dentro del paquete") << "proyectos/Sala.qlv/salidas" << "dentro del proyecto";
        // The copy would be called proyectos/Sala.qlv, which is the live package itself, and
        // putting it in place would replace the project.
        QTest::newRow("la carpeta que lo contiene") << "proyectos" << "reemplazaría al proyecto";
        // The link leads to «proyectos», so these two rows are the same dangers under another
        // name; comparing the paths as text would let them through.
        QTest::newRow("enlace a la carpeta que lo contiene") << "enlace" << "reemplazaría al proyecto";
        QTest::newRow("enlace al paquete") << "enlace/Sala.qlv" << "dentro del proyecto";
        // The copy lands in the temporary folder's root as Sala.qlv, beside «proyectos» and not
        // over the package, so being an ancestor is no reason to refuse.
        QTest::newRow("un ancestro más arriba") << "." << "";
        QTest::newRow("una carpeta al lado") << "copias" << "";
    }
    void respaldoSoloRehusaLoPeligroso()
    {
        QFETCH(QString, copias);
        QFETCH(QString, motivo);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("proyectos/Sala.qlv"));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);
        QVERIFY(QDir().mkpath(carpeta.filePath(QStringLiteral("copias"))));
        QVERIFY(QFile::link(carpeta.filePath(QStringLiteral("proyectos")), carpeta.filePath(QStringLiteral("enlace"))));
        const QByteArray antes = leer(paquete + QStringLiteral("/proyecto.json"));

        const auto resultado = Archivo::copiarAlRespaldo(paquete, carpeta.filePath(copias));
        // Looks at the live package before the answer: its document and listing must be intact in
        // every row, refused or not.
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), antes);
        QCOMPARE(entradas(paquete), (QStringList{"audio", "fondo", "proyecto.json", "salidas", "versiones"}));
        // The row that asks for a copy inside the package aims at this folder, so a copy begun
        // before the refusal would show here.
        QCOMPARE(entradas(paquete + QStringLiteral("/salidas")), QStringList{});
        if (motivo.isEmpty()) {
            QCOMPARE(resultado, std::nullopt);
            QCOMPARE(leer(carpeta.filePath(copias) + QStringLiteral("/Sala.qlv/proyecto.json")), antes);
        } else {
            QVERIFY(resultado);
            QVERIFY2(resultado->contains(motivo), qPrintable(*resultado));
        }
    }

    void respaldoFallidoGuardaElAnterior()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copias));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);
        QCOMPARE(Archivo::copiarAlRespaldo(paquete, copias), std::nullopt);
        const QByteArray buena = leer(copias + QStringLiteral("/Sala.qlv/proyecto.json"));

        // Makes the package differ from its backup, so that a look at the backup tells whether the
        // old one or a part of the new one is there. The 64 KiB recording is far over the
        // 4096-byte cap set below.
        Archivo::guardarDocumento({{"n", 2}}, paquete, Archivo::Paquete::existente);
        QVERIFY(escribir(paquete + QStringLiteral("/audio/p1-A-1.caf"), QByteArray(64 * 1024, 'a')));
        std::optional<QString> motivo;
        {
            // The copy cannot be written whole.
            const TopeDeEscritura tope(4096);
            QVERIFY(tope.puesto());
            // Made inside the braces, so that the cap is over before the checks begin and hinders
            // only the copy.
            motivo = Archivo::copiarAlRespaldo(paquete, copias);
        }
        QVERIFY(motivo);
        // The reason names the file that stopped the copy and why.
        QVERIFY2(motivo->contains(QStringLiteral("p1-A-1.caf»: ")), qPrintable(*motivo));
        // The old backup still has its first document. A new copy may take its place only once
        // complete, and this one stopped midway; the listing after it shows that the unfinished
        // one was removed.
        QCOMPARE(leer(copias + QStringLiteral("/Sala.qlv/proyecto.json")), buena);
        QCOMPARE(entradas(copias), QStringList{"Sala.qlv"});
    }

    // What the copy refuses (a socket, a pipe, a file larger than a project's) is left out
    // and named with why; the rest, the document first of all, is copied.
    void respaldoDejaFueraLoRehusado()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copias));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);
        QVERIFY(enchufe(paquete + QStringLiteral("/audio/s")));
        // Opening a pipe to read waits until someone writes to it, so a copy that simply opened
        // every entry would hang here rather than fail.
        QVERIFY(::mkfifo(QFile::encodeName(paquete + QStringLiteral("/audio/t")).constData(), 0600) == 0);
        QFile disperso(paquete + QStringLiteral("/audio/u.caf"));
        // Resizing sets the length without writing the contents, so a file one byte over the limit
        // costs the test hardly any time or disk.
        QVERIFY(disperso.open(QIODevice::WriteOnly) && disperso.resize(Archivo::bytesMaximosDeUnArchivo + 1));
        disperso.close();
        QVERIFY(escribir(paquete + QStringLiteral("/audio/p1-A-1.caf"), "toma"));

        QStringList fuera;
        // Refused entries do not make the copy fail: the answer is still empty, and the list
        // passed in is the only place where the person can learn what is missing from the backup.
        QCOMPARE(Archivo::copiarAlRespaldo(paquete, copias, &fuera), std::nullopt);
        QCOMPARE(leer(copias + QStringLiteral("/Sala.qlv/proyecto.json")), leer(paquete + QStringLiteral("/proyecto.json")));
        QCOMPARE(entradas(copias + QStringLiteral("/Sala.qlv/audio")), QStringList{"p1-A-1.caf"});
        // One entry for each refused file, in the order of their names (s, t, u). Each gives the
        // path from the package's folder on, then the reason: the first two are not ordinary
        // files, the third weighs too much.
        QCOMPARE(fuera.size(), 3);
        QVERIFY2(fuera[0].contains(QStringLiteral("Sala.qlv/audio/s»: no es un archivo común")), qPrintable(fuera[0]));
        QVERIFY2(fuera[1].contains(QStringLiteral("Sala.qlv/audio/t»: no es un archivo común")), qPrintable(fuera[1]));
        QVERIFY2(fuera[2].contains(QStringLiteral("Sala.qlv/audio/u.caf»: pesa")), qPrintable(fuera[2]));
    }

    // A package whose name fills a folder name (as a long project name makes it) has its
    // backup too: the copy's hidden folders, whose names add to the package's, take a
    // shorter one.
    void respaldoDeUnNombreLargo_data()
    {
        QTest::addColumn<QString>("nombre");
        // 247 letters and the extension make 251 bytes, within the 255 that common file systems
        // allow for a name. A hidden folder named after it, with a leading dot and «.copia-» plus
        // six characters, would add 14 and reach 265.
        QTest::newRow("251 bytes") << QString(247, QLatin1Char('s')) + QStringLiteral(".qlv");
        // The limit counts bytes, not characters: this one takes three in UTF-8, so 80 of them and
        // the extension make 244, and the 14 of a hidden name would bring it to 258.
        QTest::newRow("80 caracteres japoneses") << QString(80, QChar(0x97F3)) + QStringLiteral(".qlv");
    }
    void respaldoDeUnNombreLargo()
    {
        QFETCH(QString, nombre);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(nombre);
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copias));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);
        QCOMPARE(Archivo::copiarAlRespaldo(paquete, copias), std::nullopt);
        QCOMPARE(leer(copias + QLatin1Char('/') + nombre + QStringLiteral("/proyecto.json")), leer(paquete + QStringLiteral("/proyecto.json")));
        // The second round matters as much as the first: now there is an old backup to put aside,
        // under a hidden name of its own that must fit too.
        Archivo::guardarDocumento({{"n", 2}}, paquete, Archivo::Paquete::existente);
        QCOMPARE(Archivo::copiarAlRespaldo(paquete, copias), std::nullopt);
        QCOMPARE(leer(copias + QLatin1Char('/') + nombre + QStringLiteral("/proyecto.json")), leer(paquete + QStringLiteral("/proyecto.json")));
        QCOMPARE(entradas(copias), QStringList{nombre});
        // Nothing a copy of it leaves is taken for another package's, nor kept.
        Archivo::limpiarRespaldo(copias);
        QCOMPARE(entradas(copias), QStringList{nombre});
    }

    // The reason a copy fails on a full disk is the disk's, in Spanish.
    void respaldoEnDiscoLlenoDiceElMotivo()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copias));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);
        QVERIFY(escribir(paquete + QStringLiteral("/audio/p1-A-1.caf"), QByteArray(64 * 1024, 'a')));
        std::optional<QString> motivo;
        {
            // Stands in for a full disk: a write that takes a file past the cap fails with EFBIG,
            // which is why the reason expected below is that error's text.
            const TopeDeEscritura tope(4096);
            QVERIFY(tope.puesto());
            motivo = Archivo::copiarAlRespaldo(paquete, copias);
        }
        QVERIFY(motivo);
        QVERIFY2(motivo->contains(QStringLiteral("p1-A-1.caf»: ") + motivoDelSistema(EFBIG)), qPrintable(*motivo));
        // There was no earlier backup, so nothing at all may remain: a partial folder would look
        // like a good backup to the person.
        QCOMPARE(entradas(copias), QStringList{});
    }

    // Hidden folders of copies killed midway are cleared when the program starts, for
    // every package, not only once that package is saved again; the user's own files and
    // the backups stay, and a backup a kill left aside is put back.
    void restosDeCopiasSeLimpianAlArrancar()
    {
        QTemporaryDir carpeta;
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        QVERIFY(escribir(copias + QStringLiteral("/Sala.qlv/proyecto.json"), "respaldo"));
        // The pattern for a copy in progress: a dot, the package's name, «.copia-» and six
        // characters. Both this and the next one go, though the second belongs to a package with
        // no backup here.
        QVERIFY(escribir(copias + QStringLiteral("/.Sala.qlv.copia-a8Zk3Q/audio/p1-A-1.caf"), "a medias"));
        QVERIFY(escribir(copias + QStringLiteral("/.Otra sala.qlv.copia-000111/proyecto.json"), "a medias"));
        // An old backup put aside, with no Aula.qlv in place: it is the only copy left of that
        // package, so it must be renamed back and not deleted.
        QVERIFY(escribir(copias + QStringLiteral("/.Aula.qlv.vieja-0/proyecto.json"), "apartada"));
        QVERIFY(escribir(copias + QStringLiteral("/.Sala.qlv.notas"), "mias"));
        // «corta» has five characters and not six, so this name is no copy's and has to stay, as
        // does the one with notes.
        QVERIFY(escribir(copias + QStringLiteral("/.Sala.qlv.copia-corta"), "mias"));

        Archivo::limpiarRespaldo(copias);
        QCOMPARE(entradas(copias), (QStringList{".Sala.qlv.copia-corta", ".Sala.qlv.notas", "Aula.qlv", "Sala.qlv"}));
        QCOMPARE(leer(copias + QStringLiteral("/Aula.qlv/proyecto.json")), QByteArray("apartada"));
        QCOMPARE(leer(copias + QStringLiteral("/Sala.qlv/proyecto.json")), QByteArray("respaldo"));
        // With no folder chosen, or one that is missing, there is nothing to clean. The calls are
        // here to show that they return quietly, since the program starts with them.
        Archivo::limpiarRespaldo(std::nullopt);
        Archivo::limpiarRespaldo(carpeta.filePath(QStringLiteral("no-existe")));
    }

    // The autosave of an open package reads nothing: what a newer version wrote is kept
    // from the open, through two saves, and the document is opened only when it is read.
    void guardarNoVuelveALeer()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Futuro.qlv"));
        Proyecto p = Ejemplos::completo(2, 3);
        Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
        // Plays the part of a newer version by adding two members to the saved document, one at
        // the top and one inside the second room, so that both depths are kept from the first read
        // alone.
        QJsonObject documento = Archivo::leerDocumento(paquete);
        documento.insert(QStringLiteral("futuro"), QJsonObject{{"capas", 3}});
        QJsonArray recintos = documento.value(QStringLiteral("recintos")).toArray();
        QJsonObject recinto = recintos.at(1).toObject();
        recinto.insert(QStringLiteral("acabado"), QStringLiteral("fino"));
        recintos.replace(1, recinto);
        documento.insert(QStringLiteral("recintos"), recintos);
        Archivo::guardarDocumento(documento, paquete, Archivo::Paquete::existente);

        // Starts counting only now, so that the openings of the preparation above do not enter the
        // sum.
        Aperturas aperturas(paquete, QStringLiteral("proyecto.json"));
        QVERIFY(aperturas.vigilando());
        Archivo::Leido leido = Archivo::leer(paquete);
        // Opening the package reads its document once; the count later grows to three through the
        // two readings in the loop, which leaves none for the saves themselves.
        QCOMPARE(aperturas.cuantas(), 1);
        for (const QString& nombre : {QStringLiteral("Uno"), QStringLiteral("Dos")}) {
            leido.proyecto.nombre = nombre;
            // The same procedencia goes to both saves. It holds the foreign members, so the save
            // can write them again without asking the file for them.
            Archivo::guardar(leido.proyecto, paquete, leido.procedencia);
            const QJsonObject guardado = Archivo::leerDocumento(paquete);
            QCOMPARE(guardado.value(QStringLiteral("nombre")).toString(), nombre);
            QCOMPARE(guardado.value(QStringLiteral("futuro")).toObject(), (QJsonObject{{"capas", 3}}));
            QCOMPARE(guardado.value(QStringLiteral("recintos")).toArray().at(1).toObject().value(QStringLiteral("acabado")),
                     QJsonValue(QStringLiteral("fino")));
        }
        // Two saves, and the two checks above that read it on purpose.
        QCOMPARE(aperturas.cuantas(), 3);
    }

    // Members a newer version wrote at the top of the document are put back in the text
    // where the key order places them, byte for byte as the whole document would be written.
    void lasClavesAjenasDeArribaVanEnSuLugar()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Arriba.qlv"));
        Archivo::guardar(Ejemplos::completo(1, 2), paquete, Archivo::Paquete::nuevo);
        QJsonObject documento = Archivo::leerDocumento(paquete);
        // Foreign keys chosen for their places in the order: two that sort at the front, two that
        // begin with «creado» and one at the end. The nested values make sure that the inserted
        // text is laid out like the rest, at its own depth.
        documento.insert(QStringLiteral("aaa"), QJsonArray{1, QJsonObject{{"b", "c/d"}}});
        documento.insert(QStringLiteral("ab"), 2);
        documento.insert(QStringLiteral("creadoPor"), QStringLiteral("versión 9"));
        documento.insert(QStringLiteral("creadoTambien"), true);
        documento.insert(QStringLiteral("zzz"), QJsonObject{{"x", QJsonObject{{"y", 1}}}});
        Archivo::guardarDocumento(documento, paquete, Archivo::Paquete::existente);

        Archivo::Leido leido = Archivo::leer(paquete);
        QCOMPARE(leido.procedencia.ajenos.size(), size_t(5));
        leido.proyecto.nombre = QStringLiteral("Otro nombre");
        Archivo::guardar(leido.proyecto, paquete, leido.procedencia);
        documento.insert(QStringLiteral("nombre"), QStringLiteral("Otro nombre"));
        // The reference is the same document with just the name changed, written whole. An equal
        // set of members is not enough: a different order, indentation or comma would fail.
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), TextoJson::escribir(documento));
    }

    // A save checks again each room that changed since an earlier save found it fit: a
    // room given a text too long after a save is refused, in its place or moved to another,
    // as often as it is saved, and nothing is written; put right, it is saved.
    void guardarRevisaCadaSalaQueCambio_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<bool>("alFrente");  // and swapped with the other room
        QTest::newRow("la segunda sala") << 1 << false;
        QTest::newRow("la primera sala") << 0 << false;
        QTest::newRow("la segunda, pasada al frente") << 1 << true;
    }
    void guardarRevisaCadaSalaQueCambio()
    {
        QFETCH(int, cual);
        QFETCH(bool, alFrente);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Salas.qlv"));
        const QString documento = paquete + QStringLiteral("/proyecto.json");
        Archivo::guardar(Ejemplos::completo(2, 3), paquete, Archivo::Paquete::nuevo);
        Archivo::Leido leido = Archivo::leer(paquete);
        QCOMPARE(leido.proyecto.recintos.size(), size_t(2));
        // This save finds both rooms fit and may remember it. What follows checks that the memory
        // is tied to a room's contents and not to its place in the list.
        Archivo::guardar(leido.proyecto, paquete, leido.procedencia);
        const QByteArray antes = leer(documento);

        Proyecto p = leido.proyecto;
        // A name of 4097 characters is over what a room may have; the reason must give that
        // number, so the person can tell which text is too long.
        p.recintos[std::size_t(cual)].nombre = QString(4097, QLatin1Char('x'));
        // With the swap the faulty room takes the place of one that was found fit, so a memory
        // kept by index would wave it through.
        if (alFrente)
            std::swap(p.recintos[0], p.recintos[1]);
        // Twice, because a refused save must not leave the faulty room marked as checked: the
        // second try has to fail just like the first.
        for (int vez = 0; vez < 2; ++vez) {
            try {
                Archivo::guardar(p, paquete, leido.procedencia);
                QFAIL("wrote a room that would not open again");
            } catch (const Archivo::Error& e) {
                QVERIFY2(e.motivo.contains(QStringLiteral("4097")), qPrintable(e.motivo));
            }
            // The check comes before any writing, so the document keeps the bytes of the last good
            // save.
            QCOMPARE(leer(documento), antes);
        }
        // Follows the faulty room to where it is now: index 0 after the swap, otherwise the one
        // chosen by the row.
        const std::size_t donde = alFrente ? 0 : std::size_t(cual);
        p.recintos[donde].nombre = QStringLiteral("Sala corregida");
        Archivo::guardar(p, paquete, leido.procedencia);
        QCOMPARE(Archivo::abrir(paquete).recintos[donde].nombre, QStringLiteral("Sala corregida"));
    }

    // A save copies what the last save here wrote of takes, rooms and history entries that
    // did not change. Through a run of edits each document is, byte for byte, the one a save
    // that remembers nothing writes, with a newer version's member or without; a text past
    // its cap in an edited take is refused every time until it is put right.
    void guardarConRecuerdoEscribeLoMismo_data()
    {
        QTest::addColumn<QString>("ajeno"); // where a newer version left a member
        QTest::newRow("sin ajenos") << QString();
        QTest::newRow("uno arriba") << QStringLiteral("arriba");
        QTest::newRow("uno en una sala") << QStringLiteral("sala");
    }
    void guardarConRecuerdoEscribeLoMismo()
    {
        QFETCH(QString, ajeno);
        QTemporaryDir carpeta;
        // Two packages get the same edits: a is saved with its memory and b without, and b serves
        // as the measure of what a should contain.
        const QString a = carpeta.filePath(QStringLiteral("A.qlv")), b = carpeta.filePath(QStringLiteral("B.qlv"));
        Proyecto inicial = Ejemplos::completo(3, 8);
        const auto evento = [](const Proyecto& p, const QString& titulo) {
            EventoDelHistorial e;
            e.titulo = titulo;
            e.fecha = QDateTime(QDate(2025, 3, 16), QTime(9, 30), Qt::UTC);
            // A history entry carries the text of a room inside it, so the document holds text
            // within text, and a copied piece has to keep its escaping.
            e.instantanea = Archivo::textoDeRecinto(p.recintos[0]);
            e.recinto = 0;
            return e;
        };
        inicial.historial = {evento(inicial, QStringLiteral("Muro movido")), evento(inicial, QStringLiteral("Techo nuevo"))};
        for (const QString& paquete : {a, b}) {
            Archivo::guardar(inicial, paquete, Archivo::Paquete::nuevo);
            if (ajeno.isEmpty())
                continue;
            // Puts the same foreign member in both packages, so that any difference later comes
            // from the memory and not from the starting point.
            QJsonObject documento = Archivo::leerDocumento(paquete);
            const QJsonObject futuro{{"capas", QJsonArray{1, 2}}};
            if (ajeno == QLatin1String("arriba")) {
                documento.insert(QStringLiteral("aFuturo"), futuro); // before every member of ours
            } else {
                QJsonArray salas = documento.value(QStringLiteral("recintos")).toArray();
                QJsonObject sala = salas.at(0).toObject();
                sala.insert(QStringLiteral("zFuturo"), futuro);
                salas.replace(0, sala);
                documento.insert(QStringLiteral("recintos"), salas);
            }
            Archivo::guardarDocumento(documento, paquete, Archivo::Paquete::existente);
        }
        Archivo::Leido conRecuerdo = Archivo::leer(a), sinRecuerdo = Archivo::leer(b);
        QCOMPARE(conRecuerdo.procedencia.ajenos.size(), size_t(ajeno.isEmpty() ? 0 : 1));
        // As the program does once a package is open.
        Archivo::recordarTexto(conRecuerdo.proyecto, conRecuerdo.procedencia);
        Proyecto p = conRecuerdo.proyecto;
        // Saves one project to both. Clearing the memory of b before each save forces it to write
        // everything anew; the rest of its procedencia is kept, or its foreign members would be
        // lost and its own earlier save taken for someone else's.
        const auto guardarAmbos = [&] {
            Archivo::guardar(p, a, conRecuerdo.procedencia);
            sinRecuerdo.procedencia.recuerdo = {};
            Archivo::guardar(p, b, sinRecuerdo.procedencia);
        };
        const auto otraToma = [](Toma t, qint64 posicion) {
            t.id = QUuid::createUuid();
            t.posicion = posicion;
            return t;
        };
        // The edits pile up on the same project, so their order counts. When «la cifra vuelve»
        // comes, the second take has been erased and the old take 3 stands at index 2; its band 2
        // goes from 0.77 back to 0.4263, a text written before but not in the last save.
        const std::vector<std::pair<const char*, std::function<void(Proyecto&)>>> cambios = {
            {"nada", [](Proyecto&) {}},
            {"nada otra vez", [](Proyecto&) {}},
            {"una cifra de una toma", [](Proyecto& x) { x.barridos[0].tomas[3].t20[2] = 0.77; }},
            {"una toma más", [&](Proyecto& x) { x.barridos[0].tomas.push_back(otraToma(x.barridos[0].tomas[0], 7)); }},
            {"una toma menos, de en medio", [](Proyecto& x) { x.barridos[0].tomas.erase(x.barridos[0].tomas.begin() + 1); }},
            {"dos tomas cambian de lugar", [](Proyecto& x) { std::swap(x.barridos[0].tomas[0], x.barridos[0].tomas[4]); }},
            {"la cifra vuelve", [&](Proyecto& x) { x.barridos[0].tomas[2].t20[2] = inicial.barridos[0].tomas[3].t20[2]; }},
            {"una sala movida", [](Proyecto& x) { x.recintos[1].vertices[2].x += 0.5; }},
            {"las salas en otro orden", [](Proyecto& x) { std::swap(x.recintos[0], x.recintos[2]); }},
            {"un nombre con signos", [](Proyecto& x) { x.recintos[0].nombre = QStringLiteral("Sala «Ñandú» / \"2\""); }},
            {"una entrada más en la historia", [&](Proyecto& x) { x.historial.push_back(evento(x, QStringLiteral("Sala movida"))); }},
            {"una entrada deshecha", [](Proyecto& x) { x.historial[0].deshecho = true; }},
            {"otro barrido con las mismas tomas", [](Proyecto& x) {
                 // The new sweep has the same takes with the same identifiers, so the same piece
                 // of text has to appear twice in one document, under two different sweeps.
                 Barrido otro = x.barridos[0];
                 otro.id = QUuid::createUuid();
                 otro.vigente = false;
                 x.barridos.push_back(otro);
             }},
        };
        int enLaMismaMemoria = 0;
        for (const auto& [nombre, cambiar] : cambios) {
            cambiar(p);
            // A reference, so after the save it shows the new text; the address and room of the
            // spare memory, on the other hand, are noted before the save, which exchanges them.
            const QByteArray& escrito = conRecuerdo.procedencia.escrito;
            const char* lienzo = conRecuerdo.procedencia.lienzo.constData();
            const qsizetype cabe = conRecuerdo.procedencia.lienzo.capacity();
            guardarAmbos();
            QVERIFY2(leer(a + QStringLiteral("/proyecto.json")) == leer(b + QStringLiteral("/proyecto.json")), nombre);
            // A text with room to spare in the memory the opening or the save before left is
            // written there. With a newer version's member the document is another text.
            if (ajeno.isEmpty() && escrito.size() + 1024 <= cabe) {
                // Equal addresses mean that the text was written in the memory already at hand and
                // no new block was asked for. The 1024 bytes of margin keep out the cases that
                // barely fit.
                QVERIFY2(escrito.constData() == lienzo, nombre);
                ++enLaMismaMemoria;
            }
        }
        // The check inside the loop runs only when the text fits, so it could pass by never
        // running. Ten of the thirteen edits must have gone through it.
        if (ajeno.isEmpty())
            QVERIFY(enLaMismaMemoria >= 10);

        const QByteArray antes = leer(a + QStringLiteral("/proyecto.json"));
        // One character over the limit for a line, in a take that the earlier saves had remembered
        // as good.
        p.barridos[0].tomas[2].motivo[0] = QString(Archivo::caracteresDeUnaLinea + 1, QLatin1Char('x'));
        for (int vez = 0; vez < 2; ++vez) {
            // Writing the text ahead, as the program does after opening, remembers none of it.
            Archivo::recordarTexto(p, conRecuerdo.procedencia);
            QVERIFY_THROWS_EXCEPTION(Archivo::Error, Archivo::guardar(p, a, conRecuerdo.procedencia));
            QCOMPARE(leer(a + QStringLiteral("/proyecto.json")), antes);
        }
        // Once put right, the take is written and both packages agree again, so the refusals left
        // nothing spoiled in the memory.
        p.barridos[0].tomas[2].motivo[0] = QStringLiteral("puesto en orden");
        guardarAmbos();
        QCOMPARE(leer(a + QStringLiteral("/proyecto.json")), leer(b + QStringLiteral("/proyecto.json")));
        QCOMPARE(Archivo::abrir(a).barridos, p.barridos);
    }

    // A package someone else saved since it was read here is not written over: the save
    // says so and leaves the other's document; once the person chooses to keep theirs,
    // it is written. A document that is simply gone, or only touched or written again with
    // the same bytes, has nothing to lose: whether it was last read or last saved here.
    void guardarNoPisaLoQueOtroGuardo_data()
    {
        QTest::addColumn<QString>("otro");
        QTest::addColumn<bool>("cambiado");
        QTest::addColumn<bool>("guardadoAqui");  // saved here once after it was read
        // Each case runs twice, because what a save compares with comes from two places: the read
        // of the package, or the last save made here.
        for (const bool guardado : {true, false}) {
            const char* desde = guardado ? "tras guardarlo aquí" : "recién leído";
            QTest::addRow("otro programa guarda, %s", desde) << "guarda" << true << guardado;
            QTest::addRow("se edita en su lugar, %s", desde) << "edita" << true << guardado;
            QTest::addRow("se toca sin cambiarlo, %s", desde) << "toca" << false << guardado;
            QTest::addRow("se reescribe igual, %s", desde) << "reescribe" << false << guardado;
            QTest::addRow("se borra el documento, %s", desde) << "borra" << false << guardado;
            QTest::addRow("nadie lo toca, %s", desde) << "nadie" << false << guardado;
        }
    }
    void guardarNoPisaLoQueOtroGuardo()
    {
        QFETCH(QString, otro);
        QFETCH(bool, cambiado);
        QFETCH(bool, guardadoAqui);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString documento = paquete + QStringLiteral("/proyecto.json");
        Archivo::guardar(Ejemplos::minimo(), paquete, Archivo::Paquete::nuevo);
        Archivo::Leido aqui = Archivo::leer(paquete);
        aqui.proyecto.nombre = QStringLiteral("Aquí");
        // Without this row's extra save the comparison rests on what leer noted. With it, the save
        // must have renewed the note, or the program would take its own document for another's.
        if (guardadoAqui)
            Archivo::guardar(aqui.proyecto, paquete, aqui.procedencia); // its own save is no change

        if (otro == QLatin1String("guarda")) {
            // Another program: it reads the package by itself and saves with its own procedencia,
            // so the one held here knows nothing of it.
            Archivo::Leido alla = Archivo::leer(paquete);
            alla.proyecto.nombre = QStringLiteral("Allá");
            Archivo::guardar(alla.proyecto, paquete, alla.procedencia);
        } else if (otro == QLatin1String("edita")) {
            QFile f(documento);
            QVERIFY(f.open(QIODevice::Append));
            // One blank at the end leaves the JSON with the same meaning, but the bytes are no
            // longer those known here, so it counts as a change.
            QVERIFY(f.write(" ") == 1);
        } else if (otro == QLatin1String("toca")) {
            QFile f(documento);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Only the modification time moves, a minute back. The time may raise the suspicion,
            // but the contents have to settle it, and they are equal.
            QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));
        } else if (otro == QLatin1String("reescribe")) {
            const QByteArray igual = leer(documento);
            // Removed and written again, the document is a new file with the same bytes, so
            // neither the file's identity nor its date is enough to refuse the save.
            QVERIFY(QFile::remove(documento));
            QVERIFY(escribir(documento, igual));
        } else if (otro == QLatin1String("borra")) {
            QVERIFY(QFile::remove(documento));
        }
        const QByteArray antes = leer(documento);

        aqui.proyecto.cliente = QStringLiteral("Foro Sur");
        // Nothing of anyone else's would be lost, so the save goes ahead; in the row where the
        // document was deleted, it is written again.
        if (!cambiado) {
            Archivo::guardar(aqui.proyecto, paquete, aqui.procedencia);
            QCOMPARE(Archivo::abrir(paquete).cliente, QStringLiteral("Foro Sur"));
            return;
        }
        try {
            Archivo::guardar(aqui.proyecto, paquete, aqui.procedencia);
            QFAIL("wrote over a document saved elsewhere");
        } catch (const Archivo::CambiadoEnDisco& e) {
            QVERIFY(!e.motivo.isEmpty());
        }
        QCOMPARE(leer(documento), antes);
        QCOMPARE(entradas(paquete), (QStringList{"audio", "fondo", "proyecto.json", "salidas", "versiones"}));
        // Asked again, it still refuses; chosen, it writes and goes on saving.
        QVERIFY_THROWS_EXCEPTION(Archivo::CambiadoEnDisco, Archivo::guardar(aqui.proyecto, paquete, aqui.procedencia));
        // Clearing huella is how the program says that the person chose to keep their own version:
        // with nothing to compare, the save writes over the other document.
        aqui.procedencia.huella.reset();
        Archivo::guardar(aqui.proyecto, paquete, aqui.procedencia);
        // A further save with the same procedencia must pass too. The one before it has to have
        // noted the document it wrote, and must not mistake it for a change.
        aqui.proyecto.nombre = QStringLiteral("Aquí 2");
        Archivo::guardar(aqui.proyecto, paquete, aqui.procedencia);
        QCOMPARE(Archivo::abrir(paquete).nombre, QStringLiteral("Aquí 2"));
    }

    // Two members of one object with the same name are refused with the name: which one
    // counts is not for the reader to guess.
    void clavesRepetidas_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("repetida"); // empty: none
        QTest::newRow("arriba") << QByteArray(R"({"nombre": "a", "cliente": "b", "nombre": "c"})") << "nombre";
        // The x of the first entry and that of the second belong to different objects. The
        // repeated one is id, inside the second entry alone.
        QTest::newRow("dentro de una lista") << QByteArray(R"({"l": [{"x": 1}, {"id": 1, "x": 2, "id": 2}]})") << "id";
        QTest::newRow("escrita de otro modo") << QByteArray("{\"nombre\": 1, \"n\\u006fmbre\": 2}") << "nombre";
        QTest::newRow("con comillas dentro") << QByteArray("{\"a\\\"b\": 1, \"a\\\"b\": 2}") << "a\"b";
        // The same name in sibling objects, or in an object and in one it holds, is no repetition:
        // names count only within one object.
        QTest::newRow("en hermanos") << QByteArray(R"({"a": {"x": 1}, "b": {"x": 2}, "x": [{"x": 3}]})") << "";
        // Texts used as values, alone or in a list, must not be counted as keys even when they
        // read the same as one.
        QTest::newRow("un valor igual a una clave") << QByteArray(R"({"a": "a", "b": ["a", "b"], "c": {"a": "c"}})") << "";
        // The inner b does not clash with the outer one, and once the inner object closes the
        // search goes back to the names of the outer, where a had already appeared.
        QTest::newRow("tras un objeto anidado") << QByteArray(R"({"a": {"b": 1}, "b": 2, "a": 3})") << "a";
        // An empty text is a valid key and is compared like any other. It appears twice here, but
        // in different objects. The empty second column means that no repetition is expected.
        QTest::newRow("vacío") << QByteArray(R"({"": 1, "x": {"": 2}})") << "";
    }
    void clavesRepetidas()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, repetida);
        // Checks the search alone first and then, below, the reading that relies on it, so a
        // failure shows which of the two is at fault.
        QCOMPARE(Json::claveRepetida(texto), repetida.isEmpty() ? std::nullopt : std::optional<QString>(repetida));
        if (repetida.isEmpty()) {
            QVERIFY(!Archivo::objetoDeTexto(texto).isEmpty());
            return;
        }
        try {
            Archivo::objetoDeTexto(texto);
            QFAIL("read a document with a repeated key");
        } catch (const Archivo::Error& e) {
            QCOMPARE(e.motivo, QStringLiteral("«proyecto.json» repite la clave «") + repetida +
                                   QStringLiteral("» dentro de un mismo objeto."));
        }
    }

    // The system's reasons reach the user in Spanish, never in the system's English.
    void motivosDelSistema_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("disco de solo lectura") << int(EROFS) << "el disco es de solo lectura";
        QTest::newRow("disco lleno") << int(ENOSPC) << "no queda espacio en el disco";
        // A user's quota used up and a disk that is full share one reason, because for the person
        // both mean that there is no more room.
        QTest::newRow("cuota") << int(EDQUOT) << "no queda espacio en el disco";
        QTest::newRow("permiso") << int(EACCES) << "no hay permiso";
        QTest::newRow("demasiado grande") << int(EFBIG) << "el archivo es demasiado grande";
        QTest::newRow("entrada y salida") << int(EIO) << "el disco no respondió";
        // An error without a sentence of its own is given by its number, in Spanish as well, and
        // never by the system's text.
        QTest::newRow("otro") << int(EXDEV) << QString("error %1 del sistema").arg(EXDEV);
    }
    void motivosDelSistema()
    {
        QFETCH(int, error);
        QFETCH(QString, motivo);
        QCOMPARE(motivoDelSistema(error), motivo);
        QVERIFY(!motivoDelSistema(error).contains(QString::fromLocal8Bit(std::strerror(error))));
    }

    // Copies to one target at once (a save's and the data page's) take turns: each one
    // succeeds whole and the backup folder ends with the package alone.
    void respaldosALaVezTomanTurno()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copias));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);

        // Many small copies, so that the swaps of one into place overlap those of another.
        std::vector<int> fallidas(8, 0);
        // Eight threads make 40 copies each, 320 in all, to the same target. Each one counts its
        // failures in its own element of the list, so no lock is needed for it; the counts are
        // read only after every thread has been joined.
        std::vector<std::thread> hilos;
        for (size_t i = 0; i < fallidas.size(); ++i)
            hilos.emplace_back([&fallidas, &paquete, &copias, i] {
                // An answer with a value is a failure. It is only counted here and checked in the
                // main thread, because a QTest check that fails leaves just the function it stands
                // in.
                for (int vez = 0; vez < 40; ++vez)
                    if (Archivo::copiarAlRespaldo(paquete, copias))
                        ++fallidas[i];
            });
        for (std::thread& h : hilos)
            h.join();
        QCOMPARE(fallidas, std::vector<int>(fallidas.size(), 0));
        // Had two copies crossed, one could have cleared the other's hidden folder as a leftover,
        // or left its own behind; the package alone shows that neither happened.
        QCOMPARE(entradas(copias), QStringList{"Sala.qlv"});
        QCOMPARE(leer(copias + QStringLiteral("/Sala.qlv/proyecto.json")), leer(paquete + QStringLiteral("/proyecto.json")));
    }

    // A temporary document left by a crash between writing and renaming is no part of the
    // project: the backup leaves it out and opening the package removes it.
    void sobrantesDeUnCorte()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        QVERIFY(QDir().mkpath(copias));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);
        // A temporary document is recognised by the full name and exactly six characters after it.
        // Both hold a complete document, so it is the name and not the contents that marks them.
        const QStringList sobrantes{"proyecto.json.a8Zk3Q", "proyecto.json.000000"};
        for (const QString& nombre : sobrantes)
            QVERIFY(escribir(paquete + QLatin1Char('/') + nombre, leer(paquete + QStringLiteral("/proyecto.json"))));
        // Look-alikes the user may keep are the project's own.
        const QStringList propios{"proyecto.json.bak", "proyecto.json.1234567", "audio/proyecto.json.a8Zk3Q"};
        // Three near misses: an ending of three characters, one of seven, and a name that fits but
        // lies in a subfolder, where no save writes its temporary document.
        for (const QString& nombre : propios)
            QVERIFY(escribir(paquete + QLatin1Char('/') + nombre, "mio"));

        // The backup is made while the leftovers are still in the package, so leaving them out is
        // the copy's own doing and not the effect of an earlier cleaning.
        QCOMPARE(Archivo::copiarAlRespaldo(paquete, copias), std::nullopt);
        QCOMPARE(entradas(copias + QStringLiteral("/Sala.qlv")),
                 (QStringList{"audio", "fondo", "proyecto.json", "proyecto.json.1234567", "proyecto.json.bak", "salidas",
                              "versiones"}));
        QCOMPARE(entradas(copias + QStringLiteral("/Sala.qlv/audio")), QStringList{"proyecto.json.a8Zk3Q"});

        // Removes the two leftovers at the top of the package; the three look-alikes, the one in
        // the audio folder included, are still there in the listings that follow.
        Archivo::quitarSobrantes(paquete);
        QCOMPARE(entradas(paquete), (QStringList{"audio", "fondo", "proyecto.json", "proyecto.json.1234567",
                                                 "proyecto.json.bak", "salidas", "versiones"}));
        QCOMPARE(entradas(paquete + QStringLiteral("/audio")), QStringList{"proyecto.json.a8Zk3Q"});
    }

    // A copy killed midway leaves its hidden folders beside the backup, and one killed
    // between putting the old backup aside and the new one in place leaves no backup at
    // all: the next copy clears them, and the old backup stays until a new one is whole.
    void restosDeCopiasCortadas_data()
    {
        // The two columns are independent: where the earlier kill left the old backup, and whether
        // the next copy succeeds. The hardest row is the last, where the only good backup lies
        // under a hidden name and the new copy fails.
        QTest::addColumn<bool>("respaldoEnSuLugar"); // false: killed between the two renames
        QTest::addColumn<bool>("siguienteBuena");    // whether the next copy can be made whole
        QTest::newRow("cortada a la mitad") << true << true;
        QTest::newRow("cortada a la mitad y la siguiente falla") << true << false;
        QTest::newRow("cortada entre los dos cambios") << false << true;
        QTest::newRow("cortada entre los dos cambios y la siguiente falla") << false << false;
    }
    void restosDeCopiasCortadas()
    {
        QFETCH(bool, respaldoEnSuLugar);
        QFETCH(bool, siguienteBuena);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString copias = carpeta.filePath(QStringLiteral("copias"));
        Archivo::guardarDocumento({{"n", 2}}, paquete, Archivo::Paquete::nuevo);
        // Writes a backup with a given age, by setting the document's date that many days back, so
        // that the order of several backups put aside can be told.
        const auto respaldoCon = [&](const QString& nombre, const QByteArray& texto, int diasAtras) {
            const QString ruta = copias + QLatin1Char('/') + nombre + QStringLiteral("/proyecto.json");
            QVERIFY(escribir(ruta, texto));
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-diasAtras), QFileDevice::FileModificationTime));
        };
        // Old backups put aside by earlier kills; the newest is the one that was in place.
        respaldoCon(QStringLiteral(".Sala.qlv.vieja-0"), "muy vieja", 9);
        // The good backup is one day old, against nine for the other. It lies either in its place
        // or put aside under a hidden name, as a kill between the two renames leaves it.
        respaldoCon(respaldoEnSuLugar ? QStringLiteral("Sala.qlv") : QStringLiteral(".Sala.qlv.vieja-1"), "respaldo", 1);
        for (const QString& parcial : {QStringLiteral(".Sala.qlv.copia-a8Zk3Q"), QStringLiteral(".Sala.qlv.copia-000111")})
            QVERIFY(escribir(copias + QLatin1Char('/') + parcial + QStringLiteral("/audio/p1-A-1.caf"), "a medias"));
        // Another package's copy may be running now; a look-alike is the user's own.
        QVERIFY(escribir(copias + QStringLiteral("/.Otra.qlv.copia-a8Zk3Q/proyecto.json"), "otra"));
        QVERIFY(escribir(copias + QStringLiteral("/.Sala.qlv.notas"), "mias"));
        // An optional, so that the cap can begin after the folders have been prepared, only in the
        // rows that need it, and end right after the copy.
        std::optional<TopeDeEscritura> tope;
        if (!siguienteBuena) {
            // The next copy cannot be written whole.
            QVERIFY(escribir(paquete + QStringLiteral("/audio/p1-A-1.caf"), QByteArray(64 * 1024, 'a')));
            tope.emplace(4096);
            QVERIFY(tope->puesto());
        }

        const auto resultado = Archivo::copiarAlRespaldo(paquete, copias);
        tope.reset();
        // The copy answers with a reason exactly when it was made to fail; the rest of the checks
        // hold for both outcomes.
        QCOMPARE(resultado.has_value(), !siguienteBuena);
        // Everything hidden that belonged to Sala.qlv is gone, its backup is in place in all four
        // rows, and the other package's copy stays. Here only one package's leftovers are cleared,
        // unlike limpiarRespaldo, which clears those of every package.
        QCOMPARE(entradas(copias), (QStringList{".Otra.qlv.copia-a8Zk3Q", ".Sala.qlv.notas", "Sala.qlv"}));
        // After a failed copy the content has to be «respaldo», the one-day-old backup. «muy
        // vieja» here would mean that the wrong one of those put aside was restored.
        QCOMPARE(leer(copias + QStringLiteral("/Sala.qlv/proyecto.json")),
                 siguienteBuena ? leer(paquete + QStringLiteral("/proyecto.json")) : QByteArray("respaldo"));
    }

    // A disk that fills up mid-write: the save fails with the system's reason, the old
    // document stays whole and nothing half-written is left in the package.
    void discoLleno_data()
    {
        QTest::addColumn<QString>("que");
        QTest::newRow("guardar") << "guardar";
        QTest::newRow("incorporar") << "incorporar";
        QTest::newRow("incorporar encima") << "incorporar encima";
    }
    void discoLleno()
    {
        QFETCH(QString, que);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        Archivo::guardarDocumento({{"n", 1}}, paquete, Archivo::Paquete::nuevo);
        const QByteArray documento = leer(paquete + QStringLiteral("/proyecto.json"));
        const QString plano = carpeta.filePath(QStringLiteral("plano.png"));
        QVERIFY(escribir(plano, QByteArray(64 * 1024, 'p')));
        // In this row the destination exists already, so the failure must leave the old plan whole
        // and not truncated.
        if (que == QLatin1String("incorporar encima"))
            QVERIFY(escribir(paquete + QStringLiteral("/fondo/plano.png"), "viejo"));
        // Noted before the attempt, since it differs by row: empty, or with the old plan in it. A
        // partial copy would show up as one more name.
        const QStringList antes = entradas(paquete + QStringLiteral("/fondo"));

        QString motivo;
        {
            // Both writes are over the cap of 4096 bytes: the document through a text of 16384
            // characters, the plan through its 64 KiB. The reason is taken out of the braces, so
            // the checks run without the cap.
            const TopeDeEscritura tope(4096);
            QVERIFY(tope.puesto());
            try {
                if (que == QLatin1String("guardar"))
                    Archivo::guardarDocumento({{"n", QString(16 * 1024, QLatin1Char('x'))}}, paquete,
                                              Archivo::Paquete::existente);
                else
                    Archivo::incorporar(plano, paquete, QStringLiteral("fondo"));
            } catch (const Archivo::Error& e) {
                motivo = e.motivo;
            }
        }
        QVERIFY2(motivo.contains(motivoDelSistema(EFBIG)), qPrintable(motivo));
        // Qt may call an error «Unknown error» when it has no better text; the reason must come
        // from the system's error and not from there.
        QVERIFY(!motivo.contains(QStringLiteral("Unknown error")));
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), documento);
        QCOMPARE(entradas(paquete), (QStringList{"audio", "fondo", "proyecto.json", "salidas", "versiones"}));
        QCOMPARE(entradas(paquete + QStringLiteral("/fondo")), antes);
        if (que == QLatin1String("incorporar encima"))
            QCOMPARE(leer(paquete + QStringLiteral("/fondo/plano.png")), QByteArray("viejo"));
    }

    // Goes through the ways of bringing a file into the package: a first time, when neither the
    // package nor its folder exists; again with new contents under the same name; from inside the
    // package itself; and two that must be refused.
    void incorporar()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString plano = carpeta.filePath(QStringLiteral("afuera/plano.png"));
        QVERIFY(escribir(plano, "uno"));
        // The answer is the path within the package, with a slash and without the package's own
        // folder, so it stays true when the package is moved.
        QCOMPARE(Archivo::incorporar(plano, paquete, QStringLiteral("fondo")), QStringLiteral("fondo/plano.png"));
        QCOMPARE(leer(paquete + QStringLiteral("/fondo/plano.png")), QByteArray("uno"));

        QVERIFY(escribir(plano, "dos"));
        // The same name is replaced and not numbered, unlike what rutaLibre does for packages, so
        // a plan chosen again does not leave the earlier one beside it.
        QCOMPARE(Archivo::incorporar(plano, paquete, QStringLiteral("fondo")), QStringLiteral("fondo/plano.png"));
        QCOMPARE(leer(paquete + QStringLiteral("/fondo/plano.png")), QByteArray("dos"));

        // Chosen again from inside the package: kept as it is, never truncated.
        const QString dentro = paquete + QStringLiteral("/fondo/plano.png");
        QCOMPARE(Archivo::incorporar(dentro, paquete, QStringLiteral("fondo")), QStringLiteral("fondo/plano.png"));
        QCOMPARE(leer(dentro), QByteArray("dos"));

        // A source that cannot be read leaves the file in the package alone.
        QVERIFY_THROWS_EXCEPTION(Archivo::Error,
                                 Archivo::incorporar(carpeta.filePath(QStringLiteral("afuera/plano.jpg.no")), paquete,
                                                     QStringLiteral("fondo")));
        // The folder is checked as well as the file: one that climbs out of the package is
        // refused, and the last check shows that it was not even created.
        QVERIFY_THROWS_EXCEPTION(Archivo::Error, Archivo::incorporar(plano, paquete, QStringLiteral("../fuera")));
        QCOMPARE(leer(dentro), QByteArray("dos"));
        QCOMPARE(entradas(paquete + QStringLiteral("/fondo")), QStringList{"plano.png"});
        QVERIFY(!QFileInfo::exists(carpeta.filePath(QStringLiteral("fuera"))));
    }

    // A path read from a document may come from anyone, so each row says whether it may be used.
    // The ones that climb, start at the root or pass through a link that leads outside are turned
    // down.
    void rutaDentro_data()
    {
        QTest::addColumn<QString>("relativa");
        QTest::addColumn<bool>("valida");
        QTest::newRow("fondo") << "fondo/plano.png" << true;
        QTest::newRow("audio") << "audio/p1-A-1700000000.caf" << true;
        QTest::newRow("vacia") << "" << false;
        QTest::newRow("absoluta") << "/etc/passwd" << false;
        QTest::newRow("sube") << "../otro.qlv/proyecto.json" << false;
        QTest::newRow("sube en medio") << "fondo/../../x" << false;
        // Any step upwards is refused, even when the path ends inside the package: fondo/../fondo
        // would in fact be the same folder.
        QTest::newRow("sube aunque vuelva") << "fondo/../fondo/plano.png" << false;
        QTest::newRow("enlace que sale") << "fondo/enlace/x" << false;
        // The last part does not exist yet, so it cannot be resolved by itself; the link in the
        // middle must still be noticed, or a new file would be written outside.
        QTest::newRow("enlace que sale, archivo nuevo") << "fondo/enlace/nuevo.png" << false;
        // Neither the folder nor the file exists in this package. A path is valid for where it
        // leads, not for what is there, since it is also asked for before writing.
        QTest::newRow("archivo nuevo en carpeta nueva") << "salidas/informe.pdf" << true;
    }
    void rutaDentro()
    {
        QFETCH(QString, relativa);
        QFETCH(bool, valida);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        QVERIFY(QDir().mkpath(paquete + QStringLiteral("/fondo")));
        QVERIFY(QDir().mkpath(carpeta.filePath(QStringLiteral("fuera"))));
        QVERIFY(escribir(carpeta.filePath(QStringLiteral("fuera/x")), "x"));
        QVERIFY(QFile::link(carpeta.filePath(QStringLiteral("fuera")), paquete + QStringLiteral("/fondo/enlace")));
        const auto ruta = Archivo::rutaDentro(paquete, relativa);
        QCOMPARE(ruta.has_value(), valida);
        // A valid path comes back as the plain union of both parts, with the package as it was
        // given and no links resolved.
        if (valida)
            QCOMPARE(*ruta, paquete + QLatin1Char('/') + relativa);
    }

    // Three sources in order: the date of birth, if the system gives one; else the seconds in a
    // take's name; else the modification date, which is 5000 seconds in every row.
    void fechaDeCreacion_data()
    {
        QTest::addColumn<QDateTime>("nacimiento");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QDateTime>("esperada");
        const QDateTime nacida = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
        const QDateTime modificada = QDateTime::fromSecsSinceEpoch(5000, Qt::UTC);
        // The name holds a date too, but the birth date comes first; without that order a copied
        // take would be dated by its name.
        QTest::newRow("nacimiento") << nacida << "p1-A-1700000000.caf" << nacida;
        QTest::newRow("nombre de toma") << QDateTime() << "p12-SUB-1700000000.caf" << QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        QTest::newRow("otro nombre") << QDateTime() << "notas.txt" << modificada;
        // The whole name has to be a take's: with .bak after it the number is not believed, and
        // the modification date is used instead of second 17.
        QTest::newRow("nombre parecido") << QDateTime() << "p1-A-17.caf.bak" << modificada;
    }
    void fechaDeCreacion()
    {
        QFETCH(QDateTime, nacimiento);
        QFETCH(QString, nombre);
        QFETCH(QDateTime, esperada);
        QCOMPARE(Archivo::fechaDeCreacion(nacimiento, nombre, QDateTime::fromSecsSinceEpoch(5000, Qt::UTC)), esperada);
    }

    // Each row gives the days to keep and the age of the files. Zero or less means that audio is
    // kept for ever, however old (400 days here); with 30, an age of 29 days is kept and one of 31
    // removed.
    void podarAudio_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("diasDespues"); // how long after the files were made the package opens
        QTest::addColumn<bool>("borrados");
        QTest::newRow("0 conserva") << 0 << 400 << false;
        QTest::newRow("negativo conserva") << -1 << 400 << false;
        QTest::newRow("aun no") << 30 << 29 << false;
        QTest::newRow("ya") << 30 << 31 << true;
    }
    void podarAudio()
    {
        QFETCH(int, dias);
        QFETCH(int, diasDespues);
        QFETCH(bool, borrados);
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        QVERIFY(escribir(paquete + QStringLiteral("/audio/p1-A-1.caf"), "a"));
        QVERIFY(escribir(paquete + QStringLiteral("/audio/subcarpeta/x"), "b"));
        QVERIFY(escribir(paquete + QStringLiteral("/proyecto.json"), "{}"));
        // The present moment is passed in, so the files can be made now and the clock moved
        // forward, with no need to change their dates.
        Archivo::podarAudio(paquete, dias, QDateTime::currentDateTimeUtc().addDays(diasDespues));
        // When the time is up the listing must be empty, so the subfolder goes too, and not only
        // the recordings; the document beside the folder stays in every row.
        QCOMPARE(entradas(paquete + QStringLiteral("/audio")).isEmpty(), borrados);
        QCOMPARE(leer(paquete + QStringLiteral("/proyecto.json")), QByteArray("{}"));
        // A package with no audio folder, here one that does not exist at all, has to be accepted
        // quietly.
        Archivo::podarAudio(carpeta.filePath(QStringLiteral("sin-audio.qlv")), 30);
    }

    // The audio folder of this package is a link to someone's music. The files are ten days old
    // against a limit of one, so age alone would remove them; only the refusal to follow the link
    // keeps them.
    void podarAudioNoSaleDelPaquete()
    {
        QTemporaryDir carpeta;
        const QString paquete = carpeta.filePath(QStringLiteral("Sala.qlv"));
        const QString ajena = carpeta.filePath(QStringLiteral("musica"));
        QVERIFY(escribir(ajena + QStringLiteral("/cancion.caf"), "x"));
        QVERIFY(QDir().mkpath(paquete));
        QVERIFY(QFile::link(ajena, paquete + QStringLiteral("/audio")));
        Archivo::podarAudio(paquete, 1, QDateTime::currentDateTimeUtc().addDays(10));
        QCOMPARE(entradas(ajena), QStringList{"cancion.caf"});
    }
};

// Runs with a core application and no windows, so these tests need no screen.
QTEST_GUILESS_MAIN(ArchivoTest)
#include "tst_archivo.moc"
