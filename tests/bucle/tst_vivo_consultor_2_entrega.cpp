// The consultant's road, second half, from the package tst_vivo_consultor_1_mide measured
// through the test sound server's dry studio: the project opened again, the analysis, the
// findings, a proposal with panels dropped on the plan, its quotation and the PDF report,
// whose reverberation is the room's.

#include "MedirEnLaSala.h"
#include "RecorridoDelConsultor.h"
#include "Salas.h"

#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Salidas/ModalExportar.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

using namespace RecorridoDelConsultor;

namespace {

// A copy of the measured package, so that this program can run again on the same one.
bool copiar(const QString& desde, const QString& hacia)
{
    QDirIterator it(desde, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        const QString destino = hacia + QLatin1Char('/') + QDir(desde).relativeFilePath(archivo);
        if (!QDir().mkpath(QFileInfo(destino).absolutePath()) || !QFile::copy(archivo, destino))
            return false;
    }
    return true;
}

QString textoDelPdf(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class VivoConsultorEntrega : public QObject {
    Q_OBJECT
    QTemporaryDir preferencias;
    QElapsedTimer reloj;

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY2(QFile::exists(paquete()), "Sin el proyecto medido: corre antes tst_vivo_consultor_1_mide");
        preparar(preferencias);
        // This program's own projects folder: the measured package stays as it was left.
        qputenv("QUILVANO_CARPETA", preferencias.filePath(QStringLiteral("proyectos")).toUtf8());
    }

    void delAnalisisAlInforme()
    {
        reloj.start();
        const Salas::Sala sala = Salas::estudio;
        const auto archivo = MedirEnLaSala::bandasDelArchivo(Salas::archivo(sala));
        QVERIFY(archivo);

        EstudioFacade e;
        InicioFacade i;
        Informe::conectar(e);
        Ventanas v(e, i);
        const QString copia = preferencias.filePath(QStringLiteral("proyectos/") + nombreDelProyecto + QStringLiteral(".qlv"));
        QVERIFY(copiar(paquete(), copia));
        v.abrirPaquetes({copia});
        asentar();
        QVERIFY(e.proyecto() && v.ventanaEstudio() && v.ventanaEstudio()->isVisible());
        QVERIFY(!e.proyecto()->barridos.empty() && e.proyecto()->barridos.back().cerrado);
        auto* ventana = v.ventanaEstudio()->findChild<VentanaEstudio*>();
        QVERIFY(ventana);

        // The analysis as the reopened project gives it, from the takes in the package.
        irAlPaso(e, v, QStringLiteral("Análisis"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Vista::Caso(e.vista()), Vista::analisis);
        const auto medido = e.medido();
        QVERIFY(medido);
        std::vector<bool> validas(8);
        for (std::size_t k = 0; k < 8; ++k)
            validas[k] = medido->t20[k].has_value();
        const auto filas = MedirEnLaSala::comparar(medido->t20, {}, validas, *archivo, sala);
        MedirEnLaSala::imprimir(QStringLiteral("Sala estudio, análisis del proyecto abierto otra vez (media de T20 de %1 tomas)")
                                    .arg(medido->tomasValidas),
                                filas);
        const QString juicio = MedirEnLaSala::juzgar(filas, sala.validas, MedirEnLaSala::Cifras::t20);
        QVERIFY2(juicio.isEmpty(), qPrintable(juicio));
        const auto t = e.tMedido();
        QVERIFY(t);
        marca(reloj, QStringLiteral("análisis: el cuarto tarda %1 s").arg(*t, 0, 'f', 3));

        // Findings, and the treatment they lead to: panels dropped on three walls.
        seguirElPaso(e, v, QStringLiteral("Sacar los hallazgos"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(!e.proyecto()->hallazgos.empty());
        marca(reloj, QStringLiteral("%1 hallazgos").arg(e.proyecto()->hallazgos.size()));
        // The findings' own way on, at the foot of the inspector beside them.
        ESPERAR_Y_PULSAR(boton(ventana, QStringLiteral("Proponer tratamiento")));
        QTRY_COMPARE(Vista::Caso(e.vista()), Vista::diseno);
        asentar();
        Plano* plano = visible<Plano>(ventana);
        QVERIFY(plano);
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::pieza);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const Punto& q : e.proyecto()->recinto().vertices) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        for (const Punto& q : {Punto{(x0 + x1) / 2, y0}, Punto{(x0 + x1) / 2, y1}, Punto{x1, (y0 + y1) / 2}}) {
            PULSAR_EN(plano, plano->transformacion().enPantalla(q).toPoint());
            asentar();
        }
        const auto version = e.versionActiva();
        QVERIFY(version && !version->piezas.empty());
        marca(reloj, QStringLiteral("propuesta con %1 piezas").arg(version->piezas.size()));

        // Its quotation, from the design's own button.
        QWidget* cotizar = nullptr;
        for (auto* b : ventana->findChildren<Boton*>())
            if (b->isVisible() && b->titulo().startsWith(QStringLiteral("Cotizar ")))
                cotizar = b;
        QVERIFY(cotizar);
        PULSAR(cotizar);
        asentar();
        QTRY_VERIFY(e.cotizacion().has_value());
        QTRY_COMPARE(Vista::Caso(e.vista()), Vista::salidas);
        marca(reloj, QStringLiteral("cotización %1").arg(e.cotizacion()->folio));

        // The PDF, where the save panel would put it.
        ESPERAR_Y_PULSAR(boton(ventana, QStringLiteral("Generar el PDF")));
        asentar();
        const QString ruta = preferencias.filePath(QStringLiteral("informe.pdf"));
        ModalExportar::ponerPedirRuta([&](QWidget*, const QString&) { return ruta; });
        ESPERAR_Y_PULSAR(boton(ventana, QStringLiteral("Guardar el PDF")));
        QTRY_VERIFY_WITH_TIMEOUT(!e.generandoPDF() && QFile::exists(ruta), 30000);
        ModalExportar::ponerPedirRuta({});
        QVERIFY2(!e.ultimoError(), qPrintable(e.ultimoError().value_or(QString())));
        marca(reloj, QStringLiteral("informe en PDF"));

        // The report says the room was measured, and how long it rings: the room's time.
        const QString texto = textoDelPdf(ruta);
        QVERIFY(!texto.isEmpty());
        QVERIFY(!texto.contains(QStringLiteral("El cuarto todavía no se mide.")));
        const QRegularExpression frase(QStringLiteral("El cuarto tarda (\\d+)[.,](\\d+) s en apagarse"));
        const auto m = frase.match(texto);
        QVERIFY2(m.hasMatch(), qPrintable(texto.left(3000)));
        const double delInforme = (m.captured(1) + QLatin1Char('.') + m.captured(2)).toDouble();
        const double construida = (sala.tiempos[3] + sala.tiempos[4]) / 2;
        std::printf("%s\n", qPrintable(QString::asprintf("El informe: «El cuarto tarda %.2f s en apagarse…»; el análisis da "
                                                         "%.3f s; la sala se construyó con %.2f s (500 Hz y 1 kHz)",
                                                         delInforme, *t, construida)));
        QVERIFY(std::fabs(delInforme - *t) < 0.006);
        QVERIFY2(std::fabs(delInforme / construida - 1) < 0.05, qPrintable(QString::number(delInforme)));
        marca(reloj, QStringLiteral("fin del recorrido"));
    }
};

// The windows are painted, so this program needs a GUI application; like the other live
// tests it leaves without static destructors (see tests/SalidaDeVivo.h).
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoConsultorEntrega prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
#include "tst_vivo_consultor_2_entrega.moc"
