// An idle program idles: with nothing happening the study window paints nothing after its
// first frame, and the pointer crossing the plan rebuilds no card.

#include "Estudio.h"

#include "../plano/Sala.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/Transiciones.h"

#include <QElapsedTimer>
#include <QPointer>

using Seleccion = EstudioFacade::Seleccion;

Q_DECLARE_METATYPE(Vista)
Q_DECLARE_METATYPE(Seleccion)

namespace {

// Counts the paint events of every widget while it lives.
class Pinturas : public QObject {
public:
    Pinturas() { qApp->installEventFilter(this); }
    ~Pinturas() override { qApp->removeEventFilter(this); }
    int cuantas = 0;
    QStringList quienes;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint) {
            ++cuantas;
            if (quienes.size() < 10)
                quienes << QString::fromLatin1(objeto->metaObject()->className()) + QLatin1Char(':') + objeto->objectName();
        }
        return false;
    }
};

// Lets the event loop run for `ms` of wall time.
void esperar(int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms)
        QTest::qWait(50);
}

// Waits, up to a few seconds, for the first 300 ms in which nothing paints: the card's fade,
// the first frame and one-off arrivals (the sound server's device list) settle at their
// own pace on a busy machine. A loop that repaints for ever never settles, and the count
// that follows catches it.
void esperarQuietud()
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 5000) {
        Pinturas pinturas;
        esperar(300);
        if (pinturas.cuantas == 0)
            return;
    }
}

} // namespace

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
        QTest::newRow("medición") << Vista(Vista::medicion) << Seleccion::de(Seleccion::Caso::posiciones);
        QTest::newRow("recinto con las posiciones") << Vista(Vista::recinto) << Seleccion::de(Seleccion::Caso::posiciones);
        QTest::newRow("recinto con una bocina") << Vista(Vista::recinto) << Seleccion::deBocina(Bocina::Letra::a);
    }
    void sinNadaQueHacerNoPinta()
    {
        QFETCH(Vista, vista);
        QFETCH(Seleccion, seleccion);
        Estudio e(Sala::proyecto());
        e.m().ponerVista(vista);
        e.m().ponerSeleccion(seleccion);
        e.ventana->setFocus();
        // The card fades in and the first frame is drawn.
        esperar(600);
        esperarQuietud();
        Pinturas pinturas;
        esperar(2000);
        QVERIFY2(pinturas.cuantas == 0, qPrintable(QString::number(pinturas.cuantas) + QLatin1Char(' ')
                                                   + pinturas.quienes.join(QLatin1Char(' '))));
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
        auto* sombra = qobject_cast<Tarjetas::SombraDeTarjeta*>(colocador->tarjeta()->graphicsEffect());
        QVERIFY(sombra);
        const int hechas = sombra->sombrasHechas();
        QVERIFY(hechas >= 1);
        for (int i = 0; i < 5; ++i) {
            colocador->tarjeta()->repaint();
            e.ventana->repaint();
        }
        QCOMPARE(sombra->sombrasHechas(), hechas);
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
};

QTEST_MAIN(PruebaReposo)
#include "tst_reposo.moc"
