// The printed reports read cleanly: no word is drawn over another on any page of the
// sample reports, read back from the PDF as a reader's tools see it.

#include "LecturaDePdf.h"
#include "Muestras.h"

#include "Pantallas/Informe/PaginasDelInforme.h"

#include <QTest>

#include <cmath>
#include <functional>

using Entrada = std::function<EntradaDelInforme()>;
// QTest hands column values over as QVariant, so the function type has to be registered, and the
// macro must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Entrada)

namespace {

Ajustes::Datos ajustes(const QString& papel)
{
    Ajustes::Datos a;
    a.marcaNombre = QStringLiteral("Estudio Eco");
    a.marcaContacto = QStringLiteral("hola@eco.mx · 55 1234 5678");
    a.marcaFirma = QStringLiteral("Ana Ruiz");
    a.marcaCedula = QStringLiteral("Cédula 123456");
    a.papel = papel;
    return a;
}

// Fixed rather than read from the clock, so every run hands the reports the same date.
const QDateTime hoy(QDate(2026, 5, 5), QTime(9, 0));

// The measured room with its verification, so that the act draws all three series.
EntradaDelInforme casaVerificada(const QString& papel)
{
    EntradaDelInforme e = EntradaDelInforme::desde(Muestras::casaReformaMedida(), ajustes(papel), hoy);
    // The sample's own measurement becomes the series before the works; the one after comes from
    // the verification below.
    e.antes = e.medido;
    Verificacion v;
    v.medido = {0.7, 0.6, 0.5, 0.45, 0.42, 0.4, 0.38, std::nullopt};
    v.prometido = std::vector<double>(8, 0.45);
    // The missing eighth time is tested before it is dereferenced and counts as outside. With 0.45
    // promised, 0.6 is 0.15 away and fails while 0.38 is 0.07 away and passes, so bands three to
    // seven are within.
    for (size_t i = 0; i < v.prometido.size(); ++i)
        v.dentro.push_back(v.medido[i] && std::abs(*v.medido[i] - v.prometido[i]) <= 0.1);
    e.verificacion = v;
    return e;
}

// The order matters: the test uses the same list to request the pages and to name page k when a
// check fails.
QStringList todasLasPaginas(const EntradaDelInforme& e)
{
    if (e.proyecto.trabajo == Trabajo::acondicionamiento)
        return {QStringLiteral("Portada"),    QStringLiteral("Resumen"),    QStringLiteral("Plano"),
                QStringLiteral("Mediciones"), QStringLiteral("Propuesta"),  QStringLiteral("Cotización"),
                QStringLiteral("Anexo ISO"),  QStringLiteral("Acta")};
    return {QStringLiteral("Portada"), QStringLiteral("Resultado"), QStringLiteral("Curva"),
            QStringLiteral("Cotización"), QStringLiteral("Anexo Pro")};
}

} // namespace

class SolapesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void muestras_data()
    {
        QTest::addColumn<Entrada>("entrada");
        // Capturing by value copies the paper name itself; a reference would dangle, since the
        // string passed in each row is a temporary and the function runs only later, in the test
        // body.
        const auto desde = [](Proyecto (*muestra)(), const QString& papel) {
            return Entrada([=] { return EntradaDelInforme::desde(muestra(), ajustes(papel), hoy); });
        };
        QTest::newRow("casa reforma") << desde(Muestras::casaReforma, QStringLiteral("A4"));
        QTest::newRow("casa reforma medida, carta") << Entrada([] { return casaVerificada(QStringLiteral("Carta")); });
        QTest::newRow("casa reforma medida, A4") << Entrada([] { return casaVerificada(QStringLiteral("A4")); });
        QTest::newRow("aislamiento aereo") << desde(Muestras::aereo, QStringLiteral("A4"));
        QTest::newRow("impacto") << desde(Muestras::impacto, QStringLiteral("A4"));
        QTest::newRow("oficina abierta") << desde(Muestras::oficina, QStringLiteral("Carta"));
        QTest::newRow("prediccion") << desde(Muestras::prediccion, QStringLiteral("A4"));
    }

    // Every page for the technical reader (the longest version), every word checked
    // against every other word of its page.
    void muestras()
    {
        QFETCH(Entrada, entrada);
        const EntradaDelInforme e = entrada();
        Informe::Opciones opciones;
        opciones.paraQuien = QStringLiteral("Técnico");
        const QStringList nombres = todasLasPaginas(e);
        const QByteArray pdf = Informe::renderizar(
            Informe::paginas(std::make_shared<const EntradaDelInforme>(e), nombres, opciones), e.ajustes.papel);
        const auto paginas = LecturaDePdf::palabras(pdf);
        // Each name must yield exactly one sheet, so a page that spills over or goes missing fails
        // here. Stopping on a mismatch also keeps the index into the names valid in the loop.
        QCOMPARE(qsizetype(paginas.size()), nombres.size());
        for (size_t k = 0; k < paginas.size(); ++k) {
            // A blank or unreadable page has no words to collide and would pass the overlap check,
            // so at least six are required first.
            QVERIFY2(paginas[k].size() > 5, qPrintable(nombres[int(k)]));
            const QStringList encima = LecturaDePdf::solapes(paginas[k]);
            QVERIFY2(encima.isEmpty(), qPrintable(nombres[int(k)] + QStringLiteral(": ") + encima.join(u'\n')));
        }
    }
};

QTEST_MAIN(SolapesTest)
#include "tst_solapes.moc"
