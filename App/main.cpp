#include "App/Delegado.h"
#include "App/Instancia.h"
#include "Dominio/Comun/Idioma.h"
#include "Herramientas/Explorador/Explorador.h"
#include "Herramientas/Arranque/Opciones.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Pantallas/Comun/FechasDeArchivos.h"
#include "SistemaDeDiseno/BucleAnidado.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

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
    if (opciones.pruebas || opciones.recorridos || opciones.explorar)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

// Said on standard error and, where a screen shows it, in an alert.
void decir(const QString& texto)
{
    std::fputs((texto + QLatin1Char('\n')).toUtf8().constData(), stderr);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || QGuiApplication::platformName() == QLatin1String("minimal"))
        return;
    BucleAnidado::Vigilado<QMessageBox> caja(new QMessageBox(QMessageBox::Warning, QStringLiteral("Quilvano"), texto, QMessageBox::Ok));
    caja.ejecutar();
}

// How long a running copy is given to answer a later start: 20 s, which a test shortens
// with QUILVANO_PLAZO_DE_RESPUESTA (milliseconds).
int plazoDeRespuesta()
{
    bool bien = false;
    const int ms = qEnvironmentVariableIntValue("QUILVANO_PLAZO_DE_RESPUESTA", &bien);
    return bien && ms >= 0 ? ms : 20000;
}

} // namespace

int main(int argc, char* argv[])
{
    const QStringList argumentos = argumentosDe(argc, argv);
    const Arranque::Opciones opciones = Arranque::leer(argumentos);
    elegirPlataforma(opciones);
    // The walk never touches the person's settings or projects: it refuses to start
    // without a folder of its own, before anything reads them.
    if (const auto motivo = Explorador::prepararCarpeta(opciones)) {
        std::fputs((*motivo + QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
        std::_Exit(2);
    }

    int estado = 0;
    {
        QApplication app(argc, argv);
        // Decides where the user defaults live: set before anything reads them.
        QApplication::setOrganizationName(QStringLiteral("Quilvano"));
        QApplication::setApplicationName(QStringLiteral("Quilvano"));
        QApplication::setApplicationVersion(QStringLiteral(QUILVANO_VERSION));
        // A settings file that is a device, a pipe or a folder is neither waited on nor
        // replaced: this run keeps its settings in a folder of its own, and says so.
        const DestinoDeEscritura preferencias = Ajustes::archivoDeLasPreferencias();
        std::optional<QTemporaryDir> preferenciasAparte;
        if (preferencias.rehusado())
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferenciasAparte.emplace().path());
        // The platform's dialogs in the interface language; read after the names above,
        // which say where the chosen language is kept.
        Idioma::cargarTextosDeQt(Idioma::locale());
        FechasDeArchivos::instalar(app, Idioma::locale());
        // Closing the last window never quits: the program stays until asked to.
        QApplication::setQuitOnLastWindowClosed(false);
        if (preferencias.rehusado())
            decir(Idioma::formato(QStringLiteral("Los ajustes de esta sesión no se guardarán: %@"), {preferencias.motivo()}));

        bool segundo = false;
        Instancia::esperarAlAnterior();
        // Runs that end by themselves take no part; any other run that wins the lock is the
        // running program.
        std::unique_ptr<Instancia::Turno> turno;
        QString sinTurno;
        if (!opciones.foto && !opciones.pdf)
            turno = Instancia::Turno::tomar(&sinTurno);
        if (!opciones.algunGuion && !turno && sinTurno.isEmpty()) {
            // The program already running takes the packages and comes forward; it may
            // still be starting, so it is given time to listen.
            segundo = Instancia::entregar(opciones.paquetes, plazoDeRespuesta());
            if (!segundo) {
                const qint64 pid = Instancia::Turno::quienLoTiene();
                decir(pid > 0 ? Idioma::formato(QStringLiteral("Quilvano ya está abierto (proceso %lld) y no responde."), {pid})
                              : Idioma::traducir(QStringLiteral("Quilvano ya está abierto y no responde.")));
                estado = 1;
            }
        }
        // No lock to be had, and no running program behind that: this run starts on its
        // own, and says why a later start will not find it.
        if (!turno && !sinTurno.isEmpty() && !opciones.algunGuion)
            decir(sinTurno + QLatin1Char(' ')
                  + Idioma::traducir(QStringLiteral("Quilvano arranca igual, pero otro arranque no lo encontrará.")));
        if (!segundo && estado == 0) {
            Delegado delegado(argumentos, std::move(turno));
            // Started inside the loop: an alert the start opens runs within it, so that an
            // end asked meanwhile (a picture run's) ends the loop as well as the alert.
            QTimer::singleShot(0, &delegado, [&delegado] { delegado.arrancar(); });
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
