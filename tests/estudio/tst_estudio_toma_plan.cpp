// The measurement plan, the sweep sets and the per-position read-outs as the study model
// offers them, and the job steps that read the run under way.

#include "Entorno.h"
#include "SalaDePrueba.h"

#include "Dominio/Comun/Bandas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/Plan.h"
#include "Nucleo/Audio/Tomador.h"

#include "Negocio/Medicion/TomasHechas.h"

#include <QTest>

namespace {

// Builds a take of eight bands in which the first validas are valid with a T20 of 0.5, and the
// rest have no T20 and a reason in motivo. So 8 gives a take valid throughout and 0 gives a take
// that exists but has no valid band, a difference several tests below depend on. The margin is 40
// in either case, and T30 and EDT are left empty.
Toma toma(qint64 posicion, Bocina::Letra letra, int validas)
{
    Toma t;
    t.posicion = posicion;
    t.bocina = letra;
    // One entry goes into each list on every turn, so an index means the same band in all six.
    // With validas at 3, bands 0 to 2 are valid and 3 to 7 carry the reason.
    for (int i = 0; i < 8; ++i) {
        t.valida.push_back(i < validas);
        t.t20.push_back(i < validas ? std::optional(0.5) : std::nullopt);
        t.margen.push_back(40);
        t.t30.push_back(std::nullopt);
        t.edt.push_back(std::nullopt);
        t.motivo.push_back(i < validas ? std::nullopt : std::optional(QStringLiteral("poco margen")));
    }
    return t;
}

// One flag drives both fields: a closed set is also current, and an open one is neither. Two
// closed sets built here therefore both start as current.
Barrido barrido(std::vector<Toma> tomas, bool cerrado)
{
    Barrido b;
    b.tomas = std::move(tomas);
    b.vigente = cerrado;
    b.cerrado = cerrado;
    return b;
}

// Loudspeakers A and B, positions 1 to 3.
Proyecto sala()
{
    return salaConBocinas(QStringLiteral("Sala"), {Bocina::Letra::a, Bocina::Letra::b}, 3);
}

} // namespace

