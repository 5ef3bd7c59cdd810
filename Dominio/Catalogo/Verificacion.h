#pragma once
// The check of a treatment after installation against what the proposal promised.

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct Verificacion {
    QDateTime fecha;
    QUuid barrido;
    // Per octave band the figure shown and judged: the mean valid T20, else the mean T30;
    // absent without either.
    std::vector<std::optional<double>> medido;
    std::vector<double> prometido;
    std::vector<bool> dentro;
    bool cerrado = false;

    bool operator==(const Verificacion&) const = default;

    static QJsonObject aJson(const Verificacion& verificacion);
    static void escribir(Json::Escritor& e, const Verificacion& verificacion);
    static Verificacion deJson(const QJsonObject& objeto);
};

size_t qHash(const Verificacion& verificacion, size_t semilla = 0);
