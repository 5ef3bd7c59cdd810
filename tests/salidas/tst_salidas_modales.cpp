// The switch, the export dialog and the verification act used as a person uses them:
// options read from the settings, the PDF written with its copy in the package while a
// bar shows the pages drawn, the options of that export fixed at the confirmation, and
// the act's figures, file name and chart geometry.

#include "Fixtura.h"

#include "Dominio/Comun/Bandas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Salidas/GraficaVerificacion.h"
#include "Pantallas/Salidas/ModalExportar.h"
#include "Pantallas/Salidas/ModalVerificacion.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "tests/Pulsar.h"

#include <QPainter>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(std::vector<double>)

namespace {

struct LeidoDelPdf {
    int paginas = 0;
    QSizeF tamano;
};

LeidoDelPdf leerPdf(const QString& ruta)
{
    QPdfDocument documento;
    documento.load(ruta);
    LeidoDelPdf l;
    l.paginas = documento.pageCount();
    if (l.paginas > 0)
        l.tamano = documento.pagePointSize(0);
    return l;
}

double nan()
{
    return std::numeric_limits<double>::quiet_NaN();
}

} // namespace

class PruebaModales : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Fixtura::preparar(carpeta);
    }

    void cleanup()
    {
        ModalExportar::ponerPedirRuta({});
        ModalVerificacion::ponerPedirRuta({});
    }

    // A click asks for the opposite once; the caller's value moves the knob.
    void interruptor()
    {
        Interruptor s(false);
        s.show();
        QSignalSpy pedido(&s, &Interruptor::encendidoCambiado);
        PULSAR(&s);
        QCOMPARE(pedido.count(), 1);
        QCOMPARE(pedido.front().front().toBool(), true);
        QVERIFY(!s.encendido());
        s.setEncendido(true);
        QVERIFY(s.encendido());
        QCOMPARE(s.rectDelPulgar().right(), 36.0);
        s.setEncendido(false);
        QCOMPARE(s.rectDelPulgar().left(), 4.0);
    }

    // Each opening starts from the settings; choices never go back into them.
    void opcionesDesdeLosAjustes()
    {
        Ajustes& a = Ajustes::compartidos();
        a.asignar(&Ajustes::Datos::informeParaQuien, QStringLiteral("Técnico"));
        a.asignar(&Ajustes::Datos::papel, QStringLiteral("A4"));
        a.asignar(&Ajustes::Datos::conFirma, false);
        QStringList secciones = a.d().seccionesDelInforme;
        secciones.removeAll(QStringLiteral("Anexo ISO"));
        a.asignar(&Ajustes::Datos::seccionesDelInforme, secciones + QStringList{QStringLiteral("Anexo ISO")});

        EstudioFacade e;
        e.abrir(Fixtura::conPropuesta(), std::nullopt);
        e.ponerMostrandoExportar(true);
        ModalExportar m(e);
        QCOMPARE(m.paraQuien()->valor().toString(), QStringLiteral("Técnico"));
        QCOMPARE(m.papel()->valor().toString(), QStringLiteral("A4"));
        QVERIFY(!m.firma()->encendido());
        QVERIFY(m.anexo()->encendido());

        const qsizetype paginas = e.paginasDelInforme().size();
        m.show();
        PULSAR(m.anexo());
        QVERIFY(!e.opcionesDelInforme().anexo);
        QVERIFY(!m.anexo()->encendido());
        QCOMPARE(e.paginasDelInforme().size(), paginas - 1);
        QVERIFY(!m.paginasMostradas().contains(QStringLiteral("Anexo ISO")));
        QCOMPARE(m.nota(), QStringLiteral("%1 páginas").arg(paginas - 1));

        e.ponerMostrandoExportar(false);
        e.ponerMostrandoExportar(true);
        QVERIFY(e.opcionesDelInforme().anexo);
        QVERIFY(m.anexo()->encendido());
        a.asignar(&Ajustes::Datos::informeParaQuien, QStringLiteral("Cliente"));
        a.asignar(&Ajustes::Datos::papel, QStringLiteral("Carta"));
        a.asignar(&Ajustes::Datos::conFirma, true);
        a.asignar(&Ajustes::Datos::seccionesDelInforme, secciones);
    }

    void subtitulo()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conPropuesta(QStringLiteral("Sala")), std::nullopt);
        QCOMPARE(ModalExportar::subtitulo(e), QStringLiteral("Sala · cotización v2 y todo lo que la sostiene."));
        EstudioFacade f;
        f.abrir(Fixtura::proyecto(QStringLiteral("Muro"), Trabajo::aislamientoAereo), std::nullopt);
        QCOMPARE(ModalExportar::subtitulo(f), QStringLiteral("Muro · aislamiento aéreo y cómo se midió."));
    }

    // "Guardar el PDF" asks where, writes "<name> · <folio>.pdf" and its copy in the
    // package's "salidas", shows the pages drawn meanwhile, and takes the options as they
    // stood when the user confirmed, though the dialog closes and the settings differ.
    void exportar()
    {
        Ajustes::compartidos().asignar(&Ajustes::Datos::papel, QStringLiteral("Carta"));
        const Proyecto p = Fixtura::conPropuesta(QStringLiteral("Estudio Norte"));
        const QString paquete = carpeta.filePath(QStringLiteral("norte.qlv"));
        Archivo::guardar(p, paquete, Archivo::Paquete::nuevo);
        EstudioFacade e;
        e.abrir(p, paquete);
        Informe::conectar(e);
        QString abierto;
        e.ponerAlAbrirInforme([&](const QString& r) { abierto = r; });
        e.ponerMostrandoExportar(true);
        ModalExportar m(e);
        m.show();
        PULSAR_EN(m.papel(), m.papel()->rectDeTecla(1).center().toPoint());
        QCOMPARE(e.opcionesDelInforme().papel, QStringLiteral("A4"));
        EstudioFacade::OpcionesDelInforme o = e.opcionesDelInforme();
        o.anexo = true;
        e.ponerOpcionesDelInforme(o);
        const int paginas = int(e.paginasDelInforme().size());

        const QString nombre = e.nombreDelInforme();
        QCOMPARE(nombre, QStringLiteral("Estudio Norte · %1.pdf").arg(e.cotizacion()->folio));
        QString propuesto;
        const QString ruta = carpeta.filePath(nombre);
        ModalExportar::ponerPedirRuta([&](QWidget*, const QString& n) {
            propuesto = n;
            return ruta;
        });
        QList<std::pair<int, int>> avances;
        connect(&e, &EstudioFacade::avanceDelPDFCambio, this, [&] { avances << e.avanceDelPDF(); });

        QTest::keyClick(&m, Qt::Key_Return);
        QCOMPARE(propuesto, nombre);
        QVERIFY(e.generandoPDF());
        QCOMPARE(m.guardar()->titulo(), QStringLiteral("Generando…"));
        QVERIFY(!m.guardar()->isEnabled());
        QVERIFY(!m.barra()->isHidden());
        // Closing the dialog mid-way leaves this export with the options confirmed.
        e.ponerMostrandoExportar(false);
        QTRY_VERIFY_WITH_TIMEOUT(!e.generandoPDF(), 60000);
        QVERIFY2(!e.ultimoError(), qPrintable(e.ultimoError().value_or(QString())));

        const LeidoDelPdf leido = leerPdf(ruta);
        QCOMPARE(leido.paginas, paginas);
        QCOMPARE(leido.tamano.toSize(), QSize(595, 842));
        QFile copia(QDir(paquete).filePath(QStringLiteral("salidas/") + nombre));
        QVERIFY(copia.exists());
        QCOMPARE(abierto, ruta);
        QVERIFY(avances.contains(std::pair(paginas, paginas)));
        QCOMPARE(e.avanceDelPDF(), std::pair(0, 0));
        QCOMPARE(m.guardar()->titulo(), QStringLiteral("Guardar el PDF"));
    }

    // A cancelled save panel changes nothing.
    void cancelar()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conPropuesta(), std::nullopt);
        e.ponerMostrandoExportar(true);
        ModalExportar m(e);
        m.show();
        ModalExportar::ponerPedirRuta([](QWidget*, const QString&) { return QString(); });
        PULSAR(m.guardar());
        QVERIFY(!e.generandoPDF());
        QVERIFY(e.mostrandoExportar());
    }

    void nombreDelActa()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conPropuesta(QStringLiteral("Sala Azul")), std::nullopt);
        QCOMPARE(e.nombreDelActa(), QStringLiteral("Sala Azul · acta de verificación.pdf"));
        QString propuesto;
        const QString ruta = carpeta.filePath(e.nombreDelActa());
        ModalVerificacion::ponerPedirRuta([&](QWidget*, const QString& n) {
            propuesto = n;
            return ruta;
        });
        e.ponerRenderizadorDelActa([](const Proyecto& p) { return QByteArray("%PDF-1.4 ") + p.nombre.toUtf8(); });
        e.ponerAlAbrirInforme([](const QString&) {});
        ModalVerificacion m(e);
        m.show();
        PULSAR(m.exportarActa());
        QCOMPARE(propuesto, QStringLiteral("Sala Azul · acta de verificación.pdf"));
        QVERIFY(QFile::exists(ruta));
    }

    // Without a measurement after installation: nothing within, the all-bands sentence
    // does not apply, and the job cannot be closed.
    void actaSinMedicion()
    {
        Ajustes::compartidos().asignar(&Ajustes::Datos::noPrometerBajoSchroeder, false);
        EstudioFacade e;
        e.abrir(Fixtura::conPropuesta(), std::nullopt);
        ModalVerificacion m(e);
        const ModalVerificacion::Cuentas c = ModalVerificacion::cuentas(e);
        QVERIFY(!c.hayVerificacion);
        QCOMPARE(int(c.contadas.size()), 8);
        QCOMPARE(m.textoDeBandas(), QStringLiteral("0 de 8"));
        QVERIFY(m.frase().contains(QStringLiteral("en 0 de 8 bandas")));
        QVERIFY(m.frase().contains(QStringLiteral("Debajo de 0 Hz")));
        QVERIFY(!c.aviso);
        QVERIFY(ModalVerificacion::derecha(e).endsWith(QStringLiteral("medido —")));
        Ajustes::compartidos().asignar(&Ajustes::Datos::noPrometerBajoSchroeder, true);
    }

    void tope_data()
    {
        QTest::addColumn<std::vector<double>>("despues");
        QTest::addColumn<double>("tope");
        QTest::addColumn<int>("lineas");
        QTest::newRow("vacía") << std::vector<double>{} << 1.1 << 2;
        QTest::newRow("hasta 0.95") << std::vector<double>{0.5, 0.95, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4} << 1.045 << 2;
        QTest::newRow("hasta 2") << std::vector<double>{2, 1, 1, 1, 1, 1, 1, nan()} << 2.2 << 4;
    }

    void tope()
    {
        QFETCH(std::vector<double>, despues);
        QFETCH(double, tope);
        QFETCH(int, lineas);
        GraficaVerificacion g;
        g.despues = despues;
        QVERIFY(std::abs(g.tope() - tope) < 1e-9);
        QCOMPARE(int(g.rejilla().size()), lineas);
    }

    // A missing band breaks the line; the shading ends halfway past the last band below
    // the limit; the pointer reads the nearest band up to 10 pt outside the plot.
    void geometria()
    {
        GraficaVerificacion g;
        g.despues = {0.5, nan(), 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
        g.schroeder = 180;
        const QRectF m = GraficaVerificacion::marco({736, 170});
        const auto tramos = g.tramos(g.despues, m);
        QCOMPARE(int(tramos.size()), 2);
        QCOMPARE(int(tramos[0].size()), 1);
        QCOMPARE(int(tramos[1].size()), 6);
        QCOMPARE(g.tramos({0.5, 0.5}, m).size(), size_t(0));
        QCOMPARE(*g.finDeLaSombra(m), m.left() + 1.5 / 7 * m.width());
        g.schroeder = 63;
        QVERIFY(!g.finDeLaSombra(m));
        QCOMPARE(GraficaVerificacion::bandaEn(m.left() + 0.5 / 7 * m.width(), m), std::optional<int>(1));
        QCOMPARE(GraficaVerificacion::bandaEn(m.left() - 10, m), std::optional<int>(0));
        QCOMPARE(GraficaVerificacion::bandaEn(m.right() + 10, m), std::optional<int>(7));
        QCOMPARE(GraficaVerificacion::bandaEn(m.left() - 11, m), std::optional<int>());
        g.schroeder = 180;
        const auto lectura = g.leer({m.left(), 50}, {736, 170});
        QVERIFY(lectura);
        QVERIFY(lectura->texto.contains(QStringLiteral(" · bajo Schroeder")));
    }

    // Everything the chart draws, its units included, lies on its own canvas: painted with
    // room around it, nothing shows outside the canvas.
    void nadaSeDibujaFueraDelLienzo()
    {
        GraficaVerificacion g;
        g.antes = {0.9, 0.8, 0.7, 0.7, 0.6, 0.6, 0.5, 0.5};
        g.despues = {0.5, 0.5, 0.45, 0.4, 0.4, 0.4, 0.35, 0.35};
        g.schroeder = 180;
        const QSize lienzo(360, 170);
        const int margen = 40;
        QImage imagen(lienzo + QSize(2 * margen, 2 * margen), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter p(&imagen);
            p.translate(margen, margen);
            g.pintar(p, QSizeF(lienzo));
        }
        const QRect dentro(QPoint(margen, margen), lienzo);
        int fuera = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                if (!dentro.contains(x, y) && qAlpha(imagen.pixel(x, y)) != 0)
                    ++fuera;
        QCOMPARE(fuera, 0);
    }
};

QTEST_MAIN(PruebaModales)
#include "tst_salidas_modales.moc"
