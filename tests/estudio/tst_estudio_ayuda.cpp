// The advice beside each step and what its action does.

#include "Entorno.h"

#include "Dominio/Acustica/Medidas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QTest>

using Que = EstudioFacade::AccionDePaso::Que;

// ayudaDelPaso takes a step and its state and gives back a reason and an action, both optional;
// hacer then carries that action out. The tests pass the state themselves, so the advice is
// checked apart from the way a step's state is worked out.
class PruebaAyuda : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void sinConsejo()
    {
        EstudioFacade e;
        // No project is open, so there is nothing to act on, even for a step that is still
        // missing.
        QVERIFY(!e.ayudaDelPaso(Vista::recinto, EstadoDePaso::falta({})).accion);
        e.abrir(Entorno::proyecto(QStringLiteral("Aéreo"), Trabajo::aislamientoAereo), std::nullopt);
        QVERIFY(!e.ayudaDelPaso(Vista::recinto, EstadoDePaso::falta({})).porque);
        EstudioFacade hecho;
        hecho.abrir(Entorno::proyecto(QStringLiteral("Sala")), std::nullopt);
        QVERIFY(!hecho.ayudaDelPaso(Vista::recinto, EstadoDePaso::hecho({})).accion);
        // The same project and step as the line above; only the state differs, and with it the
        // action appears.
        QCOMPARE(hecho.ayudaDelPaso(Vista::recinto, EstadoDePaso::falta({})).accion->que, Que::dibujar);
    }

    void planSinAceptar()
    {
        Proyecto p = Entorno::proyecto(QStringLiteral("Plan"));
        // The plan has positions but has not been accepted. The advice has to ask for that, with
        // the count of 4 in its text, before measuring starts.
        for (int i = 1; i <= 4; ++i) {
            Posicion pos;
            pos.numero = i;
            p.plan.posiciones.push_back(pos);
        }
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto ayuda = e.ayudaDelPaso(Vista::medicion, EstadoDePaso::falta({}));
        QCOMPARE(ayuda.porque, std::optional<QString>(QStringLiteral("Revisa las 4 posiciones y acéptalas para empezar.")));
        QCOMPARE(ayuda.accion->titulo, QStringLiteral("Usar estas y medir"));
    }

    void ruidoAlto()
    {
        Proyecto p = Entorno::proyecto(QStringLiteral("Aula"));
        p.uso = UsoDelCuarto::aula;
        RuidoDeFondo r;
        r.nc = 40;
        // Only the first two bands are loud, so only 63 and 125 Hz may be named as unreliable; the
        // other six are at 0 dB.
        r.dB = {100, 100, 0, 0, 0, 0, 0, 0};
        p.ruidos.push_back(r);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // The limit is read from the same settings the model uses, not written as a number, so the
        // expected text follows the target for this use and volume.
        const qint64 pide = Ajustes::compartidos().objetivo(p, Acustica::volumen(p.recinto())).nc;
        const auto ayuda = e.ayudaDelPaso(Vista::medicion, EstadoDePaso::aviso({}));
        QCOMPARE(*ayuda.porque, QStringLiteral("El ruido está en NC-40, por encima del NC-%1 que pide un aula. "
                                               "63 y 125 Hz pueden no ser fiables: el barrido no les saca 35 dB sobre el ruido.")
                                    .arg(pide));
        QCOMPARE(ayuda.accion->que, Que::verRuido);
        // The noise is a warning and does not block the step, so its button is not the main one.
        QVERIFY(!ayuda.accion->primaria);
    }

    void salidasNombraLaUltimaConPiezas()
    {
        Proyecto p = Entorno::proyecto(QStringLiteral("Salidas"));
        Version primera;
        primera.nombre = QStringLiteral("A");
        primera.piezas.push_back(Pieza{});
        Version vacia;
        vacia.nombre = QStringLiteral("B");
        // The last proposal, B, has no pieces, so the advice must pass over it and offer A.
        p.versiones = {primera, vacia};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto ayuda = e.ayudaDelPaso(Vista::salidas, EstadoDePaso::falta({}));
        QCOMPARE(ayuda.accion->titulo, QStringLiteral("Cotizar A →"));
        QCOMPARE(ayuda.accion->version, primera.id);
        // Its one piece is counted in the singular.
        QCOMPARE(ayuda.porque, std::optional<QString>(QStringLiteral("Tienes A con 1 pieza lista. Cotizarla toma un clic.")));

        e.hacer(*ayuda.accion);  // the step's button quotes that proposal
        QCOMPARE(e.proyecto()->versionCotizada, std::optional<QUuid>(primera.id));
    }

    // Each action goes to its view and runs the model's own command.
    void hacerLlamaASuComando_data()
    {
        // The enums travel as int, so they need no metatype registration here, and they are cast
        // back in the test.
        QTest::addColumn<int>("que");
        QTest::addColumn<int>("vista");
        QTest::addColumn<bool>("hallazgos");
        QTest::newRow("planear") << int(Que::planear) << int(Vista::medicion) << false;
        QTest::newRow("aceptar el plan") << int(Que::aceptarPlan) << int(Vista::medicion) << false;
        QTest::newRow("sacar hallazgos") << int(Que::sacarHallazgos) << int(Vista::analisis) << true;
        QTest::newRow("proponer") << int(Que::proponerTratamiento) << int(Vista::diseno) << false;
        QTest::newRow("medir en") << int(Que::medirEn) << int(Vista::medicion) << false;
    }

    void hacerLlamaASuComando()
    {
        QFETCH(int, que);
        QFETCH(int, vista);
        QFETCH(bool, hallazgos);
        Proyecto p = Entorno::proyecto(QStringLiteral("Hacer"));
        Barrido vigente;
        vigente.vigente = true;
        // Findings need a current set to be drawn from; the other actions run without any.
        if (Que(que) == Que::sacarHallazgos)
            p.barridos = {vigente};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // None of the rows ends in this view, so the view check below cannot pass unless the
        // action really switches it.
        e.ponerVista(Vista::salidas);

        EstudioFacade::AccionDePaso accion;
        accion.que = Que(que);
        // Every row carries the position, but only the action that measures at one is checked for
        // it, in the default branch.
        accion.posicion = 3;
        e.hacer(accion);
        QCOMPARE(Vista::Caso(e.vista()), Vista::Caso(vista));
        QCOMPARE(e.mostrandoHallazgos(), hallazgos);
        const Proyecto& ahora = *e.proyecto();
        switch (accion.que) {
        case Que::planear:
            QVERIFY(!ahora.plan.posiciones.empty());
            QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::posicion);
            break;
        case Que::aceptarPlan:
            QVERIFY(ahora.plan.aceptado);
            break;
        case Que::sacarHallazgos:
            // The findings were drawn from that set.
            QCOMPARE(ahora.hallazgosDelBarrido, std::optional<QUuid>(vigente.id));
            break;
        case Que::proponerTratamiento:
            QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::pieza);
            break;
        default:
            QCOMPARE(e.posicionPedida(), std::optional<qint64>(3));
            break;
        }
    }

    void dibujarNoTocaUnRecintoHecho()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Hecho")), std::nullopt);
        e.ponerVista(Vista::analisis);
        e.hacer(*e.ayudaDelPaso(Vista::recinto, EstadoDePaso::falta({})).accion);
        QCOMPARE(Vista::Caso(e.vista()), Vista::recinto);
        // This room already has its outline, so the action only goes to the view; starting a new
        // trace could put the finished walls at risk.
        QVERIFY(!e.trazo());

        Proyecto vacio = Entorno::proyecto(QStringLiteral("Vacío"));
        vacio.recintos.front().vertices.clear();
        e.abrir(vacio, std::nullopt);
        e.hacer(*e.ayudaDelPaso(Vista::recinto, EstadoDePaso::falta({})).accion);
        // An empty trace is not the same as no trace: the optional holds a list with no points,
        // which means that drawing has begun.
        QCOMPARE(e.trazo(), std::optional(std::vector<Punto>{}));
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::muro);
    }
};

QTEST_GUILESS_MAIN(PruebaAyuda)
#include "tst_estudio_ayuda.moc"
