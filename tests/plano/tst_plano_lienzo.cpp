// The room plan driven as a user drives it: presses, drags, clicks and the wheel offscreen,
// with the study model checked after each gesture.

#include "Sala.h"

#include "Pantallas/Plano/Blanco.h"
#include "Pantallas/Plano/Capas.h"
#include "Dominio/Comun/Formato.h"
#include "Pantallas/Plano/Lienzo.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "tests/Pulsar.h"

#include <QImage>
#include <QPainter>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

using Encima = Blanco::Encima;
using C = Encima::Caso;
using Seleccion = EstudioFacade::Seleccion;

Q_DECLARE_METATYPE(Punto)
Q_DECLARE_METATYPE(Herramienta::Caso)
Q_DECLARE_METATYPE(Vista::Caso)
Q_DECLARE_METATYPE(std::optional<Encima>)
Q_DECLARE_METATYPE(Seleccion::Caso)

namespace {

// Press, travel `paso` points at a time to `hasta`, release.
void arrastrar(QWidget* w, QPoint desde, QPoint hasta, int pasos = 8)
{
    // pasos is the number of moves between press and release. Multiplying before dividing makes
    // the last move land exactly on hasta, where the button is released.
    QTest::mousePress(w, Qt::LeftButton, {}, desde);
    for (int i = 1; i <= pasos; ++i)
        QTest::mouseMove(w, desde + (hasta - desde) * i / pasos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, hasta);
}

// Imitates a notched mouse wheel: the pixel delta stays empty, so the plan has to work from the
// angle. sendEvent delivers the event at once and straight to w, whatever lies on top of it, so
// the caller has to choose the right widget.
void rueda(QWidget* w, QPointF en, QPoint angulo, Qt::KeyboardModifiers teclas)
{
    QWheelEvent evento(en, w->mapToGlobal(en), QPoint(), angulo, Qt::NoButton, teclas, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &evento);
}

} // namespace

// Most tests open a sample project in a Sala::Banco, turn room metres into widget points with en()
// or the plan's transformation, send events and then read the model, which holds the room,
// selection, zoom and undo stack. Each bench is new, so gestures do not carry over. Units and
// theme are process-wide, so the tests that change them put them back before checking the result.
class PruebaPlano : public QObject {
    Q_OBJECT

private slots:
    // QTest finds the rows by name, in the slot called like the test plus _data, so the two have
    // to be renamed together.
    void laRejillaPoneLosMetrosSobreLoFino_data();
    void laRejillaPoneLosMetrosSobreLoFino();
    void arrastrarUnMuroEsUnPasoDeDeshacer();
    void arrastrarUnaEsquinaLaMueve();
    void unClicSinRecorridoNoCambiaNada_data();
    void unClicSinRecorridoNoCambiaNada();
    void unArrastreQueVuelveAlPuntoNoDejaNadaColgado();
    void ctrlRuedaAcercaSobreElPuntero_data();
    void ctrlRuedaAcercaSobreElPuntero();
    void laRuedaSinCtrlDesplaza();
    void elPanelTactilAcercaPorSusPuntos();
    void unDialogoEncimaSeQuedaConLaRueda();
    void laManoDesplazaSoloAlMoverse();
    void elBotonDelMedioDesplaza();
    void unaPosicionSoloSeMueveAlArrastrarla_data();
    void unaPosicionSoloSeMueveAlArrastrarla();
    void queHay_data();
    void queHay();
    void elLienzoEligeSuContenido_data();
    void elLienzoEligeSuContenido();
    void elBotonDeLaTarjetaVaciaLlevaAMedir();
    void laLecturaSaleDeLaEscalaYLasUnidades_data();
    void laLecturaSaleDeLaEscalaYLasUnidades();
    void unMuroSinLargoNoSeDivide();
    void quitarUnPuntoDelRecorridoSoloSeLlevaElSuyo();
    void laPresionDelModoSigueAlCambio_data();
    void laPresionDelModoSigueAlCambio();
    void unReboteSeMarcaSoloSobreElContorno_data();
    void unReboteSeMarcaSoloSobreElContorno();
};

// Of a loudspeaker's reflections that strike a point, the plan marks the two earliest,
// each only within 5 cm of the room's outline: a bounce past a wall's end is not one the
// person can place a panel on. One dropped is not replaced by a later one.
void PruebaPlano::unReboteSeMarcaSoloSobreElContorno_data()
{
    QTest::addColumn<double>("fuera");  // how far the second bounce lies outside the west wall, m
    QTest::addColumn<bool>("marcado");
    QTest::newRow("on the wall") << 0.0 << true;
    QTest::newRow("0.049 m out") << 0.049 << true;
    // The limit itself is outside: 0.049 m is marked and 0.05 m is not.
    QTest::newRow("0.05 m out") << 0.05 << false;
    QTest::newRow("0.051 m out") << 0.051 << false;
}

void PruebaPlano::unReboteSeMarcaSoloSobreElContorno()
{
    QFETCH(double, fuera);
    QFETCH(bool, marcado);
    const Recinto sala = Sala::recinto();
    const auto reflexion = [](double retraso, std::optional<Punto> punto) {
        Acustica::Reflexion r;
        r.retrasoMS = retraso;
        r.punto = punto;
        return r;
    };
    // Given out of order, with the floor's (no point) the earliest of all.
    const std::vector<Acustica::Reflexion> reflexiones{reflexion(9, Punto{5.4, 2.0}), reflexion(4, Punto{-fuera, 2.0}),
                                                      reflexion(1, std::nullopt), reflexion(2, Punto{2.0, 0})};
    // By delay the order is 1, 2, 4, 9 ms. The 1 ms one has no point and is passed over, so 2 and
    // 4 ms are the two candidates. When the 4 ms bounce is too far out the list keeps one point,
    // and the 9 ms bounce on the east wall does not step in.
    std::vector<Punto> esperados{{2.0, 0}};
    if (marcado)
        esperados.push_back({-fuera, 2.0});
    QCOMPARE(Capas::rebotesMarcados(reflexiones, sala), esperados);
}

