// A loudspeaker's take through the test sound server's loopback devices, from the
// played sweep to the response file in the package.

#include "Negocio/Medicion/CorrerToma.h"
#include "Negocio/Medicion/HilosDeCalculo.h"
#include "tests/SalidaDeVivo.h"
#include "Nucleo/Medicion/AudioDeToma.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace Medicion;

// Runs loudspeaker takes through CorrerToma and checks both the result handed back and what is
// left in the package's audio folder. Most live cases go through esperar, which turns the
// completion callback into a wait on the event loop and returns the result as an optional. Several
// of them repeat the take up to five times while seInterrumpio recognises a cut output, so that
// only a take played to its end is judged. The band-masking case works on invented bands and needs
// no sound, which is why init lets it through without a server. The metatypes let the enum values
// travel in the QTest data tables.
Q_DECLARE_METATYPE(Bocina::Letra)
Q_DECLARE_METATYPE(Bocina::Rango)

namespace {

bool hayServidor()
{
    // An unset variable and an empty one both count as no server. Only the environment is read; no
    // connection is tried.
    return !qEnvironmentVariableIsEmpty("PULSE_SERVER");
}

// Base request of the live cases, which they adjust where needed. Other checks lean on its
// numbers: the tail of 1 sets the sample limit of the written audio, and position 3 appears in the
// file name as p3. Change them together.
PedidoDeToma pedido(const QString& paquete, Bocina::Letra letra)
{
    PedidoDeToma p;
    p.duracion = 2;
    p.cola = 1;
    p.canalDeSalida = 0;  // the test sink has two channels
    p.posicion = 3;
    p.letra = letra;
    p.paquete = paquete;
    return p;
}

// Starts a take and runs the event loop until the callback has filled the result. Nothing comes
// back when correr refuses the request or when no result arrives even after cancelling; a failed
// or cancelled take still comes back as a value, so callers must look inside it.
std::optional<ResultadoDeToma> esperar(CorrerToma& c, const PedidoDeToma& p, Tomador::Avance avance = {})
{
    std::optional<ResultadoDeToma> r;
    // A false return means the request was not accepted, so there is no result to wait for.
    if (!c.correr(p, std::move(avance), [&](ResultadoDeToma x) { r = std::move(x); }))
        return std::nullopt;
    if (!QTest::qWaitFor([&] { return r.has_value(); }, 60000)) {
        qWarning("la toma no terminó");
        c.cancelar();
        // A cancelled take reports through the same callback, so it gets up to 10 s more to do so.
        // The outcome of the wait is dropped because r itself tells whether a result came.
        static_cast<void>(QTest::qWaitFor([&] { return r.has_value(); }, 10000));
    }
    return r;
}

// The shared machine can starve the sound server mid-signal; a user would play again.
bool seInterrumpio(const ResultadoDeToma& r)
{
    // The cut is recognised by how its message begins, so this text has to stay equal to the one
    // the failure carries; if they drift apart, a cut take is no longer repeated. A result with no
    // failure gives false.
    return r.falla && r.falla->descripcion().startsWith(QStringLiteral("La salida se interrumpió"));
}

QStringList archivosDeAudio(const QString& paquete)
{
    // Bare file names, without the folder. A folder that does not exist gives an empty list too,
    // so a take that never made it and one that left it empty look alike here.
    return QDir(paquete + QStringLiteral("/audio")).entryList(QDir::Files);
}

} // namespace

class VivoCorrerTomaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Qt Test calls this before each test function and each data row, and a skip here skips
        // just that one. The exception is matched by name: rename losRangosApaganSusBandas and
        // this string must follow, or the case is skipped wherever there is no server.
        if (QByteArray(QTest::currentTestFunction()) != "losRangosApaganSusBandas" && !hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
    }

    // The letter goes into the request and the text is its spelling in the recording's file name,
    // so the second row expects a name that starts with p3-SUB.
    void unaTomaDejaSuRespuestaYSusBandas_data()
    {
        QTest::addColumn<Bocina::Letra>("letra");
        QTest::addColumn<QString>("texto");
        QTest::newRow("bocina") << Bocina::Letra::ei << QStringLiteral("EI");
        QTest::newRow("subwoofer") << Bocina::Letra::sub << QStringLiteral("SUB");
    }

    void unaTomaDejaSuRespuestaYSusBandas()
    {
        QFETCH(Bocina::Letra, letra);
        QFETCH(QString, texto);
        QTemporaryDir dir;
        Tomador t;
        // Declared after the Tomador it is given, so it is destroyed before it.
        CorrerToma c(t);
        std::optional<ResultadoDeToma> r;
        qint64 antes = 0;
        std::vector<double> avances;
        for (int vez = 0; vez < 5; ++vez) {
            // Taken again on each try, because the file name is checked against the take that
            // counts; the progress list is emptied for the same reason, so that values from a cut
            // take cannot satisfy the check below.
            antes = QDateTime::currentSecsSinceEpoch();
            avances.clear();
            r = esperar(c, pedido(dir.path(), letra), [&](double a) { avances.push_back(a); });
            QVERIFY(r);
            if (!seInterrumpio(*r))
                break;
        }
        const qint64 despues = QDateTime::currentSecsSinceEpoch();
        QVERIFY2(r->ok(), qPrintable(r->falla ? r->falla->descripcion() : QStringLiteral("sin toma")));
        QVERIFY(!c.enCurso());
        QVERIFY(!avances.empty());
        QCOMPARE(r->fs, 48000.0);
        QVERIFY(r->excitacion);

        const Toma& toma = *r->toma;
        QCOMPARE(toma.posicion, 3);
        QCOMPARE(toma.bocina, letra);
        QVERIFY(toma.audio);
        // The path is stored relative to the package. For the first row it reads audio/p3-EI-
        // followed by digits and .caf; the digits are captured and must lie between the seconds
        // noted before and after the take.
        const auto nombre = QRegularExpression(QStringLiteral("^audio/p3-") + texto + QStringLiteral("-(\\d+)\\.caf$"))
                                .match(*toma.audio);
        QVERIFY2(nombre.hasMatch(), qPrintable(*toma.audio));
        const qint64 segundos = nombre.captured(1).toLongLong();
        QVERIFY(segundos >= antes && segundos <= despues);
        // mid(6) drops the six characters of "audio/" and leaves the bare name the folder listing
        // gives. Comparing with a list of one also shows that tries cut short left no file behind.
        QCOMPARE(archivosDeAudio(dir.path()), QStringList{toma.audio->mid(6)});
        const auto leido = leerAudio(dir.filePath(*toma.audio));
        QVERIFY(leido);
        QCOMPARE(leido->fs, 48000.0);
        QCOMPARE(leido->canales, 1);
        // At most the tail long, and not empty.
        QVERIFY(!leido->muestras.empty());
        // The request's tail is 1, so at 48000 Hz the limit is 48000 samples, with one sample of
        // slack. The sweep itself is therefore not part of what is stored.
        QVERIFY(leido->muestras.size() <= std::size_t(48000 * 1.0) + 1);

        // Eight bands, each either counted with its decay times or rejected with a reason.
        QCOMPARE(r->bandas.size(), std::size_t(8));
        // Pointers, so the three lists are checked in place without a copy. Equal lengths are what
        // lets one index k stand for the same band in all of them below.
        for (const auto* lista : {&toma.t20, &toma.t30, &toma.edt})
            QCOMPARE(lista->size(), std::size_t(8));
        QCOMPARE(toma.margen.size(), std::size_t(8));
        QCOMPARE(toma.valida.size(), std::size_t(8));
        QCOMPARE(toma.motivo.size(), std::size_t(8));
        for (std::size_t k = 0; k < 8; ++k) {
            // A reason is present exactly when the band is rejected: a counted band with a reason
            // fails here, and so does a rejected one without. The dereference of motivo further
            // down relies on this.
            QCOMPARE(toma.valida[k], !toma.motivo[k].has_value());
            QCOMPARE(toma.valida[k], r->bandas[k].valida);
            QCOMPARE(toma.t20[k], r->bandas[k].t20);
            QVERIFY(std::isfinite(toma.margen[k]));
            if (toma.valida[k]) {
                QVERIFY(toma.t20[k] && std::isfinite(*toma.t20[k]) && *toma.t20[k] > 0);
            } else {
                QVERIFY(!toma.motivo[k]->isEmpty());
            }
            // Unlike t20, these two may be missing even in a counted band; a figure that is
            // present must still be finite.
            for (const auto& v : {toma.t30[k], toma.edt[k]})
                QVERIFY(!v || std::isfinite(*v));
        }
    }

    void losRangosApaganSusBandas_data()
    {
        QTest::addColumn<Bocina::Rango>("rango");
        QTest::addColumn<std::optional<double>>("corte");
        QTest::addColumn<QString>("apagadas");  // one character per band, 63 Hz first
        QTest::addColumn<QString>("motivo");
        QTest::newRow("amplio") << Bocina::Rango::amplio << std::optional<double>() << "........" << QString();
        QTest::newRow("satelite con corte") << Bocina::Rango::satelite << std::optional<double>(100) << "x......."
                                            << "las da el sub";
        // Without a cutoff a satellite loses the same band as with one of 100 Hz, so a missing
        // value does not mean that all bands stay on.
        QTest::newRow("satelite sin corte") << Bocina::Rango::satelite << std::optional<double>() << "x......."
                                            << "las da el sub";
        // A band centred on the cutoff stays on: 63 lies below 125 and is turned off, while 125
        // does not and is kept.
        QTest::newRow("corte justo en la banda") << Bocina::Rango::satelite << std::optional<double>(125)
                                                 << "x......." << "las da el sub";
        // Here 63, 125 and 250 lie below 300, which gives the three marks.
        QTest::newRow("satelite de corte alto") << Bocina::Rango::satelite << std::optional<double>(300)
                                                << "xxx....." << "las da el sub";
        // The sub is masked from the other side: it keeps the two lowest bands and loses the six
        // above them, with a reason of its own.
        QTest::newRow("sub") << Bocina::Rango::sub << std::optional<double>() << "..xxxxxx"
                             << "fuera del rango del sub";
    }

    void losRangosApaganSusBandas()
    {
        QFETCH(Bocina::Rango, rango);
        QFETCH(std::optional<double>, corte);
        QFETCH(QString, apagadas);
        QFETCH(QString, motivo);
        std::vector<Decaimiento::Banda> bandas(8);
        for (std::size_t k = 0; k < 8; ++k) {
            bandas[k].valida = true;
            // The times run from 0.5 to 1.2, a different one for each band, so a figure moved to
            // another band or overwritten by the mask would show. All bands start as valid, which
            // leaves the mask as the only source of a rejection.
            bandas[k].t20 = 0.5 + 0.1 * double(k);
            bandas[k].margen = 50;
        }
        Toma toma = tomaDeBandas(bandas, 2, Bocina::Letra::c);
        QCOMPARE(toma.posicion, 2);
        QCOMPARE(toma.bocina, Bocina::Letra::c);
        QVERIFY(!toma.audio);
        Bocina b;
        b.rango = rango;
        b.corte = corte;
        enmascararPorRango(toma, b);
        for (std::size_t k = 0; k < 8; ++k) {
            const bool apagada = apagadas[qsizetype(k)] == QLatin1Char('x');
            QCOMPARE(toma.valida[k], !apagada);
            // A band left on must have no reason at all, not an empty text. The empty motivo of
            // the first row is therefore never compared.
            QCOMPARE(toma.motivo[k], apagada ? std::optional<QString>(motivo) : std::nullopt);
            // The figures stay as analysed.
            QCOMPARE(toma.t20[k], bandas[k].t20);
        }
        // The dots are the bands left on, so a single one is enough for the answer to be true.
        QCOMPARE(algunaValida(toma), apagadas.contains(QLatin1Char('.')));
    }

    // Qt's own pool and the one for long background work held busy to the last thread (a
    // long analysis, a report): a take still builds its signals and is analysed.
    void unaTomaNoEsperaALosOtrosHilos()
    {
        QSemaphore suelta;
        int retenidos = 0;
        // One waiting task for each thread of both pools, counted as they start so that the same
        // number of permits can be handed back later.
        for (QThreadPool* hilos : {QThreadPool::globalInstance(), &hilosDeFondo()})
            for (int i = 0; i < hilos->maxThreadCount(); ++i, ++retenidos)
                hilos->start([&suelta] { suelta.acquire(); });
        QTemporaryDir dir;
        Tomador t;
        CorrerToma c(t);
        std::optional<ResultadoDeToma> r;
        for (int vez = 0; vez < 5; ++vez) {
            r = esperar(c, pedido(dir.path(), Bocina::Letra::a));
            // There is no QVERIFY inside this loop: it would return from the function with the
            // pool threads still blocked. A missing result just ends the loop and is judged after
            // the release.
            if (!r || !seInterrumpio(*r))
                break;
        }
        // The release and both waits come before the result is checked. The tasks hold a reference
        // to the local semaphore, and a check that failed earlier would leave the function while
        // they were still waiting on it.
        suelta.release(retenidos);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QVERIFY(hilosDeFondo().waitForDone(30000));
        QVERIFY(r);
        QVERIFY2(r->ok(), qPrintable(r->falla ? r->falla->descripcion() : QStringLiteral("sin toma")));
        QCOMPARE(r->bandas.size(), std::size_t(8));
    }

    void cancelarAMitadNoDejaArchivoNiToma()
    {
        QTemporaryDir dir;
        Tomador t;
        CorrerToma c(t);
        auto p = pedido(dir.path(), Bocina::Letra::a);
        p.duracion = 3;
        bool pedida = false;
        const auto r = esperar(c, p, [&](double a) {
            // The cancel is asked for from inside the progress callback, at the first value above
            // 0.2, and the flag keeps later values from asking again.
            if (a > 0.2 && !pedida) {
                pedida = true;
                c.cancelar();
            }
        });
        QVERIFY(r);
        // Shows that progress did pass 0.2, so the result comes from a cancel made during the
        // take. Cancelling is told apart from failing: cancelado is set, while toma and falla are
        // both empty.
        QVERIFY(pedida);
        QVERIFY(r->cancelado);
        QVERIFY(!r->toma);
        QVERIFY(!r->falla);
        QVERIFY(!c.enCurso());
        QVERIFY(archivosDeAudio(dir.path()).isEmpty());
    }

    // Stopping once the recording is in keeps it: analysed, written and handed back.
    void cancelarAlAnalizarGuardaLaGrabacion()
    {
        QTemporaryDir dir;
        Tomador t;
        CorrerToma c(t);
        // This check is handed the recording, so when it is called the recording is already in,
        // which makes it the place to time a late cancel. The zero timer runs the cancel from the
        // event loop of c's thread and not inside the check; answering false says the noise did
        // not rise, and the take goes on.
        c.setRuidoSubio([&](const std::vector<float>&, double, double) {
            QTimer::singleShot(0, &c, [&] { c.cancelar(); });
            return false;
        });
        // A server starved mid-signal cuts the take short before the analysis is reached;
        // played again, as a person would, rather than left unjudged.
        std::optional<ResultadoDeToma> r;
        for (int vez = 0; vez < 5; ++vez) {
            r = esperar(c, pedido(dir.path(), Bocina::Letra::a));
            QVERIFY(r);
            if (!seInterrumpio(*r))
                break;
        }
        QVERIFY2(!seInterrumpio(*r), "el servidor de sonido cortó las cinco tomas");
        QVERIFY(r->cancelado);
        QVERIFY(r->toma);
        QVERIFY(r->toma->audio);
        QCOMPARE(archivosDeAudio(dir.path()).size(), 1);
    }

    void elRuidoQueSubeNoDejaToma()
    {
        QTemporaryDir dir;
        Tomador t;
        CorrerToma c(t);
        // Answers true only for a non-empty recording, a positive rate and a time no earlier than
        // the pre-roll. The ruidoSubio checked below therefore also proves that the arguments
        // arrived with sensible values.
        c.setRuidoSubio([](const std::vector<float>& grabacion, double fs, double seOye) {
            return !grabacion.empty() && fs > 0 && seOye >= Tomador::kPreRoll;
        });
        const auto r = esperar(c, pedido(dir.path(), Bocina::Letra::a));
        QVERIFY(r);
        QVERIFY(r->ruidoSubio);
        QVERIFY(!r->toma);
        QVERIFY(archivosDeAudio(dir.path()).isEmpty());
    }

    void unAudioQueNoSePuedeEscribirFallaLaToma()
    {
        QTemporaryDir dir;
        // The package path names a file: no "audio" folder can be made under it.
        const QString paquete = dir.filePath(QStringLiteral("no-es-carpeta"));
        QFile f(paquete);
        // Opening for writing creates the empty file, which then stands where the package folder
        // would have to be.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Tomador t;
        CorrerToma c(t);
        std::optional<ResultadoDeToma> r;
        for (int vez = 0; vez < 5; ++vez) {
            r = esperar(c, pedido(paquete, Bocina::Letra::a));
            QVERIFY(r);
            // A cut output also counts as a failure, but its message is not the one looked for
            // below, so such a take is played again.
            if (!seInterrumpio(*r))
                break;
        }
        QVERIFY(!r->toma);
        QVERIFY(r->falla);
        QVERIFY(r->falla->descripcion().contains(QStringLiteral("audio")));
    }

    void unaSegundaTomaNoEmpiezaMientrasCorreLaPrimera()
    {
        Tomador t;
        CorrerToma c(t);
        std::optional<ResultadoDeToma> r;
        QVERIFY(c.correr(pedido({}, Bocina::Letra::a), {}, [&](ResultadoDeToma x) { r = std::move(x); }));
        // No event loop runs between the two calls, so the first take is still under way here.
        // Refusal is the false return alone; the second callback must never be called.
        QVERIFY(!c.correr(pedido({}, Bocina::Letra::b), {}, [](ResultadoDeToma) { QFAIL("no debía correr"); }));
        // The first take's callback writes to the local r, so it is cancelled and waited for
        // before the function ends.
        c.cancelar();
        QVERIFY(QTest::qWaitFor([&] { return r.has_value(); }, 30000));
        QVERIFY(r->cancelado);
    }
};

QUILVANO_VIVO_MAIN(VivoCorrerTomaTest)
#include "tst_vivo_correr_toma.moc"
