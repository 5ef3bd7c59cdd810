// A level step measured from the insulation measurement card, through the test sound
// server: the card's footer starts it, the footer shows it running, and once stored the
// card's step row reads the measured position.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/FilasPro.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "tests/estudio/Entorno.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

using QueSeMide = EstudioFacade::QueSeMide;

class VivoTarjetaProTest : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY(carpeta.isValid());
        Entorno::prepararEnVivo(carpeta);
    }

    void nivelDelEmisorDesdeLaTarjeta()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Muro"), Trabajo::aislamientoAereo), std::nullopt);
        e.ponerVista(Vista::medicion);
        for (int vez = 0; vez < 3; ++vez) {
            e.ponerUltimoError(std::nullopt);
            std::unique_ptr<QWidget> pie(TarjetasPro::pie(e, TarjetasPro::Tipo::medicionPro, nullptr));
            auto* boton = qobject_cast<Boton*>(pie.get());
            QVERIFY(boton);
            QCOMPARE(boton->titulo(), QStringLiteral("Medir el emisor · posición 1 de 3"));
            boton->show();
            QTest::mouseClick(boton, Qt::LeftButton);
            QVERIFY(e.midiendoPro());
            // While it runs, every card's footer is the step with its stop button.
            std::unique_ptr<QWidget> corriendo(TarjetasPro::pie(e, TarjetasPro::Tipo::elemento, nullptr));
            QVERIFY(corriendo && corriendo->findChild<Boton*>(QStringLiteral("pararPro")));
            QVERIFY(QTest::qWaitFor([&] { return !e.pasoProEnCurso(); }, 60000));
            // The shared machine can starve the sound server mid-signal; a user would measure again.
            if (!e.ultimoError() || !e.ultimoError()->startsWith(QStringLiteral("La salida se interrumpió")))
                break;
        }
        QVERIFY2(!e.ultimoError(), qPrintable(e.ultimoError().value_or(QString())));
        QVERIFY(e.proyecto()->aislamiento);
        QCOMPARE(e.proyecto()->aislamiento->emisor.size(), size_t(1));
        QCOMPARE(e.proyecto()->aislamiento->emisor.front().posicion, qint64(1));

        std::unique_ptr<QWidget> cuerpo(TarjetasPro::cuerpo(e, TarjetasPro::Tipo::medicionPro, 0, nullptr));
        auto* fila = cuerpo->findChild<TarjetasPro::PasoPro*>(QStringLiteral("Nivel en el emisor"));
        QVERIFY(fila);
        QStringList textos;
        for (const QLabel* l : fila->findChildren<QLabel*>())
            textos << l->text();
        QVERIFY2(textos.join(' ').contains(QStringLiteral("1 posiciones")), qPrintable(textos.join(' ')));
        std::unique_ptr<QWidget> siguiente(TarjetasPro::pie(e, TarjetasPro::Tipo::medicionPro, nullptr));
        QCOMPARE(qobject_cast<Boton*>(siguiente.get())->titulo(), QStringLiteral("Medir el emisor · posición 2 de 3"));
    }
};

// Widgets need a QApplication; as in the other live tests, leave without static
// destructors once the verdict is printed.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoTarjetaProTest prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}

#include "tst_vivo_tarjeta_pro.moc"
