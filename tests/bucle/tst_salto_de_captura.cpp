// A take whose capture jumped: the recording of a sweep through each room of the test
// sound server, once clean and once with a quarter second repeated as a dropout in a
// capture path leaves it. The jumped one is refused with its reason and nothing analysed;
// the clean one of the same room passes with its valid bands, as do clean takes through
// the simulator's rooms, with a short sweep and with the program's own. The insulation
// reverberation and office point sweeps refuse what a take refuses, with the same reason.
// A stretch lost while the sweep is low is refused with its own reason whatever the
// devices' delay, and clean takes through small loudspeakers pass.

#include "GrabacionDeBarrido.h"
#include "Salas.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Aislamiento/CorrerPaso.h"
#include "Nucleo/Simulador/Simulador.h"
#include "tests/PartesDelPrograma.h"

#include <QDateTime>

#include <QRegularExpression>
#include <QTest>

namespace {

using GrabacionDeBarrido::analizar;
using GrabacionDeBarrido::conBocinaChica;
using GrabacionDeBarrido::cuandoSuena;
using GrabacionDeBarrido::excitacion;
using GrabacionDeBarrido::grabacion;
using GrabacionDeBarrido::kBarrido;
using GrabacionDeBarrido::kCola;
using GrabacionDeBarrido::kFs;

const double kBarridoDelPrograma = GrabacionDeBarrido::barridoDelPrograma();

enum class Salto { ninguno, repetido, perdido };

// A stretch of `segundos` starting `donde` (a fraction of the sweep) into the sound, which
// arrives `retraso` seconds late, handed over twice by the capture, or lost by it; the
// recording keeps its length.
std::vector<float> conSalto(const std::vector<float>& r, Salto salto, double donde, double segundos,
                           double barrido = kBarrido, double fs = kFs, double retraso = 0)
{
    if (salto == Salto::ninguno)
        return r;
    const auto m = std::size_t((0.2 + retraso + donde * barrido) * fs);
    const auto l = std::size_t(segundos * fs);
    if (salto == Salto::perdido) {
        std::vector<float> s(r.begin(), r.begin() + std::ptrdiff_t(m));
        s.insert(s.end(), r.begin() + std::ptrdiff_t(m + l), r.end());
        s.resize(r.size());
        return s;
    }
    std::vector<float> s(r.begin(), r.begin() + std::ptrdiff_t(m + l));
    s.insert(s.end(), r.begin() + std::ptrdiff_t(m), r.end());
    s.resize(r.size());
    return s;
}

// Ways a capture goes wrong, and the clean one.
enum class Falla {
    ninguna,
    saltoAMitad,
    saltoEn8k,
    saltoAntesDe125,
    saltoEn63,
    huecoAMitad,
    huecoEn63,
    huecoCortoEn63,
    dosCopiasIguales,
    laPrimeraMasFuerte,
    directoTardio
};

// The recording of a sweep of `barrido` seconds through `respuesta` spoiled as `falla`
// says: a quarter second repeated at a point of the sweep (half way; where it sweeps the
// 8 kHz octave; before it reaches the 125 Hz one; inside the 63 Hz octave, at 57 Hz) or
// lost (half way; at 57 Hz, a quarter or a tenth of a second, where all that comes after
// it arrives before the sweep played), the whole sweep heard twice 250 ms apart (as loud, or the second 4 dB down),
// or the sound 1.6 s later than any device said.
std::vector<float> estropeada(const std::vector<float>& respuesta, Falla falla, double barrido)
{
    switch (falla) {
    case Falla::ninguna:
        return grabacion(respuesta, 0, barrido);
    case Falla::saltoEn63:
        return conSalto(grabacion(respuesta, 0, barrido), Salto::repetido, cuandoSuena(57), 0.25, barrido);
    case Falla::huecoAMitad:
        return conSalto(grabacion(respuesta, 0, barrido), Salto::perdido, 0.5, 0.25, barrido);
    case Falla::huecoEn63:
        return conSalto(grabacion(respuesta, 0, barrido), Salto::perdido, cuandoSuena(57), 0.25, barrido);
    case Falla::huecoCortoEn63:
        return conSalto(grabacion(respuesta, 0, barrido), Salto::perdido, cuandoSuena(57), 0.1, barrido);
    case Falla::saltoAMitad:
        return conSalto(grabacion(respuesta, 0, barrido), Salto::repetido, 0.5, 0.25, barrido);
    case Falla::saltoEn8k:
        return conSalto(grabacion(respuesta, 0, barrido), Salto::repetido, 0.87, 0.25, barrido);
    case Falla::saltoAntesDe125:
        return conSalto(grabacion(respuesta, 0, barrido), Salto::repetido, 0.1, 0.25, barrido);
    case Falla::dosCopiasIguales:
    case Falla::laPrimeraMasFuerte: {
        std::vector<float> r = grabacion(respuesta, 0, barrido);
        const std::vector<float> otra = grabacion(respuesta, 0.25, barrido);
        const float g = falla == Falla::dosCopiasIguales ? 1.0f : float(std::pow(10.0, -4.0 / 20));
        for (std::size_t i = 0; i < r.size() && i < otra.size(); ++i)
            r[i] += g * otra[i];
        return r;
    }
    case Falla::directoTardio:
        return grabacion(respuesta, 1.6, barrido);
    }
    return {};
}

// The recording analysed as an insulation sweep of `captura` would be, `barrido` seconds
// long, through devices that add `retraso` seconds.
Pro::Resultado comoBarridoDeAislamiento(const std::vector<float>& r, Aislamiento::Captura captura, double barrido,
                                        double retraso = 0)
{
    Pro::Pedido pedido;
    pedido.captura = captura;
    pedido.duracionDelBarrido = barrido;
    pedido.cola = kCola;
    pedido.distancia = 4;
    return Pro::analizarCaptura(r, pedido, excitacion(barrido).inversoDelBarrido, kFs,
                                Medicion::ventanaDelDirecto(std::nullopt, retraso));
}

// The reason every stretch lost while the sweep was low is refused with.
const QString motivoDeTramoPerdido = QStringLiteral(
    "La grabación dio un salto: perdió un tramo mientras sonaba el barrido y lo que vino después llegó antes de "
    "tiempo, como deja un corte en la interfaz de audio o en su cable. La toma no se guardó; repite la toma.");

} // namespace

