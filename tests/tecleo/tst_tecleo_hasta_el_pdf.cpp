// From the start window to the exported report with the keyboard alone, as a person who
// uses no pointer goes: Tab and Shift+Tab to a control, Space or Return on it, and the
// menu keys. Only the system's save dialog is answered for the person.

#include "Programa.h"

#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Salidas/ModalExportar.h"
#include "tests/Pulsar.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <utility>

namespace {

QWidget* foco()
{
    return QApplication::focusWidget();
}

QString dicho(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(no focus)");
    QString texto = w->accessibleName();
    if (texto.isEmpty())
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            texto = b->text();
    return Pulsar::nombreDe(w) + QStringLiteral(" «") + texto + QStringLiteral("»");
}

bool sellama(const QWidget* w, const QString& nombre)
{
    if (!w)
        return false;
    // A step's row reads its name, then its state.
    if (w->accessibleName() == nombre || w->accessibleName().startsWith(nombre + QStringLiteral(" · ")))
        return true;
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->text() == nombre;
}

void tecla(int cual, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QWidget* w = foco();
    QWidget* destino = w ? w : QApplication::activeWindow();
    QVERIFY2(destino, "no window has the focus");
    QTest::keyClick(destino, Qt::Key(cual), modificadores);
}

// Tab (Shift+Tab going back) until the focus stands on the control called `nombre`, in
// the active window; the stops passed are named when the keyboard cannot get there.
bool tabularHasta(const QString& nombre, bool adelante = true, int maximo = 200)
{
    QStringList pasadas;
    for (int i = 0; i < maximo; ++i) {
        if (sellama(foco(), nombre))
            return true;
        if (pasadas.size() < 80)
            pasadas << dicho(foco());
        QWidget* w = foco() ? foco() : QApplication::activeWindow();
        if (!w)
            break;
        QTest::keyClick(w, Qt::Key_Tab, adelante ? Qt::NoModifier : Qt::ShiftModifier);
    }
    qWarning().noquote() << "Tab never reached" << nombre << "; it passed:\n  " + pasadas.join(QStringLiteral("\n  "));
    return false;
}

} // namespace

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
        QVERIFY(tabularHasta(QStringLiteral("Casa Reforma")));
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
            QVERIFY2(tabularHasta(paso), qPrintable(paso));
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
        QVERIFY(tabularHasta(QStringLiteral("Guardar el PDF")));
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
