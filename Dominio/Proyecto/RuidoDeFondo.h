#pragma once
// One background-noise measurement: octave-band levels and the NC rating computed when
// it was taken (stored, never recomputed).

#include "Dominio/Json/Casos.h"
#include "Dominio/Json/Fechas.h"

#include <QDateTime>
#include <QJsonObject>

#include <vector>

namespace Json {
class Escritor;
}

struct RuidoDeFondo {
    enum class Condicion { conClima, sinClima };

    QDateTime fecha = Json::ahora();
    std::vector<double> dB;  // one level per octave band, 63 Hz to 8 kHz
    qint64 nc = 0;
    Condicion condicion = Condicion::sinClima;

    bool operator==(const RuidoDeFondo&) const = default;

    static QJsonObject aJson(const RuidoDeFondo& ruido);
    static void escribir(Json::Escritor& e, const RuidoDeFondo& ruido);
    static RuidoDeFondo deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<RuidoDeFondo::Condicion> {
    static constexpr std::pair<RuidoDeFondo::Condicion, const char*> tabla[] = {
        {RuidoDeFondo::Condicion::conClima, "conClima"}, {RuidoDeFondo::Condicion::sinClima, "sinClima"}};
};

size_t qHash(const RuidoDeFondo& ruido, size_t semilla = 0);
