// The seven sample projects: what they hold, and that each survives its JSON form unchanged.

#include "Fabrica.h"

#include "Dominio/Aislamiento/Prediccion.h"
#include "Dominio/Aislamiento/Resultados.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

// The Trabajo column in porNombre needs this registration, which must stand at global scope.
// Proyecto already has its own in Fabrica.h.
Q_DECLARE_METATYPE(Trabajo)

namespace {

// An empty optional counts as not close, so a missing band fails the check instead of being
// dereferenced.
bool cerca(std::optional<double> v, double esperado, double tolerancia = 1e-9)
{
    return v && std::fabs(*v - esperado) < tolerancia;
}

// Gives the index of a frequency in the per-band lists. The lookup is dereferenced directly, so f
// must be one that Tercios::indice knows.
int tercio(double f)
{
    return *Tercios::indice(f);
}

// Builds the expected room from a Plantilla with the same sizes and materials, so outline and
// faces follow whatever recinto() generates. Name, openings, speakers and listening point are left
// to the caller. A failed check returns from this helper only: the calling test is marked as
// failed but keeps running.
void esRectangulo(const Recinto& r, double largo, double ancho, double alto, const char* muros, const char* piso,
                  const char* techo)
{
    Plantilla t;
    t.largo = largo;
    t.ancho = ancho;
    t.alto = alto;
    t.muros = QString::fromUtf8(muros);
    t.piso = QString::fromUtf8(piso);
    t.techo = QString::fromUtf8(techo);
    const Recinto esperado = t.recinto();
    QCOMPARE(r.vertices, esperado.vertices);
    QCOMPARE(r.caras, esperado.caras);
    QCOMPARE(r.alto, alto);
    QCOMPARE(r.forma, FormaDelRecinto::rectangulo);
    QVERIFY(r.cotas.empty());
}

// Checks that a sample carries no plan, sweeps, findings, versions or delivery data. aislamiento,
// impacto, oficina and elemento are left out because some samples fill them.
void comunes(const Proyecto& p)
{
    QCOMPARE(p.recintoActivo, qint64(0));
    QCOMPARE(p.plan, PlanDeMedicion{});
    QVERIFY(p.ruidos.empty() && p.barridos.empty() && p.hallazgos.empty() && p.versiones.empty());
    QVERIFY(p.historial.empty() && !p.fondo && !p.cotizacion && !p.verificacion && !p.instalado);
    QVERIFY(!p.fechaDeInstalacion && !p.informeEntregado && !p.color && !p.objetivoPropio);
    QVERIFY(!p.requisitos && !p.requisitoPropio);
}

} // namespace

// The per-sample tests pin literal values, so a change to a sample's data has to be matched here.
class PruebaEjemplos : public QObject {
    Q_OBJECT

private slots:
    // A new sample needs a row here to get both the comunes checks and the round trip. The labels
    // are display text only, unlike the lookup names in porNombre.
    void idaYVuelta_data()
    {
        QTest::addColumn<Proyecto>("proyecto");
        QTest::newRow("casa reforma") << Ejemplos::casaReforma();
        QTest::newRow("aula tlalpan") << Ejemplos::aulaTlalpan();
        QTest::newRow("café roma") << Ejemplos::cafeRoma();
        QTest::newRow("aéreo") << EjemplosPro::aereo();
        QTest::newRow("impacto") << EjemplosPro::impacto();
        QTest::newRow("oficina") << EjemplosPro::oficina();
        QTest::newRow("predicción") << EjemplosPro::prediccion();
    }
    void idaYVuelta()
    {
        QFETCH(Proyecto, proyecto);
        comunes(proyecto);
        const QJsonObject objeto = Proyecto::aJson(proyecto);
        QCOMPARE(Proyecto::deJson(objeto), proyecto);
        // The second trip goes through JSON text, where doubles are printed and parsed again and
        // must still compare equal.
        const QByteArray texto = QJsonDocument(objeto).toJson();
        QCOMPARE(Proyecto::deJson(QJsonDocument::fromJson(texto).object()), proyecto);
    }

