// A run in the program's own windows where a position's takes are all rejected: the take
// window lets the user repeat it or go on, the run moves through the other positions and
// comes back to the rejected one, and the status bar and the project tree count alike.
// The audio engine is scripted: the test decides what each turn yields.

#include "App/Ventanas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "Pantallas/Estudio/PasosDelProyecto.h"
#include "Pantallas/Paneles/PanelProyecto.h"
#include "Pantallas/Paneles/PilaDeAvisos.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "tests/EnLaToma.h"
#include "tests/Pulsar.h"
#include "tests/estudio/Entorno.h"
#include "tests/estudio/TomaDePrueba.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One loudspeaker, three plan positions and a background noise already measured.
Proyecto tresPosiciones()
{
    Proyecto p = Entorno::conUnaBocina(QStringLiteral("Rechazos"));
    for (qint64 n = 2; n <= 3; ++n) {
        Posicion otra = p.plan.posiciones.front();
        otra.numero = n;
        otra.x += double(n);
        p.plan.posiciones.push_back(otra);
    }
    p.plan.aceptado = true;
    RuidoDeFondo ruido;
    ruido.dB = std::vector<double>(8, 30);
    ruido.nc = 25;
    p.ruidos = {ruido};
    return p;
}

QString lectura(const EstudioFacade& e, const QString& rotulo)
{
    for (const auto& l : e.lecturas())
        if (l.rotulo == rotulo)
            return l.valor;
    return {};
}

} // namespace

