// A delivered report loses nothing: long brand, contact, client and project texts stay
// inside the page margins, and tables longer than a page go on over the next pages with
// their heading, their totals and the signature whole. Read back from the PDF as a
// reader's tools see it.

#include "LecturaDePdf.h"
#include "Muestras.h"

#include "Dominio/Comun/Formato.h"
#include "Pantallas/Informe/PaginasDelInforme.h"

#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

const QString folio = QStringLiteral("ACU-2026-0147");
const QString firmante = QStringLiteral("Ing. María Fernanda Gutiérrez de la Garza");

Ajustes::Datos ajustesLargos(const QString& papel)
{
    Ajustes::Datos a;
    a.marcaNombre = QStringLiteral("Acústica y Vibraciones del Bajío Arquitectónico, S.A. de C.V.");
    a.marcaContacto = QStringLiteral("contacto@acusticayvibracionesdelbajio.com.mx · +52 (442) 123 4567 · "
                                     "Av. Constituyentes 1234 Oriente, Colonia Centro, C.P. 76000");
    a.marcaFirma = firmante;
    a.marcaCedula = QStringLiteral("Cédula profesional 12345678 · Maestría en Acústica Arquitectónica");
    a.avisoLegal = QStringLiteral("Este informe describe el cuarto el día de la medición; los resultados de la obra "
                                  "dependen de que se instale lo que aquí se propone.");
    a.seccionesDelInforme = {QStringLiteral("Portada"),    QStringLiteral("Resumen"),   QStringLiteral("Plano"),
                             QStringLiteral("Mediciones"), QStringLiteral("Propuesta"), QStringLiteral("Cotización")};
    a.hechoConQuilvano = true;
    a.papel = papel;
    return a;
}

// The measured sample with long texts, 36 takes and a quotation of `lineas` lines.
EntradaDelInforme entradaLarga(const QString& papel, int lineas = 30)
{
    Proyecto p = Muestras::casaReformaMedida();
    p.nombre = QStringLiteral("Sala de ensayo y grabación del Conservatorio Municipal de Música de Querétaro");
    p.cliente = QStringLiteral("Conservatorio Municipal de Música de Santiago de Querétaro, Asociación Civil · "
                               "Coordinación de Infraestructura y Mantenimiento de Inmuebles");
    const Toma modelo = p.barridos.back().tomas.front();
    p.barridos.back().tomas.clear();
    for (int i = 0; i < 36; ++i) {
        Toma t = modelo;
        t.id = QUuid::createUuid();
        t.posicion = i / 2 + 1;
        t.bocina = i % 2 == 0 ? Bocina::Letra::a : Bocina::Letra::b;
        p.barridos.back().tomas.push_back(t);
    }
    EntradaDelInforme e = EntradaDelInforme::desde(p, ajustesLargos(papel), QDateTime(QDate(2026, 5, 5), QTime(9, 0)));
    Cotizacion c;
    c.folio = folio;
    c.vigenciaDias = 30;
    c.iva = 0.16;
    c.anticipo = 0.5;
    for (int i = 1; i <= lineas; ++i)
        c.partidas.push_back({QStringLiteral("panel-50"),
                              QStringLiteral("Partida%1 panel absorbente de lana mineral de 50 mm con tela").arg(i),
                              double(i), QStringLiteral("pza"), 1850.5, false, {}});
    if (c.partidas.size() > 4)
        c.partidas[4].concepto += QStringLiteral(" acústica de alta transparencia, bastidor de madera de pino "
                                                 "estufada y herrajes ocultos de acero galvanizado");
    c.exclusiones = {{QStringLiteral("Obra eléctrica"), true}};
    e.cotizacion = c;
    return e;
}

// Rendered pages kept outside the repository to be looked at.
void guardar(const QByteArray& pdf, int paginas, const QString& nombre)
{
    QDir().mkpath(QStringLiteral("/tmp/informe-png"));
    QFile archivo(QStringLiteral("/tmp/informe-png/%1.pdf").arg(nombre));
    if (archivo.open(QIODevice::WriteOnly))
        archivo.write(pdf);
    for (int k = 1; k <= paginas; ++k)
        LecturaDePdf::imagen(pdf, k, 60).save(QStringLiteral("/tmp/informe-png/%1-%2.png").arg(nombre).arg(k));
}

