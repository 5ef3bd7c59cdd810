// The check after the works through the test sound server: the room measured before in
// the live hall, marked installed, measured again in the dry studio. The verification
// dialog's figure and band count, and every row of the act written through its own
// action, are what the stored takes give: per band the mean of the valid T20s, "—" for a
// mean without a value, a band with only a T30 said as such, never 0.00 s.
//
// Two parts, each well within a minute: the first measures before and leaves the package
// beside the test sound server's socket; the second measures after in it.

#include "CambioDeSala.h"
#include "Salas.h"

#include "tests/estudio/Diseno.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Salidas/ModalVerificacion.h"
#include "tests/PartesDelPrograma.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int posiciones = 3;  // what an engineering-grade plan asks for, so each run closes

// The studio's floor plan with loudspeaker A, three positions and a proposal of panels on
// two walls to quote (so there is a promise to check against).
Proyecto sala()
{
    Proyecto p = Diseno::sala(5.4, 4.1, 2.7, QStringLiteral("tablaroca-13"));
    p.nombre = QStringLiteral("Verificación en vivo");
    Bocina a;
    a.x = 0.8;
    a.y = 2.05;
    p.recinto().bocinas = {a};
    const Punto lugares[posiciones] = {{3.0, 1.4}, {3.9, 2.7}, {2.4, 3.0}};
    for (int n = 1; n <= posiciones; ++n) {
        Posicion pos;
        pos.numero = n;
        pos.x = lugares[n - 1].x;
        pos.y = lugares[n - 1].y;
        p.plan.posiciones.push_back(pos);
    }
    p.versiones = {Diseno::version(QStringLiteral("v1 · paneles"),
                                   {Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 0.5, 3.0, 1.2),
                                    Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("norte"), 0.5, 3.0, 1.2)})};
    p.versionCotizada = p.versiones.front().id;
    return p;
}

// Where the first part leaves the project for the second: beside the test sound server's
// socket, so that both runs against one server share it.
QString paquete()
{
    const QString servidor = Salas::carpetaDelServidor();
    return servidor.isEmpty() ? QString() : servidor + QStringLiteral("/verificacion/verificacion.qlv");
}

bool interrumpida(const EstudioFacade& e)
{
    const auto& p = e.pantallaDeToma();
    return p && p->caso == PantallaDeToma::Caso::falla && p->texto.startsWith(QStringLiteral("La salida se interrumpió"));
}

QString textoDelPdf(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The mean of the takes' values of band `b` that `cuenta` accepts; none without one.
template <class Cuenta>
std::optional<double> media(const Barrido& barrido, size_t b, Cuenta cuenta)
{
    double suma = 0;
    int n = 0;
    for (const Toma& t : barrido.tomas)
        if (const std::optional<double> v = cuenta(t, b)) {
            suma += *v;
            ++n;
        }
    return n ? std::optional(suma / n) : std::nullopt;
}

std::optional<double> t20Valido(const Toma& t, size_t b)
{
    return b < t.valida.size() && t.valida[b] && b < t.t20.size() ? t.t20[b] : std::nullopt;
}

std::optional<double> t30(const Toma& t, size_t b)
{
    return b < t.t30.size() ? t.t30[b] : std::nullopt;
}

} // namespace