void PruebaPlano::arrastrarUnMuroEsUnPasoDeDeshacer()
{
    Sala::Banco b;
    const Recinto antes = b.sala();
    const auto pasos = b.modelo->pilaDeDeshacer().size();
    int cambios = 0;
    QObject::connect(b.modelo.get(), &EstudioFacade::pilasCambio, [&] { ++cambios; });
    // The first wall (y = 0) pressed away from its window and dragged 0.5 m down.
    const QPoint desde = b.en({0.8, 0});
    // The travel is 0.5 m at the current scale, rounded to whole pixels. Both ends of the wall are
    // still expected at 0.5, so the drag has to settle on a round measure.
    arrastrar(b.plano.get(), desde, desde + QPoint(0, int(std::lround(0.5 * b.plano->transformacion().escala))));

    QVERIFY(b.sala().vertices != antes.vertices);
    QCOMPARE(b.sala().vertices[0].y, 0.5);
    QCOMPARE(b.sala().vertices[1].y, 0.5);
    QCOMPARE(b.modelo->pilaDeDeshacer().size(), pasos + 1);
    QVERIFY(!b.modelo->arrastre());
    b.modelo->deshacer();
    QCOMPARE(b.sala().vertices, antes.vertices);
}

void PruebaPlano::arrastrarUnaEsquinaLaMueve()
{
    Sala::Banco b;
    const auto pasos = b.modelo->pilaDeDeshacer().size();
    const double escala = b.plano->transformacion().escala;
    arrastrar(b.plano.get(), b.en({5.4, 4.1}), b.en({5.4, 4.1}) + QPoint(int(std::lround(0.3 * escala)), 0));
    QCOMPARE(b.sala().vertices[2].x, 5.7);
    QCOMPARE(b.modelo->pilaDeDeshacer().size(), pasos + 1);
}

void PruebaPlano::unClicSinRecorridoNoCambiaNada_data()
{
    QTest::addColumn<Herramienta::Caso>("herramienta");
    QTest::addColumn<Punto>("donde");
    QTest::addColumn<QPoint>("recorrido");  // under the 3-pt threshold
    QTest::addColumn<Seleccion::Caso>("seleccion");

    QTest::newRow("esquina") << Herramienta::elegir << Punto{5.4, 0} << QPoint(0, 0) << Seleccion::Caso::vertice;
    QTest::newRow("esquina, 2 pt") << Herramienta::elegir << Punto{5.4, 0} << QPoint(2, 0) << Seleccion::Caso::vertice;
    // Exactly 3 points is still a click: the travel has to exceed the threshold. The floor row's
    // (2, 2) is about 2.8 points long.
    QTest::newRow("esquina, 3 pt") << Herramienta::elegir << Punto{5.4, 0} << QPoint(0, 3) << Seleccion::Caso::vertice;
    QTest::newRow("bocina") << Herramienta::elegir << Punto{1.8, 1.0} << QPoint(1, 1) << Seleccion::Caso::bocina;
    // Pressing an existing loudspeaker with the loudspeaker tool selects it instead of placing
    // another; the room comparison in the test would show a new one.
    QTest::newRow("bocina con su herramienta")
        << Herramienta::bocina << Punto{3.6, 1.0} << QPoint(2, 0) << Seleccion::Caso::bocina;
    // Clicking the listening point gives the summary, as the bare floor does, and not a selection
    // of its own.
    QTest::newRow("escucha") << Herramienta::elegir << Punto{2.7, 2.8} << QPoint(0, 2) << Seleccion::Caso::resumen;
    QTest::newRow("muro") << Herramienta::elegir << Punto{0, 2.0} << QPoint(1, 0) << Seleccion::Caso::cara;
    QTest::newRow("piso") << Herramienta::elegir << Punto{4.5, 3.5} << QPoint(2, 2) << Seleccion::Caso::resumen;
}

void PruebaPlano::unClicSinRecorridoNoCambiaNada()
{
    QFETCH(Herramienta::Caso, herramienta);
    QFETCH(Punto, donde);
    QFETCH(QPoint, recorrido);
    QFETCH(Seleccion::Caso, seleccion);
    Sala::Banco b;
    b.modelo->ponerHerramienta(herramienta);
    const Proyecto antes = *b.modelo->proyecto();
    const auto pasos = b.modelo->pilaDeDeshacer().size();

    const QPoint p = b.en(donde);
    QTest::mousePress(b.plano.get(), Qt::LeftButton, {}, p);
    QTest::mouseMove(b.plano.get(), p + recorrido);
    QTest::mouseRelease(b.plano.get(), Qt::LeftButton, {}, p + recorrido);

    QCOMPARE(b.sala(), antes.recinto());
    QCOMPARE(b.modelo->proyecto()->historial.size(), antes.historial.size());
    QCOMPARE(b.modelo->pilaDeDeshacer().size(), pasos);
    QVERIFY(!b.modelo->arrastre());
    QVERIFY(!b.modelo->recintoAntesDelArrastre());
    QCOMPARE(b.modelo->seleccion().caso, seleccion);
}

