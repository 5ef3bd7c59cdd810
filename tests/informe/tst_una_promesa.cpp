// One promise: a room whose T20 was rejected at 63 and 125 Hz before the works (a T30
// there) reads the same promised time per band in the design strip, the report's proposal
// series, the proposal comparison, the verification dialog and the act; and a band read
// after the works by its T30 is judged on that T30, in the dialog, the act and on closing.
// The promise is the job's: quoted once, it is kept, and every place reads the same bands,
// figures and count whichever sweep set the analysis has open; a room or pieces changed
// after quoting are said, never promised anew. Under the default settings.

#include "LecturaDePdf.h"
#include "Muestras.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Diseno/CurvasDeVersiones.h"
#include "Pantallas/Diseno/SeccionesDeDiseno.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Informe/PaginasDelInforme.h"
#include "Pantallas/Informe/Contenidos.h"
#include "Pantallas/Salidas/ModalVerificacion.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

using Bandas8 = std::vector<std::optional<double>>;

const QDateTime ahora = QDateTime::currentDateTimeUtc();

// One take; a band's T20 counts where it is present.
Toma tomaDe(qint64 posicion, const Bandas8& t20, const Bandas8& t30)
{
    Toma t;
    t.posicion = posicion;
    t.t20 = t20;
    t.t30 = t30;
    for (const auto& v : t20)
        t.valida.push_back(v.has_value());
    return t;
}

Barrido barridoDe(const QDateTime& fecha, std::vector<Toma> tomas)
{
    Barrido b;
    b.fecha = fecha;
    b.vigente = true;
    b.tomas = std::move(tomas);
    return b;
}

// Measured before the works with the T20 rejected at 63 and 125 Hz by both takes (their
// T30 1.19 and 1.06 s there), the one proposal quoted, installed yesterday.
Proyecto antesDeLaObra()
{
    Proyecto p = Muestras::casaReformaMedida();
    const std::optional<double> no;
    p.barridos = {barridoDe(ahora.addDays(-3),
                            {tomaDe(1, {no, no, 0.96, 0.9, 0.84, 0.8, 0.74, 0.7},
                                    {1.2, 1.07, 0.97, 0.91, 0.85, 0.81, 0.75, 0.71}),
                             tomaDe(2, {no, no, 0.94, 0.9, 0.86, 0.8, 0.76, 0.7},
                                    {1.18, 1.05, 0.95, 0.89, 0.87, 0.79, 0.77, 0.69})})};
    p.versionCotizada = p.versiones.front().id;
    p.instalado = true;
    p.fechaDeInstalacion = ahora.addDays(-1);
    return p;
}

// The promise worked out by hand: each band's own measured time, the T30 mean where no
// take has a valid T20.
std::vector<double> promesaAMano(const Proyecto& p)
{
    const Bandas8 medido{1.19, 1.06, 0.95, 0.9, 0.85, 0.8, 0.75, 0.7};
    return Acustica::prediccion(medido, p.recinto(), p.versiones.front().piezas);
}

QString dos(std::optional<double> v)
{
    return v && std::isfinite(*v) ? QString::asprintf("%.2f", *v) : QStringLiteral("—");
}

template <class Lista>
std::optional<double> en(const Lista& lista, int i)
{
    if (i < 0 || size_t(i) >= lista.size())
        return std::nullopt;
    return lista[size_t(i)];
}

// The act as written, its blanks collapsed.
QString textoDelActa(const EstudioFacade& e)
{
    return Muestras::plano(LecturaDePdf::leer(Informe::acta(Informe::entradaDe(e, *e.proyecto()))).texto);
}

// The act's row of a band: "125 Hz …", "1 kHz …" up to its promise or the end.
QString filaDelActa(const QString& acta, int banda)
{
    const QString inicio = Bandas::nombre(banda) + QLatin1Char(' ');
    const qsizetype desde = acta.indexOf(QRegularExpression(QStringLiteral("(^| )") + QRegularExpression::escape(inicio)
                                                            + QStringLiteral("(\\d|T20|sin)")));
    if (desde < 0)
        return QStringLiteral("(sin fila de %1 en «%2»)").arg(inicio, acta);
    const QString resto = acta.mid(desde).trimmed();
    static const QRegularExpression fin(QStringLiteral("se prometió (\\d+\\.\\d\\d|—)"));
    const auto hallado = fin.match(resto);
    return hallado.hasMatch() ? resto.left(hallado.capturedEnd()) : resto;
}

