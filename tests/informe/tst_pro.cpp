/*
 * Checks the wording of the report's result, curve and annex pages for insulation, office and
 * prediction jobs. A test takes a complete sample project from Muestras, removes or changes the
 * one part it is about, turns it into report input, and compares the text that paginasDe() reads
 * back from the rendered PDF. Expected numbers are mostly computed from the same sample through
 * Aislamiento, so they follow the sample when it changes. One test looks at word positions instead
 * of text.
 */
#include "LecturaDePdf.h"
#include "Muestras.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Pantallas/Informe/PaginasDelInforme.h"

#include <QTest>

#include <optional>

namespace {

// Renders the named pages and returns one string per page, in the order of `nombres`, by cutting
// the text at the form feeds between pages. Tests index the result by that order. Expected phrases
// are matched as continuous text, so they also fix what stands next to what.
QStringList paginasDe(const EntradaDelInforme& e, const QStringList& nombres, const Informe::Opciones& opciones = {})
{
    const auto r = LecturaDePdf::leer(
        Informe::renderizar(Informe::paginas(std::make_shared<const EntradaDelInforme>(e), nombres, opciones), "A4"));
    return Muestras::plano(r.texto).split(u'\f');
}

// Only the rating family varies here; the other settings keep their defaults. A test that needs
// more, such as a signature, builds its input itself.
EntradaDelInforme entrada(const Proyecto& p, FamiliaDeNormas familia = FamiliaDeNormas::iso)
{
    Ajustes::Datos a;
    a.familiaDeNormas = familia;
    return EntradaDelInforme::desde(p, a);
}

} // namespace

class ProTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without the receiving room's reverberation the rating is D_w and the result is
    // flagged as preliminary.
    void preliminar()
    {
        Proyecto p = Muestras::aereo();
        // The rating is still computed without this record, so `dntw` stays set; what changes is
        // the name printed for it and the warning.
        p.aislamiento->reverberacion.reset();
        const auto r = Aislamiento::resultadoAereo(p);
        QVERIFY(r && r->preliminar && r->dntw);
        const QString texto = paginasDe(entrada(p), {QStringLiteral("Resultado")}).first();
        QVERIFY2(texto.contains(*r->preliminar + QStringLiteral(". No es un resultado para entregar como definitivo.")),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("D_w NNIC")), qPrintable(texto));
        // The untouched sample is the counter-check: it must show the standardised name and no
        // warning.
        const QString completo = paginasDe(entrada(Muestras::aereo()), {QStringLiteral("Resultado")}).first();
        QVERIFY(completo.contains(QStringLiteral("DnT,w NNIC")));
        QVERIFY(!completo.contains(QStringLiteral("No es un resultado para entregar")));
    }

    // `sobra` is how many dB the measured rating exceeds the demand: 3 passes with room to spare,
    // 0 passes exactly on the limit, and -3 fails and names the shortfall.
    void exigencia_data()
    {
        QTest::addColumn<int>("sobra");
        QTest::addColumn<QString>("fila");
        QTest::newRow("cumple") << 3 << "Propio · Contrato estricto cumple";
        QTest::newRow("justo") << 0 << "Propio · Contrato estricto cumple";
        QTest::newRow("faltan") << -3 << "Propio · Contrato estricto faltan 3 dB";
    }
    void exigencia()
    {
        QFETCH(int, sobra);
        QFETCH(QString, fila);
        Proyecto p = Muestras::aereo();
        const int dntw = Aislamiento::resultadoAereo(p)->dntw->valor;
        Exigencia propia;
        propia.pais = QStringLiteral("Propio");
        propia.norma = QStringLiteral("Contrato");
        propia.nivel = QStringLiteral("Estricto");
        // Derived from the computed rating, so the cases hold whatever the sample measures. With a
        // rating of 52 the three demands would be 49, 52 and 55.
        propia.aereoMinimo = dntw - sobra;
        p.requisitoPropio = propia;
        // The list is emptied so that `requisitoPropio` is the requirement under test. Its level
        // is given as "Estricto" but expected in lower case within the row.
        p.requisitos = std::vector<QString>{};
        const QString texto = paginasDe(entrada(p), {QStringLiteral("Resultado")}).first();
        QVERIFY2(texto.contains(QStringLiteral("CONTRA LO QUE SE PIDE ") + fila), qPrintable(texto));
    }

    // A requirement about impact has no row on an airborne page; the heading stays.
    void exigenciaQueNoAplica()
    {
        // Here the project is an impact one and the requirement sets nothing but an airborne
        // minimum, so there is no impact figure to compare it with.
        Proyecto p = Muestras::impacto();
        Exigencia soloAereo;
        soloAereo.pais = QStringLiteral("Propio");
        soloAereo.norma = QStringLiteral("Muros");
        soloAereo.aereoMinimo = 50;
        p.requisitoPropio = soloAereo;
        p.requisitos = std::vector<QString>{};
        const QString texto = paginasDe(entrada(p), {QStringLiteral("Resultado")}).first();
        QVERIFY(texto.contains(QStringLiteral("CONTRA LO QUE SE PIDE")));
        QVERIFY(!texto.contains(QStringLiteral("Propio · Muros")));
    }

    // The heading of the requirement check stands apart from the note above it, on the
    // impact page where the note comes first.
    void notaYExigenciasSeparadas()
    {
        const EntradaDelInforme e = entrada(Muestras::impacto());
        // Text alone cannot show spacing, so this test reads the words with their boxes.
        const auto leidas = LecturaDePdf::palabras(Informe::renderizar(
            Informe::paginas(std::make_shared<const EntradaDelInforme>(e), {QStringLiteral("Resultado")}, {}), "A4"));
        QCOMPARE(leidas.size(), size_t(1));
        std::optional<QRectF> finDeLaNota, encabezado;
        for (const LecturaDePdf::Palabra& p : leidas.front()) {
            // "revés." is taken as the end of the note and "CONTRA" as the start of the heading.
            // Should a word occur twice, the last one wins; if the note is reworded, the check
            // below fails instead of passing unnoticed.
            if (p.texto == QStringLiteral("revés."))
                finDeLaNota = p.caja;
            if (p.texto == QStringLiteral("CONTRA"))
                encabezado = p.caja;
        }
        QVERIFY(finDeLaNota && encabezado);
        // Page y grows downwards, so the gap is the heading's top minus the note's bottom. An
        // overlap gives a negative number and fails as well.
        QVERIFY2(encabezado->top() - finDeLaNota->bottom() >= 4,
                 qPrintable(QString::number(encabezado->top() - finDeLaNota->bottom())));
    }

    void sinNombresNiElemento()
    {
        Proyecto p = Muestras::aereo();
        // Without names the title falls back to the role of each room: index 0 is the source,
        // index 1 the receiver.
        p.recintos[0].nombre.reset();
        p.recintos[1].nombre.reset();
        p.elemento.reset();
        const QString texto = paginasDe(entrada(p), {QStringLiteral("Resultado")}).first();
        QVERIFY2(texto.contains(QStringLiteral("Aislamiento aéreo Emisor → Receptor · ISO 717-1")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("Flancos presentes")));
    }

    // `resultado` is looked for on the first page and `anexo` on the second. The measured rows
    // expect "Resultados" straight after the standard's number, so nothing may be printed between
    // the two.
    void sinDatos_data()
    {
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("anexo");
        QTest::newRow("aereo") << "aereo" << "Sin medición completa todavía." << "Anexo · cómo se midió ISO 16283-1 Resultados";
        QTest::newRow("impacto") << "impacto" << "Sin medición completa todavía." << "Anexo · cómo se midió ISO 16283-2 Resultados";
        QTest::newRow("oficina") << "oficina" << "Sin puntos medidos todavía." << "Anexo · cómo se midió ISO 3382-3 Resultados";
        QTest::newRow("prediccion") << "prediccion" << "Predicción Predicción ISO 12354 · sin medir Quilvano Resultados"
                                    << "Bastidores compartidos Modelo de Sharp";
    }
    void sinDatos()
    {
        QFETCH(QString, muestra);
        QFETCH(QString, resultado);
        QFETCH(QString, anexo);
        // Each branch clears the record its own kind of job depends on and leaves the rest of the
        // sample alone. A name matching none of the first three is treated as the prediction.
        Proyecto p;
        if (muestra == "aereo") {
            p = Muestras::aereo();
            p.aislamiento.reset();
        } else if (muestra == "impacto") {
            p = Muestras::impacto();
            p.impacto.reset();
        } else if (muestra == "oficina") {
            p = Muestras::oficina();
            p.oficina.reset();
        } else {
            p = Muestras::prediccion();
            p.muro.reset();
        }
        const QStringList paginas = paginasDe(entrada(p), {QStringLiteral("Resultado"), QStringLiteral("Anexo Pro")});
        QVERIFY2(paginas[0].contains(resultado), qPrintable(paginas[0]));
        QVERIFY2(paginas[1].contains(anexo), qPrintable(paginas[1]));
        // With no result there is nothing to hold against a requirement, so even the heading has
        // to go.
        QVERIFY(!paginas[0].contains(QStringLiteral("CONTRA LO QUE SE PIDE")));
    }

    // The rating family picks the reference curve and the rated bands of the curve page.
    void familia_data()
    {
        // Carried as int and cast back on use, so the enum needs no metatype of its own.
        QTest::addColumn<int>("familia");
        QTest::addColumn<bool>("ref100");
        QTest::addColumn<bool>("ref4k");
        // The ISO 717-1 rating runs from 100 to 3150 Hz and the ASTM one from 125 to 4000 Hz, so
        // 100 Hz and 4 kHz tell the two apart.
        QTest::newRow("iso") << int(FamiliaDeNormas::iso) << true << false;
        QTest::newRow("astm") << int(FamiliaDeNormas::astm) << false << true;
    }
    void familia()
    {
        QFETCH(int, familia);
        QFETCH(bool, ref100);
        QFETCH(bool, ref4k);
        const Proyecto p = Muestras::aereo();
        const auto r = Aislamiento::resultadoAereo(p);
        const NumeroUnico& n = FamiliaDeNormas(familia) == FamiliaDeNormas::iso ? *r->dntw : *r->stc;
        const QString texto = paginasDe(entrada(p, FamiliaDeNormas(familia)), {QStringLiteral("Curva")}).first();
        // A band outside the rating may still have its measured value in the table; what it must
        // lack is the "ref" part, so the pattern accepts any number before it.
        QCOMPARE(texto.contains(QRegularExpression(QStringLiteral("100 Hz [\\d.]+ dB · ref"))), ref100);
        QCOMPARE(texto.contains(QRegularExpression(QStringLiteral("4 kHz [\\d.]+ dB · ref"))), ref4k);
        // Index 13 is 1 kHz, counting third octaves from 50 Hz at 0. The band is rated in both
        // families, with the reference taken from the matching rating and the measured value from
        // `dnt` either way.
        const QString ref1k = QString::asprintf(" · ref %.0f", *n.referenciaDesplazada[13]);
        QVERIFY2(texto.contains(QStringLiteral("1 kHz ") + QString::asprintf("%.1f dB", *r->dnt[13]) + ref1k),
                 qPrintable(texto));
    }

    // 21 bands split 11 on the left, 10 on the right.
    void tablaEnDosColumnas()
    {
        const QString texto = paginasDe(entrada(Muestras::impacto()), {QStringLiteral("Curva")}).first();
        // The left column runs from 50 to 500 Hz, so 630 Hz is the first band on the right.
        const qsizetype izquierda = texto.indexOf(QStringLiteral("50 Hz"));
        const qsizetype derecha = texto.indexOf(QStringLiteral("630 Hz"));
        QVERIFY(izquierda > 0 && derecha > izquierda);
        // Rows of the two columns share lines: 50 Hz stands next to 630 Hz.
        QVERIFY2(texto.mid(izquierda, derecha - izquierda).count(QStringLiteral(" Hz ")) == 1, qPrintable(texto));
    }

    void notaTecnica_data()
    {
        QTest::addColumn<QString>("paraQuien");
        QTest::addColumn<bool>("nota");
        QTest::newRow("cliente") << "Cliente" << false;
        QTest::newRow("técnico") << "Técnico" << true;
        // The reader is matched by exact spelling: without the accent the report stays in its
        // plain form.
        QTest::newRow("tecnico sin acento") << "Tecnico" << false;
    }
    void notaTecnica()
    {
        QFETCH(QString, paraQuien);
        QFETCH(bool, nota);
        Informe::Opciones o;
        o.paraQuien = paraQuien;
        const QStringList paginas =
            paginasDe(entrada(Muestras::oficina()), {QStringLiteral("Resultado"), QStringLiteral("Anexo Pro")}, o);
        QCOMPARE(paginas[1].contains(QStringLiteral("suma desfavorable ≤ 32 dB")), nota);
        // No options given, so these are the pages for the default reader.
        const QStringList cliente =
            paginasDe(entrada(Muestras::oficina()), {QStringLiteral("Resultado"), QStringLiteral("Anexo Pro")});
        QCOMPARE(paginas[0], cliente[0]);  // the result page is the same for both readers
    }

    // Without a result the chart shows its zones only and the table has no rows; an office
    // without its record falls back to that empty chart.
    void curvaVacia_data()
    {
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("prediccion") << "prediccion" << "R previsto por tercio";
        QTest::newRow("oficina") << "oficina" << "STI por punto";
    }
    void curvaVacia()
    {
        QFETCH(QString, muestra);
        QFETCH(QString, titulo);
        Proyecto p = muestra == "oficina" ? Muestras::oficina() : Muestras::prediccion();
        // Both records are cleared for either sample, which spares a branch; the row's own chart
        // loses the one it draws from.
        p.muro.reset();
        p.oficina.reset();
        const QString texto = paginasDe(entrada(p), {QStringLiteral("Curva")}).first();
        QVERIFY(texto.contains(titulo));
        QVERIFY2(!texto.contains(QStringLiteral("tercio · Hz")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral(" Hz ")));
        // The search is case-sensitive: "Punto" would be the table's heading, while the office
        // title "STI por punto" does not match it.
        QVERIFY(!texto.contains(QStringLiteral("Punto")));
    }

    void capasDelMuro()
    {
        Proyecto p = Muestras::prediccion();
        // Guards the resize below, which must shorten the list and not add blank layers.
        QVERIFY(p.muro && p.muro->capas.size() >= 2);
        p.muro->capas.resize(2);
        p.muro->capas[0].nombre = QStringLiteral("Placa A");
        // 8.26 has to be rounded to 8.3, and the zero mass of the second layer has to print as a
        // dash, not as 0 kg/m².
        p.muro->capas[0].masaSuperficial = 8.26;
        p.muro->capas[1].nombre = QStringLiteral("Relleno B");
        p.muro->capas[1].masaSuperficial = 0;
        p.muro->bastidoresDesacoplados = false;
        const QString texto = paginasDe(entrada(p), {QStringLiteral("Anexo Pro")}).first();
        QVERIFY2(texto.contains(QStringLiteral("Placa A 8.3 kg/m² Relleno B — Bastidores compartidos")),
                 qPrintable(texto));
    }

    // With a quotation on offer the signature moves to the quotation page.
    void firmaConCotizacion()
    {
        Ajustes::Datos a;
        a.marcaFirma = QStringLiteral("Ana Ruiz");
        EntradaDelInforme e = EntradaDelInforme::desde(Muestras::aereo(), a);
        e.cotizacion = Cotizacion{};
        e.cotizacion->folio = QStringLiteral("ACU-9");
        // Uses the report's own page list instead of naming pages, so the order is tested too: the
        // quotation is expected at index 3.
        const QStringList paginas = paginasDe(e, Informe::paginasDelInforme(Trabajo::aislamientoAereo, {}, true, false));
        QCOMPARE(paginas.size(), 6);
        QVERIFY(!paginas[1].contains(QStringLiteral("Ana Ruiz")));
        QVERIFY(paginas[3].contains(QStringLiteral("Cotización ACU-9")));
        QVERIFY(paginas[3].contains(QStringLiteral("Ana Ruiz")));
        Informe::Opciones sinFirma;
        sinFirma.firma = false;
        // With the quotation gone the signature would belong on the result page again, so its
        // absence there is due to the `firma` option.
        e.cotizacion.reset();
        QVERIFY(!paginasDe(e, {QStringLiteral("Resultado")}, sinFirma).first().contains(QStringLiteral("Ana Ruiz")));
    }
};

QTEST_MAIN(ProTest)
#include "tst_pro.moc"
