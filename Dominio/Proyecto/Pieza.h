#pragma once
// One treatment piece of a proposal, mounted on a face of the room.

#include "Dominio/Json/Casos.h"
#include "Dominio/Proyecto/Punto.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace Json {
class Escritor;
}

struct Pieza {
    enum class Tipo { panel, trampa, nube, difusor };

    QUuid id = QUuid::createUuid();
    Tipo tipo = Tipo::panel;
    QString material;   // key of a catalogue material
    QString cara;       // id of the face it is on; empty while on none
    double posicion = 0;  // along the face from its start to the near edge
    double ancho = 0;
    double alto = 0;
    qint64 espesorMM = 0;
    qint64 camaraMM = 0;  // air gap behind it; 0 for none
    std::optional<Punto> centro;        // plan centre of a ceiling cloud
    std::optional<double> elevacion;    // lower edge above the floor, once the user sets it

    bool operator==(const Pieza&) const = default;

    // Spanish display name ("Panel", "Trampa", …), translated where shown.
    static QString nombre(Tipo tipo);

    static QJsonObject aJson(const Pieza& pieza);
    static void escribir(Json::Escritor& e, const Pieza& pieza);
    static Pieza deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<Pieza::Tipo> {
    static constexpr std::pair<Pieza::Tipo, const char*> tabla[] = {
        {Pieza::Tipo::panel, "panel"},
        {Pieza::Tipo::trampa, "trampa"},
        {Pieza::Tipo::nube, "nube"},
        {Pieza::Tipo::difusor, "difusor"}};
};

size_t qHash(const Pieza& pieza, size_t semilla = 0);
