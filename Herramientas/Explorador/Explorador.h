#pragma once
// "--explorar <semilla>": a seeded random walk of the real windows. It clicks, double clicks,
// drags, types and presses keys through the window system's entry points, as a person does
// (the events pass Qt's modality, popups, shortcuts and focus), on whatever window is in
// front: the study window, the start window, the settings, the catalogue, dialogs and
// floating panels. It goes in while dialogs fade in and out; it leaves file dialogs and
// message boxes open for a while before it answers them, and now and then starts the
// program a second time, which hands a package to the running one. With "--con-sonido" it
// measures through a test sound server and acts on the take window while a sweep sounds.
//
// Every action is printed, numbered, as it starts, under a first line with the seed and
// the command that repeats the walk; the same seed chooses the same actions. The walk
// checks that the program answers after every action (a watchdog ends it when an action
// does not come back), and every few hundred actions that the open projects save and read
// back equal through Archivo. A finding prints its reason, the seed and the repeat command
// and ends the process with status 1; a walk without findings ends with 0.
//
// It runs only with QUILVANO_CARPETA set (an absolute folder it may empty): settings,
// projects and backups all go there, never to the person's own. And it runs in a mount
// namespace of its own where nothing but that folder and the temporary folder can be
// written (Encierro.h); file dialogs never leave the folder's "dialogos" (Cerco.h).

#include "Herramientas/Arranque/Opciones.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class EstudioFacade;
struct Proyecto;
class InicioFacade;

namespace Explorador {

// Before the application object exists and before any thread: with "--explorar", empties
// QUILVANO_CARPETA, points every settings, data and runtime location into it, and fences
// the process in (Encierro.h). The reason it must not run otherwise (the process then
// ends with status 2); none without "--explorar" or when ready.
std::optional<QString> prepararCarpeta(const Arranque::Opciones& opciones);

// After the event loop and the application object have ended: when the walk quit the
// program with Ctrl+Q before its last action, this process becomes the same walk again
// (exec), going on at the next action in the folder as the program left it. Returns when
// there is nothing to go on with.
void seguirTrasSalir(const QStringList& argumentos);

// The walk's arguments without "--seguir-en" and its value: the command that repeats it.
QStringList sinSeguir(QStringList argumentos);

// What the walk asks of the window controller, which lives above this layer.
struct Ganchos {
    // The program brought forward, as the dock or a second start does (no window shows).
    std::function<void()> alFrente;
};

// Takes the links and folders the walk opens, so that no browser or file manager starts.
class Enlaces : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
public Q_SLOTS:
    void abrir(const QUrl& url);
};

// Starts the walk once the first window is up. The walk ends the event loop itself.
void empezar(const QStringList& argumentos, const Arranque::Opciones& opciones, EstudioFacade& estudio,
             InicioFacade& inicio, Ganchos ganchos);

// What a package the program counts as saved lacks of the project shown: the first
// difference, or none. The active room of a two-room job is left out: choosing it is not
// an edit, and the program does not save for it.
std::optional<QString> faltaEnElPaquete(const Proyecto& enDisco, const Proyecto& enMemoria);

// How long an action may go without coming back before the walk counts the program hung:
// QUILVANO_EXPLORAR_PLAZO seconds (60 when unset or not a whole number; 0 trips it at once).
int plazoSinRespuesta();

} // namespace Explorador
