#pragma once
// One step of an insulation or office measurement: what it captures and where its result
// goes in the project. Lives only in memory. Also the pure half of storing a step: the
// record writes, the texts of its history entry and the reverberation per third octave.

#include "Dominio/Aislamiento/ListaDeTercios.h"
#include "Dominio/Proyecto/EventoDelHistorial.h"
#include "Dominio/Proyecto/Trabajo.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct Proyecto;

namespace Aislamiento {

struct QueSeMide {
    enum class Caso {
        emisor, receptor, esquina, golpeteo, puntoDelRecorrido, ruidoReceptor, reverberacionReceptor, ruidoAbajo,
        reverberacionAbajo, ruidoDeOficina,
    };
    Caso caso = Caso::emisor;
    // Position, corner or machine number counted from 1; the path index from 0.
    qint64 numero = 0;

    static QueSeMide emisor(qint64 n) { return {Caso::emisor, n}; }
    static QueSeMide receptor(qint64 n) { return {Caso::receptor, n}; }
    static QueSeMide esquina(qint64 n) { return {Caso::esquina, n}; }
    static QueSeMide golpeteo(qint64 n) { return {Caso::golpeteo, n}; }
    static QueSeMide puntoDelRecorrido(qint64 i) { return {Caso::puntoDelRecorrido, i}; }
    static QueSeMide de(Caso caso) { return {caso, 0}; }

    // The step's name as the progress label shows it.
    QString nombre() const;

    bool operator==(const QueSeMide&) const = default;
};

// How a step captures its sound.
enum class Captura { conRuidoRosa, escuchando, reverberacion, puntoDeOficina, ruidoDeOficina };
Captura capturaDe(const QueSeMide& que);

// One line for a level list: the energy average of its values, or "sin señal".
QString resumen(const ListaDeTercios& niveles);

// The standard a job is measured to, as the history entry's detail.
QString normaDe(Trabajo trabajo);

// A `toma` history entry of a measurement step.
EventoDelHistorial eventoDePaso(Trabajo trabajo, const QString& titulo);

// Writes a level or reverberation step's list into the project, creating the job's record
// when missing; a position measured again replaces its earlier levels. Answers the result
// text of the history entry. Office steps are not stored here.
QString guardarTercios(Proyecto& proyecto, const QueSeMide& que, const ListaDeTercios& valores, const QDateTime& fecha);

// Reverberation per third octave from eight octave values (63 Hz … 8 kHz): each band takes
// the octave nearest on a log scale, the lower one on a tie.
ListaDeTercios tercioDesdeOctavas(const std::vector<std::optional<double>>& octavas);

} // namespace Aislamiento
