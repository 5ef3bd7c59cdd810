// The values derived from a project: status, applicable requirements, target, sounding
// loudspeakers and the open-plan office result.

#include "Fabrica.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Catalogo/Objetivos.h"
#include "Dominio/Catalogo/Verificacion.h"
#include "Dominio/Pasos/Proyectos.h"

#include <QTest>

// These types travel through test columns, which QTest stores in QVariants, so each needs a
// metatype.
Q_DECLARE_METATYPE(EstadoDelProyecto)
Q_DECLARE_METATYPE(std::optional<std::vector<QString>>)
Q_DECLARE_METATYPE(std::optional<Exigencia>)
Q_DECLARE_METATYPE(std::vector<Bocina::Letra>)
Q_DECLARE_METATYPE(SistemaDeBocinas)

using Fabrica::con;
using L = Bocina::Letra;

namespace {

Exigencia propia()
{
    Exigencia e;
    e.pais = QStringLiteral("Cliente");
    e.norma = QStringLiteral("Contrato");
    e.aereoMinimo = 52;
    return e;
}

// Returns each requirement's clave(), not its country, in the order given, so comparing two
// results checks order and repetition too.
QStringList paises(const std::vector<Exigencia>& lista)
{
    QStringList t;
    for (const Exigencia& e : lista)
        t << e.clave();
    return t;
}

Bocina en(L letra)
{
    Bocina b;
    b.letra = letra;
    return b;
}

} // namespace

