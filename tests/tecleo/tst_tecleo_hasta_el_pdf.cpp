// From the start window to the exported report with the keyboard alone, as a person who
// uses no pointer goes: Tab and Shift+Tab to a control, Space or Return on it, and the
// menu keys. Only the system's save dialog is answered for the person.

#include "Programa.h"

#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Salidas/ModalExportar.h"
#include "Tabular.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

using Tabular::dicho;
using Tabular::foco;
using Tabular::tecla;

class HastaElPdf : public QObject {
    Q_OBJECT

    Muestras::Carpeta carpeta;

private slots:
    void delInicioAlPdfConElTecladoSolo()
    {
        const QString pdf = carpeta.filePath(QStringLiteral("informe.pdf"));
        ModalExportar::ponerPedirRuta([pdf](QWidget*, const QString&) { return pdf; });
        const auto sinRuta = qScopeGuard([] { ModalExportar::ponerPedirRuta({}); });
        InicioFacade::sembrar();
        Programa programa;
        // The report is drawn as the program draws it.
        Informe::conectar(programa.estudio);
        programa.inicio.recargarRecientes();
        programa.ventanas.abrirInicio();
        QWidget* inicio = programa.ventanas.ventanaInicio();
        QVERIFY(inicio && QTest::qWaitForWindowActive(inicio));
        QTRY_VERIFY(foco() && foco()->window() == inicio);

        // A recent project, opened with Return.
        QVERIFY(Tabular::hasta(QStringLiteral("Casa Reforma")));
        tecla(Qt::Key_Return);
        QTRY_VERIFY(programa.ventana() && programa.ventana()->isVisible());
        QWidget* estudio = programa.ventana();
        QVERIFY(QTest::qWaitForWindowActive(estudio));
        QTRY_VERIFY(foco() && foco()->window() == estudio);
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
        ModalExportar* modal = nullptr;
        QTRY_VERIFY((modal = estudio->findChild<ModalExportar*>()) && modal->isVisible());
        QTRY_VERIFY2(modal->isAncestorOf(foco()), qPrintable(dicho(foco())));
        QVERIFY(Tabular::hasta(QStringLiteral("Guardar el PDF")));
        tecla(Qt::Key_Space);
        QVERIFY2(programa.estudio.generandoPDF() || QFileInfo::exists(pdf), qPrintable(dicho(foco())));
        QTRY_VERIFY_WITH_TIMEOUT(!programa.estudio.generandoPDF(), 90000);
        QVERIFY2(!programa.estudio.ultimoError(), qPrintable(programa.estudio.ultimoError().value_or(QString())));
        QFile escrito(pdf);
        QVERIFY(escrito.open(QIODevice::ReadOnly));
        QVERIFY(escrito.read(5) == "%PDF-");
    }
};

QTEST_MAIN(HastaElPdf)
#include "tst_tecleo_hasta_el_pdf.moc"
