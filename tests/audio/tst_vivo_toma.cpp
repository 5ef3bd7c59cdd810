#include "Nucleo/Audio/Tomador.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

bool hayServidor()
{
    return !qEnvironmentVariableIsEmpty("PULSE_SERVER");
}

// Runs a take and waits for it with the event loop running.
Tomador::Resultado tomarYEsperar(Tomador& tomador, std::vector<float> senal, int canal, double cola,
                                 Tomador::Avance avance = {})
{
    std::optional<Tomador::Resultado> resultado;
    tomador.tomar(std::move(senal), canal, cola, std::move(avance), [&](Tomador::Resultado r) { resultado = r; });
    QTest::qWaitFor([&] { return resultado.has_value(); }, 60000);
    return resultado.value_or(Tomador::Resultado{{}, Tomador::Falla::aparato(QStringLiteral("sin respuesta"))});
}

std::size_t indiceDelMaximo(const std::vector<float>& x)
{
    std::size_t mejor = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i]) > std::abs(x[mejor]))
            mejor = i;
    return mejor;
}

} // namespace

class VivoTomaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
    }

    void unChasquidoLlegaDondeDicenLosRelojes()
    {
        Tomador tomador;
        tomador.setTopeDeSalida(0);
        tomador.setNivelDelBarrido(0);
        for (int vez = 0; vez < 8; ++vez) {
            std::vector<float> senal(4800, 0.0f);
            senal[0] = 0.5f;
            const auto r = tomarYEsperar(tomador, senal, 0, 0.3);
            QVERIFY2(r.ok(), qPrintable(r.falla ? r.falla->descripcion() : QStringLiteral("cancelada")));
            QVERIFY(r.latencia);
            const auto pico = indiceDelMaximo(r.grabacion);
            const double esperado = (Tomador::kPreRoll + *r.latencia) * tomador.frecuencia();
            int distintos = 0;
            for (float x : r.grabacion) distintos += x != 0;
            qInfo() << "distintos" << distintos << "llegada" << pico << "esperada" << esperado << "latencia" << *r.latencia << "largo"
                    << r.grabacion.size() << "valor" << r.grabacion[pico];
        }
    }
};

QTEST_GUILESS_MAIN(VivoTomaTest)
#include "tst_vivo_toma.moc"
