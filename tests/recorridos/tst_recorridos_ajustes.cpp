// The settings walkthrough against the real settings object and the shipped language
// tables, and the audio walkthrough on a machine that has no sound server.

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Herramientas/Recorridos/Lista.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"

#include "tests/recorridos/Corridas.h"

#include <QtTest>

using namespace Recorridos;

using Corridas::Salida;

class RecorridoAjustesTest : public QObject {
    Q_OBJECT
    QTemporaryDir preferencias;

private slots:
    void initTestCase() { Corridas::preparar(preferencias); }

    void todoSeGuardaYSeLee()
    {
        Salida s;
        ajustes(s.corrida);
        QVERIFY2(s.corrida.fallas().isEmpty(), qPrintable(s.corrida.fallas().join(QLatin1Char('\n'))));
        QCOMPARE(s.corrida.cuenta(), 25);
        QCOMPARE(s.lineas.mid(0, 3), (QStringList{QString(), QStringLiteral("Ajustes"),
                                                  QStringLiteral("  ✓ tema Sistema · Violeta se guarda")}));
        QVERIFY(s.lineas.contains(QStringLiteral("  ✓ unidades Metros — 2.50 m")));
        QVERIFY(s.lineas.contains(QStringLiteral("  ✓ unidades Pies — 8.20 ft")));
        QVERIFY(s.lineas.contains(QStringLiteral("  ✓ nivel ISO por omisión Ingeniería")));
        QVERIFY(s.lineas.contains(QStringLiteral("  ✓ idiomas: los seis de Quilvano — de, en, es, ja, ko, pt-BR")));
        // The walkthrough leaves what it set last, with the unit back in metres.
        const Ajustes::Datos& d = Ajustes::compartidos().d();
        QCOMPARE(d.tema, QStringLiteral("claro"));
        QCOMPARE(d.primario, QStringLiteral("rosa"));
        QCOMPARE(d.unidades, QStringLiteral("Metros"));
        QVERIFY(!Formato::enPies());
        QCOMPARE(d.familiaDeNormas, FamiliaDeNormas::astm);
        QCOMPARE(d.nivelISO, NivelISO::precision);
    }

    void unaCorridaEnOtroIdiomaFallaLaTraduccion()
    {
        Idioma::ponerTabla(Idioma::tablaEnviada(QStringLiteral("en")));
        Salida s;
        ajustes(s.corrida);
        Idioma::ponerTabla({});
        QCOMPARE(s.corrida.fallas(), QStringList{QStringLiteral("idiomas: el catálogo traduce")});
    }

    // Without a server the four checks could not run: not passed, not failed, and the run's
    // closing line names them with the reason.
    void sinServidorDeSonidoNoCorrenLasCuatro()
    {
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-sonido");
        Salida s;
        audio(s.corrida);
        QCOMPARE(s.corrida.cuenta(), 4);
        QCOMPARE(s.corrida.fallas(), QStringList());
        QCOMPARE(s.corrida.estado(), 1);
        QCOMPARE(s.lineas.mid(0, 3), (QStringList{QString(), QStringLiteral("Audio"),
                                                  QStringLiteral("  – se listan los aparatos de audio — no hay servidor de sonido")}));
        QCOMPARE(s.corrida.resumen().constLast(),
                 QStringLiteral("NO CORRIERON 4 de 4 (no hay servidor de sonido): se listan los aparatos de audio · "
                                "hay de dónde escuchar · hay a dónde sonar · elige un micrófono de medición o el primero"));
    }
};

QTEST_MAIN(RecorridoAjustesTest)
#include "tst_recorridos_ajustes.moc"
