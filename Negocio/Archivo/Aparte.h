#pragma once
// A project kept apart from its own package, when that package cannot take it.

#include "Negocio/Archivo/Archivo.h"

#include <QStringList>

namespace Archivo {

// Writes a project whose own package cannot take it (its save failed, or someone else
// saved the package meanwhile) into a new package at a free name (cut short where the name
// is too long for a folder's), in the first folder of `carpetas` that takes it, with what
// of the old package's audio, plan and versions can be copied. Returns the new package. Throws Error with the last place's reason when none
// takes it, and Json::ErrorDeEscritura as guardar does.
QString guardarAparte(const Proyecto& proyecto, const QString& paquete, const QStringList& carpetas, const QString& plantilla);

} // namespace Archivo
