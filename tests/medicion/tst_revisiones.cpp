/*
 * Exercises the checklist shown before measuring, which revisiones builds as rows of title,
 * detail, value and state from one DatosDeRevision. Each test starts from base, a set-up with a
 * USB microphone and an output at a healthy volume, changes one thing and looks at the row it
 * affects. The row order matters: microphone, calibration and output come first, warnings about
 * volume or missing loudspeakers are inserted after them, and background noise closes the list.
 */
#include "Negocio/Medicion/Revisiones.h"

#include <QTest>

#include <algorithm>

using namespace Medicion;
using E = Revision::Estado;

namespace {

// The name is the fixed prefix plus the id, which is why the expected details read "Aparato mic"
// and "Aparato sal".
Dispositivo aparato(const QString& id, int entradas, int salidas, double fs, const QString& transporte)
{
    Dispositivo d;
    d.id = id;
    d.nombre = QStringLiteral("Aparato ") + id;
    d.entradas = entradas;
    d.salidas = salidas;
    d.frecuencia = fs;
    d.transporte = transporte;
    return d;
}

DatosDeRevision base()
{
    DatosDeRevision d;
    // The order is relied on: the microphone test changes the device at index 1.
    d.dispositivos = {aparato(QStringLiteral("sal"), 0, 2, 48000, QStringLiteral("PCI")),
                      aparato(QStringLiteral("mic"), 1, 0, 48000, QStringLiteral("USB"))};
    d.entradaElegida = QStringLiteral("mic");
    d.salidaElegida = QStringLiteral("sal");
    // The volume is supplied as a function of the device, so the tests need no real audio system.
    // At 0.8 it adds no warning row, which leaves the basic four rows.
    d.volumen = [](const Dispositivo&) { return std::optional<double>(0.8); };
    return d;
}

} // namespace

