#pragma once
// A country's sound-insulation requirement and the built-in table of them.

#include "Dominio/Aislamiento/FamiliaDeNormas.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct Exigencia {
    QString pais;
    QString norma;
    std::optional<QString> nivel;
    FamiliaDeNormas familia = FamiliaDeNormas::iso;
    std::optional<int> aereoMinimo;    // DnT,w under iso, STC under astm
    std::optional<int> impactoMaximo;  // L'nT,w: lower is better
    std::optional<int> impactoMinimo;  // IIC: higher is better

    bool operator==(const Exigencia&) const = default;

    // "pais|norma|nivel", the level empty when absent: how projects name their choices.
    QString clave() const;
    QString nombreCompleto() const;

    struct Veredicto {
        bool cumple = false;
        int faltan = 0;  // dB missing on the worst limit; 0 when met
        bool operator==(const Veredicto&) const = default;
    };

    // Numbers of the requirement's own family; no verdict when no limit has its number.
    static std::optional<Veredicto> cumple(const Exigencia& exigencia, std::optional<int> aereo,
                                           std::optional<int> impacto);

    static const std::vector<Exigencia>& todas();

    static QJsonObject aJson(const Exigencia& exigencia);
    static void escribir(Json::Escritor& e, const Exigencia& exigencia);
    static Exigencia deJson(const QJsonObject& objeto);
};

size_t qHash(const Exigencia& exigencia, size_t semilla = 0);
