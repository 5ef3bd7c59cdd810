// The settings window's model, headless: section vocabulary, sidebar search, notices,
// the export archive, the supplier price-list import and the pruning of raw take audio.
// Every test works in a private settings folder and private files, never the user's.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Escribir.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Dominio/Comun/Vocabulario.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <sys/stat.h>

#include <limits>
#include <set>

// Exercises the settings model through its calls, signals and stored results, without any window.
// Every test starts from an emptied store and builds its own facade over it, so what it checks
// comes from that store and the files it made itself. Exports and imports answer later: a test
// starts one, runs the event loop until the facade is idle, has a proposal or has signalled, and
// only then looks at the notice, the settings and the disk. Environment, interface texts and
// catalogue prices are shared by the process, and guards or cleanup() set them back. The
// declaration below lets optional strings be columns of test data.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Seccion = AjustesFacade::Seccion;

// The filtered sidebar as "Group: id id; Group: id".
QString comoTexto(const std::vector<AjustesFacade::Grupo>& grupos)
{
    QStringList partes;
    // Groups are joined in the order given. No groups at all gives an empty string, which is how
    // the search rows write "nothing found".
    for (const auto& g : grupos) {
        QStringList ids;
        for (Seccion s : g.secciones)
            ids.append(AjustesFacade::id(s));
        partes.append(g.titulo + QStringLiteral(": ") + ids.join(u' '));
    }
    return partes.join(QStringLiteral("; "));
}

// QUILVANO_CARPETA set to `valor` while it lives ("" means set but empty, none unset).
class CarpetaDelEntorno {
public:
    // The old state is taken in the initialisers, before the body changes the variable. Value and
    // presence are kept apart because qgetenv returns an empty array both for an unset variable
    // and for an empty one.
    explicit CarpetaDelEntorno(const std::optional<QString>& valor)
        : antes_(qgetenv("QUILVANO_CARPETA")), estaba_(qEnvironmentVariableIsSet("QUILVANO_CARPETA"))
    {
        if (valor)
            qputenv("QUILVANO_CARPETA", valor->toUtf8());
        else
            qunsetenv("QUILVANO_CARPETA");
    }
    // Runs on every way out of a test, including the early return of a failed check, so the next
    // test finds the variable as it was, set or unset.
    ~CarpetaDelEntorno()
    {
        if (estaba_)
            qputenv("QUILVANO_CARPETA", antes_);
        else
            qunsetenv("QUILVANO_CARPETA");
    }
    // Not copyable: each copy would write the old value back when it died, possibly while another
    // was still meant to be in force.
    CarpetaDelEntorno(const CarpetaDelEntorno&) = delete;
    CarpetaDelEntorno& operator=(const CarpetaDelEntorno&) = delete;

private:
    QByteArray antes_;
    bool estaba_;
};

// Entry names and contents of a ZIP archive, read back with libzip, and the entries
// stored as symbolic links (whose content is where they lead).
struct Leido {
    // Includes folder entries, whose names end in a slash; those have no item in contenidos.
    std::set<QString> nombres;
    std::map<QString, QByteArray> contenidos;
    std::set<QString> enlaces;
};

// Returns nothing when the archive cannot be opened, so callers check the result before using it.
std::optional<Leido> leerZip(const QString& ruta)
{
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &codigo);
    if (!zip)
        return std::nullopt;
    Leido r;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString nombre = QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        r.nombres.insert(nombre);
        zip_uint8_t sistema = 0;
        zip_uint32_t atributos = 0;
        // For an entry written on Unix, the upper 16 bits of the external attributes hold the file
        // mode. A link with mode 0120777 gives 0xA1FF after the shift, which S_ISLNK recognises.
        // On other systems those bits have no such meaning, hence the check before it.
        if (zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &sistema, &atributos) == 0
            && sistema == ZIP_OPSYS_UNIX && S_ISLNK(atributos >> 16))
            r.enlaces.insert(nombre);
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        // A folder entry has no bytes to read; its name is already recorded above.
        if (nombre.endsWith(u'/'))
            continue;
        // Sized from the entry's uncompressed length. If the entry cannot be opened the buffer
        // stays zeroed, so a comparison with the expected content fails.
        QByteArray datos(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (f) {
            zip_fread(f, datos.data(), st.size);
            zip_fclose(f);
        }
        r.contenidos[nombre] = datos;
    }
    // The archive was opened read-only, so closing it writes nothing and just releases it.
    zip_close(zip);
    return r;
}

} // namespace

