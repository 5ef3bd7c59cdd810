#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Reflexiones.h"
#include "Salas.h"

#include <QTest>

#include <cmath>

namespace {
Bocina bocinaEn(double x, double y, double z)
{
    Bocina b;
    b.x = x;
    b.y = y;
    b.z = z;
    return b;
}

// With no material found, the expected levels in the tests hold distance loss alone.
std::optional<Material> sinCatalogo(const QString&)
{
    return std::nullopt;
}

// Knows two keys: one absorbs everything in all bands, the other carries only two bands. Other
// keys give no material.
std::optional<Material> absorbente(const QString& clave)
{
    if (clave == QLatin1String("absorbe"))
        return material(clave, todas(1.0));
    if (clave == QLatin1String("corto"))
        return material(clave, {0.5, 0.5});
    return std::nullopt;
}

// The pointer aims into `lista`, so the list must outlive it: keep the result of reflexiones in a
// variable first. Null means the face gave no reflection, which several tests rely on.
const Acustica::Reflexion* de(const std::vector<Acustica::Reflexion>& lista, const QString& cara)
{
    for (const auto& r : lista)
        if (r.cara == cara)
            return &r;
    return nullptr;
}
} // namespace

class Reflexiones : public QObject {
    Q_OBJECT
private slots:
    void ejemplo();
    void absorcionTotal();
    void soloElPrimerPisoYSinTecho();
    void golpeFueraDelMuro();
    void caminoFueraDelPiso();
    void pisoYTechoSinImportarElContorno_data();
    void pisoYTechoSinImportarElContorno();
    void caminoAlRasDelMuro();
    void escuchaSobreLaBocina();
    void materialConBandasDeMenos();
};

void Reflexiones::ejemplo()
{
    const Recinto r = rectangulo(5, 4, 2.5);
    const auto lista = Acustica::reflexiones(bocinaEn(1, 1, 1.2), {3, 2}, 1.2, r, sinCatalogo);
    // Four walls, the floor and the ceiling, sorted by delay; equal delays are allowed.
    QCOMPARE(lista.size(), size_t(6));
    for (size_t k = 1; k < lista.size(); ++k)
        QVERIFY(lista[k - 1].retrasoMS <= lista[k].retrasoMS);

    // The plan offset is (2, 1) and both heights are 1.2, so the direct path is √5. The image of
    // (1, 1) in y = 0 is (1, -1), hence √(4 + 9) = √13 to the listener, crossing the wall a third
    // of the way along at x = 1 + 2/3.
    const double directo = std::sqrt(5.0);
    const auto* muro = de(lista, "muro-1");
    QVERIFY(muro);
    QVERIFY(std::abs(muro->retrasoMS - (std::sqrt(13.0) - directo) / 343 * 1000) < 1e-9);
    QVERIFY(std::abs(muro->retrasoMS - 3.99) < 0.005);
    QVERIFY(std::abs(muro->nivelDB - -4.15) < 0.005);
    QVERIFY(muro->punto);
    QVERIFY(std::abs(muro->punto->x - 5.0 / 3) < 1e-9);
    QVERIFY(std::abs(muro->punto->y) < 1e-9);

    const auto* piso = de(lista, "piso");
    QVERIFY(piso && !piso->punto);
    // The floor's image lies 2.4 m below the listener: 5 + 2.4² = 10.76. For the ceiling the
    // height is 2 × 2.5 - 2.4 = 2.6, giving 11.76.
    QVERIFY(std::abs(piso->retrasoMS - (std::sqrt(10.76) - directo) / 343 * 1000) < 1e-9);
    QVERIFY(std::abs(piso->retrasoMS - 3.04) < 0.005);
    QVERIFY(std::abs(piso->nivelDB - -3.33) < 0.005);

    const auto* techo = de(lista, "techo");
    QVERIFY(techo && !techo->punto);
    QVERIFY(std::abs(techo->retrasoMS - 3.48) < 0.005);
    QVERIFY(std::abs(techo->nivelDB - -3.71) < 0.005);
}

