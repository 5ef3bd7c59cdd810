#pragma once
// A point of the plan: metres in a room; fractions of the image size for the
// reference points of a background plan.

#include <QJsonObject>

namespace Json {
class Escritor;
}

struct Punto {
    double x = 0;
    double y = 0;

    bool operator==(const Punto&) const = default;

    static QJsonObject aJson(const Punto& punto);
    static void escribir(Json::Escritor& e, const Punto& punto);
    static Punto deJson(const QJsonObject& objeto);
};

size_t qHash(const Punto& punto, size_t semilla = 0);