void PruebaPlano::unArrastreQueVuelveAlPuntoNoDejaNadaColgado()
{
    Sala::Banco b;
    const Recinto antes = b.sala();
    const auto pasos = b.modelo->pilaDeDeshacer().size();
    const QPoint esquina = b.en({5.4, 4.1});
    QTest::mousePress(b.plano.get(), Qt::LeftButton, {}, esquina);
    // This is 50 points, past the click threshold, so the drag starts and the room already changes
    // before the button is released. Coming back to within 1 point does not turn it into a click
    // again.
    QTest::mouseMove(b.plano.get(), esquina + QPoint(40, 30));
    QVERIFY(b.modelo->arrastre());
    QVERIFY(b.sala() != antes);
    QTest::mouseMove(b.plano.get(), esquina + QPoint(1, 0));
    QTest::mouseRelease(b.plano.get(), Qt::LeftButton, {}, esquina + QPoint(1, 0));
    // Released a pixel from where it started, the corner has still moved a little: the drag
    // is committed as one undo step, nothing stays half-dragged, and undoing brings the
    // room back exactly.
    QVERIFY(!b.modelo->arrastre());
    QVERIFY(!b.modelo->recintoAntesDelArrastre());
    QVERIFY(b.sala() != antes);
    QCOMPARE(b.modelo->pilaDeDeshacer().size(), pasos + 1);
    b.modelo->deshacer();
    QCOMPARE(b.sala(), antes);
    QCOMPARE(b.modelo->pilaDeDeshacer().size(), pasos);
}

void PruebaPlano::ctrlRuedaAcercaSobreElPuntero_data()
{
    QTest::addColumn<int>("lineas");
    QTest::addColumn<QPointF>("puntero");
    QTest::addColumn<bool>("conTarjeta");
    QTest::newRow("una línea hacia arriba") << 1 << QPointF(300, 200) << false;
    QTest::newRow("dos líneas hacia abajo") << -2 << QPointF(820, 610) << false;
    QTest::newRow("en el centro") << 3 << QPointF(500, 350) << false;
    // The room fits left of a docked card: the zoom's centre is that part's, not the plan's.
    QTest::newRow("con la tarjeta acoplada") << 2 << QPointF(300, 200) << true;
}

void PruebaPlano::ctrlRuedaAcercaSobreElPuntero()
{
    QFETCH(int, lineas);
    QFETCH(QPointF, puntero);
    QFETCH(bool, conTarjeta);
    Sala::Banco b;
    // The summary selection docks its card and takes width from the plan, while no selection
    // leaves the full width; the next check makes sure that each row really has the layout it is
    // about.
    b.modelo->ponerSeleccion(EstudioFacade::Seleccion::de(conTarjeta ? EstudioFacade::Seleccion::Caso::resumen
                                                                     : EstudioFacade::Seleccion::Caso::ninguna));
    QCOMPARE(Plano::libre(*b.modelo, b.plano->size()).width() < b.plano->width(), conTarjeta);
    const Punto bajo = b.plano->transformacion().enPlano(puntero);
    rueda(b.plano.get(), puntero, QPoint(0, 120 * lineas), Qt::ControlModifier);
    // Each line multiplies the zoom by e^0.08, so the same number of lines up and down cancels
    // out. Two lines down from 1 give e^-0.16, about 0.85.
    QVERIFY(std::abs(b.modelo->zoomDelPlano() - std::exp(0.08 * lineas)) < 1e-9);
    const QPointF despues = b.plano->transformacion().enPantalla(bajo);
    QVERIFY2(std::hypot(despues.x() - puntero.x(), despues.y() - puntero.y()) < 1e-6,
             "the plan point under the pointer stays under it");
}

void PruebaPlano::laRuedaSinCtrlDesplaza()
{
    Sala::Banco b;
    rueda(b.plano.get(), QPointF(400, 300), QPoint(-120, 240), Qt::NoModifier);
    QCOMPARE(b.modelo->zoomDelPlano(), 1.0);
    // 120 angle units move the plan 8 points, keeping the sign: -120 gives -8 and 240 gives 16.
    QCOMPARE(b.modelo->desplazamientoDelPlano(), QSizeF(-8, 16));
}

