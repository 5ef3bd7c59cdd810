// Every file in this folder, fed through every door outside bytes come in by (the same
// entry points the fuzz targets use): none may crash or break an invariant, and each
// file meant for a door is refused there with a reason a user can read.

#include "tests/RutasDePruebas.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/Hostiles/Entradas.h"
#include "Negocio/Ajustes/Ajustes.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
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

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        QSettings().clear();
    }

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
        QTest::newRow("ajuste con clave repetida") << "ajustes-clave-repetida.json" << "ajustes" << "Ajustes ilegibles: moneda";
        QTest::newRow("calibración no finita") << "calibracion-no-finita.txt" << "calibracion" << "calibración";
        QTest::newRow("cotización de 1e308") << "proyecto-cotizacion-1e308.json" << "proyecto"
                                             << "La cotización tiene un valor que ningún trabajo tiene: 1e+308 en «unitario»";
        QTest::newRow("elemento de 1e308 kg/m²")
            << "proyecto-elemento-masa-1e308.json" << "proyecto"
            << "El elemento separador tiene un valor que ningún muro ni losa tiene: 1e+308 en «masa».";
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

    // The fuzzers start from these seeds (fuzz/semillas/<door>, named as the fuzz targets
    // are): each must be read whole by its door, or the fuzzer spends its time on the first
    // bytes a reader looks at and never reaches the rest of it.
    void lasSemillasDeLosFuzzersSeLeen_data()
    {
        QTest::addColumn<QString>("puerta");
        QTest::addColumn<QString>("archivo");
        const QString semillas = RutasDePruebas::fixturas() + QStringLiteral("/../../fuzz/semillas");
        const std::vector<std::pair<QString, QString>> carpetas{{"proyecto", "proyecto"}, {"ajustes", "ajustes"},
                                                               {"calibracion", "calibracion"}, {"audio", "audio"},
                                                               {"rutaSVG", "ruta"}};
        for (const auto& [carpeta, puerta] : carpetas) {
            const QDir dir(semillas + QLatin1Char('/') + carpeta);
            const QStringList archivos = dir.entryList(QDir::Files, QDir::Name);
            QVERIFY2(archivos.size() >= 2, qPrintable(dir.path()));
            for (const QString& archivo : archivos)
                QTest::addRow("%s/%s", qPrintable(carpeta), qPrintable(archivo)) << puerta << dir.filePath(archivo);
        }
    }
    void lasSemillasDeLosFuzzersSeLeen()
    {
        QFETCH(QString, puerta);
        QFETCH(QString, archivo);
        const auto entrada = std::find_if(entradas().begin(), entradas().end(),
                                          [&](const auto& e) { return e.first == puerta; });
        QVERIFY(entrada != entradas().end());
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto rehusado = entrada->second(f.readAll());
        QVERIFY2(!rehusado, qPrintable(rehusado.value_or(QString())));
    }

    // The separating element's figures are refused on open like every other number, at
    // both ends of what a wall or slab can be; the ends themselves open.
    void elementoFueraDeRango_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("motivo");
        const QString fuera = QStringLiteral("El elemento separador tiene un valor que ningún muro ni losa tiene: ");
        QTest::newRow("area 1e308") << "area" << 1e308 << fuera + "1e+308 en «area».";
        QTest::newRow("area 0") << "area" << 0.0 << fuera + "0 en «area».";
        QTest::newRow("area negativa") << "area" << -12.0 << fuera + "-12 en «area».";
        QTest::newRow("area de 10001 m²") << "area" << 10001.0 << fuera + "10001 en «area».";
        QTest::newRow("area de medio metro") << "area" << 0.5 << QString();
        QTest::newRow("area de 10000 m²") << "area" << 10000.0 << QString();
        QTest::newRow("masa 1e308") << "masa" << 1e308 << fuera + "1e+308 en «masa».";
        QTest::newRow("masa negativa") << "masa" << -1.0 << fuera + "-1 en «masa».";
        QTest::newRow("masa de 10001 kg/m²") << "masa" << 10001.0 << fuera + "10001 en «masa».";
        QTest::newRow("masa de 10000 kg/m²") << "masa" << 10000.0 << QString();
    }
    void elementoFueraDeRango()
    {
        QFETCH(QString, clave);
        QFETCH(double, valor);
        QFETCH(QString, motivo);
        const auto ejemplo = EjemplosPro::aereo();
        QVERIFY(ejemplo.elemento);
        QJsonObject documento = QJsonDocument::fromJson(Json::textoDeRegistro(ejemplo)).object();
        QJsonObject elemento = documento.value(QStringLiteral("elemento")).toObject();
        QVERIFY(elemento.contains(clave));
        elemento.insert(clave, valor);
        documento.insert(QStringLiteral("elemento"), elemento);
        const auto rehusado = Entradas::proyecto(QJsonDocument(documento).toJson());
        if (motivo.isEmpty())
            QVERIFY2(!rehusado, qPrintable(*rehusado));
        else
            QCOMPARE(rehusado.value_or(QString()), motivo);
    }

    // A setting holding a key twice is not guessed at, as a project is not: that setting
    // takes its factory value and is named at start; the others are kept.
    void ajusteConClaveRepetida_data()
    {
        QTest::addColumn<QByteArray>("guardado");
        QTest::addColumn<QStringList>("ilegibles");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("unidades");
        const QString mxn = Ajustes::Datos().moneda, metros = Ajustes::Datos().unidades;
        QTest::newRow("arriba") << QByteArray(R"({"moneda":"USD","unidades":"Pies","moneda":"EUR"})")
                                << QStringList{"moneda"} << mxn << "Pies";
        QTest::newRow("escrita de otra forma") << QByteArray(R"({"moneda":"USD","unidades":"Pies","moneda":"EUR"})")
                                               << QStringList{"moneda"} << mxn << "Pies";
        QTest::newRow("dentro de un precio")
            << QByteArray(R"({"moneda":"USD","preciosPropios":{"panel-50":{"precio":120,"fecha":"ene 2027","precio":90}}})")
            << QStringList{"preciosPropios"} << "USD" << metros;
        QTest::newRow("dos ajustes") << QByteArray(R"({"unidades":"Pies","moneda":"USD","unidades":"Metros","moneda":"EUR"})")
                                     << QStringList{"unidades", "moneda"} << mxn << metros;
        QTest::newRow("la misma clave en dos precios")
            << QByteArray(R"({"moneda":"USD","preciosPropios":{"a":{"precio":1,"fecha":"x"},"b":{"precio":2,"fecha":"x"}}})")
            << QStringList{} << "USD" << metros;
    }
    void ajusteConClaveRepetida()
    {
        QFETCH(QByteArray, guardado);
        QFETCH(QStringList, ilegibles);
        QFETCH(QString, moneda);
        QFETCH(QString, unidades);
        QStringList nombrados;
        const auto leido = Ajustes::leerRegistro(guardado, &nombrados);
        QVERIFY(leido);
        QCOMPARE(nombrados, ilegibles);
        QCOMPARE(leido->moneda, moneda);
        QCOMPARE(leido->unidades, unidades);

        // At start, from the stored settings: the person is told which ones.
        const QString llave = QStringLiteral("ajustes.repetidos.") + QString::fromLatin1(QTest::currentDataTag());
        QSettings().setValue(llave, guardado);
        const auto ajustes = Ajustes::cargar(llave);
        QCOMPARE(ajustes->d().moneda, moneda);
        for (const QString& clave : ilegibles)
            QVERIFY2(ajustes->aviso().contains(clave), qPrintable(ajustes->aviso()));
        QCOMPARE(ajustes->aviso().isEmpty(), ilegibles.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PruebaHostiles)
#include "tst_hostiles.moc"
