#pragma once
// The named states of the program the layout check pictures, in groups small enough that
// one group in one theme and one size runs well under a minute.

#include <QList>
#include <QString>
#include <QStringList>

namespace Revision {

struct Estado {
    QString nombre;
    QStringList argumentos;
};

struct Grupo {
    QString nombre;
    bool conTamano;  // the study window: pictured at the default and at the minimum size
    QList<Estado> estados;
};

const QList<Grupo>& grupos();

} // namespace Revision
