// The consultant's road through the program's windows and the test sound server's dry
// studio, first half, clicking what a person sees. One sitting: a control room from its
// template in the start window, the studio's microphone and the test loudspeaker chosen
// in the settings, two loudspeakers drawn on the plan, the proposed positions accepted,
// the background noise. The next sitting opens the package again and takes every position
// through the take window until the run closes on the analysis, whose decay per band is
// the room's. The package it leaves is where tst_vivo_consultor_2_entrega goes on. Each
// sitting is a CTest entry of its own, so that each stays well under a minute on a busy
// machine.

#include "Interrumpida.h"
#include "MedirEnLaSala.h"
#include "RecorridoDelConsultor.h"
#include "Salas.h"

#include "Negocio/Ajustes/RutasDeAudio.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Estudio/CajaDeHerramientas.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Inicio/ModalPlantillas.h"
#include "Pantallas/Inicio/ModalProyectoNuevo.h"
#include "Pantallas/Inicio/ModalTrabajo.h"
#include "Pantallas/Inicio/VentanaInicio.h"
#include "Pantallas/Medicion/AntesDeMedir.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Plano/Plano.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "tests/PartesDelPrograma.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

#include <cstdlib>

using namespace RecorridoDelConsultor;

class VivoConsultorMide : public QObject {
    Q_OBJECT
    QElapsedTimer reloj;

    static QString descripcion(const EstadoDePosicion& estado)
    {
        QStringList partes;
        for (const auto& [letra, b] : estado.bocinas)
            partes << QStringLiteral("%1: %2 %3 %4")
                          .arg(int(letra))
                          .arg(b.caso == EstadoDePosicion::DeBocina::Caso::lista       ? QStringLiteral("lista")
                               : b.caso == EstadoDePosicion::DeBocina::Caso::conRechazo ? QStringLiteral("con rechazo")
                                                                                         : QStringLiteral("falta"))
                          .arg(b.banda)
                          .arg(b.motivo);
        return partes.join(QStringLiteral("; "));
    }

