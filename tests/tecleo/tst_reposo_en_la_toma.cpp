// What the study window does while a sweep plays in front of it: the plan, the noise chart
// and the docked card's shadow behind the take window paint nothing as the meter and the
// sweep's progress tick. In the program's own windows, fed with the live curve: the status
// bar, the plan, the card and its shadow paint nothing, and of the take window only what
// moves repaints, its notes laid out once. While the background noise is measured, its
// beat moves the chart, the counts and the progress bars, and nothing else; of the band
// strip, only the bar of a band that moved. An idle window runs no timer at all, and a
// closed one leaves none waiting.

#include "Estudio.h"
#include "Programa.h"
#include "Quietud.h"

#include "../estudio/TomaDePrueba.h"
#include "../plano/Sala.h"
#include "App/BarraDeMenu.h"
#include "SistemaDeDiseno/Componentes/BarraFina.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Medicion/LienzoDeRuido.h"
#include "Pantallas/Medicion/Mezcladora.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "Pantallas/Medicion/GraficaDeRuido.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/Transiciones.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/TextosCompuestos.h"
#include "../EnLaToma.h"
#include "tests/RegionesPintadas.h"

#include <typeinfo>
#include <QAbstractEventDispatcher>
#include <QPaintEvent>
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

// Counts the paint events of the widgets `cuenta` accepts while it lives.
class Pinturas : public QObject {
public:
    explicit Pinturas(std::function<bool(QWidget*)> cuenta) : cuenta_(std::move(cuenta)) { qApp->installEventFilter(this); }
    ~Pinturas() override { qApp->removeEventFilter(this); }
    int cuantas = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && objeto->isWidgetType() && cuenta_(static_cast<QWidget*>(objeto)))
            ++cuantas;
        return false;
    }

private:
    std::function<bool(QWidget*)> cuenta_;
};

// Counts the paint events of `w` that reach into `zona` while it lives.
class PinturasSobre : public QObject {
public:
    PinturasSobre(QWidget* w, QRect zona) : w_(w), zona_(zona) { w_->installEventFilter(this); }
    ~PinturasSobre() override
    {
        if (w_)
            w_->removeEventFilter(this);
    }
    int cuantas = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && static_cast<QPaintEvent*>(evento)->region().intersects(zona_))
            ++cuantas;
        return false;
    }

private:
    QPointer<QWidget> w_;
    QRect zona_;
};

// Inside `raiz`, `raiz` included.
std::function<bool(QWidget*)> dentroDe(QWidget* raiz)
{
    return [raiz = QPointer<QWidget>(raiz)](QWidget* w) { return raiz && (w == raiz || raiz->isAncestorOf(w)); };
}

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
            // typeid names a class that has no meta-object of its own, which the
            // meta-object would call just "QObject".
            QString quien = QString::fromLatin1(objeto->metaObject()->className());
            if (quien == QLatin1String("QObject"))
                quien = QString::fromLatin1(typeid(*objeto).name());
            // Qt's font cache trims itself every ten seconds for a while after much text
            // was drawn (by an earlier test of this program), and its pixmap cache every
            // ten seconds while it holds pictures (a card's fade, a style's): its
            // housekeeping, not work of the window's.
            if (quien.endsWith(QLatin1String("QFontCache")) || quien.endsWith(QLatin1String("QPMCache")))
                return false;
            ++cuantos;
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

// The test room open in the program's window in front, its takes played by a scripted
// engine.
TurnosDePrueba* alFrenteConTurnos(Programa& programa, const Muestras::Carpeta& carpeta)
{
    auto propios = std::make_unique<TurnosDePrueba>();
    TurnosDePrueba* turnos = propios.get();
    programa.estudio.ponerTurnos(std::move(propios));
    programa.abrir(conPosiciones(), carpeta);
    programa.alFrente();
    return turnos;
}

