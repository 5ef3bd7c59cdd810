#pragma once
// The result at one measured point of an open-plan office path.

#include <QJsonObject>

namespace Json {
class Escritor;
}

struct PuntoDeOficina {
    double distancia = 0;  // from the speech source, m
    double sti = 0;
    double hablaA = 0;     // A-weighted speech level, dB

    bool operator==(const PuntoDeOficina&) const = default;

    static QJsonObject aJson(const PuntoDeOficina& punto);
    static void escribir(Json::Escritor& e, const PuntoDeOficina& punto);
    static PuntoDeOficina deJson(const QJsonObject& objeto);
};

size_t qHash(const PuntoDeOficina& punto, size_t semilla = 0);
