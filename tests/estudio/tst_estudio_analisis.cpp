// The analysed sweep set, the measured result, the impulse responses read back from the
// package and their caches, the analysis row of the status bar and the band mixer.

#include "Analizable.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Tratamiento/Resultado.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include <QTest>
#include <QThreadPool>

#include <map>

using namespace Analizable;
using Estado = Lectura::Estado;
using L = Bocina::Letra;

// Exercises the analysis side of the studio facade: which sweep set, loudspeaker and position are
// being looked at, and the figures, curves, status row and mixer columns that follow from that
// choice. A test typically builds a small project with the Analizable helpers, opens it in a fresh
// EstudioFacade, sets a view, tab or filter and reads the answers back. Impulse responses come
// either from a package, read by background threads, or from ponerIr, and the cache tests delete
// the audio folder so that later answers can only come from memory. The temporary folder and the
// shared settings outlive a single test, so the folder is prepared first and tests that change a
// setting leave it at true when they finish.
Q_DECLARE_METATYPE(Lectura::Estado)
Q_DECLARE_METATYPE(NivelISO)

class PruebaAnalisis : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Asks the shared settings for the target, giving them the volume worked out from the room's
    // own geometry. A test that needs the edges of the tolerance takes them from here, so it holds
    // whatever tolerance the settings apply.
    static Objetivo objetivoDe(const Proyecto& p)
    {
        return Ajustes::compartidos().objetivo(p, Acustica::volumen(p.recinto()));
    }

