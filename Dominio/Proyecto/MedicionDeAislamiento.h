#pragma once
// Everything measured for an airborne-insulation job. Per-band lists are third octaves,
// 50 Hz to 5 kHz.

#include "Dominio/Proyecto/NivelMedido.h"

#include <QJsonObject>

#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct MedicionDeAislamiento {
    std::vector<NivelMedido> emisor;
    std::vector<NivelMedido> receptor;
    std::vector<NivelMedido> esquinas;  // low-frequency corner levels of a small receiving room
    std::optional<std::vector<std::optional<double>>> ruido;          // receiving room, dB
    std::optional<std::vector<std::optional<double>>> reverberacion;  // receiving room, s
    qint64 posicionesEmisor = 0;
    qint64 posicionesReceptor = 0;

    // How many of the four parts are there (emitting and receiving levels, noise,
    // reverberation); corners and position counts do not count.
    int cuantas() const;

    bool operator==(const MedicionDeAislamiento&) const = default;

    static QJsonObject aJson(const MedicionDeAislamiento& medicion);
    static void escribir(Json::Escritor& e, const MedicionDeAislamiento& medicion);
    static MedicionDeAislamiento deJson(const QJsonObject& objeto);
};

size_t qHash(const MedicionDeAislamiento& medicion, size_t semilla = 0);