QString textoDe(const std::vector<LecturaDePdf::Palabra>& pagina)
{
    QStringList palabras;
    for (const LecturaDePdf::Palabra& p : pagina)
        palabras << p.texto;
    return palabras.join(u' ');
}

} // namespace

class DesbordeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Formato::ponerMoneda(QStringLiteral("MXN")); }

    void todoDentro_data()
    {
        QTest::addColumn<QString>("papel");
        QTest::newRow("A4") << QStringLiteral("A4");
        QTest::newRow("carta") << QStringLiteral("Carta");
    }
    void todoDentro()
    {
        QFETCH(QString, papel);
        const EntradaDelInforme e = entradaLarga(papel);
        Informe::Opciones opciones;
        opciones.paraQuien = QStringLiteral("Técnico");
        opciones.anexo = true;
        const QStringList nombres = Informe::paginasDelInforme(e.proyecto.trabajo, e.ajustes.seccionesDelInforme,
                                                               true, true);
        const QByteArray pdf = Informe::renderizar(
            Informe::paginas(std::make_shared<const EntradaDelInforme>(e), nombres, opciones, papel), papel);
        const auto paginas = LecturaDePdf::palabras(pdf);
        QVERIFY(!paginas.empty());
        guardar(pdf, int(paginas.size()), QStringLiteral("desborde-") + papel);
        // The quotation and the annex each need more than one sheet.
        QVERIFY2(paginas.size() >= size_t(nombres.size()) + 2, qPrintable(QString::number(paginas.size())));

        const QSizeF hoja = Informe::tamanoDePapel(papel);
        const QRectF margenes(44, 44, hoja.width() - 88, hoja.height() - 88);
        QString todo;
        const int total = int(paginas.size());
        for (int k = 0; k < total; ++k) {
            const auto& pagina = paginas[size_t(k)];
            const QString texto = textoDe(pagina);
            const QString cual = QStringLiteral("página %1: ").arg(k + 1);
            for (const LecturaDePdf::Palabra& p : pagina)
                QVERIFY2(margenes.adjusted(-0.5, -0.5, 0.5, 0.5).contains(p.caja),
                         qPrintable(cual + p.texto + QStringLiteral(" en (%1, %2)–(%3, %4)")
                                               .arg(p.caja.left()).arg(p.caja.top())
                                               .arg(p.caja.right()).arg(p.caja.bottom())));
            // Every header names the project's quotation, every footer counts the pages.
            QVERIFY2(texto.contains(folio), qPrintable(cual + texto));
            QVERIFY2(texto.contains(QStringLiteral("%1 de %2").arg(k + 1).arg(total)), qPrintable(cual + texto));
            QVERIFY2(texto.contains(QStringLiteral("Hecho con Quilvano")), qPrintable(cual + texto));
            QVERIFY2(texto.contains(QStringLiteral("76000")), qPrintable(cual + texto));  // end of the contact
            const QStringList encima = LecturaDePdf::solapes(pagina);
            QVERIFY2(encima.isEmpty(), qPrintable(cual + encima.join(u'\n')));
            todo += texto + u'\n';
        }

        // Every line of the quotation and every take, each once.
        for (int i = 1; i <= 30; ++i)
            QCOMPARE(todo.count(QStringLiteral("Partida%1 ").arg(i)), 1);
        QCOMPARE(todo.count(QRegularExpression(QStringLiteral("Posición \\d+ · bocina"))), 36);
        QVERIFY(todo.contains(QStringLiteral("(continuación)")));
        // Totals, conditions and signature after the last line.
        const qsizetype ultima = todo.indexOf(QStringLiteral("Partida30 "));
        for (const QString& despues : {QStringLiteral("Subtotal"), QStringLiteral("IVA 16 %"), QStringLiteral("Total MXN"),
                                       QStringLiteral("No incluye: Obra eléctrica."), firmante,
                                       QStringLiteral("Maestría en Acústica Arquitectónica")})
            QVERIFY2(todo.indexOf(despues, ultima) > ultima, qPrintable(despues));
        // The long brand, project and client are printed whole somewhere.
        for (const QString& entero : {e.ajustes.marcaNombre, e.proyecto.nombre, e.proyecto.cliente})
            QVERIFY2(todo.contains(entero), qPrintable(entero));
    }

    // However many lines the quotation has, its last lines, its totals and the signature
    // share a sheet: the signature never stands alone after the totals. Read back with
    // QtPdf's text extraction, sheet by sheet.
    void laFirmaQuedaConLosTotales_data()
    {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<int>("lineas");
        for (const char* papel : {"Carta", "A4"})
            for (int lineas : {1, 12, 20, 34, 38, 40, 41, 44, 60})
                QTest::addRow("%s %d", papel, lineas) << QString::fromLatin1(papel) << lineas;
    }
    void laFirmaQuedaConLosTotales()
    {
        QFETCH(QString, papel);
        QFETCH(int, lineas);
        const EntradaDelInforme e = entradaLarga(papel, lineas);
        QByteArray pdf = Informe::renderizar(Informe::paginas(std::make_shared<const EntradaDelInforme>(e),
                                                              {QStringLiteral("Cotización")}, {}, papel),
                                             papel);
        QBuffer lectura(&pdf);
        QVERIFY(lectura.open(QIODevice::ReadOnly));
        QPdfDocument documento;
        documento.load(&lectura);
        QCOMPARE(documento.status(), QPdfDocument::Status::Ready);
        const auto hojaCon = [&documento](const QString& texto) {
            for (int k = 0; k < documento.pageCount(); ++k)
                if (documento.getAllText(k).text().contains(texto))
                    return k;
            return -1;
        };
        const int total = hojaCon(QStringLiteral("Total MXN"));
        QVERIFY(total >= 0);
        QCOMPARE(hojaCon(firmante), total);
        QCOMPARE(hojaCon(QStringLiteral("No incluye: Obra eléctrica.")), total);
        QCOMPARE(hojaCon(QStringLiteral("Partida%1 ").arg(lineas)), total);
        if (lineas > 1)
            QCOMPARE(hojaCon(QStringLiteral("Partida%1 ").arg(lineas - 1)), total);
        // Nothing is left off: every line is printed once.
        QString todo;
        for (int k = 0; k < documento.pageCount(); ++k)
            todo += documento.getAllText(k).text() + u'\n';
        for (int i = 1; i <= lineas; ++i)
            QVERIFY2(todo.count(QStringLiteral("Partida%1 ").arg(i)) == 1, qPrintable(QString::number(i)));
    }

    // Texts without a single space still break inside the margins; the folio and the
    // page number keep their place.
    void sinEspacios_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("contacto");
        QTest::newRow("marca") << "ACUSTICAYVIBRACIONESDELBAJIOARQUITECTONICOSADECVQUERETARO" << "hola@eco.mx";
        QTest::newRow("contacto") << "Eco"
                                  << "https://www.acusticayvibracionesdelbajioarquitectonico.com.mx/contacto/"
                                     "queretaro/centro/oficinas";
    }
    void sinEspacios()
    {
        QFETCH(QString, marca);
        QFETCH(QString, contacto);
        EntradaDelInforme e = entradaLarga(QStringLiteral("A4"));
        e.ajustes.marcaNombre = marca;
        e.ajustes.marcaContacto = contacto;
        const QByteArray pdf = Informe::renderizar(
            Informe::paginas(std::make_shared<const EntradaDelInforme>(e), {QStringLiteral("Resumen")}, {},
                             QStringLiteral("A4")),
            QStringLiteral("A4"));
        const auto paginas = LecturaDePdf::palabras(pdf);
        QCOMPARE(paginas.size(), size_t(1));
        const QRectF margenes(44 - 0.5, 44 - 0.5, 595 - 88 + 1, 842 - 88 + 1);
        for (const LecturaDePdf::Palabra& p : paginas.front())
            QVERIFY2(margenes.contains(p.caja), qPrintable(p.texto));
        const QString texto = textoDe(paginas.front());
        QVERIFY2(texto.contains(folio) && texto.contains(QStringLiteral("1 de 1")), qPrintable(texto));
        QVERIFY(LecturaDePdf::solapes(paginas.front()).isEmpty());
    }
};

QTEST_MAIN(DesbordeTest)
#include "tst_desborde.moc"