    // Two calls must differ in their generated ids and match in the rest. The ids, the creation
    // time and both opening ids of one project are copied into the other before comparing, so
    // another field generated per call would have to be copied here too.
    void nuevosEnCadaLlamada()
    {
        const Proyecto a = Ejemplos::casaReforma(), b = Ejemplos::casaReforma();
        QVERIFY(a.id != b.id);
        QVERIFY(a.recintos[0].aberturas[0].id != b.recintos[0].aberturas[0].id);
        Proyecto c = b;
        c.id = a.id;
        c.creado = a.creado;
        c.recintos[0].aberturas[0].id = a.recintos[0].aberturas[0].id;
        c.recintos[0].aberturas[1].id = a.recintos[0].aberturas[1].id;
        QCOMPARE(c, a);

        const Proyecto x = EjemplosPro::aereo(), y = EjemplosPro::aereo();
        QVERIFY(x.aislamiento->emisor[0].id != y.aislamiento->emisor[0].id);
        // Ids must also differ between positions of the same project, not just between calls.
        QVERIFY(x.aislamiento->emisor[0].id != x.aislamiento->emisor[1].id);
    }

    void casaReforma()
    {
        const Proyecto p = Ejemplos::casaReforma();
        QCOMPARE(p.nombre, QStringLiteral("Casa Reforma"));
        QCOMPARE(p.cliente, QStringLiteral("Estudio Acústico"));
        QCOMPARE(p.uso, UsoDelCuarto::salaDeControl);
        QCOMPARE(p.trabajo, Trabajo::acondicionamiento);
        QCOMPARE(p.recintos.size(), 1u);
        const Recinto& r = p.recintos[0];
        esRectangulo(r, 5.4, 4.1, 2.7, "tablaroca-13", "alfombra", "tablaroca-13");
        QCOMPARE(r.aberturas.size(), 2u);
        const Abertura& ventana = r.aberturas[0];
        QCOMPARE(ventana.tipo, Abertura::Tipo::ventana);
        QCOMPARE(ventana.cara, QStringLiteral("este"));
        QCOMPARE(ventana.ancho, 1.2);
        QCOMPARE(ventana.alto, 1.5);
        QCOMPARE(ventana.alfeizar, 0.9);
        QCOMPARE(ventana.aLaEsquina, 0.95);
        QCOMPARE(ventana.material, QStringLiteral("vidrio"));
        const Abertura& puerta = r.aberturas[1];
        QCOMPARE(puerta.tipo, Abertura::Tipo::puerta);
        QCOMPARE(puerta.cara, QStringLiteral("oeste"));
        QCOMPARE(puerta.ancho, 0.82);
        QCOMPARE(puerta.alto, 2.1);
        QCOMPARE(puerta.alfeizar, 0.0);
        QCOMPARE(puerta.aLaEsquina, 0.5);
        QCOMPARE(puerta.material, QStringLiteral("puerta-madera"));
        QCOMPARE(r.bocinas.size(), 2u);
        // The speakers mirror each other along the 5.4 length: 1.26 + 4.14 = 5.4, with the
        // listening point halfway at 2.7.
        QCOMPARE(r.bocinas[0], (Bocina{Bocina::Letra::a, 1.26, 0.71, 1.2, 0, "Salida 1", Bocina::Rango::amplio, {}}));
        QCOMPARE(r.bocinas[1], (Bocina{Bocina::Letra::b, 4.14, 0.71, 1.2, 0, "Salida 1", Bocina::Rango::amplio, {}}));
        QCOMPARE(r.escucha, std::optional(Punto{2.7, 2.35}));
        QCOMPARE(r.sistema, SistemaDeBocinas::estereo);
        QVERIFY(!r.nombre);
    }

