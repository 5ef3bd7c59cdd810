#pragma once
// The guards against reading a graph that cannot be right: what the analysis tab on
// screen lacks (with the button that goes and gets it), and what moved on the plan
// since a sweep set was measured.

#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Proyecto.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Resultados {

// The analysis tabs, in the order of their raw texts.
enum class Pestana { decaimiento, claridad, sti, cascada, respuesta, modos, reflexiones, comparar };

struct Falta {
    // What the button does; the study model runs it.
    enum class Accion {
        medir,          // go to the measurement step
        ponerBocina,    // go to the room step with the loudspeaker tool for `letra`
        medirEn,        // go to the measurement step asking for a take at `posicion`
    };
    QString texto;
    QString boton;
    Accion accion = Accion::medir;
    qint64 posicion = 0;
    Bocina::Letra letra = Bocina::Letra::a;
    bool operator==(const Falta&) const = default;
};

// What `pestana` lacks for the sweep set in analysis; absent when nothing does.
// `hayAnterior`: a sweep set to compare with exists.
std::optional<Falta> faltaEnAnalisis(const Proyecto& proyecto, const Barrido& barrido, Pestana pestana,
                                     std::optional<qint64> posicion, Bocina::Letra letra, bool hayAnterior);

// The moves since the sweep set was measured: positions (ascending) gone or moved more
// than 0.15 m, then loudspeakers gone or moved.
QStringList desfase(const Barrido& barrido, const Proyecto& proyecto);

} // namespace Resultados