// What the dialog's chart reads over a band: its "prometido" line.
QString prometidoEnElDialogo(const EstudioFacade& e, int banda)
{
    const GraficaVerificacion g = ModalVerificacion::cuentas(e).grafica;
    const QSizeF tamano(700, 260);
    const QRectF m = GraficaVerificacion::marco(tamano);
    const auto lectura = g.leer(QPointF(m.left() + banda / 7.0 * m.width(), m.center().y()), tamano);
    if (!lectura)
        return QStringLiteral("(sin lectura)");
    for (const QString& linea : lectura->texto.split(QLatin1Char('\n')))
        if (linea.startsWith(QStringLiteral("prometido ")))
            return linea.section(QLatin1Char(' '), 1, 1);
    return lectura->texto;
}


// The job of the table below, before the works: the sample room three times as long and as
// wide (a Schroeder frequency near 80 Hz, so 125 Hz is promised and 63 Hz is not), measured
// with the T20 rejected at 63 and 125 Hz by both takes; one proposal, not quoted yet.
Proyecto obraEnUnCuartoGrande()
{
    Proyecto p = antesDeLaObra();
    for (Punto& v : p.recinto().vertices) {
        v.x *= 3;
        v.y *= 3;
    }
    p.versionCotizada.reset();
    p.instalado = false;
    p.fechaDeInstalacion.reset();
    return p;
}

enum class Fila { antesAbierto, despuesAbierto, altoCambiado, piezaMovida };

// What every place shows of the promise, once the job of the table is quoted through the
// model, installed and measured again, the given row's change made after quoting and its
// sweep set open in analysis. "Cerrar el trabajo" is pressed last.
struct CeldasDeLaPromesa {
    QString franja, propuesta, hoy, comparacion, dialogo, frase, acta, aviso;
    QString otroRecintoEnElDialogo;  // what the dialog says of the room the promise was made for
    QString informe;                 // the whole report, as written
};

QString enDosDecimales(const std::vector<double>& valores)
{
    QStringList t;
    for (const double v : valores)
        t << (std::isfinite(v) ? QString::asprintf("%.2f", v) : QStringLiteral("—"));
    return t.join(QLatin1Char(' '));
}

// The report's text from `desde` to `hasta`, both titles.
QString entreTitulos(const QString& texto, const QString& desde, const QString& hasta)
{
    const qsizetype i = texto.indexOf(desde);
    const qsizetype j = i < 0 ? -1 : texto.indexOf(hasta, i);
    return i < 0 || j < 0 ? QStringLiteral("(sin «%1» … «%2»)").arg(desde, hasta) : texto.mid(i, j - i);
}

