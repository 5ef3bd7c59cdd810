// A take run through the study model with a scripted engine: the screens, the retries,
// stopping, storing into the project the run began on, the live curve, the end of a
// position and of the plan, and the background noise with its live levels.

#include "Entorno.h"
#include "TomaDePrueba.h"
#include "SalaDePrueba.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/CurvaEnVivo.h"
#include "Negocio/Medicion/Trazo.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Nucleo/Audio/Tomador.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <random>

namespace {

// With a quiet background measured, so that measuring goes straight to the field.
Proyecto sala(const QString& nombre, const std::vector<Bocina::Letra>& letras, int posiciones)
{
    // Start from the helper's room and add one noise entry of eight levels of 30 with nc 25. That
    // 25 is the figure the noise-check test later finds in its notice. Tests that need the room
    // unmeasured clear ruidos before opening the project.
    Proyecto p = salaConBocinas(nombre, letras, posiciones);
    RuidoDeFondo r;
    r.dB = std::vector<double>(8, 30);
    r.nc = 25;
    p.ruidos.push_back(r);
    return p;
}

// Gives a reference into the model, not a copy, so what it shows follows the takes as they are
// stored. It dereferences proyecto() without a check, so a project has to be open when it is
// called.
const Proyecto& activo(const EstudioFacade& e)
{
    return *e.proyecto();
}

// Counts the takes of the newest set only. A project that has never been measured has no set at
// all, and that counts as 0 instead of reading back() of an empty vector.
size_t tomasEn(const Proyecto& p)
{
    return p.barridos.empty() ? 0 : p.barridos.back().tomas.size();
}

} // namespace


// The failure screen of a take that broke at a position: it keeps that position, so that
// going on measures it again.
static PantallaDeToma fallaEn(qint64 posicion, const QString& texto)
{
    // falla() takes only the text, so the position is filled in afterwards. Without it the
    // comparison with the model's screen would fail, since the tests expect the screen to keep the
    // position that broke.
    PantallaDeToma falla = PantallaDeToma::falla(texto);
    falla.posicion = posicion;
    return falla;
}

// Each test drives one fresh EstudioFacade whose playing and listening are replaced by scripted
// doubles. A test starts a run on the facade, moves it on by calling the doubles, and reads the
// result back from the facade. Most results are checked right after the call with no event loop
// turning, so the model has to react inside the double's callback; only the noise tests wait.
class PruebaToma : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;
    // The facade takes over both doubles, so the two raw pointers below are borrowed: they are
    // good from init() until cleanup() resets the facade, and must not be used outside a test.
    std::unique_ptr<EstudioFacade> e;
    TurnosDePrueba* turnos = nullptr;
    EscuchaDePrueba* escucha = nullptr;
    int campanadas = 0;
    std::vector<std::pair<QString, QString>> notificaciones;

    // Opens the project without a package path, so nothing on disk stands behind it. The test that
    // checks audio files calls the facade's abrir itself with a real package path.
    void abrir(const Proyecto& p) { e->abrir(p, std::nullopt); }

