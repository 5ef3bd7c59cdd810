/*
 * Builds report inputs from sample projects, renders them to PDF, reads the PDF back as text and
 * checks page counts, paper size and printed phrases. The usual path is a sample, then
 * EntradaDelInforme::desde, then documento, acta or paginas with renderizar, and leer at the end.
 * Several tests overwrite fields of the input after desde, so the renderer meets values that the
 * domain did not compute. A few tests skip the PDF and call the page naming, client sentence,
 * piece count or option helpers directly. The currency set once in initTestCase is shared by the
 * whole run.
 */
#include "LecturaDePdf.h"
#include "Muestras.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Pantallas/Informe/Contenidos.h"
#include "Pantallas/Informe/PaginasDelInforme.h"

#include <QDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Pages of a rendered report, text with blanks collapsed; form feeds split the pages.
struct Leido {
    // The raw reading, kept for its validity, page count and paper size.
    LecturaDePdf::Resultado r;
    // Indexed from 0, so paginas[0] is the cover of a full report. A form feed closes the text,
    // which leaves one empty piece after the last page.
    QStringList paginas;
    // The whole text with its form feeds still in it, for checks that do not care which page a
    // phrase is on.
    QString todo;
};

// Does not check that the PDF could be read. Tests that index paginas should compare the page
// count first, since a failed QCOMPARE returns from the test before a short list is indexed out of
// range.
Leido leer(const QByteArray& pdf)
{
    Leido l;
    l.r = LecturaDePdf::leer(pdf);
    l.todo = Muestras::plano(l.r.texto);
    l.paginas = l.todo.split(u'\f');
    return l;
}

// A failed QVERIFY2 returns from this helper only: the test is marked as failed but the caller
// carries on with its next line.
void sinNumerosRotos(const QString& texto)
{
    // The match is on substrings and respects case, so "Informe" passes while a lowercase
    // "inferior" would count as a hit. Report wording that goes through this check has to allow
    // for that.
    for (const QString& malo : {QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("NaN")})
        QVERIFY2(!texto.contains(malo, Qt::CaseSensitive), qPrintable(texto));
}

// Rendered pages kept outside the repository to be looked at.
void guardarImagen(const QByteArray& pdf, int pagina, const QString& nombre)
{
    // mkpath does nothing when the folder exists. Neither its result nor that of save is checked,
    // so a picture that can't be written does not fail a test. The page number counts from 1,
    // unlike the indexes of paginas.
    QDir().mkpath(QStringLiteral("/tmp/informe-png"));
    LecturaDePdf::imagen(pdf, pagina, 100).save(QStringLiteral("/tmp/informe-png/") + nombre + QStringLiteral(".png"));
}

using Muestras::ajustesDePrueba;

