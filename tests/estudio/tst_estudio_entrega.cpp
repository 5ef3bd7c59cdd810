// The report export: page list, suggested name, the written file, its copy in the
// package, the quotation it stores and the delivery record.

#include "Dominio/Comun/Literal.h"
#include "Entorno.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <stdexcept>

namespace {

// The export is checked by comparing bytes, so these few are enough and do not have to form a
// readable PDF.
const QByteArray pdfDePrueba = QByteArrayLiteral("%PDF-1.4 prueba");

// One wall panel, which gives a proposal something to quote. Without pieces the quotation page
// drops out, as the paginas test shows by clearing them.
Pieza panel()
{
    Pieza p;
    p.tipo = Pieza::Tipo::panel;
    p.material = QStringLiteral("panel-100");
    p.cara = QStringLiteral("norte");
    p.posicion = 0.5;
    p.ancho = 1.2;
    p.alto = 0.6;
    p.espesorMM = 100;
    return p;
}

// The project gets a single version holding one panel, the smallest proposal from which the facade
// derives a quotation. Tests that want none clear the pieces or the versions afterwards.
Proyecto conPropuesta(const QString& nombre, Trabajo trabajo = Trabajo::acondicionamiento)
{
    Proyecto p = Entorno::proyecto(nombre, trabajo);
    Version v;
    v.nombre = QStringLiteral("v1 · primera");
    v.piezas = {panel()};
    p.versiones = {v};
    return p;
}

// A file that cannot be opened reads as empty bytes. Since the expected contents are never empty,
// a missing file makes the comparison fail just as wrong contents do.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The counter lives in the shared settings and survives from one test to the next, so its value
// depends on which tests ran before. Compare it with a reading taken earlier in the same test, not
// with a fixed number.
qint64 contador()
{
    return Ajustes::compartidos().d().siguienteFolio;
}

} // namespace