private Q_SLOTS:
    // Runs once, before any facade exists. The temporary folder has to be valid before the
    // environment is prepared on it, and it is shared by every test in the class.
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        Tomador::setApagado(true);
    }

    // Runs before each test, and before each row of a test with data, so no run, notice or count
    // carries over from the one before.
    void init()
    {
        // The settings are a shared object that outlives the facade, and several tests change
        // them. These three are put back to no retries, bell on and notification on, so the order
        // of the tests does not matter. The calibration is not restored here; the test that sets
        // it clears it.
        Ajustes& a = Ajustes::compartidos();
        a.asignar(&Ajustes::Datos::repetirSola, qint64(0));
        a.asignar(&Ajustes::Datos::sonarAlTerminar, true);
        a.asignar(&Ajustes::Datos::avisarAlTerminar, true);
        e = std::make_unique<EstudioFacade>();
        e->ponerTiempos({std::chrono::milliseconds(5), std::chrono::milliseconds(100000)});
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The same order is used for the listening double below.
        auto t = std::make_unique<TurnosDePrueba>();
        turnos = t.get();
        e->ponerTurnos(std::move(t));
        auto s = std::make_unique<EscuchaDePrueba>();
        escucha = s.get();
        e->ponerEscuchaDeRuido(std::move(s));
        campanadas = 0;
        notificaciones.clear();
        // In place of a real bell and desktop notification, the first callback counts and the
        // second keeps title and body. Both capture this, which is fine because cleanup() destroys
        // the facade before the test object goes.
        e->ponerEscritorio({[this] { ++campanadas; },
                            [this](const QString& t, const QString& c) { notificaciones.emplace_back(t, c); }});
    }

    void cleanup() { e.reset(); }

    void cadaBocinaSuenaEnOrdenYSeGuarda()
    {
        // Two loudspeakers and two positions make four plays, enough to tell the end of a
        // loudspeaker, the end of a position and the end of the plan from one another.
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a, Bocina::Letra::b}, 2));
        e->empezarToma(1);
        QVERIFY(e->tomaEnCurso());
        QVERIFY(e->tareaDeToma());
        QVERIFY(e->midiendoAlgo());
        // The arguments of sonando are position, loudspeaker, progress and attempt. Progress goes
        // from 0 to 0.5 when the double advances by half, and the attempt starts at 1.
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::sonando(1, Bocina::Letra::a, 0, 1)));
        turnos->avanzar(0.5);
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::sonando(1, Bocina::Letra::a, 0.5, 1)));
        // Ending the first play with eight valid bands has to store its take and start loudspeaker
        // b within this same call, since the next line already expects b's screen with its
        // progress back at 0.
        turnos->terminarCon(8);
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::sonando(1, Bocina::Letra::b, 0, 1)));
        QCOMPARE(tomasEn(activo(*e)), size_t(1));
        turnos->terminarCon(8);

        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        QVERIFY(!e->tomaEnCurso());
        QVERIFY(!e->tareaDeToma());
        QVERIFY(!e->midiendoAlgo());
        QCOMPARE(tomasEn(activo(*e)), size_t(2));
        QCOMPARE(turnos->pedidos.size(), size_t(2));
        QCOMPARE(turnos->pedidos[0].letra, Bocina::Letra::a);
        QCOMPARE(turnos->pedidos[1].letra, Bocina::Letra::b);
        // Two plays ended but the bell rang once: it marks the end of a position, not of each
        // loudspeaker.
        QCOMPARE(campanadas, 1);
        // Position 2 is still to measure: no desktop notification yet.
        QVERIFY(notificaciones.empty());

        // With position 2 done nothing is left in the plan, so this time the bell comes with the
        // desktop notification, whose body begins with the project's name.
        e->empezarToma(2);
        turnos->terminarCon(8);
        turnos->terminarCon(8);
        QCOMPARE(campanadas, 2);
        QCOMPARE(notificaciones.size(), size_t(1));
        QCOMPARE(notificaciones.front().first, QStringLiteral("Terminó la medición"));
        QVERIFY(notificaciones.front().second.startsWith(QStringLiteral("Sala: ya están todas las posiciones.")));
    }

    // Measuring a loudspeaker again at a position replaces its take, and the replaced
    // take's file leaves the package with it; the new one stays.
    void unaTomaReemplazadaSeLlevaSuArchivo()
    {
        const Proyecto p = sala(QStringLiteral("Caf"), {Bocina::Letra::a}, 1);
        const QString paquete = Entorno::paquete(carpeta, p, QStringLiteral("Caf"));
        e->abrir(p, paquete);
        // Writes a small file into the package's audio folder and makes the double report that
        // same relative path as the take's audio. The file has to exist before the take ends,
        // because the test is about the model deleting a real file. Only its presence is checked,
        // never its content.
        const auto tomarCon = [&](const QString& nombre, int validas) {
            QFile f(paquete + QStringLiteral("/audio/") + nombre);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("caf");
            f.close();
            turnos->audio = QStringLiteral("audio/") + nombre;
            e->empezarToma(1);
            QVERIFY(turnos->enMarcha);
            turnos->terminarCon(validas);
        };
        // No band is valid here, but init() set the retries to 0, so the take is stored on its
        // first attempt and keeps its file. The second take, with eight valid bands, then finds
        // something to replace: one take remains, pointing at p1-a-200.caf.
        tomarCon(QStringLiteral("p1-a-100.caf"), 0);
        QVERIFY(QFile::exists(paquete + QStringLiteral("/audio/p1-a-100.caf")));
        tomarCon(QStringLiteral("p1-a-200.caf"), 8);
        QCOMPARE(tomasEn(activo(*e)), size_t(1));
        QCOMPARE(activo(*e).barridos.back().tomas.front().audio, std::optional(QStringLiteral("audio/p1-a-200.caf")));
        QVERIFY(!QFile::exists(paquete + QStringLiteral("/audio/p1-a-100.caf")));
        QVERIFY(QFile::exists(paquete + QStringLiteral("/audio/p1-a-200.caf")));
        turnos->audio.reset();
    }

    // One loudspeaker and one position, so this single take ends both the position and the plan
    // and would otherwise ring and notify. With both settings off the screen still reaches its
    // end; only the two callbacks stay quiet.
    void sinCampanaNiAvisoSiLosAjustesNoQuieren()
    {
        Ajustes& a = Ajustes::compartidos();
        a.asignar(&Ajustes::Datos::sonarAlTerminar, false);
        a.asignar(&Ajustes::Datos::avisarAlTerminar, false);
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 1));
        e->empezarToma(1);
        turnos->terminarCon(8);
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        QCOMPARE(campanadas, 0);
        QVERIFY(notificaciones.empty());
    }

    // toques is the number of plays expected. The setting counts the extra attempts, so 2 allows
    // at most 1 + 2 = 3 plays; in the last row the second play brings five valid bands and the
    // third is not used.
    void reintentosSinBandaValida_data()
    {
        QTest::addColumn<qint64>("repetirSola");
        QTest::addColumn<int>("validasAlFinal");
        QTest::addColumn<int>("toques");
        QTest::newRow("sin reintentos") << qint64(0) << 0 << 1;
        QTest::newRow("dos reintentos, todos malos") << qint64(2) << 0 << 3;
        QTest::newRow("el segundo vale") << qint64(2) << 5 << 2;
    }
    void reintentosSinBandaValida()
    {
        QFETCH(qint64, repetirSola);
        QFETCH(int, validasAlFinal);
        QFETCH(int, toques);
        Ajustes::compartidos().asignar(&Ajustes::Datos::repetirSola, repetirSola);
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 1));
        e->empezarToma(1);
        // Every attempt but the last ends with no valid band. For the row with 2 retries and 5
        // valid bands, play 1 ends with 0 and the screen must then show attempt 2, which ends with
        // 5 and stops the loop.
        for (int intento = 1; intento <= toques; ++intento) {
            QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::sonando(1, Bocina::Letra::a, 0, intento)));
            const bool ultimo = intento == toques;
            turnos->terminarCon(ultimo ? validasAlFinal : 0);
        }
        QVERIFY(!turnos->enMarcha);
        QCOMPARE(int(turnos->pedidos.size()), toques);
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
        // Dropped attempts leave no trace: however many plays there were, one take is stored, and
        // its valid bands are those of the last attempt. When the retries run out, that last take
        // is stored even with none valid.
        QCOMPARE(tomasEn(activo(*e)), size_t(1));
        const auto& valida = activo(*e).barridos.back().tomas.front().valida;
        QCOMPARE(int(std::count(valida.begin(), valida.end(), true)), validasAlFinal);
    }

    // An attempt the output or the capture broke is played again, as often as a take
    // without a valid band, and refused with its reason only past that; a failure of the
    // devices is told at once.
    void intentoRotoSeRepite_data()
    {
        QTest::addColumn<qint64>("repetirSola");
        QTest::addColumn<bool>("pasajera");
        QTest::addColumn<int>("rotos");  // attempts that break before one passes
        QTest::addColumn<int>("toques");
        // Where rotos is 9 it exceeds the plays allowed, so no attempt passes. The last row has
        // two retries available and still expects one play, because a device failure is not
        // repeated.
        QTest::newRow("un salto, luego vale") << qint64(2) << true << 1 << 2;
        QTest::newRow("dos rotos, el tercero vale") << qint64(2) << true << 2 << 3;
        QTest::newRow("siempre rota") << qint64(2) << true << 9 << 3;
        QTest::newRow("sin reintentos") << qint64(0) << true << 9 << 1;
        QTest::newRow("el aparato falló") << qint64(2) << false << 9 << 1;
    }
    void intentoRotoSeRepite()
    {
        QFETCH(qint64, repetirSola);
        QFETCH(bool, pasajera);
        QFETCH(int, rotos);
        QFETCH(int, toques);
        Ajustes::compartidos().asignar(&Ajustes::Datos::repetirSola, repetirSola);
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 1));
        const QString texto = QStringLiteral("La grabación dio un salto; repite la toma.");
        e->empezarToma(1);
        for (int intento = 1; intento <= toques; ++intento) {
            QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::sonando(1, Bocina::Letra::a, 0, intento)));
            // Attempts up to rotos break and later ones pass. With rotos 2 and toques 3, plays 1
            // and 2 end in a fault and play 3 ends with eight valid bands.
            if (intento > rotos) {
                turnos->terminarCon(8);
                continue;
            }
            Medicion::ResultadoDeToma r;
            // Both faults carry the same text, so the kind of fault is the only thing that can
            // decide between playing again and giving up.
            r.falla = pasajera ? Tomador::Falla::deUnIntento(texto) : Tomador::Falla::aparato(texto);
            turnos->terminar(r);
        }
        QVERIFY(!turnos->enMarcha);
        QCOMPARE(int(turnos->pedidos.size()), toques);
        QVERIFY(!e->midiendoAlgo());
        // An attempt passed only if fewer broke than were played. Otherwise the screen must be the
        // failure with the reason and the position kept, and unlike a take that merely lacks valid
        // bands, nothing is stored.
        if (rotos < toques) {
            QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::terminada(1)));
            QCOMPARE(tomasEn(activo(*e)), size_t(1));
        } else {
            QCOMPARE(e->pantallaDeToma(), std::optional(fallaEn(1, texto)));
            QCOMPARE(tomasEn(activo(*e)), size_t(0));
        }
    }

    // The signals are built once per run and handed to every later turn.
    void laSenalSeReusaEntreBocinas()
    {
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a, Bocina::Letra::b}, 1));
        e->empezarToma(1);
        // The first order of a run arrives without signals, so the turn has to build them and
        // return them in its result together with their sampling rate.
        QVERIFY(!turnos->pedidos.back().excitacion);
        Medicion::ResultadoDeToma r;
        r.bandas = std::vector<Decaimiento::Banda>(8);
        r.bandas[3].valida = true;
        r.toma = Medicion::tomaDeBandas(r.bandas, 1, Bocina::Letra::a);
        r.excitacion = std::make_shared<const Medicion::Excitacion>();
        r.fs = 44100;
        const auto hecha = r.excitacion;
        turnos->terminar(r);
        // This compares shared pointers, so it holds only if loudspeaker b was handed the very
        // same object and not an equal copy. The rate must travel with it, since the signals were
        // made for that rate.
        QCOMPARE(turnos->pedidos.back().excitacion, hecha);
        QCOMPARE(turnos->pedidos.back().fsDeLaExcitacion, 44100.0);
    }

    // A stop during a play: the handles go at once, no other run starts while the turn
    // winds down, a recording already received is stored, and no further play follows.
    void pararGuardaLoYaGrabado_data()
    {
        QTest::addColumn<bool>("grabacionRecibida");
        QTest::newRow("la grabación ya estaba") << true;
        QTest::newRow("a mitad de la grabación") << false;
    }
    void pararGuardaLoYaGrabado()
    {
        QFETCH(bool, grabacionRecibida);
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a, Bocina::Letra::b}, 1));
        // Loudspeaker a is measured and stored first, so the stop arrives while b plays. The order
        // count is then 2 and has to stay there until a new run begins.
        e->empezarToma(1);
        turnos->terminarCon(8);
        QCOMPARE(tomasEn(activo(*e)), size_t(1));

        // After the stop the run is no longer in progress, yet midiendoAlgo stays true until the
        // double reports its end. In that interval the screen still says it is sounding, and a new
        // empezarToma is ignored: no third order is made.
        e->cancelarToma();
        QVERIFY(!e->tomaEnCurso());
        QVERIFY(!e->tareaDeToma());
        QCOMPARE(turnos->cancelaciones, 1);
        QVERIFY(e->midiendoAlgo());
        QCOMPARE(e->pantallaDeToma()->caso, PantallaDeToma::Caso::sonando);
        e->empezarToma(1);
        QVERIFY(!e->tomaEnCurso());
        QCOMPARE(turnos->pedidos.size(), size_t(2));

        // The turn now ends in one of two ways. A recording that was already received comes back
        // with six valid bands and becomes the second take; a turn cut midway brings only the
        // cancelled flag and leaves the one take from a.
        if (grabacionRecibida)
            turnos->terminarCon(6, true);
        else {
            Medicion::ResultadoDeToma r;
            r.cancelado = true;
            turnos->terminar(r);
        }
        // Either way the screen returns to the field at the same position, and no bell rings
        // because the position was not finished.
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
        QCOMPARE(tomasEn(activo(*e)), size_t(grabacionRecibida ? 2 : 1));
        QCOMPARE(turnos->pedidos.size(), size_t(2));
        QVERIFY(!e->midiendoAlgo());
        QCOMPARE(campanadas, 0);

        // Once the stopped turn has reported back, the model accepts a run again, and its first
        // play is the third order.
        e->empezarToma(1);
        QVERIFY(e->tomaEnCurso());
        QCOMPARE(turnos->pedidos.size(), size_t(3));
    }

    // A retry the stop cuts short is not played; the dropped attempt is not stored.
    void pararAntesDeUnReintentoNoLoToca()
    {
        // Two retries are allowed, so without the stop a result with no valid band would be played
        // again. After the stop it is neither repeated nor stored, unlike the six valid bands kept
        // in the test above.
        Ajustes::compartidos().asignar(&Ajustes::Datos::repetirSola, qint64(2));
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 1));
        e->empezarToma(1);
        e->cancelarToma();
        turnos->terminarCon(0, true);
        QCOMPARE(turnos->pedidos.size(), size_t(1));
        QCOMPARE(tomasEn(activo(*e)), size_t(0));
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::campo(1)));
    }

    // A stopped turn usually puts the screen back to the field when it reports its end. If another
    // screen was chosen in the meantime, the late report must leave that one in place.
    void unaTareaParadaNoPisaUnaPantallaNueva()
    {
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 2));
        e->empezarToma(1);
        e->cancelarToma();
        e->ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
        Medicion::ResultadoDeToma r;
        r.cancelado = true;
        turnos->terminar(r);
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::antesDeMedir()));
    }

    // Both rows end the run at the second of three loudspeakers. Risen noise goes back to the
    // field so the position can be tried again; a device failure shows its reason on the failure
    // screen.
    void finalesTempranos_data()
    {
        QTest::addColumn<bool>("ruidoSubio");
        QTest::addColumn<QString>("falla");
        QTest::addColumn<std::optional<PantallaDeToma>>("pantalla");
        QTest::newRow("subió el ruido") << true << QString() << std::optional(PantallaDeToma::campo(1));
        QTest::newRow("falló la salida") << false << QStringLiteral("No hay salida")
                                         << std::optional(fallaEn(1, QStringLiteral("No hay salida")));
    }
    void finalesTempranos()
    {
        QFETCH(bool, ruidoSubio);
        QFETCH(QString, falla);
        QFETCH(std::optional<PantallaDeToma>, pantalla);
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a, Bocina::Letra::b, Bocina::Letra::sub}, 1));
        e->empezarToma(1);
        turnos->terminarCon(8);
        Medicion::ResultadoDeToma r;
        r.ruidoSubio = ruidoSubio;
        // The fault is set only when the row has a text, so in the noise row ruidoSubio is the
        // only reason the run ends.
        if (!falla.isEmpty())
            r.falla = Tomador::Falla::aparato(falla);
        turnos->terminar(r);
        QCOMPARE(e->pantallaDeToma(), pantalla);
        // The first loudspeaker's take stays; nothing else plays; no end of position.
        QCOMPARE(tomasEn(activo(*e)), size_t(1));
        // Two orders, not three: a was stored, b ended early, and the sub was never asked for.
        QCOMPARE(turnos->pedidos.size(), size_t(2));
        QVERIFY(!e->tomaEnCurso());
        QCOMPARE(campanadas, 0);
    }

    // The sub is the third loudspeaker and plays on output channel 3. Its turn also ends with 8,
    // yet the stored take keeps only the first two of the eight bands as valid, because the others
    // lie outside its range.
    void elSubSuenaPorSuCanalConSuRango()
    {
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a, Bocina::Letra::b, Bocina::Letra::sub}, 1));
        e->empezarToma(1);
        turnos->terminarCon(8);
        turnos->terminarCon(8);
        QCOMPARE(turnos->pedidos.back().letra, Bocina::Letra::sub);
        QCOMPARE(turnos->pedidos.back().canalDeSalida, 3);
        QVERIFY(turnos->pedidos.back().bocina);
        turnos->terminarCon(8);
        const Toma& sub = activo(*e).barridos.back().tomas.back();
        QCOMPARE(sub.valida, (std::vector<bool>{true, true, false, false, false, false, false, false}));
    }

    // The run hands the noise check each recording: loud before the excitation and at the
    // end of its tail, it drops the take, judged against the noise of the project the run
    // began on even when a project measured noisier is active by then.
    void elRuidoSeJuzgaAlrededorDeLaExcitacion_data()
    {
        QTest::addColumn<float>("fondo");        // amplitude outside the excitation
        QTest::addColumn<bool>("otroActivo");    // the noisy project made active meanwhile
        QTest::addColumn<bool>("seDescarta");
        QTest::newRow("todo fuerte") << 0.1f << false << true;
        QTest::newRow("todo fuerte, otro proyecto activo") << 0.1f << true << true;
        QTest::newRow("sólo la excitación fuerte") << 0.0f << false << false;
    }
    void elRuidoSeJuzgaAlrededorDeLaExcitacion()
    {
        QFETCH(float, fondo);
        QFETCH(bool, otroActivo);
        QFETCH(bool, seDescarta);
        // The two projects differ in their background: nc 70 here against the 25 that sala() gives
        // the quiet one. The quiet one is opened last, so it is active when the run begins.
        Proyecto ruidoso = sala(QStringLiteral("Ruidoso"), {Bocina::Letra::a, Bocina::Letra::b}, 1);
        ruidoso.ruidos.back().nc = 70;
        const Proyecto callado = sala(QStringLiteral("Callado"), {Bocina::Letra::a, Bocina::Letra::b}, 1);
        abrir(ruidoso);
        abrir(callado);
        // The change of tab comes after the start on purpose. Against the noisy project's 70 the
        // check would have a different reference, and the notice would not begin with NC-25.
        e->empezarToma(1);
        if (otroActivo)
            e->ponerActivoID(ruidoso.id);

        // What the engine would record: the pre-roll, the signal, then the tail.
        const double fs = 48000;
        const auto n = [&](double segundos) { return size_t(segundos * fs); };
        // The fixed seed repeats the same noise on each run of the test.
        std::mt19937 azar(7);
        std::uniform_real_distribution<float> d(-1.0f, 1.0f);
        std::vector<float> grabacion;
        // senal is the sample index where the excitation ends, and total adds the tail the order
        // asked for. Samples from the pre-roll up to senal get amplitude 0.3, the rest get fondo.
        // With fondo 0 the recording is loud only during the excitation, which must not count as
        // risen noise.
        const size_t senal = n(Tomador::kPreRoll + turnos->segundos);
        const size_t total = n(Tomador::kPreRoll + turnos->segundos + turnos->pedidos.back().cola);
        for (size_t i = 0; i < total; ++i)
            grabacion.push_back(d(azar) * (i >= n(Tomador::kPreRoll) && i < senal ? 0.3f : fondo));
        // The model hands this check to the double along with the order. It is tested for presence
        // first because calling an empty function would throw.
        QVERIFY(turnos->ruidoSubio);
        QCOMPARE(turnos->ruidoSubio(grabacion, fs, Tomador::kPreRoll), seDescarta);
        const bool avisado = std::any_of(e->avisos().begin(), e->avisos().end(), [](const Aviso& a) {
            return a.titulo == QStringLiteral("Subió el ruido mientras medías");
        });
        QCOMPARE(avisado, seDescarta);
        if (seDescarta) {
            const Aviso& aviso = e->avisos().back();
            QVERIFY2(aviso.cuerpo.startsWith(QStringLiteral("De NC-25 a NC-")), qPrintable(aviso.cuerpo));
        }
    }

    // The checklist before the first measurement is the model's: built when that screen
    // comes up from the devices, the settings and the project, and built again (with a
    // change signal) when the settings or the project change while it shows.
    void laRevisionPreviaLaArmaElModelo()
    {
        // Without a measured background, asking to measure stops at the checklist; with the one
        // sala() adds it would go straight to the field. The list is empty until that screen
        // appears, and its appearance gives exactly one change signal.
        Proyecto p = sala(QStringLiteral("Sala"), {Bocina::Letra::a, Bocina::Letra::b}, 1);
        p.ruidos.clear();
        abrir(p);
        QVERIFY(e->revisiones().empty());
        QSignalSpy cambio(e.get(), &EstudioFacade::revisionesCambio);
        e->medirEn(1);
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::antesDeMedir()));
        QCOMPARE(cambio.count(), 1);
        const auto filas = [&] { return e->revisiones(); };
        // The microphone rows depend on the machine the test runs on, so four or five rows and
        // either title are accepted. The calibration row is always second and the noise row last,
        // which is why only those are compared whole.
        QVERIFY(filas().size() == 4 || filas().size() == 5);
        QVERIFY(filas().front().titulo == QStringLiteral("Micrófono conectado") || filas().front().titulo == QStringLiteral("Micrófono"));
        QCOMPARE(filas()[1], (Revision{QStringLiteral("Sin calibración"), QStringLiteral("los extremos se corren varios dB"),
                                       QStringLiteral("—"), Revision::Estado::aviso}));
        QCOMPARE(filas().back(), (Revision{QStringLiteral("Ruido de fondo"), QStringLiteral("se mide al empezar"),
                                           QStringLiteral("sin medir"), Revision::Estado::aviso}));

        // The row's ±2.3 dB is the largest deviation among the points regardless of sign: of 1.5,
        // 0 and 2.3 it takes 2.3. Setting the calibration is enough to rebuild the list; nothing
        // else is called before the row is read.
        Calibracion calibracion;
        calibracion.archivo = QStringLiteral("/tmp/umik/7001234.txt");
        calibracion.serie = QStringLiteral("700-1234");
        calibracion.puntos = {{20, -1.5}, {1000, 0}, {20000, 2.3}};
        QVERIFY(Ajustes::compartidos().fijarCalibracionVigente(calibracion));
        QCOMPARE(filas()[1], (Revision{QStringLiteral("Calibración cargada"), QStringLiteral("archivo de fábrica, número 700-1234"),
                                       QStringLiteral("±2.3 dB"), Revision::Estado::bien}));

        // The tab is copied, changed and handed back through ponerActivo, since that is how the
        // model learns the project changed. A plain edit of the copy would leave the list as it
        // was.
        EstudioFacade::Abierto tab = *e->activo();
        RuidoDeFondo ruido;
        ruido.dB = std::vector<double>(8, 50);
        ruido.nc = 99;
        tab.proyecto.ruidos.push_back(ruido);
        e->ponerActivo(tab);
        QCOMPARE(filas().back(), (Revision{QStringLiteral("Ruido de fondo"), QStringLiteral("arriba de lo que pide el uso"),
                                           QStringLiteral("NC-99"), Revision::Estado::aviso}));
        // At least three signals are expected: the list coming up, the new calibration and the new
        // noise. The count is kept so that a further revisar() can be shown to add none.
        const int cambios = cambio.count();
        QVERIFY(cambios >= 3);
        // Reading again with nothing changed tells nobody.
        e->revisar();
        QCOMPARE(cambio.count(), cambios);
        // The calibration lives in the shared settings and init() does not touch it, so it is
        // removed here for the tests that follow.
        QVERIFY(Ajustes::compartidos().fijarCalibracionVigente(std::nullopt));
    }

    // The tail follows the target stretched to the room's volume: a 960 m³ place of
    // worship aims at 1.8 s rather than the table's 1.4 s, so 3.2 s are recorded after
    // the signal. Every loudspeaker of the run takes it from the run's own project.
    void laColaSigueAlObjetivoDelVolumen()
    {
        Proyecto culto = sala(QStringLiteral("Culto"), {Bocina::Letra::a, Bocina::Letra::b}, 1);
        culto.uso = UsoDelCuarto::culto;
        Recinto& r = culto.recinto();
        // A floor of 16 by 15 with a height of 4 gives the 960 m³ that the target is stretched
        // for. The faces are absorbent enough to keep every band's reverberation under 1.8 s, as
        // the loop below confirms; a longer one could set the tail instead of the target.
        r.vertices = {{0, 0}, {16, 0}, {16, 15}, {0, 15}};
        r.alto = 4;
        r.caras = Medicion::carasDeRectangulo({QStringLiteral("panel-100"), QStringLiteral("alfombra"), QStringLiteral("panel-100")});
        QCOMPARE(Acustica::volumen(r), 960.0);
        // The bare room decays faster than its target, so the target sets the tail.
        for (double t : Acustica::reverberacion(r))
            QVERIFY(t < 1.8);
        const Proyecto chica = sala(QStringLiteral("Chica"), {Bocina::Letra::a, Bocina::Letra::b}, 1);
        abrir(chica);
        abrir(culto);
        QVERIFY(std::abs(e->colaDeLaToma() - 3.2) < 1e-9);

        // The second project is made active between the two plays. Its own tail differs by more
        // than 0.1 s, so if the order for loudspeaker b were taken from the active project, the
        // 3.2 in the final loop would fail.
        e->empezarToma(1);
        e->ponerActivoID(chica.id);
        QVERIFY(std::abs(e->colaDeLaToma() - 3.2) > 0.1);
        turnos->terminarCon(8);
        QCOMPARE(turnos->pedidos.size(), size_t(2));
        for (const auto& pedido : turnos->pedidos)
            QVERIFY2(std::abs(pedido.cola - 3.2) < 1e-9, qPrintable(QString::number(pedido.cola)));
    }

    // The take goes to the project the run began on, whatever tab is active; a project
    // closed meanwhile loses it with a notice and nothing else is touched.
    void laTomaVaAlProyectoDeOrigen()
    {
        // Both projects have the same loudspeakers and positions, so a take stored in the wrong
        // one would fit there and only the counts could show it.
        const Proyecto uno = sala(QStringLiteral("Uno"), {Bocina::Letra::a, Bocina::Letra::b}, 1);
        const Proyecto dos = sala(QStringLiteral("Dos"), {Bocina::Letra::a, Bocina::Letra::b}, 1);
        abrir(dos);
        abrir(uno);
        e->empezarToma(1);
        e->ponerActivoID(dos.id);
        turnos->terminarCon(8);
        QCOMPARE(tomasEn(activo(*e)), size_t(0));
        // Uno is no longer the active project, so it is looked up by id among the open ones to see
        // that it received the take.
        const auto tabUno = std::find_if(e->abiertos().begin(), e->abiertos().end(),
                                         [&](const auto& t) { return t.proyecto.id == uno.id; });
        QCOMPARE(tomasEn(tabUno->proyecto), size_t(1));

        // Uno is closed while loudspeaker b is playing. When that play ends there is nowhere to
        // store it: a notice says so, Dos stays without takes, and the run ends.
        e->cerrarSinGuardar(uno.id);
        turnos->terminarCon(8);
        QVERIFY(std::any_of(e->avisos().begin(), e->avisos().end(),
                            [](const Aviso& a) { return a.titulo == QStringLiteral("No se guardó la toma"); }));
        QCOMPARE(tomasEn(activo(*e)), size_t(0));
        QVERIFY(!e->tomaEnCurso());
        QVERIFY(!e->tareaDeToma());
        QCOMPARE(turnos->pedidos.size(), size_t(2));
    }

    // The room has two positions, so 7 is outside the plan. In both rows the run is refused before
    // any order reaches the double, and the latest notice gives the reason.
    void noSeEmpiezaSinBocinasNiPosicion_data()
    {
        QTest::addColumn<bool>("conBocinas");
        QTest::addColumn<qint64>("posicion");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("sin bocinas") << false << qint64(1) << QStringLiteral("No hay bocinas en el plano");
        QTest::newRow("posición fuera del plan") << true << qint64(7) << QStringLiteral("La posición 7 ya no está en el plan");
    }
    void noSeEmpiezaSinBocinasNiPosicion()
    {
        QFETCH(bool, conBocinas);
        QFETCH(qint64, posicion);
        QFETCH(QString, titulo);
        abrir(sala(QStringLiteral("Sala"), conBocinas ? std::vector{Bocina::Letra::a} : std::vector<Bocina::Letra>{}, 2));
        e->empezarToma(posicion);
        QVERIFY(!e->tomaEnCurso());
        QVERIFY(turnos->pedidos.empty());
        QCOMPARE(e->avisos().back().titulo, titulo);
    }

    void laCurvaEnVivoSigueAlBarrido()
    {
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a, Bocina::Letra::b}, 1));
        QSignalSpy curva(e.get(), &EstudioFacade::curvaEnVivoCambio);
        e->empezarToma(1);
        // avanzar takes a fraction of signal plus tail, not seconds, so every time below is
        // divided by their sum. The tail is read from the order because it depends on the room.
        const double cola = turnos->pedidos.back().cola;
        const double total = turnos->segundos + cola;
        turnos->avanzar(0.1 / total);  // still in the first 0.2 s
        QVERIFY(e->curvaEnVivo().empty());
        turnos->avanzar(1.0 / total);  // halfway through a 2 s sweep
        QCOMPARE(e->curvaEnVivo().size(), size_t(1));
        // One second into a two-second sweep is its geometric middle: 20 times the square root of
        // 1000, about 632 Hz, halfway between 20 and 20000 on a logarithmic scale.
        QVERIFY(std::abs(e->curvaEnVivo().front().first - 20 * std::sqrt(1000.0)) < 1e-6);
        // Half a second into the tail no frequency is sounding, so the curve keeps its single
        // point. It is emptied when the take ends, ready for loudspeaker b.
        turnos->avanzar((turnos->segundos + 0.5) / total);  // in the tail
        QCOMPARE(e->curvaEnVivo().size(), size_t(1));
        turnos->terminarCon(8);
        QVERIFY(e->curvaEnVivo().empty());
        QVERIFY(curva.count() >= 2);
    }

    // An hz of 0 in a row means that no point is expected. The sub's middle is 20 times the square
    // root of 10, about 63 Hz, because its sweep spans a factor of 10 where the others span 1000.
    void puntoDeLaCurva_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("sub");
        QTest::addColumn<double>("hz");
        QTest::newRow("antes de 0.2 s") << 0.1 << false << 0.0;
        QTest::newRow("mitad del barrido") << 2.0 << false << 20 * std::sqrt(1000.0);
        QTest::newRow("mitad del sub") << 2.0 << true << 20 * std::sqrt(10.0);
        QTest::newRow("en la cola") << 4.5 << false << 0.0;
    }
    void puntoDeLaCurva()
    {
        QFETCH(double, t);
        QFETCH(bool, sub);
        QFETCH(double, hz);
        const double senal = 4, cola = 2;
        // With a signal of 4 s and a tail of 2 s, t = 2 goes in as 2/6 and is half the sweep,
        // while t = 4.5 is already in the tail. The level of -30 must come out unchanged.
        const auto punto = Medicion::puntoDeLaCurva(t / (senal + cola), senal, cola, sub, -30);
        QCOMPARE(punto.has_value(), hz > 0);
        if (punto) {
            QVERIFY(std::abs(punto->first - hz) < 1e-9);
            QCOMPARE(punto->second, -30.0);
        }
    }

    // The live levels appear while the noise records, from its newest samples, and are
    // gone once the measurement is stored.
    void ruidoConNivelesEnVivo()
    {
        Proyecto p = sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 1);
        p.ruidos.clear();
        abrir(p);
        std::mt19937 azar(3);
        std::uniform_real_distribution<float> d(-0.01f, 0.01f);
        // One second of quiet noise at 48000 samples per second. The double offers it as the
        // newest samples, which the live levels are worked out from.
        for (int i = 0; i < 48000; ++i)
            escucha->recientes.push_back(d(azar));
        QSignalSpy enVivo(e.get(), &EstudioFacade::ruidoEnVivoCambio);
        e->empezarRuido(RuidoDeFondo::Condicion::conClima);
        QCOMPARE(e->pantallaDeToma(), std::optional(PantallaDeToma::ruido(0)));
        QVERIFY(e->tareaDeRuido());
        // The levels do not arrive within the call, so the event loop is run until they appear,
        // for ten seconds at most. The end of the measurement is awaited in the same way.
        QVERIFY(QTest::qWaitFor([&] { return e->ruidoEnVivo().has_value(); }, 10000));
        QCOMPARE(e->ruidoEnVivo()->size(), size_t(8));
        // The expected levels come from the model's own function over the same samples, so this
        // shows that the live reading uses exactly those samples; it does not check the levels
        // themselves.
        QCOMPARE(*e->ruidoEnVivo(), EstudioFacade::nivelesDeRuido(escucha->recientes, 48000));

        Tomador::Resultado r;
        r.grabacion = escucha->recientes;
        escucha->terminar(r);
        QVERIFY(QTest::qWaitFor([&] { return !e->tareaDeRuido(); }, 10000));
        QVERIFY(!e->ruidoEnVivo());
        QCOMPARE(activo(*e).ruidos.size(), size_t(1));
        QCOMPARE(activo(*e).ruidos.back().dB, EstudioFacade::nivelesDeRuido(escucha->recientes, 48000));
        QCOMPARE(activo(*e).historial.back().tipo, EventoDelHistorial::Tipo::ruido);
    }

    // A noise measured in this run holds while the plan's positions stay as they were;
    // a moved position or another set of them needs the noise measured again, and that
    // new noise holds for the new set.
    void elRuidoValeMientrasLasPosicionesNoCambian_data()
    {
        // vale serves twice: it says whether the plan's positions stay equal to the original ones
        // and whether the noise must still hold afterwards.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("vale");
        QTest::newRow("nada") << "nada" << true;
        QTest::newRow("el punto de escucha") << "escucha" << true;
        QTest::newRow("una posición movida") << "mover" << false;
        QTest::newRow("otro nivel, más posiciones") << "nivel" << false;
    }
    void elRuidoValeMientrasLasPosicionesNoCambian()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, vale);
        Proyecto p = sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 2);
        p.ruidos.clear();
        // The level is fixed at control so that changing it to precision later really adds
        // positions.
        p.plan.nivel = NivelISO::control;
        abrir(p);
        // Measures the background from start to finish: fills the double with samples, starts,
        // ends it with the same recording and waits until the model has stored it. It is used
        // before the change and again after it.
        const auto medirRuido = [&] {
            escucha->recientes.assign(48000, 0.001f);
            e->empezarRuido(RuidoDeFondo::Condicion::conClima);
            QVERIFY(e->tareaDeRuido());
            Tomador::Resultado r;
            r.grabacion = escucha->recientes;
            escucha->terminar(r);
            QVERIFY(QTest::qWaitFor([&] { return !e->tareaDeRuido(); }, 10000));
        };
        medirRuido();
        QCOMPARE(activo(*e).ruidos.size(), size_t(1));
        QVERIFY(e->ruidoVigente());

        if (cambio == QStringLiteral("escucha")) {
            // Something else on the plan changes: the positions do not.
            e->ponerEscucha({2.5, 3});
        } else if (cambio == QStringLiteral("mover")) {
            // The move is followed by letting go of the position, so the change is complete before
            // the noise is asked about.
            e->moverPosicion(2, {3.5, 3});
            e->soltarPosicion();
        } else if (cambio == QStringLiteral("nivel")) {
            e->cambiarNivel(NivelISO::precision);
        }
        // First make sure the change did what its row says, comparing with the plan as it was
        // opened. Otherwise the noise check below could pass for the wrong reason.
        QCOMPARE(activo(*e).plan.posiciones == p.plan.posiciones, vale);
        if (cambio == QStringLiteral("nivel"))
            QVERIFY(activo(*e).plan.posiciones.size() > p.plan.posiciones.size());
        QCOMPARE(e->ruidoVigente(), vale);
        if (vale)
            return;
        // Measured again, the noise holds for the positions as they now are.
        medirRuido();
        QCOMPARE(activo(*e).ruidos.size(), size_t(2));
        QVERIFY(e->ruidoVigente());
    }

    // Stopping the noise clears the screen altogether, where a stopped take goes back to the
    // field. Nothing is stored, and the notice has the tone of a caution, not of a failure.
    void pararElRuidoNoGuardaNada()
    {
        Proyecto p = sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 1);
        p.ruidos.clear();
        abrir(p);
        e->empezarRuido(RuidoDeFondo::Condicion::sinClima);
        e->pararRuido();
        QCOMPARE(escucha->cancelaciones, 1);
        QVERIFY(!e->pantallaDeToma());
        QVERIFY(!e->tareaDeRuido());
        QVERIFY(!e->ruidoEnVivo());
        QVERIFY(activo(*e).ruidos.empty());
        QCOMPARE(e->avisos().back().titulo, QStringLiteral("Se paró la escucha"));
        QCOMPARE(e->avisos().back().tono, Aviso::Tono::cuidado);
    }

    // The action is a text, with the position after a colon for repetir. A text that is not a
    // number starts nothing and raises no notice of its own. An empty aviso means that no new
    // notice is expected.
    void botonesDeLosAvisos_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("midiendo");
        QTest::addColumn<int>("medidas");  // positions measured before pressing
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<int>("tocaLaPosicion");  // 0: no take starts
        QTest::newRow("repetir mientras suena") << "repetir:1" << true << 0 << "Hay una toma sonando" << 0;
        QTest::newRow("repetir sin número") << "repetir:x" << false << 0 << "" << 0;
        QTest::newRow("repetir la 2") << "repetir:2" << false << 0 << "" << 2;
        QTest::newRow("terminar con una pendiente") << "terminar" << false << 1 << "Falta la posición 2" << 0;
        QTest::newRow("reintentar sigue con la pendiente") << "reintentar" << false << 1 << "" << 2;
        QTest::newRow("reintentar sin pendientes") << "reintentar" << false << 2 << "Ya están todas las posiciones" << 0;
    }
    void botonesDeLosAvisos()
    {
        QFETCH(QString, accion);
        QFETCH(bool, midiendo);
        QFETCH(int, medidas);
        QFETCH(QString, aviso);
        QFETCH(int, tocaLaPosicion);
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 2));
        for (int n = 1; n <= medidas; ++n) {
            e->empezarToma(n);
            turnos->terminarCon(8);
        }
        if (midiendo)
            e->empezarToma(1);
        // Counted after the preparation, so that the takes measured beforehand and the one left
        // playing are not mistaken for the button's effect.
        const size_t antes = turnos->pedidos.size();
        // This failure is built without a position, unlike those of fallaEn, so reintentar goes on
        // with the first position still to measure: 2 when only 1 is done. While a take plays, its
        // own screen is left as it is.
        e->ponerPantallaDeToma(midiendo ? e->pantallaDeToma() : std::optional(PantallaDeToma::falla(QStringLiteral("x"))));
        const Aviso boton{.titulo = QStringLiteral("Botón"), .acciones = {{QStringLiteral("B"), true, accion}}};
        e->avisar(boton, false);
        e->accionDeAviso(boton, boton.acciones.front());
        // Either the press raises the expected notice, or the notice that held the button must no
        // longer be the latest one.
        if (!aviso.isEmpty())
            QCOMPARE(e->avisos().back().titulo, aviso);
        else
            QVERIFY(e->avisos().empty() || e->avisos().back().titulo != QStringLiteral("Botón"));
        QCOMPARE(turnos->pedidos.size(), antes + (tocaLaPosicion ? 1 : 0));
        if (tocaLaPosicion)
            QCOMPARE(turnos->pedidos.back().posicion, qint64(tocaLaPosicion));
    }

    // With every position measured, terminar closes the run where the earlier row refused it: the
    // screen goes away, the set is the current one and the view moves to the analysis.
    void terminarCierraLaCorrida()
    {
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 1));
        e->empezarToma(1);
        turnos->terminarCon(8);
        const Aviso boton{.titulo = QStringLiteral("Botón"), .acciones = {{QStringLiteral("B"), true, QStringLiteral("terminar")}}};
        e->accionDeAviso(boton, boton.acciones.front());
        QVERIFY(activo(*e).barridos.back().vigente);
        QVERIFY(!e->pantallaDeToma());
        QCOMPARE(e->vista(), Vista(Vista::analisis));
    }

    // The newest set is the one the analysis and the findings go by, from its first take on.
    void elPrimerBarridoEsElVigenteDesdeSuPrimeraToma()
    {
        // Three positions, so after one take the run is still open and the next take can show
        // whether it joins the same set.
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 3));
        e->empezarToma(1);
        turnos->terminarCon(8);
        QCOMPARE(activo(*e).barridos.size(), size_t(1));
        const Barrido& unico = activo(*e).barridos.front();
        QVERIFY(unico.vigente);
        QVERIFY(e->barridoEnAnalisis());
        QCOMPARE(e->barridoEnAnalisis()->id, unico.id);
        e->abrirMedicion(unico.id);
        // Findings are drawn from a set with a single take, and right afterwards they must not
        // count as out of date.
        e->sacarHallazgos();
        QVERIFY(!e->hallazgosViejos());
        // The run is still open: the next take joins the same set.
        e->empezarToma(2);
        turnos->terminarCon(8);
        QCOMPARE(activo(*e).barridos.size(), size_t(1));
        QCOMPARE(activo(*e).barridos.front().tomas.size(), size_t(2));
    }

    // Measured in part, quoted, sent and installed: the measurement after the works is a set
    // of its own, the one before keeps its takes, and the verification compares the two.
    void despuesDeInstalarSeMideEnUnBarridoPropio()
    {
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 3));
        // Only positions 1 and 2 of 3 are measured, so position 3 is still pending when the works
        // are done.
        for (qint64 posicion : {1, 2}) {
            e->empezarToma(posicion);
            turnos->terminarCon(8);
        }
        // A copy, not a reference: the set in the project is closed and loses its place as current
        // later on, and this keeps it as it was for the comparison.
        const Barrido antes = activo(*e).barridos.back();
        QCOMPARE(antes.tomas.size(), size_t(2));

        e->sembrarVersiones();
        const auto& versiones = activo(*e).versiones;
        // The quote needs a version that has pieces, and the seeded versions may include one
        // without. The order that follows matters to the scenario: quoted, sent, installed, and
        // only then measured again.
        const auto conPiezas = std::find_if(versiones.begin(), versiones.end(),
                                            [](const Version& v) { return !v.piezas.empty(); });
        QVERIFY(conPiezas != versiones.end());
        e->cotizar(conPiezas->id);
        e->marcarEnviada();
        QVERIFY(e->cotizacion() && e->cotizacion()->enviada);
        e->marcarInstalado();
        QVERIFY(activo(*e).instalado);
        e->medirOtraVez();
        QCOMPARE(e->vista(), Vista(Vista::medicion));
        // The next position is 1 again and not the pending 3, which shows that measuring again
        // begins a new set instead of completing the old one.
        QCOMPARE(e->siguientePosicion(), std::optional<qint64>(1));
        for (qint64 posicion : {1, 2, 3}) {
            e->empezarToma(posicion);
            turnos->terminarCon(8);
        }
        e->cerrarBarrido();

        const Proyecto& p = activo(*e);
        QCOMPARE(p.barridos.size(), size_t(2));
        // The set before the works keeps every take it had; it is only closed and no longer current.
        Barrido cerradoAntes = antes;
        cerradoAntes.cerrado = true;
        cerradoAntes.vigente = false;
        QCOMPARE(p.barridos.front(), cerradoAntes);
        const Barrido& despues = p.barridos.back();
        QCOMPARE(despues.tomas.size(), size_t(3));
        QVERIFY(despues.vigente && despues.cerrado);
        // The installation date lies strictly between the two sets, the old one before it and the
        // new one after. The next checks expect those same two sets as the before and after of the
        // verification.
        QVERIFY(despues.fecha > *p.fechaDeInstalacion);
        QVERIFY(antes.fecha < *p.fechaDeInstalacion);
        QCOMPARE(e->barridoAntes()->id, antes.id);
        QCOMPARE(e->barridoDespues()->id, despues.id);
        QVERIFY(e->barridoAnterior());
        QCOMPARE(e->barridoAnterior()->id, antes.id);
        QVERIFY(e->mostrandoVerificacion());

        // Closing the job leaves a verification in the project that is closed and refers by id to
        // the set measured after the works.
        e->cerrarElTrabajo();
        QVERIFY(activo(*e).verificacion);
        QCOMPARE(activo(*e).verificacion->barrido, despues.id);
        QVERIFY(activo(*e).verificacion->cerrado);
    }

    // A take is playing, so the request to measure noise is turned down. The double's alTerminar
    // is still empty, which shows that the listening was never started.
    void noSeMideRuidoDuranteUnaToma()
    {
        abrir(sala(QStringLiteral("Sala"), {Bocina::Letra::a}, 1));
        e->empezarToma(1);
        e->empezarRuido(RuidoDeFondo::Condicion::sinClima);
        QVERIFY(!e->tareaDeRuido());
        QVERIFY(!escucha->alTerminar);
    }
};

// No window is needed, but the noise tests still wait on the event loop, and this main provides a
// core application for it.
QTEST_GUILESS_MAIN(PruebaToma)
#include "tst_estudio_toma.moc"
