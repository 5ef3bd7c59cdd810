#pragma once
// What the quoted proposal promised, kept the moment it was quoted: the verification and
// the act check against these figures, and the room and pieces they were worked out for
// tell a later change of either instead of being promised anew without a word.

#include "Dominio/Proyecto/Pieza.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <vector>

namespace Json {
class Escritor;
}

struct Promesa {
    QUuid version;                  // the proposal quoted
    QDateTime fecha;                // when it was quoted
    std::vector<double> prometido;  // per octave band, 63 Hz first, seconds
    double schroeder = 0;           // Hz, the room's frequency the promise read
    double desde = 0;               // Hz: no figure is promised below it; 0 promises every band
    Recinto recinto;                // what a prediction reads of the room (Tratamiento::recintoDeLaPromesa)
    std::vector<Pieza> piezas;      // the proposal's pieces then

    bool operator==(const Promesa&) const = default;

    static QJsonObject aJson(const Promesa& promesa);
    static void escribir(Json::Escritor& e, const Promesa& promesa);
    static Promesa deJson(const QJsonObject& objeto);
};

size_t qHash(const Promesa& promesa, size_t semilla = 0);
