// The plan edited with the keyboard alone, in the program's study window with its menus
// and the autosave running: the selected loudspeaker,
// position, opening or corner moves a step with Ctrl and an arrow (ten with Shift too),
// as a drag of that length does, in one undo step that Ctrl+Z takes back; the arrows
// reach the corners with Elegir; loudspeakers put down with Return go where their
// rules want them, never on top of each other; and a treatment piece is put down, picked,
// moved along its wall or to the next corner and taken away with keys alone.

#include "Programa.h"

#include "App/Teclado.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Colocacion.h"
#include "Negocio/Medicion/BocinasYEscucha.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Plano/Plano.h"
#include "tests/Visible.h"
#include "../estudio/Diseno.h"
#include "../plano/Sala.h"

#include <QApplication>
#include <QSet>

#include <cmath>
#include <functional>

namespace {

using Seleccion = EstudioFacade::Seleccion;

// Where the object a row moves stands in the project.
using LugarDeLoMovido = std::function<QPointF(const Proyecto&)>;

struct MovidaConTecla {
    Vista::Caso vista = Vista::recinto;
    Seleccion seleccion;
    Qt::Key tecla = Qt::Key_Right;
    Qt::KeyboardModifiers teclas = Qt::ControlModifier;
    LugarDeLoMovido lugar;
    QPointF cuanto;
};

// The program with `p` open in front, its plan holding the keys as Tab leaves it, and the
// study window's letter keys and Esc as the program has them.
struct ConPlano {
    Programa programa;
    QTemporaryDir paquetes;
    Plano* plano = nullptr;
    TecladoDelEstudio teclado{[this] { return &programa.ventanas; }};

    explicit ConPlano(const Proyecto& p)
    {
        programa.abrir(p, paquetes);
        qApp->installEventFilter(&teclado);
    }
    EstudioFacade& m() { return programa.estudio; }
    // Shows the window and focuses its plan; false when there is no plan to focus.
    bool enfocar()
    {
        programa.alFrente();
        auto* estudio = programa.ventana()->findChild<VentanaEstudio*>();
        plano = estudio ? visible<Plano>(estudio->lienzo()) : nullptr;
        if (!plano)
            return false;
        plano->setFocus(Qt::TabFocusReason);
        return plano->hasFocus();
    }
};

bool mismoLugar(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

QString textoDeLugar(QPointF p)
{
    return QString::asprintf("(%.3f, %.3f)", p.x(), p.y());
}

// A piece of the active proposal as the project holds it now.
std::optional<Pieza> piezaDe(const EstudioFacade& m, const QUuid& id)
{
    if (const auto v = m.versionActiva())
        for (const Pieza& p : v->piezas)
            if (p.id == id)
                return p;
    return std::nullopt;
}

// A 5 × 4 × 3 m room whose one proposal holds `pieza`.
Proyecto salaCon(const Pieza& pieza)
{
    Proyecto p = Diseno::sala(5, 4, 3);
    p.versiones = {Diseno::version(QStringLiteral("v1 · prueba"), {pieza})};
    return p;
}

// How a step changed a piece.
struct PiezaMovida {
    Pieza antes;
    Qt::Key tecla = Qt::Key_Right;
    Qt::KeyboardModifiers teclas = Qt::ControlModifier;
    std::function<bool(const Pieza&)> llego;
};

} // namespace

Q_DECLARE_METATYPE(MovidaConTecla)
Q_DECLARE_METATYPE(PiezaMovida)

class PlanoConTeclas : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private Q_SLOTS:
    void loElegidoSeMueveUnPaso_data()
    {
        QTest::addColumn<MovidaConTecla>("caso");
        const auto bocinaA = [](const Proyecto& p) {
            for (const Bocina& b : p.recinto().bocinas)
                if (b.letra == Bocina::Letra::a)
                    return QPointF(b.x, b.y);
            return QPointF(NAN, NAN);
        };
        QTest::newRow("bocina, Ctrl+→") << MovidaConTecla{Vista::recinto, Seleccion::deBocina(Bocina::Letra::a), Qt::Key_Right,
                                                          Qt::ControlModifier, bocinaA, {0.1, 0}};
        QTest::newRow("bocina, Ctrl+Mayús+↓") << MovidaConTecla{Vista::recinto, Seleccion::deBocina(Bocina::Letra::a), Qt::Key_Down,
                                                                Qt::ControlModifier | Qt::ShiftModifier, bocinaA, {0, 1}};
        QTest::newRow("posición, Ctrl+←") << MovidaConTecla{
            Vista::medicion, Seleccion::dePosicion(2), Qt::Key_Left, Qt::ControlModifier,
            [](const Proyecto& p) {
                for (const Posicion& q : p.plan.posiciones)
                    if (q.numero == 2)
                        return QPointF(q.x, q.y);
                return QPointF(NAN, NAN);
            },
            {-0.1, 0}};
        QTest::newRow("vértice, Ctrl+→") << MovidaConTecla{
            Vista::recinto, Seleccion::deVertice(1), Qt::Key_Right, Qt::ControlModifier,
            [](const Proyecto& p) { return QPointF(p.recinto().vertices[1].x, p.recinto().vertices[1].y); }, {0.1, 0}};
        QTest::newRow("abertura, Ctrl+→") << MovidaConTecla{
            Vista::recinto, Seleccion::deAbertura(Sala::recinto().aberturas[0].id), Qt::Key_Right, Qt::ControlModifier,
            [](const Proyecto& p) { return QPointF(p.recinto().aberturas[0].aLaEsquina, 0); }, {0.1, 0}};
    }

