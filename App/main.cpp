#include "Herramientas/Pruebas/Pruebas.h"
#include "SistemaDeDiseno/AparienciaDeLosAjustes.h"

#include <QApplication>
#include <QLabel>

#include <cstring>

namespace {

bool pide(int argc, char* argv[], const char* opcion)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], opcion) == 0)
            return true;
    return false;
}

// The self-tests need no display; without one they still must run.
void sinPantallaSiNoHay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char* argv[])
{
    if (pide(argc, argv, "--pruebas"))
        sinPantallaSiNoHay();

    QApplication app(argc, argv);
    // Decides where the user defaults live: set before anything reads them.
    QApplication::setOrganizationName(QStringLiteral("Quilvano"));
    QApplication::setApplicationName(QStringLiteral("Quilvano"));
    QApplication::setApplicationVersion(QStringLiteral(QUILVANO_VERSION));

    // Runs the self-tests and ends the process when they were asked for.
    Pruebas::siSePidieron(QApplication::arguments());

    AparienciaDeLosAjustes::seguir();

    QLabel ventana(QStringLiteral("Quilvano"));
    ventana.setWindowTitle(QStringLiteral("Quilvano"));
    ventana.resize(640, 400);
    ventana.show();
    return app.exec();
}
