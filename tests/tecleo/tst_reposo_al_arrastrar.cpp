// What a drag on the plan repaints in the study window: the plan, its layers drawn once a
// step, and nothing of the frame around it (the steps list, the bars, the tabs, the tool
// box) until the release commits the edit. And a card placed beside an object reads the
// labels the plan drew instead of drawing the plan a second time.

#include "Estudio.h"
#include "Quietud.h"

#include "tests/PinturasDe.h"
#include "../plano/Sala.h"
#include "Pantallas/Estudio/BarraDeEstado.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "Pantallas/Tarjetas/Transiciones.h"

using Seleccion = EstudioFacade::Seleccion;

namespace {

void pintarLoPendiente()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

Plano* planoVisible(QWidget* ventana)
{
    for (Plano* plano : ventana->findChildren<Plano*>())
        if (plano->isVisible())
            return plano;
    return nullptr;
}

// The room's plan, once the window has settled on it.
Plano* planoDelRecinto(Estudio& e)
{
    e.m().ponerVista(Vista::recinto);
    Quietud::esperarQuietud();
    return planoVisible(e.ventana.get());
}

// A point of the first wall, clear of its openings and ends, in the plan's coordinates.
std::optional<QPoint> agarreDelMuro(EstudioFacade& m, Plano* plano)
{
    const Transformacion t = plano->transformacion();
    const auto& vertices = m.proyecto()->recinto().vertices;
    const QPointF a = t.enPantalla(vertices[0]), b = t.enPantalla(vertices[1]);
    for (double f = 0.5; f < 0.95; f += 0.05)
        for (double g : {f, 1 - f}) {
            const QPointF q = a + (b - a) * g;
            const auto encima = Blanco::queHay(m, q, t);
            if (encima && encima->caso == Blanco::Encima::Caso::muro && encima->indice == 0)
                return q.toPoint();
        }
    return std::nullopt;
}

// Where a widget and everything inside it paint while `mientras` shows, in its window's
// coordinates.
class PintadoEnLaVentana : public QObject {
public:
    PintadoEnLaVentana(QWidget* raiz, QWidget* mientras) : raiz_(raiz), mientras_(mientras)
    {
        qApp->installEventFilter(this);
    }
    ~PintadoEnLaVentana() override { qApp->removeEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && objeto->isWidgetType() && mientras_ && mientras_->isVisible()) {
            auto* w = static_cast<QWidget*>(objeto);
            if (w == raiz_ || raiz_->isAncestorOf(w))
                region += static_cast<QPaintEvent*>(evento)->region().translated(w->mapTo(w->window(), QPoint()));
        }
        return false;
    }

private:
    QWidget* raiz_;
    QPointer<QWidget> mientras_;
};

} // namespace

