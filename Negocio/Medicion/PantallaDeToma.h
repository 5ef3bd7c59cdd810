#pragma once
// Which measurement screen is up while a room is measured, and the moves between
// screens that the measurement operations make. The study model holds one optional
// value of this type; none means no measurement screen.

#include "Dominio/Proyecto/Bocina.h"

#include <QString>

#include <optional>

struct PantallaDeToma {
    enum class Caso { ruido, campo, sonando, terminada, falla, antesDeMedir, ruidoNoDa };

    Caso caso = Caso::antesDeMedir;
    double avance = 0;        // ruido, sonando: 0 to 1
    qint64 posicion = 0;      // campo, sonando, terminada; falla: the take's, 0 when none
    Bocina::Letra bocina = Bocina::Letra::a;  // sonando
    qint64 intento = 0;       // sonando, from 1
    QString texto;            // falla: the error's description

    // Fields a case does not carry stay at their defaults, so equality is the same case
    // with equal values.
    bool operator==(const PantallaDeToma&) const = default;

    static PantallaDeToma ruido(double avance);
    static PantallaDeToma campo(qint64 posicion);
    static PantallaDeToma sonando(qint64 posicion, Bocina::Letra bocina, double avance, qint64 intento);
    static PantallaDeToma terminada(qint64 posicion);
    static PantallaDeToma falla(const QString& texto);
    static PantallaDeToma antesDeMedir();
    static PantallaDeToma ruidoNoDa();
};

namespace Medicion {

using Pantalla = std::optional<PantallaDeToma>;

// Whether a measurement operation may move the screen from `de` to `a`. Writing the
// same value again is always allowed (and changes nothing).
bool transicionPermitida(const Pantalla& de, const Pantalla& a);

// The floating take window is shown in these states and hidden otherwise.
bool muestraVentanaDeToma(const Pantalla& pantalla);

// Busy: a take runs, the background noise is being measured or an insulation step runs.
bool midiendoAlgo(bool tomaEnCurso, const Pantalla& pantalla, bool midiendoPro);

// Stopping the background-noise measurement: only from `ruido`, and then to no screen
// with the notice below. Elsewhere nothing changes and nothing is said.
struct ParadaDeRuido {
    bool paro = false;
    Pantalla pantalla;
    bool operator==(const ParadaDeRuido&) const = default;
};
ParadaDeRuido pararRuido(const Pantalla& pantalla);
inline const char* const tituloDeRuidoParado = "Se paró la escucha";
inline const char* const detalleDeRuidoParado = "No se guardó nada: queda lo que ya estaba medido.";

// What the take task shows when it stops early: the field screen again when it was
// cancelled or the noise rose, no screen when the input device went away, the error
// (with the position it stopped at) otherwise.
enum class FinDeToma { cancelada, ruidoSubio, entradaDesconectada, error };
Pantalla pantallaAlTerminarMal(qint64 posicion, FinDeToma fin, const QString& error = {});

} // namespace Medicion