    void loElegidoSeMueveUnPaso()
    {
        QFETCH(MovidaConTecla, caso);
        const Proyecto sala = Sala::conPosiciones(3);
        ConPlano b(sala);
        b.m().ponerVista(caso.vista);
        b.m().ponerHerramienta(Herramienta::elegir);
        b.m().ponerSeleccion(caso.seleccion);
        QVERIFY(b.enfocar());
        Plano* plano = b.plano;
        const Proyecto antes = *b.m().proyecto();
        const QPointF desde = caso.lugar(antes);

        QTest::keyClick(plano, caso.tecla, caso.teclas);
        const QPointF ahora = caso.lugar(*b.m().proyecto());
        QVERIFY2(mismoLugar(ahora, desde + caso.cuanto), qPrintable(textoDeLugar(desde) + QStringLiteral(" → ") + textoDeLugar(ahora)));
        // The object still the one selected, the keys still on the plan; one Ctrl+Z takes
        // the step back whole.
        QCOMPARE(b.m().seleccion(), caso.seleccion);
        QVERIFY(plano->hasFocus());
        QVERIFY(!b.m().arrastre() && !b.m().posicionArrastrada());

        QTest::keyClick(plano, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(mismoLugar(caso.lugar(*b.m().proyecto()), desde), qPrintable(textoDeLugar(caso.lugar(*b.m().proyecto()))));
        QCOMPARE(b.m().proyecto()->recinto(), antes.recinto());
        QCOMPARE(b.m().proyecto()->plan.posiciones, antes.plan.posiciones);
    }

    // A move the drag refuses is refused by the keys too: a loudspeaker stays on the floor.
    void unPasoFueraDelPisoNoSeDa()
    {
        Proyecto sala = Sala::proyecto();
        sala.recintos[0].bocinas[0].x = 0.3;
        ConPlano b(sala);
        b.m().ponerHerramienta(Herramienta::elegir);
        b.m().ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
        QVERIFY(b.enfocar());
        Plano* plano = b.plano;
        const size_t pasos = b.m().pilaDeDeshacer().size();
        QTest::keyClick(plano, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(b.m().proyecto()->recinto().bocinas[0].x, 0.3);
        QCOMPARE(b.m().pilaDeDeshacer().size(), pasos);
    }

    // With Elegir, the arrows go over every corner of the room too.
    void lasFlechasLleganALasEsquinas()
    {
        ConPlano b(Sala::proyecto());
        b.m().ponerHerramienta(Herramienta::elegir);
        b.m().ponerSeleccion(Seleccion{});
        QVERIFY(b.enfocar());
        Plano* plano = b.plano;
        QSet<int> esquinas;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(plano, Qt::Key_Right);
            if (b.m().seleccion().caso == Seleccion::Caso::vertice)
                esquinas.insert(b.m().seleccion().indice);
        }
        QCOMPARE(esquinas.size(), qsizetype(Sala::recinto().vertices.size()));
    }

    // S's tool and Return, Return: two loudspeakers where their card's angle rule wants
    // them, apart from each other; in a room without a listening point, apart all the same.
    void dosBocinasConTeclasQuedanEnSuLugar_data()
    {
        QTest::addColumn<bool>("conEscucha");
        QTest::newRow("con escucha") << true;
        QTest::newRow("sin escucha") << false;
    }
    void dosBocinasConTeclasQuedanEnSuLugar()
    {
        QFETCH(bool, conEscucha);
        Proyecto sala = Sala::proyecto();
        sala.recintos[0].bocinas.clear();
        if (!conEscucha)
            sala.recintos[0].escucha.reset();
        ConPlano b(sala);
        b.m().ponerHerramienta(Herramienta::bocina);
        QVERIFY(b.enfocar());
        Plano* plano = b.plano;
        QTest::keyClick(plano, Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const Recinto& r = b.m().proyecto()->recinto();
        QCOMPARE(r.bocinas.size(), size_t(2));
        const Bocina& a = r.bocinas[0];
        const Bocina& otra = r.bocinas[1];
        QVERIFY(a.letra != otra.letra);
        QVERIFY2(std::hypot(a.x - otra.x, a.y - otra.y) >= Medicion::separacionConTecla - 1e-9,
                 qPrintable(QString::asprintf("(%.2f, %.2f) and (%.2f, %.2f)", a.x, a.y, otra.x, otra.y)));
        for (const Bocina& bocina : r.bocinas) {
            QVERIFY(Acustica::adentro(Punto{bocina.x, bocina.y}, r.vertices));
            if (conEscucha)
                QVERIFY2(Colocacion::desviacion(bocina, r) == std::optional(0.0),
                         qPrintable(QString::asprintf("%s at (%.2f, %.2f) is %.1f° off its angle",
                                                      qPrintable(Bocina::nombre(bocina.letra)), bocina.x, bocina.y,
                                                      Colocacion::desviacion(bocina, r).value_or(-1))));
        }
    }

    // In the design view a piece moves with Ctrl and an arrow as a drag moves it: a panel
    // along its wall, a cloud over the plan, a corner trap to the next corner that way;
    // one history entry, the piece still selected, the keys still on the plan.
    void unaPiezaSeMueveUnPaso_data()
    {
        QTest::addColumn<PiezaMovida>("caso");
        const Pieza panel = Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 2, 1.2, 0.6);
        const auto aLaEsquina = [](double d) {
            return [d](const Pieza& p) { return p.cara == QStringLiteral("sur") && std::abs(p.posicion - d) < 1e-6; };
        };
        QTest::newRow("panel, Ctrl+→") << PiezaMovida{panel, Qt::Key_Right, Qt::ControlModifier, aLaEsquina(2.1)};
        QTest::newRow("panel, Ctrl+Mayús+←") << PiezaMovida{panel, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier,
                                                            aLaEsquina(1.0)};
        Pieza nube = Diseno::pieza(Pieza::Tipo::nube, QStringLiteral("techo"), 0, 1.2, 1.2);
        nube.centro = Punto{2, 2};
        QTest::newRow("nube, Ctrl+↓") << PiezaMovida{nube, Qt::Key_Down, Qt::ControlModifier, [](const Pieza& p) {
                                                          return p.centro && std::abs(p.centro->x - 2) < 1e-6
                                                                 && std::abs(p.centro->y - 2.1) < 1e-6;
                                                      }};
        const Pieza trampa = Diseno::pieza(Pieza::Tipo::trampa, QStringLiteral("sur"), 0, 0.3, 3);
        QTest::newRow("trampa, Ctrl+→") << PiezaMovida{trampa, Qt::Key_Right, Qt::ControlModifier,
                                                       [](const Pieza& p) { return p.cara == QStringLiteral("este"); }};
    }

    void unaPiezaSeMueveUnPaso()
    {
        QFETCH(PiezaMovida, caso);
        ConPlano b(salaCon(caso.antes));
        b.m().ponerVista(Vista::diseno);
        b.m().ponerHerramienta(Herramienta::elegir);
        QVERIFY(b.enfocar());
        Plano* plano = b.plano;
        // The arrow picks the only piece, as a click on it does.
        QTest::keyClick(plano, Qt::Key_Right);
        QCOMPARE(b.m().piezaElegida(), std::optional(caso.antes.id));
        const size_t entradas = b.m().proyecto()->historial.size();

        QTest::keyClick(plano, caso.tecla, caso.teclas);
        const auto movida = piezaDe(b.m(), caso.antes.id);
        QVERIFY(movida);
        QVERIFY2(caso.llego(*movida), qPrintable(QStringLiteral("%1 at %2, centre %3")
                                                     .arg(movida->cara)
                                                     .arg(movida->posicion)
                                                     .arg(movida->centro ? movida->centro->y : NAN)));
        QCOMPARE(b.m().piezaElegida(), std::optional(caso.antes.id));
        QVERIFY(plano->hasFocus());
        QVERIFY(!b.m().piezaArrastrada());
        QCOMPARE(b.m().proyecto()->historial.size(), entradas + 1);
    }

    // A step the rules refuse (a trap has no corner further that way) moves nothing and
    // writes no history.
    void unPasoSinLugarNoMueveLaPieza()
    {
        const Pieza trampa = Diseno::pieza(Pieza::Tipo::trampa, QStringLiteral("sur"), 0, 0.3, 3);
        ConPlano b(salaCon(trampa));
        b.m().ponerVista(Vista::diseno);
        b.m().ponerPiezaElegida(trampa.id);
        QVERIFY(b.enfocar());
        const size_t entradas = b.m().proyecto()->historial.size();
        QTest::keyClick(b.plano, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(piezaDe(b.m(), trampa.id), std::optional(trampa));
        QCOMPARE(b.m().proyecto()->historial.size(), entradas);
        QVERIFY(!b.m().piezaArrastrada());
    }

    // The whole road with keys: the panel tool, Return puts a panel on a wall; Esc drops
    // the tool; an arrow picks the panel, Ctrl+→ moves it; Delete takes it away; what the
    // autosave wrote follows each step.
    void unaPiezaDeIdaYVueltaConTeclas()
    {
        Proyecto sala = Diseno::sala(5, 4, 3);
        sala.versiones = {Diseno::version(QStringLiteral("v1 · prueba"), {})};
        ConPlano b(sala);
        const QString paquete = b.paquetes.filePath(sala.id.toString(QUuid::WithoutBraces) + QStringLiteral(".qlv"));
        const auto guardadas = [&] {
            const Proyecto leido = Archivo::abrir(paquete);
            return leido.versiones.empty() ? std::vector<Pieza>{} : leido.versiones.back().piezas;
        };
        b.m().ponerVista(Vista::diseno);
        QVERIFY(b.enfocar());
        QTest::keyClick(b.plano, Qt::Key_B);
        QCOMPARE(b.m().herramienta(), Herramienta(Herramienta::pieza));
        QTest::keyClick(alFoco(), Qt::Key_Return);
        QCOMPARE(b.m().versionActiva()->piezas.size(), size_t(1));
        const Pieza puesta = b.m().versionActiva()->piezas[0];
        QTRY_COMPARE_WITH_TIMEOUT(guardadas().size(), size_t(1), 5000);

        QTest::keyClick(alFoco(), Qt::Key_Escape);
        QCOMPARE(b.m().herramienta(), Herramienta(Herramienta::elegir));
        QVERIFY(b.plano->hasFocus());
        b.m().ponerPiezaElegida(std::nullopt);
        QTest::keyClick(b.plano, Qt::Key_Right);
        QCOMPARE(b.m().piezaElegida(), std::optional(puesta.id));
        QTest::keyClick(b.plano, Qt::Key_Right, Qt::ControlModifier);
        const auto movida = piezaDe(b.m(), puesta.id);
        QVERIFY(movida && !(*movida == puesta));
        QTRY_VERIFY_WITH_TIMEOUT(guardadas().size() == 1 && guardadas()[0] == *movida, 5000);

        QTest::keyClick(b.plano, Qt::Key_Delete);
        QVERIFY(b.m().versionActiva()->piezas.empty());
        QTRY_VERIFY_WITH_TIMEOUT(guardadas().empty(), 5000);
    }
};

QTEST_MAIN(PlanoConTeclas)
#include "tst_tecleo_plano.moc"
