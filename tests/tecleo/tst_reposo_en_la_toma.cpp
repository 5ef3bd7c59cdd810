// What the study window does while a sweep plays in front of it: the plan, the noise chart
// and the docked card's shadow behind the take window paint nothing as the meter and the
// sweep's progress tick. And an idle window runs no timer at all.

#include "Estudio.h"
#include "Programa.h"
#include "Quietud.h"

#include "../estudio/TomaDePrueba.h"
#include "../plano/Sala.h"
#include "App/BarraDeMenu.h"
#include "SistemaDeDiseno/Componentes/BarraFina.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Medicion/GraficaDeRuido.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/Transiciones.h"

#include <QPointer>

using Seleccion = EstudioFacade::Seleccion;
using Quietud::esperar;

namespace {

// Counts the paint events of the widgets of one kind while it lives.
template <class W>
class PinturasDelTipo : public QObject {
public:
    PinturasDelTipo() { qApp->installEventFilter(this); }
    ~PinturasDelTipo() override { qApp->removeEventFilter(this); }
    int cuantas = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && qobject_cast<W*>(objeto))
            ++cuantas;
        return false;
    }
};

// Counts the timer events every object of the GUI thread receives while it lives, and
// names the first receivers.
class Temporizadores : public QObject {
public:
    Temporizadores() { qApp->installEventFilter(this); }
    ~Temporizadores() override { qApp->removeEventFilter(this); }
    int cuantos = 0;
    QStringList quienes;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Timer) {
            ++cuantos;
            QString quien = QString::fromLatin1(objeto->metaObject()->className());
            if (objeto->parent())
                quien += QLatin1Char('<') + QString::fromLatin1(objeto->parent()->metaObject()->className());
            if (!quienes.contains(quien) && quienes.size() < 10)
                quienes << quien;
        }
        return false;
    }
};

// The test room with two microphone positions planned.
Proyecto conPosiciones()
{
    Proyecto p = Sala::proyecto();
    for (const auto& [numero, x] : {std::pair{1, 1.5}, std::pair{2, 4.0}}) {
        Posicion q;
        q.numero = numero;
        q.x = x;
        q.y = 3.2;
        p.plan.posiciones.push_back(q);
    }
    return p;
}

} // namespace

class PruebaReposoEnLaToma : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // The program's own idling: no sound server, whatever the other tests do with theirs.
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    void loDeAtrasNoPintaDuranteElBarrido_data()
    {
        QTest::addColumn<bool>("ruido");
        QTest::newRow("el plano") << false;
        QTest::newRow("la gráfica del ruido") << true;
    }
    void loDeAtrasNoPintaDuranteElBarrido()
    {
        QFETCH(bool, ruido);
        Estudio e(conPosiciones());
        auto propios = std::make_unique<TurnosDePrueba>();
        TurnosDePrueba* turnos = propios.get();
        e.m().ponerTurnos(std::move(propios));
        const qint64 posicion = 1;
        e.m().ponerVista(Vista::medicion);
        e.m().ponerMostrandoRuido(ruido);
        e.m().ponerSeleccion(Seleccion::dePosicion(int(posicion)));
        e.ventana->setFocus();
        esperar(400);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        QVERIFY(ruido ? !e.ventana->findChildren<GraficaDeRuido*>().isEmpty()
                      : !e.ventana->findChildren<Plano*>().isEmpty());

        e.m().empezarToma(posicion);
        QVERIFY(turnos->enMarcha);
        turnos->avanzar(0.01);
        Quietud::esperarQuietud();
        QPointer<CascaronDeTarjeta> tarjeta = colocador->tarjeta();
        QVERIFY(tarjeta);
        auto* sombra = Tarjetas::SombraDeTarjeta::de(tarjeta);
        QVERIFY(sombra);
        const int dibujos = sombra->dibujos();
        const int rehechas = colocador->rehechas();

        PinturasDelTipo<Plano> planos;
        PinturasDelTipo<GraficaDeRuido> graficas;
        Tomador& tomador = e.m().tomador();
        for (int tic = 1; tic <= 40; ++tic) {
            emit tomador.nivelCambio();
            emit tomador.picoCambio();
            if (tic % 2 == 0)
                turnos->avanzar(tic / 40.0 * 0.9);
            QTest::qWait(20);
        }
        QVERIFY(turnos->enMarcha);
        QCOMPARE(planos.cuantas, 0);
        QCOMPARE(graficas.cuantas, 0);
        QCOMPARE(colocador->tarjeta(), tarjeta.data());
        QCOMPARE(colocador->rehechas(), rehechas);
        QCOMPARE(sombra->dibujos(), dibujos);
        turnos->terminarCon(8);
    }

    // The whole program at rest, as it starts (the tray looked for, the devices watched
    // with no sound server to reach, the scroll bars fitted), a sample open in the room
    // view with a card: nothing wakes it for ten seconds.
    void enReposoNoCorreNingunTemporizador()
    {
        Muestras::Carpeta carpeta;
        Programa programa;
        BarraDeMenu barra(programa.estudio);
        programa.estudio.vigilarElMicrofono();
        BarraFina::vigilar();
        programa.abrir(Ejemplos::casaReforma(), carpeta);
        programa.alFrente();
        programa.estudio.ponerVista(Vista::recinto);
        programa.estudio.ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
        programa.ventana()->setFocus();
        esperar(600);
        Quietud::esperarQuietud();
        Temporizadores temporizadores;
        esperar(10000);
        QVERIFY2(temporizadores.cuantos == 0,
                 qPrintable(QString::number(temporizadores.cuantos) + QLatin1Char(' ') + temporizadores.quienes.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(PruebaReposoEnLaToma)
#include "tst_reposo_en_la_toma.moc"
