#include "Vivo.h"

#include "Nucleo/Audio/Dispositivo.h"

using namespace Vivo;

namespace {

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
        pactl({QStringLiteral("set-sink-volume"), salida->id, QStringLiteral("50%")});
        const auto medio = salida->volumenDeSalida();
        pactl({QStringLiteral("set-sink-volume"), salida->id, QStringLiteral("100%")});
        QVERIFY(medio);
        QCOMPARE_LT(std::abs(*medio - 0.5), 0.01);
        QCOMPARE(salida->volumenDeSalida(), std::optional<double>(1.0));
        QVERIFY(!buscar(todos, QStringLiteral("quilvano_entrada"))->volumenDeSalida());
    }

    void avisaAlConectarYDesconectar()
    {
        int avisos = 0;
        QObject contexto;
        Dispositivo::vigilar(&contexto, [&] { ++avisos; });
        Modulo enchufada({QStringLiteral("module-null-sink"), QStringLiteral("sink_name=quilvano_enchufada")});
        QVERIFY(!enchufada.id.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(avisos > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(buscar(Dispositivo::todos(), QStringLiteral("quilvano_enchufada")), 5000);
        avisos = 0;
        enchufada.descargar();
        QTRY_VERIFY_WITH_TIMEOUT(avisos > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!buscar(Dispositivo::todos(), QStringLiteral("quilvano_enchufada")), 5000);
    }
};

QUILVANO_VIVO_MAIN(VivoDispositivosTest)
#include "tst_vivo_dispositivos.moc"
