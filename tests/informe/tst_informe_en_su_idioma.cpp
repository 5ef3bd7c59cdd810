// The client's report entirely in the language it is made in: the quotation's lines, units
// and exclusions that the program wrote from its catalogue and templates read in that
// language, as they do on screen, whichever language the package was written in.

#include "LecturaDePdf.h"
#include "Muestras.h"

#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Catalogo/TextoDeCotizacion.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Informe/PaginasDelInforme.h"
#include "Pantallas/Salidas/FilaDePartida.h"
#include "Pantallas/Salidas/LienzoSalidas.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The sample with a proposal whose panels stand off the wall, and the quotation a new one
// gets: the factory lines and every standard exclusion.
Proyecto conCotizacionDeFabrica()
{
    Proyecto p = Muestras::casaReformaMedida();
    for (Pieza& pieza : p.versiones.front().piezas)
        if (pieza.tipo == Pieza::Tipo::panel)
            pieza.camaraMM = 50;
    p.cotizacion = Cotizacion::desde(p.versiones.front(), QStringLiteral("ACU-2026-014"), 0.3, 1800, 0.5, 30, 0.16, false,
                                     Cotizacion::exclusionesEstandar());
    p.versionCotizada = p.versiones.front().id;
    return p;
}

// A package an English session wrote before the quotation kept its own texts in Spanish.
Proyecto escritoEnIngles()
{
    Proyecto p = conCotizacionDeFabrica();
    for (Cotizacion::Partida& partida : p.cotizacion->partidas) {
        if (partida.id == QLatin1String("bastidor"))
            partida.concepto = QStringLiteral("Pine frames");
        if (partida.id == QLatin1String("herrajes"))
            partida.unidad = QStringLiteral("lot");
        if (partida.id == QLatin1String("instalacion"))
            partida.unidad = QStringLiteral("day");
        if (partida.concepto.contains(QStringLiteral(" · cámara 50")))
            partida.concepto.replace(QStringLiteral(" · cámara 50"), QStringLiteral(" · chamber 50"));
    }
    return p;
}

QString textoDelInforme(const Proyecto& p)
{
    const EntradaDelInforme e = EntradaDelInforme::desde(p, Muestras::ajustesDePrueba(), QDateTime(QDate(2026, 5, 5), QTime(9, 0)));
    const LecturaDePdf::Resultado r = LecturaDePdf::leer(Informe::documento(e));
    return r.valido ? r.texto : QString();
}

// The PDF's texts that are a Spanish key the language translates otherwise: each line's
// pieces between wide gaps, between " · ", after a ":" and between ", ".
QStringList enEspanol(const QString& texto)
{
    static const QRegularExpression hueco(QStringLiteral("\\s{2,}|\\f"));
    QStringList vistos;
    for (const QString& linea : texto.split(QLatin1Char('\n'))) {
        QStringList piezas;
        for (const QString& trozo : linea.split(hueco, Qt::SkipEmptyParts)) {
            piezas << trozo;
            for (const QString& parte : trozo.split(QStringLiteral(" · "))) {
                piezas << parte;
                for (const QString& lista : parte.split(QStringLiteral(": ")))
                    piezas << lista << lista.split(QStringLiteral(", "));
            }
        }
        for (QString pieza : std::as_const(piezas)) {
            pieza = pieza.trimmed();
            if (pieza.endsWith(QLatin1Char('.')))
                pieza.chop(1);
            const auto traducido = Idioma::buscar(pieza);
            if (pieza.size() > 2 && traducido && *traducido != pieza)
                vistos << pieza;
        }
    }
    vistos.removeDuplicates();
    return vistos;
}

} // namespace

