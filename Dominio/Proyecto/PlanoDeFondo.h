#pragma once
// An imported plan image placed under the room plan: two reference points given as
// fractions of the image size and the real distance between them set its scale.

#include "Dominio/Proyecto/Punto.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Json {
class Escritor;
}

struct PlanoDeFondo {
    QString archivo;         // "fondo/<name>" inside the package; empty until copied there
    QString nombreOriginal;  // the file name as the user picked it
    Punto puntoA;            // fractions of width and height from the top-left corner
    Punto puntoB;
    double metros = 1;       // real distance between A and B
    double giroGrados = 0;   // about A, clockwise on screen
    double opacidad = 0.4;
    double anchoImagen = 0;  // pixels (points for an image without pixel size)
    double altoImagen = 0;

    // Metres per pixel; none when the reference points coincide or the scale is not
    // positive, and then the image is not placed.
    std::optional<double> metrosPorPixel() const;

    bool operator==(const PlanoDeFondo&) const = default;

    static QJsonObject aJson(const PlanoDeFondo& plano);
    static void escribir(Json::Escritor& e, const PlanoDeFondo& plano);
    static PlanoDeFondo deJson(const QJsonObject& objeto);
};

size_t qHash(const PlanoDeFondo& plano, size_t semilla = 0);
