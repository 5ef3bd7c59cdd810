#pragma once
// How a material is mounted: fixed directly on the surface, or standing off it with an
// air cavity. Stored as {"directo": {}} or {"camara": {"mm": 50}}.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Json {
class Escritor;
}

struct Montaje {
    // Depth of the air cavity in millimetres; absent when mounted directly.
    std::optional<qint64> mm;

    static Montaje directo() { return {}; }
    static Montaje camara(qint64 mm) { return {mm}; }
    bool esDirecto() const { return !mm.has_value(); }

    // "directo", or the localised "cámara 50 mm".
    QString nombre() const;

    bool operator==(const Montaje&) const = default;

    static QJsonObject aJson(const Montaje& montaje);
    static void escribir(Json::Escritor& e, const Montaje& montaje);
    static Montaje deJson(const QJsonObject& objeto);
};

size_t qHash(const Montaje& montaje, size_t semilla = 0);
