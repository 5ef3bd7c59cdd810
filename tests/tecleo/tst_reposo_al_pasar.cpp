// The pointer crossing a chart in the study window moves only the read-out: the chart's
// still content is not drawn again while the read-out follows the pointer, and once the
// pointer has left, the chart on the screen is as it was before it came. A change of
// theme draws the still content again. A graph shown again from its tab copies its chart,
// unless what it draws changed while it was hidden; the layers it let go meanwhile are
// drawn again as they were.

#include "Estudio.h"
#include "Quietud.h"

#include "../plano/Sala.h"
#include "tests/estudio/Analizable.h"
#include "tests/PinturasDe.h"
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Apariencia.h"

#include <QScreen>

namespace AlPasarPorLaGrafica {

using Pestana = EstudioFacade::PestanaDeAnalisis;

// The test room with a sweep set to analyse.
Proyecto salaMedida()
{
    Proyecto p = Sala::proyecto();
    p.barridos = {Analizable::barrido({Analizable::medida(1, Bocina::Letra::a), Analizable::medida(1, Bocina::Letra::b)})};
    return p;
}

struct Caso {
    Proyecto proyecto;
    Vista vista = Vista::analisis;
    std::optional<Pestana> pestana;
};

// Each tab once, so that the data each computes are ready; the last one stays.
void visitarConSusDatos(Estudio& e, std::initializer_list<Pestana> pestanas)
{
    for (Pestana p : pestanas) {
        e.m().ponerPestanaDeAnalisis(p);
        QTRY_VERIFY_WITH_TIMEOUT(DatosDeGraficas::de(e.m()).quieto(), 30000);
        Quietud::esperarQuietud();
    }
}

// The largest chart canvas on show in the window's canvas.
LienzoDeGrafica* graficaVisible(Estudio& e)
{
    LienzoDeGrafica* mayor = nullptr;
    for (auto* l : e.ventana->lienzo()->findChildren<LienzoDeGrafica*>())
        if (l->isVisible() && (!mayor || l->width() * l->height() > mayor->width() * mayor->height()))
            mayor = l;
    return mayor;
}

// What the window shows on the screen over `w`.
QImage enPantalla(QWidget* w)
{
    const QPoint esquina = w->mapTo(w->window(), QPoint(0, 0));
    return w->screen()->grabWindow(w->window()->winId(), esquina.x(), esquina.y(), w->width(), w->height()).toImage();
}

void asentar()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace AlPasarPorLaGrafica

Q_DECLARE_METATYPE(AlPasarPorLaGrafica::Caso)

class PruebaReposoAlPasar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    void soloLaLecturaSigueAlPuntero_data()
    {
        using namespace AlPasarPorLaGrafica;
        QTest::addColumn<Caso>("caso");
        QTest::newRow("aéreo, resultado") << Caso{EjemplosPro::aereo()};
        QTest::newRow("impacto, resultado") << Caso{EjemplosPro::impacto()};
        QTest::newRow("predicción, resultado") << Caso{EjemplosPro::prediccion()};
        QTest::newRow("aéreo, niveles por banda") << Caso{EjemplosPro::aereo(), Vista::medicion};
        QTest::newRow("sala, claridad") << Caso{salaMedida(), Vista::analisis, Pestana::claridad};
        QTest::newRow("sala, modos") << Caso{salaMedida(), Vista::analisis, Pestana::modos};
    }

