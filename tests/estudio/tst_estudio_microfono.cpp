// The noise-rise check of a take and the microphone state, without any audio device
// (the test points the program at a sound server that does not exist).

#include "Entorno.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Tomador.h"

#include <QTest>

#include <random>

class PruebaMicrofono : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;
    static constexpr double fs = 48000;

    static void ruido(std::vector<float>& destino, size_t cuantas, float amplitud, unsigned semilla)
    {
        std::mt19937 azar(semilla);
        std::uniform_real_distribution<float> d(-amplitud, amplitud);
        for (size_t i = 0; i < cuantas; ++i)
            destino.push_back(d(azar));
    }

    // 0.5 s of quiet room, 1 s of loud excitation, 0.5 s of quiet room.
    static std::vector<float> toma(float fondo)
    {
        std::vector<float> g;
        ruido(g, 24000, fondo, 1);
        ruido(g, 48000, 0.3f, 2);
        ruido(g, 24000, fondo, 3);
        return g;
    }

    static int ncDe(float amplitud)
    {
        std::vector<float> t;
        ruido(t, 24000, amplitud, 4);
        return *EstudioFacade::ncDelTramo(t, fs, Ajustes::compartidos().d().splACeroDBFS, std::nullopt);
    }

    static Proyecto conRuido(qint64 nc)
    {
        Proyecto p = Entorno::proyecto(QStringLiteral("Ruido"));
        RuidoDeFondo r;
        r.nc = nc;
        p.ruidos.push_back(r);
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
        // No sound server at all, whatever the machine or the suite runs: the microphone
        // state is judged with no device, as on a machine without audio.
        qputenv("PULSE_SERVER", QByteArray("unix:") + carpeta.filePath(QStringLiteral("sin-servidor")).toUtf8());
    }

    void subidaDeDiezPuntos_data()
    {
        QTest::addColumn<int>("sobre");
        QTest::addColumn<bool>("seDescarta");
        QTest::newRow("diez sobre la referencia") << 10 << true;
        QTest::newRow("nueve sobre la referencia") << 9 << false;
    }

    void subidaDeDiezPuntos()
    {
        QFETCH(int, sobre);
        QFETCH(bool, seDescarta);
        const int fondo = ncDe(2e-3f);
        QVERIFY(fondo > 25);
        EstudioFacade e;
        e.abrir(conRuido(fondo - sobre), std::nullopt);
        QCOMPARE(e.ruidoSubio(toma(2e-3f), fs, 3, {24000, 72000}), seDescarta);
        QCOMPARE(e.avisos().size(), size_t(seDescarta ? 1 : 0));
        if (seDescarta) {
            const Aviso& a = e.avisos().back();
            QCOMPARE(a.titulo, QStringLiteral("Subió el ruido mientras medías"));
            QVERIFY(a.cuerpo.startsWith(QStringLiteral("De NC-%1 a NC-%2 en la posición 3.").arg(fondo - sobre).arg(fondo)));
            QCOMPARE(a.acciones.back().id, QStringLiteral("repetir:3"));
        }
    }

    // The excitation itself is not background: a quiet room around a loud sweep keeps it.
    void laExcitacionNoCuentaComoFondo()
    {
        const int fondo = ncDe(2e-4f);
        EstudioFacade e;
        e.abrir(conRuido(fondo), std::nullopt);
        // Rating the whole ends would take in the loud middle when it reaches them.
        std::vector<float> g;
        ruido(g, 7200, 2e-4f, 5);   // 0.15 s of background before the excitation
        ruido(g, 81600, 0.3f, 6);   // excitation up to the last 0.15 s
        ruido(g, 7200, 2e-4f, 7);
        QVERIFY(!e.ruidoSubio(g, fs, 1, {7200, 88800}));
        QVERIFY(e.avisos().empty());
        // The same ends rated with the excitation in them would have dropped it.
        EstudioFacade otro;
        otro.abrir(conRuido(fondo), std::nullopt);
        QVERIFY(otro.ruidoSubio(g, fs, 1, {8640, 8640}));
    }

    void conRuidoRosaNoHayFondoQueMedir()
    {
        EstudioFacade e;
        e.abrir(conRuido(15), std::nullopt);
        std::vector<float> g;
        ruido(g, 96000, 0.3f, 8);
        QVERIFY(!e.ruidoSubio(g, fs, 1, {0, g.size()}));
    }

    void sinRuidoDeFondoNuncaSeDescarta()
    {
        EstudioFacade e;
        QVERIFY(!e.ruidoSubio(toma(0.3f), fs, 1, {24000, 72000}));
        e.abrir(Entorno::proyecto(QStringLiteral("Sin ruido")), std::nullopt);
        QVERIFY(!e.ruidoSubio(toma(0.3f), fs, 1, {24000, 72000}));
    }

    void unaGrabacionCortaNoSeCalifica()
    {
        std::vector<float> g;
        ruido(g, 4800, 0.3f, 9);
        QVERIFY(!EstudioFacade::ncDelTramo(g, fs, 112, std::nullopt));
        g.push_back(0);
        QVERIFY(EstudioFacade::ncDelTramo(g, fs, 112, std::nullopt).has_value());
        EstudioFacade e;
        e.abrir(conRuido(0), std::nullopt);
        g.pop_back();
        QVERIFY(!e.ruidoSubio(g, fs, 1, {g.size(), g.size()}));
    }

    void sinAparatosNoHayMicrofono()
    {
        EstudioFacade e;
        e.leerEntradas();
        QVERIFY(e.entradasConectadas().empty());
        QVERIFY(e.microfono() == EstadoDelMicrofono{});
        QVERIFY(!e.entradaEnUso());
        QVERIFY(!e.microfonoDesconectado());

        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::entradaNombre, std::optional<QString>()));
        e.tomador().setEntradaID(QStringLiteral("no-existe"));
        QVERIFY(e.microfonoDesconectado());
        QVERIFY(e.microfono() == EstadoDelMicrofono::deDesconectado(QStringLiteral("El micrófono elegido")));
        QCOMPARE(e.entradaEnUso(), std::optional<QString>(QStringLiteral("no-existe")));
    }
};

QTEST_GUILESS_MAIN(PruebaMicrofono)
#include "tst_estudio_microfono.moc"
