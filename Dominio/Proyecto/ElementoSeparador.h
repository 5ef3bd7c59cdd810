#pragma once
// The wall or floor slab between the two rooms of an insulation job, as the user
// describes it, with the flanking paths that run past it.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Json {
class Escritor;
}

struct ElementoSeparador {
    QString nombre;
    QString descripcion;
    double area = 0;              // m²
    std::optional<double> masa;   // kg/m²; only a prediction needs it
    std::optional<double> alto;   // m
    bool losaContinua = false;
    bool fachadaContinua = false;
    bool ductoCompartido = false;
    // Whether the name and the description are the program's own (a template's), shown in
    // the language in use, or the person's, shown as typed; absent in older documents.
    std::optional<bool> nombreDelPrograma;
    std::optional<bool> descripcionDelPrograma;

    bool operator==(const ElementoSeparador&) const = default;

    static QJsonObject aJson(const ElementoSeparador& elemento);
    static void escribir(Json::Escritor& e, const ElementoSeparador& elemento);
    static ElementoSeparador deJson(const QJsonObject& objeto);
};

size_t qHash(const ElementoSeparador& elemento, size_t semilla = 0);