void PruebaPlano::elPanelTactilAcercaPorSusPuntos()
{
    Sala::Banco b;
    const QPointF puntero(640, 420);
    // A touchpad event carries both deltas. The zoom must follow the 10 pixels, at 0.01 each in
    // the exponent, giving e^0.1; going by the 30 angle units at the wheel's rate would give
    // e^0.02.
    QWheelEvent evento(puntero, b.plano->mapToGlobal(puntero), QPoint(0, 10), QPoint(0, 30), Qt::NoButton,
                       Qt::ControlModifier, Qt::ScrollUpdate, false);
    QApplication::sendEvent(b.plano.get(), &evento);
    QVERIFY(std::abs(b.modelo->zoomDelPlano() - std::exp(0.1)) < 1e-9);
    QWheelEvent paneo(puntero, b.plano->mapToGlobal(puntero), QPoint(5, -7), QPoint(15, -21), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    // Zooming about a pointer off centre shifts the plan too, so the pan is measured from this
    // offset and not from zero. It follows the pixel delta one to one: (5, -7).
    const QSizeF antes = b.modelo->desplazamientoDelPlano();
    QApplication::sendEvent(b.plano.get(), &paneo);
    QCOMPARE(b.modelo->desplazamientoDelPlano(), antes + QSizeF(5, -7));
}

void PruebaPlano::unDialogoEncimaSeQuedaConLaRueda()
{
    Sala::Banco b;
    b.plano->hide();
    QWidget ventana;
    ventana.resize(1000, 700);
    // The plan moves under ventana so that it and the dialog are siblings in one window; the
    // dialog is created later and so is stacked above it.
    b.plano->setParent(&ventana);
    b.plano->setGeometry(0, 0, 1000, 700);
    QWidget dialogo(&ventana);  // a sheet laid over the plan, as the study window's dialogs are
    dialogo.setGeometry(300, 200, 400, 300);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    const QPoint sobreElDialogo(500, 350);
    // childAt picks the child at that point, as a real pointer would. Sending the events straight
    // to the plan would say nothing about the dialog.
    QWidget* destino = ventana.childAt(sobreElDialogo);
    QCOMPARE(destino, &dialogo);
    const QPoint local = destino->mapFrom(&ventana, sobreElDialogo);
    rueda(destino, local, QPoint(0, 120), Qt::ControlModifier);
    rueda(destino, local, QPoint(0, 120), Qt::NoModifier);
    QTest::mousePress(destino, Qt::MiddleButton, {}, local);
    QTest::mouseMove(destino, local + QPoint(40, 40));
    QTest::mouseRelease(destino, Qt::MiddleButton, {}, local + QPoint(40, 40));
    b.modelo->ponerHerramienta(Herramienta::zoom);
    QTest::mousePress(destino, Qt::RightButton, {}, local);
    QTest::mouseRelease(destino, Qt::RightButton, {}, local);
    QCOMPARE(b.modelo->zoomDelPlano(), 1.0);
    QCOMPARE(b.modelo->desplazamientoDelPlano(), QSizeF(0, 0));

    // Beside the dialog the plan has them.
    rueda(b.plano.get(), QPointF(100, 100), QPoint(0, 120), Qt::ControlModifier);
    QVERIFY(b.modelo->zoomDelPlano() > 1);
    // ventana is declared after b and so is destroyed first, and it would delete the plan as its
    // child. Taking the plan out leaves the unique_ptr in Banco as its single owner.
    b.plano->setParent(nullptr);
}

void PruebaPlano::laManoDesplazaSoloAlMoverse()
{
    Sala::Banco b;
    b.modelo->ponerHerramienta(Herramienta::mano);
    const Recinto antes = b.sala();
    // A click without travel must not pan. The drag that follows shifts the plan by its own
    // travel: 460 - 400 = 60 and 280 - 300 = -20.
    PULSAR_EN(b.plano.get(), QPoint(400, 300));
    QCOMPARE(b.modelo->desplazamientoDelPlano(), QSizeF(0, 0));
    arrastrar(b.plano.get(), QPoint(400, 300), QPoint(460, 280));
    QCOMPARE(b.modelo->desplazamientoDelPlano(), QSizeF(60, -20));
    QCOMPARE(b.sala(), antes);
}

void PruebaPlano::elBotonDelMedioDesplaza()
{
    Sala::Banco b;
    const Recinto antes = b.sala();
    QTest::mousePress(b.plano.get(), Qt::MiddleButton, {}, QPoint(500, 300));
    QTest::mouseMove(b.plano.get(), QPoint(530, 340));
    QTest::mouseMove(b.plano.get(), QPoint(1100, 350));  // beyond the plan's edge it keeps panning
    QTest::mouseRelease(b.plano.get(), Qt::MiddleButton, {}, QPoint(1100, 350));
    // The whole way from the press to the last move counts, with no cut at the plan's 1000-point
    // width: 1100 - 500 = 600 and 350 - 300 = 50.
    QCOMPARE(b.modelo->desplazamientoDelPlano(), QSizeF(600, 50));
    QCOMPARE(b.sala(), antes);
}

void PruebaPlano::unaPosicionSoloSeMueveAlArrastrarla_data()
{
    QTest::addColumn<QPoint>("recorrido");
    QTest::addColumn<bool>("semueve");
    QTest::newRow("clic") << QPoint(0, 0) << false;
    QTest::newRow("3 pt") << QPoint(3, 0) << false;
    QTest::newRow("arrastre") << QPoint(60, 0) << true;
}

void PruebaPlano::unaPosicionSoloSeMueveAlArrastrarla()
{
    QFETCH(QPoint, recorrido);
    QFETCH(bool, semueve);
    Proyecto p = Sala::proyecto();
    Posicion pos;
    pos.numero = 1;
    pos.x = 1.5;
    pos.y = 3.0;
    p.plan.posiciones = {pos};
    Sala::Banco b(p);
    b.modelo->ponerVista(Vista::medicion);
    // This spot also lies on the sample dimension line, which runs from (1, 3) to (4, 3); in the
    // measuring view the press has to find the position.
    const QPoint donde = b.en({1.5, 3.0});
    QTest::mousePress(b.plano.get(), Qt::LeftButton, {}, donde);
    QTest::mouseMove(b.plano.get(), donde + recorrido);
    QTest::mouseRelease(b.plano.get(), Qt::LeftButton, {}, donde + recorrido);
    const Posicion& ahora = b.modelo->proyecto()->plan.posiciones.at(0);
    QCOMPARE(ahora.x != 1.5, semueve);
    QCOMPARE(ahora.y, 3.0);
    QVERIFY(!b.modelo->posicionArrastrada());
    if (!semueve)
        QCOMPARE(b.modelo->seleccion(), Seleccion::dePosicion(1));
}

void PruebaPlano::queHay_data()
{
    QTest::addColumn<Vista::Caso>("vista");
    QTest::addColumn<Herramienta::Caso>("herramienta");
    QTest::addColumn<Punto>("donde");
    QTest::addColumn<QPoint>("corrido");  // points off the object, inside its tolerance
    QTest::addColumn<std::optional<Encima>>("esperado");

    const Recinto r = Sala::recinto();
    const QUuid ventana = r.aberturas[0].id, cota = r.cotas[0].id;
    QTest::newRow("esquina") << Vista::recinto << Herramienta::elegir << Punto{0, 4.1} << QPoint(6, -6)
                             << std::optional(Encima::de(C::vertice, 3));
    QTest::newRow("muro") << Vista::recinto << Herramienta::elegir << Punto{5.4, 2.0} << QPoint(8, 0)
                          << std::optional(Encima::de(C::muro, 1));
    // The window runs from 2.0 to 3.2 m along the wall, with its middle at 2.6. Both the wall and
    // the opening are within reach there, and the opening has to win.
    QTest::newRow("ventana antes que su muro")
        << Vista::recinto << Herramienta::elegir << Punto{2.6, 0} << QPoint(0, 8)
        << std::optional(Encima::conId(C::abertura, ventana));
    QTest::newRow("bocina") << Vista::recinto << Herramienta::elegir << Punto{3.6, 1.0} << QPoint(12, 10)
                            << std::optional(Encima::deBocina(Bocina::Letra::b));
    QTest::newRow("escucha") << Vista::recinto << Herramienta::elegir << Punto{2.7, 2.8} << QPoint(-10, 10)
                             << std::optional(Encima::de(C::escucha));
    // With the dimension tool an end can be grabbed, here the second, index 1, at (4, 3). With the
    // choosing tool, in the next row, the line is picked as a whole.
    QTest::newRow("punta de cota con su herramienta")
        << Vista::recinto << Herramienta::cota << Punto{4.0, 3.0} << QPoint(5, 0)
        << std::optional(Encima::conId(C::puntoDeCota, cota, false, 1));
    QTest::newRow("cota con elegir") << Vista::recinto << Herramienta::elegir << Punto{2.0, 3.0} << QPoint(0, 4)
                                     << std::optional(Encima::conId(C::cota, cota));
    QTest::newRow("piso") << Vista::recinto << Herramienta::elegir << Punto{4.6, 3.6} << QPoint(0, 0)
                          << std::optional(Encima::de(C::piso));
    QTest::newRow("fuera, lejos de todo") << Vista::recinto << Herramienta::elegir << Punto{7.0, 5.5} << QPoint(0, 0)
                                          << std::optional<Encima>();
    // What can be hit depends on the tool and the view as well as on the place: this same floor
    // point counts for the choosing tool, two rows up, and is nothing for the wall tool.
    QTest::newRow("piso con la herramienta de muro")
        << Vista::recinto << Herramienta::muro << Punto{4.6, 3.6} << QPoint(0, 0) << std::optional<Encima>();
    QTest::newRow("la bocina no se toca con puntos")
        << Vista::recinto << Herramienta::puntos << Punto{1.8, 1.0} << QPoint(0, 0) << std::optional<Encima>();
    QTest::newRow("en medición no hay muros")
        << Vista::medicion << Herramienta::elegir << Punto{5.4, 2.0} << QPoint(0, 0) << std::optional<Encima>();
    // The piece is built in queHay(), so the row leaves its id null and the test fills it in
    // before comparing.
    QTest::newRow("pieza en diseño") << Vista::diseno << Herramienta::elegir << Punto{0, 2.5} << QPoint(10, 0)
                                     << std::optional(Encima::conId(C::pieza, QUuid()));
}

void PruebaPlano::queHay()
{
    QFETCH(Vista::Caso, vista);
    QFETCH(Herramienta::Caso, herramienta);
    QFETCH(Punto, donde);
    QFETCH(QPoint, corrido);
    QFETCH(std::optional<Encima>, esperado);

    Proyecto p = Sala::proyecto();
    Pieza panel;
    panel.cara = p.recintos[0].caras[3].id;  // the last wall, x = 0
    // Measured from the wall's start at (0, 4.1), 1.0 to 2.2 m along it is y from 3.1 down to 1.9.
    // The row for the piece aims at y = 2.5, the middle.
    panel.posicion = 1.0;
    panel.ancho = 1.2;
    panel.alto = 0.6;
    panel.espesorMM = 50;
    Version version;
    version.piezas = {panel};
    p.versiones = {version};
    if (esperado && esperado->caso == C::pieza)
        esperado->id = panel.id;

    Sala::Banco b(p);
    b.modelo->ponerVista(vista);
    b.modelo->ponerHerramienta(herramienta);
    const Transformacion t = b.plano->transformacion();
    // The offset is added after the conversion to the screen, so it stays the same number of
    // points whatever the scale of the plan.
    QCOMPARE(Blanco::queHay(*b.modelo, t.enPantalla(donde) + QPointF(corrido), t), esperado);
}

void PruebaPlano::elLienzoEligeSuContenido_data()
{
    QTest::addColumn<bool>("conProyecto");
    QTest::addColumn<Vista::Caso>("vista");
    QTest::addColumn<Herramienta::Caso>("herramienta");
    QTest::addColumn<int>("contenido");
    using L = Lienzo::Contenido;
    QTest::newRow("sin proyecto, recinto") << false << Vista::recinto << Herramienta::elegir << int(L::nada);
    QTest::newRow("sin proyecto, análisis") << false << Vista::analisis << Herramienta::elegir << int(L::sinMediciones);
    QTest::newRow("sin proyecto, sonda") << false << Vista::analisis << Herramienta::sonda << int(L::sinMediciones);
    QTest::newRow("recinto") << true << Vista::recinto << Herramienta::elegir << int(L::plano);
    QTest::newRow("medición") << true << Vista::medicion << Herramienta::elegir << int(L::plano);
    // The probe brings the plan up even though nothing has been measured; the next row, the same
    // view with another tool, gets the card.
    QTest::newRow("sonda") << true << Vista::analisis << Herramienta::sonda << int(L::plano);
    QTest::newRow("análisis sin barridos") << true << Vista::analisis << Herramienta::elegir << int(L::sinMediciones);
    QTest::newRow("diseño") << true << Vista::diseno << Herramienta::elegir << int(L::diseno);
    QTest::newRow("salidas") << true << Vista::salidas << Herramienta::elegir << int(L::salidas);
}

void PruebaPlano::elLienzoEligeSuContenido()
{
    QFETCH(bool, conProyecto);
    QFETCH(Vista::Caso, vista);
    QFETCH(Herramienta::Caso, herramienta);
    QFETCH(int, contenido);
    QTemporaryDir carpeta;
    qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    EstudioFacade modelo;
    if (conProyecto)
        modelo.abrir(Sala::proyecto(), std::nullopt);
    modelo.ponerVista(vista);
    modelo.ponerHerramienta(herramienta);
    Lienzo lienzo(modelo);
    lienzo.resize(1180, 760);
    QCOMPARE(int(lienzo.contenido()), contenido);
    QCOMPARE(int(Lienzo::elegir(modelo)), contenido);
    if (contenido == int(Lienzo::Contenido::plano))
        QVERIFY(qobject_cast<Plano*>(lienzo.actual()));
}

void PruebaPlano::elBotonDeLaTarjetaVaciaLlevaAMedir()
{
    Sala::Banco b;
    b.modelo->ponerVista(Vista::analisis);
    Lienzo lienzo(*b.modelo);
    lienzo.resize(1180, 760);
    lienzo.show();
    QCOMPARE(lienzo.contenido(), Lienzo::Contenido::sinMediciones);
    // The card's button changes the view in the shared model, and the canvas follows. The button
    // is gone soon after its click, so this pointer must not be used again.
    auto* boton = lienzo.findChild<Boton*>();
    QVERIFY(boton);
    PULSAR_EN(boton, boton->rect().center());
    QCOMPARE(b.modelo->vista(), Vista(Vista::medicion));
    QCOMPARE(lienzo.contenido(), Lienzo::Contenido::plano);
    QTRY_VERIFY(!lienzo.findChild<Boton*>());  // the card went once its click was over
    QVERIFY(qobject_cast<Plano*>(lienzo.actual()));
}

void PruebaPlano::laLecturaSaleDeLaEscalaYLasUnidades_data()
{
    QTest::addColumn<double>("escala");
    QTest::addColumn<bool>("enPies");
    QTest::addColumn<QString>("lectura");
    // 72 points per inch: 100 pt per metre draws a metre 35.28 mm long, 1:28.
    QTest::newRow("metros") << 100.0 << false << QStringLiteral("0.10 m · 1:28");
    // 1200 pt per metre draws a metre 423.3 mm long; 1000 / 423.3 = 2.36, written 1:2. In the next
    // row 50 pt give 17.64 mm and 1:57, and 0.10 m is 0.33 ft.
    QTest::newRow("metros, de cerca") << 1200.0 << false << QStringLiteral("0.10 m · 1:2");
    QTest::newRow("pies") << 50.0 << true << QStringLiteral("0.33 ft · 1:57");
}

void PruebaPlano::laLecturaSaleDeLaEscalaYLasUnidades()
{
    QFETCH(double, escala);
    QFETCH(bool, enPies);
    QFETCH(QString, lectura);
    const bool antes = Formato::enPies();
    Formato::ponerEnPies(enPies);
    const QString hecha = Plano::lecturaDeEscala(escala);
    // The units are restored before comparing, because a failed QCOMPARE returns at once and would
    // leave later tests with the wrong ones.
    Formato::ponerEnPies(antes);
    QCOMPARE(hecha, lectura);
}

void PruebaPlano::unMuroSinLargoNoSeDivide()
{
    // A corner repeated: the second wall has no length and carries an opening.
    Proyecto p = Sala::proyecto();
    Recinto& r = p.recintos[0];
    r.vertices = {{0, 0}, {5.4, 0}, {5.4, 0}, {5.4, 4.1}, {0, 4.1}};
    Cara otra = r.caras[1];
    otra.id = QStringLiteral("muro-sin-largo");
    // The extra face goes in at index 1, for the wall from corner 1 to corner 2, which coincide.
    // The old second wall becomes number 2 and still runs from (5.4, 0) to (5.4, 4.1).
    r.caras.insert(r.caras.begin() + 1, otra);
    r.aberturas[0].cara = otra.id;
    r.cotas[0].puntos = {Cota::Ancla::vertice(1), Cota::Ancla::vertice(2)};
    Sala::Banco b(p);
    std::set<EstudioFacade::Capa> todas(EstudioFacade::capas().begin(), EstudioFacade::capas().end());
    b.modelo->ponerCapasVisibles(todas);
    b.modelo->ponerSeleccion(Seleccion::deAbertura(r.aberturas[0].id));

    // A fraction along a wall needs its length as a divisor. With a length of 0 there is no
    // answer, and both functions say so with an empty result.
    QVERIFY(!Blanco::extremos(b.sala().aberturas[0], b.sala()));
    QVERIFY(!Blanco::puntoDeCorte(1, {5.4, 0}, b.sala()));
    const Transformacion t = b.plano->transformacion();
    QCOMPARE(Blanco::queHay(*b.modelo, t.enPantalla(Punto{5.4, 0}), t), std::optional(Encima::de(C::vertice, 1)));
    // The cursor stands about 0.11 m from the repeated corner, so each tool paints with the
    // pointer near it. The picture itself is not checked: the painting has to finish, and the room
    // has to be the same afterwards.
    for (auto herramienta : {Herramienta::elegir, Herramienta::abertura, Herramienta::puntos, Herramienta::cota}) {
        b.modelo->ponerHerramienta(herramienta);
        b.modelo->ponerCursor(Punto{5.3, 0.05});
        QImage imagen(1000, 700, QImage::Format_ARGB32_Premultiplied);
        QPainter pintor(&imagen);
        b.plano->pintar(pintor, imagen.size());
    }
    QCOMPARE(b.sala(), p.recintos[0]);
}

namespace {

// The next confirmation that shows is answered with the button of this text; its
// question and detail are kept.
struct Respuesta {
    QString pregunta;
    QString detalle;
    void dar(const QString& boton)
    {
        // A modal confirmation holds up the code that opens it and runs its own event loop, and
        // that loop fires this timer. So dar() has to be called before the click that opens the
        // box, and this object has to live until then. Each call serves one box; if none is active
        // when the timer fires, nothing is answered or kept.
        QTimer::singleShot(0, [this, boton] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja)
                return;
            pregunta = caja->text();
            detalle = caja->informativeText();
            for (QAbstractButton* b : caja->buttons())
                if (b->text() == boton)
                    b->click();
        });
    }
};

} // namespace