void celdasDeLaPromesa(Fila fila, CeldasDeLaPromesa& c)
{
    EstudioFacade e;
    Informe::conectar(e);
    e.abrir(obraEnUnCuartoGrande(), std::nullopt);
    const QUuid v1 = e.proyecto()->versiones.front().id;
    e.cotizar(v1);
    // The works are installed and the room measured again, dry: 0.2 s in the middle, the
    // 125 Hz band read by its T30 only, 8 kHz as promised. Stored and opened again.
    Proyecto q = Proyecto::deJson(Proyecto::aJson(*e.proyecto()));
    const std::vector<double> promesa = e.prometido();
    const std::optional<double> no;
    Bandas8 t20(8, 0.2), t30(8, 0.21);
    t20[1] = no;
    t20[7] = promesa.at(7);
    q.instalado = true;
    q.fechaDeInstalacion = ahora.addDays(-1);
    q.barridos.push_back(barridoDe(ahora, {tomaDe(1, t20, t30)}));
    EstudioFacade f;
    Informe::conectar(f);
    f.abrir(q, std::nullopt);
    if (fila == Fila::altoCambiado)
        f.cambiarAltoDelRecinto(f.proyecto()->recinto().alto + 0.3);
    if (fila == Fila::piezaMovida)
        f.cambiarPieza(f.proyecto()->versiones.front().piezas.front().id, [](Pieza& pieza) { pieza.posicion += 0.3; });
    f.abrirMedicion(fila == Fila::antesAbierto ? q.barridos.front().id : q.barridos.back().id);

    f.ponerVista(Vista::diseno);
    QStringList franja;
    for (const auto& b : f.mezcla().bandas)
        franja << (b.muerta ? QStringLiteral("·") : b.valor ? QString::asprintf("%.2f", *b.valor) : QStringLiteral("—"));
    c.franja = franja.join(QLatin1Char(' ')) + QStringLiteral(" | ") + f.mezcla().resumen;
    f.ponerVista(Vista::salidas);

    const EntradaDelInforme entrada = Informe::entradaDe(f, *f.proyecto());
    c.propuesta = enDosDecimales(Contenidos::promesaDibujable(entrada.prediccion, entrada));
    c.informe = Muestras::plano(LecturaDePdf::leer(Informe::pdf(f, *f.proyecto())).texto);
    c.hoy = entreTitulos(c.informe, QStringLiteral("Cómo suena hoy"), QStringLiteral("Lo que proponemos"));
    const auto curvas = CurvasDeVersiones::datos(f, false);
    if (curvas && !curvas->curvas.empty()) {
        const QSizeF tamano(700, 260);
        const QRectF r = CurvasDeVersiones::plot(tamano);
        const auto lectura = CurvasDeVersiones::leer(*curvas, QPointF(r.left(), r.center().y()), tamano);
        c.comparacion = enDosDecimales(curvas->curvas.front().tiempos) + QStringLiteral(" | ")
                      + (lectura ? lectura->texto : QStringLiteral("(sin lectura)"));
    }

    f.ponerMostrandoVerificacion(true);
    ModalVerificacion modal(f);
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    const ModalVerificacion::Cuentas cuentas = ModalVerificacion::cuentas(f);
    c.dialogo = enDosDecimales(cuentas.grafica.prometido) + QStringLiteral(" | ") + modal.textoDeBandas()
              + QStringLiteral(" | ") + modal.textoDePromesa();
    c.frase = modal.frase();
    if (const auto* otro = modal.findChild<Texto*>(QStringLiteral("otroRecinto")); otro && otro->isVisibleTo(&modal))
        c.otroRecintoEnElDialogo = otro->text();
    c.acta = textoDelActa(f);
    PULSAR(modal.cerrarElTrabajo());
    if (!f.avisos().empty())
        c.aviso = f.avisos().back().titulo + QStringLiteral(" | ") + f.avisos().back().cuerpo;
}
} // namespace

