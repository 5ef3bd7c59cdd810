#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Salas.h"

#include <QTest>

#include <cmath>

using Bandas8 = std::vector<double>;
Q_DECLARE_METATYPE(Bandas8)
using Medido = std::vector<std::optional<double>>;

namespace {
// Own materials with keys no factory row uses.
void instalarMateriales()
{
    Catalogo::fijarMaterialesPropios({
        material("prueba-010", todas(0.10)),
        material("prueba-030", todas(0.30)),
        material("prueba-050", todas(0.50)),
        material("prueba-100", todas(1.00)),
        material("prueba-corta", {0.4, 0.4, 0.4}),
        material("prueba-75", todas(0.5), 75),
        material("prueba-rampa", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}, 50),
    });
}

Pieza pieza(const QString& materialClave, qint64 espesor, qint64 camara, Pieza::Tipo tipo = Pieza::Tipo::panel)
{
    Pieza p;
    p.tipo = tipo;
    p.material = materialClave;
    p.espesorMM = espesor;
    p.camaraMM = camara;
    return p;
}

double sabine(double v, double a)
{
    return 0.161 * v / a;
}

double eyring(double v, double s, double media)
{
    return 0.161 * v / (-s * std::log(1 - std::min(media, 0.99)));
}
} // namespace

class Absorcion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { instalarMateriales(); }
    void mezclaSabineEyring_data();
    void mezclaSabineEyring();
    void salaSinVolumen_data();
    void salaSinVolumen();
    void bandaSinMaterial();
    void listasCortas();
    void alfaMontada_data();
    void alfaMontada();
    void espesorDelCatalogo();
    void piezasCubrenDeMas();
    void piezasSobreCaraDesconocida();
    void aberturasUsanElCatalogo();
    void piezasSumanSusCantos();
    void prediccionArrastra();
    void prediccionSinPiezas();
    void prediccionQuitaDeMas();
    void prediccionMedidoCorto();
};

void Absorcion::mezclaSabineEyring_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<double>("media");
    QTest::addColumn<double>("pesoEyring");
    QTest::newRow("0.1: Sabine") << "prueba-010" << 0.1 << 0.0;
    QTest::newRow("0.3: mitad y mitad") << "prueba-030" << 0.3 << 0.5;
    QTest::newRow("0.5: Eyring") << "prueba-050" << 0.5 << 1.0;
    QTest::newRow("1.0: Eyring con 0.99") << "prueba-100" << 1.0 << 1.0;
}

void Absorcion::mezclaSabineEyring()
{
    QFETCH(QString, clave);
    QFETCH(double, media);
    QFETCH(double, pesoEyring);
    const Recinto r = rectangulo(4, 3, 2.5, clave);  // V 30 m³, S 59 m²
    const double a = 59 * media;
    const double esperado = sabine(30, a) * (1 - pesoEyring) + eyring(30, 59, media) * pesoEyring;
    const auto t = Acustica::reverberacion(r);
    QCOMPARE(t.size(), size_t(8));
    for (double valor : t) {
        QVERIFY(std::isfinite(valor));
        QVERIFY2(std::abs(valor - esperado) < 1e-12, qPrintable(QString::number(valor)));
    }
}

void Absorcion::salaSinVolumen_data()
{
    QTest::addColumn<Recinto>("recinto");
    Recinto dos = rectangulo(4, 3, 2.5, "prueba-030");
    dos.vertices.resize(2);
    QTest::newRow("dos vértices") << dos;
    QTest::newRow("alto 0") << rectangulo(4, 3, 0, "prueba-030");
    Recinto sinCaras = rectangulo(4, 3, 2.5, "prueba-030");
    sinCaras.caras.clear();
    QTest::newRow("sin caras") << sinCaras;
}

void Absorcion::salaSinVolumen()
{
    QFETCH(Recinto, recinto);
    QCOMPARE(Acustica::reverberacion(recinto), Bandas8(8, 0.0));
    QCOMPARE(Acustica::prediccion(Medido(8), recinto, {}), Bandas8(8, 0.0));
}

void Absorcion::bandaSinMaterial()
{
    const Recinto r = rectangulo(4, 3, 2.5, "no-existe");
    QCOMPARE(Acustica::reverberacion(r), Bandas8(8, 0.0));
}

