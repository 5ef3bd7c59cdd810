// Job kinds, their step lists, the step states, the start texts and the measurement summary.

#include "Fabrica.h"

#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Pasos/Pasos.h"

#include <QTest>

// Checks what each kind of job shows in its list of steps: the steps and their order, the state of
// a step for a given project, the text it starts with, and the one-line summary of what was
// measured. Most tests come in pairs, a _data slot that fills a table of projects and expected
// values and a slot that runs once per row. The projects come from Fabrica or from the built-in
// samples and are bent by small lambdas through con. The language table and the unit setting are
// global to the process, so a test that changes them has to put them back. The metatype
// declarations let the types be columns of those tables.
Q_DECLARE_METATYPE(EstadoDePaso)
Q_DECLARE_METATYPE(Paso)
Q_DECLARE_METATYPE(Paso::Clave)
Q_DECLARE_METATYPE(Trabajo)
Q_DECLARE_METATYPE(std::optional<Trabajo>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<std::vector<QString>>)
Q_DECLARE_METATYPE(std::optional<Exigencia>)

using Fabrica::con;
using C = Paso::Clave;
using E = EstadoDePaso;

namespace {

// Looks a step up in the job's own list, so the rows carry the real name and view and need to
// state only the key. A key the job does not have still yields a step, which lets a row ask for
// the state of a step foreign to its job.
Paso paso(Trabajo trabajo, C clave)
{
    for (const Paso& p : pasos(trabajo))
        if (p.clave == clave)
            return p;
    // Reached by the row that asks for diseno in an airborne job. The odd name would show up in a
    // message if the state were ever built from the step's name.
    return Paso{clave, QStringLiteral("fuera de la lista"), Vista::recinto};
}

// A target in which only the NC limit varies. The measurement rows depend on it: with 30, a
// background noise of NC-40 warns and one of NC-30 passes.
Objetivo objetivoNC(qint64 nc)
{
    Objetivo o;
    o.t = 0.3;
    o.tolerancia = 0.05;
    o.nc = nc;
    o.referencia = QStringLiteral("práctica");
    return o;
}

// Flattens a step list into one string, key/name/view per step with spaces between, so a single
// comparison covers content and order, and a failure prints both lists whole. A step reads, for
// instance, recintos/Recintos/recinto.
QString claves(const std::vector<Paso>& lista)
{
    QStringList t;
    for (const Paso& p : lista)
        t << Json::textoDeCaso(p.clave) + QLatin1Char('/') + p.nombre + QLatin1Char('/') + p.vista.valor();
    return t.join(QLatin1Char(' '));
}

// Office points whose STI line falls to 0.5 at `rD` metres.
MedicionDeOficina oficinaConRD(double rD)
{
    MedicionDeOficina m;
    // With the source at the origin and the path on the x axis, the x of a point is also its
    // distance, the same d that is stored in the measured point.
    m.fuente = Punto{0, 0};
    for (int k = 0; k < 4; ++k) {
        const double d = 2.0 + 2 * k;
        m.recorrido.push_back({d, 0});
        // STI drops 0.03 per metre and crosses 0.5 exactly at rD. For rD = 4.9 the points at 2, 4,
        // 6 and 8 m get 0.587, 0.527, 0.467 and 0.407, so the crossing lies between the second and
        // the third. The level falls 5 dB per doubling of distance: 50 at 2 m, 45 at 4 m, 40 at 8
        // m. The key k is the index of the point in the path.
        m.medidos[k] = PuntoDeOficina{d, 0.5 - 0.03 * (d - rD), 50 - 5 * std::log2(d / 2)};
    }
    m.ruidoA = 38;
    return m;
}

// The airborne sample with its receiving levels moved so that DnT,w is `valor`.
Proyecto aereoCon(int valor)
{
    Proyecto p = EjemplosPro::aereo();
    // Rates the untouched sample first. The dereferences need the sample to be complete enough to
    // give a rating, and every band of its receiving levels and noise to hold a value.
    const int antes = Aislamiento::resultadoAereo(p)->dntw->valor;
    // Louder receiving levels mean less insulation, so the shift is the old value minus the wanted
    // one: to go from 50 down to 44, each band rises by 6 dB. A whole number of decibels moves the
    // weighted rating by the same whole number.
    const double paso = antes - valor;
    for (NivelMedido& n : p.aislamiento->receptor)
        for (auto& l : n.niveles)
            *l += paso;
    // The noise rises with the signal. Otherwise the margin between them would change, and with it
    // the background correction, and the rating would not land on valor.
    for (auto& l : *p.aislamiento->ruido)
        *l += paso;
    return p;
}

// The impact sample with its tapping levels moved so that L'nT,w is `valor`.
Proyecto impactoCon(int valor)
{
    Proyecto p = EjemplosPro::impacto();
    const int antes = Aislamiento::resultadoImpacto(p)->lntw->valor;
    // The opposite sign to the airborne helper: L'nT,w is a level, so louder tapping raises it.
    // Going from 50 to 56 adds 6 dB to each band.
    const double paso = valor - antes;
    for (NivelMedido& n : p.impacto->golpes)
        for (auto& l : n.niveles)
            *l += paso;
    // Keeps the distance between tapping and background noise, so the correction for noise stays
    // as it was in the sample.
    for (auto& l : *p.impacto->ruido)
        *l += paso;
    return p;
}

// A requirement of the client's own rather than one from the table. Either limit may be left out
// with nullopt; the rows use that to show that an impact limit says nothing about airborne
// insulation.
Exigencia exigenciaPropia(std::optional<int> aereo, std::optional<int> impacto)
{
    Exigencia e;
    e.pais = QStringLiteral("Cliente");
    e.norma = QStringLiteral("Contrato");
    e.aereoMinimo = aereo;
    e.impactoMaximo = impacto;
    return e;
}

// Key of the first table entry of a country that sets an airborne minimum, so the rows need not
// spell the key out. Entries with only an impact limit are passed over, and a country without a
// match gives an empty key.
QString clave(const QString& pais)
{
    for (const Exigencia& e : Exigencia::todas())
        if (e.pais == pais && e.aereoMinimo)
            return e.clave();
    return {};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named like another
// plus _data supplies its rows. The tests share no members; what they do share is the global
// language table and the unit setting.
class PruebaPasos : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests and fixes the two global settings their texts depend on.
    void initTestCase()
    {
        // An empty table leaves the texts in Spanish, the language in which the expected values
        // are written.
        Idioma::ponerTabla({});
        // Volumes are expected in cubic metres; only enPies switches to feet.
        Formato::ponerEnPies(false);
    }

    void trabajos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<Trabajo>>("trabajo");
        QTest::newRow("oficina") << "oficinaAbierta" << std::optional(Trabajo::oficinaAbierta);
        // The stored text must match in case too: a capital first letter gives no job rather than
        // the nearest one. The empty text gives none either.
        QTest::newRow("mayúscula") << "OficinaAbierta" << std::optional<Trabajo>();
        QTest::newRow("vacío") << "" << std::optional<Trabajo>();
        QTest::newRow("predicción") << "prediccion" << std::optional(Trabajo::prediccion);
    }
    void trabajos()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<Trabajo>, trabajo);
        QCOMPARE(Json::casoDeTexto<Trabajo>(texto), trabajo);
        const auto todos = Json::todosLosCasos<Trabajo>();
        // The count and the two ends pin down the set of jobs and its order. Adding a job, or
        // moving the first or last one, fails here.
        QCOMPARE(todos.size(), 5u);
        QCOMPARE(todos.front(), Trabajo::acondicionamiento);
        QCOMPARE(todos.back(), Trabajo::prediccion);
    }

    // Each expected list is in the format of claves. The same key can carry another name in
    // another job: elemento is Elemento for airborne work but Losa for impact, and medicion
    // becomes Golpeteo there.
    void listasDePasos_data()
    {
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<QString>("lista");
        QTest::newRow("acondicionamiento") << Trabajo::acondicionamiento
            << "recinto/Recinto/recinto medicion/Medición/medicion analisis/Análisis/analisis diseno/Diseño/diseno salidas/Salidas/salidas";
        QTest::newRow("aéreo") << Trabajo::aislamientoAereo
            << "recintos/Recintos/recinto elemento/Elemento/recinto medicion/Medición/medicion resultado/Resultado/analisis salidas/Salidas/salidas";
        QTest::newRow("impacto") << Trabajo::impacto
            << "recintos/Recintos/recinto elemento/Losa/recinto medicion/Golpeteo/medicion resultado/Resultado/analisis salidas/Salidas/salidas";
        QTest::newRow("oficina") << Trabajo::oficinaAbierta
            << "recinto/Recinto/recinto recorrido/Recorrido/medicion medicion/Medición/medicion analisis/Análisis/analisis salidas/Salidas/salidas";
        QTest::newRow("predicción") << Trabajo::prediccion
            << "elemento/Elemento/diseno capas/Capas/diseno prediccion/Predicción/analisis salidas/Salidas/salidas";
    }
    void listasDePasos()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(QString, lista);
        QCOMPARE(claves(pasos(trabajo)), lista);
    }

    // Two steps are equal only if key, name and view all agree, since the same key can appear
    // under different names. Equal steps must also hash alike, or they would be lost in a hash
    // container.
    void igualdadDePasos()
    {
        const Paso a{C::elemento, QStringLiteral("Elemento"), Vista::recinto};
        const Paso losa{C::elemento, QStringLiteral("Losa"), Vista::recinto};
        const Paso otraVista{C::elemento, QStringLiteral("Elemento"), Vista::diseno};
        QVERIFY(a != losa);
        QVERIFY(a != otraVista);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(a, (Paso{C::elemento, QStringLiteral("Elemento"), Vista::recinto}));
        QCOMPARE(qHash(a), qHash(Paso{C::elemento, QStringLiteral("Elemento"), Vista::recinto}));
        QCOMPARE(Json::casoDeTexto<C>(QStringLiteral("recorrido")), std::optional(C::recorrido));
        QCOMPARE(Json::casoDeTexto<C>(QStringLiteral("Recorrido")), std::optional<C>());
        // The eleven distinct keys are the ones used across the five lists above.
        QCOMPARE(Json::todosLosCasos<C>().size(), 11u);
    }

    // Each row gives a project, a step, the walls drawn so far, the takes done so far and the
    // state expected from them. The last two describe work still under way and are passed beside
    // the project, which is why a row can combine a stored project with a running count.
    void estados_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<Paso>("paso");
        QTest::addColumn<std::optional<qint64>>("trazando");
        QTest::addColumn<qint64>("tomasHechas");
        QTest::addColumn<EstadoDePaso>("esperado");
        // No drawing in progress. This differs from an optional holding 0, which means that
        // drawing has begun without a wall yet.
        const std::optional<qint64> no;
        const auto A = Trabajo::acondicionamiento;
        // The plain room project: a drawn room with no plan, findings, versions or quotation. The
        // rows below add one thing at a time to it.
        const Proyecto acond = Fabrica::acondicionamiento();
        // The same kind of project with three microphone positions in an accepted plan.
        const Proyecto plan = Fabrica::conPosiciones(3, true);

        // Room conditioning, by section.
        const Proyecto dosVertices = con(acond, [](Proyecto& p) { p.recintos[0].vertices.resize(2); });
        // Two vertices do not enclose an area, so the room counts as not drawn.
        QTest::newRow("recinto sin dibujar") << dosVertices << paso(A, C::recinto) << no << qint64(0)
                                             << E::falta("falta: dibujar el recinto");
        // A drawing in progress takes precedence over the missing room and stands at a fixed 0.5,
        // whatever the number of walls. The next row checks the singular.
        QTest::newRow("recinto trazando") << dosVertices << paso(A, C::recinto) << std::optional<qint64>(3) << qint64(0)
                                          << E::curso("trazando · 3 muros", 0.5);
        QTest::newRow("recinto trazando su primer muro")
            << dosVertices << paso(A, C::recinto) << std::optional<qint64>(1) << qint64(0) << E::curso("trazando · 1 muro", 0.5);
        // An outline without a height has no volume and counts as not drawn, although its vertices
        // are complete.
        QTest::newRow("recinto sin alto") << con(acond, [](Proyecto& p) { p.recintos[0].alto = 0; })
                                          << paso(A, C::recinto) << no << qint64(0)
                                          << E::falta("falta: dibujar el recinto");
        QTest::newRow("recinto dibujado") << acond << paso(A, C::recinto) << no << qint64(0)
                                          << E::hecho("59.8 m³ · 8 superficies");
        // The active index 7 is beyond the two rooms here. The state must answer as for an undrawn
        // room instead of reading past the end.
        QTest::newRow("recinto activo fuera de rango")
            << con(acond, [](Proyecto& p) { p.recintos.push_back(Recinto{}); p.recintoActivo = 7; })
            << paso(A, C::recinto) << no << qint64(0) << E::falta("falta: dibujar el recinto");

        QTest::newRow("medición sin plan") << acond << paso(A, C::medicion) << no << qint64(0)
                                           << E::falta("falta: planear dónde se mide");
        // The wanted number of takes depends on the level as well as the positions: this plan asks
        // for 6 at engineering level and 12 at precision level. The level is named only while no
        // take has been made.
        QTest::newRow("medición plan aceptado") << plan << paso(A, C::medicion) << no << qint64(0)
                                                << E::curso("0 de 6 tomas · nivel ingeniería", 0);
        QTest::newRow("medición precisión")
            << con(plan, [](Proyecto& p) { p.plan.nivel = NivelISO::precision; }) << paso(A, C::medicion) << no
            << qint64(0) << E::curso("0 de 12 tomas · nivel precisión", 0);
        QTest::newRow("medición a medias") << plan << paso(A, C::medicion) << no << qint64(3)
                                           << E::curso("3 de 6 tomas", 0.5);
        // Two takes of a new run count even though a current set of six is stored, so the text is
        // 2 of 6 and the progress 2/6, about 0.33. The run under way wins over the stored set.
        QTest::newRow("medición a medias con vigente")
            << con(plan, [](Proyecto& p) { p.barridos = {Fabrica::barrido(6, true)}; }) << paso(A, C::medicion)
            << no << qint64(2) << E::curso("2 de 6 tomas", 2.0 / 6.0);
        // Positions that are planned but not accepted put the step under way at a token 0.05,
        // ahead of a plan with no positions at all.
        QTest::newRow("medición plan por aceptar") << Fabrica::conPosiciones(3, false) << paso(A, C::medicion) << no
                                                   << qint64(0) << E::curso("plan por aceptar", 0.05);
        // All the takes are made, but the noise of NC-40 is above the target of 30 that estados()
        // passes in. The step turns into a warning instead of done.
        QTest::newRow("medición con ruido alto")
            << con(plan, [](Proyecto& p) {
                   p.barridos = {Fabrica::barrido(6, true)};
                   p.ruidos = {RuidoDeFondo{}};
                   p.ruidos[0].nc = 40;
               })
            << paso(A, C::medicion) << no << qint64(6) << E::aviso("6 tomas · ruido NC-40");
        // The limit itself is allowed: NC-30 against a target of 30 is done without a warning.
        QTest::newRow("medición con ruido igual al objetivo")
            << con(plan, [](Proyecto& p) {
                   p.barridos = {Fabrica::barrido(6, true)};
                   p.ruidos = {RuidoDeFondo{}};
                   p.ruidos[0].nc = 30;
               })
            << paso(A, C::medicion) << no << qint64(6) << E::hecho("6 de 6 tomas");
        // The first noise reading, 45, would warn. Only the later one, 25, is judged, so measuring
        // again after silencing a source clears the warning.
        QTest::newRow("medición cuenta el último ruido")
            << con(plan, [](Proyecto& p) {
                   p.barridos = {Fabrica::barrido(6, true)};
                   p.ruidos = {RuidoDeFondo{}, RuidoDeFondo{}};
                   p.ruidos[0].nc = 45;
                   p.ruidos[1].nc = 25;
               })
            << paso(A, C::medicion) << no << qint64(6) << E::hecho("6 de 6 tomas");
        // A current set whose takes kept no band is no measurement done, nor anything to analyse.
        const auto sinBandas = [](Proyecto& p) {
            // The set is current and has six takes; only the band flags are cleared. That
            // separates takes that exist from takes that can be used.
            p.barridos = {Fabrica::barrido(6, true)};
            for (Toma& t : p.barridos[0].tomas)
                t.valida = std::vector<bool>(8, false);
        };
        QTest::newRow("medición sin bandas válidas") << con(plan, sinBandas) << paso(A, C::medicion) << no << qint64(0)
                                                     << E::curso("0 de 6 tomas · nivel ingeniería", 0);
        QTest::newRow("análisis sin bandas válidas") << con(plan, sinBandas) << paso(A, C::analisis) << no << qint64(0)
                                                     << E::falta("falta: las 6 tomas");
        // The running count alone completes the step: six takes done, with no stored set in the
        // project.
        QTest::newRow("medición completa sin vigente") << plan << paso(A, C::medicion) << no << qint64(6)
                                                       << E::hecho("6 de 6 tomas");

        // The two modo findings sit on either side of the limit for a grave one. If 7.9 were
        // enough, 8 would be too and the text would say two.
        QTest::newRow("análisis con hallazgos")
            << con(acond, [](Proyecto& p) {
                   p.hallazgos = {Fabrica::hallazgo(Hallazgo::Tipo::modo, 8), Fabrica::hallazgo(Hallazgo::Tipo::modo, 7.9),
                                  Fabrica::hallazgo(Hallazgo::Tipo::ruido, 12)};
               })
            << paso(A, C::analisis) << no << qint64(0) << E::hecho("3 hallazgos · 1 grave");
        // A rebote at 9 is not counted as grave, while a modo at 9 is in the next row, so the kind
        // of finding matters and not just its number. With no grave one the second half of the
        // text is dropped.
        QTest::newRow("análisis un hallazgo")
            << con(acond, [](Proyecto& p) { p.hallazgos = {Fabrica::hallazgo(Hallazgo::Tipo::rebote, 9)}; })
            << paso(A, C::analisis) << no << qint64(0) << E::hecho("1 hallazgo");
        QTest::newRow("análisis dos graves")
            << con(acond, [](Proyecto& p) {
                   p.hallazgos = {Fabrica::hallazgo(Hallazgo::Tipo::modo, 9), Fabrica::hallazgo(Hallazgo::Tipo::modo, 10)};
               })
            << paso(A, C::analisis) << no << qint64(0) << E::hecho("2 hallazgos · 2 graves");
        // A current set without findings means the analysis can start: under way at 0.3 and no
        // longer missing anything.
        QTest::newRow("análisis listo")
            << con(acond, [](Proyecto& p) { p.barridos = {Fabrica::barrido(6, true)}; }) << paso(A, C::analisis) << no
            << qint64(0) << E::curso("listo: saca los hallazgos", 0.3);
        // Six takes that are not the current set do not help; the step still asks for takes.
        QTest::newRow("análisis sin barrido vigente")
            << con(acond, [](Proyecto& p) { p.barridos = {Fabrica::barrido(6, false)}; }) << paso(A, C::analisis)
            << no << qint64(0) << E::falta("falta: las 6 tomas");

        // B is the newer version but empty, so the step shows A, the last one that has pieces.
        QTest::newRow("diseño última con piezas")
            << con(acond, [](Proyecto& p) { p.versiones = {Fabrica::version("A", 2), Fabrica::version("B", 0)}; })
            << paso(A, C::diseno) << no << qint64(0) << E::hecho("A · 2 piezas");
        // With pieces in both, the newer version is shown even though the older has more: B with
        // 1, not A with 3.
        QTest::newRow("diseño una pieza")
            << con(acond, [](Proyecto& p) { p.versiones = {Fabrica::version("A", 3), Fabrica::version("B", 1)}; })
            << paso(A, C::diseno) << no << qint64(0) << E::hecho("B · 1 pieza");
        // A version exists but holds no pieces. That is under way at 0.2, unlike the next row,
        // where there are neither findings nor versions.
        QTest::newRow("diseño sin piezas")
            << con(acond, [](Proyecto& p) {
                   p.hallazgos = {Fabrica::hallazgo(Hallazgo::Tipo::modo, 3)};
                   p.versiones = {Fabrica::version("A", 0)};
               })
            << paso(A, C::diseno) << no << qint64(0) << E::curso("sin piezas todavía", 0.2);
        QTest::newRow("diseño nada") << acond << paso(A, C::diseno) << no << qint64(0)
                                     << E::falta("falta: sacar los hallazgos");

        const Cotizacion enviada = Fabrica::cotizacion(true);
        // Installed ranks above the quotation, which is also sent in this row.
        QTest::newRow("salidas instalado")
            << con(acond, [&](Proyecto& p) { p.instalado = true; p.cotizacion = enviada; }) << paso(A, C::salidas)
            << no << qint64(0) << E::hecho("instalado");
        QTest::newRow("salidas mandada") << con(acond, [&](Proyecto& p) { p.cotizacion = enviada; })
                                         << paso(A, C::salidas) << no << qint64(0) << E::hecho("cotización mandada");
        QTest::newRow("salidas borrador") << con(acond, [](Proyecto& p) { p.cotizacion = Fabrica::cotizacion(false); })
                                          << paso(A, C::salidas) << no << qint64(0)
                                          << E::curso("cotización · borrador", 0.5);
        // Choosing a version to quote is enough for a draft, before any quotation exists. The
        // random id matches no stored version, and the step does not need it to.
        QTest::newRow("salidas versión elegida") << con(acond, [](Proyecto& p) { p.versionCotizada = QUuid::createUuid(); })
                                                 << paso(A, C::salidas) << no << qint64(0)
                                                 << E::curso("cotización · borrador", 0.5);
        QTest::newRow("salidas sin versión") << acond << paso(A, C::salidas) << no << qint64(0)
                                             << E::falta("falta: una versión");
        // With a version present the missing thing changes: no longer a version, but quoting one.
        QTest::newRow("salidas por cotizar")
            << con(acond, [](Proyecto& p) { p.versiones = {Fabrica::version("A", 1)}; }) << paso(A, C::salidas) << no
            << qint64(0) << E::falta("falta: cotizar una versión");

        // The other jobs, by key.
        const auto aereo = Trabajo::aislamientoAereo, impacto = Trabajo::impacto, oficina = Trabajo::oficinaAbierta,
                   prediccion = Trabajo::prediccion;
        // A new airborne job already has both rooms drawn, as the row that clears one of them and
        // gets 1 of 2 shows. Created with "mano", it starts with none.
        const Proyecto aereoNuevo = Fabrica::de(aereo);
        QTest::newRow("recintos sin dibujar") << Fabrica::de(aereo, "mano") << paso(aereo, C::recintos) << no
                                              << qint64(0) << E::falta("falta: emisor y receptor");
        QTest::newRow("recintos impacto sin dibujar") << Fabrica::de(impacto, "mano") << paso(impacto, C::recintos)
                                                      << no << qint64(0) << E::falta("falta: arriba y abajo");
        // Clearing the vertices of the second room leaves one of two, hence the progress of 0.5.
        QTest::newRow("recintos uno") << con(aereoNuevo, [](Proyecto& p) { p.recintos[1].vertices.clear(); })
                                      << paso(aereo, C::recintos) << no << qint64(0) << E::curso("1 de 2 recintos", 0.5);
        QTest::newRow("recintos dos") << EjemplosPro::aereo() << paso(aereo, C::recintos) << no << qint64(0)
                                      << E::hecho("2 recintos · 101.8 m³");
        QTest::newRow("recintos arriba y abajo") << EjemplosPro::impacto() << paso(impacto, C::recintos) << no
                                                 << qint64(0) << E::hecho("arriba y abajo · 96.7 m³");

        // The missing element is named after the job: the dividing wall, the slab or just the
        // wall. The three rows remove it from a new project of each kind.
        QTest::newRow("elemento falta muro divisorio") << con(aereoNuevo, [](Proyecto& p) { p.elemento.reset(); })
                                                       << paso(aereo, C::elemento) << no << qint64(0)
                                                       << E::falta("falta: el muro divisorio");
        QTest::newRow("elemento falta losa") << con(Fabrica::de(impacto), [](Proyecto& p) { p.elemento.reset(); })
                                             << paso(impacto, C::elemento) << no << qint64(0)
                                             << E::falta("falta: la losa");
        QTest::newRow("elemento falta muro") << con(Fabrica::de(prediccion), [](Proyecto& p) { p.elemento.reset(); })
                                             << paso(prediccion, C::elemento) << no << qint64(0)
                                             << E::falta("falta: el muro");
        // The airborne step shows the description and the area, in lower case, while the
        // prediction step shows the name and the description.
        QTest::newRow("elemento aéreo") << EjemplosPro::aereo() << paso(aereo, C::elemento) << no << qint64(0)
                                        << E::hecho("tabique 14 cm aplanado dos caras · 10.6 m²");
        QTest::newRow("elemento predicción") << EjemplosPro::prediccion() << paso(prediccion, C::elemento) << no
                                             << qint64(0) << E::hecho("muro m-1 · muro doble de yeso");
        // Without a description the separator goes too, leaving the name alone.
        QTest::newRow("elemento predicción sin descripción")
            << con(EjemplosPro::prediccion(), [](Proyecto& p) { p.elemento->descripcion.clear(); })
            << paso(prediccion, C::elemento) << no << qint64(0) << E::hecho("muro m-1");

        QTest::newRow("medición aérea nada") << aereoNuevo << paso(aereo, C::medicion) << no << qint64(0)
                                             << E::falta("falta: medir los dos recintos");
        // Corner levels on their own do not start the measurement; the step reads as if nothing
        // had been measured.
        QTest::newRow("medición aérea sólo esquinas")
            << con(aereoNuevo, [](Proyecto& p) { p.aislamiento->esquinas = {Fabrica::nivel(1)}; })
            << paso(aereo, C::medicion) << no << qint64(0) << E::falta("falta: medir los dos recintos");
        // Source and receiving levels make two of the four parts, so the progress is 2/4 = 0.5.
        QTest::newRow("medición aérea dos partes")
            << con(aereoNuevo, [](Proyecto& p) {
                   p.aislamiento->emisor = {Fabrica::nivel(1, 90)};
                   p.aislamiento->receptor = {Fabrica::nivel(1, 40)};
               })
            << paso(aereo, C::medicion) << no << qint64(0) << E::curso("2 de 4 mediciones", 0.5);
        QTest::newRow("medición aérea completa") << EjemplosPro::aereo() << paso(aereo, C::medicion) << no
                                                 << qint64(0) << E::hecho("4 de 4 mediciones");

        QTest::newRow("golpeteo nada") << Fabrica::de(impacto) << paso(impacto, C::medicion) << no << qint64(0)
                                       << E::falta("falta: la máquina arriba");
        // Three readings but only two distinct machine positions, 1 and 2, so the text counts two.
        // Without noise or reverberation the step stays at 0.6, however many positions there are.
        QTest::newRow("golpeteo sin ruido")
            << con(Fabrica::de(impacto), [](Proyecto& p) {
                   p.impacto->golpes = {Fabrica::nivel(1), Fabrica::nivel(1), Fabrica::nivel(2)};
               })
            << paso(impacto, C::medicion) << no << qint64(0) << E::curso("2 posiciones · falta ruido o RT", 0.6);
        QTest::newRow("golpeteo completo") << EjemplosPro::impacto() << paso(impacto, C::medicion) << no << qint64(0)
                                           << E::hecho("4 posiciones de máquina");

        const Proyecto oficinaNueva = Fabrica::de(oficina);
        // Builds a change for an office project: a path of the given number of points and measured
        // values at the given indices. Indices beyond the path are accepted on purpose, to stand
        // for points left over from a longer one.
        const auto camino = [](int puntos, std::vector<qint64> medidos) {
            // Captures by copy, because the returned function runs after the parameters of the
            // outer one are gone. It needs a project whose office record exists.
            return [=](Proyecto& p) {
                for (int k = 0; k < puntos; ++k)
                    p.oficina->recorrido.push_back({double(k), 0});
                for (qint64 k : medidos)
                    p.oficina->medidos[k] = PuntoDeOficina{2.0 + double(k), 0.5, 50};
            };
        };
        QTest::newRow("medición oficina sin recorrido") << oficinaNueva << paso(oficina, C::medicion) << no
                                                        << qint64(0) << E::falta("falta: trazar el recorrido");
        // An office job with no record at all must answer the same as one with an empty path.
        QTest::newRow("medición oficina sin registro") << con(oficinaNueva, [](Proyecto& p) { p.oficina.reset(); })
                                                       << paso(oficina, C::medicion) << no << qint64(0)
                                                       << E::falta("falta: trazar el recorrido");
        // A path with nothing measured is under way at 0, not missing: the path has been traced
        // and there is something to measure.
        QTest::newRow("medición oficina nada medido") << con(oficinaNueva, camino(5, {})) << paso(oficina, C::medicion)
                                                      << no << qint64(0) << E::curso("0 de 5 puntos", 0);
        QTest::newRow("medición oficina a medias") << con(oficinaNueva, camino(5, {0, 1}))
                                                   << paso(oficina, C::medicion) << no << qint64(0)
                                                   << E::curso("2 de 5 puntos", 0.4);
        // Six measured points on a path of five. Index 5 lies outside the path and is left out, so
        // the text is 5 of 5 and not 6 of 5.
        QTest::newRow("medición oficina de más") << con(oficinaNueva, camino(5, {0, 1, 2, 3, 4, 5}))
                                                 << paso(oficina, C::medicion) << no << qint64(0)
                                                 << E::hecho("5 de 5 puntos");
        // A point left from a longer path does not stand in for an unmeasured one.
        QTest::newRow("medición oficina punto sobrante") << con(oficinaNueva, camino(5, {0, 1, 2, 3, 7}))
                                                         << paso(oficina, C::medicion) << no << qint64(0)
                                                         << E::curso("4 de 5 puntos", 0.8);

        QTest::newRow("recorrido hecho") << EjemplosPro::oficina() << paso(oficina, C::recorrido) << no << qint64(0)
                                         << E::hecho("1 recorrido · 8 puntos");
        // The sample keeps its eight points here, but without a source there are no distances to
        // take them at, so the path counts as not traced.
        QTest::newRow("recorrido sin fuente") << con(EjemplosPro::oficina(), [](Proyecto& p) { p.oficina->fuente.reset(); })
                                              << paso(oficina, C::recorrido) << no << qint64(0)
                                              << E::falta("falta: trazar el recorrido");
        QTest::newRow("recorrido de un punto") << con(oficinaNueva, camino(1, {}))
                                               << paso(oficina, C::recorrido) << no << qint64(0)
                                               << E::falta("falta: trazar el recorrido");

        QTest::newRow("análisis oficina sin medir") << oficinaNueva << paso(oficina, C::analisis) << no << qint64(0)
                                                    << E::falta("falta: medir el recorrido");
        QTest::newRow("análisis oficina un punto")
            << con(oficinaNueva, [](Proyecto& p) {
                   p.oficina = oficinaConRD(4.9);
                   // Leaves only the last measured point, key 3. The fall of STI with distance
                   // needs more than one point, so there is no result although something was
                   // measured.
                   p.oficina->medidos.erase(p.oficina->medidos.begin(), std::prev(p.oficina->medidos.end()));
               })
            << paso(oficina, C::analisis) << no << qint64(0) << E::falta("falta: medir el recorrido");
        // The limit for r_D lies between this row and the next: 4.9 m is done, 5.1 m warns as
        // high. The points are the same in both; only the place where STI reaches 0.5 moves.
        QTest::newRow("análisis oficina r_D bajo") << con(oficinaNueva, [](Proyecto& p) { p.oficina = oficinaConRD(4.9); })
                                                   << paso(oficina, C::analisis) << no << qint64(0)
                                                   << E::hecho("r_D 4.9 m");
        QTest::newRow("análisis oficina r_D alto") << con(oficinaNueva, [](Proyecto& p) { p.oficina = oficinaConRD(5.1); })
                                                   << paso(oficina, C::analisis) << no << qint64(0)
                                                   << E::aviso("r_D 5.1 m · alto");

        QTest::newRow("capas del muro tipo") << EjemplosPro::prediccion() << paso(prediccion, C::capas) << no
                                             << qint64(0) << E::hecho("5 capas · 28.0 kg/m²");
        // Takes a copy of the wall in use, cuts it to its first layer and stores it back as the
        // project's wall. The mass follows the layers, from 28.0 down to 10.4 kg/m², and the text
        // turns singular.
        QTest::newRow("capas una")
            << con(EjemplosPro::prediccion(), [](Proyecto& p) {
                   auto muro = *Aislamiento::muroDe(p);
                   muro.capas.resize(1);
                   p.muro = muro;
               })
            << paso(prediccion, C::capas) << no << qint64(0) << E::hecho("1 capa · 10.4 kg/m²");
        QTest::newRow("capas sin muro") << con(EjemplosPro::prediccion(), [](Proyecto& p) { p.muro.reset(); })
                                        << paso(prediccion, C::capas) << no << qint64(0)
                                        << E::falta("falta: armar las capas");
        // A wall that exists with no layers is treated like no wall.
        QTest::newRow("capas vacías")
            << con(EjemplosPro::prediccion(), [](Proyecto& p) {
                   p.muro = Prediccion::Elemento{"Muro M-1", {}, true};
               })
            << paso(prediccion, C::capas) << no << qint64(0) << E::falta("falta: armar las capas");
        QTest::newRow("predicción sin capas") << con(EjemplosPro::prediccion(), [](Proyecto& p) { p.muro.reset(); })
                                              << paso(prediccion, C::prediccion) << no << qint64(0)
                                              << E::falta("falta: las capas");

        const Cotizacion mandada = Fabrica::cotizacion(true);
        // A fixed moment, so the rows do not depend on the clock. The expected texts show that a
        // report was delivered, not when.
        const QDateTime entregado = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        // With both a sent quotation and a delivered report, the quotation is what the step shows.
        QTest::newRow("salidas mandada pese al informe")
            << con(EjemplosPro::aereo(), [&](Proyecto& p) { p.cotizacion = mandada; p.informeEntregado = entregado; })
            << paso(aereo, C::salidas) << no << qint64(0) << E::hecho("cotización mandada");
        QTest::newRow("salidas borrador") << con(EjemplosPro::aereo(), [](Proyecto& p) { p.cotizacion = Fabrica::cotizacion(false); })
                                          << paso(aereo, C::salidas) << no << qint64(0)
                                          << E::curso("cotización · borrador", 0.5);
        QTest::newRow("salidas versión elegida")
            << con(EjemplosPro::aereo(), [](Proyecto& p) { p.versionCotizada = QUuid::createUuid(); })
            << paso(aereo, C::salidas) << no << qint64(0) << E::curso("cotización · borrador", 0.5);
        // With a result available and nothing delivered, the measured jobs ask for the report.
        // Prediction asks for the wall's data sheet instead, two rows below.
        QTest::newRow("salidas informe por entregar") << EjemplosPro::oficina() << paso(oficina, C::salidas) << no
                                                      << qint64(0) << E::falta("falta: entregar el informe");
        QTest::newRow("salidas informe entregado")
            << con(EjemplosPro::oficina(), [&](Proyecto& p) { p.informeEntregado = entregado; })
            << paso(oficina, C::salidas) << no << qint64(0) << E::hecho("informe entregado");
        QTest::newRow("salidas ficha por entregar") << EjemplosPro::prediccion() << paso(prediccion, C::salidas) << no
                                                    << qint64(0) << E::falta("falta: la ficha del muro");
        QTest::newRow("salidas ficha entregada")
            << con(EjemplosPro::prediccion(), [&](Proyecto& p) { p.informeEntregado = entregado; })
            << paso(prediccion, C::salidas) << no << qint64(0) << E::hecho("ficha entregada");
        // The delivery date is set, but the new project has no result, and the missing result
        // comes first.
        QTest::newRow("salidas sin resultado") << con(aereoNuevo, [&](Proyecto& p) { p.informeEntregado = entregado; })
                                               << paso(aereo, C::salidas) << no << qint64(0)
                                               << E::falta("falta: el resultado");

        QTest::newRow("recinto de oficina") << EjemplosPro::oficina() << paso(oficina, C::recinto) << no << qint64(0)
                                            << E::hecho("1248.0 m³ · planta abierta");
        // The sample's room is finished, yet a drawing in progress takes precedence. Zero walls is
        // a value, not an absent one, and takes the plural.
        QTest::newRow("recinto de oficina trazando") << EjemplosPro::oficina() << paso(oficina, C::recinto)
                                                     << std::optional<qint64>(0) << qint64(0)
                                                     << E::curso("trazando · 0 muros", 0.5);
        QTest::newRow("recinto de oficina sin dibujar") << Fabrica::de(oficina, "mano") << paso(oficina, C::recinto)
                                                        << no << qint64(0) << E::falta("falta: dibujar el recinto");
        // This step is not in the airborne list, so paso() makes one up with the room view. The
        // answer is still the one for design, because outside room conditioning the key decides.
        QTest::newRow("clave de diseño en otro trabajo") << aereoNuevo << paso(aereo, C::diseno) << no << qint64(0)
                                                         << E::falta("falta: sacar los hallazgos");
    }
    void estados()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(Paso, paso);
        QFETCH(std::optional<qint64>, trazando);
        QFETCH(qint64, tomasHechas);
        QFETCH(EstadoDePaso, esperado);
        // The target of NC-30 is the same for every row; the noise rows choose their values around
        // it.
        const EstadoDePaso e = Pasos::estado(paso, proyecto, trazando, tomasHechas, objetivoNC(30));
        // The text goes first because a failed comparison ends the row, and the text says most
        // about what went wrong.
        QCOMPARE(e.texto, esperado.texto);
        QCOMPARE(e.caso, esperado.caso);
        QCOMPARE(e.avance, esperado.avance);
    }

    // Room conditioning reads the section, never the key or the name.
    void acondicionamientoPorSeccion()
    {
        const Proyecto p = Fabrica::conPosiciones(3, true);
        // Key, name and view contradict each other here: the key belongs to a prediction job and
        // only the view says measurement. The result must equal the one asked for by view alone.
        const Paso raro{C::capas, QStringLiteral("Otro nombre"), Vista::medicion};
        QCOMPARE(Pasos::estado(raro, p, std::nullopt, 0, objetivoNC(30)),
                 Pasos::estado(Vista(Vista::medicion), p, std::nullopt, 0, objetivoNC(30)));
    }

    // Rows that place DnT,w on both sides of the limit in force. The limit comes from the chosen
    // requirements or the client's own; when neither gives an airborne minimum, it is 45 dB.
    void resultadoAereo_data()
    {
        QTest::addColumn<int>("dntw");
        QTest::addColumn<std::optional<std::vector<QString>>>("requisitos");
        QTest::addColumn<std::optional<Exigencia>>("propio");
        QTest::addColumn<EstadoDePaso>("esperado");
        // An empty list, meaning that the choice was made and nothing picked. It is kept apart
        // from an absent list, which means that nobody has chosen yet; both lead to 45 dB.
        const std::optional<std::vector<QString>> ninguno = std::vector<QString>{};
        const std::optional<Exigencia> sinPropio;
        QTest::newRow("45 sin exigencias cumple") << 45 << ninguno << sinPropio << E::hecho("DnT,w 45 dB · cumple");
        QTest::newRow("44 sin exigencias no cumple") << 44 << ninguno << sinPropio << E::aviso("DnT,w 44 dB · no cumple");
        // A chosen requirement replaces the 45: 47 would pass without one but falls short of the
        // 50 asked for here.
        QTest::newRow("47 contra una de 50") << 47 << std::optional(std::vector<QString>{QStringLiteral("Brasil|NBR 15575|Intermediário")})
                                             << sinPropio << E::aviso("DnT,w 47 dB · no cumple");
        QTest::newRow("50 contra una de 50") << 50 << std::optional(std::vector<QString>{QStringLiteral("Brasil|NBR 15575|Intermediário")})
                                             << sinPropio << E::hecho("DnT,w 50 dB · cumple");
        // The client's own limit may also be lower than 45. With 40 asked, 44 passes, though it
        // fails when nothing is set.
        QTest::newRow("44 contra la propia de 40") << 44 << ninguno << std::optional(exigenciaPropia(40, std::nullopt))
                                                   << E::hecho("DnT,w 44 dB · cumple");
        QTest::newRow("50 contra la propia de 52") << 50 << ninguno << std::optional(exigenciaPropia(52, std::nullopt))
                                                   << E::aviso("DnT,w 50 dB · no cumple");
        // An own requirement with only an impact limit gives no airborne minimum, so 44 is judged
        // against 45 and fails, instead of passing for lack of a limit.
        QTest::newRow("sólo límites de impacto") << 44 << ninguno << std::optional(exigenciaPropia(std::nullopt, 60))
                                                 << E::aviso("DnT,w 44 dB · no cumple");
        // Nothing chosen (a new project): 45 dB, never the whole table with its higher tiers.
        QTest::newRow("54 sin elegir cumple") << 54 << std::optional<std::vector<QString>>() << sinPropio
                                              << E::hecho("DnT,w 54 dB · cumple");
        QTest::newRow("45 sin elegir cumple") << 45 << std::optional<std::vector<QString>>() << sinPropio
                                              << E::hecho("DnT,w 45 dB · cumple");
        QTest::newRow("44 sin elegir no cumple") << 44 << std::optional<std::vector<QString>>() << sinPropio
                                                 << E::aviso("DnT,w 44 dB · no cumple");
        // The key is looked up in the table through clave(). The pair of rows fixes that entry's
        // minimum between 44, which fails, and 45, which passes.
        QTest::newRow("chile 45") << 45 << std::optional(std::vector<QString>{clave(QStringLiteral("Chile"))})
                                  << sinPropio << E::hecho("DnT,w 45 dB · cumple");
        QTest::newRow("chile 44") << 44 << std::optional(std::vector<QString>{clave(QStringLiteral("Chile"))})
                                  << sinPropio << E::aviso("DnT,w 44 dB · no cumple");
    }
    void resultadoAereo()
    {
        QFETCH(int, dntw);
        QFETCH(std::optional<std::vector<QString>>, requisitos);
        QFETCH(std::optional<Exigencia>, propio);
        QFETCH(EstadoDePaso, esperado);
        Proyecto p = aereoCon(dntw);
        const auto r = Aislamiento::resultadoAereo(p);
        // Confirms first that the shifted sample still gives a full rating. A preliminary one
        // would take another label, and the dereference below needs dntw to be there.
        QVERIFY(r && r->dntw && !r->preliminar);
        // Checks the helper itself: if the shift missed its target, the rows would be testing the
        // wrong number.
        QCOMPARE(r->dntw->valor, dntw);
        p.requisitos = requisitos;
        // Set only when the row gives one, so that the other rows keep whatever the sample
        // carries.
        if (propio)
            p.requisitoPropio = propio;
        QCOMPARE(Pasos::estado(paso(Trabajo::aislamientoAereo, C::resultado), p, std::nullopt, 0, objetivoNC(30)),
                 esperado);
    }

    void resultadoAereoSinMedir()
    {
        const Paso resultado = paso(Trabajo::aislamientoAereo, C::resultado);
        Proyecto p = Fabrica::de(Trabajo::aislamientoAereo);
        QCOMPARE(Pasos::estado(resultado, p, std::nullopt, 0, {}), E::falta("falta: medir los dos recintos"));
        // With one side measured the text changes from measuring both rooms to finishing the
        // measurement.
        p.aislamiento->emisor = {Fabrica::nivel(1, 90)};
        QCOMPARE(Pasos::estado(resultado, p, std::nullopt, 0, {}), E::falta("falta: terminar de medir"));

        // Without the receiving room's reverberation the rating is D_w, shown as preliminary.
        Proyecto sinRT = EjemplosPro::aereo();
        sinRT.aislamiento->reverberacion.reset();
        const auto r = Aislamiento::resultadoAereo(sinRT);
        QVERIFY(r && r->dntw && r->preliminar);
        // The number is taken from the computed result, since removing the reverberation changes
        // what is being rated. What is tested is the label and the warning.
        QCOMPARE(Pasos::estado(resultado, sinRT, std::nullopt, 0, {}),
                 E::aviso(QStringLiteral("D_w %1 dB · preliminar").arg(r->dntw->valor)));
    }

    // The note of a preliminary result is already in the interface language; the label
    // must not depend on its Spanish wording.
    void preliminarTraducido()
    {
        // A table with this single entry is enough: the note comes out in English while the other
        // texts, not being in the table, stay in Spanish. That is why the expected label below is
        // still the Spanish one.
        Idioma::ponerTabla({{QStringLiteral("falta la reverberación del receptor (sin ella es D_w, no DnT,w)"),
                             QStringLiteral("receiving-room reverberation missing (without it this is D_w, not DnT,w)")}});
        Proyecto p = EjemplosPro::aereo();
        p.aislamiento->reverberacion.reset();
        const auto r = Aislamiento::resultadoAereo(p);
        const auto e = Pasos::estado(paso(Trabajo::aislamientoAereo, C::resultado), p, std::nullopt, 0, {});
        // Put back before the checks, because a failed one leaves the function at once and the
        // table would stay set for the tests that follow.
        Idioma::ponerTabla({});
        QVERIFY(r && r->dntw && r->preliminar);
        // Makes sure that the note really was translated. Without this the test would pass even if
        // the table had not been used, and prove nothing about the label.
        QVERIFY(!r->preliminar->contains(QStringLiteral("reverberación")));
        QCOMPARE(e, E::aviso(QStringLiteral("D_w %1 dB · preliminar").arg(r->dntw->valor)));
    }

    void resultadoImpacto_data()
    {
        QTest::addColumn<int>("lntw");
        QTest::addColumn<EstadoDePaso>("esperado");
        // 55 dB is the last value that passes and 56 the first that is high. For impact noise
        // lower is better, the reverse of the airborne rows.
        QTest::newRow("55") << 55 << E::hecho("L'nT,w 55 dB");
        QTest::newRow("56") << 56 << E::aviso("L'nT,w 56 dB · alto");
    }
    void resultadoImpacto()
    {
        QFETCH(int, lntw);
        QFETCH(EstadoDePaso, esperado);
        const Proyecto p = impactoCon(lntw);
        const auto r = Aislamiento::resultadoImpacto(p);
        QVERIFY(r && r->lntw && !r->preliminar);
        // Guards the helper, as in the airborne test: the sample must really have reached the
        // wanted rating before its state is judged.
        QCOMPARE(r->lntw->valor, lntw);
        QCOMPARE(Pasos::estado(paso(Trabajo::impacto, C::resultado), p, std::nullopt, 0, {}), esperado);
    }

    void resultadoImpactoPreliminar()
    {
        const Paso resultado = paso(Trabajo::impacto, C::resultado);
        // Starts from 50, well under the 55 that still passes, so the warning expected below is
        // due to the result being preliminary and not to a high level.
        Proyecto p = impactoCon(50);
        // Without reverberation the level cannot be normalised to it, so the label changes from
        // L'nT,w to L_i,w.
        p.impacto->reverberacion.reset();
        const auto r = Aislamiento::resultadoImpacto(p);
        QVERIFY(r && r->lntw && r->preliminar);
        QCOMPARE(Pasos::estado(resultado, p, std::nullopt, 0, {}),
                 E::aviso(QStringLiteral("L_i,w %1 dB · preliminar").arg(r->lntw->valor)));

        // Complete but for a machine position: preliminary under its full name.
        Proyecto tresPosiciones = impactoCon(50);
        // Drops the last machine reading but keeps the reverberation. The result is preliminary
        // for another reason, so the label must not fall back to L_i,w; sinReverberacion tells the
        // two cases apart.
        tresPosiciones.impacto->golpes.pop_back();
        const auto r3 = Aislamiento::resultadoImpacto(tresPosiciones);
        QVERIFY(r3 && r3->lntw && r3->preliminar && !r3->sinReverberacion);
        QCOMPARE(Pasos::estado(resultado, tresPosiciones, std::nullopt, 0, {}),
                 E::aviso(QStringLiteral("L'nT,w %1 dB · preliminar").arg(r3->lntw->valor)));

        Proyecto falta = Fabrica::de(Trabajo::impacto);
        QCOMPARE(Pasos::estado(resultado, falta, std::nullopt, 0, {}), E::falta("falta: medir el golpeteo"));
    }

    // The expected text takes its number from the calculation, so a change in the prediction model
    // does not break this test; only the wording and the done state are fixed.
    void prediccion()
    {
        const Proyecto p = EjemplosPro::prediccion();
        const auto r = Aislamiento::resultadoPrediccion(p);
        QVERIFY(r && r->rw);
        QCOMPARE(Pasos::estado(paso(Trabajo::prediccion, C::prediccion), p, std::nullopt, 0, {}),
                 E::hecho(QStringLiteral("R_w %1 dB previsto").arg(r->rw->valor)));
    }

    // The texts a step shows when a job is created, found from the step and the job alone, without
    // a project. Some differ from those of estados: room analysis asks for the takes without
    // saying how many, since there is no plan yet to count them from.
    void alNacer_data()
    {
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<Paso::Clave>("clave");
        QTest::addColumn<QString>("texto");
        const auto A = Trabajo::acondicionamiento, aereo = Trabajo::aislamientoAereo, impacto = Trabajo::impacto,
                   oficina = Trabajo::oficinaAbierta, prediccion = Trabajo::prediccion;
        QTest::newRow("recinto") << oficina << C::recinto << "falta: dibujar el recinto";
        QTest::newRow("recintos impacto") << impacto << C::recintos << "falta: arriba y abajo";
        QTest::newRow("recintos aéreo") << aereo << C::recintos << "falta: emisor y receptor";
        QTest::newRow("elemento predicción") << prediccion << C::elemento << "falta: el muro";
        QTest::newRow("elemento impacto") << impacto << C::elemento << "falta: la losa";
        QTest::newRow("elemento aéreo") << aereo << C::elemento << "falta: el muro divisorio";
        // Shorter here than in the state of the same step, which asks to trace the path.
        QTest::newRow("medición oficina") << oficina << C::medicion << "falta: el recorrido";
        QTest::newRow("medición impacto") << impacto << C::medicion << "falta: la máquina arriba";
        QTest::newRow("medición acondicionamiento") << A << C::medicion << "falta: planear dónde se mide";
        QTest::newRow("recorrido") << oficina << C::recorrido << "falta: trazar el recorrido";
        QTest::newRow("análisis oficina") << oficina << C::analisis << "falta: medir el recorrido";
        QTest::newRow("análisis acondicionamiento") << A << C::analisis << "falta: las tomas";
        // The result step of an impact job asks here to measure both rooms, whereas its state on
        // an unmeasured project asks for the tapping.
        QTest::newRow("resultado") << impacto << C::resultado << "falta: medir los dos recintos";
        QTest::newRow("diseño") << A << C::diseno << "falta: sacar los hallazgos";
        QTest::newRow("capas") << prediccion << C::capas << "falta: armar las capas";
        QTest::newRow("predicción") << prediccion << C::prediccion << "falta: las capas";
        QTest::newRow("salidas acondicionamiento") << A << C::salidas << "falta: una versión";
        QTest::newRow("salidas predicción") << prediccion << C::salidas << "falta: la ficha del muro";
        QTest::newRow("salidas aéreo") << aereo << C::salidas << "falta: el resultado";
    }
    void alNacer()
    {
        QFETCH(Trabajo, trabajo);
        QFETCH(Paso::Clave, clave);
        QFETCH(QString, texto);
        QCOMPARE(Pasos::alNacer(paso(trabajo, clave), trabajo), texto);
    }

    // One row or more per job for the one-line summary. Prediction has nothing to measure and says
    // that it is calculated; a job with no measurements says so in the same words whether airborne
    // or room conditioning.
    void medido_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<QString>("texto");
        QTest::newRow("predicción") << EjemplosPro::prediccion() << "se calcula";
        QTest::newRow("aéreo sin medir") << Fabrica::de(Trabajo::aislamientoAereo) << "sin medir";
        QTest::newRow("aéreo medido") << EjemplosPro::aereo() << "4 de 4 mediciones";
        QTest::newRow("impacto a medias")
            << con(Fabrica::de(Trabajo::impacto), [](Proyecto& p) { p.impacto->golpes = {Fabrica::nivel(3)}; })
            << "1 posiciones · falta ruido o RT";
        QTest::newRow("oficina") << EjemplosPro::oficina() << "8 de 8 puntos";
        QTest::newRow("acondicionamiento sin medir") << Fabrica::acondicionamiento() << "sin medir";
        // Takes are added up over both sets, current or not: 6 + 4 = 10. The state of the
        // measurement step, by contrast, looks at the current set.
        QTest::newRow("acondicionamiento dos barridos")
            << con(Fabrica::acondicionamiento(), [](Proyecto& p) {
                   p.barridos = {Fabrica::barrido(6, false), Fabrica::barrido(4, true)};
               })
            << "10 tomas";
    }
    void medido()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(QString, texto);
        QCOMPARE(Pasos::medido(proyecto), texto);
    }

    // Formats are looked up whole in the string table and then filled.
    void traducidos()
    {
        // The key is the whole format with its placeholders still in it. Looking up the text after
        // filling it in, "2 de 6 tomas", would find nothing in the table.
        Idioma::ponerTabla({{QStringLiteral("%lld de %lld tomas"), QStringLiteral("%lld of %lld takes")},
                            {QStringLiteral("1 hallazgo"), QStringLiteral("1 finding")}});
        const Proyecto p = Fabrica::conPosiciones(3, true);
        QCOMPARE(Pasos::estado(Vista(Vista::medicion), p, std::nullopt, 2, objetivoNC(30)).texto,
                 QStringLiteral("2 of 6 takes"));
        // The singular is an entry of its own, with the 1 written into the text and no
        // placeholder.
        Proyecto h = Fabrica::acondicionamiento();
        h.hallazgos = {Fabrica::hallazgo(Hallazgo::Tipo::rebote, 1)};
        QCOMPARE(Pasos::estado(Vista(Vista::analisis), h, std::nullopt, 0, objetivoNC(30)).texto,
                 QStringLiteral("1 finding"));
        // Returns to the Spanish texts that the other tests expect.
        Idioma::ponerTabla({});
    }

    // One wall is counted in the singular in every language, not "1 walls".
    void unMuroSeCuentaEnSingular()
    {
        Idioma::ponerIdioma(QStringLiteral("en"));
        const Proyecto p = Fabrica::acondicionamiento();
        const Paso recinto = paso(Trabajo::acondicionamiento, C::recinto);
        const QString uno = Pasos::estado(recinto, p, qint64(1), 0, objetivoNC(30)).texto;
        const QString dos = Pasos::estado(recinto, p, qint64(2), 0, objetivoNC(30)).texto;
        // Both texts are already computed, so the language can go back before the comparisons. A
        // failed one would otherwise leave English on for the next test.
        Idioma::ponerTabla({});
        QCOMPARE(uno, QStringLiteral("drawing · 1 wall"));
        QCOMPARE(dos, QStringLiteral("drawing · 2 walls"));
    }

    // A template's element reads in the interface's language; a name of one's own as typed.
    void elElementoDeUnaPlantillaSeTraduce_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<Trabajo>("trabajo");
        QTest::addColumn<QString>("texto");
        // The area keeps its format while the description is translated. In the prediction row
        // both name and description are, and they come out in lower case as they do in Spanish.
        QTest::newRow("aéreo") << EjemplosPro::aereo() << Trabajo::aislamientoAereo
                               << "14 cm partition plastered both sides · 10.6 m²";
        QTest::newRow("predicción") << EjemplosPro::prediccion() << Trabajo::prediccion << "wall m-1 · double plasterboard wall";
    }
    void elElementoDeUnaPlantillaSeTraduce()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(Trabajo, trabajo);
        QFETCH(QString, texto);
        Idioma::ponerIdioma(QStringLiteral("en"));
        const EstadoDePaso e = Pasos::estado(paso(trabajo, C::elemento), proyecto, std::nullopt, 0, objetivoNC(30));
        // The state holds its finished text, so clearing the table here does not alter what is
        // compared next.
        Idioma::ponerTabla({});
        QCOMPARE(e.texto, texto);
    }

    // The room that reads 59.8 m³ in estados must read 2111 ft³ with feet switched on. Only the
    // start of the text is checked, as the rest is not about units.
    void enPies()
    {
        Formato::ponerEnPies(true);
        const auto e = Pasos::estado(Vista(Vista::recinto), Fabrica::acondicionamiento(), std::nullopt, 0, {});
        // Back to metres before the check, so that a failure here does not carry feet into other
        // tests.
        Formato::ponerEnPies(false);
        QVERIFY2(e.texto.startsWith(QStringLiteral("2111 ft³")), qPrintable(e.texto));
    }
};

// Runs the tests under a core application, with no display needed. The class is defined in a
// source file, so the moc output included below has to come after it.
QTEST_GUILESS_MAIN(PruebaPasos)
#include "tst_pasos.moc"
