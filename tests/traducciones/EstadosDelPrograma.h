#pragma once
// The program states the translation tests start, in parts of a few starts each so that a
// part stays well under a minute on a busy machine.

#include <QList>
#include <QStringList>

namespace EstadosDelPrograma {

// The names of the parts, in order.
const QStringList& partes();

// The command lines of one part's starts.
QList<QStringList> estados(const QString& parte);

} // namespace EstadosDelPrograma
