// Loudspeakers, the listening point and face materials through the study model.

#include "Plano.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Negocio/Medicion/BocinasYEscucha.h"

#include <QSignalSpy>
#include <QTest>

using namespace Plano;
using Letra = Bocina::Letra;
using Seleccion = EstudioFacade::Seleccion;

namespace {

// Builds a 6 × 5 m room and takes the loudspeakers as given, without checking that they belong to
// the system; with none given, its roles are still to be placed.
Recinto conSistema(SistemaDeBocinas sistema, std::vector<Bocina> bocinas = {})
{
    Recinto r = rectangulo(6, 5);
    r.sistema = sistema;
    r.bocinas = std::move(bocinas);
    return r;
}

// Keeps the order in which the room stores its loudspeakers, so that comparing the result checks
// the order as well as the roles.
std::vector<Letra> letras(const Recinto& r)
{
    std::vector<Letra> l;
    for (const Bocina& b : r.bocinas)
        l.push_back(b.letra);
    return l;
}

} // namespace

// Each test opens a room of its own and acts through the model as the screens would, then reads
// the room, the last history entry and the selection. Just the temporary folder is shared.
class PruebaBocinas : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // An empty title stands for a change that must do nothing. Going from 5.1 to 2.1 drops the
    // centre, which has no role there, and the title counts it; going up to 5.1 drops none, so its
    // title has no count.
    void cambiarSistema_data()
    {
        QTest::addColumn<Recinto>("de");
        QTest::addColumn<int>("a");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("2.0 a 5.1") << conSistema(SistemaDeBocinas::estereo, {bocina(Letra::a, 1, 1)})
                                   << int(SistemaDeBocinas::cincoUno) << QStringLiteral("Pasó a 5.1");
        QTest::newRow("5.1 a 2.1")
            << conSistema(SistemaDeBocinas::cincoUno, {bocina(Letra::a, 1, 1), bocina(Letra::c, 2, 1),
                                                       bocina(Letra::b, 3, 1), bocina(Letra::sub, 2, 3)})
            << int(SistemaDeBocinas::dosUno) << QStringLiteral("Pasó a 2.1 · quitó 1 bocina");
        QTest::newRow("el mismo") << conSistema(SistemaDeBocinas::dosUno) << int(SistemaDeBocinas::dosUno) << QString();
    }

    void cambiarSistema()
    {
        QFETCH(Recinto, de);
        QFETCH(int, a);
        QFETCH(QString, titulo);
        auto e = abierto(proyecto(de));
        // A role is picked beforehand so that both outcomes show: a real change of system clears
        // the pick, while choosing the same system again keeps it.
        e->ponerPapelElegido(Letra::sub);
        e->cambiarSistema(SistemaDeBocinas(a));
        if (titulo.isEmpty()) {
            QVERIFY(e->proyecto()->historial.empty());
            QCOMPARE(e->papelElegido(), std::optional<Letra>(Letra::sub));
            return;
        }
        QCOMPARE(ultimo(*e).titulo, titulo);
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("bocinas"));
        QCOMPARE(recinto(*e).sistema, SistemaDeBocinas(a));
        QVERIFY(!e->papelElegido());
    }

    // Clicks place the missing roles in the system's order; a picked role goes first.
    void clicsPonenLosPapelesEnOrden()
    {
        // The subwoofer is picked and placed second, yet it ends last in the list: the room keeps
        // its loudspeakers in the system's order, not in the order of the clicks.
        auto e = abierto(proyecto(conSistema(SistemaDeBocinas::cincoUno)));
        QCOMPARE(e->papelQueSigue(), std::optional<Letra>(Letra::a));
        e->ponerBocina({1, 1});
        QCOMPARE(e->seleccion(), Seleccion::deBocina(Letra::a));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Puso la bocina Izq"));
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("1.00, 1.00 m"));
        e->ponerPapelElegido(Letra::sub);
        // The range picked here serves for the next loudspeaker alone. Placing it clears both the
        // picked role and the picked range, so later ones get the default of their role.
        e->ponerRangoNuevo(Bocina::Rango::amplio);
        e->ponerBocina({3, 4});
        QVERIFY(!e->papelElegido());
        QVERIFY(!e->rangoNuevo());
        e->ponerPapelElegido(Letra::a);  // already placed: the first missing role wins
        for (Punto p : {Punto{3, 1}, Punto{5, 1}, Punto{1, 4}, Punto{5, 4}})
            e->ponerBocina(p);
        QCOMPARE(letras(recinto(*e)), (std::vector<Letra>{Letra::a, Letra::c, Letra::b, Letra::ei, Letra::ed, Letra::sub}));
        const Bocina& sub = recinto(*e).bocinas.back();
        QCOMPARE(sub.rango, Bocina::Rango::amplio);
        // The output goes with the role, not with the place in the list or the order of the
        // clicks: the subwoofer, last in the list and placed second, has output 4, and the rear
        // left, fourth in the list, has output 5.
        QCOMPARE(sub.salida, QStringLiteral("Salida 4"));
        const Bocina& ei = recinto(*e).bocinas[3];
        QCOMPARE(ei.rango, Bocina::Rango::satelite);
        QCOMPARE(ei.salida, QStringLiteral("Salida 5"));
        QCOMPARE(ei.z, 1.2);
        QVERIFY(e->papelesQueFaltan().empty());
        QVERIFY(!e->papelQueSigue());

        // Every role placed: a click moves the nearest loudspeaker, selection untouched.
        const Seleccion antes = e->seleccion();
        // The closest loudspeaker is the right one, at (5, 1), about 0.22 m away; it has index 2
        // in the system's order.
        e->ponerBocina({4.9, 1.2});
        QVERIFY(cerca(recinto(*e).bocinas[2].x, 4.9));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Movió la bocina Der"));
        QCOMPARE(e->seleccion(), antes);
    }

    // Clicks outside the 6 × 5 m room leave no entry. Inside it they go to the 0.1 m grid: 1.234
    // becomes 1.2, and 2.25, halfway between two steps, goes up to 2.3.
    void clicFueraOAlaRejilla()
    {
        auto e = abierto(proyecto(conSistema(SistemaDeBocinas::estereo)));
        e->ponerBocina({7, 1});
        e->ponerEscucha({-1, 1});
        QVERIFY(e->proyecto()->historial.empty());
        e->ponerBocina({1.234, 2.25});
        QCOMPARE(recinto(*e).bocinas[0].x, 12 * 0.1);
        QCOMPARE(recinto(*e).bocinas[0].y, 23 * 0.1);
        e->ponerEscucha({3.04, 2.96});
        QVERIFY(cerca(*recinto(*e).escucha, Punto{3, 3}));
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Movió la escucha"));
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("3.00, 3.00 m"));
    }

    void aSuLugar()
    {
        // The suggested places depend on the listening point. Without one, the request changes
        // nothing, whether the role is already placed, as the left one is, or still missing.
        auto e = abierto(proyecto(conSistema(SistemaDeBocinas::dosUno, {bocina(Letra::a, 1, 1)})));
        const Recinto sinEscucha = recinto(*e);
        for (Letra l : {Letra::a, Letra::b, Letra::sub})
            e->ponerEnSuLugar(l);
        QCOMPARE(recinto(*e), sinEscucha);

        e->ponerEscucha({3, 3.5});
        e->ponerEnSuLugar(Letra::a);
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Llevó la bocina Izq a su lugar"));
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("bocinas"));
        e->ponerEnSuLugar(Letra::sub);  // not placed yet: placed at the suggestion
        const auto sugerido = e->subSugerido();
        QVERIFY(sugerido);
        QCOMPARE(letras(recinto(*e)), (std::vector<Letra>{Letra::a, Letra::sub}));
        // The suggestion is put on the 0.1 m grid, which can shift it by up to 0.05 m; the extra
        // 0.001 absorbs rounding.
        QVERIFY(std::abs(recinto(*e).bocinas[1].x - sugerido->punto.x) < 0.051);
        QCOMPARE(e->seleccion(), Seleccion::deBocina(Letra::sub));
        QVERIFY(e->gravesEnLaEscucha());
    }

    void rangoYCorte()
    {
        // Just the subwoofer is placed and nothing is selected, so the range in focus is that of
        // the next role to place.
        auto e = abierto(proyecto(conSistema(SistemaDeBocinas::dosUno, {bocina(Letra::sub, 2, 2)})));
        QCOMPARE(e->rangoEnFoco(), std::optional<Bocina::Rango>(Bocina::Rango::amplio));  // A is next
        // With no loudspeaker selected, the choice is kept for the next one and the placing tool
        // is taken up. The room does not change, so there is no entry.
        e->elegirRangoDeBocina(Bocina::Rango::satelite);
        QCOMPARE(e->rangoNuevo(), std::optional<Bocina::Rango>(Bocina::Rango::satelite));
        QCOMPARE(e->herramienta(), Herramienta(Herramienta::bocina));
        QVERIFY(e->proyecto()->historial.empty());

        e->ponerSeleccion(Seleccion::deBocina(Letra::sub));
        // The crossover asked for, 20, is below the lowest one accepted and is stored as 30.
        e->cambiarBocina(Letra::sub, QStringLiteral("Corte"), [](Bocina& b) { Medicion::ponerCorte(b, 20); });
        QCOMPARE(recinto(*e).bocinas[0].corte, std::optional<double>(30));
        e->elegirRangoDeBocina(Bocina::Rango::sub);
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("La bocina Sub es subwoofer"));
        // Turning the loudspeaker into a subwoofer also drops the crossover that was just set.
        QVERIFY(!recinto(*e).bocinas[0].corte);
        QCOMPARE(e->rangoEnFoco(), std::optional<Bocina::Rango>(Bocina::Rango::sub));
        const std::size_t entradas = e->proyecto()->historial.size();
        e->elegirRangoDeBocina(Bocina::Rango::sub);  // no change, no entry
        QCOMPARE(e->proyecto()->historial.size(), entradas);

        // The left loudspeaker was never placed, so removing it changes nothing and adds no entry.
        e->quitarBocina(Letra::a);
        QCOMPARE(e->proyecto()->historial.size(), entradas);
        e->quitarBocina(Letra::sub);
        QVERIFY(recinto(*e).bocinas.empty());
        QCOMPARE(ultimo(*e).titulo, QStringLiteral("Quitó la bocina Sub"));
        QCOMPARE(e->seleccion(), Seleccion::de(Seleccion::Caso::resumen));
    }

    // The suggestion is kept with the room it was searched for; filling the cache tells
    // no screen, and any change of the room searches again.
    void subSugeridoSinAvisar()
    {
        Recinto r = conSistema(SistemaDeBocinas::dosUno);
        r.escucha = Punto{3, 3.5};
        auto e = abierto(proyecto(r));
        QSignalSpy abiertos(e.get(), &EstudioFacade::abiertosCambio);
        QSignalSpy opciones(e.get(), &EstudioFacade::opcionesDeDibujoCambio);
        const auto primera = e->subSugerido();
        QVERIFY(primera);
        QCOMPARE(e->cacheDelSub()->recinto, recinto(*e));
        // Asking again with the room unchanged gives the same suggestion, and the two checks that
        // follow cover both calls.
        QCOMPARE(e->subSugerido(), primera);
        QCOMPARE(abiertos.count(), 0);
        QCOMPARE(opciones.count(), 0);

        // The name has no bearing on where a subwoofer goes, but the cache is matched against the
        // whole room, so even this change makes the next call search again.
        e->cambiarRecinto(std::nullopt, {}, [](Recinto& x) { x.nombre = QStringLiteral("Otra"); });
        e->subSugerido();
        QCOMPARE(e->cacheDelSub()->recinto.nombre, std::optional<QString>(QStringLiteral("Otra")));

        // Stereo has no subwoofer role, so there is neither a suggestion nor a bass response to
        // show, although the listening point is still set.
        e->cambiarSistema(SistemaDeBocinas::estereo);
        QVERIFY(!e->subSugerido());
        QVERIFY(!e->gravesEnLaEscucha());
    }

    void asignarMaterial_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("conocida");
        QTest::newRow("del catálogo") << QStringLiteral("alfombra") << true;
        QTest::newRow("desconocida") << QStringLiteral("no-existe") << false;
    }

    void asignarMaterial()
    {
        QFETCH(QString, clave);
        QFETCH(bool, conocida);
        Recinto r = rectangulo();
        // Index 4 is the floor. It gets a mounting of its own so the test can tell whether the
        // assignment replaced it.
        r.caras[4].montaje = Montaje::camara(50);
        auto e = abierto(proyecto(r));
        e->ponerCaraEnCatalogo(QStringLiteral("piso"));
        e->asignar(clave, QStringLiteral("piso"));
        const Cara& piso = recinto(*e).caras[4];
        QCOMPARE(piso.material, clave);
        const auto m = Catalogo::material(clave);
        QCOMPARE(m.has_value(), conocida);
        // A material from the catalogue brings its own mounting. An unknown key is stored as given
        // and leaves the floor's mounting alone, and the title then shows the key in place of a
        // name.
        QCOMPARE(piso.montaje, conocida ? m->montaje : Montaje::camara(50));
        QCOMPARE(ultimo(*e).titulo, (conocida ? m->nombre : clave) + QStringLiteral(" en el piso"));
        QCOMPARE(ultimo(*e).detalle, QStringLiteral("material"));
        QVERIFY(!e->caraEnCatalogo());
        QCOMPARE(e->seleccion(), Seleccion::de(Seleccion::Caso::resumen));

        // A face that does not exist is ignored, so the single entry is the one from the floor.
        e->asignar(clave, QStringLiteral("no-hay"));
        QCOMPARE(e->proyecto()->historial.size(), std::size_t(1));
    }
};

// Runs the slots under a Qt application; the data slots feed their rows to the tests of the same
// name.
QTEST_MAIN(PruebaBocinas)
#include "tst_estudio_plano_bocinas.moc"
