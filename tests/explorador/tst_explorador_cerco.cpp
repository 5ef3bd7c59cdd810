// The fence the walk puts around a file dialog: the dialog shows the walk's folder and
// stays in it whatever a person presses (Backspace, the up button, a folder typed above
// it), and Delete there takes nothing with it. Only keys that cannot lead out reach such
// a dialog, and only plain names are typed into it.

#include "Herramientas/Explorador/Cerco.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QString realDe(const QString& ruta)
{
    return QFileInfo(ruta).canonicalFilePath();
}

// Qt's own dialog (the walk meets no other), opened at `donde` and shown.
struct DialogoAbierto {
    explicit DialogoAbierto(const QString& donde) : dialogo(nullptr, QStringLiteral("Abrir"), donde)
    {
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.show();
    }
    QString carpeta() const { return realDe(dialogo.directory().absolutePath()); }
    QFileDialog dialogo;
};

} // namespace

class PruebaCercoDelExplorador : public QObject {
    Q_OBJECT

    QTemporaryDir base;
    QString propia;  // the walk's folder for dialogs, with a folder "sub" in it

private slots:
    void initTestCase()
    {
        QVERIFY(base.isValid());
        propia = realDe(base.path()) + QStringLiteral("/dialogos");
        QVERIFY(QDir().mkpath(propia + QStringLiteral("/sub/hondo")));
    }

