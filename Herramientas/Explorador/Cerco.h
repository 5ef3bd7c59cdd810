#pragma once
// The fence the walk puts around every file dialog it meets: the dialog shows the walk's
// folder for dialogs and no other place. Qt's own file dialog goes up a folder on
// Backspace, back on Alt+Left, anywhere through its folder list and its side bar, and
// deletes a whole folder tree on Delete and a confirmation; a walk that reached "/" that
// way took system folders with it. Behind this fence the walk's private mount namespace
// (Encierro.h) still keeps everything else read-only.

#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

class QFileDialog;
class QWidget;

namespace Explorador {

// Moves the dialog into `carpeta` when it shows another folder, and keeps it there: its
// model read-only (no delete, rename or new folder), its side bar, folder list and back,
// forward and up buttons hidden, and a folder outside `carpeta` entered anyhow left for
// `carpeta` as soon as the event loop runs. Called at every step of the walk: what the
// dialog shows again, and where it stands, are seen to each time.
void cercar(QFileDialog& dialogo, const QString& carpeta);

// What the walk may click in a fenced dialog: its name field and its answer buttons.
bool sePuedePulsar(const QFileDialog& dialogo, const QWidget& control);

// A key the walk may press in a file dialog: focus and list moves, Return, Esc, Ctrl+A and
// the characters of a plain name. Never Delete, Backspace, Alt or another Ctrl key.
bool teclaSegura(int clave, Qt::KeyboardModifiers mods, const QString& texto);

// A name that, typed into a file dialog, stays in the folder it shows: no separator, not
// "." or "..", no "~" at its start, not empty.
bool nombreLlano(const QString& nombre);

// The names the walk types into file dialogs, every one of them plain.
const QStringList& nombresLlanos();

} // namespace Explorador
