#pragma once
// Stand-in for the room mounting record until the project records provide it; the same
// shape, so that swapping it is a change of include.

#include <QJsonObject>
#include <QtGlobal>

#include <optional>

struct Montaje {
    std::optional<qint64> mm;  // air cavity; absent when mounted directly

    static Montaje directo() { return {}; }
    static Montaje camara(qint64 mm) { return {mm}; }
    bool esDirecto() const { return !mm.has_value(); }

    bool operator==(const Montaje&) const = default;

    static QJsonObject aJson(const Montaje& montaje);
    static Montaje deJson(const QJsonObject& objeto);
};
