#pragma once
// Everything measured for an impact-sound job: tapping machine above, microphone below.
// Per-band lists are third octaves, 50 Hz to 5 kHz.

#include "Dominio/Proyecto/NivelMedido.h"

#include <QJsonObject>

#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct MedicionDeImpacto {
    std::vector<NivelMedido> golpes;  // each `posicion` is the tapping machine's position
    std::optional<std::vector<std::optional<double>>> ruido;          // below, machine off, dB
    std::optional<std::vector<std::optional<double>>> reverberacion;  // below, s
    qint64 posicionesDeMaquina = 0;

    // How many of the three parts are there (tapping levels, noise, reverberation).
    int cuantas() const;

    bool operator==(const MedicionDeImpacto&) const = default;

    static QJsonObject aJson(const MedicionDeImpacto& medicion);
    static void escribir(Json::Escritor& e, const MedicionDeImpacto& medicion);
    static MedicionDeImpacto deJson(const QJsonObject& objeto);
};

size_t qHash(const MedicionDeImpacto& medicion, size_t semilla = 0);
