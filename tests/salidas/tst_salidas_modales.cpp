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
#include "Pantallas/Informe/Contenidos.h"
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

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<std::optional<double>>)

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

// `conPropuesta` measured before at 1.1 s, installed yesterday and measured after with one
// take whose bands are `t20` (valid where present) and `t30`.
Proyecto medidoDespues(const std::vector<std::optional<double>>& t20, const std::vector<std::optional<double>>& t30 = {},
                       const QString& nombre = QStringLiteral("Estudio Norte"))
{
    Proyecto p = Fixtura::conPropuesta(nombre);
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    const auto barrido = [](const QDateTime& fecha, const std::vector<std::optional<double>>& t20,
                            const std::vector<std::optional<double>>& t30) {
        Toma t;
        t.t20 = t20;
        t.t30 = t30;
        for (const auto& v : t20)
            t.valida.push_back(v.has_value());
        Barrido b;
        b.fecha = fecha;
        b.vigente = true;
        b.tomas = {t};
        return b;
    };
    p.barridos = {barrido(ahora.addDays(-3), std::vector<std::optional<double>>(8, 1.1), {})};
    p.barridos.front().vigente = false;
    p.fechaDeInstalacion = ahora.addDays(-1);
    p.instalado = true;
    p.barridos.push_back(barrido(ahora, t20, t30));
    return p;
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
        e.abrir(medidoDespues(std::vector<std::optional<double>>(8, 0.5), {}, QStringLiteral("Sala Azul")), std::nullopt);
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

    // "Exportar el acta" with no after-installation takes asks for no destination, writes
    // nothing and says why.
    void actaSinTomasNoSeExporta()
    {
        EstudioFacade e;
        e.abrir(Fixtura::conPropuesta(QStringLiteral("Sala Azul")), std::nullopt);
        bool pedida = false;
        ModalVerificacion::ponerPedirRuta([&](QWidget*, const QString&) {
            pedida = true;
            return carpeta.filePath(QStringLiteral("nunca.pdf"));
        });
        int dibujadas = 0;
        e.ponerRenderizadorDelActa([&](const Proyecto&) {
            ++dibujadas;
            return QByteArray("%PDF-1.4");
        });
        ModalVerificacion m(e);
        m.show();
        PULSAR(m.exportarActa());
        QVERIFY(!pedida);
        QCOMPARE(dibujadas, 0);
        QVERIFY(!QFile::exists(carpeta.filePath(QStringLiteral("nunca.pdf"))));
        QVERIFY(e.ultimoError() && e.ultimoError()->contains(QStringLiteral("No hay medición después de instalar")));
    }

    // The mean at 500 Hz and 1 kHz reads "—" when either band has no value (never 0.00 s);
    // a band rejected by its T20 with a T30 is read by its T30, the headline says so, and
    // the warning line names every such band.
    void resumenSinValor_data()
    {
        QTest::addColumn<std::vector<std::optional<double>>>("t20");
        QTest::addColumn<std::vector<std::optional<double>>>("t30");
        QTest::addColumn<QString>("medida");
        QTest::addColumn<QString>("aviso");
        const std::optional<double> no;
        const std::vector<std::optional<double>> t30(8, 0.31);
        QTest::newRow("medio con valor") << std::vector<std::optional<double>>(8, 0.3) << t30 << "0.30 s" << "";
        QTest::newRow("500 y 1k rechazadas")
            << std::vector<std::optional<double>>{0.3, 0.3, 0.3, no, no, 0.3, 0.3, 0.3} << t30 << "0.31 s · T30"
            << "Sin T20 válido en 500 Hz y 1 kHz · se muestra su T30";
        QTest::newRow("4k rechazada")
            << std::vector<std::optional<double>>{0.3, 0.3, 0.3, 0.3, 0.3, 0.3, no, 0.3} << t30 << "0.30 s"
            << "Sin T20 válido en 4 kHz · se muestra su T30";
        QTest::newRow("1k rechazada sin T30")
            << std::vector<std::optional<double>>{0.3, 0.3, 0.3, 0.3, no, 0.3, 0.3, 0.3}
            << std::vector<std::optional<double>>{} << "—" << "";
    }
    void resumenSinValor()
    {
        QFETCH(std::vector<std::optional<double>>, t20);
        QFETCH(std::vector<std::optional<double>>, t30);
        QFETCH(QString, medida);
        QFETCH(QString, aviso);
        EstudioFacade e;
        e.abrir(medidoDespues(t20, t30), std::nullopt);
        ModalVerificacion m(e);
        const ModalVerificacion::Cuentas c = ModalVerificacion::cuentas(e);
        QVERIFY(c.hayVerificacion);
        QCOMPARE(m.textoDeMedida(), medida);
        // A promise far from 0.3 s leaves every counted band outside: the warning names the
        // lowest. Without mid bands after, the Schroeder frequency is the one measured before,
        // so counting starts at 500 Hz.
        QCOMPARE(c.fuera, c.contadas);
        if (aviso.isEmpty())
            QVERIFY(!c.aviso || !c.aviso->contains(QStringLiteral("T30")));
        else
            QVERIFY2(c.aviso && c.aviso->endsWith(aviso), qPrintable(c.aviso.value_or(QString())));
        // No promise is drawn under the Schroeder frequency.
        QVERIFY(c.grafica.schroeder > 0);
        for (size_t b = 0; b < c.grafica.prometido.size(); ++b)
            QCOMPARE(std::isfinite(c.grafica.prometido[b]), Bandas::centros[b] >= c.grafica.schroeder);
        // The after curve draws every band that has a figure, T30 ones included.
        for (size_t b = 0; b < 8; ++b)
            QCOMPARE(std::isfinite(c.grafica.despues[b]), b < t20.size() && (t20[b] || (b < t30.size() && t30[b])));
        // The act's chart draws the same figure in every band as the dialog's curve.
        const GraficaDePapel acta = Contenidos::graficaDelActa(Informe::entradaDe(e, *e.proyecto()));
        const auto despues = std::find_if(acta.series.begin(), acta.series.end(),
                                          [](const SerieDePapel& s) { return s.nombre == u"después, medido"; });
        QVERIFY(despues != acta.series.end());
        const auto porBanda = [](const std::vector<double>& v) {
            QStringList bandas;
            for (size_t b = 0; b < 8; ++b)
                bandas << Bandas::rotulo(int(b)) + u' '
                              + (b < v.size() && std::isfinite(v[b]) ? QString::asprintf("%.2f", v[b]) : QStringLiteral("—"));
            return bandas.join(QStringLiteral(" · "));
        };
        QCOMPARE(porBanda(despues->valores), porBanda(c.grafica.despues));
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
