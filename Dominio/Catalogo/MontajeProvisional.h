#pragma once
// Stand-in for the room mounting record until the project records provide it.

#include <QJsonObject>
#include <QtGlobal>

struct Montaje {
    enum class Caso { directo, camara };
    Caso caso = Caso::directo;
    qint64 mm = 0;

    static Montaje directo() { return {}; }
    static Montaje camara(qint64 mm) { return {Caso::camara, mm}; }

    bool operator==(const Montaje&) const = default;

    QJsonObject aJson() const;
    static Montaje deJson(const QJsonObject& objeto);
};
