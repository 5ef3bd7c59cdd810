#pragma once
// The third-octave levels measured at one position of an insulation job.

#include "Dominio/Json/Fechas.h"

#include <QDateTime>
#include <QJsonObject>
#include <QUuid>

#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct NivelMedido {
    QUuid id = QUuid::createUuid();
    qint64 posicion = 1;  // the position's number as the user sees it
    std::vector<std::optional<double>> niveles;  // dB per third-octave band, 50 Hz to 5 kHz
    QDateTime fecha = Json::ahora();

    bool operator==(const NivelMedido&) const = default;

    static QJsonObject aJson(const NivelMedido& nivel);
    static void escribir(Json::Escritor& e, const NivelMedido& nivel);
    static NivelMedido deJson(const QJsonObject& objeto);
};

size_t qHash(const NivelMedido& nivel, size_t semilla = 0);
