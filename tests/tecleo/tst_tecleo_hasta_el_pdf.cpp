// From the start window to the exported report with the keyboard alone, as a person who
// uses no pointer goes: Tab and Shift+Tab to a control, Space or Return on it, and the
// menu keys. Only the system's save dialog is answered for the person.

#include "GuardarElPdf.h"
#include "Programa.h"

#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Tabular.h"

#include <utility>

using Tabular::foco;
using Tabular::tecla;

class HastaElPdf : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void delInicioAlPdfConElTecladoSolo()
    {
        const QString pdf = carpeta.filePath(QStringLiteral("informe.pdf"));
        const RutaDelPdf ruta(pdf);
        InicioFacade::sembrar();
        Programa programa;
        // The report is drawn as the program draws it.
        Informe::conectar(programa.estudio);
        programa.inicio.recargarRecientes();
        programa.ventanas.abrirInicio();
        QVERIFY(Programa::conElTeclado(programa.ventanas.ventanaInicio()));

        // A recent project, opened with Return.
        QVERIFY(Tabular::hasta(QStringLiteral("Casa Reforma")));
        tecla(Qt::Key_Return);
        QWidget* estudio = nullptr;
        QTRY_VERIFY(estudio = Programa::conElTeclado(programa.ventana()));
        QCOMPARE(programa.estudio.proyecto()->nombre, QStringLiteral("Casa Reforma"));

        // Step by step through the project's views, each from its step in the list.
        for (const auto& [paso, vista] : {std::pair(QStringLiteral("Medición"), Vista(Vista::medicion)),
                                          std::pair(QStringLiteral("Análisis"), Vista(Vista::analisis)),
                                          std::pair(QStringLiteral("Diseño"), Vista(Vista::diseno))}) {
            QVERIFY2(Tabular::hasta(paso), qPrintable(paso));
            tecla(Qt::Key_Space);
            Programa::asentar();
            QCOMPARE(programa.estudio.vista(), vista);
        }
        // The last step's row lies below what the list shows at this size and has no stop
        // there: the menu key goes on.
        tecla(Qt::Key_5, Qt::ControlModifier);
        Programa::asentar();
        QCOMPARE(programa.estudio.vista(), Vista(Vista::salidas));

        // The report: with no proposal yet the outputs offer no button of their own, the
        // menu key exports; then the export card's own button.
        tecla(Qt::Key_E, Qt::ControlModifier);
        QPointer<ModalExportar> modal;
        guardarElPdf(programa, estudio, pdf, modal);
    }
};

QTEST_MAIN(HastaElPdf)
#include "tst_tecleo_hasta_el_pdf.moc"
