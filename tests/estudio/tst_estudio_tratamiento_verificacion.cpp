// After the works and around the measurements: the verification against the promise,
// closing the job and its act, simulated measurements landing in the package, and
// deleting sweep sets and noise measurements.

#include "Diseno.h"
#include "Entorno.h"
#include "TomaEnVivo.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Medicion/AudioDeToma.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <stdexcept>

using TomaEnVivo::archivosDeAudio;

namespace {

// Read once when the program loads, so the dates built from it keep fixed distances from each
// other. It is therefore earlier than a time read from the clock inside a test, which matters when
// marcarInstalado stamps its own date.
const QDateTime ahora = QDateTime::currentDateTimeUtc();

QDateTime haceDias(int dias)
{
    return ahora.addDays(-dias);
}

// A room with loudspeakers A and B and, unless asked otherwise, three plan positions.
Proyecto conBocinas(bool conPlan = true)
{
    Proyecto p = Diseno::sala(5, 4, 3, QStringLiteral("tablaroca-13"));
    // Only b gets its letter set below; a keeps the letter a new Bocina starts with.
    Bocina a, b;
    a.x = 1.5, a.y = 0.6;
    b.letra = Bocina::Letra::b;
    b.x = 3.5, b.y = 0.6;
    p.recinto().bocinas = {a, b};
    p.recinto().escucha = Punto{2.5, 2.6};
    // Position n stands at x = 1 + n, so the three are at 2, 3 and 4 m, inside the 5 m side. With
    // two loudspeakers they make the six takes that the simulation tests count.
    if (conPlan)
        for (qint64 n = 1; n <= 3; ++n)
            p.plan.posiciones.push_back({n, 1.0 + n, 2.5, 1.2});
    return p;
}

// Measured before the works at 1.1 s, one proposal to quote, and (unless asked otherwise)
// installed yesterday.
Proyecto instalado(bool yaInstalado = true)
{
    // The tests lean on the order of these dates: measured three days ago, installed one day ago.
    // A set dated ahora then falls after the installation and one from two days ago before it.
    // With yaInstalado false the date stays empty, so nothing can count as measured after the
    // works.
    Proyecto p = conBocinas();
    p.barridos = {Diseno::barrido(haceDias(3), true, {Diseno::toma(1, Diseno::parejo(1.1))})};
    p.versiones = {Diseno::version(QStringLiteral("v1 · primera"),
                                   {Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 0.5, 1.2, 0.6)})};
    // The quoted version is named by its id, so the version must already be in the list when this
    // line reads it.
    p.versionCotizada = p.versiones.front().id;
    p.instalado = yaInstalado;
    if (yaInstalado)
        p.fechaDeInstalacion = haceDias(1);
    return p;
}

// Adds a set to the open project by copying the active tab, changing the copy and writing it back
// through ponerActivo. A project must be open. No history entry and no notice come from this,
// which lets tests check both lists right after calling it.
void agregarBarrido(EstudioFacade& e, const Barrido& b)
{
    EstudioFacade::Abierto tab = *e.activo();
    tab.proyecto.barridos.push_back(b);
    e.ponerActivo(tab);
}

// Asks the settings for the tolerance that goes with this project and its room volume instead of
// fixing a number, so the expected limits follow the settings if these change.
double tolerancia(const EstudioFacade& e)
{
    return Ajustes::compartidos().objetivo(*e.proyecto(), Acustica::volumen(e.proyecto()->recinto())).tolerancia;
}

} // namespace

