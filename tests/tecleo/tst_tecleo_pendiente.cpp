// An entry typed and not yet committed belongs to the project it was typed in. With two
// projects open, a height half-typed in one reaches that project's package whatever the
// person does next (closes its tab, switches to the other tab and clicks there, quits),
// and the other project's package is not touched.

#include "Programa.h"

#include "../plano/Sala.h"
#include "Pantallas/Estudio/PestanasDeProyecto.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "tests/Pulsar.h"

#include <QPointer>
#include <QTimer>

using Seleccion = EstudioFacade::Seleccion;

namespace {

CampoNumerico* altoDelRecinto(QWidget* ventana)
{
    for (CampoNumerico* c : ventana->findChildren<CampoNumerico*>(QStringLiteral("alto")))
        if (c->isVisible())
            return c;
    return nullptr;
}

Plano* planoVisible(QWidget* ventana)
{
    for (Plano* p : ventana->findChildren<Plano*>())
        if (p->isVisible())
            return p;
    return nullptr;
}

} // namespace

class PruebaTecleoPendiente : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void loTecleadoEsDeSuProyecto_data()
    {
        QTest::addColumn<QString>("despues");
        QTest::newRow("Ctrl+W") << "cerrar";
        QTest::newRow("otra pestaña y un clic") << "pestana";
        QTest::newRow("Ctrl+Q") << "salir";
    }
    void loTecleadoEsDeSuProyecto()
    {
        QFETCH(QString, despues);

        Programa programa;
        EstudioFacade& e = programa.estudio;
        const Proyecto cafe = Ejemplos::cafeRoma();
        const QString otro = programa.abrir(cafe, carpeta);
        const Proyecto sala = Sala::proyecto();
        const QString propio = programa.abrir(sala, carpeta);
        programa.alFrente();
        QCOMPARE(e.activoID(), std::optional<QUuid>(sala.id));
        const std::map<QString, QByteArray> antesDelOtro = bytesDe(otro);
        QVERIFY(!antesDelOtro.empty());
        const auto historialDelOtro = Archivo::abrir(otro).historial.size();

        // The room's height, in the geometry card, typed and left uncommitted.
        e.ponerVista(Vista::recinto);
        e.ponerSeleccion(Seleccion::de(Seleccion::Caso::geometria));
        Programa::asentar();
        QPointer<CampoNumerico> alto = altoDelRecinto(programa.ventana());
        QVERIFY(alto);
        alto->edicion()->setFocus(Qt::MouseFocusReason);
        alto->edicion()->selectAll();
        teclearAlFoco(QStringLiteral("3.3"));
        QTest::qWait(50);
        Programa::asentar();
        QCOMPARE(Archivo::abrir(propio).recinto().alto, 2.7);

        if (despues == QLatin1String("cerrar")) {
            pulsarAlFoco(Qt::Key_W, Qt::ControlModifier);
            Programa::asentar();
            QCOMPARE(e.abiertos().size(), size_t(1));
            QCOMPARE(e.activoID(), std::optional<QUuid>(cafe.id));
        } else if (despues == QLatin1String("pestana")) {
            auto* pestanas = programa.ventana()->findChild<PestanasDeProyecto*>();
            QVERIFY(pestanas);
            PULSAR_EN(pestanas, pestanas->zona(PestanasDeProyecto::pestana(0)).center().toPoint());
            Programa::asentar();
            QCOMPARE(e.activoID(), std::optional<QUuid>(cafe.id));
            // A click in the other project's plan takes the focus, as leaving a field does.
            Plano* plano = planoVisible(programa.ventana());
            QVERIFY(plano);
            const QPoint fuera = plano->transformacion().enPantalla(Punto{-0.4, -0.4}).toPoint();
            PULSAR_EN(plano, fuera);
            Programa::asentar();
        } else {
            QTimer::singleShot(0, programa.ventana(), [] { pulsarAlFoco(Qt::Key_Q, Qt::ControlModifier); });
            QCOMPARE(QApplication::exec(), 0);
        }

        // The typed height is in its own project, with its history entry.
        QTRY_COMPARE_WITH_TIMEOUT(Archivo::abrir(propio).recinto().alto, 3.3, 5000);
        const Proyecto guardado = Archivo::abrir(propio);
        QVERIFY(!guardado.historial.empty());
        QVERIFY2(guardado.historial.back().titulo.contains(QStringLiteral("3.30")),
                 qPrintable(guardado.historial.back().titulo));
        // The other project was never written.
        QTest::qWait(50);
        Programa::asentar();
        QCOMPARE(Archivo::abrir(otro).historial.size(), historialDelOtro);
        QCOMPARE(Archivo::abrir(otro).recinto().alto, cafe.recinto().alto);
        QVERIFY(bytesDe(otro) == antesDelOtro);
        if (const Proyecto* abierto = e.proyecto(); abierto && abierto->id == cafe.id)
            QCOMPARE(abierto->recinto().alto, cafe.recinto().alto);
    }
};

QTEST_MAIN(PruebaTecleoPendiente)
#include "tst_tecleo_pendiente.moc"