// Each test fills a project by hand, opens it in its own EstudioFacade, calls the step under test
// and reads the result back through the facade. The local project stays as it was built, so its
// set ids can still be compared after opening.
class PruebaTomaPlan : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check here leaves the function at once, and Qt Test then runs none of the
        // tests, so nothing works on a folder that could not be made.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        Tomador::setApagado(true);
    }

    void sinProyecto()
    {
        // With nothing open, the reads answer with an empty optional, list or string instead of
        // failing.
        EstudioFacade e;
        QVERIFY(!e.barridoEnCurso());
        QVERIFY(!e.siguientePosicion());
        QVERIFY(!e.medida(1));
        QVERIFY(e.estado(1).bocinas.empty());
        QVERIFY(!e.posicionAnterior());
        QVERIFY(!e.margenSobreElRuido());
        QVERIFY(e.faltas(1).empty());
        QCOMPARE(e.lugar(Posicion{}), QString());
        // The distance rules do not depend on a project, so they have their values even here.
        const auto r = e.reglasDePosicion();
        QCOMPARE(r.aMuro, 1.0);
        QCOMPARE(r.entrePosiciones, 2.0);
        QCOMPARE(r.aBocina, 1.0);
        QCOMPARE(r.aEje, 0.25);
        // Both actions must do nothing without a project. With one open, verEnAnalisis changes the
        // view to analisis, so finding recinto afterwards shows that it stopped early.
        e.cerrarBarrido();
        e.verEnAnalisis(1);
        QCOMPARE(e.vista(), Vista(Vista::recinto));
    }

    void lecturasDelBarridoALaVista()
    {
        EstudioFacade e;
        Proyecto p = sala();
        // Two loudspeakers and three positions would need six takes. Position 1 has both, the
        // second without a valid band, position 2 has only A, and position 3 has none.
        p.barridos.push_back(barrido({toma(1, Bocina::Letra::a, 8), toma(1, Bocina::Letra::b, 0), toma(2, Bocina::Letra::a, 8)},
                                     false));
        e.abrir(p, std::nullopt);
        QVERIFY(e.barridoEnCurso());
        QCOMPARE(e.barridoEnCurso()->tomas.size(), size_t(3));
        // (1, B) has no valid band: position 1 is still to measure, but counts as measured.
        QCOMPARE(e.siguientePosicion(), std::optional<qint64>(1));
        QVERIFY(e.medida(1));
        // Position 2 lacks its take from B, and one loudspeaker out of two is not enough to count
        // as measured.
        QVERIFY(!e.medida(2));
        // The last take of the run was made at position 2, which is the answer although that
        // position is unfinished.
        QCOMPARE(e.posicionAnterior(), std::optional<qint64>(2));
        QCOMPARE(e.estado(1).bocinas.size(), size_t(2));

        e.verEnAnalisis(2);
        QCOMPARE(e.posicionEnAnalisis(), std::optional<int>(2));
        // Opening a position's results also opens the set that holds it, here the run still under
        // way. The comparison relies on abrir keeping the set's id.
        QCOMPARE(e.barridoAbierto(), std::optional(p.barridos.back().id));
        QCOMPARE(e.vista(), Vista(Vista::analisis));
    }

    // Opening a position's results keeps the analysis tab already chosen.
    void verEnAnalisisConservaLaPestana()
    {
        EstudioFacade e;
        Proyecto p = sala();
        p.barridos.push_back(barrido({toma(1, Bocina::Letra::a, 8), toma(2, Bocina::Letra::a, 8)}, false));
        e.abrir(p, std::nullopt);
        // The tab is chosen before the call so that a reset inside verEnAnalisis would show.
        e.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::claridad);
        e.verEnAnalisis(1);
        QCOMPARE(e.vista(), Vista(Vista::analisis));
        QCOMPARE(e.posicionEnAnalisis(), std::optional<int>(1));
        QCOMPARE(e.pestanaDeAnalisis(), std::optional(EstudioFacade::PestanaDeAnalisis::claridad));
    }

    void cerrarLaCorrida_data()
    {
        QTest::addColumn<bool>("instalado");
        QTest::newRow("primera medición") << false;
        QTest::newRow("verificación tras instalar") << true;
    }
    void cerrarLaCorrida()
    {
        QFETCH(bool, instalado);
        EstudioFacade e;
        Proyecto p = sala();
        p.instalado = instalado;
        // An older closed set, already current, comes before the open run, so the test can see
        // what closing the run does to both.
        p.barridos.push_back(barrido({toma(1, Bocina::Letra::a, 8)}, true));
        p.barridos.push_back(barrido({toma(1, Bocina::Letra::a, 8)}, false));
        e.abrir(p, std::nullopt);
        // The measuring view and a finished take's screen are set first, since closing must leave
        // the one and clear the other.
        e.ponerVista(Vista::medicion);
        e.ponerPantallaDeToma(PantallaDeToma::terminada(1));
        e.cerrarBarrido();
        QVERIFY(!e.barridoEnCurso());
        QVERIFY(!e.pantallaDeToma());
        QVERIFY(!e.inicioDeLaMedicion());
        const Proyecto& x = *e.proyecto();
        QVERIFY(x.barridos.back().vigente);
        // A first measurement joins the older set, and both are current. After installation the
        // new run replaces it: with instalado true, front ends as not current and only back is.
        QCOMPARE(x.barridos.front().vigente, !instalado);
        // A first measurement leads on to the analysis, while a check after installation goes to
        // salidas with the verification showing.
        QCOMPARE(e.vista(), Vista(instalado ? Vista::salidas : Vista::analisis));
        QCOMPARE(e.mostrandoVerificacion(), instalado);
        QVERIFY(e.activo()->sucio);
    }

    void cerrarSinBarridosNoHaceNada()
    {
        EstudioFacade e;
        e.abrir(sala(), std::nullopt);
        e.ponerVista(Vista::medicion);
        // A view and a take screen are in place so that the checks below can prove neither was
        // touched when there is no set to close.
        e.ponerPantallaDeToma(PantallaDeToma::campo(1));
        e.cerrarBarrido();
        QCOMPARE(e.vista(), Vista(Vista::medicion));
        QCOMPARE(e.pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
    }

    // Making an older set current leaves the closed run closed: new takes open a new set.
    void dejarVigenteNoReabre()
    {
        EstudioFacade e;
        Proyecto p = sala();
        p.barridos.push_back(barrido({toma(1, Bocina::Letra::a, 8)}, true));
        p.barridos.push_back(barrido({toma(1, Bocina::Letra::a, 8)}, true));
        e.abrir(p, std::nullopt);
        // Both sets start as current, so this call has to take the mark off the second as well as
        // keep it on the first.
        e.dejarVigente(p.barridos.front().id);
        QVERIFY(e.proyecto()->barridos.front().vigente);
        QVERIFY(!e.proyecto()->barridos.back().vigente);
        QVERIFY(!e.barridoEnCurso());
        QCOMPARE(e.siguientePosicion(), std::optional<qint64>(1));
    }

    // A stored noise record with fewer than eight levels is read without running past it.
    void margenConRegistrosCortos_data()
    {
        QTest::addColumn<std::vector<double>>("dB");
        // The levels are all 30, so their mean is 30 however many bands are counted, and only the
        // number of levels varies between rows.
        QTest::newRow("ocho bandas") << std::vector<double>(8, 30);
        QTest::newRow("tres bandas") << std::vector<double>{30, 30, 30};
        QTest::newRow("ninguna") << std::vector<double>{};
    }
    void margenConRegistrosCortos()
    {
        QFETCH(std::vector<double>, dB);
        EstudioFacade e;
        Proyecto p = sala();
        RuidoDeFondo r;
        r.dB = dB;
        p.ruidos.push_back(r);
        e.abrir(p, std::nullopt);
        // Only bands centred at or above the Schroeder frequency count towards the margin. The
        // loop works out whether any stored level belongs to such a band. With three levels all
        // below that frequency, or with no levels, cuenta stays false and the margin must be
        // empty.
        const double fs = Medicion::frecuenciaDeSchroeder(p.recinto());
        bool cuenta = false;
        for (size_t i = 0; i < dB.size(); ++i)
            cuenta = cuenta || Bandas::centros[i] >= fs;
        const auto margen = e.margenSobreElRuido();
        QCOMPARE(margen.has_value(), cuenta);
        if (margen)
            QCOMPARE(*margen, e.nivelEsperadoDelBarrido() - 30);
    }

    void planDesdeElModelo()
    {
        EstudioFacade e;
        Proyecto p = sala();
        // The plan starts empty, so the positions found afterwards can only come from the
        // proposal.
        p.plan.posiciones.clear();
        e.abrir(p, std::nullopt);
        e.proponerPosiciones();
        const auto& plan = e.proyecto()->plan;
        QVERIFY(!plan.posiciones.empty());
        QCOMPARE(plan.posiciones, plan.propuestas);

        // A drag stores coordinates rounded to two decimals, so 1.234 becomes 1.23, and it marks
        // the position as movida.
        e.moverPosicion(1, {1.234, 0.125});
        QCOMPARE(e.posicionArrastrada(), std::optional<int>(1));
        QCOMPARE(e.proyecto()->plan.posiciones.front().x, 1.23);
        QCOMPARE(e.proyecto()->plan.posiciones.front().origen, Posicion::Origen::movida);
        // Counted after the move and before the drop, so the one extra entry is due to
        // soltarPosicion.
        const size_t historial = e.proyecto()->historial.size();
        e.soltarPosicion();
        QVERIFY(!e.posicionArrastrada());
        QCOMPARE(e.seleccion(), EstudioFacade::Seleccion::dePosicion(1));
        QCOMPARE(e.proyecto()->historial.size(), historial + 1);

        // Returning a position restores the whole proposed value, not just its coordinates.
        e.devolverPosicion(1);
        QCOMPARE(e.proyecto()->plan.posiciones.front(), e.proyecto()->plan.propuestas.front());

        // Position 1 was just put back, so it is moved again to give the change of level a
        // hand-moved position to discard and report.
        e.moverPosicion(1, {1.5, 1.5});
        e.soltarPosicion();
        // Picks a level that differs from the present one whatever the plan started with, so that
        // cambiarNivel has a real change to make.
        const NivelISO otro = plan.nivel == NivelISO::precision ? NivelISO::control : NivelISO::precision;
        e.cambiarNivel(otro);
        QCOMPARE(e.proyecto()->plan.nivel, otro);
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("Posiciones propuestas de nuevo"));
        QVERIFY(e.avisos().back().cuerpo.contains(QStringLiteral("la que moviste a mano volvió")));
    }

    // A drag of many moves is one undo step back to where it began, its entry marked undone;
    // redo puts the position where it was dropped.
    void unaPosicionArrastradaSeDeshaceEnUnPaso()
    {
        EstudioFacade e;
        Proyecto p = sala();
        e.abrir(p, std::nullopt);
        e.proponerPosiciones();
        // This has to be a copy, because the moves below alter the list held by the facade.
        const std::vector<Posicion> antes = e.proyecto()->plan.posiciones;
        e.moverPosicion(1, {1.5, 1.2});
        // The second move must not become a step of its own: undoing has to skip 1.5, 1.2 and land
        // on antes.
        e.moverPosicion(1, {1.6, 1.3});
        e.soltarPosicion();
        const std::vector<Posicion> soltadas = e.proyecto()->plan.posiciones;
        QVERIFY(soltadas != antes);
        QVERIFY(e.puedeDeshacer());
        e.deshacer();
        QCOMPARE(e.proyecto()->plan.posiciones, antes);
        QVERIFY(e.proyecto()->historial.back().deshecho);
        e.rehacer();
        QCOMPARE(e.proyecto()->plan.posiciones, soltadas);
        QVERIFY(!e.proyecto()->historial.back().deshecho);
        // A drag given up half way: the next one goes back only to where it began.
        e.moverPosicion(2, {2.5, 2.5});
        // Clearing the dragged position ends the drag without a drop. The list is read after that,
        // so it holds whatever place the abandoned drag left, and the undo further down must
        // return there, not to an earlier start.
        e.ponerPosicionArrastrada(std::nullopt);
        const std::vector<Posicion> antesDeOtra = e.proyecto()->plan.posiciones;
        e.moverPosicion(2, {2.0, 2.0});
        e.soltarPosicion();
        e.deshacer();
        QCOMPARE(e.proyecto()->plan.posiciones, antesDeOtra);
    }

    void soltarUnaPosicionConTomasAvisa()
    {
        EstudioFacade e;
        Proyecto p = sala();
        // The takes sit in a closed set, which is enough for the notice when their position is
        // moved.
        p.barridos.push_back(barrido({toma(2, Bocina::Letra::a, 8)}, true));
        e.abrir(p, std::nullopt);
        e.moverPosicion(2, {2.2, 2.2});
        e.soltarPosicion();
        QCOMPARE(e.avisos().back().titulo, QStringLiteral("La posición 2 ya tenía tomas"));
    }

    void aceptarElPlan_data()
    {
        QTest::addColumn<bool>("guia");
        QTest::newRow("con la guía") << true;
        QTest::newRow("sin la guía") << false;
    }
    void aceptarElPlan()
    {
        QFETCH(bool, guia);
        // The settings are shared by the whole process and outlive the facade, so each row writes
        // its own value before accepting the plan.
        Ajustes::compartidos().asignar(&Ajustes::Datos::mostrarLaGuia, guia);
        EstudioFacade e;
        e.abrir(sala(), std::nullopt);
        e.aceptarPlan();
        QVERIFY(e.proyecto()->plan.aceptado);
        QCOMPARE(e.seleccion(), EstudioFacade::Seleccion::de(EstudioFacade::Seleccion::Caso::posiciones));
        QCOMPARE(e.mostrandoGuia(), guia);
    }

    // Only the set being measured counts its takes; a closed run has none under way.
    void elPasoDeMedicionCuentaLaCorridaAbierta()
    {
        EstudioFacade e;
        Proyecto p = sala();
        p.plan.posiciones.resize(2);
        // Three takes are stored but the one from B has no valid band, so the count expected below
        // is 2.
        p.barridos.push_back(barrido({toma(1, Bocina::Letra::a, 8), toma(1, Bocina::Letra::b, 0), toma(2, Bocina::Letra::a, 8)},
                                     false));
        e.abrir(p, std::nullopt);
        // The steps are asked for again at each call, so the same helper serves before and after
        // the run is closed.
        const auto medicion = [&] {
            for (const auto& x : e.pasos())
                if (x.paso.vista == Vista::medicion)
                    return x.estado;
            return EstadoDePaso{};
        };
        QCOMPARE(medicion().caso, EstadoDePaso::Caso::curso);
        QVERIFY2(medicion().texto.startsWith(QStringLiteral("2 de ")), qPrintable(medicion().texto));
        // Closed, the set stays the one in view until a new take starts another: the steps
        // list counts its takes as the status bar does.
        e.cerrarBarrido();
        QVERIFY2(medicion().texto.startsWith(QStringLiteral("2 de ")), qPrintable(medicion().texto));
        QCOMPARE(Medicion::tomasHechas(*e.proyecto()), 2);
    }

    void pasoActual_data()
    {
        QTest::addColumn<std::optional<Paso::Clave>>("pasoActual");
        QTest::addColumn<bool>("recintosEsActual");
        QTest::addColumn<bool>("elementoEsActual");
        QTest::newRow("sin paso elegido") << std::optional<Paso::Clave>() << true << false;
        // A chosen step is current only if it belongs to the view on show. With none chosen, or
        // one from another view such as salidas, the first step of the view stands in.
        QTest::newRow("el elemento elegido") << std::optional(Paso::Clave::elemento) << false << true;
        QTest::newRow("un paso de otra vista") << std::optional(Paso::Clave::salidas) << true << false;
    }
    void pasoActual()
    {
        QFETCH(std::optional<Paso::Clave>, pasoActual);
        QFETCH(bool, recintosEsActual);
        QFETCH(bool, elementoEsActual);
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Muro"), Trabajo::aislamientoAereo), std::nullopt);
        e.ponerVista(Vista::recinto);
        e.ponerPasoActual(pasoActual);
        // The checks go by place in this list: the first two steps belong to the recinto view set
        // above, and the third to another.
        const std::vector<Paso> lista = pasos(Trabajo::aislamientoAereo);
        QCOMPARE(e.esActual(lista[0]), recintosEsActual);
        QCOMPARE(e.esActual(lista[1]), elementoEsActual);
        // A step of another view is never current.
        QVERIFY(!e.esActual(lista[2]));
    }
};

QTEST_GUILESS_MAIN(PruebaTomaPlan)
#include "tst_estudio_toma_plan.moc"
