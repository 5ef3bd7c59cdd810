// The report export of the study model with the real report pages: the file read back
// as a reader would, its name, its copy in the package, the delivery record and the
// moment the quotation's folio is spent.

#include "LecturaDePdf.h"
#include "Muestras.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"
#include "Pantallas/Informe/DelEstudio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

namespace {

// The table rows carry this name and not a project, so muestra builds the sample while the row
// runs.
enum class Muestra { casaReforma, casaReformaMedida, impacto };

Proyecto muestra(Muestra cual)
{
    switch (cual) {
    case Muestra::casaReforma: return Muestras::casaReforma();
    case Muestra::casaReformaMedida: return Muestras::casaReformaMedida();
    case Muestra::impacto: return Muestras::impacto();
    }
    return {};
}

// A file that cannot be opened reads as an empty array. The export test compares the package copy
// with bytes already accepted as a valid PDF, so a missing copy cannot pass for an equal one.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 contador()
{
    return Ajustes::compartidos().d().siguienteFolio;
}

// Rebuilds the expected folio from the prefix that initTestCase sets, the current year and the
// number padded to three digits: 7 ends in -007, while 1000 would print its four digits.
QString folioConNumero(qint64 numero)
{
    return QStringLiteral("COT-%1-%2").arg(QDate::currentDate().year()).arg(numero, 3, 10, QLatin1Char('0'));
}

} // namespace

// Lets the enum travel as a column of the _data tables. The macro specialises a Qt template and so
// must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Muestra)

class PruebaExportar : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;
    // Raised before use, so the packages are p1.qlv, p2.qlv and so on, and tests sharing the
    // temporary folder do not write over one another's.
    int paquetes = 0;

    QString paquete(const Proyecto& p)
    {
        const QString ruta = carpeta.filePath(QStringLiteral("p%1.qlv").arg(++paquetes));
        Archivo::guardar(p, ruta, Archivo::Paquete::nuevo);
        return ruta;
    }

