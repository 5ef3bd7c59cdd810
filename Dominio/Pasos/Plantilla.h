#pragma once
// A starting room for a new project: the six factory templates and the rooms the user
// saved as templates. Builds the first room, describes its size for the template cards
// and adapts a new project to its job kind.

#include "Dominio/Proyecto/FormaDelRecinto.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Dominio/Proyecto/Trabajo.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

struct Proyecto;

struct Plantilla {
    QString id;  // a short word for a factory template, the saved room's UUID for the user's own
    QString nombre;
    std::optional<UsoDelCuarto> uso;
    FormaDelRecinto forma = FormaDelRecinto::rectangulo;
    double largo = 0;  // m, along x
    double ancho = 0;  // m, along y
    double alto = 0;   // m
    QString muros;     // material keys
    QString piso;
    QString techo;
    std::optional<Recinto> propio;  // the user's saved room

    bool operator==(const Plantilla&) const = default;

    static const std::vector<Plantilla>& deFabrica();

    // The user's own templates as last derived from the settings; main thread only.
    static const std::vector<Plantilla>& propias();
    // Replaces the user's templates as a whole; the settings call it when they are applied.
    static void ponerPropias(std::vector<Plantilla> plantillas);
    // The template of a room the user saved.
    static Plantilla dePropia(const QUuid& id, const QString& nombre, const Recinto& recinto);

    // A copy of the saved room, or a new room of the template's shape and materials.
    Recinto recinto() const;
    // "14 × 9.0 × 3.6" (metres, whatever the unit setting), or "lo dibujas tú" translated.
    QString medidas() const;

    // Sets the job kind and seeds what the job needs: the second room, the separating
    // element, the empty measurement record, the build-up. Requires at least one room.
    static void prepararTrabajo(Proyecto& proyecto, Trabajo trabajo);
};

size_t qHash(const Plantilla& plantilla, size_t semilla = 0);
