// Outputs written where the person points when that is not a plain file. The report, the
// act, the export archive and a picture of a window replace a missing or regular file, and
// write through a link to a file (the link stays); a device, a pipe, a folder or a link to
// a folder is refused by name and left as it was. The same holds for a picture or a report
// the program writes from its command line, and for the settings file.

#include "Fixtura.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "tests/RutasDePruebas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <map>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

enum class ClaseDeDestino { archivo, ausente, dispositivo, tuberia, enlaceAArchivo, enlaceACarpeta, carpeta };
enum class SalidaEscrita { informe, acta, exportacion, foto };

const std::map<ClaseDeDestino, const char*> nombresDeBlancos{
    {ClaseDeDestino::archivo, "archivo"},          {ClaseDeDestino::ausente, "sin archivo"},
    {ClaseDeDestino::dispositivo, "dispositivo"},  {ClaseDeDestino::tuberia, "tubería"},
    {ClaseDeDestino::enlaceAArchivo, "enlace a un archivo"}, {ClaseDeDestino::enlaceACarpeta, "enlace a una carpeta"},
    {ClaseDeDestino::carpeta, "carpeta"}};

// What a path is on disk: its type, its device numbers, where it leads, and its bytes or
// its folder's names (those behind a link for a link).
struct EstadoEnDisco {
    mode_t tipo = 0;
    dev_t dispositivo = 0;
    QString enlace;
    QByteArray bytes;
    QStringList nombres;
    bool operator==(const EstadoEnDisco&) const = default;
};