class PruebaAjustesFacade : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    // Replaced by init() before every test and every data row; facades hold on to it, so they live
    // only inside a test.
    std::unique_ptr<Ajustes> ajustes_;

    Ajustes& ajustes() { return *ajustes_; }

    // Imports the list at `ruta` and accepts whatever it would store.
    static void importarYAceptar(AjustesFacade& f, const QString& ruta)
    {
        // Created before the import starts, so an early answer is counted too.
        QSignalSpy terminado(&f, &AjustesFacade::preciosImportados);
        f.importarPreciosDe(ruta);
        // An import ends in one of two ways: a proposal waits to be accepted, or the signal
        // reports that there is nothing to accept. Waiting for just one of them would time out on
        // the other.
        QVERIFY2(QTest::qWaitFor([&] { return f.importacion() || terminado.count() > 0; }, 10000), "the import never answered");
        // Until this call the list is only a proposal and the stored settings are unchanged.
        f.aceptarImportacion();
        QCOMPARE(terminado.count(), 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("ajustesFacade"));
        // Has to come before any QSettings object is made, because objects that already exist keep
        // their old location.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        // Guards the user's own settings: init() clears the store, and QtTest runs no test
        // function when initTestCase fails.
        QVERIFY(QSettings().fileName().startsWith(carpeta_.path()));
    }

    void init()
    {
        // Emptied before loading, so that nothing saved by the previous row reaches this one.
        QSettings().clear();
        ajustes_ = Ajustes::cargar(QStringLiteral("ajustes.v2"));
    }

    void cleanup()
    {
        // The store goes before the catalogue is emptied of own prices.
        ajustes_.reset();
        // Leave no imported price in the process-wide catalogue for the next test.
        Catalogo::fijarPreciosPropios({});
    }

    void elVocabularioDeSeccionesEsElDeLaOpcionDeArranque_data()
    {
        QTest::addColumn<QString>("palabra");
        QTest::addColumn<QString>("esperada"); // empty: refused
        QTest::newRow("microfono") << "microfono" << "microfono";
        QTest::newRow("cotizacion") << "cotizacion" << "cotizacion";
        QTest::newRow("datos") << "datos" << "datos";
        // The word has to be the exact id: the accented display name, a capital letter and a
        // trailing space are each refused.
        QTest::newRow("nombre acentuado") << "Micrófono" << "";
        QTest::newRow("mayúscula") << "Audio" << "";
        QTest::newRow("espacio detrás") << "audio " << "";
        QTest::newRow("vacía") << "" << "";
    }

    void elVocabularioDeSeccionesEsElDeLaOpcionDeArranque()
    {
        QFETCH(QString, palabra);
        QFETCH(QString, esperada);
        const auto s = AjustesFacade::seccionDe(palabra);
        // A refused word gives no section and is compared as an empty string, the same way the
        // table writes it.
        QCOMPARE(s ? AjustesFacade::id(*s) : QString(), esperada);
    }

    void losGruposListanCadaSeccionUnaVezEnElOrdenDeclarado()
    {
        std::vector<Seccion> concatenadas;
        for (const auto& g : AjustesFacade::gruposFijos())
            concatenadas.insert(concatenadas.end(), g.secciones.begin(), g.secciones.end());
        // Comparing the joined groups with the full list shows that no section is left out,
        // repeated or out of order.
        QCOMPARE(concatenadas, AjustesFacade::todas());
        // A section added to the model has to be counted here as well.
        QCOMPARE(AjustesFacade::todas().size(), size_t(14));
        for (Seccion s : AjustesFacade::todas()) {
            // Going from section to id and back also proves the ids distinct: if two sections
            // shared one, one of them would come back as the other.
            QCOMPARE(AjustesFacade::seccionDe(AjustesFacade::id(s)), std::optional<Seccion>(s));
            QVERIFY(!AjustesFacade::nombre(s).isEmpty());
            QVERIFY(!AjustesFacade::icono(s).isEmpty());
        }
        QVERIFY(!AjustesFacade::subtitulo(Seccion::datos).contains(QStringLiteral("Mac")));
    }

    void laBusquedaFiltraSeccionesPorNombreYPalabras_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QString>("esperado");
        // A search left empty after trimming shows the whole sidebar, so the expected text is
        // built from the fixed groups.
        const QString todo = comoTexto(AjustesFacade::gruposFijos());
        QTest::newRow("vacía") << "" << todo;
        // The no-break space U+00A0 is trimmed like plain spaces and tabs.
        QTest::newRow("espacios y tabuladores") << " \t \u00A0" << todo;
        // Capitals do not matter, but accents do: the next row, without the accent, finds nothing.
        QTest::newRow("MICRÓ") << "MICRÓ" << "Medir: microfono";
        QTest::newRow("MICRO sin acento") << "MICRO" << "";
        QTest::newRow("tema con espacios") << "  Tema " << "Trabajo: apariencia";
        QTest::newRow("catalogo sin acento") << "catalogo" << "";
        QTest::newRow("catálogo") << "catálogo" << "Cobrar y entregar: catalogo";
        // An "a" followed by the combining accent U+0301 has to match the single letter "á", so
        // both forms are brought to one before comparing.
        QTest::newRow("catálogo descompuesto") << QString::fromUtf8("cata\xcc\x81logo")
                                               << "Cobrar y entregar: catalogo";
        // A fragment inside a word is enough, and matches in several groups keep the sidebar's
        // order.
        QTest::newRow("iso por subcadena") << "iso" << "Medir: medicion normas; Cobrar y entregar: informe";
        QTest::newRow("pies") << "pies" << "Trabajo: general; Medir: normas";
        QTest::newRow("color") << "color" << "Trabajo: apariencia; Cobrar y entregar: marca";
        QTest::newRow("margen") << "margen" << "Medir: medicion; Cobrar y entregar: cotizacion";
        QTest::newRow("audio") << "audio" << "Medir: audio; Sistema: datos";
        QTest::newRow("archivo") << "archivo" << "Trabajo: proyectos; Medir: microfono";
        QTest::newRow("mano de obra") << "mano de obra" << "Cobrar y entregar: cotizacion";
        // The search is one phrase, not separate words: "mano de obra" is found, while its words
        // in another order are not.
        QTest::newRow("obra mano") << "obra mano" << "";
        // Only sections and their words are searched; a group's title alone brings up none of its
        // sections.
        QTest::newRow("título de grupo") << "Trabajo" << "";
        QTest::newRow("general") << "general" << "Trabajo: general";
        QTest::newRow("medicion sin acento") << "medicion" << "";
        QTest::newRow("medición") << "medición" << "Medir: medicion";
        // Unlike spaces and tabs, a line break stays in the search, and so no word matches.
        QTest::newRow("salto de línea no se recorta") << "tema\n" << "";
    }

    void laBusquedaFiltraSeccionesPorNombreYPalabras()
    {
        QFETCH(QString, busqueda);
        QFETCH(QString, esperado);
        AjustesFacade f(ajustes());
        // A section other than the initial one is chosen, and most rows filter it out of view, so
        // a search that moved the selection would show.
        f.fijarSeccion(Seccion::marca);
        f.fijarBusqueda(busqueda);
        QCOMPARE(comoTexto(f.grupos()), esperado);
        QCOMPARE(f.seccion(), Seccion::marca); // filtering never moves the selection
    }

    void lasPropiedadesAvisanSoloDeCambiosReales()
    {
        AjustesFacade f(ajustes());
        QSignalSpy seccion(&f, &AjustesFacade::seccionCambio);
        QSignalSpy busqueda(&f, &AjustesFacade::busquedaCambio);
        QSignalSpy overlays(&f, &AjustesFacade::overlaysCambio);
        QCOMPARE(f.seccion(), Seccion::general);
        // The facade starts in this section, so setting it again must not signal. The same holds
        // for the repeated calls below and for mostrandoCatalogo, which starts false.
        f.fijarSeccion(Seccion::general);
        f.fijarSeccion(Seccion::marca);
        f.fijarSeccion(Seccion::marca);
        f.fijarBusqueda(QStringLiteral("tema"));
        f.fijarBusqueda(QStringLiteral("tema"));
        f.fijarMostrandoCatalogo(false);
        f.fijarMostrandoCatalogo(true);
        // Of three calls only the move from general to marca was a change.
        QCOMPARE(seccion.count(), 1);
        QCOMPARE(busqueda.count(), 1);
        QCOMPARE(overlays.count(), 1);
    }

    void elIdiomaSeLeeDeLasPreferencias_data()
    {
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<QString>("esperado"); // empty: none
        QTest::newRow("ausente") << QVariant() << "";
        QTest::newRow("texto") << QVariant(QStringLiteral("en")) << "en";
        // A stored value of another type counts as no choice; it is not turned into the text "7".
        QTest::newRow("no es texto") << QVariant(7) << "";
    }

    void elIdiomaSeLeeDeLasPreferencias()
    {
        QFETCH(QVariant, guardado);
        QFETCH(QString, esperado);
        // An invalid QVariant marks the row where the key was never written, so nothing is stored
        // for it.
        if (guardado.isValid())
            QSettings().setValue(QStringLiteral("quilvano.idioma"), guardado);
        AjustesFacade f(ajustes());
        QCOMPARE(f.idioma().value_or(QString()), esperado);
    }

    void cambiarIdiomaLoGuardaParaElProximoArranque()
    {
        AjustesFacade f(ajustes());
        QSignalSpy cambio(&f, &AjustesFacade::idiomaCambio);
        // No language was stored at start, so choosing none again neither signals nor asks for a
        // restart.
        f.cambiarIdioma(std::nullopt); // the same as at start: nothing happens
        QVERIFY(!f.idiomaCambiado());
        f.cambiarIdioma(QStringLiteral("en"));
        // The choice is in the store at once, although the running program keeps its language.
        QCOMPARE(QSettings().value(QStringLiteral("quilvano.idioma")).toString(), QStringLiteral("en"));
        QVERIFY(f.idiomaCambiado());
        f.cambiarIdioma(std::nullopt);
        // Going back to none removes the key instead of storing an empty text.
        QVERIFY(!QSettings().contains(QStringLiteral("quilvano.idioma")));
        QVERIFY(f.idiomaCambiado()); // back to the start's language still needs a restart
        // One signal for choosing "en" and one for returning to none; the first call changed
        // nothing.
        QCOMPARE(cambio.count(), 2);
    }

    void cambiarMonedaAvisaQueNadaSeConvirtio_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("aviso");
        // Choosing the currency already in use gives no notice, as nothing changed.
        QTest::newRow("la misma") << "MXN" << "MXN" << "";
        QTest::newRow("dólares") << "USD" << "USD"
                                 << "Moneda en USD. Los precios del catálogo y las cotizaciones guardadas no se "
                                    "convirtieron.";
        // A code the program does not offer leaves the currency at MXN, without a notice.
        QTest::newRow("desconocida") << "JPY" << "MXN" << "";
    }

    void cambiarMonedaAvisaQueNadaSeConvirtio()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, moneda);
        QFETCH(QString, aviso);
        AjustesFacade f(ajustes());
        f.cambiarMoneda(codigo);
        QCOMPARE(ajustes().d().moneda, moneda);
        QCOMPARE(f.aviso().value_or(QString()), aviso);
    }

    // Each action states the kind of its notice; nothing is read back from its words, which
    // may already be translated.
    void cadaAvisoLlevaSuTono_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<int>("tono");
        // The tone travels through the test table as a plain int, and is cast again when compared.
        QTest::newRow("logotipo que no existe") << "logoFalta" << int(Aviso::Tono::mal);
        QTest::newRow("logotipo guardado") << "logoBien" << int(Aviso::Tono::bien);
        QTest::newRow("atajo de dos letras") << "atajo" << int(Aviso::Tono::cuidado);
        QTest::newRow("moneda sin convertir") << "moneda" << int(Aviso::Tono::cuidado);
        QTest::newRow("lista de precios ilegible") << "precios" << int(Aviso::Tono::mal);
    }

    void cadaAvisoLlevaSuTono()
    {
        QFETCH(QString, accion);
        QFETCH(int, tono);
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        QFile archivo(logo);
        // Three bytes are enough here: the row checks the tone after saving, not the picture.
        QVERIFY(archivo.open(QIODevice::WriteOnly) && archivo.write("png") == 3);
        archivo.close();
        AjustesFacade f(ajustes());
        if (accion == u"logoFalta")
            f.guardarLogotipo(dir.filePath(QStringLiteral("no-esta.png")));
        else if (accion == u"logoBien")
            f.guardarLogotipo(logo);
        else if (accion == u"atajo")
            f.cambiarTecla(Herramienta(Herramienta::muro).valor(), QStringLiteral("ab"));
        else if (accion == u"moneda")
            f.cambiarMoneda(ajustes().d().moneda == u"USD" ? QStringLiteral("EUR") : QStringLiteral("USD"));
        else if (accion == u"precios") {
            // The import answers later even for a missing file, so the spy has to exist before it
            // starts and the test waits for the signal before reading the notice.
            QSignalSpy importados(&f, &AjustesFacade::preciosImportados);
            f.importarPreciosDe(dir.filePath(QStringLiteral("no-esta.csv")));
            QVERIFY(importados.wait(10000));
        }
        QVERIFY(f.aviso().has_value());
        QCOMPARE(int(f.tonoDelAviso()), tono);
        // Dismissing the notice has to leave none at all, not an empty text.
        f.quitarAviso();
        QCOMPARE(f.aviso(), std::nullopt);
    }

    void unAjusteRechazadoLlegaAlUsuarioComoAdvertencia()
    {
        AjustesFacade f(ajustes());
        QSignalSpy avisos(&f, &AjustesFacade::avisoCambio);
        // Not a number is refused by the store, which returns false. The change is made on the
        // store and not through the facade, so the notice shows that the facade listens to
        // refusals from anywhere.
        QVERIFY(!ajustes().asignar(&Ajustes::Datos::margen, std::numeric_limits<double>::quiet_NaN()));
        QCOMPARE(avisos.count(), 1);
        QVERIFY(f.aviso().has_value());
        QCOMPARE(f.tonoDelAviso(), Aviso::Tono::mal);
    }

    void laCarpetaDeProyectosEsLaDondeVanLosPaquetes_data()
    {
        QTest::addColumn<std::optional<QString>>("entorno");
        QTest::addColumn<std::optional<QString>>("ajuste");
        QTest::addColumn<QString>("esperada");
        // With neither a test folder nor a chosen one, projects go to Quilvano in the user's home.
        const QString casa = QDir::homePath() + QStringLiteral("/Quilvano");
        const std::optional<QString> nada;
        // The order is environment, then the chosen setting, then the default in the home folder.
        QTest::newRow("la de pruebas manda") << std::optional<QString>("/tmp/pruebas") << std::optional<QString>("/srv/elegida") << "/tmp/pruebas";
        // A variable that is set but empty must fall through to the setting; taken literally, it
        // would give an empty path.
        QTest::newRow("pruebas vacía es como sin ella") << std::optional<QString>("") << std::optional<QString>("/srv/elegida") << "/srv/elegida";
        QTest::newRow("la elegida") << nada << std::optional<QString>("/srv/elegida") << "/srv/elegida";
        QTest::newRow("elegida vacía") << nada << std::optional<QString>("") << casa;
        QTest::newRow("ninguna") << nada << nada << casa;
    }

    void laCarpetaDeProyectosEsLaDondeVanLosPaquetes()
    {
        QFETCH(std::optional<QString>, entorno);
        QFETCH(std::optional<QString>, ajuste);
        QFETCH(QString, esperada);
        // It needs a name: an unnamed temporary would end with this statement and set the variable
        // back before the checks.
        const CarpetaDelEntorno cambio(entorno);
        QCOMPARE(AjustesFacade::carpetaDeProyectos(ajuste), esperada);
        // The same folder a new package is proposed in.
        QCOMPARE(QFileInfo(Archivo::rutaPropuesta(QStringLiteral("Sala"), {}, Archivo::Opciones{ajuste})).path(), esperada);
    }

    void elArchivoDeExportacionTieneExactamenteSuContenido_data()
    {
        QTest::addColumn<bool>("conProyectos");
        QTest::newRow("sin carpeta de proyectos") << false;
        QTest::newRow("con carpeta de proyectos") << true;
    }

    void elArchivoDeExportacionTieneExactamenteSuContenido()
    {
        QFETCH(bool, conProyectos);
        QTemporaryDir dir;
        // The space here and the "ñ" of the package check that names survive the trip through the
        // archive.
        const QString proyectos = dir.filePath(QStringLiteral("Mis proyectos"));
        if (conProyectos) {
            escribir(proyectos + QStringLiteral("/Sala ñ.qlv/proyecto.json"), "{\"v\":1}");
            escribir(proyectos + QStringLiteral("/Sala ñ.qlv/audio/p1-A-1700000000.caf"), "RIFF");
            // An empty folder has no file to imply it, so it appears in the archive only if it
            // gets an entry of its own.
            QVERIFY(QDir().mkpath(proyectos + QStringLiteral("/vacía")));
        }
        // The test folder is where packages go, so the export takes it over the chosen one.
        const CarpetaDelEntorno entorno(proyectos);
        // A second project in the folder chosen in the settings. It must not be exported, and the
        // exact set of names below would reveal it.
        escribir(dir.filePath(QStringLiteral("elegida/Otra.qlv/proyecto.json")), "{}");
        QVERIFY(ajustes().asignar(&Ajustes::Datos::carpetaDeProyectos, std::optional<QString>(dir.filePath(QStringLiteral("elegida")))));
        // A value that is not the default, so that reading ajustes.json back proves more than a
        // fresh store would.
        QVERIFY(ajustes().asignar(&Ajustes::Datos::marcaNombre, QStringLiteral("Acústica Prueba")));

        AjustesFacade f(ajustes());
        QSignalSpy exportado(&f, &AjustesFacade::exportado);
        const QString destino = dir.filePath(QStringLiteral("Quilvano · todo.zip"));
        f.exportarA(destino);
        // Busy has to be set by the time exportarA returns; otherwise the wait on the next line
        // would pass before the export had begun.
        QCOMPARE(f.ocupado(), std::optional<QString>(QStringLiteral("Exportando")));
        QTRY_VERIFY_WITH_TIMEOUT(!f.ocupado(), 20000);
        QCOMPARE(exportado.count(), 1);
        QVERIFY2(!f.aviso(), qPrintable(f.aviso().value_or(QString())));

        const auto leido = leerZip(destino);
        QVERIFY(leido);
        // Folder entries end in a slash. When the projects folder does not exist, not even its own
        // entry is expected.
        std::set<QString> esperados{QStringLiteral("Quilvano/"), QStringLiteral("Quilvano/ajustes.json"),
                                    QStringLiteral("Quilvano/catalogo.json")};
        if (conProyectos)
            esperados.insert({QStringLiteral("Quilvano/Proyectos/"), QStringLiteral("Quilvano/Proyectos/vacía/"),
                              QStringLiteral("Quilvano/Proyectos/Sala ñ.qlv/"),
                              QStringLiteral("Quilvano/Proyectos/Sala ñ.qlv/proyecto.json"),
                              QStringLiteral("Quilvano/Proyectos/Sala ñ.qlv/audio/"),
                              QStringLiteral("Quilvano/Proyectos/Sala ñ.qlv/audio/p1-A-1700000000.caf")});
        // Sets are compared whole, so an extra entry fails just as a missing one does.
        QCOMPARE(leido->nombres, esperados);

        const auto json = QJsonDocument::fromJson(leido->contenidos.at(QStringLiteral("Quilvano/ajustes.json")));
        // Reading the exported JSON back has to give settings equal to those in use, so every
        // field that takes part in the comparison must be written and read.
        QCOMPARE(Ajustes::Datos::deJson(json.object()), ajustes().d());
        const auto catalogo = QJsonDocument::fromJson(leido->contenidos.at(QStringLiteral("Quilvano/catalogo.json")));
        QCOMPARE(catalogo.array().size(), qsizetype(Catalogo::fabrica().size()));
        if (conProyectos)
            QCOMPARE(leido->contenidos.at(QStringLiteral("Quilvano/Proyectos/Sala ñ.qlv/proyecto.json")),
                     QByteArray("{\"v\":1}"));
        // Nothing but the archive is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(destino).fileName()});
    }

    // A received package holding what no project holds: links that lead out of it, a named
    // pipe, a sparse file larger than any file a project has. The export archive and the
    // backup copy both finish; a link goes in as a link and nothing outside the package is
    // read; a pipe or an oversized file is refused, naming it and saying why.
    void loAjenoDeUnPaqueteNoSeExportaNiSeCopia_data()
    {
        QTest::addColumn<QString>("cual");
        // For the rows that are refused, these words are looked for both in the export's notice
        // and in the backup's list of what it left out.
        QTest::addColumn<QString>("motivo"); // empty: kept as a link
        QTest::newRow("enlace a un archivo privado") << "privado" << QString();
        QTest::newRow("enlace a /dev/zero") << "cero" << QString();
        QTest::newRow("enlace a una carpeta de fuera") << "carpeta" << QString();
        QTest::newRow("tubería con nombre") << "tuberia" << "no es un archivo común";
        QTest::newRow("disperso de 1 GB") << "disperso" << "pesa";
    }

    void loAjenoDeUnPaqueteNoSeExportaNiSeCopia()
    {
        QFETCH(QString, cual);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        // Lies outside the projects folder; its text must not turn up in any entry of the archive.
        escribir(dir.filePath(QStringLiteral("privado/clave.txt")), "SECRETO");
        const QString proyectos = dir.filePath(QStringLiteral("Proyectos"));
        const QString paquete = proyectos + QStringLiteral("/Recibido.qlv");
        escribir(paquete + QStringLiteral("/proyecto.json"), "{\"v\":1}");
        // Every kind of foreign file takes this same path, so the checks below serve all rows.
        const QString ajeno = paquete + QStringLiteral("/audio/p1-A.caf");
        QVERIFY(QDir().mkpath(QFileInfo(ajeno).path()));
        QString objetivo;
        if (cual == QLatin1String("tuberia")) {
            // Opening a pipe for reading with no writer on the other end blocks, so the export has
            // to recognise it by its type before reading.
            QVERIFY(::mkfifo(QFile::encodeName(ajeno).constData(), 0600) == 0);
        } else if (cual == QLatin1String("disperso")) {
            QFile f(ajeno);
            // Grows the file to 2^30 bytes without writing data, so on a file system with sparse
            // files the test takes up almost no disk space.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 30));
        } else {
            objetivo = cual == QLatin1String("cero")      ? QStringLiteral("/dev/zero")
                       : cual == QLatin1String("carpeta") ? dir.filePath(QStringLiteral("privado"))
                                                          : dir.filePath(QStringLiteral("privado/clave.txt"));
            QVERIFY(QFile::link(objetivo, ajeno));
        }

        const CarpetaDelEntorno entorno(proyectos);
        AjustesFacade f(ajustes());
        QSignalSpy exportado(&f, &AjustesFacade::exportado);
        // The archive gets a folder of its own, so that listing it later shows only what the
        // export left.
        const QString salida = dir.filePath(QStringLiteral("salida"));
        QVERIFY(QDir().mkpath(salida));
        const QString destino = salida + QStringLiteral("/todo.zip");
        f.exportarA(destino);
        QTRY_VERIFY_WITH_TIMEOUT(!f.ocupado(), 20000);
        const QString entrada = QStringLiteral("Quilvano/Proyectos/Recibido.qlv/audio/p1-A.caf");
        if (motivo.isEmpty()) {
            QVERIFY2(!f.aviso(), qPrintable(f.aviso().value_or(QString())));
            QCOMPARE(exportado.count(), 1);
            const auto leido = leerZip(destino);
            QVERIFY(leido);
            QVERIFY(leido->enlaces.count(entrada));
            // A link's entry holds the path it leads to, not the bytes found there.
            QCOMPARE(leido->contenidos.at(entrada), QFile::encodeName(objetivo));
            for (const auto& [nombre, contenido] : leido->contenidos)
                QVERIFY2(!contenido.contains("SECRETO"), qPrintable(nombre));
            // A link to a folder is not walked either: the file behind it gets no entry.
            QVERIFY(!leido->nombres.count(entrada + QStringLiteral("/clave.txt")));
        } else {
            // A refused export sends no signal; the notice is its only answer.
            QCOMPARE(exportado.count(), 0);
            QVERIFY(f.aviso());
            QVERIFY2(f.aviso()->contains(QStringLiteral("audio/p1-A.caf")) && f.aviso()->contains(motivo),
                     qPrintable(*f.aviso()));
            // No archive and no partial one.
            QCOMPARE(QDir(salida).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        }

        // The backup copy of the same package, as after a save.
        const QString respaldo = dir.filePath(QStringLiteral("respaldo"));
        QVERIFY(QDir().mkpath(respaldo));
        QStringList fuera;
        // Unlike the export, the backup does not fail over a foreign file. It copies the rest,
        // lists what it left out in fuera and returns no error.
        const auto fallo = Archivo::copiarAlRespaldo(paquete, respaldo, &fuera);
        const QString copia = respaldo + QStringLiteral("/Recibido.qlv/audio/p1-A.caf");
        QVERIFY2(!fallo, qPrintable(fallo.value_or(QString())));
        // The project's document is backed up whatever else the package holds.
        QFile documento(respaldo + QStringLiteral("/Recibido.qlv/proyecto.json"));
        QVERIFY(documento.open(QIODevice::ReadOnly));
        QCOMPARE(documento.readAll(), QByteArray("{\"v\":1}"));
        if (motivo.isEmpty()) {
            QCOMPARE(fuera, QStringList());
            // The copy has to be a link as well, leading to the same place as the original.
            QVERIFY(QFileInfo(copia).isSymLink());
            QCOMPARE(QFileInfo(copia).symLinkTarget(), objetivo);
        } else {
            // What it refused is named, with why.
            QCOMPARE(fuera.size(), 1);
            QVERIFY2(fuera.front().contains(QStringLiteral("p1-A.caf")) && fuera.front().contains(motivo), qPrintable(fuera.front()));
            // Both checks are needed: exists() follows links and is false for one that leads
            // nowhere, so a leftover link would escape it.
            QVERIFY(!QFileInfo::exists(copia) && !QFileInfo(copia).isSymLink());
        }
    }

    void unaExportacionFallidaConservaElArchivoAnterior()
    {
        QTemporaryDir dir;
        const QString proyectos = dir.filePath(QStringLiteral("proyectos"));
        escribir(proyectos + QStringLiteral("/a.qlv/proyecto.json"), "{}");
        // A named pipe is no project's file: the archive is refused.
        QVERIFY(::mkfifo(QFile::encodeName(proyectos + QStringLiteral("/a.qlv/tubo")).constData(), 0600) == 0);
        const CarpetaDelEntorno entorno(proyectos);
        const QString destino = dir.filePath(QStringLiteral("todo.zip"));
        // Stands for an earlier good export at the same path, which a failed one must not touch.
        escribir(destino, "archivo bueno");

        AjustesFacade f(ajustes());
        QSignalSpy exportado(&f, &AjustesFacade::exportado);
        f.exportarA(destino);
        QTRY_VERIFY_WITH_TIMEOUT(!f.ocupado(), 20000);
        QCOMPARE(exportado.count(), 0);
        QVERIFY(f.aviso() && f.aviso()->startsWith(QStringLiteral("No se pudo exportar: ")));
        QFile bueno(destino);
        QVERIFY(bueno.open(QIODevice::ReadOnly));
        // The old content is compared whole: truncating or replacing the archive before the export
        // is known to succeed would fail here.
        QCOMPARE(bueno.readAll(), QByteArray("archivo bueno"));
        // Hidden files are listed too, so an unfinished temporary archive would show up. The
        // projects folder is not a file and stays out of the list.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("todo.zip")});
    }

    void unaExportacionAUnLugarImposibleLoDice()
    {
        QTemporaryDir dir;
        QVERIFY(ajustes().asignar(&Ajustes::Datos::carpetaDeProyectos,
                                  std::optional<QString>(dir.filePath(QStringLiteral("nada")))));
        AjustesFacade f(ajustes());
        // None of these folders exists, so the archive cannot be created and the failure comes
        // from the destination, not from a project.
        f.exportarA(dir.filePath(QStringLiteral("no/hay/carpeta/todo.zip")));
        QTRY_VERIFY_WITH_TIMEOUT(!f.ocupado(), 20000);
        QVERIFY(f.aviso());
        // The tone is checked instead of the words, because the reason may come from the system.
        QCOMPARE(f.tonoDelAviso(), Aviso::Tono::mal);
    }

    void laListaDePreciosSeLeeEnUtf8OWindows1252_data()
    {
        // Raw bytes and not text, since how the file is decoded is part of what is tested.
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("proveedor"); // of panel-50; empty: none
        QTest::addColumn<double>("precio");
        QTest::addColumn<QString>("aviso");
        // The heading line is skipped without being counted as a price, an unknown key or a
        // rejected line.
        QTest::newRow("utf-8 con encabezado y clave desconocida")
            << QByteArray("clave,precio,proveedor\npanel-50,1250.50,Acústica Prueba\nno-existe,10\n")
            << "Acústica Prueba" << 1250.5 << "Se actualizó 1 precio. No casó 1 clave: no-existe.";
        // The bytes fa and f1 are not valid UTF-8 here, so the list is read as Windows-1252, where
        // they are "ú" and "ñ". The blank line is passed over without a mention.
        QTest::newRow("windows-1252 con acentos y CR LF")
            << QByteArray("panel-50,99,Ac\xfastica A\xf1o\r\n\r\n") << "Acústica Año" << 99.0
            << "Se actualizó 1 precio.";
        // A lone CR ends a line, and quotes and the dollar sign are dropped from the fields. With
        // no third field there is no supplier.
        QTest::newRow("comillas y dólar, finales CR")
            << QByteArray("\"panel-50\",\"$1250.00\"\r") << "" << 1250.0 << "Se actualizó 1 precio.";
        // Inside quotes the comma belongs to the field, and is then read as a decimal comma:
        // "1250,50" gives 1250.5.
        QTest::newRow("coma decimal entre comillas") << QByteArray("panel-50,\"1250,50\",Prov") << "Prov" << 1250.5
                                                     << "Se actualizó 1 precio.";
        // Rejected lines are numbered from 1. A bad line does not stop the import, so the fourth
        // still sets the price to 7.
        QTest::newRow("negativos y no finitos se rechazan por su línea")
            << QByteArray("panel-50,-5\npanel-50,inf\npanel-50,nan\npanel-50,7\n") << "" << 7.0
            << "Se actualizó 1 precio. No se importaron 3 líneas: 1, 2, 3.";
        // Vertical tab, form feed, U+0085, U+2028 and U+2029 each end a line, which makes six
        // lines. Two are for panel-50, and the later one leaves 8.
        QTest::newRow("los demás saltos de línea")
            << QByteArray("a,1\x0bpanel-50,5\x0c" "b,1\xc2\x85" "c,1\xe2\x80\xa8" "d,1\xe2\x80\xa9panel-50,8,Prov")
            << "Prov" << 8.0 << "Se actualizaron 2 precios. No casaron 4 claves: a, b, c, d.";
        // U+00A0 and U+3000 are trimmed at the edges of a field, while the space inside "Prov A"
        // stays. A fourth field is ignored.
        QTest::newRow("blancos fuera de ASCII en los bordes")
            << QByteArray("\xc2\xa0panel-50\xe3\x80\x80,\t9 \xc2\xa0,\xc2\xa0Prov A\t,cuarto campo") << "Prov A" << 9.0
            << "Se actualizó 1 precio.";
        // Both valid lines count as updates, though only the last remains. Its missing supplier
        // replaces "Primero" instead of inheriting it.
        QTest::newRow("gana la última; un solo campo se rechaza")
            << QByteArray("panel-50,5,Primero\npanel-50\npanel-50,6\n") << "" << 6.0
            << "Se actualizaron 2 precios. No se importó la línea 2.";
        // Keys are matched with their capitals, so PANEL-50 is unknown. The notice counts all six
        // unknown keys but names only the first four.
        QTest::newRow("seis desconocidas: cuatro nombradas")
            << QByteArray("a,1\nb,1\nc,1\nd,1\ne,1\nPANEL-50,1\npanel-50,3") << "" << 3.0
            << "Se actualizó 1 precio. No casaron 6 claves: a, b, c, d.";
        // A key of 15 million characters is quoted short.
        QTest::newRow("clave de 15 MB") << QByteArray(15'000'000, 'k') + ",1\npanel-50,3" << "" << 3.0
                                        << "Se actualizó 1 precio. No casó 1 clave: " + QString(39, u'k') + u'\u2026' + u'.';
    }

    void laListaDePreciosSeLeeEnUtf8OWindows1252()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, proveedor);
        QFETCH(double, precio);
        QFETCH(QString, aviso);
        // The rows rest on this key being in the catalogue; without it every line would count as
        // unknown.
        QVERIFY(Catalogo::material(QStringLiteral("panel-50")));
        // An earlier entry with supplier and unit is replaced whole.
        QVERIFY(ajustes().cambiar([](Ajustes::Datos& d) {
            d.preciosPropios[QStringLiteral("panel-50")] = {1, QStringLiteral("ene 2020"), QStringLiteral("Viejo"),
                                                           Material::UnidadDePrecio::m2};
        }));
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("lista.csv"));
        escribir(ruta, contenido);

        AjustesFacade f(ajustes());
        importarYAceptar(f, ruta);
        QCOMPARE(f.aviso().value_or(QString()), aviso);
        const auto& entrada = ajustes().d().preciosPropios.at(QStringLiteral("panel-50"));
        QCOMPARE(entrada.precio, precio);
        QCOMPARE(entrada.proveedor.value_or(QString()), proveedor);
        // The earlier entry was priced per m2. No unit here shows that the import replaced the
        // entry instead of merging into it.
        QVERIFY(!entrada.unidad);
        QCOMPARE(entrada.fecha, AjustesFacade::fechaDeImportacion(QDate::currentDate()));
        // The record on disk holds the imported price too.
        QCOMPARE(Ajustes::cargar(QStringLiteral("ajustes.v2"))->d().preciosPropios, ajustes().d().preciosPropios);
    }

    // A price list is chosen by the person from anywhere: read away from the window's
    // thread, and only when it is a regular file of a size a list has. Anything else is
    // refused by name, with why, in good time, and nothing is stored; the window's thread
    // goes on meanwhile.
    void unaListaIlegibleLoDiceSinEscribirNada_data()
    {
        QTest::addColumn<QString>("cual");
        QTest::addColumn<QString>("motivo"); // empty: imported
        // %1 becomes the file's path in the test. The system's reason follows the colon, so the
        // notice is compared only up to there.
        QTest::newRow("no existe") << "falta" << "No se pudo leer «%1»: ";
        QTest::newRow("tubería con nombre") << "tuberia" << "«%1» no es un archivo común";
        // The link is judged by what it leads to, a device that never runs out of data, so reading
        // until its end would not finish.
        QTest::newRow("enlace a /dev/zero") << "cero" << "«%1» no es un archivo común";
        QTest::newRow("una carpeta") << "carpeta" << "«%1» no es un archivo común";
        QTest::newRow("más grande que el tope") << "grande" << "«%1» pesa ";
        QTest::newRow("una lista buena") << "buena" << QString();
    }
    void unaListaIlegibleLoDiceSinEscribirNada()
    {
        QFETCH(QString, cual);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("lista.csv"));
        if (cual == QLatin1String("tuberia")) {
            QVERIFY(::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0);
        } else if (cual == QLatin1String("cero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ruta));
        } else if (cual == QLatin1String("carpeta")) {
            QVERIFY(QDir().mkpath(ruta));
        } else if (cual == QLatin1String("grande")) {
            QFile f(ruta);
            // One byte over the limit is the smallest size that must be refused.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(AjustesFacade::bytesMaximosDeUnaLista + 1));
        } else if (cual == QLatin1String("buena")) {
            escribir(ruta, "panel-50,321,Lista buena\n");
        }
        AjustesFacade f(ajustes());
        // A copy, not a reference, so that it keeps the settings as they were before the import.
        const auto antes = ajustes().d();
        QSignalSpy importados(&f, &AjustesFacade::preciosImportados);
        f.importarPreciosDe(ruta);
        // The window's thread is free while the file is read: the import answers later.
        QCOMPARE(importados.count(), 0);
        // The good list ends with a proposal and the refused ones with the signal, so either of
        // them ends the wait.
        QVERIFY2(QTest::qWaitFor([&] { return f.importacion() || importados.count() > 0; }, 10000),
                 "the import never answered");
        if (motivo.isEmpty()) {
            // A list that was read but not yet accepted has changed nothing in the settings.
            QVERIFY(ajustes().d() == antes);
            f.aceptarImportacion();
            QCOMPARE(ajustes().d().preciosPropios.at(QStringLiteral("panel-50")).precio, 321.0);
            QCOMPARE(f.tonoDelAviso(), Aviso::Tono::bien);
            return;
        }
        // The path is part of the expected text, so the notice has to say which file was refused.
        QVERIFY2(f.aviso().value_or(QString()).startsWith(motivo.arg(ruta)), qPrintable(f.aviso().value_or(QString())));
        QCOMPARE(f.tonoDelAviso(), Aviso::Tono::mal);
        QCOMPARE(ajustes().d(), antes);
    }

    // The reason is in the interface's language.
    void unaListaIlegibleSeDiceEnElIdiomaElegido()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("lista.csv"));
        QVERIFY(::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0);
        Idioma::ponerTabla(Idioma::tablaEnviada(QStringLiteral("en")));
        // shared_ptr runs its deleter even for a null pointer, so this empties the table of texts
        // on every way out of the test, a failed check included.
        const std::shared_ptr<void> alFinal(nullptr, [](void*) { Idioma::ponerTabla({}); });
        AjustesFacade f(ajustes());
        QSignalSpy importados(&f, &AjustesFacade::preciosImportados);
        f.importarPreciosDe(ruta);
        QVERIFY(importados.wait(10000));
        // The path goes into the translated sentence unchanged.
        QVERIFY2(f.aviso().value_or(QString()).contains(ruta), qPrintable(f.aviso().value_or(QString())));
        QVERIFY2(f.aviso().value_or(QString()).contains(QStringLiteral("is not a regular file")),
                 qPrintable(f.aviso().value_or(QString())));
    }

    // Every part of the import's notice is looked up before its counts and keys go in, so
    // each reads in the interface's language, the unmatched keys as they were written; each
    // count agrees in number with what it counts.
    void elAvisoDeLaListaSeDiceEnElIdiomaElegido_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("aviso");
        // Nine lines: the first five are rejected, among them 1e3, since a price in exponent form
        // is not accepted. Two keys are unknown and two prices are valid. The notice counts five
        // rejected lines but lists only the first four.
        const QByteArray dosDeCada = "panel-50,-5\npanel-50,-6\npanel-50,inf\npanel-50,nan\npanel-50,1e3\nno-existe,1\n"
                                     "otra,2\npanel-50,7\npanel-50,8\n";
        // One line of each kind, so that every part of the notice has to use its singular form.
        const QByteArray unoDeCada = "panel-50,-5\nno-existe,1\npanel-50,7\n";
        QTest::newRow("es") << "es" << dosDeCada
                            << "Se actualizaron 2 precios. No casaron 2 claves: no-existe, otra. No se importaron 5 "
                               "líneas: 1, 2, 3, 4.";
        QTest::newRow("en") << "en" << dosDeCada
                            << "2 prices were updated. 2 keys did not match: no-existe, otra. 5 lines were not "
                               "imported: 1, 2, 3, 4.";
        QTest::newRow("de") << "de" << dosDeCada
                            << "2 Preise wurden aktualisiert. 2 Schlüssel passten nicht: no-existe, otra. 5 Zeilen "
                               "wurden nicht importiert: 1, 2, 3, 4.";
        QTest::newRow("es uno") << "es" << unoDeCada
                                << "Se actualizó 1 precio. No casó 1 clave: no-existe. No se importó la línea 1.";
        QTest::newRow("en uno") << "en" << unoDeCada
                                << "1 price was updated. 1 key did not match: no-existe. Line 1 was not imported.";
        QTest::newRow("de uno") << "de" << unoDeCada
                                << "1 Preis wurde aktualisiert. 1 Schlüssel passte nicht: no-existe. Zeile 1 wurde nicht "
                                   "importiert.";
        QTest::newRow("pt-BR uno") << "pt-BR" << unoDeCada
                                   << "1 preço foi atualizado. Não bateu 1 código: no-existe. A linha 1 não foi importada.";
        QTest::newRow("pt-BR") << "pt-BR" << dosDeCada
                               << "2 preços foram atualizados. Não bateram 2 códigos: no-existe, otra. 5 linhas não "
                                  "foram importadas: 1, 2, 3, 4.";
    }
    void elAvisoDeLaListaSeDiceEnElIdiomaElegido()
    {
        QFETCH(QString, idioma);
        QFETCH(QByteArray, contenido);
        QFETCH(QString, aviso);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("lista.csv"));
        escribir(ruta, contenido);
        // Set before the import starts, so that the notice is made with this language's texts.
        Idioma::ponerIdioma(idioma);
        const std::shared_ptr<void> alFinal(nullptr, [](void*) { Idioma::ponerTabla({}); });
        AjustesFacade f(ajustes());
        importarYAceptar(f, ruta);
        QCOMPARE(f.aviso().value_or(QString()), aviso);
    }

    void elAudioCrudoSePodaPorSuEdad_data()
    {
        QTest::addColumn<int>("dias");
        // Age is simulated by moving the moment of pruning forward; the file's own date is left
        // alone.
        QTest::addColumn<qint64>("segundosDespues"); // when the pruning runs, after the file was made
        QTest::addColumn<bool>("queda");
        QTest::newRow("30 días y un segundo") << 30 << qint64(30 * 86400 + 1) << false;
        // 29 days and 23 hours are 2,588,400 seconds, an hour short of the 2,592,000 in 30 days,
        // so the file stays.
        QTest::newRow("29 días y 23 horas") << 30 << qint64(29 * 86400 + 23 * 3600) << true;
        // Zero days means keep forever, not delete at once: even after 1000 days the take is still
        // there.
        QTest::newRow("sin límite") << 0 << qint64(1000 * 86400) << true;
    }

    void elAudioCrudoSePodaPorSuEdad()
    {
        QFETCH(int, dias);
        QFETCH(qint64, segundosDespues);
        QFETCH(bool, queda);
        QTemporaryDir dir;
        const QString paquete = dir.filePath(QStringLiteral("Sala.qlv"));
        // Taken just before the files are written, so their date can be a moment later; the extra
        // second in the first row leaves room for that gap.
        const QDateTime hecho = QDateTime::currentDateTimeUtc();
        escribir(paquete + QStringLiteral("/audio/toma.wav"), "RIFF");
        escribir(paquete + QStringLiteral("/proyecto.json"), "{}");
        AjustesFacade::podarAudio(paquete, dias, hecho.addSecs(segundosDespues));
        QCOMPARE(QFile::exists(paquete + QStringLiteral("/audio/toma.wav")), queda);
        // The document is as old as the take, so its survival shows that age alone does not remove
        // a package's files.
        QVERIFY(QFile::exists(paquete + QStringLiteral("/proyecto.json")));
    }
};

// Creates a QCoreApplication, which is enough for the event loop and signals these tests wait on
// and needs no display.
QTEST_GUILESS_MAIN(PruebaAjustesFacade)
#include "tst_ajustes_facade.moc"
