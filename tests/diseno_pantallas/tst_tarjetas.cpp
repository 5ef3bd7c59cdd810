// The selection card: its title split, body height and placement rules, and the design
// view's docked card acting on the study model (close, fold, edits through its sections).

#include "Pantallas/Diseno/LienzoDiseno.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/Colocacion.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"

#include "../estudio/Diseno.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/BarraFina.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/PinturasDe.h"
#include "tests/Pulsar.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Tarjetas::Colocacion;
using Tarjetas::Flecha;

Q_DECLARE_METATYPE(Tarjeta::Tipo)
Q_DECLARE_METATYPE(Tarjeta::Ancla)
Q_DECLARE_METATYPE(std::optional<QRectF>)
Q_DECLARE_METATYPE(Tarjetas::Colocacion)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

struct BancoDelLienzo {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<LienzoDiseno> lienzo;

    explicit BancoDelLienzo(const Proyecto& p)
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        modelo = std::make_unique<EstudioFacade>();
        modelo->abrir(p, std::nullopt);
        modelo->ponerVista(Vista::diseno);
        lienzo = std::make_unique<LienzoDiseno>(*modelo);
        lienzo->resize(900, 700);
        lienzo->show();
        asentar();
    }
    void asentar()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

// The heights that each widget made inside `lienzo` takes, in order, from the moment it
// is made (a card is not yet a card when it is added: it is told apart when asked).
class Alturas : public QObject {
public:
    explicit Alturas(QWidget* lienzo) { lienzo->installEventFilter(this); }
    std::vector<int> de(const QObject* tarjeta) const
    {
        std::vector<int> h;
        for (const auto& [quien, alto] : vistas_)
            if (quien == tarjeta)
                h.push_back(alto);
        return h;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(evento)->child()->installEventFilter(this);
        if (evento->type() == QEvent::Resize)
            vistas_.emplace_back(objeto, static_cast<QResizeEvent*>(evento)->size().height());
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::vector<std::pair<const QObject*, int>> vistas_;
};

Proyecto salaConUnaPropuesta()
{
    Proyecto p = Diseno::sala(5, 4, 3);
    p.versiones = {Diseno::version(QStringLiteral("v1 · primera"), {})};
    return p;
}

} // namespace