EstadoEnDisco estadoEnDisco(const QString& ruta)
{
    EstadoEnDisco e;
    struct stat datos {};
    if (::lstat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return e;
    e.tipo = datos.st_mode & S_IFMT;
    e.dispositivo = datos.st_rdev;
    QString leido = ruta;
    if (S_ISLNK(datos.st_mode)) {
        e.enlace = QFileInfo(ruta).symLinkTarget();
        leido = e.enlace;
    }
    // Never opened unless regular: a pipe would hold the test.
    if (::stat(QFile::encodeName(leido).constData(), &datos) != 0)
        return e;
    if (S_ISREG(datos.st_mode)) {
        QFile f(leido);
        if (f.open(QIODevice::ReadOnly))
            e.bytes = f.readAll();
    } else if (S_ISDIR(datos.st_mode)) {
        e.nombres = QDir(leido).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    return e;
}

// A folder of its own for one case: the target `destino.<extension>` made as `blanco`
// asks, and beside it "aparte", where the links lead.
struct CasoDeDestino {
    QString carpeta;
    QString ruta;
    EstadoEnDisco antes;
    QStringList alLado;  // the folder's names before the write
};

// False when the target cannot be made here (a device node needs the super-user).
bool hacerBlanco(ClaseDeDestino blanco, const QString& carpeta, const QString& ruta)
{
    const QString aparte = carpeta + QStringLiteral("/aparte");
    const auto escribir = [](const QString& donde) {
        QFile f(donde);
        return f.open(QIODevice::WriteOnly) && f.write("viejo") == 5;
    };
    switch (blanco) {
    case ClaseDeDestino::archivo:
        return escribir(ruta);
    case ClaseDeDestino::ausente:
        return true;
    case ClaseDeDestino::dispositivo:
        // The same device as /dev/null, made where only this test sees it.
        return ::geteuid() == 0 && ::mknod(QFile::encodeName(ruta).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case ClaseDeDestino::tuberia:
        return ::mkfifo(QFile::encodeName(ruta).constData(), 0666) == 0;
    case ClaseDeDestino::enlaceAArchivo:
        return QDir().mkpath(aparte) && escribir(aparte + QStringLiteral("/elegido")) &&
               QFile::link(aparte + QStringLiteral("/elegido"), ruta);
    case ClaseDeDestino::enlaceACarpeta:
        return QDir().mkpath(aparte + QStringLiteral("/carpeta")) && QFile::link(aparte + QStringLiteral("/carpeta"), ruta);
    case ClaseDeDestino::carpeta:
        return QDir().mkpath(ruta);
    }
    return false;
}

std::optional<CasoDeDestino> prepararCaso(const QString& base, const QString& nombre, ClaseDeDestino blanco, const QString& extension)
{
    CasoDeDestino c;
    c.carpeta = base + QLatin1Char('/') + nombre;
    c.ruta = c.carpeta + QStringLiteral("/destino.") + extension;
    if (!QDir().mkpath(c.carpeta) || !hacerBlanco(blanco, c.carpeta, c.ruta))
        return std::nullopt;
    c.antes = estadoEnDisco(c.ruta);
    c.alLado = estadoEnDisco(c.carpeta).nombres;
    return c;
}

QString extensionDe(SalidaEscrita salida)
{
    return salida == SalidaEscrita::exportacion ? QStringLiteral("zip") : salida == SalidaEscrita::foto ? QStringLiteral("png") : QStringLiteral("pdf");
}

// How each output's bytes begin.
QByteArray comienzoDe(SalidaEscrita salida)
{
    switch (salida) {
    case SalidaEscrita::informe: return QByteArrayLiteral("%PDF-1.4 informe");
    case SalidaEscrita::acta: return QByteArrayLiteral("%PDF-1.4 acta");
    case SalidaEscrita::exportacion: return QByteArrayLiteral("PK\x03\x04");
    case SalidaEscrita::foto: return QByteArrayLiteral("\x89PNG");
    }
    return {};
}

// A project whose act can be written: installed, with a take measured after.
Proyecto conActaQueEscribir()
{
    Proyecto p = Fixtura::conPropuesta(QStringLiteral("Sala"));
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    const auto barrido = [](const QDateTime& fecha, double t20, bool vigente) {
        Toma t;
        t.t20 = std::vector<std::optional<double>>(8, t20);
        t.valida = std::vector<bool>(8, true);
        Barrido b;
        b.fecha = fecha;
        b.vigente = vigente;
        b.tomas = {t};
        return b;
    };
    p.barridos = {barrido(ahora.addDays(-3), 1.1, false), barrido(ahora, 0.6, true)};
    p.instalado = true;
    p.fechaDeInstalacion = ahora.addDays(-1);
    return p;
}

// What the program said when it did not write; empty when it said nothing.
QString escribirDesdeElModelo(SalidaEscrita salida, const QString& ruta)
{
    if (salida == SalidaEscrita::exportacion) {
        AjustesFacade f(Ajustes::compartidos());
        f.exportarA(ruta);
        if (!QTest::qWaitFor([&] { return !f.ocupado(); }, 30000))
            return QStringLiteral("la exportación no terminó");
        return f.aviso().value_or(QString());
    }
    EstudioFacade e;
    if (salida == SalidaEscrita::acta) {
        e.abrir(conActaQueEscribir(), std::nullopt);
        e.ponerRenderizadorDelActa([](const Proyecto&) { return comienzoDe(SalidaEscrita::acta); });
        e.exportarActa(ruta);
    } else {
        e.abrir(Fixtura::proyecto(QStringLiteral("Sala")), std::nullopt);
        e.ponerRenderizador([](const Proyecto&) { return comienzoDe(SalidaEscrita::informe); });
        e.guardarInforme(ruta);
        if (!QTest::qWaitFor([&] { return !e.generandoPDF(); }, 30000))
            return QStringLiteral("el informe no terminó");
    }
    return e.ultimoError().value_or(QString());
}

struct ProgramaCorrido {
    std::unique_ptr<QProcess> proceso;
    QString salida;
    int estado = -1;
};

// Starts the program in `carpeta` with its settings and projects in `propia`, and no sound.
std::unique_ptr<QProcess> lanzarPrograma(const QString& carpeta, const QString& propia, const QStringList& argumentos)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("QUILVANO_CARPETA"), propia + QStringLiteral("/proyectos"));
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), propia + QStringLiteral("/config"));
    entorno.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/quilvano-sin-servidor"));
    p->setProcessEnvironment(entorno);
    p->setWorkingDirectory(carpeta);
    p->start(RutasDePruebas::binario(), argumentos);
    return p;
}

// Waits for the program's end; a run that does not end is killed and reads as status -1.
// A program that ended while an earlier test function ran the event loop is already counted
// finished, and waiting for it then answers false.
void esperarPrograma(ProgramaCorrido& p, int plazo = 50000)
{
    if (p.proceso->state() != QProcess::NotRunning && !p.proceso->waitForFinished(plazo)) {
        p.proceso->kill();
        p.proceso->waitForFinished();
    } else if (p.proceso->error() != QProcess::FailedToStart && p.proceso->exitStatus() == QProcess::NormalExit) {
        p.estado = p.proceso->exitCode();
    }
    p.salida = QString::fromUtf8(p.proceso->readAllStandardOutput() + p.proceso->readAllStandardError());
}