void Reflexiones::absorcionTotal()
{
    Recinto r = rectangulo(5, 4, 2.5);
    r.caras[4].material = "absorbe";  // the floor
    const auto lista = Acustica::reflexiones(bocinaEn(1, 1, 1.2), {3, 2}, 1.2, r, absorbente);
    const auto* piso = de(lista, "piso");
    QVERIFY(piso);
    // Full absorption would mean the logarithm of zero; the expected loss stops at 60 dB, so the
    // level is about -3.33 - 60 = -63.33.
    QVERIFY(std::abs(piso->nivelDB - (20 * std::log10(std::sqrt(5.0) / std::sqrt(10.76)) - 60)) < 1e-9);
}

void Reflexiones::soloElPrimerPisoYSinTecho()
{
    Recinto r = rectangulo(5, 4, 2.5);
    // Replacing the last face leaves four walls and two floors; only the first floor counts, hence
    // five reflections.
    r.caras[5] = cara("otro-piso", Cara::Tipo::piso);
    const auto lista = Acustica::reflexiones(bocinaEn(1, 1, 1.2), {3, 2}, 1.2, r, sinCatalogo);
    QCOMPARE(lista.size(), size_t(5));
    QVERIFY(de(lista, "piso"));
    QVERIFY(!de(lista, "otro-piso"));
}

// The image in the line y = 3 strikes it at x = 1, where the L has no wall on that line.
void Reflexiones::golpeFueraDelMuro()
{
    const Recinto r = ele();
    const auto lista = Acustica::reflexiones(bocinaEn(1, 1, 1.2), {1, 2}, 1.2, r, sinCatalogo);
    QVERIFY(!de(lista, "muro-3"));
    QVERIFY(de(lista, "muro-1"));
    QVERIFY(de(lista, "piso"));
    for (const auto& reflexion : lista) {
        if (!reflexion.punto)
            continue;
        // A strike point must lie on the wall's own segment, not just on the line that extends it.
        for (const auto& muro : Acustica::muros(r))
            if (muro.cara.id == reflexion.cara)
                QVERIFY(Acustica::distanciaASegmento(*reflexion.punto, muro.desde, muro.hasta) < 1e-9);
    }
}

// Loudspeaker in one arm of the L, listener in the other: a wall whose path crosses the
// corner is dropped; the floor and the ceiling are not.
void Reflexiones::caminoFueraDelPiso()
{
    const Recinto r = ele();
    const auto lista = Acustica::reflexiones(bocinaEn(1, 6, 1.2), {6, 1}, 1.2, r, sinCatalogo);
    QVERIFY(de(lista, "piso"));
    QVERIFY(de(lista, "techo"));
    QVERIFY(!de(lista, "muro-2"));
    for (const auto& reflexion : lista) {
        if (reflexion.cara == QLatin1String("piso") || reflexion.cara == QLatin1String("techo"))
            continue;
        QVERIFY(reflexion.punto);
        // Both legs, loudspeaker to wall and wall to listener, must stay inside the outline.
        QVERIFY(Acustica::dentroDelContorno({1, 6}, *reflexion.punto, r.vertices));
        QVERIFY(Acustica::dentroDelContorno(*reflexion.punto, {6, 1}, r.vertices));
    }
}

// Where the loudspeaker or the listener stands on the plan changes the walls that
// reflect, never the floor and the ceiling, which the image method places by height.
void Reflexiones::pisoYTechoSinImportarElContorno_data()
{
    // Column names and types must match the QFETCH lines of the test below.
    QTest::addColumn<Recinto>("recinto");
    QTest::addColumn<double>("bx");
    QTest::addColumn<double>("by");
    QTest::addColumn<double>("ox");
    QTest::addColumn<double>("oy");
    QTest::newRow("bocina apenas afuera") << rectangulo(5, 4, 2.5) << -0.05 << 1.0 << 3.0 << 2.0;
    QTest::newRow("escucha apenas afuera") << rectangulo(5, 4, 2.5) << 1.0 << 1.0 << 5.02 << 2.0;
    QTest::newRow("la esquina de la L de por medio") << ele() << 1.0 << 6.0 << 6.0 << 1.0;
}