// Builds a verification by hand, with one verdict for each promised band. A band is inside when it
// was measured and lies within 0.1 s of the promise: 0.42 against 0.40 is inside.
Verificacion verificacion(std::vector<std::optional<double>> medido, std::vector<double> prometido)
{
    Verificacion v;
    v.medido = std::move(medido);
    v.prometido = std::move(prometido);
    // The promise sets the length and the measured list may be shorter; the size test comes first
    // so that a missing entry is never read. A NaN on either side makes the comparison false, so
    // the band counts as outside.
    for (size_t i = 0; i < v.prometido.size(); ++i)
        v.dentro.push_back(i < v.medido.size() && v.medido[i] && std::abs(*v.medido[i] - v.prometido[i]) <= 0.1);
    return v;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data twin once per row. No language
// is set, and the expected phrases are the Spanish texts.
class PaginasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests. A quotation that carries its own currency prints in that one
    // instead, as cotizacion() checks with euros.
    void initTestCase() { Formato::ponerMoneda(QStringLiteral("MXN")); }

    // The room-conditioning sample renders every section in order with its key figures.
    void acondicionamiento()
    {
        // Two changes to the test settings matter: the annex section adds the seventh page, and
        // the technical reader brings the "T20 por mínimos" note. paraElCliente renders the same
        // project without either.
        Ajustes::Datos a = ajustesDePrueba();
        a.seccionesDelInforme << QStringLiteral("Anexo ISO");
        a.informeParaQuien = QStringLiteral("Técnico");
        // The date is passed in so that the cover's "5 may 2026" does not depend on the day the
        // test runs.
        const EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReformaMedida(), a,
                                                            QDateTime(QDate(2026, 5, 5), QTime(9, 0)));
        // The expected texts need both a quotation and a measurement, so a sample that lost either
        // stops the test here and not at a puzzling page mismatch.
        QVERIFY(e.cotizacion);
        QVERIFY(e.medido);
        const QByteArray pdf = Informe::documento(e);
        const Leido l = leer(pdf);
        QVERIFY(l.r.valido);
        QCOMPARE(l.r.paginas, 7);
        // Paper size in PDF points, 72 to the inch: A4 is 210 × 297 mm, and 210 / 25.4 × 72 gives
        // 595.
        QCOMPARE(l.r.tamano, QStringLiteral("595 x 842"));
        sinNumerosRotos(l.todo);

        // One row per page, in printing order. Each phrase may stand anywhere on its page, so the
        // order within a row is not checked. With blanks collapsed, a label and its figure from
        // separate columns read as one phrase, such as "8 kHz 0.38 s".
        const QStringList esperado[] = {
            {"Acondicionamiento acústico", "Casa Reforma", "Sala de control · 59.8 m³", "Cliente Estudio Acústico",
             "Folio ACU-2026-014", "Fecha 5 may 2026", "Preparó Ana Ruiz", "1 de 7"},
            {"Lo que encontramos", "El cuarto tarda 0.45 s en apagarse; para una sala de control se busca",
             "El cuarto retumba en 48 Hz (+8 dB): el largo del cuarto.", "Qué se hace: trampas en las esquinas.",
             "mandan los modos del cuarto", "2 de 7"},
            {"El cuarto", "5.40 × 4.10 × 2.70 m", "Muro norte", "Piso", "3 de 7"},
            {"Cómo suena hoy", "Barrido del 14 mar · 2 tomas", "8 kHz 0.38 s", "2 kHz 0.38 s", "T20 por mínimos",
             "4 de 7"},
            {"Lo que proponemos", "v1 · base", "medido hoy", "con la propuesta", "Es una predicción", "5 de 7"},
            {"Cotización", "ACU-2026-014 · vigencia 30 días", "Subtotal", "IVA 16 %", "Total MXN", "Anticipo del 50 %",
             "No incluye: Aislamiento entre cuartos, Muebles y cortinas, Obra eléctrica, Pintura y acabados.",
             "Ana Ruiz", "6 de 7"},
            {"Anexo · cómo se midió", "ISO 3382-2 · nivel ingeniería", "Posición 1 · bocina Izq 8 de 8 bandas · margen mín. 19 dB",
             "Posición 2 · bocina Der 6 de 8 bandas · margen mín. 0 dB", "7 de 7"}};
        QCOMPARE(l.paginas.size(), 8);  // the text ends with a form feed
        // Stops at seven and leaves out the empty piece after the last form feed.
        for (int k = 0; k < 7; ++k)
            for (const QString& texto : esperado[k])
                QVERIFY2(l.paginas[k].contains(texto), qPrintable(QStringLiteral("página %1 sin «%2»:\n%3")
                                                                        .arg(k + 1).arg(texto, l.paginas[k])));
        // Bands under the Schroeder frequency promise nothing.
        QVERIFY(e.schroeder > 125 && e.schroeder < 250);
        // The range checked above puts the Schroeder frequency between these two bands, so 125 Hz
        // must give the reason for having no figure and 250 Hz must show its time.
        QVERIFY(l.paginas[3].contains(QStringLiteral("125 Hz debajo de Schroeder")));
        QVERIFY(l.paginas[3].contains(QStringLiteral("250 Hz 0.60 s")));
        // The piece count, most used first.
        const qsizetype paneles = l.paginas[4].indexOf(Catalogo::nombre(QStringLiteral("panel-50")) + QStringLiteral(" 3 "));
        // The names come from the catalogue, so renaming a material does not break the test. The
        // blank after the count keeps 2 from matching 20.
        const qsizetype trampas = l.paginas[4].indexOf(Catalogo::nombre(QStringLiteral("trampa")) + QStringLiteral(" 2 "));
        // indexOf gives -1 for a missing text. Asking for paneles above 0 and trampas beyond it
        // therefore covers both a missing line and the wrong order.
        QVERIFY2(paneles > 0 && trampas > paneles, qPrintable(l.paginas[4]));
        guardarImagen(pdf, 1, QStringLiteral("portada"));
        guardarImagen(pdf, 2, QStringLiteral("resumen"));
        guardarImagen(pdf, 3, QStringLiteral("plano"));
        guardarImagen(pdf, 4, QStringLiteral("mediciones"));
        guardarImagen(pdf, 5, QStringLiteral("propuesta"));
        guardarImagen(pdf, 6, QStringLiteral("cotizacion"));
    }

    // The test settings as they come, meant for the client: the report loses the annex and the
    // technical note on how T20 is obtained.
    void paraElCliente()
    {
        const EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReformaMedida(), ajustesDePrueba());
        const Leido l = leer(Informe::documento(e));
        QCOMPARE(l.r.paginas, 6);  // no annex unless asked for
        QVERIFY(!l.todo.contains(QStringLiteral("T20 por mínimos")));
        QVERIFY(!l.todo.contains(QStringLiteral("Anexo")));
    }

    // A project never measured: every band reads "—" or "debajo de Schroeder", the summary
    // says so, and no number comes out broken.
    void sinMedir()
    {
        Proyecto p = Muestras::casaReforma();
        // A sweep marked as current whose take holds no values: the project has a sweep, yet no
        // band has a figure.
        Barrido vacio;
        vacio.vigente = true;
        vacio.tomas = {Proyecto{}.barridos.empty() ? Toma{} : Toma{}};
        // Replaces the sample's sweeps, so that none of their measurements can reach the report.
        p.barridos = {vacio};
        EntradaDelInforme e = EntradaDelInforme::desde(p, ajustesDePrueba());
        // With the limit at 0 no band lies below it, so each unmeasured band must read "—" and not
        // "debajo de Schroeder". The summary still prints the limit, as "Debajo de 0 Hz".
        e.schroeder = 0;
        const Leido l = leer(Informe::documento(e));
        sinNumerosRotos(l.todo);
        QVERIFY(l.todo.contains(QStringLiteral("El cuarto todavía no se mide.")));
        QVERIFY(l.todo.contains(QStringLiteral("63 Hz —")));
        QVERIFY(l.todo.contains(QStringLiteral("8 kHz —")));
        QVERIFY(!l.todo.contains(QStringLiteral("debajo de Schroeder")));
        QVERIFY(l.todo.contains(QStringLiteral("Debajo de 0 Hz")));
    }

    // Values that are not finite, wherever they come from, print "—".
    void numerosRotos()
    {
        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();
        Ajustes::Datos a = ajustesDePrueba();
        // The broken requirements go in through the settings and so pass through desde; the fields
        // below are broken afterwards, straight in the renderer's input.
        a.exigencia.margenT20 = nan;
        a.exigencia.r2Minimo = -inf;
        EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReformaMedida(), a);
        e.objetivo.t = nan;
        e.objetivo.tolerancia = inf;
        e.schroeder = nan;
        e.promesa.schroeder = e.promesa.desde = nan;
        // The bands are worked out again from the NaN limit, so that the promise's list matches
        // the limit it is printed with.
        e.promesa.bandas = Tratamiento::bandasQueCuentan(e.promesa.desde);
        // Mixes NaN and both infinities with valid times, so good and broken bands share the same
        // table and chart.
        e.medido = MediasPorBanda{nan, inf, 0.5, nan, 0.4, -inf, 0.3, 0.3};
        e.antes = MediasPorBanda{inf, std::nullopt};
        e.prediccion = {nan, inf, 0.4};
        // Four measured values against eight promised. At 63 Hz a NaN meets an infinite promise,
        // at 250 Hz there is no measurement, and from 1 kHz on the measured list has run out. Only
        // 500 Hz, 0.4 against 0.4, is inside.
        e.verificacion = verificacion({nan, inf, std::nullopt, 0.4}, {inf, nan, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4});
        e.proyecto.hallazgos[0].magnitud = nan;
        e.proyecto.hallazgos[0].frecuencia = inf;
        // One broken unit price is enough to spoil the sum, so the subtotal must read "—" as well.
        e.cotizacion->partidas[0].unitario = nan;
        e.cotizacion->anticipo = inf;
        Informe::Opciones o;
        o.paraQuien = QStringLiteral("Técnico");
        // Names the pages directly instead of going through documento, so that the act is rendered
        // beside the report's own pages. It comes last, at paginas[7].
        const QStringList nombres{"Portada", "Resumen", "Plano", "Mediciones", "Propuesta", "Cotización", "Anexo ISO", "Acta"};
        const Leido l = leer(Informe::renderizar(Informe::paginas(std::make_shared<const EntradaDelInforme>(e), nombres, o), "A4"));
        QCOMPARE(l.r.paginas, 8);
        sinNumerosRotos(l.todo);
        // The finding's frequency is infinite and its magnitude NaN; both places in the sentence
        // print "—" and the wording around them stays.
        QVERIFY(l.paginas[1].contains(QStringLiteral("El cuarto retumba en — Hz (— dB)")));
        QVERIFY(l.paginas[1].contains(QStringLiteral("Debajo de — Hz")));
        QVERIFY(l.paginas[3].contains(QStringLiteral("63 Hz —")));
        QVERIFY(l.paginas[3].contains(QStringLiteral("margen ≥ — dB, r² ≥ —")));
        QVERIFY(l.paginas[5].contains(QStringLiteral("Subtotal —")));
        // A NaN measurement reads "sin medir", the same as the missing one at 250 Hz below. Only
        // the promise tells the rows apart: "—" for the infinite one, 0.40 for the valid one.
        QVERIFY(l.paginas[7].contains(QStringLiteral("63 Hz sin medir · se prometió —")));
        QVERIFY(l.paginas[7].contains(QStringLiteral("250 Hz sin medir · se prometió 0.40")));
    }

    // The counts follow from the lists in acta(). 63, 125, 250 Hz, 1 kHz and 4 kHz are inside; 500
    // Hz and 2 kHz have no valid measurement and 8 kHz has no valid promise, which gives 5 of 8.
    // Leaving out the two bands under 150 Hz gives 3 of 6.
    void acta_data()
    {
        QTest::addColumn<bool>("noPrometer");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<bool>("conFirma");  // the report's signature option
        QTest::newRow("todas") << false << "Bandas dentro de lo prometido 5 de 8" << true;
        QTest::newRow("sobre Schroeder") << true << "Bandas dentro de lo prometido 3 de 6" << false;
    }
    // Renders the act alone from a hand-made verification, with and without the bands under the
    // Schroeder frequency.
    void acta()
    {
        QFETCH(bool, noPrometer);
        QFETCH(QString, cuenta);
        QFETCH(bool, conFirma);
        Ajustes::Datos a = ajustesDePrueba();
        a.noPrometerBajoSchroeder = noPrometer;
        a.conFirma = conFirma;
        EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReforma(), a);
        // Between the 125 and 250 Hz bands, so exactly two bands drop out when nothing is promised
        // below it.
        e.schroeder = 150;
        e.verificacion = verificacion({0.5, 0.5, 0.42, std::nullopt, 0.4, std::nan(""), 0.35, 0.3},
                                      {0.5, 0.5, 0.4, 0.4, 0.4, 0.4, 0.4, std::nan("")});
        // The act must also render when there are no figures from before the works.
        e.antes = std::nullopt;
        const Leido l = leer(Informe::acta(e));
        QCOMPARE(l.r.paginas, 1);
        QCOMPARE(l.r.tamano, QStringLiteral("595 x 842"));
        sinNumerosRotos(l.todo);
        QVERIFY(l.todo.contains(QStringLiteral("Acta de verificación")));
        QVERIFY2(l.todo.contains(cuenta), qPrintable(l.todo));
        QVERIFY(l.todo.contains(QStringLiteral("500 Hz sin medir · se prometió 0.40")));
        QVERIFY(l.todo.contains(QStringLiteral("2 kHz sin medir · se prometió 0.40")));
        // A band measured without a valid promise keeps its time and shows "—" for the promise.
        // This check also proves that the row exists, which the signature's position below relies
        // on.
        QVERIFY(l.todo.contains(QStringLiteral("8 kHz 0.30 s · se prometió —")));
        // With nothing promised under the Schroeder frequency the 63 Hz row is left out entirely,
        // not printed without a promise.
        QCOMPARE(l.todo.contains(QStringLiteral("63 Hz 0.50 s")), !noPrometer);
        // The act is signed below its last band, whatever the report's option says.
        QVERIFY2(l.todo.indexOf(QStringLiteral("Ana Ruiz")) > l.todo.indexOf(QStringLiteral("8 kHz 0.30 s")),
                 qPrintable(l.todo));
        // Limited to one row of the data, so the second one does not overwrite the picture.
        if (!noPrometer)
            guardarImagen(Informe::acta(e), 1, QStringLiteral("acta"));
    }

    // Measured after the works with the T20 rejected at 500 Hz but a T30 there: the row says
    // so instead of reading as unmeasured; a band with neither is "sin medir".
    void actaConSoloT30()
    {
        Ajustes::Datos a = ajustesDePrueba();
        // Keeps the low bands in the act, whatever Schroeder frequency the sample gives.
        a.noPrometerBajoSchroeder = false;
        Proyecto p = Muestras::casaReforma();
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        // Installed a day before the new sweep, so that the sweep counts as taken after the works.
        p.fechaDeInstalacion = ahora.addDays(-1);
        Toma t;
        // 500 Hz lacks a T20 but has a T30 of 0.45 s, while 1 kHz has neither. The two rows must
        // read differently.
        t.t20 = {0.4, 0.4, 0.4, std::nullopt, std::nullopt, 0.4, 0.4, 0.4};
        t.t30 = {0.41, 0.41, 0.41, 0.45, std::nullopt, 0.41, 0.41, 0.41};
        // Validity follows T20 alone, so 500 Hz stays invalid even though it has a T30.
        for (const auto& v : t.t20)
            t.valida.push_back(v.has_value());
        Barrido despues;
        despues.fecha = ahora;
        despues.vigente = true;
        despues.tomas = {t};
        p.barridos.push_back(despues);
        EntradaDelInforme e = EntradaDelInforme::desde(p, a);
        // Unlike the other act tests, the verification comes from desde and is not set by hand.
        // The rows below mean nothing without it.
        QVERIFY(e.verificacion);
        const Leido l = leer(Informe::acta(e));
        sinNumerosRotos(l.todo);
        QVERIFY2(l.todo.contains(QStringLiteral("500 Hz T20 no válido · T30 0.45 s · se prometió")), qPrintable(l.todo));
        QVERIFY2(l.todo.contains(QStringLiteral("1 kHz sin medir · se prometió")), qPrintable(l.todo));
        QVERIFY(l.todo.contains(QStringLiteral("250 Hz 0.40 s · se prometió")));
        QVERIFY(l.todo.contains(QStringLiteral("Bandas dentro de lo prometido")));
        // A missing time must not be printed as if it were zero.
        QVERIFY(!l.todo.contains(QStringLiteral("0.00 s")));
    }

    // Without a verification the act still comes out with its title, but without the line that
    // counts the bands.
    void actaSinVerificacion()
    {
        const EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReforma(), ajustesDePrueba());
        QVERIFY(!e.verificacion);
        const Leido l = leer(Informe::acta(e));
        QVERIFY(l.todo.contains(QStringLiteral("Acta de verificación")));
        QVERIFY(!l.todo.contains(QStringLiteral("Bandas dentro")));
    }

    // The act, the report and an unknown page name all take the paper of the settings.
    void papel_data()
    {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<QString>("tamano");
        QTest::newRow("A4") << "A4" << "595 x 842";
        // Letter paper in points: 8.5 × 11 inches at 72 to the inch is 612 × 792.
        QTest::newRow("Carta") << "Carta" << "612 x 792";
    }
    void papel()
    {
        QFETCH(QString, papel);
        QFETCH(QString, tamano);
        Ajustes::Datos a = ajustesDePrueba();
        a.papel = papel;
        const EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReformaMedida(), a);
        QCOMPARE(LecturaDePdf::leer(Informe::acta(e)).tamano, tamano);
        QCOMPARE(LecturaDePdf::leer(Informe::documento(e)).tamano, tamano);
        // Options handed over directly, with just the annex set, must not bring another paper
        // size: that one still follows the settings held in the input.
        Informe::Opciones delDialogo;
        delDialogo.anexo = true;
        QCOMPARE(LecturaDePdf::leer(Informe::documento(e, delDialogo)).tamano, tamano);
    }

    void opcionesDeLosAjustes()
    {
        Ajustes::Datos a;
        // Untouched settings and default options must agree, or a report rendered with {} would
        // differ from one made with the settings' defaults.
        QCOMPARE(Informe::Opciones::de(a), Informe::Opciones{});
        a.informeParaQuien = QStringLiteral("Técnico");
        a.conFirma = false;
        // The annex is not a flag in the settings: it is asked for by its name in the list of
        // sections.
        a.seccionesDelInforme << QStringLiteral("Anexo ISO");
        const Informe::Opciones o = Informe::Opciones::de(a);
        QVERIFY(o.tecnico() && o.anexo && !o.firma);
        // The reader is compared exactly, so a lowercase initial is not the technical reader.
        a.informeParaQuien = QStringLiteral("técnico");
        QVERIFY(!Informe::Opciones::de(a).tecnico());
    }

    // A page name that paginas does not know falls back to the act, so a misspelt name gives an
    // act and not an error or an empty page.
    void otroNombreEsElActa()
    {
        auto e = std::make_shared<const EntradaDelInforme>(
            EntradaDelInforme::desde(Muestras::casaReforma(), ajustesDePrueba()));
        const Leido l = leer(Informe::renderizar(Informe::paginas(e, {QStringLiteral("Cualquiera")}, {}), "A4"));
        QVERIFY(l.todo.contains(QStringLiteral("Acta de verificación")));
    }

    // The lines add up to 4 × 2,000 + 0.5 × 4,000 = 10,000. When nothing says whether tax is
    // included, 16 % is added: 1,600 and a total of 11,600. When it is included the total stays at
    // 10,000 and the tax is the part inside it, 10,000 − 10,000 / 1.16 = 1,379.
    void cotizacion_data()
    {
        QTest::addColumn<std::optional<bool>>("incluido");
        QTest::addColumn<QString>("impuesto");
        QTest::addColumn<QString>("total");
        QTest::newRow("sin decir") << std::optional<bool>() << "IVA 16 % $1,600" << "Total USD $11,600";
        QTest::newRow("incluido") << std::optional<bool>(true) << "IVA 16 % $1,379" << "Total USD $10,000";
    }
    // Puts a hand-made quotation in the input and renders its page alone, so each printed figure
    // can be worked out from the lines below.
    void cotizacion()
    {
        QFETCH(std::optional<bool>, incluido);
        QFETCH(QString, impuesto);
        QFETCH(QString, total);
        EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReforma(), ajustesDePrueba());
        Cotizacion c;
        c.folio = QStringLiteral("ACU-7");
        c.vigenciaDias = 15;
        c.iva = 0.16;
        c.ivaIncluido = incluido;
        c.anticipo = 0.3;
        c.porEtapas = true;
        // Differs from the currency set in initTestCase, which proves that the page uses the
        // quotation's own.
        c.moneda = QStringLiteral("EUR");
        c.partidas = {{QStringLiteral("panel-50"), QStringLiteral("Panel"), 4, QStringLiteral("pza"), 2000, false, {}},
                      {QStringLiteral("instalacion"), QStringLiteral("Instalación"), 0.5, QStringLiteral("día"), 4000, false, {}}};
        // Just the exclusions marked true are printed, so "Pintura y acabados" must be missing.
        // They come out in alphabetical order, not in the order given.
        c.exclusiones = {{QStringLiteral("Obra eléctrica"), true}, {QStringLiteral("Muebles y cortinas"), true},
                         {QStringLiteral("Pintura y acabados"), false}};
        e.cotizacion = c;
        const Leido l = leer(Informe::renderizar(
            Informe::paginas(std::make_shared<const EntradaDelInforme>(e), {QStringLiteral("Cotización")}, {}), "A4"));
        const QString euros = l.todo;
        QVERIFY2(euros.contains(QStringLiteral("Panel · 4 pza 8,000 €")), qPrintable(euros));
        QVERIFY(euros.contains(QStringLiteral("Instalación · 0.5 día 2,000 €")));
        QVERIFY(euros.contains(QStringLiteral("Subtotal 10,000 €")));
        // The rows are written in dollars and turned into the euro form, where the sign goes last:
        // "IVA 16 % $1,600" becomes "IVA 16 % 1,600 €".
        QString esperadoImpuesto = impuesto;
        esperadoImpuesto.replace(QStringLiteral("$"), QString()).append(QStringLiteral(" €"));
        QVERIFY2(euros.contains(esperadoImpuesto), qPrintable(euros));
        // The total also names its currency, so "Total USD $11,600" becomes "Total EUR 11,600 €".
        QString esperadoTotal = total;
        esperadoTotal.replace(QStringLiteral("USD $"), QStringLiteral("EUR ")).append(QStringLiteral(" €"));
        QVERIFY2(euros.contains(esperadoTotal), qPrintable(euros));
        // Payment by stages has its own wording, which replaces the plain "Anticipo del 50 %"
        // style of the sample's quotation; the 0.3 is printed as 30 %.
        QVERIFY(euros.contains(QStringLiteral("Pago por etapas: 30 % de anticipo, el resto contra avance de obra. No "
                                              "incluye: Muebles y cortinas, Obra eléctrica.")));
        QVERIFY(euros.contains(QStringLiteral("ACU-7 · vigencia 15 días")));
        QVERIFY(euros.contains(QStringLiteral("Ana Ruiz")));
    }

    // Asked for by name without a quotation, the page keeps its title and drops the sums and the
    // signature.
    void sinCotizacion()
    {
        Ajustes::Datos a = ajustesDePrueba();
        EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReforma(), a);
        QVERIFY(!e.cotizacion);
        const Leido l = leer(Informe::renderizar(
            Informe::paginas(std::make_shared<const EntradaDelInforme>(e), {QStringLiteral("Cotización")}, {}), "A4"));
        QVERIFY(l.todo.contains(QStringLiteral("Cotización")));
        QVERIFY(!l.todo.contains(QStringLiteral("Subtotal")));
        QVERIFY(!l.todo.contains(QStringLiteral("Ana Ruiz")));
    }

    void nombresDePaginas_data()
    {
        QTest::addColumn<int>("trabajo");
        QTest::addColumn<QStringList>("secciones");
        QTest::addColumn<bool>("cotizacion");
        QTest::addColumn<bool>("anexo");
        QTest::addColumn<QStringList>("nombres");
        // Out of order on purpose for the check: the result must follow the report's fixed order,
        // not that of the settings.
        const QStringList todas{"Cotización", "Portada", "Plano", "Resumen", "Mediciones", "Propuesta"};
        QTest::newRow("acondicionamiento")
            << int(Trabajo::acondicionamiento) << todas << true << false
            << QStringList{"Portada", "Resumen", "Plano", "Mediciones", "Propuesta", "Cotización"};
        // Sections that were not asked for stay out, and the annex goes at the end.
        QTest::newRow("con anexo") << int(Trabajo::acondicionamiento) << QStringList{"Plano"} << false << true
                                   << QStringList{"Plano", "Anexo ISO"};
        // Insulation jobs have their own set of pages, so the room sections are ignored. Without a
        // quotation there is no "Cotización" page, even though the section is in the list.
        QTest::newRow("aereo") << int(Trabajo::aislamientoAereo) << todas << false << true
                               << QStringList{"Portada", "Resultado", "Curva", "Anexo Pro"};
        // With no sections chosen the insulation pages still appear. The quotation goes before the
        // annex, and "Anexo Pro" is there although the annex flag is off.
        QTest::newRow("impacto cotizado") << int(Trabajo::impacto) << QStringList{} << true << false
                                          << QStringList{"Portada", "Resultado", "Curva", "Cotización", "Anexo Pro"};
    }
    void nombresDePaginas()
    {
        QFETCH(int, trabajo);
        QFETCH(QStringList, secciones);
        QFETCH(bool, cotizacion);
        QFETCH(bool, anexo);
        QFETCH(QStringList, nombres);
        QCOMPARE(Informe::paginasDelInforme(Trabajo(trabajo), secciones, cotizacion, anexo), nombres);
    }

    // The frequency is rounded, 57.4 to 57, and a mode's magnitude carries its sign. The flutter
    // echo sentence uses neither number.
    void fraseCliente_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<std::optional<double>>("frecuencia");
        QTest::addColumn<double>("magnitud");
        QTest::addColumn<QString>("frase");
        QTest::newRow("modo") << int(Hallazgo::Tipo::modo) << std::optional<double>(57.4) << 8.0
                              << "El cuarto retumba en 57 Hz (+8 dB): causa.";
        QTest::newRow("modo negativo") << int(Hallazgo::Tipo::modo) << std::optional<double>(80) << -3.0
                                       << "El cuarto retumba en 80 Hz (-3 dB): causa.";
        // A missing frequency prints as 0, while one that is not finite prints "—", as
        // numerosRotos checks.
        QTest::newRow("rebote sin frecuencia") << int(Hallazgo::Tipo::rebote) << std::optional<double>() << 4.0
                                               << "En 0 Hz se pierde el sonido: causa.";
        QTest::newRow("eco") << int(Hallazgo::Tipo::ecoFlotante) << std::optional<double>() << 0.0
                             << "Hay eco entre los muros de los lados: causa.";
        // The magnitude is read as centimetres off the axis, and the cause is left out of this
        // sentence.
        QTest::newRow("fuera de eje") << int(Hallazgo::Tipo::escuchaFueraDeEje) << std::optional<double>() << 12.0
                                      << "La silla está 12 cm fuera del centro de las bocinas.";
        QTest::newRow("magnitud rota") << int(Hallazgo::Tipo::escuchaFueraDeEje) << std::optional<double>()
                                       << std::nan("") << "La silla está — cm fuera del centro de las bocinas.";
        QTest::newRow("ruido") << int(Hallazgo::Tipo::ruido) << std::optional<double>() << 35.0
                               << "El cuarto tiene ruido de fondo: causa.";
    }
    void fraseCliente()
    {
        QFETCH(int, tipo);
        QFETCH(std::optional<double>, frecuencia);
        QFETCH(double, magnitud);
        QFETCH(QString, frase);
        Hallazgo h;
        h.tipo = Hallazgo::Tipo(tipo);
        h.frecuencia = frecuencia;
        h.magnitud = magnitud;
        h.causa = QStringLiteral("causa");
        QCOMPARE(Contenidos::fraseCliente(h), frase);
    }

    void conteoSinCatalogo()
    {
        Version v;
        Pieza a;
        a.material = QStringLiteral("panel-50");
        Pieza b;
        b.material = QStringLiteral("ya-no-existe");
        // The material used once comes first in the list, so the order checked below can only come
        // from the counts.
        v.piezas = {b, a, a};
        const auto c = Contenidos::conteo(v, Catalogo::fabrica());
        QCOMPARE(c.size(), size_t(2));
        QCOMPARE(c[0].cuantas, 2);
        // A material no longer in the catalogue is still counted, and its key stands in for the
        // name.
        QCOMPARE(c[1].nombre, QStringLiteral("«ya-no-existe» · ya no está en el catálogo"));
        // No version at all counts as no pieces.
        QVERIFY(Contenidos::conteo(std::nullopt, Catalogo::fabrica()).empty());
    }

    // The insulation samples render cover, result, curve and annex with their figures.
    void aislamiento_data()
    {
        // The sample's name picks the project in the test; the three lists that follow belong to
        // the second, third and fourth pages.
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<QStringList>("resultado");
        QTest::addColumn<QStringList>("curva");
        QTest::addColumn<QStringList>("anexo");
        QTest::newRow("aereo") << "aereo"
                               << QStringList{"Aislamiento aéreo", "Sala 201 → Sala 202 · Tabique 14 cm aplanado dos caras", "ISO 717-1",
                                              "DnT,w", "NNIC", "CONTRA LO QUE SE PIDE",
                                              "Flancos presentes: losa continua, fachada continua."}
                               << QStringList{"DnT por tercio", "· ref", "tercio · Hz"}
                               << QStringList{"ISO 16283-1", "Posiciones en el emisor 3", "Posiciones en el receptor 5",
                                              "no aplica", "descontado (ISO 16283-1 §9.3)", "medida, por octava",
                                              "suma desfavorable"};
        QTest::newRow("impacto") << "impacto"
                                 << QStringList{"Ruido de impacto", "Depto 301 ↓ Depto 201 · Losa de concreto 12 cm", "ISO 717-2", "L'nT,w",
                                                "NISR", "En L'nT,w más bajo es mejor"}
                                 << QStringList{"L'nT por tercio", "· ref"}
                                 << QStringList{"Posiciones de la máquina de golpeteo 4", "Ruido de fondo abajo descontado"};
        QTest::newRow("oficina") << "oficina"
                                 << QStringList{"Oficina abierta", "Planta abierta · ISO 3382-3", "DISTRACCIÓN", "r_D",
                                                "PRIVACIDAD", "CAÍDA", "dB", "5 m o menos."}
                                 << QStringList{"STI por punto", "Punto 1 · 2.0 m STI 0.68 · 51 dB(A)",
                                                "Punto 8 · 16.0 m STI 0.21 · 35 dB(A)"}
                                 << QStringList{"Puntos del recorrido 8", "Ruido de fondo 38 dB(A)", "IEC 60268-16"};
        QTest::newRow("prediccion") << "prediccion"
                                    << QStringList{"Muro M-1", "Predicción ISO 12354 · sin medir", "R_w previsto",
                                                   "Pérdida por flancos 3 a 8 dB", "Esperable medido en obra"}
                                    << QStringList{"R previsto por tercio"}
                                    << QStringList{"Yeso 13", "kg/m²", "Bastidores desacoplados", "Modelo de Sharp"};
    }
    void aislamiento()
    {
        QFETCH(QString, muestra);
        QFETCH(QStringList, resultado);
        QFETCH(QStringList, curva);
        QFETCH(QStringList, anexo);
        // Any other name falls through to the prediction sample, so a new row also needs its own
        // branch here and in the cover line below.
        const Proyecto p = muestra == "aereo" ? Muestras::aereo()
                         : muestra == "impacto" ? Muestras::impacto()
                         : muestra == "oficina" ? Muestras::oficina() : Muestras::prediccion();
        Ajustes::Datos a = ajustesDePrueba();
        // Needed for the "suma desfavorable" line in the annex, which the client's version leaves
        // out.
        a.informeParaQuien = QStringLiteral("Técnico");
        const EntradaDelInforme e = EntradaDelInforme::desde(p, a);
        const QByteArray pdf = Informe::documento(e);
        const Leido l = leer(pdf);
        QCOMPARE(l.r.paginas, 4);
        QCOMPARE(l.r.tamano, QStringLiteral("595 x 842"));
        sinNumerosRotos(l.todo);
        QVERIFY(l.paginas[0].contains(p.nombre));
        const QString linea = muestra == "aereo" ? "Aislamiento aéreo · ISO 16283-1"
                            : muestra == "impacto" ? "Ruido de impacto · ISO 16283-2"
                            : muestra == "oficina" ? "Oficina abierta · ISO 3382-3" : "Predicción de muro · ISO 12354";
        QVERIFY2(l.paginas[0].contains(linea), qPrintable(l.paginas[0]));
        for (const QString& t : resultado)
            QVERIFY2(l.paginas[1].contains(t), qPrintable(t + QStringLiteral(" en:\n") + l.paginas[1]));
        for (const QString& t : curva)
            QVERIFY2(l.paginas[2].contains(t), qPrintable(t + QStringLiteral(" en:\n") + l.paginas[2]));
        for (const QString& t : anexo)
            QVERIFY2(l.paginas[3].contains(t), qPrintable(t + QStringLiteral(" en:\n") + l.paginas[3]));
        // No quotation: the result page carries the signature.
        QVERIFY(l.paginas[1].contains(QStringLiteral("Ana Ruiz")));
        // The signature must not be repeated on the curve's page.
        QVERIFY(!l.paginas[2].contains(QStringLiteral("Ana Ruiz")));
        // The sample's name is part of the file name, so the rows do not overwrite each other's
        // pictures.
        guardarImagen(pdf, 2, QStringLiteral("resultado-") + muestra);
        guardarImagen(pdf, 3, QStringLiteral("curva-") + muestra);
    }

    // The airborne figures are the ratings the domain computes for the sample.
    void cifrasDelAereo()
    {
        const Proyecto p = Muestras::aereo();
        // The expected figures come from the same domain call, so this test checks that they are
        // printed and not how they are rated.
        const auto r = Aislamiento::resultadoAereo(p);
        // Both ratings are optional and are dereferenced below, so a sample without one has to
        // stop here.
        QVERIFY(r && r->dntw && r->stc);
        const Leido l = leer(Informe::documento(EntradaDelInforme::desde(p, ajustesDePrueba())));
        QVERIFY(l.paginas[1].contains(QString::number(r->dntw->valor) + QStringLiteral(" dB")));
        QVERIFY(l.paginas[1].contains(QString::number(r->stc->valor)));
        QVERIFY(!l.paginas[3].contains(QStringLiteral("suma desfavorable")));  // client's reader
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it;
// without that the test does not link.
QTEST_MAIN(PaginasTest)
#include "tst_paginas.moc"
