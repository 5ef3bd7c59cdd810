// Linked into every test program: unless the run already names one, projects and the
// separate settings and recent-list keys of test runs go to a temporary folder, so no
// test ever writes into the user's real projects folder or lists. The settings file of a
// program that names no organisation of its own lives there too, and can be written, as
// the program's own can.

#include <QByteArray>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct CarpetaDePruebas {
    QTemporaryDir carpeta;
    CarpetaDePruebas()
    {
        if (qEnvironmentVariable("QUILVANO_CARPETA").isEmpty() && carpeta.isValid())
            qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        if (carpeta.isValid() && QCoreApplication::organizationName().isEmpty()) {
            QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
            const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        }
    }
};

const CarpetaDePruebas carpetaDePruebas;

} // namespace
