#pragma once
// The projects the user worked on lately, newest first, at most 30, kept in the user's
// preferences as a list of package paths. Test runs (QUILVANO_CARPETA set) keep a list of
// their own. There is no cache: every operation reads the stored list.

#include <QString>
#include <QStringList>

namespace Recientes {

inline constexpr int maximo = 30;

// "recientes", or "recientes.pruebas" when QUILVANO_CARPETA is set; chosen at every call.
QString llave();

// The stored list as it is.
QStringList guardadas();

// The stored packages that still hold a "proyecto.json", in stored order. Never writes.
QStringList rutas();

// Puts the package first (once), keeping at most 30 entries.
void anotar(const QString& paquete);

// Removes the package from the list; the package itself is not touched.
void quitar(const QString& paquete);

} // namespace Recientes