const QStringList fotoRapida{QStringLiteral("--ajustes"), QStringLiteral("general"), QStringLiteral("--esperar"),
                             QStringLiteral("0.2")};

} // namespace

class PruebaDestinos : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;
    // The pictures are taken by programs started at once at the beginning, one a target.
    std::map<ClaseDeDestino, std::pair<std::optional<CasoDeDestino>, ProgramaCorrido>> fotos;

    QString base() const { return carpeta.filePath(QStringLiteral("destinos")); }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Fixtura::preparar(carpeta);
        // The export walks the projects folder: the targets lie outside it.
        const QString proyectos = carpeta.filePath(QStringLiteral("proyectos"));
        QVERIFY(QDir().mkpath(proyectos));
        qputenv("QUILVANO_CARPETA", proyectos.toUtf8());
        for (const auto& [blanco, nombre] : nombresDeBlancos) {
            auto& [caso, programa] = fotos[blanco];
            caso = prepararCaso(base(), QStringLiteral("foto-") + QString::number(int(blanco)), blanco, extensionDe(SalidaEscrita::foto));
            if (caso)
                programa.proceso = lanzarPrograma(caso->carpeta, caso->carpeta + QStringLiteral("-programa"),
                                                  fotoRapida + QStringList{QStringLiteral("--foto"), caso->ruta});
        }
    }

    void cadaSalidaEnCadaDestino_data()
    {
        QTest::addColumn<SalidaEscrita>("salida");
        QTest::addColumn<ClaseDeDestino>("blanco");
        const std::map<SalidaEscrita, const char*> salidas{{SalidaEscrita::informe, "informe"}, {SalidaEscrita::acta, "acta"},
                                                    {SalidaEscrita::exportacion, "exportación"}, {SalidaEscrita::foto, "--foto"}};
        for (const auto& [salida, nombreDeSalida] : salidas)
            for (const auto& [blanco, nombre] : nombresDeBlancos)
                QTest::addRow("%s, %s", nombreDeSalida, nombre) << salida << blanco;
    }

    void cadaSalidaEnCadaDestino()
    {
        QFETCH(SalidaEscrita, salida);
        QFETCH(ClaseDeDestino, blanco);
        std::optional<CasoDeDestino> caso;
        QString dicho;
        if (salida == SalidaEscrita::foto) {
            auto& [preparado, programa] = fotos[blanco];
            caso = preparado;
            if (caso) {
                esperarPrograma(programa);
                dicho = programa.estado == 0 ? QString() : programa.salida;
                QVERIFY2(programa.estado == 0 || programa.estado == 1, qPrintable(programa.salida));
            }
        } else {
            caso = prepararCaso(base(), QString::asprintf("%d-%d", int(salida), int(blanco)), blanco, extensionDe(salida));
            if (caso)
                dicho = escribirDesdeElModelo(salida, caso->ruta);
        }
        if (!caso) {
            if (blanco == ClaseDeDestino::dispositivo && ::geteuid() != 0)
                QSKIP("a device node is made only by the super-user");
            QFAIL("the target could not be made");
        }

        const EstadoEnDisco despues = estadoEnDisco(caso->ruta);
        QStringList alLado = estadoEnDisco(caso->carpeta).nombres;
        switch (blanco) {
        case ClaseDeDestino::archivo:
        case ClaseDeDestino::ausente:
            QVERIFY2(dicho.isEmpty(), qPrintable(dicho));
            QCOMPARE(despues.tipo, mode_t(S_IFREG));
            QVERIFY2(despues.bytes.startsWith(comienzoDe(salida)), despues.bytes.left(16).constData());
            // Nothing else is left beside it.
            if (blanco == ClaseDeDestino::ausente)
                caso->alLado << QFileInfo(caso->ruta).fileName();
            QCOMPARE(alLado, caso->alLado);
            break;
        case ClaseDeDestino::enlaceAArchivo:
            QVERIFY2(dicho.isEmpty(), qPrintable(dicho));
            QCOMPARE(despues.tipo, mode_t(S_IFLNK));
            QCOMPARE(despues.enlace, caso->antes.enlace);
            QVERIFY2(despues.bytes.startsWith(comienzoDe(salida)), despues.bytes.left(16).constData());
            QCOMPARE(alLado, caso->alLado);
            QCOMPARE(estadoEnDisco(caso->carpeta + QStringLiteral("/aparte")).nombres, QStringList{QStringLiteral("elegido")});
            break;
        case ClaseDeDestino::dispositivo:
        case ClaseDeDestino::tuberia:
        case ClaseDeDestino::enlaceACarpeta:
        case ClaseDeDestino::carpeta:
            // Left as it was, with nothing new in it or beside it, and the path named.
            QCOMPARE(despues, caso->antes);
            QCOMPARE(alLado, caso->alLado);
            QVERIFY2(dicho.contains(caso->ruta), qPrintable(dicho));
            if (salida == SalidaEscrita::foto)
                QCOMPARE(fotos[blanco].second.estado, 1);
            break;
        }
    }

    // A report written from the command line at a device or a pipe leaves it one.
    void elInformeDelProgramaNoReemplazaUnNodo_data()
    {
        QTest::addColumn<ClaseDeDestino>("blanco");
        QTest::newRow("dispositivo") << ClaseDeDestino::dispositivo;
        QTest::newRow("tubería") << ClaseDeDestino::tuberia;
    }
    void elInformeDelProgramaNoReemplazaUnNodo()
    {
        QFETCH(ClaseDeDestino, blanco);
        const auto caso = prepararCaso(base(), QStringLiteral("pdf-") + QString::number(int(blanco)), blanco, QStringLiteral("pdf"));
        if (!caso && blanco == ClaseDeDestino::dispositivo && ::geteuid() != 0)
            QSKIP("a device node is made only by the super-user");
        QVERIFY(caso);
        ProgramaCorrido p{lanzarPrograma(caso->carpeta, caso->carpeta + QStringLiteral("-programa"),
                                         {QStringLiteral("--ejemplos"), QStringLiteral("--pdf"), caso->ruta}),
                          {}, -1};
        esperarPrograma(p);
        QCOMPARE(p.estado, 1);
        QVERIFY2(p.salida.startsWith(QStringLiteral("pdf falló: ")) && p.salida.contains(caso->ruta), qPrintable(p.salida));
        QCOMPARE(estadoEnDisco(caso->ruta), caso->antes);
        QCOMPARE(estadoEnDisco(caso->carpeta).nombres, caso->alLado);
    }

    // A settings file that is a device or a pipe (or a link to one) is neither read nor
    // replaced: the program runs on without keeping its settings, and says so.
    void elArchivoDeAjustesNoSeReemplaza_data()
    {
        QTest::addColumn<ClaseDeDestino>("blanco");
        QTest::addColumn<bool>("porEnlace");
        QTest::newRow("dispositivo") << ClaseDeDestino::dispositivo << false;
        QTest::newRow("tubería") << ClaseDeDestino::tuberia << false;
        QTest::newRow("enlace a una tubería") << ClaseDeDestino::tuberia << true;
    }
    void elArchivoDeAjustesNoSeReemplaza()
    {
        QFETCH(ClaseDeDestino, blanco);
        QFETCH(bool, porEnlace);
        const QString donde = base() + QString::asprintf("/ajustes-%d-%d", int(blanco), int(porEnlace));
        const QString archivo = donde + QStringLiteral("/config/Quilvano/Quilvano.conf");
        QVERIFY(QDir().mkpath(QFileInfo(archivo).path()));
        const QString nodo = porEnlace ? donde + QStringLiteral("/nodo") : archivo;
        if (!hacerBlanco(blanco, donde, nodo)) {
            if (blanco == ClaseDeDestino::dispositivo && ::geteuid() != 0)
                QSKIP("a device node is made only by the super-user");
            QFAIL("the settings file could not be made");
        }
        if (porEnlace)
            QVERIFY(QFile::link(nodo, archivo));
        const EstadoEnDisco antes = estadoEnDisco(nodo);
        const EstadoEnDisco enlace = estadoEnDisco(archivo);
        // A picture of the samples: the run writes its settings (the recent projects).
        const QStringList argumentos{QStringLiteral("--ejemplos"), QStringLiteral("--esperar"), QStringLiteral("0.2"),
                                     QStringLiteral("--foto"), QStringLiteral("f.png")};
        ProgramaCorrido p{lanzarPrograma(donde, donde, argumentos), {}, -1};
        esperarPrograma(p, 30000);
        QCOMPARE(p.estado, 0);
        QVERIFY2(p.salida.contains(archivo), qPrintable(p.salida));
        QCOMPARE(estadoEnDisco(nodo), antes);
        QCOMPARE(estadoEnDisco(archivo), enlace);
        QCOMPARE(estadoEnDisco(QFileInfo(archivo).path()).nombres, QStringList{QStringLiteral("Quilvano.conf")});
    }
};

QTEST_MAIN(PruebaDestinos)
#include "tst_salidas_destinos.moc"