class PruebaRevisiones : public QObject {
    Q_OBJECT
private slots:
    void microfono_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addColumn<QString>("transporte");
        QTest::addColumn<QString>("detalle");
        QTest::addColumn<E>("estado");
        QTest::newRow("USB at 48 kHz") << 48000.0 << "USB" << "Aparato mic · 48 kHz" << E::bien;
        // A transport other than USB lowers the state to a warning, but the detail stays the same
        // and the transport is still shown as the value.
        QTest::newRow("other transport") << 48000.0 << "PCI" << "Aparato mic · 48 kHz" << E::aviso;
        // The rate is shown in whole kilohertz: 44100 / 1000 = 44.1 reads as 44.
        QTest::newRow("44.1 kHz drops the fraction") << 44100.0 << "USB" << "Aparato mic · 44 kHz" << E::bien;
    }
    void microfono()
    {
        QFETCH(double, fs);
        QFETCH(QString, transporte);
        QFETCH(QString, detalle);
        QFETCH(E, estado);
        DatosDeRevision d = base();
        d.dispositivos[1].frecuencia = fs;
        d.dispositivos[1].transporte = transporte;
        const Revision r = revisiones(d)[0];
        QCOMPARE(r, (Revision{QStringLiteral("Micrófono conectado"), detalle, transporte, estado}));
    }

    void sinEntradaNiSalida()
    {
        DatosDeRevision d = base();
        // The chosen ids are still set, but no device matches them, so they count as absent.
        d.dispositivos = {};
        const std::vector<Revision> filas = revisiones(d);
        // Missing hardware turns its row into an error instead of removing it, so the list keeps
        // its four rows and their indices.
        QCOMPARE(filas.size(), std::size_t(4));
        QCOMPARE(filas[0], (Revision{QStringLiteral("Micrófono"), QStringLiteral("no hay ninguno conectado"),
                                     QStringLiteral("—"), E::mal}));
        QCOMPARE(filas[2], (Revision{QStringLiteral("Salida"), QStringLiteral("no hay salida de audio"),
                                     QStringLiteral("—"), E::mal}));
    }

    void calibracion()
    {
        DatosDeRevision d = base();
        QCOMPARE(revisiones(d)[1], (Revision{QStringLiteral("Sin calibración"), QStringLiteral("los extremos se corren varios dB"),
                                             QStringLiteral("—"), E::aviso}));
        Calibracion c;
        c.archivo = QStringLiteral("/home/u/cal/7000123.txt");
        // The value shown is the largest correction in absolute terms, to one decimal: 2.34
        // outweighs −1.5 and reads ±2.3 dB.
        c.puntos = {{20, -1.5}, {1000, 0}, {20000, 2.34}};
        d.calibracion = c;
        QCOMPARE(revisiones(d)[1], (Revision{QStringLiteral("Calibración cargada"),
                                             QStringLiteral("archivo de fábrica, número 7000123.txt"),
                                             QStringLiteral("±2.3 dB"), E::bien}));
        // The serial number takes precedence when there is one. Without it, the file name without
        // its folder stands in, as in the check above.
        d.calibracion->serie = QStringLiteral("700-0123");
        QCOMPARE(revisiones(d)[1].detalle, QStringLiteral("archivo de fábrica, número 700-0123"));
    }

    void salidaYVolumen_data()
    {
        QTest::addColumn<std::optional<double>>("volumen");
        QTest::addColumn<int>("filas");
        QTest::addColumn<QString>("valor");
        QTest::newRow("0.45") << std::optional<double>(0.45) << 4 << QString();
        // The warning starts strictly below 0.4: exactly 0.4 keeps four rows, and 0.35 adds a
        // fifth that reads 35 %.
        QTest::newRow("0.4 exactly") << std::optional<double>(0.4) << 4 << QString();
        QTest::newRow("0.35") << std::optional<double>(0.35) << 5 << "35 %";
        // A volume that cannot be read adds no warning, since nothing is known to be wrong.
        QTest::newRow("unreadable") << std::optional<double>() << 4 << QString();
    }
    void salidaYVolumen()
    {
        QFETCH(std::optional<double>, volumen);
        QFETCH(int, filas);
        QFETCH(QString, valor);
        DatosDeRevision d = base();
        // The lambda captures volumen by reference, which holds because d does not outlive this
        // function.
        d.volumen = [&](const Dispositivo&) { return volumen; };
        d.canalBocinaA = 3;
        d.canalBocinaB = 4;
        const std::vector<Revision> r = revisiones(d);
        QCOMPARE(int(r.size()), filas);
        // The output row stays good even when the volume is low; the warning goes into a row of
        // its own right after it.
        QCOMPARE(r[2], (Revision{QStringLiteral("Bocina respondiendo"), QStringLiteral("Aparato sal · canales 3–4"),
                                 QStringLiteral("-6 dBFS"), E::bien}));
        // With four rows, index 3 is the noise row, so the volume check applies only when the
        // extra row exists.
        if (filas == 5) {
            QCOMPARE(r[3].valor, valor);
            QCOMPARE(r[3].estado, E::aviso);
        }
    }

    void salidaPorOmision()
    {
        DatosDeRevision d = base();
        // With no output chosen, the system default is used. Once that is cleared too, the row
        // falls back to the missing-output title, although the device is still listed.
        d.salidaElegida.reset();
        d.salidaPorOmision = QStringLiteral("sal");
        QCOMPARE(revisiones(d)[2].titulo, QStringLiteral("Bocina respondiendo"));
        d.salidaPorOmision.reset();
        QCOMPARE(revisiones(d)[2].titulo, QStringLiteral("Salida"));
    }

    // What the take will need is checked before it starts: a room without loudspeakers
    // blocks "Empezar a medir" here rather than at "Medir aquí".
    void bocinas_data()
    {
        QTest::addColumn<std::optional<qint64>>("bocinas");
        QTest::addColumn<bool>("fila");
        // An empty count means there is no project to judge and adds no row, unlike a count of 0,
        // which is an error.
        QTest::newRow("no project") << std::optional<qint64>() << false;
        QTest::newRow("none drawn") << std::optional<qint64>(0) << true;
        QTest::newRow("two drawn") << std::optional<qint64>(2) << false;
    }
    void bocinas()
    {
        QFETCH(std::optional<qint64>, bocinas);
        QFETCH(bool, fila);
        DatosDeRevision d = base();
        d.bocinasEnElPlano = bocinas;
        const auto filas = revisiones(d);
        // The row is looked up by its title, because its index would shift if a volume warning
        // came before it.
        const auto donde = std::find_if(filas.begin(), filas.end(), [](const Revision& r) {
            return r.titulo == QStringLiteral("No hay bocinas en el plano");
        });
        QCOMPARE(donde != filas.end(), fila);
        if (fila) {
            QCOMPARE(donde->estado, E::mal);
            // Before the noise row, which stays last.
            QCOMPARE(filas.back().titulo, QStringLiteral("Ruido de fondo"));
        }
    }

    void ruido_data()
    {
        QTest::addColumn<std::optional<qint64>>("medido");
        QTest::addColumn<Revision>("fila");
        QTest::newRow("none") << std::optional<qint64>()
                              << Revision{QStringLiteral("Ruido de fondo"), QStringLiteral("se mide al empezar"),
                                          QStringLiteral("sin medir"), E::aviso};
        QTest::newRow("NC-30 over 25") << std::optional<qint64>(30)
                                       << Revision{QStringLiteral("Ruido de fondo"), QStringLiteral("arriba de lo que pide el uso"),
                                                   QStringLiteral("NC-30"), E::aviso};
        // The target itself is acceptable: 25 against 25 is good, and 30 against 25 is a warning.
        QTest::newRow("NC-25 at 25") << std::optional<qint64>(25)
                                     << Revision{QStringLiteral("Ruido de fondo"), QStringLiteral("dentro de lo que pide el uso"),
                                                 QStringLiteral("NC-25"), E::bien};
    }
    void ruido()
    {
        QFETCH(std::optional<qint64>, medido);
        QFETCH(Revision, fila);
        DatosDeRevision d = base();
        d.ncObjetivo = 25;
        // When the row has no measurement, ultimoRuido stays unset, and that is what produces the
        // "sin medir" row.
        if (medido) {
            RuidoDeFondo r;
            r.nc = *medido;
            d.ultimoRuido = r;
        }
        QCOMPARE(revisiones(d).back(), fila);
    }
};

QTEST_GUILESS_MAIN(PruebaRevisiones)
#include "tst_revisiones.moc"
