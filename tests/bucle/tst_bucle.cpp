// The pieces of the test sound server's room: the block convolution it runs in real
// time, and the rooms it convolves with.

#include "Convolucionador.h"
#include "Salas.h"

#include "Dominio/Comun/Bandas.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/DSP/DSP.h"
#include "Nucleo/Medicion/Excitacion.h"
#include "Nucleo/Simulador/Aleatorio.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

std::vector<float> ruido(std::size_t n, std::uint64_t semilla)
{
    Aleatorio azar(semilla);
    std::vector<float> x(n);
    for (float& v : x)
        v = float(azar.gauss());
    return x;
}

} // namespace

class BucleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Block by block, the stream comes out as the whole convolution would give it,
    // whether the response is shorter than a block, ends inside one, or fills them.
    void convolucionComoLaCompleta_data()
    {
        QTest::addColumn<int>("largo");
        QTest::addColumn<int>("bloque");
        QTest::newRow("una muestra") << 1 << 64;
        QTest::newRow("menos que un bloque") << 50 << 64;
        QTest::newRow("bloques justos") << 512 << 128;
        QTest::newRow("termina a mitad de un bloque") << 1000 << 128;
        QTest::newRow("larga") << 20000 << 256;
    }
    void convolucionComoLaCompleta()
    {
        QFETCH(int, largo);
        QFETCH(int, bloque);
        const std::vector<float> h = ruido(std::size_t(largo), 3);
        const std::size_t bloques = std::size_t(largo / bloque + 6);
        const std::vector<float> x = ruido(bloques * std::size_t(bloque), 4);
        const std::vector<float> esperada = DSP::convolucion(x, h);

        Convolucionador c(h, std::size_t(bloque));
        QCOMPARE(c.particiones(), std::size_t((largo + bloque - 1) / bloque));
        std::vector<float> y(x.size());
        for (std::size_t b = 0; b < bloques; ++b)
            c.procesar(x.data() + b * std::size_t(bloque), y.data() + b * std::size_t(bloque));
        const double escala = std::sqrt(double(largo));
        for (std::size_t i = 0; i < y.size(); ++i)
            QVERIFY2(std::fabs(y[i] - esperada[i]) < 1e-4 * escala,
                     qPrintable(QStringLiteral("%1: %2 en vez de %3").arg(i).arg(y[i]).arg(esperada[i])));
    }

    // A block of non-finite samples played into the room leaves silence in its place, and
    // every block after it comes out finite.
    void loNoFinitoNoEnvenenaLaSala()
    {
        const std::size_t bloque = 128;
        Convolucionador c(ruido(1000, 3), bloque);
        std::vector<float> x(bloque, std::numeric_limits<float>::quiet_NaN()), y(bloque);
        x[1] = std::numeric_limits<float>::infinity();
        c.procesar(x.data(), y.data());
        const std::vector<float> normal = ruido(bloque, 4);
        for (int b = 0; b < 12; ++b) {
            c.procesar(normal.data(), y.data());
            for (float v : y)
                QVERIFY(std::isfinite(v));
        }
    }

    // Each room's own response, as the program analyses it, gives back the times the
    // room was built with (within 5 % over the bands it counts), and a full-scale sweep
    // through it comes out at the peak the loop is built for.
    void cadaSalaDaSuTiempo_data()
    {
        QTest::addColumn<QString>("sala");
        for (const Salas::Sala& s : Salas::todas)
            QTest::newRow(s.nombre) << QString::fromLatin1(s.nombre);
    }
    void cadaSalaDaSuTiempo()
    {
        QFETCH(QString, sala);
        const Salas::Sala s = *Salas::porNombre(sala);
        const double fs = 48000;
        const std::vector<float> ir = Salas::respuesta(s, fs);
        QCOMPARE(ir, Salas::respuesta(s, fs));
        QCOMPARE(ir.size(), std::size_t(s.duracion * fs));

        const std::vector<float> salida = DSP::convolucion(Medicion::barridoPrincipal(3, fs), ir);
        float pico = 0;
        for (float v : salida)
            pico = std::max(pico, std::fabs(v));
        QVERIFY(std::fabs(pico - Salas::picoDeSalida) < 1e-3);

        const auto bandas = Decaimiento::analizar(ir, fs, Decaimiento::Exigencia{});
        double desvioT20 = 0, desvioT30 = 0;
        int validas = 0;
        qInfo("%s", qPrintable(QStringLiteral("banda  T construida  T20     T30     margen  motivo")));
        for (std::size_t k = 0; k < bandas.size(); ++k) {
            const auto& b = bandas[k];
            qInfo("%s", qPrintable(QString::asprintf("%5.0f  %6.2f      %6s  %6s  %5.1f", b.centro, s.tiempos[k],
                                                     b.t20 ? qPrintable(QString::number(*b.t20, 'f', 3)) : "-",
                                                     b.t30 ? qPrintable(QString::number(*b.t30, 'f', 3)) : "-", b.margen)
                                   + QLatin1String("  ") + b.motivo.value_or(QString())));
            if (!b.valida || !b.t30)
                continue;
            desvioT20 += std::fabs(*b.t20 / s.tiempos[k] - 1);
            desvioT30 += std::fabs(*b.t30 / s.tiempos[k] - 1);
            ++validas;
        }
        QVERIFY2(validas >= s.validas, qPrintable(QString::number(validas)));
        QVERIFY2(desvioT20 / validas < 0.05, qPrintable(QString::number(desvioT20 / validas)));
        QVERIFY2(desvioT30 / validas < 0.05, qPrintable(QString::number(desvioT30 / validas)));
    }
};

QTEST_GUILESS_MAIN(BucleTest)
#include "tst_bucle.moc"
