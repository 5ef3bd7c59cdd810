#pragma once
// The projects the user worked on lately, newest first, at most 30, kept in the user's
// preferences as a list of package paths. Test runs (Archivo::carpetaDePruebas set) keep a
// list of their own. There is no cache: every operation reads the stored list, once the
// notes still being written are in.

#include "Dominio/Proyecto/Proyecto.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace Recientes {

inline constexpr int maximo = 30;

// "recientes", or "recientes.pruebas" when Archivo::carpetaDePruebas is set; chosen at
// every call.
QString llave();

// The stored list as it is.
QStringList guardadas();

// The stored packages that still hold a "proyecto.json", in stored order. Never writes.
QStringList rutas();

// What the start window shows for one recent project.
struct Resumen {
    QString url;         // the package folder
    Proyecto proyecto;
    QDateTime modificado; // of "proyecto.json"; the project's creation when unknown

    bool operator==(const Resumen&) const = default;
};

// The packages of `rutas` whose document reads, in stored order.
std::vector<Resumen> resumenes();

// Puts the package first (once), keeping at most 30 entries. Written on a worker, in the
// order noted: writing and syncing the preferences' file costs the window's thread
// milliseconds.
void anotar(const QString& paquete);

// Returns once every note asked for is in the preferences' file: for a reader of the file
// that is not one of these functions, and before the program leaves.
void esperarEscrituras();

// Removes the package from the list; the package itself is not touched.
void quitar(const QString& paquete);

} // namespace Recientes
