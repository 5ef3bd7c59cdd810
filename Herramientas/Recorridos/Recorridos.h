#pragma once
// "--recorridos": scripted, headless runs of the real models through every job, view,
// dialog state and setting, printing one line per check and ending the process with the
// summary's status (0 all passed, 1 something failed, 2 refused to start).

#include "Herramientas/Recorridos/Corrida.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace Recorridos {

// False at once, touching nothing, without "--recorridos" among the arguments; otherwise
// runs everything and exits the process.
bool siSePidieron(const QStringList& argumentos);

// Why the runner must not empty this folder, or none when it may: an absolute path that is
// not "/", not the home folder or one of its ancestors, and absent, empty, or marked by an
// earlier run as a walkthrough folder.
std::optional<QString> porQueNoVaciar(const QString& carpeta, const QString& casa);

// Empties the folder (removing and recreating it) and marks it as the runner's own.
void vaciar(const QString& carpeta);

using Recorrido = std::function<void(Corrida&)>;
// Every walkthrough in the order they run.
std::vector<Recorrido> todos();

// Runs the walkthroughs with the audio engine off, the settings kept and restored around
// them, then prints the summary. Returns the exit status.
int correr(Corrida& corrida, const std::vector<Recorrido>& recorridos);

} // namespace Recorridos
