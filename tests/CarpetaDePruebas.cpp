// Linked into every test program: unless the run already names one, projects and the
// separate settings and recent-list keys of test runs go to a temporary folder, so no
// test ever writes into the user's real projects folder or lists. The settings file of a
// program that names no organisation of its own lives there too, and can be written, as
// the program's own can. Warnings that always mean a fault in the program fail the run.

#include <QByteArray>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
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

// Warnings that are faults of the program, not noise: the test that provokes one fails.
namespace AvisosFatales {

const char* const avisos[] = {
    "QPainter::begin: A paint device can only be painted by one painter at a time",
    "Ambiguous shortcut overload", // two actions with one key in one window: the key does nothing
};

QtMessageHandler siguiente = nullptr;

void vigilar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
{
    if (siguiente)
        siguiente(tipo, contexto, mensaje);
    if (tipo != QtWarningMsg || !QTest::currentTestFunction())
        return;
    for (const char* aviso : avisos)
        if (mensaje.contains(QLatin1String(aviso)))
            QTest::qFail(qPrintable(QStringLiteral("Qt warned: ") + mensaje), contexto.file ? contexto.file : __FILE__,
                         contexto.file ? contexto.line : __LINE__);
}

// QTest puts its own handler in place when the run starts, and calls no earlier one: ours
// goes on top of it at the first event delivered inside a test function.
class Instalador : public QObject {
public:
    bool eventFilter(QObject*, QEvent*) override
    {
        if (QTest::currentTestFunction()) {
            siguiente = qInstallMessageHandler(vigilar);
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

void instalar()
{
    QCoreApplication::instance()->installEventFilter(new Instalador);
}

Q_COREAPP_STARTUP_FUNCTION(instalar)

} // namespace AvisosFatales

} // namespace

