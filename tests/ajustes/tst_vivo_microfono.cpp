// The settings window against the test sound server: the sample-rate keys ask the server
// for the rate and report a refusal only when the device keeps its own, and the row says
// the server decides it; a test tone leaves a sign that it played; the microphone card
// names the device that is there. A button that turns off while its command works keeps
// the focus its click gave it, and the page stays where it was.

#include "../SalidaDeVivo.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Nucleo/Audio/Pulso.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Ajustes/VentanaAjustes.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "tests/Pulsar.h"
#include "tests/audio/Vivo.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class VivoMicrofono : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    std::unique_ptr<Ajustes> ajustes_;
    std::unique_ptr<Tomador> tomador_;
    std::unique_ptr<AjustesFacade> modelo_;
    std::unique_ptr<VentanaAjustes> ventana_;

    void ir(AjustesFacade::Seccion s)
    {
        QWidget* fila = ventana_->fila(AjustesFacade::id(s));
        PULSAR(fila);
        QCOMPARE(modelo_->seccion(), s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("vivoMicrofono"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
    }

    void init()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QSettings().clear();
        ajustes_ = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        tomador_ = std::make_unique<Tomador>();
        modelo_ = std::make_unique<AjustesFacade>(*ajustes_);
        modelo_->fijarTomador(tomador_.get());
        ventana_ = std::make_unique<VentanaAjustes>(*modelo_);
        ventana_->resize(900, 640);
        ventana_->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
        // Active, as the window a person works in: a click gives the focus to what it hits.
        ventana_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ventana_.get()));
    }

    void cleanup()
    {
        ventana_.reset();
        modelo_.reset();
        tomador_.reset();
        ajustes_.reset();
    }

    // The server answers for the device it is asked about; a device it does not have
    // gives no answer, never a guess.
    void elServidorDiceLaFrecuenciaQueSeQueda()
    {
        QCOMPARE(Pulso::pedirFrecuencia(QStringLiteral("quilvano_entrada"), 48000), std::optional(48000.0));
        // The test server's remapped source runs at 48 kHz whatever is asked.
        QCOMPARE(Pulso::pedirFrecuencia(QStringLiteral("quilvano_entrada"), 96000), std::optional(48000.0));
        QCOMPARE(Pulso::pedirFrecuencia(QStringLiteral("no_hay_tal"), 48000), std::nullopt);
    }

    void laFrecuenciaSePideAlServidor_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("la que ya tiene") << 1 << QString();
        QTest::newRow("una que rechaza") << 2 << "El micrófono no acepta 96.0 kHz; se queda en 48.0 kHz.";
        QTest::newRow("44.1 kHz") << 0 << "El micrófono no acepta 44.1 kHz; se queda en 48.0 kHz.";
    }

    void laFrecuenciaSePideAlServidor()
    {
        QFETCH(int, tecla);
        QFETCH(QString, aviso);
        ir(AjustesFacade::Seccion::audio);
        QVERIFY(modelo_->entrada());
        auto* frecuencia = ventana_->pagina()->findChild<Teclas*>(QStringLiteral("frecuencia"));
        QVERIFY(frecuencia);
        Pulsar::traerALaVista(frecuencia);
        QCOMPARE(frecuencia->valor().toDouble(), 48000.0);
        PULSAR_EN(frecuencia, frecuencia->rectDeTecla(tecla).center().toPoint());
        QCOMPARE(modelo_->aviso().value_or(QString()), aviso);
        // The key shows the rate the device runs at.
        QCOMPARE(frecuencia->valor().toDouble(), 48000.0);
        // Nothing holds an accepted rate for the takes: the row says who decides it.
        const QList<Texto*> textos = ventana_->pagina()->findChildren<Texto*>();
        QVERIFY(std::any_of(textos.begin(), textos.end(), [](const Texto* t) {
            return t->isVisible()
                && t->fuente() == QStringLiteral("La decide el servidor de sonido: aquí se le pide, y se graba a la que dé el micrófono.");
        }));
    }

    // "Probar A" and "Probar B" leave beside them what came of the tone: the output it
    // went out of and what the microphone heard (the test server's loop hears it).
    void elTonoDejaSuSenal_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("salida");
        QTest::newRow("A") << "probarA" << "Sonó por la salida 1 · al micrófono llegó a ";
        QTest::newRow("B") << "probarB" << "Sonó por la salida 2 · al micrófono llegó a ";
    }
    void elTonoDejaSuSenal()
    {
        QFETCH(QString, boton);
        QFETCH(QString, salida);
        ir(AjustesFacade::Seccion::audio);
        auto* probar = ventana_->pagina()->findChild<Boton*>(boton);
        auto* probado = ventana_->pagina()->findChild<Texto*>(QStringLiteral("probado"));
        QVERIFY(probar && probado);
        QVERIFY(!probado->isVisible());
        Pulsar::traerALaVista(probar);
        PULSAR(probar);
        QCOMPARE(probar->titulo(), QStringLiteral("Sonando…"));
        // The button turns off while the tone plays, and keeps the focus the click gave it:
        // a second Space presses nothing else.
        QCOMPARE(QApplication::focusWidget(), probar);
        QTRY_VERIFY_WITH_TIMEOUT(!modelo_->ocupado(), 30000);
        QCOMPARE(QApplication::focusWidget(), probar);
        QVERIFY2(!modelo_->aviso(), qPrintable(modelo_->aviso().value_or(QString())));
        QTRY_VERIFY(probado->isVisible());
        QVERIFY2(probado->fuente().startsWith(salida), qPrintable(probado->fuente()));
        QVERIFY2(probado->fuente().endsWith(QStringLiteral(" dBFS")), qPrintable(probado->fuente()));
    }

    // With sound to play, "Medir otra vez" measures the latency for real and stores it;
    // the page stays scrolled where the user had it, the button under the pointer.
    void medirOtraVezDejaLaPaginaDondeEstaba()
    {
        ventana_->resize(900, 420);
        ir(AjustesFacade::Seccion::audio);
        auto* boton = ventana_->pagina()->findChild<Boton*>(QStringLiteral("medirLatencia"));
        QVERIFY(boton);
        QScrollArea* area = nullptr;
        for (QWidget* w = ventana_->pagina(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        QVERIFY(area);
        QScrollBar* barra = area->verticalScrollBar();
        barra->setValue(barra->maximum());
        area->ensureWidgetVisible(boton, 0, 0);
        const int desplazado = barra->value();
        QVERIFY2(desplazado > 0, "the page does not scroll at this size: the case proves nothing");
        // Where the button rests once the page has taken in the devices the server reported
        // (a loaded machine reports them late): where a person's pointer would be.
        QPoint donde = boton->mapTo(ventana_.get(), QPoint(0, 0));
        for (int quieto = 0; quieto < 3;) {
            QTest::qWait(100);
            const QPoint ahora = boton->mapTo(ventana_.get(), QPoint(0, 0));
            quieto = ahora == donde ? quieto + 1 : 0;
            donde = ahora;
        }
        QCOMPARE(barra->value(), desplazado);
        PULSAR(boton);
        QCOMPARE(QApplication::focusWidget(), boton);
        QCOMPARE(barra->value(), desplazado);
        QTRY_VERIFY_WITH_TIMEOUT(!modelo_->ocupado(), 30000);
        QCOMPARE(QApplication::focusWidget(), boton);
        QVERIFY2(!modelo_->aviso(), qPrintable(modelo_->aviso().value_or(QString())));
        QVERIFY(ajustes_->d().latenciaMedidaMS);
        QTest::qWait(100);
        QCOMPARE(barra->value(), desplazado);
        auto* despues = ventana_->pagina()->findChild<Boton*>(QStringLiteral("medirLatencia"));
        QVERIFY(despues);
        QCOMPARE(despues->mapTo(ventana_.get(), QPoint(0, 0)), donde);
    }

    void laTarjetaNombraAlMicrofonoConectado()
    {
        ir(AjustesFacade::Seccion::microfono);
        const auto entrada = modelo_->entrada();
        QVERIFY(entrada);
        QVERIFY(QTest::qWaitFor([&] {
            auto* e = ventana_->pagina()->findChild<Estampa*>(QStringLiteral("conexion"));
            return e && e->isVisible() && e->texto() == QStringLiteral("CONECTADO");
        }));
        auto* detalles = ventana_->pagina()->findChild<Texto*>(QStringLiteral("detalles"));
        QVERIFY(detalles);
        QCOMPARE(detalles->fuente(), entrada->transporte + QStringLiteral(" · 48.0 kHz"));
    }

    // The input's drop-down on the audio page, at the right end of its row and as wide as
    // the longest name: choosing a shorter or a longer input moves neither the button nor
    // the list that opens under it, so a second click where the first one was opens the
    // list again. (The page builds the drop-down again after every choice.)
    void elDesplegableDeEntradaNoSeMueve()
    {
        const QString corto = QStringLiteral("USB"), largo = QStringLiteral("Microfono_de_medicion_de_nombre_largo");
        const auto entradaLlamada = [](const QString& fuente, const QString& nombre) {
            return QStringList{QStringLiteral("module-remap-source"), QStringLiteral("source_name=") + fuente,
                               QStringLiteral("master=quilvano_salida.monitor"), QStringLiteral("channels=1"),
                               QStringLiteral("channel_map=mono"),
                               QStringLiteral("source_properties=device.description=") + nombre};
        };
        const Vivo::Modulo conCorto(entradaLlamada(QStringLiteral("quilvano_corta"), corto));
        const Vivo::Modulo conLargo(entradaLlamada(QStringLiteral("quilvano_larga"), largo));
        QVERIFY(!conCorto.id.isEmpty() && !conLargo.id.isEmpty());
        const auto tiene = [](const std::vector<Dispositivo>& entradas, const QString& nombre) {
            return std::any_of(entradas.begin(), entradas.end(), [&](const Dispositivo& d) { return d.nombre == nombre; });
        };
        // Once the system lists them, the settings window opened again shows them.
        QTRY_VERIFY_WITH_TIMEOUT(tiene(Dispositivo::todos(), corto) && tiene(Dispositivo::todos(), largo), 10000);
        ventana_->close();
        ventana_->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana_.get()));
        QVERIFY(tiene(modelo_->entradas(), corto) && tiene(modelo_->entradas(), largo));
        ir(AjustesFacade::Seccion::audio);
        const auto desplegable = [this] { return ventana_->pagina()->findChild<Desplegable*>(QStringLiteral("entrada")); };
        QVERIFY(desplegable());
        Pulsar::traerALaVista(desplegable());
        const QPoint punto = desplegable()->mapTo(ventana_.get(), QPoint(8, desplegable()->height() / 2));
        QPoint lista;
        for (const QString& nombre : {largo, corto, largo}) {
            // Once the rebuilt row is laid out, the drop-down is still under the point.
            QTRY_VERIFY(desplegable() && desplegable()->isVisible());
            QTRY_COMPARE(ventana_->childAt(punto), static_cast<QWidget*>(desplegable()));
            QWidget* ahi = ventana_->childAt(punto);
            PULSAR_EN(ahi, ahi->mapFrom(ventana_.get(), punto));
            QMenu* menu = desplegable()->menu();
            QVERIFY(menu);
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            if (lista.isNull())
                lista = menu->pos();
            QCOMPARE(menu->pos(), lista);
            QAction* elegida = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == nombre)
                    elegida = a;
            QVERIFY2(elegida, qPrintable(nombre));
            elegida->trigger();
            menu->close();
            QTRY_COMPARE(desplegable()->valor(), QVariant(nombre));
            QTRY_VERIFY(!desplegable()->menu());
        }
    }
};

QTEST_MAIN(VivoMicrofono)
#include "tst_vivo_microfono.moc"
