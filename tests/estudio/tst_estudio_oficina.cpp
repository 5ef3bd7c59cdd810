// The open-plan office on the plan and its two measurements: the speech source and the
// path, one point of the path, and the office's background noise.

#include "Entorno.h"
#include "MotorDePrueba.h"

#include "Dominio/Oficina/OficinaAbierta.h"
#include "Dominio/Oficina/Recorrido.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using QueSeMide = EstudioFacade::QueSeMide;
using Lista = std::vector<std::optional<double>>;
using Niveles = std::optional<std::vector<double>>;
// Follows an open-plan office project from edits on the plan to stored measurements. The plan
// tests change the source and the path through EstudioFacade and check which measured points
// survive; the measuring tests run a step on a bench whose MotorDePrueba supplies the sound, then
// read the office record, the history and the notices. Measured points are keyed by their position
// in the path, counted from 0, so an edit of the path can shift or drop them. The metatype
// declarations let these types be used as columns of test data.
Q_DECLARE_METATYPE(Lista)
Q_DECLARE_METATYPE(Niveles)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// An office project whose path runs away from the source along x, every 2 m.
Proyecto conRecorrido(int puntos)
{
    // The path can have zero points, but the source is set in any case; tests that need an office
    // without one reset it afterwards.
    Proyecto p = Entorno::proyecto(QStringLiteral("Oficina"), Trabajo::oficinaAbierta);
    MedicionDeOficina o;
    o.fuente = Punto{1, 2};
    // Source at x = 1 and points at x = 3, 5, 7 with the same y, so point i lies 2(i + 1) from the
    // source: 2, 4, 6.
    for (int i = 0; i < puntos; ++i)
        o.recorrido.push_back(Punto{3.0 + 2 * i, 2});
    p.oficina = o;
    return p;
}

// Makes measurements for the given path positions whose distances match conRecorrido: index 3 gets
// 2 * (3 + 1) = 8. The distances differ from one another, so a test can tell which measurement
// ended up under which index.
std::map<qint64, PuntoDeOficina> medidos(std::initializer_list<qint64> indices)
{
    std::map<qint64, PuntoDeOficina> m;
    for (qint64 i : indices)
        m[i] = PuntoDeOficina{2.0 * double(i + 1), 0.5, 50};
    return m;
}

} // namespace

struct BancoDeOficina : BancoDePasos {
    using BancoDePasos::BancoDePasos;

    // Reads the project afresh on each call, and needs one to be open. The optional itself may be
    // empty, as in a project with no office data yet.
    const std::optional<MedicionDeOficina>& oficina() const { return e.proyecto()->oficina; }
};

