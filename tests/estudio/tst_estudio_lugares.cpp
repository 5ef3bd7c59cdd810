// The navigation history as the study window drives it: it reports every place it leaves.

#include "Entorno.h"

#include "Negocio/Estudio/EstudioFacade.h"

#include <QSignalSpy>
#include <QTest>

using Sel = EstudioFacade::Seleccion;

// The facade moves between places but relies on its caller to report the one left behind. The
// three helpers do that part: they copy the current place, make the move and hand the copy to
// anotarLugar if the place changed. A test that moves without them leaves that step out of the
// history.
class PruebaLugares : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // What the window does: change something, then report the place it left.
    template <class F>
    static void cambiar(EstudioFacade& e, F cambio)
    {
        // A copy taken before the change. Afterwards lugarActual() would already describe the new
        // place.
        const LugarDelEstudio antes = e.lugarActual();
        cambio();
        // A change that leads to the same place is not reported, so it adds no step to the
        // history.
        if (!(e.lugarActual() == antes))
            e.anotarLugar(antes);
    }

    // Going back is reported like an ordinary move, but here the place left must land in the
    // forward list. The facade therefore has to tell a report that follows irAtras from one that
    // follows a new move.
    static void atras(EstudioFacade& e)
    {
        const LugarDelEstudio antes = e.lugarActual();
        e.irAtras();
        if (!(e.lugarActual() == antes))
            e.anotarLugar(antes);
    }

    // The mirror image of atras: the place left goes to the back list, and the rest of the forward
    // list must be kept.
    static void adelante(EstudioFacade& e)
    {
        const LugarDelEstudio antes = e.lugarActual();
        e.irAdelante();
        if (!(e.lugarActual() == antes))
            e.anotarLugar(antes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Two moves leave two places behind. The first step back undoes the selection and leaves one
    // place on each side, the second returns to the room view, and two steps forward restore the
    // view and the selection with the forward list empty.
    void atrasYAdelanteVuelvenAlMismoSitio()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Sala")), std::nullopt);
        cambiar(e, [&] { e.ponerVista(Vista::medicion); });
        QCOMPARE(e.lugaresAtras().size(), size_t(1));
        QCOMPARE(e.lugaresAtras().back().vista, Vista::recinto);
        cambiar(e, [&] { e.ponerSeleccion(Sel::dePosicion(2)); });
        atras(e);
        QCOMPARE(e.seleccion(), Sel{});
        QCOMPARE(e.lugaresAtras().size(), size_t(1));
        QCOMPARE(e.lugaresAdelante().size(), size_t(1));
        atras(e);
        QCOMPARE(Vista::Caso(e.vista()), Vista::recinto);
        QVERIFY(e.lugaresAtras().empty());
        adelante(e);
        adelante(e);
        QCOMPARE(Vista::Caso(e.vista()), Vista::medicion);
        QCOMPARE(e.seleccion(), Sel::dePosicion(2));
        QCOMPARE(e.lugaresAtras().size(), size_t(2));

        QVERIFY(e.lugaresAdelante().empty());

        // One step back leaves a place ahead. The new move that follows starts another path, so
        // that place has to be dropped.
        atras(e);
        cambiar(e, [&] { e.ponerVista(Vista::diseno); });
        QVERIFY(e.lugaresAdelante().empty());
    }

    // No project is open here: the step belongs to the place on its own, and having no step is
    // also a place one can return to.
    void elPasoEsParteDelLugar()
    {
        EstudioFacade e;
        cambiar(e, [&] { e.ponerPasoActual(Paso::Clave::medicion); });
        cambiar(e, [&] { e.ponerPasoActual(Paso::Clave::analisis); });
        atras(e);
        QCOMPARE(e.pasoActual(), std::optional(Paso::Clave::medicion));
        atras(e);
        QVERIFY(!e.pasoActual());
        adelante(e);
        QCOMPARE(e.pasoActual(), std::optional(Paso::Clave::medicion));
    }

    // With both lists empty there is nowhere to go, and the signal must stay silent so that
    // listeners do not refresh for nothing.
    void atrasSinNadaNoCambiaNada()
    {
        EstudioFacade e;
        QSignalSpy lugares(&e, &EstudioFacade::lugaresCambio);
        e.irAtras();
        e.irAdelante();
        QCOMPARE(lugares.count(), 0);
    }

    // The 51 changes leave 51 places: the empty selection and vertices 0 to 49, with vertex 50 as
    // the current one. The limit is 50, so the oldest is dropped and the list runs from vertex 0
    // to vertex 49.
    void guardaLosUltimosCincuenta()
    {
        EstudioFacade e;
        for (int i = 0; i < 51; ++i)
            cambiar(e, [&] { e.ponerSeleccion(Sel::deVertice(i)); });
        QCOMPARE(e.lugaresAtras().size(), size_t(50));
        QCOMPARE(e.lugaresAtras().front().seleccion, Sel::deVertice(0));
        QCOMPARE(e.lugaresAtras().back().seleccion, Sel::deVertice(49));
    }

    void elMismoLugarDosVecesEsUno()
    {
        EstudioFacade e;
        const LugarDelEstudio lugar = e.lugarActual();
        e.ponerVista(Vista::salidas);
        // Reported twice in a row, the same place takes up one entry. Otherwise a step back would
        // seem to do nothing.
        e.anotarLugar(lugar);
        e.anotarLugar(lugar);
        QCOMPARE(e.lugaresAtras().size(), size_t(1));
        // Reporting the current place records nothing.
        e.anotarLugar(e.lugarActual());
        QCOMPARE(e.lugaresAtras().size(), size_t(1));
    }

    void unProyectoCerradoSeQuedaElActivo()
    {
        EstudioFacade e;
        const Proyecto a = Entorno::proyecto(QStringLiteral("A"));
        const Proyecto b = Entorno::proyecto(QStringLiteral("B"));
        e.abrir(a, std::nullopt);
        // The view and the tab change inside one call, so they are reported as a single move.
        cambiar(e, [&] { e.ponerVista(Vista::analisis); e.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::claridad); });
        cambiar(e, [&] { e.abrir(b, std::nullopt); });
        // The history still holds places of project A after its tab closes. Returning to one
        // applies its view and analysis tab but does not reopen A: B stays active.
        e.cerrarPestana(a.id);
        cambiar(e, [&] { e.ponerVista(Vista::recinto); });
        atras(e);
        atras(e);
        QCOMPARE(e.activoID(), std::optional<QUuid>(b.id));
        QCOMPARE(Vista::Caso(e.vista()), Vista::analisis);
        QCOMPARE(e.pestanaDeAnalisis(), std::optional(EstudioFacade::PestanaDeAnalisis::claridad));
    }

    void unBarridoBorradoNoSeAbre()
    {
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("B"));
        e.abrir(p, std::nullopt);
        LugarDelEstudio lugar = e.lugarActual();
        // No sweep of the project has this new id, as if it had been deleted after the place was
        // recorded. Going back restores the view and leaves the sweep closed.
        lugar.barridoAbierto = QUuid::createUuid();
        lugar.vista = Vista::analisis;
        e.anotarLugar(lugar);
        e.irAtras();
        QCOMPARE(Vista::Caso(e.vista()), Vista::analisis);
        QVERIFY(!e.barridoAbierto());
    }

    // The text uses the most specific name available: the analysis tab, or the view when there is
    // no tab. The project name goes in front if that project is open, and no place gives an empty
    // text.
    void descripcion()
    {
        EstudioFacade e;
        const Proyecto p = Entorno::proyecto(QStringLiteral("Sala 1"));
        e.abrir(p, std::nullopt);
        LugarDelEstudio lugar;
        lugar.proyecto = p.id;
        lugar.vista = Vista::analisis;
        lugar.pestanaDeAnalisis = EstudioFacade::PestanaDeAnalisis::claridad;
        QCOMPARE(e.descripcion(lugar), QStringLiteral("Sala 1 · Claridad"));
        lugar.proyecto = QUuid::createUuid();
        QCOMPARE(e.descripcion(lugar), QStringLiteral("Claridad"));
        lugar.pestanaDeAnalisis.reset();
        QCOMPARE(e.descripcion(lugar), QStringLiteral("Análisis"));
        QCOMPARE(e.descripcion(std::nullopt), QString());
    }

    void modosDelRecintoActivo()
    {
        EstudioFacade e;
        QVERIFY(e.modos().empty());
        Proyecto p = Entorno::proyecto(QStringLiteral("Modos"));
        e.abrir(p, std::nullopt);
        const auto modos = e.modos();
        QVERIFY(!modos.empty());
        QVERIFY(std::is_sorted(modos.begin(), modos.end(), [](const auto& a, const auto& b) { return a.f < b.f; }));
        // The list is sorted by frequency, so checking the last mode is enough to show that none
        // goes above 120 Hz.
        QVERIFY(modos.back().f <= 120);
        // The lowest mode runs along the longest side: the speed of sound over twice its length.
        // For the 5 m room that is 343 / 10 = 34.3, shown as "34 Hz".
        QCOMPARE(e.cuenta(EstudioFacade::Capa::presionDelModo), QString::asprintf("%.0f Hz", 343.0 / 10));

        Proyecto vacio = Entorno::proyecto(QStringLiteral("Vacío"));
        // A room with no outline has no modes either, but it is simply not drawn yet, so sinModos
        // gives no reason for it.
        vacio.recintos.front().vertices.clear();
        e.abrir(vacio, std::nullopt);
        QVERIFY(e.modos().empty());
        QCOMPARE(e.cuenta(EstudioFacade::Capa::presionDelModo), QString());
        QVERIFY(!e.sinModos());
    }

    // A room drawn a kilometre wide gives no modes, the reason instead, and no bass
    // reading: nothing computes millions of modes on a read.
    void unRecintoQueNingunaSalaTieneNoDaModos()
    {
        EstudioFacade e;
        Proyecto p = Entorno::proyecto(QStringLiteral("Enorme"));
        Recinto& r = p.recintos.front();
        // By its volume alone, 1000 × 1000 × 10 m would hold close to two million modes below 120
        // Hz, so the size has to be judged before computing them.
        r.vertices = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
        r.alto = 10;
        // The sub and the listening point are both set, as in gravesConElSub, so the missing bass
        // reading is due to the size of the room and not to something left unplaced.
        Bocina sub;
        sub.letra = Bocina::Letra::sub;
        sub.x = 500;
        sub.y = 1;
        r.bocinas = {sub};
        r.sistema = SistemaDeBocinas::dosUno;
        r.escucha = Punto{500, 500};
        e.abrir(p, std::nullopt);
        QVERIFY(e.modos().empty());
        QCOMPARE(e.cuenta(EstudioFacade::Capa::presionDelModo), QString());
        // The reason must exist before it is dereferenced in the next check, which prints the full
        // text if it does not match.
        QVERIFY(e.sinModos());
        QVERIFY2(e.sinModos()->startsWith(QStringLiteral("Ninguna sala real mide 1000 × 1000 × 10 m")), qPrintable(*e.sinModos()));
        QVERIFY(!e.gravesEnLaEscucha());
    }
};

// The window's part is played by the helpers, so the history runs without a GUI.
QTEST_GUILESS_MAIN(PruebaLugares)
#include "tst_estudio_lugares.moc"
