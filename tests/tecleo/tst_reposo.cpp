// An idle program idles: with nothing happening the study window paints nothing after its
// first frame, whatever the room view's card and whatever side panel is open, and the
// pointer crossing the plan rebuilds no card. The other views and the insulation jobs are
// in tst_reposo_vistas.

#include "Estudio.h"
#include "Quietud.h"
#include "tests/RegionesPintadas.h"

#include "Pantallas/Estudio/ColumnaDePanel.h"

#include "../plano/Sala.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/Transiciones.h"

#include <QPainter>
#include <QPointer>

using Seleccion = EstudioFacade::Seleccion;

Q_DECLARE_METATYPE(Vista)
Q_DECLARE_METATYPE(Seleccion)
Q_DECLARE_METATYPE(Panel)

using Quietud::esperar;

class PruebaReposo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // Other test programs share the test sound server, and each stream they open or
        // close changes a device's state, which the status bar rightly shows. What is
        // measured here is the program's own idling: no server.
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    void sinNadaQueHacerNoPinta_data()
    {
        QTest::addColumn<Vista>("vista");
        QTest::addColumn<Seleccion>("seleccion");
        QTest::addColumn<Panel>("panel");
        const QUuid ventana(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000001}"));
        const QUuid cota(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000002}"));
        const QString cara = Sala::recinto().caras[0].id;
        QTest::newRow("medición") << Vista(Vista::medicion) << Seleccion::de(Seleccion::Caso::posiciones)
                                  << Panel(Panel::proyecto);
        QTest::newRow("recinto con las posiciones")
            << Vista(Vista::recinto) << Seleccion::de(Seleccion::Caso::posiciones) << Panel(Panel::capas);
        QTest::newRow("recinto con una bocina") << Vista(Vista::recinto) << Seleccion::deBocina(Bocina::Letra::a)
                                                << Panel(Panel::biblioteca);
        QTest::newRow("recinto con el resumen") << Vista(Vista::recinto) << Seleccion::de(Seleccion::Caso::resumen)
                                                << Panel(Panel::historial);
        QTest::newRow("recinto con un muro") << Vista(Vista::recinto) << Seleccion::deCara(cara) << Panel(Panel::proyecto);
        QTest::newRow("recinto con la ventana") << Vista(Vista::recinto) << Seleccion::deAbertura(ventana)
                                                << Panel(Panel::capas);
        QTest::newRow("recinto con una esquina") << Vista(Vista::recinto) << Seleccion::deVertice(1)
                                                 << Panel(Panel::biblioteca);
        QTest::newRow("recinto con la cota") << Vista(Vista::recinto) << Seleccion::deCota(cota) << Panel(Panel::historial);
    }
    void sinNadaQueHacerNoPinta()
    {
        QFETCH(Vista, vista);
        QFETCH(Seleccion, seleccion);
        QFETCH(Panel, panel);
        Estudio e(Sala::proyecto());
        e.m().ponerVista(vista);
        e.m().ponerSeleccion(seleccion);
        // Both side columns hold a panel.
        e.m().ponerPanelIzquierdo(Panel::inspector);
        e.m().ponerPanelesDerechos({panel});
        e.ventana->setFocus();
        QVERIFY(e.m().tarjeta());
        QVERIFY(e.ventana->columnaIzquierda()->isVisible());
        QVERIFY(e.ventana->columnaDerecha()->isVisible());
        QCOMPARE(e.m().pestanaDerecha(), std::optional<Panel>(panel));
        const QString pinturas = Quietud::pinturasEnReposo();
        QVERIFY2(pinturas.isEmpty(), qPrintable(pinturas));
    }

    // The card's shadow is drawn from its picture: repaints of the card blur nothing new.
    void laSombraSeHaceUnaVezPorTamano()
    {
        Estudio e(Sala::proyecto());
        e.m().ponerVista(Vista::recinto);
        e.m().ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
        esperar(400);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        auto* sombra = Tarjetas::SombraDeTarjeta::de(colocador->tarjeta());
        QVERIFY(sombra);
        const int hechas = sombra->sombrasHechas();
        QVERIFY(hechas >= 1);
        for (int i = 0; i < 5; ++i) {
            colocador->tarjeta()->repaint();
            e.ventana->repaint();
        }
        QCOMPARE(sombra->sombrasHechas(), hechas);
    }

    // A shadow drawn from the picture of a smaller card is the whole blur's, to the pixel:
    // a card of the sample's size, one a pixel larger, a tall card, a folded one (its bar
    // alone, shorter than the sample), one narrower than the sample.
    void laSombraDeUnaMuestraEsLaEntera_data()
    {
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("muestra") << QSize(64, 64);
        QTest::newRow("un punto más") << QSize(65, 65);
        QTest::newRow("alta") << QSize(320, 611);
        QTest::newRow("plegada") << QSize(320, 41);
        QTest::newRow("angosta") << QSize(40, 300);
    }

    void laSombraDeUnaMuestraEsLaEntera()
    {
        QFETCH(QSize, tamano);
        const QImage entera = Tarjetas::sombraEntera(tamano).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage dibujada(entera.size(), QImage::Format_ARGB32_Premultiplied);
        dibujada.fill(Qt::transparent);
        Tarjetas::SombrasDeTarjeta sombras;
        {
            QPainter p(&dibujada);
            QVERIFY(sombras.dibujar(p, -Tarjetas::SombrasDeTarjeta::esquina(), tamano));
        }
        for (int y = 0; y < entera.height(); ++y)
            for (int x = 0; x < entera.width(); ++x)
                if (entera.pixel(x, y) != dibujada.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2): %3 en vez de %4").arg(x).arg(y)
                                         .arg(qAlpha(dibujada.pixel(x, y))).arg(qAlpha(entera.pixel(x, y)))));
        // Another card of the same shape blurs nothing new.
        QPainter p(&dibujada);
        QVERIFY(!sombras.dibujar(p, QPoint(), tamano + QSize(tamano.width() > 64 ? 7 : 0, tamano.height() > 64 ? 9 : 0)));
    }

    // A card made again for an object it showed before draws the shadow blurred then.
    void otraVezLaMismaTarjetaNoDesenfocaOtraVez()
    {
        Estudio e(Sala::proyecto());
        e.m().ponerVista(Vista::recinto);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador);
        for (const auto letra : {Bocina::Letra::a, Bocina::Letra::b, Bocina::Letra::a}) {
            e.m().ponerSeleccion(Seleccion::deBocina(letra));
            esperar(400);
        }
        QVERIFY(colocador->tarjeta());
        auto* sombra = Tarjetas::SombraDeTarjeta::de(colocador->tarjeta());
        QVERIFY(sombra && sombra->dibujos() > 0);
        QCOMPARE(sombra->sombrasHechas(), 0);
    }

    void elPunteroNoRehaceLaTarjeta_data()
    {
        QTest::addColumn<Seleccion>("seleccion");
        QTest::newRow("bocina") << Seleccion::deBocina(Bocina::Letra::a);
        QTest::newRow("abertura") << Seleccion::deAbertura(QUuid(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000001}")));
        QTest::newRow("posiciones") << Seleccion::de(Seleccion::Caso::posiciones);
    }
    void elPunteroNoRehaceLaTarjeta()
    {
        QFETCH(Seleccion, seleccion);
        Estudio e(Sala::proyecto());
        e.m().ponerVista(Vista::recinto);
        e.m().ponerSeleccion(seleccion);
        esperar(300);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        QPointer<CascaronDeTarjeta> antes = colocador->tarjeta();
        const int rehechas = colocador->rehechas();
        const auto cursor = e.m().ultimoCursor();
        e.pasarPorElPlano();
        esperar(100);
        QVERIFY(e.m().ultimoCursor() != cursor);  // the moves reached the model
        QCOMPARE(colocador->rehechas(), rehechas);
        QCOMPARE(colocador->tarjeta(), antes.data());
    }

    // Another window in front takes the focus from the plan and gives it back when it goes:
    // the plan repaints its focus ring's band where the ring shows, and nothing where none
    // does (it had repainted the whole plan, and what lies over it, both times).
    void otraVentanaDelanteSoloRepintaElAnilloDelPlano_data()
    {
        QTest::addColumn<Qt::FocusReason>("razon");
        QTest::addColumn<bool>("conAnillo");
        QTest::newRow("enfocado con un clic") << Qt::MouseFocusReason << false;
        QTest::newRow("enfocado con Tab") << Qt::TabFocusReason << true;
    }
    void otraVentanaDelanteSoloRepintaElAnilloDelPlano()
    {
        QFETCH(Qt::FocusReason, razon);
        QFETCH(bool, conAnillo);
        Estudio e(Sala::proyecto());
        e.m().ponerVista(Vista::recinto);
        Plano* plano = nullptr;
        for (Plano* p : e.ventana->findChildren<Plano*>())
            if (p->isVisible())
                plano = p;
        QVERIFY(plano);
        plano->setFocus(razon);
        QCOMPARE(plano->conAnillo(), conAnillo);
        Quietud::esperarQuietud();

        RegionesPintadas pintadas(plano);
        QWidget otra;
        otra.resize(300, 200);
        otra.show();
        otra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otra));
        QTRY_VERIFY(!plano->hasFocus());
        Estudio::asentar();
        QVERIFY(!plano->conAnillo());
        otra.close();
        e.ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e.ventana.get()));
        QTRY_VERIFY(plano->hasFocus());
        Estudio::asentar();

        const QRect dentro = plano->rect().adjusted(5, 5, -5, -5);
        QCOMPARE(!pintadas.regiones.empty(), conAnillo);
        const QRegion pintado = pintadas.todas();
        QVERIFY2(!pintado.intersects(dentro), qPrintable(QStringLiteral("repintado dentro del anillo: %1 px de alto")
                                                             .arg(pintado.intersected(dentro).boundingRect().height())));
    }
};

QTEST_MAIN(PruebaReposo)
#include "tst_reposo.moc"
