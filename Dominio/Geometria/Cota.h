#pragma once
// A dimension line drawn on the plan: a span between two anchors or a chain of spans.
// Anchors follow what they are attached to (a corner, an opening's end, a loudspeaker,
// the listening point) or hold a free point.

#include "Dominio/Json/Casos.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Punto.h"

#include <QJsonObject>
#include <QUuid>

#include <variant>
#include <vector>

namespace Json {
class Escritor;
}

struct Cota {
    enum class Tipo { lineal, encadenada };

    struct Ancla {
        struct Libre {
            Punto punto;
            bool operator==(const Libre&) const = default;
        };
        struct Vertice {
            qint64 indice = 0;  // into Recinto::vertices; may no longer exist
            bool operator==(const Vertice&) const = default;
        };
        struct DeAbertura {
            QUuid id;
            bool inicio = true;  // the start of the opening along its wall, else its end
            bool operator==(const DeAbertura&) const = default;
        };
        struct DeBocina {
            Bocina::Letra letra = Bocina::Letra::a;
            bool operator==(const DeBocina&) const = default;
        };
        struct Escucha {
            bool operator==(const Escucha&) const = default;
        };

        std::variant<Libre, Vertice, DeAbertura, DeBocina, Escucha> caso;

        static Ancla libre(Punto punto) { return {Libre{punto}}; }
        static Ancla vertice(qint64 indice) { return {Vertice{indice}}; }
        static Ancla abertura(QUuid id, bool inicio) { return {DeAbertura{id, inicio}}; }
        static Ancla bocina(Bocina::Letra letra) { return {DeBocina{letra}}; }
        static Ancla escucha() { return {Escucha{}}; }

        bool operator==(const Ancla&) const = default;

        static QJsonObject aJson(const Ancla& ancla);
        static void escribir(Json::Escritor& e, const Ancla& ancla);
        static Ancla deJson(const QJsonObject& objeto);
    };

    QUuid id = QUuid::createUuid();
    Tipo tipo = Tipo::lineal;
    std::vector<Ancla> puntos;  // in the order the user placed them

    bool operator==(const Cota&) const = default;

    static QJsonObject aJson(const Cota& cota);
    static void escribir(Json::Escritor& e, const Cota& cota);
    static Cota deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<Cota::Tipo> {
    static constexpr std::pair<Cota::Tipo, const char*> tabla[] = {
        {Cota::Tipo::lineal, "lineal"}, {Cota::Tipo::encadenada, "encadenada"}};
};

size_t qHash(const Cota::Ancla& ancla, size_t semilla = 0);
size_t qHash(const Cota& cota, size_t semilla = 0);