void PruebaPlano::quitarUnPuntoDelRecorridoSoloSeLlevaElSuyo()
{
    Proyecto p = Sala::proyecto();
    p.trabajo = Trabajo::oficinaAbierta;
    MedicionDeOficina o;
    o.fuente = Punto{0.5, 2};
    o.recorrido = {{1.5, 2}, {2.5, 2}, {3.5, 2}, {4.5, 2}};
    // The keys are indexes into recorrido, so the second point, index 1, is unmeasured. The
    // leading 1, 3 and 4 are the distances from the source at x = 0.5.
    o.medidos = {{0, PuntoDeOficina{1, 0.6, 55}}, {2, PuntoDeOficina{3, 0.4, 49}}, {3, PuntoDeOficina{4, 0.3, 47}}};
    p.oficina = o;
    Sala::Banco b(p);
    b.modelo->ponerVista(Vista::medicion);
    b.modelo->ponerHerramienta(Herramienta::recorrido);
    QCOMPARE(b.modelo->herramienta(), Herramienta(Herramienta::recorrido));
    const auto oficina = [&] { return *b.modelo->proyecto()->oficina; };

    // A point not measured goes without a question and takes nothing else with it.
    PULSAR_CON(b.plano.get(), Qt::LeftButton, Qt::ControlModifier, b.en({2.5, 2}));
    QCOMPARE(oficina().recorrido, (std::vector<Punto>{{1.5, 2}, {3.5, 2}, {4.5, 2}}));
    // Taking out index 1 shifts the later points down, so the measured keys 2 and 3 become 1 and
    // 2; left as they were, they would belong to other points.
    QCOMPARE(oficina().medidos, (std::map<qint64, PuntoDeOficina>{
                                    {0, o.medidos.at(0)}, {1, o.medidos.at(2)}, {2, o.medidos.at(3)}}));
    // One undo step brings it back where it was.
    b.modelo->deshacer();
    QCOMPARE(oficina(), o);

    // A measured point is asked for, saying how many measured points go.
    Respuesta respuesta;
    respuesta.dar(QStringLiteral("Cancelar"));
    PULSAR_CON(b.plano.get(), Qt::LeftButton, Qt::ControlModifier, b.en({3.5, 2}));
    // The question counts from 1, so index 2 is point 3.
    QCOMPARE(respuesta.pregunta, QStringLiteral("¿Quitar el punto 3 del recorrido?"));
    QVERIFY2(respuesta.detalle.contains(QStringLiteral("1 punto medido")), qPrintable(respuesta.detalle));
    QCOMPARE(oficina(), o);
    respuesta.dar(QStringLiteral("Quitar"));
    PULSAR_CON(b.plano.get(), Qt::LeftButton, Qt::ControlModifier, b.en({3.5, 2}));
    QCOMPARE(oficina().recorrido, (std::vector<Punto>{{1.5, 2}, {2.5, 2}, {4.5, 2}}));
    // Index 2 goes with its measurement and 3 moves down to 2; index 0, before the gap, keeps its
    // key.
    QCOMPARE(oficina().medidos, (std::map<qint64, PuntoDeOficina>{{0, o.medidos.at(0)}, {2, o.medidos.at(3)}}));
}

