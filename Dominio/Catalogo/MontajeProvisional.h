#pragma once
// The mounting of a material. The project records define it; until they are present this
// stand-in of the same shape keeps the catalogue building.

#if __has_include("Dominio/Proyecto/Montaje.h")
#include "Dominio/Proyecto/Montaje.h"
#else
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
#define QUILVANO_MONTAJE_PROVISIONAL
#endif