class CorridaConRechazos : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // "Medir aquí" in the field screen of `n`, then each attempt of the turn ends with
    // `validas` valid bands.
    void medirEn(EstudioFacade& e, const Ventanas& v, TurnosDePrueba& turnos, qint64 n, int validas, int intentos)
    {
        auto* campo = enLaToma<ModoCampo>(v);
        QVERIFY(campo);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(n)));
        PULSAR(campo->medir());
        for (int i = 0; i < intentos; ++i) {
            QVERIFY(turnos.enMarcha);
            QCOMPARE(turnos.enMarcha->pedido.posicion, n);
            turnos.terminarCon(validas);
        }
        QVERIFY(!turnos.enMarcha);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(n)));
    }

    QString cuentaDelArbol(const Ventanas& v)
    {
        auto* panel = v.ventanaEstudio()->findChild<PanelProyecto*>();
        if (!panel)
            return QStringLiteral("(sin árbol)");
        for (const auto& grupo : panel->arbol())
            for (const auto& hoja : grupo.hojas)
                if (hoja.clave.startsWith(QStringLiteral("barrido:")))
                    return hoja.meta;
        return {};
    }

    // The finished position's notice in the study window: the only one of its kind (an
    // earlier position's gives way), clear of the steps list, and its "Repetir la N" and
    // the step's own button both within a person's reach, neither on the other.
    void avisoDeLaPosicion(const Ventanas& v, qint64 n)
    {
        QWidget* ventana = v.ventanaEstudio();
        auto* pila = ventana->findChild<PilaDeAvisos*>();
        QVERIFY(pila);
        const QString titulo = QStringLiteral("La posición %1 quedó").arg(n);
        const auto hay = [&] {
            const QList<TarjetaDeAviso*> tarjetas = pila->tarjetas();
            return std::any_of(tarjetas.begin(), tarjetas.end(), [&](const TarjetaDeAviso* t) { return t->aviso().titulo == titulo; });
        };
        QTRY_VERIFY(hay());
        const QList<TarjetaDeAviso*> tarjetas = pila->tarjetas();
        const auto deUnaPosicion = std::count_if(tarjetas.begin(), tarjetas.end(), [](const TarjetaDeAviso* t) {
            return t->aviso().titulo.startsWith(QStringLiteral("La posición "));
        });
        QCOMPARE(deUnaPosicion, 1);
        // The take window, still up with the finished position, leaves the notice in sight.
        const QWidget* toma = v.ventanaDeToma();
        QVERIFY(toma && toma->isVisible());
        const auto tarjeta = std::find_if(tarjetas.begin(), tarjetas.end(), [&](const TarjetaDeAviso* t) { return t->aviso().titulo == titulo; });
        const auto dondeEsta = [&] { return QRect((*tarjeta)->mapToGlobal(QPoint(0, 0)), (*tarjeta)->size()); };
        QTRY_VERIFY2(!dondeEsta().intersects(toma->frameGeometry()),
                     qPrintable(QStringLiteral("el aviso (%1, %2) queda bajo la ventana de la toma (%3, %4, %5 × %6)")
                                    .arg(dondeEsta().x()).arg(dondeEsta().y())
                                    .arg(toma->x()).arg(toma->y()).arg(toma->width()).arg(toma->height())));
        QVERIFY(dondeEsta().top() >= ventana->mapToGlobal(QPoint(0, 0)).y());
        auto* repetir = pila->findChild<Boton*>(QStringLiteral("repetir:") + QString::number(n));
        QVERIFY(repetir);
        QTRY_VERIFY2(Pulsar::porQueNo(repetir, Pulsar::centro(repetir)).isEmpty(),
                     qPrintable(Pulsar::porQueNo(repetir, Pulsar::centro(repetir))));

        PasosDelProyecto* pasos = nullptr;
        for (auto* x : ventana->findChildren<PasosDelProyecto*>())
            if (x->isVisible())
                pasos = x;
        QVERIFY2(pasos, "la lista de pasos no se ve");
        const QRect dePasos(pasos->mapTo(ventana, QPoint(0, 0)), pasos->size());
        const QRect dePila(pila->mapTo(ventana, QPoint(0, 0)), pila->size());
        QVERIFY2(!dePila.intersects(dePasos), qPrintable(QStringLiteral("avisos (%1, %2, %3 × %4) sobre los pasos (%5, %6, %7 × %8)")
                                                            .arg(dePila.x()).arg(dePila.y()).arg(dePila.width()).arg(dePila.height())
                                                            .arg(dePasos.x()).arg(dePasos.y()).arg(dePasos.width()).arg(dePasos.height())));
        int botones = 0;
        for (int i = 0; i < 20; ++i) {
            const QRectF zona = pasos->zona(PasosDelProyecto::accion(i));
            if (zona.isEmpty())
                continue;
            ++botones;
            const QPoint centro = zona.center().toPoint();
            QVERIFY2(Pulsar::porQueNo(pasos, centro).isEmpty(), qPrintable(Pulsar::porQueNo(pasos, centro)));
            const QRect suyo(repetir->mapTo(ventana, QPoint(0, 0)), repetir->size());
            QVERIFY(!suyo.intersects(zona.toRect().translated(pasos->mapTo(ventana, QPoint(0, 0)))));
        }
        QVERIFY2(botones > 0, "el paso no ofrece su botón");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::prepararEnVivo(carpeta);
        Ajustes& a = Ajustes::compartidos();
        QVERIFY(a.asignar(&Ajustes::Datos::mostrarLaGuia, false));
        QVERIFY(a.asignar(&Ajustes::Datos::repetirSola, qint64(2)));
    }

    void laCorridaSigueYVuelveALaRechazada()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        auto turnos = std::make_unique<TurnosDePrueba>();
        TurnosDePrueba& t = *turnos;
        e.ponerTurnos(std::move(turnos));
        v.abrirPaquetes({Entorno::paquete(carpeta, tresPosiciones(), QStringLiteral("Rechazos"))});
        QVERIFY(e.proyecto());
        e.ponerVista(Vista(Vista::medicion));
        e.medirEn(1);

        // Position 1: three attempts, none with a valid band.
        medirEn(e, v, t, 1, 0, 3);
        auto* hecha = enLaToma<TomaTerminada>(v);
        QVERIFY(hecha);
        QCOMPARE(hecha->repetir()->titulo(), QStringLiteral("Repetir la 1"));
        QCOMPARE(hecha->seguir()->titulo(), QStringLiteral("Guardar y seguir"));
        QCOMPARE(lectura(e, QStringLiteral("Tomas hechas")), QStringLiteral("0"));
        QCOMPARE(cuentaDelArbol(v), QStringLiteral("1 toma · 1 rechazada"));
        QCOMPARE(e.porMedir(), std::optional<qint64>(2));
        avisoDeLaPosicion(v, 1);

        // Repeating it is one click away, and still rejected it stays one take.
        PULSAR(hecha->repetir());
        QVERIFY(t.enMarcha);
        for (int k = 0; k < 3; ++k)
            t.terminarCon(0);
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        QCOMPARE(cuentaDelArbol(v), QStringLiteral("1 toma · 1 rechazada"));

        // Going on leads to position 2, not back to 1.
        hecha = enLaToma<TomaTerminada>(v);
        QVERIFY(hecha);
        PULSAR(hecha->seguir());
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(2)));

        medirEn(e, v, t, 2, 8, 1);
        avisoDeLaPosicion(v, 2);
        QCOMPARE(lectura(e, QStringLiteral("Tomas hechas")), QStringLiteral("1"));
        QCOMPARE(cuentaDelArbol(v), QStringLiteral("2 tomas · 1 rechazada"));
        PULSAR(enLaToma<TomaTerminada>(v)->seguir());
        medirEn(e, v, t, 3, 8, 1);

        // The others done, the rejected one comes round again.
        hecha = enLaToma<TomaTerminada>(v);
        QCOMPARE(hecha->seguir()->titulo(), QStringLiteral("Guardar y seguir"));
        PULSAR(hecha->seguir());
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        medirEn(e, v, t, 1, 8, 1);
        QCOMPARE(lectura(e, QStringLiteral("Tomas hechas")), QStringLiteral("3"));
        QCOMPARE(cuentaDelArbol(v), QStringLiteral("3 tomas"));
        QCOMPARE(e.siguientePosicion(), std::nullopt);

        // Nothing left: the default button closes the run.
        PULSAR(enLaToma<TomaTerminada>(v)->seguir());
        QVERIFY(e.proyecto()->barridos.back().cerrado);
    }

    // The only position left is the rejected one: going on measures it again.
    void soloQuedaLaRechazada()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        auto turnos = std::make_unique<TurnosDePrueba>();
        TurnosDePrueba& t = *turnos;
        e.ponerTurnos(std::move(turnos));
        Proyecto p = tresPosiciones();
        p.plan.posiciones.resize(1);
        v.abrirPaquetes({Entorno::paquete(carpeta, p, QStringLiteral("Una"))});
        e.ponerVista(Vista(Vista::medicion));
        e.medirEn(1);
        medirEn(e, v, t, 1, 0, 3);
        auto* hecha = enLaToma<TomaTerminada>(v);
        QVERIFY(hecha);
        QCOMPARE(hecha->seguir()->titulo(), QStringLiteral("Guardar y volver a medir"));
        PULSAR(hecha->seguir());
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
    }

    // A repeat of position 1 cut short by the audio device goes, through the checks, back
    // to position 1: the run does not skip ahead to the next position still to measure.
    void laRepeticionCortadaVuelveASuPosicion()
    {
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        auto turnos = std::make_unique<TurnosDePrueba>();
        TurnosDePrueba& t = *turnos;
        e.ponerTurnos(std::move(turnos));
        Proyecto p = tresPosiciones();
        // The noise was measured moments ago, so the checks lead straight to a position.
        p.ruidos.back().fecha = QDateTime::currentDateTimeUtc().addSecs(-60);
        v.abrirPaquetes({Entorno::paquete(carpeta, p, QStringLiteral("Cortada"))});
        e.ponerVista(Vista(Vista::medicion));
        e.medirEn(1);
        medirEn(e, v, t, 1, 8, 1);
        QCOMPARE(e.porMedir(), std::optional<qint64>(2));

        PULSAR(enLaToma<TomaTerminada>(v)->repetir());
        QVERIFY(t.enMarcha);
        QCOMPARE(t.enMarcha->pedido.posicion, qint64(1));
        t.avanzar(0.4);
        Medicion::ResultadoDeToma cortada;
        cortada.falla = Tomador::Falla::aparato(QStringLiteral("La interfaz dejó de mandar muestras."));
        t.terminar(std::move(cortada));
        auto* falla = enLaToma<FallaDeToma>(v);
        QVERIFY(falla);
        PULSAR(falla->revisar());
        auto* antes = enLaToma<AntesDeMedir>(v);
        QVERIFY(antes);
        QCOMPARE(e.posicionPedida(), std::optional<qint64>(1));
        // Without a sound server the checks find no microphone and hold the button back;
        // then the start action's own call goes on, as the button does with the noise current.
        if (antes->empezar()->isEnabled())
            PULSAR(antes->empezar());
        else
            e.seguirConLaToma();
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        // The repeat then runs at position 1 and the run goes on from there as before.
        medirEn(e, v, t, 1, 8, 1);
        PULSAR(enLaToma<TomaTerminada>(v)->seguir());
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(2)));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CorridaConRechazos prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_corrida_con_rechazos.moc"
