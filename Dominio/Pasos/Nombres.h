#pragma once
// The names a project holds, as the person reads them. A name the program wrote (a sample's
// project and client, a template's room, the separating element a job starts with) is
// stored as its Spanish key and shown in the language in use; a name the person typed is
// shown exactly as typed, whatever it says. Which of the two a name is, is stored beside it
// (the records' `...DelPrograma`). A document written before that was stored has no mark:
// there a name is read as the program's only when it is one the program writes in that very
// place (the samples' and the templates'), and as the person's otherwise.

#include "Dominio/Proyecto/Proyecto.h"

#include <QString>

#include <optional>

namespace Nombres {

// A stored text as shown: the program's in the language in use, the person's as stored.
QString mostrado(const QString& guardado, bool delPrograma);

bool nombreDelPrograma(const Proyecto& proyecto);
bool clienteDelPrograma(const Proyecto& proyecto);
bool nombreDelPrograma(const Recinto& recinto);
bool nombreDelPrograma(const ElementoSeparador& elemento);
bool descripcionDelPrograma(const ElementoSeparador& elemento);

QString delProyecto(const Proyecto& proyecto);
QString delCliente(const Proyecto& proyecto);
// The room's own name; absent when it has none.
std::optional<QString> delRecinto(const Recinto& recinto);
// The room at `indice` by its name, else "Recinto <n>".
QString delRecinto(const Proyecto& proyecto, size_t indice);
QString delElemento(const ElementoSeparador& elemento);
QString descripcionDelElemento(const ElementoSeparador& elemento);

} // namespace Nombres