// Tests for what follows the installation and for the measurements themselves. Each test opens its
// own EstudioFacade. Most open a project in memory, with no file behind it; those that check files
// write under the one temporary folder, where each uses a name of its own so that they don't meet.
// Simulations run in the background, so their tests wait on simulando() before they look at the
// result.
class PruebaVerificacion : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        // Runs before any test creates a facade, and only once the folder is known to exist.
        Entorno::preparar(carpeta);
    }

    // Four sets surround an installation dated yesterday: three days ago, two days ago, now, and a
    // minute from now. The one before is the latest that precedes the date, even though it is not
    // current; the one after must be current, so the later set loses to despues.
    void antesYDespues()
    {
        Proyecto p = instalado();
        const Barrido medio = Diseno::barrido(haceDias(2), false, {Diseno::toma(1, Diseno::parejo(1.0))});
        const Barrido despues = Diseno::barrido(ahora, true, {Diseno::toma(1, Diseno::parejo(0.6))});
        const Barrido noVigente = Diseno::barrido(ahora.addSecs(60), false, {Diseno::toma(1, Diseno::parejo(0.6))});
        p.barridos.push_back(medio);
        p.barridos.push_back(despues);
        p.barridos.push_back(noVigente);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.barridoAntes()->id, medio.id);
        QCOMPARE(e.barridoDespues()->id, despues.id);  // the later one is not current

        // Without an installation date: the last stored set, current or not, and no after.
        p.fechaDeInstalacion.reset();
        EstudioFacade sinFecha;
        sinFecha.abrir(p, std::nullopt);
        // With no date to split the list, the stored order decides: noVigente was pushed last.
        QCOMPARE(sinFecha.barridoAntes()->id, noVigente.id);
        QVERIFY(!sinFecha.barridoDespues());
        QVERIFY(!sinFecha.verificacionActual());
    }

    void verificacionConTolerancia()
    {
        EstudioFacade e;
        e.abrir(instalado(), std::nullopt);
        // Taken before the new set is added. The promise starts from the 1.1 s measured before the
        // works and applies the pieces of the active version, which the next line checks by
        // calling the prediction directly.
        const std::vector<double> prometido = e.prometido();
        QCOMPARE(prometido, Acustica::prediccion(Diseno::parejo(1.1), e.proyecto()->recinto(), e.versionActiva()->piezas));
        const double tol = tolerancia(e);
        // Makes sure that band 0 below really lies above its promise: with a tolerance over 0.05,
        // tol - 0.03 is still more than 0.02 s.
        QVERIFY(tol > 0.05);

        // Starts as a copy of the promise, so bands 4 to 7 match it exactly and only the first
        // four are put to the test.
        std::vector<std::optional<double>> medido(prometido.begin(), prometido.end());
        medido[0] = prometido[0] + tol - 0.03;  // inside
        medido[1] = prometido[1] - tol - 0.02;  // outside
        medido[2] = std::nullopt;               // no valid take there
        medido[3] = prometido[3] + tol;         // the limit belongs to the target
        const Barrido despues = Diseno::barrido(ahora, true, {Diseno::toma(1, medido)});
        agregarBarrido(e, despues);

        const std::optional<Verificacion> v = e.verificacionActual();
        QVERIFY(v);
        QCOMPARE(v->barrido, despues.id);
        QCOMPARE(v->fecha, despues.fecha);
        QCOMPARE(v->medido, medido);
        QCOMPARE(v->prometido, prometido);
        // Band 2 counts as outside because it has no value to compare. Band 3 sits exactly on the
        // limit and counts as inside.
        QCOMPARE(v->dentro, (std::vector<bool>{true, false, false, true, true, true, true, true}));
        // Asking for the current verification only computes it; closing the job is what marks it
        // as closed.
        QVERIFY(!v->cerrado);
    }

    // A band whose T20 every take rejected before the works is promised from its own T30,
    // never carried over from the nearest valid band.
    void laPromesaNoSaleDeOtraBanda()
    {
        Proyecto p = instalado();
        std::vector<std::optional<double>> t20 = Diseno::parejo(1.1);
        t20[0] = t20[1] = std::nullopt;
        Toma antes = Diseno::toma(1, t20);
        antes.t30 = Diseno::parejo(1.1);
        antes.t30[0] = 1.19;
        antes.t30[1] = 1.06;
        p.barridos = {Diseno::barrido(haceDias(3), true, {antes})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // The decay times the prediction should start from: T20 where a take has it, and the
        // band's own T30 in bands 0 and 1. Had the nearest valid band been used, both would start
        // from 1.1 and the comparison would fail.
        std::vector<std::optional<double>> medido = Diseno::parejo(1.1);
        medido[0] = 1.19;
        medido[1] = 1.06;
        const std::vector<double> prometido = e.prometido();
        QCOMPARE(prometido, Acustica::prediccion(medido, e.proyecto()->recinto(), e.versionActiva()->piezas));
        // Band 1 starts lower than band 2, 1.06 against 1.1, and still has to end higher. This
        // holds only if the proposal takes less off band 1, so the check covers the effect of the
        // pieces as well as the starting value.
        QVERIFY(prometido[0] > prometido[2] && prometido[1] > prometido[2]);
    }

    void sinPromesaNadaEstaDentro()
    {
        // No proposal to quote: an empty promise leaves every band outside, and the means
        // count only what is there.
        Proyecto p = instalado();
        // The list and the quoted id go together, so that no id is left pointing at a version that
        // is gone.
        p.versiones.clear();
        p.versionCotizada.reset();
        // Eight bands with no value; only 3 and 4 are filled in next.
        std::vector<std::optional<double>> medido(8);
        medido[3] = 0.5;
        medido[4] = 0.7;
        p.barridos.push_back(Diseno::barrido(ahora, true, {Diseno::toma(1, medido)}));
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QVERIFY(e.prometido().empty());
        const std::optional<Verificacion> v = e.verificacionActual();
        QVERIFY(v);
        // The result still has one entry per measured band, all false, although there is no
        // promise to compare with.
        QCOMPARE(v->dentro, std::vector<bool>(8, false));
        QCOMPARE(v->medido.size(), size_t(8));
        // The mean is (0.5 + 0.7) / 2 = 0.6. Dividing by all eight bands would give 0.15.
        QCOMPARE(Tratamiento::mediaMedida(*v), std::optional<double>(0.6));
        // A mean of nothing is no value, not zero.
        QCOMPARE(Tratamiento::mediaPrometida(*v), std::nullopt);
    }

    void marcarInstaladoYCerrar()
    {
        EstudioFacade e;
        e.abrir(instalado(false), std::nullopt);
        // Called too early on purpose: without a set after the works it must return without a
        // trace, neither in the history nor as a notice.
        e.cerrarElTrabajo();  // nothing measured after the works yet
        QVERIFY(e.proyecto()->historial.empty());
        QVERIFY(e.avisos().empty());

        e.marcarInstalado();
        QVERIFY(e.proyecto()->instalado);
        QVERIFY(e.proyecto()->fechaDeInstalacion);
        // The stamp comes from the clock inside marcarInstalado, so the check allows a few seconds
        // between the two readings.
        QVERIFY(std::abs(e.proyecto()->fechaDeInstalacion->secsTo(QDateTime::currentDateTimeUtc())) < 5);
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Marcado como instalado"));
        QCOMPARE(e.proyecto()->historial.back().detalle, QStringLiteral("obra"));
        QVERIFY(e.guardadoPendiente());
        QVERIFY(e.avisos().empty());

        // The room came out as promised.
        const std::vector<double> prometido = e.prometido();
        // Dated ten seconds ahead of the clock so that it falls after the installation date
        // stamped a moment ago. The shared ahora would not do: it was read before that stamp, and
        // the set would count as measured before the works.
        agregarBarrido(e, Diseno::barrido(QDateTime::currentDateTimeUtc().addSecs(10), true,
                                          {Diseno::toma(1, {prometido.begin(), prometido.end()})}));
        // Opened first so that the later check can show that closing the job also closes this
        // panel.
        e.ponerMostrandoVerificacion(true);
        e.cerrarElTrabajo();
        const std::optional<Verificacion>& guardada = e.proyecto()->verificacion;
        QVERIFY(guardada);
        QVERIFY(guardada->cerrado);
        // The stored verification names the set it was drawn from, the same one the facade gives
        // as the set after the works.
        QCOMPARE(guardada->barrido, e.barridoDespues()->id);
        const EventoDelHistorial& cierre = e.proyecto()->historial.back();
        QCOMPARE(cierre.tipo, EventoDelHistorial::Tipo::version);
        QCOMPARE(cierre.titulo, QStringLiteral("Trabajo cerrado"));
        QCOMPARE(cierre.detalle, QStringLiteral("verificado"));
        QVERIFY(!e.mostrandoVerificacion());
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Trabajo cerrado · verificado"));
        QCOMPARE(e.avisos().back().cuerpo, QStringLiteral("Queda en el historial con las dos curvas."));
    }

    // Closed with bands outside the promise: closed and kept as measured, but the notice
    // says how many bands came within and which did not, never a plain success.
    void cerrarFueraDeLoPrometidoLoDice()
    {
        EstudioFacade e;
        e.abrir(instalado(), std::nullopt);
        std::vector<std::optional<double>> medido(8);
        const std::vector<double> prometido = e.prometido();
        // Bands 3 and 4, 500 Hz and 1 kHz, repeat the promise; the rest come out at 0.2 s. Of the
        // five counted bands that leaves 2, 4 and 8 kHz outside, the ones the notice must list.
        // The three lowest bands also get 0.2 s but enter neither the count nor the list.
        for (size_t i = 0; i < medido.size(); ++i)
            medido[i] = i == 3 || i == 4 ? prometido[i] : 0.2;
        agregarBarrido(e, Diseno::barrido(ahora, true, {Diseno::toma(1, medido)}));
        const auto bandas = Cifras::bandasVerificadas(e);
        QCOMPARE(bandas.size(), size_t(5));  // from 500 Hz up
        e.ponerMostrandoVerificacion(true);
        e.cerrarElTrabajo();
        // Missing the promise does not stop the closing: the verification is kept and marked
        // closed, and only the tone and the wording of the notice differ.
        QVERIFY(e.proyecto()->verificacion && e.proyecto()->verificacion->cerrado);
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Trabajo cerrado"));
        QVERIFY(e.avisos().back().tono == Aviso::Tono::cuidado);
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Trabajo cerrado · 2 de 5 bandas dentro de lo prometido"));
        QCOMPARE(e.avisos().back().cuerpo,
                 QStringLiteral("Fuera de lo prometido: 2, 4 y 8 kHz. Queda en el historial con las dos curvas."));
    }

    // After-installation takes that hold no counted band (rejected everywhere, or read by a
    // T30 only below the counted bands) do not close the job as verified: the notice names
    // what is missing and the project keeps no verification.
    void cerrarSinBandaMedidaDiceQueFalta_data()
    {
        QTest::addColumn<bool>("conT30");
        QTest::newRow("nada") << false;
        QTest::newRow("T30 solo bajo las bandas que cuentan") << true;
    }
    void cerrarSinBandaMedidaDiceQueFalta()
    {
        QFETCH(bool, conT30);
        Proyecto p = instalado();
        Toma rechazada = Diseno::toma(1, std::vector<std::optional<double>>(8));
        // Three values for eight bands: the list ends at 250 Hz, and the bands beyond its end must
        // read as not measured.
        if (conT30)
            rechazada.t30 = {0.5, 0.5, 0.5};
        p.barridos.push_back(Diseno::barrido(ahora, true, {rechazada}));
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // A verification exists as soon as there is a set with takes after the works, even if no
        // band holds a value. Closing therefore has to look at the bands and cannot rely on this
        // alone.
        QVERIFY(e.verificacionActual());
        e.ponerMostrandoVerificacion(true);
        e.cerrarElTrabajo();
        QVERIFY(!e.proyecto()->verificacion);
        QVERIFY(e.proyecto()->historial.empty());
        // The refusal leaves the panel open, unlike a successful closing.
        QVERIFY(e.mostrandoVerificacion());
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("El trabajo sigue abierto"));
        // The after set has no mid bands: the Schroeder frequency stays the one measured
        // before (1.1 s in 60 m³), so the bands from 500 Hz up count.
        QVERIFY(std::abs(e.schroederMedido() - 2000 * std::sqrt(1.1 / 60)) < 1e-9);
        QCOMPARE(e.avisos().back().cuerpo,
                 QStringLiteral("Ninguna banda quedó medida después de instalar (falta 500 Hz, 1, 2, 4 y 8 kHz). Mide "
                                "otra vez antes de cerrar."));
        const auto bandas = Cifras::bandasVerificadas(e);
        // The measured Schroeder frequency is about 271 Hz (2000 × √(1.1 / 60)), so 250 Hz stays
        // out and 500 Hz is the first of the five counted bands.
        QCOMPARE(bandas.size(), size_t(5));
        // Holds for both rows: in the second one the T30 values reach only the three bands below
        // the counted ones.
        for (const auto& b : bandas)
            QVERIFY(!b.medido && !b.soloT30);
    }

    // With no after-installation takes there is no act to write: the action says why,
    // writes nothing (an older file stays as it was) and opens nothing.
    void exportarActaSinTomasNoEscribe_data()
    {
        QTest::addColumn<bool>("conBarridoVacio");
        // The column is a QString, and Qt Test turns the plain literals streamed into the rows
        // below into one, reading them as UTF-8, so the accents survive.
        QTest::addColumn<QString>("motivo");
        QTest::newRow("sin barrido despues") << false
            << "No se pudo guardar el acta: No hay medición después de instalar: el acta lleva esa curva y sin ella no "
               "se escribe.";
        QTest::newRow("barrido sin tomas") << true
            << "No se pudo guardar el acta: La medición después de instalar no tiene tomas: el acta lleva esa curva y "
               "sin ella no se escribe.";
    }
    void exportarActaSinTomasNoEscribe()
    {
        QFETCH(bool, conBarridoVacio);
        QFETCH(QString, motivo);
        Proyecto p = instalado();
        // The set exists and is dated after the installation but holds no takes. This has its own
        // message, different from having no set at all.
        if (conBarridoVacio)
            p.barridos.push_back(Diseno::barrido(ahora, true, {}));
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QStringList abiertos;
        // Takes the place of opening the finished document and notes the path, so the test can
        // tell whether it would have been opened.
        e.ponerAlAbrirInforme([&](const QString& ruta) { abiertos << ruta; });
        int dibujadas = 0;
        // Counts its calls. A count of zero at the end shows that the missing takes are noticed
        // before anything is drawn, not after a document has been made and thrown away.
        e.ponerRenderizadorDelActa([&](const Proyecto&) {
            ++dibujadas;
            return QByteArray("%PDF solo el título");
        });
        const QString ruta = carpeta.filePath(QStringLiteral("acta-vacia.pdf"));
        QFile viejo(ruta);
        // Puts known content at the destination. Finding the same bytes afterwards shows that the
        // refused export did not even empty the file.
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("antes");
        viejo.close();
        e.exportarActa(ruta);
        QCOMPARE(e.ultimoError(), std::optional<QString>(motivo));
        QCOMPARE(dibujadas, 0);
        QVERIFY(abiertos.isEmpty());
        QVERIFY(viejo.open(QIODevice::ReadOnly));
        QCOMPARE(viejo.readAll(), QByteArray("antes"));
        viejo.close();
        // Without a destination (the dialog asks for none then) the reason is the same.
        e.ponerUltimoError(std::nullopt);
        // The error was cleared just before, so the comparison below cannot pass on the message
        // left by the first call.
        e.exportarActa(QString());
        QCOMPARE(e.ultimoError(), std::optional<QString>(motivo));
    }

    void exportarActa()
    {
        EstudioFacade e;
        Proyecto p = instalado();
        p.barridos.push_back(Diseno::barrido(ahora, true, {Diseno::toma(1, Diseno::parejo(0.6))}));
        e.abrir(p, std::nullopt);
        // The suggested file name starts with the name of the project, here "Sala".
        QCOMPARE(e.nombreDelActa(), QStringLiteral("Sala · acta de verificación.pdf"));
        QStringList abiertos;
        e.ponerAlAbrirInforme([&](const QString& ruta) { abiertos << ruta; });
        const QString ruta = carpeta.filePath(QStringLiteral("acta.pdf"));
        QFile viejo(ruta);
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write("antes");
        viejo.close();

        // A renderer that throws must not let the exception out of exportarActa: its text ends up
        // in the last error, behind the fixed opening words, and nothing is opened.
        e.ponerRenderizadorDelActa([](const Proyecto&) -> QByteArray { throw std::runtime_error("sin tinta"); });
        e.exportarActa(ruta);
        QCOMPARE(e.ultimoError(), std::optional<QString>(QStringLiteral("No se pudo guardar el acta: sin tinta")));
        QVERIFY(abiertos.isEmpty());

        // Replaces the failing renderer and writes the project's name into the bytes, which proves
        // that the open project is the one handed over.
        e.ponerRenderizadorDelActa([](const Proyecto& p) { return QByteArray("%PDF ") + p.nombre.toUtf8(); });
        e.exportarActa(ruta);
        QVERIFY(viejo.open(QIODevice::ReadOnly));
        // The whole old content is gone: the new document replaces the file and is not added to
        // it.
        QCOMPARE(viejo.readAll(), QByteArray("%PDF Sala"));
        QCOMPARE(abiertos, QStringList{ruta});
        // Exporting the act is not a change to the project and leaves no history entry.
        QVERIFY(e.proyecto()->historial.empty());
    }

    void simularVerificacion()
    {
        EstudioFacade e;
        e.abrir(instalado(false), std::nullopt);
        // Read before the simulation, which makes its measurements around these values.
        const std::vector<double> prometido = e.prometido();
        e.simularVerificacion();
        QVERIFY(e.simulando());
        // Has no effect while the first one runs. The check for two sets further down would find
        // more if both had gone through.
        e.simularVerificacion();  // one simulation at a time
        // The work ends in the background; this keeps the event loop turning until it does, for at
        // most a minute.
        QTRY_VERIFY_WITH_TIMEOUT(!e.simulando(), 60000);

        const Proyecto q = *e.proyecto();
        QCOMPARE(q.barridos.size(), size_t(2));
        // The set from before the works stops being current, so the simulated one can take its
        // place.
        QVERIFY(!q.barridos.front().vigente);
        const QDateTime fecha(QDate(2026, 9, 22), QTime(12, 0));
        QVERIFY(q.instalado);
        // The project was opened as not installed; the simulation marks it and dates the
        // installation one day before its own measurement, so that the new set falls after it.
        QCOMPARE(q.fechaDeInstalacion, std::optional<QDateTime>(fecha.addDays(-1)));
        const std::optional<Barrido> despues = e.barridoDespues();
        QVERIFY(despues);
        QCOMPARE(despues->fecha, fecha);
        QCOMPARE(despues->tomas.size(), size_t(6));  // three positions, two loudspeakers
        for (const Toma& t : despues->tomas) {
            QCOMPARE(t.audio, std::optional<QString>(QStringLiteral("simulado")));
            QVERIFY(e.ir(t));
            // Each simulated T20 stays within 4 % of the promise: a promise of 0.50 s accepts from
            // 0.48 to 0.52. The tiny extra amount absorbs rounding at the edges, and bands without
            // a T20 are skipped.
            for (size_t i = 0; i < t.t20.size(); ++i)
                if (t.t20[i])
                    QVERIFY(std::abs(*t.t20[i] / prometido[i] - 1) <= 0.04 + 1e-12);
        }
        // A simulated verification does not mark the project as changed, ask for a save or write
        // history.
        QVERIFY(!e.activo()->sucio);
        QVERIFY(!e.guardadoPendiente());
        QVERIFY(q.historial.empty());
    }

    void simularMedicionesEnElPaquete()
    {
        // Created without plan positions, so that the simulation has to propose them itself.
        const QString paquete = Entorno::paquete(carpeta, conBocinas(false), QStringLiteral("simulado"));
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(20), std::chrono::milliseconds(8000)});
        e.abrirArchivo(paquete);
        e.simularMediciones();
        QVERIFY(e.simulando());
        // Copied while the simulation is still running: the plan is proposed and accepted before
        // simularMediciones returns, and the takes counted later are compared with this copy.
        const auto plan = e.proyecto()->plan;
        QVERIFY(!plan.posiciones.empty());  // proposed before simulating
        QVERIFY(plan.aceptado);
        QTRY_VERIFY_WITH_TIMEOUT(!e.simulando(), 60000);

        const Proyecto p = *e.proyecto();
        QCOMPARE(p.barridos.size(), size_t(2));
        const Barrido& antes = p.barridos.front();
        const Barrido& vigente = p.barridos.back();
        QVERIFY(!antes.vigente);
        QVERIFY(vigente.vigente);
        QCOMPARE(antes.fecha, QDateTime(QDate(2026, 9, 12), QTime(17, 40)));
        QCOMPARE(vigente.fecha, QDateTime(QDate(2026, 9, 18), QTime(10, 12)));
        // The earlier set covers only the first position, one take for each of the two
        // loudspeakers. The current one covers the whole plan, so it has twice as many takes as
        // there are positions.
        QCOMPARE(antes.tomas.size(), size_t(2));
        for (const Toma& t : antes.tomas)
            QCOMPARE(t.posicion, plan.posiciones.front().numero);
        QCOMPARE(vigente.tomas.size(), 2 * plan.posiciones.size());
        for (const Barrido& b : p.barridos) {
            for (const Toma& t : b.tomas) {
                QVERIFY(t.audio);
                // The path is relative to the package, for example audio/p1-A-1.caf: position,
                // loudspeaker letter and a number. Being relative, it has to be joined to the
                // package folder before the file can be read.
                QVERIFY2(QRegularExpression(QStringLiteral("^audio/p\\d+-[AB]-\\d+\\.caf$")).match(*t.audio).hasMatch(),
                         qPrintable(*t.audio));
                const auto leido = Medicion::leerAudio(QDir(paquete).filePath(*t.audio));
                QVERIFY(leido);
                QCOMPARE(leido->fs, 48000.0);

            }
        }
        QCOMPARE(p.ruidos.size(), size_t(2));
        QCOMPARE(p.ruidos[0].condicion, RuidoDeFondo::Condicion::sinClima);
        QCOMPARE(p.ruidos[0].dB, (std::vector<double>{47, 40, 35, 31, 28, 26, 23, 21}));
        QCOMPARE(p.ruidos[1].condicion, RuidoDeFondo::Condicion::conClima);
        QVERIFY(p.ruidos[1].nc > p.ruidos[0].nc);
        QCOMPARE(p.ruidos[1].fecha, vigente.fecha);

        // When the simulation ends, the studio is left looking at the new current set, in the
        // decay tab of the analysis view.
        QCOMPARE(e.barridoAbierto(), std::optional<QUuid>(vigente.id));
        QCOMPARE(Vista::Caso(e.vista()), Vista::analisis);
        QCOMPARE(e.pestanaDeAnalisis(), std::optional(EstudioFacade::PestanaDeAnalisis::decaimiento));
        QCOMPARE(p.versiones.size(), size_t(3));
        QCOMPARE(p.hallazgosDelBarrido, std::optional<QUuid>(vigente.id));  // findings drawn from it

        // Saved with the takes that point at the files.
        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());
        // Opened straight from disk, without the facade, so it shows what was really saved and not
        // what is held in memory.
        const Proyecto enDisco = Archivo::abrir(paquete);
        QCOMPARE(enDisco.barridos.size(), size_t(2));
        QCOMPARE(enDisco.barridos.back().tomas.front().audio, vigente.tomas.front().audio);

        // A second run replaces the sets and never writes over the first run's files.
        const QStringList primeros = archivosDeAudio(paquete);
        // The list of files was taken just before this call, because the second run adds its own
        // to the same folder.
        e.simularMediciones();
        QTRY_VERIFY_WITH_TIMEOUT(!e.simulando(), 60000);
        const QStringList todos = archivosDeAudio(paquete);
        // The files of the first run stay on disk even though the project now holds only the two
        // new sets, so the total doubles.
        QCOMPARE(todos.size(), 2 * primeros.size());
        QCOMPARE(e.proyecto()->barridos.size(), size_t(2));
        QVERIFY(e.proyecto()->barridos.back().tomas.front().audio != vigente.tomas.front().audio);
    }

    void simularSinPaqueteQuedaEnMemoria()
    {
        EstudioFacade e;
        e.abrir(conBocinas(), std::nullopt);
        e.simularMediciones();
        QTRY_VERIFY_WITH_TIMEOUT(!e.simulando(), 60000);
        const Barrido& vigente = e.proyecto()->barridos.back();
        // Three positions by two loudspeakers.
        QCOMPARE(vigente.tomas.size(), size_t(6));
        for (const Toma& t : vigente.tomas) {
            // With no package there is no folder to write to, so the takes carry this word in
            // place of a path and the data stays in memory.
            QCOMPARE(t.audio, std::optional<QString>(QStringLiteral("simulado")));
            QVERIFY(e.ir(t) && !e.ir(t)->empty());
        }
    }

    void cerradoAntesDeTerminarNoDejaArchivos()
    {
        const QString paquete = Entorno::paquete(carpeta, conBocinas(), QStringLiteral("cerrado"));
        EstudioFacade e;
        e.abrirArchivo(paquete);
        e.simularMediciones();
        // Closes the project while its simulation is still under way, so the result arrives when
        // there is no tab left to receive it.
        e.cerrarSinGuardar(e.proyecto()->id);
        // Waiting for the end matters: checking at once would miss files written late by the
        // background work.
        QTRY_VERIFY_WITH_TIMEOUT(!e.simulando(), 60000);
        QVERIFY(archivosDeAudio(paquete).isEmpty());
        QVERIFY(Archivo::abrir(paquete).barridos.empty());
    }

    void borrarBarrido()
    {
        const QString paquete = Entorno::paquete(carpeta, conBocinas(), QStringLiteral("borrar"));
        std::vector<Toma> seis;
        for (qint64 n = 1; n <= 6; ++n)
            seis.push_back(Diseno::toma(n, Diseno::parejo(0.8)));
        // A real file of 480 samples, 10 ms at 48 kHz, attached to the first take. It is there so
        // the end of the test can show that deleting the set leaves the audio in the package.
        seis.front().audio = Medicion::guardarAudio(std::vector<float>(480, 0.1f), 48000, QStringLiteral("p1-A"), paquete);
        QVERIFY(seis.front().audio);
        // A fixed date, because the day appears in the history title and in the notice checked
        // below.
        const Barrido doce = Diseno::barrido(QDateTime(QDate(2026, 9, 12), QTime(17, 40)), true, seis);
        const Barrido otro = Diseno::barrido(ahora, false, {Diseno::toma(1, Diseno::parejo(0.8))});

        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(20), std::chrono::milliseconds(8000)});
        e.abrirArchivo(paquete);
        agregarBarrido(e, doce);
        agregarBarrido(e, otro);
        e.ponerBarridoAbierto(doce.id);

        // An id that belongs to no set: nothing is deleted, and neither a history entry nor a
        // notice appears.
        e.borrarBarrido(QUuid::createUuid());
        QVERIFY(e.proyecto()->historial.empty());
        QVERIFY(e.avisos().empty());

        e.borrarBarrido(doce.id);
        QCOMPARE(e.proyecto()->barridos.size(), size_t(1));
        QCOMPARE(e.proyecto()->barridos.front().id, otro.id);
        QVERIFY(!e.proyecto()->barridos.front().vigente);  // nothing else becomes current
        // The deleted set was the open one, so the selection of the open set is cleared and does
        // not point at something that is gone.
        QCOMPARE(e.barridoAbierto(), std::nullopt);

        const EventoDelHistorial& h = e.proyecto()->historial.back();
        // Only the day is fixed; the month is captured as any word without spaces or full stops,
        // so the test does not depend on how it is written. The notice must repeat the captured
        // text exactly.
        const QRegularExpressionMatch fecha = QRegularExpression(QStringLiteral("^Borró el barrido del (12 [^ .]+)$")).match(h.titulo);
        QVERIFY2(fecha.hasMatch(), qPrintable(h.titulo));
        QCOMPARE(h.detalle, QStringLiteral("6 tomas"));
        QCOMPARE(h.tipo, EventoDelHistorial::Tipo::cambio);
        // The entry says what was deleted but carries no copy of the project or the room.
        QVERIFY(!h.instantanea);
        QVERIFY(!h.recinto);
        const Aviso& aviso = e.avisos().back();
        QCOMPARE(aviso.titulo, QStringLiteral("Barrido borrado"));
        QCOMPARE(aviso.tono, Aviso::Tono::cuidado);
        QCOMPARE(aviso.cuerpo, QStringLiteral("6 tomas del ") + fecha.captured(1) + QStringLiteral("."));
        QVERIFY(aviso.acciones.empty());

        QTRY_VERIFY(!e.activo()->sucio && !e.guardadoPendiente());
        QCOMPARE(Archivo::abrir(paquete).barridos.size(), size_t(1));
        // Checked after the save, so neither the deletion nor the save that follows removes the
        // file.
        QVERIFY(QFile::exists(QDir(paquete).filePath(*seis.front().audio)));
    }

    void borrarRuidos()
    {
        Proyecto p = conBocinas();
        EstudioFacade vacio;
        vacio.abrir(p, std::nullopt);
        vacio.ponerMostrandoRuido(true);
        // With no noise measurements there is nothing to delete: the call writes no history and
        // leaves the panel open.
        vacio.borrarRuidos();
        QVERIFY(vacio.proyecto()->historial.empty());
        QVERIFY(vacio.mostrandoRuido());

        p.ruidos = {RuidoDeFondo{}, RuidoDeFondo{}};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerMostrandoRuido(true);
        // Deletes both measurements in one go, with one history entry that has no detail.
        e.borrarRuidos();
        QVERIFY(e.proyecto()->ruidos.empty());
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Borró el ruido de fondo"));
        QCOMPARE(e.proyecto()->historial.back().detalle, QString());
        QVERIFY(!e.mostrandoRuido());
        // Unlike deleting a sweep set, this shows no notice.
        QVERIFY(e.avisos().empty());
        QVERIFY(e.guardadoPendiente());
    }
};

// Runs the tests under a QCoreApplication, with an event loop for the waits but no display. The
// moc file is included below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(PruebaVerificacion)
#include "tst_estudio_tratamiento_verificacion.moc"
