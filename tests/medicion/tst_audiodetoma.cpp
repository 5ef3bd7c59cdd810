/*
 * Checks that a take's response survives being saved as a CAF file inside a project package, and
 * that bad input or a hostile file system gives no path. guardarAudio builds the file name from
 * the take's name and the time and returns a path relative to the package; leerAudio takes a full
 * path and returns samples, rate and channel count. The tests of failed saves look at the disk as
 * well as at the returned value, because a refusal must leave no partial file. Each test works in
 * its own temporary folder.
 */
#include "Nucleo/Medicion/AudioDeToma.h"
#include "tests/SinPrivilegios.h"
#include "tests/TopeDeEscritura.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <cmath>

#include <sys/stat.h>

using namespace Medicion;

namespace {

// A decaying signal with both signs, within −1 to 1 because (i % 7) − 3 runs from −3 to 3. It
// depends only on n, so a second call gives identical samples to compare with.
std::vector<float> respuesta(int n)
{
    std::vector<float> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[std::size_t(i)] = float(std::exp(-i / 500.0) * ((i % 7) - 3) / 3.0);
    return v;
}

// A fixed instant, since its seconds since the epoch end up in the file names expected below.
const QDateTime momento = QDateTime::fromSecsSinceEpoch(1765500000, Qt::UTC);

} // namespace

class PruebaAudioDeToma : public QObject {
    Q_OBJECT
private slots:
    void nombres_data()
    {
        QTest::addColumn<qint64>("posicion");
        QTest::addColumn<Bocina::Letra>("letra");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("p3 EI") << qint64(3) << Bocina::Letra::ei << "audio/p3-EI-1765500000.caf";
        QTest::newRow("p12 SUB") << qint64(12) << Bocina::Letra::sub << "audio/p12-SUB-1765500000.caf";
        QTest::newRow("p1 A") << qint64(1) << Bocina::Letra::a << "audio/p1-A-1765500000.caf";
    }
    void nombres()
    {
        QFETCH(qint64, posicion);
        QFETCH(Bocina::Letra, letra);
        QFETCH(QString, ruta);
        // The 999 ms must be dropped, not rounded: rounding would give a name ending in
        // 1765500001.
        QCOMPARE(rutaRelativaDeAudio(nombreDeToma(posicion, letra), momento.addMSecs(999)), ruta);
    }