// The analysis view keeps the mode's pressure as a picture between paints; whatever the
// picture was drawn from changes, the plan on screen is the one a fresh plan would paint.
void PruebaPlano::laPresionDelModoSigueAlCambio_data()
{
    QTest::addColumn<QString>("cambio");
    for (const char* cambio : {"otro modo", "recinto más largo", "acercar", "tema oscuro"})
        QTest::newRow(cambio) << QString::fromUtf8(cambio);
}

void PruebaPlano::laPresionDelModoSigueAlCambio()
{
    // The plan alone, without the window background a grab puts under it.
    const auto foto = [](Plano& plano) {
        // A new QImage has undefined contents. It is cleared first so that two pictures of the
        // same plan can be compared pixel by pixel.
        QImage imagen(plano.size(), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        plano.pintar(p, plano.size());
        return imagen;
    };
    QFETCH(QString, cambio);
    Sala::Banco b;
    EstudioFacade& m = *b.modelo;
    m.ponerVista(Vista::analisis);
    // Without this layer the changes below would not test the kept picture.
    QVERIFY(m.capasVisibles().count(EstudioFacade::Capa::presionDelModo));
    // This first painting is what leaves a picture behind that could go stale.
    const QImage antes = foto(*b.plano);
    Apariencia& apariencia = Apariencia::compartida();
    const Tema tema = apariencia.tema();
    const Primario primario = apariencia.primario();

    if (cambio == QStringLiteral("otro modo"))
        m.ponerModoEnPlano(63.5);  // (2, 0, 0) instead of the lowest, (1, 0, 0)
    else if (cambio == QStringLiteral("recinto más largo"))
        m.cambiarRecinto(std::nullopt, QString(), [](Recinto& r) { r.vertices[1].x = r.vertices[2].x = 7.2; });
    else if (cambio == QStringLiteral("acercar"))
        m.acercar(1.6, std::nullopt, b.plano->size());
    else
        apariencia.aplicar(Tema::oscuro, primario);
    const QImage despues = foto(*b.plano);

    // The new plan has no earlier picture, so what it paints from the same model, at the same size
    // and in the current theme, is the reference. It has to be taken before the theme is put back.
    Plano nuevo(m);
    nuevo.resize(b.plano->size());
    const QImage esperado = foto(nuevo);
    apariencia.aplicar(tema, primario);
    // If the change did not show at all, a stale picture would pass the second check.
    QVERIFY(esperado != antes);
    QVERIFY(despues == esperado);
}

// The grid written into a picture: a metre line across is metre-coloured all along, a metre
// line down crosses the fine lines across in its colour, fine lines lie a quarter metre
// apart, and between the lines nothing is written. At seven points a metre the fine lines
// are skipped (under two points apart they would only grey the canvas).
void PruebaPlano::laRejillaPoneLosMetrosSobreLoFino_data()
{
    QTest::addColumn<double>("escala");
    QTest::addColumn<double>("dpr");
    QTest::newRow("40 pt/m") << 40.0 << 1.0;
    QTest::newRow("40 pt/m, 2 px/pt") << 40.0 << 2.0;
    QTest::newRow("7 pt/m: sin finas") << 7.0 << 1.0;
}

void PruebaPlano::laRejillaPoneLosMetrosSobreLoFino()
{
    QFETCH(double, escala);
    QFETCH(double, dpr);
    // The fine colour is translucent, so a fine line laid over a metre line would alter its
    // pixels.
    const QColor fina(10, 20, 30, 200), metro(200, 100, 50, 255);
    const Transformacion t(escala, QPointF(13.3, 7.6));
    QImage imagen((QSizeF(300, 200) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(dpr);
    imagen.fill(Qt::transparent);
    Capas::rejillaEn(imagen, t, fina, metro);
    // pixel() on a premultiplied image gives the stored value, so the expected colours are
    // premultiplied too: red 10 at alpha 200 becomes about 8.
    const QRgb f = qPremultiply(fina.rgba()), m = qPremultiply(metro.rgba());
    // 0.25 m is 10 points at 40 pt/m and 1.75 at 7 pt/m, which is under the 2 points needed.
    const bool conFinas = 0.25 * escala >= 2;
    // Turns metres into a pixel index, rounding once at the end: at 40 pt/m and one pixel per
    // point, 2 m from 7.6 is 87.6, pixel 88, and 3 m from 13.3 is 133.3, pixel 133.
    const auto px = [&](double metros, double origen) { return int(std::lround(origen * dpr + escala * dpr * metros)); };
    // The metre line 2 m across, and the one 3 m down.
    const int y2 = px(2, t.origen.y()), x3 = px(3, t.origen.x());
    for (int x = 0; x < imagen.width(); ++x)
        QCOMPARE(imagen.pixel(x, y2), m);
    // Down the 3 m line: metre everywhere, the fine rows across it included.
    for (int y = 0; y < imagen.height(); ++y)
        QCOMPARE(imagen.pixel(x3, y), m);
    // A quarter metre past the metre lines, at pixels 98 and 143 in the first row. In the row
    // without fine lines the same places must stay transparent.
    const int y225 = px(2.25, t.origen.y()), x325 = px(3.25, t.origen.x());
    // Between the lines: half way to the next fine line, or to the next metre line.
    const double mitad = conFinas ? 0.125 : 0.5;
    // In the first row entreX is pixel 138, between the lines at 133 and 143; at 7 pt/m it is 38,
    // between the metre lines at 34 and 41.
    const int entreX = px(3 + mitad, t.origen.x()), entreY = px(2 + mitad, t.origen.y());
    // A fine line across, away from the metre lines down.
    QCOMPARE(imagen.pixel(entreX, y225), conFinas ? f : 0u);
    // A fine line down, between lines across.
    QCOMPARE(imagen.pixel(x325, entreY), conFinas ? f : 0u);
    // Between all the lines.
    QCOMPARE(imagen.pixel(entreX, entreY), 0u);
}

QTEST_MAIN(PruebaPlano)
#include "tst_plano_lienzo.moc"