    void otrosDeAcondicionamiento()
    {
        const Proyecto aula = Ejemplos::aulaTlalpan();
        QCOMPARE(aula.nombre, QStringLiteral("Aula 4 · Prepa Tlalpan"));
        QCOMPARE(aula.cliente, QStringLiteral("SEP Jalisco"));
        QCOMPARE(aula.uso, UsoDelCuarto::aula);
        esRectangulo(aula.recintos[0], 9.2, 6.8, 3.0, "block-aplanado", "loseta", "concreto");
        QVERIFY(aula.recintos[0].aberturas.empty());
        // The same symmetry holds in the 9.2 room: 2.4 + 6.8 = 9.2, with the listening point at
        // 4.6.
        QCOMPARE(aula.recintos[0].bocinas[0].x, 2.4);
        QCOMPARE(aula.recintos[0].bocinas[1].x, 6.8);
        QCOMPARE(aula.recintos[0].escucha, std::optional(Punto{4.6, 4.2}));

        const Proyecto cafe = Ejemplos::cafeRoma();
        QCOMPARE(cafe.nombre, QStringLiteral("Café Roma"));
        QCOMPARE(cafe.cliente, QStringLiteral("Grupo Roma"));
        QCOMPARE(cafe.uso, UsoDelCuarto::restaurante);
        esRectangulo(cafe.recintos[0], 14.0, 7.6, 3.2, "block-aplanado", "loseta", "concreto");
        QCOMPARE(cafe.recintos[0].bocinas[1], (Bocina{Bocina::Letra::b, 10.5, 1.0, 1.2, 0, "Salida 1",
                                                      Bocina::Rango::amplio, {}}));
        QCOMPARE(cafe.recintos[0].escucha, std::optional(Punto{7.0, 4.0}));
    }

    void aereo()
    {
        const Proyecto p = EjemplosPro::aereo();
        QCOMPARE(p.nombre, QStringLiteral("Depto 201 → 202"));
        QCOMPARE(p.cliente, QStringLiteral("Vevozidiruzu Divav"));
        QCOMPARE(p.uso, UsoDelCuarto::otro);
        QCOMPARE(p.trabajo, Trabajo::aislamientoAereo);
        QCOMPARE(p.recintos.size(), 2u);
        for (const Recinto& r : p.recintos) {
            esRectangulo(r, 4.8, 4.0, 2.65, "block-aplanado", "loseta", "concreto");
            QVERIFY(r.bocinas.empty() && r.aberturas.empty() && !r.escucha);
        }
        QCOMPARE(p.recintos[0].nombre, std::optional<QString>(QStringLiteral("Sala 201")));
        QCOMPARE(p.recintos[1].nombre, std::optional<QString>(QStringLiteral("Sala 202")));
        QCOMPARE(p.elemento->nombre, QStringLiteral("Muro divisorio"));
        // The wall area is the rooms' width times their height: 4.0 × 2.65 = 10.6.
        QCOMPARE(p.elemento->area, 10.6);

        const MedicionDeAislamiento& m = *p.aislamiento;
        QCOMPARE(m.emisor.size(), 3u);
        QCOMPARE(m.receptor.size(), 5u);
        QVERIFY(m.esquinas.empty());
        // The expected levels below follow one rule. The source is 94 dB at 500 Hz and falls 2 dB
        // per octave above it; the wall takes 36 dB plus 5.2 dB per octave above 50 Hz, limited to
        // 60 dB; some positions add a small offset, such as 0.6 or 0.4.
        const int f500 = tercio(500), f5000 = tercio(5000), f2500 = tercio(2500), f50 = tercio(50);
        QVERIFY(cerca(m.emisor[0].niveles[f500], 94.6));
        QVERIFY(cerca(m.emisor[1].niveles[f500], 94.0));
        QVERIFY(cerca(m.emisor[2].niveles[f500], 94.6));
        QCOMPARE(m.receptor[2].posicion, qint64(3));
        // 500 Hz is log2(10) = 3.32 octaves above 50 Hz, so the wall takes 36 + 17.27 = 53.27 dB
        // and 40.73 remains, the rounded figure the next two checks use with a wider tolerance.
        QVERIFY(cerca(m.receptor[2].niveles[f500], 94 - (36 + 5.2 * std::log2(10.0))));
        QVERIFY(cerca(m.receptor[2].niveles[f500], 40.73, 0.01));
        QVERIFY(cerca(m.receptor[0].niveles[f500], 40.73 + 0.4, 0.01));
        const double e5000 = 94 - 2 * std::log2(10.0);
        // The slope alone would give about 70.5 dB at 5 kHz, so the 60 dB limit applies: 87.36 -
        // 60 = 27.36.
        QVERIFY(cerca(m.receptor[2].niveles[f5000], e5000 - 60));
        // The 3 dB dip at 2.5 kHz stays above the limit.
        QVERIFY(cerca(m.receptor[2].niveles[f2500], 94 - 2 * std::log2(5.0) - 60));
        QVERIFY(cerca(m.receptor[2].niveles[tercio(1000)], 94 - 2 - (36 + 5.2 * std::log2(20.0))));
        QVERIFY(cerca((*m.ruido)[f50], 32));
        QVERIFY(cerca((*m.reverberacion)[tercio(160)], 0.83));
        QVERIFY(cerca((*m.reverberacion)[tercio(200)], 0.68));
        for (const NivelMedido& n : m.emisor) {
            QCOMPARE(n.niveles.size(), std::size_t(Tercios::cuantos));
            // Each band is optional, so the size check alone would let a band without a value
            // pass.
            QVERIFY(std::all_of(n.niveles.begin(), n.niveles.end(), [](auto v) { return v.has_value(); }));
        }
        QCOMPARE(m.posicionesEmisor, qint64(3));
        QCOMPARE(m.posicionesReceptor, qint64(5));
        // Running the sample through the calculation shows that it holds enough data for a final
        // rating, not a preliminary one.
        const auto r = Aislamiento::resultadoAereo(p);
        QVERIFY(r && r->dntw && !r->preliminar);
    }

