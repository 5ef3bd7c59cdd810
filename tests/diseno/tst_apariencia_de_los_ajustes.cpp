#include "SistemaDeDiseno/AparienciaDeLosAjustes.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class AparienciaDeLosAjustesTest : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("apariencia"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
    }

    void losAjustesMandanElAspecto()
    {
        AparienciaDeLosAjustes::seguir();
        auto& ajustes = Ajustes::compartidos();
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

    void textosDesconocidosConservanElAspecto()
    {
        Ajustes::Datos d;
        d.tema = QStringLiteral("claro");
        d.primario = QStringLiteral("cielo");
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
