#pragma once
// Everything measured for an open-plan office job, along one path leading away from the
// talker.

#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/PuntoDeOficina.h"

#include <QJsonObject>

#include <map>
#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct MedicionDeOficina {
    std::optional<Punto> fuente;   // where the speech source stands
    std::vector<Punto> recorrido;  // the path's points, in order
    // Measured points keyed by their index in `recorrido`; stored as {"0": …, "2": …}.
    std::map<qint64, PuntoDeOficina> medidos;
    std::optional<double> ruidoA;  // A-weighted background, dB
    std::optional<std::vector<double>> ruidoOctavas;  // background per octave, 125 Hz to 8 kHz

    bool operator==(const MedicionDeOficina&) const = default;

    static QJsonObject aJson(const MedicionDeOficina& medicion);
    static void escribir(Json::Escritor& e, const MedicionDeOficina& medicion);
    static MedicionDeOficina deJson(const QJsonObject& objeto);
};

size_t qHash(const MedicionDeOficina& medicion, size_t semilla = 0);
