// Every user text the settings window shows has a translation in each shipped table. The
// texts are gathered as a person meets them: every section of the real window is opened
// with no table installed, so each text the window translates is noted as it is drawn,
// and each table's missing texts are listed one a line.

#include "Pantallas/Ajustes/VentanaAjustes.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "tests/Pulsar.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class PruebaTraducciones : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    QStringList textos_;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("traducciones"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        qputenv("PULSE_SERVER", QByteArray("unix:") + carpeta_.filePath(QStringLiteral("sin-servidor")).toUtf8());
        const QString lista = carpeta_.filePath(QStringLiteral("faltan.txt"));
        qputenv("QUILVANO_FALTAN", lista.toUtf8());
        Idioma::ponerTabla({});

        auto ajustes = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        AjustesFacade modelo(*ajustes);
        VentanaAjustes ventana(modelo);
        ventana.resize(900, 640);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        for (const auto s : AjustesFacade::todas()) {
            QWidget* fila = ventana.fila(AjustesFacade::id(s));
            Pulsar::traerALaVista(fila);
            PULSAR(fila);
            QCOMPARE(modelo.seccion(), s);
            QTest::qWait(30);
        }
        QFile archivo(lista);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        textos_ = QString::fromUtf8(archivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& texto : textos_)
            texto.replace(QStringLiteral("\\n"), QStringLiteral("\n")); // a line break inside a text
        QVERIFY2(textos_.size() > 100, qPrintable(QString::number(textos_.size())));
    }

    void cadaTextoTieneSuTraduccion_data()
    {
        QTest::addColumn<QString>("idioma");
        for (const QString& codigo : Idioma::localizaciones())
            if (codigo != QLatin1String("es"))
                QTest::newRow(qPrintable(codigo)) << codigo;
    }

    void cadaTextoTieneSuTraduccion()
    {
        QFETCH(QString, idioma);
        const auto tabla = Idioma::tablaEnviada(idioma);
        QStringList faltan;
        for (const QString& texto : textos_)
            if (!tabla.contains(texto))
                faltan << texto;
        // The whole list, one text a line, for the translators (a failure message is cut short).
        for (const QString& texto : faltan)
            qInfo().noquote() << idioma << "sin traducir:" << texto;
        QVERIFY2(faltan.isEmpty(), qPrintable(QString::number(faltan.size()) + QStringLiteral(" textos sin traducir")));
    }
};

QTEST_MAIN(PruebaTraducciones)
#include "tst_ajustes_traducciones.moc"
