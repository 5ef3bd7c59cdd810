/*
 * Renders the report's page frame to PDF and checks what comes out: paper size, page count and
 * numbering, brand texts, logo, signature, content area and colours. Most tests take the sample
 * page, alter a few of its fields and pass it to paginas, which turns it into a list of numbered
 * drawing closures for Informe::renderizar. The bytes are then read back as text, as placed words
 * or as an image. What is known just while drawing, such as the content area or the height of the
 * signature, is caught through the page's contenido callback.
 */
#include "LecturaDePdf.h"

#include "Pantallas/Informe/Informe.h"
#include "Pantallas/Informe/PaginaDelInforme.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Lets a whole page be a column of marco_data, so a row can hold the altered fields ready to draw.
Q_DECLARE_METATYPE(PaginaDelInforme)

namespace {

DatosDeMarca marcaDePrueba()
{
    DatosDeMarca d;
    d.marcaNombre = QStringLiteral("Estudio Eco");
    d.marcaContacto = QStringLiteral("hola@eco.mx");
    d.marcaFirma = QStringLiteral("Ana Ruiz");
    d.marcaCedula = QStringLiteral("Cédula 123456");
    d.avisoLegal = QStringLiteral("Documento reservado para el cliente.");
    d.hechoConQuilvano = true;
    return d;
}

// Numbers count from 1. Each closure holds its own copy of the page, since a reference to the
// loop's local would dangle by the time the PDF is drawn.
std::vector<Informe::Pagina> paginas(const PaginaDelInforme& modelo, int total)
{
    std::vector<Informe::Pagina> lista;
    for (int k = 1; k <= total; ++k) {
        PaginaDelInforme pagina = modelo;
        pagina.numero = k;
        pagina.total = total;
        lista.push_back([pagina](QPainter& p, QSizeF t) { pagina.dibujar(p, t); });
    }
    return lista;
}

PaginaDelInforme paginaDePrueba()
{
    PaginaDelInforme p;
    p.proyecto = QStringLiteral("Sala Norte");
    p.datos = marcaDePrueba();
    p.nombre = QStringLiteral("Portada");
    return p;
}

// pdftotext keeps letter-spaced capitals apart; compare without spaces.
QString sinEspacios(QString texto)
{
    return texto.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

class InformeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void papel_data()
    {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<int>("cuantas");
        QTest::addColumn<QString>("tamano");
        QTest::newRow("A4") << "A4" << 2 << "595 x 842";
        QTest::newRow("Carta") << "Carta" << 3 << "612 x 792";
        QTest::newRow("vacio") << "" << 1 << "612 x 792";
        // Paper names are told apart by case: a4 is not A4 and gets the Carta size, as the empty
        // name does.
        QTest::newRow("a4 minusculas") << "a4" << 1 << "612 x 792";
    }
    void papel()
    {
        QFETCH(QString, papel);
        QFETCH(int, cuantas);
        QFETCH(QString, tamano);
        const QByteArray pdf = Informe::renderizar(paginas(paginaDePrueba(), cuantas), papel);
        const LecturaDePdf::Resultado r = LecturaDePdf::leer(pdf);
        QVERIFY(r.valido);
        QCOMPARE(r.paginas, cuantas);
        QCOMPARE(r.tamano, tamano);
        // Every page carries its own "k de n", in list order.
        qsizetype desde = 0;
        for (int k = 1; k <= cuantas; ++k) {
            // The search resumes just after the start of the previous hit, so with three pages 1
            // de 3, 2 de 3 and 3 de 3 must turn up in that order.
            const qsizetype donde = r.texto.indexOf(QStringLiteral("%1 de %2").arg(k).arg(cuantas), desde);
            QVERIFY2(donde >= 0, qPrintable(r.texto));
            desde = donde + 1;
        }
    }

    // pdfinfo refuses any document without pages, so its complaint must be about the
    // page count alone; pdfium must open it cleanly.
    void sinPaginas()
    {
        for (const QString papel : {QStringLiteral("A4"), QStringLiteral("Carta")}) {
            const QByteArray pdf = Informe::renderizar({}, papel);
            QTemporaryDir carpeta;
            const QString ruta = carpeta.filePath(QStringLiteral("vacio.pdf"));
            QFile archivo(ruta);
            QVERIFY(archivo.open(QIODevice::WriteOnly));
            archivo.write(pdf);
            archivo.close();
            QPdfDocument documento;
            QCOMPARE(documento.load(ruta), QPdfDocument::Error::None);
            QCOMPARE(documento.pageCount(), 0);

            const LecturaDePdf::Resultado r = LecturaDePdf::leer(pdf);
            // pdfinfo cannot accept a document without pages, so its complaints are read line by
            // line in place of r.valido; another complaint, say about the file's structure, fails
            // the test.
            for (const QString& queja : r.quejas.split(u'\n', Qt::SkipEmptyParts))
                QVERIFY2(queja.contains(QStringLiteral("page count")) || queja.contains(QStringLiteral("page range")),
                         qPrintable(queja));
        }
        // A document cut short is refused by the same check.
        QByteArray roto = Informe::renderizar({}, QStringLiteral("A4"));
        // A PDF ends with the pointer to its cross-reference table and an end marker; cut off
        // there, the file must fail to load, which shows that the clean load above is a real test.
        roto.chop(30);
        QTemporaryDir carpeta;
        QFile archivo(carpeta.filePath(QStringLiteral("roto.pdf")));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(roto);
        archivo.close();
        QPdfDocument documento;
        QVERIFY(documento.load(archivo.fileName()) != QPdfDocument::Error::None);
    }

    void marco_data()
    {
        QTest::addColumn<PaginaDelInforme>("pagina");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("ausentes");

        PaginaDelInforme completa = paginaDePrueba();
        completa.folio = QStringLiteral("EE-2026-007");
        QTest::newRow("completa") << completa
                                  << QStringList{"Sala Norte · EE-2026-007", "Estudio Eco · hola@eco.mx",
                                                 "· Hecho con Quilvano", "Documento reservado para el cliente.", "ESTUDIOECO"}
                                  << QStringList{};

        // Without a folio the separator goes too: the absent text is the project name followed by
        // a dot.
        PaginaDelInforme sinCotizacion = paginaDePrueba();
        QTest::newRow("sin cotizacion") << sinCotizacion << QStringList{"Sala Norte"} << QStringList{"Sala Norte ·"};

        // With no brand name the page falls back to Quilvano. The absent texts catch the credit
        // that was switched off, the cleared legal notice and a separator left with no contact
        // beside it.
        PaginaDelInforme sinMarca = paginaDePrueba();
        sinMarca.datos.marcaNombre.clear();
        sinMarca.datos.marcaContacto.clear();
        sinMarca.datos.avisoLegal.clear();
        sinMarca.datos.hechoConQuilvano = false;
        QTest::newRow("sin marca") << sinMarca << QStringList{"QUILVANO", "Quilvano"}
                                   << QStringList{"Hecho con", "Documento", "Quilvano ·"};

        // The path leads nowhere, so the brand name must be printed where the logo would have
        // been.
        PaginaDelInforme logoPerdido = paginaDePrueba();
        logoPerdido.datos.marcaLogo = QStringLiteral("/no/existe/logo.png");
        QTest::newRow("logo perdido") << logoPerdido << QStringList{"ESTUDIOECO"} << QStringList{};
    }
    void marco()
    {
        QFETCH(PaginaDelInforme, pagina);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, ausentes);
        const LecturaDePdf::Resultado r = LecturaDePdf::leer(Informe::renderizar(paginas(pagina, 1), QStringLiteral("A4")));
        QVERIFY(r.valido);
        // The brand name is printed with its letters apart, so a text also counts as present when
        // it matches with the spaces taken out of both sides.
        for (const QString& texto : presentes)
            QVERIFY2(r.texto.contains(texto) || sinEspacios(r.texto).contains(sinEspacios(texto)),
                     qPrintable(texto + QStringLiteral(" en: ") + r.texto));
        for (const QString& texto : ausentes)
            QVERIFY2(!r.texto.contains(texto), qPrintable(texto + QStringLiteral(" en: ") + r.texto));
        // Catches a broken number printed as text. The check finds the letters inside longer words
        // too, so a sample text with Informe in it would fail here.
        QVERIFY(!r.texto.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        QVERIFY(!r.texto.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    }

    // The brand name keeps its 2-pt letter spacing on paper, as on screen: it spans the
    // unspaced word plus 2 pt between each two letters.
    void marcaEspaciada_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("dos palabras") << "Estudio Eco";
        QTest::newRow("con acento") << "Acústica Núñez";
    }
    void marcaEspaciada()
    {
        QFETCH(QString, nombre);
        PaginaDelInforme pagina = paginaDePrueba();
        pagina.datos.marcaNombre = nombre;
        const auto leidas = LecturaDePdf::palabras(Informe::renderizar(paginas(pagina, 1), QStringLiteral("A4")));
        QCOMPARE(leidas.size(), size_t(1));
        QRectF marca;
        // The reader may split the spaced name into several boxes, so the ones in its corner are
        // joined: those ending above y 66, the 44-pt margin plus 22 pt of height, and in the left
        // half of the sheet.
        for (const LecturaDePdf::Palabra& p : leidas.front())
            if (p.caja.bottom() < 44 + 22 && p.caja.right() < 595 / 2)
                marca = marca.isNull() ? p.caja : marca.united(p.caja);
        QVERIFY(!marca.isNull());

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Nothing is drawn on this writer; at 72 dpi it makes the font metrics come out in points.
        QPdfWriter papel(&buffer);
        papel.setResolution(72);
        QFont fuente = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        fuente.setPointSizeF(10);
        fuente.setWeight(QFont::Bold);
        const QString texto = nombre.toUpper();
        const double llano = QFontMetricsF(fuente, &papel).horizontalAdvance(texto);
        // There is one gap fewer than characters, the space counting as one: ESTUDIO ECO has 11,
        // so 20 pt are added. The 1.5-pt tolerance below is less than a single gap.
        const double espaciado = llano + 2 * double(texto.size() - 1);  // 2 pt between letters
        QVERIFY2(std::abs(marca.width() - espaciado) < 1.5,
                 qPrintable(QStringLiteral("%1 en el PDF, %2 en pantalla").arg(marca.width()).arg(espaciado)));
        QVERIFY(std::abs(marca.left() - (44 + 16 + 6)) < 0.6);
    }

    void logoDeImagen()
    {
        QTemporaryDir carpeta;
        QImage logo(60, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        const QString ruta = carpeta.filePath(QStringLiteral("logo.png"));
        QVERIFY(logo.save(ruta));
        PaginaDelInforme pagina = paginaDePrueba();
        pagina.datos.marcaLogo = ruta;
        const QByteArray pdf = Informe::renderizar(paginas(pagina, 1), QStringLiteral("A4"));
        QVERIFY(!sinEspacios(LecturaDePdf::leer(pdf).texto).contains(QStringLiteral("ESTUDIOECO")));
        // The logo sits at the top-left margin, 22 pt high: red there at 72 dpi.
        const QImage imagen = LecturaDePdf::imagen(pdf, 1, 72);
        QVERIFY(!imagen.isNull());
        // The point lies 6 pt right of the margin and 8 pt below it, inside the logo. The
        // thresholds leave room for small shifts of colour in rendering.
        const QColor color = imagen.pixelColor(50, 52);
        QVERIFY2(color.red() > 200 && color.green() < 80, qPrintable(color.name()));
    }

    // Without a signer the brand name signs; without a cédula its line is dropped.
    void firma_data()
    {
        QTest::addColumn<QString>("firmante");
        QTest::addColumn<QString>("cedula");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("conCedula");
        QTest::newRow("firmante y cedula") << "Ana Ruiz" << "Cédula 123456" << "Ana Ruiz" << true;
        QTest::newRow("sin firmante") << "" << "Cédula 123456" << "Estudio Eco" << true;
        QTest::newRow("sin cedula") << "Ana Ruiz" << "" << "Ana Ruiz" << false;
    }
    void firma()
    {
        QFETCH(QString, firmante);
        QFETCH(QString, cedula);
        QFETCH(QString, esperado);
        QFETCH(bool, conCedula);
        PaginaDelInforme pagina = paginaDePrueba();
        pagina.datos.marcaFirma = firmante;
        pagina.datos.marcaCedula = cedula;
        pagina.datos.marcaContacto.clear();
        double alto = 0;
        // firma returns the height it used. It needs the painter of a page being drawn, so the
        // callback stores the result in a local, which is filled by the time renderizar returns.
        pagina.contenido = [&alto](QPainter& p, const QRectF& area, const PaginaDelInforme& pg) {
            alto = pg.firma(p, area.topLeft() + QPointF(0, 50));
        };
        const LecturaDePdf::Resultado r = LecturaDePdf::leer(Informe::renderizar(paginas(pagina, 1), QStringLiteral("Carta")));
        const QStringList lineas = r.texto.split(u'\n');
        // A whole line must equal the name, because the brand name is also printed in the page's
        // frame.
        QVERIFY2(std::any_of(lineas.begin(), lineas.end(), [&](const QString& l) { return l.trimmed() == esperado; }),
                 qPrintable(r.texto));
        QCOMPARE(r.texto.contains(QStringLiteral("Cédula 123456")), conCedula);
        QVERIFY(alto > 9 && alto < (conCedula ? 30 : 16));
    }

    // Two margins of 44 pt come off the paper width: 595 − 88 = 507 and 612 − 88 = 524.
    void anchoDelContenido_data()
    {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<double>("ancho");
        QTest::newRow("A4") << "A4" << 507.0;
        QTest::newRow("Carta") << "Carta" << 524.0;
    }
    void anchoDelContenido()
    {
        QFETCH(QString, papel);
        QFETCH(double, ancho);
        QRectF area;
        PaginaDelInforme pagina = paginaDePrueba();
        pagina.contenido = [&area](QPainter&, const QRectF& a, const PaginaDelInforme&) { area = a; };
        Informe::renderizar(paginas(pagina, 1), papel);
        QCOMPARE(area.width(), ancho);
        QCOMPARE(area.left(), 44.0);
        const QSizeF tamano = Informe::tamanoDePapel(papel);
        // The content must start below y 92 and end more than 52 pt above the foot of the sheet,
        // before about y 790 on A4, so that it stays clear of the frame's texts.
        QVERIFY(area.top() > 44 + 22 + 18 + 8);
        QVERIFY(area.bottom() < tamano.height() - 44 - 8);
    }

    // Even with the application dark, the page and its tokens come out light.
    void siempreClaro()
    {
        // The appearance is shared by the whole application and is not put back, so a test that
        // needs the light one must not run after this.
        Apariencia::compartida().aplicar(Tema::oscuro, Primario::violeta);
        PaginaDelInforme pagina = paginaDePrueba();
        // The colour token is asked for inside the callback, while the page is being drawn, so it
        // shows the appearance in force at that moment.
        pagina.contenido = [](QPainter& p, const QRectF& area, const PaginaDelInforme&) {
            p.fillRect(QRectF(area.topLeft(), QSizeF(200, 200)), Fichas::control2().actual());
        };
        const QImage imagen = LecturaDePdf::imagen(Informe::renderizar(paginas(pagina, 1), QStringLiteral("A4")), 1);
        QVERIFY(!imagen.isNull());
        QCOMPARE(imagen.pixelColor(4, 4), QColor(Qt::white));
        const QPoint dentro(int((44 + 100) / 2), int((44 + 22 + 18 + 22 + 100) / 2));
        QCOMPARE(imagen.pixelColor(dentro).name(), QStringLiteral("#e6e8ec"));
        // Drawing in light must not leave the application light: its own aspect is still dark
        // afterwards.
        QCOMPARE(Apariencia::compartida().aspecto(), std::optional<Aspecto>(Aspecto::oscuro));
    }
};

QTEST_MAIN(InformeTest)
#include "tst_informe.moc"