    // "Medir aquí" at position `n`: one turn per loudspeaker. A turn the shared machine
    // starved is measured again, and so is one heard across a restart of the room (the
    // room jumped, and the program rightly rejects what the jump spoiled).
    void medirAqui(EstudioFacade& e, const Ventanas& v, qint64 n)
    {
        int rechazadas = 0;
        for (int vez = 0; vez < 3; ++vez) {
            QTRY_VERIFY_WITH_TIMEOUT(enLaToma<ModoCampo>(v), 10000);
            QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(n)));
            const int reanudadas = Salas::reanudaciones(QLatin1String(Salas::estudio.nombre));
            PULSAR(enLaToma<ModoCampo>(v)->medir());
            QVERIFY(e.tomaEnCurso());
            QVERIFY(QTest::qWaitFor([&] { return !e.tomaEnCurso() && !e.tareaDeToma(); }, 40000));
            const bool salto = Salas::volvioAEmpezar(QLatin1String(Salas::estudio.nombre), reanudadas);
            const bool terminada = e.pantallaDeToma() == std::optional(PantallaDeToma::terminada(n));
            if (interrumpida(e))
                qWarning("La salida se interrumpió; se repite la posición");
            else if (salto && (!terminada || !e.estado(n).completa()))
                qWarning("La sala volvió a empezar durante la toma (%s); se repite la posición",
                         qPrintable(terminada ? descripcion(e.estado(n)) : e.pantallaDeToma()->texto));
            else if (terminada && !e.estado(n).completa() && ++rechazadas == 1)
                // A band the program rejected (a fit just under its limit on a loaded
                // machine): the take window asks for the position again, and a person
                // measures it again.
                qWarning("Una banda se rechazó (%s); se repite la posición", qPrintable(descripcion(e.estado(n))));
            else
                break;
            e.ponerPantallaDeToma(PantallaDeToma::campo(n));
        }
        asentar();
        QVERIFY2(e.pantallaDeToma() == std::optional(PantallaDeToma::terminada(n)),
                 qPrintable(e.pantallaDeToma() ? e.pantallaDeToma()->texto : QStringLiteral("sin pantalla")));
        QVERIFY(e.medida(n));
        QVERIFY2(e.estado(n).completa(), qPrintable(descripcion(e.estado(n))));
    }

    // The steps list's "Medir en la posición `n`", and what it leads to: the field at once
    // when the run has its checks and noise, else the checks, where "Empezar a medir"
    // measures the background noise when the run asks for it (then says so in `conRuido`)
    // and the plan goes on at the position.
    void alCampo(EstudioFacade& e, const Ventanas& v, QWidget* ventana, qint64 n, bool& conRuido)
    {
        conRuido = false;
        seguirElPaso(e, v, QStringLiteral("Medir en la posición %1").arg(n));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(enLaToma<AntesDeMedir>(v) || enLaToma<ModoCampo>(v));
        auto* antes = enLaToma<AntesDeMedir>(v);
        if (!antes)
            return;
        QVERIFY(antes->empezar()->isEnabled());
        const size_t ruidos = e.proyecto()->ruidos.size();
        PULSAR(antes->empezar());
        if (!e.mostrandoRuido())
            return;
        QVERIFY(QTest::qWaitFor([&] { return !e.midiendoAlgo() && e.proyecto()->ruidos.size() > ruidos; }, 20000));
        conRuido = true;
        asentar();
        ESPERAR_Y_PULSAR(boton(ventana, QStringLiteral("Seguir con el plan")));
    }

    // A device from one of the audio page's menus, as a person picks it.
    void elegir(const Ventanas& v, const QString& cual, const QString& dispositivo)
    {
        // The page rebuilds its menus when the devices change: the one on screen.
        Desplegable* menu = nullptr;
        for (auto* d : v.ventanaAjustes()->findChildren<Desplegable*>(cual))
            if (d->isVisible())
                menu = d;
        QVERIFY2(menu, qPrintable(cual));
        Pulsar::traerALaVista(menu);
        PULSAR(menu);
        QTRY_VERIFY(menu->menu() && menu->menu()->isVisible());
        QAction* opcion = nullptr;
        QStringList hay;
        for (QAction* a : menu->menu()->actions()) {
            hay << a->text();
            if (a->text() == dispositivo)
                opcion = a;
        }
        QVERIFY2(opcion, qPrintable(hay.join(QStringLiteral(" · "))));
        QTest::mouseClick(menu->menu(), Qt::LeftButton, {}, menu->menu()->actionGeometry(opcion).center());
        asentar();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        QVERIFY2(QFile::exists(Salas::archivo(Salas::estudio)),
                 "El servidor de sonido de prueba no tiene salas: arráncalo con scripts/sonido.sh");
        // The road starts from nothing only where the first sitting runs (named, or the
        // whole program); any other part goes on from the package and settings it left,
        // which the entries after it need too.
        const QStringList funciones = PartesDelPrograma::funciones(*this);
        bool nombrada = false, laPrimera = false;
        for (const QString& a : QCoreApplication::arguments()) {
            nombrada = nombrada || funciones.contains(a);
            laPrimera = laPrimera || a == QLatin1String("delProyectoNuevoAlRuidoDeFondo");
        }
        const bool deCero = laPrimera || !nombrada;
        if (deCero) {
            QDir(carpetaDeProyectos()).removeRecursively();
            QDir(carpetaDeAjustes()).removeRecursively();
        }
        QVERIFY(QDir().mkpath(carpetaDeProyectos()) && QDir().mkpath(carpetaDeAjustes()));
        preparar(carpetaDeAjustes(), deCero);
        // Short sweeps keep the road within a minute; the noise is the shortest allowed.
        Ajustes::compartidos().asignar(&Ajustes::Datos::duracionDelBarrido, 2.0);
        Ajustes::compartidos().asignar(&Ajustes::Datos::segundosDeRuido, 10.0);
    }

    void delProyectoNuevoAlRuidoDeFondo()
    {
        reloj.start();
        const Salas::Sala sala = Salas::estudio;
        const auto archivo = MedirEnLaSala::bandasDelArchivo(Salas::archivo(sala));
        QVERIFY(archivo);

        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        v.abrirInicio();
        asentar();
        auto* inicio = visible<VentanaInicio>(v.ventanaInicio());
        QVERIFY(inicio);

        // A control room from its template.
        PULSAR(boton(inicio, QStringLiteral("Proyecto nuevo")));
        auto* trabajo = qobject_cast<ModalTrabajo*>(inicio->dialogo());
        QVERIFY(trabajo);
        PULSAR(boton(trabajo, QStringLiteral("Sala de control")));
        QTest::keyClick(trabajo, Qt::Key_Return);
        auto* nuevo = qobject_cast<ModalProyectoNuevo*>(inicio->dialogo());
        QVERIFY(nuevo);
        QTest::keyClicks(nuevo->campoNombre()->edicion(), nombreDelProyecto);
        QTest::keyClick(nuevo->campoNombre()->edicion(), Qt::Key_Return);
        auto* plantillas = qobject_cast<ModalPlantillas*>(inicio->dialogo());
        QVERIFY(plantillas);
        QCOMPARE(i.plantilla().nombre, QStringLiteral("Sala de control"));
        PULSAR(boton(plantillas, QStringLiteral("Usar esta plantilla")));
        QTRY_VERIFY(e.proyecto() && v.ventanaEstudio() && v.ventanaEstudio()->isVisible());
        QCOMPARE(e.proyecto()->nombre, nombreDelProyecto);
        QVERIFY(e.proyecto()->recinto().bocinas.empty());
        marca(reloj, QStringLiteral("proyecto nuevo de la plantilla «Sala de control»"));

        // The studio's microphone and the test loudspeaker, in the settings.
        v.abrirAjustes(QStringLiteral("audio"));
        asentar();
        QVERIFY(v.ventanaAjustes() && v.ventanaAjustes()->isVisible());
        elegir(v, QStringLiteral("entrada"), QStringLiteral("Sala_seca"));
        if (QTest::currentTestFailed())
            return;
        elegir(v, QStringLiteral("salida"), QStringLiteral("Salida_de_prueba"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Ajustes::compartidos().d().entradaNombre, std::optional<QString>(QStringLiteral("Sala_seca")));
        QCOMPARE(e.tomador().entradaID(), Salas::entrada(sala));
        v.ventanaAjustes()->close();
        asentar();
        marca(reloj, QStringLiteral("micrófono «Sala_seca» y salida «Salida_de_prueba» en los ajustes"));

        // Two loudspeakers drawn on the plan, most of a metre from the front wall.
        auto* ventana = v.ventanaEstudio()->findChild<VentanaEstudio*>();
        QVERIFY(ventana);
        irAlPaso(e, v, QStringLiteral("Recinto"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(Vista::Caso(e.vista()), Vista::recinto);
        CajaDeHerramientas* caja = ventana->caja();
        QVERIFY(caja && caja->isVisible());
        PULSAR_EN(caja, caja->boton(Herramienta::bocina).center().toPoint());
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::bocina);
        Plano* plano = visible<Plano>(ventana);
        QVERIFY(plano);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9;
        for (const Punto& q : e.proyecto()->recinto().vertices) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
        }
        for (double f : {0.3, 0.7}) {
            PULSAR_EN(plano, plano->transformacion().enPantalla(Punto{x0 + f * (x1 - x0), y0 + 0.8}).toPoint());
            asentar();
        }
        QCOMPARE(e.proyecto()->recinto().bocinas.size(), size_t(2));
        PULSAR_EN(caja, caja->boton(Herramienta::elegir).center().toPoint());
        marca(reloj, QStringLiteral("dos bocinas en el plano"));

        // The plan: the program proposes the positions, the user accepts them.
        seguirElPaso(e, v, QStringLiteral("Planear la medición"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(!e.proyecto()->plan.posiciones.empty());
        const qint64 posiciones = qint64(e.proyecto()->plan.posiciones.size());
        seguirElPaso(e, v, QStringLiteral("Usar estas y medir"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(e.proyecto()->plan.aceptado);
        marca(reloj, QStringLiteral("plan de %1 posiciones aceptado").arg(posiciones));

        // Measuring from the steps list: the checks, the background noise, the field.
        bool conRuido = false;
        alCampo(e, v, ventana, 1, conRuido);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(conRuido);
        QTRY_VERIFY(enLaToma<ModoCampo>(v));
        marca(reloj, QStringLiteral("ruido de fondo NC-%1").arg(e.proyecto()->ruidos.back().nc));

        // The sitting ends with the noise on disk.
        QTRY_VERIFY_WITH_TIMEOUT(!e.guardadoPendiente() && e.activo() && !e.activo()->sucio, 10000);
        QCOMPARE(e.activo()->archivo, std::optional<QString>(paquete()));
    }

    void deLaPrimeraPosicionAlAnalisis()
    {
        reloj.start();
        const Salas::Sala sala = Salas::estudio;
        const auto archivo = MedirEnLaSala::bandasDelArchivo(Salas::archivo(sala));
        QVERIFY(archivo);
        QVERIFY2(QFile::exists(paquete()), "Sin el proyecto de la primera sesión: corre antes delProyectoNuevoAlRuidoDeFondo");

        // The package opened again, with the settings the first sitting chose.
        EstudioFacade e;
        InicioFacade i;
        Ventanas v(e, i);
        // As every start does, the take gets the devices the settings name.
        ponerRutasDeAudio(e.tomador(), Ajustes::compartidos().d());
        v.abrirPaquetes({paquete()});
        asentar();
        QVERIFY(e.proyecto() && v.ventanaEstudio() && v.ventanaEstudio()->isVisible());
        QCOMPARE(e.proyecto()->nombre, nombreDelProyecto);
        QCOMPARE(e.tomador().entradaID(), Salas::entrada(sala));
        QVERIFY(!e.proyecto()->ruidos.empty());
        auto* ventana = v.ventanaEstudio()->findChild<VentanaEstudio*>();
        QVERIFY(ventana);
        const qint64 posiciones = qint64(e.proyecto()->plan.posiciones.size());
        marca(reloj, QStringLiteral("proyecto abierto otra vez"));

        // The steps list goes on at the first position; the checks come first, with the
        // noise again if the run asks for it.
        bool conRuido = false;
        alCampo(e, v, ventana, 1, conRuido);
        if (QTest::currentTestFailed())
            return;
        if (conRuido)
            marca(reloj, QStringLiteral("ruido de fondo otra vez, NC-%1").arg(e.proyecto()->ruidos.back().nc));

        // A take at every position, going on with the take window's default button; after
        // the last one the same button closes the run.
        for (qint64 n = 1; n <= posiciones; ++n) {
            medirAqui(e, v, n);
            if (QTest::currentTestFailed())
                return;
            marca(reloj, QStringLiteral("posición %1 medida").arg(n));
            auto* hecha = enLaToma<TomaTerminada>(v);
            QVERIFY(hecha);
            if (n == posiciones) {
                QCOMPARE(e.siguientePosicion(), std::nullopt);
                QCOMPARE(hecha->seguir()->titulo(), QStringLiteral("Guardar y seguir"));
            }
            PULSAR(hecha->seguir());
            asentar();
        }
        QTRY_VERIFY(!e.proyecto()->barridos.empty() && e.proyecto()->barridos.back().cerrado);

        // The analysis: per band the mean over the positions, which is the room's own.
        QTRY_COMPARE(Vista::Caso(e.vista()), Vista::analisis);
        const auto medido = e.medido();
        QVERIFY(medido);
        QCOMPARE(medido->tomasValidas, 2 * posiciones);
        std::vector<bool> validas(8);
        for (std::size_t k = 0; k < 8; ++k)
            validas[k] = medido->t20[k].has_value();
        const auto filas = MedirEnLaSala::comparar(medido->t20, {}, validas, *archivo, sala);
        MedirEnLaSala::imprimir(QStringLiteral("Sala estudio, análisis del recorrido (media de T20 de %1 tomas)")
                                    .arg(medido->tomasValidas),
                                filas);
        const QString juicio = MedirEnLaSala::juzgar(filas, sala.validas, MedirEnLaSala::Cifras::t20);
        QVERIFY2(juicio.isEmpty(), qPrintable(juicio));
        marca(reloj, QStringLiteral("análisis"));

        // Saved for the second half of the road.
        QTRY_VERIFY_WITH_TIMEOUT(!e.guardadoPendiente() && e.activo() && !e.activo()->sucio, 10000);
        QCOMPARE(e.activo()->archivo, std::optional<QString>(paquete()));
    }

    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this, QUILVANO_PARTES_O_NADA); }
};

// The windows are painted, so this program needs a GUI application; like the other live
// tests it leaves without static destructors (see tests/SalidaDeVivo.h).
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    VivoConsultorMide prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    const int resultado = QTest::qExec(&prueba, argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}
#include "tst_vivo_consultor_1_mide.moc"
