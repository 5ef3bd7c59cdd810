#include "Vivo.h"

#include "Dominio/Comun/Bandas.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/DSP/DSP.h"

using namespace Vivo;

// The whole road of a take through a room of known reverberation: the sweep is played
// and recorded through the test devices, the recording passes through a synthetic room
// (the test server has no reverberant device), and deconvolution and decay analysis
// must give back the room's decay time.
class VivoSalaTest : public QObject {
    Q_OBJECT
    std::vector<float> grabacion;
    std::vector<float> inverso;
    double fs = 0;

private Q_SLOTS:
    void initTestCase()
    {
        if (!hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
        Tomador t;
        QVERIFY(!encender(t));
        fs = t.frecuencia();
        const auto senal = barrido(20, 20000, 3.0, fs);
        inverso = DSP::inverso(senal, 20, 20000, 3.0, fs);
        const auto r = tomar(t, senal, 0, 0.3);
        QVERIFY2(r.ok(), qPrintable(describir(r)));
        grabacion = r.grabacion;
    }

    void devuelveElTiempoDeLaSala_data()
    {
        QTest::addColumn<double>("t");
        QTest::newRow("sala seca") << 0.5;
        QTest::newRow("sala viva") << 1.2;
    }
    void devuelveElTiempoDeLaSala()
    {
        QFETCH(double, t);
        const auto sala = Decaimiento::irSintetica(t, 2.5 * t, fs, 7);
        const auto reverberante = DSP::convolucion(grabacion, sala);
        const auto ir = DSP::respuestaAlImpulso(reverberante, inverso, fs, 2.5 * t);
        QVERIFY(!ir.ir.empty());
        const auto bandas = Decaimiento::analizar(ir.ir, fs, Decaimiento::Exigencia{});
        QCOMPARE(bandas.size(), std::size_t(8));
        int medidas = 0;
        for (const auto& b : bandas) {
            if (b.centro < 125)
                continue;  // too few cycles of the lowest band fit in the shorter room
            QVERIFY2(b.valida, qPrintable(QStringLiteral("%1 Hz: %2").arg(b.centro).arg(b.motivo.value_or(QString()))));
            QVERIFY(b.t20 && b.t30);
            QVERIFY2(std::abs(*b.t20 - t) < 0.1 * t, qPrintable(QStringLiteral("%1 Hz: T20 %2").arg(b.centro).arg(*b.t20)));
            QVERIFY2(std::abs(*b.t30 - t) < 0.1 * t, qPrintable(QStringLiteral("%1 Hz: T30 %2").arg(b.centro).arg(*b.t30)));
            ++medidas;
        }
        QCOMPARE(medidas, 7);
    }

};

QUILVANO_VIVO_MAIN(VivoSalaTest)
#include "tst_vivo_sala.moc"
