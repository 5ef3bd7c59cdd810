// What the study window's frame asks of the model: one order decides the dialog on top
// and what Esc closes first; a material chooser whose face is gone closes by itself; the
// opening tool's variants; a floating panel's close.

#include "Entorno.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <QTest>

using Modal = EstudioFacade::Modal;

namespace {

// Drives an EstudioFacade with no window to check how its dialogs stack and close, how the opening
// template is refilled and where a closed floating panel ends up. This helper turns a Modal value
// into the call that opens that dialog, so the dialog order can be tested as rows of data: a list
// to open and the keys expected as they close. The tests build their own facade and open the
// example projects they need, because the dialogs act on the active project. The temporary folder
// is shared and has to be prepared before the first test.
void abrir(EstudioFacade& e, Modal m)
{
    switch (m) {
    case Modal::buscar: e.abrirBuscar(); break;
    case Modal::forma: e.ponerPidiendoNuevaForma(true); break;
    case Modal::borrar: e.ponerPidiendoBorrarRecinto(true); break;
    case Modal::version: e.ponerPidiendoOtraVersion(true); break;
    // This dialog is opened by the id of a version instead of a flag. A random id will do here,
    // since the test opens and closes the dialog without confirming the deletion.
    case Modal::borrarVersion: e.ponerPidiendoBorrarVersion(QUuid::createUuid()); break;
    // The chooser needs the id of a face in the active project, so a project whose room has at
    // least one face must be open by now; front() on an empty list is undefined.
    case Modal::cara: e.ponerCaraEnCatalogo(e.proyecto()->recinto().caras.front().id); break;
    case Modal::guia: e.ponerMostrandoGuia(true); break;
    case Modal::ruido: e.ponerPantallaDeToma(PantallaDeToma::ruidoNoDa()); break;
    case Modal::catalogo: e.ponerMostrandoCatalogo(true); break;
    case Modal::exportar: e.ponerMostrandoExportar(true); break;
    case Modal::verificacion: e.ponerMostrandoVerificacion(true); break;
    case Modal::datos: e.ponerMostrandoDatos(true); break;
    }
}

} // namespace