private Q_SLOTS:
    // Qt Test runs this before the tests. QSettings::setPath reaches just the objects created
    // after it, so both formats are redirected before the settings are cleared and before the
    // shared Ajustes is first asked for here.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        QSettings().clear();
        Ajustes::compartidos().asignar(&Ajustes::Datos::prefijoDeFolio, QStringLiteral("COT"));
    }

    // The rows cover an unquoted report, a quoted one with the ISO annex, and one recorded as
    // delivered. Sizes are in points.
    void exportaConLasPaginasReales_data()
    {
        QTest::addColumn<Muestra>("cual");
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("anexo");
        QTest::addColumn<bool>("cotizada");
        QTest::addColumn<bool>("entregada");
        QTest::addColumn<QString>("tamano");
        QTest::newRow("casa sin propuesta") << Muestra::casaReforma << "Carta" << false << false << false << "612 x 792";
        QTest::newRow("casa medida con anexo") << Muestra::casaReformaMedida << "A4" << true << true << false << "595 x 842";
        QTest::newRow("impacto") << Muestra::impacto << "A4" << false << false << true << "595 x 842";
    }

    void exportaConLasPaginasReales()
    {
        QFETCH(Muestra, cual);
        QFETCH(QString, papel);
        QFETCH(bool, anexo);
        QFETCH(bool, cotizada);
        QFETCH(bool, entregada);
        QFETCH(QString, tamano);
        // The shared settings outlive a row and a quoted export leaves the counter at 8, so it is
        // put back to 7 at the start.
        Ajustes::compartidos().asignar(&Ajustes::Datos::siguienteFolio, qint64(7));

        const Proyecto p = muestra(cual);
        const QString carpetaDelPaquete = paquete(p);
        EstudioFacade e;
        e.abrir(p, carpetaDelPaquete);
        Informe::conectar(e);
        QString abierto;
        e.ponerAlAbrirInforme([&](const QString& r) { abierto = r; });
        e.ponerMostrandoExportar(true);
        EstudioFacade::OpcionesDelInforme opciones = e.opcionesDelInforme();
        opciones.papel = papel;
        opciones.anexo = anexo;
        e.ponerOpcionesDelInforme(opciones);

        // The facade already offers the quotation before the export, and its folio goes into the
        // file name; an unquoted report has the word informe in that place.
        QCOMPARE(e.cotizacion().has_value(), cotizada);
        const QString folio = folioConNumero(7);
        const QString nombre = p.nombre + QStringLiteral(" · ") + (cotizada ? folio : QStringLiteral("informe")) + QStringLiteral(".pdf");
        QCOMPARE(e.nombreDelInforme(), nombre);
        const QStringList paginas = e.paginasDelInforme();
        QCOMPARE(paginas.contains(QStringLiteral("Anexo ISO")), anexo);

        const QString ruta = carpeta.filePath(nombre);
        e.guardarInforme(ruta);
        // The export finishes in the background. QTRY keeps the event loop running while it waits,
        // up to 30 s, so the completion can be delivered.
        QTRY_VERIFY_WITH_TIMEOUT(!e.generandoPDF(), 30000);
        QVERIFY2(!e.ultimoError(), qPrintable(e.ultimoError().value_or(QString())));

        const QByteArray datos = leer(ruta);
        const LecturaDePdf::Resultado r = LecturaDePdf::leer(datos);
        QVERIFY2(r.valido, qPrintable(r.quejas));
        QCOMPARE(r.paginas, int(paginas.size()));
        QCOMPARE(r.tamano, tamano);
        QVERIFY(Muestras::plano(r.texto).contains(p.nombre));
        if (cotizada)
            QVERIFY(r.texto.contains(folio));

        QCOMPARE(leer(QDir(carpetaDelPaquete).filePath(QStringLiteral("salidas/") + nombre)), datos);
        QCOMPARE(abierto, ruta);
        QVERIFY(!e.mostrandoExportar());

        QCOMPARE(contador(), cotizada ? 8 : 7);
        QCOMPARE(e.proyecto()->cotizacion.has_value(), cotizada);
        if (cotizada)
            QCOMPARE(e.proyecto()->cotizacion->folio, folio);
        // What the report quoted is kept as promised with it, for the room as it was.
        QCOMPARE(e.proyecto()->promesa.has_value(), cotizada);
        if (cotizada) {
            QCOMPARE(e.proyecto()->promesa->version, e.proyecto()->cotizacion->version);
            QVERIFY(e.promesa().cotizada);
        }

        QCOMPARE(e.proyecto()->informeEntregado.has_value(), entregada);
        // The emptiness test comes first because back() on an empty history is undefined. Just the
        // last entry is looked at, as the delivery is expected to be the newest.
        const bool anotada = !e.proyecto()->historial.empty()
                             && e.proyecto()->historial.back().titulo == QStringLiteral("Informe entregado");
        QCOMPARE(anotada, entregada);
        if (entregada) {
            QCOMPARE(e.proyecto()->historial.back().detalle, nombre);
            QVERIFY(e.activo()->sucio);
        }
    }

    // The quotation printed is stored, and its folio spent, only once the file is written.
    void elFolioSeGastaAlEscribir_data()
    {
        QTest::addColumn<bool>("escribible");
        QTest::newRow("escrito") << true;
        QTest::newRow("sin dónde escribir") << false;
    }

    // Wraps the real renderer in a probe that notes the state at drawing time, then compares it
    // with the state after the write. Both rows must get as far as drawing; they part at the file.
    void elFolioSeGastaAlEscribir()
    {
        QFETCH(bool, escribible);
        Ajustes::compartidos().asignar(&Ajustes::Datos::siguienteFolio, qint64(21));
        const Proyecto p = Muestras::casaReformaMedida();
        const QString carpetaDelPaquete = paquete(p);
        EstudioFacade e;
        e.abrir(p, carpetaDelPaquete);
        const EstudioFacade::Renderizador real = Informe::renderizadorDe(e);
        // All three start from values the checks below reject, so a probe that was not called
        // fails the test.
        std::optional<qint64> contadorAlDibujar;
        bool guardadaAlDibujar = true;
        QString folioDibujado;
        // The project handed to the renderer already carries the quotation with its folio, while
        // the one in the facade has none yet. The locals are captured by reference and so must
        // outlive the wait below.
        e.ponerRenderizador([&](const Proyecto& q) {
            contadorAlDibujar = contador();
            guardadaAlDibujar = e.proyecto()->cotizacion.has_value();
            folioDibujado = q.cotizacion ? q.cotizacion->folio : QString();
            return real(q);
        });
        e.ponerMostrandoExportar(true);

        // The second path lies in a folder that is not created, which makes the write fail after
        // the drawing has succeeded.
        const QString ruta = escribible ? carpeta.filePath(QStringLiteral("folio.pdf"))
                                        : carpeta.filePath(QStringLiteral("no/hay/carpeta/folio.pdf"));
        e.guardarInforme(ruta);
        QVERIFY(e.generandoPDF());
        QCOMPARE(contador(), 21);
        QTRY_VERIFY_WITH_TIMEOUT(!e.generandoPDF(), 30000);

        QCOMPARE(contadorAlDibujar, std::optional<qint64>(21));
        QVERIFY(!guardadaAlDibujar);
        QCOMPARE(folioDibujado, folioConNumero(21));
        QCOMPARE(QFile::exists(ruta), escribible);
        QCOMPARE(contador(), escribible ? 22 : 21);
        QCOMPARE(e.proyecto()->cotizacion.has_value(), escribible);
        QCOMPARE(e.ultimoError().has_value(), !escribible);
        // A failed write leaves number 21 unspent and no quotation stored, keeps the export view
        // showing and puts no copy in the package.
        if (!escribible) {
            QVERIFY(e.ultimoError()->startsWith(QStringLiteral("No se pudo guardar el PDF: ")));
            QVERIFY(e.mostrandoExportar());
            QVERIFY(QDir(QDir(carpetaDelPaquete).filePath(QStringLiteral("salidas"))).isEmpty());
        }
    }

    // A tab switch while the report renders: the pages are still the exported project's.
    void lasPaginasSonDelProyectoExportado()
    {
        // The project opened last is the active one, so impacto is exported and its page count is
        // taken before the switch.
        const Proyecto impacto = Muestras::impacto();
        const Proyecto casa = Muestras::casaReformaMedida();
        EstudioFacade e;
        e.abrir(casa, std::nullopt);
        e.abrir(impacto, std::nullopt);
        Informe::conectar(e);
        e.ponerAlAbrirInforme([](const QString&) {});
        const qsizetype paginas = e.paginasDelInforme().size();
        const QString ruta = carpeta.filePath(QStringLiteral("cambio.pdf"));
        e.guardarInforme(ruta);
        e.ponerActivoID(casa.id);
        // The two projects must differ in page count, or the count read from the PDF could not
        // tell which was drawn.
        QVERIFY(e.paginasDelInforme().size() != paginas);
        QTRY_VERIFY_WITH_TIMEOUT(!e.generandoPDF(), 30000);
        QVERIFY(!e.ultimoError());
        const LecturaDePdf::Resultado r = LecturaDePdf::leer(leer(ruta));
        QCOMPARE(r.paginas, int(paginas));
        QVERIFY(Muestras::plano(r.texto).contains(impacto.nombre));
    }

    // The pages are drawn off the main thread from the catalogue as it stood when the
    // export was asked for: a settings change meanwhile does not reach them.
    void elCatalogoEsElDeCuandoSePidio()
    {
        Material lana;
        lana.id = QStringLiteral("propio-lana");
        lana.nombre = QStringLiteral("Lana de antes");
        lana.alfa = std::vector<double>(8, 0.5);
        Ajustes& ajustes = Ajustes::compartidos();
        QVERIFY(ajustes.cambiar([&](Ajustes::Datos& d) { d.materialesPropios = {lana}; }));
        Proyecto p = Muestras::casaReformaMedida();
        // The face refers to the material by id, and just the name changes later, so the name
        // printed tells which catalogue the drawing read.
        p.recinto().caras.front().material = lana.id;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        Informe::conectar(e);
        e.ponerAlAbrirInforme([](const QString&) {});

        // Every worker held until the change is made, so the drawing surely comes after it.
        QThreadPool* hilos = &Medicion::hilosDeFondo();
        // The semaphore starts at zero, so one blocked task per worker fills the pool: with four
        // workers, four tasks wait until four permits are released.
        QSemaphore suelta;
        for (int i = 0; i < hilos->maxThreadCount(); ++i)
            hilos->start([&suelta] { suelta.acquire(); });
        const QString ruta = carpeta.filePath(QStringLiteral("catalogo.pdf"));
        e.guardarInforme(ruta);
        lana.nombre = QStringLiteral("Lana de después");
        const bool cambiado = ajustes.cambiar([&](Ajustes::Datos& d) { d.materialesPropios = {lana}; });
        suelta.release(hilos->maxThreadCount());
        // Checked after the release because a failing QVERIFY returns at once, and the semaphore
        // would then be destroyed with workers still waiting on it.
        QVERIFY(cambiado);
        QTRY_VERIFY_WITH_TIMEOUT(!e.generandoPDF(), 30000);
        QVERIFY2(!e.ultimoError(), qPrintable(e.ultimoError().value_or(QString())));
        const QString texto = Muestras::plano(LecturaDePdf::leer(leer(ruta)).texto);
        QVERIFY2(texto.contains(QStringLiteral("Lana de antes")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("Lana de después")));
        // The shared settings outlast this test, so the material is taken out again.
        QVERIFY(ajustes.cambiar([](Ajustes::Datos& d) { d.materialesPropios.clear(); }));
    }

    // Without its model the drawing has nothing to draw; the export says so.
    void sinModeloNoHayDibujo()
    {
        // Declared outside the inner scope so that it outlives its facade; called afterwards, it
        // must give empty bytes.
        EstudioFacade::Renderizador huerfano;
        {
            EstudioFacade e;
            huerfano = Informe::renderizadorDe(e);
        }
        QVERIFY(huerfano(Muestras::casaReforma()).isEmpty());
    }
};

QTEST_MAIN(PruebaExportar)
#include "tst_exportar.moc"