    void idaYVuelta_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<int>("muestras");
        QTest::newRow("44.1 kHz") << 44100.0 << 44100;
        // The shortest response that is accepted; an empty one is refused in the next test.
        QTest::newRow("48 kHz, one sample") << 48000.0 << 1;
        QTest::newRow("96 kHz") << 96000.0 << 12345;
    }
    void idaYVuelta()
    {
        QFETCH(double, fs);
        QFETCH(int, muestras);
        QTemporaryDir paquete;
        const std::vector<float> ir = respuesta(muestras);
        // The temporary package starts out empty, so the save has to create the audio folder
        // itself.
        const std::optional<QString> ruta = guardarAudio(ir, fs, QStringLiteral("p3-EI"), paquete.path(), momento);
        // This also guards the line below: with no path the comparison ends the test before ruta
        // is dereferenced.
        QCOMPARE(ruta, std::optional<QString>(QStringLiteral("audio/p3-EI-1765500000.caf")));
        const std::optional<AudioLeido> leido = leerAudio(QDir(paquete.path()).filePath(*ruta));
        QVERIFY(leido);
        QCOMPARE(leido->fs, fs);
        QCOMPARE(leido->canales, 1);
        QCOMPARE(leido->muestras, ir);  // float samples, unscaled
    }

    void sinPaqueteOEntradaInvalidaNoHayArchivo_data()
    {
        QTest::addColumn<bool>("conPaquete");
        QTest::addColumn<std::vector<float>>("ir");
        QTest::addColumn<double>("fs");
        QTest::newRow("sample project, no package") << false << respuesta(100) << 48000.0;
        QTest::newRow("empty response") << true << std::vector<float>{} << 48000.0;
        // One bad sample is enough to refuse the whole response, even after a good one.
        QTest::newRow("NaN sample") << true << std::vector<float>{0.1f, std::numeric_limits<float>::quiet_NaN()} << 48000.0;
        QTest::newRow("zero rate") << true << respuesta(100) << 0.0;
        QTest::newRow("NaN rate") << true << respuesta(100) << qQNaN();
    }
    void sinPaqueteOEntradaInvalidaNoHayArchivo()
    {
        QFETCH(bool, conPaquete);
        QFETCH(std::vector<float>, ir);
        QFETCH(double, fs);
        QTemporaryDir paquete;
        QVERIFY(!guardarAudio(ir, fs, QStringLiteral("p1-A"), conPaquete ? paquete.path() : QString(), momento));
        // Holds both when the folder was never created and when it exists with nothing in it.
        QVERIFY(QDir(paquete.path() + QStringLiteral("/audio")).isEmpty());
    }

    // A package whose audio folder takes no file gives no path and leaves nothing behind,
    // whoever runs the program: the save runs as an ordinary user's would, also as root.
    void carpetaQueNoTomaArchivosNoDaRuta_data()
    {
        QTest::addColumn<bool>("archivoEnSuLugar");
        QTest::newRow("carpeta sin permiso de escritura") << false;
        QTest::newRow("un archivo donde va la carpeta") << true;
    }
    void carpetaQueNoTomaArchivosNoDaRuta()
    {
        QFETCH(bool, archivoEnSuLugar);
        QTemporaryDir paquete;
        const QString audio = paquete.path() + QStringLiteral("/audio");
        if (archivoEnSuLugar) {
            // The single byte lets the test see at the end, from the size, that the file was not
            // replaced or extended.
            QFile archivo(audio);
            QVERIFY(archivo.open(QIODevice::WriteOnly) && archivo.write("x") == 1);
        } else {
            QVERIFY(QDir(paquete.path()).mkdir(QStringLiteral("audio")));
            // The folder can be listed and entered but takes no new files.
            QFile::setPermissions(audio, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        bool soltadas = false;
        // Root ignores permission bits, so under root the save would succeed and the test would
        // fail. The call runs with privileges dropped, and soltadas reports whether that worked.
        const std::optional<QString> ruta = SinPrivilegios::correr(
            [&] { return guardarAudio(respuesta(100), 48000, QStringLiteral("p1-A"), paquete.path(), momento); },
            soltadas);
        // Write permission is given back before any check, because a failing check returns at once
        // and would leave a folder that resists clean-up.
        QFile::setPermissions(audio, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Without this, a missing path would say nothing about how an ordinary user's save
        // behaves.
        QVERIFY(soltadas);
        QCOMPARE(ruta, std::nullopt);
        if (archivoEnSuLugar)
            QCOMPARE(QFileInfo(audio).size(), 1);
        else
            QVERIFY(QDir(audio).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // A package from elsewhere whose "audio" folder, or the take's file, is a link or no
    // regular file: nothing is written through it, nor in its place, and the refusal
    // names it.
    void nadaSeEscribePorUnEnlace_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("la carpeta es un enlace") << "carpeta";
        QTest::newRow("el archivo es un enlace") << "archivo";
        QTest::newRow("el archivo es una tubería") << "tuberia";
    }
    void nadaSeEscribePorUnEnlace()
    {
        QFETCH(QString, como);
        QTemporaryDir dir;
        // The package is a subfolder here, so that "fuera" can sit beside it, outside the package
        // but within the temporary folder.
        const QString paquete = dir.filePath(QStringLiteral("Sala.qlv"));
        const QString audio = paquete + QStringLiteral("/audio");
        const QString fuera = dir.filePath(QStringLiteral("fuera"));
        // Exactly the name guardarAudio derives from "p1-A" and momento, so the link or the pipe
        // stands right where the file would go.
        const QString nombre = QStringLiteral("p1-A-1765500000.caf");
        QVERIFY(QDir().mkpath(paquete) && QDir().mkpath(fuera));
        // The outside file bears the same name, so a save that followed the folder's link would
        // overwrite it and the content check would notice.
        QFile ajeno(fuera + QLatin1Char('/') + nombre);
        QVERIFY(ajeno.open(QIODevice::WriteOnly) && ajeno.write("ajeno") == 5);
        ajeno.close();
        // The path the refusal must quote: the file in two rows, the folder itself when that is
        // the link.
        QString nombrado = audio + QLatin1Char('/') + nombre;
        if (como == QLatin1String("carpeta")) {
            QVERIFY(QFile::link(fuera, audio));
            nombrado = audio;
        } else {
            QVERIFY(QDir().mkpath(audio));
            // For the pipe row, opening a FIFO for writing blocks until someone reads from it, so
            // a save that simply opened the path would hang rather than fail.
            if (como == QLatin1String("archivo"))
                QVERIFY(QFile::link(ajeno.fileName(), nombrado));
            else
                QCOMPARE(::mkfifo(QFile::encodeName(nombrado).constData(), 0666), 0);
        }
        const QFileInfo antes(nombrado);

        QString motivo;
        QCOMPARE(guardarAudio(respuesta(100), 48000, QStringLiteral("p1-A"), paquete, momento, &motivo), std::nullopt);
        QVERIFY2(motivo.contains(QStringLiteral("«") + nombrado + QStringLiteral("»")), qPrintable(motivo));
        QVERIFY(ajeno.open(QIODevice::ReadOnly));
        QCOMPARE(ajeno.readAll(), QByteArray("ajeno"));
        // The listing includes hidden entries, so a temporary file left outside the package would
        // show up too.
        QCOMPARE(QDir(fuera).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{nombre});
        const QFileInfo despues(nombrado);
        QCOMPARE(despues.isSymLink(), antes.isSymLink());
        QCOMPARE(despues.isFile(), antes.isFile());
        // QDir::System is needed for the pipe, which is no regular file and would be missing from
        // the list. In the folder row the listing passes through the link and finds the outside
        // file, so one expected name serves all three rows.
        QCOMPARE(QDir(audio).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{nombre});
    }

    void escrituraCortadaNoDejaArchivoNiRuta()
    {
        // A file size limit makes the write stop half way, as a full disk would.
        QTemporaryDir paquete;
        std::optional<QString> ruta;
        {
            // 48000 float samples take 192000 bytes, so the limit of 8192 is hit long before the
            // end. The inner block ends the limit's lifetime before the checks.
            const TopeDeEscritura tope(8192);
            QVERIFY(tope.puesto());
            ruta = guardarAudio(respuesta(48000), 48000, QStringLiteral("p2-B"), paquete.path(), momento);
        }
        QVERIFY(!ruta);
        QVERIFY(!QFileInfo::exists(paquete.path() + QStringLiteral("/audio/p2-B-1765500000.caf")));
        // Also rules out a partial file under some other, temporary name.
        QVERIFY(QDir(paquete.path() + QStringLiteral("/audio")).isEmpty());
    }

    // Only the rates a sound card records, and no file longer than any take, come back.
    void leerRehusaLoQueNoEsUnaToma_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("segundos");
        QTest::addColumn<QString>("motivo"); // empty: read back whole
        QTest::newRow("8 kHz") << 8000.0 << 1.0 << "";
        QTest::newRow("384 kHz") << 384000.0 << 0.1 << "";
        // The limit is inclusive: 480000 samples at 8 kHz are exactly 60 s and read back whole,
        // while 60.5 s are refused.
        QTest::newRow("60 s justos") << 8000.0 << 60.0 << "";
        QTest::newRow("bajo 8 kHz") << 7999.0 << 0.1 << "de 8000 a 384000 Hz";
        // These 100 samples last 100 s, too long as well, yet the reason given is the rate.
        QTest::newRow("1 Hz") << 1.0 << 100.0 << "de 8000 a 384000 Hz";
        QTest::newRow("sobre 384 kHz") << 384001.0 << 0.1 << "de 8000 a 384000 Hz";
        QTest::newRow("más largo que una toma") << 8000.0 << 60.5 << "más de 60 s";
    }
    void leerRehusaLoQueNoEsUnaToma()
    {
        QFETCH(double, fs);
        QFETCH(double, segundos);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("t.caf"));
        const std::vector<float> ir = respuesta(int(fs * segundos));
        // escribirCaf is called directly because it accepts rates and lengths that leerAudio
        // refuses, which is what lets the test produce such files.
        QVERIFY(escribirCaf(ruta, ir, fs));
        QString porque;
        const auto leido = leerAudio(ruta, &porque);
        if (motivo.isEmpty()) {
            QVERIFY2(leido, qPrintable(porque));
            QCOMPARE(leido->muestras, ir);
        } else {
            QVERIFY(!leido);
            QVERIFY2(porque.contains(motivo), qPrintable(porque));
        }
    }

    void archivoQueNoEsAudio()
    {
        QTemporaryDir dir;
        // The extension is right and the content is not, so the refusal must come from what the
        // file holds.
        QFile f(dir.filePath(QStringLiteral("x.caf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no es audio");
        f.close();
        QVERIFY(!leerAudio(f.fileName()));
        QVERIFY(!leerAudio(dir.filePath(QStringLiteral("falta.caf"))));
    }
};

QTEST_GUILESS_MAIN(PruebaAudioDeToma)
#include "tst_audiodetoma.moc"