class VivoVerificacion : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;

    // Every position of the plan through the room `s`, from the model's take verb; the
    // microphone moved to that room first, and still there after the last take.
    void medirEn(EstudioFacade& e, const Salas::Sala& s)
    {
        const QString cambio = CambioDeSala::a(e, Salas::entrada(s));
        QVERIFY2(cambio.isEmpty(), qPrintable(cambio));
        for (qint64 n = 1; n <= posiciones; ++n) {
            for (int vez = 0; vez < 3; ++vez) {
                e.empezarToma(n);
                QVERIFY(e.tomaEnCurso());
                QVERIFY(QTest::qWaitFor([&] { return !e.tomaEnCurso() && !e.tareaDeToma(); }, 50000));
                if (!interrumpida(e))
                    break;
                qWarning("La salida se interrumpió; se repite la posición");
            }
            QVERIFY2(e.pantallaDeToma() == std::optional(PantallaDeToma::terminada(n)),
                     qPrintable(e.pantallaDeToma() ? e.pantallaDeToma()->texto : QStringLiteral("sin pantalla")));
        }
        QCOMPARE(CambioDeSala::grabando(), QStringList{Salas::entrada(s)});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        for (const Salas::Sala& s : Salas::todas)
            QVERIFY2(QFile::exists(Salas::archivo(s)),
                     "El servidor de sonido de prueba no tiene salas: arráncalo con scripts/sonido.sh");
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        QSettings().clear();
        Ajustes& a = Ajustes::compartidos();
        a.asignar(&Ajustes::Datos::sonarAlTerminar, false);
        a.asignar(&Ajustes::Datos::avisarAlTerminar, false);
        a.asignar(&Ajustes::Datos::duracionDelBarrido, 2.0);
        a.asignar(&Ajustes::Datos::marcaFirma, QStringLiteral("Ana Ruiz"));
    }

    // Before the works, in the live hall; the works then marked installed, which closes the
    // run, and the package left for the second part.
    void antesEnLaSalaViva()
    {
        QDir(QFileInfo(paquete()).absolutePath()).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(paquete()).absolutePath()));
        Archivo::guardar(sala(), paquete(), Archivo::Paquete::nuevo);
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        e.abrirArchivo(paquete());
        QVERIFY(e.proyecto());

        medirEn(e, Salas::auditorio);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(e.proyecto()->barridos.size(), size_t(1));
        e.marcarInstalado();  // closes the run measured before the works
        QVERIFY(e.proyecto()->barridos.back().cerrado);
        e.guardarAhora(false);
        QTRY_VERIFY_WITH_TIMEOUT(!e.guardadoPendiente(), 10000);
        QTest::qWait(1100);  // the after set is dated after the installation
    }

    // After the works, in the dry studio: the verification, its dialog and its act.
    void despuesEnLaSalaSeca()
    {
        QVERIFY2(Archivo::abrir(paquete()).instalado, "Sin el proyecto de la primera parte: corre antes antesEnLaSalaViva");
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        Informe::conectar(e);
        // The act drawn as the application wires it.
        e.ponerRenderizadorDelActa([&e](const Proyecto& p) { return Informe::acta(Informe::entradaDe(e, p)); });
        e.ponerAlAbrirInforme([](const QString&) {});
        e.abrirArchivo(paquete());
        QVERIFY(e.proyecto());
        QCOMPARE(e.proyecto()->barridos.size(), size_t(1));

        medirEn(e, Salas::estudio);
        if (QTest::currentTestFailed())
            return;

        const std::optional<Barrido> antes = e.barridoAntes();
        const std::optional<Barrido> despues = e.barridoDespues();
        QVERIFY(antes && despues && antes->id != despues->id);
        QCOMPARE(int(despues->tomas.size()), posiciones);
        // Each set heard its own room: the hall before, the studio after.
        for (const auto& [barrido, sala] : {std::pair(*antes, Salas::auditorio), std::pair(*despues, Salas::estudio)}) {
            const auto t500 = media(barrido, 3, t30);
            QVERIFY(t500);
            std::printf("%s: T30 a 500 Hz %.3f s (construida %.2f s)\n", sala.nombre, *t500, sala.tiempos[3]);
            QVERIFY2(std::abs(*t500 / sala.tiempos[3] - 1) < 0.1, sala.nombre);
        }
        const std::vector<double> prometido = e.prometido();
        QCOMPARE(int(prometido.size()), 8);
        const double tolerancia =
            Ajustes::compartidos().objetivo(*e.proyecto(), Acustica::volumen(e.proyecto()->recinto())).tolerancia;

        // The dialog: the mean at 500 Hz and 1 kHz of the stored takes by the same rule as
        // the rows (the valid T20, else the T30, then said), or "—".
        const auto v500 = media(*despues, 3, t20Valido), v1k = media(*despues, 4, t20Valido);
        const auto m500 = v500 ? v500 : media(*despues, 3, t30), m1k = v1k ? v1k : media(*despues, 4, t30);
        ModalVerificacion dialogo(e);
        const QString figura = !m500 || !m1k     ? QStringLiteral("—")
                               : v500 && v1k     ? QString::asprintf("%.2f s", (*m500 + *m1k) / 2)
                                                 : QString::asprintf("%.2f s · T30", (*m500 + *m1k) / 2);
        std::printf("Verificación: medida %s (500 Hz %s, 1 kHz %s)\n", qPrintable(dialogo.textoDeMedida()),
                    m500 ? qPrintable(QString::number(*m500, 'f', 3)) : "—", m1k ? qPrintable(QString::number(*m1k, 'f', 3)) : "—");
        QCOMPARE(dialogo.textoDeMedida(), figura);
        QVERIFY(!dialogo.textoDeMedida().startsWith(QStringLiteral("0.00")));

        // Each counted band as the takes give it, and how many lie within the promise.
        const std::vector<int> contadas = Cifras::bandasDeLaVerificacion(e);
        QVERIFY(!contadas.empty());
        QStringList filas;
        int dentro = 0;
        for (const int b : contadas) {
            const auto t = media(*despues, size_t(b), t20Valido);
            const QString promesa = QString::asprintf("%.2f", prometido[size_t(b)]);
            QString valor;
            if (t) {
                valor = QString::asprintf("%.2f s · se prometió ", *t) + promesa;
                dentro += std::abs(*t - prometido[size_t(b)]) <= tolerancia + 1e-9;
            } else if (const auto solo = media(*despues, size_t(b), t30)) {
                valor = QString::asprintf("T20 no válido · T30 %.2f s · se prometió ", *solo) + promesa;
            } else {
                valor = QStringLiteral("sin medir · se prometió ") + promesa;
            }
            filas << Bandas::rotulo(b) + QStringLiteral(" Hz ") + valor;
        }
        const QString cuenta = QStringLiteral("%1 de %2").arg(dentro).arg(contadas.size());
        QCOMPARE(dialogo.textoDeBandas(), cuenta);

        // The act, written by its action, lists every counted band as above and is signed.
        const QString ruta = carpeta.filePath(QStringLiteral("acta.pdf"));
        e.exportarActa(ruta);
        QVERIFY2(!e.ultimoError(), qPrintable(e.ultimoError().value_or(QString())));
        const QString acta = textoDelPdf(ruta);
        std::printf("%s\n", qPrintable(acta));
        QVERIFY(acta.contains(QStringLiteral("Bandas dentro de lo prometido ") + cuenta));
        for (const QString& fila : filas)
            QVERIFY2(acta.contains(fila), qPrintable(fila));
        QVERIFY(!acta.contains(QStringLiteral("0.00 s")));
        QVERIFY(acta.contains(QStringLiteral("Ana Ruiz")));
    }

    // CTest runs this program once per part, so that each stays well within a minute:
    // every part has its entry.
    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this); }
};

// The act is painted, so this program needs a GUI application; like the other live tests
// it leaves without static destructors (see tests/SalidaDeVivo.h).
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoVerificacion prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
#include "tst_vivo_verificacion.moc"
