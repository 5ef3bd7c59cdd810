#pragma once
// A wall or floor build-up as layers, the ready layers offered to the user, and the
// predicted sound reduction index per third-octave band.

#include "Dominio/Aislamiento/ListaDeTercios.h"
#include "Dominio/Json/Casos.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>
#include <vector>

namespace Json {
class Escritor;
}

namespace Prediccion {

struct Capa {
    enum class Tipo { panel, absorbente, camara, bastidor };

    QUuid id;
    QString nombre;
    Tipo tipo = Tipo::panel;
    double espesorMM = 0;
    double masaSuperficial = 0;            // kg/m²
    std::optional<double> moduloElastico;  // Pa; absent for layers without bending stiffness
    double perdida = 0;                    // internal loss factor

    bool operator==(const Capa&) const = default;

    static QJsonObject aJson(const Capa& capa);
    static void escribir(Json::Escritor& e, const Capa& capa);
    static Capa deJson(const QJsonObject& objeto);
};

struct Elemento {
    QString nombre;
    std::vector<Capa> capas;  // from one face to the other
    bool bastidoresDesacoplados = false;

    bool operator==(const Elemento&) const = default;

    static QJsonObject aJson(const Elemento& elemento);
    static void escribir(Json::Escritor& e, const Elemento& elemento);
    static Elemento deJson(const QJsonObject& objeto);
};

size_t qHash(const Capa& capa, size_t semilla = 0);
size_t qHash(const Elemento& elemento, size_t semilla = 0);

// The ready layers, each with the identifier it was given on first use.
const std::vector<Capa>& catalogo();

// R in dB for the 21 third-octave bands: every band present, or none.
Aislamiento::ListaDeTercios r(const Elemento& elemento);

} // namespace Prediccion

template <>
struct Json::Textos<Prediccion::Capa::Tipo> {
    static constexpr std::pair<Prediccion::Capa::Tipo, const char*> tabla[] = {
        {Prediccion::Capa::Tipo::panel, "panel"},
        {Prediccion::Capa::Tipo::absorbente, "absorbente"},
        {Prediccion::Capa::Tipo::camara, "camara"},
        {Prediccion::Capa::Tipo::bastidor, "bastidor"}};
};