// The test room in front at `posicion`, the take window waiting on its field screen with
// "Medir aquí", and all quiet.
TurnosDePrueba* enElCampo(Programa& programa, const Muestras::Carpeta& carpeta, qint64 posicion)
{
    EstudioFacade& m = programa.estudio;
    TurnosDePrueba* turnos = alFrenteConTurnos(programa, carpeta);
    m.ponerVista(Vista::medicion);
    m.ponerSeleccion(Seleccion::dePosicion(int(posicion)));
    esperar(400);
    m.ponerPantallaDeToma(PantallaDeToma::campo(posicion));
    Quietud::esperarQuietud();
    return turnos;
}

// The test room in front at its first position, its background noise started as "Empezar a
// medir" starts it, on a scripted recording; the recording.
EscuchaDePrueba* midiendoElRuido(Programa& programa, const Muestras::Carpeta& carpeta)
{
    EstudioFacade& m = programa.estudio;
    alFrenteConTurnos(programa, carpeta);
    auto propia = std::make_unique<EscuchaDePrueba>();
    EscuchaDePrueba* escucha = propia.get();
    m.ponerEscuchaDeRuido(std::move(propia));
    m.ponerVista(Vista::medicion);
    m.ponerSeleccion(Seleccion::dePosicion(1));
    esperar(400);
    m.ponerPantallaDeToma(std::nullopt);
    m.ponerMostrandoRuido(true);
    m.empezarRuido(RuidoDeFondo::Condicion::conClima);
    return escucha;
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

    void enElProgramaSoloPintaLoQueSeMueve_data()
    {
        QTest::addColumn<bool>("ruido");
        QTest::newRow("el plano") << false;
        QTest::newRow("la gráfica del ruido") << true;
    }
    void enElProgramaSoloPintaLoQueSeMueve()
    {
        QFETCH(bool, ruido);
        Muestras::Carpeta carpeta;
        Programa programa;
        EstudioFacade& m = programa.estudio;
        TurnosDePrueba* turnos = alFrenteConTurnos(programa, carpeta);
        const qint64 posicion = 1;
        m.ponerVista(Vista::medicion);
        m.ponerMostrandoRuido(ruido);
        m.ponerSeleccion(Seleccion::dePosicion(int(posicion)));
        esperar(400);
        QWidget* estudio = programa.ventana();
        auto* colocador = estudio->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        auto* barra = estudio->findChild<BarraDeEstado*>();
        QVERIFY(barra && barra->isVisible());

        m.empezarToma(posicion);
        QVERIFY(turnos->enMarcha);
        turnos->avanzar(0.01);
        Quietud::esperarQuietud();
        QWidget* toma = programa.ventanas.ventanaDeToma();
        QVERIFY(toma && toma->isVisible());
        auto* vista = toma->findChild<VentanaDeToma*>();
        auto* sonando = vista ? qobject_cast<Sonando*>(vista->pantalla()) : nullptr;
        QVERIFY(sonando);
        QPointer<CascaronDeTarjeta> tarjeta = colocador->tarjeta();
        QVERIFY(tarjeta);
        auto* sombra = Tarjetas::SombraDeTarjeta::de(tarjeta);
        QVERIFY(sombra);
        const int dibujos = sombra->dibujos();
        const int fondos = sonando->curva()->fondosPintados();
        const int notas = sonando->entrada()->notasCompuestas() + sonando->ruido()->notasCompuestas();

        Pinturas deBarra(dentroDe(barra));
        Pinturas deTarjeta(dentroDe(tarjeta));
        PinturasDelTipo<Plano> planos;
        PinturasDelTipo<GraficaDeRuido> graficas;
        Pinturas deCurva(dentroDe(sonando->curva()));
        Pinturas deMedidores([&](QWidget* w) { return w == sonando->entrada() || w == sonando->ruido(); });
        Tomador& tomador = m.tomador();
        // The sweep's first half, where each step of its progress adds a point to the curve.
        const double cola = turnos->pedidos.back().cola;
        const double mitad = 0.5 * turnos->segundos / (turnos->segundos + cola);
        const size_t puntos = m.curvaEnVivo().size();
        for (int tic = 1; tic <= 40; ++tic) {
            emit tomador.nivelCambio();
            emit tomador.picoCambio();
            if (tic % 2 == 0)
                turnos->avanzar(0.06 + tic / 40.0 * (mitad - 0.06));
            QTest::qWait(20);
        }
        QVERIFY(turnos->enMarcha);
        QVERIFY(m.curvaEnVivo().size() >= puntos + 10);
        QCOMPARE(vista->pantalla(), static_cast<QWidget*>(sonando));
        // The live curve keeps up, over the frame and axis texts it drew once.
        QVERIFY(deCurva.cuantas >= 5);
        QCOMPARE(sonando->curva()->fondosPintados(), fondos);
        // A level that shows no new figure repaints no meter, and nothing lays out their notes.
        QCOMPARE(deMedidores.cuantas, 0);
        QCOMPARE(sonando->entrada()->notasCompuestas() + sonando->ruido()->notasCompuestas(), notas);
        // Behind the take window nothing paints.
        QCOMPARE(deBarra.cuantas, 0);
        QCOMPARE(deTarjeta.cuantas, 0);
        QCOMPARE(planos.cuantas, 0);
        QCOMPARE(graficas.cuantas, 0);
        QCOMPARE(colocador->tarjeta(), tarjeta.data());
        QCOMPARE(sombra->dibujos(), dibujos);
        turnos->terminarCon(8);
    }

    // A take starts under the pointer: the take window comes in front, and Qt tells every
    // widget from the one under the pointer up to the study window that the pointer left.
    // The window's content behind (the plan, the status bar, the steps) does not repaint
    // for that; only what shows the pointer over it may.
    void elPunteroQueSaleNoRepintaElEstudio()
    {
        Muestras::Carpeta carpeta;
        Programa programa;
        EstudioFacade& m = programa.estudio;
        alFrenteConTurnos(programa, carpeta);
        m.ponerVista(Vista::medicion);
        m.ponerSeleccion(Seleccion::dePosicion(1));
        esperar(400);
        QWidget* estudio = programa.ventana();
        auto* colocador = estudio->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador && colocador->tarjeta());
        // The pointer over the card's middle, where its clickable parts are.
        QWidget* tarjeta = colocador->tarjeta();
        QWidget* boton = tarjeta->childAt(tarjeta->rect().center());
        QVERIFY(boton && boton->isVisible());
        std::vector<QWidget*> cadena;
        for (QWidget* w = boton; w; w = w->isWindow() ? nullptr : w->parentWidget())
            cadena.push_back(w);
        for (auto w = cadena.rbegin(); w != cadena.rend(); ++w) {
            const QPointF dentro = QRectF((*w)->rect()).center();
            QEnterEvent entrada(dentro, dentro, (*w)->mapToGlobal(dentro));
            QCoreApplication::sendEvent(*w, &entrada);
        }
        Quietud::esperarQuietud();

        PinturasDelTipo<Plano> planos;
        Pinturas deBarra(dentroDe(estudio->findChild<BarraDeEstado*>()));
        Pinturas dePasos(dentroDe(estudio->findChild<PasosDelProyecto*>()));
        for (QWidget* w : cadena) {
            QEvent salida(QEvent::Leave);
            QCoreApplication::sendEvent(w, &salida);
        }
        Quietud::esperarQuietud();
        QCOMPARE(planos.cuantas, 0);
        QCOMPARE(deBarra.cuantas, 0);
        QCOMPARE(dePasos.cuantas, 0);
    }

    // The microphone's meter ticks fifty times a second through a sweep. A tick whose level
    // lights other segments repaints the meter's bar, which paints its own surface, and its
    // read-out, and nothing else: nothing under them (the sweep's screen, the take window's
    // frame), nothing behind the take window (the plan, the noise chart), and the read-out's
    // repaint leaves the bar alone. No text of the sweep's screen is laid out again, not its
    // phase, progress or reminder, nor the meters' labels, read-outs and notes, which already
    // showed each level once.
    void unTicDelMedidorSoloMueveElMedidor_data()
    {
        QTest::addColumn<bool>("ruido");
        QTest::newRow("el plano detrás") << false;
        QTest::newRow("la gráfica del ruido detrás") << true;
    }
    void unTicDelMedidorSoloMueveElMedidor()
    {
        QFETCH(bool, ruido);
        Muestras::Carpeta carpeta;
        Programa programa;
        EstudioFacade& m = programa.estudio;
        TurnosDePrueba* turnos = alFrenteConTurnos(programa, carpeta);
        m.ponerVista(Vista::medicion);
        m.ponerMostrandoRuido(ruido);
        m.ponerSeleccion(Seleccion::dePosicion(1));
        esperar(400);
        Tomador& tomador = m.tomador();
        const auto nivelDelTic = [](int tic) { return -40 + 2.5 * (tic % 8); };
        tomador.simularLectura(nivelDelTic(0), -10);

        m.empezarToma(1);
        QVERIFY(turnos->enMarcha);
        turnos->avanzar(0.3);
        Quietud::esperarQuietud();
        auto* sonando = enLaToma<Sonando>(programa.ventanas);
        QVERIFY(sonando);
        QVERIFY(!sonando->entrada()->apagado());
        // Every level of the loop shown once, as a sweep's first seconds show them.
        for (int tic = 0; tic < 8; ++tic) {
            tomador.simularLectura(nivelDelTic(tic), -10);
            QTest::qWait(20);
        }
        Quietud::esperarQuietud();
        const int compuestos = TextosCompuestos::composicionesDentroDe(sonando);
        // The texts of the screen that are not the meters': none is drawn on a tick.
        const std::vector<const QWidget*> medidores{sonando->entrada(), sonando->ruido()};
        const int dibujados = TextosCompuestos::dibujadosDentroDe(sonando, medidores);
        const int notas = sonando->entrada()->notasCompuestas() + sonando->ruido()->notasCompuestas();

        QWidget* barra = sonando->entrada()->barra();
        Pinturas deBarra([&](QWidget* w) { return w == barra; });
        Pinturas delResto([&](QWidget* w) {
            return dentroDe(sonando)(w) && w != sonando->entrada() && w != barra;
        });
        Pinturas debajo([&](QWidget* w) { return w != sonando->entrada() && w->isAncestorOf(sonando->entrada()); });
        PinturasSobre lecturaSobreLaBarra(sonando->entrada(), barra->geometry());
        Pinturas detras([&](QWidget* w) { return w->window() != sonando->window(); });
        PinturasDelTipo<GraficaDeRuido> graficas;
        PinturasDelTipo<Plano> planos;
        for (int tic = 1; tic <= 40; ++tic) {
            tomador.simularLectura(nivelDelTic(tic), -10);
            QTest::qWait(20);
            QCOMPARE(TextosCompuestos::composicionesDentroDe(sonando), compuestos);
            QCOMPARE(TextosCompuestos::dibujadosDentroDe(sonando, medidores), dibujados);
        }
        QVERIFY(turnos->enMarcha);
        QCOMPARE(enLaToma<Sonando>(programa.ventanas), sonando);
        QVERIFY2(deBarra.cuantas >= 20, qPrintable(QString::number(deBarra.cuantas)));
        QCOMPARE(sonando->entrada()->notasCompuestas() + sonando->ruido()->notasCompuestas(), notas);
        QCOMPARE(delResto.cuantas, 0);
        QCOMPARE(debajo.cuantas, 0);
        QCOMPARE(lecturaSobreLaBarra.cuantas, 0);
        QCOMPARE(detras.cuantas, 0);
        QCOMPARE(graficas.cuantas, 0);
        QCOMPARE(planos.cuantas, 0);
        turnos->terminarCon(8);
    }

    // The background noise measured as "Empezar a medir" starts it, the study window in
    // front: its beat moves the progress five times a second and the live levels change.
    // The chart and the counts follow, and the live dot and the bars; the chart's header,
    // switch and legend, the steps, and the noise card's sections are neither rebuilt, nor
    // repainted, nor laid out again.
    void unLatidoDelRuidoSoloMueveLoQueAvanza()
    {
        Muestras::Carpeta carpeta;
        Programa programa;
        EstudioFacade& m = programa.estudio;
        EscuchaDePrueba* escucha = midiendoElRuido(programa, carpeta);
        const auto niveles = [](int paso) {
            std::vector<double> v;
            for (int b = 0; b < 8; ++b)
                v.push_back(40 - 3 * b + 6 * std::sin(0.9 * paso + b));
            return v;
        };
        QVERIFY(escucha->alTerminar);
        m.mostrarRuidoEnVivo(niveles(0));
        esperar(600);

        QWidget* estudio = programa.ventana();
        auto* lienzo = estudio->findChild<LienzoDeRuido*>();
        QVERIFY(lienzo && lienzo->isVisible());
        auto* cabecera = lienzo->findChild<CabeceraDeGrafica*>();
        auto* pasos = estudio->findChild<PasosDelProyecto*>();
        auto* tira = estudio->findChild<TiraDeBandas*>();
        auto* colocador = estudio->findChild<ColocadorDeTarjeta*>();
        QVERIFY(cabecera && pasos && pasos->isVisible() && tira && colocador && colocador->tarjeta());
        QPointer<CascaronDeTarjeta> tarjeta = colocador->tarjeta();
        QPointer<Nota> consejo = tarjeta->findChild<Nota*>(QStringLiteral("consejo"));
        QVERIFY(consejo && consejo->isVisible());
        const int rehechas = colocador->rehechas();
        const std::vector<std::function<bool(QWidget*)>> dentroDeLosQuietos{
            dentroDe(cabecera), dentroDe(lienzo->teclas()), dentroDe(lienzo->leyenda()), dentroDe(pasos),
            dentroDe(consejo->parentWidget())};
        const auto quietos = [&](QWidget* w) {
            return std::any_of(dentroDeLosQuietos.begin(), dentroDeLosQuietos.end(), [w](const auto& dentro) { return dentro(w); });
        };
        const int compuestos = TextosCompuestos::composicionesDentroDe(cabecera) + TextosCompuestos::composicionesDentroDe(pasos)
                               + TextosCompuestos::composicionesDentroDe(lienzo->leyenda());
        const QString estado = lienzo->estado();
        QPointer<Texto> cuenta;
        for (Texto* t : tarjeta->findChildren<Texto*>())
            if (t->text().endsWith(QLatin1String(" s")) && t->text().contains(QLatin1String(" de ")))
                cuenta = t;
        QVERIFY(cuenta);
        const QString contado = cuenta->text();

        Pinturas deLosQuietos(quietos);
        PinturasDelTipo<GraficaDeRuido> graficas;
        Pinturas delPunto([&](QWidget* w) { return w == tira->puntoEnVivo(); });
        Pinturas deLaTira([&](QWidget* w) { return w == tira; });
        for (int paso = 1; paso <= 12; ++paso) {
            m.mostrarRuidoEnVivo(niveles(paso));
            esperar(200);
        }
        QVERIFY(escucha->alTerminar);
        QVERIFY(m.pantallaDeToma() && m.pantallaDeToma()->caso == PantallaDeToma::Caso::ruido);
        // What moves does.
        QVERIFY2(graficas.cuantas >= 12, qPrintable(QString::number(graficas.cuantas)));
        QVERIFY(delPunto.cuantas >= 20);
        // The card is the same, and so are its count and its sections.
        QCOMPARE(colocador->tarjeta(), tarjeta.data());
        QVERIFY(cuenta && consejo);
        QVERIFY(lienzo->estado() != estado);
        QVERIFY(cuenta->text() != contado);
        // The rest holds still; the live dot's pulse repaints the dot, not the strip under it.
        QCOMPARE(deLosQuietos.cuantas, 0);
        QVERIFY2(deLaTira.cuantas < delPunto.cuantas / 2,
                 qPrintable(QString::number(deLaTira.cuantas) + QLatin1Char('/') + QString::number(delPunto.cuantas)));
        QCOMPARE(TextosCompuestos::composicionesDentroDe(cabecera) + TextosCompuestos::composicionesDentroDe(pasos)
                     + TextosCompuestos::composicionesDentroDe(lienzo->leyenda()),
                 compuestos);
        QCOMPARE(colocador->rehechas(), rehechas);
        escucha->cancelar();
        QVERIFY(!m.pantallaDeToma());
    }

    // A live level that moves in one band while the noise is measured repaints that band's
    // bar in the strip: its title, its rating and the other bars are not painted again.
    void unaBandaQueSeMueveRepintaSuBarra()
    {
        Muestras::Carpeta carpeta;
        Programa programa;
        EstudioFacade& m = programa.estudio;
        EscuchaDePrueba* escucha = midiendoElRuido(programa, carpeta);
        // Far under every reference curve: the rating holds as the lowest band moves.
        std::vector<double> niveles{30, 5, 5, 5, 5, 5, 5, 5};
        m.mostrarRuidoEnVivo(niveles);
        esperar(400);
        auto* tira = programa.ventana()->findChild<TiraDeBandas*>();
        QVERIFY(tira && tira->isVisible() && tira->escuchando());
        const QRect titulo(33, 0, 60, tira->height());

        RegionesPintadas pintadas(tira);
        for (int paso = 1; paso <= 6; ++paso) {
            niveles[0] = paso % 2 ? 40 : 30;
            m.mostrarRuidoEnVivo(niveles);
            esperar(150);
        }
        QVERIFY(escucha->alTerminar);
        QVERIFY(pintadas.regiones.size() >= 6);
        const auto soloUnaBarra = [](const QRegion& r) { return r.boundingRect().width() <= 20; };
        QVERIFY(std::count_if(pintadas.regiones.begin(), pintadas.regiones.end(), soloUnaBarra) >= 6);
        for (const QRegion& r : pintadas.regiones)
            QVERIFY2(!r.intersects(titulo), qPrintable(QStringLiteral("%1 %2 %3 × %4")
                                                          .arg(r.boundingRect().x())
                                                          .arg(r.boundingRect().y())
                                                          .arg(r.boundingRect().width())
                                                          .arg(r.boundingRect().height())));
        escucha->cancelar();
    }

    // The whole program at rest, as it starts (the tray looked for, the devices watched
    // with no sound server to reach, the scroll bars fitted), a sample open in the room
    // view with a card: nothing wakes it for ten seconds.
    // A window closed leaves no wait of its own in the event loop: a plan or a graph hidden
    // before it closed, waiting to let its pictures go, would wake the idle program later
    // for nothing, and so would one shown again since.
    void unaVentanaCerradaNoDejaEsperas()
    {
        // Qt keeps each pending QTimer::singleShot as a child of the event dispatcher.
        const auto esperando = [] {
            const QObjectList hijos = QAbstractEventDispatcher::instance()->children();
            return std::count_if(hijos.begin(), hijos.end(), [](const QObject* hijo) {
                return QLatin1String(hijo->metaObject()->className()) == QLatin1String("QSingleShotTimer");
            });
        };
        const int antes = esperando();
        {
            Muestras::Carpeta carpeta;
            Programa programa;
            EstudioFacade& m = programa.estudio;
            programa.abrir(Ejemplos::casaReforma(), carpeta);
            programa.alFrente();
            m.ponerVista(Vista::recinto);
            esperar(300);
            m.ponerVista(Vista::analisis);
            m.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::decaimiento);
            esperar(300);
            m.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::claridad);
            esperar(300);
            m.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::decaimiento);
            m.ponerVista(Vista::recinto);
            esperar(300);
            m.ponerVista(Vista::analisis);
            Quietud::esperarQuietud();
        }
        esperar(600);
        QCOMPARE(esperando(), antes);
    }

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

    // A take that starts turns the steps' buttons off. Turned off in the steps' own paint, a
    // button asked the study window behind the take window for a frame more, which painted
    // the steps under it again: the steps and their button paint once, and nothing is left
    // for a later frame.
    void elComienzoPintaLosPasosUnaVez()
    {
        Muestras::Carpeta carpeta;
        Programa programa;
        EstudioFacade& m = programa.estudio;
        const qint64 posicion = 1;
        TurnosDePrueba* turnos = enElCampo(programa, carpeta, posicion);
        auto* pasos = programa.ventana()->findChild<PasosDelProyecto*>();
        QVERIFY(pasos && pasos->isVisible());
        QPointer<QWidget> boton;
        for (QWidget* w : pasos->findChildren<QWidget*>(QStringLiteral("accion del paso")))
            if (w->isVisible())
                boton = w;
        QVERIFY(boton && boton->isEnabled());

        PinturasDelTipo<PasosDelProyecto> dePasos;
        Pinturas delBoton([&](QWidget* w) { return w == boton; });
        m.empezarToma(posicion);
        QVERIFY(turnos->enMarcha);
        Quietud::esperarQuietud();
        QVERIFY(boton && !boton->isEnabled());
        QCOMPARE(dePasos.cuantas, 1);
        QCOMPARE(delBoton.cuantas, 1);
        turnos->terminarCon(8);
    }

    // "Medir aquí" on the field screen: the sweep's screen comes in under a fading picture of
    // the field screen. The take window's frame paints nothing under its screens, nor the
    // take window more than its one-point border; the new screen paints once, as the fade's
    // first frame, and no frame of the fade paints it again.
    void elComienzoPintaLaPantallaNuevaUnaVez()
    {
        Muestras::Carpeta carpeta;
        Programa programa;
        EstudioFacade& m = programa.estudio;
        const qint64 posicion = 1;
        TurnosDePrueba* turnos = enElCampo(programa, carpeta, posicion);
        QWidget* toma = programa.ventanas.ventanaDeToma();
        QVERIFY(toma && toma->isVisible());
        auto* vista = toma->findChild<VentanaDeToma*>();
        QVERIFY(vista && vista->pantalla());
        const QSize antes = toma->size();

        Pinturas delMarco([&](QWidget* w) { return w == toma; });
        RegionesPintadas deLaVista(vista);
        PinturasDelTipo<Sonando> deLaNueva;
        int velos = 0;
        Pinturas delVelo([&](QWidget* w) {
            return w->parentWidget() == vista && w != vista->pantalla() && w->isVisible() && ++velos;
        });
        m.empezarToma(posicion);
        QVERIFY(turnos->enMarcha);
        auto* sonando = qobject_cast<Sonando*>(vista->pantalla());
        QVERIFY(sonando);
        QPointer<QWidget> velo;
        for (QWidget* w : vista->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != sonando && w->isVisible())
                velo = w;
        QVERIFY(velo);
        int alIrse = -1;
        connect(velo, &QObject::destroyed, this, [&] { alIrse = deLaNueva.cuantas; });
        QTRY_VERIFY_WITH_TIMEOUT(!velo, 3000);
        // The sweep's screen is the larger: the window grew, and painted anew whole.
        QVERIFY(toma->size() != antes);
        QVERIFY(velos >= 3);
        QCOMPARE(alIrse, 1);
        QCOMPARE(delMarco.cuantas, 0);
        const QRect dentro = vista->rect().adjusted(1, 1, -1, -1);
        for (const QRegion& r : deLaVista.regiones)
            QVERIFY2(!r.intersects(dentro), "the take window painted under its screen");
        turnos->terminarCon(8);
    }
};

QTEST_MAIN(PruebaReposoEnLaToma)
#include "tst_reposo_en_la_toma.moc"
