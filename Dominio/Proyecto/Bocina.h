#pragma once
// A loudspeaker placed in a room, identified within it by its channel letter.

#include "Dominio/Json/Casos.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Json {
class Escritor;
}

struct Bocina {
    enum class Letra { a, b, c, ei, ed, ti, td, sub };
    enum class Rango { amplio, satelite, sub };

    Letra letra = Letra::a;
    double x = 0;
    double y = 0;
    double z = 1.2;            // height of the acoustic centre
    double orientacion = 0;    // degrees on the plan
    QString salida = QStringLiteral("Salida 1");  // the output it is wired to; its digits carry the channel
    Rango rango = Rango::amplio;
    std::optional<double> corte;  // crossover, Hz

    bool operator==(const Bocina&) const = default;

    // Short label ("Izq", "Sub", …), the same in every language.
    static QString nombre(Letra letra);
    // Default 1-based output channel of a letter (the subwoofer is output 4).
    static int canal(Letra letra);

    static QJsonObject aJson(const Bocina& bocina);
    static void escribir(Json::Escritor& e, const Bocina& bocina);
    // Tolerant: only "letra", "x" and "y" are required.
    static Bocina deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<Bocina::Letra> {
    static constexpr std::pair<Bocina::Letra, const char*> tabla[] = {
        {Bocina::Letra::a, "A"},   {Bocina::Letra::b, "B"},   {Bocina::Letra::c, "C"},
        {Bocina::Letra::ei, "EI"}, {Bocina::Letra::ed, "ED"}, {Bocina::Letra::ti, "TI"},
        {Bocina::Letra::td, "TD"}, {Bocina::Letra::sub, "SUB"}};
};

template <>
struct Json::Textos<Bocina::Rango> {
    static constexpr std::pair<Bocina::Rango, const char*> tabla[] = {
        {Bocina::Rango::amplio, "amplio"}, {Bocina::Rango::satelite, "satelite"}, {Bocina::Rango::sub, "sub"}};
};

size_t qHash(const Bocina& bocina, size_t semilla = 0);
