// Removing the brand logo deletes only the program's own copy: a stored path that leads
// out of the brand folder leaves the file it names alone.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Each row puts a small file under the data folder, stores its path directly as the logo setting
// and has the model remove the logo. The setting must then be empty in every row, while the file
// goes or stays as the row says. Settings and data share one temporary folder, set up before the
// first row runs.
class PruebaMarca : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("ajustesMarca"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        qputenv("QUILVANO_CARPETA", carpeta_.filePath(QStringLiteral("datos")).toUtf8());
    }

    void soloSeBorraLaCopiaPropia_data()
    {
        QTest::addColumn<QString>("relativa");  // to QUILVANO_CARPETA
        QTest::addColumn<bool>("seBorra");
        QTest::newRow("la copia") << QStringLiteral(".marca/logotipo.png") << true;
        // The folder's name begins with the same characters as .marca, so comparing bare path
        // prefixes would wrongly count it as inside.
        QTest::newRow("carpeta hermana") << QStringLiteral(".marca-vieja/logotipo.png") << false;
        // Starts with .marca/ as text but resolves to Casa.qlv/proyecto.json, so the path has to
        // be normalised before it is compared.
        QTest::newRow("sale con ..") << QStringLiteral(".marca/../Casa.qlv/proyecto.json") << false;
    }
    void soloSeBorraLaCopiaPropia()
    {
        QFETCH(QString, relativa);
        QFETCH(bool, seBorra);
        QSettings().clear();
        const auto ajustes = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        AjustesFacade modelo(*ajustes);

        const QDir datos(carpeta_.filePath(QStringLiteral("datos")));
        const QString ruta = datos.filePath(relativa);
        QVERIFY(QDir().mkpath(QFileInfo(ruta).path()));
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write("x");
        archivo.close();
        // Made in every row, so a file that survives outside it does not owe that to a missing
        // brand folder.
        QVERIFY(QDir(AjustesFacade::carpetaDeLaMarca()).mkpath(QStringLiteral(".")));

        QVERIFY(ajustes->asignar(&Ajustes::Datos::marcaLogo, std::optional<QString>(ruta)));
        modelo.quitarLogotipo();
        QCOMPARE(ajustes->d().marcaLogo, std::nullopt);
        QCOMPARE(QFile::exists(ruta), !seBorra);
        QFile::remove(ruta);
    }
};

QTEST_GUILESS_MAIN(PruebaMarca)
#include "tst_ajustes_marca.moc"