class PruebaReposoAlArrastrar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    void unPasoDelArrastreSoloPintaElPlano_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::newRow("la lista de pasos") << QStringLiteral("PasosDelProyecto");
        QTest::newRow("la barra de estado") << QStringLiteral("BarraDeEstado");
        QTest::newRow("la barra superior") << QStringLiteral("BarraSuperior");
        QTest::newRow("las pestañas") << QStringLiteral("PestanasDeProyecto");
        QTest::newRow("la caja de herramientas") << QStringLiteral("CajaDeHerramientas");
        QTest::newRow("la barra de actividad") << QStringLiteral("BarraDeActividad");
    }
    void unPasoDelArrastreSoloPintaElPlano()
    {
        QFETCH(QString, clase);
        Estudio e(Sala::proyecto());
        e.m().ponerVista(Vista::recinto);
        Quietud::esperarQuietud();
        QWidget* marco = nullptr;
        for (QWidget* w : e.ventana->findChildren<QWidget*>())
            if (w->inherits(clase.toLatin1().constData()) && w->isVisible()) {
                marco = w;
                break;
            }
        QVERIFY2(marco, qPrintable(clase));
        Plano* plano = planoVisible(e.ventana.get());
        QVERIFY(plano);
        const auto agarre = agarreDelMuro(e.m(), plano);
        QVERIFY(agarre);

        // Across the wall, outwards a few points a step, as the window system delivers moves.
        const QPointF a = plano->transformacion().enPantalla(e.p().recinto().vertices[0]);
        const QPointF b = plano->transformacion().enPantalla(e.p().recinto().vertices[1]);
        QPointF normal(-(b - a).y(), (b - a).x());
        normal /= std::hypot(normal.x(), normal.y());
        QWindow* ventana = e.ventana->windowHandle();
        const QPoint desde = plano->mapTo(e.ventana.get(), *agarre);
        const auto paso = [&](int i) { return desde + (normal * (8.0 * i)).toPoint(); };
        QTest::mouseMove(ventana, desde);
        pintarLoPendiente();
        QTest::mousePress(ventana, Qt::LeftButton, {}, desde);
        pintarLoPendiente();
        // The first step starts the drag and marks the project changed, which the frame shows.
        QTest::mouseMove(ventana, paso(1));
        pintarLoPendiente();
        QVERIFY(e.m().arrastre());

        PinturasDe pinturas(marco);
        PinturasDe delPlano(plano);
        const int capas = plano->capasDibujadas();
        int cambios = 0;
        for (int i = 2; i <= 13; ++i) {
            const Recinto antes = e.p().recinto();
            QTest::mouseMove(ventana, paso(i));
            pintarLoPendiente();
            cambios += e.p().recinto() == antes ? 0 : 1;
        }
        QVERIFY(cambios >= 6);
        QVERIFY(delPlano.cuantas >= cambios);
        QCOMPARE(pinturas.cuantas, 0);
        QCOMPARE(plano->capasDibujadas() - capas, cambios);

        // The release commits the edit, which the frame shows.
        QTest::mouseRelease(ventana, Qt::LeftButton, {}, paso(13));
        pintarLoPendiente();
        QVERIFY(!e.m().arrastre());
        QCOMPARE(e.m().seleccion().caso, Seleccion::Caso::cara);
    }

    // A drag that comes back to where it began commits nothing; the frame, which saw its
    // first step, shows the room as it was again.
    void unArrastreDeVueltaDejaElMarcoComoEstaba()
    {
        Estudio e(Sala::proyecto());
        e.m().ponerVista(Vista::recinto);
        Quietud::esperarQuietud();
        auto* barra = e.ventana->findChild<BarraDeEstado*>();
        QVERIFY(barra);
        Plano* plano = planoVisible(e.ventana.get());
        QVERIFY(plano);
        const auto agarre = agarreDelMuro(e.m(), plano);
        QVERIFY(agarre);
        const Recinto inicial = e.p().recinto();
        QWindow* ventana = e.ventana->windowHandle();
        const QPoint desde = plano->mapTo(e.ventana.get(), *agarre);
        QTest::mousePress(ventana, Qt::LeftButton, {}, desde);
        bool movido = false;
        for (int d : {6, 14, 24, 32, 14, 0}) {
            QTest::mouseMove(ventana, desde + QPoint(d, d));
            pintarLoPendiente();
            movido = movido || !(e.p().recinto() == inicial);
        }
        QVERIFY(movido);
        QVERIFY(e.p().recinto() == inicial);
        PinturasDe pinturas(barra);
        QTest::mouseRelease(ventana, Qt::LeftButton, {}, desde);
        pintarLoPendiente();
        QVERIFY(!e.m().arrastre());
        QVERIFY(pinturas.cuantas > 0);
    }

    // The wall's card fades in after the release from pictures of the window's first
    // frame with it, taken once: from then on only the fade paints, neither the plan under
    // the card nor the card, and the picture it fades to is the card the window then draws
    // for real.
    void laTarjetaLlegaSinRepintarLoDeDebajo()
    {
        Estudio e(Sala::proyecto());
        Plano* plano = planoDelRecinto(e);
        QVERIFY(plano);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador);
        const auto agarre = agarreDelMuro(e.m(), plano);
        QVERIFY(agarre);
        QWindow* ventana = e.ventana->windowHandle();
        const QPoint desde = plano->mapTo(e.ventana.get(), *agarre);
        QTest::mousePress(ventana, Qt::LeftButton, {}, desde);
        for (int d : {4, 8, 12, 16}) {
            QTest::mouseMove(ventana, desde + QPoint(0, d));
            pintarLoPendiente();
        }
        QVERIFY(e.m().arrastre());
        QTest::mouseRelease(ventana, Qt::LeftButton, {}, desde + QPoint(0, 16));
        pintarLoPendiente();
        QVERIFY(!e.m().arrastre());
        QPointer<CascaronDeTarjeta> tarjeta = colocador->tarjeta();
        QVERIFY(tarjeta && tarjeta->isVisible());
        QPointer<Tarjetas::Llegada> llegada = e.ventana->findChild<Tarjetas::Llegada*>();
        QVERIFY(llegada);
        QTRY_VERIFY(!llegada || llegada->fundiendo());
        QVERIFY2(llegada, "la tarjeta llegó sin fundirse");
        const QImage conLaTarjeta = llegada->conLasPartes();
        const QRect donde = llegada->geometry().translated(llegada->parentWidget()->mapTo(e.ventana.get(), QPoint()));

        // The autosave may repaint the plan meanwhile, all but the part under the card.
        PintadoEnLaVentana delPlano(plano, llegada), deLaTarjeta(tarjeta, llegada);
        PinturasDe deLaLlegada(llegada);
        // Taken once: the card was whole in its first frame.
        int tomas = 0;
        QElapsedTimer reloj;
        reloj.start();
        while (llegada && llegada->isVisible() && reloj.elapsed() < 5000) {
            tomas = llegada->tomas();
            QTest::qWait(5);
        }
        QVERIFY(!llegada || llegada->isHidden());
        QCOMPARE(tomas, 1);
        QVERIFY(deLaLlegada.cuantas >= 2);
        QVERIFY(!delPlano.region.intersects(donde));
        QVERIFY(deLaTarjeta.region.isEmpty());

        // Once it is gone the window draws the card itself, as the fade last showed it (a
        // drawing of the window rounds a few blends a level apart from its frames).
        Quietud::esperarQuietud();
        QCOMPARE(colocador->tarjeta(), tarjeta.data());
        const QImage pintada = e.ventana->grab(donde).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fundida = conLaTarjeta.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(pintada.size(), fundida.size());
        int distintos = 0;
        for (int y = 0; y < pintada.height(); ++y)
            for (int x = 0; x < pintada.width(); ++x) {
                const QRgb a = pintada.pixel(x, y), b = fundida.pixel(x, y);
                distintos += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))}) > 1;
            }
        QCOMPARE(distintos, 0);
    }

    // A loudspeaker's card is placed clear of the labels the plan draws: the plan's layers
    // are drawn once for the new selection, for the card's place and the paint alike.
    void laTarjetaLeeLosRotulosDelPlano()
    {
        Estudio e(Sala::proyecto());
        Plano* plano = planoDelRecinto(e);
        QVERIFY(plano);
        auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
        QVERIFY(colocador);
        const Recinto& r = e.p().recinto();
        QVERIFY(!r.bocinas.empty());
        const int capas = plano->capasDibujadas();
        const int rehechas = colocador->rehechas();
        e.m().ponerSeleccion(Seleccion::deBocina(r.bocinas.front().letra));
        Quietud::esperarQuietud();
        QVERIFY(colocador->rehechas() > rehechas);
        QVERIFY(colocador->tarjeta() && colocador->tarjeta()->isVisible());
        // Once for the plan as the card found it; for a card that docks, once more fitted
        // beside it. The plan laid out without it, where the placer judges the places, only
        // lays out its labels. Never once per place tried.
        const int dibujadasAlColocar = plano->capasDibujadas() - capas;
        QVERIFY2(dibujadasAlColocar >= 1 && dibujadasAlColocar <= (colocador->colocacion().acoplada ? 2 : 1),
                 qPrintable(QString::number(dibujadasAlColocar)));

        // Placed again, the card reads the same labels: nothing is drawn for it.
        const int dibujadas = plano->capasDibujadas();
        colocador->colocar();
        pintarLoPendiente();
        QCOMPARE(plano->capasDibujadas(), dibujadas);
    }

    // What a card keeps clear of is the same whether the labels were laid out for the
    // screen's drawing or on their own, without drawing the plan.
    void losRotulosSinDibujoOcupanLoMismo()
    {
        Estudio e(Sala::proyecto());
        Plano* plano = planoDelRecinto(e);
        QVERIFY(plano);
        // A change the plan has not drawn yet.
        e.m().ponerSeleccion(Seleccion::deBocina(e.p().recinto().bocinas.front().letra));
        const int capas = plano->capasDibujadas();
        const std::vector<QRectF> sinDibujo = plano->estorbos();
        QCOMPARE(plano->capasDibujadas(), capas);
        QVERIFY(sinDibujo.size() > 3);
        plano->repaint();
        QCOMPARE(plano->capasDibujadas(), capas + 1);
        QCOMPARE(plano->estorbos(), sinDibujo);
    }
};

QTEST_MAIN(PruebaReposoAlArrastrar)
#include "tst_reposo_al_arrastrar.moc"
