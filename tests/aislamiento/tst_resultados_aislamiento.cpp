/*
 * Checks what a whole project yields: averaged levels, airborne and impact results, office and
 * wall predictions, and the short readings shown for them. Each test builds a complete project
 * with the helpers, alters or removes one part of it, and asks for the result, the readings, or
 * both. Further tests cover the notes that mark a result as preliminary and the sentence naming
 * the data a rating still lacks. The translation table is shared by the whole program, so it is
 * emptied after every test.
 */
#include "Proyectos.h"

#include "Dominio/Aislamiento/LecturasPro.h"
#include "Dominio/Aislamiento/QueFalta.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"

#include <QTest>

#include <cmath>

using namespace Aislamiento;

namespace {

// An empty value is not close to anything, so a missing band fails the check instead of being
// dereferenced.
bool cerca(std::optional<double> a, double b)
{
    return a && std::fabs(*a - b) < 1e-9;
}

// The third reading carries the rating and its verdict. The reference points into the vector
// passed in, so with a temporary list it must be used within the same expression. A list that is
// too short makes at() throw.
const Lectura& tercera(const std::vector<Lectura>& l)
{
    return l.at(2);
}

} // namespace

class ResultadosAislamientoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, so translated labels do not
    // reach the next one.
    void cleanup()
    {
        Idioma::ponerTabla({});
    }

    // Stored level lists may be shorter than 21 or hold gaps: those bands do not count.
    void promedioPorBanda()
    {
        ListaDeTercios conHueco = constante(70);
        conHueco[2].reset();
        const auto p = promedio({medido(1, conHueco), medido(2, constante(60, 5))});
        QCOMPARE(p.size(), std::size_t(21));
        // Band 0 is in both lists and is averaged by energy: 70 and 60 dB give about 67.4 dB.
        QVERIFY(cerca(p[0], 10 * std::log10((1e7 + 1e6) / 2)));
        // The first list has its gap here, so the 60 dB of the second stands alone. Band 10 is the
        // reverse, as the second list ends after five bands.
        QVERIFY(cerca(p[2], 60));
        QVERIFY(cerca(p[10], 70));
        // One list each: the begin and end of two separate results are not a range.
        const auto sinBandas = promedio({medido(1, {})});
        QVERIFY(std::all_of(sinBandas.begin(), sinBandas.end(), [](const auto& v) { return !v.has_value(); }));
        const auto sinMedidas = promedio({});
        QVERIFY(std::none_of(sinMedidas.begin(), sinMedidas.end(), [](const auto& v) { return v.has_value(); }));
    }

    void aereoSinReverberacionEsPreliminar()
    {
        auto p = aereo(curva(kRefAerea, k100Hz, 0));
        p.aislamiento->reverberacion.reset();
        const auto r = resultadoAereo(p);
        QVERIFY(r);
        QVERIFY(r->sinReverberacion);
        // Without a reverberation time there is nothing to standardise with, so the two curves are
        // the same. The rating is still made, but is labelled D_w and marked preliminary.
        QCOMPARE(r->dnt, r->d);
        QVERIFY(r->preliminar->startsWith(QStringLiteral("Preliminar: ")));
        QVERIFY(r->preliminar->contains(QStringLiteral("falta la reverberación del receptor")));
        QCOMPARE(r->dntw->valor, 54);
        const auto l = lecturasPro(p, FamiliaDeNormas::iso, std::nullopt);
        QCOMPARE(tercera(l).rotulo, QStringLiteral("D_w"));
        QCOMPARE(tercera(l).valor, QStringLiteral("54 dB"));
        QCOMPARE(tercera(l).estado, Lectura::Estado::aviso(QStringLiteral("PRELIMINAR")));
    }

    // The label follows whether the reverberation is missing, whatever the translations say.
    void rotuloSigueALaReverberacionNoAlTexto_data()
    {
        // The four rows cross both jobs with and without reverberation, because each job has its
        // own pair of labels.
        QTest::addColumn<bool>("conReverberacion");
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("aéreo sin T") << false << Trabajo::aislamientoAereo << "D_w traducido";
        QTest::newRow("aéreo con T") << true << Trabajo::aislamientoAereo << "DnT,w traducido";
        QTest::newRow("impacto sin T") << false << Trabajo::impacto << "L_i,w traducido";
        QTest::newRow("impacto con T") << true << Trabajo::impacto << "L'nT,w traducido";
    }
    void rotuloSigueALaReverberacionNoAlTexto()
    {
        QFETCH(bool, conReverberacion);
        QFETCH(Trabajo, trabajo);
        QFETCH(QString, rotulo);
        // Notes translated without the word the old label search looked for, and a
        // position note translated with it.
        Idioma::ponerTabla({
            {QStringLiteral("falta la reverberación del receptor (sin ella es D_w, no DnT,w)"), QStringLiteral("no receiving-room T")},
            {QStringLiteral("falta la reverberación abajo (sin ella es L_i,w, no L'nT,w)"), QStringLiteral("no T below")},
            {QStringLiteral("%lld de %lld posiciones en el emisor"), QStringLiteral("%lld/%lld reverberación")},
            {QStringLiteral("%lld de %lld posiciones de la máquina"), QStringLiteral("%lld/%lld reverberación")},
            {QStringLiteral("D_w"), QStringLiteral("D_w traducido")},
            {QStringLiteral("DnT,w"), QStringLiteral("DnT,w traducido")},
            {QStringLiteral("L_i,w"), QStringLiteral("L_i,w traducido")},
            {QStringLiteral("L'nT,w"), QStringLiteral("L'nT,w traducido")},
        });
        // The keys of the table are the Spanish source texts, placeholders included. If one of
        // those texts changes, its key here must change too or it is no longer translated.
        auto p = trabajo == Trabajo::impacto ? deImpacto(curva(kRefImpacto, k100Hz)) : aereo(curva(kRefAerea, k100Hz));
        if (trabajo == Trabajo::impacto) {
            // Planning one position more than was measured keeps the result preliminary even with
            // the reverberation present. The position note is then the only one, and its
            // translation contains the misleading word.
            p.impacto->posicionesDeMaquina = 3;
            if (!conReverberacion)
                p.impacto->reverberacion.reset();
        } else {
            p.aislamiento->posicionesEmisor = 3;
            if (!conReverberacion)
                p.aislamiento->reverberacion.reset();
        }
        const auto l = lecturasPro(p, FamiliaDeNormas::iso, std::nullopt);
        QCOMPARE(tercera(l).rotulo, rotulo);
        QCOMPARE(tercera(l).estado, Lectura::Estado::aviso(QStringLiteral("PRELIMINAR")));
    }

    void notasEnOrden()
    {
        auto p = aereo(constante(40));
        p.aislamiento->reverberacion.reset();
        // Two source positions are measured, so three planned ones give a note, while the single
        // receiver position already meets its plan. Notes come in a fixed order: reverberation,
        // source, receiver.
        p.aislamiento->posicionesEmisor = 3;
        p.aislamiento->posicionesReceptor = 1;
        QCOMPARE(*resultadoAereo(p)->preliminar,
                 QStringLiteral("Preliminar: falta la reverberación del receptor (sin ella es D_w, no DnT,w)"
                                " · 2 de 3 posiciones en el emisor"));
        p.aislamiento->reverberacion = constante(0.5);
        p.aislamiento->posicionesReceptor = 4;
        QCOMPARE(*resultadoAereo(p)->preliminar,
                 QStringLiteral("Preliminar: 2 de 3 posiciones en el emisor · 1 de 4 posiciones en el receptor"));
        // A copy taken while the notes exist, to compare with the result after the plan is met.
        const auto conNotas = *resultadoAereo(p);
        p.aislamiento->posicionesEmisor = 2;
        p.aislamiento->posicionesReceptor = 1;
        // With planned and measured counts equal there is no note at all, rather than an empty
        // text.
        QVERIFY(!resultadoAereo(p)->preliminar);
        QCOMPARE(qHash(*resultadoAereo(p)), qHash(*resultadoAereo(p)));
        // The levels did not change between the two results, so the hash must take in the notes.
        QVERIFY(qHash(*resultadoAereo(p)) != qHash(conNotas));
    }

    void posicionesDeMaquina_data()
    {
        QTest::addColumn<qint64>("planeadas");
        QTest::addColumn<std::optional<QString>>("preliminar");
        QTest::newRow("faltan") << qint64(3) << std::optional<QString>(QStringLiteral("Preliminar: 2 de 3 posiciones de la máquina"));
        QTest::newRow("completas") << qint64(2) << std::optional<QString>();
    }
    void posicionesDeMaquina()
    {
        QFETCH(qint64, planeadas);
        QFETCH(std::optional<QString>, preliminar);
        auto p = deImpacto(constante(60));
        // Three readings at two positions: distinct positions are counted, so the repeat at
        // position 1 does not raise the number to three.
        p.impacto->golpes = {medido(1, constante(60)), medido(1, constante(61)), medido(2, constante(59))};
        p.impacto->posicionesDeMaquina = planeadas;
        QCOMPARE(resultadoImpacto(p)->preliminar, preliminar);
        QCOMPARE(lecturasPro(p, FamiliaDeNormas::iso, std::nullopt)[1].valor, QStringLiteral("2"));
    }

    // Low-frequency corner procedure in a small receiving room.
    void esquinas_data()
    {
        QTest::addColumn<int>("recintos");
        QTest::addColumn<double>("largoDelReceptor");  // 4 m wide, 2.5 m high
        QTest::addColumn<double>("esquina");            // dB above the receiving level
        QTest::addColumn<double>("cambio");
        QTest::addColumn<bool>("conEsquinas");
        // The corner level has weight one and the room level weight two. A corner 3 dB louder
        // therefore raises the average by 1.24 dB.
        const double tresDb = 10 * std::log10((std::pow(10.0, 0.3) + 2) / 3);
        // The volume is 2.49 × 4 × 2.5 = 24.9 m³. The limit is strict: the next row has exactly 25
        // m³ and does not use the corners.
        QTest::newRow("24.9 m³") << 2 << 2.49 << 3.0 << tresDb << true;
        QTest::newRow("25 m³") << 2 << 2.5 << 3.0 << 0.0 << false;
        // The receiver is the second room, so with one room its volume is unknown and the corner
        // readings stay unused.
        QTest::newRow("un solo recinto") << 1 << 2.49 << 3.0 << 0.0 << false;
        // The procedure is applied and reported even when the corners leave the level as it was.
        QTest::newRow("esquina igual") << 2 << 2.49 << 0.0 << 0.0 << true;
    }
    void esquinas()
    {
        QFETCH(int, recintos);
        QFETCH(double, largoDelReceptor);
        QFETCH(double, esquina);
        QFETCH(double, cambio);
        QFETCH(bool, conEsquinas);
        QVERIFY(std::fabs(10 * std::log10((std::pow(10.0, 0.3) + 2) / 3) - 1.24) < 0.01);
        auto p = aereo(constante(40));
        p.recintos = {sala(5, 4, 2.5), sala(largoDelReceptor, 4, 2.5)};
        p.recintos.resize(recintos);
        // The loudest corner decides: the one 5 dB lower must have no effect, or the expected
        // change would not be met.
        p.aislamiento->esquinas = {medido(1, constante(40 + esquina - 5)), medido(2, constante(40 + esquina))};
        const auto r = resultadoAereo(p);
        QCOMPARE(r->conEsquinas, conEsquinas);
        for (int i = 0; i < 21; ++i) {
            // Only the three lowest bands, 50, 63 and 80 Hz, take the corner correction.
            const double esperado = 40 + (i < 3 ? cambio : 0);
            QVERIFY2(cerca(r->l2[i], esperado), qPrintable(QString::number(i)));
            // The source level is 80 dB and the reverberation adds no correction, so a louder
            // receiver lowers the difference by the same amount.
            QVERIFY(cerca(r->dnt[i], 80 - esperado));
        }
    }

    void sinResultado_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        Proyecto otroTrabajo = aereo(constante(40));
        // The airborne data are complete, but the job asks for impact and has no impact data, so
        // neither result is made.
        otroTrabajo.trabajo = Trabajo::impacto;
        QTest::newRow("aéreo en otro trabajo") << otroTrabajo;
        Proyecto sinEmisor = aereo(constante(40));
        sinEmisor.aislamiento->emisor.clear();
        QTest::newRow("sin emisor") << sinEmisor;
        Proyecto sinGolpes = deImpacto(constante(60));
        sinGolpes.impacto->golpes.clear();
        QTest::newRow("sin golpes") << sinGolpes;
        Proyecto nada;
        nada.trabajo = Trabajo::aislamientoAereo;
        QTest::newRow("sin medición") << nada;
    }
    void sinResultado()
    {
        QFETCH(Proyecto, proyecto);
        QVERIFY(!resultadoAereo(proyecto));
        QVERIFY(!resultadoImpacto(proyecto));
        QVERIFY(!tieneResultadoPro(proyecto, std::nullopt));
        const auto l = lecturasPro(proyecto, FamiliaDeNormas::iso, std::nullopt);
        // Some projects give no readings at all, and the third one may be looked up only when the
        // list is not empty.
        if (!l.empty()) {
            QCOMPARE(tercera(l).valor, QStringLiteral("—"));
            QCOMPARE(tercera(l).estado, Lectura::Estado::ninguno());
        }
    }

    // Verdict thresholds of the third reading, from curves shifted to the wanted rating.
    void umbrales_data()
    {
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<FamiliaDeNormas>("familia");
        QTest::addColumn<double>("desplazamiento");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<Lectura::Estado>("estado");
        using E = Lectura::Estado;
        const auto iso = FamiliaDeNormas::iso, astm = FamiliaDeNormas::astm;
        const auto aereo = Trabajo::aislamientoAereo, impacto = Trabajo::impacto;
        // The unshifted reference curve rates 54, so −10 gives 44 and −9 gives 45. The limit
        // itself passes.
        QTest::newRow("DnT,w 44") << aereo << iso << -10.0 << "DnT,w" << "44 dB" << E::aviso("NO CUMPLE");
        QTest::newRow("DnT,w 45") << aereo << iso << -9.0 << "DnT,w" << "45 dB" << E::bien("CUMPLE");
        QTest::newRow("NNIC 44") << aereo << astm << -10.0 << "NNIC" << "44 dB" << E::aviso("NO CUMPLE");
        QTest::newRow("NNIC 45") << aereo << astm << -9.0 << "NNIC" << "45 dB" << E::bien("CUMPLE");
        // Impact levels are better when low: the unshifted curve rates 58, so −3 gives 55, the
        // highest value still good.
        QTest::newRow("L'nT,w 55") << impacto << iso << -3.0 << "L'nT,w" << "55 dB" << E::bien("BIEN");
        QTest::newRow("L'nT,w 56") << impacto << iso << -2.0 << "L'nT,w" << "56 dB" << E::aviso("ALTO");
        // For curves lying 68 dB above the contour the fit ends at 66, and 110 − 66 = 44. One
        // decibel less noise gives 45, which passes.
        QTest::newRow("NISR 44") << impacto << astm << 68.0 << "NISR" << "44 dB" << E::aviso("BAJO");
        QTest::newRow("NISR 45") << impacto << astm << 67.0 << "NISR" << "45 dB" << E::bien("BIEN");
    }
    void umbrales()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(FamiliaDeNormas, familia);
        QFETCH(double, desplazamiento);
        QFETCH(QString, rotulo);
        QFETCH(QString, valor);
        QFETCH(Lectura::Estado, estado);
        Proyecto p;
        // The shift is given relative to the ISO curve. For STC, −10 + 52 puts the curve 42 dB
        // above the contour, and the fit adds 2 to give 44.
        if (trabajo == Trabajo::aislamientoAereo) {
            // The STC contour sits 50 dB lower than the ISO reference at 500 Hz.
            p = familia == FamiliaDeNormas::iso ? aereo(curva(kRefAerea, k100Hz, desplazamiento))
                                                 : aereo(curva(kRefStc, k125Hz, desplazamiento + 52));
        } else {
            p = familia == FamiliaDeNormas::iso ? deImpacto(curva(kRefImpacto, k100Hz, desplazamiento))
                                                 : deImpacto(curva(kRefIic, k100Hz, desplazamiento));
        }
        const auto l = lecturasPro(p, familia, std::nullopt);
        QCOMPARE(l.size(), std::size_t(3));
        QCOMPARE(tercera(l).rotulo, rotulo);
        QCOMPARE(tercera(l).valor, valor);
        QCOMPARE(tercera(l).estado, estado);
        QVERIFY(tieneResultadoPro(p, std::nullopt));
    }

    void lecturasAereas()
    {
        auto p = aereo(curva(kRefAerea, k100Hz));
        // Background noise is the fourth measurement, next to source, receiver and reverberation,
        // and brings the progress to 1.0.
        p.aislamiento->ruido = constante(20);
        const auto l = lecturasPro(p, FamiliaDeNormas::iso, std::nullopt);
        QCOMPARE(l[0], (Lectura{QStringLiteral("Recintos"), Formato::m3(108, 1), QStringLiteral("emisor y receptor"),
                                Lectura::Estado::ninguno()}));
        QCOMPARE(l[1], (Lectura{QStringLiteral("Mediciones"), QStringLiteral("4"), QStringLiteral("de 4"),
                                Lectura::Estado::progreso(1.0)}));
        QCOMPARE(tercera(l).referencia, QStringLiteral("ISO 16283-1"));
        // A default project has no readings even when a distraction distance is passed in.
        QVERIFY(lecturasPro(Proyecto{}, FamiliaDeNormas::iso, 3.0).empty());
    }

    void tieneResultadoProSinBanda()
    {
        auto p = aereo(curva(kRefAerea, k100Hz));
        // The rating needs 100 Hz, while STC does without it. Clearing the one receiver position
        // is enough, as there is no other to fill the band.
        p.aislamiento->receptor.front().niveles[k100Hz].reset();  // STC starts at 125 Hz
        const auto r = resultadoAereo(p);
        QVERIFY(r && !r->dntw && r->stc);
        // An STC value alone does not count as a result, since the main rating is missing.
        QVERIFY(!tieneResultadoPro(p, std::nullopt));
        ponerMuro(p, Prediccion::Elemento{QStringLiteral("muro"), {Prediccion::catalogo().front()}, false});
        // A wall with a panel can be predicted, and that counts as a result. The third reading
        // still belongs to the measurement and keeps its dash.
        QVERIFY(tieneResultadoPro(p, std::nullopt));
        QCOMPARE(tercera(lecturasPro(p, FamiliaDeNormas::iso, std::nullopt)).valor, QStringLiteral("—"));
    }

    void oficina_data()
    {
        QTest::addColumn<int>("puntos");
        QTest::addColumn<std::optional<double>>("rD");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<Lectura::Estado>("estado");
        using E = Lectura::Estado;
        // A distance is passed in, but with one measured point it is not shown.
        QTest::newRow("un punto") << 1 << std::optional<double>(4.0) << "—" << E::ninguno();
        QTest::newRow("sin rD") << 3 << std::optional<double>() << "—" << E::ninguno();
        // A distance of exactly 5 m is still good, and 5.1 m is already too long.
        QTest::newRow("5.0 m") << 3 << std::optional<double>(5.0) << Formato::m(5.0, 1) << E::bien("BIEN");
        QTest::newRow("5.1 m") << 3 << std::optional<double>(5.1) << Formato::m(5.1, 1) << E::aviso("ALTA");
    }
    void oficina()
    {
        QFETCH(int, puntos);
        QFETCH(std::optional<double>, rD);
        QFETCH(QString, valor);
        QFETCH(Lectura::Estado, estado);
        Proyecto p;
        p.trabajo = Trabajo::oficinaAbierta;
        p.recintos = {sala(10, 8, 3)};
        MedicionDeOficina m;
        m.recorrido = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
        m.ruidoA = 38;
        // The points use indices 0, 2 and 4 of the path, so unmeasured places lie between them.
        for (int k = puntos - 1; k >= 0; --k)  // inserted backwards: the path order still holds
            m.medidos[2 * k] = PuntoDeOficina{2.0 + k, 0.6 - 0.1 * k, 55.0 - k};
        p.oficina = m;

        const auto evaluados = puntosDeOficina(p);
        // Fewer than two points give no evaluated list, not a list of one.
        QCOMPARE(evaluados.size(), std::size_t(puntos >= 2 ? puntos : 0));
        // Each evaluated point repeats its distance, speech index and level, and adds the
        // background noise shared by the office.
        for (std::size_t k = 0; k < evaluados.size(); ++k)
            QCOMPARE(evaluados[k], (PuntoDeOficinaEvaluado{2.0 + k, 0.6 - 0.1 * k, 55.0 - k, 38.0}));

        const auto l = lecturasPro(p, FamiliaDeNormas::iso, rD);
        QCOMPARE(l[0].valor, Formato::m3(240, 1));
        // This reading counts the measured points themselves, so it shows 1 even when a single
        // point gives no result.
        QCOMPARE(l[1].valor, QString::number(puntos));
        QCOMPARE(l[1].referencia, QStringLiteral("de 5"));
        QCOMPARE(tercera(l).valor, valor);
        QCOMPARE(tercera(l).estado, estado);
        QCOMPARE(tercera(l).referencia, QStringLiteral("buscas ") + Formato::m(5, 0) + QStringLiteral(" o menos"));
        QCOMPARE(tieneResultadoPro(p, rD), puntos >= 2 && rD.has_value());
    }

    // rD of the office result from the stored points: the STI line 0.8 − 0.1·d falls to 0.50
    // at 3 m; fewer than two points, or another job, give none.
    void distanciaDeDistraccion_data()
    {
        QTest::addColumn<int>("puntos");
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<std::optional<double>>("rD");
        QTest::newRow("tres puntos") << 3 << Trabajo::oficinaAbierta << std::optional<double>(3.0);
        QTest::newRow("un punto") << 1 << Trabajo::oficinaAbierta << std::optional<double>();
        QTest::newRow("otro trabajo") << 3 << Trabajo::aislamientoAereo << std::optional<double>();
    }
    void distanciaDeDistraccion()
    {
        QFETCH(int, puntos);
        QFETCH(Trabajo, trabajo);
        QFETCH(std::optional<double>, rD);
        Proyecto p;
        p.trabajo = trabajo;
        MedicionDeOficina m;
        m.recorrido = {{1, 1}, {2, 2}, {3, 3}};
        for (int k = 0; k < puntos; ++k)
            m.medidos[k] = PuntoDeOficina{2.0 + k, 0.6 - 0.1 * k, 55.0 - k};
        p.oficina = m;
        // Written with its namespace because this test method has the same name and would
        // otherwise be found first.
        const std::optional<double> calculada = Aislamiento::distanciaDeDistraccion(p);
        QCOMPARE(calculada.has_value(), rD.has_value());
        if (rD)
            QVERIFY(cerca(calculada, *rD));
    }

    void prediccion()
    {
        const auto& c = Prediccion::catalogo();
        Proyecto p;
        p.trabajo = Trabajo::prediccion;
        Prediccion::Elemento muro{QStringLiteral("muro"), {c[2], c[4]}, true};  // no panel
        ponerMuro(p, muro);
        QVERIFY(!resultadoPrediccion(p));
        // Without a result the mass is left blank rather than shown as zero.
        QCOMPARE(lecturasPro(p, FamiliaDeNormas::iso, std::nullopt)[0].referencia, QString());
        QVERIFY(!tieneResultadoPro(p, std::nullopt));

        muro.capas = {c[0], c[5], c[3], c[0]};  // gypsum, 64 mm studs, 90 mm wool, gypsum
        ponerMuro(p, muro);
        const auto r = resultadoPrediccion(p);
        QVERIFY(r && r->rw && r->stc);
        // The studs add no mass: two boards of 10.4 and the wool of 3.6 make 24.4 kg/m², the
        // figure shown in the readings.
        QVERIFY(std::fabs(r->masa - (10.4 + 3.6 + 10.4)) < 1e-9);
        // The total thickness adds every layer, 179.4 mm, although studs and wool share one
        // cavity.
        QVERIFY(std::fabs(r->espesor - (12.7 + 64 + 90 + 12.7)) < 1e-9);
        QCOMPARE(r->r, Prediccion::r(muro));
        QCOMPARE(muroDe(p), std::optional(muro));

        const auto l = lecturasPro(p, FamiliaDeNormas::iso, std::nullopt);
        QCOMPARE(l[0].valor, QStringLiteral("4"));
        QCOMPARE(l[0].referencia, QStringLiteral("24.4 kg/m²"));
        QCOMPARE(l[1].rotulo, QStringLiteral("R_w previsto"));
        const int n = r->rw->valor;
        QCOMPARE(l[1].valor, QStringLiteral("%1 dB").arg(n));
        // The expected range on site runs from 8 to 3 dB below the predicted rating.
        QCOMPARE(tercera(l).valor, QStringLiteral("%1–%2 dB").arg(n - 8).arg(n - 3));
        // The ASTM family shows the STC of the same prediction in place of R_w.
        QCOMPARE(lecturasPro(p, FamiliaDeNormas::astm, std::nullopt)[1].valor, QStringLiteral("%1 dB").arg(r->stc->valor));
        // The build-up is predicted whatever the job.
        p.trabajo = Trabajo::aislamientoAereo;
        QVERIFY(resultadoPrediccion(p));
        QVERIFY(tieneResultadoPro(p, std::nullopt));
    }

    // What keeps a rating from being made is named by quantity and band; a reverberation
    // valid in a few bands only is missing where it is not, while one never measured is
    // not missing at all (the rating is then D_w). The 4 kHz band counts too (NNIC).
    void queFaltaAereo_data()
    {
        // The number selects which damage the test does to a complete project; 0 leaves it as it
        // is.
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("califica");
        QTest::addColumn<QString>("texto");
        QTest::newRow("completa") << 0 << true << "";
        // Bands below 1 kHz are listed in Hz and the rest in kHz, each unit written once per
        // group.
        QTest::newRow("reverberación en pocas bandas") << 1 << false
            << "Falta para DnT,w: la reverberación del receptor en 100, 125, 160, 200 Hz, 2.5, 3.15 y 4 kHz.";
        QTest::newRow("sin reverberación") << 2 << true << "";
        // A quantity without any reading is called unmeasured instead of having all its bands
        // listed.
        QTest::newRow("sin receptor") << 3 << false << "Falta para DnT,w: el nivel en el receptor (sin medir).";
        QTest::newRow("emisor corto y 0 s") << 4 << false
            << "Falta para DnT,w: el nivel en el emisor en 3.15 y 4 kHz; la reverberación del receptor en 1 kHz.";
    }
    void queFaltaAereo()
    {
        QFETCH(int, caso);
        QFETCH(bool, califica);
        QFETCH(QString, texto);
        Proyecto p = aereo(constante(40));
        // A reference into the project, so the changes below reach the data that is evaluated.
        MedicionDeAislamiento& m = *p.aislamiento;
        if (caso == 1)
            for (int i : {3, 4, 5, 6, 17, 18, 19})
                (*m.reverberacion)[size_t(i)].reset();
        if (caso == 2)
            m.reverberacion.reset();
        if (caso == 3)
            m.receptor.clear();
        if (caso == 4) {
            // Cutting the lists to 18 removes the bands from 3.15 kHz up. The 5 kHz band is gone
            // too but is not named, since no rating uses it.
            for (NivelMedido& n : m.emisor)
                n.niveles.resize(18);
            (*m.reverberacion)[13] = 0.0;
        }
        const auto r = resultadoAereo(p);
        // Without receiver readings there may be no result at all, so that is tested before its
        // rating.
        QCOMPARE(bool(r && r->dntw), califica);
        const auto faltas = faltaParaAereo(p);
        QCOMPARE(faltas.empty(), texto.isEmpty());
        if (!texto.isEmpty())
            QCOMPARE(textoDeFalta(QStringLiteral("DnT,w"), faltas), texto);
        // This check is stricter than the list of missing data: a reverberation never measured is
        // incomplete here, though it is not reported as missing. Case 3 passes because its
        // reverberation is intact.
        QCOMPARE(completaParaCalificar(m.reverberacion, true), caso != 1 && caso != 2 && caso != 4);
    }

    void queFaltaImpacto()
    {
        Proyecto p = deImpacto(constante(60));
        QVERIFY(faltaParaImpacto(p).empty());
        (*p.impacto->reverberacion)[3].reset();
        // The result still exists with one band missing; just the rating is withheld.
        QVERIFY(!resultadoImpacto(p)->lntw);
        QCOMPARE(textoDeFalta(QStringLiteral("L'nT,w"), faltaParaImpacto(p)),
                 QStringLiteral("Falta para L'nT,w: la reverberación abajo en 100 Hz."));
        p.impacto->golpes.clear();
        // The tapping levels are listed before the reverberation, which still has its gap. An
        // empty band list means that the whole quantity is missing.
        QCOMPARE(faltaParaImpacto(p).front().cantidad, FaltaParaCalificar::Cantidad::golpeteo);
        QVERIFY(faltaParaImpacto(p).front().bandas.empty());
    }

    // Levels measured with no wall between them differ by a few dB: that is told apart
    // from a wall; any real separation is not.
    void sinMuro_data()
    {
        QTest::addColumn<double>("diferencia");
        QTest::addColumn<bool>("sinMuro");
        // The two nearest rows place the limit somewhere between 0.3 and 8 dB.
        QTest::newRow("mismo cuarto") << 0.3 << true;
        QTest::newRow("puerta abierta") << 8.0 << false;
        QTest::newRow("muro") << 40.0 << false;
    }
    void sinMuro()
    {
        QFETCH(double, diferencia);
        QFETCH(bool, sinMuro);
        const auto r = resultadoAereo(aereo(constante(diferencia)));
        QVERIFY(r && r->dntw);
        // The difference is the same in every band, so its mean must equal it.
        QVERIFY(cerca(diferenciaMedia(*r), diferencia));
        QCOMPARE(sinMuroEntreMedio(*r), sinMuro);
    }
};

// Unlike an appless main, this one creates a QCoreApplication before the tests run, but no GUI.
QTEST_GUILESS_MAIN(ResultadosAislamientoTest)
#include "tst_resultados_aislamiento.moc"
