#pragma once
// A named treatment proposal made of pieces.

#include "Dominio/Proyecto/Pieza.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <vector>

namespace Json {
class Escritor;
}

struct Version {
    QUuid id = QUuid::createUuid();
    QString nombre;
    std::vector<Pieza> piezas;  // in the order they were added

    bool operator==(const Version&) const = default;

    static QJsonObject aJson(const Version& version);
    static void escribir(Json::Escritor& e, const Version& version);
    static Version deJson(const QJsonObject& objeto);
};

size_t qHash(const Version& version, size_t semilla = 0);
