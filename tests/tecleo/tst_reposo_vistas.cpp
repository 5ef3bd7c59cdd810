// An idle program idles in every view: the analysis, design and output views of a room,
// and every view of the insulation and office jobs, with their cards and both side
// columns open, paint nothing after the first frame over two idle seconds.

#include "Estudio.h"
#include "Quietud.h"

#include "Pantallas/Estudio/ColumnaDePanel.h"

#include "../plano/Sala.h"

Q_DECLARE_METATYPE(Vista)
Q_DECLARE_METATYPE(Herramienta::Caso)
Q_DECLARE_METATYPE(Panel)

namespace {

using Ejemplo = Proyecto (*)();
Proyecto salaDeMuestra() { return Sala::proyecto(); }

} // namespace

Q_DECLARE_METATYPE(Ejemplo)

class PruebaReposoVistas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // What is measured is the program's own idling: no sound server whose other
        // clients change device states.
        qputenv("PULSE_SERVER", "unix:/nonexistent/quilvano-sin-servidor");
    }

    void sinNadaQueHacerNoPinta_data()
    {
        QTest::addColumn<Ejemplo>("ejemplo");
        QTest::addColumn<Vista>("vista");
        QTest::addColumn<Herramienta::Caso>("herramienta");
        QTest::addColumn<Panel>("panel");
        const auto fila = [](const char* nombre, Ejemplo ejemplo, Vista vista, Panel panel,
                             Herramienta::Caso herramienta = Herramienta::elegir) {
            QTest::newRow(nombre) << ejemplo << vista << herramienta << panel;
        };
        fila("sala, análisis con la sonda", salaDeMuestra, Vista::analisis, Panel::capas, Herramienta::sonda);
        fila("sala, diseño", salaDeMuestra, Vista::diseno, Panel::biblioteca);
        fila("sala, salidas", salaDeMuestra, Vista::salidas, Panel::historial);
        fila("aéreo, recinto", EjemplosPro::aereo, Vista::recinto, Panel::proyecto);
        fila("aéreo, medición", EjemplosPro::aereo, Vista::medicion, Panel::capas);
        fila("aéreo, análisis", EjemplosPro::aereo, Vista::analisis, Panel::historial);
        fila("impacto, diseño", EjemplosPro::impacto, Vista::diseno, Panel::proyecto);
        fila("oficina, recinto", EjemplosPro::oficina, Vista::recinto, Panel::capas);
        fila("oficina, medición", EjemplosPro::oficina, Vista::medicion, Panel::historial);
        fila("predicción, recinto", EjemplosPro::prediccion, Vista::recinto, Panel::proyecto);
        fila("predicción, diseño", EjemplosPro::prediccion, Vista::diseno, Panel::historial);
    }
    void sinNadaQueHacerNoPinta()
    {
        QFETCH(Ejemplo, ejemplo);
        QFETCH(Vista, vista);
        QFETCH(Herramienta::Caso, herramienta);
        QFETCH(Panel, panel);
        Estudio e(ejemplo());
        e.m().ponerVista(vista);
        e.m().ponerHerramienta(herramienta);
        // Both side columns hold a panel.
        e.m().ponerPanelIzquierdo(Panel::inspector);
        e.m().ponerPanelesDerechos({panel});
        e.ventana->setFocus();
        QVERIFY(e.ventana->columnaIzquierda()->isVisible());
        QVERIFY(e.ventana->columnaDerecha()->isVisible());
        QCOMPARE(e.m().pestanaDerecha(), std::optional<Panel>(panel));
        const QString pinturas = Quietud::pinturasEnReposo();
        QVERIFY2(pinturas.isEmpty(), qPrintable(pinturas));
    }
};

QTEST_MAIN(PruebaReposoVistas)
#include "tst_reposo_vistas.moc"
