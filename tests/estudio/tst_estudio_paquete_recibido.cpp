// A package received from someone else whose "salidas" and "audio" folders are links to a
// folder outside it, which holds files of the very names the program writes there. The
// report's copy and the takes' audio are never written through them: the files outside
// stay as they were, nothing new appears beside them, and a notice names the link.

#include "Entorno.h"

#include "Dominio/Comun/Literal.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Medicion/AudioDeToma.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <map>

namespace {

const QByteArray bytesAjenos = QByteArrayLiteral("de otro programa");

// Every file under `carpeta` with its bytes, by its path inside it.
std::map<QString, QByteArray> todoLoQueHayEn(const QString& carpeta)
{
    std::map<QString, QByteArray> hay;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile f(it.filePath());
        hay[QDir(carpeta).relativeFilePath(it.filePath())] =
            it.fileInfo().isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(carpeta)");
    }
    return hay;
}

// Puts a link in place of the package's folder `sub`, leading to `fuera`, which holds a
// file of each of `nombres`.
bool enlazarAfuera(const QString& paquete, const QString& sub, const QString& fuera, const QStringList& nombres)
{
    if (!QDir(paquete + QLatin1Char('/') + sub).removeRecursively() || !QDir().mkpath(fuera))
        return false;
    for (const QString& nombre : nombres) {
        QFile f(fuera + QLatin1Char('/') + nombre);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytesAjenos) != bytesAjenos.size())
            return false;
    }
    return QFile::link(fuera, paquete + QLatin1Char('/') + sub);
}

// The notice of the active project that names `texto`, if any.
const Aviso* avisoQueNombra(const EstudioFacade& e, const QString& texto)
{
    for (const Aviso& a : e.avisos())
        if (a.cuerpo.contains(Literal::enMarcas(texto)))
            return &a;
    return nullptr;
}

QString todosLosAvisos(const EstudioFacade& e)
{
    QStringList lineas;
    for (const Aviso& a : e.avisos())
        lineas << a.titulo + QStringLiteral(": ") + a.cuerpo;
    return lineas.join(QLatin1Char('\n'));
}

} // namespace

class PruebaPaqueteRecibido : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // The report goes where the person chose; its copy is not put through the link.
    void elInformeNoSeCopiaPorUnEnlace()
    {
        const Proyecto p = Entorno::proyecto(QStringLiteral("Sala"));
        const QString paquete = Entorno::paquete(carpeta, p, QStringLiteral("Recibido"));
        EstudioFacade e;
        e.abrirArchivo(paquete);
        QVERIFY(e.proyecto());
        const QString nombre = e.nombreDelInforme();
        const QString fuera = carpeta.filePath(QStringLiteral("fuera/salidas"));
        QVERIFY(enlazarAfuera(paquete, QStringLiteral("salidas"), fuera, {nombre}));
        const auto antes = todoLoQueHayEn(fuera);

        e.ponerRenderizador([](const Proyecto&) { return QByteArrayLiteral("%PDF-1.4 informe"); });
        const QString ruta = carpeta.filePath(nombre);
        e.guardarInforme(ruta);
        QTRY_VERIFY(!e.generandoPDF());

        QFile elegido(ruta);
        QVERIFY(elegido.open(QIODevice::ReadOnly));
        QCOMPARE(elegido.readAll(), QByteArrayLiteral("%PDF-1.4 informe"));
        QVERIFY(!e.ultimoError());
        QVERIFY(todoLoQueHayEn(fuera) == antes);
        const Aviso* aviso = avisoQueNombra(e, paquete + QStringLiteral("/salidas"));
        QVERIFY2(aviso, qPrintable(todosLosAvisos(e)));
        QCOMPARE(aviso->tono, Aviso::Tono::cuidado);
        QVERIFY2(aviso->cuerpo.contains(QStringLiteral("enlace")), qPrintable(aviso->cuerpo));
    }

    // Simulated takes and a recorded take's response: nothing is written through the link.
    void lasTomasNoSeEscribenPorUnEnlace()
    {
        const Proyecto p = Entorno::conUnaBocina(QStringLiteral("Sala"));
        // The names a run writes, from the same run in a package of its own.
        const QString gemelo = Entorno::paquete(carpeta, p, QStringLiteral("Gemelo"));
        {
            EstudioFacade e;
            e.abrirArchivo(gemelo);
            QVERIFY(e.proyecto());
            e.simularMediciones();
            QTRY_VERIFY_WITH_TIMEOUT(!e.simulando(), 60000);
        }
        const QDateTime momento = QDateTime::fromSecsSinceEpoch(1765500000, Qt::UTC);
        const QString grabada = QFileInfo(Medicion::rutaRelativaDeAudio(QStringLiteral("p1-A"), momento)).fileName();
        QStringList nombres = QDir(gemelo + QStringLiteral("/audio")).entryList(QDir::Files);
        QVERIFY(!nombres.isEmpty());
        nombres << grabada;

        const QString paquete = Entorno::paquete(carpeta, p, QStringLiteral("Recibido con tomas"));
        const QString fuera = carpeta.filePath(QStringLiteral("fuera/audio"));
        QVERIFY(enlazarAfuera(paquete, QStringLiteral("audio"), fuera, nombres));
        const auto antes = todoLoQueHayEn(fuera);

        EstudioFacade e;
        e.abrirArchivo(paquete);
        QVERIFY(e.proyecto());
        e.simularMediciones();
        QTRY_VERIFY_WITH_TIMEOUT(!e.simulando(), 60000);
        QVERIFY(todoLoQueHayEn(fuera) == antes);
        // The takes are there, their responses kept in memory only.
        QVERIFY(!e.proyecto()->barridos.empty());
        for (const Barrido& b : e.proyecto()->barridos)
            for (const Toma& t : b.tomas) {
                QCOMPARE(t.audio, std::optional<QString>(QStringLiteral("simulado")));
                QVERIFY(e.ir(t));
            }
        const Aviso* aviso = avisoQueNombra(e, paquete + QStringLiteral("/audio"));
        QVERIFY2(aviso, qPrintable(todosLosAvisos(e)));
        QVERIFY2(aviso->cuerpo.contains(QStringLiteral("enlace")), qPrintable(aviso->cuerpo));

        // A recorded take's response, as the take keeps it: the reason is the take's failure.
        QString motivo;
        QVERIFY(!Medicion::guardarAudio(std::vector<float>(480, 0.1f), 48000, QStringLiteral("p1-A"), paquete, momento, &motivo));
        QVERIFY(todoLoQueHayEn(fuera) == antes);
        QVERIFY2(motivo.contains(paquete + QStringLiteral("/audio")) && motivo.contains(QStringLiteral("enlace")), qPrintable(motivo));
    }
};

QTEST_GUILESS_MAIN(PruebaPaqueteRecibido)
#include "tst_estudio_paquete_recibido.moc"
