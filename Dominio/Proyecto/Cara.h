#pragma once
// One surface of a room: a wall, the floor or the ceiling, with its finish material and
// how that material is mounted. Openings and treatment pieces refer to it by `id`.

#include "Dominio/Json/Casos.h"
#include "Dominio/Proyecto/Montaje.h"

#include <QJsonObject>
#include <QString>

namespace Json {
class Escritor;
}

struct Cara {
    enum class Tipo { muro, piso, techo };

    QString id;
    QString nombre;
    Tipo tipo = Tipo::muro;
    QString material;  // key of a catalogue material
    Montaje montaje;

    bool operator==(const Cara&) const = default;

    static QJsonObject aJson(const Cara& cara);
    static void escribir(Json::Escritor& e, const Cara& cara);
    static Cara deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<Cara::Tipo> {
    static constexpr std::pair<Cara::Tipo, const char*> tabla[] = {
        {Cara::Tipo::muro, "muro"}, {Cara::Tipo::piso, "piso"}, {Cara::Tipo::techo, "techo"}};
};

size_t qHash(const Cara& cara, size_t semilla = 0);
