// The status-bar readings and the band mixer of the active project.

#include "Entorno.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/LecturasPro.h"
#include "Dominio/Comun/Formato.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QTest>

using Estado = Lectura::Estado;
// Lets QTest carry an Estado as a column value, which filaDeSalidas needs for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(Estado)

class PruebaLecturas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Gives the room four walls, a floor and a ceiling with their materials, the surfaces a
    // reverberation estimate is worked out from. The outline and the height come from
    // Entorno::proyecto.
    static Proyecto conCaras(const QString& nombre, Trabajo trabajo = Trabajo::acondicionamiento)
    {
        Proyecto p = Entorno::proyecto(nombre, trabajo);
        Recinto& r = p.recintos.front();
        for (const char* id : {"norte", "este", "sur", "oeste"})
            r.caras.push_back(Cara{QString::fromLatin1(id), {}, Cara::Tipo::muro, QStringLiteral("tablaroca-13"), {}});
        r.caras.push_back(Cara{QStringLiteral("piso"), {}, Cara::Tipo::piso, QStringLiteral("concreto"), {}});
        r.caras.push_back(Cara{QStringLiteral("techo"), {}, Cara::Tipo::techo, QStringLiteral("tablaroca-13"), {}});
        return p;
    }

    // Averages the fourth and fifth of the eight octave bands, which start at 63 Hz: index 3 is
    // 500 Hz and index 4 is 1 kHz. The tests use it to obtain the expected figure apart from the
    // facade's row.
    static double t0(const Recinto& r)
    {
        const auto t = Acustica::reverberacion(r);
        return (t[3] + t[4]) / 2;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Without a project the row is empty, not filled with dashes as readings without a value are.
    void sinProyectoNoHayLecturas()
    {
        EstudioFacade e;
        QVERIFY(e.lecturas().empty());
    }

    void unTrabajoDeAislamientoLeeSuFila()
    {
        EstudioFacade e;
        const Proyecto p = conCaras(QStringLiteral("Aéreo"), Trabajo::aislamientoAereo);
        e.abrir(p, std::nullopt);
        // The whole row is compared with what the insulation domain returns for the same project
        // and the family of standards in the settings, so the facade must pass it on untouched.
        QCOMPARE(e.lecturas(), Aislamiento::lecturasPro(p, Ajustes::compartidos().d().familiaDeNormas, std::nullopt));
        // A trace in progress takes over the row even in an insulation job, and a single corner is
        // enough for that.
        e.ponerTrazo(std::vector<Punto>{{0, 0}});
        QCOMPARE(e.lecturas().front().rotulo, QStringLiteral("Trazando"));
    }

    void laOficinaMuestraSuDistanciaDeDistraccion()
    {
        Proyecto p = conCaras(QStringLiteral("Oficina"), Trabajo::oficinaAbierta);
        MedicionDeOficina m;
        m.recorrido = {{1, 1}, {2, 2}, {3, 3}};
        // The loop fills three points along the path: {2.0, 0.6, 55}, {3.0, 0.5, 54} and {4.0,
        // 0.4, 53}. The steady fall gives the distraction distance something to be computed from.
        for (int k = 0; k < 3; ++k)
            m.medidos[k] = PuntoDeOficina{2.0 + k, 0.6 - 0.1 * k, 55.0 - k};
        p.oficina = m;
        // The expected distance comes from the domain function, and the check that it exists must
        // come before it is dereferenced below.
        const std::optional<double> rD = Aislamiento::distanciaDeDistraccion(p);
        QVERIFY(rD);
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto fila = e.lecturas();
        QCOMPARE(fila.size(), size_t(3));
        QCOMPARE(fila[2].valor, Formato::m(*rD, 1));
    }

    // An open trace has one wall fewer than corners, since nothing joins the last corner to the
    // first: 1 corner gives 0 walls and 4 give 3.
    void filaDelTrazo_data()
    {
        QTest::addColumn<int>("esquinas");
        QTest::addColumn<QString>("muros");
        QTest::newRow("una") << 1 << QStringLiteral("0 muros");
        QTest::newRow("cuatro") << 4 << QStringLiteral("3 muros");
    }

    void filaDelTrazo()
    {
        QFETCH(int, esquinas);
        QFETCH(QString, muros);
        EstudioFacade e;
        e.abrir(conCaras(QStringLiteral("T")), std::nullopt);
        std::vector<Punto> trazo;
        for (int i = 0; i < esquinas; ++i)
            trazo.push_back(Punto{double(i % 2), double(i / 2)});
        e.ponerTrazo(trazo);
        const auto fila = e.lecturas();
        QCOMPARE(fila.size(), size_t(3));
        QCOMPARE(fila[0].valor, muros);
        // While the outline is open the row warns about it, and the third reading stays a dash
        // even with four corners.
        QCOMPARE(fila[0].estado, Estado::aviso(QStringLiteral("ABIERTO")));
        QCOMPARE(fila[2].valor, QStringLiteral("—"));
    }

    // A deviation of exactly one tolerance still counts as good. The rows at 1.1 fall just
    // outside, one on each side.
    void reverberacionEstimadaContraElObjetivo_data()
    {
        QTest::addColumn<double>("desvio");
        QTest::addColumn<QString>("marca");
        // desvio: where T0 lies from the target, in tolerances
        QTest::newRow("en el borde alto") << 1.0 << QStringLiteral("BIEN");
        QTest::newRow("por encima") << 1.1 << QStringLiteral("ALTA");
        QTest::newRow("por debajo") << -1.1 << QStringLiteral("BAJA");
    }

    // The room stays the same and the target moves around it. With t = 0.60 and a tolerance of
    // 0.10, a deviation of 1.1 puts the target at 0.49, so the room is 0.11 above it and reads
    // ALTA. With -1.1 the target is 0.71 and it reads BAJA.
    void reverberacionEstimadaContraElObjetivo()
    {
        QFETCH(double, desvio);
        QFETCH(QString, marca);
        Proyecto p = conCaras(QStringLiteral("Sala"));
        const double t = t0(p.recinto());
        // With a time of zero the rows would not describe a real room, so the test stops before
        // building the target on it.
        QVERIFY(t > 0);
        // The tolerance is read before the project has a target of its own, so the test counts on
        // that target not altering it.
        const double tol = Ajustes::compartidos().objetivo(p, Acustica::volumen(p.recinto())).tolerancia;
        QVERIFY(tol > 0);
        // The target is placed so that T0 = t + desvio·tol.
        p.objetivoPropio = t - desvio * tol;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto fila = e.lecturas();
        QCOMPARE(fila.size(), size_t(3));
        QCOMPARE(fila[0].referencia, QStringLiteral("5.00 × 4.00 × 3.00"));
        QCOMPARE(fila[2].valor, QString::asprintf("%.2f s", t));
        QCOMPARE(fila[2].estado.texto, marca);
        // The reading names the project's own target, with two decimals like the value beside it.
        QCOMPARE(fila[2].referencia, QString::asprintf("buscas %.2f", *p.objetivoPropio));
    }

    void unRecintoSinVolumenNoTieneSchroeder()
    {
        Proyecto p = conCaras(QStringLiteral("Plano"));
        // A height of zero makes the volume zero. The Schroeder frequency divides by the volume,
        // so the reading has to be a dash and not an infinite number.
        p.recintos.front().alto = 0;
        p.recintos.front().sistema = SistemaDeBocinas::cincoUno;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto fila = e.lecturas();
        QCOMPARE(fila[1].valor, QStringLiteral("—"));
        QCOMPARE(fila[2].referencia, QStringLiteral("no depende de las bocinas"));
    }

    // With a sub and a listening point in place, a fourth reading joins the three that the room
    // rows of the other tests have.
    void gravesConElSub()
    {
        Proyecto p = conCaras(QStringLiteral("Sub"));
        Bocina sub;
        sub.letra = Bocina::Letra::sub;
        sub.x = 1;
        sub.y = 1;
        p.recintos.front().bocinas.push_back(sub);
        p.recintos.front().escucha = Punto{3, 2};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // The row must show the same estimate the facade gives on its own, rounded to whole
        // decibels. The check that it exists guards the dereference below.
        const std::optional<double> g = e.gravesEnLaEscucha();
        QVERIFY(g);
        const auto fila = e.lecturas();
        QCOMPARE(fila.size(), size_t(4));
        QCOMPARE(fila[3].rotulo, QStringLiteral("Graves en la escucha"));
        QCOMPARE(fila[3].valor, QString::asprintf("±%.0f dB", *g));
        QCOMPARE(fila[3].referencia, QStringLiteral("con el sub ahí · estimado"));
    }

    void filaDeMedicion()
    {
        // Both durations are pinned because the expected "≈ 6 min" is written for them, and the
        // shared settings could hold something else.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::duracionDelBarrido, 10.0));
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::segundosDeRuido, 30.0));
        Proyecto p = conCaras(QStringLiteral("Medir"));
        // The level is fixed because the expected texts, such as "de 6", are written for it.
        p.plan.nivel = NivelISO::ingenieria;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::medicion);
        const auto fila = e.lecturas();
        QCOMPARE(fila.size(), size_t(3));
        QCOMPARE(fila[0].valor, QStringLiteral("0"));
        QCOMPARE(fila[0].referencia, QStringLiteral("de 6"));
        // Nothing has been measured yet: progress is zero, not absent, and the last reading has no
        // value to show.
        QCOMPARE(fila[0].estado, Estado::progreso(0));
        QCOMPARE(fila[1].valor, QStringLiteral("≈ 6 min"));
        QCOMPARE(fila[1].referencia, QStringLiteral("de 9"));
        QCOMPARE(fila[2].valor, QStringLiteral("—"));
    }

    // The outputs view: no proposal, an empty one, a draft, a sent one, another currency.
    void filaDeSalidas_data()
    {
        // The case number builds the project up: 0 has no version, 1 an empty one, and from 2 on
        // it has a panel. Cases 3 and 4 then act on the open project, marking the proposal as sent
        // or changing its currency.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("mandada");
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<bool>("conFolio");
        QTest::newRow("sin propuesta") << 0 << "—" << "sin mandar" << Estado::ninguno() << "" << false;
        // An empty proposal shows its name but has no state, total or folio. It is the pieces that
        // bring the quotation into being, not the version.
        QTest::newRow("propuesta vacía") << 1 << "Primera" << "sin mandar" << Estado::ninguno() << "" << false;
        QTest::newRow("borrador") << 2 << "Primera" << "sin mandar" << Estado::aviso(QStringLiteral("BORRADOR")) << "MXN"
                                  << true;
        QTest::newRow("mandada") << 3 << "Primera" << "mandada" << Estado::bien(QStringLiteral("MANDADA")) << "MXN" << true;
        // Changing the currency leaves the proposal a draft: the state depends on whether it was
        // sent.
        QTest::newRow("en dólares") << 4 << "Primera" << "sin mandar" << Estado::aviso(QStringLiteral("BORRADOR")) << "USD"
                                    << true;
    }

    void filaDeSalidas()
    {
        QFETCH(int, caso);
        QFETCH(QString, version);
        QFETCH(QString, mandada);
        QFETCH(Estado, estado);
        QFETCH(QString, moneda);
        QFETCH(bool, conFolio);
        // Pinned because the reference text spells it out: 0.4 becomes "40 % anticipo".
        Ajustes::compartidos().asignar(&Ajustes::Datos::anticipo, 0.4);
        Proyecto p = conCaras(QStringLiteral("Salidas"));
        if (caso > 0) {
            Version v;
            // The row shows the part of the name before the dot separator, so "Primera · graves"
            // is expected as "Primera".
            v.nombre = QStringLiteral("Primera · graves");
            if (caso > 1)
                v.piezas = {Entorno::panel(0.5)};
            p.versiones = {v};
        }
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::salidas);
        // Both actions work on the active project, so they have to come after abrir.
        if (caso == 3)
            e.marcarEnviada();
        if (caso == 4)
            e.cambiarMonedaDeCotizacion(QStringLiteral("USD"));

        const std::vector<Lectura> fila = e.lecturas();
        QCOMPARE(fila.size(), size_t(3));
        // Comparing complete Lectura values also checks the label, the reference and the state, so
        // a change in one of them fails here.
        QCOMPARE(fila[0], (Lectura{QStringLiteral("Cotización"), version, mandada, estado}));

        const std::optional<Cotizacion> q = e.cotizacion();
        QCOMPARE(q.has_value(), conFolio);
        QCOMPARE(fila[1].rotulo, QStringLiteral("Total"));
        if (q) {
            // Rules out a total of zero, which would otherwise let the formatted comparison pass
            // without proving much.
            QVERIFY(q->total() > 0);
            QCOMPARE(fila[1].valor, Formato::pesos(q->total(), moneda));
            QCOMPARE(fila[1].referencia, moneda + QStringLiteral(" · 40 % anticipo"));
        } else {
            // With no quotation the total is still shown as zero, in the default currency, so the
            // row keeps its three readings.
            QCOMPARE(fila[1].valor, QStringLiteral("$0"));
            QCOMPARE(fila[1].referencia, Formato::moneda());
        }
        QCOMPARE(fila[1].estado, Estado::ninguno());

        // The number of pages depends on settings shared with other tests, so it is asked of the
        // facade and not written as a number.
        const qint64 paginas = e.paginasDelInforme().size();
        QVERIFY(paginas > 0);
        QCOMPARE(fila[2], (Lectura{QStringLiteral("Informe"), QStringLiteral("%1 págs.").arg(paginas),
                                   conFolio ? q->folio : QStringLiteral("sin folio"), Estado::ninguno()}));
    }

    // A band may be left out for two reasons: it lies below the Schroeder frequency, or outside
    // the range of the ISO level. The rows cover the second alone and both together, in singular
    // and plural.
    void porQueNoCuentan_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("nota");
        // At 40 Hz even the 63 Hz band is above Schroeder, so the note speaks of the level alone,
        // which leaves 250 Hz to 2 kHz.
        QTest::newRow("control") << 40.0 << int(NivelISO::control)
                                 << QStringLiteral("63, 125 Hz, 4 y 8 kHz quedan fuera de lo que pide el nivel control.");
        // 63 and 125 Hz are both below 150 Hz, hence the plural "Las 2 primeras".
        QTest::newRow("ingeniería") << 150.0 << int(NivelISO::ingenieria)
                                    << QStringLiteral("Las 2 primeras caen debajo de Schroeder; 8 kHz queda fuera de lo que pide el nivel ingeniería.");
        // Just 63 Hz is below 100 Hz, hence the singular. That band is also outside the level's
        // range, which starts at 125 Hz, but the note names it once, under Schroeder.
        QTest::newRow("precisión") << 100.0 << int(NivelISO::precision)
                                   << QStringLiteral("La primera cae debajo de Schroeder; 8 kHz queda fuera de lo que pide el nivel precisión.");
    }

    void porQueNoCuentan()
    {
        QFETCH(double, fs);
        QFETCH(int, nivel);
        QFETCH(QString, nota);
        QCOMPARE(EstudioFacade::porQueNoCuentan(fs, NivelISO(nivel)), nota);
    }

    // Without a project the mixer still has its eight bands, labels, unit and a default target, so
    // it can be drawn empty. The bands carry no value and no flag.
    void mezclaSinProyecto()
    {
        EstudioFacade e;
        const auto m = e.mezcla();
        QCOMPARE(m.bandas.size(), size_t(8));
        QVERIFY(std::none_of(m.bandas.begin(), m.bandas.end(), [](const auto& b) { return b.valor || b.muerta || b.fuera; }));
        QCOMPARE(m.objetivo.t, 0.4);
        QCOMPARE(m.resumen, QStringLiteral("—"));
        QVERIFY(m.explicacion.isEmpty() && m.notaResumen.isEmpty());
        QCOMPARE(m.titulo, QStringLiteral("Bandas"));
        QCOMPARE(m.unidad, QStringLiteral(" s"));
        QCOMPARE(m.rotulos.back(), QStringLiteral("8k"));
        QCOMPARE(m.formato(0.456), QStringLiteral("0.46"));
    }

    // Runs one project through three views: measurement with nothing measured, analysis with
    // measured values, and design with a prediction. The target of 0.5 keeps the expected bands
    // easy to place.
    void mezclaMedidaYPrevista()
    {
        Proyecto p = conCaras(QStringLiteral("Mezcla"));
        p.plan.nivel = NivelISO::precision;
        p.objetivoPropio = 0.5;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::medicion);
        auto m = e.mezcla();
        QCOMPARE(m.explicacion, QStringLiteral("Lo que vas a poder reportar con nivel Precisión: de 125 Hz – 4 kHz."));
        // With nothing measured, the count of good bands is a dash and not a zero.
        QVERIFY(m.resumen.startsWith(QStringLiteral("— / ")));

        const double tol = m.objetivo.tol;
        EstudioFacade::FuentesDeMezcla fuentes;
        // The values are placed around the target using the mixer's own tolerance: bands 2 and 3
        // exactly on its edges, band 4 at twice the tolerance, and band 5 without a measurement.
        fuentes.medido = std::vector<std::optional<double>>{0.5, 0.5, 0.5 - tol, 0.5 + tol, 0.5 + 2 * tol, std::nullopt, 0.5, 0.5};
        e.ponerVista(Vista::analisis);
        // 100 Hz lies between the first two bands, so it discards 63 Hz and leaves 125 Hz in. The
        // last band, 8 kHz, is discarded by the precision level.
        fuentes.schroederMedido = 100;
        m = e.mezcla(fuentes);
        QVERIFY(m.bandas[0].muerta);
        QVERIFY(!m.bandas[1].muerta);
        QVERIFY(!m.bandas[2].fuera && !m.bandas[3].fuera);
        QVERIFY(m.bandas[4].fuera);
        QVERIFY(m.bandas[7].muerta);
        // Bands 0 and 7 are discarded, which leaves six. Of those, 1, 2, 3 and 6 are within
        // tolerance, 4 is outside and 5 has no value. The missing one still counts in the total,
        // hence 4 of 6.
        QCOMPARE(m.resumen, QStringLiteral("4 / 6"));
        QCOMPARE(m.peor(), std::optional(EstudioFacade::Mezcla::Peor{4, 0.5 + 2 * tol}));

        e.ponerVista(Vista::diseno);
        // The measured values are still in the sources, with their gap at band 5. In the design
        // view that band has a value too, and it can only come from the prediction.
        fuentes.prediccion = std::vector<double>(8, 0.5);
        m = e.mezcla(fuentes);
        QVERIFY(std::all_of(m.bandas.begin(), m.bandas.end(), [](const auto& b) { return b.valor.has_value(); }));
        QVERIFY(!m.resumen.startsWith(QStringLiteral("—")));
    }

    // The target is 0.5. Band 0 is the furthest, 1.5 away, but it is discarded, and band 3 has no
    // value. Bands 1 and 2 are both 0.5 away, and the tie goes to the first, so the answer is
    // index 1 with 1.0.
    void elPeorSaltaMuertasYEmpata()
    {
        EstudioFacade::Mezcla m;
        m.objetivo = {0.5, 0.25};
        m.bandas = {{2.0, true, true}, {1.0, false, true}, {0.0, false, true}, {std::nullopt, false, false}};
        QCOMPARE(m.peor(), std::optional(EstudioFacade::Mezcla::Peor{1, 1.0}));
        // A single band right on the target leaves no worst band, so the result is empty and not
        // that band.
        m.bandas = {{0.5, false, false}};
        QVERIFY(!m.peor());
    }

    // Whether the mixer is shown depends on the view and on the kind of job. Its state follows the
    // view until one is chosen by hand.
    void dondeSeMuestraLaMezcladora()
    {
        EstudioFacade e;
        QVERIFY(!e.muestraMezcladora());
        QVERIFY(e.estadoDeMezcladora() == EstudioFacade::EstadoDeMezcladora::tira);
        e.abrir(conCaras(QStringLiteral("M")), std::nullopt);
        QVERIFY(!e.muestraMezcladora());
        e.ponerVista(Vista::analisis);
        QVERIFY(e.muestraMezcladora());
        // Nobody has set the state yet, and it has gone from the strip to open with the change of
        // view.
        QVERIFY(e.estadoDeMezcladora() == EstudioFacade::EstadoDeMezcladora::abierta);
        e.ponerMezcladora(EstudioFacade::EstadoDeMezcladora::suelta);
        e.ponerVista(Vista::salidas);
        QVERIFY(!e.muestraMezcladora());
        e.ponerVista(Vista::analisis);
        // The state chosen by hand survives a visit to a view that does not show the mixer.
        QVERIFY(e.estadoDeMezcladora() == EstudioFacade::EstadoDeMezcladora::suelta);

        EstudioFacade aislamiento;
        aislamiento.abrir(conCaras(QStringLiteral("I"), Trabajo::impacto), std::nullopt);
        aislamiento.ponerVista(Vista::analisis);
        // The same view shows no mixer for an impact insulation job.
        QVERIFY(!aislamiento.muestraMezcladora());
    }
};

// Runs without a GUI application. The readings and the mixer come from the facade as plain values,
// so no window is needed to check them.
QTEST_GUILESS_MAIN(PruebaLecturas)
#include "tst_estudio_lecturas.moc"