class PruebaInformeEnSuIdioma : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        Formato::ponerMoneda(QStringLiteral("MXN"));
    }

    void cleanup() { Idioma::ponerTabla({}); }

    void laCotizacionEnElIdiomaDelInforme_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("deUnaSesionEnIngles");
        QTest::addColumn<QStringList>("dice");
        QTest::addColumn<QStringList>("noDice");
        const QStringList espanol{"Bastidores de pino", "Herrajes y anclaje", "Instalación", "Obra eléctrica", "cámara 50"};
        QTest::newRow("en") << "en" << false
                            << QStringList{"Pine frames", "Hardware and fixing", "Installation", "Not included:"}
                            << espanol;
        QTest::newRow("de") << "de" << false << QStringList{"Luftspalt 50", "1 Tag", "Nicht enthalten:"}
                            << espanol + QStringList{"day", "chamber"};
        QTest::newRow("escrito en inglés, abierto en alemán") << "de" << true << QStringList{"Luftspalt 50", "1 Tag", "1 Los"}
                                                               << QStringList{"Pine frames", "chamber 50", "1 day", "1 lot"};
        QTest::newRow("escrito en español, abierto en inglés") << "en" << false
                                                                << QStringList{"air gap 50", "1 day", "1 lot"}
                                                                << QStringList{"Instalación", "1 día", "1 lote"};
    }

    void laCotizacionEnElIdiomaDelInforme()
    {
        QFETCH(QString, idioma);
        QFETCH(bool, deUnaSesionEnIngles);
        QFETCH(QStringList, dice);
        QFETCH(QStringList, noDice);
        const Proyecto p = deUnaSesionEnIngles ? escritoEnIngles() : conCotizacionDeFabrica();
        Idioma::ponerIdioma(idioma);
        const QString texto = textoDelInforme(p);
        QVERIFY(!texto.isEmpty());
        const QString plano = Muestras::plano(texto);
        // The quotation's page, to say what it holds.
        const QString hoja = plano.mid(plano.lastIndexOf(Idioma::traducir(QStringLiteral("Cotización"))), 900);
        for (const QString& t : dice)
            QVERIFY2(plano.contains(t), qPrintable(t + QStringLiteral(" falta en:\n") + hoja));
        for (const QString& t : noDice)
            QVERIFY2(!plano.contains(t), qPrintable(t + QStringLiteral(" está en:\n") + hoja));
        const QStringList espanol = enEspanol(texto);
        QVERIFY2(espanol.isEmpty(), qPrintable(espanol.join(QStringLiteral(" | "))));

        // Each line of the report reads as the sheet on screen shows it.
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        LienzoSalidas lienzo(e);
        lienzo.show();
        QCOMPARE(lienzo.filas().size(), p.cotizacion->partidas.size());
        for (FilaDePartida* fila : lienzo.filas()) {
            const QString enPantalla = fila->concepto()->text();
            QVERIFY2(plano.contains(enPantalla + QStringLiteral(" · ")), qPrintable(enPantalla + QStringLiteral("\n") + hoja));
        }
    }

    // What the person typed is printed as typed, in every language, even when it reads like
    // one of the program's texts: the client, the project's name (on the cover and in every
    // page's header), a line of their own and an exclusion they added. The program's own
    // lines beside them are still translated.
    void loEscritoSeImprimeTalCual_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QStringList>("traducciones");
        QTest::newRow("en") << "en" << QStringList{"Typical wall", "Acoustic Studio", "Freight", "Permits and licences"};
        QTest::newRow("de") << "de" << QStringList{"Typwand", "Akustikbüro", "Fracht", "Genehmigungen und Lizenzen"};
        QTest::newRow("ja") << "ja" << QStringList{"標準壁", "音響スタジオ", "運賃", "許可とライセンス"};
    }

    void loEscritoSeImprimeTalCual()
    {
        QFETCH(QString, idioma);
        QFETCH(QStringList, traducciones);
        Proyecto p = conCotizacionDeFabrica();
        p.nombre = QStringLiteral("Muro tipo · Torre Aluna");
        p.cliente = QStringLiteral("Estudio Acústico");
        p.nombreDelPrograma = false;
        p.clienteDelPrograma = false;
        Cotizacion::Partida flete;
        flete.id = QStringLiteral("propia-0a1b2c3d");
        flete.concepto = QStringLiteral("Flete");
        flete.cantidad = 1;
        flete.unidad = QStringLiteral("lote");
        flete.unitario = 450;
        flete.tocada = true;
        p.cotizacion->partidas.push_back(flete);
        p.cotizacion->exclusiones[QStringLiteral("Permisos y licencias")] = true;
        p.cotizacion->exclusionesEscritas.push_back(QStringLiteral("Permisos y licencias"));
        Idioma::ponerIdioma(idioma);
        const QString plano = Muestras::plano(textoDelInforme(p)).normalized(QString::NormalizationForm_KC);
        QVERIFY(!plano.isEmpty());
        const QString portada = plano.left(plano.indexOf(QLatin1Char('\f')));
        QVERIFY2(portada.contains(QStringLiteral("Muro tipo · Torre Aluna")), qPrintable(portada));
        QVERIFY2(portada.contains(QStringLiteral("Estudio Acústico")), qPrintable(portada));
        // Every later page's header: the name, then the folio.
        const QString cabecera = QStringLiteral("Muro tipo · Torre Aluna · ACU-2026-014");
        QVERIFY2(plano.count(cabecera) >= 3, qPrintable(plano.left(3000)));
        const QString hoja = plano.mid(plano.lastIndexOf(Idioma::traducir(QStringLiteral("Cotización"))), 1500);
        QVERIFY2(hoja.contains(QStringLiteral("Flete · 1 lote")), qPrintable(hoja));
        QVERIFY2(hoja.contains(QStringLiteral("Permisos y licencias")), qPrintable(hoja));
        for (const QString& t : traducciones)
            QVERIFY2(!plano.contains(t), qPrintable(t + QStringLiteral(" en:\n") + plano.left(4000)));
        // The program's own lines are still in the report's language.
        QVERIFY2(hoja.contains(TextoDeCotizacion::mostrado(QStringLiteral("Instalación"))), qPrintable(hoja));
        QVERIFY(TextoDeCotizacion::mostrado(QStringLiteral("Instalación")) != QStringLiteral("Instalación"));
    }

    // The report's date reads in the report's language, whatever the system's locale says:
    // here Korean, whose form ("2026년 5월 5일") no row expects.
    void laFechaEnElIdiomaDelInforme_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("fecha");
        QTest::newRow("es") << "es" << "5 may 2026";
        QTest::newRow("en") << "en" << "May 5, 2026";
        QTest::newRow("de") << "de" << "5. Mai 2026";
        QTest::newRow("pt-BR") << "pt-BR" << "5 mai 2026";
        QTest::newRow("ja") << "ja" << "2026年5月5日";
    }

    void laFechaEnElIdiomaDelInforme()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, fecha);
        const QLocale antes;
        QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
        const std::shared_ptr<void> alFinal(nullptr, [antes](void*) { QLocale::setDefault(antes); });
        Idioma::ponerIdioma(idioma);
        // The PDF's text may give a CJK character in its compatibility form (⽉ for 月).
        const QString plano = Muestras::plano(textoDelInforme(conCotizacionDeFabrica())).normalized(QString::NormalizationForm_KC);
        QVERIFY(!plano.isEmpty());
        QVERIFY2(plano.contains(fecha), qPrintable(plano.left(1500)));
        QVERIFY2(!plano.contains(QStringLiteral("2026년")), qPrintable(plano.left(1500)));
    }

    // What the program writes into a quotation is the key, whatever the language in use.
    void seGuardaLaClave()
    {
        Idioma::ponerIdioma(QStringLiteral("de"));
        const Proyecto p = conCotizacionDeFabrica();
        QStringList conceptos, unidades;
        for (const Cotizacion::Partida& partida : p.cotizacion->partidas) {
            conceptos << partida.concepto;
            unidades << partida.unidad;
        }
        QVERIFY2(conceptos.contains(QStringLiteral("Instalación")), qPrintable(conceptos.join(u'|')));
        QVERIFY2(conceptos.filter(QStringLiteral(" · cámara 50")).size() == 1, qPrintable(conceptos.join(u'|')));
        QVERIFY2(unidades.contains(QStringLiteral("día")) || unidades.contains(QStringLiteral("días")),
                 qPrintable(unidades.join(u'|')));
        QCOMPARE(TextoDeCotizacion::mostrado(QStringLiteral("Instalación")), QStringLiteral("Installation"));
        QCOMPARE(TextoDeCotizacion::mostrado(QStringLiteral("Bastidores de pino")), Idioma::traducir(QStringLiteral("Bastidores de pino")));
        QVERIFY(TextoDeCotizacion::mostrado(QStringLiteral("Bastidores de pino")) != QStringLiteral("Bastidores de pino"));
        // The program's own pieces are translated wherever they stand; a piece it never
        // writes stays as it is.
        QCOMPARE(TextoDeCotizacion::mostrado(QStringLiteral("Lámina de Kevin · lot")), QStringLiteral("Lámina de Kevin · Los"));
        QCOMPARE(TextoDeCotizacion::mostrado(QStringLiteral("Flete · lote")), QStringLiteral("Flete · Los"));
        QCOMPARE(TextoDeCotizacion::mostrado(QStringLiteral("Panel 100 mm · chamber 50")),
                 Idioma::traducir(QStringLiteral("Panel 100 mm")) + QStringLiteral(" · Luftspalt 50"));
    }
};

QTEST_MAIN(PruebaInformeEnSuIdioma)
#include "tst_informe_en_su_idioma.moc"
