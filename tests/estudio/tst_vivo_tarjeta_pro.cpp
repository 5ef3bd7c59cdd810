// A level step measured from the insulation measurement card of the study window, through
// the test sound server: the card's footer starts it, the footer shows it running, and
// once stored the card its canvas rebuilt reads the measured position.

#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/FilasPro.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "tests/estudio/Entorno.h"
#include "tests/tecleo/Estudio.h"
#include "tests/Pulsar.h"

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
        Estudio e(Entorno::proyecto(QStringLiteral("Muro"), Trabajo::aislamientoAereo));
        // The study window's fixture keeps its preferences apart; the live ones go back on.
        Entorno::prepararEnVivo(carpeta);
        e.m().ponerVista(Vista::medicion);
        e.asentar();
        const auto tarjeta = [&]() -> CascaronDeTarjeta* {
            e.asentar();
            auto* lienzo = e.ventana->findChild<LienzoPro*>();
            return lienzo ? lienzo->tarjeta() : nullptr;
        };
        const auto botonDePie = [&](const QString& titulo) -> Boton* {
            CascaronDeTarjeta* t = tarjeta();
            for (Boton* b : t ? t->findChildren<Boton*>() : QList<Boton*>())
                if (b->titulo() == titulo)
                    return b;
            return nullptr;
        };
        for (int vez = 0; vez < 3; ++vez) {
            e.m().ponerUltimoError(std::nullopt);
            Boton* boton = botonDePie(QStringLiteral("Medir el emisor · posición 1 de 3"));
            QVERIFY(boton);
            PULSAR(boton);
            QVERIFY(e.m().midiendoPro());
            // While it runs, the card's footer is the step with its stop button.
            CascaronDeTarjeta* corriendo = tarjeta();
            QVERIFY(corriendo && corriendo->findChild<Boton*>(QStringLiteral("pararPro")));
            QVERIFY(QTest::qWaitFor([&] { return !e.m().pasoProEnCurso(); }, 60000));
            // The shared machine can starve the sound server mid-signal; a user would measure again.
            if (!e.m().ultimoError() || !e.m().ultimoError()->startsWith(QStringLiteral("La salida se interrumpió")))
                break;
        }
        QVERIFY2(!e.m().ultimoError(), qPrintable(e.m().ultimoError().value_or(QString())));
        QVERIFY(e.p().aislamiento);
        QCOMPARE(e.p().aislamiento->emisor.size(), size_t(1));
        QCOMPARE(e.p().aislamiento->emisor.front().posicion, qint64(1));

        // The card its host rebuilt once the step was stored reads the measured position.
        CascaronDeTarjeta* t = tarjeta();
        QVERIFY(t);
        auto* fila = t->findChild<TarjetasPro::PasoPro*>(QStringLiteral("Nivel en el emisor"));
        QVERIFY(fila);
        QStringList textos;
        for (const QLabel* l : fila->findChildren<QLabel*>())
            textos << l->text();
        QVERIFY2(textos.join(' ').contains(QStringLiteral("1 posiciones")), qPrintable(textos.join(' ')));
        QVERIFY(!t->findChild<Boton*>(QStringLiteral("pararPro")));
        QVERIFY(botonDePie(QStringLiteral("Medir el emisor · posición 2 de 3")));
        // And the autosave has written it into the package.
        QTRY_VERIFY_WITH_TIMEOUT(Archivo::abrir(*e.m().activo()->archivo).aislamiento.has_value(), 5000);
        QCOMPARE(Archivo::abrir(*e.m().activo()->archivo).aislamiento->emisor.size(), size_t(1));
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
