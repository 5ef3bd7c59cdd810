#pragma once
// Shared set-up of the start-window tests: every file and preference they touch lives in
// one temporary folder, and the projects folder is a fresh folder per test.

#include "Dominio/Proyecto/Proyecto.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace Entorno {

// Points the user's preferences into `carpeta`. Call first.
void preparar(const QTemporaryDir& carpeta);

// A new empty projects folder under `carpeta`, set as QUILVANO_CARPETA; returns it.
QString carpetaDeProyectos(const QTemporaryDir& carpeta);

// Writes the project into `<carpeta>/<nombre>.qlv` and returns the package path.
QString paquete(const QString& carpeta, const Proyecto& proyecto, const QString& nombre);

// Every entry under the folder, hidden ones included, relative to it and sorted.
QStringList contenido(const QString& carpeta);

// A PNG of that size in `carpeta`; returns its path.
QString imagen(const QString& carpeta, const QString& nombre, int ancho, int alto);

} // namespace Entorno
