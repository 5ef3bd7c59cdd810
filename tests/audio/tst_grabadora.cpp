/*
 * Checks the recorder that keeps one channel of the incoming audio blocks and lets others look at
 * the newest samples meanwhile. A recording runs from empezar, through calls to anadir, to
 * terminar, which hands over the samples and the number of the first frame; ultimas copies the
 * tail without consuming it. Samples are mostly ramps, so a value tells its own position and a gap
 * or repeat shows at once. The last test does this from two threads.
 */
#include "Nucleo/Audio/Grabadora.h"

#include <QTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <thread>

using Muestras = std::vector<float>;
Q_DECLARE_METATYPE(Muestras)

namespace {

// Consecutive whole numbers starting at desde; with desde equal to the frames already sent,
// several blocks join into one ramp.
Muestras rampa(std::size_t n, float desde = 0)
{
    Muestras x(n);
    std::iota(x.begin(), x.end(), desde);
    return x;
}

} // namespace

class GrabadoraTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ultimas_data()
    {
        QTest::addColumn<int>("grabadas");
        QTest::addColumn<int>("pedidas");
        QTest::addColumn<Muestras>("esperadas");
        QTest::newRow("más que las pedidas") << 10 << 3 << Muestras{7, 8, 9};
        QTest::newRow("menos que las pedidas") << 4 << 6 << Muestras{0, 1, 2, 3};
        QTest::newRow("justas") << 3 << 3 << Muestras{0, 1, 2};
        QTest::newRow("ninguna pedida") << 5 << 0 << Muestras{};
        QTest::newRow("nada grabado aún") << 0 << 4 << Muestras{};
    }

    void ultimas()
    {
        QFETCH(int, grabadas);
        QFETCH(int, pedidas);
        QFETCH(Muestras, esperadas);
        Grabadora g;
        g.empezar();
        const Muestras x = rampa(std::size_t(grabadas));
        g.anadir(x.data(), grabadas, 1, 0, 100, true);
        QCOMPARE(g.ultimas(std::size_t(pedidas)), esperadas);
        // Looking does not take anything out of the recording.
        QCOMPARE(g.terminar().muestras, x);
    }

    void sinGrabarNoHayMuestras()
    {
        Grabadora g;
        const Muestras x = rampa(8);
        // Blocks that arrive before empezar are dropped, and fin stays at -1.
        g.anadir(x.data(), 8, 1, 0, 0, true);
        QVERIFY(g.ultimas(4).empty());
        QCOMPARE(g.fin(), std::int64_t(-1));

        g.empezar();
        g.anadir(x.data(), 8, 1, 0, 0, true);
        QCOMPARE(g.ultimas(2), (Muestras{6, 7}));
        QCOMPARE(g.terminar().muestras.size(), std::size_t(8));
        // What the finished recording kept is no longer live.
        QVERIFY(g.ultimas(4).empty());
        g.anadir(x.data(), 8, 1, 0, 8, true);
        // The block after terminar was dropped: fin is still 0 + 8, where it would be 16 had the
        // block counted.
        QCOMPARE(g.fin(), std::int64_t(8));

        // A new recording starts empty.
        g.empezar();
        QVERIFY(g.ultimas(4).empty());
        QCOMPARE(g.fin(), std::int64_t(-1));
    }

    void guardaElCanalElegidoEnOrden()
    {
        Grabadora g;
        g.empezar();
        // Two blocks of three frames of two channels; the right one is recorded.
        const Muestras a{0, 10, 1, 11, 2, 12};
        const Muestras b{3, 13, 4, 14, 5, 15};
        g.anadir(a.data(), 3, 2, 1, 50, true);
        g.anadir(b.data(), 3, 2, 1, 53, true);
        QCOMPARE(g.ultimas(4), (Muestras{12, 13, 14, 15}));
        // The end is the last block's first frame plus its length: 53 + 3 = 56.
        QCOMPARE(g.fin(), std::int64_t(56));
        const auto grabado = g.terminar();
        QCOMPARE(grabado.primerCuadro, std::int64_t(50));
        QCOMPARE(grabado.muestras, (Muestras{10, 11, 12, 13, 14, 15}));
    }

    void unBloqueInvalidoQuedaEnSilencio()
    {
        Grabadora g;
        g.empezar();
        const Muestras buenas{1, 2};
        const Muestras malas{std::numeric_limits<float>::quiet_NaN(), 3};
        g.anadir(buenas.data(), 2, 1, 0, 0, true);
        QVERIFY(!g.invalida());
        // The false flag silences the whole block, the good 3 included. Its two frames still take
        // up room, so later samples keep their place in time.
        g.anadir(malas.data(), 2, 1, 0, 2, false);
        QVERIFY(g.invalida());
        const Muestras vistas = g.ultimas(4);
        QCOMPARE(vistas, (Muestras{1, 2, 0, 0}));
        g.empezar();
        QVERIFY(!g.invalida());
    }

    // The audio thread adds while another looks: every copy is one unbroken run of the
    // newest samples, and later copies never go back.
    void miraMientrasSeGraba()
    {
        Grabadora g;
        g.empezar();
        // 480 × 400 is 192000 samples, well under 2^24, so a float holds each index exactly and
        // the comparisons with + 1 are sound.
        constexpr int kBloque = 480, kBloques = 400;
        constexpr std::size_t kPedidas = 1000;
        std::atomic<bool> listo{false};
        std::thread audio([&] {
            for (int i = 0; i < kBloques; ++i) {
                const Muestras bloque = rampa(kBloque, float(i * kBloque));
                g.anadir(bloque.data(), kBloque, 1, 0, std::int64_t(i) * kBloque, true);
            }
            listo = true;
        });
        float ultimaVista = -1;
        int copias = 0;
        bool seguidas = true, enOrden = true, tamanoBien = true;
        // The second condition ensures at least one copy even if the audio thread ends first.
        while (!listo || copias == 0) {
            const Muestras x = g.ultimas(kPedidas);
            ++copias;
            if (x.empty())
                continue;
            // A copy is either full or holds all that was recorded so far: after two blocks it
            // ends in 959 and must have 960 samples.
            tamanoBien = tamanoBien && (x.size() == kPedidas || std::size_t(x.back()) + 1 == x.size());
            for (std::size_t i = 1; i < x.size(); ++i)
                seguidas = seguidas && x[i] == x[i - 1] + 1;
            enOrden = enOrden && x.back() >= ultimaVista;
            ultimaVista = x.back();
        }
        // Join before the checks: a failing QVERIFY returns at once, and destroying a thread that
        // is still joinable ends the program. That is why the loop gathers flags instead of
        // checking.
        audio.join();
        QVERIFY(seguidas);
        QVERIFY(enOrden);
        QVERIFY(tamanoBien);
        const Muestras fin = g.ultimas(kPedidas);
        QCOMPARE(fin.size(), kPedidas);
        QCOMPARE(fin.back(), float(kBloque * kBloques - 1));
    }
};

QTEST_GUILESS_MAIN(GrabadoraTest)
#include "tst_grabadora.moc"
