// The tray popover's texts and the tray menu, read from the study model.

#include "Muestras.h"

#include "App/BarraDeMenu.h"
#include "Dominio/Bocinas/Bocinas.h"

#include <QAction>
#include <QMenu>
#include <QTest>

class PruebaBarra : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void elEstadoSigueALaPantallaDeToma()
    {
        EstudioFacade e;
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Nada que medir"));
        e.ponerPantallaDeToma(PantallaDeToma::sonando(1, Bocina::Letra::a, 0.5, 1));
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Midiendo · posición 1 de 0 · toma 1 de 6"));
        e.ponerPantallaDeToma(std::nullopt);

        Muestras::abrir(e);
        e.planearLaMedicion();
        const Proyecto& p = *e.proyecto();
        const std::vector<Bocina::Letra> suenan = Bocinas::bocinasQueSuenan(p);
        QVERIFY(suenan.size() >= 2);
        e.ponerPantallaDeToma(PantallaDeToma::sonando(2, suenan[1], 0.5, 1));
        const qint64 s = qint64(suenan.size());
        const qint64 k = p.plan.nivel == NivelISO::control ? 1 : p.plan.nivel == NivelISO::ingenieria ? 3 : 6;
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Midiendo · posición 2 de %1 · toma %2 de %3")
                                               .arg(p.plan.posiciones.size())
                                               .arg(s + 2)
                                               .arg(k * s));
        e.ponerPantallaDeToma(PantallaDeToma::campo(3));
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Esperando en la posición 3"));
        e.ponerPantallaDeToma(PantallaDeToma::terminada(3));
        QCOMPARE(TextosDeBarra::estado(e), QStringLiteral("Posición 3 lista"));
    }

    void laEntrada_data()
    {
        QTest::addColumn<double>("nivel");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("verde");
        QTest::newRow("apagada") << -90.0 << "—" << false;
        QTest::newRow("-89") << -89.0 << "—" << false;
        QTest::newRow("-88") << -88.0 << "-88 dB" << false;
        QTest::newRow("-24") << -24.0 << "-24 dB" << true;
        QTest::newRow("-24.1") << -24.1 << "-24 dB" << false;
        QTest::newRow("-12") << -12.0 << "-12 dB" << true;
        QTest::newRow("-11.9") << -11.9 << "-12 dB" << false;
    }

    void laEntrada()
    {
        QFETCH(double, nivel);
        QFETCH(QString, texto);
        QFETCH(bool, verde);
        QCOMPARE(TextosDeBarra::entrada(nivel), texto);
        QCOMPARE(TextosDeBarra::entradaVerde(nivel), verde);
    }

    void elMenuOfreceSeguirSoloConProyecto()
    {
        EstudioFacade e;
        BarraDeMenu barra(e);
        const auto titulos = [&] {
            QMenu menu;
            barra.llenarMenu(menu);
            QStringList t;
            for (const QAction* a : menu.actions())
                t << (a->isSeparator() ? QStringLiteral("—") : a->text());
            return t;
        };
        QCOMPARE(titulos(), (QStringList{"Abrir Quilvano", "—", "Nuevo proyecto", "Ajustes…", "—", "Salir"}));
        Muestras::abrir(e);
        QCOMPARE(titulos().at(1), QStringLiteral("Seguir midiendo Casa Reforma"));
    }

    void seguirMidiendoOlvidaLaPosicionPedida()
    {
        EstudioFacade e;
        BarraDeMenu barra(e);
        Muestras::abrir(e);
        e.ponerPosicionPedida(4);
        QMenu menu;
        barra.llenarMenu(menu);
        menu.actions().at(1)->trigger();
        QCOMPARE(e.vista(), Vista(Vista::medicion));
        QVERIFY(e.pantallaDeToma() && e.pantallaDeToma()->caso == PantallaDeToma::Caso::antesDeMedir);
        QVERIFY(!e.posicionPedida());
    }
};

QTEST_MAIN(PruebaBarra)
#include "tst_arranque_barra.moc"
