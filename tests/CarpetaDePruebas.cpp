// Linked into every test program: unless the run already names one, projects and the
// separate settings and recent-list keys of test runs go to a temporary folder, so no
// test ever writes into the user's real projects folder or lists.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct CarpetaDePruebas {
    QTemporaryDir carpeta;
    CarpetaDePruebas()
    {
        if (qEnvironmentVariable("QUILVANO_CARPETA").isEmpty() && carpeta.isValid())
            qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
    }
};

const CarpetaDePruebas carpetaDePruebas;

} // namespace
