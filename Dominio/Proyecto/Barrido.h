#pragma once
// One sweep set: a pass of takes over the plan.

#include "Dominio/Json/Fechas.h"
#include "Dominio/Proyecto/Toma.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <vector>

namespace Json {
class Escritor;
}

struct Barrido {
    QUuid id = QUuid::createUuid();
    QDateTime fecha = Json::ahora();           // when the set was started
    std::vector<Toma> tomas;   // in the order they were added
    bool vigente = false;      // the current set, the one the analysis shows
    // No more takes join this set. Kept apart from `vigente` so that making an older set
    // current never reopens a later one; files without the key had it equal to `vigente`.
    bool cerrado = false;

    bool operator==(const Barrido&) const = default;

    static QJsonObject aJson(const Barrido& barrido);
    static void escribir(Json::Escritor& e, const Barrido& barrido);
    static Barrido deJson(const QJsonObject& objeto);
};

size_t qHash(const Barrido& barrido, size_t semilla = 0);
