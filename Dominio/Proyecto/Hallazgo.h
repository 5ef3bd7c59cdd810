#pragma once
// A finding of the analysis of a sweep set: what the problem is, its cause and remedy.

#include "Dominio/Json/Casos.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace Json {
class Escritor;
}

struct Hallazgo {
    enum class Tipo { modo, rebote, ecoFlotante, escuchaFueraDeEje, ruido };

    QUuid id = QUuid::createUuid();
    Tipo tipo = Tipo::modo;
    std::optional<double> frecuencia;  // Hz; only modes and dips have one
    double magnitud = 0;               // unit by kind: dB, cm off axis, or NC
    QString causa;
    QString accion;

    bool operator==(const Hallazgo&) const = default;

    static QJsonObject aJson(const Hallazgo& hallazgo);
    static void escribir(Json::Escritor& e, const Hallazgo& hallazgo);
    static Hallazgo deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<Hallazgo::Tipo> {
    static constexpr std::pair<Hallazgo::Tipo, const char*> tabla[] = {
        {Hallazgo::Tipo::modo, "modo"},
        {Hallazgo::Tipo::rebote, "rebote"},
        {Hallazgo::Tipo::ecoFlotante, "ecoFlotante"},
        {Hallazgo::Tipo::escuchaFueraDeEje, "escuchaFueraDeEje"},
        {Hallazgo::Tipo::ruido, "ruido"}};
};

size_t qHash(const Hallazgo& hallazgo, size_t semilla = 0);