// Qt Test runs the private slots as tests, calls initTestCase before them and feeds a slot the
// rows of the slot with the same name plus _data.
class PruebaMarco : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        // QVERIFY returns on failure, so preparar is not reached without a usable folder, and a
        // failed initTestCase keeps the tests from running.
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    // Column abiertos is the order of opening and claves the order of closing, top first. In these
    // rows the second is the first reversed.
    void unSoloOrden_data()
    {
        QTest::addColumn<QList<int>>("abiertos");
        QTest::addColumn<QStringList>("claves");
        // Stores the dialogs as plain ints so the column can be a QList<int>; the test casts them
        // back with Modal(m).
        const auto l = [](std::initializer_list<Modal> m) {
            QList<int> r;
            for (Modal x : m)
                r << int(x);
            return r;
        };
        // With no dialog both loops are skipped, which leaves the final checks to run on a freshly
        // opened project.
        QTest::newRow("ninguno") << QList<int>{} << QStringList{};
        QTest::newRow("buscar sobre datos") << l({Modal::datos, Modal::buscar}) << QStringList{"buscar", "datos"};
        QTest::newRow("borrar sobre otra versión") << l({Modal::version, Modal::borrar}) << QStringList{"borrar", "version"};
        QTest::newRow("borrar sobre borrar versión") << l({Modal::borrarVersion, Modal::borrar})
                                                      << QStringList{"borrar", "borrarVersion"};
        QTest::newRow("cara sobre guía y ruido") << l({Modal::ruido, Modal::guia, Modal::cara})
                                                 << QStringList{"cara", "guia", "ruido"};
        // Has the twelve dialogs that abrir handles open together, so opening one must not close
        // another.
        QTest::newRow("todos") << l({Modal::datos, Modal::verificacion, Modal::exportar, Modal::catalogo, Modal::ruido,
                                     Modal::guia, Modal::cara, Modal::borrarVersion, Modal::version, Modal::borrar,
                                     Modal::forma, Modal::buscar})
                               << QStringList{"buscar", "forma", "borrar", "version", "borrarVersion", "cara",
                                              "guia", "ruido", "catalogo", "exportar", "verificacion", "datos"};
    }

    // Each Esc closes exactly the dialog that is on top, the one the window shows.
    void unSoloOrden()
    {
        QFETCH(QList<int>, abiertos);
        QFETCH(QStringList, claves);
        EstudioFacade e;
        e.abrir(Ejemplos::casaReforma(), std::nullopt);
        for (int m : abiertos)
            abrir(e, Modal(m));
        for (const QString& clave : claves) {
            // Stops the test before the next line dereferences an empty optional.
            QVERIFY(e.modalEncima());
            QCOMPARE(EstudioFacade::valor(*e.modalEncima()), clave);
            QVERIFY(e.cerrarModalAbierto());
        }
        QVERIFY(!e.modalEncima());
        // With nothing left to close the call returns false, which lets a caller tell an Esc that
        // closed a dialog from one that did not.
        QVERIFY(!e.cerrarModalAbierto());
        QVERIFY(!e.mostrandoBuscar());
        QVERIFY(!e.caraEnCatalogo());
    }

    // The chooser of a face that the room no longer has, or of another tab's face, closes.
    void laCaraPerdidaSeCierra()
    {
        EstudioFacade e;
        Proyecto otro = Ejemplos::aulaTlalpan();
        // Without faces, this project cannot contain the id taken below from the other one.
        otro.recintos.front().caras.clear();
        e.abrir(otro, std::nullopt);
        // Opened last, so this is the active tab that proyecto() returns.
        e.abrir(Ejemplos::casaReforma(), std::nullopt);
        // Held as a copy because the face that owns the id is erased further down.
        const QString cara = e.proyecto()->recinto().caras.front().id;
        e.ponerCaraEnCatalogo(cara);
        QCOMPARE(e.modalEncima(), std::optional(Modal::cara));
        QCOMPARE(e.caraDelCatalogo()->id, cara);

        // Removes the very face the chooser shows. The chooser follows the id and not the
        // position, so the face that moves to the front does not take its place.
        e.cambiarRecinto(std::nullopt, {}, [&](Recinto& r) {
            r.caras.erase(r.caras.begin());
        });
        QVERIFY(!e.caraEnCatalogo());
        QVERIFY(!e.modalEncima());

        e.ponerCaraEnCatalogo(e.proyecto()->recinto().caras.front().id);
        QVERIFY(e.caraEnCatalogo());
        // The face still exists in its own project, but the id is looked up in the active one,
        // which has no faces.
        e.ponerActivoID(otro.id);
        QVERIFY(!e.caraEnCatalogo());

        e.ponerCaraEnCatalogo(QStringLiteral("no-existe"));
        QVERIFY(!e.caraEnCatalogo());
        QVERIFY(!e.modalEncima());
    }

    void cadaAberturaTieneSuPlantilla_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("ancho");
        QTest::addColumn<double>("alto");
        QTest::addColumn<double>("alfeizar");
        QTest::addColumn<QString>("material");
        QTest::newRow("ventana") << int(Abertura::Tipo::ventana) << 1.2 << 1.5 << 0.9 << QStringLiteral("vidrio");
        QTest::newRow("puerta") << int(Abertura::Tipo::puerta) << 0.9 << 2.1 << 0.0 << QStringLiteral("puerta-madera");
        QTest::newRow("vano") << int(Abertura::Tipo::vano) << 1.0 << 2.1 << 0.0 << QStringLiteral("vano");
        QTest::newRow("domo") << int(Abertura::Tipo::domo) << 1.0 << 1.0 << 2.0 << QStringLiteral("vidrio");
    }

    // Choosing a kind again discards what was typed into the template and picks the tool.
    void cadaAberturaTieneSuPlantilla()
    {
        QFETCH(int, tipo);
        QFETCH(double, ancho);
        QFETCH(double, alto);
        QFETCH(double, alfeizar);
        QFETCH(QString, material);
        EstudioFacade e;
        e.abrir(Ejemplos::casaReforma(), std::nullopt);
        Abertura tecleada = e.aberturaNueva();
        tecleada.tipo = Abertura::Tipo(tipo);
        // No row expects a width of 3, so a typed value that survived would show up in the
        // comparison of ancho.
        tecleada.ancho = 3;
        e.ponerAberturaNueva(tecleada);
        // Kept to check that the refilled template gets a new id and does not reuse the one of the
        // edited template.
        const QUuid antes = e.aberturaNueva().id;
        e.elegirTipoDeAbertura(Abertura::Tipo(tipo));
        const Abertura a = e.aberturaNueva();
        QCOMPARE(int(a.tipo), tipo);
        QCOMPARE(a.ancho, ancho);
        QCOMPARE(a.alto, alto);
        // QCOMPARE allows doubles a relative error, which shrinks to nothing at zero: the rows
        // with 0.0 need exactly 0.
        QCOMPARE(a.alfeizar, alfeizar);
        QCOMPARE(a.material, material);
        QCOMPARE(a.aLaEsquina, 0.0);
        QVERIFY(a.cara.isEmpty());
        QVERIFY(a.id != antes);
        QCOMPARE(Herramienta::Caso(e.herramienta()), Herramienta::abertura);
    }

    void cerrarUnPanelSueltoLoDejaFuera()
    {
        EstudioFacade e;
        e.abrir(Ejemplos::casaReforma(), std::nullopt);
        e.soltarPanel(Panel::capas);
        QVERIFY(e.panelesSueltos().contains(Panel::capas));
        e.cerrarSuelto(Panel::capas);
        QVERIFY(!e.panelesSueltos().contains(Panel::capas));
        // Closing a floating panel does not send it back to the column; it counts as closed until
        // it is opened again.
        QCOMPARE(e.donde(Panel::capas), EstudioFacade::DondeEsta::cerrado);
    }
};

QTEST_GUILESS_MAIN(PruebaMarco)
#include "tst_estudio_marco.moc"