Q_DECLARE_METATYPE(Salto)
Q_DECLARE_METATYPE(Falla)
Q_DECLARE_METATYPE(Aislamiento::Captura)

class SaltoDeCaptura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unaTomaConSaltoNoSeAnaliza_data()
    {
        QTest::addColumn<QString>("sala");
        QTest::addColumn<Salto>("salto");
        QTest::addColumn<double>("donde");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("barrido");
        for (const auto& sala : Salas::todas) {
            const QString s = QString::fromLatin1(sala.nombre);
            QTest::addRow("%s limpia", sala.nombre) << s << Salto::ninguno << 0.0 << kFs << kBarrido;
            for (double donde : {0.1, 0.3, 0.6})
                QTest::addRow("%s, repite un tramo al %.0f %%", sala.nombre, donde * 100)
                    << s << Salto::repetido << donde << kFs << kBarrido;
        }
        // The check reads seconds, not samples: at the other rates devices run at, a clean
        // take passes and a jump is refused alike, the one inside the 63 Hz octave included.
        const QString estudio = QString::fromLatin1(Salas::estudio.nombre);
        for (const double fs : {44100.0, 96000.0}) {
            QTest::addRow("a %.0f Hz, limpia con el barrido del programa", fs)
                << estudio << Salto::ninguno << 0.0 << fs << kBarridoDelPrograma;
            QTest::addRow("a %.0f Hz, repite a mitad", fs) << estudio << Salto::repetido << 0.5 << fs << kBarrido;
            QTest::addRow("a %.0f Hz, pierde a mitad", fs) << estudio << Salto::perdido << 0.5 << fs << kBarrido;
            QTest::addRow("a %.0f Hz, repite en la banda de 63 Hz", fs)
                << estudio << Salto::repetido << cuandoSuena(57) << fs << kBarridoDelPrograma;
            QTest::addRow("a %.0f Hz, pierde en la banda de 63 Hz", fs)
                << estudio << Salto::perdido << cuandoSuena(57) << fs << kBarridoDelPrograma;
        }
    }
    void unaTomaConSaltoNoSeAnaliza()
    {
        QFETCH(QString, sala);
        QFETCH(Salto, salto);
        QFETCH(double, donde);
        QFETCH(double, fs);
        QFETCH(double, barrido);
        const auto respuesta = Salas::respuesta(*Salas::porNombre(sala), fs);
        const auto r = conSalto(grabacion(respuesta, 0, barrido, fs), salto, donde, 0.25, barrido, fs);
        const Medicion::Analizada a = analizar(r, barrido, fs);
        if (salto == Salto::ninguno) {
            QVERIFY2(!a.salto, qPrintable(a.salto ? a.salto->descripcion() : QString()));
            QCOMPARE(a.bandas.size(), std::size_t(8));
            QVERIFY(Medicion::algunaValida(Medicion::tomaDeBandas(a.bandas, 1, Bocina::Letra::a)));
            return;
        }
        QVERIFY(a.salto);
        QVERIFY(a.bandas.empty());
        const QString texto = a.salto->descripcion();
        QVERIFY2(texto.startsWith(QStringLiteral("La grabación dio un salto")), qPrintable(texto));
        // A stretch lost while the sweep is low: nothing tells how long it was.
        if (salto == Salto::perdido && donde < cuandoSuena(125)) {
            QCOMPARE(texto, motivoDeTramoPerdido);
            return;
        }
        const auto ms = QRegularExpression(QStringLiteral("(\\d+) ms")).match(texto);
        QVERIFY2(ms.hasMatch(), qPrintable(texto));
        QVERIFY2(std::abs(ms.captured(1).toInt() - 250) <= 40, qPrintable(texto));
    }

    void cadaParteTieneSuEntrada() { PartesDelPrograma::comprobar(*this, QUILVANO_PARTES_O_NADA); }

    // Every spoiled capture is refused with its reason, as one attempt's failure that is
    // measured again, by a room take and by an insulation step's reverberation sweep or an
    // office point's sweep alike; the clean one passes both.
    void cadaCapturaEstropeadaSeRechaza_data()
    {
        QTest::addColumn<QString>("sala");
        QTest::addColumn<Aislamiento::Captura>("captura");
        QTest::addColumn<Falla>("falla");
        QTest::addColumn<double>("barrido");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("ms");
        const QString salto = QStringLiteral("La grabación dio un salto");
        const QString antes = motivoDeTramoPerdido;
        const struct {
            const char* nombre;
            Falla falla;
            double barrido;
            QString motivo;
            int ms;
        } casos[] = {
            {"limpia", Falla::ninguna, kBarrido, {}, 0},
            {"salto a mitad del barrido", Falla::saltoAMitad, kBarrido, salto, 250},
            {"salto en la banda de 8 kHz", Falla::saltoEn8k, kBarrido, salto, 250},
            {"salto antes de 125 Hz", Falla::saltoAntesDe125, kBarrido, salto, 250},
            {"dos copias iguales", Falla::dosCopiasIguales, kBarrido, salto, 250},
            {"dos copias, la primera más fuerte", Falla::laPrimeraMasFuerte, kBarrido, salto, 250},
            {"sonido directo tardío", Falla::directoTardio, kBarrido, QStringLiteral("El sonido directo llegó"), 1600},
            {"limpia, barrido del programa", Falla::ninguna, kBarridoDelPrograma, {}, 0},
            {"salto en la banda de 63 Hz, barrido del programa", Falla::saltoEn63, kBarridoDelPrograma, salto, 250},
            {"un tramo perdido a mitad del barrido", Falla::huecoAMitad, kBarrido, salto, 250},
            {"un tramo perdido en la banda de 63 Hz, barrido del programa", Falla::huecoEn63, kBarridoDelPrograma,
             antes, 0},
            {"0.1 s perdidos en la banda de 63 Hz, barrido del programa", Falla::huecoCortoEn63, kBarridoDelPrograma,
             antes, 0},
        };
        const std::pair<const char*, Aislamiento::Captura> pasos[] = {{"reverberación", Aislamiento::Captura::reverberacion},
                                                                     {"oficina", Aislamiento::Captura::puntoDeOficina}};
        for (const auto& sala : Salas::todas)
            for (const auto& [paso, captura] : pasos)
                for (const auto& c : casos)
                    QTest::addRow("%s, %s, %s", sala.nombre, paso, c.nombre)
                        << QString::fromLatin1(sala.nombre) << captura << c.falla << c.barrido << c.motivo << c.ms;
    }
    void cadaCapturaEstropeadaSeRechaza()
    {
        QFETCH(QString, sala);
        QFETCH(Aislamiento::Captura, captura);
        QFETCH(Falla, falla);
        QFETCH(double, barrido);
        QFETCH(QString, motivo);
        QFETCH(int, ms);
        const std::vector<float> r = estropeada(Salas::respuesta(*Salas::porNombre(sala), kFs), falla, barrido);
        const Medicion::Analizada toma = analizar(r, barrido);
        const Pro::Resultado paso = comoBarridoDeAislamiento(r, captura, barrido);
        if (motivo.isEmpty()) {
            QVERIFY2(!toma.salto, qPrintable(toma.salto ? toma.salto->descripcion() : QString()));
            QVERIFY(Medicion::algunaValida(Medicion::tomaDeBandas(toma.bandas, 1, Bocina::Letra::a)));
            QVERIFY2(!paso.falla, qPrintable(paso.falla ? paso.falla->descripcion() : QString()));
            if (captura == Aislamiento::Captura::puntoDeOficina)
                QVERIFY(paso.punto);
            else
                QVERIFY(!paso.tercios.empty());
            return;
        }
        for (const auto& f : {toma.salto, paso.falla}) {
            QVERIFY(f);
            QVERIFY(f->pasajera);
            const QString texto = f->descripcion();
            QVERIFY2(texto.startsWith(motivo), qPrintable(texto));
            // (A stretch lost early says no gap: nothing in the response tells how long it was.)
            const auto leido = QRegularExpression(QStringLiteral("(\\d+) ms")).match(texto);
            QVERIFY2(leido.hasMatch() == (ms > 0), qPrintable(texto));
            if (ms > 0)
                QVERIFY2(std::abs(leido.captured(1).toInt() - ms) <= 40, qPrintable(texto));
        }
        QCOMPARE(paso.falla->descripcion(), toma.salto->descripcion());
        QVERIFY(toma.bandas.empty());
        QVERIFY(paso.tercios.empty());
        QVERIFY(!paso.punto);
    }

    // A stretch lost while the sweep is low, whatever delay the devices add (the settings
    // measured it): the octave bands all start together then, only what was swept before
    // the loss comes late, and the recording itself jumps. Refused for a lost stretch, by a
    // take and by an insulation reverberation sweep alike, with nothing analysed.
    void unTramoPerdidoEnLosGraves_data()
    {
        QTest::addColumn<QString>("sala");
        QTest::addColumn<double>("retraso");
        QTest::addColumn<double>("perdido");
        QTest::addColumn<double>("hz");  // where the sweep was, as heard, when the stretch went
        for (const auto& sala : Salas::todas)
            for (const double retraso : {0.0, 0.1, 0.25}) {
                for (const double perdido : {0.02, 0.1, 0.25})
                    for (const double hz : {33.0, 57.0, 80.0})
                        QTest::addRow("%s, %.2f s de retraso, %.0f ms perdidos en %.0f Hz", sala.nombre, retraso,
                                      perdido * 1000, hz)
                            << QString::fromLatin1(sala.nombre) << retraso << perdido << hz;
                QTest::addRow("%s, %.2f s de retraso, 10 ms perdidos en 57 Hz", sala.nombre, retraso)
                    << QString::fromLatin1(sala.nombre) << retraso << 0.01 << 57.0;
            }
    }
    void unTramoPerdidoEnLosGraves()
    {
        QFETCH(QString, sala);
        QFETCH(double, retraso);
        QFETCH(double, perdido);
        QFETCH(double, hz);
        const double barrido = kBarridoDelPrograma;
        const std::vector<float> r = conSalto(grabacion(Salas::respuesta(*Salas::porNombre(sala), kFs), retraso, barrido),
                                              Salto::perdido, cuandoSuena(hz), perdido, barrido, kFs, retraso);
        const Medicion::Analizada toma = analizar(r, barrido, kFs, retraso);
        const Pro::Resultado paso = comoBarridoDeAislamiento(r, Aislamiento::Captura::reverberacion, barrido, retraso);
        for (const auto& f : {toma.salto, paso.falla}) {
            QVERIFY(f);
            QVERIFY(f->pasajera);
            QCOMPARE(f->descripcion(), motivoDeTramoPerdido);
        }
        QVERIFY(toma.bandas.empty());
        QVERIFY(paso.tercios.empty());
    }

    // Clean takes of the same rooms pass at every delay, through a loudspeaker of full range
    // and through small ones, whose low bands come a few milliseconds late and faint.
    void lasTomasLimpiasPasan_data()
    {
        QTest::addColumn<QString>("sala");
        QTest::addColumn<double>("retraso");
        QTest::addColumn<int>("orden");  // of the small loudspeaker's high-pass; 0 for full range
        QTest::addColumn<double>("corte");
        const struct {
            const char* nombre;
            int orden;
            double corte;
        } bocinas[] = {{"de rango completo", 0, 0},          {"chica cerrada, 100 Hz", 2, 100},
                       {"chica con puerto, 60 Hz", 4, 60},   {"chica con puerto, 80 Hz", 4, 80},
                       {"chica con puerto, 120 Hz", 4, 120}, {"chica tras un corte de 80 Hz", 8, 80}};
        for (const auto& sala : Salas::todas)
            for (const double retraso : {0.0, 0.1, 0.25})
                for (const auto& b : bocinas)
                    QTest::addRow("%s, %.2f s de retraso, bocina %s", sala.nombre, retraso, b.nombre)
                        << QString::fromLatin1(sala.nombre) << retraso << b.orden << b.corte;
    }
    void lasTomasLimpiasPasan()
    {
        QFETCH(QString, sala);
        QFETCH(double, retraso);
        QFETCH(int, orden);
        QFETCH(double, corte);
        const double barrido = kBarridoDelPrograma;
        std::vector<float> respuesta = Salas::respuesta(*Salas::porNombre(sala), kFs);
        if (orden > 0)
            respuesta = conBocinaChica(respuesta, orden, corte);
        const std::vector<float> r = grabacion(respuesta, retraso, barrido);
        const Medicion::Analizada toma = analizar(r, barrido, kFs, retraso);
        QVERIFY2(!toma.salto, qPrintable(toma.salto ? toma.salto->descripcion() : QString()));
        QVERIFY(Medicion::algunaValida(Medicion::tomaDeBandas(toma.bandas, 1, Bocina::Letra::a)));
        const Pro::Resultado paso = comoBarridoDeAislamiento(r, Aislamiento::Captura::reverberacion, barrido, retraso);
        QVERIFY2(!paso.falla, qPrintable(paso.falla ? paso.falla->descripcion() : QString()));
        QVERIFY(!paso.tercios.empty());
    }

    // A device that holds the sound longer than anyone said: within the margin the take
    // is measured as usual; past it the take is refused with the delay heard, rather than
    // cut from the silence before its direct sound and stored as a room it is not.
    void unSonidoDirectoTardio_data()
    {
        QTest::addColumn<QString>("sala");
        QTest::addColumn<double>("retraso");
        QTest::addColumn<bool>("rechazada");
        for (const char* sala : {"estudio", "auditorio"}) {
            QTest::addRow("%s, 0.5 s sin avisar", sala) << QString::fromLatin1(sala) << 0.5 << false;
            QTest::addRow("%s, 1.6 s sin avisar", sala) << QString::fromLatin1(sala) << 1.6 << true;
        }
    }
    void unSonidoDirectoTardio()
    {
        QFETCH(QString, sala);
        QFETCH(double, retraso);
        QFETCH(bool, rechazada);
        const std::vector<float> r = grabacion(Salas::respuesta(*Salas::porNombre(sala), kFs), retraso);
        const Medicion::Analizada a = analizar(r);
        // An insulation step's sweep is judged by the same rule.
        const auto paso = Medicion::revisarCaptura(r, excitacion().inversoDelBarrido, kFs,
                                                   Medicion::ventanaDelDirecto(std::nullopt, 0), kCola);
        QCOMPARE(paso.has_value(), rechazada);
        if (paso && a.salto)
            QCOMPARE(paso->descripcion(), a.salto->descripcion());
        if (!rechazada) {
            QVERIFY2(!a.salto, qPrintable(a.salto ? a.salto->descripcion() : QString()));
            QVERIFY(Medicion::algunaValida(Medicion::tomaDeBandas(a.bandas, 1, Bocina::Letra::a)));
            return;
        }
        QVERIFY(a.salto);
        QVERIFY(a.salto->pasajera);
        QVERIFY(a.bandas.empty());
        const QString texto = a.salto->descripcion();
        QVERIFY2(texto.startsWith(QStringLiteral("El sonido directo llegó")), qPrintable(texto));
        const auto ms = QRegularExpression(QStringLiteral("(\\d+) ms")).match(texto);
        QVERIFY2(ms.hasMatch(), qPrintable(texto));
        // The room's own way to the microphone is a few milliseconds more.
        QVERIFY2(std::abs(ms.captured(1).toInt() - 1600) <= 40, qPrintable(texto));
    }

    // The simulator's rooms, every position and loudspeaker of the sample projects: a clean
    // take of each passes.
    void lasSalasDelSimuladorPasan_data()
    {
        QTest::addColumn<int>("cual");
        QTest::addColumn<double>("barrido");
        const char* nombres[] = {"casa", "aula", "café"};
        for (int cual = 0; cual < 3; ++cual) {
            QTest::addRow("%s", nombres[cual]) << cual << kBarrido;
            QTest::addRow("%s, barrido del programa", nombres[cual]) << cual << kBarridoDelPrograma;
        }
    }
    void lasSalasDelSimuladorPasan()
    {
        QFETCH(int, cual);
        QFETCH(double, barrido);
        const Proyecto p = cual == 0 ? Ejemplos::casaReforma() : cual == 1 ? Ejemplos::aulaTlalpan() : Ejemplos::cafeRoma();
        const Recinto& r = p.recinto();
        QVERIFY(!r.bocinas.empty());
        // Near the loudspeaker, in the middle, and in the far corner of the room's box.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const auto& v : r.vertices) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        for (double f : {0.2, 0.5, 0.8}) {
            Posicion pos;
            pos.x = x0 + f * (x1 - x0);
            pos.y = y0 + f * (y1 - y0);
            pos.z = 1.2;
            for (const Bocina& bocina : r.bocinas) {
                const Medicion::Analizada a =
                    analizar(grabacion(Simulador::ir(r, bocina, pos, kFs, 1.5, 31), 0, barrido), barrido);
                QVERIFY2(!a.salto, qPrintable(a.salto ? a.salto->descripcion() : QString()));
                QCOMPARE(a.bandas.size(), std::size_t(8));
            }
        }
    }
};

QTEST_GUILESS_MAIN(SaltoDeCaptura)
#include "tst_salto_de_captura.moc"