    void impacto()
    {
        const Proyecto p = EjemplosPro::impacto();
        QCOMPARE(p.nombre, QStringLiteral("Depto 301 ↓ 201"));
        QCOMPARE(p.trabajo, Trabajo::impacto);
        QCOMPARE(p.recintos.size(), 2u);
        esRectangulo(p.recintos[1], 6.2, 3.0, 2.6, "block-aplanado", "loseta", "concreto");
        QCOMPARE(p.recintos[0].nombre, std::optional<QString>(QStringLiteral("Depto 301")));
        QCOMPARE(p.recintos[1].nombre, std::optional<QString>(QStringLiteral("Depto 201")));
        QCOMPARE(p.elemento->nombre, QStringLiteral("Losa"));
        // The slab area is the floor of the second room: 6.2 × 3.0 = 18.6.
        QCOMPARE(p.elemento->area, 18.6);
        const MedicionDeImpacto& m = *p.impacto;
        QCOMPARE(m.golpes.size(), 4u);
        QVERIFY(cerca(m.golpes[0].niveles[0], 70.8));
        QVERIFY(cerca(m.golpes[1].niveles[0], 70.0));
        // The third position reads 70 - 4.2 + 0.8 = 66.6 dB at 100 Hz. The same 0.8 offset
        // separates the first two positions in the lowest band, 70.8 against 70.0.
        QVERIFY(cerca(m.golpes[2].niveles[tercio(100)], 70 - 4.2 + 0.8));
        QVERIFY(cerca((*m.ruido)[tercio(400)], 28 - 4.0));
        QVERIFY(std::all_of(m.reverberacion->begin(), m.reverberacion->end(), [](auto v) { return cerca(v, 0.62); }));
        QCOMPARE(m.posicionesDeMaquina, qint64(4));
        const auto r = Aislamiento::resultadoImpacto(p);
        QVERIFY(r && r->lntw && !r->preliminar);
    }

