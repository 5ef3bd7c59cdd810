// The check after the works through the test sound server: the room measured before in
// the live hall, marked installed, measured again in the dry studio. Every band counts
// (nothing is left out under the Schroeder frequency), so the studio's low bands, whose
// T20 its short decay refuses, are read by their T30. Each place that shows a band of
// the after set (the dialog's headline, its count, its warning line, its after curve,
// the act's rows) says what the stored takes give: per band the mean of the valid T20s,
// else the mean T30, said as such, "—" for a mean without a value, never 0.00 s.
//
// Three parts, each well within a minute: the first measures before and leaves the package
// beside the test sound server's socket; the second measures after in it; the third reads
// the stored after set in every place.

#include "CambioDeSala.h"
#include "Interrumpida.h"
#include "Salas.h"

#include "tests/estudio/Diseno.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/ListaDeBandas.h"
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
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int posicionesDeIngenieria = 3;  // what an engineering-grade plan asks for, so each run closes

// The studio's floor plan with loudspeaker A, three positions and a proposal of panels on
// two walls to quote (so there is a promise to check against).
Proyecto estudioConPaneles()
{
    Proyecto p = Diseno::sala(5.4, 4.1, 2.7, QStringLiteral("tablaroca-13"));
    p.nombre = QStringLiteral("Verificación en vivo");
    Bocina a;
    a.x = 0.8;
    a.y = 2.05;
    p.recinto().bocinas = {a};
    const Punto lugares[posicionesDeIngenieria] = {{3.0, 1.4}, {3.9, 2.7}, {2.4, 3.0}};
    for (int n = 1; n <= posicionesDeIngenieria; ++n) {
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

// Where the first part leaves the project for the second.
QString paqueteDeLaVerificacion()
{
    const QString servidor = Salas::carpetaCompartida();
    return servidor.isEmpty() ? QString() : servidor + QStringLiteral("/verificacion/verificacion.qlv");
}

QString textoDelPdfConSuDisposicion(const QString& ruta)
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

// A band as every place must read it: the mean valid T20, else the mean T30 (then said).
struct PorLaRegla {
    std::optional<double> valor;
    bool conT30 = false;
};

PorLaRegla porLaRegla(const Barrido& barrido, size_t b)
{
    if (const auto t20 = media(barrido, b, t20Valido))
        return {t20, false};
    const auto solo = media(barrido, b, t30);
    return {solo, solo.has_value()};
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
        for (qint64 n = 1; n <= posicionesDeIngenieria; ++n) {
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
        a.asignar(&Ajustes::Datos::noPrometerBajoSchroeder, false);
    }

    // Before the works, in the live hall; the works then marked installed, which closes the
    // run, and the package left for the second part.
    void antesEnLaSalaViva()
    {
        QDir(QFileInfo(paqueteDeLaVerificacion()).absolutePath()).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(paqueteDeLaVerificacion()).absolutePath()));
        Archivo::guardar(estudioConPaneles(), paqueteDeLaVerificacion(), Archivo::Paquete::nuevo);
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        e.abrirArchivo(paqueteDeLaVerificacion());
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

    // After the works, in the dry studio, each set heard in its own room.
    void despuesEnLaSalaSeca()
    {
        QVERIFY2(Archivo::abrir(paqueteDeLaVerificacion()).instalado, "Sin el proyecto de la primera parte: corre antes antesEnLaSalaViva");
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        e.abrirArchivo(paqueteDeLaVerificacion());
        QVERIFY(e.proyecto());
        QCOMPARE(e.proyecto()->barridos.size(), size_t(1));

        medirEn(e, Salas::estudio);
        if (QTest::currentTestFailed())
            return;

        const std::optional<Barrido> antes = e.barridoAntes();
        const std::optional<Barrido> despues = e.barridoDespues();
        QVERIFY(antes && despues && antes->id != despues->id);
        QCOMPARE(int(despues->tomas.size()), posicionesDeIngenieria);
        // Each set heard its own room: the hall before, the studio after.
        for (const auto& [barrido, sala] : {std::pair(*antes, Salas::auditorio), std::pair(*despues, Salas::estudio)}) {
            const auto t500 = media(barrido, 3, t30);
            QVERIFY(t500);
            std::printf("%s: T30 a 500 Hz %.3f s (construida %.2f s)\n", sala.nombre, *t500, sala.tiempos[3]);
            QVERIFY2(std::abs(*t500 / sala.tiempos[3] - 1) < 0.1, sala.nombre);
        }
        // Stored for the third part, which reads it as the person would open it again.
        e.guardarAhora(false);
        QTRY_VERIFY_WITH_TIMEOUT(!e.guardadoPendiente(), 10000);
    }

    // Every place that shows the after set, one row each, against the stored takes.
    void cadaLugarDiceLaMismaCifra_data()
    {
        QTest::addColumn<QString>("lugar");
        for (const char* lugar : {"titular", "bandas · diálogo", "bandas · acta", "aviso", "curva", "filas del acta"})
            QTest::newRow(lugar) << QString::fromUtf8(lugar);
    }
    void cadaLugarDiceLaMismaCifra()
    {
        QFETCH(QString, lugar);
        QVERIFY2(Archivo::abrir(paqueteDeLaVerificacion()).barridos.size() == 2, "Sin la medición después: corre antes despuesEnLaSalaSeca");
        EstudioFacade e;
        Informe::conectar(e);
        // The act drawn as the application wires it.
        e.ponerRenderizadorDelActa([&e](const Proyecto& p) { return Informe::acta(Informe::entradaDe(e, p)); });
        e.ponerAlAbrirInforme([](const QString&) {});
        e.abrirArchivo(paqueteDeLaVerificacion());
        QVERIFY(e.proyecto());
        const std::optional<Barrido> despues = e.barridoDespues();
        QVERIFY(despues && !despues->tomas.empty());
        const std::vector<double> prometido = e.prometido();
        QCOMPARE(int(prometido.size()), 8);
        const double tolerancia =
            Ajustes::compartidos().objetivo(*e.proyecto(), Acustica::volumen(e.proyecto()->recinto())).tolerancia;
        const std::vector<int> contadas = Cifras::bandasDeLaVerificacion(e);
        QCOMPARE(int(contadas.size()), 8);

        // What the stored takes give, band by band.
        std::vector<PorLaRegla> banda(8);
        std::vector<int> conT30;
        for (size_t b = 0; b < banda.size(); ++b) {
            banda[b] = porLaRegla(*despues, b);
            if (lugar == u"titular")
                std::printf("%s Hz: %s%s\n", qPrintable(Bandas::rotulo(int(b))),
                            banda[b].valor ? qPrintable(QString::number(*banda[b].valor, 'f', 3)) : "—",
                            banda[b].conT30 ? " (T30)" : "");
            if (banda[b].conT30)
                conT30.push_back(int(b));
        }
        QVERIFY2(!conT30.empty(), "La sala seca no dejó ninguna banda leída por su T30");
        // A band is judged on the figure it shows, its T30 included.
        const auto dentro = [&](int b) {
            return banda[size_t(b)].valor && std::abs(*banda[size_t(b)].valor - prometido[size_t(b)]) <= tolerancia + 1e-9;
        };
        const QString cuenta = QStringLiteral("%1 de %2").arg(std::count_if(contadas.begin(), contadas.end(), dentro)).arg(contadas.size());

        ModalVerificacion dialogo(e);
        const auto acta = [&] {
            const QString ruta = carpeta.filePath(QStringLiteral("acta.pdf"));
            e.exportarActa(ruta);
            return e.ultimoError() ? *e.ultimoError() : textoDelPdfConSuDisposicion(ruta);
        };
        QString visto, esperado;
        if (lugar == u"titular") {
            // The mean at 500 Hz and 1 kHz by the rows' rule, said as T30 when one of them is.
            const PorLaRegla m500 = banda[3], m1k = banda[4];
            esperado = !m500.valor || !m1k.valor ? QStringLiteral("—")
                       : QString::asprintf(m500.conT30 || m1k.conT30 ? "%.2f s · T30" : "%.2f s", (*m500.valor + *m1k.valor) / 2);
            visto = dialogo.textoDeMedida();
        } else if (lugar == u"bandas · diálogo") {
            esperado = cuenta;
            visto = dialogo.textoDeBandas();
        } else if (lugar == u"bandas · acta") {
            esperado = QStringLiteral("Bandas dentro de lo prometido ") + cuenta;
            const auto hallado = QRegularExpression(QStringLiteral("Bandas dentro de lo prometido \\d+ de \\d+")).match(acta());
            visto = hallado.hasMatch() ? hallado.captured() : QStringLiteral("(sin la fila)");
        } else if (lugar == u"aviso") {
            // The first counted band outside, when it has a figure; then every band shown by its T30.
            QStringList partes;
            const auto primera = std::find_if(contadas.begin(), contadas.end(), [&](int b) { return !dentro(b); });
            if (primera != contadas.end() && banda[size_t(*primera)].valor) {
                const double v = *banda[size_t(*primera)].valor, p = prometido[size_t(*primera)];
                partes << Bandas::nombre(*primera) + QString::asprintf(" quedó %.2f s ", std::abs(v - p))
                              + (v > p ? QStringLiteral("arriba") : QStringLiteral("abajo"));
            }
            partes << QStringLiteral("Sin T20 válido en ") + Bandas::lista(conT30) + QStringLiteral(" · se muestra su T30");
            esperado = partes.join(QStringLiteral(" · "));
            const QLabel* aviso = dialogo.findChild<QLabel*>(QStringLiteral("aviso"));
            QVERIFY(aviso);
            visto = aviso->isVisibleTo(&dialogo) ? aviso->text() : QStringLiteral("(sin aviso)");
        } else if (lugar == u"curva") {
            // The after curve as its read-out gives it under the pointer, band by band.
            const GraficaVerificacion grafica = ModalVerificacion::cuentas(e).grafica;
            const QSizeF tamano(736, 170);
            const QRectF marco = GraficaVerificacion::marco(tamano);
            QStringList esperadas, vistas;
            for (int b = 0; b < 8; ++b) {
                const auto& v = banda[size_t(b)].valor;
                esperadas << Bandas::rotulo(b) + QStringLiteral(" · después ")
                                 + (v ? QString::asprintf("%.2f s", *v) : QStringLiteral("—"));
                const auto lectura = grafica.leer({marco.left() + b / 7.0 * marco.width(), marco.center().y()}, tamano);
                const QStringList lineas = lectura ? lectura->texto.split(u'\n') : QStringList();
                vistas << Bandas::rotulo(b) + QStringLiteral(" · ") + (lineas.size() > 2 ? lineas[2] : QStringLiteral("(sin lectura)"));
            }
            esperado = esperadas.join(u'\n');
            visto = vistas.join(u'\n');
        } else if (lugar == u"filas del acta") {
            QStringList filas;
            for (const int b : contadas) {
                const QString promesa = QString::asprintf("%.2f", prometido[size_t(b)]);
                const PorLaRegla& r = banda[size_t(b)];
                const QString valor = !r.valor   ? QStringLiteral("sin medir · se prometió ") + promesa
                                      : r.conT30 ? QString::asprintf("T20 no válido · T30 %.2f s · se prometió ", *r.valor) + promesa
                                                 : QString::asprintf("%.2f s · se prometió ", *r.valor) + promesa;
                filas << Bandas::nombre(b) + QLatin1Char(' ') + valor;
            }
            esperado = filas.join(u'\n');
            const QString texto = acta();
            QStringList halladas;
            auto filasDelActa = QRegularExpression(
                                    QStringLiteral("(?:(?:63|125|250|500) Hz|[1248] kHz) (?:T20 no válido · T30 \\d+\\.\\d\\d s"
                                                   "|\\d+\\.\\d\\d s|sin medir) · se prometió (?:\\d+\\.\\d\\d|—)"))
                                    .globalMatch(texto);
            while (filasDelActa.hasNext())
                halladas << filasDelActa.next().captured();
            visto = halladas.join(u'\n');
            QVERIFY(!texto.contains(QStringLiteral("0.00 s")));
            QVERIFY(texto.contains(QStringLiteral("Ana Ruiz")));
        } else {
            QFAIL(qPrintable(lugar));
        }
        QCOMPARE(visto, esperado);
    }

    // CTest runs this program once per part, so that each stays well within a minute:
    // every part has its entry.
    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this, QUILVANO_PARTES_O_NADA); }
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