    void soloLaLecturaSigueAlPuntero()
    {
        using namespace AlPasarPorLaGrafica;
        QFETCH(Caso, caso);
        Estudio e(caso.proyecto);
        e.m().ponerVista(caso.vista);
        if (caso.pestana)
            e.m().ponerPestanaDeAnalisis(*caso.pestana);
        QTRY_VERIFY_WITH_TIMEOUT(DatosDeGraficas::de(e.m()).quieto(), 30000);
        Quietud::esperarQuietud();
        LienzoDeGrafica* grafica = graficaVisible(e);
        QVERIFY(grafica);
        QWindow* ventana = e.ventana->windowHandle();
        // The pointer rests over the window, off the chart.
        const QPoint fuera = grafica->mapTo(e.ventana.get(), QPoint(grafica->width() / 2, -6));
        QTest::mouseMove(ventana, fuera);
        Quietud::esperarQuietud();
        QVERIFY(!grafica->lecturaActual());
        const QImage antes = enPantalla(grafica);

        const int dibujos = grafica->dibujosQuietos();
        PinturasDe pinturas(grafica);
        std::vector<std::optional<double>> leidas;
        // Left to right across the chart and back, the read-out box changing sides.
        for (int i = 0; i <= 24; ++i) {
            const double f = 0.04 + 0.92 * (i <= 12 ? i : 24 - i) / 12.0;
            const QPoint punto(int(grafica->width() * f), grafica->height() / 2 + (i % 3) * 9);
            QTest::mouseMove(ventana, grafica->mapTo(e.ventana.get(), punto));
            asentar();
            const auto lectura = grafica->lecturaActual();
            leidas.push_back(lectura ? std::optional(lectura->x) : std::nullopt);
        }
        // The read-out went with the pointer (over the plot; its margins read nothing),
        // and the canvas was painted for it.
        std::vector<double> xs;
        for (const auto& x : leidas)
            if (x)
                xs.push_back(*x);
        QVERIFY2(xs.size() >= 12, "the read-out seldom showed");
        QVERIFY(*std::max_element(xs.begin(), xs.end()) > *std::min_element(xs.begin(), xs.end()) + grafica->width() / 3.0);
        QCOMPARE(leidas[24], leidas[0]);
        QVERIFY(pinturas.cuantas >= 12);
        QCOMPARE(grafica->dibujosQuietos(), dibujos);

        QTest::mouseMove(ventana, fuera);
        asentar();
        QVERIFY(!grafica->lecturaActual());
        QCOMPARE(grafica->dibujosQuietos(), dibujos);
        QCOMPARE(enPantalla(grafica), antes);

        // Another theme is another chart; back in the first, the same one again.
        Apariencia& apariencia = Apariencia::compartida();
        const Tema tema = apariencia.tema();
        apariencia.aplicar(tema == Tema::oscuro ? Tema::claro : Tema::oscuro, apariencia.primario());
        Quietud::esperarQuietud();
        apariencia.aplicar(tema, apariencia.primario());
        Quietud::esperarQuietud();
        QVERIFY(grafica->dibujosQuietos() > dibujos);
        QCOMPARE(enPantalla(grafica), antes);
    }

    void unaPestanaQueVuelveCopiaSuGrafica()
    {
        using namespace AlPasarPorLaGrafica;
        Estudio e(salaMedida());
        e.m().ponerVista(Vista::analisis);
        e.m().ponerPestanaDeAnalisis(Pestana::claridad);
        e.m().ponerParametroDeClaridad(Claridad::Parametro::c80);
        visitarConSusDatos(e, {Pestana::modos, Pestana::claridad});
        LienzoDeGrafica* claridad = graficaVisible(e);
        QVERIFY(claridad);
        const QImage antes = enPantalla(claridad);
        const int dibujos = claridad->dibujosQuietos();

        e.m().ponerPestanaDeAnalisis(Pestana::modos);
        Quietud::esperarQuietud();
        QVERIFY(graficaVisible(e) != claridad);
        e.m().ponerPestanaDeAnalisis(Pestana::claridad);
        Quietud::esperarQuietud();
        QCOMPARE(graficaVisible(e), claridad);
        QCOMPARE(claridad->dibujosQuietos(), dibujos);
        QCOMPARE(enPantalla(claridad), antes);

        // What it draws changed behind another tab: shown again, it draws it anew.
        e.m().ponerPestanaDeAnalisis(Pestana::modos);
        Quietud::esperarQuietud();
        e.m().ponerParametroDeClaridad(Claridad::Parametro::d50);
        QTRY_VERIFY_WITH_TIMEOUT(DatosDeGraficas::de(e.m()).quieto(), 30000);
        e.m().ponerPestanaDeAnalisis(Pestana::claridad);
        Quietud::esperarQuietud();
        QVERIFY(claridad->dibujosQuietos() > dibujos);
        QVERIFY(enPantalla(claridad) != antes);
    }

    // A graph behind another tab lets its cached layers go: when its chart is drawn again
    // after it comes back, the layers come back as they were. (The response's zones, grid
    // and curves are such a layer; the test room's takes give it its curve.)
    void unaCapaSoltadaVuelveComoEra()
    {
        using namespace AlPasarPorLaGrafica;
        const Pestana pestana = Pestana::respuesta;
        Estudio e(salaMedida());
        e.m().ponerVista(Vista::analisis);
        visitarConSusDatos(e, {Pestana::claridad, pestana});
        LienzoDeGrafica* grafica = graficaVisible(e);
        QVERIFY(grafica);
        const QImage antes = enPantalla(grafica);

        e.m().ponerPestanaDeAnalisis(Pestana::claridad);
        Quietud::esperarQuietud();
        e.m().ponerPestanaDeAnalisis(pestana);
        Quietud::esperarQuietud();
        QCOMPARE(graficaVisible(e), grafica);
        const int dibujos = grafica->dibujosQuietos();
        grafica->rehacer();
        Quietud::esperarQuietud();
        QVERIFY(grafica->dibujosQuietos() > dibujos);
        QCOMPARE(enPantalla(grafica), antes);
    }
};

QTEST_MAIN(PruebaReposoAlPasar)
#include "tst_reposo_al_pasar.moc"
