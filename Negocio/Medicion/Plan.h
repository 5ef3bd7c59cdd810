#pragma once
// The measurement plan's operations on a project: placement rules, proposing positions,
// changing the grade, accepting, dragging a position and putting it back, and the
// per-position read-outs. Also the read-outs of the background noise against the
// sweep. The caller marks the project changed and schedules the save.

#include "Dominio/Acustica/Posiciones.h"
#include "Dominio/Pasos/EstadoDePosicion.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace Medicion {

// Fixed rules without a project; `entrePosiciones` is the setting of that name.
Acustica::ReglasDePosicion reglasDePosicion(const Proyecto* proyecto, double entrePosiciones = 2);

// Replaces the positions and the kept proposal by a new proposal for the plan's grade.
void proponerPosiciones(Proyecto& proyecto, const Acustica::ReglasDePosicion& reglas);

// An empty plan gets the settings' grade and microphone height and a proposal; a plan
// with positions is left as it is. True when the plan was filled.
bool prepararPlan(Proyecto& proyecto, NivelISO nivel, double altura, const Acustica::ReglasDePosicion& reglas);

struct CambioDeNivel {
    bool cambio = false;
    // The body of the notice when hand-moved positions went back to their places.
    std::optional<QString> aviso;
    bool operator==(const CambioDeNivel&) const = default;
};
inline const char* const tituloDePosicionesDeNuevo = "Posiciones propuestas de nuevo";
// Sets the grade and proposes again; nothing when the grade is already in force.
CambioDeNivel cambiarNivel(Proyecto& proyecto, NivelISO nivel, const Acustica::ReglasDePosicion& reglas);

void aceptarPlan(Proyecto& proyecto);

// Moves the first position with this number to the point rounded to the centimetre and
// marks it moved; false when no position has that number.
bool moverPosicion(Proyecto& proyecto, qint64 numero, const Punto& a);

// The history entry of a finished drag ("Movió la posición %lld", distance to the nearest
// wall), appended and returned; none when the position is not in the plan.
std::optional<EventoDelHistorial> soltarPosicion(Proyecto& proyecto, qint64 numero,
                                                 const QDateTime& ahora = QDateTime::currentDateTimeUtc());
// Notice after dropping a position that already had takes (in any set).
QString tituloDePosicionConTomas(qint64 numero);
inline const char* const detalleDePosicionConTomas =
    "Se midieron en el lugar de antes. Repite la toma aquí para que el análisis sea de este punto.";

// Sets a position's microphone height, kept within 0.1 m and the room's height, to the
// centimetre; the height kept, or none when the position is missing, the height is not a
// number or nothing would change.
std::optional<double> cambiarAltura(Proyecto& proyecto, qint64 numero, double z);
// "Altura de la posición %lld a %@".
QString tituloDeAltura(qint64 numero, double z);

// Puts a position back on its proposed place; false when either is missing.
bool devolverPosicion(Proyecto& proyecto, qint64 numero);

std::vector<Acustica::Falta> faltas(const Proyecto& proyecto, qint64 numero, const Acustica::ReglasDePosicion& reglas);

// "fondo", "frente" or "centro", with " izquierda" or " derecha" when off the middle.
QString lugar(const Proyecto& proyecto, const Posicion& posicion);

// 2000·√(T/V) of the bare active room, T the mean of its 500 Hz and 1 kHz prediction;
// 0 without volume.
double frecuenciaDeSchroeder(const Recinto& recinto);

// The noise level of octave band `indice` (0 = 63 Hz) of a stored measurement; none
// when the record holds no finite value there (older or damaged records hold fewer).
std::optional<double> ruidoEnBanda(const RuidoDeFondo& ruido, int indice);

// The smallest margin of the expected sweep level over the last noise measurement, over
// the octave bands at or above the Schroeder frequency that the record has a level for;
// none without a measurement or without such a band.
std::optional<double> margenSobreElRuido(const Proyecto& proyecto, double nivelEsperado);
// The margin as a read-out writes it: "%.0f dB", and "> 90 dB" beyond the 90 dB a
// measurement microphone's range can show (a silent input gives margins no room has).
QString textoDeMargen(double margen);
inline constexpr double margenMayorQueSeMuestra = 90;

// How each sounding loudspeaker stands at a position in the set in view, judged from the
// Schroeder frequency up; empty without a set.
EstadoDePosicion estadoDe(const Proyecto& proyecto, qint64 posicion);

} // namespace Medicion