class PruebaOficina : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

    // Looks through the whole list for an exact title, so other notices raised before or after do
    // not matter.
    static bool hayAviso(const EstudioFacade& e, const QString& titulo)
    {
        return std::any_of(e.avisos().begin(), e.avisos().end(), [&](const Aviso& a) { return a.titulo == titulo; });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        BancoDePasos::prepararAjustes();
    }

    // The first point put on an office plan is the source, the next one path point 0.
    void elPrimerPuntoEsLaFuente()
    {
        EstudioFacade e;
        // This project starts without an office record; the first point creates it, which is why
        // the lines below can dereference oficina.
        e.abrir(Entorno::proyecto(QStringLiteral("Oficina"), Trabajo::oficinaAbierta), std::nullopt);
        e.agregarPuntoDelRecorrido({1, 1});
        QCOMPARE(e.proyecto()->oficina->fuente, std::optional(Punto{1, 1}));
        QVERIFY(e.proyecto()->oficina->recorrido.empty());
        e.agregarPuntoDelRecorrido({3, 1});
        QCOMPARE(e.proyecto()->oficina->recorrido, (std::vector<Punto>{Punto{3, 1}}));
        // An edit of the plan marks the project as changed but adds nothing to its history.
        QVERIFY(e.activo()->sucio);
        QVERIFY(e.proyecto()->historial.empty());
    }

    void moverLaFuenteOlvidaLoMedido()
    {
        Proyecto p = conRecorrido(3);
        p.oficina->medidos = medidos({0, 1, 2});
        p.oficina->ruidoA = 40;
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        e.ponerFuenteDeOficina({0, 0});
        QCOMPARE(e.proyecto()->oficina->fuente, std::optional(Punto{0, 0}));
        QCOMPARE(e.proyecto()->oficina->recorrido.size(), size_t(3));
        // Distance and speech level belong to the old source position, so the measured points go.
        // The background noise does not depend on the source and stays.
        QVERIFY(e.proyecto()->oficina->medidos.empty());
        QCOMPARE(e.proyecto()->oficina->ruidoA, std::optional(40.0));
    }

    void quitarUnPuntoRenumera()
    {
        // One measurement before the removed point and one after it: index 0 must stay put and
        // index 3 must move.
        Proyecto p = conRecorrido(4);
        p.oficina->medidos = medidos({0, 3});
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // The path x = 3, 5, 7, 9 loses the 5, so the point at 9 goes from index 3 to index 2.
        e.quitarPuntoDelRecorrido(1);
        QCOMPARE(e.proyecto()->oficina->recorrido,
                 (std::vector<Punto>{Punto{3, 2}, Punto{7, 2}, Punto{9, 2}}));
        // The measurement of the former point 3 moves down with it.
        QCOMPARE(e.proyecto()->oficina->medidos, (std::map<qint64, PuntoDeOficina>{
                                                      {0, medidos({0}).at(0)}, {2, medidos({3}).at(3)}}));
        // Undo brings back path and measurements together; restoring just one would leave indices
        // that point at the wrong places.
        e.deshacer();
        QCOMPARE(e.proyecto()->oficina, p.oficina);
        e.rehacer();
        QCOMPARE(e.proyecto()->oficina->medidos.size(), size_t(2));
        // This time the removed point is itself measured, so its entry goes, and the remaining one
        // moves from 2 to 1. Its distance is still 8 because neither that point nor the source has
        // moved.
        e.quitarPuntoDelRecorrido(0);
        QCOMPARE(e.proyecto()->oficina->medidos, (std::map<qint64, PuntoDeOficina>{{1, medidos({3}).at(3)}}));
    }

    void agregarAlFinalConservaLoMedido()
    {
        Proyecto p = conRecorrido(4);
        p.oficina->medidos = medidos({0, 1, 2, 3});
        EstudioFacade e;
        e.abrir(p, std::nullopt);
        // A point added at the end shifts no index, so the four measurements keep their keys and
        // the new point has none.
        e.agregarPuntoDelRecorrido({11, 2});
        QCOMPARE(e.proyecto()->oficina->recorrido.size(), size_t(5));
        QCOMPARE(e.proyecto()->oficina->medidos, medidos({0, 1, 2, 3}));
    }

    // An index off the path removes nothing, yet the project counts as changed and gets
    // an (empty) office record.
    void quitarFueraDelRecorrido()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Oficina"), Trabajo::oficinaAbierta), std::nullopt);
        e.quitarPuntoDelRecorrido(0);
        QCOMPARE(e.proyecto()->oficina, std::optional(MedicionDeOficina{}));
        QVERIFY(e.activo()->sucio);
    }

    void unPuntoQueNoEsUnNumeroNoEntra()
    {
        EstudioFacade e;
        e.abrir(Entorno::proyecto(QStringLiteral("Oficina"), Trabajo::oficinaAbierta), std::nullopt);
        e.agregarPuntoDelRecorrido({std::numeric_limits<double>::quiet_NaN(), 1});
        e.ponerFuenteDeOficina({1, std::numeric_limits<double>::infinity()});
        // The coordinates are rejected before anything is created: unlike the removal off the
        // path, this leaves no office record and no change mark.
        QVERIFY(!e.proyecto()->oficina);
        QVERIFY(!e.activo()->sucio);
    }

    void relacionSenalRuido_data()
    {
        QTest::addColumn<Lista>("habla");
        QTest::addColumn<Niveles>("octavas");
        QTest::addColumn<std::optional<double>>("ruidoA");
        QTest::addColumn<std::vector<double>>("esperada");
        const Lista habla{60.0, 60.0, 60.0, 60.0, 60.0, 60.0, 60.0};
        // The expected values of the A-weighted rows come from the same weighting function, so
        // those rows check the subtraction and the choice of noise, not the weighting.
        const double hablaA = *OficinaAbierta::ponderarA(habla);
        // Octave by octave: 60 - 30 = 30 down to 60 - 36 = 24. The 99 given as A-weighted noise
        // must be ignored, since complete octaves take precedence.
        QTest::newRow("por octava") << habla << Niveles(std::vector<double>{30, 31, 32, 33, 34, 35, 36})
                                    << std::optional(99.0) << std::vector<double>{30, 29, 28, 27, 26, 25, 24};
        // With a single noise figure there is one difference, total speech minus total noise,
        // repeated for the seven octaves.
        QTest::newRow("solo en A") << habla << Niveles() << std::optional(40.0)
                                   << std::vector<double>(7, hablaA - 40);
        // Two octaves out of seven are not used even in part; the calculation falls back to the
        // A-weighted figure.
        QTest::newRow("octavas incompletas: en A")
            << habla << Niveles(std::vector<double>{30, 31}) << std::optional(40.0) << std::vector<double>(7, hablaA - 40);
        // Without noise the result is an empty list, which is different from seven zeros.
        QTest::newRow("sin ruido") << habla << Niveles() << std::optional<double>() << std::vector<double>{};
    }

    void relacionSenalRuido()
    {
        QFETCH(Lista, habla);
        QFETCH(Niveles, octavas);
        QFETCH(std::optional<double>, ruidoA);
        QFETCH(std::vector<double>, esperada);
        const std::vector<double> snr = Oficina::relacionSenalRuido(habla, octavas, ruidoA);
        // Compared first because the loop indexes esperada with the size of snr.
        QCOMPARE(snr.size(), esperada.size());
        for (size_t k = 0; k < snr.size(); ++k)
            QVERIFY(std::abs(snr[k] - esperada[k]) < 1e-9);
    }

    void textoDelPunto()
    {
        // Index 2 is shown as point 3, since users count from 1; 4.54 is rounded to one decimal
        // and 0.617 to two.
        QCOMPARE(Oficina::textoDelPunto(2, 4.54, 0.617), QStringLiteral("Punto 3 a 4.5 m · STI 0.62"));
        QCOMPARE(Oficina::textoDelRuido(41.6), QStringLiteral("Ruido de fondo de la oficina · 42 dB(A)"));
    }

    // A sweep from the source heard at path point 1 (4 m away) gives that point's distance,
    // index and speech level, with the office noise in the index.
    void medirUnPunto()
    {
        Proyecto p = conRecorrido(3);
        p.oficina->ruidoA = 35;
        BancoDeOficina b(p);
        b.motor->responder = MotorDePrueba::sala(0.5, 0.05);
        QVERIFY(b.medir(QueSeMide::puntoDelRecorrido(1)));

        // A point takes exactly one request to the engine.
        QCOMPARE(b.motor->pedidos.size(), size_t(1));
        QCOMPARE(b.motor->pedidos.front().cola, 2.0);
        QCOMPARE(b.motor->pedidos.front().senal.size(), size_t(2 * 48000));
        const auto& o = b.oficina();
        QCOMPARE(o->medidos.size(), size_t(1));
        const PuntoDeOficina punto = o->medidos.at(1);
        // Point 1 is at x = 5 and the source at x = 1, both with y = 2, hence 4.
        QCOMPARE(punto.distancia, 4.0);
        // The index is checked against a range, and its value is printed on failure, because it
        // comes out of a simulated response and not from a closed figure.
        QVERIFY2(punto.sti > 0.2 && punto.sti < 1, qPrintable(QString::number(punto.sti)));
        QVERIFY(std::isfinite(punto.hablaA));
        const EventoDelHistorial& evento = b.e.proyecto()->historial.back();
        QCOMPARE(evento.detalle, QStringLiteral("ISO 3382-3"));
        // Built from the stored index, so the text must round the same value that the project
        // keeps.
        QCOMPARE(evento.titulo, QString::asprintf("Punto 2 a 4.0 m · STI %.2f", punto.sti));
        QVERIFY(!b.e.midiendoPro());
    }

    // Loud noise lowers the index of the same response.
    void elRuidoBajaElIndice()
    {
        // Slot 0 holds the index without noise and slot 1 the one with 80 in the seven octaves.
        // Each pass builds a new bench, so nothing carries over.
        double sti[2] = {};
        for (int con = 0; con < 2; ++con) {
            Proyecto p = conRecorrido(1);
            if (con)
                p.oficina->ruidoOctavas = std::vector<double>(7, 80);
            BancoDeOficina b(p);
            b.motor->responder = MotorDePrueba::sala(0.5, 0.05);
            QVERIFY(b.medir(QueSeMide::puntoDelRecorrido(0)));
            sti[con] = b.oficina()->medidos.at(0).sti;
        }
        // Asks for a drop of more than 0.1, so a tiny numerical difference does not pass as an
        // effect of the noise.
        QVERIFY2(sti[1] < sti[0] - 0.1, qPrintable(QStringLiteral("%1 %2").arg(sti[0]).arg(sti[1])));
    }

    void sinFuenteOFueraDelRecorridoNoSeMide_data()
    {
        QTest::addColumn<bool>("conFuente");
        QTest::addColumn<qint64>("indice");
        QTest::newRow("sin fuente") << false << qint64(0);
        // Three points have indices 0 to 2, so 3 is the first one past the end.
        QTest::newRow("índice de más") << true << qint64(3);
        QTest::newRow("índice negativo") << true << qint64(-1);
    }

    void sinFuenteOFueraDelRecorridoNoSeMide()
    {
        QFETCH(bool, conFuente);
        QFETCH(qint64, indice);
        Proyecto p = conRecorrido(3);
        if (!conFuente)
            p.oficina->fuente.reset();
        BancoDeOficina b(p);
        QSignalSpy cambios(&b.e, &EstudioFacade::midiendoProCambio);
        b.e.medirPro(QueSeMide::puntoDelRecorrido(indice));
        // Checked with no waiting: the refusal happens within the call to medirPro.
        QVERIFY(!b.e.pasoProEnCurso());
        QVERIFY(!b.e.midiendoPro());
        // The state signal is expected twice even for a refused request, and the state is empty
        // afterwards.
        QCOMPARE(cambios.count(), 2);
        QVERIFY(b.motor->pedidos.empty());
        QVERIFY(b.e.proyecto()->historial.empty());
    }

    // A point is kept only while the source and the point are those it was measured from.
    void cambiosDuranteLaMedicion_data()
    {
        QTest::addColumn<int>("cambio");
        QTest::newRow("fuente movida") << 0;
        QTest::newRow("punto quitado") << 1;
        QTest::newRow("anterior quitado") << 2;
        QTest::newRow("punto añadido al final") << 3;
    }

    void cambiosDuranteLaMedicion()
    {
        QFETCH(int, cambio);
        BancoDeOficina b(conRecorrido(3));
        b.motor->responder = MotorDePrueba::sala(0.5, 0.05);
        // Makes the engine hold its answer, so the plan can be edited while the measurement is
        // still pending.
        b.motor->retener = true;
        b.e.medirPro(QueSeMide::puntoDelRecorrido(1));
        // The edit has to come after the engine has the request; earlier, the measurement would
        // simply start from the edited plan.
        QVERIFY(QTest::qWaitFor([&] { return b.motor->esperando(); }, 5000));
        switch (cambio) {
        case 0: b.e.ponerFuenteDeOficina({0, 0}); break;
        case 1: b.e.quitarPuntoDelRecorrido(1); break;
        // The measured point still exists but has moved to index 0, and index 1 is now a different
        // point. The result is dropped instead of being stored under either.
        case 2: b.e.quitarPuntoDelRecorrido(0); break;
        case 3: b.e.agregarPuntoDelRecorrido({20, 2}); break;
        }
        b.motor->soltar();
        QVERIFY(QTest::qWaitFor([&] { return !b.e.pasoProEnCurso(); }, 10000));
        QVERIFY(!b.e.midiendoPro());
        // Just the added point leaves the source and point 1 as they were. In the other cases
        // there must be no measurement and no history entry, and a notice must say so.
        const bool guardado = cambio == 3;
        QCOMPARE(b.oficina()->medidos.size(), size_t(guardado ? 1 : 0));
        QCOMPARE(b.e.proyecto()->historial.size(), size_t(guardado ? 1 : 0));
        QCOMPARE(hayAviso(b.e, QStringLiteral("No se guardó el punto")), !guardado);
    }

    // Silence at the microphone is a failure, not a point with a made-up index.
    void sinSenalNoHayPunto()
    {
        BancoDeOficina b(conRecorrido(2));
        b.motor->responder = MotorDePrueba::silencio();
        // A true result from medir does not mean that a point was stored: here it is true and the
        // failure shows in ultimoError.
        QVERIFY(b.medir(QueSeMide::puntoDelRecorrido(0)));
        QVERIFY(b.oficina()->medidos.empty());
        QVERIFY(b.e.ultimoError());
        QVERIFY(b.e.proyecto()->historial.empty());
    }

    // The office noise: seven calibrated octaves from 125 Hz and their A-weighted total;
    // nothing is played and the bar stays at 0.
    void ruidoDeOficina()
    {
        // Set before measuring, because the length of the recording requested below must come from
        // this setting.
        Ajustes::compartidos().asignar(&Ajustes::Datos::segundosDeRuido, 15.0);
        BancoDeOficina b(Entorno::proyecto(QStringLiteral("Oficina"), Trabajo::oficinaAbierta));
        b.motor->responder = MotorDePrueba::tonoFijo(0.1);
        double mayorAvance = 0;
        connect(&b.e, &EstudioFacade::midiendoProCambio, this, [&] {
            // The signal also fires when the measurement ends and the state is empty, so it is
            // checked before reading. The maximum is kept because the state is gone by the time of
            // the comparison.
            if (b.e.midiendoPro())
                mayorAvance = std::max(mayorAvance, b.e.midiendoPro()->avance);
        });
        QVERIFY(b.medir(QueSeMide::de(QueSeMide::Caso::ruidoDeOficina)));
        QCOMPARE(b.motor->pedidos.front().segundos, 15.0);
        QVERIFY(b.motor->pedidos.front().senal.empty());
        QCOMPARE(mayorAvance, 0.0);

        const auto& o = b.oficina();
        QVERIFY(o && o->ruidoOctavas && o->ruidoA);
        QCOMPARE(o->ruidoOctavas->size(), size_t(7));
        // A sine of amplitude 0.1 lies at 20 log10(0.1 / √2) = -23.01 dB of full scale. With 112
        // as the level at full scale that gives 88.99, expected at index 3, the 1 kHz octave (125,
        // 250, 500, 1000).
        QVERIFY2(std::abs((*o->ruidoOctavas)[3] - (112 - 23.01)) < 0.5, qPrintable(QString::number((*o->ruidoOctavas)[3])));
        // The tone must not leak into the 125 Hz octave, which has to stay more than 40 dB below.
        QVERIFY((*o->ruidoOctavas)[0] < (*o->ruidoOctavas)[3] - 40);
        // A-weighting is 0 dB at 1 kHz, so for this tone the total nearly equals its octave.
        QVERIFY(std::abs(*o->ruidoA - (*o->ruidoOctavas)[3]) < 0.5);
        QCOMPARE(b.e.proyecto()->historial.back().titulo,
                 QString::asprintf("Ruido de fondo de la oficina · %.0f dB(A)", *o->ruidoA));
    }
};

QTEST_GUILESS_MAIN(PruebaOficina)
#include "tst_estudio_oficina.moc"
