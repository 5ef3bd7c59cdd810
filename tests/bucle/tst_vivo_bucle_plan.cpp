// A plan measured through the rooms of the test sound server, as the study model runs it:
// a take at every position gives the room's decay (within 2 % of the program's own
// analysis of the room's response, within 5 % of the times the room was built with), each
// position completes, the measuring step moves on, and the analysis and the report say
// the room was measured and give those figures.

#include "Interrumpida.h"
#include "MedirEnLaSala.h"
#include "Salas.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Informe/EntradaDelInforme.h"
#include "Pantallas/Informe/PaginasDelInforme.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int posiciones = 3;

// The project of the room behind a loop: a control room or a classroom, as their templates
// build them (so the model predicts a decay and a Schroeder frequency for them), with
// loudspeaker A and three microphone positions.
Proyecto sala(const Salas::Sala& s)
{
    const bool estudio = QLatin1String(s.nombre) == QLatin1String("estudio");
    Plantilla plantilla;
    plantilla.largo = estudio ? 5.4 : 9.2;
    plantilla.ancho = estudio ? 4.1 : 6.8;
    plantilla.alto = estudio ? 2.7 : 3.0;
    plantilla.muros = estudio ? QStringLiteral("tablaroca-13") : QStringLiteral("block-aplanado");
    plantilla.piso = estudio ? QStringLiteral("alfombra") : QStringLiteral("loseta");
    plantilla.techo = estudio ? QStringLiteral("tablaroca-13") : QStringLiteral("concreto");
    Proyecto p;
    p.nombre = QString::fromLatin1(s.nombre);
    p.trabajo = Trabajo::acondicionamiento;
    p.recinto() = plantilla.recinto();
    Bocina a;
    a.letra = Bocina::Letra::a;
    a.x = 0.15 * plantilla.largo;
    a.y = 0.5 * plantilla.ancho;
    p.recinto().bocinas = {a};
    const Punto lugares[posiciones] = {{0.55, 0.35}, {0.72, 0.65}, {0.45, 0.75}};
    for (int n = 1; n <= posiciones; ++n) {
        Posicion pos;
        pos.numero = n;
        pos.x = lugares[n - 1].x * plantilla.largo;
        pos.y = lugares[n - 1].y * plantilla.ancho;
        p.plan.posiciones.push_back(pos);
    }
    return p;
}

std::optional<EstadoDePaso> estadoDeMedicion(const EstudioFacade& e)
{
    for (const auto& p : e.pasos())
        if (p.paso.clave == Paso::Clave::medicion)
            return p.estado;
    return std::nullopt;
}

