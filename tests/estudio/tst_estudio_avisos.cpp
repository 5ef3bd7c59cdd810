// The notice stack: replacement by title, at most three, going by themselves.

#include "Entorno.h"

#include "Dominio/Comun/Formato.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

// Each test builds its own EstudioFacade, so notices and timers do not carry over between them.
// The second argument of avisar decides whether a notice goes by itself (true) or stays until it
// is closed or pushed out (false).
class PruebaAvisos : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Everything but the title keeps its default, including the id, which some tests use to tell
    // apart two notices with the same title.
    static Aviso aviso(const QString& titulo)
    {
        Aviso a;
        a.titulo = titulo;
        return a;
    }

    // Keeps the order of the stack, oldest first, so comparing lists checks both the content and
    // the order.
    static QStringList titulos(const EstudioFacade& e)
    {
        QStringList lista;
        for (const Aviso& a : e.avisos())
            lista << a.titulo;
        return lista;
    }

private slots:
    void initTestCase()
    {
        // Without a valid folder no test may run: it serves the environment and also holds the
        // package that cerrarSinGuardarDesdeElAviso writes and deletes.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void quedanLosTresUltimos()
    {
        EstudioFacade e;
        for (const char* t : {"a", "b", "c", "d"})
            e.avisar(aviso(QString::fromLatin1(t)), false);
        // The fourth notice pushes out the oldest, a.
        QCOMPARE(titulos(e), (QStringList{"b", "c", "d"}));
    }

    void elMismoTituloReemplaza()
    {
        EstudioFacade e;
        for (const char* t : {"a", "b", "c", "b"})
            e.avisar(aviso(QString::fromLatin1(t)), false);
        // The old b is removed and the new one goes to the end, so the order is a, c, b and not a,
        // b, c. The stack never passes three, so a is not pushed out.
        QCOMPARE(titulos(e), (QStringList{"a", "c", "b"}));
    }

    void cerrarPorId()
    {
        EstudioFacade e;
        const Aviso a = aviso("a");
        e.avisar(a, false);
        e.avisar(aviso("b"), false);
        // The spy is created after the two posts, so it counts only what closing does. An unknown
        // id must not emit anything.
        QSignalSpy spy(&e, &EstudioFacade::avisosCambio);
        e.cerrarAviso(QUuid::createUuid());
        QCOMPARE(spy.count(), 0);
        e.cerrarAviso(a.id);
        QCOMPARE(titulos(e), (QStringList{"b"}));
    }

    // The first notice's timer must not take away the one that replaced it.
    void unReemplazoNoSeVaConElTemporizadorDelOtro()
    {
        EstudioFacade e;
        // The second value, 100 ms, is how long a notice that goes by itself stays. The first x is
        // replaced at about 50 ms, its timer would fire at 100 ms, and the check comes at about
        // 300 ms.
        e.ponerTiempos({std::chrono::milliseconds(800), std::chrono::milliseconds(100)});
        e.avisar(aviso("x"), true);
        QTest::qWait(50);
        const Aviso fijo = aviso("x");
        e.avisar(fijo, false);
        QTest::qWait(250);
        QCOMPARE(e.avisos().size(), size_t(1));
        // Both notices are titled x, so only the id shows that the one left is the replacement.
        QCOMPARE(e.avisos().front().id, fijo.id);

        // The counterpart: y does go by itself, which shows that the timers were running, and the
        // fixed x is still there afterwards.
        e.avisar(aviso("y"), true);
        QTRY_COMPARE(titulos(e), QStringList{"x"});
    }

    void accionesQueMuevenLaVentana()
    {
        EstudioFacade e;
        // The last string of the action is its id, and it is what accionDeAviso acts on; the label
        // is only shown.
        const Aviso a{QUuid::createUuid(), Aviso::Tono::cuidado, QStringLiteral("Subió"), {},
                      {{QStringLiteral("Ver la curva"), false, QStringLiteral("curva")}}};
        e.avisar(a, false);
        e.accionDeAviso(a, a.acciones.front());
        // Running an action also closes the notice it belongs to.
        QVERIFY(e.avisos().empty());
        QCOMPARE(Vista::Caso(e.vista()), Vista::medicion);
        QVERIFY(e.mostrandoRuido());

        // The notice is already closed and this action is not in its list, yet it is carried out:
        // the id alone decides.
        e.accionDeAviso(a, {QStringLiteral("Comparar"), true, QStringLiteral("comparar")});
        QCOMPARE(Vista::Caso(e.vista()), Vista::diseno);
        QVERIFY(e.pestanaDeDiseno() == EstudioFacade::PestanaDeDiseno::comparar);

        // An id without its number, or unknown, only closes the notice.
        e.avisar(a, false);
        // The first call closes the notice and the second finds it already gone. The design view
        // left by the step before must stay, as neither id leads anywhere.
        e.accionDeAviso(a, {QStringLiteral("Repetir"), true, QStringLiteral("repetir:")});
        e.accionDeAviso(a, {QStringLiteral("X"), true, QStringLiteral("::")});
        QVERIFY(e.avisos().empty());
        QCOMPARE(Vista::Caso(e.vista()), Vista::diseno);
    }

    // The take buttons: repeat, finish the run, retry after a failure.
    void accionesDeLaToma_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("midiendo");
        QTest::addColumn<bool>("falta");      // position 2 of the plan is still to measure
        QTest::addColumn<bool>("enFalla");    // the take screen shows a failure
        QTest::addColumn<QString>("aviso");   // the notice posted; empty: none
        QTest::addColumn<int>("cierres");     // runs closed
        QTest::addColumn<bool>("sinPantalla");
        QTest::newRow("repetir mientras mide") << "repetir:1" << true << true << false << "Hay una toma sonando" << 0 << false;
        // The part after the colon is not a number, so the button only closes its notice: no
        // message appears and the take screen stays.
        QTest::newRow("repetir con letras") << "repetir:uno" << false << true << false << "" << 0 << false;
        QTest::newRow("terminar con una posición sin medir") << "terminar" << false << true << false << "Falta la posición 2" << 0
                                                             << false;
        // Closing the run also clears the take screen. With a position still to measure, as in the
        // row above, neither happens.
        QTest::newRow("terminar todo medido") << "terminar" << false << false << false << "" << 1 << true;
        // Nothing is left to retry, but the failure screen is still cleared. The next row shows
        // that a screen which is not a failure is left alone.
        QTest::newRow("reintentar tras la falla") << "reintentar" << false << false << true << "Ya están todas las posiciones" << 0
                                                  << true;
        QTest::newRow("reintentar sin falla") << "reintentar" << false << false << false << "Ya están todas las posiciones" << 0
                                              << false;
    }

    void accionesDeLaToma()
    {
        QFETCH(QString, id);
        QFETCH(bool, midiendo);
        QFETCH(bool, falta);
        QFETCH(bool, enFalla);
        QFETCH(QString, aviso);
        QFETCH(int, cierres);
        QFETCH(bool, sinPantalla);
        Proyecto p = Entorno::proyecto(QStringLiteral("Toma"));
        Barrido b;
        for (int numero = 1; numero <= 2; ++numero) {
            Posicion pos;
            pos.numero = numero;
            p.plan.posiciones.push_back(pos);
            // Position 2 enters the plan before this test, so it is planned but has no takes.
            // Without falta there are 2 positions by 2 loudspeakers, 4 valid takes, and the run
            // counts as complete.
            if (numero == 2 && falta)
                continue;
            for (Bocina::Letra letra : {Bocina::Letra::a, Bocina::Letra::b}) {
                Toma t;
                t.posicion = numero;
                t.bocina = letra;
                t.valida = std::vector<bool>(8, true);
                b.tomas.push_back(t);
            }
        }
        p.barridos.push_back(b);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        if (midiendo)
            e.ponerMidiendoPro(EstudioFacade::MidiendoPro{QStringLiteral("Midiendo"), 0.5});
        // The screen is kept in a variable so that the rows which must not touch it can compare it
        // whole at the end.
        const PantallaDeToma pantalla = enFalla ? PantallaDeToma::falla(QStringLiteral("sin audio")) : PantallaDeToma::campo(1);
        e.ponerPantallaDeToma(pantalla);

        const Aviso boton{QUuid::createUuid(), Aviso::Tono::bien, QStringLiteral("Botón"), {}, {{QStringLiteral("B"), true, id}}};
        e.avisar(boton, false);
        e.accionDeAviso(boton, boton.acciones.front());

        // The list is compared whole, so this also proves that the notice with the pressed button
        // has gone.
        QCOMPARE(titulos(e), aviso.isEmpty() ? QStringList() : QStringList{aviso});
        QCOMPARE(e.proyecto()->barridos.back().cerrado ? 1 : 0, cierres);
        QCOMPARE(e.pantallaDeToma().has_value(), !sinPantalla);
        if (!sinPantalla)
            QVERIFY(e.pantallaDeToma() == std::optional(pantalla));
        // None of the rows may start a take, not even the two that retry.
        QVERIFY(!e.tomaEnCurso());
    }

    void cerrarSinGuardarDesdeElAviso()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Sin guardar"));
        const QString ruta = Entorno::paquete(carpeta, p, QStringLiteral("sin-guardar"));
        e.abrirArchivo(ruta);
        e.renombrar(p.id, QStringLiteral("Otro"));
        // The renaming leaves a change to save, and removing the package directory makes that save
        // fail. Closing the tab then has to keep the project open and post a notice.
        QVERIFY(QDir(ruta).removeRecursively());
        e.cerrarPestana(p.id);
        const auto aviso = std::find_if(e.avisos().begin(), e.avisos().end(),
                                        [](const Aviso& a) { return a.titulo.startsWith(QStringLiteral("No se cerró")); });
        QVERIFY(aviso != e.avisos().end());
        // Copied because the action closes the notice, which changes the list the iterator points
        // into.
        const Aviso copia = *aviso;
        // The last action closes the project without saving, which leaves nothing open.
        e.accionDeAviso(copia, copia.acciones.back());
        QVERIFY(e.abiertos().empty());
    }

    void posicionTerminada()
    {
        Proyecto p = Entorno::proyecto(QStringLiteral("Medida"));
        Posicion uno;
        uno.numero = 1;
        p.plan.posiciones.push_back(uno);
        Barrido b;
        Toma todas;
        todas.posicion = 1;
        todas.valida = std::vector<bool>(8, true);
        b.tomas.push_back(todas);
        Toma sinMotivo;
        sinMotivo.posicion = 2;
        // Indexes 1 and 5 are rejected. The bands run 63, 125, 250, 500, 1000, 2000, 4000, 8000
        // Hz, so these are 125 and 2000 Hz, and 6 remain valid.
        sinMotivo.valida = {true, false, true, true, true, false, true, true};
        // Eight empty reasons: this take rejects the same bands as the next one but does not say
        // why. The notice is still expected to give the reasons, which only the second take has.
        sinMotivo.motivo = std::vector<std::optional<QString>>(8);
        Toma conMotivo = sinMotivo;
        conMotivo.motivo[1] = QStringLiteral("el decaimiento no llega a −25 dB");
        conMotivo.motivo[5] = QStringLiteral("la recta no ajusta · r² 0.962");
        b.tomas.push_back(sinMotivo);
        b.tomas.push_back(conMotivo);
        p.barridos.push_back(b);
        EstudioFacade e;
        e.ponerTiempos({std::chrono::milliseconds(800), std::chrono::milliseconds(50)});
        e.abrir(p, std::nullopt);

        e.avisarPosicionTerminada(1);
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("La posición 1 quedó"));
        QCOMPARE(e.avisos().back().cuerpo, QStringLiteral("8 bandas válidas."));
        QVERIFY(e.avisos().back().tono == Aviso::Tono::bien);
        QCOMPARE(e.avisos().back().acciones.front().id, QStringLiteral("repetir:1"));

        e.avisarPosicionTerminada(2);
        const Aviso dos = e.avisos().back();
        QVERIFY(dos.tono == Aviso::Tono::cuidado);
        // Every rejected band is named with its reason, not only the lowest.
        QCOMPARE(dos.cuerpo, QStringLiteral("6 bandas válidas. **%1 se rechazó**: el decaimiento no llega a −25 dB. "
                                            "**%2 se rechazó**: la recta no ajusta · r² 0.962.")
                                 .arg(Formato::hz(125), Formato::hz(2000)));

        // Position 3 has no takes, so all eight bands count as rejected. They share one reason,
        // the general text used when none is recorded, and are listed together with the unit
        // written once per group.
        e.avisarPosicionTerminada(3);
        QCOMPARE(e.avisos().back().cuerpo, QStringLiteral("Ninguna banda válida. **63, 125, 250, 500 Hz, 1, 2, 4 y 8 kHz se "
                                                          "rechazaron**: no pasó la revisión."));
        // A finished position's notice takes the place of the one before: they never pile
        // up over the window while the run goes on. Other notices stay.
        QCOMPARE(e.avisos().size(), size_t(1));
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("La posición 3 quedó"));
        // The stack is now position 3 and then this notice. Finishing position 1 removes the one
        // for position 3 and adds its own at the end, so this one moves to the front.
        e.avisar({.tono = Aviso::Tono::cuidado, .titulo = QStringLiteral("Otro"), .cuerpo = {}, .acciones = {}}, false);
        e.avisarPosicionTerminada(1);
        QCOMPARE(e.avisos().size(), size_t(2));
        QCOMPARE(e.avisos().front().titulo, QStringLiteral("Otro"));
        // Only the position whose bands were all valid goes by itself.
        QTRY_COMPARE(e.avisos().size(), size_t(1));
        // Twice the 50 ms lifetime, enough for the remaining notice to go too if it had been given
        // a timer.
        QTest::qWait(100);
        QCOMPARE(e.avisos().size(), size_t(1));
    }

    void desconexion()
    {
        // Clears the stored input name, so the text has to fall back on the plain word for a
        // microphone. The settings are shared by the whole process, so a name left there would
        // change the result.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::entradaNombre, std::optional<QString>()));
        EstudioFacade e;
        e.avisarDesconexion();
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Se desconectó el micrófono"));
        QVERIFY(e.avisos().back().cuerpo.startsWith(QStringLiteral("El micrófono dejó de responder")));
        QVERIFY(e.avisos().back().cuerpo.endsWith(QStringLiteral("toma**.")));
        QCOMPARE(e.avisos().back().acciones.front().id, QStringLiteral("reintentar"));
    }

    void cadaErrorAvisaAunqueSeRepita()
    {
        EstudioFacade e;
        // The stack alone cannot show the second error, since a notice with the same title
        // replaces the first; the signal count can.
        QSignalSpy avisos(&e, &EstudioFacade::avisosCambio);
        e.ponerUltimoError(QStringLiteral("Falló"));
        e.ponerUltimoError(QStringLiteral("Falló"));
        QCOMPARE(avisos.count(), 2);
        QCOMPARE(e.avisos().size(), size_t(1));
        QVERIFY(e.avisos().front().tono == Aviso::Tono::mal);
        // Clearing the error is not an error: it must not post a notice, so the count stays at 2.
        e.ponerUltimoError(std::nullopt);
        QCOMPARE(avisos.count(), 2);
    }
};

// The core application created here provides the event dispatching that the notice timers and the
// waits depend on, without needing a display.
QTEST_GUILESS_MAIN(PruebaAvisos)
#include "tst_estudio_avisos.moc"
