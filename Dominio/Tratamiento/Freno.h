#pragma once
// The coverage brake: stops a room-conditioning design whose target needs (or whose
// pieces already reach) more than 60 % of the treatable surface, and offers ways out.

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <optional>
#include <vector>

struct FrenoDeCobertura {
    struct Salida {
        struct Que {
            enum class Caso { aflojar, bajarTecho, cubrirTodo };
            Caso caso = Caso::cubrirTodo;
            double valor = 0;  // seconds for aflojar, metres for bajarTecho, 0 otherwise
            static Que aflojar(double t) { return {Caso::aflojar, t}; }
            static Que bajarTecho(double h) { return {Caso::bajarTecho, h}; }
            static Que cubrirTodo() { return {Caso::cubrirTodo, 0}; }
        };
        QString titulo;
        QString detalle;
        std::optional<double> costo;  // rounded to hundreds; absent without a price
        double cobertura = 0;
        Que que;
        bool recomendada = false;
    };
    double necesaria = 0;  // not capped at 1
    double actual = 0;
    double objetivo = 0;
    std::vector<Salida> salidas;
    std::optional<QString> porQue;
};

namespace Tratamiento {

struct EntradaDelFreno {
    // Measured mean T20 per band (63 Hz first); a missing band falls back to the bare
    // room's predicted time.
    std::vector<std::optional<double>> medido;
    double objetivo = 0;  // target time, s
    double actual = 0;    // absorbing coverage of the active proposal
    QString materialDePieza = QStringLiteral("panel-100");
};

inline constexpr double coberturaSana = 0.6;

// Absent when nothing needs stopping or the room cannot be judged (no volume, no
// treatable face, a band time or target that is not positive).
std::optional<FrenoDeCobertura> freno(const Recinto& recinto, const EntradaDelFreno& entrada,
                                      const Acustica::BuscarMaterial& catalogo);

// Mean of the 500 Hz and 1 kHz coefficients; a list too short to hold one of them takes
// `siFalta`'s value for that band.
double alfaMedia(const std::vector<double>& alfa, const std::vector<double>& siFalta);

} // namespace Tratamiento
