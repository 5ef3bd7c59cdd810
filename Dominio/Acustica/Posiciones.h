#pragma once
// Microphone placement rules for a reverberation measurement (away from walls, from each
// other, from the loudspeakers and from the room's centre lines), the check of a point or
// a planned position against them, and the proposal of positions spread over the floor.

#include "Dominio/Proyecto/Bocina.h"
#include "Dominio/Proyecto/Posicion.h"
#include "Dominio/Proyecto/Punto.h"
#include "Dominio/Proyecto/Recinto.h"

#include <QString>

#include <atomic>
#include <optional>
#include <variant>
#include <vector>

namespace Acustica {

struct ReglasDePosicion {
    double aMuro = 1;
    double entrePosiciones = 2;
    double aBocina = 1;
    double aEje = 0.25;
    bool operator==(const ReglasDePosicion&) const = default;
};

// One broken rule. The distance rules carry the distance found and the one required.
struct Falta {
    struct Muro {
        double distancia = 0;
        double pide = 0;
        bool operator==(const Muro&) const = default;
    };
    struct DeBocina {
        Bocina::Letra letra = Bocina::Letra::a;
        double distancia = 0;
        bool operator==(const DeBocina&) const = default;
    };
    struct OtraPosicion {
        qint64 numero = 0;
        double distancia = 0;
        double pide = 0;
        bool operator==(const OtraPosicion&) const = default;
    };
    struct Eje {
        bool operator==(const Eje&) const = default;
    };
    struct Fuera {
        bool operator==(const Fuera&) const = default;
    };

    std::variant<Muro, DeBocina, OtraPosicion, Eje, Fuera> caso;

    static Falta muro(double distancia, double pide) { return {Muro{distancia, pide}}; }
    static Falta bocina(Bocina::Letra letra, double distancia) { return {DeBocina{letra, distancia}}; }
    static Falta otraPosicion(qint64 numero, double distancia, double pide) { return {OtraPosicion{numero, distancia, pide}}; }
    static Falta eje() { return {Eje{}}; }
    static Falta fuera() { return {Fuera{}}; }

    // One line in Spanish, naming the distance the rule asks for.
    QString texto() const;

    bool operator==(const Falta&) const = default;
};

// Broken rules of a floor point: [fuera] alone outside; else wall, loudspeakers, axis.
std::vector<Falta> faltas(const Punto& punto, const Recinto& en, const ReglasDePosicion& reglas);
// Those of a planned position, also against every other position (told apart by number).
std::vector<Falta> faltas(const Posicion& de, const std::vector<Posicion>& en, const Recinto& recinto,
                          const ReglasDePosicion& reglas);

// The proposal: positions numbered from 1 by y then x, never repeating a point. When the
// floor holds fewer admissible points than asked for, `posiciones` is shorter than `pedidas`.
struct PropuestaDePosiciones {
    std::vector<Posicion> posiciones;
    qint64 pedidas = 0;
    qint64 candidatos = 0;  // admissible grid points visited
    bool cancelada = false;

    bool completa() const;
    // Spanish notice when fewer positions fit than were asked for; absent otherwise.
    std::optional<QString> aviso() const;
};

// Pure, so it may run off the main thread; setting `cancelar` stops it with an empty,
// cancelled result.
PropuestaDePosiciones proponerPosiciones(const Recinto& recinto, qint64 cuantas, const ReglasDePosicion& reglas,
                                         double altura, const std::atomic<bool>* cancelar = nullptr);

} // namespace Acustica

size_t qHash(const Acustica::Falta& falta, size_t semilla = 0);
