#include "App/Delegado.h"
#include "App/Instancia.h"
#include "Dominio/Comun/Idioma.h"
#include "Herramientas/Arranque/Opciones.h"
#include "Pantallas/Comun/FechasDeArchivos.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QStringList argumentosDe(int argc, char* argv[])
{
    QStringList lista;
    for (int i = 0; i < argc; ++i)
        lista << QString::fromLocal8Bit(argv[i]);
    return lista;
}

// The self-tests and walkthroughs need no screen: they run offscreen unless the user chose
// a platform, so a DISPLAY that leads nowhere cannot stop them. The windows that stand at
// screen points want X11: prefer it, also under Wayland, when it is there.
void elegirPlataforma(const Arranque::Opciones& opciones)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (opciones.pruebas || opciones.recorridos)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList argumentos = argumentosDe(argc, argv);
    const Arranque::Opciones opciones = Arranque::leer(argumentos);
    elegirPlataforma(opciones);

    int estado = 0;
    {
        QApplication app(argc, argv);
        // Decides where the user defaults live: set before anything reads them.
        QApplication::setOrganizationName(QStringLiteral("Quilvano"));
        QApplication::setApplicationName(QStringLiteral("Quilvano"));
        QApplication::setApplicationVersion(QStringLiteral(QUILVANO_VERSION));
        // The platform's dialogs in the interface language; read after the names above,
        // which say where the chosen language is kept.
        Idioma::cargarTextosDeQt(Idioma::locale());
        FechasDeArchivos::instalar(app, Idioma::locale());
        // Closing the last window never quits: the program stays until asked to.
        QApplication::setQuitOnLastWindowClosed(false);

        bool segundo = false;
        Instancia::esperarAlAnterior();
        // Runs that end by themselves take no part; any other run that wins the lock is the
        // running program.
        std::unique_ptr<Instancia::Turno> turno;
        if (!opciones.foto && !opciones.pdf)
            turno = Instancia::Turno::tomar();
        if (!opciones.algunGuion && !turno) {
            // The program already running takes the packages and comes forward; it may
            // still be starting, so it is given time to listen.
            segundo = Instancia::entregar(opciones.paquetes, 20000);
            if (!segundo) {
                std::fputs("Quilvano ya está abierto y no responde.\n", stderr);
                estado = 1;
            }
        }
        if (!segundo && estado == 0) {
            Delegado delegado(argumentos, std::move(turno));
            delegado.arrancar();
            estado = app.exec();
            // Audio streams and the sound server go before the application object does.
            delegado.terminar();
        }
    }
    // Qt's sound backend can abort while its statics are torn down: leave without them.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(estado);
}
