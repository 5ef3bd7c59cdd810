#pragma once
// One room: floor outline, height, surfaces, openings, loudspeakers with their layout,
// listening point, dimension lines and an optional name.

#include "Dominio/Geometria/Cota.h"
#include "Dominio/Proyecto/Abertura.h"
#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Cara.h"
#include "Dominio/Proyecto/FormaDelRecinto.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/SistemaDeBocinas.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct Recinto {
    FormaDelRecinto forma = FormaDelRecinto::rectangulo;
    std::vector<Punto> vertices;  // the outline in drawing order, closed implicitly
    double alto = 0;              // floor to ceiling
    // Wall faces in order belong to the outline's edges in order; floor and ceiling anywhere.
    std::vector<Cara> caras;
    std::vector<Abertura> aberturas;
    std::vector<Bocina> bocinas;
    std::optional<Punto> escucha;
    SistemaDeBocinas sistema = SistemaDeBocinas::estereo;
    std::vector<Cota> cotas;
    std::optional<QString> nombre;
    // Whether the name is the program's own (a template's), shown in the language in use,
    // or the person's, shown as typed; absent in older documents (see Nombres).
    std::optional<bool> nombreDelPrograma;

    // Extent of the outline along x and y; 0 without vertices.
    double largo() const;
    double ancho() const;
    // An outline with three or more vertices.
    bool cerrado() const;

    bool operator==(const Recinto&) const = default;

    static QJsonObject aJson(const Recinto& recinto);
    static void escribir(Json::Escritor& e, const Recinto& recinto);
    // Tolerant: only "forma", "vertices", "alto" and "caras" are required.
    static Recinto deJson(const QJsonObject& objeto);
};

size_t qHash(const Recinto& recinto, size_t semilla = 0);
