#pragma once
// One take: one loudspeaker measured at one microphone position, with the decay
// analysis per octave band (63 Hz to 8 kHz; entry k of every list is the same band).

#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Punto.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct Toma {
    QUuid id = QUuid::createUuid();
    qint64 posicion = 1;  // the plan position's number
    Bocina::Letra bocina = Bocina::Letra::a;
    // Package-relative path of the impulse response; "simulado" for a simulated take.
    std::optional<QString> audio;
    std::vector<double> margen;
    std::vector<std::optional<double>> t20;
    std::vector<std::optional<double>> t30;
    std::vector<std::optional<double>> edt;
    std::vector<bool> valida;
    std::vector<std::optional<QString>> motivo;  // why a band does not count
    // Where the microphone and the loudspeaker stood, kept when they are moved later.
    std::optional<Punto> lugar;
    std::optional<Punto> bocinaEn;

    bool operator==(const Toma&) const = default;

    static QJsonObject aJson(const Toma& toma);
    static void escribir(Json::Escritor& e, const Toma& toma);
    static Toma deJson(const QJsonObject& objeto);
};

size_t qHash(const Toma& toma, size_t semilla = 0);