    void oficina()
    {
        const Proyecto p = EjemplosPro::oficina();
        QCOMPARE(p.nombre, QStringLiteral("Piso 4 · Revodadivur Uvovo"));
        QCOMPARE(p.cliente, QStringLiteral("Revodadivur Uvovo"));
        QCOMPARE(p.uso, UsoDelCuarto::oficina);
        QCOMPARE(p.trabajo, Trabajo::oficinaAbierta);
        QCOMPARE(p.recintos.size(), 1u);
        esRectangulo(p.recintos[0], 26, 16, 3.0, "tablaroca-13", "alfombra", "concreto");
        QCOMPARE(p.recintos[0].nombre, std::optional<QString>(QStringLiteral("Planta abierta")));
        const MedicionDeOficina& m = *p.oficina;
        QCOMPARE(m.fuente, std::optional(Punto{3, 8}));
        QCOMPARE(m.recorrido.size(), 8u);
        // The path runs along y = 8, away from the source at x = 3, so distances are differences
        // in x: 5 - 3 = 2 for the first point and 19 - 3 = 16 for the last.
        QCOMPARE(m.recorrido.front(), (Punto{5, 8}));
        QCOMPARE(m.recorrido.back(), (Punto{19, 8}));
        QCOMPARE(m.medidos.size(), 8u);
        const PuntoDeOficina& primero = m.medidos.at(0);
        QCOMPARE(primero.distancia, 2.0);
        QVERIFY(cerca(primero.sti, 0.682));
        QVERIFY(cerca(primero.hablaA, 51));
        const PuntoDeOficina& ultimo = m.medidos.at(7);
        QCOMPARE(ultimo.distancia, 16.0);
        QVERIFY(cerca(ultimo.sti, 0.206));
        QVERIFY(cerca(ultimo.hablaA, 35.4));
        QVERIFY(cerca(m.ruidoA, 38));
        QVERIFY(!m.ruidoOctavas);
    }

    void prediccion()
    {
        const Proyecto p = EjemplosPro::prediccion();
        QCOMPARE(p.nombre, QStringLiteral("Muro tipo · Torre Aluna"));
        QCOMPARE(p.trabajo, Trabajo::prediccion);
        QCOMPARE(p.recintos.size(), 1u);
        esRectangulo(p.recintos[0], 4.0, 3.0, 2.6, "tablaroca-13", "loseta", "concreto");
        QVERIFY(!p.recintos[0].nombre);
        QCOMPARE(p.elemento->nombre, QStringLiteral("Muro M-1"));
        const auto muro = Aislamiento::muroDe(p);
        // Ends the test when no wall can be derived, before its layers are read.
        QVERIFY(muro);
        QCOMPARE(muro->capas.size(), 5u);
        QVERIFY(!p.aislamiento && !p.impacto && !p.oficina);
    }

    // The lookup is exact: a capital, an accent or an empty name gives no project. In those rows
    // trabajo only completes the three columns and is not compared.
    void porNombre_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<Trabajo>("trabajo");
        QTest::newRow("aereo") << "aereo" << true << Trabajo::aislamientoAereo;
        QTest::newRow("impacto") << "impacto" << true << Trabajo::impacto;
        QTest::newRow("oficina") << "oficina" << true << Trabajo::oficinaAbierta;
        QTest::newRow("prediccion") << "prediccion" << true << Trabajo::prediccion;
        QTest::newRow("Aereo") << "Aereo" << false << Trabajo::acondicionamiento;
        QTest::newRow("aéreo") << "aéreo" << false << Trabajo::acondicionamiento;
        QTest::newRow("vacío") << "" << false << Trabajo::acondicionamiento;
    }
    void porNombre()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, hay);
        QFETCH(Trabajo, trabajo);
        const auto p = EjemplosPro::de(nombre);
        QCOMPARE(p.has_value(), hay);
        if (p)
            QCOMPARE(p->trabajo, trabajo);
    }
};

// Supplies a main() without a GUI application. The moc output is included after the class because
// Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(PruebaEjemplos)
#include "tst_ejemplos.moc"
