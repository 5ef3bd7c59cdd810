// The self-test suite's own checks: broken inputs must make them fail, missing results
// must count as failures, and the report must keep its format.

#include "Falsos.h"
#include "Herramientas/Pruebas/Pruebas.h"
#include "SistemaDeDiseno/CursorDeLupa.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Pruebas::Registro;
using Pruebas::Servicios;

namespace {

using Rotura = std::function<void(Servicios&)>;

// Recovers the names of failed checks, in the order recorded and with repeats kept. The four
// characters dropped are two spaces, the cross and a space, and the name ends at the first dash
// separator: "  ✗ dos — mal" gives "dos". A check name that held that separator itself would come
// back cut short.
QStringList fallidas(const Registro& r)
{
    QStringList nombres;
    for (const QString& linea : r.lineas())
        if (linea.startsWith(QStringLiteral("  \u2717 ")))
            nombres << linea.mid(4).section(QStringLiteral(" \u2014 "), 0, 0);
    return nombres;
}

// Names of engine checks. They are compared as whole strings with what the suite records, so
// rewording a check there means changing its text here too.
const QString convolucion = QStringLiteral("la convolución por FFT respeta la escala");
const QString latencia = QStringLiteral("la latencia se mide y se resta");
const QString sintetica = QStringLiteral("IR sintética de T = 0.60 s → T20 en las ocho bandas");
const QString conRuido = QStringLiteral("con ruido, la banda sin margen se rechaza con su motivo");
const QString rosa = QStringLiteral("con ruido rosa también sale T = 0.60 s");
const QString curvaNC = QStringLiteral("NC es la curva más baja que no se cruza");
const QString nc65 = QStringLiteral("justo en NC-65 sale NC-65 (antes 70)");
const QString salaLarga = QStringLiteral("sala larga: T = 3.5 s → T20 a menos de 5 %");
const QString octava =
    QStringLiteral("octava de 1 kHz (IEC 61260 clase 1): 0 dB centro, −3 borde, ≥17.5 dB a Ω=2, ≥42 dB a Ω=4");
const QString remuestreo = QStringLiteral("remuestrear de 96 a 48 kHz respeta la frecuencia");
const QString calibracion = QStringLiteral("Sens Factor «-.8479dB» se lee −0.8479 y 0 dBFS = 112.8 dB SPL");
const QString sti = QStringLiteral("el STI baja con ruido solo en 125 Hz");
const QString astm = QStringLiteral("ASTM en obra se llama NNIC y NISR");

// Names of checks outside the engine group, bound by the same exact match.
const QString volumen = QStringLiteral("volumen 5.40 × 4.10 × 2.70");
const QString rt = QStringLiteral("RT estimado (catálogo provisional)");
const QString schroeder = QStringLiteral("Schroeder con T = 0.62 y V = 59.8");
const QString distancia = QStringLiteral("distancia mínima a la bocina");
const QString ventana = QStringLiteral("una ventana se imanta al muro este");
const QString partir = QStringLiteral("el + parte un muro en dos, cada uno con su cara");
const QString juntar = QStringLiteral("quitar ese punto vuelve a juntar el muro");

} // namespace

// Lets the data tables carry a function as a column. The macro has to stand outside any namespace
// and before the first use of the type as a column.
Q_DECLARE_METATYPE(Rotura)

class PruebasTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatoDeLasLineas()
    {
        QStringList escritas;
        // The callback writes into `escritas`, which is declared first so that it outlives the
        // register. Comparing it with `lineas()` below shows that each line is both passed on and
        // kept.
        Registro r([&](const QString& l) { escritas << l; });
        r.encabezado(QStringLiteral("F4 · el motor de medición"));
        r.comprobar(QStringLiteral("uno"), true, QString());
        r.comprobar(QStringLiteral("dos"), false, QStringLiteral("mal"));
        r.nota(QStringLiteral("    (nota)"));
        // A check without detail still ends in the dash and its trailing space, so code that
        // splits on the separator finds it on passing and failing lines alike.
        const QStringList esperadas{QStringLiteral("F4 · el motor de medición"), QStringLiteral("  \u2713 uno \u2014 "),
                                    QStringLiteral("  \u2717 dos \u2014 mal"), QStringLiteral("    (nota)")};
        QCOMPARE(escritas, esperadas);
        QCOMPARE(r.lineas(), esperadas);
        // Four lines but two checks: headings and notes are not counted.
        QCOMPARE(r.comprobaciones(), 2);
        QVERIFY(r.paso(QStringLiteral("uno")));
        QVERIFY(!r.paso(QStringLiteral("dos")));
        // `registrada` is true for a failed check as well, which tells a check that failed from
        // one that was never recorded.
        QVERIFY(r.registrada(QStringLiteral("dos")));
    }

    void resumenYEstado_data()
    {
        QTest::addColumn<int>("fallas");
        QTest::addColumn<QString>("resumen");
        // The status is a flag and not a count, so three failures still give 1. The wording is
        // also fixed: a single failure reads "1 fallas".
        QTest::addColumn<int>("estado");
        QTest::newRow("ninguna") << 0 << QStringLiteral("todo bien") << 0;
        QTest::newRow("una") << 1 << QStringLiteral("1 fallas") << 1;
        QTest::newRow("tres") << 3 << QStringLiteral("3 fallas") << 1;
    }

    void resumenYEstado()
    {
        QFETCH(int, fallas);
        QFETCH(QString, resumen);
        QFETCH(int, estado);
        Registro r;
        // A passing check comes first in each row, so the row without failures is a run that did
        // check something. The failures after it share one name, and each repeat must still count.
        r.comprobar(QStringLiteral("bien"), true, QStringLiteral("x"));
        for (int i = 0; i < fallas; ++i)
            r.comprobar(QStringLiteral("mal"), false, QStringLiteral("x"));
        QCOMPARE(r.resumen(), resumen);
        QCOMPARE(r.estado(), estado);
    }

    void sinLaOpcionNoHaceNada()
    {
        QVERIFY(!Pruebas::siSePidieron({QStringLiteral("quilvano"), QStringLiteral("--recorridos")}));
        // The option has to match whole; an argument that merely begins with it does not start the
        // checks.
        QVERIFY(!Pruebas::siSePidieron({QStringLiteral("quilvano"), QStringLiteral("--pruebas=1")}));
    }

    // Each broken service makes exactly its checks fail; the rest of the engine group passes.
    void motorConUnaPiezaRota_data()
    {
        // `romper` damages a set of services before the run, and `esperadas` lists the checks that
        // must then fail, in the order the group records them.
        QTest::addColumn<Rotura>("romper");
        QTest::addColumn<QStringList>("esperadas");

        QTest::newRow("nada roto") << Rotura([](Servicios&) {}) << QStringList{};
        // The capture copies the real function before the entry is replaced. Calling `s.octava`
        // from inside the new one would call itself instead. A filter asked for 1000 Hz is now
        // centred on 1500 Hz.
        QTest::newRow("filtro con el centro corrido") << Rotura([](Servicios& s) {
            s.octava = [real = s.octava](const std::vector<float>& x, double centro, double fs) {
                return real(x, centro * 1.5, fs);
            };
        }) << QStringList{octava};
        // An empty result spreads to the checks that build their signals by convolution, so four
        // fail and not one.
        QTest::newRow("convolución vacía") << Rotura([](Servicios& s) {
            s.convolucion = [](const std::vector<float>&, const std::vector<float>&) { return std::vector<float>{}; };
        }) << QStringList{convolucion, latencia, sintetica, rosa};
        // The noise check fails here too, although it expects a rejected band: a band that is
        // absent does not count as one rejected with a reason.
        QTest::newRow("análisis sin bandas") << Rotura([](Servicios& s) {
            s.analizar = [](const std::vector<float>&, double, const Decaimiento::Exigencia&) {
                return std::vector<Decaimiento::Banda>{};
            };
        }) << QStringList{sintetica, conRuido, rosa};
        // Only the reported delay moves, by 10, while the response itself stays as computed. The
        // decay checks therefore still pass.
        QTest::newRow("latencia corrida") << Rotura([](Servicios& s) {
            s.respuestaAlImpulso = [real = s.respuestaAlImpulso](const std::vector<float>& g, const std::vector<float>& i,
                                                                 double fs, double largo) {
                DSP::RespuestaAlImpulso r = real(g, i, fs, largo);
                r.retraso += 10;
                return r;
            };
        }) << QStringList{latencia};
        // Raising each rating by one turns an NC-65 into 66, which both NC checks must notice.
        QTest::newRow("NC un punto arriba") << Rotura([](Servicios& s) {
            s.nc = [real = s.nc](const std::vector<double>& n) { return real(n) + 1; };
        }) << QStringList{curvaNC, nc65};
        // Returning the samples untouched keeps their number, so a 1000 Hz tone taken at 96 kHz
        // reads as 500 Hz when played at 48 kHz.
        QTest::newRow("remuestreo que no cambia la tasa") << Rotura([](Servicios& s) {
            s.remuestrear = [](const std::vector<float>& x, double, double) { return x; };
        }) << QStringList{remuestreo};
        QTest::newRow("calibración ilegible") << Rotura([](Servicios& s) {
            s.leerCalibracion = [](const QString&) { return std::optional<Calibracion>(); };
        }) << QStringList{calibracion};
        // The noise levels are dropped and an empty list goes on to the real function, so the
        // index comes out the same with and without noise and cannot fall.
        QTest::newRow("STI que no ve el ruido") << Rotura([](Servicios& s) {
            s.sti = [real = s.sti](const std::vector<float>& ir, double fs, const std::vector<double>&) {
                return real(ir, fs, {});
            };
        }) << QStringList{sti};
        // Replaces the whole translator with one that returns its text unchanged, except for the
        // one name that must stay as it is.
        QTest::newRow("NNIC traducido") << Rotura([](Servicios& s) {
            s.traducir = [](const QString& t) { return t == QStringLiteral("NNIC") ? QStringLiteral("DnT") : t; };
        }) << QStringList{astm};
        // Scaling by 0.9 turns a T20 of 3.5 s into 3.15 s, 10 % low and outside the 5 % margin. A
        // band without T20 is left without one. Only the single-band function is changed, so the
        // checks that use `analizar` are unaffected.
        QTest::newRow("sala larga más corta") << Rotura([](Servicios& s) {
            s.analizarBanda = [real = s.analizarBanda](const std::vector<float>& x, double c, double fs,
                                                        const Decaimiento::Exigencia& e) {
                Decaimiento::Banda b = real(x, c, fs, e);
                if (b.t20)
                    *b.t20 *= 0.9;
                return b;
            };
        }) << QStringList{salaLarga};
    }

    void motorConUnaPiezaRota()
    {
        QFETCH(Rotura, romper);
        QFETCH(QStringList, esperadas);
        // Built anew for each row, so damage from one row cannot reach the next.
        Servicios s = Pruebas::serviciosReales();
        romper(s);
        Registro r;
        Pruebas::grupoMotor(r, s);
        // The count stays at 13 in each row: a broken service may fail checks but must not make
        // any of them disappear.
        QCOMPARE(r.comprobaciones(), 13);
        QCOMPARE(fallidas(r), esperadas);
        QCOMPARE(r.estado(), esperadas.isEmpty() ? 0 : 1);
        // The note that there is no sweep has to be the third line, whatever was broken.
        QVERIFY(r.lineas().at(2).startsWith(QStringLiteral("    (sin barrido: ")));
    }

    // Results that do not come back are failures, and every check of the room group is
    // recorded whatever is missing.
    void recintoSinResultados_data()
    {
        QTest::addColumn<Rotura>("romper");
        QTest::addColumn<QStringList>("esperadas");

        QTest::newRow("nada roto") << Rotura([](Servicios&) {}) << QStringList{};
        QTest::newRow("la ventana no se imanta") << Rotura([](Servicios& s) {
            s.imantarAbertura = [](const Punto&, double, const Recinto&, std::optional<double>) {
                return std::optional<Pruebas::Imantada>();
            };
        }) << QStringList{ventana};
        // An answer is present but names the wrong wall, and it must fail just like no answer.
        QTest::newRow("la ventana se va a otro muro") << Rotura([](Servicios& s) {
            s.imantarAbertura = [](const Punto&, double, const Recinto&, std::optional<double>) {
                return std::optional<Pruebas::Imantada>(Pruebas::Imantada{QStringLiteral("sur"), 1});
            };
        }) << QStringList{ventana};
        // Two checks fail because joining the wall again starts from the point that the split
        // should have added.
        QTest::newRow("no se puede partir el muro") << Rotura([](Servicios& s) {
            s.insertarVertice = [](const Recinto&, qint64, const Punto&) { return std::optional<Recinto>(); };
        }) << QStringList{partir, juntar};
        // The room's own volume is 59.778 m³, so 80 is clearly another room's.
        QTest::newRow("el volumen no es el del cuarto") << Rotura([](Servicios& s) {
            s.volumen = [](const Recinto&) { return 80.0; };
        }) << QStringList{volumen};
        QTest::newRow("el tiempo no es el del cuarto") << Rotura([](Servicios& s) {
            s.reverberacion = [](const Recinto&) { return std::vector<double>(8, 0.9); };
        }) << QStringList{rt};
        // The value is right but only three bands of eight arrive; a short prediction must fail
        // like a wrong one.
        QTest::newRow("la predicción viene corta") << Rotura([](Servicios& s) {
            s.reverberacion = [](const Recinto&) { return std::vector<double>(3, 0.62); };
        }) << QStringList{rt};
    }

    void recintoSinResultados()
    {
        QFETCH(Rotura, romper);
        QFETCH(QStringList, esperadas);
        Servicios s = Falsos::servicios();
        romper(s);
        Registro r;
        Pruebas::Contexto c;
        Pruebas::grupoRecinto(r, s, c);
        QCOMPARE(r.comprobaciones(), 18);
        QCOMPARE(fallidas(r), esperadas);
    }

    // Without the sample project (or any room service) every room check fails: none is
    // left out, and the run cannot end well. The two worked formulas pass all the same.
    void sinElProyectoDeEjemploTodoFalla()
    {
        Servicios s = Falsos::servicios();
        // An empty function stands for a service that is not there. The run has to cope with it
        // and go on to the last check.
        s.casaReforma = nullptr;
        Registro r;
        QCOMPARE(Pruebas::correr(r, s), 1);
        const QStringList f = fallidas(r);
        for (const QString& nombre : {volumen, rt, ventana, partir, juntar})
            QVERIFY2(f.contains(nombre), qPrintable(nombre));
        QVERIFY(r.paso(schroeder));
        QVERIFY(r.paso(distancia));
        // The same 38 as a full run: 13 engine, 18 room, 3 plan and 4 analysis checks, the counts
        // the group tests here expect.
        QCOMPARE(r.comprobaciones(), 38);
        QCOMPARE(r.lineas().constLast(), r.resumen());
        // Only the ending is tested, so the number of failures is left open.
        QVERIFY(r.resumen().endsWith(QStringLiteral(" fallas")));
    }

    void plan_data()
    {
        QTest::addColumn<Rotura>("romper");
        QTest::addColumn<int>("fallas");
        // The detail expected at the end of the last line, which belongs to the wall check.
        QTest::addColumn<QString>("ultimoDetalle");
        // The last check passes by finding a fault, so the message about the wall appears even in
        // a row with no failures.
        QTest::newRow("tres bien separadas") << Rotura([](Servicios&) {}) << 0 << QStringLiteral("0.74 m del muro · pide 1.00 m");
        // With two positions, two of the three checks fail; the one left can still be judged on
        // the positions that exist.
        QTest::newRow("solo dos") << Rotura([](Servicios& s) {
            s.proponerPosiciones = [](const Recinto&, qint64, const Pruebas::Reglas&, double) {
                return std::vector<Posicion>{{1, 1.05, 3.0}, {2, 2.3, 1.15}};
            };
        }) << 2 << QStringLiteral("no hay tercera posición");
        // With no positions the remaining check fails as well: an empty proposal is not accepted
        // as one that breaks no rule.
        QTest::newRow("ninguna") << Rotura([](Servicios& s) {
            s.proponerPosiciones = [](const Recinto&, qint64, const Pruebas::Reglas&, double) {
                return std::vector<Posicion>{};
            };
        }) << 3 << QStringLiteral("no hay tercera posición");
        // Of the proposed x values 1.05, 2.3 and 4.4, only the last is over 4, so a single bad
        // position is enough to fail the check.
        QTest::newRow("una posición rompe una regla") << Rotura([](Servicios& s) {
            s.faltasEnPunto = [](const Punto& p, const Recinto&, const Pruebas::Reglas&) {
                return p.x > 4 ? std::vector<Pruebas::Falta>{{false, QStringLiteral("eje")}} : std::vector<Pruebas::Falta>{};
            };
        }) << 1 << QStringLiteral("0.74 m del muro · pide 1.00 m");
        // A fault is reported, but not the one about the wall, so getting some fault is not enough
        // to pass.
        QTest::newRow("el muro no se nota") << Rotura([](Servicios& s) {
            s.faltasDePosicion = [](const Posicion&, const std::vector<Posicion>&, const Recinto&, const Pruebas::Reglas&) {
                return std::vector<Pruebas::Falta>{{false, QStringLiteral("eje")}};
            };
        }) << 1 << QStringLiteral("eje");
    }

    void plan()
    {
        QFETCH(Rotura, romper);
        QFETCH(int, fallas);
        QFETCH(QString, ultimoDetalle);
        Servicios s = Falsos::servicios();
        romper(s);
        Pruebas::Contexto c;
        c.ejemplo = Falsos::casa();
        c.volumen = 59.8;
        c.tiempo = 0.62;
        Registro r;
        Pruebas::grupoPlan(r, s, c);
        QCOMPARE(r.comprobaciones(), 3);
        QCOMPARE(r.fallas(), fallas);
        // The separator is part of the comparison, so the detail must match from its first
        // character and not just at its end.
        QVERIFY2(r.lineas().constLast().endsWith(QStringLiteral(" \u2014 ") + ultimoDetalle),
                 qPrintable(r.lineas().constLast()));
    }

    // A simulated sweep whose responses are not in the cache cannot show peaks or slices.
    void analisisSinRespuestas()
    {
        Servicios s = Falsos::servicios();
        // The last parameter is where responses would be stored, and it is left untouched. The
        // sweep itself is complete: one take per position and loudspeaker, so three positions and
        // two loudspeakers give six.
        s.simular = [](const Proyecto& p, const QDateTime&, std::optional<qint64>, Simulador::Respuestas&) {
            Barrido b;
            for (const Posicion& pos : p.plan.posiciones)
                for (const Bocina& bocina : p.recinto().bocinas) {
                    Toma t;
                    t.posicion = pos.numero;
                    t.bocina = bocina.letra;
                    // All eight bands are valid and have a T20, so the two checks that do not need
                    // responses can pass.
                    t.valida = std::vector<bool>(8, true);
                    t.t20 = std::vector<std::optional<double>>(8, 0.62);
                    b.tomas.push_back(t);
                }
            return b;
        };
        Pruebas::Contexto c;
        c.ejemplo = Falsos::casa();
        c.posiciones = {{1, 1.05, 3.0}, {2, 2.3, 1.15}, {3, 4.4, 2.8}};
        Registro r;
        Pruebas::grupoAnalisis(r, s, c);
        QCOMPARE(r.comprobaciones(), 4);
        // The outer parentheses are needed: the macro would otherwise take the comma inside the
        // braces as one between its own arguments.
        QCOMPARE(fallidas(r), (QStringList{QStringLiteral("la respuesta enseña picos de modos debajo de 200 Hz"),
                                           QStringLiteral("la cascada tiene 16 rebanadas de 20 ms")}));
    }

    void sinSimuladorFallaTodoElAnalisis()
    {
        Servicios s = Falsos::servicios();
        // Without a simulator there is no sweep at all, so the checks that passed in the test
        // above must fail too, and all four must still be recorded.
        s.simular = nullptr;
        Pruebas::Contexto c;
        c.ejemplo = Falsos::casa();
        Registro r;
        Pruebas::grupoAnalisis(r, s, c);
        QCOMPARE(r.comprobaciones(), 4);
        QCOMPARE(r.fallas(), 4);
    }

    // With the real services everything passes, and one broken filter is one failure and
    // status 1.
    void corridaCompleta_data()
    {
        QTest::addColumn<Rotura>("romper");
        QTest::addColumn<int>("estadoEsperado");
        QTest::addColumn<QString>("resumen");
        QTest::newRow("todo real") << Rotura([](Servicios&) {}) << 0 << QStringLiteral("todo bien");
        QTest::newRow("filtro con el centro corrido") << Rotura([](Servicios& s) {
            // Only the 1 kHz filter is moved, to 2 kHz, and other centres pass through unchanged.
            // That keeps the damage to the single octave check and the summary at "1 fallas".
            s.octava = [real = s.octava](const std::vector<float>& x, double centro, double fs) {
                return real(x, centro == 1000 ? 2000 : centro, fs);
            };
        }) << 1 << QStringLiteral("1 fallas");
    }

    void corridaCompleta()
    {
        QFETCH(Rotura, romper);
        QFETCH(int, estadoEsperado);
        QFETCH(QString, resumen);
        Servicios s = Pruebas::serviciosReales();
        romper(s);
        QStringList lineas;
        Registro r([&](const QString& l) { lineas << l; });
        const int estado = Pruebas::correr(r, s);
        // Prints the whole run before the comparison, because a failing QCOMPARE leaves the
        // function at once and the lines would be lost.
        if (estado != estadoEsperado)
            for (const QString& l : lineas)
                qInfo().noquote() << l;
        QCOMPARE(estado, estadoEsperado);
        QCOMPARE(r.comprobaciones(), 38);
        // The summary has to be the last line written, with nothing after it.
        QCOMPARE(lineas.constLast(), resumen);
    }

    // The images the run writes: the five cursors as white glyphs with a black halo on a
    // clear ground, at the size the program uses them.
    void cursores()
    {
        // The folder and the images in it are deleted when this goes out of scope, so they must be
        // read before the test ends.
        QTemporaryDir carpeta;
        Servicios s = Falsos::servicios();
        Registro r;
        Pruebas::Contexto c;
        c.carpetaDeCursores = carpeta.path();
        Pruebas::grupoRecinto(r, s, c);
        // The two ranges leave a gap between 60 and 200, so the grey pixels of smoothed edges
        // count as neither white nor black.
        const auto blanco = [](QRgb p) { return qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
        const auto negro = [](QRgb p) { return qAlpha(p) > 200 && qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60; };
        const std::pair<const char*, const QCursor&> esperados[] = {
            {"acercar", CursorDeLupa::acercar()},   {"alejar", CursorDeLupa::alejar()},
            {"pluma", CursorDeLupa::pluma()},       {"plumamas", CursorDeLupa::plumaAgrega()},
            {"plumamenos", CursorDeLupa::plumaQuita()}};
        for (const auto& [nombre, cursor] : esperados) {
            const QImage imagen(carpeta.filePath(QString::fromLatin1(nombre) + QStringLiteral(".png")));
            QVERIFY2(!imagen.isNull(), nombre);
            // The file must have as many pixels as the pixmap in use, so an image scaled on saving
            // would fail.
            QCOMPARE(imagen.size(), cursor.pixmap().size());
            int blancos = 0, negros = 0, claros = 0;
            for (int y = 0; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x) {
                    const QRgb p = imagen.pixel(x, y);
                    // Each test adds 0 or 1. Half-transparent pixels are in none of the three
                    // counts.
                    blancos += blanco(p);
                    negros += negro(p);
                    claros += qAlpha(p) == 0;
                }
            // Low floors instead of exact counts, so a glyph can be redrawn without changing the
            // test. An image that is blank, or has no clear ground, still fails.
            QVERIFY2(blancos > 5 && negros > 5 && claros > 50, nombre);
        }
        // Exactly five files: one left over or written under another name would fail here.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files).size(), 5);
    }

    // The folder must exist: the run does not make one, and goes on.
    void cursoresSinCarpeta()
    {
        QTemporaryDir carpeta;
        // A path inside a new temporary folder, so it is certain not to exist beforehand.
        const QString falta = carpeta.filePath(QStringLiteral("no-existe"));
        Servicios s = Falsos::servicios();
        Registro r;
        Pruebas::Contexto c;
        c.carpetaDeCursores = falta;
        Pruebas::grupoRecinto(r, s, c);
        // The usual 18 checks: being unable to write the images neither adds a check nor cuts the
        // group short.
        QCOMPARE(r.comprobaciones(), 18);
        QVERIFY(!QFileInfo::exists(falta));
    }
};

// The cursor images need a GUI application object, which this macro creates before the tests when
// Qt GUI is linked. The moc include has to stay below the class, as the class is declared in this
// source and not in a header.
QTEST_MAIN(PruebasTest)
#include "tst_pruebas.moc"
