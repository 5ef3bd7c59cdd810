/*
 * Checks that the look on screen follows the stored settings. After
 * AparienciaDeLosAjustes::seguir(), writes made through Ajustes::cambiar or asignar must show up
 * in the shared Apariencia. Both objects live for the whole process and keep their values between
 * tests, so each test first sets the values it relies on.
 */
#include "SistemaDeDiseno/AparienciaDeLosAjustes.h"

#include "Herramientas/Arranque/Arranque.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Escritura = std::function<void(Ajustes::Datos&)>;
// Lets a data row carry a function, so each row is itself the write to be tried.
Q_DECLARE_METATYPE(Escritura)

class AparienciaDeLosAjustesTest : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("apariencia"));
        // QSettings::setPath does not affect QSettings objects that already exist, so this has to
        // run before the first use of the shared settings in the tests below.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
    }

    void losAjustesMandanElAspecto()
    {
        AparienciaDeLosAjustes::seguir();
        auto& ajustes = Ajustes::compartidos();
        // One call changes three fields, and all three must take effect. The brand colour is
        // stored as six hex digits without a prefix: "112233" becomes 0x112233.
        QVERIFY(ajustes.cambiar([](Ajustes::Datos& d) {
            d.tema = QStringLiteral("claro");
            d.primario = QStringLiteral("rosa");
            d.marcaColor = QStringLiteral("112233");
        }));
        QCOMPARE(Tema::Caso(Apariencia::compartida().tema()), Tema::claro);
        QCOMPARE(Primario::Caso(Apariencia::compartida().primario()), Primario::rosa);
        QCOMPARE(Fichas::Papel::marcaHex(), quint32(0x112233));

        QVERIFY(ajustes.asignar(&Ajustes::Datos::tema, QStringLiteral("oscuro")));
        QCOMPARE(Tema::Caso(Apariencia::compartida().tema()), Tema::oscuro);
    }

    // A look chosen for this run (on the command line) is not undone by a write of some
    // other setting; a write of the theme itself still puts it into effect.
    void elAspectoDeLaCorridaSobreviveAOtrasEscrituras_data()
    {
        QTest::addColumn<Escritura>("escritura");
        QTest::newRow("moneda") << Escritura([](Ajustes::Datos& d) { d.moneda = QStringLiteral("USD"); });
        QTest::newRow("margen") << Escritura([](Ajustes::Datos& d) { d.margen = 0.31; });
        QTest::newRow("marca") << Escritura([](Ajustes::Datos& d) { d.marcaColor = QStringLiteral("445566"); });
        QTest::newRow("tipo de cambio")
            << Escritura([](Ajustes::Datos& d) { d.tiposDeCambio[QStringLiteral("MXN→USD")] = 0.05; });
    }

    void elAspectoDeLaCorridaSobreviveAOtrasEscrituras()
    {
        QFETCH(Escritura, escritura);
        auto& ajustes = Ajustes::compartidos();
        // Puts the currency and the margin back before each row, so that writing USD over MXN, or
        // 0.31 over 0.18, is a real change and not a write of the same value.
        QVERIFY(ajustes.cambiar([](Ajustes::Datos& d) {
            d.tema = QStringLiteral("oscuro");
            d.primario = QStringLiteral("violeta");
            d.moneda = QStringLiteral("MXN");
            d.margen = 0.18;
        }));
        AparienciaDeLosAjustes::seguir();
        QCOMPARE(Tema::Caso(Apariencia::compartida().tema()), Tema::oscuro);
        // From here the look (claro, cielo) differs from the settings, which still hold oscuro and
        // violeta. If a write reapplied all the settings, the theme would turn dark again and the
        // checks after it would fail.
        Arranque::temaDeEstaCorrida(Arranque::leer({"quilvano", "--tema", "claro", "--primario", "cielo"}));
        QCOMPARE(Tema::Caso(Apariencia::compartida().tema()), Tema::claro);

        QVERIFY(ajustes.cambiar(escritura));
        QCOMPARE(Tema::Caso(Apariencia::compartida().tema()), Tema::claro);
        QCOMPARE(Primario::Caso(Apariencia::compartida().primario()), Primario::cielo);

        // Accent and theme are written one at a time, since each has to replace the run's choice
        // when it is the field that changed.
        QVERIFY(ajustes.asignar(&Ajustes::Datos::primario, QStringLiteral("rosa")));
        QCOMPARE(Primario::Caso(Apariencia::compartida().primario()), Primario::rosa);
        QVERIFY(ajustes.asignar(&Ajustes::Datos::tema, QStringLiteral("sistema")));
        QCOMPARE(Tema::Caso(Apariencia::compartida().tema()), Tema::sistema);
    }

    void textosDesconocidosConservanElAspecto()
    {
        Ajustes::Datos d;
        d.tema = QStringLiteral("claro");
        d.primario = QStringLiteral("cielo");
        // Applies a local Datos directly, without writing any setting, to give a known look for
        // the unknown names to leave in place.
        AparienciaDeLosAjustes::aplicar(d);
        d.tema = QStringLiteral("morado");
        d.primario = QStringLiteral("nada");
        AparienciaDeLosAjustes::aplicar(d);
        QCOMPARE(Tema::Caso(Apariencia::compartida().tema()), Tema::claro);
        QCOMPARE(Primario::Caso(Apariencia::compartida().primario()), Primario::cielo);
    }
};

QTEST_MAIN(AparienciaDeLosAjustesTest)
#include "tst_apariencia_de_los_ajustes.moc"
