// Linked into every test program: unless the run already names one, projects and the
// separate settings and recent-list keys of test runs go to a temporary folder, so no
// test ever writes into the user's real projects folder or lists. Warnings that always
// mean a fault in the program fail the run.

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>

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

// ---- Warnings that fail the run ----

// Two painters on one device: a widget painted from two places at once.
const char* const avisosQueFallan[] = {
    "QPainter::begin: A paint device can only be painted by one painter at a time",
};

// Qt's own handler, for messages that come back round while one is being passed on.
const QtMessageHandler porOmision = [] {
    const QtMessageHandler h = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(h);
    return h;
}();
std::atomic<QtMessageHandler> siguiente{nullptr};
thread_local bool pasando = false;

bool falla(QtMsgType tipo, const QString& mensaje)
{
    if (tipo != QtWarningMsg)
        return false;
    for (const char* aviso : avisosQueFallan)
        if (mensaje.startsWith(QLatin1String(aviso)))
            return true;
    return false;
}

void alMensaje(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
{
    const QtMessageHandler despues = siguiente.load();
    const QtMessageHandler pasar = pasando || !despues || despues == alMensaje ? porOmision : despues;
    if (falla(tipo, mensaje)) {
        // Passed on as fatal, the test log records the failure before the run ends.
        pasar(QtFatalMsg, contexto, mensaje);
        std::abort();
    }
    pasando = true;
    pasar(tipo, contexto, mensaje);
    pasando = false;
}

// The test library installs its own handler when a run starts and puts the previous one
// back when it ends: this one goes in front of whichever is current, again after any change.
void ponerDelante()
{
    const QtMessageHandler previo = qInstallMessageHandler(alMensaje);
    if (previo != alMensaje)
        siguiente.store(previo);
}

class Vigia : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ponerDelante();
        return false;
    }
};

void vigilarLosAvisos()
{
    QCoreApplication::instance()->installEventFilter(new Vigia(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(vigilarLosAvisos)