// Each test builds its own EstudioFacade, yet the temporary folder and the shared settings are
// common to the whole run. That is why the packages have different names, the settings a test
// depends on are assigned inside it, and the folio counter is checked as a difference. An export
// is asynchronous: guardarInforme starts it, and the results may be read once generandoPDF turns
// false.
class PruebaEntrega : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    // QVERIFY leaves the function on failure, so the environment is not prepared on a folder that
    // could not be created.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void paginas_data()
    {
        QTest::addColumn<int>("trabajo");  // -1: no project
        QTest::addColumn<QStringList>("secciones");
        QTest::addColumn<int>("dialogo");  // -1 closed, 0 open without annex, 1 open with annex
        QTest::addColumn<bool>("conCotizacion");
        QTest::addColumn<QStringList>("paginas");
        const QStringList secciones{QStringLiteral("Resumen"), QStringLiteral("Portada"), QStringLiteral("Anexo ISO")};
        const int acond = int(Trabajo::acondicionamiento);
        // The settings list Resumen before Portada, yet the cover comes out first: the settings
        // choose the sections, not their order.
        QTest::newRow("ajustes") << acond << secciones << -1 << false
                                 << QStringList{QStringLiteral("Portada"), QStringLiteral("Resumen"), QStringLiteral("Anexo ISO")};
        // With the dialog open its annex option decides, so Anexo ISO drops out although the
        // settings still include it.
        QTest::newRow("diálogo sin anexo") << acond << secciones << 0 << false
                                           << QStringList{QStringLiteral("Portada"), QStringLiteral("Resumen")};
        // Without a project there is no kind of job to adapt to, and the sections from the
        // settings come back unchanged.
        QTest::newRow("sin proyecto") << -1 << QStringList{QStringLiteral("Plano")} << -1 << false << QStringList{QStringLiteral("Plano")};
        // An insulation job has its own pages. Resumen and Anexo ISO, though present in the
        // settings, give way to Resultado, Curva and Anexo Pro.
        QTest::newRow("aislamiento") << int(Trabajo::aislamientoAereo) << secciones << -1 << false
                                     << QStringList{QStringLiteral("Portada"), QStringLiteral("Resultado"), QStringLiteral("Curva"),
                                                    QStringLiteral("Anexo Pro")};
        // This proposal keeps its panel, so the quotation page appears, placed before the annex
        // and not at the end.
        QTest::newRow("aislamiento cotizado") << int(Trabajo::impacto) << secciones << 1 << true
                                              << QStringList{QStringLiteral("Portada"), QStringLiteral("Resultado"), QStringLiteral("Curva"),
                                                             QStringLiteral("Cotización"), QStringLiteral("Anexo Pro")};
    }

    void paginas()
    {
        QFETCH(int, trabajo);
        QFETCH(QStringList, secciones);
        QFETCH(int, dialogo);
        QFETCH(bool, conCotizacion);
        QFETCH(QStringList, paginas);
        // Assigned for each row because the shared settings would otherwise keep the list of the
        // row before.
        Ajustes::compartidos().asignar(&Ajustes::Datos::seccionesDelInforme, secciones);
        EstudioFacade e;
        if (trabajo >= 0) {
            Proyecto p = conPropuesta(QStringLiteral("P"), Trabajo(trabajo));
            // The version stays but has nothing to quote, which is what removes the quotation
            // page.
            if (!conCotizacion)
                p.versiones.front().piezas.clear();
            e.abrir(p, std::nullopt);
        }
        if (dialogo >= 0) {
            e.ponerMostrandoExportar(true);
            // The options are read back and just the annex is changed, so the others keep the
            // values the dialog opened with.
            EstudioFacade::OpcionesDelInforme o = e.opcionesDelInforme();
            o.anexo = dialogo == 1;
            e.ponerOpcionesDelInforme(o);
        }
        QCOMPARE(e.paginasDelInforme(), paginas);
    }

    void exportarEscribeCopiaYCotiza()
    {
        Proyecto p = conPropuesta(QStringLiteral("Sala"));
        // The package has to be on disk before the export, which leaves its second copy in the
        // salidas folder inside it.
        const QString paquete = Entorno::paquete(carpeta, p, QStringLiteral("sala"));
        EstudioFacade e;
        e.abrir(p, paquete);
        std::optional<Proyecto> dibujado;
        // The renderer keeps the project it was given, so the test can see what the PDF was drawn
        // from. It writes to a local by reference, one more reason to wait for the end of the
        // render before leaving the test.
        e.ponerRenderizador([&](const Proyecto& q) { dibujado = q; return pdfDePrueba; });
        QString abierto;
        e.ponerAlAbrirInforme([&](const QString& r) { abierto = r; });
        e.ponerMostrandoExportar(true);

        const QString folio = e.cotizacion()->folio;
        QCOMPARE(e.nombreDelInforme(), QStringLiteral("Sala · %1.pdf").arg(folio));
        // Read after the folio has been previewed through cotizacion(), so the increase checked
        // below belongs to the export alone.
        const qint64 antes = contador();
        const QString ruta = carpeta.filePath(e.nombreDelInforme());
        e.guardarInforme(ruta);
        // The call returns with the render still pending. The flag is already up at this point,
        // and it is what makes the next call be ignored.
        QVERIFY(e.generandoPDF());
        e.guardarInforme(carpeta.filePath(QStringLiteral("otro.pdf")));  // ignored while rendering
        // QTRY_VERIFY keeps the event loop running while it waits, which lets the pending export
        // finish.
        QTRY_VERIFY(!e.generandoPDF());

        QCOMPARE(leer(ruta), pdfDePrueba);
        QVERIFY(!QFile::exists(carpeta.filePath(QStringLiteral("otro.pdf"))));
        QCOMPARE(leer(QDir(paquete).filePath(QStringLiteral("salidas/") + e.nombreDelInforme())), pdfDePrueba);
        // The quotation is already in the project when it reaches the renderer. The folio
        // previewed, the one drawn and the one stored must be the same, or the client's PDF would
        // not match the project.
        QVERIFY(dibujado && dibujado->cotizacion);
        QCOMPARE(dibujado->cotizacion->folio, folio);
        QCOMPARE(e.proyecto()->cotizacion->folio, folio);
        QCOMPARE(contador(), antes + 1);
        QVERIFY(!e.mostrandoExportar());
        QCOMPARE(abierto, ruta);
        QVERIFY(!e.ultimoError());
        QVERIFY(!e.proyecto()->informeEntregado);  // room conditioning records nothing

        // A second export to the same name replaces both files and consumes nothing.
        e.ponerRenderizador([](const Proyecto&) { return QByteArrayLiteral("%PDF-1.4 segunda"); });
        e.guardarInforme(ruta);
        QTRY_VERIFY(!e.generandoPDF());
        QCOMPARE(leer(ruta), QByteArrayLiteral("%PDF-1.4 segunda"));
        QCOMPARE(leer(QDir(paquete).filePath(QStringLiteral("salidas/") + e.nombreDelInforme())), QByteArrayLiteral("%PDF-1.4 segunda"));
        // The first export stored the quotation, so the second reuses its folio. If the counter
        // started at 7, it reads 8 after the first export and still 8 after the second.
        QCOMPARE(contador(), antes + 1);
    }

    void sinCotizacionNiPaquete()
    {
        Proyecto p = conPropuesta(QStringLiteral("Muestra"));
        // With no versions there is nothing to quote: the suggested name says "informe" where the
        // folio would go, and the counter stays put.
        p.versiones.clear();
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerRenderizador([](const Proyecto&) { return pdfDePrueba; });
        QCOMPARE(e.nombreDelInforme(), QStringLiteral("Muestra · informe.pdf"));
        const qint64 antes = contador();
        const QString ruta = carpeta.filePath(QStringLiteral("muestra.pdf"));
        e.guardarInforme(ruta);
        QTRY_VERIFY(!e.generandoPDF());
        QCOMPARE(leer(ruta), pdfDePrueba);
        QVERIFY(!e.proyecto()->cotizacion);
        QCOMPARE(contador(), antes);
        QVERIFY(!e.ultimoError());
        // Having no package is not a failed copy, so no notice is raised, unlike in
        // unaCopiaFallidaSeAvisa.
        QVERIFY(e.avisos().empty());
    }

    // The rows break the export at three points: the renderer throws, it returns no bytes, or it
    // returns good bytes that cannot be written.
    void unFalloNoConsumeElFolio_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("el dibujo lanza") << 0;
        QTest::newRow("el dibujo sale vacío") << 1;
        QTest::newRow("no se puede escribir") << 2;
    }

    // Whatever the point of failure, the export must leave things as they were: no file, no copy,
    // no stored quotation, no delivery record and the same counter. A folio spent here would leave
    // a gap in the numbering.
    void unFalloNoConsumeElFolio()
    {
        QFETCH(int, como);
        Proyecto p = conPropuesta(QStringLiteral("Fallo"), Trabajo::impacto);
        const QString paquete = Entorno::paquete(carpeta, p, QStringLiteral("fallo%1").arg(como));
        EstudioFacade e;
        e.abrir(p, paquete);
        e.ponerRenderizador([como](const Proyecto&) -> QByteArray {
            if (como == 0)
                throw std::runtime_error("sin fuentes");
            return como == 1 ? QByteArray() : pdfDePrueba;
        });
        bool abierto = false;
        e.ponerAlAbrirInforme([&](const QString&) { abierto = true; });
        e.ponerMostrandoExportar(true);
        const qint64 antes = contador();
        // For the third row the parent folder does not exist, so the write fails after a correct
        // render.
        const QString ruta = como == 2 ? carpeta.filePath(QStringLiteral("no/existe/x.pdf")) : carpeta.filePath(QStringLiteral("fallo.pdf"));
        e.guardarInforme(ruta);
        // The flag has to come down after a failure too, or the facade would go on ignoring later
        // exports.
        QTRY_VERIFY(!e.generandoPDF());

        QVERIFY(e.ultimoError());
        QVERIFY(e.ultimoError()->startsWith(QStringLiteral("No se pudo guardar el PDF: ")));
        if (como == 0)
            QVERIFY(e.ultimoError()->endsWith(QStringLiteral("sin fuentes")));
        // The first two rows share this path, so a file left by one would also make the other
        // fail.
        QVERIFY(!QFile::exists(ruta));
        // In the third row the bytes were good, and still nothing reaches the package: there is no
        // copy without the main file.
        QVERIFY(QDir(QDir(paquete).filePath(QStringLiteral("salidas"))).isEmpty());
        QCOMPARE(contador(), antes);
        QVERIFY(!e.proyecto()->cotizacion);
        // The job is impact insulation because room conditioning records no delivery even when the
        // export succeeds, and the check would then prove nothing.
        QVERIFY(!e.proyecto()->informeEntregado);
        // The dialog stays open after an error, whereas a successful export closes it.
        QVERIFY(e.mostrandoExportar());
        QVERIFY(!abierto);
    }

    void unaCopiaFallidaSeAvisa()
    {
        Proyecto p = conPropuesta(QStringLiteral("Copia"));
        const QString paquete = Entorno::paquete(carpeta, p, QStringLiteral("copia"));
        const QString salidas = QDir(paquete).filePath(QStringLiteral("salidas"));
        // The folder must go first, since a file cannot be created under a name that a folder
        // still holds.
        QVERIFY(QDir(salidas).removeRecursively());
        QFile estorbo(salidas);  // a file where the folder should be
        QVERIFY(estorbo.open(QIODevice::WriteOnly));
        estorbo.close();

        EstudioFacade e;
        e.abrir(p, paquete);
        e.ponerRenderizador([](const Proyecto&) { return pdfDePrueba; });
        e.ponerMostrandoExportar(true);
        const QString ruta = carpeta.filePath(QStringLiteral("copia.pdf"));
        e.guardarInforme(ruta);
        QTRY_VERIFY(!e.generandoPDF());

        QCOMPARE(leer(ruta), pdfDePrueba);
        // The file the user asked for was written, so the export counts as done: the dialog closes
        // and the failed copy becomes a cautionary notice, not an error.
        QVERIFY(!e.ultimoError());
        QVERIFY(!e.mostrandoExportar());
        QCOMPARE(e.avisos().size(), size_t(1));
        QCOMPARE(e.avisos().front().tono, Aviso::Tono::cuidado);
        // The path is named as written: escaped where the notice reads its marks.
        QVERIFY(e.avisos().front().cuerpo.contains(Literal::enMarcas(ruta)));
    }

    void laEntregaQuedaEnElProyectoExportado()
    {
        Proyecto aislamiento = conPropuesta(QStringLiteral("Muro"), Trabajo::aislamientoAereo);
        aislamiento.versiones.clear();
        const Proyecto otro = Entorno::proyecto(QStringLiteral("Otro"), Trabajo::impacto);
        EstudioFacade e;
        e.abrir(otro, std::nullopt);
        // The project opened last is the active one, so this is the one guardarInforme exports.
        e.abrir(aislamiento, std::nullopt);
        e.ponerRenderizador([](const Proyecto&) { return pdfDePrueba; });
        e.guardarInforme(carpeta.filePath(QStringLiteral("muro.pdf")));
        // The switch has to fall between the start of the export and the wait. It proves that the
        // result goes to the project that was exported and not to the one active at the end.
        e.ponerActivoID(otro.id);  // the user switches tabs while it renders
        QTRY_VERIFY(!e.generandoPDF());

        // Returns a copy of the tab, so the checks do not depend on the facade's list. The id must
        // belong to an open tab.
        const auto tabDe = [&](const QUuid& id) {
            return *std::find_if(e.abiertos().begin(), e.abiertos().end(),
                                 [&](const EstudioFacade::Abierto& a) { return a.proyecto.id == id; });
        };
        const EstudioFacade::Abierto exportado = tabDe(aislamiento.id);
        QVERIFY(exportado.proyecto.informeEntregado);
        QCOMPARE(exportado.proyecto.historial.back().titulo, QStringLiteral("Informe entregado"));
        // The history keeps the bare file name, without its folder.
        QCOMPARE(exportado.proyecto.historial.back().detalle, QStringLiteral("muro.pdf"));
        // The delivery record changes the project, so its tab is left with changes to save.
        QVERIFY(exportado.sucio);
        const EstudioFacade::Abierto activo = tabDe(otro.id);
        QVERIFY(!activo.proyecto.informeEntregado);
        QVERIFY(activo.proyecto.historial.empty());
    }
};

QTEST_GUILESS_MAIN(PruebaEntrega)
#include "tst_estudio_entrega.moc"
