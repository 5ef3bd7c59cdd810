#pragma once
// The contextual card of the study window: what kind of card it is and what it points at.
// Kinds that name an object carry that object's identity, so closing the card of one wall
// does not hide the card of another.

#include "Dominio/Proyecto/Bocina.h"

#include <QString>
#include <QUuid>

struct Tarjeta {
    struct Tipo {
        enum class Caso {
            abertura, cara, bocina, vertice, cota, posicion, recienAbierto, trazando, alSoltar,
            aberturaNueva, resumen, analisis, diseno, salidas, geometria, superficies,
            posiciones, ruido, elemento, recintosPro, medicionPro, resultadoPro, capas,
        };
        Caso caso = Caso::resumen;
        QUuid id;        // abertura, cota
        QString cara;    // cara
        int indice = 0;  // vertice, posicion
        Bocina::Letra letra = Bocina::Letra::a;

        bool operator==(const Tipo&) const = default;

        static Tipo de(Caso caso) { Tipo t; t.caso = caso; return t; }
        // The case name without its value: the key of the card's remembered tab.
        QString clave() const;
    };

    struct Ancla {
        enum class Caso { renglon, objeto, esquina };
        Caso caso = Caso::esquina;
        QString renglon;
        bool operator==(const Ancla&) const = default;

        static Ancla objeto() { return {Caso::objeto, {}}; }
        static Ancla esquina() { return {Caso::esquina, {}}; }
        static Ancla deRenglon(const QString& renglon) { return {Caso::renglon, renglon}; }
    };

    Tipo tipo;
    Ancla ancla;

    bool operator==(const Tarjeta&) const = default;
};
