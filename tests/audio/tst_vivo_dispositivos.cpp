/*
 * Checks the device list, the default choices, the output volume and the change notices against a
 * running test sound server, whose quilvano_salida and quilvano_entrada devices the expectations
 * name. Where a test needs something to change, it changes the server itself, through pactl or by
 * loading a null sink with Modulo, and then compares what Dispositivo or Pulso reports.
 */
#include "Vivo.h"

#include "Nucleo/Audio/Dispositivo.h"
#include "Nucleo/Audio/Pulso.h"

using namespace Vivo;

namespace {

// The pointer returned leads into lista, so it is good only while that vector lives unchanged;
// callers that read through it keep the list in a local. On a temporary list only the test for
// null makes sense.
const Dispositivo* buscar(const std::vector<Dispositivo>& lista, const QString& id)
{
    for (const auto& d : lista)
        if (d.id == id)
            return &d;
    return nullptr;
}

} // namespace

class VivoDispositivosTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
    }

    void listaLosAparatosDePruebaSinElMonitor()
    {
        const auto todos = Dispositivo::todos();
        const Dispositivo* salida = buscar(todos, QStringLiteral("quilvano_salida"));
        const Dispositivo* entrada = buscar(todos, QStringLiteral("quilvano_entrada"));
        QVERIFY(salida);
        QVERIFY(entrada);
        QCOMPARE(salida->salidas, 2);
        QCOMPARE(salida->entradas, 0);
        QCOMPARE(salida->frecuencia, 48000.0);
        QCOMPARE(salida->transporte, QStringLiteral("otro"));
        QCOMPARE(entrada->entradas, 1);
        QCOMPARE(entrada->salidas, 0);
        QVERIFY(!buscar(todos, QStringLiteral("quilvano_salida.monitor")));
        QVERIFY(!buscar(Dispositivo::entradasDe(todos), QStringLiteral("quilvano_salida")));
    }

    void eligeLaEntradaPorOmisionSinMicrofonoUsb()
    {
        const auto microfono = Dispositivo::microfonoDeMedicion();
        QVERIFY(microfono);
        QCOMPARE(microfono->id, QStringLiteral("quilvano_entrada"));
        QCOMPARE(Dispositivo::salidaPorOmision(), std::optional<QString>(QStringLiteral("quilvano_salida")));
    }

    void leeElVolumenDeLaSalida()
    {
        const auto todos = Dispositivo::todos();
        const Dispositivo* salida = buscar(todos, QStringLiteral("quilvano_salida"));
        QVERIFY(salida);
        // The same Dispositivo, listed before either change, must give 0.5 and later 1.0, so the
        // volume has to be read at each call and not remembered from the listing.
        pactl({QStringLiteral("set-sink-volume"), salida->id, QStringLiteral("50%")});
        const auto medio = salida->volumenDeSalida();
        // Full volume returns before any check of medio: a failed QVERIFY leaves the function at
        // once and the sink would stay at 50% for the tests that follow.
        pactl({QStringLiteral("set-sink-volume"), salida->id, QStringLiteral("100%")});
        QVERIFY(medio);
        QCOMPARE_LT(std::abs(*medio - 0.5), 0.01);
        QCOMPARE(salida->volumenDeSalida(), std::optional<double>(1.0));
        QVERIFY(!buscar(todos, QStringLiteral("quilvano_entrada"))->volumenDeSalida());
    }

    void avisaAlConectarYDesconectar()
    {
        int avisos = 0;
        // Declared after avisos, so it is destroyed first, while the counter that the callback
        // writes to still exists.
        QObject contexto;
        Dispositivo::vigilar(&contexto, [&] { ++avisos; });
        Modulo enchufada({QStringLiteral("module-null-sink"), QStringLiteral("sink_name=quilvano_enchufada")});
        QVERIFY(!enchufada.id.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(avisos > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(buscar(Dispositivo::todos(), QStringLiteral("quilvano_enchufada")), 5000);
        // Notices already counted for the connection must not satisfy the wait for the
        // disconnection.
        avisos = 0;
        enchufada.descargar();
        QTRY_VERIFY_WITH_TIMEOUT(avisos > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!buscar(Dispositivo::todos(), QStringLiteral("quilvano_enchufada")), 5000);
    }

    // A start asks for the devices ahead, while it builds its window: the next consultation
    // takes that answer, and the one after it asks the server again.
    void unaConsultaAdelantadaSeTomaUnaVez()
    {
        // An empty answer also gives false, which is why adelantada is checked on its own before
        // the test that a name is absent.
        const auto tiene = [](const std::optional<Pulso::Estado>& estado, const QString& nombre) {
            return estado && std::any_of(estado->aparatos.begin(), estado->aparatos.end(),
                                         [&](const Pulso::Aparato& a) { return a.nombre == nombre; });
        };
        Pulso::adelantarConsulta();
        // The question ahead has been answered or given up by then: it waits 2 s at most.
        QTest::qWait(3000);
        // Loaded only after the wait, so its absence shows that the first consultation took the
        // earlier answer, and its presence in the second shows a fresh question.
        Modulo enchufada({QStringLiteral("module-null-sink"), QStringLiteral("sink_name=quilvano_adelantada")});
        QVERIFY(!enchufada.id.isEmpty());
        const std::optional<Pulso::Estado> adelantada = Pulso::consultar();
        QVERIFY(adelantada);
        QVERIFY(tiene(adelantada, QStringLiteral("quilvano_salida")));
        QVERIFY(!tiene(adelantada, QStringLiteral("quilvano_adelantada")));
        QVERIFY(tiene(Pulso::consultar(), QStringLiteral("quilvano_adelantada")));
    }
};

QUILVANO_VIVO_MAIN(VivoDispositivosTest)
#include "tst_vivo_dispositivos.moc"