private slots:
    // QtTest runs this once before the other slots and skips them if it fails, so nothing below
    // has to check the folder again.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Tells apart the set marked as current, which is analysed by default, from one opened by its
    // id, and checks which neighbour each is compared with.
    void abrirYComparar()
    {
        Proyecto p = sala(QStringLiteral("Tres"));
        // Only the third set is current. It is compared with the second, the one just before it.
        p.barridos = {barrido({medida(1, L::a)}, false), barrido({medida(1, L::a)}, false), barrido({medida(1, L::a)}, true)};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QCOMPARE(e.barridoEnAnalisis()->id, p.barridos[2].id);
        QCOMPARE(e.barridoAnterior()->id, p.barridos[1].id);

        // Opening a set by id also switches the view and fills in whatever was not chosen yet: the
        // decay tab and position 3, although the only take is at position 1.
        e.abrirMedicion(p.barridos[0].id);
        QCOMPARE(e.vista(), Vista(Vista::analisis));
        QCOMPARE(e.pestanaDeAnalisis(), std::optional(EstudioFacade::PestanaDeAnalisis::decaimiento));
        QCOMPARE(e.posicionEnAnalisis(), std::optional(3));
        QCOMPARE(e.barridoEnAnalisis()->id, p.barridos[0].id);
        // The oldest is compared with the one after it.
        QCOMPARE(e.barridoAnterior()->id, p.barridos[1].id);
        // Looking at another set is not an edit, so the project must not ask to be saved.
        QVERIFY(!e.activo()->sucio);

        // A chosen tab and position stay.
        e.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::sti);
        e.ponerPosicionEnAnalisis(2);
        e.abrirMedicion(p.barridos[1].id);
        QCOMPARE(e.pestanaDeAnalisis(), std::optional(EstudioFacade::PestanaDeAnalisis::sti));
        QCOMPARE(e.posicionEnAnalisis(), std::optional(2));

        // A set that no longer exists falls back to the current one.
        e.abrirMedicion(QUuid::createUuid());
        QCOMPARE(e.barridoEnAnalisis()->id, p.barridos[2].id);
    }

    // A position number too large for the selection must leave it empty instead of being cut down
    // to some other number.
    void posicionFueraDeRangoNoSeElige()
    {
        Proyecto p = sala(QStringLiteral("Enorme"));
        // 2 to the power of 40 does not fit in 32 bits: a plain narrowing would give 0. The qint64
        // cast comes before the shift because shifting an int that far is undefined.
        p.plan.posiciones.back().numero = qint64(1) << 40;
        p.barridos = {barrido({medida(1, L::a)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.abrirMedicion(p.barridos[0].id);
        QVERIFY(!e.posicionEnAnalisis());
        // With no position chosen the takes are not filtered by position, so the single take at
        // position 1 is still listed.
        QCOMPARE(e.tomasEnAnalisis().size(), size_t(1));
    }

    // Making another set current is a change to the project that has to be saved, yet it adds no
    // entry to the history.
    void dejarVigenteGuarda()
    {
        Proyecto p = sala(QStringLiteral("Vigente"));
        p.barridos = {barrido({medida(1, L::a)}, false), barrido({medida(1, L::a)}, true)};
        p.barridos[1].cerrado = true;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // The size is noted after opening, so anything the opening itself may have added does not
        // count.
        const auto historial = e.proyecto()->historial.size();
        e.dejarVigente(p.barridos[0].id);
        QVERIFY(e.activo()->sucio);
        QVERIFY(e.guardadoPendiente());
        QCOMPARE(e.proyecto()->historial.size(), historial);
        // The mark moves from one set to the other: the old set has to lose it, and the analysis
        // follows the new one at once.
        QVERIFY(e.proyecto()->barridos[0].vigente);
        QVERIFY(!e.proyecto()->barridos[1].vigente);
        QCOMPARE(e.barridoEnAnalisis()->id, p.barridos[0].id);

        // The closed last run stays closed: new takes start a set of their own.
        QVERIFY(e.proyecto()->barridos[1].cerrado);

        // An id that matches no set takes the mark from the current one and gives it to nobody, so
        // there is nothing to analyse and no measured result. Compare abrirMedicion, where an
        // unknown id falls back to the current set.
        e.dejarVigente(QUuid::createUuid());
        QVERIFY(!e.barridoEnAnalisis());
        QVERIFY(!e.medido());
    }

    // The loudspeaker choices come from the letters that have takes in the analysed set. The first
    // field of CualBocina means all loudspeakers, and the letter counts when it is false.
    void bocinasEnAnalisis()
    {
        Proyecto p = sala(QStringLiteral("Bocinas"));
        p.barridos = {barrido({medida(1, L::b), medida(2, L::b)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // Both takes are of B, so there is one choice and no entry for all of them: that one
        // appears only when there are several letters to join.
        QCOMPARE(e.opcionesDeBocina().size(), size_t(1));
        QVERIFY(e.opcionesDeBocina()[0] == (EstudioFacade::CualBocina{false, L::b}));
        // Loudspeaker A is the default filter: it has no takes here.
        QVERIFY(e.tomasEnAnalisis().empty());
        // With all loudspeakers asked for, letter A has no takes to offer, so letraEnAnalisis
        // settles on B and tomasDeUnaBocina returns B's two takes. Choosing position 2 then leaves
        // one.
        e.ponerBocinaEnAnalisis({true, L::a});
        QCOMPARE(e.letraEnAnalisis(), L::b);
        QCOMPARE(e.tomasDeUnaBocina().size(), size_t(2));
        e.ponerPosicionEnAnalisis(2);
        QCOMPARE(e.tomasEnAnalisis().size(), size_t(1));

        // The project is swapped for a copy with one more take, of A. The lambda changes its own
        // copy, so p keeps its two takes.
        e.ponerActivo(EstudioFacade::Abierto{[&] {
            Proyecto q = p;
            q.barridos.front().tomas.push_back(medida(1, L::a));
            return q;
        }(), std::nullopt, false});
        // A comes first although its take was added last: the choices follow the letters and not
        // the order of measuring. The entry for all loudspeakers closes the list, which makes A, B
        // and all.
        const auto opciones = e.opcionesDeBocina();
        QCOMPARE(opciones.size(), size_t(3));
        QVERIFY(opciones[0] == (EstudioFacade::CualBocina{false, L::a}));
        QVERIFY(opciones[2].todas);
    }

    // Averages three takes band by band. The third has every band flagged as not valid, so it adds
    // nothing and tomasValidas is 2.
    void resultadoMedido()
    {
        Proyecto p = sala(QStringLiteral("Medido"));
        Bandas8 una(8, 0.5), otra(8, 0.7);
        // The second take has no time in the first band, which leaves a single value there while
        // the other bands have two.
        otra[0] = std::nullopt;
        std::vector<bool> soloGraves(8, false);
        soloGraves[1] = true;
        p.barridos = {barrido({medida(1, L::a, una), medida(2, L::a, otra), medida(3, L::a, una, std::vector<bool>(8, false))})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        const auto m = e.medido();
        QVERIFY(m);
        QCOMPARE(m->tomasValidas, qint64(2));
        // Only one take counts at 63 Hz: a mean and no spread.
        QCOMPARE(*m->t20[0], 0.5);
        // A spread needs two values. One value gives an empty deviation and not 0, which would
        // read as perfect agreement.
        QVERIFY(!m->desviacion[0]);
        // The mean of 0.5 and 0.7 is 0.6. The deviation is the sample one, dividing by n - 1:
        // (0.01 + 0.01) / 1 = 0.02, whose root is about 0.141. Dividing by n would give 0.1.
        QCOMPARE(*m->t20[3], 0.6);
        QVERIFY(std::abs(*m->desviacion[3] - std::sqrt(0.02)) < 1e-12);
        QCOMPARE(*e.tMedido(), 0.6);
        // In the helper room of 60 m³ a time of 0.6 s gives 2000 * sqrt(0.01) = 200 Hz.
        QVERIFY(std::abs(e.schroederMedido() - 2000 * std::sqrt(0.6 / 60)) < 1e-9);
    }

    // The Schroeder frequency always needs some reverberation time. This follows the order in
    // which one is looked for when no set is current, down to 0 when there is nothing to work
    // from.
    void schroederSinMedicion()
    {
        Proyecto p = sala(QStringLiteral("Sin"));
        p.barridos = {barrido({medida(1, L::a)}, false)};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        QVERIFY(!e.medido());
        // A stored set that is not current still measured the room: its time counts before
        // the drawn room's estimate.
        const auto guardado = Tratamiento::mediaDeMedias(Tratamiento::resultado(p.barridos.front())->t20);
        const auto t = Acustica::reverberacion(p.recinto());
        // Written with value_or so that the expected figure uses the same order: the stored set's
        // mean if it has one, otherwise the mean of the 500 Hz and 1 kHz estimates.
        const double esperado = 2000 * std::sqrt(guardado.value_or((t[3] + t[4]) / 2) / 60);
        QVERIFY(std::abs(e.schroederMedido() - esperado) < 1e-9);

        // Two vertices enclose no floor, so the room has no volume. The answer must be 0, because
        // dividing by that volume would give infinity or NaN. A facade with no project open
        // answers 0 too.
        p.recintos.front().vertices.resize(2);
        EstudioFacade plano;
        plano.abrir(p, std::nullopt);
        QCOMPARE(plano.schroederMedido(), 0.0);
        EstudioFacade vacio;
        QCOMPARE(vacio.schroederMedido(), 0.0);
    }

    // The texts must match exactly, capitals included. An unknown or empty text gives no tab
    // instead of a default one, so the caller can tell the difference.
    void pestanasPorTexto()
    {
        QCOMPARE(EstudioFacade::valor(EstudioFacade::PestanaDeAnalisis::sti), QStringLiteral("STI"));
        QCOMPARE(EstudioFacade::pestanaDeAnalisisDe(QStringLiteral("Cascada")),
                 std::optional(EstudioFacade::PestanaDeAnalisis::cascada));
        QVERIFY(!EstudioFacade::pestanaDeAnalisisDe(QStringLiteral("cascada")));
        QVERIFY(!EstudioFacade::pestanaDeAnalisisDe(QString()));
    }

    // ---- Impulse responses and their caches ----

    void respuestasDelPaquete()
    {
        Proyecto p = sala(QStringLiteral("Paquete"));
        p.barridos = {barrido({medida(1, L::a), medida(1, L::b)})};
        // The audio is written at 44100 Hz while the analysis works at 48000, so the reading has
        // to convert the rate.
        const QString paquete = conAudio(carpeta, p, QStringLiteral("paquete"), 0.5, 44100);
        EstudioFacade e;
        e.abrir(p, paquete);
        const Toma& t = p.barridos[0].tomas[0];
        // The files are read off the window's thread: the first asks start the reading.
        QTRY_COMPARE(e.irs(p.barridos[0].tomas).size(), size_t(2));
        // Created only after both responses have arrived, because the loading may well send
        // signals. From here on, asking again must send none.
        Senales senales(&e);
        const auto ir = e.ir(t);
        QVERIFY(ir);
        // 44100 samples at 44100 Hz last one second, which is 48000 samples after conversion. The
        // product 44100 * 48000 is 2,116,800,000 and still fits in an int.
        QCOMPARE(ir->size(), size_t(44100 * 48000 / 44100));
        // The pointers are compared, not the samples: a second ask must hand out the cached object
        // and not a fresh copy.
        QCOMPARE(e.ir(t).get(), ir.get());
        QCOMPARE(e.irs(p.barridos[0].tomas).size(), size_t(2));
        QCOMPARE(senales.cuantas(), qsizetype(0));

        // A simulated take lives only in the cache.
        Toma simulada = medida(1, L::a);
        // This text names no file in the package, so the first ask finds nothing. After ponerIr
        // the response is found by the take's id.
        simulada.audio = QStringLiteral("simulado");
        QVERIFY(!e.ir(simulada));
        e.ponerIr(simulada.id, std::vector<float>{0, 1, 0.5f});
        QCOMPARE(*e.ir(simulada), (std::vector<float>{0, 1, 0.5f}));

        // A path that leaves the package's audio folder is never read.
        QVERIFY(escribirCaf(carpeta.filePath(QStringLiteral("fuera.caf")), respuestaSintetica(4800, 10, 0.3, 48000), 48000));
        // Three ways out of the folder: climbing from inside audio, an absolute path, and climbing
        // from the package itself.
        for (const QString& ruta : {QStringLiteral("audio/../../fuera.caf"), carpeta.filePath(QStringLiteral("fuera.caf")),
                                    QStringLiteral("../fuera.caf")}) {
            Toma ajena = medida(1, L::a);
            ajena.audio = ruta;
            QVERIFY2(!e.ir(ajena), qPrintable(ruta));
            // Clarity does not fail along with the response. It falls back to an estimate from the
            // take's decay times and says so with teorica.
            QVERIFY(e.claridad(ajena)->teorica);
        }

        // An unsaved copy has no package to read from.
        EstudioFacade sinPaquete;
        sinPaquete.abrir(p, std::nullopt);
        QVERIFY(!sinPaquete.ir(t));
    }

    // Fills the caches, removes the audio files and asks for everything again. The figures must be
    // the same and no signal may be sent, since a window that repaints on a signal and reads again
    // while painting would never stop.
    void laSegundaLecturaNoCalculaNiAvisa()
    {
        Proyecto p = sala(QStringLiteral("Cache"));
        p.barridos = {barrido({medida(1, L::a), medida(2, L::a), medida(1, L::b)})};
        const QString paquete = conAudio(carpeta, p, QStringLiteral("cache"));
        EstudioFacade e;
        e.abrir(p, paquete);
        e.ponerVista(Vista::analisis);
        e.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::cascada);
        // The three responses must be in before anything is worked out. Otherwise clarity could be
        // the estimate from decay times, and the check on claridadEsTeorica below would fail.
        QTRY_COMPARE(e.irs(p.barridos[0].tomas).size(), size_t(3));
        Senales senales(&e);
        const auto bandas = e.claridadDelBarrido();
        const auto sti = e.stiPorPosicion();
        const auto crestas = e.cascadaCrestas();
        const auto curva = e.respuestaEnAnalisis(6);
        QVERIFY(!e.claridadEsTeorica());
        // Three takes but two positions, since A and B were both measured at position 1.
        QCOMPARE(sti.size(), size_t(2));
        QVERIFY(curva && curva->principal);

        // With the files gone every figure still comes back whole: nothing is read again.
        QVERIFY(QDir(paquete + QStringLiteral("/audio")).removeRecursively());
        QCOMPARE(e.claridadDelBarrido().size(), bandas.size());
        QCOMPARE(*e.claridadDelBarrido()[4].c50, *bandas[4].c50);
        QCOMPARE(e.stiPorPosicion(), sti);
        QCOMPARE(e.cascadaCrestas(), crestas);
        QVERIFY(!e.claridadEsTeorica());
        QVERIFY(e.respuestaEnAnalisis(6) == curva);
        // Called for their side effects alone: building the status row and the mixer must not send
        // signals either.
        e.lecturas();
        e.mezcla();
        QCOMPARE(senales.cuantas(), qsizetype(0));
    }

    // Opening a measurement starts work in the background, so that by the time the user reaches a
    // tab its figures are ready.
    void adelantarLlenaLasCaches()
    {
        Proyecto p = sala(QStringLiteral("Adelantar"));
        p.barridos = {barrido({medida(1, L::a), medida(2, L::a), medida(3, L::b)})};
        const QString paquete = conAudio(carpeta, p, QStringLiteral("adelantar"));
        EstudioFacade e;
        e.abrir(p, paquete);
        e.abrirMedicion(p.barridos[0].id);
        // waitForDone returns false if the threads are still busy after 30 s. It does not run the
        // event loop, so the finished work has to be reachable without any event being delivered
        // first.
        QVERIFY(Medicion::hilosDeFondo().waitForDone(30000));
        QVERIFY(QDir(paquete + QStringLiteral("/audio")).removeRecursively());
        // Covers the take of B as well, although A is the default filter: the work done ahead is
        // for the whole set and not only for what is shown.
        for (const Toma& t : p.barridos[0].tomas) {
            QVERIFY(e.ir(t));
            const auto c = e.claridad(t);
            QVERIFY(c && !c->teorica);
        }
    }

    // Destroys the facade while its background jobs may still be queued or running. The jobs must
    // not touch it afterwards.
    void adelantarSinModeloNoFalla()
    {
        Proyecto p = sala(QStringLiteral("Se va"));
        p.barridos = {barrido({medida(1, L::a), medida(2, L::a), medida(3, L::a), medida(1, L::b), medida(2, L::b)})};
        const QString paquete = conAudio(carpeta, p, QStringLiteral("seva"));
        {
            // The inner block ends the facade's life right after the work is started. Five takes
            // make it likely that some are still pending then.
            EstudioFacade e;
            e.abrir(p, paquete);
            e.adelantarAnalisis();
        }
        // Waiting here keeps the jobs inside this test, so that a crash shows up here and not in a
        // later one.
        QVERIFY(Medicion::hilosDeFondo().waitForDone(30000));
    }

    // Checks which take gives each loudspeaker its curve, which curve is the main one, and the
    // order of the rest.
    void curvasPorBocina()
    {
        Proyecto p = sala(QStringLiteral("Curvas"));
        p.recintos.front().sistema = SistemaDeBocinas::cincoUno;
        // The third loudspeaker is a copy of the first with its own letter and place, so the plan
        // has one for every letter measured.
        Bocina c = p.recintos.front().bocinas[0];
        c.letra = L::c;
        c.x = 2.5;
        p.recintos.front().bocinas.push_back(c);
        p.barridos = {barrido({medida(1, L::c), medida(1, L::b), medida(1, L::a), medida(2, L::a)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        std::map<L, std::vector<double>> esperadas;
        const auto f = Resultados::frecuenciasDeRespuesta();
        unsigned semilla = 1;
        for (const Toma& t : p.barridos[0].tomas) {
            // Seed and delay change with each take, 130 samples for the first, 160 for the second
            // and so on, so no two curves coincide and a mix-up would be noticed.
            auto ir = respuestaSintetica(24000, 100 + int(semilla) * 30, 0.4, 48000, semilla);
            ++semilla;
            // Only the first take of each letter is kept as expected: for A the one at position 1,
            // not the one at position 2. The curve is worked out before the response is moved into
            // the facade, which leaves ir without usable content.
            if (!esperadas.count(t.bocina))
                esperadas[t.bocina] = Resultados::curva(ir, 6, f);
            e.ponerIr(t.id, std::move(ir));
        }

        e.ponerBocinaEnAnalisis({true, L::a});
        auto curvas = e.respuestaEnAnalisis(6);
        QVERIFY(curvas && curvas->principal);
        QCOMPARE(*curvas->principal, esperadas[L::a]);
        // The others follow the 5.1 system's order: centre before right.
        QCOMPARE(curvas->otras.size(), size_t(2));
        QCOMPARE(curvas->otras[0].first, L::c);
        QCOMPARE(curvas->otras[0].second, esperadas[L::c]);
        QCOMPARE(curvas->otras[1].first, L::b);

        // With a single loudspeaker chosen its curve becomes the main one, and there are no others
        // to draw beside it.
        e.ponerBocinaEnAnalisis({false, L::c});
        curvas = e.respuestaEnAnalisis(6);
        QCOMPARE(*curvas->principal, esperadas[L::c]);
        QVERIFY(curvas->otras.empty());

        // Only the positions' first take of a letter is drawn; position 2 has none of C.
        e.ponerPosicionEnAnalisis(2);
        // The answer still exists but has no main curve, and without a curve there are no peaks to
        // match with modes.
        QVERIFY(!e.respuestaEnAnalisis(6)->principal);
        QVERIFY(e.picosConModo().empty());
    }

    // Reflections join two sources, the measured response and the geometry of the plan. Either a
    // missing loudspeaker or a missing take changes what can be given.
    void reflexionesDeLaPosicion()
    {
        Proyecto p = sala(QStringLiteral("Reflexiones"));
        p.barridos = {barrido({medida(1, L::a), medida(2, L::b)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        for (const Toma& t : p.barridos[0].tomas)
            e.ponerIr(t.id, respuestaSintetica(24000, 200, 0.4, 48000));
        // Nothing has been chosen yet, so this is loudspeaker A at position 1, and the direct
        // distance is the straight line between the two in three dimensions.
        const auto r = e.reflexionesEnAnalisis();
        QVERIFY(r && !r->etc.empty() && !r->calculadas.empty());
        const Bocina& a = p.recintos.front().bocinas[0];
        const Posicion& uno = p.plan.posiciones[0];
        QCOMPARE(r->directo, std::hypot(a.x - uno.x, a.y - uno.y, a.z - uno.z));

        // A measured take of a letter with no loudspeaker on the plan: the curve alone.
        e.cambiarRecinto(std::nullopt, QString(), [](Recinto& x) { x.bocinas.pop_back(); });
        e.ponerBocinaEnAnalisis({false, L::b});
        e.ponerPosicionEnAnalisis(2);
        const auto sinBocina = e.reflexionesEnAnalisis();
        QVERIFY(sinBocina && !sinBocina->etc.empty() && sinBocina->calculadas.empty());
        QCOMPARE(sinBocina->directo, 0.0);
        // Position 3 is on the plan but has no take, so there is no answer at all.
        e.ponerPosicionEnAnalisis(3);
        QVERIFY(!e.reflexionesEnAnalisis());

        // Without a chosen position, position 1 of the plan is the one; here there is none.
        e.ponerPosicionEnAnalisis(std::nullopt);
        Proyecto sinUno = *e.proyecto();
        sinUno.plan.posiciones.erase(sinUno.plan.posiciones.begin());
        EstudioFacade otro;
        otro.abrir(sinUno, std::nullopt);
        QVERIFY(!otro.reflexionesEnAnalisis());
    }

    // ---- The analysis row of the status bar ----

    void filaDeAnalisis_data()
    {
        // The columns of the table must have the same names and types as the QFETCH calls in
        // filaDeAnalisis. The types that Qt does not know are declared as metatypes at the top.
        QTest::addColumn<bool>("conMedicion");
        QTest::addColumn<double>("desvio");        // measured time minus the target
        QTest::addColumn<NivelISO>("nivel");
        QTest::addColumn<bool>("bajoSchroeder");   // noPrometerBajoSchroeder
        QTest::addColumn<QString>("valor");
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<QString>("dentro");
        QTest::addColumn<QString>("de");
        QTest::addColumn<Estado>("estadoDeBandas");

        const Estado ninguno;
        // Bands count within the level's range, and from the Schroeder frequency up (the
        // measured one) only when the settings promise nothing below it.
        QTest::newRow("sin medir") << false << 0.0 << NivelISO::ingenieria << false << QStringLiteral("—") << ninguno
                                   << QStringLiteral("—") << QStringLiteral("de 6") << ninguno;
        // The measured time depends on the row's deviation, so the value is left as %1 and filled
        // in by the test. The control level counts four bands and the others here six.
        QTest::newRow("control") << true << 0.0 << NivelISO::control << false << QStringLiteral("%1") << Estado::bien(QStringLiteral("BIEN"))
                                 << QStringLiteral("4") << QStringLiteral("de 4") << Estado::bien(QStringLiteral("LISTO"));
        // 0.5 s in 60 m³: a Schroeder frequency of 183 Hz leaves 125 Hz out.
        QTest::newRow("sobre Schroeder") << true << 0.0 << NivelISO::ingenieria << true << QStringLiteral("%1")
                                         << Estado::bien(QStringLiteral("BIEN")) << QStringLiteral("5") << QStringLiteral("de 5")
                                         << Estado::bien(QStringLiteral("LISTO"));
        // 0.5 + 0.3 gives 0.80 s in every band, so none of the six is within the target. The next
        // row does the same from below with 0.20 s.
        QTest::newRow("alta") << true << 0.3 << NivelISO::precision << false << QStringLiteral("%1") << Estado::aviso(QStringLiteral("ALTA"))
                              << QStringLiteral("0") << QStringLiteral("de 6") << Estado::aviso(QStringLiteral("FALTA"));
        QTest::newRow("baja") << true << -0.3 << NivelISO::precision << false << QStringLiteral("%1") << Estado::aviso(QStringLiteral("BAJA"))
                              << QStringLiteral("0") << QStringLiteral("de 6") << Estado::aviso(QStringLiteral("FALTA"));
    }

    // Builds one project per row, with its own target of 0.5 s and, if the row is measured, one
    // take with the same time in its eight bands.
    void filaDeAnalisis()
    {
        QFETCH(bool, conMedicion);
        QFETCH(double, desvio);
        QFETCH(NivelISO, nivel);
        QFETCH(bool, bajoSchroeder);
        QFETCH(QString, valor);
        QFETCH(Estado, estado);
        QFETCH(QString, dentro);
        QFETCH(QString, de);
        QFETCH(Estado, estadoDeBandas);

        // The settings are shared by the whole process, so they are set before the facade reads
        // them and put back to true on the last line. mezcladoraConLoMedido relies on that value.
        Ajustes::compartidos().cambiar([&](Ajustes::Datos& d) { d.noPrometerBajoSchroeder = bajoSchroeder; });
        Proyecto p = sala(QStringLiteral("Fila"));
        p.objetivoPropio = 0.5;
        p.plan.nivel = nivel;
        const double t = 0.5 + desvio;
        if (conMedicion)
            p.barridos = {barrido({medida(1, L::a, Bandas8(8, t))})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::analisis);
        const auto fila = e.lecturas();
        QCOMPARE(fila.size(), size_t(3));
        QCOMPARE(fila[0].rotulo, QStringLiteral("Reverberación medida"));
        // arg is called only for measured rows: the dash has no %1, and Qt warns when there is
        // nothing to replace.
        QCOMPARE(fila[0].valor, conMedicion ? valor.arg(QString::asprintf("%.2f s", t)) : valor);
        QCOMPARE(fila[0].referencia, QStringLiteral("buscas 0.50"));
        QCOMPARE(fila[0].estado, estado);
        QCOMPARE(fila[1].rotulo, QStringLiteral("Bandas dentro del objetivo"));
        QCOMPARE(fila[1].valor, dentro);
        QCOMPARE(fila[1].referencia, de);
        QCOMPARE(fila[1].estado, estadoDeBandas);
        QCOMPARE(fila[2].rotulo, QStringLiteral("Hallazgos"));
        QCOMPARE(fila[2].valor, QStringLiteral("0"));
        // No findings can mean two things, and the reference tells them apart: measured but not
        // worked out yet, or not measured at all.
        QCOMPARE(fila[2].referencia, conMedicion ? QStringLiteral("sin sacar") : QStringLiteral("sin medir"));
        Ajustes::compartidos().cambiar([](Ajustes::Datos& d) { d.noPrometerBajoSchroeder = true; });
    }

    // A time exactly on the edge of the tolerance is within the target, and one just past it is
    // not.
    void limitesDelObjetivoCuentanDentro()
    {
        Ajustes::compartidos().cambiar([](Ajustes::Datos& d) { d.noPrometerBajoSchroeder = false; });
        Proyecto p = sala(QStringLiteral("Limites"));
        p.objetivoPropio = 0.5;
        const Objetivo o = objetivoDe(p);
        Bandas8 t(8, 0.5);
        // Bands 3 and 4 sit on the lower and upper edge, so their mean is the target itself and
        // the first reading stays good. Band 5 goes 0.01 s too far and is the only one of the six
        // that fails.
        t[3] = o.t - o.tolerancia;
        t[4] = o.t + o.tolerancia;
        t[5] = o.t + o.tolerancia + 0.01;
        p.barridos = {barrido({medida(1, L::a, t)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::analisis);
        const auto fila = e.lecturas();
        QCOMPARE(fila[0].estado, Estado::bien(QStringLiteral("BIEN")));
        // 125 Hz to 4 kHz count (the setting promises under 183 Hz too); both ends of the
        // tolerance are within.
        QCOMPARE(fila[1].valor, QStringLiteral("5"));
        QCOMPARE(fila[1].estado, Estado::aviso(QStringLiteral("FALTA")));
        Ajustes::compartidos().cambiar([](Ajustes::Datos& d) { d.noPrometerBajoSchroeder = true; });
    }

    void hallazgosEnLaFila_data()
    {
        QTest::addColumn<std::vector<double>>("magnitudes");
        QTest::addColumn<QString>("referencia");
        // The limit for a serious finding includes its own value: 8.0 counts and 7.9 does not. The
        // rows also cover the wording, singular for 1 and plural for 0 and 2.
        QTest::newRow("uno grave") << std::vector<double>{8.0, 7.9} << QStringLiteral("1 grave");
        QTest::newRow("ninguno grave") << std::vector<double>{7.9, 5, 4} << QStringLiteral("0 graves");
        QTest::newRow("dos graves") << std::vector<double>{9, 12} << QStringLiteral("2 graves");
    }

    void hallazgosEnLaFila()
    {
        QFETCH(std::vector<double>, magnitudes);
        QFETCH(QString, referencia);
        // The project has findings but no sweep set. The row must then count the findings and not
        // say that nothing was measured.
        Proyecto p = sala(QStringLiteral("Graves"));
        for (double m : magnitudes) {
            Hallazgo h;
            h.tipo = Hallazgo::Tipo::modo;
            h.magnitud = m;
            p.hallazgos.push_back(h);
        }
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::analisis);
        const auto fila = e.lecturas();
        QCOMPARE(fila[2].valor, QString::number(magnitudes.size()));
        QCOMPARE(fila[2].referencia, referencia);
    }

    // ---- The band mixer in analysis ----

    void mezcladoraConLoMedido()
    {
        Proyecto p = sala(QStringLiteral("Mezcla"));
        p.objetivoPropio = 0.5;
        Bandas8 t(8, 0.5);
        // 4 kHz is left without a time, to see how the mixer counts a band that should have one.
        t[6] = std::nullopt;
        p.barridos = {barrido({medida(1, L::a, t)})};
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerVista(Vista::analisis);
        auto m = e.mezcla();
        QCOMPARE(m.titulo, QStringLiteral("Bandas"));
        QCOMPARE(*m.bandas[3].valor, 0.5);
        QVERIFY(!m.bandas[6].valor);
        // The measured Schroeder frequency (183 Hz) leaves 63 and 125 Hz out.
        QVERIFY(m.bandas[0].muerta && m.bandas[1].muerta && !m.bandas[2].muerta);
        // Five bands count, from 250 Hz to 4 kHz, as 8 kHz is outside the level's range. The one
        // without a time stays in the total but cannot be within the target, hence 4 of 5.
        QCOMPARE(m.resumen, QStringLiteral("4 / 5"));

        // Outside analysis the columns still show the measurement.
        e.ponerVista(Vista::recinto);
        QCOMPARE(*e.mezcla().bandas[3].valor, 0.5);

        // The clarity tab swaps in the clarity mixer; the decay tab keeps the times.
        e.ponerVista(Vista::analisis);
        e.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::claridad);
        QCOMPARE(e.mezcla().titulo, QStringLiteral("C80"));
        e.ponerPestanaDeAnalisis(EstudioFacade::PestanaDeAnalisis::decaimiento);
        QCOMPARE(e.mezcla().titulo, QStringLiteral("Bandas"));
    }
};

// Runs without a graphical application but with an event loop, which the QTRY checks need. The moc
// file is included below because the class is declared in a .cpp.
QTEST_GUILESS_MAIN(PruebaAnalisis)
#include "tst_estudio_analisis.moc"
