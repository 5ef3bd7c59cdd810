// No save writes a document the reader would refuse: every text a project holds is saved
// and opened again, at the reader's cap and one past it. Past it, the save is refused
// before anything is written, with the reason, and the package keeps what it held.

#include "Ejemplos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Topes.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(std::function<void(Proyecto&)>)

namespace {

using Cambio = std::function<void(Proyecto&)>;

// `n` characters of `trozo`, which may be two units long (an emoji) or written escaped.
QString texto(qsizetype n, const QString& trozo = QStringLiteral("a"))
{
    QString t;
    for (qsizetype i = 0; i < n; ++i)
        t += trozo;
    return t;
}

QByteArray bytesDe(const QString& paquete)
{
    QFile f(paquete + QStringLiteral("/proyecto.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ArchivoLoQueSeGuardaSeAbre : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta.filePath(QStringLiteral("preferencias")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta.filePath(QStringLiteral("preferencias")));
    }

    void guardarYAbrir_data()
    {
        QTest::addColumn<Cambio>("cambio");
        QTest::addColumn<qsizetype>("largo"); // past the cap: refused before writing, with this length
        const qsizetype linea = Archivo::caracteresDeUnaLinea;
        const auto nombre = [](QString t) { return Cambio([t](Proyecto& p) { p.nombre = t; }); };
        const auto cliente = [](QString t) { return Cambio([t](Proyecto& p) { p.cliente = t; }); };
        const auto hallazgo = [](QString t) {
            return Cambio([t](Proyecto& p) {
                Hallazgo h;
                h.causa = t;
                p.hallazgos.push_back(h);
            });
        };
        const auto partida = [](QString t) {
            return Cambio([t](Proyecto& p) {
                Cotizacion c;
                c.folio = QStringLiteral("F-1");
                Cotizacion::Partida renglon;
                renglon.id = QStringLiteral("instalacion");
                renglon.concepto = t;
                renglon.cantidad = 1;
                c.partidas.push_back(renglon);
                p.cotizacion = c;
            });
        };
        const auto instantanea = [](QString t) {
            return Cambio([t](Proyecto& p) {
                EventoDelHistorial e;
                e.titulo = QStringLiteral("Cambio");
                // A room's own text, as a snapshot holds it, padded to the length.
                const QString sala = Archivo::textoDeRecinto(p.recinto());
                e.instantanea = QString(t.size() - sala.size(), QLatin1Char(' ')) + sala;
                p.historial.push_back(e);
            });
        };
        QTest::newRow("nombre al tope") << nombre(texto(linea)) << qsizetype(0);
        QTest::newRow("nombre pasado") << nombre(texto(linea + 1)) << linea + 1;
        QTest::newRow("cliente al tope") << cliente(texto(linea)) << qsizetype(0);
        QTest::newRow("cliente pasado") << cliente(texto(linea + 1)) << linea + 1;
        QTest::newRow("nota de un hallazgo al tope") << hallazgo(texto(linea)) << qsizetype(0);
        QTest::newRow("nota de un hallazgo pasada") << hallazgo(texto(linea + 1)) << linea + 1;
        QTest::newRow("línea de cotización al tope") << partida(texto(linea)) << qsizetype(0);
        QTest::newRow("línea de cotización pasada") << partida(texto(linea + 1)) << linea + 1;
        // Counted as the reader counts: an emoji is two units, an escaped character one.
        const QString emoji = QStringLiteral("\U0001F3B5");
        QTest::newRow("emojis al tope") << cliente(texto(linea / 2, emoji)) << qsizetype(0);
        QTest::newRow("emojis pasados") << cliente(texto(linea / 2 + 1, emoji)) << linea + 2;
        QTest::newRow("comillas y saltos al tope") << cliente(texto(linea / 2, QStringLiteral("\"\n"))) << qsizetype(0);
        QTest::newRow("comillas y saltos pasados") << cliente(texto(linea / 2 + 1, QStringLiteral("\"\n"))) << linea + 2;
        QTest::newRow("acentos al tope") << nombre(texto(linea, QStringLiteral("ñ"))) << qsizetype(0);
        // A room snapshot is far longer than a line, up to its own cap.
        QTest::newRow("instantánea al tope") << instantanea(texto(Archivo::caracteresMaximos)) << qsizetype(0);
        QTest::newRow("instantánea pasada") << instantanea(texto(Archivo::caracteresMaximos + 1))
                                            << Archivo::caracteresMaximos + 1;
    }

    void guardarYAbrir()
    {
        QFETCH(Cambio, cambio);
        QFETCH(qsizetype, largo);
        const Proyecto antes = Ejemplos::minimo();
        const QString paquete = carpeta.filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".qlv"));
        Archivo::guardar(antes, paquete, Archivo::Paquete::nuevo);
        const QByteArray enDisco = bytesDe(paquete);

        Proyecto despues = antes;
        cambio(despues);
        QString motivo;
        try {
            Archivo::guardar(despues, paquete, Archivo::Paquete::existente);
        } catch (const Archivo::Error& e) {
            motivo = e.motivo;
        }
        if (largo == 0) {
            QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
            QVERIFY(Archivo::abrir(paquete) == despues);
            return;
        }
        const QString tope = QString::number(largo > Archivo::caracteresMaximos ? Archivo::caracteresMaximos
                                                                                 : Archivo::caracteresDeUnaLinea);
        QCOMPARE(motivo, QStringLiteral("El proyecto tendría un texto de %1 caracteres; un proyecto no pasa de %2.")
                             .arg(largo)
                             .arg(tope));
        // Nothing was written: the package still opens, as it was.
        QCOMPARE(bytesDe(paquete), enDisco);
        QVERIFY(Archivo::abrir(paquete) == antes);
        QCOMPARE(QDir(paquete).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("proyecto.json")});
    }
};

QTEST_GUILESS_MAIN(ArchivoLoQueSeGuardaSeAbre)
#include "tst_archivo_lo_que_se_guarda_se_abre.moc"