class PruebaUnaPromesa : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One job, quoted through the model, installed and measured again, under the default
    // settings (nothing promised under the Schroeder frequency measured before the works).
    // Whichever sweep set the analysis has open, every place reads the same promise: the
    // design strip, the report's proposal and its "today" (the T30 a band's promise stands
    // on, said so), the comparison, the dialog's figures, count and sentence, the act and
    // the notice on closing. A height edited or a piece moved after quoting changes none of
    // the figures promised, and the dialog, the act, the report and the notice say that the
    // promise was made for another room, giving today's figure beside it.
    void unaPromesaPorTrabajo_data()
    {
        QTest::addColumn<int>("fila");
        QTest::newRow("con el barrido de antes abierto") << int(Fila::antesAbierto);
        QTest::newRow("con el barrido de después abierto") << int(Fila::despuesAbierto);
        QTest::newRow("alto cambiado después de cotizar") << int(Fila::altoCambiado);
        QTest::newRow("una pieza movida después de cotizar") << int(Fila::piezaMovida);
    }
    void unaPromesaPorTrabajo()
    {
        QFETCH(int, fila);
        QVERIFY(Ajustes::compartidos().d().noPrometerBajoSchroeder);
        CeldasDeLaPromesa referencia, c;
        celdasDeLaPromesa(Fila::antesAbierto, referencia);
        celdasDeLaPromesa(Fila(fila), c);
        if (QTest::currentTestFailed())
            return;
        // The job promises 125 Hz to 8 kHz: seven bands, 125 Hz standing on its T30.
        QVERIFY2(referencia.dialogo.startsWith(QStringLiteral("— ")), qPrintable(referencia.dialogo));
        QVERIFY2(referencia.dialogo.contains(QStringLiteral("| 1 de 7 |")), qPrintable(referencia.dialogo));
        QVERIFY2(referencia.aviso.startsWith(QStringLiteral("Trabajo cerrado · 1 de 7 bandas dentro de lo prometido")),
                 qPrintable(referencia.aviso));
        QVERIFY2(referencia.hoy.contains(QRegularExpression(QStringLiteral("125 Hz \\d\\.\\d\\d s · T30"))),
                 qPrintable(referencia.hoy));
        QVERIFY2(!referencia.acta.contains(QStringLiteral(" 63 Hz ")), qPrintable(referencia.acta));
        QVERIFY2(referencia.franja.startsWith(QStringLiteral("· ")) && referencia.franja.endsWith(QStringLiteral(" / 6")),
                 qPrintable(referencia.franja));
        QVERIFY2(referencia.comparacion.startsWith(QStringLiteral("— ")) && !referencia.comparacion.contains(QStringLiteral("✓")),
                 qPrintable(referencia.comparacion));
        QVERIFY2(referencia.propuesta.startsWith(QStringLiteral("— ")), qPrintable(referencia.propuesta));

        const bool otroRecinto = Fila(fila) == Fila::altoCambiado || Fila(fila) == Fila::piezaMovida;
        // What was promised stands in every row; the design follows the room as it is, so
        // it is the same only while the room is unchanged.
        using Lugares = QList<std::tuple<const char*, QString, QString>>;
        Lugares lugares{
            {"propuesta del informe", c.propuesta, referencia.propuesta},
            {"hoy del informe", c.hoy, referencia.hoy},
            {"diálogo: cifras, cuenta y promesa", c.dialogo, referencia.dialogo},
            {"frase del diálogo", c.frase, referencia.frase},
        };
        if (!otroRecinto)
            lugares << Lugares{{"franja del diseño", c.franja, referencia.franja},
                               {"comparación", c.comparacion, referencia.comparacion},
                               {"acta", c.acta, referencia.acta},
                               {"aviso al cerrar", c.aviso, referencia.aviso}};
        for (const auto& [lugar, visto, esperado] : lugares)
            QVERIFY2(visto == esperado,
                     qPrintable(QStringLiteral("%1: «%2», se esperaba «%3»").arg(lugar, visto, esperado)));
        if (!otroRecinto) {
            QVERIFY2(c.otroRecintoEnElDialogo.isEmpty(), qPrintable(c.otroRecintoEnElDialogo));
            QVERIFY2(!c.informe.contains(QStringLiteral("otro recinto")), qPrintable(c.informe));
            return;
        }
        const QString dicho = QStringLiteral("Se prometió para otro recinto: ");
        QVERIFY2(c.otroRecintoEnElDialogo.startsWith(dicho), qPrintable(c.otroRecintoEnElDialogo));
        QVERIFY2(c.otroRecintoEnElDialogo.contains(QRegularExpression(QStringLiteral("Hoy se prometería \\d\\.\\d\\d ± "))),
                 qPrintable(c.otroRecintoEnElDialogo));
        QVERIFY2(c.acta.contains(dicho), qPrintable(c.acta));
        QVERIFY2(c.aviso.contains(dicho), qPrintable(c.aviso));
        QVERIFY2(c.informe.contains(dicho), qPrintable(c.informe));
        // The act's rows keep what was promised and give today's figure beside it.
        static const QRegularExpression fila125(QStringLiteral("125 Hz T20 no válido · T30 \\d\\.\\d\\d s · se prometió (\\d\\.\\d\\d)"));
        const auto antes = fila125.match(referencia.acta), ahora = fila125.match(c.acta);
        QVERIFY2(antes.hasMatch() && ahora.hasMatch(), qPrintable(c.acta));
        QCOMPARE(ahora.captured(1), antes.captured(1));
        QVERIFY2(c.acta.contains(QRegularExpression(QStringLiteral("se prometió \\d\\.\\d\\d · hoy se prometería \\d\\.\\d\\d"))),
                 qPrintable(c.acta));
        QVERIFY2(c.aviso.startsWith(QStringLiteral("Trabajo cerrado · 1 de 7 bandas dentro de lo prometido")),
                 qPrintable(c.aviso));
    }

    // The after sweep is the one in analysis, as it is once measured: the design still
    // predicts from the room before the works.
    // Under the default settings the bands from the measured Schroeder frequency (241 Hz)
    // up; with the setting off, every band, the two read by their T30 before included.
    void cadaLugarPrometeLoMismo_data()
    {
        QTest::addColumn<bool>("todas");
        QTest::addColumn<int>("banda");
        for (const bool todas : {false, true})
            for (int i = todas ? 0 : 2; i < Bandas::cuantas; ++i)
                QTest::newRow(qPrintable(Bandas::rotulo(i) + (todas ? QStringLiteral(" Hz, se promete todo")
                                                                    : QStringLiteral(" Hz"))))
                    << todas << i;
    }
    void cadaLugarPrometeLoMismo()
    {
        QFETCH(bool, todas);
        QFETCH(int, banda);
        Ajustes& ajustes = Ajustes::compartidos();
        const bool antes = ajustes.d().noPrometerBajoSchroeder;
        ajustes.asignar(&Ajustes::Datos::noPrometerBajoSchroeder, !todas);
        const auto alTerminar = qScopeGuard([&] { ajustes.asignar(&Ajustes::Datos::noPrometerBajoSchroeder, antes); });
        Proyecto p = antesDeLaObra();
        p.barridos.push_back(barridoDe(ahora, {tomaDe(1, Bandas8(8, 0.45), Bandas8(8, 0.46))}));
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.barridoEnAnalisis()->id, p.barridos.back().id);

        const QString esperado = dos(en(promesaAMano(p), banda));
        // The rejected bands stand on their own T30, not on 250 Hz scaled by the bare room.
        if (banda < 2) {
            const std::vector<double> desnudo = Acustica::reverberacion(p.recinto());
            Bandas8 llevado{std::nullopt, std::nullopt, 0.95, 0.9, 0.85, 0.8, 0.75, 0.7};
            QVERIFY(dos(en(Acustica::prediccion(llevado, p.recinto(), p.versiones.front().piezas), banda)) != esperado);
            QVERIFY(desnudo[size_t(banda)] > 0);
        }

        e.ponerVista(Vista::diseno);
        const auto curvas = CurvasDeVersiones::datos(e, false);
        QVERIFY(curvas && curvas->curvas.size() == 1);
        const QString acta = textoDelActa(e);
        const QString fila = filaDelActa(acta, banda);
        const QStringList lugares{
            dos(e.mezcla().bandas.at(size_t(banda)).valor),
            dos(en(Informe::entradaDe(e, *e.proyecto()).prediccion, banda)),
            dos(en(curvas->curvas.front().tiempos, banda)),
            dos(en(e.prometido(), banda)),
            prometidoEnElDialogo(e, banda),
            fila.section(QStringLiteral("se prometió "), 1, 1),
        };
        const QStringList nombres{"franja del diseño", "serie de la propuesta en el informe", "comparación de versiones",
                                  "promesa de la verificación", "lectura del diálogo", "fila del acta"};
        for (qsizetype k = 0; k < lugares.size(); ++k)
            QVERIFY2(lugares[k] == esperado, qPrintable(QStringLiteral("%1: %2, se esperaba %3 (acta: %4)")
                                                            .arg(nombres[k], lugares[k], esperado, fila)));
    }

    // A band read after the works only by its T30 is judged on that T30: within when it
    // equals the promise, outside 0.2 s over it; with every band read so the job closes and
    // the count is said.
    void bandaConSoloT30_data()
    {
        QTest::addColumn<QString>("cuales");  // per band: 2 a valid T20, 3 a T30 only
        QTest::addColumn<QString>("sobre");   // per band: + 0.2 s over the promise, else on it
        QTest::addColumn<QString>("dentro");  // per band: x within
        QTest::addColumn<QString>("fila");    // the act's 500 Hz row, its figures as %1
        QTest::addColumn<QString>("aviso");   // the notice once "Cerrar el trabajo" is clicked

        // Six bands are promised, 250 Hz to 8 kHz: below them the measured Schroeder
        // frequency, 241 Hz.
        QTest::newRow("T30 igual a la promesa")
            << "22232222" << "........" << "xxxxxxxx" << "500 Hz T20 no válido · T30 %1 s · se prometió %1"
            << "Trabajo cerrado · verificado";
        QTest::newRow("T30 0.2 s sobre la promesa")
            << "22232222" << "...+...." << "xxx.xxxx" << "500 Hz T20 no válido · T30 %2 s · se prometió %1"
            << "Trabajo cerrado · 5 de 6 bandas dentro de lo prometido";
        QTest::newRow("todas con solo T30")
            << "33333333" << ".......+" << "xxxxxxx." << "500 Hz T20 no válido · T30 %1 s · se prometió %1"
            << "Trabajo cerrado · 5 de 6 bandas dentro de lo prometido";
    }
    void bandaConSoloT30()
    {
        QFETCH(QString, cuales);
        QFETCH(QString, sobre);
        QFETCH(QString, dentro);
        QFETCH(QString, fila);
        QFETCH(QString, aviso);
        Proyecto p = antesDeLaObra();
        const std::vector<double> promesa = promesaAMano(p);
        Bandas8 t20(8), t30(8);
        for (int i = 0; i < 8; ++i) {
            const double v = promesa[size_t(i)] + (sobre[i] == u'+' ? 0.2 : 0.0);
            (cuales[i] == u'3' ? t30 : t20)[size_t(i)] = v;
        }
        p.barridos.push_back(barridoDe(ahora, {tomaDe(1, t20, t30)}));
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerMostrandoVerificacion(true);
        ModalVerificacion modal(e);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));

        const std::optional<Verificacion> v = e.verificacionActual();
        QVERIFY(v);
        QString leido;
        for (const bool d : v->dentro)
            leido += d ? u'x' : u'.';
        QCOMPARE(leido, dentro);
        const qsizetype n = dentro.mid(2).count(u'x');
        QCOMPARE(modal.textoDeBandas(), QStringLiteral("%1 de 6").arg(n));
        QCOMPARE(filaDelActa(textoDelActa(e), 3),
                 QString(fila).replace(QStringLiteral("%1"), dos(promesa[3])).replace(QStringLiteral("%2"), dos(promesa[3] + 0.2)));
        // The after sweep's headline reads the same in analysis as in the dialog, its
        // 500 Hz read by the T30 and said so.
        e.ponerVista(Vista::analisis);
        QString barra = QStringLiteral("(sin lectura)");
        for (const Lectura& l : e.lecturas())
            if (l.rotulo == u"Reverberación medida")
                barra = l.valor;
        QVERIFY2(barra.endsWith(QStringLiteral(" s · T30")), qPrintable(barra));
        QCOMPARE(modal.textoDeMedida(), barra);

        PULSAR(modal.cerrarElTrabajo());
        QVERIFY(e.proyecto()->verificacion && e.proyecto()->verificacion->cerrado);
        QCOMPARE(e.proyecto()->verificacion->dentro, v->dentro);
        QCOMPARE(e.avisos().back().titulo, aviso);
    }

    // The Schroeder frequency with the after sweep in analysis: the analysis and the room
    // read its own when its mid bands have a time (a T30 will do), else the one measured
    // before, and then say so. The dialog and the design read the job's, measured before
    // the works, whatever the set in analysis.
    void schroederDelBarrido_data()
    {
        QTest::addColumn<bool>("conMedios");
        QTest::addColumn<double>("tiempo");  // the mid-band time the figure comes from
        QTest::addColumn<QString>("cual");
        QTest::newRow("la suya, por su T30") << true << 0.3 << "medida";
        QTest::newRow("la de antes") << false << 0.875 << "medida en otro barrido";
    }
    void schroederDelBarrido()
    {
        QFETCH(bool, conMedios);
        QFETCH(double, tiempo);
        QFETCH(QString, cual);
        Proyecto p = antesDeLaObra();
        const std::optional<double> no;
        Bandas8 t30(8, 0.3);
        if (!conMedios)
            t30[3] = t30[4] = no;
        p.barridos.push_back(barridoDe(ahora, {tomaDe(1, Bandas8(8), t30)}));
        // The dialog marks the frequency where nothing is promised below it, as by default.
        QVERIFY(Ajustes::compartidos().d().noPrometerBajoSchroeder);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto enHercios = [&](double t) {
            return Tratamiento::schroederEnHercios(2000 * std::sqrt(t / Acustica::volumen(p.recinto())));
        };
        const qint64 hz = enHercios(tiempo);
        const QString rotulo = QStringLiteral("Schroeder %1 Hz · %2").arg(hz).arg(cual);
        QCOMPARE(Cifras::rotuloDeSchroeder(e), rotulo);
        const QString delTrabajo = QStringLiteral("Schroeder %1 Hz · medida").arg(enHercios(0.875));
        QCOMPARE(ModalVerificacion::cuentas(e).grafica.rotuloDeSchroeder(), delTrabajo);
        const auto curvas = CurvasDeVersiones::datos(e, false);
        QVERIFY(curvas);
        QCOMPARE(CurvasDeVersiones::rotuloDeSchroeder(*curvas), delTrabajo);
        e.ponerVista(Vista::recinto);
        QString barra = QStringLiteral("(sin lectura)");
        for (const Lectura& l : e.lecturas())
            if (l.rotulo == u"Frecuencia de Schroeder")
                barra = l.valor + QStringLiteral(" · ") + l.referencia;
        QCOMPARE(barra, QStringLiteral("%1 Hz · %2 · abajo mandan los modos").arg(hz).arg(cual));
    }

    // The bands counted against the target, in the proposals' comparison, the design and
    // analysis status bars and the band strip: the plan level's range (125 Hz to 4 kHz
    // here), from the measured Schroeder frequency (241 Hz) up only when the settings say
    // not to promise below it.
    void bandasQueCuentan_data()
    {
        QTest::addColumn<bool>("noPrometer");
        QTest::addColumn<int>("cuentan");
        QTest::newRow("se promete todo") << false << 6;
        QTest::newRow("nada bajo Schroeder") << true << 5;
    }
    void bandasQueCuentan()
    {
        QFETCH(bool, noPrometer);
        QFETCH(int, cuentan);
        Ajustes& ajustes = Ajustes::compartidos();
        const bool antes = ajustes.d().noPrometerBajoSchroeder;
        ajustes.asignar(&Ajustes::Datos::noPrometerBajoSchroeder, noPrometer);
        const auto alTerminar = qScopeGuard([&] { ajustes.asignar(&Ajustes::Datos::noPrometerBajoSchroeder, antes); });
        Proyecto p = antesDeLaObra();
        p.fechaDeInstalacion.reset();
        p.instalado = false;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(Tratamiento::schroederEnHercios(e.schroederMedido()), qint64(241));
        QCOMPARE(e.proyecto()->plan.nivel, NivelISO::ingenieria);

        e.ponerVista(Vista::diseno);
        const QString de = QStringLiteral("de %1").arg(cuentan);
        const auto referencia = [&](const QString& rotulo) {
            for (const Lectura& l : e.lecturas())
                if (l.rotulo == rotulo)
                    return l.referencia;
            return QStringLiteral("(sin «%1»)").arg(rotulo);
        };
        QCOMPARE(referencia(QStringLiteral("Bandas dentro del objetivo")), de);
        QVERIFY2(e.mezcla().resumen.endsWith(QStringLiteral(" / %1").arg(cuentan)), qPrintable(e.mezcla().resumen));
        std::unique_ptr<QWidget> versiones(SeccionesDeDiseno::lasVersiones(e, *e.proyecto()));
        QStringList filas;
        for (const Renglon* r : versiones->findChildren<Renglon*>())
            if (r->mostrados(1000).second.endsWith(QStringLiteral(" bandas")))
                filas << r->mostrados(1000).second;
        QCOMPARE(filas.size(), 1);
        QVERIFY2(filas.front().endsWith(QStringLiteral(" de %1 bandas").arg(cuentan)), qPrintable(filas.front()));
        e.ponerVista(Vista::analisis);
        QCOMPARE(referencia(QStringLiteral("Bandas dentro del objetivo")), de);
        QVERIFY2(e.mezcla().resumen.endsWith(QStringLiteral(" / %1").arg(cuentan)), qPrintable(e.mezcla().resumen));
    }
};

QTEST_MAIN(PruebaUnaPromesa)
#include "tst_una_promesa.moc"
