// A new project from the start window to its exported report with the keyboard alone:
// every step of the new-project dialog, the first proposal in the design view, a line of
// its quotation and the PDF. Only the system's save dialog is answered for the person.

#include "GuardarElPdf.h"
#include "Programa.h"
#include "Tabular.h"

#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Diseno/Propuestas.h"
#include "Pantallas/Informe/DelEstudio.h"

using Tabular::dicho;
using Tabular::foco;
using Tabular::tecla;

class ProyectoNuevo : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void delInicioAlPdfConElTecladoSolo()
    {
        const QString pdf = carpeta.filePath(QStringLiteral("nuevo.pdf"));
        const RutaDelPdf ruta(pdf);
        Programa programa;
        Informe::conectar(programa.estudio);
        programa.ventanas.abrirInicio();
        QVERIFY(Programa::conElTeclado(programa.ventanas.ventanaInicio()));

        QVERIFY(Tabular::hasta(QStringLiteral("Proyecto nuevo")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QCOMPARE(programa.inicio.paso(), InicioFacade::Paso::trabajo);
        // Step 1 opens on the use chosen so far, then on.
        QTRY_VERIFY2(Tabular::sellama(foco(), QStringLiteral("Sala de control")), qPrintable(dicho(foco())));
        QVERIFY(Tabular::hasta(QStringLiteral("Aula")));
        tecla(Qt::Key_Space);
        QCOMPARE(programa.inicio.uso(), UsoDelCuarto::aula);
        QVERIFY(Tabular::hasta(QStringLiteral("Siguiente: quién y dónde")));
        tecla(Qt::Key_Return);
        Programa::asentar();
        QCOMPARE(programa.inicio.paso(), InicioFacade::Paso::nuevo);

        // Step 2: name and client typed where the focus stands.
        teclearAlFoco(QStringLiteral("Sala Norte"));
        QCOMPARE(programa.inicio.nombre(), QStringLiteral("Sala Norte"));
        tecla(Qt::Key_Tab);
        teclearAlFoco(QStringLiteral("Colegio"));
        QCOMPARE(programa.inicio.cliente(), QStringLiteral("Colegio"));
        QVERIFY(Tabular::hasta(QStringLiteral("Siguiente: la forma")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QCOMPARE(programa.inicio.paso(), InicioFacade::Paso::plantilla);

        // Step 3 opens on the use's own template; another one, the height, and the project.
        QTRY_VERIFY2(Tabular::sellama(foco(), QStringLiteral("Aula")), qPrintable(dicho(foco())));
        QVERIFY(Tabular::hasta(QStringLiteral("Sala de control")));
        tecla(Qt::Key_Space);
        QCOMPARE(programa.inicio.plantilla().nombre, QStringLiteral("Sala de control"));
        QVERIFY(Tabular::hasta(QStringLiteral("Alto")));
        QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
        teclearAlFoco(QStringLiteral("3.2"));
        tecla(Qt::Key_Tab);
        QCOMPARE(programa.inicio.alto(), 3.2);
        QVERIFY(Tabular::hasta(QStringLiteral("Usar esta plantilla")));
        tecla(Qt::Key_Space);
        QWidget* estudio = nullptr;
        QTRY_VERIFY(estudio = Programa::conElTeclado(programa.ventana()));
        QCOMPARE(programa.estudio.proyecto()->nombre, QStringLiteral("Sala Norte"));

        // The design view: the first proposal is a panel put on the plan by keys.
        tecla(Qt::Key_4, Qt::ControlModifier);
        Programa::asentar();
        QCOMPARE(programa.estudio.vista(), Vista(Vista::diseno));
        QVERIFY(Tabular::hasta(QStringLiteral("Poner un panel")));
        tecla(Qt::Key_Space);
        QCOMPARE(programa.estudio.herramienta(), Herramienta::pieza);
        QVERIFY(Tabular::hasta(QStringLiteral("Plano del recinto"), false));
        tecla(Qt::Key_Return);
        Programa::asentar();
        const auto propuesta = programa.estudio.versionActiva();
        QVERIFY2(propuesta, qPrintable(dicho(foco())));
        QCOMPARE(propuesta->piezas.size(), size_t(1));

        // Its quotation, then the report.
        QVERIFY(Tabular::hasta(QStringLiteral("Cotizar ") + Propuestas::nombreCorto(propuesta->nombre)));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QCOMPARE(programa.estudio.vista(), Vista(Vista::salidas));
        QVERIFY(programa.estudio.cotizacion());
        // A quantity of its first line typed in, then the report from the sheet's own button.
        const Cotizacion::Partida primera = programa.estudio.cotizacion()->partidas.front();
        QVERIFY(Tabular::hasta(QStringLiteral("Cantidad · ") + primera.concepto));
        QTest::keyClick(foco(), Qt::Key_A, Qt::ControlModifier);
        teclearAlFoco(QStringLiteral("%1").arg(primera.cantidad + 2));
        tecla(Qt::Key_Return);
        Programa::asentar();
        QCOMPARE(programa.estudio.cotizacion()->partidas.front().cantidad, primera.cantidad + 2);
        QVERIFY(Tabular::hasta(QStringLiteral("Generar el PDF")));
        tecla(Qt::Key_Space);
        QPointer<ModalExportar> modal;
        guardarElPdf(programa, estudio, pdf, modal);
        if (QTest::currentTestFailed())
            return;
        // The card gone, the keyboard is back on the button that called it (the sheet was
        // built anew meanwhile), not on the next window button.
        QTRY_VERIFY2(!modal || !modal->isVisible(), qPrintable(dicho(foco())));
        QTRY_VERIFY2(Tabular::sellama(foco(), QStringLiteral("Generar el PDF")), qPrintable(dicho(foco())));
    }

    // Return presses the dialog's main button wherever the focus stands: on a use card, once
    // the arrows chose it, and on a template cell chosen with Space.
    void introDesdeUnaTarjetaPulsaElBotonPrincipal()
    {
        Programa programa;
        programa.ventanas.abrirInicio();
        QVERIFY(Programa::conElTeclado(programa.ventanas.ventanaInicio()));
        QVERIFY(Tabular::hasta(QStringLiteral("Proyecto nuevo")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QTRY_VERIFY2(Tabular::sellama(foco(), QStringLiteral("Sala de control")), qPrintable(dicho(foco())));
        tecla(Qt::Key_Right);
        QCOMPARE(programa.inicio.uso(), UsoDelCuarto::grabacion);
        QVERIFY2(Tabular::sellama(foco(), QStringLiteral("Grabación")), qPrintable(dicho(foco())));
        tecla(Qt::Key_Return);
        Programa::asentar();
        QCOMPARE(programa.inicio.paso(), InicioFacade::Paso::nuevo);
        QCOMPARE(programa.inicio.uso(), UsoDelCuarto::grabacion);

        teclearAlFoco(QStringLiteral("Cabina"));
        QVERIFY(Tabular::hasta(QStringLiteral("Siguiente: la forma")));
        tecla(Qt::Key_Space);
        Programa::asentar();
        QCOMPARE(programa.inicio.paso(), InicioFacade::Paso::plantilla);
        QVERIFY(Tabular::hasta(QStringLiteral("Sala de control")));
        tecla(Qt::Key_Space);
        QCOMPARE(programa.inicio.plantilla().nombre, QStringLiteral("Sala de control"));
        tecla(Qt::Key_Return);
        QTRY_VERIFY(Programa::conElTeclado(programa.ventana()));
        QCOMPARE(programa.estudio.proyecto()->nombre, QStringLiteral("Cabina"));
        QCOMPARE(programa.inicio.paso(), InicioFacade::Paso::nada);
    }
};

QTEST_MAIN(ProyectoNuevo)
#include "tst_tecleo_proyecto_nuevo.moc"