class PruebaTarjetas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void partirElTitulo_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("primero");
        QTest::addColumn<std::optional<QString>>("contexto");
        QTest::newRow("con separador") << QStringLiteral("Barrido · 14 may") << QStringLiteral("Barrido")
                                       << std::optional<QString>(QStringLiteral("14 may"));
        QTest::newRow("sin separador") << QStringLiteral("Diseño") << QStringLiteral("Diseño") << std::optional<QString>();
        QTest::newRow("dos separadores") << QStringLiteral("a · b · c") << QStringLiteral("a")
                                         << std::optional<QString>(QStringLiteral("b · c"));
        QTest::newRow("vacío al final") << QStringLiteral("Barrido · ") << QStringLiteral("Barrido")
                                        << std::optional<QString>(QString());
    }
    void partirElTitulo()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, primero);
        QFETCH(std::optional<QString>, contexto);
        const auto [a, b] = Tarjetas::partirTitulo(titulo);
        QCOMPARE(a, primero);
        QCOMPARE(b, contexto);
    }

    // Another object of the same kind keeps the card; the corner is a card of its own.
    void laIdentidadDeLaTarjeta_data()
    {
        QTest::addColumn<Tarjeta::Tipo>("tipo");
        QTest::addColumn<bool>("conFlecha");
        QTest::addColumn<QString>("identidad");
        using C = Tarjeta::Tipo::Caso;
        Tarjeta::Tipo abertura = Tarjeta::Tipo::de(C::abertura);
        abertura.id = QUuid::createUuid();
        Tarjeta::Tipo cara = Tarjeta::Tipo::de(C::cara);
        cara.cara = QStringLiteral("norte");
        QTest::newRow("abertura junto a ella") << abertura << true << QStringLiteral("abertura");
        QTest::newRow("otra abertura") << Tarjeta::Tipo::de(C::abertura) << true << QStringLiteral("abertura");
        QTest::newRow("abertura sin su ancla") << abertura << false << QStringLiteral("abertura·e");
        QTest::newRow("cara") << cara << true << QStringLiteral("cara");
        QTest::newRow("resumen en la esquina") << Tarjeta::Tipo::de(C::resumen) << false << QStringLiteral("resumen·e");
    }
    void laIdentidadDeLaTarjeta()
    {
        QFETCH(Tarjeta::Tipo, tipo);
        QFETCH(bool, conFlecha);
        QFETCH(QString, identidad);
        QCOMPARE(Tarjetas::identidad(tipo, conFlecha), identidad);
    }

    void altoDelCuerpo_data()
    {
        QTest::addColumn<double>("contenido");
        QTest::addColumn<double>("alto");
        QTest::newRow("cabe") << 200.0 << 200.0;
        QTest::newRow("se desborda") << 900.0 << 400.0 - 64 - 40;
        QTest::newRow("poco lugar") << 900.0 << 80.0;
    }
    void altoDelCuerpo()
    {
        QFETCH(double, contenido);
        QFETCH(double, alto);
        const double maximo = QByteArray(QTest::currentDataTag()) == "poco lugar" ? 150 : 400;
        QCOMPARE(Tarjetas::altoDelCuerpo(contenido, maximo, 64, 40), alto);
    }

    // The window fits every scroll area with its thin bar as the area shows; the card's body
    // comes with its own. Fitting the shown card resizes nothing in it: a body fitted only
    // then was laid out twice more, for the bar turned on and for the thin one.
    void elCuerpoDeLaTarjetaTraeSuBarra()
    {
        QWidget ventana;
        ventana.resize(400, 400);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QStringList renglones;
        for (int i = 0; i < 40; ++i)
            renglones << QStringLiteral("Renglón %1").arg(i);
        CascaronDeTarjeta::Datos datos;
        datos.titulo = QStringLiteral("Barrido");
        datos.altoMaximo = 200;
        auto* tarjeta = new CascaronDeTarjeta(datos, new QLabel(renglones.join(QLatin1Char('\n'))), nullptr, &ventana);
        tarjeta->show();
        QCoreApplication::sendPostedEvents();
        EventosDe redimensiones(tarjeta, QEvent::Resize);
        BarraFina::ajustar(tarjeta);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(redimensiones.cuantas, 0);
        // Taller than its room, the body scrolls with the thin bar.
        QVERIFY(qobject_cast<BarraFina*>(tarjeta->cuerpo()->verticalScrollBar()));
        QVERIFY(tarjeta->cuerpo()->verticalScrollBar()->isVisible());
        QVERIFY(!tarjeta->cuerpo()->horizontalScrollBar()->isVisible());
    }

    void colocar_data()
    {
        QTest::addColumn<Tarjeta::Ancla>("ancla");
        QTest::addColumn<std::optional<QRectF>>("anclaje");
        QTest::addColumn<bool>("pestanas");
        QTest::addColumn<Tarjetas::Colocacion>("esperada");
        const QRectF lienzo(0, 0, 900, 600);
        QTest::newRow("esquina con pestañas") << Tarjeta::Ancla::esquina() << std::optional<QRectF>() << true
                                              << Tarjetas::Colocacion{std::nullopt, 900 - 300 - 12, 42};
        QTest::newRow("objeto sin anclaje") << Tarjeta::Ancla::objeto() << std::optional<QRectF>() << false
                                            << Tarjetas::Colocacion{std::nullopt, 588, 12};
        QTest::newRow("objeto a la derecha") << Tarjeta::Ancla::objeto() << std::optional(QRectF(199, 299, 2, 2)) << true
                                             << Tarjetas::Colocacion{Tarjetas::Flecha{true, 44}, 230, 256};
        QTest::newRow("objeto a la izquierda") << Tarjeta::Ancla::objeto() << std::optional(QRectF(699, 19, 2, 2)) << false
                                               << Tarjetas::Colocacion{Tarjetas::Flecha{false, 16}, 370, 8};
        QTest::newRow("objeto abajo") << Tarjeta::Ancla::objeto() << std::optional(QRectF(99, 589, 2, 2)) << false
                                      << Tarjetas::Colocacion{Tarjetas::Flecha{true, 224}, 130, 352};
        QTest::newRow("renglón") << Tarjeta::Ancla::deRenglon(QStringLiteral("ruido")) << std::optional(QRectF(900, 100, 200, 20))
                                 << false << Tarjetas::Colocacion{Tarjetas::Flecha{false, 44}, 586, 66};
        QTest::newRow("renglón que no se ve") << Tarjeta::Ancla::deRenglon(QStringLiteral("ruido")) << std::optional<QRectF>()
                                              << true << Tarjetas::Colocacion{std::nullopt, 588, 42};
    }
    void colocar()
    {
        QFETCH(Tarjeta::Ancla, ancla);
        QFETCH(std::optional<QRectF>, anclaje);
        QFETCH(bool, pestanas);
        QFETCH(Tarjetas::Colocacion, esperada);
        QCOMPARE(Tarjetas::colocar(ancla, QRectF(0, 0, 900, 600), anclaje, pestanas, 240), esperada);
    }

    // Canvases that leave the card no good place: it stays inside, even over its object.
    void colocarConPocoLugar_data()
    {
        QTest::addColumn<QRectF>("lienzo");
        QTest::addColumn<QRectF>("anclaje");
        QTest::addColumn<double>("alto");
        QTest::addColumn<Tarjetas::Colocacion>("esperada");
        QTest::newRow("sin lugar a ningún lado") << QRectF(0, 0, 400, 600) << QRectF(199, 299, 2, 2) << 240.0
                                                 << Tarjetas::Colocacion{Tarjetas::Flecha{false, 44}, 8, 256};
        QTest::newRow("más alta que el lienzo") << QRectF(0, 0, 900, 200) << QRectF(99, 99, 2, 2) << 240.0
                                                << Tarjetas::Colocacion{Tarjetas::Flecha{true, 92}, 130, 8};
        QTest::newRow("lienzo corrido") << QRectF(250, 60, 900, 600) << QRectF(299, 79, 2, 2) << 240.0
                                        << Tarjetas::Colocacion{Tarjetas::Flecha{true, 16}, 330, 68};
        QTest::newRow("justo cabe a la derecha") << QRectF(0, 0, 900, 600) << QRectF(561, 299, 2, 2) << 240.0
                                                 << Tarjetas::Colocacion{Tarjetas::Flecha{true, 44}, 592, 256};
        QTest::newRow("un punto de más") << QRectF(0, 0, 900, 600) << QRectF(562, 299, 2, 2) << 240.0
                                         << Tarjetas::Colocacion{Tarjetas::Flecha{false, 44}, 233, 256};
    }
    void colocarConPocoLugar()
    {
        QFETCH(QRectF, lienzo);
        QFETCH(QRectF, anclaje);
        QFETCH(double, alto);
        QFETCH(Tarjetas::Colocacion, esperada);
        QCOMPARE(Tarjetas::colocar(Tarjeta::Ancla::objeto(), lienzo, anclaje, false, alto), esperada);
    }

    // Beside an object whose every side is taken: a short card moves up or down as long as
    // its arrow meets it below its bar; with no such free place, or as tall as the canvas
    // allows, or where it would cover its own object, it docks against the right edge.
    void colocarSinLadoLibre_data()
    {
        QTest::addColumn<QRectF>("lienzo");
        QTest::addColumn<double>("alto");
        QTest::addColumn<QList<QRectF>>("estorbos");
        QTest::addColumn<Tarjetas::Colocacion>("esperada");
        const QRectF ancho(0, 0, 900, 600);
        const double entera = Tarjetas::altoMaximo(ancho, false);
        QCOMPARE(entera, 576.0);
        const QRectF izquierda(100, 100, 200, 50), derecha(600, 400, 200, 50);
        QTest::newRow("de alto entero, tapada a los dos lados")
            << ancho << entera << QList<QRectF>{izquierda, derecha} << Tarjetas::Colocacion{std::nullopt, 588, 12, true};
        QTest::newRow("de alto entero, libre a la izquierda")
            << ancho << entera << QList<QRectF>{derecha} << Tarjetas::Colocacion{Tarjetas::Flecha{false, 284}, 120, 16};
        QTest::newRow("baja, esquiva hacia arriba")
            << ancho << 240.0 << QList<QRectF>{QRectF(600, 450, 200, 50), QRectF(150, 300, 200, 200)}
            << Tarjetas::Colocacion{Tarjetas::Flecha{true, 90}, 480, 210};
        QTest::newRow("baja, tapada a todas las alturas")
            << ancho << 240.0 << QList<QRectF>{QRectF(150, 0, 100, 600), QRectF(600, 0, 100, 600)}
            << Tarjetas::Colocacion{std::nullopt, 588, 12, true};
        // Free only 266 and lower, where the arrow would meet the card on its bar.
        QTest::newRow("baja, libre solo con la flecha en su barra")
            << ancho << 240.0 << QList<QRectF>{QRectF(130, 200, 100, 65), QRectF(600, 200, 100, 65)}
            << Tarjetas::Colocacion{std::nullopt, 588, 12, true};
        QTest::newRow("angosta: solo sobre su objeto")
            << QRectF(0, 0, 400, 600) << 240.0 << QList<QRectF>{QRectF(0, 0, 4, 4)}
            << Tarjetas::Colocacion{std::nullopt, 88, 12, true};
    }
    void colocarSinLadoLibre()
    {
        QFETCH(QRectF, lienzo);
        QFETCH(double, alto);
        QFETCH(QList<QRectF>, estorbos);
        QFETCH(Tarjetas::Colocacion, esperada);
        const QRectF objeto(lienzo.center().x() - 1, 299, 2, 2);
        const Tarjetas::Colocacion c = Tarjetas::colocar(Tarjeta::Ancla::objeto(), lienzo, objeto, false, alto,
                                                         Tarjetas::ancho, {estorbos.begin(), estorbos.end()});
        QCOMPARE(c, esperada);
        if (!c.acoplada)
            QVERIFY(!QRectF(c.x, c.y, Tarjetas::ancho, alto).intersects(objeto.adjusted(-19, -19, 19, 19)));
    }

    // A docked object card points at its object once the plan has moved it left of the card,
    // and has no arrow while the object is still under it.
    void acoplar_data()
    {
        QTest::addColumn<std::optional<QRectF>>("anclaje");
        QTest::addColumn<Tarjetas::Colocacion>("esperada");
        QTest::newRow("a la izquierda") << std::optional(QRectF(199, 299, 2, 2))
                                        << Tarjetas::Colocacion{Tarjetas::Flecha{true, 284}, 588, 16, true};
        QTest::newRow("debajo") << std::optional(QRectF(699, 299, 2, 2)) << Tarjetas::Colocacion{std::nullopt, 588, 12, true};
        QTest::newRow("fuera de la vista") << std::optional<QRectF>() << Tarjetas::Colocacion{std::nullopt, 588, 12, true};
    }
    void acoplar()
    {
        QFETCH(std::optional<QRectF>, anclaje);
        QFETCH(Tarjetas::Colocacion, esperada);
        QCOMPARE(Tarjetas::acoplar(QRectF(0, 0, 900, 600), anclaje, false, 576), esperada);
    }

    void laTarjetaDelDisenoSeCierraYSePliega()
    {
        BancoDelLienzo b(salaConUnaPropuesta());
        CascaronDeTarjeta* t = b.lienzo->tarjeta();
        QVERIFY(t);
        QCOMPARE(t->barra()->rotuloMostrado().toLower(), QStringLiteral("v1 · primera"));
        QCOMPARE(t->findChild<Texto*>(QStringLiteral("subtitulo"))->fuente(), QStringLiteral("La propuesta"));
        QVERIFY(t->findChild<QWidget*>(QStringLiteral("propuesta")));
        // Corner placement under the tab bar.
        QCOMPARE(t->pos(), QPoint(900 - 300 - 12, 42));

        PULSAR(t->plegador());
        QVERIFY(b.modelo->tarjetaPlegada());
        b.asentar();
        QVERIFY(b.lienzo->tarjeta()->estaPlegada());
        QVERIFY(!b.lienzo->tarjeta()->cuerpo()->isVisible());

        PULSAR(b.lienzo->tarjeta()->barra()->botonDeCierre());
        b.asentar();
        QCOMPARE(b.modelo->tarjetaCerrada(), std::optional(Tarjeta::Tipo::de(Tarjeta::Tipo::Caso::diseno)));
        QVERIFY(!b.lienzo->tarjeta());
    }

    // Folding shrinks the card from its open height down to its bar, and unfolding grows it
    // back, rather than jumping.
    void plegarYDesplegarSeAnima()
    {
        BancoDelLienzo b(salaConUnaPropuesta());
        CascaronDeTarjeta* t = b.lienzo->tarjeta();
        QVERIFY(t);
        const int abierta = t->height();
        Alturas alturas(b.lienzo.get());

        PULSAR(t->plegador());
        b.asentar();
        CascaronDeTarjeta* plegada = b.lienzo->tarjeta();
        QVERIFY(plegada && plegada != t && plegada->estaPlegada());
        const int barra = plegada->barra()->sizeHint().height();
        QTRY_COMPARE(plegada->height(), barra);
        QVERIFY(abierta > barra + 40);
        std::vector<int> vistas = alturas.de(plegada);
        auto desde = std::find(vistas.begin(), vistas.end(), abierta);
        QVERIFY2(desde != vistas.end(), "the folded card did not start at the open card's height");
        QCOMPARE(vistas.back(), barra);
        // Every step lies between the two heights.
        QVERIFY(std::all_of(desde, vistas.end(), [&](int h) { return h >= barra && h <= abierta; }));

        PULSAR(plegada->plegador());
        b.asentar();
        CascaronDeTarjeta* abiertaDeNuevo = b.lienzo->tarjeta();
        QVERIFY(abiertaDeNuevo && !abiertaDeNuevo->estaPlegada());
        QTRY_COMPARE(abiertaDeNuevo->height(), abierta);
        vistas = alturas.de(abiertaDeNuevo);
        QVERIFY2(std::find(vistas.begin(), vistas.end(), barra) != vistas.end(),
                 "the unfolded card did not start at the bar's height");
        QCOMPARE(vistas.back(), abierta);
        // Once there it follows its content again.
        QCOMPARE(abiertaDeNuevo->maximumHeight(), QWIDGETSIZE_MAX);
    }

    // A subtitle keeps to two lines; cut, it ends in "…" and shows whole in its tooltip.
    void elSubtituloSeQuedaEnDosLineas_data()
    {
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<bool>("cortado");
        QTest::newRow("corto") << QStringLiteral("La propuesta") << 1 << false;
        QTest::newRow("largo")
            << QStringLiteral("Una explicación larga que no cabe en una sola línea de la tarjeta y que sigue y sigue "
                              "hablando de paneles, trampas, difusores y techos hasta llenar varias líneas más")
            << 2 << true;
    }

    void elSubtituloSeQuedaEnDosLineas()
    {
        QFETCH(QString, subtitulo);
        QFETCH(int, lineas);
        QFETCH(bool, cortado);
        CascaronDeTarjeta::Datos datos;
        datos.titulo = QStringLiteral("Panel");
        datos.subtitulo = subtitulo;
        auto* cuerpo = new Nota(QStringLiteral("Lo que muestra la tarjeta."));
        CascaronDeTarjeta tarjeta(datos, cuerpo, nullptr);
        tarjeta.show();
        auto* sub = tarjeta.findChild<Texto*>(QStringLiteral("subtitulo"));
        QVERIFY(sub && sub->isVisible());
        QCOMPARE(sub->text().count(QLatin1Char('\n')) + 1, lineas);
        QCOMPARE(sub->text().endsWith(QChar(0x2026)), cortado);
        QCOMPARE(sub->toolTip(), cortado ? subtitulo : QString());
        // Nothing of it is drawn past the card's edges.
        QVERIFY(sub->sizeHint().width() <= 300);
    }

    // The empty proposal's two buttons show whole in the card's column.
    void losBotonesSinPiezasSeVenEnteros()
    {
        BancoDelLienzo b(salaConUnaPropuesta());
        for (const char* nombre : {"ponerUnPanel", "abrirLaBiblioteca"}) {
            auto* boton = b.lienzo->tarjeta()->findChild<QWidget*>(QString::fromLatin1(nombre));
            QVERIFY(boton);
            QVERIFY2(boton->width() >= boton->sizeHint().width(), nombre);
            const QRect enLaTarjeta(boton->mapTo(b.lienzo->tarjeta(), QPoint()), boton->size());
            QVERIFY2(b.lienzo->tarjeta()->rect().contains(enLaTarjeta), nombre);
        }
        PULSAR(b.lienzo->tarjeta()->findChild<QWidget*>(QStringLiteral("abrirLaBiblioteca")));
        const auto& derechos = b.modelo->panelesDerechos();
        QVERIFY(std::find(derechos.begin(), derechos.end(), Panel(Panel::biblioteca)) != derechos.end());
    }

    void laTarjetaEditaLaPropuesta()
    {
        BancoDelLienzo b(salaConUnaPropuesta());
        auto* poner = b.lienzo->tarjeta()->findChild<QWidget*>(QStringLiteral("ponerUnPanel"));
        QVERIFY(poner);
        PULSAR(poner);
        QCOMPARE(b.modelo->herramienta(), Herramienta(Herramienta::pieza));
        b.asentar();
        QVERIFY(b.lienzo->tarjeta()->findChild<QWidget*>(QStringLiteral("soltando")));
    }

    void arrastrarLaBarraLaSacaYElAlfilerLaRegresa()
    {
        BancoDelLienzo b(salaConUnaPropuesta());
        BarraDeTitulo* barra = b.lienzo->tarjeta()->barra();
        const QPoint desde(60, 10);
        QTest::mousePress(barra, Qt::LeftButton, {}, desde);
        QTest::mouseMove(barra, desde + QPoint(2, 1));
        QVERIFY(!b.modelo->tarjetaSuelta());  // not past 4 points yet
        QTest::mouseMove(barra, desde + QPoint(30, 20));
        QVERIFY(b.modelo->tarjetaSuelta());
        QVERIFY(b.modelo->arrastrandoTarjeta());
        VentanaDeTarjeta* ventana = VentanaDeTarjeta::actual();
        QVERIFY(ventana && ventana->isVisible());
        // The pointer keeps its offset inside the card.
        QCOMPARE(ventana->pos(), barra->mapToGlobal(desde + QPoint(30, 20)) - desde);
        QTest::mouseMove(barra, desde + QPoint(80, 40));
        QCOMPARE(ventana->pos(), barra->mapToGlobal(desde + QPoint(80, 40)) - desde);
        QTest::mouseRelease(barra, Qt::LeftButton, {}, desde + QPoint(80, 40));
        QVERIFY(!b.modelo->arrastrandoTarjeta());
        b.asentar();
        QVERIFY(!b.lienzo->tarjeta());
        QVERIFY(ventana->tarjeta());
        QVERIFY(ventana->tarjeta()->findChild<QWidget*>(QStringLiteral("propuesta")));

        if (const QString carpeta = qEnvironmentVariable("QUILVANO_FOTOS"); !carpeta.isEmpty())
            for (Aspecto a : {Aspecto::claro, Aspecto::oscuro}) {
                Apariencia::Forzado forzado(a);
                ventana->update();
                b.asentar();
                ventana->grab().save(QStringLiteral("%1/tarjeta-suelta-%2.png").arg(carpeta, a == Aspecto::claro ? "claro" : "oscuro"));
            }

        auto* alfiler = ventana->tarjeta()->findChild<Boton*>(QStringLiteral("alfiler"));
        QVERIFY(alfiler);
        PULSAR(alfiler);
        QVERIFY(!b.modelo->tarjetaSuelta());
        QVERIFY(!ventana->isVisible());
        b.asentar();
        QVERIFY(b.lienzo->tarjeta());
    }

    // A model built where a destroyed one stood must get a window of its own, not the
    // one the destroyed model left behind (no event loop ran to delete it).
    void otroModeloEnLaMismaDireccionTieneSuVentana()
    {
        alignas(EstudioFacade) unsigned char lugar[sizeof(EstudioFacade)];
        auto* primero = new (lugar) EstudioFacade;
        primero->abrir(salaConUnaPropuesta(), std::nullopt);
        VentanaDeTarjeta::sacar(*primero, QPoint(100, 100));
        QPointer<VentanaDeTarjeta> vieja = VentanaDeTarjeta::actual();
        QVERIFY(vieja);
        primero->~EstudioFacade();

        auto* segundo = new (lugar) EstudioFacade;
        QCOMPARE(static_cast<void*>(segundo), static_cast<void*>(primero));
        segundo->abrir(salaConUnaPropuesta(), std::nullopt);
        VentanaDeTarjeta::sacar(*segundo, QPoint(100, 100));
        QVERIFY(!vieja);
        QVERIFY(VentanaDeTarjeta::actual());
        QVERIFY(segundo->tarjetaSuelta());
        VentanaDeTarjeta::anclar(*segundo);
        QVERIFY(!VentanaDeTarjeta::actual()->isVisible());
        segundo->~EstudioFacade();
    }
};

QTEST_MAIN(PruebaTarjetas)
#include "tst_tarjetas.moc"
