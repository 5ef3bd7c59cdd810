// The selection card in the study window: what each kind of card says, its remembered tab,
// closing, where it stands beside its anchor, and edits made through it (an opening, a
// position's height, a loudspeaker's crossover, a face's material), checked on the model,
// its undo step and its history entry.

#include "../estudio_ventana/Banco.h"
#include "Pantallas/Catalogo/ModalCatalogo.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/EdicionDeAbertura.h"
#include "Pantallas/Tarjetas/TarjetaDeEleccion.h"
#include "Pantallas/Tarjetas/Transiciones.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "../plano/Sala.h"
#include "../Teclear.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "tests/Pulsar.h"

#include <QAnimationDriver>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QApplication>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

using Seleccion = EstudioFacade::Seleccion;
using T = Tarjeta::Tipo::Caso;
using Datos = TarjetaDeEleccion::Datos;
using Preparar = std::function<Tarjeta::Tipo(EstudioFacade&)>;

Q_DECLARE_METATYPE(Preparar)
Q_DECLARE_METATYPE(Seleccion)
Q_DECLARE_METATYPE(std::optional<Herramienta>)
Q_DECLARE_METATYPE(Datos)

namespace {

// The window and the dimension line of the plan tests' room, and the door added here.
const QUuid kVentana(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000001}"));
const QUuid kCota(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000002}"));
const QUuid kPuerta(QStringLiteral("{6d1e0c9a-2222-4a2b-9c3d-000000000003}"));
const QUuid kOtra(QStringLiteral("{6d1e0c9a-3333-4a2b-9c3d-000000000004}"));

// The plan tests' room, with its first loudspeaker a satellite and a door on a wall
// beyond the four named ones.
Proyecto proyecto()
{
    Proyecto p = Sala::proyecto();
    Recinto& r = p.recinto();
    r.bocinas[0].rango = Bocina::Rango::satelite;
    Abertura puerta;
    puerta.id = kPuerta;
    puerta.tipo = Abertura::Tipo::puerta;
    puerta.cara = QStringLiteral("muro-5");
    puerta.ancho = 0.9;
    puerta.alto = 2.1;
    r.aberturas.push_back(puerta);
    return p;
}

double largoDelMuro(const Recinto& r, const QString& cara)
{
    for (const Acustica::Muro& m : Acustica::muros(r))
        if (m.cara.id == cara)
            return std::hypot(m.hasta.x - m.desde.x, m.hasta.y - m.desde.y);
    return 0;
}

const Abertura* abertura(const Proyecto& p, const QUuid& id)
{
    for (const Abertura& a : p.recinto().aberturas)
        if (a.id == id)
            return &a;
    return nullptr;
}

// Animation time that moves only when the test moves it.
class Reloj : public QAnimationDriver {
public:
    Reloj() { install(); }
    ~Reloj() override { uninstall(); }
    qint64 elapsed() const override { return ms_; }
    // The timer adds this clock to the time it was started at.
    void start() override
    {
        ms_ = 0;
        QAnimationDriver::start();
    }
    // In frames of 10 ms, after the queued start of animations begun meanwhile.
    void avanzar(int ms)
    {
        QCoreApplication::sendPostedEvents();
        for (int hecho = 0; hecho < ms; hecho += 10) {
            ms_ += std::min(10, ms - hecho);
            advance();
        }
    }

private:
    qint64 ms_ = 0;
};

double opacidad(const QWidget* w)
{
    const auto* sombra = w ? Tarjetas::SombraDeTarjeta::de(w) : nullptr;
    return sombra ? sombra->opacidad() : -1;
}

} // namespace

// The study window over one project, with ways to reach its docked card.
struct Mesa : Banco {
    explicit Mesa(const Proyecto& p = proyecto()) : Banco(false)
    {
        modelo->abrir(p, std::nullopt);
        asentar();
    }
    ~Mesa()
    {
        if (modelo && modelo->tarjetaSuelta())
            VentanaDeTarjeta::anclar(*modelo);
    }
    const Proyecto& p() const { return *modelo->proyecto(); }
    void asentar()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    ColocadorDeTarjeta* colocador() const { return ventana->findChild<ColocadorDeTarjeta*>(); }
    CascaronDeTarjeta* tarjeta()
    {
        asentar();
        return colocador() ? colocador()->tarjeta() : nullptr;
    }
    template <class W>
    W* enLaTarjeta(const QString& nombre)
    {
        CascaronDeTarjeta* t = tarjeta();
        return t ? t->findChild<W*>(nombre) : nullptr;
    }
    void elegirPestana(int i)
    {
        CascaronDeTarjeta* t = tarjeta();
        QVERIFY(t);
        QWidget* pestana = t->childAt(t->rectDePestana(i).center());
        QVERIFY(pestana);
        PULSAR(pestana);
        asentar();
    }
    // Types into a number field as a user does and commits with Return.
    void escribir(CampoNumerico* campo, const QString& texto)
    {
        teclear(campo, texto);
        asentar();
    }
};