    // Opened at the root, the dialog is moved into the walk's folder; every way up a person
    // has there brings it back at once.
    void noSaleDeSuCarpeta_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("se abre en la raíz") << 0;
        QTest::newRow("Backspace en la lista") << 1;
        QTest::newRow("la carpeta de arriba, escrita") << 2;
        QTest::newRow("la raíz, pedida por el programa") << 3;
        QTest::newRow("Backspace desde una subcarpeta, dos veces") << 4;
    }

    void noSaleDeSuCarpeta()
    {
        QFETCH(int, como);
        DialogoAbierto abierto(QStringLiteral("/"));
        QFileDialog& d = abierto.dialogo;
        Explorador::cercar(d, propia);
        QCOMPARE(abierto.carpeta(), propia);
        auto* lista = d.findChild<QListView*>(QStringLiteral("listView"));
        auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(lista && nombre);
        switch (como) {
        case 1:
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Backspace);
            break;
        case 2:
            nombre->setFocus();
            QTest::keyClicks(nombre, QStringLiteral(".."));
            QTest::keyClick(nombre, Qt::Key_Return);
            break;
        case 3:
            d.setDirectory(QStringLiteral("/"));
            break;
        case 4:
            d.setDirectory(propia + QStringLiteral("/sub/hondo"));
            QCOMPARE(abierto.carpeta(), propia + QStringLiteral("/sub/hondo"));
            lista->setFocus();
            QTest::keyClick(lista, Qt::Key_Backspace);
            QTest::keyClick(lista, Qt::Key_Backspace);
            QTest::keyClick(lista, Qt::Key_Backspace);
            break;
        default:
            break;
        }
        QTRY_COMPARE(abierto.carpeta(), propia);
        // Nothing that leads elsewhere shows, once the walk has looked again.
        Explorador::cercar(d, propia);
        for (const char* parte : {"lookInCombo", "backButton", "forwardButton", "toParentButton", "newFolderButton", "sidebar"}) {
            auto* w = d.findChild<QWidget*>(QLatin1String(parte));
            QVERIFY2(w && !w->isVisible() && !w->isEnabled(), parte);
        }
    }

    // Delete on a folder, and yes to the question: Qt's dialog would remove the tree. In a
    // fenced one nothing asks and nothing goes.
    void suprimirNoBorraNada()
    {
        DialogoAbierto abierto(propia);
        QFileDialog& d = abierto.dialogo;
        Explorador::cercar(d, propia);
        auto* lista = d.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(lista);
        QVERIFY(QTest::qWaitFor([&] { return lista->model()->rowCount(lista->rootIndex()) > 0; }, 5000));
        const QModelIndex sub = lista->model()->index(0, 0, lista->rootIndex());
        QCOMPARE(sub.data().toString(), QStringLiteral("sub"));
        lista->setFocus();
        lista->setCurrentIndex(sub);
        bool pregunto = false;
        QTimer si;
        connect(&si, &QTimer::timeout, this, [&] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                pregunto = true;
                if (QAbstractButton* b = caja->button(QMessageBox::Yes))
                    b->click();
            }
        });
        si.start(20);
        QTest::keyClick(lista, Qt::Key_Delete);
        QTest::qWait(200);
        QVERIFY(!pregunto);
        QVERIFY(QFileInfo(propia + QStringLiteral("/sub/hondo")).isDir());
    }

    // What the walk may press in a file dialog.
    void teclaSegura_data()
    {
        QTest::addColumn<int>("clave");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("segura");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QStringLiteral("\t") << true;
        QTest::newRow("abajo") << int(Qt::Key_Down) << 0 << QString() << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << QStringLiteral("\r") << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << QStringLiteral("\x1b") << true;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << QString() << true;
        QTest::newRow("una letra") << int(Qt::Key_N) << 0 << QStringLiteral("n") << true;
        QTest::newRow("un espacio") << int(Qt::Key_Space) << 0 << QStringLiteral(" ") << true;
        QTest::newRow("Suprimir") << int(Qt::Key_Delete) << 0 << QStringLiteral("\x7f") << false;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << QStringLiteral("\b") << false;
        QTest::newRow("Alt+izquierda") << int(Qt::Key_Left) << int(Qt::AltModifier) << QString() << false;
        QTest::newRow("Alt+arriba") << int(Qt::Key_Up) << int(Qt::AltModifier) << QString() << false;
        QTest::newRow("F2") << int(Qt::Key_F2) << 0 << QString() << false;
        QTest::newRow("Ctrl+H") << int(Qt::Key_H) << int(Qt::ControlModifier) << QString() << false;
        QTest::newRow("barra") << int(Qt::Key_Slash) << 0 << QStringLiteral("/") << false;
        QTest::newRow("izquierda") << int(Qt::Key_Left) << 0 << QString() << false;
    }

    void teclaSegura()
    {
        QFETCH(int, clave);
        QFETCH(int, mods);
        QFETCH(QString, texto);
        QFETCH(bool, segura);
        QCOMPARE(Explorador::teclaSegura(clave, Qt::KeyboardModifiers(mods), texto), segura);
    }

    void nombreLlano_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("llano");
        QTest::newRow("palabra") << QStringLiteral("informe") << true;
        QTest::newRow("con punto") << QStringLiteral(".escondido") << true;
        QTest::newRow("vacío") << QString() << false;
        QTest::newRow("espacios") << QStringLiteral("   ") << false;
        QTest::newRow("punto") << QStringLiteral(".") << false;
        QTest::newRow("dos puntos") << QStringLiteral("..") << false;
        QTest::newRow("ruta") << QStringLiteral("a/b") << false;
        QTest::newRow("raíz") << QStringLiteral("/") << false;
        QTest::newRow("casa") << QStringLiteral("~") << false;
        QTest::newRow("casa de otro") << QStringLiteral("~root") << false;
    }

    void nombreLlano()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, llano);
        QCOMPARE(Explorador::nombreLlano(nombre), llano);
    }

    // Every name the walk types is plain, key by key too.
    void cadaNombreQueEscribeEsLlano()
    {
        QVERIFY(!Explorador::nombresLlanos().isEmpty());
        for (const QString& n : Explorador::nombresLlanos()) {
            QVERIFY2(Explorador::nombreLlano(n), qPrintable(n));
            for (const QChar c : n)
                QVERIFY2(Explorador::teclaSegura(0, {}, QString(c)), qPrintable(n));
        }
    }
};

QTEST_MAIN(PruebaCercoDelExplorador)
#include "tst_explorador_cerco.moc"
