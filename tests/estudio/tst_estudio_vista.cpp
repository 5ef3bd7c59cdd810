// Change notification, the view and its follow-ups, Esc, zoom and the canvas content.

#include "Entorno.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"

#include <QSignalSpy>
#include <QTest>

using Sel = EstudioFacade::Seleccion;

// Tests for how the facade reacts to being told something, above all the difference between a
// change and a repeated assignment. A QSignalSpy is set up after the preparation, so it counts
// only what the tested call emits. The tests use separate facades but share the settings of the
// process, so a value assigned in one test is still there for those that run later.
class PruebaVista : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        // Prepares the environment before the first facade is created.
        Entorno::preparar(carpeta);
    }

    void laMismaVistaNoAvisaPeroSigueSuCurso()
    {
        EstudioFacade e;
        e.ponerHerramienta(Herramienta::muro);
        e.ponerSeleccion(Sel::deVertice(2));
        QSignalSpy vista(&e, &EstudioFacade::vistaCambio);
        // A new facade is already in the room view, so this assigns the value it has: no signal,
        // and both the selection and the tool survive.
        e.ponerVista(Vista::recinto);
        QCOMPARE(vista.count(), 0);
        QCOMPARE(e.seleccion(), Sel::deVertice(2));
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::muro);

        e.ponerVista(Vista::analisis);
        QCOMPARE(vista.count(), 1);
        // A real change of view does clear the selection.
        QCOMPARE(e.seleccion(), Sel{});
    }

    // Assigning the current view again changes nothing, the microphone included: a
    // microphone closed meanwhile stays closed, and no failure is reported.
    void laMismaVistaNoVuelveAPedirElMicrofono()
    {
        EstudioFacade e;
        e.ponerVista(Vista::medicion);
        // Entering the measurement view asks for the microphone, and the answer comes later
        // through the event loop. Either outcome will do, so the test also runs on a machine
        // without a microphone.
        QVERIFY(QTest::qWaitFor([&] { return e.falloDelMicrofono() || e.tomador().escuchando(); }, 10000));
        // If it did open, it is closed by hand to create the case under test: the measurement view
        // with the microphone off.
        if (e.tomador().escuchando()) {
            e.tomador().apagar();
            QVERIFY(!e.tomador().escuchando());
        }
        // Wipes the failure left by the first attempt, so that one found at the end could only
        // come from the second assignment.
        e.ponerFalloDelMicrofono(std::nullopt);
        QSignalSpy vista(&e, &EstudioFacade::vistaCambio);
        // Connected after the first request has been answered and the microphone closed, so it
        // hears only what the repeated assignment causes.
        QSignalSpy escucha(&e.tomador(), &Tomador::escuchandoCambio);
        e.ponerVista(Vista::medicion);
        // Opening would answer within this wait, with the microphone or with its failure.
        QTest::qWait(1000);
        QCOMPARE(vista.count(), 0);
        QCOMPARE(escucha.count(), 0);
        QVERIFY(!e.tomador().escuchando());
        QVERIFY(!e.falloDelMicrofono());
    }

    // A view change lets the microphone go only when it leaves the measurement view; a
    // microphone opened elsewhere (the settings window's meter, a take) stays open.
    void soloSalirDeMedicionSueltaElMicrofono_data()
    {
        // Views travel as int because Qt Test columns need types known to the meta-type system;
        // the test turns them back into Vista::Caso.
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hacia");
        QTest::addColumn<bool>("sigueAbierto");
        QTest::newRow("medición → análisis") << int(Vista::medicion) << int(Vista::analisis) << false;
        QTest::newRow("medición → recinto") << int(Vista::medicion) << int(Vista::recinto) << false;
        QTest::newRow("recinto → análisis") << int(Vista::recinto) << int(Vista::analisis) << true;
        QTest::newRow("análisis → diseño") << int(Vista::analisis) << int(Vista::diseno) << true;
        QTest::newRow("análisis otra vez") << int(Vista::analisis) << int(Vista::analisis) << true;
        // Staying in the measurement view is not leaving it, so the microphone remains open.
        QTest::newRow("medición otra vez") << int(Vista::medicion) << int(Vista::medicion) << true;
    }
    void soloSalirDeMedicionSueltaElMicrofono()
    {
        QFETCH(int, desde);
        QFETCH(int, hacia);
        QFETCH(bool, sigueAbierto);
        EstudioFacade e;
        e.ponerVista(Vista::Caso(desde));
        // The outer optional says whether the answer has arrived and the inner one carries the
        // failure, if there was one. An answer holding an empty optional therefore means that the
        // microphone opened.
        std::optional<std::optional<Tomador::Falla>> abierto;
        // Opens the microphone directly, whatever the starting view, as a part of the program
        // outside the measurement view would do.
        e.tomador().encender([&](std::optional<Tomador::Falla> falla) { abierto = falla; });
        QVERIFY(QTest::qWaitFor([&] { return abierto.has_value(); }, 10000));
        // Without a microphone there is nothing to keep or release, so the row is skipped and not
        // counted as a failure.
        if (*abierto)
            QSKIP("Sin micrófono que abrir (PULSE_SERVER)");
        QVERIFY(e.tomador().escuchando());
        e.ponerVista(Vista::Caso(hacia));
        // Releasing closes the engine at once; opening it again is never asked for here.
        QCOMPARE(e.tomador().escuchando(), sigueAbierto);
    }

    // Every assignment of the selection runs its follow-up, even an equal one.
    void laMismaSeleccionReabreLaTarjeta()
    {
        EstudioFacade e;
        e.ponerSeleccion(Sel::deCara(QStringLiteral("norte")));
        // Closes the card of the face that is selected, then marks something as just dropped: the
        // two states the repeated selection has to reset.
        e.ponerTarjetaCerrada(Tarjeta::Tipo{Tarjeta::Tipo::Caso::cara, {}, QStringLiteral("norte")});
        e.ponerJustoSolto(true);
        QSignalSpy seleccion(&e, &EstudioFacade::seleccionCambio);
        e.ponerSeleccion(Sel::deCara(QStringLiteral("norte")));
        // Selecting the same face again sends no signal, yet the card opens again and the drop
        // mark goes.
        QCOMPARE(seleccion.count(), 0);
        QVERIFY(!e.tarjetaCerrada());
        QVERIFY(!e.justoSolto());

        e.ponerTarjetaCerrada(Tarjeta::Tipo{Tarjeta::Tipo::Caso::diseno});
        // An empty selection has no card to reopen, so the one closed before stays closed.
        e.ponerSeleccion(Sel{});
        QVERIFY(e.tarjetaCerrada().has_value());
    }

    void otroPuntoDeCotaEsOtraSeleccion()
    {
        EstudioFacade e;
        const QUuid cota = QUuid::createUuid();
        e.ponerSeleccion(Sel::dePuntoDeCota(cota, 0));
        QSignalSpy seleccion(&e, &EstudioFacade::seleccionCambio);
        // Same dimension, other end: the point index takes part in the comparison, so this is a
        // change and is signalled. Assigning it once more is not.
        e.ponerSeleccion(Sel::dePuntoDeCota(cota, 1));
        QCOMPARE(seleccion.count(), 1);
        e.ponerSeleccion(Sel::dePuntoDeCota(cota, 1));
        QCOMPARE(seleccion.count(), 1);
    }

    void valoresIniciales()
    {
        // Pins the values a facade has before any project is opened.
        EstudioFacade e;
        QCOMPARE(e.aberturaNueva().alto, 1.5);
        QCOMPARE(e.aberturaNueva().material, QStringLiteral("vidrio"));
        QVERIFY(e.aberturaNueva().cara.isEmpty());
        QCOMPARE(e.bandaEnAnalisis(), std::optional<int>(4));
        QCOMPARE(e.materialDeMuro(), QStringLiteral("tablaroca-13"));
        QCOMPARE(e.materialDePieza(), QStringLiteral("panel-100"));
        QCOMPARE(e.cajasAbiertas(), std::set<QString>{QStringLiteral("capas")});
        QCOMPARE(e.capasBloqueadas(), std::set<EstudioFacade::Capa>{EstudioFacade::Capa::rejilla});
        // Compared with a default-built value through QVERIFY, which needs only the equality
        // operator.
        QVERIFY(e.bocinaEnAnalisis() == EstudioFacade::CualBocina{});
        QCOMPARE(e.camaraDePieza(), 50);

        QSignalSpy dibujo(&e, &EstudioFacade::opcionesDeDibujoCambio);
        // The snap to the grid starts switched on, so assigning true changes nothing, and neither
        // does giving back the same new opening. Only switching it off signals.
        e.ponerImanARejilla(true);
        e.ponerAberturaNueva(e.aberturaNueva());
        QCOMPARE(dibujo.count(), 0);
        e.ponerImanARejilla(false);
        QCOMPARE(dibujo.count(), 1);
    }

    void midiendoProAvisaSiempre()
    {
        EstudioFacade e;
        QSignalSpy spy(&e, &EstudioFacade::midiendoProCambio);
        e.ponerMidiendoPro(EstudioFacade::MidiendoPro{QStringLiteral("Emisión"), 0.5});
        // The same stage and progress again, and still a second signal: this property does not
        // compare with its earlier value, unlike most tested here.
        e.ponerMidiendoPro(EstudioFacade::MidiendoPro{QStringLiteral("Emisión"), 0.5});
        QCOMPARE(spy.count(), 2);
    }

    void abiertosIgualesNoAvisanPeroEscribirElActivoSi()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Igual"));
        e.abrir(p, std::nullopt);
        QSignalSpy abiertos(&e, &EstudioFacade::abiertosCambio);
        // The list as a whole is compared, so handing back an equal one is silent.
        e.ponerAbiertos(e.abiertos());
        QCOMPARE(abiertos.count(), 0);
        // Writing the active tab signals even when its content is the same.
        e.ponerActivo(*e.activo());
        QCOMPARE(abiertos.count(), 1);
        // A tab that is not open changes nothing.
        e.ponerActivo(EstudioFacade::Abierto{Entorno::proyecto(QStringLiteral("Ajeno"))});
        // The foreign tab was neither added nor announced: ponerActivo only replaces a tab that is
        // already open, found by its project.
        QCOMPARE(abiertos.count(), 1);
        QCOMPARE(e.abiertos().size(), size_t(1));
    }

    void elMismoActivoNoTocaNada()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Uno"));
        e.abrir(p, std::nullopt);
        e.ponerSeleccion(Sel::dePosicion(3));
        // A notice that offers a retry is the kind that a change of project removes, so its
        // survival shows that no such change took place.
        e.avisar(Aviso{QUuid::createUuid(), Aviso::Tono::mal, QStringLiteral("Micrófono"), {}, {{QStringLiteral("Reintentar"), true, QStringLiteral("reintentar")}}}, false);
        QSignalSpy activo(&e, &EstudioFacade::activoIDCambio);
        // Naming the project that is already active must not run the clean-up that belongs to a
        // switch: selection and notices stay.
        e.ponerActivoID(p.id);
        QCOMPARE(activo.count(), 0);
        QCOMPARE(e.seleccion(), Sel::dePosicion(3));
        QCOMPARE(e.avisos().size(), size_t(1));
    }

    void cambiarDeProyectoQuitaLosReintentosYLaSeleccion()
    {
        EstudioFacade e;
        const Proyecto a = Entorno::proyecto(QStringLiteral("A"));
        const Proyecto b = Entorno::proyecto(QStringLiteral("B"), Trabajo::prediccion);
        e.abrir(a, std::nullopt);
        e.abrir(b, std::nullopt);
        // Opening b made it the active project, so the test goes back to a and builds up there the
        // state that should not follow to b.
        e.ponerActivoID(a.id);
        e.elegirPestana(Panel::capas);
        e.ponerSeleccion(Sel::dePosicion(3));
        e.ponerTrazo(std::vector<Punto>{{0, 0}});
        e.ponerMostrandoRuido(true);
        // Two notices that differ in their actions: this one offers a retry, which makes sense
        // only in the project where it arose, and the next one offers nothing.
        e.avisar(Aviso{QUuid::createUuid(), Aviso::Tono::mal, QStringLiteral("Se desconectó el micrófono"), {}, {{QStringLiteral("Reintentar"), true, QStringLiteral("reintentar")}}}, false);
        e.avisar(Aviso{QUuid::createUuid(), Aviso::Tono::bien, QStringLiteral("Guardado"), {}, {}}, false);

        // The switch drops the selection, the stroke being drawn, the noise panel and the notice
        // with the retry. The plain one stays.
        e.ponerActivoID(b.id);
        QCOMPARE(e.avisos().size(), size_t(1));
        QCOMPARE(e.avisos().front().titulo, QStringLiteral("Guardado"));
        QCOMPARE(e.seleccion(), Sel{});
        QVERIFY(!e.trazo());
        QVERIFY(!e.mostrandoRuido());
        // A prediction job has no layers tab: the column falls back to the project panel.
        QCOMPARE(e.panelesDerechos(), std::vector<Panel>{Panel::proyecto});
    }

    void unTrabajoSinLaVistaVaAsuPrimerPasoPendiente()
    {
        EstudioFacade e;
        const Proyecto a = Entorno::proyecto(QStringLiteral("Sala"));
        const Proyecto b = Entorno::proyecto(QStringLiteral("Aéreo"), Trabajo::aislamientoAereo);
        e.abrir(a, std::nullopt);
        e.abrir(b, std::nullopt);
        e.ponerActivoID(a.id);
        // Puts the first job in the design view, where the airborne job has no step.
        e.ponerVista(Vista::diseno);
        e.ponerActivoID(b.id);
        const auto pasos = e.pasos();
        QVERIFY(!pasos.empty());
        // Works out the expected step from the facade's own list: the first one under way or still
        // missing.
        const auto pendiente = std::find_if(pasos.begin(), pasos.end(), [](const auto& x) {
            return x.estado.caso == EstadoDePaso::Caso::curso || x.estado.caso == EstadoDePaso::Caso::falta;
        });
        // If every step were done, the first of the list would be the one to go to.
        const Paso esperado = pendiente != pasos.end() ? pendiente->paso : pasos.front().paso;
        QVERIFY(Vista::Caso(e.vista()) != Vista::diseno);
        QCOMPARE(Vista::Caso(e.vista()), Vista::Caso(esperado.vista));
        // The current step moves along with the view, so the two never name different places after
        // the switch.
        QCOMPARE(e.pasoActual(), std::optional(esperado.clave));

        // A job that has a step in the current view keeps the view.
        e.ponerVista(Vista::analisis);
        // The analysis view has a step in both jobs, so going back to the other project leaves it
        // in place.
        e.ponerActivoID(a.id);
        QCOMPARE(Vista::Caso(e.vista()), Vista::analisis);
    }

    void irAUnaVistaVaASuPrimerPaso_data()
    {
        QTest::addColumn<int>("trabajo");
        QTest::addColumn<int>("vista");
        QTest::addColumn<int>("queda");
        QTest::addColumn<int>("paso");
        // Each row gives the job, the view asked for, the view it ends in and the step that
        // becomes current. The same view belongs to different steps depending on the job.
        QTest::newRow("aéreo: recinto es Recintos")
            << int(Trabajo::aislamientoAereo) << int(Vista::recinto) << int(Vista::recinto) << int(Paso::Clave::recintos);
        QTest::newRow("oficina: medición es Recorrido")
            << int(Trabajo::oficinaAbierta) << int(Vista::medicion) << int(Vista::medicion) << int(Paso::Clave::recorrido);
        QTest::newRow("predicción: diseño es Elemento")
            << int(Trabajo::prediccion) << int(Vista::diseno) << int(Vista::diseno) << int(Paso::Clave::elemento);
        // No step of a prediction is in the room view: nothing changes.
        QTest::newRow("predicción: sin recinto")
            << int(Trabajo::prediccion) << int(Vista::recinto) << int(Vista::analisis) << int(Paso::Clave::prediccion);
        QTest::newRow("predicción: sin medición")
            << int(Trabajo::prediccion) << int(Vista::medicion) << int(Vista::analisis) << int(Paso::Clave::prediccion);
    }
    void irAUnaVistaVaASuPrimerPaso()
    {
        QFETCH(int, trabajo);
        QFETCH(int, vista);
        QFETCH(int, queda);
        QFETCH(int, paso);
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Pasos"), Trabajo(trabajo)), std::nullopt);
        const auto lista = pasos(Trabajo(trabajo));
        const auto prediccion = std::find_if(lista.begin(), lista.end(),
                                             [](const Paso& x) { return x.clave == Paso::Clave::prediccion; });
        // Jobs that have a prediction step start from it. The two rows where nothing should change
        // then have a known place to remain: the analysis view with the prediction step.
        if (prediccion != lista.end())
            e.irAlPaso(*prediccion);
        // Passes a view and not a step: the facade looks up the first step of the job in that view
        // and goes to it.
        e.irAlPaso(Vista(Vista::Caso(vista)));
        QCOMPARE(int(Vista::Caso(e.vista())), queda);
        QCOMPARE(e.pasoActual(), std::optional(Paso::Clave(paso)));
    }

    void sinProyectoIrAUnaVistaLaPone()
    {
        EstudioFacade e;
        // Without a project there are no steps to look up, so the view is simply set.
        e.irAlPaso(Vista(Vista::diseno));
        QCOMPARE(Vista::Caso(e.vista()), Vista::diseno);
    }

    void escCierraEnOrden()
    {
        EstudioFacade e;
        e.ponerMostrandoExportar(true);
        e.ponerPidiendoBorrarVersion(QUuid::createUuid());
        // Each call closes one thing and returns true; the question about deleting a version goes
        // before the export window.
        QVERIFY(e.cerrarModalAbierto());
        QVERIFY(!e.pidiendoBorrarVersion());
        QVERIFY(e.mostrandoExportar());
        QVERIFY(e.cerrarModalAbierto());
        QVERIFY(!e.mostrandoExportar());
        // Returns false once nothing is left to close, which tells the caller that the key was not
        // used.
        QVERIFY(!e.cerrarModalAbierto());

        e.ponerMostrandoGuia(true);
        e.ponerMostrandoDatos(true);
        e.ponerMostrandoRuido(true);
        // The guide goes first and the data window second, so two calls are needed.
        QVERIFY(e.cerrarModalAbierto());
        QVERIFY(!e.mostrandoGuia());
        QVERIFY(e.mostrandoDatos());
        QVERIFY(e.cerrarModalAbierto());
        QVERIFY(!e.cerrarModalAbierto());
        // The noise panel is not among the things closed here: the call before returned false
        // while it was still showing.
        QVERIFY(e.mostrandoRuido());
    }

    // The take screen saying the noise is too high closes last; a take under way stays.
    void escCierraLaPantallaDeRuidoAlto()
    {
        EstudioFacade e;
        e.ponerPantallaDeToma(PantallaDeToma::ruidoNoDa());
        // Placed on top of the take screen to check the order: the question closes first and the
        // screen needs a second call.
        e.ponerPidiendoBorrarVersion(QUuid::createUuid());
        QVERIFY(e.cerrarModalAbierto());
        QVERIFY(!e.pidiendoBorrarVersion());
        QVERIFY(e.pantallaDeToma());
        QVERIFY(e.cerrarModalAbierto());
        QVERIFY(!e.pantallaDeToma());
        QVERIFY(!e.cerrarModalAbierto());

        // A take that is sounding is not closed this way: the call returns false and the screen
        // remains exactly as it was.
        const PantallaDeToma sonando = PantallaDeToma::sonando(1, Bocina::Letra::a, 0.5, 1);
        e.ponerPantallaDeToma(sonando);
        QVERIFY(!e.cerrarModalAbierto());
        QCOMPARE(e.pantallaDeToma(), std::optional(sonando));
    }

    void abrirExportarTomaLasOpcionesUnaVez()
    {
        EstudioFacade e;
        // Stored in the shared settings, from where the report options take their starting values
        // when the export window opens.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::informeParaQuien, QStringLiteral("Arquitecta")));
        e.ponerMostrandoExportar(true);
        QCOMPARE(e.opcionesDelInforme().paraQuien, QStringLiteral("Arquitecta"));
        auto propias = e.opcionesDelInforme();
        propias.paraQuien = QStringLiteral("Otro");
        e.ponerOpcionesDelInforme(propias);
        // The window is already open, so this is not a new opening: the options are not read
        // again, and the name typed meanwhile is kept.
        e.ponerMostrandoExportar(true);
        QCOMPARE(e.opcionesDelInforme().paraQuien, QStringLiteral("Otro"));
    }

    void acercar_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("conPunto");
        QTest::addColumn<double>("zoomFinal");
        QTest::addColumn<double>("dx");
        // 8 × 2 would be 16, and the zoom stops at 12.
        QTest::newRow("tope alto") << 8.0 << 2.0 << false << 12.0 << 0.0;
        // 0.4 × 0.5 would be 0.2, and the zoom stops at 0.25.
        QTest::newRow("tope bajo") << 0.4 << 0.5 << false << 0.25 << 0.0;
        QTest::newRow("dentro") << 0.6 << 0.5 << false << 0.3 << 0.0;
        // The point at x = 500 lies 100 to the right of the centre of an 800 wide canvas. Doubling
        // the zoom would push it to 200, so the plan shifts by -100 to keep it under the cursor.
        // Its y of 300 is the centre of the 600 height, so nothing moves vertically.
        QTest::newRow("sobre un punto") << 1.0 << 2.0 << true << 2.0 << -100.0;
    }

    void acercar()
    {
        QFETCH(double, zoom);
        QFETCH(double, factor);
        QFETCH(bool, conPunto);
        QFETCH(double, zoomFinal);
        QFETCH(double, dx);
        EstudioFacade e;
        // The zoom starts at 1, so multiplying by the wanted value sets it. Without a point the
        // plan does not shift, which leaves a clean start for the second call.
        e.acercar(zoom, std::nullopt, QSizeF(800, 600));
        QCOMPARE(e.zoomDelPlano(), zoom);
        e.acercar(factor, conPunto ? std::optional<QPointF>(QPointF(500, 300)) : std::nullopt, QSizeF(800, 600));
        QCOMPARE(e.zoomDelPlano(), zoomFinal);
        QCOMPARE(e.desplazamientoDelPlano(), QSizeF(dx, 0));
    }

    void elCursorAusenteGuardaElUltimo()
    {
        EstudioFacade e;
        e.ponerCursor(Punto{1, 2});
        // Taking the cursor away empties the current one but leaves the last known point, which
        // stays readable on its own.
        e.ponerCursor(std::nullopt);
        QVERIFY(!e.cursor());
        QCOMPARE(e.ultimoCursor(), std::optional<Punto>(Punto{1, 2}));
    }

    void contenidoDelLienzo_data()
    {
        QTest::addColumn<int>("trabajo");
        QTest::addColumn<int>("vista");
        QTest::addColumn<bool>("dosRecintos");
        QTest::addColumn<int>("contenido");
        using C = EstudioFacade::ContenidoDelLienzo;
        QTest::newRow("acond recinto") << int(Trabajo::acondicionamiento) << int(Vista::recinto) << true << int(C::plano);
        // Analysis has nothing to draw until there is a sweep set, so the canvas is empty.
        QTest::newRow("acond análisis sin barrido") << int(Trabajo::acondicionamiento) << int(Vista::analisis) << true << int(C::vacio);
        QTest::newRow("acond salidas") << int(Trabajo::acondicionamiento) << int(Vista::salidas) << true << int(C::documento);
        // This row and the next differ only in the option to see both rooms, which turns the
        // diagram into the plan of one.
        QTest::newRow("aéreo recinto, dos") << int(Trabajo::aislamientoAereo) << int(Vista::recinto) << true << int(C::esquema);
        QTest::newRow("aéreo recinto, uno") << int(Trabajo::aislamientoAereo) << int(Vista::recinto) << false << int(C::plano);
        QTest::newRow("oficina medición") << int(Trabajo::oficinaAbierta) << int(Vista::medicion) << true << int(C::plano);
        // Two jobs in the same measurement view: the office shows the plan and impact shows a
        // diagram.
        QTest::newRow("impacto medición") << int(Trabajo::impacto) << int(Vista::medicion) << true << int(C::esquema);
        QTest::newRow("predicción diseño") << int(Trabajo::prediccion) << int(Vista::diseno) << true << int(C::grafica);
        QTest::newRow("predicción salidas") << int(Trabajo::prediccion) << int(Vista::salidas) << true << int(C::documento);
    }

    void contenidoDelLienzo()
    {
        QFETCH(int, trabajo);
        QFETCH(int, vista);
        QFETCH(bool, dosRecintos);
        QFETCH(int, contenido);
        EstudioFacade e;
        // With no project open the canvas is empty, before any view is chosen.
        QCOMPARE(int(e.contenidoDelLienzo()), int(EstudioFacade::ContenidoDelLienzo::vacio));
        e.abrir(Entorno::proyecto(QStringLiteral("L"), Trabajo(trabajo)), std::nullopt);
        e.ponerVista(Vista::Caso(vista));
        e.ponerVerLosDosRecintos(dosRecintos);
        QCOMPARE(int(e.contenidoDelLienzo()), contenido);
    }

    void laSondaMuestraElPlanoSinBarrido()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("S")), std::nullopt);
        e.ponerVista(Vista::analisis);
        // The probe needs the plan to point at, so choosing it brings the plan back in a view that
        // would be empty without a sweep.
        e.ponerHerramienta(Herramienta::sonda);
        QCOMPARE(int(e.contenidoDelLienzo()), int(EstudioFacade::ContenidoDelLienzo::plano));
    }

    void unaVistaQueNoOfreceLaHerramientaTomaLaPrimera()
    {
        EstudioFacade e;
        // Chosen in the room view, where a facade starts.
        e.ponerHerramienta(Herramienta::muro);
        e.ponerVista(Vista::medicion);
        e.ponerHerramienta(Herramienta::pieza); // not offered while measuring
        e.ponerVista(Vista::recinto);
        // Back in the room view the wall tool is in hand again; the piece tool set while measuring
        // did not come along.
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::muro);
        e.ponerVista(Vista::medicion);
        const auto grupos = Vista(Vista::medicion).grupos(Trabajo::acondicionamiento);
        // The measurement view does not offer the piece tool left there, so it takes the first
        // tool of its first group. The expected value is read from the same groups, so reordering
        // them does not break the test.
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::Caso(grupos.front().herramientas.front()));

        // The airborne job offers no tools while measuring.
        EstudioFacade aereo;
        aereo.abrir(Entorno::proyecto(QStringLiteral("A"), Trabajo::aislamientoAereo), std::nullopt);
        aereo.ponerVista(Vista::medicion);
        aereo.ponerHerramienta(Herramienta::posicion);
        aereo.ponerVista(Vista::recinto);
        aereo.ponerVista(Vista::medicion);
        // With no groups there is no first tool to take, and the choice falls to elegir.
        QCOMPARE(Herramienta::Caso(aereo.herramienta()), Herramienta::elegir);
    }

    void cambiarDeVistaGuardaUnaVersionSiSePide()
    {
        // Switched on for this test only; the last line switches it off again because the settings
        // are shared by the tests of the process.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::versionAlCambiarDeVista, true));
        EstudioFacade sin;
        // Without a project there is no version to keep, so the change of view passes without a
        // notice.
        sin.ponerVista(Vista::diseno);
        QVERIFY(sin.avisos().empty());

        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("V")), std::nullopt);
        e.ponerVista(Vista::diseno);
        // One change of view stores one version, and the title names the view being entered.
        QCOMPARE(e.proyecto()->historial.size(), size_t(1));
        QCOMPARE(e.proyecto()->historial.back().titulo, QStringLiteral("Versión guardada · «al pasar a diseño»"));
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::versionAlCambiarDeVista, false));
    }
};

// No display is needed: the signals and the waits run on the event loop of a QCoreApplication.
QTEST_GUILESS_MAIN(PruebaVista)
#include "tst_estudio_vista.moc"
