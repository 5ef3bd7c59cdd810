// Every file in this folder, fed through every door outside bytes come in by (the same
// entry points the fuzz targets use): none may crash or break an invariant, and each
// file meant for a door is refused there with a reason a user can read.

#include "tests/RutasDePruebas.h"
#include "Herramientas/Hostiles/Entradas.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

using Entrada = std::function<std::optional<QString>(const QByteArray&)>;

const std::vector<std::pair<QString, Entrada>>& entradas()
{
    static const std::vector<std::pair<QString, Entrada>> todas{
        {QStringLiteral("proyecto"), Entradas::proyecto},       {QStringLiteral("ajustes"), Entradas::ajustes},
        {QStringLiteral("calibracion"), Entradas::calibracion}, {QStringLiteral("audio"), Entradas::audio},
        {QStringLiteral("ruta"), Entradas::rutaSVG},
    };
    return todas;
}

QByteArray contenido(const QString& nombre)
{
    QFile f(RutasDePruebas::fixturas() + QLatin1Char('/') + nombre);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class PruebaHostiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void porTodasLasEntradas_data()
    {
        QTest::addColumn<QString>("archivo");
        const auto archivos = QDir(RutasDePruebas::fixturas()).entryList(QDir::Files, QDir::Name);
        for (const QString& archivo : archivos)
            if (!archivo.endsWith(QLatin1String(".cpp")))
                QTest::newRow(qPrintable(archivo)) << archivo;
        QVERIFY(archivos.size() > 8);
    }
    void porTodasLasEntradas()
    {
        QFETCH(QString, archivo);
        const QByteArray bytes = contenido(archivo);
        QVERIFY(!bytes.isEmpty());
        for (const auto& [nombre, entrada] : entradas()) {
            const auto motivo = entrada(bytes);
            QVERIFY2(!motivo || !motivo->trimmed().isEmpty(), qPrintable(nombre));
        }
    }

    // Files made for one door: refused there, with the reason that names the fault.
    void rehusadoConMotivo_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("cabecera que anuncia horas") << "audio-cabecera-enorme.flac" << "audio" << "más de 60 s";
        QTest::newRow("cabecera enorme, otro envase") << "audio-cabecera-enorme-2.bin" << "audio" << "más de 60 s";
        QTest::newRow("wav a 1 Hz") << "audio-1hz.wav" << "audio" << "de 8000 a 384000 Hz";
        QTest::newRow("aiff lento") << "audio-lento.aiff" << "audio" << "de 8000 a 384000 Hz";
        QTest::newRow("precio como texto") << "ajustes-precio-como-texto.json" << "ajustes" << "preciosPropios";
        QTest::newRow("calibración no finita") << "calibracion-no-finita.txt" << "calibracion" << "calibración";
        QTest::newRow("cotización de 1e308") << "proyecto-cotizacion-1e308.json" << "proyecto"
                                             << "La cotización tiene un valor que ningún trabajo tiene: 1e+308 en «unitario»";
    }
    void rehusadoConMotivo()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, entrada);
        QFETCH(QString, motivo);
        const auto puerta = std::find_if(entradas().begin(), entradas().end(),
                                         [&](const auto& e) { return e.first == entrada; });
        QVERIFY(puerta != entradas().end());
        const auto rehusado = puerta->second(contenido(archivo));
        QVERIFY(rehusado);
        QVERIFY2(rehusado->contains(motivo), qPrintable(*rehusado));
    }
};

QTEST_GUILESS_MAIN(PruebaHostiles)
#include "tst_hostiles.moc"