class PruebaTarjetaDeEleccion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void datosPorTipo_data()
    {
        QTest::addColumn<Preparar>("preparar");
        QTest::addColumn<Datos>("esperados");
        const auto de = [](T caso, std::function<void(Tarjeta::Tipo&)> valor = {}) {
            return Preparar([caso, valor](EstudioFacade&) {
                Tarjeta::Tipo t = Tarjeta::Tipo::de(caso);
                if (valor)
                    valor(t);
                return t;
            });
        };
        const QStringList medidas{"Medidas", "Material"};
        QTest::newRow("ventana") << de(T::abertura, [](Tarjeta::Tipo& t) { t.id = kVentana; })
                                 << Datos{"Ventana", QString("norte (frente) · 1.20 × 1.20 m"), medidas};
        QTest::newRow("puerta en un muro con guion") << de(T::abertura, [](Tarjeta::Tipo& t) { t.id = kPuerta; })
                                                     << Datos{"Puerta", QString("muro 5 · 0.90 × 2.10 m"), medidas};
        QTest::newRow("abertura que ya no está") << de(T::abertura, [](Tarjeta::Tipo& t) { t.id = kOtra; })
                                                 << Datos{"Abertura", std::nullopt, medidas};
        QTest::newRow("cara que ya no está") << de(T::cara, [](Tarjeta::Tipo& t) { t.cara = QStringLiteral("nada"); })
                                             << Datos{"Cara", std::nullopt, {"Material", "Superficies"}};
        QTest::newRow("bocina en estéreo") << de(T::bocina, [](Tarjeta::Tipo& t) { t.letra = Bocina::Letra::a; })
                                           << Datos{"Bocina Izq", QString("Izquierda"), {}};
        QTest::newRow("sub en estéreo") << de(T::bocina, [](Tarjeta::Tipo& t) { t.letra = Bocina::Letra::sub; })
                                        << Datos{"Bocina Sub", QString("Subwoofer"), {"Bocina", "Sistema"}};
        QTest::newRow("vértice") << de(T::vertice, [](Tarjeta::Tipo& t) { t.indice = 2; })
                                 << Datos{"Punto 3", QString("de 4"), {}};
        QTest::newRow("cota") << de(T::cota, [](Tarjeta::Tipo& t) { t.id = kCota; }) << Datos{"Cota", std::nullopt, {"Cota", "Capa"}};
        QTest::newRow("plan sin posiciones") << de(T::posiciones) << Datos{"Posiciones", QString("Sin calcular"), {}};
        QTest::newRow("plan por aceptar") << Preparar([](EstudioFacade& m) {
            m.proponerPosiciones();
            return Tarjeta::Tipo::de(T::posiciones);
        }) << Datos{"Plan de medición", QString("%1 posiciones · 2 bocinas · por aceptar"), {"Nivel", "Posiciones"}};
        QTest::newRow("plan de una bocina") << Preparar([](EstudioFacade& m) {
            m.quitarBocina(Bocina::Letra::b);
            m.proponerPosiciones();
            return Tarjeta::Tipo::de(T::posiciones);
        }) << Datos{"Plan de medición", QString("%1 posiciones · 1 bocina · por aceptar"), {"Nivel", "Posiciones"}};
        QTest::newRow("ruido sin medir") << de(T::ruido) << Datos{"Ruido de fondo", QString("Sin medir"), {}};
        QTest::newRow("análisis sin barrido") << de(T::analisis) << Datos{"Barrido · ", QString("Decaimiento"), {}};
        QTest::newRow("análisis con la sonda") << Preparar([](EstudioFacade& m) {
            m.ponerHerramienta(Herramienta::sonda);
            return Tarjeta::Tipo::de(T::analisis);
        }) << Datos{"Barrido · ", QString("Sonda"), {}};
        QTest::newRow("trazo sin empezar") << de(T::trazando) << Datos{"Trazando a mano", QString("0 muros · falta cerrar"), {}};
        QTest::newRow("geometría") << de(T::geometria) << Datos{"Geometría", QString("59.8 m³"), {"Medidas", "Modos"}};
        QTest::newRow("superficies") << de(T::superficies)
                                     << Datos{"Superficies", QString("6 caras · 2 aberturas"), {"Caras", "Reverberación"}};
        QTest::newRow("salidas") << de(T::salidas) << Datos{"Salidas", QString("Cotización e informe"), {}};
    }
    void datosPorTipo()
    {
        QFETCH(Preparar, preparar);
        QFETCH(Datos, esperados);
        Mesa b;
        const Tarjeta::Tipo tipo = preparar(*b.modelo);
        if (esperados.subtitulo && esperados.subtitulo->contains(QLatin1String("%1")))
            esperados.subtitulo = esperados.subtitulo->arg(b.p().plan.posiciones.size());
        const auto d = TarjetaDeEleccion::datos(*b.modelo, b.p(), tipo);
        QVERIFY(d);
        QCOMPARE(d->titulo, esperados.titulo);
        QCOMPARE(d->subtitulo, esperados.subtitulo);
        QCOMPARE(d->pestanas, esperados.pestanas);
    }

    void laPestanaGuardadaSeAcotaALasQueHay_data()
    {
        QTest::addColumn<int>("guardada");
        QTest::addColumn<int>("cuantas");
        QTest::addColumn<int>("mostrada");
        QTest::newRow("dentro") << 1 << 2 << 1;
        QTest::newRow("más allá de la última") << 3 << 2 << 1;
        QTest::newRow("sin pestañas") << 2 << 0 << 0;
        QTest::newRow("negativa") << -1 << 3 << 0;
    }
    void laPestanaGuardadaSeAcotaALasQueHay()
    {
        QFETCH(int, guardada);
        QFETCH(int, cuantas);
        QFETCH(int, mostrada);
        EstudioFacade modelo;
        const Tarjeta::Tipo tipo = Tarjeta::Tipo::de(T::geometria);
        modelo.elegirPestanaDeTarjeta(guardada, tipo);
        QCOMPARE(TarjetaDeEleccion::pestana(modelo, tipo, cuantas), mostrada);
    }

    void cerrarQuitaLaSeleccionOEscondeElTipo()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        QVERIFY(b.tarjeta());
        PULSAR(b.tarjeta()->barra()->botonDeCierre());
        QCOMPARE(b.modelo->seleccion(), Seleccion{});
        QVERIFY(!b.modelo->tarjetaCerrada());

        // The plan card goes away as a kind, and the selection stays as it was.
        b.modelo->ponerVista(Vista::medicion);
        b.modelo->ponerSeleccion(Seleccion::de(Seleccion::Caso::posiciones));
        CascaronDeTarjeta* plan = b.tarjeta();
        QVERIFY(plan);
        PULSAR(plan->barra()->botonDeCierre());
        QCOMPARE(b.modelo->seleccion(), Seleccion::de(Seleccion::Caso::posiciones));
        QVERIFY(b.modelo->tarjetaCerrada());
        QVERIFY(!b.tarjeta());
    }

    // A new project's welcome card in the real window, before «Empezar por las medidas» is
    // pressed: it stands in its corner on the room's measures the project opens on, gives
    // way to a wall clicked on the plan and comes back when the wall's card is closed; its
    // own close dot puts it away, and it stays away while a wall is picked and let go.
    void laTarjetaDeBienvenidaSigueAlPlanoYSeCierra()
    {
        Mesa b;
        b.modelo->anotarRecienNacido(b.p().id);
        b.modelo->ponerVista(Vista::recinto);
        b.modelo->ponerSeleccion(Seleccion::de(Seleccion::Caso::geometria));
        const auto caso = [&] {
            b.asentar();
            const auto t = b.modelo->tarjeta();
            return t ? std::optional(t->tipo.caso) : std::nullopt;
        };
        Plano* plano = nullptr;
        for (Plano* p : b.ventana->findChildren<Plano*>())
            if (p->isVisible())
                plano = p;
        QVERIFY(plano);
        const auto clicEnElMuro = [&] {
            PULSAR_EN(plano, plano->transformacion().enPantalla(Punto{0, 2.0}).toPoint());
        };
        QCOMPARE(caso(), std::optional(T::recienAbierto));
        QVERIFY(b.tarjeta());

        clicEnElMuro();
        QCOMPARE(b.modelo->seleccion().caso, Seleccion::Caso::cara);
        QCOMPARE(caso(), std::optional(T::cara));
        QVERIFY(b.tarjeta());
        PULSAR(b.tarjeta()->barra()->botonDeCierre());
        QCOMPARE(caso(), std::optional(T::recienAbierto));
        QVERIFY(b.tarjeta());

        PULSAR(b.tarjeta()->barra()->botonDeCierre());
        QCOMPARE(caso(), std::nullopt);
        QTRY_VERIFY(!b.tarjeta());
        // A second click on the same wall within the double-click interval opens its
        // materials: a person picking it again lets that time pass.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        clicEnElMuro();
        QCOMPARE(caso(), std::optional(T::cara));
        QVERIFY(b.tarjeta());
        PULSAR(b.tarjeta()->barra()->botonDeCierre());
        QCOMPARE(caso(), std::nullopt);
        QTRY_VERIFY(!b.tarjeta());
        QVERIFY(b.modelo->recienAbierto());
    }

    // Open, the first loudspeaker's card would cover the other loudspeaker or the listening
    // point wherever it stood beside it: it docks, its arrow at the loudspeaker the plan has
    // moved left of it. A folded card has room right of the north wall's middle.
    void laTarjetaDeUnObjetoApuntaAlObjeto()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
        QVERIFY(b.tarjeta());
        auto* plano = b.ventana->findChild<Plano*>();
        QVERIFY(plano);
        QWidget* fila = b.colocador()->parent() ? static_cast<QWidget*>(b.colocador()->parent()) : nullptr;
        QVERIFY(fila);
        const auto objetoAhora = [&]() -> std::optional<QPointF> {
            const auto punto = plano->anclaDelObjeto();
            return punto ? std::optional(QPointF(plano->mapTo(fila, punto->toPoint()))) : std::nullopt;
        };
        auto c = b.colocador()->colocacion();
        QVERIFY(c.acoplada);
        // Docked is the plan's state, said once per change: placing the card again where it
        // is says nothing, not even for a moment while it judges.
        QVERIFY(b.modelo->tarjetaDeObjetoAcoplada());
        QSignalSpy acoplada(b.modelo.get(), &EstudioFacade::tarjetaDeObjetoAcopladaCambio);
        b.colocador()->colocar();
        QCOMPARE(acoplada.count(), 0);
        QVERIFY(b.colocador()->colocacion().acoplada);
        const QRectF lienzo = b.colocador()->anclas().at(QStringLiteral("lienzo"));
        QCOMPARE(b.tarjeta()->x() + b.tarjeta()->width(), qRound(lienzo.right() - 12));
        auto objeto = objetoAhora();
        QVERIFY(objeto && c.flecha && c.flecha->izquierda);
        QVERIFY(std::abs(b.tarjeta()->y() + c.flecha->y - objeto->y()) <= 1.5);

        // Room on the right: the card 30 points right of the object, its arrow on its left edge.
        b.modelo->ponerTarjetaPlegada(true);
        b.modelo->ponerSeleccion(Seleccion::deCara(QStringLiteral("norte")));
        CascaronDeTarjeta* t = b.tarjeta();
        QVERIFY(t && t->estaPlegada());
        b.colocador()->colocar();
        c = b.colocador()->colocacion();
        QVERIFY(!c.acoplada);
        QVERIFY(!b.modelo->tarjetaDeObjetoAcoplada());
        QCOMPARE(acoplada.count(), 1);
        objeto = objetoAhora();
        QVERIFY(objeto && c.flecha && c.flecha->izquierda);
        QCOMPARE(t->x(), qRound(objeto->x() + 30));
        QVERIFY(std::abs(t->y() + c.flecha->y - objeto->y()) <= 1.5);
        auto* flechita = b.ventana->findChild<Tarjetas::Flechita*>();
        QVERIFY(flechita && flechita->isVisible());

        // A drag on the plan hides it; its end brings it back.
        b.modelo->ponerPosicionArrastrada(1);
        QVERIFY(!b.tarjeta());
        b.modelo->ponerPosicionArrastrada(std::nullopt);
        QVERIFY(b.tarjeta());
    }

    // A card beside a plan object, in the real window, keeps clear of every other object
    // and label the plan draws, of its own object, and of where the armed tool's next click
    // is expected, when a free side exists: every height on either side of the object that
    // keeps the arrow on the card is tried here, point by point, to show that one does.
    void laTarjetaNoTapaOtrosObjetosNiRotulos_data()
    {
        QTest::addColumn<Vista>("vista");
        QTest::addColumn<Seleccion>("seleccion");
        QTest::addColumn<std::optional<Herramienta>>("herramienta");
        const std::optional<Herramienta> ninguna;
        const Vista recinto(Vista::recinto), medicion(Vista::medicion);
        const auto fila = [](const char* nombre) -> QTestData& { return QTest::newRow(nombre); };
        // Folded, as a user keeps it while placing things, the card has a free side beside
        // each of these objects of the room.
        fila("cara") << recinto << Seleccion::deCara(QStringLiteral("norte")) << ninguna;
        fila("cara con la herramienta armada") << recinto << Seleccion::deCara(QStringLiteral("norte"))
                                               << std::optional(Herramienta(Herramienta::bocina));
        fila("ventana") << recinto << Seleccion::deAbertura(kVentana) << ninguna;
        fila("cota") << recinto << Seleccion::deCota(kCota) << ninguna;
        fila("posición 3") << medicion << Seleccion::dePosicion(3) << ninguna;
    }

    void laTarjetaNoTapaOtrosObjetosNiRotulos()
    {
        QFETCH(Vista, vista);
        QFETCH(Seleccion, seleccion);
        QFETCH(std::optional<Herramienta>, herramienta);
        Mesa b;
        b.modelo->ponerVista(vista);
        if (vista == Vista::medicion)
            b.modelo->proponerPosiciones();
        b.modelo->ponerTarjetaPlegada(true);
        b.asentar();
        auto* plano = b.ventana->findChild<Plano*>();
        QVERIFY(plano && plano->isVisible());
        const Punto siguiente{4.6, 3.5};
        if (herramienta) {
            // The pointer rests where the next loudspeaker would go, on the free floor.
            b.modelo->ponerHerramienta(*herramienta);
            b.modelo->ponerCursor(siguiente);
        }
        b.modelo->ponerSeleccion(seleccion);
        CascaronDeTarjeta* t = b.tarjeta();
        QVERIFY(t);
        b.colocador()->colocar();
        auto* fila = static_cast<QWidget*>(b.colocador()->parent());
        const auto c = b.colocador()->colocacion();
        QVERIFY(c.flecha);
        const QSizeF tamano(t->size());
        const QRectF tarjeta(QPointF(c.x, c.y), tamano);
        const QPointF esquina = plano->mapTo(fila, QPoint(0, 0));
        const auto ancla = plano->anclaDelObjeto();
        QVERIFY(ancla);
        const QPointF objeto = *ancla + esquina;
        const QRectF suyo(objeto - QPointF(20, 20), QSizeF(40, 40));
        // The part of the window a card beside an object may take: the canvas between the
        // plan's legend and its view controls.
        QRectF lienzo = b.colocador()->anclas().at(QStringLiteral("lienzo"));
        const QMarginsF franjas = plano->franjas();
        lienzo.setTop(std::max(lienzo.top(), esquina.y() + franjas.top()));
        lienzo.setBottom(std::min(lienzo.bottom(), esquina.y() + plano->height() - franjas.bottom()));
        QVERIFY2(!tarjeta.intersects(suyo), "la tarjeta tapa su objeto");
        QVERIFY2(std::abs(tarjeta.top() + c.flecha->y - objeto.y()) <= 1.5 || tarjeta.top() <= lienzo.top() + 8.5,
                 "la flecha no apunta a su objeto");

        std::vector<QRectF> estorbos;
        for (const QRectF& caja : plano->estorbos())
            estorbos.push_back(caja.translated(esquina));
        QVERIFY(estorbos.size() >= 4);
        if (herramienta) {
            const QPointF cursor = plano->transformacion().enPantalla(siguiente) + esquina;
            QVERIFY(std::any_of(estorbos.begin(), estorbos.end(), [&](const QRectF& e) { return e.contains(cursor); }));
        }
        const auto tapa = [&estorbos](const QRectF& r) {
            for (const QRectF& e : estorbos) {
                const QRectF comun = r.intersected(e);
                if (comun.width() > 0.5 && comun.height() > 0.5)
                    return std::optional(e);
            }
            return std::optional<QRectF>();
        };
        const QRectF dentro = lienzo.adjusted(8, 8, -8, -8);
        std::optional<QRectF> libre;
        const double bajo = std::min(16.0, tamano.height() / 2), alto = std::max(tamano.height() - 16, tamano.height() / 2);
        for (const double x : {objeto.x() + 30, objeto.x() - 30 - tamano.width()})
            for (double y = objeto.y() - alto; y <= objeto.y() - bajo && !libre; y += 1) {
                const QRectF r(QPointF(x, y), tamano);
                if (dentro.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r) && !r.intersects(suyo) && !tapa(r))
                    libre = r;
            }
        QVERIFY2(libre, "no free side beside this object");
        if (const auto encima = tapa(tarjeta))
            QFAIL(qPrintable(QStringLiteral("tarjeta (%1, %2, %3 × %4) sobre (%5, %6, %7 × %8); libre en (%9, %10)")
                                 .arg(tarjeta.x()).arg(tarjeta.y()).arg(tarjeta.width()).arg(tarjeta.height())
                                 .arg(encima->x()).arg(encima->y()).arg(encima->width()).arg(encima->height())
                                 .arg(libre->x()).arg(libre->y())));
    }

    // In the smallest window the open card of a window opening on the east wall takes the
    // canvas's whole height, and every place beside the opening covers something the plan
    // draws: the card docks against the canvas's right edge,
    // the plan fits the room into the part it leaves, and the arrow points at the opening
    // there. At the usual size, folded, the same card finds its place beside the opening
    // again (open, it would cover the listening point or a loudspeaker, and stays docked).
    void sinLadoLibreLaTarjetaSeAcopla()
    {
        Mesa b;
        b.ventana->resize(b.ventana->minimumSize());
        QTRY_COMPARE(b.ventana->size(), b.ventana->minimumSize());
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        CascaronDeTarjeta* t = b.tarjeta();
        QVERIFY(t);
        b.colocador()->colocar();
        auto* plano = b.ventana->findChild<Plano*>();
        QVERIFY(plano && plano->isVisible());
        auto* fila = static_cast<QWidget*>(b.colocador()->parent());
        const QRectF lienzo = b.colocador()->anclas().at(QStringLiteral("lienzo"));
        const auto c = b.colocador()->colocacion();
        QVERIFY2(c.acoplada, "the card stayed beside its opening");
        QCOMPARE(t->x() + t->width(), qRound(lienzo.right() - 12));
        // The plan makes room: the room is fitted into the part left of the card.
        QVERIFY(Plano::libre(*b.modelo, plano->size()).width() < plano->width() - 200);
        const QPointF esquina = plano->mapTo(fila, QPoint(0, 0));
        const auto ancla = plano->anclaDelObjeto();
        QVERIFY(ancla);
        const QPointF objeto = *ancla + esquina;
        const QRectF tarjeta(QPointF(c.x, c.y), QSizeF(t->size()));
        QVERIFY2(!tarjeta.intersects(QRectF(objeto - QPointF(20, 20), QSizeF(40, 40))), "the card covers its opening");
        // Nothing else the plan draws is under it either.
        for (const QRectF& caja : plano->estorbos()) {
            const QRectF comun = tarjeta.intersected(caja.translated(esquina));
            QVERIFY2(comun.width() <= 0.5 || comun.height() <= 0.5, "the docked card covers the plan");
        }
        QVERIFY(c.flecha && c.flecha->izquierda);
        QVERIFY(std::abs(tarjeta.top() + c.flecha->y - objeto.y()) <= 1.5);
        auto* flechita = b.ventana->findChild<Tarjetas::Flechita*>();
        QVERIFY(flechita && flechita->isVisible());

        b.ventana->resize(1180, 760);
        QTRY_COMPARE(b.ventana->size(), QSize(1180, 760));
        b.asentar();
        b.colocador()->colocar();
        QVERIFY(b.colocador()->colocacion().acoplada);
        b.modelo->ponerTarjetaPlegada(true);
        QVERIFY(b.tarjeta() && b.tarjeta()->estaPlegada());
        // It shrinks to its bar first.
        QTRY_COMPARE(b.tarjeta()->height(), b.tarjeta()->barra()->height());
        b.colocador()->colocar();
        QVERIFY(!b.colocador()->colocacion().acoplada);
        QCOMPARE(Plano::libre(*b.modelo, plano->size()).width(), double(plano->width()));
    }

    void laTarjetaDeUnRenglonSePegaAlBordeDelLienzo()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::de(Seleccion::Caso::geometria));
        CascaronDeTarjeta* t = b.tarjeta();
        QVERIFY(t);
        const auto anclas = b.colocador()->anclas();
        QVERIFY(anclas.count(QStringLiteral("lienzo")));
        const QRectF lienzo = anclas.at(QStringLiteral("lienzo"));
        const auto c = b.colocador()->colocacion();
        if (anclas.count(QStringLiteral("renglon.geometria"))) {
            QVERIFY(c.flecha);
            QVERIFY(!c.flecha->izquierda);
            QCOMPARE(t->x() + t->width(), qRound(lienzo.right() - 14));
        } else {
            // No project panel on screen: the corner, without an arrow.
            QVERIFY(!c.flecha);
            QCOMPARE(t->x() + t->width(), qRound(lienzo.right() - 12));
        }
    }

    // The card slides to another object of its kind, from where it stood to where the
    // placement puts it, the arrow along with it.
    void otroObjetoDelMismoTipoLaDesliza()
    {
        Reloj reloj;
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
        QVERIFY(b.tarjeta());
        reloj.avanzar(200);
        const QPoint antes = b.tarjeta()->pos();
        b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::b));
        CascaronDeTarjeta* t = b.tarjeta();
        QVERIFY(t);
        const auto c = b.colocador()->colocacion();
        QVERIFY(c.flecha);
        const QPoint destino(int(c.x), int(c.y));
        QVERIFY(destino != antes);
        QCOMPARE(t->pos(), antes);
        QVERIFY(!b.ventana->findChild<Tarjetas::Estela*>());
        QCOMPARE(opacidad(t), 1.0);
        auto* flechita = b.ventana->findChild<Tarjetas::Flechita*>();
        QVERIFY(flechita);
        const QPoint junto = flechita->pos() - t->pos();

        reloj.avanzar(60);
        QVERIFY(t->pos() != antes && t->pos() != destino);
        QCOMPARE(flechita->pos() - t->pos(), junto);
        reloj.avanzar(100);
        QCOMPARE(t->pos(), destino);
        QCOMPARE(flechita->pos() - t->pos(), junto);
    }

    // Another kind: the new card fades in where it belongs while a picture of the old one,
    // which takes no input, fades out and goes.
    void otroTipoSeFundeYElAnteriorSeDesvanece()
    {
        Reloj reloj;
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        QVERIFY(b.tarjeta());
        reloj.avanzar(200);
        b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
        CascaronDeTarjeta* t = b.tarjeta();
        QVERIFY(t);
        QCOMPARE(t->pos(), QPoint(int(b.colocador()->colocacion().x), int(b.colocador()->colocacion().y)));
        QCOMPARE(opacidad(t), 0.0);
        QPointer<Tarjetas::Estela> estela = b.ventana->findChild<Tarjetas::Estela*>();
        QVERIFY(estela);
        QVERIFY(estela->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(estela->sombra()->opacidad(), 1.0);

        reloj.avanzar(60);
        QVERIFY(opacidad(t) > 0 && opacidad(t) < 1);
        QVERIFY(estela && estela->sombra()->opacidad() > 0 && estela->sombra()->opacidad() < 1);
        reloj.avanzar(100);
        QCOMPARE(opacidad(t), 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!estela);
    }

    // Another project changes the card at once, with the rest of the window: no picture of
    // the card that goes is left fading over the project that comes.
    void otroProyectoCambiaLaTarjetaSinFundido()
    {
        Reloj reloj;
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        QVERIFY(b.tarjeta());
        reloj.avanzar(200);
        b.modelo->abrir(Ejemplos::cafeRoma(), std::nullopt);
        QVERIFY(!b.tarjeta());
        QVERIFY(!b.ventana->findChild<Tarjetas::Estela*>());
    }

    // A drag on the plan fades the card out; its end fades it back in. An edit that
    // keeps the card is not animated.
    void unArrastreLaDesvaneceYUnaEdicionNo()
    {
        Reloj reloj;
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
        QVERIFY(b.tarjeta());
        reloj.avanzar(200);
        b.modelo->ponerPosicionArrastrada(1);
        QVERIFY(!b.tarjeta());
        QVERIFY(b.ventana->findChild<Tarjetas::Estela*>());
        reloj.avanzar(200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!b.ventana->findChild<Tarjetas::Estela*>());
        b.modelo->ponerPosicionArrastrada(std::nullopt);
        QVERIFY(b.tarjeta());
        QCOMPARE(opacidad(b.tarjeta()), 0.0);
        reloj.avanzar(200);
        QCOMPARE(opacidad(b.tarjeta()), 1.0);

        b.modelo->cambiarBocina(Bocina::Letra::a, QStringLiteral("Corte"), [](Bocina& x) { x.corte = 120; });
        QVERIFY(b.tarjeta());
        QCOMPARE(opacidad(b.tarjeta()), 1.0);
        QVERIFY(!b.ventana->findChild<Tarjetas::Estela*>());
    }

    // While its title bar is dragged out, the docked card stays all but invisible under
    // the floating window; when the drag ends it is gone, and docking brings it back.
    void alSacarlaQuedaCasiInvisibleHastaSoltarla()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        CascaronDeTarjeta* t = b.tarjeta();
        QVERIFY(t);
        VentanaDeTarjeta::arrastrar(*b.modelo, QPointF(20, 10), QPointF(400, 300), false);
        QVERIFY(b.modelo->tarjetaSuelta() && b.modelo->arrastrandoTarjeta());
        QCOMPARE(b.tarjeta(), t);
        QCOMPARE(opacidad(t), 0.001);
        QVERIFY(!b.ventana->findChild<Tarjetas::Flechita*>()->isVisible());
        VentanaDeTarjeta::arrastrar(*b.modelo, QPointF(20, 10), QPointF(420, 320), true);
        QVERIFY(!b.tarjeta());
        VentanaDeTarjeta::anclar(*b.modelo);
        QVERIFY(b.tarjeta());
        QCOMPARE(opacidad(b.tarjeta()), 1.0);
    }

    void elEditorDeAberturaTieneSusFilas_data()
    {
        QTest::addColumn<QUuid>("id");
        QTest::addColumn<QStringList>("filas");
        QTest::newRow("ventana") << kVentana
                                 << QStringList{"Muro", "Tipo", "Ancho", "Alto", "Material", "Alféizar", "A la esquina"};
        QTest::newRow("puerta") << kPuerta << QStringList{"Muro", "Tipo", "Ancho", "Alto", "Material", "A la esquina"};
    }
    void elEditorDeAberturaTieneSusFilas()
    {
        QFETCH(QUuid, id);
        QFETCH(QStringList, filas);
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(id));
        auto* editor = b.enLaTarjeta<EdicionDeAbertura>(QStringLiteral("edicionDeAbertura"));
        QVERIFY(editor);
        QCOMPARE(editor->filas(), filas);
    }

    void unCampoSeEditaEnLaTarjeta_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<double>("guardado");  // negative: the wall's length plus it
        QTest::addColumn<QString>("titulo");
        QTest::newRow("ancho dentro") << "Ancho" << "0.8" << 0.8 << "Ancho a 0.80 m";
        QTest::newRow("ancho angosta") << "Ancho" << "0.1" << 0.3 << "Ancho a 0.10 m";
        QTest::newRow("alto") << "Alto" << "1.5" << 1.5 << "Alto a 1.50 m";
        QTest::newRow("alféizar") << "Alféizar" << "1.1" << 1.1 << "Alféizar a 1.10 m";
        // The window is 1.20 m wide and keeps 0.05 m free at the wall's end.
        QTest::newRow("esquina al final del muro") << "A la esquina" << "3.2" << 3.2 << "La movió a 3.20 m de la esquina";
    }
    void unCampoSeEditaEnLaTarjeta()
    {
        QFETCH(QString, campo);
        QFETCH(QString, tecleado);
        QFETCH(double, guardado);
        QFETCH(QString, titulo);
        const std::map<QString, double Abertura::*> miembros{{"Ancho", &Abertura::ancho}, {"Alto", &Abertura::alto},
                                                             {"Alféizar", &Abertura::alfeizar},
                                                             {"A la esquina", &Abertura::aLaEsquina}};
        const auto miembro = miembros.at(campo);
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        auto* numero = b.enLaTarjeta<CampoNumerico>(campo);
        QVERIFY(numero);
        const Abertura antes = *abertura(b.p(), kVentana);
        const auto historial = b.p().historial.size();
        if (guardado < 0)
            guardado += largoDelMuro(b.p().recinto(), QStringLiteral("norte"));

        b.escribir(numero, tecleado);

        QVERIFY2(std::abs(abertura(b.p(), kVentana)->*miembro - guardado) < 1e-9,
                 qPrintable(QString::number(abertura(b.p(), kVentana)->*miembro)));
        QCOMPARE(b.p().historial.size(), historial + 1);
        QCOMPARE(b.p().historial.back().titulo, titulo);
        // The card is rebuilt with what the model kept.
        auto* otro = b.enLaTarjeta<CampoNumerico>(campo);
        QVERIFY(otro);
        QVERIFY(std::abs(otro->valor() - guardado) < 1e-9);

        b.modelo->deshacer();
        QCOMPARE(*abertura(b.p(), kVentana), antes);
    }

    // Retyping what is stored, or a window whose top would pass the 2.70 m ceiling,
    // records nothing.
    void loQueElModeloNoTomaNoSeGuarda_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tecleado");
        QTest::newRow("el mismo ancho") << "Ancho" << "1.20";
        QTest::newRow("más alta que el techo") << "Alto" << "2";
        QTest::newRow("más ancha que el muro") << "Ancho" << "50";
        QTest::newRow("esquina más allá del muro") << "A la esquina" << "50";
    }
    void loQueElModeloNoTomaNoSeGuarda()
    {
        QFETCH(QString, campo);
        QFETCH(QString, tecleado);
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        auto* numero = b.enLaTarjeta<CampoNumerico>(campo);
        QVERIFY(numero);
        const Abertura antes = *abertura(b.p(), kVentana);
        const auto historial = b.p().historial.size();
        b.escribir(numero, tecleado);
        QCOMPARE(*abertura(b.p(), kVentana), antes);
        QCOMPARE(b.p().historial.size(), historial);
        QVERIFY(!b.modelo->puedeDeshacer());
    }

    void pasarPorUnCampoSinEscribirNoCambiaNada()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        auto* ancho = b.enLaTarjeta<CampoNumerico>(QStringLiteral("Ancho"));
        QVERIFY(ancho);
        const Proyecto antes = b.p();
        ancho->edicion()->setFocus();
        QTest::keyClick(ancho->edicion(), Qt::Key_Tab);
        b.asentar();
        QCOMPARE(b.p().recinto().aberturas, antes.recinto().aberturas);
        QCOMPARE(b.p().historial.size(), antes.historial.size());
        QVERIFY(!b.modelo->puedeDeshacer());
    }

    // The pointer moving over the plan changes the model while a width is being typed: the
    // field and its text stay until Return commits them.
    void loTecleadoSobreviveAUnCambioDelModelo()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        QPointer<CampoNumerico> ancho = b.enLaTarjeta<CampoNumerico>(QStringLiteral("Ancho"));
        QVERIFY(ancho);
        ancho->edicion()->setFocus();
        ancho->edicion()->selectAll();
        QTest::keyClicks(ancho->edicion(), QStringLiteral("0.7"));
        b.modelo->ponerCursor(Punto{1, 1});
        b.asentar();
        QVERIFY(ancho);
        QCOMPARE(ancho->edicion()->text(), QStringLiteral("0.7"));
        QTest::keyClick(ancho->edicion(), Qt::Key_Return);
        b.asentar();
        QCOMPARE(abertura(b.p(), kVentana)->ancho, 0.7);
    }

    void cambiarElTipoQuitaElAlfeizar()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        auto* tipo = b.enLaTarjeta<Desplegable>(QStringLiteral("Tipo"));
        QVERIFY(tipo);
        tipo->abrir();
        QVERIFY(tipo->menu());
        QAction* puerta = nullptr;
        for (QAction* a : tipo->menu()->actions())
            if (a->text() == QStringLiteral("Puerta"))
                puerta = a;
        QVERIFY(puerta);
        puerta->trigger();
        tipo->menu()->close();
        b.asentar();
        QCOMPARE(abertura(b.p(), kVentana)->tipo, Abertura::Tipo::puerta);
        QCOMPARE(b.p().historial.back().titulo, QStringLiteral("Cambió a puerta"));
        auto* editor = b.enLaTarjeta<EdicionDeAbertura>(QStringLiteral("edicionDeAbertura"));
        QVERIFY(editor);
        QVERIFY(!editor->filas().contains(QStringLiteral("Alféizar")));
        QCOMPARE(TarjetaDeEleccion::datos(*b.modelo, b.p(), b.modelo->tarjeta()->tipo)->titulo, QStringLiteral("Puerta"));
    }

    void quitarLaAberturaDesdeElPie()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        auto* quitar = b.enLaTarjeta<Boton>(QStringLiteral("Quitar la abertura"));
        QVERIFY(quitar);
        PULSAR(quitar);
        b.asentar();
        QVERIFY(!abertura(b.p(), kVentana));
        b.modelo->deshacer();
        QVERIFY(abertura(b.p(), kVentana));
    }

    void laAlturaDeUnaPosicionSeEditaEnSuTarjeta()
    {
        Mesa b;
        b.modelo->ponerVista(Vista::medicion);
        b.modelo->proponerPosiciones();
        b.modelo->ponerSeleccion(Seleccion::dePosicion(1));
        QVERIFY(b.tarjeta());
        b.elegirPestana(1);
        QCOMPARE(b.modelo->pestanaDeTarjeta(b.modelo->tarjeta()->tipo), 1);
        auto* altura = b.enLaTarjeta<CampoNumerico>(QStringLiteral("altura"));
        QVERIFY(altura);
        const auto historial = b.p().historial.size();
        b.escribir(altura, QStringLiteral("1.05"));
        QCOMPARE(b.p().plan.posiciones.front().z, 1.05);
        QCOMPARE(b.p().historial.size(), historial + 1);
        QCOMPARE(b.p().historial.back().titulo, QStringLiteral("Altura de la posición 1 a 1.05 m"));
        b.modelo->deshacer();
        QVERIFY(b.p().plan.posiciones.front().z != 1.05);
    }

    void elCorteDeUnaBocinaSeEditaEnSuTarjeta()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deBocina(Bocina::Letra::a));
        auto* corte = b.enLaTarjeta<CampoNumerico>(QStringLiteral("corte"));
        QVERIFY(corte);
        b.escribir(corte, QStringLiteral("400"));
        QCOMPARE(b.p().recinto().bocinas[0].corte, std::optional<double>(250));
        QCOMPARE(b.p().historial.back().titulo, QStringLiteral("Corte de la bocina Izq a 250 Hz"));
        b.modelo->deshacer();
        QCOMPARE(b.p().recinto().bocinas[0].corte, std::nullopt);
    }

    void elMaterialDeUnaCaraSeCambiaDesdeSuTarjeta()
    {
        Mesa b;
        const Cara muro = b.p().recinto().caras.front();
        b.modelo->ponerSeleccion(Seleccion::deCara(muro.id));
        auto* cambiar = b.enLaTarjeta<Boton>(QStringLiteral("Cambiar el material"));
        QVERIFY(cambiar);
        PULSAR(cambiar);
        b.asentar();
        QCOMPARE(b.modelo->caraEnCatalogo(), std::optional<QString>(muro.id));
        QWidget* dialogo = b.ventana->dialogo();
        QVERIFY(dialogo);
        FilaDeMaterial* otra = nullptr;
        for (FilaDeMaterial* f : dialogo->findChildren<FilaDeMaterial*>())
            if (f->material().id != muro.material && !otra)
                otra = f;
        QVERIFY(otra);
        const QString elegido = otra->material().id;
        const auto historial = b.p().historial.size();
        QTest::mouseDClick(otra, Qt::LeftButton);
        b.asentar();
        QCOMPARE(b.p().recinto().caras.front().material, elegido);
        QCOMPARE(b.p().historial.size(), historial + 1);
        b.modelo->deshacer();
        QCOMPARE(b.p().recinto().caras.front().material, muro.material);
    }

    // The insulation canvas docks its own card; where a job's view has no such canvas
    // (the office job's measurement plan) the card is placed over the plan instead, and
    // never twice.
    void lasTarjetasDeAislamientoSeColocanDondeNoHayLienzoPro_data()
    {
        QTest::addColumn<bool>("oficina");
        QTest::addColumn<bool>("colocada");
        QTest::newRow("oficina en medición") << true << true;
        QTest::newRow("aéreo en medición") << false << false;
    }
    void lasTarjetasDeAislamientoSeColocanDondeNoHayLienzoPro()
    {
        QFETCH(bool, oficina);
        QFETCH(bool, colocada);
        Mesa b(oficina ? EjemplosPro::oficina() : EjemplosPro::aereo());
        b.modelo->ponerVista(Vista::medicion);
        b.asentar();
        QCOMPARE(b.modelo->tarjeta()->tipo.caso, Tarjeta::Tipo::Caso::medicionPro);
        QCOMPARE(b.tarjeta() != nullptr, colocada);
        int visibles = 0;
        for (const CascaronDeTarjeta* t : b.ventana->findChildren<CascaronDeTarjeta*>())
            visibles += t->isVisibleTo(b.ventana.get()) ? 1 : 0;
        QCOMPARE(visibles, 1);
    }

    void laTarjetaSueltaSigueAlModeloYSeCierraAnclando()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        QVERIFY(b.tarjeta());
        VentanaDeTarjeta::sacar(*b.modelo, QPoint(40, 40));
        b.asentar();
        QVERIFY(!b.tarjeta());
        VentanaDeTarjeta* ventana = VentanaDeTarjeta::actual();
        QVERIFY(ventana && ventana->tarjeta());
        QVERIFY(ventana->tarjeta()->findChild<EdicionDeAbertura*>());
        // The card's rounded corners are the window's: no square behind them.
        QVERIFY(!ventana->mask().contains(QPoint(0, 0)));
        QVERIFY(ventana->mask().contains(ventana->rect().center()));
        PULSAR(ventana->tarjeta()->barra()->botonDeCierre());
        b.asentar();
        QVERIFY(!b.modelo->tarjetaSuelta());
        QCOMPARE(b.modelo->seleccion(), Seleccion{});
    }

    // Another program in front hides the floating card, still floating; coming back shows
    // it, unless it was docked meanwhile.
    void laTarjetaSueltaSeEscondeConOtroPrograma()
    {
        Mesa b;
        b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
        VentanaDeTarjeta::sacar(*b.modelo, QPoint(40, 40));
        VentanaDeTarjeta* v = VentanaDeTarjeta::actual();
        QVERIFY(v && v->isVisible());
        v->seguirALaAplicacion(Qt::ApplicationInactive);
        QVERIFY(!v->isVisible());
        QVERIFY(b.modelo->tarjetaSuelta());
        v->seguirALaAplicacion(Qt::ApplicationActive);
        QVERIFY(v->isVisible());
        v->seguirALaAplicacion(Qt::ApplicationInactive);
        VentanaDeTarjeta::anclar(*b.modelo);
        v->seguirALaAplicacion(Qt::ApplicationActive);
        QVERIFY(!v->isVisible());
        QVERIFY(b.tarjeta());
    }

    // Pictures of the cards of each kind and tab, light and dark, into $QUILVANO_FOTOS.
    void fotos()
    {
        const QString carpeta = qEnvironmentVariable("QUILVANO_FOTOS");
        if (carpeta.isEmpty())
            QSKIP("QUILVANO_FOTOS not set");
        struct Foto {
            const char* nombre;
            Vista::Caso vista;
            Seleccion seleccion;
            int pestana;
        };
        const Foto fotos[] = {
            {"ventana-medidas", Vista::recinto, Seleccion::deAbertura(kVentana), 0},
            {"ventana-material", Vista::recinto, Seleccion::deAbertura(kVentana), 1},
            {"cara-material", Vista::recinto, Seleccion::deCara(QStringLiteral("norte")), 0},
            {"cara-superficies", Vista::recinto, Seleccion::deCara(QStringLiteral("norte")), 1},
            {"bocina", Vista::recinto, Seleccion::deBocina(Bocina::Letra::a), 0},
            {"vertice", Vista::recinto, Seleccion::deVertice(1), 0},
            {"cota", Vista::recinto, Seleccion::deCota(kCota), 0},
            {"cota-capa", Vista::recinto, Seleccion::deCota(kCota), 1},
            {"geometria-medidas", Vista::recinto, Seleccion::de(Seleccion::Caso::geometria), 0},
            {"superficies-reverberacion", Vista::recinto, Seleccion::de(Seleccion::Caso::superficies), 1},
            {"posiciones-nivel", Vista::medicion, Seleccion::de(Seleccion::Caso::posiciones), 0},
            {"posiciones-como", Vista::medicion, Seleccion::de(Seleccion::Caso::posiciones), 1},
            {"posicion-tomas", Vista::medicion, Seleccion::dePosicion(1), 0},
            {"posicion-distancias", Vista::medicion, Seleccion::dePosicion(1), 1},
            {"posicion-plan", Vista::medicion, Seleccion::dePosicion(1), 2},
        };
        for (Aspecto a : {Aspecto::claro, Aspecto::oscuro}) {
            Apariencia::Forzado forzado(a);
            const QString aspecto = a == Aspecto::claro ? QStringLiteral("claro") : QStringLiteral("oscuro");
            for (const Foto& f : fotos) {
                Mesa b;
                b.modelo->ponerVista(f.vista);
                if (f.vista == Vista::medicion)
                    b.modelo->proponerPosiciones();
                b.modelo->ponerSeleccion(f.seleccion);
                b.asentar();
                if (const auto t = b.modelo->tarjeta())
                    b.modelo->elegirPestanaDeTarjeta(f.pestana, t->tipo);
                b.asentar();
                b.ventana->grab().save(QStringLiteral("%1/tarjeta-%2-%3.png").arg(carpeta, QLatin1String(f.nombre), aspecto));
            }
            Mesa b;
            b.modelo->ponerSeleccion(Seleccion::deAbertura(kVentana));
            b.asentar();
            VentanaDeTarjeta::sacar(*b.modelo, QPoint(40, 40));
            b.asentar();
            VentanaDeTarjeta::actual()->grab().save(QStringLiteral("%1/tarjeta-suelta-%2.png").arg(carpeta, aspecto));
            b.modelo->ponerSeleccion(Seleccion{});
            b.asentar();
            VentanaDeTarjeta::actual()->grab().save(QStringLiteral("%1/tarjeta-suelta-vacia-%2.png").arg(carpeta, aspecto));
        }
    }
};

QTEST_MAIN(PruebaTarjetaDeEleccion)
#include "tst_tarjeta_de_eleccion.moc"