// Each slot builds a project with Fabrica or EjemplosPro, changes the few fields that matter and
// compares what Proyectos derives from it. Nothing is kept between slots. The rows often set two
// pieces of evidence at once, so that the expected value shows which one wins.
class PruebaProyectos : public QObject {
    Q_OBJECT

private slots:
    void estado_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::addColumn<EstadoDelProyecto>("estado");
        using S = EstadoDelProyecto;
        // With no other evidence this drawn room gives recintoDibujado, so a row that falls back
        // to that status shows that what it added did not count.
        const Proyecto dibujado = Fabrica::acondicionamiento();
        const Cotizacion mandada = Fabrica::cotizacion(true);
        QTest::newRow("verificado sin instalar") << con(dibujado, [](Proyecto& p) { p.verificacion = Verificacion{}; })
                                                 << S::verificado;
        // The installed flag is enough even in an empty project, with no room drawn at all.
        QTest::newRow("instalado sin nada") << con(Proyecto{}, [](Proyecto& p) { p.instalado = true; }) << S::instalado;
        QTest::newRow("cotizado sin piezas") << con(dibujado, [&](Proyecto& p) {
            p.cotizacion = mandada;
            p.versiones = {Fabrica::version("A", 0)};
        }) << S::cotizado;
        // Neither the unsent quotation nor version A with 0 pieces counts, so the finding decides.
        QTest::newRow("cotización sin mandar con hallazgos") << con(dibujado, [](Proyecto& p) {
            p.cotizacion = Fabrica::cotizacion(false);
            p.versiones = {Fabrica::version("A", 0)};
            p.hallazgos = {Fabrica::hallazgo(Hallazgo::Tipo::modo, 3)};
        }) << S::diagnosticado;
        QTest::newRow("cotización sin mandar") << con(dibujado, [](Proyecto& p) {
            p.cotizacion = Fabrica::cotizacion(false);
        }) << S::recintoDibujado;
        // One version with pieces is enough: A has 0 and B has 2.
        QTest::newRow("propuesta") << con(dibujado, [](Proyecto& p) {
            p.versiones = {Fabrica::version("A", 0), Fabrica::version("B", 2)};
        }) << S::propuesta;
        // The second argument tells whether the sweep is in force. One that is suffices here; in
        // the next row the only sweep is not, so it is ignored and the plan's positions decide.
        QTest::newRow("medido") << con(dibujado, [](Proyecto& p) {
            p.barridos = {Fabrica::barrido(0, false), Fabrica::barrido(2, true)};
        }) << S::medido;
        QTest::newRow("barrido no vigente con plan") << con(Fabrica::conPosiciones(3, false), [](Proyecto& p) {
            p.barridos = {Fabrica::barrido(6, false)};
        }) << S::planListo;
        QTest::newRow("recinto dibujado") << dibujado << S::recintoDibujado;
        QTest::newRow("dos vértices") << con(dibujado, [](Proyecto& p) { p.recintos[0].vertices.resize(2); })
                                      << S::encargo;
        // A room counts as drawn with at least three corners and a height above zero. The row
        // before has two corners; this one has three but a height of 0.
        QTest::newRow("tres vértices sin alto") << con(dibujado, [](Proyecto& p) {
            p.recintos[0].vertices.resize(3);
            p.recintos[0].alto = 0;
        }) << S::encargo;
        // An index out of range is clamped, not rejected. The rooms are the drawn one and then an
        // empty one, so -1 goes to 0 and gives recintoDibujado, while 9 goes to 1 and gives
        // encargo.
        QTest::newRow("índice negativo mira el primero") << con(dibujado, [](Proyecto& p) {
            p.recintos.push_back(Recinto{});
            p.recintoActivo = -1;
        }) << S::recintoDibujado;
        QTest::newRow("índice grande mira el último") << con(dibujado, [](Proyecto& p) {
            p.recintos.push_back(Recinto{});
            p.recintoActivo = 9;
        }) << S::encargo;
    }
    void estado()
    {
        QFETCH(Proyecto, proyecto);
        QFETCH(EstadoDelProyecto, estado);
        QCOMPARE(Proyectos::estado(proyecto), estado);
    }

    void nombres()
    {
        QCOMPARE(nombre(EstadoDelProyecto::encargo), QStringLiteral("Encargo"));
        QCOMPARE(nombre(EstadoDelProyecto::recintoDibujado), QStringLiteral("Recinto dibujado"));
        QCOMPARE(nombre(EstadoDelProyecto::planListo), QStringLiteral("Plan listo"));
        QCOMPARE(nombre(EstadoDelProyecto::verificado), QStringLiteral("Verificado"));
    }

    void exigencias_data()
    {
        QTest::addColumn<std::optional<std::vector<QString>>>("requisitos");
        QTest::addColumn<std::optional<Exigencia>>("propio");
        QTest::addColumn<QStringList>("claves");
        const auto& tabla = Exigencia::todas();
        // Rows below use tabla[0] and tabla[2], so a shorter table must stop here, before it is
        // indexed.
        QVERIFY(tabla.size() >= 3);
        const QStringList todas = paises(tabla);
        // No list at all means the whole table applies; an empty list means none of it does. The
        // two must stay distinct.
        const std::optional<std::vector<QString>> ausente;
        QTest::newRow("todas") << ausente << std::optional<Exigencia>() << todas;
        QTest::newRow("todas y la propia") << ausente << std::optional(propia())
                                           << (QStringList(todas) << propia().clave());
        QTest::newRow("ninguna y la propia") << std::optional(std::vector<QString>{}) << std::optional(propia())
                                             << QStringList{propia().clave()};
        QTest::newRow("ninguna") << std::optional(std::vector<QString>{}) << std::optional<Exigencia>() << QStringList{};
        // The request names entry 2, an unknown key, entry 0 and entry 2 again. The answer is 0
        // then 2: the table gives the order and the request just selects.
        QTest::newRow("orden de la tabla, sin repetir, sin desconocidas")
            << std::optional(std::vector<QString>{tabla[2].clave(), QStringLiteral("Marte|Nada|"), tabla[0].clave(),
                                                  tabla[2].clave()})
            << std::optional<Exigencia>() << QStringList{tabla[0].clave(), tabla[2].clave()};
        // The own requirement's key selects nothing in the table, and the requirement is still
        // appended, once, because it is set.
        QTest::newRow("la propia nunca se compara con las claves")
            << std::optional(std::vector<QString>{propia().clave()}) << std::optional(propia())
            << QStringList{propia().clave()};
    }
    void exigencias()
    {
        QFETCH(std::optional<std::vector<QString>>, requisitos);
        QFETCH(std::optional<Exigencia>, propio);
        QFETCH(QStringList, claves);
        Proyecto p;
        p.requisitos = requisitos;
        if (propio)
            p.requisitoPropio = propio;
        QCOMPARE(paises(Proyectos::exigencias(p)), claves);
    }

    void bocinasQueSuenan_data()
    {
        QTest::addColumn<SistemaDeBocinas>("sistema");
        QTest::addColumn<std::vector<Bocina::Letra>>("colocadas");
        QTest::addColumn<std::vector<Bocina::Letra>>("suenan");
        // With nothing placed, the pair a and b is assumed, even for a 5.1 system.
        QTest::newRow("ninguna") << SistemaDeBocinas::cincoUno << std::vector<L>{} << std::vector<L>{L::a, L::b};
        // Placed as sub, b, c, a, they come back as a, c, b, sub: the system sets the order, not
        // the placement.
        QTest::newRow("orden del sistema") << SistemaDeBocinas::cincoUno << std::vector<L>{L::sub, L::b, L::c, L::a}
                                           << std::vector<L>{L::a, L::c, L::b, L::sub};
        // Neither sub nor c belongs to a stereo system, so nothing usable is left and the default
        // pair returns.
        QTest::newRow("fuera del sistema") << SistemaDeBocinas::estereo << std::vector<L>{L::sub, L::c}
                                           << std::vector<L>{L::a, L::b};
        // Two loudspeakers with letter b sound as one, and b alone does not bring back the default
        // pair.
        QTest::newRow("repetida una vez") << SistemaDeBocinas::estereo << std::vector<L>{L::b, L::b}
                                          << std::vector<L>{L::b};
    }
    void bocinasQueSuenan()
    {
        QFETCH(SistemaDeBocinas, sistema);
        QFETCH(std::vector<Bocina::Letra>, colocadas);
        QFETCH(std::vector<Bocina::Letra>, suenan);
        Proyecto p = Fabrica::acondicionamiento();
        p.recintos[0].sistema = sistema;
        p.recintos[0].bocinas.clear();
        for (L l : colocadas)
            p.recintos[0].bocinas.push_back(en(l));
        QCOMPARE(Proyectos::bocinasQueSuenan(p), suenan);
    }

    void objetivo()
    {
        Proyecto p = Fabrica::acondicionamiento();  // a control room of 59.8 m³
        const double volumen = Acustica::volumen(p.recinto());
        const Objetivo fabrica = *Objetivos::incorporado(QStringLiteral("salaDeControl"));
        // The target comes in layers: the built-in one, then the user's entry under the same key,
        // then the project's own time. The last argument asks for the adjustment to the room's
        // volume.
        QCOMPARE(Proyectos::objetivo(p, {}, false), fabrica);
        QCOMPARE(Proyectos::objetivo(p, {}, true), Objetivos::ajustado(fabrica, volumen));

        Objetivo mio{0.5, 0.1, 20, QStringLiteral("cliente")};
        QCOMPARE(Proyectos::objetivo(p, {{QStringLiteral("salaDeControl"), mio}}, false), mio);

        p.objetivoPropio = 0.42;
        const Objetivo conPropio = Proyectos::objetivo(p, {{QStringLiteral("salaDeControl"), mio}}, true);
        // The project's own time replaces t alone, and stays 0.42 even with the adjustment asked
        // for; nc and the tolerance still come from the user's target.
        QCOMPARE(conPropio.t, 0.42);
        QCOMPARE(conPropio.nc, qint64(20));
        QCOMPARE(conPropio.tolerancia, 0.1);
    }

    void resultadoOficina()
    {
        const Proyecto p = EjemplosPro::oficina();
        const auto r = Proyectos::resultadoOficina(p);
        QVERIFY(r && r->rD);
        // STI falls 0.034 per metre from 0.75: 0.50 at 0.25 / 0.034 m.
        QVERIFY(std::fabs(*r->rD - 0.25 / 0.034) < 1e-9);
        QVERIFY(r->fondoA && std::fabs(*r->fondoA - 38) < 1e-9);
        QVERIFY(Proyectos::tieneResultadoPro(p));

        Proyecto unPunto = p;
        // Erases every measured point but the last. A fall per metre cannot be worked out from a
        // single point, so there is no result.
        unPunto.oficina->medidos.erase(unPunto.oficina->medidos.begin(), std::prev(unPunto.oficina->medidos.end()));
        QVERIFY(!Proyectos::resultadoOficina(unPunto));
        QVERIFY(!Proyectos::tieneResultadoPro(unPunto));

        Proyecto otroTrabajo = p;
        // The measured points are still in the copy; the job alone switches the office result off.
        otroTrabajo.trabajo = Trabajo::acondicionamiento;
        QVERIFY(!Proyectos::resultadoOficina(otroTrabajo));
    }

    void tieneResultadoPro()
    {
        QVERIFY(Proyectos::tieneResultadoPro(EjemplosPro::aereo()));
        QVERIFY(Proyectos::tieneResultadoPro(EjemplosPro::impacto()));
        QVERIFY(Proyectos::tieneResultadoPro(EjemplosPro::prediccion()));
        // A freshly prepared job has its measurement but no readings in it, so it has no result
        // yet, unlike the finished examples above.
        QVERIFY(!Proyectos::tieneResultadoPro(Fabrica::de(Trabajo::aislamientoAereo)));
        QVERIFY(!Proyectos::tieneResultadoPro(Fabrica::acondicionamiento()));
    }
};

QTEST_GUILESS_MAIN(PruebaProyectos)
#include "tst_proyectos.moc"