void Reflexiones::pisoYTechoSinImportarElContorno()
{
    QFETCH(Recinto, recinto);
    QFETCH(double, bx);
    QFETCH(double, by);
    QFETCH(double, ox);
    QFETCH(double, oy);
    // Equal heights let `directo` be the plan distance alone; if they differed, it would need a
    // vertical term.
    const double z = 1.2, oido = 1.2;
    const auto lista = Acustica::reflexiones(bocinaEn(bx, by, z), {ox, oy}, oido, recinto, sinCatalogo);
    const double dh2 = (bx - ox) * (bx - ox) + (by - oy) * (by - oy);
    const double directo = std::sqrt(dh2);
    const auto piso = de(lista, "piso");
    const auto techo = de(lista, "techo");
    QVERIFY(piso && techo);
    QVERIFY(!piso->punto && !techo->punto);
    const double alPiso = std::sqrt(dh2 + (z + oido) * (z + oido));
    const double alTecho = std::sqrt(dh2 + (2 * recinto.alto - z - oido) * (2 * recinto.alto - z - oido));
    QVERIFY(std::abs(piso->retrasoMS - (alPiso - directo) / 343 * 1000) < 1e-9);
    QVERIFY(std::abs(techo->retrasoMS - (alTecho - directo) / 343 * 1000) < 1e-9);
}

void Reflexiones::caminoAlRasDelMuro()
{
    // Both on the line of wall 0: the path runs along it and strikes nothing.
    const Recinto r = rectangulo(5, 4, 2.5);
    // Face ids count from 1, so wall 0 is "muro-1". A loudspeaker on the wall's line is its own
    // image.
    const auto lista = Acustica::reflexiones(bocinaEn(1, 0, 1.2), {3, 0}, 1.2, r, sinCatalogo);
    QVERIFY(!de(lista, "muro-1"));
}

void Reflexiones::escuchaSobreLaBocina()
{
    const Recinto r = rectangulo(5, 4, 2.5);
    const auto lista = Acustica::reflexiones(bocinaEn(2, 2, 1.2), {2, 2}, 1.2, r, sinCatalogo);
    QCOMPARE(lista.size(), size_t(6));
    for (const auto& reflexion : lista) {
        // The direct distance is zero here, so a plain ratio of paths would give minus infinity.
        QVERIFY(std::isfinite(reflexion.nivelDB));
        QVERIFY(reflexion.nivelDB < 0);
        QVERIFY(reflexion.retrasoMS > 0);
    }
    // Delays are the reflected paths alone: the floor is 2.4 m away and back.
    QVERIFY(std::abs(de(lista, "piso")->retrasoMS - 2.4 / 343 * 1000) < 1e-9);
}

void Reflexiones::materialConBandasDeMenos()
{
    Recinto r = rectangulo(5, 4, 2.5);
    r.caras[4].material = "corto";  // no 1 kHz value: absorbs nothing known
    const auto lista = Acustica::reflexiones(bocinaEn(1, 1, 1.2), {3, 2}, 1.2, r, absorbente);
    // Same level as a floor without material, about -3.33 dB; applying the 0.5 would take off
    // another 3 dB.
    QVERIFY(std::abs(de(lista, "piso")->nivelDB - 20 * std::log10(std::sqrt(5.0) / std::sqrt(10.76))) < 1e-9);
}

// Runs without an application object, so tests added here can't count on one.
QTEST_APPLESS_MAIN(Reflexiones)
#include "tst_reflexiones.moc"
