// What a dialog's nested loop holds back: an object asked to go while the dialog waits
// (a card whose fade ends, a screen rebuilt) goes once the loop has returned, nested loops
// included; a dialog deleted under its own loop answers "rejected"; and what arrives from
// outside while a dialog holds the person waits for its answer.

#include "SistemaDeDiseno/BucleAnidado.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// While `dialogo` waits, runs `durante` once and lets the loop turn a while (deferred
// deletions included); then answers the dialog with Esc.
void mientrasEspera(QDialog* dialogo, std::function<void()> durante)
{
    QTimer::singleShot(0, dialogo, [dialogo, durante = std::move(durante)] {
        durante();
        QTimer::singleShot(200, dialogo, [dialogo] { dialogo->reject(); });
    });
}

} // namespace

class BorradosAplazados : public QObject {
    Q_OBJECT

private slots:
    // The object asked to go is the dialog's own parent, the caller still on the stack
    // under the loop; an inner loop hands it on to the outer one.
    void loPedidoDuranteElBucleSeBorraAlVolver_data()
    {
        QTest::addColumn<bool>("anidado");
        QTest::newRow("un diálogo") << false;
        QTest::newRow("un diálogo sobre otro") << true;
    }
    void loPedidoDuranteElBucleSeBorraAlVolver()
    {
        QFETCH(bool, anidado);
        QWidget ventana;
        ventana.show();
        QPointer<QWidget> dueno = new QWidget(&ventana);
        BucleAnidado::Vigilado<QMessageBox> fuera(new QMessageBox(QMessageBox::Warning, {}, QStringLiteral("fuera"),
                                                                  QMessageBox::Cancel, dueno));
        bool vivoAlResponderDentro = false;
        bool vivoAlVolverDeDentro = false;
        bool vivoAlVolverDeFuera = false;
        mientrasEspera(fuera.get(), [&] {
            if (!anidado) {
                dueno->deleteLater();
                return;
            }
            BucleAnidado::Vigilado<QMessageBox> dentro(
                new QMessageBox(QMessageBox::Warning, {}, QStringLiteral("dentro"), QMessageBox::Cancel, &ventana));
            mientrasEspera(dentro.get(), [&] { dueno->deleteLater(); });
            QTimer::singleShot(150, [&] { vivoAlResponderDentro = !dueno.isNull(); });
            dentro.ejecutar();
            // Back in the outer loop: it holds the deletion until it returns in turn.
            QTest::qWait(50);
            vivoAlVolverDeDentro = !dueno.isNull();
        });
        QCOMPARE(fuera.ejecutar(), int(QDialog::Rejected));
        vivoAlVolverDeFuera = !dueno.isNull();
        QVERIFY(vivoAlVolverDeFuera);
        if (anidado) {
            QVERIFY(vivoAlResponderDentro);
            QVERIFY(vivoAlVolverDeDentro);
        }
        // Once control is back in the loop outside, it goes.
        QTRY_VERIFY(dueno.isNull());
    }

    // Whatever deletes a dialog under its loop (its holder's window, or the dialog itself):
    // the loop ends, the answer is "rejected", and nothing is deleted twice.
    void unDialogoBorradoEnSuBucleRechaza_data()
    {
        QTest::addColumn<bool>("conSuVentana");
        QTest::newRow("el diálogo") << false;
        QTest::newRow("su ventana") << true;
    }
    void unDialogoBorradoEnSuBucleRechaza()
    {
        QFETCH(bool, conSuVentana);
        auto* ventana = new QWidget;
        ventana->show();
        BucleAnidado::Vigilado<QMessageBox> caja(
            new QMessageBox(QMessageBox::Warning, {}, QStringLiteral("caja"), QMessageBox::Ok, ventana));
        caja->setDefaultButton(QMessageBox::Ok);
        QMessageBox* const sola = caja.get();
        QTimer::singleShot(0, [&] {
            if (conSuVentana)
                delete ventana;
            else
                delete sola;
        });
        QCOMPARE(caja.ejecutar(), int(QDialog::Rejected));
        QVERIFY(!caja.get());
        if (!conSuVentana)
            delete ventana;
    }

    void loQueLlegaDeFueraEsperaAlDialogo()
    {
        QObject contexto;
        int hechas = 0;
        BucleAnidado::sinDialogoModal(&contexto, [&] { ++hechas; });
        QCOMPARE(hechas, 1);

        BucleAnidado::Vigilado<QMessageBox> caja(
            new QMessageBox(QMessageBox::Warning, {}, QStringLiteral("caja"), QMessageBox::Cancel));
        int hechasDuranteElDialogo = -1;
        mientrasEspera(caja.get(), [&] {
            BucleAnidado::sinDialogoModal(&contexto, [&] { ++hechas; });
            QTimer::singleShot(180, [&] { hechasDuranteElDialogo = hechas; });
        });
        caja.ejecutar();
        QCOMPARE(hechasDuranteElDialogo, 1);
        QTRY_COMPARE(hechas, 2);

        // Its context gone first, it never runs.
        auto* otro = new QObject;
        BucleAnidado::Vigilado<QMessageBox> segunda(
            new QMessageBox(QMessageBox::Warning, {}, QStringLiteral("segunda"), QMessageBox::Cancel));
        mientrasEspera(segunda.get(), [&] {
            BucleAnidado::sinDialogoModal(otro, [&] { ++hechas; });
            delete otro;
        });
        segunda.ejecutar();
        QTest::qWait(300);
        QCOMPARE(hechas, 2);
    }
};

QTEST_MAIN(BorradosAplazados)
#include "tst_anidados_borrados.moc"