// A material read from a file with fewer than eight coefficients: the missing bands
// absorb nothing, and nothing reads past the list.
void Absorcion::listasCortas()
{
    const Recinto r = rectangulo(4, 3, 2.5, "prueba-corta");
    const auto a = Acustica::absorcion(r, {}, Acustica::materialDelCatalogo);
    QCOMPARE(a.size(), size_t(8));
    QCOMPARE(a[2], 59 * 0.4);
    QCOMPARE(a[3], 0.0);
    const auto t = Acustica::reverberacion(r);
    QVERIFY(t[2] > 0);
    QCOMPARE(t[7], 0.0);
    Pieza p = pieza("prueba-corta", 100, 0);
    const auto montada = Acustica::alfaMontada(p);
    QCOMPARE(montada.size(), size_t(8));
    QCOMPARE(montada[0], 0.4);
    QCOMPARE(montada[5], 0.0);
    // Deeper than nominal: the top band present keeps its own value, it borrows nothing absent.
    p.camaraMM = 50;
    const auto corrida = Acustica::alfaMontada(p);
    QCOMPARE(corrida[1], 0.4);
    QCOMPARE(corrida[2], 0.4);
    QCOMPARE(corrida[3], 0.0);
}

void Absorcion::alfaMontada_data()
{
    QTest::addColumn<Pieza>("pieza");
    QTest::addColumn<Bandas8>("esperado");
    const Bandas8 rampa{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    QTest::newRow("nominal") << pieza("prueba-rampa", 50, 0) << rampa;
    QTest::newRow("media banda arriba") << pieza("prueba-rampa", 50, 25)
                                        << Bandas8{0.15, 0.25, 0.35, 0.45, 0.55, 0.65, 0.75, 0.8};
    QTest::newRow("tope de una banda") << pieza("prueba-rampa", 50, 100)
                                       << Bandas8{0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.8};
    QTest::newRow("50 mm más delgada") << pieza("prueba-rampa", 0, 0)
                                       << Bandas8{0.1, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
    QTest::newRow("difusor ignora la profundidad") << pieza("prueba-rampa", 200, 100, Pieza::Tipo::difusor) << rampa;
    QTest::newRow("sin material") << pieza("no-existe", 50, 25) << Bandas8(8, 0.0);
    QTest::newRow("nunca pasa de 1") << pieza("prueba-100", 300, 0) << todas(1.0);
}

void Absorcion::alfaMontada()
{
    QFETCH(Pieza, pieza);
    QFETCH(Bandas8, esperado);
    const auto alfa = Acustica::alfaMontada(pieza);
    QCOMPARE(alfa.size(), size_t(8));
    for (size_t k = 0; k < 8; ++k)
        QVERIFY2(std::abs(alfa[k] - esperado[k]) < 1e-12, qPrintable(QStringLiteral("banda %1: %2").arg(k).arg(alfa[k])));
}

void Absorcion::espesorDelCatalogo()
{
    QCOMPARE(Acustica::espesorDelCatalogo("prueba-75"), qint64(75));
    QCOMPARE(Acustica::espesorDelCatalogo("no-existe"), qint64(100));
    QCOMPARE(Acustica::espesorDelCatalogo("panel-100"), Catalogo::material("panel-100")->espesorMM.value_or(100));
    QCOMPARE(Acustica::espesorDelCatalogo("trampa"), Catalogo::material("trampa")->espesorMM.value_or(300));
}

void Absorcion::piezasCubrenDeMas()
{
    Recinto r = rectangulo(4, 3, 2.5, "prueba-010");
    Pieza p = pieza("prueba-050", 100, 0);
    p.cara = "muro-2";  // 7.5 m²
    p.ancho = 3;
    p.alto = 3;  // 9 m², more than the wall
    const auto a = Acustica::absorcion(r, {p}, Acustica::materialDelCatalogo);
    // The wall's own finish is fully covered; the piece counts its whole face.
    QVERIFY(std::abs(a[4] - ((59 - 7.5) * 0.1 + 9 * 0.5)) < 1e-12);
}

void Absorcion::piezasSobreCaraDesconocida()
{
    Recinto r = rectangulo(4, 3, 2.5, "no-existe");
    Pieza p = pieza("prueba-050", 100, 0, Pieza::Tipo::difusor);
    p.cara = "muro-1";
    p.ancho = 1;
    p.alto = 2;
    // The covered finish is not in the catalogue: it absorbed nothing, so the piece adds all of its own.
    QCOMPARE(Acustica::absorcionDePiezas(r, {p})[3], 2 * 0.5);
    p.cara = "ninguna";
    QCOMPARE(Acustica::absorcionDePiezas(r, {p})[3], 2 * 0.5);
    QCOMPARE(Acustica::absorcion(r, {p}, Acustica::materialDelCatalogo)[3], 0.0);
}

void Absorcion::aberturasUsanElCatalogo()
{
    Recinto r = rectangulo(4, 3, 2.5, "no-existe");
    Abertura ventana;
    ventana.cara = "muro-1";
    ventana.ancho = 1;
    ventana.alto = 2;
    ventana.material = "prueba-050";
    r.aberturas = {ventana};
    const auto nada = [](const QString&) { return std::optional<Material>(); };
    QCOMPARE(Acustica::absorcion(r, {}, nada)[2], 1.0);
}

void Absorcion::piezasSumanSusCantos()
{
    const Recinto r = rectangulo(4, 3, 2.7, "prueba-010");
    Pieza p = pieza("prueba-050", 100, 0);
    p.cara = "muro-1";
    p.ancho = 0.6;
    p.alto = 1.2;  // four edges exposed: 0.1 x 3.6 = 0.36 m²
    const double esperado = 0.36 * 0.5 + 0.72 * (0.5 - 0.1);
    QVERIFY(std::abs(Acustica::absorcionDePiezas(r, {p})[4] - esperado) < 1e-12);
}

void Absorcion::prediccionArrastra()
{
    const Recinto r = rectangulo(4, 3, 2.5, "prueba-rampa");
    const auto desnudo = Acustica::reverberacion(r);
    Medido medido(8);
    medido[3] = 0.8;
    medido[4] = 0.6;
    const auto t = Acustica::prediccion(medido, r, {});
    for (int k : {0, 1, 2})
        QVERIFY(std::abs(t[size_t(k)] - desnudo[size_t(k)] * 0.8 / desnudo[3]) < 1e-12);
    for (int k : {5, 6, 7})
        QVERIFY(std::abs(t[size_t(k)] - desnudo[size_t(k)] * 0.6 / desnudo[4]) < 1e-12);
    // Equally far from 500 Hz and 2 kHz: the lower one is carried over.
    medido = Medido(8);
    medido[3] = 0.8;
    medido[5] = 0.4;
    QVERIFY(std::abs(Acustica::prediccion(medido, r, {})[4] - desnudo[4] * 0.8 / desnudo[3]) < 1e-12);
    // Nothing measured: the bare room.
    const auto sinMedir = Acustica::prediccion(Medido(8), r, {});
    for (size_t k = 0; k < 8; ++k)
        QVERIFY(std::abs(sinMedir[k] - desnudo[k]) < 1e-12);
}

void Absorcion::prediccionSinPiezas()
{
    const Recinto r = rectangulo(4, 3, 2.5, "prueba-030");
    const Medido medido{0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2};
    const auto t = Acustica::prediccion(medido, r, {});
    for (size_t k = 0; k < 8; ++k)
        QVERIFY(std::abs(t[k] - *medido[k]) < 1e-12);

    Pieza p = pieza("prueba-100", 100, 0);
    p.cara = "muro-1";
    p.ancho = 2;
    p.alto = 1;
    const auto tratado = Acustica::prediccion(medido, r, {p});
    const double v = 30;
    const double extra = Acustica::absorcionDePiezas(r, {p})[4];
    QVERIFY(extra > 0);
    QVERIFY(std::abs(tratado[4] - 0.161 * v / (0.161 * v / 0.5 + extra)) < 1e-12);
}

void Absorcion::prediccionQuitaDeMas()
{
    const Recinto r = rectangulo(4, 3, 2.5, "prueba-100");
    Pieza p = pieza("prueba-010", 100, 0, Pieza::Tipo::difusor);
    p.cara = "muro-1";
    p.ancho = 4;
    p.alto = 2.5;
    const Medido medido(8, 10.0);  // a measurement far above what the finishes allow
    const auto t = Acustica::prediccion(medido, r, {p});
    QCOMPARE(t[4], 10.0);
}

void Absorcion::prediccionMedidoCorto()
{
    const Recinto r = rectangulo(4, 3, 2.5, "prueba-rampa");
    const auto desnudo = Acustica::reverberacion(r);
    const Medido corto{0.9, 0.8};
    const auto t = Acustica::prediccion(corto, r, {});
    QCOMPARE(t.size(), size_t(8));
    QVERIFY(std::abs(t[1] - 0.8) < 1e-12);
    QVERIFY(std::abs(t[7] - desnudo[7] * 0.8 / desnudo[1]) < 1e-12);
}

QTEST_APPLESS_MAIN(Absorcion)
#include "tst_absorcion.moc"