// The report's text as a reader of the PDF gets it, blanks collapsed.
QString textoDelInforme(const QByteArray& pdf, const QString& carpeta)
{
    const QString ruta = carpeta + QStringLiteral("/informe.pdf");
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
        return {};
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class VivoBuclePlan : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta;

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
        // Short sweeps keep three positions well within a minute.
        a.asignar(&Ajustes::Datos::duracionDelBarrido, 3.0);
    }

    void unPlanEnCadaSala_data()
    {
        QTest::addColumn<QString>("nombre");
        for (const Salas::Sala& s : Salas::todas)
            QTest::newRow(s.nombre) << QString::fromLatin1(s.nombre);
    }
    void unPlanEnCadaSala()
    {
        QFETCH(QString, nombre);
        const Salas::Sala s = *Salas::porNombre(nombre);
        const auto archivo = MedirEnLaSala::bandasDelArchivo(Salas::archivo(s));
        QVERIFY(archivo);
        const QString paquete = carpeta.filePath(nombre + QStringLiteral(".qlv"));
        Archivo::guardar(sala(s), paquete, Archivo::Paquete::nuevo);

        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        e.abrirArchivo(paquete);
        QVERIFY(e.proyecto());
        e.tomador().setEntradaID(Salas::entrada(s));
        auto estado = estadoDeMedicion(e);
        QVERIFY(estado);
        QVERIFY(estado->caso != EstadoDePaso::Caso::hecho);

        for (qint64 n = 1; n <= posiciones; ++n) {
            // A position is measured again when the output was cut, or when its take misses
            // the room's figures once: the loop can lose a block on its way in on a loaded
            // machine (a record stream overrun no one reports, or a restart of the room),
            // and the room the take hears shifts. A fault of the analysis misses twice. A
            // take the program refused while the room started again is taken again too.
            QString juicio;
            int fallidas = 0;
            for (int vez = 0; vez < 4; ++vez) {
                const int reanudadas = Salas::reanudaciones(nombre);
                e.empezarToma(n);
                QVERIFY(e.tomaEnCurso());
                QVERIFY(QTest::qWaitFor([&] { return !e.tomaEnCurso() && !e.tareaDeToma(); }, 50000));
                if (interrumpida(e)) {
                    qWarning("La salida se interrumpió; se repite la posición");
                    continue;
                }
                if (e.pantallaDeToma() != std::optional(PantallaDeToma::terminada(n))
                    && Salas::volvioAEmpezar(nombre, reanudadas)) {
                    qWarning("La sala volvió a empezar durante la toma (%s); se repite la posición",
                             qPrintable(e.pantallaDeToma() ? e.pantallaDeToma()->texto : QString()));
                    continue;
                }
                QVERIFY2(e.pantallaDeToma() == std::optional(PantallaDeToma::terminada(n)),
                         qPrintable(e.pantallaDeToma() ? e.pantallaDeToma()->texto : QStringLiteral("sin pantalla")));
                QVERIFY(e.medida(n));
                const EstadoDePosicion posicion = e.estado(n);
                const auto barrido = e.barridoEnAnalisis();
                QVERIFY(barrido);
                const auto toma = std::find_if(barrido->tomas.rbegin(), barrido->tomas.rend(),
                                               [&](const Toma& t) { return t.posicion == n; });
                QVERIFY(toma != barrido->tomas.rend());
                const auto filas = MedirEnLaSala::comparar(toma->t20, toma->t30,
                                                           {toma->valida.begin(), toma->valida.end()}, *archivo, s);
                MedirEnLaSala::imprimir(QStringLiteral("Sala %1, posición %2").arg(nombre).arg(n), filas);
                juicio = posicion.completa() ? MedirEnLaSala::juzgar(filas, s.validas)
                       : posicion.bocinas.empty()
                           ? QStringLiteral("sin bocinas")
                           : QStringLiteral("%1 Hz: %2").arg(posicion.bocinas.front().second.banda)
                                 .arg(posicion.bocinas.front().second.motivo);
                if (juicio.isEmpty() || ++fallidas == 2)
                    break;
                qWarning("Se repite la posición %lld: %s", n, qPrintable(juicio));
            }
            QVERIFY2(juicio.isEmpty(), qPrintable(juicio));

            // The measuring step moves on with every position, and is done after the last.
            const auto ahora = estadoDeMedicion(e);
            QVERIFY(ahora);
            QVERIFY2(!(*ahora == *estado), qPrintable(ahora->texto));
            estado = ahora;
        }
        QCOMPARE(e.siguientePosicion(), std::nullopt);
        QCOMPARE(estado->caso, EstadoDePaso::Caso::hecho);

        // The analysis: per band the mean of the positions, which (the room being the same
        // at every position) is the room's own figure.
        const auto medido = e.medido();
        QVERIFY(medido);
        QCOMPARE(medido->tomasValidas, qint64(posiciones));
        std::vector<bool> validas(8);
        for (std::size_t k = 0; k < 8; ++k)
            validas[k] = medido->t20[k].has_value();
        const auto filas = MedirEnLaSala::comparar(medido->t20, {}, validas, *archivo, s);
        MedirEnLaSala::imprimir(QStringLiteral("Sala %1, análisis (media de T20)").arg(nombre), filas);
        const QString juicio = MedirEnLaSala::juzgar(filas, s.validas, MedirEnLaSala::Cifras::t20);
        QVERIFY2(juicio.isEmpty(), qPrintable(juicio));
        const auto t = e.tMedido();
        QVERIFY(t);
        QVERIFY2(std::fabs(*t / ((s.tiempos[3] + s.tiempos[4]) / 2) - 1) < 0.05, qPrintable(QString::number(*t)));

        // The report says the room was measured, with the analysis' figures: each band's
        // T20, else (a band whose T20 every take refused) its T30, marked as such.
        const EntradaDelInforme entrada = EntradaDelInforme::desde(*e.proyecto(), Ajustes::compartidos().d());
        QVERIFY(entrada.medido);
        QCOMPARE(*entrada.medido, medido->tiempo);
        QCOMPARE(entrada.medidoConT30, medido->conT30);
        for (std::size_t k = 0; k < 8; ++k)
            if (medido->t20[k])
                QVERIFY(!entrada.medidoConT30[k] && (*entrada.medido)[k] == medido->t20[k]);
        const QString texto = textoDelInforme(Informe::documento(entrada), carpeta.path());
        QVERIFY(!texto.isEmpty());
        QVERIFY(!texto.contains(QStringLiteral("El cuarto todavía no se mide.")));
        const QString cifra = QString::asprintf("%.2f", *t);
        QString conComa = cifra;
        conComa.replace(QLatin1Char('.'), QLatin1Char(','));
        const bool dice = texto.contains(QStringLiteral("El cuarto tarda ") + cifra + QStringLiteral(" s en apagarse"))
                          || texto.contains(QStringLiteral("El cuarto tarda ") + conComa + QStringLiteral(" s en apagarse"));
        QVERIFY2(dice, qPrintable(texto.left(3000)));
        std::printf("%s\n", qPrintable(QStringLiteral("El informe: «El cuarto tarda %1 s en apagarse…»").arg(cifra)));
    }
};

// The report is painted, so this program needs a GUI application; like the other live
// tests it leaves without static destructors (see tests/SalidaDeVivo.h).
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoBuclePlan prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
#include "tst_vivo_bucle_plan.moc"
