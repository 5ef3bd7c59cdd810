#pragma once
// An opening in a wall face: window, door, plain opening or dome.

#include "Dominio/Json/Casos.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace Json {
class Escritor;
}

struct Abertura {
    enum class Tipo { ventana, puerta, vano, domo };

    QUuid id = QUuid::createUuid();
    Tipo tipo = Tipo::ventana;
    QString cara;  // id of the wall face it sits in
    double ancho = 1.2;
    double alto = 1.2;
    double alfeizar = 0.9;    // floor to the bottom edge
    double aLaEsquina = 0.5;  // from the wall's start corner to the near side
    QString material;         // key of a catalogue material

    bool operator==(const Abertura&) const = default;

    // Display name of a kind; "Ventana", "Puerta" and "Domo" are source texts the screens
    // translate, the plain opening is already translated.
    static QString nombre(Tipo tipo);

    static QJsonObject aJson(const Abertura& abertura);
    static void escribir(Json::Escritor& e, const Abertura& abertura);
    static Abertura deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<Abertura::Tipo> {
    static constexpr std::pair<Abertura::Tipo, const char*> tabla[] = {
        {Abertura::Tipo::ventana, "ventana"},
        {Abertura::Tipo::puerta, "puerta"},
        {Abertura::Tipo::vano, "vano"},
        {Abertura::Tipo::domo, "domo"}};
};

size_t qHash(const Abertura& abertura, size_t semilla = 0);
