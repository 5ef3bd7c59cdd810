// Live background-noise levels through the test sound server: a tone plays into the
// loudspeaker sink while the noise is recorded from its monitor.

#include "Dominio/Comun/Bandas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/Escucha.h"
#include "tests/audio/Vivo.h"

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// Plays a tone into the test sink and checks that the noise levels available while the recording
// still runs show it. One case polls raw samples through EscuchaDelTomador and computes the band
// levels itself; the other starts the measurement on EstudioFacade and collects the levels each
// time the change signal arrives. Both judge them with the same helpers: every set must be finite,
// and at least one must have the tone standing out. Settings and data folder are moved to a
// temporary place before any case runs.
constexpr double kTono = 1000;
constexpr double kSegundos = 4;

std::size_t bandaDelTono()
{
    // The search compares exactly, so the tone has to be equal to one of the band centres; any
    // other frequency would give an index one past the last band.
    return std::size_t(std::find(Bandas::centros.begin(), Bandas::centros.end(), kTono) - Bandas::centros.begin());
}

bool finitos(const std::vector<double>& niveles)
{
    // An empty list passes, so the number of bands has to be checked separately.
    return std::all_of(niveles.begin(), niveles.end(), [](double x) { return std::isfinite(x); });
}

// The tone's band stands well above every other.
bool seOyeElTono(const std::vector<double>& niveles)
{
    const std::size_t tono = bandaDelTono();
    // Comes first because the tone's band is read by index below.
    if (niveles.size() != Bandas::centros.size())
        return false;
    // With the tone at 60, another band at 50 still passes and one at 50.1 does not. A NaN would
    // slip through this comparison, which is why callers check finitos first.
    for (std::size_t i = 0; i < niveles.size(); ++i)
        if (i != tono && niveles[i] > niveles[tono] - 10)
            return false;
    return true;
}

QString describir(const std::vector<double>& niveles)
{
    QStringList partes;
    for (double x : niveles)
        partes << QString::number(x, 'f', 1);
    return partes.join(QLatin1Char(' '));
}

} // namespace

class VivoRuidoEnVivoTest : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any case builds the study model. The folder is a member, so it lasts as long
        // as the test object.
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        // Must come after the two paths are moved: before that, it would wipe the preferences of
        // whoever runs the test.
        QSettings().clear();
    }

    void init()
    {
        if (!Vivo::hayServidor())
            QSKIP("Sin servidor de sonido de prueba (PULSE_SERVER)");
    }

    void laEscuchaDejaVerLoUltimoGrabado()
    {
        Vivo::Modulo tono({QStringLiteral("module-sine"), QStringLiteral("sink=quilvano_salida"),
                           QStringLiteral("frequency=%1").arg(kTono)});
        QVERIFY(!tono.id.isEmpty());
        Tomador t;
        Medicion::EscuchaDelTomador escucha(t);
        // Before anything is recorded there is nothing to hand out, and the answer is an empty
        // list.
        QVERIFY(escucha.ultimas(48000).empty());

        std::optional<Tomador::Resultado> resultado;
        escucha.escuchar(kSegundos, [&](Tomador::Resultado r) { resultado = std::move(r); });
        std::vector<std::vector<float>> vistas;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Asking for fs samples means the last second at most. Looks are kept only while
                // no result has come, and empty ones are dropped, so the last entry of vistas is a
                // real look at a running recording.
                const double fs = escucha.frecuencia();
                if (fs > 0 && !resultado)
                    if (auto u = escucha.ultimas(std::size_t(fs)); !u.empty())
                        vistas.push_back(std::move(u));
                return resultado.has_value();
            },
            60000));
        QVERIFY2(resultado->ok(), qPrintable(Vivo::describir(*resultado)));
        const double fs = t.frecuencia();
        QVERIFY(fs > 0);
        QVERIFY(!vistas.empty());

        bool conTono = false;
        for (const auto& u : vistas) {
            QVERIFY(u.size() <= std::size_t(fs));
            QVERIFY(std::all_of(u.begin(), u.end(), [](float x) { return std::isfinite(x); }));
            // Levels are computed only from looks longer than a quarter of a second, which at
            // 48000 Hz means more than 12000 samples.
            if (u.size() > std::size_t(fs * 0.25)) {
                const auto niveles = EstudioFacade::nivelesDeRuido(u, fs);
                QVERIFY2(finitos(niveles), qPrintable(describir(niveles)));
                // One look with the tone standing out is enough; the others only need finite
                // levels.
                conTono = conTono || seOyeElTono(niveles);
            }
        }
        QVERIFY(conTono);
        // A full second was seen before the end, and it is the end of what was kept.
        QCOMPARE(vistas.back().size(), std::size_t(fs));
        QVERIFY(resultado->grabacion.size() >= vistas.back().size());
        // Once the recording is over there is nothing live to see.
        QVERIFY(escucha.ultimas(std::size_t(fs)).empty());
        QVERIFY(t.ultimas(std::size_t(fs)).empty());
    }

    void elEstudioMuestraLosNivelesMientrasMide()
    {
        Vivo::Modulo tono({QStringLiteral("module-sine"), QStringLiteral("sink=quilvano_salida"),
                           QStringLiteral("frequency=%1").arg(kTono)});
        QVERIFY(!tono.id.isEmpty());
        EstudioFacade e;
        // Set before the measurement starts, so that it runs for the length this case wants.
        QVERIFY(Ajustes::compartidos().asignar(&Ajustes::Datos::segundosDeRuido, kSegundos));
        std::vector<std::vector<double>> vistos;
        connect(&e, &EstudioFacade::ruidoEnVivoCambio, this, [&] {
            // The signal can also arrive with no levels to show, so the optional is tested before
            // it is read.
            if (e.ruidoEnVivo())
                vistos.push_back(*e.ruidoEnVivo());
        });
        e.empezarRuido(RuidoDeFondo::Condicion::sinClima);
        QVERIFY(e.tareaDeRuido());
        QVERIFY(QTest::qWaitFor([&] { return !e.tareaDeRuido(); }, 60000));
        // A failed measurement ends the task as well, so the end of the wait proves nothing by
        // itself. The failure screen is looked for, and its text becomes the test's message.
        const bool fallo = e.pantallaDeToma() && e.pantallaDeToma()->caso == PantallaDeToma::Caso::falla;
        QVERIFY2(!fallo, qPrintable(fallo ? e.pantallaDeToma()->texto : QString()));
        QVERIFY(!vistos.empty());
        for (const auto& niveles : vistos) {
            QCOMPARE(niveles.size(), Bandas::centros.size());
            QVERIFY2(finitos(niveles), qPrintable(describir(niveles)));
        }
        QVERIFY2(std::any_of(vistos.begin(), vistos.end(), seOyeElTono), qPrintable(describir(vistos.back())));
        // The live levels are gone once the measurement has ended.
        QVERIFY(!e.ruidoEnVivo());
    }
};

QUILVANO_VIVO_MAIN(VivoRuidoEnVivoTest)
#include "tst_vivo_ruido_en_vivo.moc"
