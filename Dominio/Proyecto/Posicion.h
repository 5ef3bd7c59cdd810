#pragma once
// A numbered microphone position of the measurement plan; its number is its identity.

#include "Dominio/Json/Casos.h"

#include <QJsonObject>

namespace Json {
class Escritor;
}

struct Posicion {
    enum class Origen { propuesta, movida };

    qint64 numero = 1;
    double x = 0;
    double y = 0;
    double z = 1.2;  // microphone height above the floor
    Origen origen = Origen::propuesta;

    bool operator==(const Posicion&) const = default;

    static QJsonObject aJson(const Posicion& posicion);
    static void escribir(Json::Escritor& e, const Posicion& posicion);
    static Posicion deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<Posicion::Origen> {
    static constexpr std::pair<Posicion::Origen, const char*> tabla[] = {
        {Posicion::Origen::propuesta, "propuesta"}, {Posicion::Origen::movida, "movida"}};
};

size_t qHash(const Posicion& posicion, size_t semilla = 0);
