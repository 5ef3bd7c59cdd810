// The samples walkthrough writes and reads back every built-in sample, and reports each
// one that cannot be written as a failed check with the reason; the panels walkthrough
// moves the study window's furniture of a sample project and brings it all home.

#include "Corridas.h"
#include "Herramientas/Recorridos/Lista.h"
#include "Herramientas/Recorridos/Paneles.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Recorridos;

namespace {

using Corridas::Salida;

} // namespace

class RecorridoEjemplosTest : public QObject {
    Q_OBJECT

    // Settings of this run only: test programs run side by side.
    QTemporaryDir preferencias;

private slots:
    void initTestCase()
    {
        QVERIFY(preferencias.isValid());
        Corridas::preparar(preferencias);
    }

    void idaYVuelta()
    {
        Salida s;
        ejemplos(s.corrida);
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(s.corrida.cuenta(), 7);
        QCOMPARE(s.lineas.value(0), QStringLiteral("\nEjemplos"));
        QCOMPARE(s.lineas.value(1), QStringLiteral("  ✓ Casa Reforma: ida y vuelta"));
        const QString carpeta = qEnvironmentVariable("QUILVANO_CARPETA");
        QVERIFY(QFile::exists(QDir(carpeta).filePath(QStringLiteral("ejemplo-Casa Reforma.qlv/proyecto.json"))));
    }

    // The projects folder is a file: nothing can be written, and every sample says so.
    void carpetaQueNoSePuedeEscribir()
    {
        QTemporaryDir tmp;
        const QString tapon = tmp.filePath(QStringLiteral("no-es-carpeta"));
        QFile f(tapon);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray antes = qgetenv("QUILVANO_CARPETA");
        qputenv("QUILVANO_CARPETA", tapon.toUtf8());
        Salida s;
        ejemplos(s.corrida);
        qputenv("QUILVANO_CARPETA", antes);
        QCOMPARE(s.corrida.cuenta(), 7);
        QCOMPARE(s.corrida.fallas().size(), 7);
        for (const QString& falla : s.corrida.fallas())
            QVERIFY2(falla.contains(QStringLiteral(": ida y vuelta — ")), qPrintable(falla));
    }

    void panelesDeUnEjemplo()
    {
        EstudioFacade estudio;
        estudio.abrir(Ejemplos::casaReforma(), std::nullopt);
        Salida s;
        paneles(s.corrida, estudio, QStringLiteral("Casa"));
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(s.corrida.cuenta(), 27);
        QCOMPARE(s.lineas.value(0), QStringLiteral("  ✓ Casa: el panel Proyecto se abre"));
        QVERIFY(estudio.panelesSueltos().empty());
        QCOMPARE(estudio.estadoDeMezcladora(), EstudioFacade::EstadoDeMezcladora::abierta);
    }
};

QTEST_MAIN(RecorridoEjemplosTest)
#include "tst_recorridos_ejemplos.moc"
